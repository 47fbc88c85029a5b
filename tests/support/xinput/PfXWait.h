#pragma once
// Waits a window test shares on what the screen shows: a window drawn whole,
// a menu that a key or a click brought up.
#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/PfImage.h"
#include "tests/support/xinput/PfXInput.h"

// Waits until the picture of shown holds still across round trips through
// the program of window program (shown itself when 0) for three ticks of the
// toolkit's frame clock (60 a second): the toolkit paints on those ticks,
// after the events that asked for the paint have been read, so a picture
// taken right after a Sync may still be the one before. shown may be the
// root, for a menu over the window. False with the input's error when the
// picture kept changing for timeoutMs.
inline bool PfXWaitDrawn(PfXInput& x, PfXWindow shown, PfXWindow program = 0, int timeoutMs = 30000)
{
    constexpr auto kFrames = std::chrono::milliseconds(50);
    if (!program)
        program = shown;
    PfImage last;
    auto since = std::chrono::steady_clock::now();
    bool answered = true;
    const bool still = x.WaitFor([&] {
        answered = x.Sync(program, timeoutMs);
        if (!answered)
            return true;
        PfImage now = x.Capture(shown);
        const auto at = std::chrono::steady_clock::now();
        if (now.IsEmpty() || !(now == last)) {
            last = std::move(now);
            since = at;
            return false;
        }
        return at - since >= kFrames;
    }, timeoutMs);
    return answered && still;
}

// The popup (a menu) that came up on the screen since the windows before
// were taken (x.TopLevels()), the top-most of them, once it is mapped; 0
// when none came within timeoutMs. The toolkit first maps a small window off
// the screen to take the pointer and keys while it opens a menu: a popup
// counts once it lies on the screen and is bigger than a few pixels.
inline PfXWindow PfXWaitForPopup(PfXInput& x, const std::vector<PfXWindow>& before, int timeoutMs = 20000)
{
    PfXWindow popup = 0;
    x.WaitFor([&] {
        for (PfXWindow w : x.TopLevels()) {
            if (std::find(before.begin(), before.end(), w) != before.end() || !x.IsPopup(w) || !x.IsMapped(w))
                continue;
            const PfXRect r = x.Geometry(w);
            if (r.x >= 0 && r.y >= 0 && r.width > 20 && r.height > 20)
                popup = w;
        }
        return popup != 0;
    }, timeoutMs);
    return popup;
}

// Waits until window is off the screen (unmapped or destroyed), as a menu
// goes once its row is chosen; false when it is still shown after timeoutMs.
inline bool PfXWaitOff(PfXInput& x, PfXWindow window, int timeoutMs = 20000)
{
    return x.WaitFor([&] { return !x.IsMapped(window); }, timeoutMs);
}
