#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Task.h"

namespace engine {

class Component;
class Time;

// Delayed calls, repeating calls and timed sequences on the scaled clock.
// Everything belongs to a component and dies with it.
class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // period < 0 means a single call.
    void invoke(const Component& owner, std::function<void()> call, float delay, float period = -1.0f);
    // Cancels the owner's delayed and repeating calls; its sequences go on.
    void cancelCalls(const Component& owner);
    void start(const Component& owner, Task sequence);
    void resumeLater(std::coroutine_handle<Task::promise_type> handle, float seconds);

    // Runs what is due now. Work scheduled during the tick with no delay waits
    // for the next tick, so a zero wait cannot spin.
    void tick();
    std::size_t pending() const { return heap_.size(); }
    void clear();

private:
    struct Entry {
        double due;
        std::uint64_t order;
        std::weak_ptr<const void> owner;
        const Component* ownerKey;
        std::uint64_t generation;
        std::function<void()> call;
        float period;
        std::coroutine_handle<Task::promise_type> sequence;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.order > b.order;
        }
    };

    void push(Entry entry);
    Entry popEarliest();
    bool stale(const Entry& entry) const;
    void run(Entry entry);
    static void drop(Entry& entry);
    std::uint64_t generationOf(const Component* owner) const;

    const Time& time_;
    // A binary heap kept by hand so entries can be moved out rather than copied.
    std::vector<Entry> heap_;
    std::unordered_map<const Component*, std::uint64_t> generations_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace engine
