#pragma once

#include <array>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Task.h"
#include "platform/core/Time.h"

namespace engine {

class Component;

// Delayed calls, repeating calls and timed sequences, each on the clock it
// names (the scaled one unless told otherwise). Everything belongs to a
// component and dies with it.
class Scheduler {
public:
    explicit Scheduler(const Time& time);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // period < 0 means a single call.
    void invoke(const Component& owner, std::function<void()> call, float delay, float period = -1.0f,
                Clock clock = Clock::Scaled);
    // Cancels the owner's delayed and repeating calls on both clocks; its sequences go on.
    void cancelCalls(const Component& owner);
    void start(const Component& owner, Task sequence);
    void resumeLater(std::coroutine_handle<Task::promise_type> handle, WaitSeconds wait);

    // Runs what is due now. Work scheduled during the tick with no delay waits
    // for the next tick, so a zero wait cannot spin.
    void tick();
    std::size_t pending() const { return pending_; }
    void clear();

private:
    struct Entry {
        double due;
        std::uint64_t order;
        std::weak_ptr<const void> owner;  // expired once the owner dies or the call is cancelled
        const Component* ownerKey;
        std::function<void()> call;
        float period;
        std::coroutine_handle<Task::promise_type> sequence;
        Clock clock;
    };
    using Slot = std::vector<Entry>;

    // A wheel of slots 1/128 s wide covering 16 s; later work waits in a heap until it comes in reach.
    static constexpr int kSlotBits = 11;
    static constexpr std::int64_t kSlots = std::int64_t{1} << kSlotBits;
    static constexpr double kSlotsPerSecond = 128.0;

    // The pending work of one clock.
    struct Timeline {
        std::vector<Slot> wheel = std::vector<Slot>(static_cast<std::size_t>(kSlots));
        std::vector<Entry> far;   // a min-heap on (due, order)
        std::int64_t cursor = 0;  // the first slot that may hold work

        Slot& slot(std::int64_t index) { return wheel[static_cast<std::size_t>(index & (kSlots - 1))]; }
    };

    static std::int64_t slotOf(double due);
    Timeline& timeline(Clock clock) { return timelines_[static_cast<std::size_t>(clock)]; }
    void push(Entry entry);
    void place(Entry entry);
    void insertSorted(Slot& slot, Entry entry);
    void tick(Timeline& line, double now);
    void fire(Slot& slot, bool whole, double now);
    void run(Entry& entry);
    void recycle(Slot& slot);
    void bringFarWorkInReach(Timeline& line);
    static bool live(const Entry& entry);
    static void drop(Entry& entry);
    template <class Visit>
    void forEachEntry(Visit visit);

    const Time& time_;
    std::array<Timeline, kClockCount> timelines_;
    std::vector<Entry> staged_;  // scheduled during a tick, placed once it ends
    std::vector<Slot> spare_;    // emptied slot buffers, reused so memory follows the live set
    std::uint64_t nextOrder_ = 0;
    std::size_t pending_ = 0;
    bool ticking_ = false;
};

}  // namespace engine
