#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace engine {
class Engine;
}

// The wait between two presses of a free prize's button, on the local clock: the bonus chest's and the
// spin wheel's entry. The last press is kept in the profile as the clock's tick count in decimal; any
// other text there reads as 0, a press so long ago that the wait is over.
class BonusGate {
public:
    // What follows the hours, the minutes and the seconds of the countdown.
    struct Units {
        const char* hours;
        const char* minutes;
        const char* seconds;
    };

    // A wait the clock's float milliseconds still count to the second: thirty days.
    static constexpr double kLongestWaitMs = 30.0 * 86400.0 * 1000.0;

    BonusGate(const char* key, Units units) : key_(key), units_(units) {}

    void load(engine::Engine& engine);
    // Seconds still to wait, negative once the wait is over. A press stamped ahead of the clock (the clock
    // was put back) is moved to now and waits again, so turning the clock back never opens the gate.
    float secondsLeft(engine::Engine& engine, float msToWait);
    // Writes now as the last press and returns it; the caller owns the transaction it lands in and tells
    // the gate once it is kept.
    std::uint64_t stampNow(engine::Engine& engine);
    void pressedAt(std::uint64_t stamp) { lastBonusGet = stamp; }
    // The seconds left rounded up and then split, so 59.6 s reads as a whole minute: "0h 01m 00s ".
    std::string countdown(float seconds) const;
    // One frame of the gate's button: a live button whose gate has closed again waits (`wait`), a waiting
    // one goes live once ready and otherwise shows the time left.
    template <class Wait>
    void follow(engine::Button* button, engine::Text* label, bool ready, float seconds, Wait wait) const {
        if (!button) return;
        if (button->interactable) {
            if (!ready) wait();
            return;
        }
        if (ready)
            button->interactable = true;
        else if (label)
            label->text = countdown(seconds);
    }

private:
    const char* key_;
    Units units_;
    std::uint64_t lastBonusGet = 0;
};
