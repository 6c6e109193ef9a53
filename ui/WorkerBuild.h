// One result built on a worker thread for the main loop: the worker posts it
// through a dispatcher and never waits on the main loop. A new build, or
// Cancel, stops the one under way (through its stop token) and waits for
// its worker, so what the work reads must outlive only the build.
#pragma once

#include <glibmm/dispatcher.h>

#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <utility>

namespace orvex {

template <class T>
class WorkerBuild {
public:
    using Result = std::shared_ptr<const T>;
    // Makes the result on the worker; it may give up (any result) once a
    // stop is requested.
    using Work = std::function<Result(std::stop_token stop)>;
    using Ready = std::function<void(const Result& result)>;

    WorkerBuild()
    {
        m_finished.connect([this] { Finished(); });
    }
    ~WorkerBuild() { Cancel(); }
    WorkerBuild(const WorkerBuild&) = delete;
    WorkerBuild& operator=(const WorkerBuild&) = delete;

    // Runs `work` on a worker and calls `ready` with its result on the main
    // loop, unless cancelled first. Cancels the build under way.
    void Start(Work work, Ready ready)
    {
        Cancel();
        m_ready = std::move(ready);
        const unsigned build = m_build;
        // This object outlives the worker: Cancel joins it.
        m_worker = std::jthread([this, work = std::move(work), build](std::stop_token stop) {
            Result result = work(stop);
            if (stop.stop_requested() || !result)
                return;
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_result = std::move(result);
                m_resultBuild = build;
            }
            m_finished.emit();  // posts to the main loop; never waits on it
        });
    }

    // Drops the build under way: its `ready` is not called. Waits for the
    // worker to give up.
    void Cancel()
    {
        ++m_build;
        m_ready = nullptr;
        if (m_worker.joinable()) {
            m_worker.request_stop();
            m_worker.join();
        }
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_result.reset();
    }

    bool IsBuilding() const { return m_worker.joinable(); }

private:
    // On the main loop: takes the finished build's result.
    void Finished()
    {
        Result result;
        unsigned build = 0;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            result = std::move(m_result);
            build = m_resultBuild;
        }
        if (!result || build != m_build)
            return;  // cancelled meanwhile
        // The worker has handed over its last word and is returning.
        m_worker.join();
        ++m_build;
        const Ready ready = std::move(m_ready);
        m_ready = nullptr;
        ready(result);
    }

    unsigned m_build = 0;  // the build whose result is awaited
    Ready m_ready;
    // The worker's result, handed over under the mutex; the dispatcher
    // wakes the main loop for it.
    std::mutex m_mutex;
    Result m_result;
    unsigned m_resultBuild = 0;
    Glib::Dispatcher m_finished;
    std::jthread m_worker;  // last: joined before the rest goes
};

}  // namespace orvex
