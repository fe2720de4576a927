/*
 * Runs queued coroutine jobs one after another. enqueue appends a job and starts drain when none
 * is running; drain awaits each job in turn, swallows its exceptions, and clears running once the
 * queue is empty.
 */
#include "utils/AsyncLock.h"

void AsyncLock::enqueue(Work work)
{
    m_state->queue.push_back(std::move(work));
    if (!m_state->running) drain(m_state);
}

QCoro::Task<void> AsyncLock::drain(std::shared_ptr<State> state)
{
    state->running = true;
    while (!state->queue.empty()) {
        Work work = std::move(state->queue.front());
        state->queue.pop_front();
        try {
            auto task = work();
            co_await task;
        } catch (...) {
        }
    }
    state->running = false;
}
