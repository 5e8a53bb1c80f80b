/*
 * Links an awaited routine to its parent and builds the records that say when a waiting routine
 * may resume. Each wait is stamped with the frame in which it was created.
 */
#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace engine {

bool Routine::await_suspend(Handle parent) {
    handle_.promise().parent = parent;
    parent.promise().child = handle_;
    parent.promise().wait = {RoutineWait::Kind::Child, 0.0, {}, -1};
    handle_.resume();  // the child runs at once up to its first wait
    if (handle_.done()) {
        // The child ended without waiting: the links are undone, and returning false lets the
        // parent continue at once, with no frame lost.
        parent.promise().child = {};
        parent.promise().wait = {};
        return false;
    }
    return true;
}

void Routine::await_resume() {
    // Rethrowing here raises the child's exception at the parent's co_await, where the parent can
    // catch it.
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

namespace {
detail::WaitAwaiter MakeWait(RoutineWait::Kind kind, double until, std::function<bool()> predicate = {}) {
    return {{kind, until, std::move(predicate), Time::FrameCount()}};
}
}  // namespace

detail::WaitAwaiter NextFrame() { return MakeWait(RoutineWait::Kind::NextFrame, 0.0); }

detail::WaitAwaiter WaitForSeconds(float seconds) {
    // The deadline is absolute and fixed by this call, not by the co_await: 0.5 seconds asked for
    // at 12.0 ends at 12.5.
    return MakeWait(RoutineWait::Kind::ScaledTime, Time::TimeSinceStart() + static_cast<double>(seconds));
}

detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    return MakeWait(RoutineWait::Kind::RealTime, Time::RealtimeSinceStartup() + static_cast<double>(seconds));
}

detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return MakeWait(RoutineWait::Kind::Until, 0.0, std::move(predicate));
}

detail::WaitAwaiter WaitWhile(std::function<bool()> predicate) {
    return MakeWait(RoutineWait::Kind::While, 0.0, std::move(predicate));
}

}  // namespace engine
