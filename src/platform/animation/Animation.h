#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/animation/RigBinding.h"
#include "platform/core/Component.h"

namespace engine {

// The legacy clip player: plays named procedural clips on the rig below its
// object, with cross-fades and a queue.
class Animation : public Component {
    SNIPER_COMPONENT(Animation)

public:
    std::vector<std::string> clips;
    bool playAutomatically = true;

    void reflect(FieldVisitor& v) override;
    void onStart() override;
    void onUpdate() override;

    bool Play(const std::string& clip);
    void CrossFade(const std::string& clip, float fadeLength = 0.3f);
    void PlayQueued(const std::string& clip);
    bool IsPlaying(const std::string& clip) const;
    const std::string& current() const { return current_; }

private:
    std::string current_;
    std::string previous_;
    float time_ = 0.0f;
    float fade_ = 0.0f;
    float fadeLength_ = 0.0f;
    float previousTime_ = 0.0f;
    std::deque<std::string> queue_;
    RigBinding rig_;

    bool listed(const std::string& clip) const;
    bool finished() const;
    void start(const std::string& clip);
};

}  // namespace engine
