#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// One run of the game's SVG drawer (the sniper_picture program beside the game) in a child
// process, so the game never maps the vector library. It starts at once, with the document
// on its standard input; several run side by side and `finish` waits for one.
class PictureProcess {
public:
    struct Result {
        bool ok = false;
        std::vector<std::uint8_t> output;  // its standard output
        std::string error;                 // its first line of refusal, or why it could not run
    };

    PictureProcess(const std::vector<std::string>& arguments, const std::string& input);
    ~PictureProcess();
    PictureProcess(const PictureProcess&) = delete;
    PictureProcess& operator=(const PictureProcess&) = delete;

    // True once the drawer has ended (or never started), so `finish` returns at once.
    bool done();
    // Waits for the drawer (killing it past a time limit) and takes what it wrote.
    Result finish();

    // The drawer's path: beside the running program.
    static std::string drawer();

private:
    pid_t pid_ = -1;
    bool ended_ = false;  // reaped by `done`, its status kept for `finish`
    int status_ = 0;
    int output_ = -1;
    int error_ = -1;
    std::string startFailure_;
};

}  // namespace engine
