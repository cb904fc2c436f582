#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

#include "platform/core/Time.h"

namespace engine {

class Scheduler;

// Suspends a timed sequence for this many seconds of the chosen clock:
// `co_await WaitSeconds{0.2f, Clock::Unscaled}` goes on while the game is paused.
struct WaitSeconds {
    float seconds;
    Clock clock = Clock::Scaled;
};

// A timed sequence written as a coroutine. It runs at once up to its first wait;
// the scheduler owns it from then on and drops it when its component dies.
class Task {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        std::weak_ptr<const void> owner;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // Kept for whoever resumed the sequence, so a failure inside one reaches the run's error report.
        void unhandled_exception() { failure = std::current_exception(); }
        std::exception_ptr failure;

        struct Wait {
            WaitSeconds wait;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> handle);
            void await_resume() const noexcept {}
        };
        Wait await_transform(WaitSeconds wait) { return Wait{wait}; }
    };

    Task() = default;
    explicit Task(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    std::coroutine_handle<promise_type> handle() const { return handle_; }
    std::coroutine_handle<promise_type> release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    std::coroutine_handle<promise_type> handle_;
};

}  // namespace engine
