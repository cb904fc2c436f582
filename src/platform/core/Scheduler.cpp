/*
 * Keeps timed work for two clocks and runs what has come due when tick is called. Calls enter
 * through invoke and sequences through start, whose waits come back through resumeLater; both
 * reach push, which numbers the entry and places it or, during a tick, stages it. Placed entries
 * sit in a wheel of sorted slots starting at the cursor, or in a heap when they lie beyond its
 * reach. A tick fires the due slots, moves the cursor, pulls heap entries now in reach into the
 * wheel, and places the staged entries last.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace engine {

namespace {

constexpr double kDueTolerance = 1e-6;
constexpr float kShortestPeriod = 1e-4f;
constexpr std::size_t kSpareSlots = 64;

}  // namespace

void Task::promise_type::Wait::await_suspend(std::coroutine_handle<promise_type> handle) {
    handle.promise().scheduler->resumeLater(handle, wait);
}

Scheduler::Scheduler(const Time& time) : time_(time) {}

Scheduler::~Scheduler() { clear(); }

std::int64_t Scheduler::slotOf(double due) {
    return static_cast<std::int64_t>(std::floor(due * kSlotsPerSecond));
}

bool Scheduler::live(const Entry& entry) { return !entry.owner.expired(); }

void Scheduler::drop(Entry& entry) {
    // An entry owns the frame of its suspended sequence, and a coroutine handle frees nothing by
    // itself; clearing it afterwards keeps the frame from being destroyed twice.
    if (entry.sequence) entry.sequence.destroy();
    entry.sequence = {};
}

template <class Visit>
void Scheduler::forEachEntry(Visit visit) {
    for (Timeline& line : timelines_) {
        for (Slot& s : line.wheel)
            for (Entry& entry : s) visit(entry);
        for (Entry& entry : line.far) visit(entry);
    }
    for (Entry& entry : staged_) visit(entry);
}

void Scheduler::clear() {
    forEachEntry([](Entry& entry) { drop(entry); });
    for (Timeline& line : timelines_) {
        for (Slot& s : line.wheel) s.clear();
        line.far.clear();
    }
    staged_.clear();
    pending_ = 0;
}

namespace {

struct Later {
    template <class Entry>
    bool operator()(const Entry& a, const Entry& b) const {
        return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
};

// Runs a sequence to its next wait; one that ended by throwing passes the exception on.
void resumeOnce(std::coroutine_handle<Task::promise_type> sequence) {
    sequence.resume();
    if (!sequence.done()) return;
    // Copied out first, because the exception pointer lives in the frame that destroy frees.
    const std::exception_ptr failure = sequence.promise().failure;
    sequence.destroy();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

void Scheduler::push(Entry entry) {
    entry.order = nextOrder_++;
    ++pending_;
    // Adding to a slot could reallocate the vector whose entry run is still using, so work pushed
    // during a tick waits in staged_.
    if (ticking_)
        staged_.push_back(std::move(entry));
    else
        place(std::move(entry));
}

void Scheduler::place(Entry entry) {
    Timeline& line = timeline(entry.clock);
    const std::int64_t index = std::max(slotOf(entry.due), line.cursor);
    // Only indexes within one turn of the cursor may share the wheel: with the cursor at 1000,
    // index 3047 fits, while 3048 would wrap onto slot 1000 and goes to the heap.
    if (index < line.cursor + kSlots) return insertSorted(line.slot(index), std::move(entry));
    line.far.push_back(std::move(entry));
    std::push_heap(line.far.begin(), line.far.end(), Later{});
}

// Equal times keep the order they were scheduled in.
void Scheduler::insertSorted(Slot& s, Entry entry) {
    if (s.capacity() == 0 && !spare_.empty()) {
        s.swap(spare_.back());
        spare_.pop_back();
    }
    if (s.empty() || s.back().due <= entry.due) return s.push_back(std::move(entry));
    const auto at = std::upper_bound(s.begin(), s.end(), entry.due,
                                     [](double due, const Entry& other) { return due < other.due; });
    s.insert(at, std::move(entry));
}

void Scheduler::recycle(Slot& s) {
    s.clear();
    if (spare_.size() < kSpareSlots) {
        spare_.emplace_back();
        spare_.back().swap(s);
    } else {
        Slot().swap(s);
    }
}

void Scheduler::bringFarWorkInReach(Timeline& line) {
    while (!line.far.empty() && slotOf(line.far.front().due) < line.cursor + kSlots) {
        std::pop_heap(line.far.begin(), line.far.end(), Later{});
        Entry entry = std::move(line.far.back());
        line.far.pop_back();
        insertSorted(line.slot(std::max(slotOf(entry.due), line.cursor)), std::move(entry));
    }
}

void Scheduler::invoke(const Component& owner, std::function<void()> call, float delay, float period,
                       Clock clock) {
    if (owner.destroyed()) return;
    push(Entry{
        time_.now(clock) + delay, 0, owner.lifetime().watch(), &owner, std::move(call), period, {}, clock});
}

void Scheduler::cancelCalls(const Component& owner) {
    forEachEntry([&owner](Entry& entry) {
        // The entry stays in its slot, still counted by pending(), and run discards it when it
        // comes due.
        if (!entry.sequence && entry.ownerKey == &owner) entry.owner.reset();
    });
}

void Scheduler::start(const Component& owner, Task sequence) {
    // Not even the part before the first wait may run for a destroyed owner; the Task frees it.
    if (owner.destroyed()) return;
    auto handle = sequence.release();
    if (!handle) return;
    handle.promise().scheduler = this;
    handle.promise().owner = owner.lifetime().watch();
    resumeOnce(handle);
}

void Scheduler::resumeLater(std::coroutine_handle<Task::promise_type> handle, WaitSeconds wait) {
    push(Entry{time_.now(wait.clock) + wait.seconds,
               0,
               handle.promise().owner,
               nullptr,
               {},
               -1.0f,
               handle,
               wait.clock});
}

// Runs in place: nothing enters the wheel while a tick runs, and a cancel only expires entries.
void Scheduler::run(Entry& entry) {
    if (!live(entry)) return drop(entry);
    if (entry.sequence) {
        // Taken out of the entry before it resumes, since the sequence then either queues itself
        // in a new entry or is destroyed by resumeOnce.
        resumeOnce(std::exchange(entry.sequence, {}));
        return;
    }
    entry.call();
    if (entry.period < 0.0f || !live(entry)) return;
    // Counted from the due time, not from now, so lateness does not add up: a 0.5 s period due at
    // 2.0 and run at 2.01 is next due at 2.5.
    push(Entry{entry.due + std::max(entry.period, kShortestPeriod),
               0,
               std::move(entry.owner),
               entry.ownerKey,
               std::move(entry.call),
               entry.period,
               {},
               entry.clock});
}

void Scheduler::fire(Slot& s, bool whole, double now) {
    std::size_t done = 0;
    for (; done < s.size(); ++done) {
        if (!whole && s[done].due > now) break;
        run(s[done]);
    }
    // A repeat or a further wait was counted again by push, so every entry passed here comes off,
    // cancelled ones included.
    pending_ -= done;
    if (done == s.size())
        recycle(s);
    else
        s.erase(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(done));
}

void Scheduler::tick() {
    ticking_ = true;
    tick(timeline(Clock::Scaled), time_.time() + kDueTolerance);
    tick(timeline(Clock::Unscaled), time_.unscaledTime() + kDueTolerance);
    ticking_ = false;
    for (Entry& entry : staged_) place(std::move(entry));
    staged_.clear();
}

// Slots before the one holding `now` are due whole; beyond the wheel's reach it turns and refills.
void Scheduler::tick(Timeline& line, double now) {
    const std::int64_t limit = std::max(slotOf(now), line.cursor);
    while (true) {
        // One pass covers at most a full turn. From cursor 0 to limit 5120 the passes end at 2047,
        // 4095 and 5120, and heap entries are pulled in between them so that none is skipped.
        const std::int64_t last = std::min(limit, line.cursor + kSlots - 1);
        for (std::int64_t index = line.cursor; index <= last; ++index)
            if (!line.slot(index).empty()) fire(line.slot(index), index < limit, now);
        line.cursor = last == limit ? limit : last + 1;
        bringFarWorkInReach(line);
        if (last == limit) break;
    }
}

}  // namespace engine
