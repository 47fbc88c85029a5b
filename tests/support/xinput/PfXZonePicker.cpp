/*
 * Drives the climate-zone picker through PfXInput as a person would, and judges how a box is
 * stacked over its owner. The two pushbuttons are found by flood-filling a capture for their exact
 * face colour and told apart by how many pixel columns their words cover. Both picker functions go
 * through the same stages: wait until the window answers and is uncovered, capture until two
 * buttons show, then click OK until the picker has gone. The functions that return bool give the
 * reason in a string when they fail, and leave that string untouched when they succeed.
 */
#include "tests/support/xinput/PfXZonePicker.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

std::vector<PfXRect> PfXButtonFaces(const PfImage& shot, PfRgba face)
{
    std::vector<PfXRect> found;
    // One mark per pixel, row by row, shared by the scan and the fills, so a pixel belongs to one
    // area at most.
    std::vector<char> seen(static_cast<size_t>(shot.Width()) * shot.Height(), 0);
    auto at = [&](int x, int y) -> char& { return seen[static_cast<size_t>(y) * shot.Width() + x]; };
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x) {
            if (at(x, y) || shot.Pixel(x, y) != face)
                continue;
            int x0 = x, y0 = y, x1 = x, y1 = y;
            std::vector<std::pair<int, int>> pending{ { x, y } };
            at(x, y) = 1;
            while (!pending.empty()) {
                // The fill keeps its own stack instead of recursing, so a large area of the face
                // colour cannot exhaust the call stack.
                auto [px, py] = pending.back();
                pending.pop_back();
                x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
                const int steps[4][2] = { { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } };
                for (const auto& s : steps) {
                    const int nx = px + s[0], ny = py + s[1];
                    // The bounds are tested first: at and Pixel must not be asked about a place
                    // outside the picture.
                    if (nx < 0 || ny < 0 || nx >= shot.Width() || ny >= shot.Height() || at(nx, ny)
                        || shot.Pixel(nx, ny) != face)
                        continue;
                    // Marked when queued rather than when taken off, so a pixel reached from two
                    // neighbours is queued once.
                    at(nx, ny) = 1;
                    pending.emplace_back(nx, ny);
                }
            }
            // x1 and y1 are inside the area, hence the + 1: columns 10 to 59 make a width of 50.
            const PfXRect b{ x0, y0, x1 - x0 + 1, y1 - y0 + 1 };
            // Smaller patches of the same colour, such as the inside of an O, are areas of their
            // own and are dropped here.
            if (b.width >= 30 && b.width <= 80 && b.height >= 16 && b.height <= 40)
                found.push_back(b);
        }
    // The order is that of each area's first pixel, top row first, so it does not say which button
    // is which.
    return found;
}

int PfXInkColumns(const PfImage& shot, const PfXRect& b, PfRgba face)
{
    int columns = 0;
    // Two pixels on each side are left out, so the button's rim does not count as ink: a face at x
    // 10, 50 wide, is read from 12 to 57.
    for (int x = b.x + 2; x < b.x + b.width - 2; ++x)
        for (int y = b.y + 2; y < b.y + b.height - 2; ++y)
            if (shot.Pixel(x, y) != face) {
                ++columns;
                break;
            }
    return columns;
}

bool PfXPassZonePicker(PfXInput& input, int timeoutMs, const char* shot, std::string& error)
{
    const PfXWindow picker = input.WaitForWindow(kPfXZonePickerTitle, timeoutMs);
    if (picker == 0 || !input.Sync(picker, timeoutMs) || !input.WaitUncovered(picker, timeoutMs)) {
        error = "no zone picker answers: " + input.Error();
        return false;
    }
    std::vector<PfXRect> buttons;
    PfImage picture;
    // picture and buttons keep the values of the last try, which the comparison and the error text
    // below rely on.
    if (!input.WaitFor([&] {
            picture = input.Capture(picker);
            buttons = PfXButtonFaces(picture, kPfXZoneButtonFace);
            return buttons.size() == 2;
        }, 20000)) {
        error = "the picker shows " + std::to_string(buttons.size()) + " buttons";
        return false;
    }
    // Fewer inked columns means the shorter word, OK; on a tie the second button is taken.
    const PfXRect ok = PfXInkColumns(picture, buttons[0], kPfXZoneButtonFace)
            < PfXInkColumns(picture, buttons[1], kPfXZoneButtonFace)
        ? buttons[0]
        : buttons[1];
    if (shot)
        input.KeepScreenshot(picker, shot);
    // The point comes from the capture of the picker, so it is relative to that window: a button
    // at x 100, 50 wide, is clicked at 125.
    if (!input.ClickUntil(picker, [&](const PfXRect&) { return PfXPoint{ ok.x + ok.width / 2, ok.y + ok.height / 2 }; },
            [&] { return input.WaitForWindowGone(kPfXZonePickerTitle, 10000); })) {
        error = "OK does not close the picker: " + input.Error();
        return false;
    }
    return true;
}

bool PfXStandsOver(PfXInput& input, PfXWindow box, PfXWindow owner, int tolerance, std::string& why)
{
    // The windows the window manager stacks, bottom first: popups of its own
    // and of the programs (menus, tips) lie outside its order.
    std::vector<PfXWindow> stack;
    for (PfXWindow w : input.TopLevels())
        if (input.IsManaged(w))
            stack.push_back(w);
    // Places in the bottom-first stack serve as heights: the later iterator is the higher window.
    const auto boxAt = std::find(stack.begin(), stack.end(), box);
    const auto ownerAt = std::find(stack.begin(), stack.end(), owner);
    if (boxAt == stack.end() || ownerAt == stack.end()) {
        why = "the box or its owner is not on the screen";
        return false;
    }
    if (boxAt < ownerAt) {
        why = "the box lies beneath its owner";
        return false;
    }
    // Only the last place will do; the message names the top-most window, which need not be the
    // one directly above the box.
    if (boxAt + 1 != stack.end()) {
        why = "the window \"" + input.Title(stack.back()) + "\" lies over the box";
        return false;
    }
    if (input.TransientFor(box) != owner) {
        why = "the box's WM_TRANSIENT_FOR names " + std::to_string(input.TransientFor(box)) + ", not its owner "
            + std::to_string(owner);
        return false;
    }
    if (input.ActiveWindow() != box) {
        why = "the active window is \"" + input.Title(input.ActiveWindow()) + "\", not the box";
        return false;
    }
    // Centres in whole pixels: a box at x 300, 200 wide, over an owner at 10, 800 wide, gives 400
    // - 410 = -10, which a tolerance of 10 still accepts.
    const PfXRect b = input.Geometry(box), o = input.Geometry(owner);
    const int dx = (b.x + b.width / 2) - (o.x + o.width / 2), dy = (b.y + b.height / 2) - (o.y + o.height / 2);
    if (std::abs(dx) > tolerance || std::abs(dy) > tolerance) {
        why = "the box's centre lies " + std::to_string(dx) + ", " + std::to_string(dy) + " pixels off its owner's";
        return false;
    }
    return true;
}

bool PfXChooseZonesAndPass(PfXInput& input, PfXWindow picker, int timeoutMs, std::string& error)
{
    if (!input.Sync(picker, timeoutMs) || !input.WaitUncovered(picker, timeoutMs)) {
        error = "the picker does not answer: " + input.Error();
        return false;
    }
    // The boxes show once the picker has painted: its buttons are then there.
    std::vector<PfXRect> buttons;
    PfImage picture;
    if (!input.WaitFor([&] {
            picture = input.Capture(picker);
            buttons = PfXButtonFaces(picture, kPfXZoneButtonFace);
            return buttons.size() == 2;
        }, 20000)) {
        error = "the picker shows " + std::to_string(buttons.size()) + " buttons";
        return false;
    }
    const PfXRect& zone = kPfXZone1Box;
    // The click lands at (19, 355), the middle of the box. The changed caption shows that the
    // picker has taken the click before OK is pressed.
    if (!input.Click(picker, zone.x + zone.width / 2, zone.y + zone.height / 2)
        || !input.WaitFor([&] { return input.Title(picker) == kPfXZonePickerTitleWithoutZone1; }, 10000)) {
        error = "a click on zone 1 leaves the caption \"" + input.Title(picker) + "\"";
        return false;
    }
    // Uses the picture from before the click on zone 1, so the buttons must not move when a zone
    // is switched.
    const PfXRect ok = PfXInkColumns(picture, buttons[0], kPfXZoneButtonFace)
            < PfXInkColumns(picture, buttons[1], kPfXZoneButtonFace)
        ? buttons[0]
        : buttons[1];
    // The caption is no longer that of a first start, so the end is seen by the window itself
    // being unmapped, not by its title.
    if (!input.ClickUntil(picker, [&](const PfXRect&) { return PfXPoint{ ok.x + ok.width / 2, ok.y + ok.height / 2 }; },
            [&] { return input.WaitFor([&] { return !input.IsMapped(picker); }, 10000); })) {
        error = "OK does not close the picker: " + input.Error();
        return false;
    }
    return true;
}
