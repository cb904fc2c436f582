#pragma once

namespace engine {

// Which clock a timer or a tween reads: the game's scaled time, which stops at
// time scale 0, or real time, which menus and pauses keep running on.
enum class Clock : unsigned char { Scaled, Unscaled };
inline constexpr int kClockCount = 2;

// The game clocks. Scaled values stop while the time scale is 0; unscaled
// values keep running for loaders and clocks.
class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    double now(Clock clock) const { return clock == Clock::Scaled ? time_ : unscaledTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    float fixedDeltaTime() const { return kFixedDeltaTime; }
    long frameCount() const { return frameCount_; }

    // Starts a frame that took `seconds` of wall time; a stall is capped so it
    // cannot fire a burst of physics steps.
    void advance(float seconds);

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    float timeScale_ = 1.0f;
    long frameCount_ = 0;
};

}  // namespace engine
