#include "platform/backend/desktop/SceneShaders.h"

namespace engine::shaders {

const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uTextured;
uniform float uTiling;
uniform float uRoughness;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform sampler2DShadow uShadowMap;
uniform mat4 uLightMatrix;
uniform int uShadowRadius;
uniform float uShadowTexel;
uniform float uNormalOffset;
out vec4 fragColor;

float sunVisibility(vec3 normal) {
    if (uShadowRadius < 0) return 1.0;
    vec4 p = uLightMatrix * vec4(vWorld + normal * uNormalOffset, 1.0);
    vec3 c = p.xyz / p.w * 0.5 + 0.5;
    if (any(lessThan(c, vec3(0.0))) || any(greaterThan(c, vec3(1.0)))) return 1.0;
    float sum = 0.0;
    for (int y = -uShadowRadius; y <= uShadowRadius; ++y)
        for (int x = -uShadowRadius; x <= uShadowRadius; ++x)
            sum += texture(uShadowMap, vec3(c.xy + vec2(x, y) * uShadowTexel, c.z));
    float side = float(2 * uShadowRadius + 1);
    return sum / (side * side);
}

void main() {
    vec3 n = normalize(vNormal);
    vec4 base = vec4(pow(uColor.rgb, vec3(2.2)), uColor.a);
    if (uTextured == 1) base *= pow(texture(uTexture, vUv * uTiling), vec4(2.2, 2.2, 2.2, 1.0));
    vec3 toLight = -uLightDirection;
    float lambert = max(dot(n, toLight), 0.0);
    float sun = lambert > 0.0 ? lambert * sunVisibility(n) : 0.0;
    vec3 toEye = normalize(uEye - vWorld);
    vec3 halfway = normalize(toLight + toEye);
    float shininess = exp2(11.0 * (1.0 - uRoughness) + 1.0);
    float fresnel = 0.04 + 0.96 * pow(1.0 - max(dot(halfway, toEye), 0.0), 5.0);
    float specular = fresnel * (shininess + 8.0) / 25.13 * pow(max(dot(n, halfway), 0.0), shininess);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 lit = base.rgb * (ambient + uLightColor * sun) + uLightColor * specular * sun;
    float fog = uFogDensity * distance(vWorld, uEye);
    vec3 color = mix(uFogColor, lit, exp(-fog * fog));
    fragColor = vec4(pow(color, vec3(1.0 / 2.2)), base.a);
}
)";

const char* const kCasterVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightMatrix;
void main() { gl_Position = uLightMatrix * uModel * vec4(aPosition, 1.0); }
)";

const char* const kCasterFragment = R"(#version 330 core
void main() {}
)";

const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = corner;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// Zenith-to-horizon gradient with a sun disc and glow, and clouds on a flat
// layer overhead drawn from value noise.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform float uTime;
uniform int uCloudOctaves;
out vec4 fragColor;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
float clouds(vec2 p) {
    float sum = 0.0, amplitude = 0.5;
    for (int octave = 0; octave < uCloudOctaves; ++octave) {
        sum += amplitude * noise(p);
        p = p * 2.03 + vec2(1.7, 9.2);
        amplitude *= 0.5;
    }
    return sum;
}

void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w - uEye);
    vec3 zenith = pow(uZenith, vec3(2.2));
    vec3 horizon = pow(uHorizon, vec3(2.2));
    vec3 color;
    if (direction.y < 0.0) {
        color = mix(horizon, horizon * 0.7, smoothstep(0.0, -0.2, direction.y));
    } else {
        color = mix(horizon, zenith, smoothstep(0.0, 0.6, direction.y));
        vec2 layer = direction.xz / (direction.y + 0.08) * 1.6 + vec2(uTime * 0.01, 0.0);
        float cover = smoothstep(0.5, 0.8, clouds(layer)) * smoothstep(0.02, 0.25, direction.y);
        vec3 cloud = mix(horizon, vec3(1.0), 0.6) * mix(vec3(0.8), uLightColor, 0.5);
        color = mix(color, cloud, cover * 0.8);
    }
    float toSun = max(dot(direction, -uLightDirection), 0.0);
    color += uLightColor * (0.25 * pow(toSun, 12.0) + 0.6 * pow(toSun, 300.0));
    color += uLightColor * smoothstep(0.99985, 0.99995, toSun) * 4.0;
    fragColor = vec4(pow(color, vec3(1.0 / 2.2)), 1.0);
}
)";

}  // namespace engine::shaders
