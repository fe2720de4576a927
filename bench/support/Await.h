#pragma once

// Waiting for a task outside any coroutine, for a benchmark's set-up and its
// timed steps: the event loop turns until the task ends. A failure is
// printed and gives nothing (value) or false (run).

#include <QCoreApplication>
#include <QCoroTask>

#include <exception>
#include <optional>

namespace bench {

template <typename T> QCoro::Task<void> grab(QCoro::Task<T> task, std::optional<T> *out, bool *done)
{
    try {
        out->emplace(co_await task);
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
    }
    *done = true;
}
template <typename T> std::optional<T> value(QCoro::Task<T> &&task)
{
    std::optional<T> out;
    bool done = false;
    QCoro::Task<void> wrapper = grab(std::move(task), &out, &done);
    while (!done) QCoreApplication::processEvents();
    return out;
}
inline QCoro::Task<void> grabVoid(QCoro::Task<void> task, bool *ok, bool *done)
{
    try {
        co_await task;
        *ok = true;
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
    }
    *done = true;
}
inline bool run(QCoro::Task<void> &&task)
{
    bool ok = false, done = false;
    QCoro::Task<void> wrapper = grabVoid(std::move(task), &ok, &done);
    while (!done) QCoreApplication::processEvents();
    return ok;
}

} // namespace bench
