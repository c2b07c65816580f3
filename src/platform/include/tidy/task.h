#pragma once
// Timed sequences as C++20 coroutines.
//
// A sequence is a member function returning Task that co_awaits one of the
// waits below. It does not run until a component starts it
// (Component::StartCoroutine); its first step then runs at once, inside the
// start, up to its first wait. The component owns it: destroying the
// component or its object ends it (the coroutine frame is destroyed, so locals
// are released and nothing resumes).
//
// The starter keeps the TaskHandle that the start returns, to stop the
// sequence or ask whether it still runs without naming it.

#include <cstdint>
#include <utility>

#if defined(__has_include)
#if __has_include(<coroutine>)
#include <coroutine>
namespace tidy::co {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace tidy::co
#else
#include <experimental/coroutine>
namespace tidy::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace tidy::co
#endif
#endif

namespace tidy {

// What a suspended sequence waits for.
enum class WaitKind { none, seconds, endOfFrame, nextFrame };

// The clock a timed wait or invocation counts on. The engine has two; only
// the program decides when the game clock stands still (see
// Engine::SetGameClockRunning).
enum class Clock : std::uint8_t {
    real,  // the frame clock (Time::time): runs every frame; for the interface
    game,  // play time (Time::gameTime): stands still while the program stops it
};

struct WaitRequest {
    WaitKind kind = WaitKind::none;
    double seconds = 0;
    Clock clock = Clock::real;
};

class Task {
public:
    struct promise_type {
        WaitRequest wait;
        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    // Runs the sequence up to its next wait (or its end).
    void Resume() {
        if (handle_ && !handle_.done()) handle_.resume();
    }
    const WaitRequest& Wait() const { return handle_.promise().wait; }
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

private:
    explicit Task(Handle h) : handle_(h) {}
    Handle handle_{};
};

class Component;

// One started sequence, kept by the component that started it (it points
// back at that component, so it must not outlive it). Empty when nothing
// was started through it.
class TaskHandle {
public:
    TaskHandle() = default;
    // True when a start happened through this handle (even if the
    // sequence has ended since).
    explicit operator bool() const { return serial_ != 0; }
    // Started and neither finished nor stopped.
    bool Running() const;
    // Ends the sequence at once if it still runs (its frame is destroyed,
    // nothing resumes); the handle becomes empty.
    void Stop();

private:
    friend class Component;
    TaskHandle(Component* owner, std::uint64_t serial) : owner_(owner), serial_(serial) {}
    Component* owner_ = nullptr;
    std::uint64_t serial_ = 0;
};

namespace detail {
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept { h.promise().wait = request; }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resume at the first frame that starts at least `seconds` after the wait
// began, counted on `clock`: a wait on the game clock does not advance while
// that clock stands still.
inline detail::WaitAwaiter WaitSeconds(double seconds, Clock clock) {
    return {{WaitKind::seconds, seconds, clock}};
}
// Resume after this frame has been rendered, before destruction is applied.
inline detail::WaitAwaiter WaitEndOfFrame() { return {{WaitKind::endOfFrame, 0}}; }
// Resume in the next frame's sequence phase.
inline detail::WaitAwaiter WaitNextFrame() { return {{WaitKind::nextFrame, 0}}; }

}  // namespace tidy
