#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace engine {

namespace {
constexpr double kDueTolerance = 1e-6;
}

void Task::promise_type::Wait::await_suspend(std::coroutine_handle<promise_type> handle) {
    handle.promise().scheduler->resumeLater(handle, seconds);
}

Scheduler::~Scheduler() { clear(); }

void Scheduler::clear() {
    for (Entry& entry : heap_) drop(entry);
    heap_.clear();
    generations_.clear();
}

void Scheduler::drop(Entry& entry) {
    if (entry.sequence) entry.sequence.destroy();
    entry.sequence = {};
}

std::uint64_t Scheduler::generationOf(const Component* owner) const {
    auto it = generations_.find(owner);
    return it == generations_.end() ? 0 : it->second;
}

void Scheduler::push(Entry entry) {
    entry.order = nextOrder_++;
    heap_.push_back(std::move(entry));
    std::push_heap(heap_.begin(), heap_.end(), Later{});
}

Scheduler::Entry Scheduler::popEarliest() {
    std::pop_heap(heap_.begin(), heap_.end(), Later{});
    Entry entry = std::move(heap_.back());
    heap_.pop_back();
    return entry;
}

void Scheduler::invoke(const Component& owner, std::function<void()> call, float delay, float period) {
    push(Entry{time_.time() + delay,
               0,
               owner.lifetime().watch(),
               &owner,
               generationOf(&owner),
               std::move(call),
               period,
               {}});
}

void Scheduler::cancelCalls(const Component& owner) { ++generations_[&owner]; }

void Scheduler::start(const Component& owner, Task sequence) {
    // Not even the part before the first wait may run for a destroyed owner; the Task frees it.
    if (owner.destroyed()) return;
    auto handle = sequence.release();
    if (!handle) return;
    handle.promise().scheduler = this;
    handle.promise().owner = owner.lifetime().watch();
    handle.resume();
    if (handle.done()) handle.destroy();
}

void Scheduler::resumeLater(std::coroutine_handle<Task::promise_type> handle, float seconds) {
    push(Entry{time_.time() + seconds, 0, handle.promise().owner, nullptr, 0, {}, -1.0f, handle});
}

bool Scheduler::stale(const Entry& entry) const {
    if (entry.owner.expired()) return true;
    return !entry.sequence && entry.generation != generationOf(entry.ownerKey);
}

void Scheduler::run(Entry entry) {
    if (entry.sequence) {
        entry.sequence.resume();
        if (entry.sequence.done()) entry.sequence.destroy();
        return;
    }
    if (entry.period >= 0.0f) {
        Entry again = entry;
        again.due = entry.due + std::max(entry.period, 1e-4f);
        push(std::move(again));
    }
    entry.call();
}

void Scheduler::tick() {
    const double now = time_.time() + kDueTolerance;
    const std::uint64_t firstNew = nextOrder_;
    std::vector<Entry> deferred;
    while (!heap_.empty() && heap_.front().due <= now) {
        Entry entry = popEarliest();
        if (stale(entry)) {
            drop(entry);
        } else if (entry.order >= firstNew) {
            deferred.push_back(std::move(entry));
        } else {
            run(std::move(entry));
        }
    }
    for (Entry& entry : deferred) {
        heap_.push_back(std::move(entry));
        std::push_heap(heap_.begin(), heap_.end(), Later{});
    }
}

}  // namespace engine
