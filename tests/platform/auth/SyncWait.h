#pragma once

// Runs a task to its end in a nested event loop and rethrows its failure.
// (QCoro 0.8's waitFor() never returns when the task throws.)

#include <QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>

template <typename T>
T syncWait(QCoro::Task<T> &&task)
{
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor([](QCoro::Task<T> t, std::exception_ptr &e) -> QCoro::Task<void> {
            try {
                co_await t;
            } catch (...) {
                e = std::current_exception();
            }
        }(std::move(task), error));
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> result;
        QCoro::waitFor([](QCoro::Task<T> t, std::exception_ptr &e, std::optional<T> &r) -> QCoro::Task<void> {
            try {
                r = co_await t;
            } catch (...) {
                e = std::current_exception();
            }
        }(std::move(task), error, result));
        if (error)
            std::rethrow_exception(error);
        return std::move(*result);
    }
}
