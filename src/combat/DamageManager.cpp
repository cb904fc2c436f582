/*
 * Turns hits into lost hit points and carries a body through its death. The ApplyDamage forms pack
 * their arguments into one Intake for takeDamage, which stores the hit and lowers hp; onUpdate
 * then finds hp at zero or below and runs Dead. Dead leaves a posed copy, applies the rule of the
 * object's tag and decides on a replay from the change in GameStatus. The death steps read what
 * takeDamage stored, so the stored hit must stay unchanged once hp has run out.
 */
#include "combat/DamageManager.h"

#include "combat/LockAtPlayer.h"
#include "level/LevelManager.h"
#include "level/ScoreManager.h"
#include "platform/core/Engine.h"
#include "platform/packages/ActionCamera.h"
#include "platform/physics/Rigidbody.h"
#include "profile/GameManager.h"
#include "profile/PlayerPrefManager.h"
#include "profile/Saturating.h"

namespace {

const char* const kLoose = "Loose";
const char* const kWin = "Win";
constexpr float kBodyRemovalSeconds = 1.0f;
constexpr int kOpponentMoney = 30;
constexpr int kHeadSuffix = 1;

engine::GameObject* directChild(const engine::GameObject& parent, const std::string& name) {
    for (engine::GameObject* child : parent.children())
        if (!child->destroyed() && child->name() == name) return child;
    return nullptr;
}

bool enteredFromSelection() { return GameManager::Instance().SessionStatus == 1; }

}  // namespace

void DamageManager::reflect(engine::FieldVisitor& v) {
    field(v, "deadbody", deadbody);
    field(v, "DeadBodyLifeTime", DeadBodyLifeTime, engine::kSeconds);
    field(v, "hp", hp, engine::within(1, 1000000));
    field(v, "GiveScore", GiveScore, engine::within(0, 1000000));
    field(v, "IsPlayer", IsPlayer);
    field(v, "Healbar", Healbar, engine::Need::Optional);
}

bool DamageManager::opponent() const {
    return gameObject().compareTag("Zombie") || gameObject().compareTag("Enemy");
}

bool DamageManager::protectedCharacter() const {
    const engine::GameObject& self = gameObject();
    return self.compareTag("target") || self.compareTag("People") || self.compareTag("Player");
}

void DamageManager::onStart() {
    // The bar's full length is the starting hp, so it must be set before damage lowers hp.
    if (opponent() && Healbar) Healbar->setMaxValue(static_cast<float>(hp));
}

void DamageManager::onUpdate() {
    if (hp <= 0) Dead(deadsuffix);
}

bool DamageManager::ApplyDamage(int damage, engine::GameObject* hit) {
    // Values left empty here do not clear the fields: velocity, distance and suffix keep what an
    // earlier hit stored.
    return takeDamage(damage, {hit, std::nullopt, std::nullopt, std::nullopt});
}

bool DamageManager::ApplyDamage(int damage, const glm::vec3& velosity, engine::GameObject* hit,
                                float distance) {
    return takeDamage(damage, {hit, velosity, distance, std::nullopt});
}

bool DamageManager::ApplyDamage(int damage, const glm::vec3& velosity, engine::GameObject* hit,
                                float distance, int suffix) {
    return takeDamage(damage, {hit, velosity, distance, suffix});
}

bool DamageManager::takeDamage(int damage, const Intake& intake) {
    // A dead body ignores further hits, which keeps the killing hit's data for Dead. With hp 100,
    // a hit of 90 leaves 10 and returns false, the next leaves -80 and returns true, and a third
    // stops here.
    if (hp < 1) return true;
    hitobject = intake.hit;
    if (intake.velocity) hitvelocity = *intake.velocity;
    if (intake.suffix) deadsuffix = *intake.suffix;
    // Sent before the subtraction below, so hp still holds its value from before this hit.
    gameObject().sendMessage("OnHit");
    if (intake.distance) distancedamage = *intake.distance;
    hp -= damage;
    if (intake.suffix && gameObject().compareTag("Zombie") && Healbar)
        Healbar->setValue(static_cast<float>(hp));
    return hp < 1;
}

void DamageManager::Dead(int suffix) {
    // The copy comes first, while the living pose is still there to read; it also gives the action
    // camera its limb before replayKill can start it.
    spawnDeadBody();
    // Read before the level rules run, because they can change GameStatus. Only a kill that turns
    // the status into a win counts as the winning one.
    const bool wonBefore = GameManager::Instance().GameStatus == kWin;
    applyLevelRules();
    replayKill(!wonBefore && GameManager::Instance().GameStatus == kWin, suffix);
    // Removal is delayed while the next line hides the object at once, so AfterDead can still use
    // its fields.
    engine().destroy(gameObject(), kBodyRemovalSeconds);
    gameObject().setActive(false);
    if (!IsPlayer) AfterDead(suffix);
}

void DamageManager::spawnDeadBody() {
    if (deadbody.empty()) return;
    // The upper bound has to be exclusive, as the result is used directly as an index: three
    // entries must give 0, 1 or 2.
    const int pick = engine().random().range(0, static_cast<int>(deadbody.size()));
    const auto& chosen = deadbody[static_cast<std::size_t>(pick)];
    // An empty slot can be picked too, and then this death leaves no body.
    if (!chosen) return;
    engine::GameObject& body = engine().instantiate(chosen);
    body.transform().setPosition(transform().position());
    body.transform().setRotation(transform().rotation());
    CopyTransformsRecurse(gameObject(), body);
    engine().destroy(body, DeadBodyLifeTime);
}

void DamageManager::applyLevelRules() {
    // A tag in neither group changes nothing in the level.
    if (opponent())
        countOpponent();
    else if (protectedCharacter())
        failLevel();
}

// The kill that wins the level, and head shots where the camera asks for them.
void DamageManager::replayKill(bool winningKill, int suffix) {
    engine::ActionCamera* camera = engine::ActionCamera::find(engine());
    if (!camera || !opponent()) return;
    if (winningKill || (suffix == kHeadSuffix && camera->playOnHeadShot)) camera->Play();
}

void DamageManager::countOpponent() {
    // After a loss, further kills neither lower the objectives nor earn money.
    if (GameManager::Instance().GameStatus == kLoose) return;
    LevelManager* level = LevelManager::_instance.get();
    if (level) level->Objectives -= 1;
    if (enteredFromSelection())
        PlayerPrefManager::SetMenDie(saturatingAdd(PlayerPrefManager::GetMenDie(), 1));
    PlayerPrefManager::SetEarnMoney(saturatingAdd(PlayerPrefManager::GetEarnMoney(), kOpponentMoney));
    // The check comes last so that it sees the lowered objective count and the money already paid.
    if (level) level->OnLevelCheck();
}

void DamageManager::failLevel() {
    GameManager& session = GameManager::Instance();
    // With SessionStatus 1 a win already reached stands; otherwise the loss is still recorded.
    if (enteredFromSelection() && session.GameStatus == kWin) return;
    LockAtPlayer::Died = true;
    if (LevelManager* level = LevelManager::_instance.get())
        level->reportLoss(LossCause::ProtectedKilled);
    else
        session.GameStatus = kLoose;
}

void DamageManager::AfterDead(int suffix) {
    const auto overlays = engine().findObjectsOfType<ScoreManager>();
    if (!overlays.empty()) overlays.front()->AddScore(GiveScore, distancedamage, suffix);
}

void DamageManager::CopyTransformsRecurse(engine::GameObject& src, engine::GameObject& dst) {
    // Parents are posed before their children, since moving a parent afterwards would carry the
    // children along.
    dst.transform().setRotation(src.transform().rotation());
    dst.transform().setPosition(src.transform().position());
    // A snapshot: the effects child moved in below must not be visited.
    const std::vector<engine::GameObject*> children = dst.children();
    for (engine::GameObject* child : children) {
        engine::GameObject* match = directChild(src, child->name());
        // Limbs are paired by name. A limb of the copy without a partner keeps its prefab pose,
        // and so does everything below it.
        if (!match) continue;
        // Moving the effects to the copy takes them off the living body, so they are not hidden
        // and destroyed with it.
        if (engine::GameObject* effects = directChild(src, "FX")) effects->setParent(&dst, true);
        CopyTransformsRecurse(*match, *child);
    }
    engine::GameObject* struck = hitobject.get();
    // The struck object belongs to the living body, so its twin in the copy can only be recognised
    // by name.
    if (struck && struck->name() == dst.name()) strikeLimb(dst);
}

void DamageManager::strikeLimb(engine::GameObject& limb) {
    if (engine::ActionCamera* camera = engine::ActionCamera::find(engine())) camera->lookAt = &limb;
    engine::Rigidbody* body = limb.getComponent<engine::Rigidbody>();
    if (!body) return;
    // A kinematic body ignores forces, so it must be made dynamic before the impulse.
    if (body->isKinematic()) body->setKinematic(false);
    body->AddForce(hitvelocity, engine::Rigidbody::ForceMode::Impulse);
}
