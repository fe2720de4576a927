#pragma once

#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <QCoroTask>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

// Waits for a task at most `ms` milliseconds. The task goes on after a
// time-out and its result is then dropped. A task that fails in time rethrows.
//   within(Task<T>)    -> std::optional<T>, none after a time-out
//   within(Task<void>) -> bool, false after a time-out
namespace bounded_detail {
template <typename T>
struct State {
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr error;
    bool finished = false;
    std::coroutine_handle<> waiter;
    QObject context;
    void wake(bool queued)
    {
        auto h = std::exchange(waiter, {});
        if (!h) return;
        if (queued) QMetaObject::invokeMethod(&context, [h] { h.resume(); }, Qt::QueuedConnection);
        else h.resume();
    }
};
template <typename T>
struct Wait {
    State<T> *state;
    bool await_ready() const noexcept { return state->finished; }
    void await_suspend(std::coroutine_handle<> h) noexcept { state->waiter = h; }
    void await_resume() const noexcept {}
};
} // namespace bounded_detail

template <typename T>
auto within(QCoro::Task<T> task, int ms)
    -> QCoro::Task<std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>>
{
    using State = bounded_detail::State<T>;
    auto state = std::make_shared<State>();
    [](QCoro::Task<T> t, std::shared_ptr<State> s) -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await t;
                s->value = true;
            } else {
                s->value.emplace(co_await t);
            }
        } catch (...) {
            s->error = std::current_exception();
        }
        s->finished = true;
        s->wake(true);
    }(std::move(task), state);
    if (!state->finished) {
        State *raw = state.get();
        QTimer::singleShot(ms, &raw->context, [raw] { raw->wake(false); });
        bounded_detail::Wait<T> wait{raw};
        co_await wait;
    }
    if (!state->finished) co_return {};
    if (state->error) std::rethrow_exception(state->error);
    co_return state->value;
}
