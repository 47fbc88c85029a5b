#include "tests/support/xinput/PfXZonePicker.h"

#include <algorithm>
#include <utility>

std::vector<PfXRect> PfXButtonFaces(const PfImage& shot, PfRgba face)
{
    std::vector<PfXRect> found;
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
                auto [px, py] = pending.back();
                pending.pop_back();
                x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
                const int steps[4][2] = { { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } };
                for (const auto& s : steps) {
                    const int nx = px + s[0], ny = py + s[1];
                    if (nx < 0 || ny < 0 || nx >= shot.Width() || ny >= shot.Height() || at(nx, ny)
                        || shot.Pixel(nx, ny) != face)
                        continue;
                    at(nx, ny) = 1;
                    pending.emplace_back(nx, ny);
                }
            }
            const PfXRect b{ x0, y0, x1 - x0 + 1, y1 - y0 + 1 };
            if (b.width >= 30 && b.width <= 80 && b.height >= 16 && b.height <= 40)
                found.push_back(b);
        }
    return found;
}

int PfXInkColumns(const PfImage& shot, const PfXRect& b, PfRgba face)
{
    int columns = 0;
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
    if (picker == 0 || !input.Sync(picker, timeoutMs)) {
        error = "no zone picker answers: " + input.Error();
        return false;
    }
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
    const PfXRect ok = PfXInkColumns(picture, buttons[0], kPfXZoneButtonFace)
            < PfXInkColumns(picture, buttons[1], kPfXZoneButtonFace)
        ? buttons[0]
        : buttons[1];
    if (shot)
        input.KeepScreenshot(picker, shot);
    if (!input.Click(picker, ok.x + ok.width / 2, ok.y + ok.height / 2)
        || !input.WaitForWindowGone(kPfXZonePickerTitle, 10000)) {
        error = "OK does not close the picker: " + input.Error();
        return false;
    }
    return true;
}
