#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/InputScript.h"
#include "platform/ui/InputRouter.h"

namespace engine {

class Engine;
class GameObject;

// Plays an input script into the engine's input router from the poll phase of
// each frame. A command that produces input ends the frame's share of the
// script, so components see each press in its own frame; aims, typing and
// checks run at once. wait, hold and drag block the script for their time
// on the unscaled clock. A failed command stops the script and asks the engine
// to quit; its message is left to the owner to report, once. One runner per engine at a time: it takes the
// poll hook over (calling the one it found first) and hands it back when it ends.
class ScriptedInput {
public:
    // Without a window nobody can play on once the script is done, so such a run ends with it.
    enum class AtEnd { PlayOn, Quit };

    ScriptedInput(Engine& engine, InputScript script, AtEnd atEnd = AtEnd::PlayOn);
    ~ScriptedInput();
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    bool failed() const { return failed_; }
    // "FILE:LINE: reason" of the failed command; empty while nothing failed.
    std::string failure() const { return failure_; }
    // Every command has run and its input is released, or the script failed.
    bool finished() const;

private:
    enum class Activity { None, Wait, Hold, Drag };
    using Command = InputScript::Command;

    void poll();
    void releaseEdges();
    bool busy();
    bool holdBusy(double now);
    bool dragBusy(double now);
    // True when the command used up this frame.
    bool run(const Command& command);
    bool tap(const std::string& name);
    bool pad(const Command& command);
    bool startDrag(const Command& command);
    void click(const Command& command);
    static std::string pixels(const glm::vec2& at);
    static std::string receiver(const CanvasHit& hit);
    void aim(const Command& command);
    void expectPref(const Command& command);
    void expectText(const Command& command);
    void expectField(const Command& command);
    void expectHeard(const Command& command);
    void press(const std::string& name, bool down);
    void clickAt(const glm::vec2& at);
    static TouchPhase touchPhase(InputScript::Kind kind);
    GameObject* activeAt(std::string_view path) const;
    void fail(int line, const std::string& reason);
    double now() const;

    Engine& engine_;
    InputScript script_;
    AtEnd atEnd_;
    std::function<void()> previousPoll_;
    std::size_t next_ = 0;
    std::vector<std::string> releases_;
    std::vector<PadButton> padReleases_;
    Activity activity_ = Activity::None;
    const Command* current_ = nullptr;
    double started_ = 0.0;
    double until_ = 0.0;
    bool failed_ = false;
    std::string failure_;
};

}  // namespace engine
