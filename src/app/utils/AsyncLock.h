#pragma once

#include <QCoroTask>

#include <deque>
#include <functional>
#include <memory>

// A lock for asynchronous work: queued tasks run one at a time, in order of
// arrival. Not reentrant: a task that queues on its own lock runs after it.
class AsyncLock {
public:
    using Work = std::function<QCoro::Task<void>()>;
    // Queues the work and returns at once. A failure of the work is the
    // work's own to report; the next one runs all the same.
    void enqueue(Work work);
    bool isBusy() const { return m_state->running; }

private:
    struct State {
        std::deque<Work> queue;
        bool running = false;
    };
    static QCoro::Task<void> drain(std::shared_ptr<State> state);
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
