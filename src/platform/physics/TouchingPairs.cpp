#include "platform/physics/TouchingPairs.h"

namespace engine {

namespace {

std::size_t spread(std::uint64_t pair) {
    return static_cast<std::size_t>((pair * 0x9E3779B97F4A7C15ull) >> 17);
}

}  // namespace

void TouchingPairs::beginStep() { ++step_; }

TouchingPairs::Slot& TouchingPairs::slotOf(std::uint64_t pair) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = spread(pair) & mask;
    while (slots_[at].pair != 0 && slots_[at].pair != pair) at = (at + 1) & mask;
    return slots_[at];
}

bool TouchingPairs::touch(std::uint64_t pair) {
    Slot* slot = &slotOf(pair);
    if (slot->pair == 0) {
        if (2 * (used_ + 1) > slots_.size()) {
            rebuild();
            slot = &slotOf(pair);
        }
        slot->pair = pair;
        ++used_;
    } else if (slot->step + 1 >= step_) {
        slot->step = step_;
        return false;
    }
    slot->step = step_;
    return true;
}

// Pairs that touched neither in the last step nor in this one are forgotten; the table doubles only when
// the pairs still touching fill a quarter of it.
void TouchingPairs::rebuild() {
    std::vector<Slot> kept;
    kept.reserve(used_);
    for (const Slot& slot : slots_)
        if (slot.pair != 0 && slot.step + 1 >= step_) kept.push_back(slot);
    std::size_t size = slots_.size();
    while (4 * (kept.size() + 1) > size) size *= 2;
    slots_.assign(size, Slot{});
    used_ = kept.size();
    for (const Slot& slot : kept) slotOf(slot.pair) = slot;
}

}  // namespace engine
