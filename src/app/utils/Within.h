#pragma once

// Waits for a task at most `ms`: its value or its error, else TimeoutError.
// The task itself runs on; what it brings after the time-out is dropped.

#include <QCoroSignal>
#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

class TimeoutError : public std::runtime_error {
public:
    explicit TimeoutError(const QString &what) : std::runtime_error((what + QStringLiteral(" timed out")).toStdString()) {}
};

class WithinRelay : public QObject {
    Q_OBJECT
signals:
    void done();
};

template <typename T>
QCoro::Task<T> within(QCoro::Task<T> task, int ms, QString what)
{
    struct Shared {
        WithinRelay relay;
        std::optional<T> value;
        std::exception_ptr error;
        bool done = false;
    };
    auto shared = std::make_shared<Shared>();
    [](QCoro::Task<T> t, std::shared_ptr<Shared> s) -> QCoro::Task<void> {
        try {
            s->value = co_await t;
        } catch (...) {
            s->error = std::current_exception();
        }
        s->done = true;
        emit s->relay.done();
    }(std::move(task), shared);
    if (!shared->done) {
        auto finished = qCoro(&shared->relay, &WithinRelay::done, std::chrono::milliseconds(ms));
        co_await finished;
    }
    if (!shared->done) throw TimeoutError(what);
    if (shared->error) std::rethrow_exception(shared->error);
    co_return std::move(*shared->value);
}
