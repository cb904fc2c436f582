/*
 * Drives Dear ImGui through one frame at a time: shapes and text are queued on its background draw
 * list, then rendered by its OpenGL backend. The constructor bakes the fonts, swaps the backend's
 * font texture for a one-channel one and drops the CPU copies. drawRecorded enlarges the recorded
 * rects with guiScale and scaled, then passes labels to drawText, which picks a baked font, wraps
 * the text into lines and places them. Drawing belongs between beginFrame and endFrame, as the
 * draw list is that of the current ImGui frame.
 */
#include "platform/backend/desktop/GuiRenderer.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/backend/desktop/GlApi.h"
#include "platform/backend/desktop/SpriteAtlas.h"
#include "platform/backend/desktop/Window.h"
#include "platform/core/DebugLog.h"

namespace engine {

namespace {
// Downscaling by up to half keeps glyphs crisp; the largest is only ever enlarged
// for titles on big windows.
constexpr float kFontSizes[] = {16, 32, 64};

ImU32 packed(const glm::vec4& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

// A stretch of the text given to wrapLines, with its width in pixels at the drawn size. The
// pointers own nothing and are good only while that string lives unchanged.
struct Line {
    const char* begin;
    const char* end;
    float width;
};

// Cuts at the wrap width or at a newline, whichever comes first. A wrapWidth of zero or less
// leaves newlines as the only breaks, and empty text gives no lines.
std::vector<Line> wrapLines(ImFont& font, float size, const std::string& text, float wrapWidth) {
    std::vector<Line> lines;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    // The wrap call wants a factor on the baked size, the measuring call the size itself: 24 px
    // text from the 32 px font has scale 0.75.
    const float scale = size / font.FontSize;
    while (at < end) {
        const char* cut = wrapWidth > 0.0f ? font.CalcWordWrapPositionA(scale, at, end, wrapWidth) : end;
        const char* newline = static_cast<const char*>(memchr(at, '\n', static_cast<std::size_t>(end - at)));
        if (newline && newline < cut) cut = newline;
        // A leading newline, or a width too small for one glyph, can leave the cut where it began;
        // without this step the loop would not end.
        if (cut == at) cut = at + 1;
        lines.push_back({at, cut, font.CalcTextSizeA(size, 1e9f, 0.0f, at, cut).x});
        // Spaces and newlines after a cut are swallowed, so "a\n\nb" makes two lines, not three.
        at = cut;
        while (at < end && (*at == ' ' || *at == '\n')) ++at;
    }
    return lines;
}

// A file that cannot be opened yields an empty vector, which the constructor takes as its cue for
// the built-in font.
std::vector<unsigned char> readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The rect keeps to whichever of the near edge, the middle or the far edge it
// lies closest to; its distance from that place grows with it.
float scaledStart(float start, float length, float screen, float scale) {
    // On a 1920 screen at scale 1.5, a 200 wide rect at 1700 has trail 20 and offCentre 840, so it
    // keeps to the far edge: 1920 - 220 * 1.5 = 1590, which leaves a margin of 30. A rect hanging
    // off the screen has a negative lead or trail and so cannot count as centred.
    const float lead = start, trail = screen - start - length;
    const float offCentre = start + length * 0.5f - screen * 0.5f;
    if (std::abs(offCentre) <= std::min(lead, trail))
        return screen * 0.5f + offCentre * scale - length * scale * 0.5f;
    if (lead <= trail) return lead * scale;
    return screen - (trail + length) * scale;
}
}  // namespace

// Needs the window's GL context current, since textures and shaders are made here.
GuiRenderer::GuiRenderer(Window& window, DebugLog& log) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files to the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(window.handle(), window.context());
    ImGui_ImplOpenGL3_Init("#version 330 core");
    std::vector<unsigned char> fontData = readFile(kFontFile);
    if (fontData.empty()) {
        log.write(std::string("UI font missing (") + kFontFile + "): using the built-in font");
        fonts_.emplace_back(13.0f, io.Fonts->AddFontDefault());
    } else {
        // The file lives here only until the glyphs are baked; the atlas must not free it.
        ImFontConfig config;
        config.FontDataOwnedByAtlas = false;
        config.OversampleH = 2;
        // font() takes the first size that is large enough, so the sizes must be added in
        // ascending order.
        for (float size : kFontSizes)
            fonts_.emplace_back(size, io.Fonts->AddFontFromMemoryTTF(
                                          fontData.data(), static_cast<int>(fontData.size()), size, &config));
    }
    // Forced now because it also builds the stock font texture. Left to the first NewFrame, that
    // would happen after the pixels are cleared and would replace the one-channel texture.
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    uploadFontAlpha();
    io.Fonts->ClearTexData();
    // Text is drawn from the baked glyphs alone, so the font file and the atlas's copies of it go.
    io.Fonts->ClearInputData();
}

// The glyphs are coverage only: one byte a texel instead of the four the
// stock upload spends, read back as white with that coverage as alpha.
void GuiRenderer::uploadFontAlpha() {
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Coverage 128 is sampled as white with alpha of about 0.5, so the backend's stock shader
    // tints glyphs by vertex colour unchanged.
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    // One-byte texels leave rows unpadded; with the default alignment of 4, a width not divisible
    // by 4 would be read skewed. The default is put back afterwards for other uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(fontTexture_)));
}

// The GL context must still be alive here, and the ImGui context goes last because both backends
// shut down through it.
GuiRenderer::~GuiRenderer() {
    glDeleteTextures(1, &fontTexture_);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

// The backends go first: the SDL one supplies the display size and time step that NewFrame reads.
void GuiRenderer::beginFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void GuiRenderer::endFrame() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

ImDrawList& GuiRenderer::drawList() const { return *ImGui::GetBackgroundDrawList(); }

// 20 px text takes the 32 px font; 100 px text enlarges the 64 px one. The constructor leaves at
// least one font, so back() is valid.
ImFont* GuiRenderer::font(float pixelSize) const {
    for (const auto& [size, loaded] : fonts_)
        if (size >= pixelSize) return loaded;
    return fonts_.back().second;
}

// The smaller ratio lets the layout fit both ways: 1920x1080 gives 1.5, 1920x720 gives 1. The
// floor keeps a zero-sized window from a zero scale.
float GuiRenderer::guiScale(const glm::vec2& screen) {
    return std::max(0.01f, std::min(screen.x / kReferenceScreen.x, screen.y / kReferenceScreen.y));
}

GuiRect GuiRenderer::scaled(const GuiRect& rect, const glm::vec2& screen, float scale) {
    GuiRect out = rect;
    if (rect.width < screen.x) {
        out.x = scaledStart(rect.x, rect.width, screen.x, scale);
        out.width = rect.width * scale;
    }
    if (rect.height < screen.y) {
        out.y = scaledStart(rect.y, rect.height, screen.y, scale);
        out.height = rect.height * scale;
    }
    return out;
}

glm::vec4 GuiRenderer::outlineFor(const glm::vec4& ink) {
    const float luminance = 0.2126f * ink.r + 0.7152f * ink.g + 0.0722f * ink.b;
    return luminance > 0.4f ? glm::vec4(0.0f, 0.0f, 0.0f, ink.a * 0.9f)
                            : glm::vec4(1.0f, 1.0f, 1.0f, ink.a * 0.6f);
}

void GuiRenderer::drawText(const GuiRect& rect, const std::string& text, float pixelSize,
                           const glm::vec4& color, TextAnchor alignment, bool outlined) const {
    if (text.empty() || pixelSize <= 0.0f) return;
    ImFont& chosen = *font(pixelSize);
    const std::vector<Line> lines = wrapLines(chosen, pixelSize, text, rect.width);
    const float lineHeight = pixelSize * 1.15f;
    // Three lines at 20 px make a block 69 high; centred in a rect 100 high it starts 15.5 down. A
    // taller block spills equally above and below.
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    float y = rect.y;
    if (alignment == TextAnchor::MiddleLeft || alignment == TextAnchor::MiddleCenter)
        y += (rect.height - blockHeight) * 0.5f;
    else if (alignment == TextAnchor::LowerCenter)
        y += rect.height - blockHeight;
    const bool centred = alignment == TextAnchor::UpperCenter || alignment == TextAnchor::MiddleCenter ||
                         alignment == TextAnchor::LowerCenter;
    // The rim widens with the text: 1 px at 16, 2 at 32, 4 at 64.
    const float rim = std::max(1.0f, std::round(pixelSize / 16.0f));
    const ImU32 fill = packed(color), edge = packed(outlineFor(color));
    for (const Line& line : lines) {
        // Whole pixels keep glyphs sharp. Only the drawn position is rounded, while y stays exact,
        // so rounding errors do not add up over many lines.
        const ImVec2 at(std::round(centred ? rect.x + (rect.width - line.width) * 0.5f : rect.x),
                        std::round(y));
        // Four diagonal copies close the rim on every side as the eight around would, at half
        // the blended glyphs the rasteriser pays for.
        if (outlined)
            for (const float dx : {-rim, rim})
                for (const float dy : {-rim, rim})
                    drawList().AddText(&chosen, pixelSize, ImVec2(at.x + dx, at.y + dy), edge, line.begin,
                                       line.end);
        drawList().AddText(&chosen, pixelSize, at, fill, line.begin, line.end);
        y += lineHeight;
    }
}

// One scale serves rects, sprites and font sizes alike, so a label of size 20 at 1.5 is drawn at
// 30 px inside a rect grown to match.
void GuiRenderer::drawRecorded(const Gui& gui, SpriteAtlas& sprites) const {
    const glm::vec2 screen(static_cast<float>(gui.screenWidth()), static_cast<float>(gui.screenHeight()));
    const float scale = guiScale(screen);
    for (const Gui::DrawnTexture& texture : gui.textures()) {
        const GuiRect r = scaled(texture.rect, screen, scale);
        sprites.draw(drawList(), texture.sprite, {r.x, r.y, r.width, r.height}, glm::vec4(1.0f), scale);
    }
    for (const Gui::DrawnLabel& label : gui.drawn())
        drawText(scaled(label.rect, screen, scale), label.text,
                 static_cast<float>(label.style.fontSize) * scale, label.style.textColor,
                 label.style.alignment);
}

}  // namespace engine
