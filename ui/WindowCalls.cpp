/*
 * Serves CallQueue's calls from GLib idle sources in time-limited batches, with an atomic flag
 * that keeps wake-ups from adding a source while one is pending.
 */
#include "ui/WindowCalls.h"

#include "platform/CallQueue.h"

#include <glib.h>

#include <atomic>

namespace orvex {

namespace {

constexpr int kBatchMilliseconds = 8;

std::atomic<bool> g_bServeScheduled{false};

gboolean ServeBatch(gpointer)
{
    // Cleared first: a call queued while this batch runs schedules again.
    g_bServeScheduled = false;
    if (CallQueue::Serve(kBatchMilliseconds)) {
        bool expected = false;
        // If a wake-up has already set the flag, it added its own source, so this one ends.
        if (g_bServeScheduled.compare_exchange_strong(expected, true))
            return G_SOURCE_CONTINUE;
    }
    return G_SOURCE_REMOVE;
}

}  // namespace

void ServeCallsOnMainLoop()
{
    CallQueue::BindWindowThread();
    CallQueue::SetWakeUpHook([] {
        bool expected = false;
        if (g_bServeScheduled.compare_exchange_strong(expected, true))
            g_idle_add_full(G_PRIORITY_DEFAULT, ServeBatch, nullptr, nullptr);
    });
}

}  // namespace orvex
