/*
 * Composes a person from coloured primitives, each placed in the space of one limb. build() runs
 * the body regions in turn, and they append to parts_ through add(); the finished list is then
 * moved out to the caller. One part per limb is marked fitted and stands for the limb itself,
 * while the rest are details set at or near its surface. Body lengths follow the shape's height,
 * widths its torso and limb measures, and everything on the head scales with body_.head.
 */
#include "platform/packages/CharacterParts.h"

#include <utility>

#include "platform/packages/CharacterLook.h"

namespace engine {

namespace {

using L = PoseClip::Limb;

constexpr glm::vec4 kRag{0.32f, 0.29f, 0.22f, 1.0f};
constexpr glm::vec4 kMouth{0.55f, 0.2f, 0.2f, 1.0f};
constexpr glm::vec4 kBelt{0.18f, 0.12f, 0.08f, 1.0f};
constexpr glm::vec4 kMetal{0.2f, 0.2f, 0.22f, 1.0f};

// Blends the colour but keeps the alpha of `from`.
glm::vec4 toward(const glm::vec4& from, const glm::vec4& to, float share) {
    return {glm::mix(glm::vec3(from), glm::vec3(to), share), from.a};
}

}  // namespace

CharacterParts::CharacterParts(const CharacterLook& look, const CharacterBody& body)
    : look_(look), body_(body) {}

std::vector<CharacterPart> CharacterParts::build() {
    // The list is moved out at the end, so clearing it first gives a repeated build() a known
    // empty start.
    parts_.clear();
    limbs();
    head();
    hair();
    face();
    top();
    bottom();
    if (body_.torn) rags();
    for (const CharacterAccessory& item : look_.accessories) accessory(item.kind, item.color);
    return std::move(parts_);
}

void CharacterParts::add(L limb, std::string name, std::string mesh, glm::vec3 position, glm::vec3 scale,
                         glm::vec4 color, glm::vec3 rotation) {
    parts_.push_back({limb, std::move(name), std::move(mesh), position, scale, rotation, color, false});
}

void CharacterParts::addLimb(L limb, std::string name, float length, float thickness, glm::vec4 color) {
    // Capsules are two units tall, so the scale is half the length. A 0.30 m arm gets scale 0.15
    // centred at -0.15 and spans from its joint down to -0.30, where the next joint sits.
    add(limb, std::move(name), "capsule", {0.0f, -length * 0.5f, 0.0f}, {thickness, length * 0.5f, thickness},
        color);
    // Marks the part just added, so nothing may be added between the two statements.
    parts_.back().fitted = true;
}

glm::vec4 CharacterParts::cloth(const glm::vec4& color) const {
    // Torn clothes go 40% of the way to the rag colour: a red of 0.9 becomes 0.9 - 0.4 * 0.58 =
    // 0.668.
    return body_.torn ? toward(color, kRag, 0.4f) : color;
}

glm::vec4 CharacterParts::armCloth(bool upper) const {
    // Jackets and suits cover the whole arm; a shirt has short sleeves, so the forearm shows skin.
    if (look_.top != "shirt") return cloth(look_.jacketColor);
    return upper ? cloth(look_.shirtColor) : look_.skin;
}

// The limb parts carry the clothes' colours; details are laid over them.
void CharacterParts::limbs() {
    const bool skirt = look_.bottom == "skirt";
    // Under a skirt the legs are bare, while the pelvis below keeps the colour of the cloth.
    const glm::vec4 legs = skirt ? look_.skin : cloth(look_.bottomColor);
    const glm::vec4 torso = cloth(look_.top == "shirt" ? look_.shirtColor : look_.jacketColor);
    add(L::Hips, "Pelvis", "capsule", glm::vec3(0.0f),
        {body_.waist, body_.hipsTall() * 0.5f, body_.depth() * 0.9f}, cloth(look_.bottomColor));
    parts_.back().fitted = true;
    const float torsoLength = body_.torsoLength();
    // The torso grows upwards from its joint, unlike arms and legs, which hang down from theirs.
    add(L::Torso, "Chest", "capsule", {0.0f, torsoLength * 0.5f, 0.0f},
        {body_.chest, torsoLength * 0.5f, body_.depth()}, torso);
    parts_.back().fitted = true;
    // Fills the dip between the rounded chest and pelvis.
    add(L::Torso, "Waist", "cylinder", glm::vec3(0.0f),
        {body_.chest * 0.85f, torsoLength * 0.12f, body_.depth() * 0.85f}, torso);
    for (const auto& [upper, lower] :
         {std::pair{L::UpperArmL, L::LowerArmL}, std::pair{L::UpperArmR, L::LowerArmR}}) {
        addLimb(upper, "Arm", body_.armLength(), body_.upperArmThickness(), armCloth(true));
        addLimb(lower, "Forearm", body_.armLength(), body_.lowerArmThickness(), armCloth(false));
        add(lower, "Hand", "sphere", {0.0f, -body_.armLength(), 0.0f},
            glm::vec3(body_.lowerArmThickness() * 0.95f), look_.skin);
    }
    for (const auto& [upper, lower] :
         {std::pair{L::UpperLegL, L::LowerLegL}, std::pair{L::UpperLegR, L::LowerLegR}}) {
        addLimb(upper, "Thigh", body_.legLength(), body_.upperLegThickness(), legs);
        addLimb(lower, "Shin", body_.legLength(), body_.lowerLegThickness(), legs);
        const float foot = body_.lowerLegThickness();
        // Turned 90 degrees about X, the capsule's length points forward and its Z scale becomes
        // the shoe's height. That height is half of `foot` and the centre sits a quarter above the
        // leg's end, so the sole rests exactly on the ground.
        add(lower, "Shoe", "capsule", {0.0f, -body_.legLength() + foot * 0.25f, foot * 0.35f},
            {foot * 0.85f, foot * 0.9f, foot * 0.5f}, look_.shoesColor, {90.0f, 0.0f, 0.0f});
    }
}

void CharacterParts::head() {
    const float h = body_.head;
    // The centre is half the skull's height above the joint, so the skull's base rests on the neck
    // joint.
    add(L::Head, "Skull", "sphere", {0.0f, 0.13f * h, 0.0f}, glm::vec3(0.22f, 0.26f, 0.24f) * h, look_.skin);
    parts_.back().fitted = true;
    add(L::Head, "Neck", "cylinder", {0.0f, 0.0f, 0.0f}, glm::vec3(0.09f, 0.04f, 0.09f) * h, look_.skin);
}

void CharacterParts::hair() {
    const float h = body_.head;
    const glm::vec4 color = look_.hairColor;
    // Long hair is the short cap of hair plus a fall behind the neck. Bald matches none of these
    // tests and adds nothing.
    if (look_.hair == "short" || look_.hair == "long")
        add(L::Head, "Hair", "sphere", glm::vec3(0.0f, 0.19f, -0.02f) * h,
            glm::vec3(0.235f, 0.17f, 0.245f) * h, color);
    if (look_.hair == "long")
        add(L::Head, "HairLong", "capsule", glm::vec3(0.0f, 0.08f, -0.085f) * h,
            glm::vec3(0.23f, 0.13f, 0.1f) * h, color);
    if (look_.hair == "cap")
        add(L::Head, "HairNape", "sphere", glm::vec3(0.0f, 0.11f, -0.04f) * h,
            glm::vec3(0.225f, 0.1f, 0.2f) * h, color);
}

// Eyes, brows, nose and mouth on the head's front (+Z).
void CharacterParts::face() {
    const float h = body_.head;
    // A torn body has yellowish eyes whatever eyeColor says.
    const glm::vec4 eyes = body_.torn ? glm::vec4(0.85f, 0.8f, 0.3f, 1.0f) : look_.eyeColor;
    for (const float side : {-1.0f, 1.0f}) {
        add(L::Head, "Eye", "sphere", glm::vec3(0.045f * side, 0.15f, 0.1f) * h, glm::vec3(0.04f) * h, eyes);
        // Brows take the hair's colour, so a bald head goes without them.
        if (look_.hair != "bald")
            add(L::Head, "Brow", "box", glm::vec3(0.047f * side, 0.182f, 0.105f) * h,
                glm::vec3(0.05f, 0.012f, 0.02f) * h, look_.hairColor);
    }
    add(L::Head, "Nose", "sphere", glm::vec3(0.0f, 0.115f, 0.118f) * h, glm::vec3(0.035f, 0.045f, 0.035f) * h,
        toward(look_.skin, {0.6f, 0.35f, 0.3f, 1.0f}, 0.15f));
    add(L::Head, "Mouth", "box", glm::vec3(0.0f, 0.068f, 0.105f) * h, glm::vec3(0.065f, 0.014f, 0.02f) * h,
        kMouth);
}

// A jacket hangs open over the shirt; a suit adds a tie.
void CharacterParts::top() {
    const float length = body_.torsoLength();
    const float front = body_.depth() * 0.5f;
    add(L::Torso, "Collar", "cylinder", {0.0f, length, 0.0f},
        {body_.chest * 0.35f, 0.015f, body_.depth() * 0.6f},
        cloth(look_.top == "shirt" ? look_.shirtColor : look_.jacketColor));
    // The early returns layer the outfits: a shirt stops at the collar, a jacket adds the shirt
    // front and a suit goes on to the tie.
    if (look_.top == "shirt") return;
    add(L::Torso, "ShirtFront", "box", {0.0f, length * 0.55f, front * 0.93f},
        {body_.chest * 0.22f, length * 0.8f, 0.02f}, cloth(look_.shirtColor));
    if (look_.top != "suit") return;
    add(L::Torso, "TieKnot", "sphere", {0.0f, length * 0.9f, front * 0.97f}, {0.035f, 0.03f, 0.02f},
        look_.tieColor);
    // Sits slightly further out than the shirt front so that it isn't buried: on a man the shirt's
    // face is at about 0.1225 m and the tie's at 0.1273 m.
    add(L::Torso, "Tie", "box", {0.0f, length * 0.55f, front * 0.99f}, {0.04f, length * 0.65f, 0.015f},
        look_.tieColor);
}

void CharacterParts::bottom() {
    add(L::Hips, "Belt", "cylinder", {0.0f, body_.hipsTall() * 0.32f, 0.0f},
        {body_.waist * 1.01f, 0.02f, body_.depth() * 0.92f}, kBelt);
    if (look_.bottom == "skirt") {
        // Cylinders are two units tall as well: with hips 0.2 m tall the skirt is 0.32 m long,
        // from 0.05 above the hips joint to 0.27 below it.
        add(L::Hips, "Skirt", "cylinder", {0.0f, -body_.hipsTall() * 0.55f, 0.0f},
            {body_.waist * 1.2f, body_.hipsTall() * 0.8f, body_.depth() * 1.3f}, cloth(look_.bottomColor));
        return;
    }
    // Trousers need nothing beyond the belt and the leg colour.
    if (look_.bottom != "jeans") return;
    // Turned-up hems of lighter denim.
    for (const L shin : {L::LowerLegL, L::LowerLegR})
        add(shin, "Hem", "cylinder", {0.0f, -body_.legLength() * 0.86f, 0.0f},
            {body_.lowerLegThickness() * 1.08f, 0.025f, body_.lowerLegThickness() * 1.08f},
            toward(cloth(look_.bottomColor), {1.0f, 1.0f, 1.0f, 1.0f}, 0.3f));
}

// Skin through holes in the clothes and a ragged sleeve.
void CharacterParts::rags() {
    const float length = body_.torsoLength();
    const float front = body_.depth() * 0.5f;
    // Flattened spheres in the skin's colour, set near the front surface so that they read as
    // holes.
    add(L::Torso, "Tear", "sphere", {body_.chest * 0.18f, length * 0.35f, front * 0.92f},
        {0.1f, 0.07f, 0.03f}, look_.skin);
    add(L::Torso, "Tear", "sphere", {-body_.chest * 0.12f, length * 0.7f, front * 0.92f},
        {0.07f, 0.05f, 0.03f}, look_.skin);
    add(L::UpperLegR, "Tear", "sphere", {0.0f, -body_.legLength() * 0.5f, body_.upperLegThickness() * 0.45f},
        {0.08f, 0.1f, 0.03f}, look_.skin);
}

void CharacterParts::accessory(const std::string& kind, const glm::vec4& color) {
    // A kind that neither branch knows ends up in carried(), which adds nothing for it.
    if (kind == "cap" || kind == "headphones")
        headwear(kind, color);
    else
        carried(kind, color);
}

void CharacterParts::headwear(const std::string& kind, const glm::vec4& color) {
    const float h = body_.head;
    if (kind == "cap") {
        add(L::Head, "CapDome", "sphere", glm::vec3(0.0f, 0.2f, -0.005f) * h,
            glm::vec3(0.245f, 0.17f, 0.255f) * h, color);
        add(L::Head, "CapBrim", "cylinder", glm::vec3(0.0f, 0.205f, 0.11f) * h,
            glm::vec3(0.2f, 0.008f, 0.15f) * h, color);
        return;
    }
    // Lying on its side, the band is 0.24 wide before head scaling, so its ends at 0.12 meet the
    // arms and cups on both sides.
    add(L::Head, "HeadphoneBand", "capsule", glm::vec3(0.0f, 0.285f, 0.0f) * h,
        glm::vec3(0.03f, 0.12f, 0.035f) * h, color, {0.0f, 0.0f, 90.0f});
    for (const float side : {-1.0f, 1.0f}) {
        add(L::Head, "HeadphoneArm", "box", glm::vec3(0.123f * side, 0.22f, 0.0f) * h,
            glm::vec3(0.02f, 0.12f, 0.03f) * h, color);
        add(L::Head, "HeadphoneCup", "cylinder", glm::vec3(0.12f * side, 0.14f, 0.0f) * h,
            glm::vec3(0.1f, 0.025f, 0.1f) * h, color, {0.0f, 0.0f, 90.0f});
    }
}

void CharacterParts::carried(const std::string& kind, const glm::vec4& color) {
    const float length = body_.torsoLength();
    const float front = body_.depth() * 0.5f;
    // A little past the wrist, inside the hand: -0.30 - 0.044 = -0.344 for a man. Held things are
    // placed along the forearm's own axis and so follow wherever the arm points.
    const float hand = -body_.armLength() - body_.lowerArmThickness() * 0.4f;
    if (kind == "backpack") {
        // The pack goes behind the back (-Z), its straps over the chest in front.
        add(L::Torso, "Backpack", "capsule", {0.0f, length * 0.5f, -front - 0.06f},
            {body_.chest * 0.7f, length * 0.45f, 0.13f}, color);
        for (const float side : {-1.0f, 1.0f})
            add(L::Torso, "BackpackStrap", "box", {body_.chest * 0.22f * side, length * 0.55f, front * 0.97f},
                {0.035f, length * 0.9f, 0.012f}, color);
    } else if (kind == "bag") {
        add(L::Hips, "Bag", "box", {body_.waist * 0.5f + 0.05f, -0.02f, 0.0f}, {0.07f, 0.2f, 0.26f}, color);
        // Tilted to cross the chest from shoulder to hip, hence longer than the torso.
        add(L::Torso, "BagStrap", "box", {0.0f, length * 0.45f, front * 0.98f},
            {0.035f, length * 1.5f, 0.012f}, color, {0.0f, 0.0f, 38.0f});
    } else if (kind == "briefcase") {
        // Hangs from the left arm, leaving the right hand for a pistol or rifle.
        add(L::LowerArmL, "Briefcase", "box", {0.0f, hand - 0.17f, 0.0f}, {0.08f, 0.28f, 0.4f}, color);
        add(L::LowerArmL, "BriefcaseHandle", "box", {0.0f, hand - 0.02f, 0.0f}, {0.025f, 0.03f, 0.12f},
            kMetal);
    } else if (kind == "pistol") {
        add(L::LowerArmR, "PistolGrip", "box", {0.0f, hand, -0.02f}, {0.03f, 0.05f, 0.09f}, color);
        add(L::LowerArmR, "PistolBarrel", "box", {0.0f, hand - 0.08f, 0.02f}, {0.035f, 0.17f, 0.045f}, color);
    } else if (kind == "rifle") {
        add(L::LowerArmR, "RifleStock", "box", {0.0f, hand + 0.05f, 0.03f}, {0.05f, 0.35f, 0.08f}, color);
        // The cylinder is 0.70 m long and centred 0.35 m past the hand, so it begins at the hand
        // and extends away from it.
        add(L::LowerArmR, "RifleBarrel", "cylinder", {0.0f, hand - 0.35f, 0.03f}, {0.035f, 0.35f, 0.035f},
            kMetal);
    }
}

}  // namespace engine
