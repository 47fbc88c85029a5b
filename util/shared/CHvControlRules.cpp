#include "util/shared/CHvControlRules.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

int HvBarThickness(int old, int movement, int minimum, int frameClient)
{
    const long long grown = static_cast<long long>(old) + movement;
    const long long most = static_cast<long long>(old) + std::max(0, frameClient);
    const long long thickness = std::max<long long>(std::min(grown, most), minimum);
    return static_cast<int>(std::min<long long>(thickness, std::numeric_limits<int>::max()));
}

int HvBarMovement(HvDockSide side, PfPoint start, PfPoint centre)
{
    switch (side) {
    case HvDockSide::kTop:
        return centre.y - start.y;
    case HvDockSide::kBottom:
        return start.y - centre.y;
    case HvDockSide::kLeft:
        return centre.x - start.x;
    case HvDockSide::kRight:
        return start.x - centre.x;
    case HvDockSide::kFloating:
        break;
    }
    return 0;
}

PfPoint HvBarMinimumSize(PfPoint size)
{
    // INT_MIN has no positive counterpart: it is taken as the largest int.
    auto positive = [](int v) { return v == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : std::abs(v); };
    return PfPoint{positive(size.x), positive(size.y)};
}

PfRect HvBarEdge(HvDockSide side, PfPoint size)
{
    constexpr int kEdge = 6;
    switch (side) {
    case HvDockSide::kTop:
        return PfRect{0, size.y - kEdge, size.x, kEdge};
    case HvDockSide::kBottom:
        return PfRect{0, 0, size.x, kEdge};
    case HvDockSide::kLeft:
        return PfRect{size.x - kEdge, 0, kEdge, size.y};
    case HvDockSide::kRight:
        return PfRect{0, 0, kEdge, size.y};
    case HvDockSide::kFloating:
        break;
    }
    return PfRect{};
}

bool CHvClickTracker::press()
{
    m_pressed = true;
    m_tracking = true;
    return true;
}

bool CHvClickTracker::move(bool inside)
{
    if (!m_tracking || m_pressed == inside)
        return false;
    m_pressed = inside;
    return true;
}

bool CHvClickTracker::release()
{
    const bool click = m_tracking && m_pressed;
    m_tracking = false;
    m_pressed = false;
    return click;
}

PfRect HvFlatComboButton(PfRect r)
{
    return PfRect{r.Right() - 20, r.y + 2, 18, 19};
}

std::vector<HvFaceStep> HvFlatComboFace(PfRect r, bool focused)
{
    using K = HvFaceStep::Kind;
    auto sys = [](K kind, PfRect rect, HvSysColour c) {
        HvFaceStep s;
        s.kind = kind;
        s.rect = rect;
        s.colour = c;
        return s;
    };
    auto line = [](int x0, int y0, int x1, int y1, PfColorRef rgb) {
        HvFaceStep s;
        s.kind = K::kLine;
        s.rect = PfRect{x0, y0, x1 - x0, y1 - y0};
        s.sysColour = false;
        s.rgb = rgb;
        return s;
    };
    auto sysLine = [](int x0, int y0, int x1, int y1, HvSysColour c) {
        HvFaceStep s;
        s.kind = K::kLine;
        s.rect = PfRect{x0, y0, x1 - x0, y1 - y0};
        s.colour = c;
        return s;
    };
    std::vector<HvFaceStep> steps;
    steps.push_back(sys(K::kFill, r, HvSysColour::kWindow));
    const PfColorRef grey = PfRgb(208, 204, 196);
    steps.push_back(line(r.x, r.y, r.x, r.Bottom(), grey));
    steps.push_back(line(r.x, r.y + 1, r.Right(), r.y + 1, grey));
    HvSysColour text = HvSysColour::kWindowText;
    if (focused) {
        const PfRect field{r.x + 3, r.y + 3, r.width - 23, r.height - 6};
        steps.push_back(sys(K::kFill, field, HvSysColour::kHighlight));
        steps.push_back(sys(K::kFocus, field, HvSysColour::kHighlight));
        text = HvSysColour::kHighlightText;
    }
    steps.push_back(sys(K::kText, PfRect{r.x + 4, r.y + 1, r.width - 28, r.height - 1}, text));
    const PfRect b = HvFlatComboButton(r);
    steps.push_back(sys(K::kFill, b, HvSysColour::kButtonFace));
    steps.push_back(sys(K::kArrowBitmap, b, HvSysColour::kButtonFace));
    // Raised with double lines: light along the top and left, shadow along
    // the bottom and right.
    const int l = b.x, t = b.y, rr = b.Right(), bb = b.Bottom();
    steps.push_back(sysLine(l, t, rr, t, HvSysColour::kButtonHighlight));
    steps.push_back(sysLine(l, t + 1, rr, t + 1, HvSysColour::kButtonHighlight));
    steps.push_back(sysLine(l, t, l, bb, HvSysColour::kButtonHighlight));
    steps.push_back(sysLine(l + 1, t, l + 1, bb, HvSysColour::kButtonHighlight));
    steps.push_back(sysLine(l + 1, bb - 1, rr, bb - 1, HvSysColour::kButtonShadow));
    steps.push_back(sysLine(l + 2, bb - 2, rr, bb - 2, HvSysColour::kButtonShadow));
    steps.push_back(sysLine(rr - 1, t + 1, rr - 1, bb, HvSysColour::kButtonShadow));
    steps.push_back(sysLine(rr - 2, t + 2, rr - 2, bb, HvSysColour::kButtonShadow));
    return steps;
}

PfPoint HvThumbnailDragPlace(PfPoint cursor, PfPoint imageSize, PfPoint hotspot)
{
    return PfPoint{cursor.x - imageSize.x / 2 + hotspot.x, cursor.y - imageSize.y + hotspot.y};
}

std::string HvItemText(const std::vector<std::string>& texts, int item)
{
    return item >= 0 && item < static_cast<int>(texts.size()) ? texts[static_cast<size_t>(item)] : std::string();
}
