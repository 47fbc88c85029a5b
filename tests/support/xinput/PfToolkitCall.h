#pragma once
// For window tests whose person at the keyboard is a second thread: runs a
// function on the toolkit's thread (GLib's main context, whichever loop runs
// there, the main loop or a modal dialog's own) and gives its answer. The
// programs under test are GTK programs; the including test links GLib.
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>

#include <glib.h>

// The answer of fn, run on the toolkit's thread; nothing when the toolkit
// did not run it within timeoutMs or loopEnded was set meanwhile.
template <class T>
std::optional<T> PfOnToolkit(std::function<T()> fn, const std::atomic<bool>& loopEnded, int timeoutMs = 10000)
{
    using Task = std::packaged_task<T()>;
    auto task = std::make_shared<Task>(std::move(fn));
    std::future<T> answer = task->get_future();
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer p) -> gboolean {
            (**static_cast<std::shared_ptr<Task>*>(p))();
            return G_SOURCE_REMOVE;
        },
        new std::shared_ptr<Task>(task), [](gpointer p) { delete static_cast<std::shared_ptr<Task>*>(p); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (answer.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        if (loopEnded || std::chrono::steady_clock::now() > deadline)
            return std::nullopt;
    }
    return answer.get();
}
