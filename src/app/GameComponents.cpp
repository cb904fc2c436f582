#include "app/GameComponents.h"

#include "combat/ActivateGunScipt.h"
#include "combat/CarHealth.h"
#include "combat/CustomDamager.h"
#include "combat/DamageManager.h"
#include "combat/DamageOpponent.h"
#include "combat/Enemy.h"
#include "combat/EnemyManger.h"
#include "combat/EnemySpawner.h"
#include "combat/Firing.h"
#include "combat/Hit_Body.h"
#include "combat/Hit_Head.h"
#include "combat/HumanAiTarget.h"
#include "combat/LockAtPlayer.h"
#include "combat/LookAtBullet.h"
#include "combat/LookAtEnemey.h"
#include "combat/OnCollisionEnterPolice.h"
#include "combat/OpponentHealth.h"
#include "combat/TargetDeath.h"
#include "combat/UpdateBullet.h"
#include "combat/ZombieAI_Agent.h"
#include "combat/ZombieLookAtPlayer.h"
#include "level/DeadTriiger.h"
#include "level/GameFailedCaller.h"
#include "level/GameInput.h"
#include "level/GameTutorial.h"
#include "level/LevelManager.h"
#include "level/MissionComplete.h"
#include "level/ScoreManager.h"
#include "level/StatmentHandler.h"
#include "level/TextTyper.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/packages/ActionCamera.h"
#include "platform/packages/CharacterLook.h"
#include "platform/packages/CityBuilding.h"
#include "platform/packages/CityCar.h"
#include "platform/packages/CitySkyline.h"
#include "platform/packages/CityStreet.h"
#include "platform/packages/CityTraffic.h"
#include "platform/packages/HitSound.h"
#include "platform/packages/ScopeGun.h"
#include "platform/packages/ShooterInput.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/DayLight.h"
#include "platform/render/Decal.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ObjectSwitch.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "profile/ButtonClick.h"
#include "profile/CheckSound.h"
#include "profile/Data.h"

void registerGameComponents(engine::ComponentRegistry& registry) {
    registry.add<engine::ActionCamera>();
    registry.add<engine::CharacterLook>();
    registry.add<engine::Animation>();
    registry.add<engine::Animator>();
    registry.add<engine::AudioSource>();
    registry.add<engine::BoxCollider>();
    registry.add<engine::Button>();
    registry.add<engine::Camera>();
    registry.add<engine::Canvas>();
    registry.add<engine::CapsuleCollider>();
    registry.add<engine::CharacterController>();
    registry.add<engine::CityBuilding>();
    registry.add<engine::CityCar>();
    registry.add<engine::CitySkyline>();
    registry.add<engine::CityStreet>();
    registry.add<engine::CityTraffic>();
    registry.add<engine::DayLight>();
    registry.add<engine::Decal>();
    registry.add<engine::HitSound>();
    registry.add<engine::Image>();
    registry.add<engine::PointerEvents>();
    registry.add<engine::ScrollView>();
    registry.add<engine::CanvasGroup>();
    registry.add<engine::InputField>();
    registry.add<engine::RawImage>();
    registry.add<engine::KeyShortcut>();
    registry.add<engine::Modal>();
    registry.add<engine::ObjectSwitch>();
    registry.add<engine::Light>();
    registry.add<engine::MeshRenderer>();
    registry.add<engine::NavMeshAgent>();
    registry.add<engine::NavMeshSurface>();
    registry.add<engine::ParticleEmitter>();
    registry.add<engine::RectTransform>();
    registry.add<engine::Rigidbody>();
    registry.add<engine::ScopeGun>();
    registry.add<engine::ShooterInput>();
    registry.add<engine::Slider>();
    registry.add<engine::SphereCollider>();
    registry.add<engine::Text>();
    registry.add<ActivateGunScipt>();
    registry.add<ButtonClick>();
    registry.add<CarHealth>();
    registry.add<CheckSound>();
    registry.add<CustomDamager>();
    registry.add<DamageManager>();
    registry.add<DamageOpponent>();
    registry.add<Data>();
    registry.add<DeadTriiger>();
    registry.add<Enemy>();
    registry.add<EnemyManger>();
    registry.add<EnemySpawner>();
    registry.add<Firing>();
    registry.add<GameFailedCaller>();
    registry.add<GameInput>();
    registry.add<GameTutorial>();
    registry.add<Hit_Body>();
    registry.add<Hit_Head>();
    registry.add<HumanAiTarget>();
    registry.add<LevelManager>();
    registry.add<LockAtPlayer>();
    registry.add<LookAtBullet>();
    registry.add<LookAtEnemey>();
    registry.add<MissionComplete>();
    registry.add<OnCollisionEnterPolice>();
    registry.add<OpponentHealth>();
    registry.add<ScoreManager>();
    registry.add<StatmentHandler>();
    registry.add<TargetDeath>();
    registry.add<TextTyper>();
    registry.add<UpdateBullet>();
    registry.add<ZombieAI_Agent>();
    registry.add<ZombieLookAtPlayer>();
}
