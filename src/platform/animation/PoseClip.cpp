/*
 * Computes character poses from formulas and a few keyframes instead of stored animation data.
 * Sampling looks a clip up by name, turns seconds into a fraction u of its length and calls the
 * clip's pose function through a table. Cyclic clips build their angles from sine waves, while
 * one-shot clips blend between neighbouring keyframes with the same blend that the animator uses
 * for fades. The clip and limb tables are built on first use and then stay unchanged, so
 * references into them remain valid.
 */
#include "platform/animation/PoseClip.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

using Pose = PoseClip::Pose;

// Lying down drops the hips by about their standing height on the rig (about 1 m).
constexpr float kLieDrop = -0.85f;

// Limbs hang along -Y and the body faces +Z: a negative pitch swings a limb forward,
// a positive pitch leans the torso forward; yaw and roll turn about Y and Z.
glm::quat rot(float pitchDeg, float yawDeg = 0.0f, float rollDeg = 0.0f) {
    // The rightmost turn acts first: roll, then pitch, then yaw. With yaw last, a limb already
    // raised by pitch is turned sideways; yaw applied first would just spin a hanging limb about
    // its own length.
    return glm::angleAxis(glm::radians(yawDeg), glm::vec3(0, 1, 0)) *
           glm::angleAxis(glm::radians(pitchDeg), glm::vec3(1, 0, 0)) *
           glm::angleAxis(glm::radians(rollDeg), glm::vec3(0, 0, 1));
}

// Lets a pose list just the limbs it moves.
struct Key {
    PoseClip::Limb limb;
    glm::quat rotation;
};

// Limbs not listed keep the value a new Pose gives them, so posed({}) is the neutral pose that
// one-shot clips start from or return to. A limb listed twice takes the later rotation.
Pose posed(std::initializer_list<Key> keys, glm::vec3 offset = glm::vec3(0.0f)) {
    Pose pose;
    for (const Key& key : keys) pose.limbs[key.limb] = key.rotation;
    pose.bodyOffset = offset;
    return pose;
}

float wave(float phase, float shift = 0.0f) { return std::sin(glm::two_pi<float>() * (phase + shift)); }

// Its slope is zero at 0 and 1, so motion slows into each keyframe and leaves it gently:
// ease(0.25) is about 0.16 and ease(0.5) is 0.5.
float ease(float u) { return u * u * (3.0f - 2.0f * u); }

// Poses at increasing fractions of a one-shot clip, eased between neighbours.
using Keyframes = std::vector<std::pair<float, Pose>>;

// Needs at least one key and strictly increasing fractions, or the span below could be zero.
// Outside the keys the first or last pose is held. In the jump, u = 0.15 lies midway between keys
// 0 and 0.3, so the body is half crouched at offset -0.125.
Pose keyed(const Keyframes& keys, float u) {
    if (u <= keys.front().first) return keys.front().second;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // Stops at the first key not before u; the previous key is then strictly below u.
        if (u > keys[i].first) continue;
        const float span = keys[i].first - keys[i - 1].first;
        return PoseClip::blend(keys[i - 1].second, keys[i].second, ease((u - keys[i - 1].first) / span));
    }
    return keys.back().second;
}

Pose idle(float u) {
    // Each term runs whole cycles of u, so the end of the loop meets its start. At u = 0.25 the
    // torso leans 2 degrees forward, the head tips 1.5 back and the body is 0.01 higher.
    const float b = wave(u);
    return posed({{PoseClip::Torso, rot(2.0f * b)},
                  {PoseClip::Head, rot(-1.5f * b, 3.0f * wave(u, 0.25f))},
                  {PoseClip::UpperArmL, rot(0, 0, -10.0f - 2.0f * b)},
                  {PoseClip::UpperArmR, rot(0, 0, 10.0f + 2.0f * b)},
                  {PoseClip::LowerArmL, rot(-8.0f)},
                  {PoseClip::LowerArmR, rot(-8.0f)}},
                 {0.0f, 0.01f * b, 0.0f});
}

// Angles are in degrees, bob is in units of body offset. Walk and run fill these by position, so
// reordering the fields would silently change both gaits.
struct Stride {
    float leg, arm, elbow, knee, lean, bob;
};

// Legs swing against each other, and each arm against the leg on its side. In the walk at u =
// 0.25, the left leg is 25 degrees forward and the left arm 20 degrees back.
Pose stride(float u, const Stride& s) {
    const float w = wave(u);
    return posed({{PoseClip::UpperLegL, rot(-s.leg * w)},
                  {PoseClip::UpperLegR, rot(s.leg * w)},
                  {PoseClip::LowerLegL, rot(s.knee * std::max(0.0f, wave(u, 0.25f)))},
                  {PoseClip::LowerLegR, rot(s.knee * std::max(0.0f, wave(u, 0.75f)))},
                  {PoseClip::UpperArmL, rot(s.arm * w)},
                  {PoseClip::UpperArmR, rot(-s.arm * w)},
                  {PoseClip::LowerArmL, rot(-s.elbow)},
                  {PoseClip::LowerArmR, rot(-s.elbow)},
                  {PoseClip::Torso, rot(s.lean, 4.0f * w)}},
                 {0.0f, s.bob * std::cos(2.0f * glm::two_pi<float>() * u), 0.0f});
}

Pose walk(float u) { return stride(u, {25.0f, 20.0f, 15.0f, 30.0f, 3.0f, 0.02f}); }

// Bigger swings than the walk; the quicker step comes from the shorter length in the clip table.
Pose run(float u) { return stride(u, {45.0f, 40.0f, 80.0f, 70.0f, 12.0f, 0.05f}); }

// Each arm sweeps from hanging down, through straight ahead, to above the head,
// the two arms half a swing apart, so the hands pass through the space in front.
Pose attack(float u) {
    // The pitch runs from -5 to -105 degrees. At u = 0.25 the left arm is at -105 and the right at
    // -5; at 0.75 they have changed places.
    return posed({{PoseClip::UpperArmL, rot(-55.0f - 50.0f * wave(u), 15.0f)},
                  {PoseClip::UpperArmR, rot(-55.0f - 50.0f * wave(u, 0.5f), -15.0f)},
                  {PoseClip::LowerArmL, rot(-20.0f)},
                  {PoseClip::LowerArmR, rot(-20.0f)},
                  {PoseClip::Torso, rot(10.0f + 5.0f * wave(u, 0.25f))},
                  {PoseClip::Head, rot(-10.0f)}});
}

// Right hand at the stock, left hand under the barrel; `kick` throws the muzzle up
// and the shoulders back, `sight` lowers the cheek onto the stock.
Pose riflePose(float kick, float sway, float sight) {
    // Both upper arms share the kick and sway terms, so the hands keep their spacing in pitch. A
    // full kick takes the right arm from -70 to -90, the left from -85 to -105, and tips the torso
    // 10 degrees back.
    return posed({{PoseClip::UpperArmR, rot(-70.0f - 20.0f * kick + sway, -20.0f)},
                  {PoseClip::LowerArmR, rot(-60.0f)},
                  {PoseClip::UpperArmL, rot(-85.0f - 20.0f * kick + sway, 25.0f)},
                  {PoseClip::LowerArmL, rot(-20.0f)},
                  {PoseClip::Torso, rot(5.0f * sight - 10.0f * kick)},
                  {PoseClip::Head, rot(5.0f + 10.0f * sight, -10.0f - 10.0f * sight, 10.0f * sight)}});
}

// The kick is full at u = 0, about 0.37 at 0.1 and almost gone by the end, so each loop of the
// clip starts with a new jolt.
Pose shoot(float u) { return riflePose(std::exp(-10.0f * u), 0.0f, 0.0f); }

Pose takeAim(float u) { return riflePose(0.0f, 1.5f * wave(u), 1.0f); }

// `drop` goes straight into the body's height, so callers pass a negative number. The leg angles
// do not follow it: stand uses -0.45 and jump -0.25 with the same bend.
Pose crouch(float drop) {
    return posed({{PoseClip::UpperLegL, rot(-80.0f)},
                  {PoseClip::UpperLegR, rot(-80.0f)},
                  {PoseClip::LowerLegL, rot(100.0f)},
                  {PoseClip::LowerLegR, rot(100.0f)},
                  {PoseClip::Torso, rot(25.0f)},
                  {PoseClip::UpperArmL, rot(-20.0f)},
                  {PoseClip::UpperArmR, rot(-20.0f)}},
                 {0.0f, drop, 0.0f});
}

// Starts in the crouch and rises to the neutral pose; at u = 0.5 the body is still 0.225 below it.
Pose stand(float u) { return keyed({{0.0f, crouch(-0.45f)}, {1.0f, posed({})}}, u); }

Pose jump(float u) {
    // Crouches until 0.3, peaks 0.5 above the ground pose at 0.55 and is back to neutral at 1.
    // Static, so the keyframes are built once.
    static const Keyframes keys = {{0.0f, posed({})},
                                   {0.3f, crouch(-0.25f)},
                                   {0.55f, posed({{PoseClip::UpperLegL, rot(-40.0f)},
                                                  {PoseClip::UpperLegR, rot(-40.0f)},
                                                  {PoseClip::LowerLegL, rot(60.0f)},
                                                  {PoseClip::LowerLegR, rot(60.0f)},
                                                  {PoseClip::UpperArmL, rot(-150.0f)},
                                                  {PoseClip::UpperArmR, rot(-150.0f)}},
                                                 {0.0f, 0.5f, 0.0f})},
                                   {1.0f, posed({})}};
    return keyed(keys, u);
}

// Every fall goes from standing, through its own stagger, to lying with the hips
// turned horizontal and dropped to the ground.
const std::array<Keyframes, 7>& falls() {
    // A fall's position here is the index passed to fall<N>, so reordering entries changes which
    // death clip plays them. The last offset also shifts the body the way it topples: hips pitched
    // by -90 lay the upper body toward -Z, and that entry ends at Z -0.5.
    static const std::array<Keyframes, 7> all = {
        Keyframes{{0.0f, posed({})},
                  {0.4f, posed({{PoseClip::Hips, rot(-20.0f)},
                                {PoseClip::LowerLegL, rot(30.0f)},
                                {PoseClip::LowerLegR, rot(30.0f)},
                                {PoseClip::UpperArmL, rot(-40.0f)},
                                {PoseClip::UpperArmR, rot(-40.0f)}},
                               {0.0f, -0.2f, 0.0f})},
                  {1.0f, posed({{PoseClip::Hips, rot(-90.0f)},
                                {PoseClip::UpperArmL, rot(0, 0, -60.0f)},
                                {PoseClip::UpperArmR, rot(0, 0, 60.0f)},
                                {PoseClip::Head, rot(-15.0f)}},
                               {0.0f, kLieDrop, -0.5f})}},
        Keyframes{{0.0f, posed({})},
                  {0.4f, posed({{PoseClip::Hips, rot(25.0f)},
                                {PoseClip::Torso, rot(20.0f)},
                                {PoseClip::UpperArmL, rot(-60.0f)},
                                {PoseClip::UpperArmR, rot(-60.0f)}},
                               {0.0f, -0.2f, 0.1f})},
                  {1.0f, posed({{PoseClip::Hips, rot(90.0f)},
                                {PoseClip::UpperArmL, rot(-160.0f)},
                                {PoseClip::UpperArmR, rot(-160.0f)},
                                {PoseClip::Head, rot(0, 60.0f)}},
                               {0.0f, kLieDrop, 0.5f})}},
        Keyframes{{0.0f, posed({})},
                  {0.45f, posed({{PoseClip::Hips, rot(0, 0, 20.0f)},
                                 {PoseClip::LowerLegL, rot(60.0f)},
                                 {PoseClip::UpperArmR, rot(0, 0, 50.0f)}},
                                {-0.1f, -0.3f, 0.0f})},
                  {1.0f, posed({{PoseClip::Hips, rot(0, 0, 90.0f)},
                                {PoseClip::UpperArmR, rot(0, 0, 30.0f)},
                                {PoseClip::UpperLegR, rot(-30.0f)},
                                {PoseClip::LowerLegR, rot(50.0f)}},
                               {-0.5f, kLieDrop, 0.0f})}},
        Keyframes{{0.0f, posed({})},
                  {0.45f, posed({{PoseClip::Hips, rot(0, 0, -20.0f)},
                                 {PoseClip::LowerLegR, rot(60.0f)},
                                 {PoseClip::UpperArmL, rot(0, 0, -50.0f)}},
                                {0.1f, -0.3f, 0.0f})},
                  {1.0f, posed({{PoseClip::Hips, rot(0, 0, -90.0f)},
                                {PoseClip::UpperArmL, rot(-90.0f)},
                                {PoseClip::UpperArmR, rot(-30.0f)},
                                {PoseClip::UpperLegL, rot(-45.0f)},
                                {PoseClip::LowerLegL, rot(80.0f)}},
                               {0.5f, kLieDrop, 0.0f})}},
        Keyframes{{0.0f, posed({})},
                  {0.5f, posed({{PoseClip::LowerLegL, rot(90.0f)},
                                {PoseClip::LowerLegR, rot(90.0f)},
                                {PoseClip::Torso, rot(20.0f)},
                                {PoseClip::UpperArmL, rot(-30.0f)},
                                {PoseClip::UpperArmR, rot(-30.0f)}},
                               {0.0f, -0.45f, 0.0f})},
                  {1.0f, posed({{PoseClip::Hips, rot(90.0f, 30.0f)},
                                {PoseClip::LowerLegL, rot(40.0f)},
                                {PoseClip::UpperArmL, rot(0, 0, -80.0f)},
                                {PoseClip::UpperArmR, rot(-20.0f)}},
                               {0.0f, kLieDrop, 0.4f})}},
        Keyframes{{0.0f, posed({})},
                  {0.45f, posed({{PoseClip::Hips, rot(-10.0f, 120.0f)},
                                 {PoseClip::UpperArmL, rot(0, 0, -70.0f)},
                                 {PoseClip::UpperArmR, rot(0, 0, 70.0f)}},
                                {0.0f, -0.15f, 0.0f})},
                  {1.0f, posed({{PoseClip::Hips, rot(-90.0f, 180.0f)},
                                {PoseClip::UpperArmL, rot(0, 0, -90.0f)},
                                {PoseClip::UpperArmR, rot(0, 0, 90.0f)},
                                {PoseClip::UpperLegL, rot(0, 0, -20.0f)},
                                {PoseClip::UpperLegR, rot(0, 0, 20.0f)}},
                               {0.0f, kLieDrop, 0.5f})}},
        Keyframes{{0.0f, posed({})},
                  {0.4f, posed({{PoseClip::Hips, rot(-30.0f)},
                                {PoseClip::UpperArmL, rot(-170.0f)},
                                {PoseClip::UpperArmR, rot(-170.0f)},
                                {PoseClip::Head, rot(-30.0f)}},
                               {0.0f, -0.1f, -0.1f})},
                  {1.0f, posed({{PoseClip::Hips, rot(-90.0f, -30.0f)},
                                {PoseClip::UpperArmL, rot(-170.0f)},
                                {PoseClip::UpperArmR, rot(-150.0f)},
                                {PoseClip::UpperLegL, rot(0, 0, -25.0f)},
                                {PoseClip::UpperLegR, rot(-35.0f)},
                                {PoseClip::LowerLegR, rot(70.0f)}},
                               {0.0f, kLieDrop, -0.6f})}},
    };
    return all;
}

// Length is in seconds and must be above zero, since sampling divides by it. `loops` is the
// default for states that don't say, and `pace` is the forward speed that root motion uses at
// state speed 1.
struct Clip {
    float length;
    bool loops;
    float pace;
    Pose (*pose)(float u);
};

// The clip table holds plain function pointers, which cannot carry an index, so the index is a
// template argument. N must be 0 to 6; the array access does not check it.
template <int N>
Pose fall(float u) {
    return keyed(falls()[N], u);
}

// Keys must be lower case, because lookups lower the name first. A pace above zero is what makes a
// clip move the body under root motion; here walk and run have one.
const std::map<std::string, Clip>& clips() {
    static const std::map<std::string, Clip> all = {
        {"idle", {1.0f, true, 0.0f, idle}},        {"walk", {1.0f, true, 1.4f, walk}},
        {"run", {0.7f, true, 3.5f, run}},          {"attack", {1.0f, true, 0.0f, attack}},
        {"death1", {1.2f, false, 0.0f, fall<0>}},  {"death2", {1.2f, false, 0.0f, fall<1>}},
        {"death3", {1.2f, false, 0.0f, fall<2>}},  {"death4", {1.2f, false, 0.0f, fall<3>}},
        {"death5", {1.2f, false, 0.0f, fall<4>}},  {"death6", {1.2f, false, 0.0f, fall<5>}},
        {"death7", {1.2f, false, 0.0f, fall<6>}},  {"shoot", {1.0f, true, 0.0f, shoot}},
        {"take_aim", {1.0f, true, 0.0f, takeAim}}, {"stand", {1.0f, false, 0.0f, stand}},
        {"jump", {1.0f, false, 0.0f, jump}},
    };
    return all;
}

// Matches without regard to case, so "Death1" finds "death1". The result points into the static
// table, or is null for an unknown name.
const Clip* find(const std::string& name) {
    std::string key = name;
    // Taken as unsigned char because std::tolower is undefined for negative values other than EOF,
    // which a plain char can hold.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto it = clips().find(key);
    return it == clips().end() ? nullptr : &it->second;
}

const Clip& get(const std::string& name) {
    const Clip* clip = find(name);
    if (!clip) throw std::out_of_range("unknown pose clip \"" + name + "\"");
    return *clip;
}

}  // namespace

// The one query that accepts an unknown name; the others throw out_of_range, so names from files
// are tested here first.
bool PoseClip::exists(const std::string& clip) { return find(clip) != nullptr; }

float PoseClip::length(const std::string& clip) { return get(clip).length; }

bool PoseClip::loops(const std::string& clip) { return get(clip).loops; }

float PoseClip::pace(const std::string& clip) { return get(clip).pace; }

PoseClip::Pose PoseClip::sample(const std::string& clip, float seconds, bool loop) {
    const Clip& c = get(clip);
    float t = loop ? std::fmod(seconds, c.length) : std::clamp(seconds, 0.0f, c.length);
    // std::fmod keeps the sign of the time, so -0.25 s in a 1 s loop becomes 0.75. Clamped times
    // are never negative.
    if (t < 0.0f) t += c.length;
    return c.pose(t / c.length);
}

const std::array<std::string_view, PoseClip::LimbCount>& PoseClip::limbNames() {
    // The order must match the Limb enum, because a name's position here is used as the index into
    // a pose's limbs. The array type checks the size, not the order.
    static constexpr std::array<std::string_view, LimbCount> names = {
        "Head",       "Torso",      "Hips",       "UpperArm.L", "LowerArm.L", "UpperArm.R",
        "LowerArm.R", "UpperLeg.L", "LowerLeg.L", "UpperLeg.R", "LowerLeg.R"};
    return names;
}

// Unlike clip names, limb names must match exactly in case. The returned reference points into
// this pose and ends with it.
const glm::quat& PoseClip::Pose::limb(std::string_view name) const {
    const auto& names = limbNames();
    const auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) throw std::out_of_range("no limb \"" + std::string(name) + "\"");
    return limbs[static_cast<std::size_t>(it - names.begin())];
}

// Weight 0 gives `from` and 1 gives `to`. Rotations use slerp, which turns at an even rate and
// keeps unit length, while the offset is mixed linearly: from 0 to 0.5 at weight 0.5 gives 0.25.
PoseClip::Pose PoseClip::blend(const Pose& from, const Pose& to, float weight) {
    Pose out;
    for (std::size_t limb = 0; limb < LimbCount; ++limb)
        out.limbs[limb] = glm::slerp(from.limbs[limb], to.limbs[limb], weight);
    out.bodyOffset = glm::mix(from.bodyOffset, to.bodyOffset, weight);
    return out;
}

}  // namespace engine
