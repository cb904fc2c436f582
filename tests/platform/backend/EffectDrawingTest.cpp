/*
 * Draws bullet-hole decals and burst particles in a real 640x360 window and judges them by the
 * brightness of the pixels read back. The fixture builds the engine, backend and camera. A test
 * then places objects, finds with onScreen where a world point lands, takes a picture and compares
 * single pixels or a ring of them. Thresholds are mostly relative to a pixel of the same scene
 * without the effect, so they do not depend on exact lighting. A case destroys what it placed,
 * because the engine and window last for the whole test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/backend/desktop/Renderer.h"
#include "platform/backend/desktop/Window.h"
#include "platform/core/Engine.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/render/Camera.h"
#include "platform/render/Decal.h"
#include "platform/render/MeshRenderer.h"
#include "support/WindowPicture.h"

namespace engine {
namespace {

// Used both as the window size and as the row stride of the luminance arrays, so picture refuses a
// shot of another size.
constexpr int kWidth = 640, kHeight = 360;

// The weights add up to 1, so a grey of 0.3 has a luminance of 0.3.
float luminance(const glm::vec3& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// A 640x360 window from the origin along +Z without haze; skipped without a display.
class EffectDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            backend =
                std::make_unique<DesktopBackend>(engine, DesktopOptions{kWidth, kHeight, false, {}, {}});
        } catch (const DisplayError& error) {
            // The macro returns from SetUp, so nothing below runs with a null backend, and gtest
            // leaves out the test body.
            GTEST_SKIP() << "no display; run under xvfb-run -a -s \"-screen 0 1280x720x24\": "
                         << error.what();
        }
        GameObject& eye = engine.createObject("Camera");
        eye.setTag("MainCamera");
        camera = eye.addComponent<Camera>();
        // Haze would shift the brightness of surfaces with distance and blur the comparisons.
        backend->renderer().setFogDensity(0.0f);
    }

    MeshRenderer& box(const glm::vec3& position, const glm::vec3& scale, float grey) {
        GameObject& object = engine.createObject("Box");
        object.transform().localPosition = position;
        object.transform().localScale = scale;
        MeshRenderer& renderer = *object.addComponent<MeshRenderer>();
        renderer.color = {grey, grey, grey, 1.0f};
        return renderer;
    }

    // A metre-wide mark facing the camera.
    Decal& mark(const glm::vec3& position) {
        GameObject& object = engine.createObject("Mark");
        object.transform().localPosition = position;
        // A half turn about Y points the mark's forward axis along -Z, back at the camera at the
        // origin.
        object.transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f});
        Decal& decal = *object.addComponent<Decal>();
        decal.size = 1.0f;
        return decal;
    }

    // Draws a frame and reads it back, rows from the top.
    std::vector<float> picture() {
        const testsupport::WindowPicture shot = testsupport::takePicture(*backend, "effects.png");
        if (shot.width != kWidth || shot.height != kHeight)
            throw std::runtime_error("the screenshot is not 640x360");
        // Row by row, so pixel (x, y) is element y * 640 + x, which is how at looks it up.
        std::vector<float> lum;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) lum.push_back(luminance(shot.at(x, y)));
        return lum;
    }

    // Where a world point appears.
    glm::vec2 onScreen(const glm::vec3& world) const {
        // Uses the renderer's own matrices, so the expected places follow the camera's lens and
        // pose. The point must lie in front of the camera, or the division by w below gives no
        // usable place.
        const glm::vec4 clip = Renderer::projection(*camera, static_cast<float>(kWidth) / kHeight) *
                               Renderer::viewMatrix(camera->transform()) * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        // Maps -1..1 to pixels and flips y, since rows count from the top: a point straight ahead
        // has ndc (0, 0) and lands on (320, 180).
        return {(ndc.x * 0.5f + 0.5f) * kWidth, (0.5f - ndc.y * 0.5f) * kHeight};
    }
    static float at(const std::vector<float>& lum, const glm::vec2& pixel) {
        // The fractions are cut off, not rounded. Keep x within 0..639: a larger one would read
        // from the next row, as only the whole index is checked by lum.at.
        return lum.at(static_cast<std::size_t>(pixel.y) * kWidth + static_cast<std::size_t>(pixel.x));
    }
    // Luminance at 48 points of a circle of `radius` pixels.
    static std::vector<float> ring(const std::vector<float>& lum, const glm::vec2& centre, float radius) {
        std::vector<float> out;
        for (int i = 0; i < 48; ++i) {
            // Steps of 7.5 degrees around the full turn.
            const float a = static_cast<float>(i) * 6.2831853f / 48.0f;
            out.push_back(at(lum, centre + radius * glm::vec2(std::cos(a), std::sin(a))));
        }
        return out;
    }

    // Declared before the backend, which is built on it, so that the backend is destroyed first.
    Engine engine;
    std::unique_ptr<DesktopBackend> backend;
    Camera* camera = nullptr;
};

// The mark scales the light of what it lies on, on every quality's path: dark
// in the middle, on a pale wall as on a dark one, with a rim brighter than the
// wall somewhere around it.
TEST_F(EffectDrawingTest, AHoleDarkensTheSurfaceItLiesOnWithALighterRim) {
    // Each quality is tried at least once, and High on both a pale and a dark wall.
    const struct {
        GraphicsQuality quality;
        float grey;
    } cases[] = {{GraphicsQuality::High, 0.8f},
                 {GraphicsQuality::Medium, 0.3f},
                 {GraphicsQuality::Low, 0.8f},
                 {GraphicsQuality::High, 0.3f}};
    // Later cases overwrite these, so the final comparison is between the pale wall at Low and the
    // dark wall at High.
    float paleHole = 0.0f, darkHole = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.quality));
        engine.setGraphicsQuality(c.quality);
        // One metre thick around z = 6, so its near face is at 5.5, exactly where the mark is put.
        MeshRenderer& wall = box({0, 0, 6}, {6, 6, 1}, c.grey);
        Decal& hole = mark({0, 0, 5.5f});
        const glm::vec2 centre = onScreen({0, 0, 5.5f});
        // The mark reaches half a metre from its centre; the ring is sampled at 0.62 of that,
        // measured in pixels at the wall's depth.
        const float rimPixels = 0.62f * (onScreen({0.5f, 0, 5.5f}).x - centre.x);
        const std::vector<float> shot = picture();
        // Well to the side of the mark, this pixel gives the level of the bare wall.
        const float surface = at(shot, centre + glm::vec2(120, 0));
        const float middle = at(shot, centre);
        const std::vector<float> rim = ring(shot, centre, rimPixels);
        // With a surface of 0.5 the middle must be below 0.2 and the brightest rim point above
        // 0.56. One bright point of the 48 is enough, as the rim need not be even.
        EXPECT_LT(middle, surface * 0.4f);
        EXPECT_GT(*std::max_element(rim.begin(), rim.end()), surface * 1.12f);
        (c.grey > 0.5f ? paleHole : darkHole) = middle;
        // The next case puts its wall and mark in the same place, so these must go first.
        engine.destroy(wall.gameObject());
        engine.destroy(hole.gameObject());
    }
    EXPECT_LT(darkHole, paleHole) << "a hole takes its surface's light rather than a light of its own";
}

// Drawn skins stand a little proud of the colliders a shot strikes: a hole a
// few centimetres behind a face still shows on it, one a metre behind does not.
TEST_F(EffectDrawingTest, AHoleShowsOnASkinJustInFrontOfItButNotThroughAWall) {
    box({0, 0, 6}, {6, 6, 1}, 0.6f);
    // Taken before any mark exists, as the level to compare the same pixel with.
    const std::vector<float> bare = picture();
    // The marks sit on the camera's axis, so this one pixel serves for whatever depth they are
    // moved to.
    const glm::vec2 centre = onScreen({0, 0, 5.5f});
    const struct {
        float behind;
        bool shows;
    } cases[] = {{0.0f, true}, {0.05f, true}, {1.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behind);
        // Depths of 5.5, 5.55 and 6.5; the last is the wall's back face, a full wall thickness
        // behind the visible one.
        Decal& hole = mark({0, 0, 5.5f + c.behind});
        const float middle = at(picture(), centre);
        if (c.shows)
            EXPECT_LT(middle, at(bare, centre) * 0.4f);
        else
            EXPECT_NEAR(middle, at(bare, centre), 0.01f);
        engine.destroy(hole.gameObject());
    }
}

// One big black particle against the sky: the round spot is even all round,
// the puff ragged.
TEST_F(EffectDrawingTest, PuffParticlesHaveARaggedEdgeWhereSpotsAreRound) {
    // The empty scene, so the pixel under the particle can be compared with the sky it covers.
    const std::vector<float> sky = picture();
    const glm::vec2 centre = onScreen({0, 0, 5});
    // A ring half a metre from the centre at the particle's depth, well inside the two metres
    // given as its size.
    const float radius = 0.5f * (onScreen({1, 0, 5}).x - centre.x);
    const struct {
        const char* shape;
        bool ragged;
    } cases[] = {{"dot", false}, {"puff", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        GameObject& object = engine.createObject("Puff");
        object.transform().localPosition = {0, 0, 5};
        ParticleEmitter& emitter = *object.addComponent<ParticleEmitter>();
        emitter.shape = c.shape;
        emitter.burstCount = 1;
        // No speed and a long lifetime keep the single particle in place, and equal start and end
        // values keep its size and colour from changing with age.
        emitter.startSpeed = 0.0f;
        emitter.startLifetime = 100.0f;
        emitter.startSize = emitter.endSize = 2.0f;
        emitter.startColor = emitter.endColor = {0, 0, 0, 1};
        emitter.playOnStart = true;
        // Advances the engine by one tick before the picture, so the emitter has run.
        engine.step(1.0f / 60.0f);
        const std::vector<float> shot = picture();
        EXPECT_LT(at(shot, centre), at(sky, centre) * 0.5f) << "the middle covers the sky";
        const std::vector<float> edge = ring(shot, centre, radius);
        // The spread between the brightest and darkest of the 48 points measures raggedness: an
        // even spot gives nearly the same value all round, while a ragged puff lets sky through at
        // some angles.
        const auto [low, high] = std::minmax_element(edge.begin(), edge.end());
        if (c.ragged)
            EXPECT_GT(*high - *low, 0.15f);
        else
            EXPECT_LT(*high - *low, 0.05f);
        engine.destroy(object);
    }
}

}  // namespace
}  // namespace engine
