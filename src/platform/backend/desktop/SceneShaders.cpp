/*
 * Assembles the GLSL sources of the desktop renderer from text fragments. A quality level's
 * settings become #define lines, so its choices are settled when the shader compiles and cost
 * nothing per pixel. Vertex shaders are stacked as attributes, then placement, then a body that
 * calls placement(); the mesh and sky fragment shaders put the display curve ahead of their body.
 * Both mesh stages must be built from the same settings, since the defines decide what the values
 * passed between them mean. Uniform names here have to match those the renderer sets.
 */
#include "platform/backend/desktop/SceneShaders.h"

namespace engine::shaders {

namespace {
// GLSL wants #version ahead of everything but blanks and comments, so it leads and the body
// follows the defines. Each option is written out as a number, even when off, because the bodies
// test its value with #if. The Low level, for example, yields SHADOW_TAPS 0, VERTEX_LIGHT 1 and
// DEPTH_HAZE 1, with the rest 0.
std::string variant(const RenderSettings& settings, const char* body) {
    return std::string("#version 330 core\n") + "#define SHADOW_TAPS " + std::to_string(settings.shadowTaps) +
           "\n#define SPECULAR " + (settings.specular ? "1" : "0") + "\n#define EXACT_GAMMA " +
           (settings.exactGamma ? "1" : "0") + "\n#define CLOUDS " + (settings.clouds ? "1" : "0") +
           "\n#define VERTEX_LIGHT " + (settings.vertexLighting ? "1" : "0") + "\n#define DEPTH_HAZE " +
           (settings.depthHaze ? "1" : "0") + "\n" + body;
}

// A square and a square root stand in for the 2.2 gamma curve where pow is too
// dear per pixel.
const char* const kDisplay = R"(
vec3 toDisplay(vec3 c) {
#if EXACT_GAMMA
    return pow(c, vec3(1.0 / 2.2));
#else
    return sqrt(c);
#endif
}
)";

// Expects the inputs that kMeshVertexBody writes and needs toDisplay() defined before it. Points
// outside the shadow map count as sunlit. Lighting and haze are worked out in linear light, and
// the display curve comes last. Haze keeps exp(-(density * distance)^2) of the surface colour: at
// a density of 0.0025 and 400 metres the exponent is 1 and about 37% remains. The highlight's
// fresnel term runs from 0.04 seen head on to 1 at a grazing angle, and it is multiplied by the
// shadowed sun, so shade has no highlights.
const char* const kMeshBody = R"(
in vec3 vToEye;
in vec3 vNormal;
in vec2 vUv;
in vec3 vShadow;
in vec4 vColor;
in vec3 vSunlight;
uniform sampler2D uTexture;
uniform int uTextured;
uniform float uTiling;
uniform float uShininess;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform vec2 uHazeDepth;
out vec4 fragColor;

// Each tap is filtered 2x2 by the hardware comparison, so four taps spread a
// texel apart soften the edge over 4x4 texels.
float sunVisibility() {
#if SHADOW_TAPS == 0
    return 1.0;
#else
    if (any(lessThan(vShadow, vec3(0.0))) || any(greaterThan(vShadow, vec3(1.0)))) return 1.0;
#if SHADOW_TAPS == 1
    return texture(uShadowMap, vShadow);
#else
    float d = uShadowTexel;
    return 0.25 * (texture(uShadowMap, vShadow + vec3(-d, -d, 0.0)) + texture(uShadowMap, vShadow + vec3(d, -d, 0.0)) +
                   texture(uShadowMap, vShadow + vec3(-d, d, 0.0)) + texture(uShadowMap, vShadow + vec3(d, d, 0.0)));
#endif
#endif
}

vec4 toLinear(vec4 c) {
#if EXACT_GAMMA
    return pow(c, vec4(2.2, 2.2, 2.2, 1.0));
#else
    return vec4(c.rgb * c.rgb, c.a);
#endif
}

// The haze's exponent: density times distance, squared.
float hazeDepth() {
#if DEPTH_HAZE
    // The depth buffer's value is a reciprocal of the depth along the view.
    float along = uHazeDepth.x / (uHazeDepth.y - gl_FragCoord.z);
    return along * along;
#else
    return uFogDensity * uFogDensity * dot(vToEye, vToEye);
#endif
}

void main() {
    vec4 texel = uTextured == 1 ? toLinear(texture(uTexture, vUv * uTiling)) : vec4(1.0);
    vec4 base = vColor * texel;
#if VERTEX_LIGHT
    // The corners lit the colour already; only the shadow is left to apply.
    vec3 lit = base.rgb;
#if SHADOW_TAPS > 0
    lit += texel.rgb * vSunlight * sunVisibility();
#endif
#else
    vec3 n = normalize(vNormal);
    vec3 toLight = -uLightDirection;
    float sun = max(dot(n, toLight), 0.0) * sunVisibility();
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 lit = base.rgb * (ambient + uLightColor * sun);
#if SPECULAR
    vec3 toEye = normalize(vToEye);
    vec3 halfway = normalize(toLight + toEye);
    float grazing = 1.0 - max(dot(halfway, toEye), 0.0);
    float grazing2 = grazing * grazing;
    float fresnel = 0.04 + 0.96 * grazing2 * grazing2 * grazing;
    float specular = fresnel * (uShininess + 8.0) / 25.13 * pow(max(dot(n, halfway), 0.0), uShininess);
    lit += uLightColor * specular * sun;
#endif
#endif
    // Haze stays per pixel: across a large face it is far from linear.
    vec3 color = mix(uFogColor, lit, exp(-hazeDepth()));
    fragColor = vec4(toDisplay(color), base.a);
}
)";

// Zenith-to-horizon gradient with a sun disc and glow, and clouds on a flat
// layer overhead read from a repeating noise texture.
const char* const kSkyBody = R"(
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform float uTime;
uniform sampler2D uClouds;
out vec4 fragColor;

void main() {
    vec3 direction = normalize(vRay);
    vec3 color;
    if (direction.y < 0.0) {
        color = mix(uHorizon, uHorizon * 0.7, smoothstep(0.0, -0.2, direction.y));
    } else {
        color = mix(uHorizon, uZenith, smoothstep(0.0, 0.6, direction.y));
#if CLOUDS
        vec2 layer = direction.xz / (direction.y + 0.08) * 0.2 + vec2(uTime * 0.00125 + 0.5, 0.25);
        float cover = smoothstep(0.5, 0.8, texture(uClouds, layer).r) * smoothstep(0.02, 0.25, direction.y);
        vec3 cloud = mix(uHorizon, vec3(1.0), 0.6) * mix(vec3(0.8), uLightColor, 0.5);
        color = mix(color, cloud, cover * 0.8);
#endif
    }
    float toSun = max(dot(direction, -uLightDirection), 1e-4);
    float lg = log2(toSun);
    color += uLightColor * (0.25 * exp2(12.0 * lg) + 0.6 * exp2(300.0 * lg));
    color += uLightColor * smoothstep(0.99985, 0.99995, toSun) * 4.0;
    fragColor = vec4(toDisplay(color), 1.0);
}
)";
// Places a vertex by its bone (SKINNED) or by the one model matrix.
const char* const kPlacement = R"(
#if SKINNED
uniform mat4 uBones[16];
mat4 placement() { return uBones[int(aBone)]; }
// Bones are rigid, so their own rotation turns the normals.
vec3 turned(mat4 model, vec3 normal) { return mat3(model) * normal; }
#else
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
mat4 placement() { return uModel; }
// A lone placement may stretch and needs the inverse transpose.
vec3 turned(mat4 model, vec3 normal) { return uNormalMatrix * normal; }
#endif
)";

// uColor arrives already linear, while the vertex colour is converted here before the two are
// multiplied. The shadow lookup point is moved along the normal by uNormalOffset so that a surface
// does not shade itself, and is then mapped from -1..1 to the texture's 0..1. lightVertex reads
// vNormal, so it must be called after that is set. With vertex lighting and no shadows the sun is
// folded into vColor and vSunlight is zero; with shadows they stay apart, so the fragment shader
// can dim the sun alone.
const char* const kMeshVertexBody = R"(
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform mat4 uLightMatrix;
uniform float uNormalOffset;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec4 uColor;
out vec3 vToEye;
out vec3 vNormal;
out vec2 vUv;
out vec3 vShadow;
out vec4 vColor;
out vec3 vSunlight;

// Without highlights the light of a flat face is exact worked out at its
// corners, and far fewer corners than pixels are drawn: the colour leaves
// here lit, with the sunlight apart where a shadow may take it away per pixel.
void lightVertex(vec4 surface) {
#if VERTEX_LIGHT
    vec3 n = normalize(vNormal);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 sun = uLightColor * max(dot(n, -uLightDirection), 0.0);
#if SHADOW_TAPS == 0
    ambient += sun;
    sun = vec3(0.0);
#endif
    vColor = vec4(surface.rgb * ambient, surface.a);
    vSunlight = surface.rgb * sun;
#else
    vColor = surface;
    vSunlight = vec3(0.0);
#endif
}

void main() {
    mat4 model = placement();
    vec4 world = model * vec4(aPosition, 1.0);
    // Eye-relative, so that haze needs no square root per pixel.
    vToEye = uEye - world.xyz;
    vNormal = turned(model, aNormal);
    vUv = aUv;
    // Vertex colours are authored like every other colour, in sRGB.
#if EXACT_GAMMA
    vec4 surface = uColor * vec4(pow(aColor.rgb, vec3(2.2)), aColor.a);
#else
    vec4 surface = uColor * vec4(aColor.rgb * aColor.rgb, aColor.a);
#endif
#if SHADOW_TAPS == 0
    vShadow = vec3(0.0);
#else
    // The light's projection is orthographic, so its coordinates interpolate
    // exactly across the triangle.
    vShadow = (uLightMatrix * vec4(world.xyz + normalize(vNormal) * uNormalOffset, 1.0)).xyz * 0.5 + 0.5;
#endif
    lightVertex(surface);
    gl_Position = uViewProjection * world;
}
)";

// Uses the same placement() as the mesh body, so a shadow takes its caster's pose. Normals and
// colours are not needed for depth.
const char* const kCasterVertexBody = R"(
uniform mat4 uLightMatrix;
void main() { gl_Position = uLightMatrix * placement() * vec4(aPosition, 1.0); }
)";

// Shifted across the screen by uShift, in the clip space's units, keeping its depth.
const char* const kOutlineVertexBody = R"(
uniform mat4 uViewProjection;
uniform vec2 uShift;
void main() {
    vec4 clip = uViewProjection * placement() * vec4(aPosition, 1.0);
    gl_Position = vec4(clip.xy + uShift * clip.w, clip.zw);
}
)";

// The locations are a contract with the vertex arrays the meshes are drawn from, so a change here
// must be made there as well. The bone index arrives as a float, and placement() turns it into an
// int; the unskinned variant does not read it.
const char* const kAttributes = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aBone;
)";

// The order matters: SKINNED has to be defined before kPlacement tests it, aBone declared before
// placement() reads it, and placement() itself defined before the body calls it. No #version line
// is added, so the caller must put one in front.
std::string placed(bool skinned, const char* body) {
    return std::string(skinned ? "#define SKINNED 1\n" : "#define SKINNED 0\n") + kAttributes + kPlacement +
           body;
}

}  // namespace

// Depth is written without any help from the fragment stage, so a shadow map needs nothing from
// it.
const char* const kCasterFragment = R"(#version 330 core
void main() {}
)";

// The colour as given: an outline is a mark on the picture, not a lit surface.
const char* const kOutlineFragment = R"(#version 330 core
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// The eye's ray through each corner of the far plane, in homogeneous form:
// that is linear across the screen, so it interpolates exactly and each pixel
// only normalises it.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
out vec3 vRay;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vRay = (far.xyz - uEye * far.w) * sign(far.w);
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// Makes one triangle that covers the screen from the vertex number alone, with no buffers.
// Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), and the parts beyond the screen are
// clipped. Inside it vNdc runs from -1 to 1 both ways, which kEdgeFragment maps to texture
// coordinates with * 0.5 + 0.5.
const char* const kScreenVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = corner;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// Where brightness steps sharply, a pixel takes in its two neighbours across the
// step, so a stair-stepped edge ramps over two pixels instead of one.
const char* const kEdgeFragment = R"(#version 330 core
in vec2 vNdc;
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec2 uv = vNdc * 0.5 + 0.5;
    vec3 c = texture(uScene, uv).rgb;
    vec3 n = texture(uScene, uv + vec2(0.0, uTexel.y)).rgb;
    vec3 s = texture(uScene, uv - vec2(0.0, uTexel.y)).rgb;
    vec3 e = texture(uScene, uv + vec2(uTexel.x, 0.0)).rgb;
    vec3 w = texture(uScene, uv - vec2(uTexel.x, 0.0)).rgb;
    float lc = luma(c), ln = luma(n), ls = luma(s), le = luma(e), lw = luma(w);
    float high = max(lc, max(max(ln, ls), max(le, lw)));
    float low = min(lc, min(min(ln, ls), min(le, lw)));
    if (high - low < max(0.1, high * 0.25)) {
        fragColor = vec4(c, 1.0);
        return;
    }
    vec3 across = abs(ln + ls - 2.0 * lc) >= abs(le + lw - 2.0 * lc) ? n + s : e + w;
    fragColor = vec4(mix(c, across * 0.5, 0.5), 1.0);
}
)";

// variant() supplies the #version line and the defines ahead of the placed body. Pair the result
// with meshFragment() for the same settings: with VERTEX_LIGHT differing, the fragment stage would
// light a colour twice or not at all.
std::string meshVertex(const RenderSettings& settings, bool skinned) {
    return variant(settings, placed(skinned, kMeshVertexBody).c_str());
}

// Takes no settings, since nothing in its body depends on the quality level; one skinned and one
// unskinned program serve all of them.
std::string casterVertex(bool skinned) { return "#version 330 core\n" + placed(skinned, kCasterVertexBody); }

// The body multiplies uShift by clip.w, which the perspective divide takes out again, so the shift
// on screen is the same at any depth. A uShift.x of 0.01 in a picture 1920 pixels wide moves the
// shape 0.01 * 960 = 9.6 pixels.
std::string outlineVertex(bool skinned) {
    return "#version 330 core\n" + placed(skinned, kOutlineVertexBody);
}

// The display curve goes in first because the mesh body calls toDisplay(). One fragment source
// serves both skinned and unskinned meshes, as their vertex stages write the same outputs.
std::string meshFragment(const RenderSettings& settings) { return variant(settings, kDisplay) + kMeshBody; }

// Only EXACT_GAMMA and CLOUDS change this source. It pairs with kSkyVertex, which has no variants
// and so carries its own #version line.
std::string skyFragment(const RenderSettings& settings) { return variant(settings, kDisplay) + kSkyBody; }

}  // namespace engine::shaders
