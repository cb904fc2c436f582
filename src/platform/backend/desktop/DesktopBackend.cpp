#include "platform/backend/desktop/DesktopBackend.h"

#include <SDL.h>
#include <malloc.h>

#include "platform/audio/AudioSystem.h"
#include "platform/backend/desktop/AudioOutput.h"
#include "platform/backend/desktop/CanvasRenderer.h"
#include "platform/backend/desktop/GuiRenderer.h"
#include "platform/backend/desktop/ImageViews.h"
#include "platform/backend/desktop/InputMapper.h"
#include "platform/backend/desktop/RenderRehearsal.h"
#include "platform/backend/desktop/Renderer.h"
#include "platform/backend/desktop/Screenshot.h"
#include "platform/backend/desktop/SpriteAtlas.h"
#include "platform/backend/desktop/Window.h"
#include "platform/core/Engine.h"
#include "platform/core/WindowMode.h"
#include "platform/pictures/PictureShelf.h"
#include "platform/ui/Gui.h"

namespace engine {

namespace {

// The software GL driver takes buffers of a frame's size from malloc and gives them back at the
// frame's end. Once one mapped apart was freed, glibc raised its threshold past them and kept them on
// the heap, where what the level keeps between frames splits their room and the heap grew by a
// megabyte every few seconds of play. A fixed threshold keeps them mapped apart; lower (for the
// driver's 64 KiB binning blocks) it saved a megabyte more but cost a two-core frame up to 1.5 ms.
constexpr int kMappedAllocation = 128 * 1024;

// The holes the driver's blocks leave are handed back about once a second (under a millisecond).
constexpr unsigned kFramesBetweenTrims = 32;

void mapFrameBuffersApart() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, kMappedAllocation);
#endif
}

void trimHeap([[maybe_unused]] unsigned frame) {
#ifdef __GLIBC__
    if (frame % kFramesBetweenTrims == 0) malloc_trim(0);
#endif
}

}  // namespace

DesktopBackend::DesktopBackend(Engine& engine, DesktopOptions options)
    : engine_(engine), options_(std::move(options)) {
    mapFrameBuffersApart();
    window_ = std::make_unique<Window>(options_.width, options_.height, options_.fullscreen, "Sniper Scope");
    renderer_ = std::make_unique<Renderer>();
    images_ = std::make_unique<ImageViews>();
    gui_ = std::make_unique<GuiRenderer>(*window_, engine_.log());
    sprites_ = std::make_unique<SpriteAtlas>(engine_.service<PictureShelf>());
    canvases_ = std::make_unique<CanvasRenderer>(*gui_, renderer_->textures(), *sprites_, *images_);
    input_ = std::make_unique<InputMapper>(engine_, *window_);
    audio_ = std::make_unique<AudioOutput>(engine_.service<engine::AudioSystem>(), engine_.log());
    engine_.hooks().pollInput = [this] { input_->poll(); };
    rehearsal_ = std::make_unique<RenderRehearsal>();
    // An immediate load runs whole inside one step, before any frame is drawn.
    engine_.hooks().prepareScene = [this] {
        return !engine_.scenes().staged() || rehearsal_->step(*renderer_, engine_.graphicsQuality());
    };
    engine_.hooks().windowMode = [this](const WindowMode& mode) {
        window_->setMode(mode.fullscreen, mode.width, mode.height);
    };
    const glm::ivec2 size = drawableSize();
    engine_.service<engine::Gui>().setScreenSize(size.x, size.y);
}

DesktopBackend::~DesktopBackend() {
    engine_.hooks().pollInput = nullptr;
    engine_.hooks().prepareScene = nullptr;
    engine_.hooks().windowMode = nullptr;
    audio_.reset();
    input_.reset();
    canvases_.reset();
    sprites_.reset();
    rehearsal_.reset();
    gui_.reset();
    images_.reset();
    renderer_.reset();
    window_.reset();
}

glm::ivec2 DesktopBackend::drawableSize() const { return window_->size(); }

void DesktopBackend::requestScreenshot(std::string file) { requested_.push_back(std::move(file)); }

void DesktopBackend::run(std::optional<double> quitAfter) {
    const double counterRate = static_cast<double>(SDL_GetPerformanceFrequency());
    const double framePeriod = 1.0 / window_->refreshRate();
    Uint64 last = SDL_GetPerformanceCounter();
    float elapsed = static_cast<float>(framePeriod);
    while (!engine_.quitRequested()) {
        if (quitAfter && engine_.time().unscaledTime() >= *quitAfter - 1e-9) break;
        frame(elapsed);
        // Vsync holds the rate on a real display; a virtual one may not wait.
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / counterRate;
        if (options_.frameDone) options_.frameDone(spent);
        if (spent < framePeriod) SDL_Delay(static_cast<Uint32>((framePeriod - spent) * 1000.0));
        const Uint64 now = SDL_GetPerformanceCounter();
        elapsed = static_cast<float>(static_cast<double>(now - last) / counterRate);
        last = now;
    }
}

void DesktopBackend::frame(float seconds) {
    const glm::ivec2 size = drawableSize();
    // Set before the step, so game code that runs in it sees the size of a window just resized.
    engine_.service<engine::Gui>().setScreenSize(size.x, size.y);
    engine_.step(seconds);
    draw();
    takeScreenshots();
    window_->swap();
}

void DesktopBackend::draw() {
    trimHeap(++frames_);
    const glm::ivec2 size = drawableSize();
    images_->draw(engine_, *renderer_, glm::vec2(size));
    renderer_->draw(engine_, size, images_->cameras());
    gui_->beginFrame();
    sprites_->beginFrame(size);
    if (!engine_.service<engine::Gui>().overlayHidden()) {
        canvases_->draw(engine_, glm::vec2(size));
        gui_->drawRecorded(engine_.service<engine::Gui>(), *sprites_);
    }
    rehearsal_->drawGui(gui_->drawList(), gui_->fontTexture());
    sprites_->endFrame(!requested_.empty());
    gui_->endFrame();
}

// Must run between drawing and the swap, as the back buffer's content is undefined after swapping.
void DesktopBackend::takeScreenshots() {
    const double now = engine_.time().unscaledTime();
    auto due = [now](const std::pair<std::string, double>& shot) { return shot.second <= now + 1e-9; };
    for (const auto& shot : options_.screenshots)
        if (due(shot)) requested_.push_back(shot.first);
    // The same test with the same clock reading removes exactly the entries queued above, so each
    // is taken once.
    std::erase_if(options_.screenshots, due);
    for (const std::string& file : requested_)
        if (const auto reason = Screenshot::save(file, drawableSize()))
            failures_.push_back("cannot write screenshot " + file + ": " + *reason);
    requested_.clear();
}

}  // namespace engine
