#include <gtest/gtest.h>

#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/backend/desktop/Renderer.h"
#include "platform/backend/desktop/ShadowMap.h"
#include "platform/backend/desktop/Window.h"
#include "platform/core/Engine.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"
#include "support/SmallWindow.h"
#include "support/WindowPicture.h"

namespace engine {
namespace {

float luminance(const glm::vec3& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// A 640x360 window onto a scene the test builds; skipped without a display.
class SceneLightingTest : public testsupport::SmallWindow {
protected:
    void SetUp() override {
        SmallWindow::SetUp();
        if (IsSkipped()) return;
    }

    MeshRenderer& box(const glm::vec3& position, const glm::vec3& scale, const glm::vec4& color) {
        GameObject& object = engine.createObject("Box");
        object.transform().localPosition = position;
        object.transform().localScale = scale;
        MeshRenderer& renderer = *object.addComponent<MeshRenderer>();
        renderer.color = color;
        return renderer;
    }

    // A grey floor under a high sun, seen from the side and above.
    void sunOverFloor() {
        GameObject& sun = engine.createObject("Sun");
        sun.transform().setLocalEulerAngles({80, 0, 0});
        sun.addComponent<Light>();
        camera->transform().localPosition = {0, 8, -8};
        camera->transform().setLocalEulerAngles({45, 0, 0});
        box({0, 0, 0}, {30, 0.2f, 30}, {0.6f, 0.6f, 0.6f, 1});
    }

    // Draws a frame and reads it back as rows from the top, RGB in 0..1.
    std::vector<glm::vec3> picture() {
        const testsupport::WindowPicture shot = testsupport::takePicture(*backend, "lighting.png");
        if (shot.width != 640 || shot.height != 360)
            throw std::runtime_error("the screenshot is not 640x360");
        std::vector<glm::vec3> pixels;
        for (int y = 0; y < 360; ++y)
            for (int x = 0; x < 640; ++x) pixels.push_back(shot.at(x, y));
        return pixels;
    }

    // The colour of the picture where a world point appears.
    static glm::vec3 at(const std::vector<glm::vec3>& pixels, const Camera& camera, const glm::vec3& world) {
        const glm::vec4 clip = Renderer::projection(camera, 640.0f / 360.0f) *
                               Renderer::viewMatrix(camera.transform()) * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const int x = static_cast<int>((ndc.x * 0.5f + 0.5f) * 640.0f);
        const int y = static_cast<int>((0.5f - ndc.y * 0.5f) * 360.0f);
        return pixels.at(static_cast<std::size_t>(y) * 640 + x);
    }
};

// A grey floor under a high sun with a block floating over it, seen from the
// side so that the block does not hide its own shadow. Each quality is set on
// the running window, so the table also shows a change taking effect at once.
TEST_F(SceneLightingTest, ABlockShadowsTheFloorUnderTheSunWhenTheQualityDrawsShadows) {
    sunOverFloor();
    box({0, 3, 0}, {2, 2, 2}, {0.8f, 0.2f, 0.2f, 1});
    backend->renderer().setFogDensity(0.0f);
    const struct {
        GraphicsQuality quality;
        bool shadows;
    } cases[] = {
        {GraphicsQuality::High, true}, {GraphicsQuality::Low, false}, {GraphicsQuality::Medium, true}};
    for (const auto& c : cases) {
        engine.setGraphicsQuality(c.quality);
        const std::vector<glm::vec3> shot = picture();
        const float shaded = luminance(at(shot, *camera, {0, 0.1f, 0.5f}));
        const float lit = luminance(at(shot, *camera, {5, 0.1f, 0.5f}));
        SCOPED_TRACE(static_cast<int>(c.quality));
        EXPECT_GT(lit, 0.3f) << "the floor in the sun is drawn";
        if (c.shadows)
            EXPECT_LT(shaded, lit * 0.75f);
        else
            EXPECT_NEAR(shaded, lit, 0.03f);
    }
}

// The shadow pass draws only faces turned to the sun, so a one-sided plane
// facing it, mirrored or not, must still shade the floor.
TEST_F(SceneLightingTest, APlaneFacingTheSunCastsItsShadowMirroredOrNot) {
    sunOverFloor();
    MeshRenderer& roof = box({0, 3, 0}, {0.2f, 1, 0.2f}, {0.8f, 0.2f, 0.2f, 1});
    roof.mesh = "plane";
    backend->renderer().setFogDensity(0.0f);
    engine.setGraphicsQuality(GraphicsQuality::Medium);
    for (const float side : {0.2f, -0.2f}) {
        roof.transform().localScale.x = side;
        const std::vector<glm::vec3> shot = picture();
        SCOPED_TRACE(side);
        EXPECT_LT(luminance(at(shot, *camera, {0, 0.1f, 0.5f})),
                  luminance(at(shot, *camera, {5, 0.1f, 0.5f})) * 0.75f);
    }
}

// A dark tilted block against the sky: multisampling blends the pixels its
// edges cross, a single sample leaves each pixel wholly block or sky.
TEST_F(SceneLightingTest, HighQualitySmoothsEdgesThatLowQualityLeavesStepped) {
    MeshRenderer& block = box({0, 0, 5}, {1.5f, 1.5f, 1.5f}, {0.02f, 0.02f, 0.02f, 1});
    block.transform().setLocalEulerAngles({0, 0, 30});
    backend->renderer().setFogDensity(0.0f);
    const auto blended = [&](GraphicsQuality quality) {
        engine.setGraphicsQuality(quality);
        const std::vector<glm::vec3> shot = picture();
        const float dark = luminance(shot[180 * 640 + 320]), light = luminance(shot[180 * 640 + 5]);
        int between = 0;
        for (int y = 100; y < 260; ++y)
            for (int x = 200; x < 440; ++x) {
                const float l = luminance(shot[static_cast<std::size_t>(y) * 640 + x]);
                between += l > dark + 0.15f && l < light - 0.15f;
            }
        return between;
    };
    EXPECT_GT(blended(GraphicsQuality::High), 40);
    EXPECT_LT(blended(GraphicsQuality::Low), 5);
}

// Skinning happens in the vertex shader: moving a bone moves only the vertices
// bound to it. Back faces are skipped, so a mirrored box must keep its front.
TEST_F(SceneLightingTest, ASkinnedModelFollowsItsBonesAndAMirroredBoxKeepsItsFaces) {
    engine.setGraphicsQuality(GraphicsQuality::Low);
    backend->renderer().setFogDensity(0.0f);
    GameObject& left = engine.createObject("Left");
    GameObject& right = engine.createObject("Right");
    left.transform().localPosition = {-1.5f, 0, 6};
    right.transform().localPosition = {1.5f, 0, 6};
    MeshData parts;
    parts.append(MeshData::primitive("box"), glm::mat4(1.0f), {1, 0, 0, 1}, 0);
    parts.append(MeshData::primitive("box"), glm::mat4(1.0f), {0, 1, 0, 1}, 1);
    auto& model = *engine.createObject("Model").addComponent<ModelRenderer>();
    model.mesh = std::make_shared<const MeshData>(std::move(parts));
    model.bones = {&left, &right};
    model.boundsCentre = {0, 0, 6};
    model.boundsRadius = 10.0f;
    box({0, -1.8f, 6}, {-1, 1, 1}, {0, 0, 1, 1});
    const auto green = [](const glm::vec3& c) { return c.g > c.r + 0.2f && c.g > c.b + 0.2f; };

    std::vector<glm::vec3> shot = picture();
    const glm::vec3 leftColour = at(shot, *camera, {-1.5f, 0, 5.5f});
    EXPECT_GT(leftColour.r, leftColour.g + 0.2f) << "the red part follows the left bone";
    EXPECT_TRUE(green(at(shot, *camera, {1.5f, 0, 5.5f})));
    const glm::vec3 mirrored = at(shot, *camera, {0, -1.8f, 5.5f});
    EXPECT_GT(mirrored.b, mirrored.r + 0.2f) << "the mirrored box shows its front";

    right.transform().localPosition = {1.5f, 1.8f, 6};
    shot = picture();
    EXPECT_FALSE(green(at(shot, *camera, {1.5f, 0, 5.5f}))) << "the green part left with its bone";
    EXPECT_TRUE(green(at(shot, *camera, {1.5f, 1.8f, 5.5f})));
    EXPECT_EQ(at(shot, *camera, {-1.5f, 0, 5.5f}), leftColour) << "the other bone's part stays";
}

// A model far away is drawn in its coarse form; near, in its full one.
TEST_F(SceneLightingTest, AModelCoveringFewPixelsIsDrawnCoarse) {
    engine.setGraphicsQuality(GraphicsQuality::Low);
    backend->renderer().setFogDensity(0.0f);
    const auto form = [](const glm::vec4& colour) {
        MeshData data;
        data.append(MeshData::primitive("box"), glm::mat4(1.0f), colour);
        return std::make_shared<const MeshData>(std::move(data));
    };
    GameObject& object = engine.createObject("Model");
    auto& model = *object.addComponent<ModelRenderer>();
    model.mesh = form({1, 0, 0, 1});
    model.coarse = form({0, 1, 0, 1});
    model.boundsRadius = 0.9f;
    for (const float distance : {4.0f, 60.0f}) {
        object.transform().localPosition = {0, 0, distance};
        const glm::vec3 seen = at(picture(), *camera, {0, 0, distance - 0.5f});
        if (distance < 10.0f) {
            EXPECT_GT(seen.r, seen.g + 0.2f) << "near: the full form";
        } else {
            EXPECT_GT(seen.g, seen.r + 0.2f) << "far: the coarse form";
        }
    }
}

// Soft particles read the scene's depth instead of testing against it, so they
// must still hide behind a wall; plain ones are hidden by the depth test.
TEST_F(SceneLightingTest, ParticlesBehindAWallStayHiddenAndThoseInFrontShowAtEveryQuality) {
    engine.addService<ParticleSystem>();
    backend->renderer().setFogDensity(0.0f);
    box({0, 0, 6}, {8, 6, 0.2f}, {0.1f, 0.1f, 0.1f, 1});
    const auto puff = [&](const glm::vec3& position) {
        GameObject& object = engine.createObject("Puff");
        object.transform().localPosition = position;
        auto& emitter = *object.addComponent<ParticleEmitter>();
        emitter.burstCount = 1;
        emitter.startSpeed = 0.0f;
        emitter.startLifetime = 100.0f;
        emitter.startSize = emitter.endSize = 1.0f;
        emitter.startColor = emitter.endColor = {0.1f, 1.0f, 0.1f, 1.0f};
        emitter.Play();
    };
    puff({-1.5f, 0, 3});
    puff({1.5f, 0, 8});
    for (GraphicsQuality quality : {GraphicsQuality::High, GraphicsQuality::Low}) {
        engine.setGraphicsQuality(quality);
        const std::vector<glm::vec3> shot = picture();
        const glm::vec3 front = at(shot, *camera, {-1.5f, 0, 3}), behind = at(shot, *camera, {1.5f, 0, 8});
        EXPECT_GT(front.g, front.r + 0.3f) << static_cast<int>(quality);
        EXPECT_LT(behind.g, 0.2f) << static_cast<int>(quality);
    }
}

// A colour means the same on a model's vertices as on a primitive, at every
// quality (each picks its own gamma curve).
TEST_F(SceneLightingTest, AModelAndAPrimitiveOfOneColourLookAlike) {
    backend->renderer().setFogDensity(0.0f);
    const glm::vec4 brick(0.6f, 0.35f, 0.25f, 1.0f);
    MeshData part;
    part.append(MeshData::primitive("box"), glm::translate(glm::mat4(1.0f), {-1.2f, 0, 6}), brick);
    engine.createObject("Model").addComponent<ModelRenderer>()->setMesh(std::move(part));
    box({1.2f, 0, 6}, glm::vec3(1.0f), brick);
    for (GraphicsQuality quality : {GraphicsQuality::Low, GraphicsQuality::High}) {
        engine.setGraphicsQuality(quality);
        const std::vector<glm::vec3> shot = picture();
        const glm::vec3 model = at(shot, *camera, {-1.2f, 0, 5.5f}),
                        primitive = at(shot, *camera, {1.2f, 0, 5.5f});
        EXPECT_NEAR(model.r, primitive.r, 0.02f) << static_cast<int>(quality);
        EXPECT_NEAR(model.g, primitive.g, 0.02f) << static_cast<int>(quality);
        EXPECT_GT(model.r, model.g + 0.1f) << static_cast<int>(quality);
    }
}

// Low takes the haze from the depth test's value rather than the distance to
// the eye; straight ahead the two are one, so a wall there fades alike at low
// and at medium, and more the further it stands.
TEST_F(SceneLightingTest, AWallStraightAheadIsHazedAlikeAtLowAndMedium) {
    backend->renderer().setFogDensity(0.01f);
    MeshRenderer& wall = box({0, 0, 5}, {400, 400, 1}, {0.1f, 0.1f, 0.1f, 1});
    const auto centre = [&](GraphicsQuality quality, float distance) {
        engine.setGraphicsQuality(quality);
        wall.transform().localPosition = {0, 0, distance};
        return luminance(picture()[180 * 640 + 320]);
    };
    float nearer = -1.0f;
    for (float distance : {5.0f, 60.0f, 150.0f}) {
        const float low = centre(GraphicsQuality::Low, distance);
        EXPECT_NEAR(low, centre(GraphicsQuality::Medium, distance), 0.03f) << distance;
        EXPECT_GT(low, nearer + 0.1f) << distance;
        nearer = low;
    }
}

TEST(HazeDepth, TurnsTheDepthBufferValueIntoDensityTimesDistance) {
    Engine engine;
    Camera& camera = *engine.createObject("Eye").addComponent<Camera>();
    const glm::mat4 lens = Renderer::projection(camera, 16.0f / 9.0f);
    const glm::vec2 haze = Renderer::hazeDepth(camera, 0.02f);
    for (float distance : {0.5f, 10.0f, 300.0f, 2500.0f}) {
        const glm::vec4 clip = lens * glm::vec4(0, 0, -distance, 1);
        const float depth = clip.z / clip.w * 0.5f + 0.5f;
        EXPECT_NEAR(haze.x / (haze.y - depth), 0.02f * distance, 0.02f * distance * 1e-2f) << distance;
    }
}

// The shadow map's projection must hold all the camera sees, and a narrow
// view (the scope) must get finer texels than a wide one.
TEST(ShadowMapFit, HoldsTheWholeViewAndSharpensAsTheViewNarrows) {
    Engine engine;
    Transform& eye = engine.createObject("Eye").transform();
    eye.localPosition = {3, 20, -40};
    eye.setLocalEulerAngles({10, 25, 0});
    const glm::vec3 sun = glm::normalize(glm::vec3(0.3f, -0.8f, 0.5f));
    const auto texel = [&](float fieldOfView) {
        const glm::mat4 slice = glm::perspective(glm::radians(fieldOfView), 16.0f / 9.0f, 0.1f, 150.0f);
        const glm::mat4 inverse = glm::inverse(slice * Renderer::viewMatrix(eye));
        const glm::mat4 light = ShadowMap::fit(inverse, sun, 1024, 100.0f);
        for (int corner = 0; corner < 8; ++corner) {
            glm::vec4 world =
                inverse * glm::vec4(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1, 1);
            const glm::vec4 p = light * (world / world.w);
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_GE(p[axis], -1.0001f) << corner;
                EXPECT_LE(p[axis], 1.0001f) << corner;
            }
        }
        return ShadowMap::texelMetres(light, 1024);
    };
    EXPECT_LT(texel(8.0f), texel(60.0f) * 0.5f);
}

}  // namespace
}  // namespace engine
