#pragma once
// Routines: work spread over frames, written as C++20 coroutines.
//
//   Routine Blink(Light* light) {            // a member or free function,
//       for (;;) {                           // never a capturing lambda: its
//           co_await WaitForSeconds(0.5f);   // captures die at the first wait
//           light->Toggle();
//       }
//   }
//   handle = StartRoutine(Blink(light));
//
// A routine runs at once up to its first wait; after that the world resumes it
// after the frame's Update when its wait is over. Awaiting another Routine runs
// that one as a child and resumes when it ends. A routine belongs to the
// component that started it and ends when that component is destroyed or its
// object is deactivated. Code after a wait should re-check objects it holds
// (through Ref). An exception that escapes a routine ends it and is logged.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct RoutineWait {
    enum class Kind { Ready, NextFrame, ScaledTime, RealTime, Until, While, Child };
    Kind kind = Kind::Ready;
    double until = 0.0;
    std::function<bool()> predicate;
    std::int64_t frame = -1;  // the frame in which the wait began: never over in that frame
};

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> child;
        std::coroutine_handle<promise_type> parent;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    [[nodiscard]] bool Valid() const { return static_cast<bool>(handle_); }
    [[nodiscard]] bool Done() const { return !handle_ || handle_.done(); }
    Handle Release() { return std::exchange(handle_, {}); }

    // co_await on a child routine.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    bool await_suspend(Handle parent);
    void await_resume();

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Identifies a started routine; empty when none.
struct RoutineHandle {
    std::uint64_t id = 0;
    [[nodiscard]] bool Valid() const { return id != 0; }
    explicit operator bool() const { return id != 0; }
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the next frame.
detail::WaitAwaiter NextFrame();
// Resumes once this many seconds of scaled game time have passed (never while the time scale is 0).
detail::WaitAwaiter WaitForSeconds(float seconds);
// Resumes once this many seconds of real time have passed.
detail::WaitAwaiter WaitForSecondsRealtime(float seconds);
// Resumes in the first frame in which the predicate holds (checked once per frame).
// GCC 12 destroys a lambda written inside a co_await expression twice: capture
// only plain pointers or references there, or name the wait first
// (auto wait = WaitUntil([owned] {...}); co_await wait;).
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate);
// Resumes in the first frame in which the predicate no longer holds.
detail::WaitAwaiter WaitWhile(std::function<bool()> predicate);

}  // namespace engine
