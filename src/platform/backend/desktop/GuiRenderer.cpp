#include "platform/backend/desktop/GuiRenderer.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/backend/desktop/SpriteLibrary.h"
#include "platform/backend/desktop/Window.h"
#include "platform/core/DebugLog.h"

namespace engine {

namespace {
constexpr float kFontSizes[] = {12, 16, 20, 24, 32, 40, 48, 64, 96};

ImU32 packed(const glm::vec4& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

struct Line {
    const char* begin;
    const char* end;
    float width;
};

std::vector<Line> wrapLines(ImFont& font, float size, const std::string& text, float wrapWidth) {
    std::vector<Line> lines;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    const float scale = size / font.FontSize;
    while (at < end) {
        const char* cut = wrapWidth > 0.0f ? font.CalcWordWrapPositionA(scale, at, end, wrapWidth) : end;
        const char* newline = static_cast<const char*>(memchr(at, '\n', static_cast<std::size_t>(end - at)));
        if (newline && newline < cut) cut = newline;
        if (cut == at) cut = at + 1;
        lines.push_back({at, cut, font.CalcTextSizeA(size, 1e9f, 0.0f, at, cut).x});
        at = cut;
        while (at < end && (*at == ' ' || *at == '\n')) ++at;
    }
    return lines;
}
}  // namespace

GuiRenderer::GuiRenderer(Window& window, DebugLog& log) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(window.handle(), window.context());
    ImGui_ImplOpenGL3_Init("#version 330 core");
    if (!std::filesystem::exists(kFontFile)) {
        log.write(std::string("UI font missing (") + kFontFile + "): using the built-in font");
        fonts_.emplace_back(13.0f, io.Fonts->AddFontDefault());
        return;
    }
    for (float size : kFontSizes) fonts_.emplace_back(size, io.Fonts->AddFontFromFileTTF(kFontFile, size));
}

GuiRenderer::~GuiRenderer() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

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

ImFont* GuiRenderer::font(float pixelSize) const {
    for (const auto& [size, loaded] : fonts_)
        if (size >= pixelSize) return loaded;
    return fonts_.back().second;
}

void GuiRenderer::drawText(const GuiRect& rect, const std::string& text, float pixelSize,
                           const glm::vec4& color, TextAnchor alignment) const {
    if (text.empty() || pixelSize <= 0.0f) return;
    ImFont& chosen = *font(pixelSize);
    const std::vector<Line> lines = wrapLines(chosen, pixelSize, text, rect.width);
    const float lineHeight = pixelSize * 1.15f;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    float y = rect.y;
    if (alignment == TextAnchor::MiddleLeft || alignment == TextAnchor::MiddleCenter)
        y += (rect.height - blockHeight) * 0.5f;
    else if (alignment == TextAnchor::LowerCenter)
        y += rect.height - blockHeight;
    const bool centred = alignment == TextAnchor::UpperCenter || alignment == TextAnchor::MiddleCenter ||
                         alignment == TextAnchor::LowerCenter;
    for (const Line& line : lines) {
        const float x = centred ? rect.x + (rect.width - line.width) * 0.5f : rect.x;
        drawList().AddText(&chosen, pixelSize, ImVec2(std::round(x), std::round(y)), packed(color),
                           line.begin, line.end);
        y += lineHeight;
    }
}

void GuiRenderer::drawRecorded(const Gui& gui) const {
    for (const Gui::DrawnTexture& texture : gui.textures())
        SpriteLibrary::draw(drawList(), texture.sprite,
                            {texture.rect.x, texture.rect.y, texture.rect.width, texture.rect.height},
                            glm::vec4(1.0f));
    for (const Gui::DrawnLabel& label : gui.drawn())
        drawText(label.rect, label.text, static_cast<float>(label.style.fontSize), label.style.textColor,
                 label.style.alignment);
}

}  // namespace engine
