/*
 * Turns a description of a person into a dressed rig. The reflected fields are checked for unknown
 * names and for combinations that exclude each other. On creation the limbs are found by name and
 * moved to the joints of the body shape, then the parts are built and those without a limb
 * dropped. What remains sizes the colliders and is merged into a fine and a coarse mesh, whose
 * vertices follow the limbs through bone indices. Those indices are PoseClip limb numbers
 * throughout, so the limb array, the parts and the bones must keep the same order.
 */
#include "platform/packages/CharacterLook.h"

#include <algorithm>
#include <array>
#include <deque>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/packages/CharacterParts.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ModelRenderer.h"

namespace engine {

namespace {

template <std::size_t N>
bool oneOf(const std::string& value, const std::array<std::string_view, N>& names) {
    return std::find(names.begin(), names.end(), value) != names.end();
}

// The rig's parts by limb, nearest the top first (as the animator binds them).
std::array<GameObject*, PoseClip::LimbCount> rigOf(GameObject& root) {
    std::array<GameObject*, PoseClip::LimbCount> limbs{};
    const auto& names = PoseClip::limbNames();
    std::deque<GameObject*> open(root.children().begin(), root.children().end());
    // The queue visits the rig level by level, so when two objects share a limb name the one
    // nearer the root takes the slot. Limbs not found stay null.
    while (!open.empty()) {
        GameObject* next = open.front();
        open.pop_front();
        const auto named = std::find(names.begin(), names.end(), next->name());
        if (named != names.end() && !limbs[static_cast<std::size_t>(named - names.begin())])
            limbs[static_cast<std::size_t>(named - names.begin())] = next;
        open.insert(open.end(), next->children().begin(), next->children().end());
    }
    return limbs;
}

void fitCollider(GameObject& limb, const CharacterPart& part) {
    if (auto* box = limb.getComponent<BoxCollider>()) {
        // Size and centre are both in the limb's own space, as the part is. A limb without a box
        // collider is left alone.
        box->size = part.extent();
        box->center = part.position;
    }
}

}  // namespace

void CharacterLook::reflect(FieldVisitor& v) {
    field(v, "body", body);
    field(v, "size", size, within(0.8, 1.2));
    field(v, "skin", skin, kUnit);
    field(v, "hair", hair);
    field(v, "hairColor", hairColor, kUnit);
    field(v, "eyeColor", eyeColor, kUnit);
    field(v, "top", top);
    field(v, "shirtColor", shirtColor, kUnit);
    field(v, "jacketColor", jacketColor, kUnit);
    field(v, "tieColor", tieColor, kUnit);
    field(v, "bottom", bottom);
    field(v, "bottomColor", bottomColor, kUnit);
    field(v, "shoesColor", shoesColor, kUnit);
    field(v, "accessories", accessories, within(0, 7));
    refuseMismatches(v);
}

void CharacterLook::refuseMismatches(FieldVisitor& v) const {
    CharacterBody shape;
    if (!CharacterBody::named(body, shape)) v.refuse("body", "must be one of " + CharacterBody::namesList());
    if (!oneOf(hair, std::array<std::string_view, 4>{"short", "long", "bald", "cap"}))
        v.refuse("hair", "must be one of short, long, bald, cap");
    if (!oneOf(top, std::array<std::string_view, 3>{"shirt", "jacket", "suit"}))
        v.refuse("top", "must be one of shirt, jacket, suit");
    if (!oneOf(bottom, std::array<std::string_view, 3>{"jeans", "trousers", "skirt"}))
        v.refuse("bottom", "must be one of jeans, trousers, skirt");
    // This works one way only: a worn cap with short or long hair passes.
    if (hair == "cap" && !wears("cap")) v.refuse("hair", "is hidden under a cap, but no cap is worn");
    for (std::size_t i = 0; i < accessories.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (accessories[i].kind == accessories[j].kind)
                v.refuse("accessories", "wears " + accessories[i].kind + " twice");
    if (wears("pistol") && wears("rifle"))
        v.refuse("accessories", "the right hand holds a pistol or a rifle, not both");
}

bool CharacterLook::wears(const std::string& kind) const {
    return std::any_of(accessories.begin(), accessories.end(),
                       [&kind](const CharacterAccessory& item) { return item.kind == kind; });
}

void CharacterLook::onCreated() {
    CharacterBody shape;
    // An unknown body leaves the rig as it stands, with no parts and no mesh.
    if (!CharacterBody::named(body, shape)) return;
    // Only lengths derive from height, so size 1.2 stretches a leg of 0.45 to 0.54 while limb
    // thickness and head size stay the same. It must come before the joints and parts are worked
    // out.
    shape.height *= size;
    const auto limbs = rigOf(gameObject());
    for (std::size_t limb = 0; limb < limbs.size(); ++limb)
        if (limbs[limb])
            limbs[limb]->transform().localPosition = shape.jointOf(static_cast<PoseClip::Limb>(limb));
    parts_ = CharacterParts(*this, shape).build();
    // dress() follows each part's limb pointer without a check, so parts of missing limbs have to
    // go first.
    std::erase_if(parts_, [&limbs](const CharacterPart& part) { return !limbs[part.limb]; });
    dress(limbs, shape);
}

void CharacterLook::dress(const std::array<GameObject*, PoseClip::LimbCount>& limbs,
                          const CharacterBody& shape) {
    for (const CharacterPart& part : parts_)
        if (part.fitted) fitCollider(*limbs[part.limb], part);
    auto* model = gameObject().addComponent<ModelRenderer>();
    // Missing limbs are added as empty entries too; skipping them would shift the later bones away
    // from the limb indices stored in the mesh.
    for (GameObject* limb : limbs) model->bones.emplace_back(limb);
    model->mesh = std::make_shared<const MeshData>(skinned(MeshData::Detail::Fine));
    model->coarse = std::make_shared<const MeshData>(skinned(MeshData::Detail::Coarse));
    // Room for any pose about the middle of the standing body: arms out, lying dead.
    model->boundsCentre = glm::vec3(0.0f, shape.hipsHeight() * 0.5f, 0.0f);
    // For a height of 1 the hips are at 0.98, which gives a centre at 0.49 and a radius of about
    // 1.27.
    model->boundsRadius = shape.hipsHeight() * 1.3f;
}

MeshData CharacterLook::skinned(MeshData::Detail detail) const {
    MeshData mesh;
    // Each part is bound whole to one limb, so it moves rigidly with that bone.
    for (const CharacterPart& part : parts_)
        mesh.append(MeshData::primitive(part.mesh, detail),
                    MeshData::placement(part.position, part.rotation, part.scale), part.color,
                    static_cast<int>(part.limb));
    return mesh;
}

}  // namespace engine
