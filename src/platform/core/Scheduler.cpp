/*
 * Runs delayed calls and coroutine sequences once the scaled clock reaches their due time. Work
 * enters through push, which places it in the wheel, or in a heap when it is due beyond the
 * wheel's reach; tick then walks the slots from the cursor up to now and fires what is due. A
 * sequence comes back through resumeLater at each wait. Entries pushed during a tick are staged,
 * so the slot being walked does not change under its loop.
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

// Added to the clock in tick, so work due a rounding error after now still runs in that tick.
constexpr double kDueTolerance = 1e-6;
constexpr float kShortestPeriod = 1e-4f;
constexpr std::size_t kSpareSlots = 64;

}  // namespace

void Task::promise_type::Wait::await_suspend(std::coroutine_handle<promise_type> handle) {
    handle.promise().scheduler->resumeLater(handle, seconds);
}

Scheduler::Scheduler(const Time& time) : time_(time), wheel_(static_cast<std::size_t>(kSlots)) {}

Scheduler::~Scheduler() { clear(); }

std::int64_t Scheduler::slotOf(double due) {
    return static_cast<std::int64_t>(std::floor(due * kSlotsPerSecond));
}

bool Scheduler::live(const Entry& entry) { return !entry.owner.expired(); }

void Scheduler::drop(Entry& entry) {
    if (entry.sequence) entry.sequence.destroy();
    // Clearing the handle keeps a second drop from destroying the same coroutine frame again.
    entry.sequence = {};
}

template <class Visit>
void Scheduler::forEachEntry(Visit visit) {
    for (Slot& s : wheel_)
        for (Entry& entry : s) visit(entry);
    for (Entry& entry : far_) visit(entry);
    for (Entry& entry : staged_) visit(entry);
}

void Scheduler::clear() {
    forEachEntry([](Entry& entry) { drop(entry); });
    for (Slot& s : wheel_) s.clear();
    far_.clear();
    staged_.clear();
    pending_ = 0;
}

namespace {

// Compares in reverse because the standard heap functions keep the largest element in front; here
// that is the earliest due, then the lowest order.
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
    // Copied out before destroy, which frees the promise holding it.
    const std::exception_ptr failure = sequence.promise().failure;
    sequence.destroy();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

void Scheduler::push(Entry entry) {
    entry.order = nextOrder_++;
    ++pending_;
    if (ticking_)
        staged_.push_back(std::move(entry));
    else
        place(std::move(entry));
}

void Scheduler::place(Entry entry) {
    // Overdue work goes into the cursor's slot, as earlier ones are not visited again. With the
    // cursor at 0, work due at 2.0 goes to slot 256, while 16.0 gives index 2048 and goes to the
    // heap.
    const std::int64_t index = std::max(slotOf(entry.due), cursor_);
    if (index < cursor_ + kSlots) return insertSorted(slot(index), std::move(entry));
    far_.push_back(std::move(entry));
    std::push_heap(far_.begin(), far_.end(), Later{});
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

// Clearing a vector keeps its capacity, so the buffer is either saved for another slot or, with
// enough spares, freed by the swap with an empty one.
void Scheduler::recycle(Slot& s) {
    s.clear();
    if (spare_.size() < kSpareSlots) {
        spare_.emplace_back();
        spare_.back().swap(s);
    } else {
        Slot().swap(s);
    }
}

void Scheduler::bringFarWorkInReach() {
    while (!far_.empty() && slotOf(far_.front().due) < cursor_ + kSlots) {
        std::pop_heap(far_.begin(), far_.end(), Later{});
        Entry entry = std::move(far_.back());
        far_.pop_back();
        insertSorted(slot(std::max(slotOf(entry.due), cursor_)), std::move(entry));
    }
}

void Scheduler::invoke(const Component& owner, std::function<void()> call, float delay, float period) {
    if (owner.destroyed()) return;
    push(Entry{time_.time() + delay, 0, owner.lifetime().watch(), &owner, std::move(call), period, {}});
}

// Expires entries instead of erasing them, so a call may cancel during a tick. They still count as
// pending until their slot fires.
void Scheduler::cancelCalls(const Component& owner) {
    forEachEntry([&owner](Entry& entry) {
        if (!entry.sequence && entry.ownerKey == &owner) entry.owner.reset();
    });
}

void Scheduler::start(const Component& owner, Task sequence) {
    // Not even the part before the first wait may run for a destroyed owner; the Task frees it.
    if (owner.destroyed()) return;
    auto handle = sequence.release();
    if (!handle) return;
    // Both promise fields must be set before the first resume, because the first wait reads them
    // to schedule itself.
    handle.promise().scheduler = this;
    handle.promise().owner = owner.lifetime().watch();
    resumeOnce(handle);
}

void Scheduler::resumeLater(std::coroutine_handle<Task::promise_type> handle, float seconds) {
    push(Entry{time_.time() + seconds, 0, handle.promise().owner, nullptr, {}, -1.0f, handle});
}

// Runs in place: nothing enters the wheel while a tick runs, and a cancel only expires entries.
void Scheduler::run(Entry& entry) {
    if (!live(entry)) return drop(entry);
    if (entry.sequence) {
        // The handle is taken out first: after the resume the frame is either destroyed or held by
        // a new entry, so this one must not keep it.
        resumeOnce(std::exchange(entry.sequence, {}));
        return;
    }
    entry.call();
    // Checked again because the call itself may have cancelled its repeats or ended its owner.
    if (entry.period < 0.0f || !live(entry)) return;
    // Counts from the due time, not from now, so late ticks cause no drift: period 0.5, due at 1.0
    // and run at 1.1, is next due at 1.5.
    push(Entry{entry.due + std::max(entry.period, kShortestPeriod),
               0,
               std::move(entry.owner),
               entry.ownerKey,
               std::move(entry.call),
               entry.period,
               {}});
}

void Scheduler::fire(Slot& s, bool whole, double now) {
    std::size_t done = 0;
    for (; done < s.size(); ++done) {
        // Entries are sorted by due time, so the first one still in the future ends the walk.
        if (!whole && s[done].due > now) break;
        run(s[done]);
    }
    pending_ -= done;
    if (done == s.size())
        recycle(s);
    else
        s.erase(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(done));
}

void Scheduler::tick() {
    const double now = time_.time() + kDueTolerance;
    const std::int64_t limit = std::max(slotOf(now), cursor_);
    ticking_ = true;
    // Slots before the one holding `now` are due whole; beyond the wheel's reach it turns and refills.
    while (true) {
        // At most one turn of the wheel, since a further index would map onto a slot already
        // walked. From cursor 0 to limit 3000, the first round covers 0 to 2047 and the second
        // 2048 to 3000.
        const std::int64_t last = std::min(limit, cursor_ + kSlots - 1);
        for (std::int64_t index = cursor_; index <= last; ++index)
            if (!slot(index).empty()) fire(slot(index), index < limit, now);
        // At the limit the cursor stays on that slot, which may still hold work due later within
        // it.
        cursor_ = last == limit ? limit : last + 1;
        bringFarWorkInReach();
        if (last == limit) break;
    }
    ticking_ = false;
    for (Entry& entry : staged_) place(std::move(entry));
    staged_.clear();
}

}  // namespace engine
