/*
 * Turns the scene into one picture per call, forward-rendered with OpenGL. The quality level fixes
 * the settings, drawView sets up a Frame, and collect turns renderers into Items whose matrices
 * sit in the shared bones_ list. The passes then run in a fixed order: shadow map, opaque meshes,
 * decals, sky, translucent meshes, outlines, particles. Later passes lean on earlier ones: the
 * shadow pass fills the light matrix the meshes read, and the sky relies on the depth the meshes
 * left. settings_, current_ and inUse_ carry state between the methods, so settings_ has to be
 * chosen before drawView runs.
 */
#include "platform/backend/desktop/Renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/backend/desktop/GlApi.h"
#include "platform/backend/desktop/SceneShaders.h"
#include "platform/core/Engine.h"
#include "platform/packages/Highlight.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"

namespace engine {

namespace {
// Lighting when the scene has no Light: a warm sun from the upper left behind
// the viewer.
const glm::vec3 kDefaultSunDirection = glm::normalize(glm::vec3(0.4f, -0.8f, 0.45f));
// An sRGB colour like a Light's own; drawView passes both through linear() before any shader sees
// them.
const glm::vec3 kDefaultSunColor{1.0f, 0.96f, 0.88f};
// Casters this far beyond the shadowed view toward the sun still shade it.
constexpr float kCasterReach = 300.0f;
// A model whose bounds reach fewer pixels than this from their centre is drawn
// coarse, if it has a coarse form.
constexpr float kCoarseBelowPixels = 40.0f;

// Guards modelItem, which looks the mesh up without checking the pointer again.
bool drawable(const ModelRenderer& renderer) {
    return renderer.enabled() && renderer.mesh && !renderer.mesh->indices.empty();
}

float largestScale(const glm::mat4& model) {
    return std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                     glm::length(glm::vec3(model[2]))});
}
}  // namespace

// The caster programs are the same at each quality level, so they are built here once, while the
// others wait for compile(). A GL context must already be current.
Renderer::Renderer()
    : casterShader_(shaders::casterVertex(false).c_str(), shaders::kCasterFragment),
      skinnedCasterShader_(shaders::casterVertex(true).c_str(), shaders::kCasterFragment) {
    // The sky has no vertex buffers, but a core profile still refuses to draw without a vertex
    // array bound.
    glGenVertexArrays(1, &skyVao_);
    // The index is the TextureFilter value: 0 for Nearest, 1 for Bilinear. drawMeshes depends on
    // that order.
    glGenSamplers(2, cheapSamplers_.data());
    // One filter both ways spares the rasteriser choosing one per pixel.
    const GLint shrunk[] = {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST},
                grown[] = {GL_NEAREST, GL_LINEAR};
    for (std::size_t i = 0; i < cheapSamplers_.size(); ++i) {
        glSamplerParameteri(cheapSamplers_[i], GL_TEXTURE_MIN_FILTER, shrunk[i]);
        glSamplerParameteri(cheapSamplers_[i], GL_TEXTURE_MAG_FILTER, grown[i]);
        // A bound sampler overrides the texture's wrap modes along with its filters, so the repeat
        // that tiling above 1 needs is set here too.
        glSamplerParameteri(cheapSamplers_[i], GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(cheapSamplers_[i], GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
}

// Must run while the GL context that made these handles is still current.
Renderer::~Renderer() {
    glDeleteSamplers(2, cheapSamplers_.data());
    glDeleteVertexArrays(1, &skyVao_);
}

// Writes the camera's axes as the rows of the rotation; GLM indexes columns first, hence
// view[column][row]. Forward is negated because GL's eye space looks down -Z. With a forward of +Z
// this mirrors the scene, which is why beginMeshes treats clockwise faces as front.
glm::mat4 Renderer::viewMatrix(const Transform& camera) {
    const glm::vec3 r = camera.right(), u = camera.up(), f = camera.forward(), eye = camera.position();
    glm::mat4 view(1.0f);
    for (int column = 0; column < 3; ++column) {
        view[column][0] = r[column];
        view[column][1] = u[column];
        view[column][2] = -f[column];
    }
    // Moves the eye to the origin. With the eye at (0, 0, -5) looking along +Z, the world's origin
    // lands at z = -5, five units in front.
    view[3] = glm::vec4(-glm::dot(r, eye), -glm::dot(u, eye), glm::dot(f, eye), 1.0f);
    return view;
}

// The field of view is the vertical one, in degrees. The aspect must not be zero, and the two clip
// distances must differ.
glm::mat4 Renderer::projection(const Camera& camera, float aspect) {
    return glm::perspective(glm::radians(camera.fieldOfView), aspect, camera.nearClip, camera.farClip);
}

// The horizon is the clear colour moved 55% of the way to a pale grey: a red of 0.2 becomes 0.2 *
// 0.45 + 0.92 * 0.55 = 0.596. Both results are still sRGB, and the clear colour's alpha is
// ignored.
SkyColors Renderer::skyColors(const glm::vec4& clearColor) {
    const glm::vec3 zenith(clearColor);
    return {zenith, glm::mix(zenith, glm::vec3(0.92f, 0.93f, 0.95f), 0.55f)};
}

// A 60 degree view gives 45 / 0.577, about 78; a 10 degree one gives about 514, unless the far
// plane is nearer. Clamping the angle keeps the tangent finite and above zero, and the inner min
// keeps the lower bound from passing the upper one, which std::clamp forbids.
float Renderer::shadowDistance(const Camera& camera) {
    const float halfAngle = glm::radians(std::clamp(camera.fieldOfView, 0.1f, 179.0f)) * 0.5f;
    return std::clamp(45.0f / std::tan(halfAngle), std::min(30.0f, camera.farClip), camera.farClip);
}

// Inverts the perspective depth f/(f-n) - fn/((f-n)z) for the distance z. With n = 1 and f = 2 the
// pair is (2 * density, 2): depth 0 gives density * 1 and depth 1 gives density * 2, the near and
// far distances.
glm::vec2 Renderer::hazeDepth(const Camera& camera, float density) {
    const float n = camera.nearClip, f = camera.farClip;
    return {density * f * n / (f - n), f / (f - n)};
}

// Tests the sphere against the six planes of the clip volume, whose normals point inward. It errs
// toward true: a sphere just outside a corner can pass, because no single plane has it wholly
// behind. It serves the camera's matrix and the light's alike.
bool Renderer::visible(const glm::mat4& clip, const glm::vec3& centre, float radius) {
    const glm::mat4 rows = glm::transpose(clip);
    const glm::vec4 point(centre, 1.0f);
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {1.0f, -1.0f}) {
            // Row 3 plus row 0 states x >= -w, the left plane; the minus sign gives the right one.
            // The plane is not normalised, so the radius is scaled by its normal's length instead.
            const glm::vec4 plane = rows[3] + side * rows[axis];
            if (glm::dot(plane, point) < -radius * glm::length(glm::vec3(plane))) return false;
        }
    return true;
}

// Uses the exponent of the current settings_, which has to match the curve compiled into the
// shaders: 0.5 becomes 0.25 with the square and about 0.218 with the 2.2 curve. Negative input is
// cut to 0, since a fractional power of it is undefined.
glm::vec3 Renderer::linear(const glm::vec3& srgb) const {
    return glm::pow(glm::max(srgb, glm::vec3(0.0f)), glm::vec3(settings_.gamma()));
}

// The settings are refreshed first, even if nothing is drawn, because settings() reports them and
// linear() reads them.
void Renderer::draw(Engine& engine, const glm::ivec2& viewport, std::span<const Camera* const> offscreen) {
    settings_ = RenderSettings::forQuality(engine.graphicsQuality());
    const Camera* camera = Camera::drawn(engine, offscreen);
    // Without a camera the window is cleared to black. An empty window must also stop here, since
    // drawView divides by the height, and glViewport rejects negative sizes.
    if (!camera || viewport.x <= 0 || viewport.y <= 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, std::max(viewport.x, 0), std::max(viewport.y, 0));
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    drawView(engine, *camera, viewport, 0);
}

// Turning both flags off makes drawView bypass target_. They are not compiled into any shader, so
// the cached programs still fit. Unlike draw(), this does not check the size: both sides must be
// above zero.
void Renderer::drawInto(Engine& engine, const Camera& camera, const glm::ivec2& size, unsigned framebuffer) {
    settings_ = RenderSettings::forQuality(engine.graphicsQuality());
    settings_.softParticles = false;
    settings_.smoothEdges = false;
    drawView(engine, camera, size, framebuffer);
}

void Renderer::drawView(Engine& engine, const Camera& camera, const glm::ivec2& viewport,
                        unsigned framebuffer) {
    // compile() works from the engine's quality, so the caller must have set settings_ from that
    // same level.
    current_ = &compile(engine.graphicsQuality());
    const float aspect = static_cast<float>(viewport.x) / static_cast<float>(viewport.y);
    const Light* light = Light::first(engine);
    const glm::mat4 lens = projection(camera, aspect);
    // The lens's [1][1] entry is the cotangent of half the field of view. At 60 degrees and 1080
    // pixels of height, one unit at distance 1 spans 1.732 * 540, about 935 pixels.
    Frame frame{lens * viewMatrix(camera.transform()),
                lens[1][1] * static_cast<float>(viewport.y) * 0.5f,
                camera.transform().position(),
                skyColors(camera.clearColor),
                {glm::normalize(light ? light->transform().forward() : kDefaultSunDirection),
                 light ? linear(glm::vec3(light->color)) * light->intensity : linear(kDefaultSunColor)}};
    frame.hazeDepth = hazeDepth(camera, fogDensity_);
    // collect has to come before the shadow pass, which draws casters_ with the matrices in
    // bones_. The shadow pass in turn writes frame.lightMatrix, which beginMeshes uploads.
    collect(engine, frame);
    drawShadows(camera, aspect, frame);
    const bool offscreen = settings_.softParticles || settings_.smoothEdges;
    if (offscreen) {
        target_.begin(viewport);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, viewport.x, viewport.y);
    }
    // Colour needs no clearing, because the sky fills each pixel the meshes leave open. The
    // stencil is cleared only when there are outlines to draw.
    glClear(outlined_.empty() ? GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // The sky goes after the opaque meshes so that only the pixels they leave
    // open pay for it.
    beginMeshes(frame);
    drawMeshes(opaque_);
    decals_.draw(engine, {frame.viewProjection, frame.eye, fogDensity_});
    drawSky(frame, static_cast<float>(engine.time().unscaledTime()));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Set up again because drawMeshes undid the culling and the shadow map binding, and drawSky
    // bound its program without telling inUse_.
    beginMeshes(frame);
    drawMeshes(translucent_);
    glDisable(GL_BLEND);
    if (!outlined_.empty()) outlines_.draw(outlined_, bones_, frame.viewProjection, viewport);
    // Stays 0 when particles do not fade against the geometry and so need no depth texture.
    unsigned depth = 0;
    if (settings_.softParticles) {
        target_.beginReadingDepth();
        depth = target_.depthTexture();
    }
    particles_.draw(engine, {frame.viewProjection, &camera.transform(), frame.sky.horizon, fogDensity_, depth,
                             glm::vec2(viewport), camera.nearClip, camera.farClip, textures_.get("puff")});
    // present() is given no framebuffer. That works because drawInto clears both flags, so only a
    // window frame gets here.
    if (offscreen) target_.present(settings_.smoothEdges);
}

// Builds a level's programs on first use and keeps them, one slot per GraphicsQuality value. The
// settings are derived from the argument and not from settings_, since prepare() may ask for a
// level other than the one being drawn.
Renderer::Programs& Renderer::compile(GraphicsQuality quality) {
    std::unique_ptr<Programs>& programs = programs_[static_cast<std::size_t>(quality)];
    if (programs) return *programs;
    const RenderSettings settings = RenderSettings::forQuality(quality);
    // The strings behind c_str() are temporaries that live to the end of this full expression,
    // long enough for the constructors to read them.
    programs.reset(
        new Programs{{shaders::meshVertex(settings, false).c_str(), shaders::meshFragment(settings).c_str()},
                     {shaders::meshVertex(settings, true).c_str(), shaders::meshFragment(settings).c_str()},
                     {shaders::kSkyVertex, shaders::skyFragment(settings).c_str()}});
    return *programs;
}

// Rebuilds the frame's lists from nothing. Items point at meshes and at the renderers' texture
// names, so they are good for this frame only. They refer to matrices by index because bones_ may
// reallocate as it grows.
void Renderer::collect(Engine& engine, const Frame& frame) {
    casters_.clear();
    opaque_.clear();
    translucent_.clear();
    outlined_.clear();
    bones_.clear();
    // Done before any item takes a mesh pointer, so that no pointer gathered below can be left
    // dangling by it.
    meshes_.dropUnused();
    for (const MeshRenderer* renderer : engine.findObjectsOfType<MeshRenderer>())
        if (renderer->enabled()) {
            const Item item = primitiveItem(*renderer, frame);
            sort(item, frame, renderer->color.a < 1.0f);
        }
    for (const ModelRenderer* renderer : engine.findObjectsOfType<ModelRenderer>())
        if (drawable(*renderer)) sort(modelItem(*renderer, frame), frame, false);
    for (const Highlight* highlight : engine.findObjectsOfType<Highlight>())
        if (highlight->shown()) collectOutlines(*highlight, frame);
    // Nearest first lets the depth test drop hidden pixels before they are
    // shaded; what wraps around the eye (ground, land, the roof underfoot)
    // mostly lies behind the rest, so it goes last. Blending needs the
    // furthest first.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        // If just one of the two spheres holds the eye, the other item goes first: ground of
        // radius 500 at distance 20 is drawn after a crate of radius 1 at distance 90.
        const bool aroundA = a.distance < a.radius, aroundB = b.distance < b.radius;
        return aroundA != aroundB ? aroundB : a.distance < b.distance;
    });
    std::sort(translucent_.begin(), translucent_.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });
}

Renderer::Item Renderer::primitiveItem(const MeshRenderer& renderer, const Frame& frame) {
    const glm::mat4 model = renderer.transform().worldMatrix();
    const MeshLibrary::Mesh& mesh = meshes_.get(renderer.mesh);
    const glm::vec3 centre(model[3]);
    // The bone index is read before the push below, so it names the matrix about to be added. A
    // negative determinant, as from a scale of (-1, 1, 1), marks a mirrored placement.
    const Item item{&mesh,
                    &mesh,
                    renderer.color,
                    &renderer.texture,
                    renderer.tiling,
                    bones_.size(),
                    1,
                    false,
                    glm::determinant(glm::mat3(model)) < 0.0f,
                    centre,
                    mesh.radius * largestScale(model),
                    glm::distance(centre, frame.eye)};
    bones_.push_back(model);
    return item;
}

// Fills modelBones_, a scratch list reused between models, and appends it to bones_. The shadow
// uses the coarse mesh at any distance if there is one.
Renderer::Item Renderer::modelItem(const ModelRenderer& renderer, const Frame& frame) {
    renderer.boneMatrices(modelBones_);
    const glm::mat4 own = renderer.transform().worldMatrix();
    const glm::vec3 centre(own * glm::vec4(renderer.boundsCentre, 1.0f));
    const float radius = renderer.boundsRadius * largestScale(own),
                distance = glm::distance(centre, frame.eye);
    const MeshLibrary::Mesh* full = &meshes_.model(renderer.mesh);
    const MeshLibrary::Mesh* coarse = renderer.coarse ? &meshes_.model(renderer.coarse) : full;
    // Compares radius * pixelsPerUnit / distance with the limit, multiplied out so an eye at the
    // centre divides nothing by zero. With radius 2 and 935 pixels per unit, distance 50 gives
    // 1870 < 2000 and picks coarse; distance 40 gives 1870 against 1600 and keeps full.
    const bool small = radius * frame.pixelsPerUnit < kCoarseBelowPixels * distance;
    const Item item{small ? coarse : full,
                    coarse,
                    glm::vec4(1.0f),
                    &renderer.texture,
                    1.0f,
                    bones_.size(),
                    static_cast<int>(std::min<std::size_t>(modelBones_.size(), shaders::kMaxBones)),
                    !renderer.bones.empty(),
                    renderer.bones.empty() && glm::determinant(glm::mat3(own)) < 0.0f,
                    centre,
                    radius,
                    distance};
    // Copies no more matrices than the shader's array holds. setPlacement reads the first one even
    // for an unskinned model, so the list must not be empty.
    bones_.insert(bones_.end(), modelBones_.begin(), modelBones_.begin() + item.boneCount);
    return item;
}

// The renderers are placed again rather than looked up among the drawn items: few objects are highlighted,
// and the scene's renderers far outnumber them.
void Renderer::collectOutlines(const Highlight& highlight, const Frame& frame) {
    const auto outline = [&](const Item& item) {
        if (!visible(frame.viewProjection, item.centre, item.radius)) return;
        outlined_.push_back(
            {item.mesh, item.firstBone, item.boneCount, item.skinned, highlight.color, highlight.width});
    };
    GameObject& root = highlight.gameObject();
    for (const MeshRenderer* renderer : root.getComponentsInChildren<MeshRenderer>())
        if (renderer->enabled()) outline(primitiveItem(*renderer, frame));
    for (const ModelRenderer* renderer : root.getComponentsInChildren<ModelRenderer>())
        if (drawable(*renderer)) outline(modelItem(*renderer, frame));
}

// Opaque items cast even when out of view, since their shadows may fall into it. Translucent ones
// cast none and are dropped when unseen.
void Renderer::sort(const Item& item, const Frame& frame, bool translucent) {
    const bool seen = visible(frame.viewProjection, item.centre, item.radius);
    if (translucent) {
        if (seen) translucent_.push_back(item);
        return;
    }
    casters_.push_back(item);
    if (seen) opaque_.push_back(item);
}

void Renderer::drawShadows(const Camera& camera, float aspect, Frame& frame) {
    shadows_.begin(settings_.shadowSize);
    if (settings_.shadowSize <= 0) return;
    // The camera's own view with its far plane pulled in to the shadow distance, so the map's
    // texels are spent on that part alone.
    const glm::mat4 slice =
        glm::perspective(glm::radians(camera.fieldOfView), aspect, camera.nearClip, shadowDistance(camera));
    frame.lightMatrix = ShadowMap::fit(glm::inverse(slice * viewMatrix(camera.transform())),
                                       frame.sun.direction, settings_.shadowSize, kCasterReach);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Only the faces turned to the sun are drawn: the far side of a closed
    // mesh lies behind its near side, and the rasteriser pays for every texel.
    // The light's view is not mirrored as the camera's is, so its front faces
    // wind counter-clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Pushes the stored depth away from the sun, more on steep faces; otherwise the lit faces
    // drawn here would shade themselves in speckles.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    for (const ShaderProgram* caster : {&casterShader_, &skinnedCasterShader_}) {
        caster->use();
        caster->set("uLightMatrix", frame.lightMatrix);
    }
    // The loop above left the skinned program bound, and use() trusts this pointer.
    inUse_ = &skinnedCasterShader_;
    for (const Item& item : casters_) {
        if (!visible(frame.lightMatrix, item.centre, item.radius)) continue;
        const ShaderProgram& caster = item.skinned ? skinnedCasterShader_ : casterShader_;
        use(caster);
        setPlacement(caster, item, false);
        glFrontFace(item.mirrored ? GL_CW : GL_CCW);
        glBindVertexArray(item.shadow->vao);
        glDrawElements(GL_TRIANGLES, item.shadow->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    // These states would otherwise leak into the passes that follow.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

// The triangle lies at depth 1, the cleared value, so GL_LEQUAL lets it through only where nothing
// nearer was drawn. It writes no depth, and the mask must be switched back on afterwards because
// glClear obeys it too.
void Renderer::drawSky(const Frame& frame, float time) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    const ShaderProgram& sky = current_->sky;
    sky.use();
    sky.set("uInverseViewProjection", glm::inverse(frame.viewProjection));
    sky.set("uEye", frame.eye);
    sky.set("uZenith", linear(frame.sky.zenith));
    sky.set("uHorizon", linear(frame.sky.horizon));
    sky.set("uLightDirection", frame.sun.direction);
    sky.set("uLightColor", frame.sun.color);
    sky.set("uTime", time);
    sky.set("uClouds", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, settings_.clouds ? textures_.get("clouds") : 0);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void Renderer::beginMeshes(const Frame& frame) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Left-handed scene axes mirror the picture, so faces wound
    // counter-clockwise seen from outside reach the screen clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    // The unskinned program comes last and so stays bound, matching inUse_ below.
    for (const ShaderProgram* program : {&current_->skinned, &current_->mesh}) {
        program->use();
        setFrame(*program, frame);
    }
    inUse_ = &current_->mesh;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows_.texture());
}

void Renderer::setFrame(const ShaderProgram& mesh, const Frame& frame) const {
    mesh.set("uViewProjection", frame.viewProjection);
    mesh.set("uEye", frame.eye);
    const glm::vec3 horizon = linear(frame.sky.horizon);
    mesh.set("uFogColor", horizon);
    mesh.set("uFogDensity", fogDensity_);
    mesh.set("uHazeDepth", frame.hazeDepth);
    mesh.set("uTexture", 0);
    mesh.set("uShadowMap", 1);
    mesh.set("uLightDirection", frame.sun.direction);
    mesh.set("uLightColor", frame.sun.color);
    // The two sky colours are mixed as sRGB and only then made linear.
    mesh.set("uSkyAmbient", linear(glm::mix(frame.sky.horizon, frame.sky.zenith, 0.5f)) * 0.6f);
    mesh.set("uGroundAmbient", horizon * frame.sun.color * glm::vec3(0.22f, 0.2f, 0.17f));
    const bool shadowed = settings_.shadowSize > 0;
    mesh.set("uLightMatrix", frame.lightMatrix);
    // Without shadows both lengths are 0, which avoids dividing by a zero map size.
    mesh.set("uShadowTexel", shadowed ? 1.0f / static_cast<float>(settings_.shadowSize) : 0.0f);
    mesh.set("uNormalOffset",
             shadowed ? 1.5f * ShadowMap::texelMetres(frame.lightMatrix, settings_.shadowSize) : 0.0f);
}

// A skinned item sends boneCount consecutive matrices starting at its first, so they must lie side
// by side in bones_.
void Renderer::setPlacement(const ShaderProgram& program, const Item& item, bool lit) const {
    const glm::mat4& first = bones_[item.firstBone];
    if (item.skinned) {
        program.set("uBones", &first, item.boneCount);
        return;
    }
    program.set("uModel", first);
    if (lit) program.set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(first))));
}

// Skips needless program switches. Code that binds a program directly has to update inUse_ before
// the next call.
void Renderer::use(const ShaderProgram& program) {
    if (inUse_ == &program) return;
    program.use();
    inUse_ = &program;
}

void Renderer::drawMeshes(const std::vector<Item>& items) {
    const auto filter = static_cast<std::size_t>(settings_.filter);
    // Trilinear has the value 2, past the end of the array, so sampler 0 leaves the texture's own
    // filtering in force. Only unit 0 is affected, not the shadow map on unit 1.
    glBindSampler(0, filter < cheapSamplers_.size() ? cheapSamplers_[filter] : 0);
    for (const Item& item : items) drawMesh(item);
    // Undoes what beginMeshes set up, so each drawMeshes needs its own beginMeshes before it.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindSampler(0, 0);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

void Renderer::drawMesh(const Item& item) {
    const ShaderProgram& shader = item.skinned ? current_->skinned : current_->mesh;
    use(shader);
    setPlacement(shader, item, true);
    shader.set("uColor", glm::vec4(linear(glm::vec3(item.color)), item.color.a));
    // Roughness 0 gives an exponent of 2^12 = 4096, 0.5 gives about 90, and 1 gives 2.
    shader.set("uShininess", std::exp2(11.0f * (1.0f - TextureLibrary::roughness(*item.texture)) + 1.0f));
    const unsigned texture = textures_.get(*item.texture);
    shader.set("uTextured", texture ? 1 : 0);
    shader.set("uTiling", item.tiling);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // A mirrored placement reverses the winding; the shared setting is put back after the draw for
    // the next item.
    if (item.mirrored) glFrontFace(GL_CCW);
    glBindVertexArray(item.mesh->vao);
    glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    if (item.mirrored) glFrontFace(GL_CW);
}

}  // namespace engine
