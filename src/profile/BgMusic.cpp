/*
 * Keeps one music player going from scene to scene. The first component created becomes the
 * instance and leaves its parent; a later one passes its track and volume to take and has its own
 * object destroyed. Start and a change of track lead to Apply, which decides between playing and
 * silence.
 */
#include "profile/BgMusic.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/ClassWideState.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Limits.h"
#include "profile/PlayerPrefManager.h"

engine::Ref<BgMusic> BgMusic::instance;

void BgMusic::resetClassWideState() { instance = nullptr; }

namespace {
const engine::ClassWideState::Owner kClassWideState(&BgMusic::resetClassWideState);
}  // namespace

void BgMusic::reflect(engine::FieldVisitor& v) {
    engine::field(v, "track", track, engine::Need::Optional);
    engine::field(v, "volume", volume, engine::kUnit);
    v.operation("Apply", &BgMusic::Apply);
}

void BgMusic::onCreated() {
    if (!instance) {
        instance = this;
        // Kept alone: a scene's sound rack around it must still go with its scene.
        gameObject().setParent(nullptr);
        engine().keepAcrossLoads(gameObject());
        return;
    }
    // A scene's fields are read before its objects are created, so the copy's track is known here.
    instance->take(track, volume);
    engine().destroy(gameObject());
}

void BgMusic::onStart() { Apply(); }

// Finds or adds the audio source on first use and sets loop and bus just then, so take and Apply
// work in whichever order they are called.
engine::AudioSource& BgMusic::source() {
    if (!source_) {
        source_ = gameObject().getComponent<engine::AudioSource>();
        if (!source_) source_ = gameObject().addComponent<engine::AudioSource>();
        source_->loop = true;
        source_->bus = "music";
    }
    return *source_;
}

void BgMusic::take(const std::shared_ptr<engine::AudioClip>& next, float nextVolume) {
    volume = nextVolume;
    if (next == track && source().isPlaying()) return;
    track = next;
    source().Stop();
    Apply();
}

void BgMusic::Apply() {
    engine::AudioSource& player = source();
    player.volume = volume;
    const bool wanted = track && PlayerPrefManager::GetBgMusic() == 0;
    if (!wanted) {
        player.Stop();
        return;
    }
    // Without this return, a repeated Apply would call Play again on a track that is already
    // sounding.
    if (player.clip == track && player.isPlaying()) return;
    player.clip = track;
    player.Play();
}
