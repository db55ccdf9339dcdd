#pragma once
// A command of the simulated CAD is a coroutine: it asks its prompts one after the other with
// co_await and is resumed by the next answer, typed or picked. Cancelling a command destroys
// its frame, so whatever a command holds is released on every path. A task may await another
// (object selection inside a command); the awaiting one resumes when the awaited one ends.

#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace zole {

template <typename T>
class CadTask;

namespace detail {

// At its end a task goes on with the task that awaited it, if any.
struct ToContinuation {
  bool await_ready() noexcept { return false; }
  template <typename P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept {
    const std::coroutine_handle<> next = self.promise().continuation;
    return next ? next : std::noop_coroutine();
  }
  void await_resume() noexcept {}
};

struct CadPromiseBase {
  std::coroutine_handle<> continuation;
  std::exception_ptr failure;

  std::suspend_always initial_suspend() noexcept { return {}; }
  ToContinuation final_suspend() noexcept { return {}; }
  void unhandled_exception() { failure = std::current_exception(); }
};

template <typename T>
struct CadPromise : CadPromiseBase {
  std::optional<T> value;
  CadTask<T> get_return_object();
  void return_value(T v) { value = std::move(v); }
};

template <>
struct CadPromise<void> : CadPromiseBase {
  CadTask<void> get_return_object();
  void return_void() {}
};

}  // namespace detail

template <typename T = void>
class [[nodiscard]] CadTask {
 public:
  using promise_type = detail::CadPromise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  CadTask() = default;
  explicit CadTask(Handle h) : handle_(h) {}
  CadTask(CadTask&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  CadTask& operator=(CadTask&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  CadTask(const CadTask&) = delete;
  CadTask& operator=(const CadTask&) = delete;
  ~CadTask() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return handle_ && handle_.done(); }
  // Runs a top-level task until its first prompt (or its end).
  void Start() { handle_.resume(); }
  // Rethrows what the task threw (its frame has ended then).
  void RethrowFailure() const {
    if (handle_ && handle_.promise().failure) std::rethrow_exception(handle_.promise().failure);
  }
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

  // Awaiting a task runs it; the awaiting task goes on when it ends.
  bool await_ready() const noexcept { return false; }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
    handle_.promise().continuation = awaiting;
    return handle_;
  }
  T await_resume() {
    RethrowFailure();
    if constexpr (!std::is_void_v<T>) return std::move(*handle_.promise().value);
  }

 private:
  Handle handle_;
};

namespace detail {

template <typename T>
CadTask<T> CadPromise<T>::get_return_object() {
  return CadTask<T>(std::coroutine_handle<CadPromise<T>>::from_promise(*this));
}

inline CadTask<void> CadPromise<void>::get_return_object() {
  return CadTask<void>(std::coroutine_handle<CadPromise<void>>::from_promise(*this));
}

}  // namespace detail

}  // namespace zole
