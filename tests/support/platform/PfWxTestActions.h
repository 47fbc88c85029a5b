#pragma once
// One user action run by a real event loop of the toolkit, for the tests of a
// window bridge that ends the user's actions when the loop goes idle.
#include <cstdint>
#include <functional>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include "platform/PfUi.h"

// The count of user actions while one handler runs, after it yields, and
// after the loop has then waited idle for a moment.
struct PfWxActionCounts {
    uint64_t inAction = 0;
    uint64_t afterYield = 0;
    uint64_t afterWait = 0;
};

// Runs a loop whose first handler counts, calls yield (the bridge's way to
// handle waiting events inside an action), counts again and lets the loop
// wait idle before it ends.
inline PfWxActionCounts PfWxRunOneAction(const std::function<void()>& yield)
{
    PfWxActionCounts counts;
    wxGUIEventLoop loop;
    wxTimer wait;
    wait.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        counts.afterWait = PfUserActionCount();
        loop.Exit();
    });
    wxTheApp->CallAfter([&] {
        counts.inAction = PfUserActionCount();
        yield();
        counts.afterYield = PfUserActionCount();
        wait.StartOnce(50);
    });
    loop.Run();
    return counts;
}
