#pragma once

namespace engine {
class Engine;
}

// The sound switch ("PlayerState": 0 on, 1 off) as every screen applies it: stored, the global volume
// set to match at once, and the music started or stopped.
void setSoundSwitch(engine::Engine& engine, int flag);
// The stored switch applied again, as a screen does when it opens.
void applySoundSwitch(engine::Engine& engine);
