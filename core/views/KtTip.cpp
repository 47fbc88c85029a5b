/*
 * Decides where a tip goes and when it comes and goes, and leaves timers and windows to the
 * caller. Schedule stores a request and returns the delay; when that runs out, TimerCheck weighs
 * the stored request against the pointer and the caller's visibility flags. On a Show verdict the
 * caller lays the tip out with KtTipLayout and reports its rectangle through Shown, which later
 * checks and Overlaps rely on.
 */
#include "core/views/KtTip.h"

#include <algorithm>
#include <limits>

#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"

namespace {

// Screen arithmetic in 64 bits: items may report rectangles far outside
// any monitor, the result is held to what a rectangle can hold.
int Narrow(int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool Inside(const PfRect& r, PfPoint p)
{
    // The right and bottom edges lie outside: x 10 with width 5 covers 10 to 14.
    return int64_t{p.x} >= r.x && int64_t{p.x} < int64_t{r.x} + r.width && int64_t{p.y} >= r.y &&
           int64_t{p.y} < int64_t{r.y} + r.height;
}

} // namespace

KtTipLayoutResult KtTipLayout(const KtTipLayoutInput& input)
{
    KtTipLayoutResult out;
    int64_t w = int64_t{std::max(0, input.textWidth)} + 8;
    int64_t h = int64_t{std::max(0, input.textHeight)} + 4;
    if (input.picture) {
        // A picture is held to the text's height, so 30 pixels of text give h = 34 and a side of
        // 34; a hatch sample instead raises h to at least 100.
        out.pictureSide = static_cast<int>(std::min<int64_t>(kTipPictureSide, h));
        w += out.pictureSide;
    } else if (input.hatch) {
        out.pictureSide = kTipPictureSide;
        w += kTipPictureSide;
        h = std::max<int64_t>(h, kTipPictureSide);
    }
    const PfRect& t = input.trigger;
    const int64_t left = t.x, right = int64_t{t.x} + t.width, top = t.y, bottom = int64_t{t.y} + t.height;
    int64_t x = (right + 2 * left) / 3;
    int64_t y = input.overBottomBar ? top - h - 2 : bottom + 4;
    const PfRect& m = input.monitor;
    const int64_t monRight = int64_t{m.x} + m.width, monBottom = int64_t{m.y} + m.height;
    // With the monitor's right edge at 1920, x = 1900 and w = 100 give 1816, so the tip ends at
    // 1916. One that ends exactly on the edge stays put.
    if (x + w > monRight)
        x = monRight - w - 4;
    if (y + h > monBottom)
        y = monBottom - h - 4;
    out.rect = {Narrow(x), Narrow(y), Narrow(w), Narrow(h)};
    return out;
}

PfPoint KtTipCorner(const PfRect& trigger)
{
    const int64_t left = trigger.x, right = int64_t{trigger.x} + trigger.width;
    return {Narrow((right + 2 * left) / 3), Narrow(int64_t{trigger.y} + trigger.height + 4)};
}

int KtTipDelay(int32_t setting)
{
    KtMetaReg row;
    // std::clamp needs minimum <= maximum, so without a usable row only negative delays are cut
    // off.
    if (KtIni::GetMetaByIndex(kToolTipDelay, &row) != 1 || row.minimum > row.maximum)
        return std::max(setting, 0);
    return std::clamp(setting, row.minimum, row.maximum);
}

bool KtTip::Repeats(const KtTipRequest& request) const
{
    if (request.kind != m_request.kind || request.owner != m_request.owner)
        return false;
    switch (request.kind) {
    case KtTipKind::Window: return request.item == m_request.item && request.window == m_request.window;
    case KtTipKind::Command: return request.item == m_request.item;
    // Text tips are told apart by place alone: new text for the same owner and rectangle still
    // counts as a repeat.
    case KtTipKind::Text: return request.trigger == m_request.trigger;
    case KtTipKind::None: return false;
    }
    return false;
}

std::optional<KtTipSchedule> KtTip::Schedule(const KtTipRequest& request, bool appActive, int activeCommand,
                                             int32_t delaySetting)
{
    if (!appActive || request.kind == KtTipKind::None || Repeats(request))
        return std::nullopt;
    if (request.kind == KtTipKind::Window &&
        ((activeCommand == kTipQuietCommand && (request.owner || request.window)) || !request.windowVisible))
        return std::nullopt;
    KtTipSchedule schedule;
    // Read before Hide, which clears both m_shown and m_request; the new request must therefore be
    // stored after it.
    schedule.hideFirst = m_shown;
    if (m_shown)
        Hide();
    schedule.delayMs = schedule.hideFirst ? kTipFollowDelay : KtTipDelay(delaySetting);
    m_request = request;
    return schedule;
}

KtTipCheck KtTip::TimerCheck(bool itemShown, bool mainShown, PfPoint cursor)
{
    const bool itemOk = m_request.kind != KtTipKind::Window || itemShown;
    if (m_request.kind != KtTipKind::None && itemOk && mainShown && Inside(m_request.trigger, cursor))
        return m_shown ? KtTipCheck::Keep : KtTipCheck::Show;
    // This also drops the request, so further checks answer Hide until Schedule accepts another.
    Hide();
    return KtTipCheck::Hide;
}

void KtTip::Shown(const PfRect& rect)
{
    m_shown = true;
    m_rect = rect;
}

void KtTip::Hide()
{
    m_shown = false;
    m_rect = {};
    m_request = {};
}

bool KtTip::Overlaps(const PfRect& rect) const
{
    if (!m_shown)
        return false;
    const int64_t l = std::max<int64_t>(rect.x, m_rect.x);
    const int64_t r = std::min<int64_t>(int64_t{rect.x} + rect.width, int64_t{m_rect.x} + m_rect.width);
    const int64_t t = std::max<int64_t>(rect.y, m_rect.y);
    const int64_t b = std::min<int64_t>(int64_t{rect.y} + rect.height, int64_t{m_rect.y} + m_rect.height);
    // Touching edges do not overlap, and an empty rectangle overlaps nothing.
    return l < r && t < b;
}
