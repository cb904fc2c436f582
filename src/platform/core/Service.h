#pragma once

#include <vector>

namespace engine {

class GameObject;

// A subsystem the engine runs without knowing what it is (physics, navigation,
// input, GUI, audio, particles, ...). The app adds the services it wants in the
// order it wants; the engine calls each hook at its moment of the frame, in
// that order, and destroys the services after every scene object, last added
// first.
class Service {
public:
    virtual ~Service() = default;

    // Before the input poll: per-frame state starts afresh.
    virtual void frameStarted() {}
    // After the components' physics-step calls, once per fixed step.
    virtual void fixedStep(float seconds) { (void)seconds; }
    // After the components' every-frame calls, on the scaled frame time.
    virtual void update(float seconds) { (void)seconds; }
    // Before the components' immediate-mode GUI calls.
    virtual void guiStarted() {}
    // Work for a scene that is built but not yet started, spread over frames: called once a frame until it
    // answers true, then the scene starts. `roots` are the scene's top-level objects.
    virtual bool prepareScene(const std::vector<GameObject*>& roots) {
        (void)roots;
        return true;
    }
};

}  // namespace engine
