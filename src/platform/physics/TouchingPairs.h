#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Which pairs of shapes touched in the last recorded step, so a step can tell the pairs that just began
// touching from those that go on touching without sorting its pairs. A pair is any non-zero number.
class TouchingPairs {
public:
    // Starts recording a step; what was recorded so far becomes the last step.
    void beginStep();
    // Records the pair as touching in this step; true unless it touched in the last step or already in this
    // one.
    bool touch(std::uint64_t pair);

private:
    struct Slot {
        std::uint64_t pair = 0;  // 0 while free
        std::uint64_t step = 0;  // the last step the pair touched in
    };

    Slot& slotOf(std::uint64_t pair);
    void rebuild();

    std::vector<Slot> slots_ = std::vector<Slot>(64);  // open addressing, a power of two long
    std::size_t used_ = 0;
    std::uint64_t step_ = 1;
};

}  // namespace engine
