#pragma once
// Waits of the window tests on the image editor's menus and windows: a menu
// that came up and stands drawn, a key given to an open menu and its answer
// seen, a window that has drawn what it was about to. Each says in words
// what did not happen. They use only the input connection given, so a
// thread of a test may use them on a connection of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/PfImage.h"
#include "tests/support/xinput/PfXInput.h"

// The popups shown as large as a menu of one row, bottom first: a small tip
// is none, nor is the toolkit's small window off the screen.
inline std::vector<PfXWindow> PictavoMenus(PfXInput& input)
{
    std::vector<PfXWindow> menus;
    for (PfXWindow w : input.TopLevels()) {
        if (!input.IsPopup(w))
            continue;
        const PfXRect r = input.Geometry(w);
        if (r.width >= 40 && r.height >= 20 && r.x >= 0 && r.y >= 0)
            menus.push_back(w);
    }
    return menus;
}

// Whether a popup as large as a menu of one row shows that was not among
// the windows before: a tip that was up before the click and closes with it
// is no menu, nor is the toolkit's small window off the screen.
inline bool PictavoMenuCameUp(PfXInput& input, const std::vector<PfXWindow>& before)
{
    for (PfXWindow w : PictavoMenus(input))
        if (std::find(before.begin(), before.end(), w) == before.end())
            return true;
    return false;
}

// Waits until window shows the same before and after a round trip through
// its program's loop: what the program was about to draw is drawn. The
// picture in shot.
inline ::testing::AssertionResult PictavoStill(PfXInput& input, PfXWindow window, PfImage& shot,
                                               int timeoutMs = 30000)
{
    std::string why = "the window is not on the screen";
    const bool still = input.WaitFor([&] {
        const PfImage was = input.Capture(window);
        if (was.IsEmpty())
            return false;
        if (!input.Sync(window)) {
            why = input.Error();
            return false;
        }
        shot = input.Capture(window);
        why = "its picture keeps changing";
        return shot == was;
    }, timeoutMs);
    if (!still)
        return ::testing::AssertionFailure() << "the window did not stand still: " << why;
    return ::testing::AssertionSuccess();
}

// Waits until an open menu stands in its place, drawn: more than the one
// colour of an empty popup, at the same place and with the same picture
// before and after a round trip through its program's loop (the toolkit
// may still move a menu it has shown), so that a click on a row lands
// where its picture shows it and a key is not undone by the rows moving
// under the pointer.
inline ::testing::AssertionResult PictavoMenuSettled(PfXInput& input, PfXWindow menu, int timeoutMs = 20000)
{
    std::string why;
    const bool settled = input.WaitFor([&] {
        const PfXRect at = input.Geometry(menu);
        const PfImage shot = input.Capture(menu);
        if (shot.IsEmpty()) {
            why = "it is not on the screen";
            return false;
        }
        if (!input.Sync(menu)) {
            why = input.Error();
            return false;
        }
        const PfXRect now = input.Geometry(menu);
        if (now.x != at.x || now.y != at.y || now.width != at.width || now.height != at.height ||
            input.Capture(menu) != shot) {
            why = "it keeps moving or changing";
            return false;
        }
        why = "it shows no rows";
        for (int y = 0; y < shot.Height(); ++y)
            for (int x = 0; x < shot.Width(); ++x)
                if (shot.Pixel(x, y) != shot.Pixel(0, 0))
                    return true;
        return false;
    }, timeoutMs);
    if (!settled)
        return ::testing::AssertionFailure() << "the menu did not come to rest drawn: " << why;
    return ::testing::AssertionSuccess();
}

// Waits until a menu that was not among the windows before has come up and
// shows its rows, and window's program has read every input given so far,
// so that the next key reaches the menu and its answer can be seen.
inline ::testing::AssertionResult PictavoMenuReady(PfXInput& input, PfXWindow window,
                                                   const std::vector<PfXWindow>& before)
{
    if (!input.WaitFor([&] { return PictavoMenuCameUp(input, before); }, 20000))
        return ::testing::AssertionFailure() << "no menu came up";
    if (!input.Sync(window))
        return ::testing::AssertionFailure() << "the program did not answer with its menu up: " << input.Error();
    const std::vector<PfXWindow> menus = PictavoMenus(input);
    if (menus.empty())
        return ::testing::AssertionFailure() << "the menu that came up went again";
    return PictavoMenuSettled(input, menus.back());
}

// Drops a menu of window's menu bar by its key ("Alt+F") and waits until it
// shows, ready for the next key.
inline ::testing::AssertionResult PictavoDropMenuByKey(PfXInput& input, PfXWindow window, const std::string& chord)
{
    const std::vector<PfXWindow> before = PictavoMenus(input);
    if (!input.Key(chord))
        return ::testing::AssertionFailure() << input.Error();
    return PictavoMenuReady(input, window, before) << " (after " << chord << ")";
}

// One key given to the open menus, waited for until they show its answer:
// the highlight moved (the top menu's picture changed), a submenu opened,
// or the menus closed on a chosen row; then window's program has done what
// the row asked.
inline ::testing::AssertionResult PictavoMenuKey(PfXInput& input, PfXWindow window, const std::string& key)
{
    const std::vector<PfXWindow> menus = PictavoMenus(input);
    if (menus.empty()) {
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        failure << "no menu is open for the key " << key << "; the popups:";
        for (PfXWindow w : input.TopLevels())
            if (input.IsPopup(w)) {
                const PfXRect r = input.Geometry(w);
                failure << " " << r.width << "x" << r.height << " at " << r.x << "," << r.y;
            }
        return failure;
    }
    const PfImage was = input.Capture(menus.back());
    if (!input.Key(key))
        return ::testing::AssertionFailure() << input.Error();
    if (!input.WaitFor([&] { return PictavoMenus(input) != menus || input.Capture(menus.back()) != was; }, 30000))
        return ::testing::AssertionFailure() << "the menu showed no answer to the key " << key;
    // The answer whole: the menus shown, and the top one's picture, the
    // same before and after a round trip through the program's loop (a
    // submenu has come and shows its first row lit; every menu a chosen row
    // closes has gone).
    std::string why;
    const bool whole = input.WaitFor([&] {
        const std::vector<PfXWindow> shown = PictavoMenus(input);
        const PfImage top = shown.empty() ? PfImage() : input.Capture(shown.back());
        if (!input.Sync(window)) {
            why = input.Error();
            return false;
        }
        why = "the menus keep changing";
        const std::vector<PfXWindow> after = PictavoMenus(input);
        return after == shown && (after.empty() || input.Capture(after.back()) == top);
    }, 30000);
    if (!whole)
        return ::testing::AssertionFailure() << "after the key " << key << " the menus did not come to rest: " << why;
    return ::testing::AssertionSuccess();
}
