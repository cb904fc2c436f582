#include "platform/backend/desktop/RenderRehearsal.h"

#include <imgui.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/backend/desktop/GlApi.h"
#include "platform/backend/desktop/Renderer.h"
#include "platform/backend/desktop/SpriteAtlas.h"
#include "platform/core/GameObject.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/render/Camera.h"
#include "platform/render/Decal.h"
#include "platform/render/Light.h"
#include "platform/render/MeshData.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"

namespace engine {

namespace {

// The camera stands at the origin looking along +Z and the sun shines straight down, so a stand-in
// high above the view casts a shadow without being seen: each pass's variant is then built on its own.
constexpr float kAboveView = 20.0f;

GameObject& placed(Engine& scene, const char* name, const glm::vec3& at) {
    GameObject& object = scene.createObject(name);
    object.transform().localPosition = at;
    return object;
}

void box(Engine& scene, const glm::vec3& at, const char* texture, float alpha = 1.0f, float width = 1.0f) {
    auto* mesh = placed(scene, "Box", at).addComponent<MeshRenderer>();
    mesh->texture = texture;
    mesh->color.a = alpha;
    mesh->transform().localScale.x = width;
}

void model(Engine& scene, const glm::vec3& at, bool skinned) {
    GameObject& object = placed(scene, "Model", at);
    auto* renderer = object.addComponent<ModelRenderer>();
    renderer->mesh = std::make_shared<const MeshData>(MeshData::primitive("box"));
    renderer->boundsRadius = 1.0f;
    if (skinned) renderer->bones.emplace_back(&object);
}

void particles(Engine& scene, bool additive) {
    auto* emitter = placed(scene, "Particles", {0.0f, 0.0f, 4.0f}).addComponent<ParticleEmitter>();
    emitter->burstCount = 4;
    emitter->playOnStart = true;
    emitter->additive = additive;
    emitter->shape = additive ? "puff" : "dot";
}

void view(Engine& scene) {
    placed(scene, "Camera", glm::vec3(0.0f)).addComponent<Camera>()->gameObject().setTag("MainCamera");
    GameObject& sun = placed(scene, "Sun", {0.0f, 50.0f, 0.0f});
    sun.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    sun.addComponent<Light>();
}

// In the order they are drawn, each adding what the shadow pass, the opaque, see-through, decal and
// particle passes draw differently: texture or none, mirrored placement, blending, skinning.
const std::array<std::function<void(Engine&)>, 13> kKinds{
    view,
    [](Engine& s) {
        box(s, {0.0f, kAboveView, 5.0f}, "bricks");
    },
    [](Engine& s) {
        box(s, {-1.0f, 0.0f, 5.0f}, "bricks");
    },
    [](Engine& s) {
        box(s, {1.0f, 0.0f, 5.0f}, "none");
    },
    [](Engine& s) {
        box(s, {0.0f, 1.0f, 5.0f}, "bricks", 1.0f, -1.0f);
    },
    [](Engine& s) {
        box(s, {-1.0f, -1.0f, 4.0f}, "bricks", 0.5f);
    },
    [](Engine& s) {
        box(s, {1.0f, -1.0f, 4.0f}, "none", 0.5f);
    },
    [](Engine& s) {
        model(s, {0.0f, kAboveView, 6.0f}, true);
    },
    [](Engine& s) {
        model(s, {0.0f, 0.0f, 6.0f}, true);
    },
    [](Engine& s) {
        model(s, {0.0f, -1.0f, 6.0f}, false);
    },
    [](Engine& s) {
        GameObject& mark = placed(s, "Decal", {0.0f, 0.0f, 4.4f});
        mark.transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f});
        mark.addComponent<Decal>();
    },
    [](Engine& s) { particles(s, false); },
    [](Engine& s) { particles(s, true); },
};

// The sprite atlas's pages, shared and of their own size, in colour and grey; the font is the first kind.
constexpr std::array<glm::ivec2, 2> kPageSizes{glm::ivec2(SpriteAtlas::kPageSide), glm::ivec2(300, 200)};
constexpr std::size_t kGuiKinds = 1 + kPageSizes.size() * 2;

// Small, so the stand-ins cost the driver its compiling and next to no drawing; with no side a power of
// two, as a window's has none, since the driver builds its texture reads apart for those.
constexpr glm::ivec2 kViewport{20, 12};

// What the stand-ins may take of a frame, and the longest a kind takes when the driver kept its variants.
constexpr auto kFrameBudget = std::chrono::milliseconds(20);
constexpr auto kKeptKind = std::chrono::milliseconds(8);

}  // namespace

RenderRehearsal::~RenderRehearsal() {
    if (!pages_.empty()) glDeleteTextures(static_cast<GLsizei>(pages_.size()), pages_.data());
}

bool RenderRehearsal::step(Renderer& renderer, GraphicsQuality quality) {
    using Stopwatch = std::chrono::steady_clock;
    std::size_t& drawn = drawn_[static_cast<std::size_t>(quality)];
    const auto start = Stopwatch::now();
    // A kind the driver had kept costs next to nothing, so the next one may go in the same frame; one
    // it had to build leaves the rest for the frames after.
    if (drawn <= kKinds.size()) building_ = false;
    while (drawn <= kKinds.size() && !building_ && Stopwatch::now() - start < kFrameBudget) {
        const auto kindStart = Stopwatch::now();
        drawKind(renderer, quality, drawn++);
        building_ = Stopwatch::now() - kindStart > kKeptKind;
    }
    if (drawn <= kKinds.size()) return false;
    guiAsked_ = guiDrawn_ < kGuiKinds;
    return !guiAsked_;
}

// The programs come first: compiling them is a frame's worth of work of its own.
void RenderRehearsal::drawKind(Renderer& renderer, GraphicsQuality quality, std::size_t kinds) {
    if (kinds == 0) {
        renderer.prepare(quality);
        return;
    }
    // An engine of its own for the stand-ins, gone before the game's frame goes on.
    Engine scene;
    scene.setGraphicsQuality(quality);
    for (std::size_t kind = 0; kind < kinds; ++kind) kKinds[kind](scene);
    // One step starts the emitters, so their particles are there to draw.
    scene.step(0.02f);
    renderer.draw(scene, kViewport);
}

void RenderRehearsal::drawGui(ImDrawList& list, unsigned fontTexture) {
    if (!guiAsked_) return;
    guiAsked_ = false;
    // Where the driver found the last scene kinds kept it keeps these too, and they all go in one frame.
    do {
        unsigned texture = fontTexture;
        if (guiDrawn_ > 0) {
            const std::size_t page = guiDrawn_ - 1;
            pages_.push_back(SpriteAtlas::createPage(kPageSizes[page / 2], page % 2 ? 2 : 4));
            texture = pages_.back();
        }
        // The faintest tint ImGui still draws: the variant is built, the pixel barely touched.
        list.AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture)), {0.0f, 0.0f},
                      {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, IM_COL32(0, 0, 0, 1));
        ++guiDrawn_;
    } while (!building_ && guiDrawn_ < kGuiKinds);
}

}  // namespace engine
