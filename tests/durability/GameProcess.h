#pragma once

#include <optional>
#include <string>
#include <vector>

// One run of the game binary with its output in a log file, optionally killed from outside.
class GameProcess {
public:
    struct Request {
        std::vector<std::string> argv;           // program first
        std::vector<std::string> environment;    // "NAME=value" added to a clean copy of ours
        std::string log;                         // receives standard output and error
        std::optional<double> killAfterSeconds;  // SIGKILL from here once this much wall time has passed
        double timeoutSeconds = 120.0;
    };

    struct Outcome {
        bool started = false;
        bool killed = false;  // ended by SIGKILL, from itself or from here
        bool timedOut = false;
        int exitCode = -1;  // when it exited on its own
        double seconds = 0.0;

        bool exitedCleanly() const { return started && !killed && !timedOut && exitCode == 0; }
    };

    static Outcome run(const Request& request);
};
