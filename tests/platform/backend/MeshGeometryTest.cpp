/*
 * Checks the geometry, textures and view matrix that drawing relies on, by computation alone and
 * without opening a window. Unit primitives are measured for bounds, normals and winding, then
 * merged with a mirrored copy to see that appending keeps them valid. Painted textures are checked
 * for size and contrast, and the view matrix for its axes.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/backend/desktop/MeshLibrary.h"
#include "platform/backend/desktop/Renderer.h"
#include "platform/backend/desktop/TextureLibrary.h"
#include "platform/core/Engine.h"

namespace engine {
namespace {

// A primitive's name with the box its vertices must fill exactly, not merely stay within.
struct Shape {
    const char* kind;
    glm::vec3 low, high;  // bounds of the unit primitive
};

TEST(MeshGeometry, PrimitivesHaveTheirUnitBoundsUnitNormalsAndValidTriangles) {
    // Capsule and cylinder are two units tall, and the plane is ten by ten with no height, so its
    // low and high y are both 0.
    const Shape shapes[] = {
        {"box", glm::vec3(-0.5f), glm::vec3(0.5f)},
        {"sphere", glm::vec3(-0.5f), glm::vec3(0.5f)},
        {"capsule", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {"cylinder", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {"plane", {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
    };
    for (const Shape& shape : shapes) {
        const MeshData mesh = MeshData::primitive(shape.kind);
        ASSERT_FALSE(mesh.indices.empty()) << shape.kind;
        ASSERT_EQ(mesh.indices.size() % 3, 0u) << shape.kind;
        // Starts inside out, so the first vertex replaces both bounds.
        glm::vec3 low(1e9f), high(-1e9f);
        for (const MeshVertex& v : mesh.vertices) {
            low = glm::min(low, v.position);
            high = glm::max(high, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << shape.kind;
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(low[axis], shape.low[axis], 1e-3f) << shape.kind << " axis " << axis;
            EXPECT_NEAR(high[axis], shape.high[axis], 1e-3f) << shape.kind << " axis " << axis;
        }
        for (unsigned index : mesh.indices) ASSERT_LT(index, mesh.vertices.size()) << shape.kind;
        // Normals point away from the centre, so lighting is not inside out.
        for (const MeshVertex& v : mesh.vertices) {
            // A vertex at the centre has no outward direction to compare. The plane's other
            // vertices give a dot product of 0, which is why the check allows equality.
            if (glm::length(v.position) > 1e-3f) {
                EXPECT_GE(glm::dot(v.normal, v.position), 0.0f) << shape.kind;
            }
        }
    }
    // An unknown name yields an empty mesh rather than an error.
    EXPECT_TRUE(MeshData::primitive("teapot").indices.empty());
}

// Back faces are skipped when drawing, so a triangle wound the wrong way is a
// hole; merged placements that mirror a part must keep it whole too. The
// poles of round shapes close with triangles of no area, which show nothing.
bool facesOutward(const MeshData& mesh) {
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const MeshVertex &a = mesh.vertices[mesh.indices[i]], &b = mesh.vertices[mesh.indices[i + 1]],
                         &c = mesh.vertices[mesh.indices[i + 2]];
        // Points to the side from which a, b, c run counter-clockwise. For (0,0,0), (1,0,0),
        // (0,1,0) it is (0,0,1); with normals of (0,0,1) the dot product below is 3, and swapping
        // two corners makes it -3.
        const glm::vec3 facing = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(facing) > 1e-7f && glm::dot(facing, a.normal + b.normal + c.normal) <= 0.0f)
            return false;
    }
    return true;
}

TEST(MeshGeometry, EveryTriangleIsWoundToFaceOutEvenWhenAPlacementMirrorsIt) {
    // Scales first, then moves: the corner (0.5, 0.5, 0.5) lands on (1.5, 0.25, 1.5). The single
    // negative factor reverses the winding, so append has to turn the triangles back.
    const glm::mat4 mirror = glm::scale(glm::translate(glm::mat4(1.0f), {2, 0, 0}), {-1.0f, 0.5f, 3.0f});
    for (const char* kind : {"box", "sphere", "capsule", "cylinder", "plane"}) {
        const MeshData unit = MeshData::primitive(kind);
        EXPECT_TRUE(facesOutward(unit)) << kind;
        MeshData merged;
        merged.append(unit, glm::mat4(1.0f), glm::vec4(1.0f));
        // The last two arguments are the bone and the texture repeat, checked below on the copied
        // vertices.
        merged.append(unit, mirror, {1, 0, 0, 1}, 3, 4.0f);
        EXPECT_TRUE(facesOutward(merged)) << kind << " placed and mirrored";
        ASSERT_EQ(merged.vertices.size(), 2 * unit.vertices.size()) << kind;
        // Appended vertices follow those already there, so the second copy starts at this index.
        const MeshVertex& moved = merged.vertices[unit.vertices.size()];
        EXPECT_EQ(moved.bone, 3.0f) << kind;
        EXPECT_EQ(moved.color, glm::vec4(1, 0, 0, 1)) << kind;
        EXPECT_EQ(moved.uv, unit.vertices.front().uv * 4.0f) << kind;
        // The uneven scale would stretch or shrink a normal, so it must be brought back to length
        // 1.
        EXPECT_NEAR(glm::length(moved.normal), 1.0f, 1e-4f) << kind;
    }
}

TEST(SurfaceTextures, EachKindIsPaintedWithDetailAndUnknownKindsAreBlank) {
    for (const char* kind : {"bricks", "windows", "asphalt", "grass"}) {
        const std::vector<std::uint8_t> pixels = TextureLibrary::paint(kind);
        // Four bytes for each pixel of a square texture.
        ASSERT_EQ(pixels.size(), std::size_t(TextureLibrary::kSize * TextureLibrary::kSize * 4)) << kind;
        int lowest = 255, highest = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            // Offset 1 is the second channel, taken as a measure of brightness; a spread of 20 or
            // less out of 255 counts as flat.
            lowest = std::min<int>(lowest, pixels[i + 1]);
            highest = std::max<int>(highest, pixels[i + 1]);
        }
        EXPECT_GT(highest - lowest, 20) << kind << " is flat";
    }
    EXPECT_TRUE(TextureLibrary::paint("none").empty());
}

TEST(CameraView, ForwardIsIntoTheScreenAndRightIsRightForAnyTurn) {
    Engine engine;
    GameObject& eye = engine.createObject("Camera");
    for (float yaw : {0.0f, 90.0f, 210.0f}) {
        // An eye away from the origin, and a pitch of 10 degrees below, make sure that both
        // translation and tilt enter the result.
        eye.transform().localPosition = {3, 1, -2};
        eye.transform().setLocalEulerAngles({10.0f, yaw, 0.0f});
        const glm::mat4 view = Renderer::viewMatrix(eye.transform());
        const Transform& t = eye.transform();
        // In view space the camera looks down -Z, so a point 5 metres ahead must come out at z =
        // -5, while right and up stay positive on x and y.
        const glm::vec4 ahead = view * glm::vec4(t.position() + t.forward() * 5.0f, 1.0f);
        const glm::vec4 right = view * glm::vec4(t.position() + t.right() * 2.0f, 1.0f);
        const glm::vec4 up = view * glm::vec4(t.position() + t.up() * 2.0f, 1.0f);
        EXPECT_NEAR(ahead.z, -5.0f, 1e-4f) << yaw;
        EXPECT_NEAR(right.x, 2.0f, 1e-4f) << yaw;
        EXPECT_NEAR(up.y, 2.0f, 1e-4f) << yaw;
    }
}

}  // namespace
}  // namespace engine
