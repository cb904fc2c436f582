#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Expect.h"
#include "app/InputScript.h"

// An input script, parsed in memory. A refusal is fine; a script that parses must name real lines of
// the text, in order, and hold only finite numbers.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    try {
        const auto script = engine::InputScript::parse(text, "fuzz.input");
        int previous = 0;
        for (const engine::InputScript::Command& command : script.commands()) {
            fuzzing::expect(command.line > previous && command.line <= lines, "a command names a wrong line");
            previous = command.line;
            for (const float number : command.numbers)
                fuzzing::expect(std::isfinite(number), "a command holds a number that is not finite");
        }
    } catch (const engine::InputScriptError&) {
        // A refusal is the parser doing its job.
    }
    return 0;
}
