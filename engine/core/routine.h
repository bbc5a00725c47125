#pragma once

#include <coroutine>
#include <cstddef>
#include <functional>
#include <utility>

namespace engine {

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { kNone, kFrame, kSeconds, kUntil };
    Kind kind = Kind::kNone;
    double seconds = 0;   // as asked by the routine
    double resumeAt = 0;  // scaled clock time, filled in by the scheduler
    bool timed = false;   // resumeAt is set
    std::function<bool()> condition;
};

// A timed routine: a coroutine that runs on the main thread between frames.
//   Routine Blink() { light.SetActive(false); co_await WaitSeconds{0.2f}; ... }
class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        // The routine's own function ("Fade"), which the compiler gives the promise it
        // makes: what the dump calls a running routine.
        const char* name;
        explicit promise_type(const char* function = __builtin_FUNCTION()) : name(function) {}
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
        // Coroutine frames come from a recycling pool: starting a routine in steady
        // play does not touch the heap once the pool has warmed up.
        static void* operator new(std::size_t size);
        static void operator delete(void* pointer, std::size_t size);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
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

    Handle Release() { return std::exchange(handle_, {}); }

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
template <class Setter>
struct WaitAwaiter {
    Setter set;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) { set(handle.promise().wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resume in the next frame.
struct NextFrame {
    auto operator co_await() const {
        auto set = [](RoutineWait& w) {
            w = RoutineWait{};
            w.kind = RoutineWait::Kind::kFrame;
        };
        return detail::WaitAwaiter<decltype(set)>{set};
    }
};

// Resume once this many seconds of scaled game time have passed (stops while paused).
struct WaitSeconds {
    float seconds;
    auto operator co_await() const {
        auto set = [s = seconds](RoutineWait& w) {
            w = RoutineWait{};
            w.kind = RoutineWait::Kind::kSeconds;
            w.seconds = s;
        };
        return detail::WaitAwaiter<decltype(set)>{set};
    }
};

// Resume in the first frame in which the condition holds; tested once per frame.
struct WaitUntil {
    std::function<bool()> condition;
    auto operator co_await() const {
        auto set = [c = condition](RoutineWait& w) {
            w = RoutineWait{};
            w.kind = RoutineWait::Kind::kUntil;
            w.condition = c;
        };
        return detail::WaitAwaiter<decltype(set)>{set};
    }
};

}  // namespace engine
