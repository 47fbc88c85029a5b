// Placement of the frames.
#include "core/views/KtFramePlacement.h"

#include <charconv>
#include <climits>

namespace {

// Four 11-character integers with blanks around them never need more.
constexpr size_t kMaxRectangleText = 128;

// The box sums run in 64 bits and are clamped at the end, so a coordinate near the int limit stops
// there instead of overflowing.
int32_t Clamp32(int64_t value)
{
    return static_cast<int32_t>(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

KtFrameBox KtSdiChildBox(const KtRect& client, const KtFrameMetrics& m)
{
    // With the default metrics, a client of 0 0 800 600 gives x -5, y -24, width 810 and height
    // 629.
    const int64_t width = int64_t(client.right) - client.left;
    const int64_t height = int64_t(client.bottom) - client.top;
    return KtFrameBox{ Clamp32(int64_t(client.left) - m.edgeWidth - 3),
        Clamp32(int64_t(client.top) - m.captionHeight - 5), Clamp32(width + 2 * m.edgeWidth + 6),
        Clamp32(height + 2 * m.edgeHeight + m.captionHeight + 6) };
}

KtFrameBox KtCascadeChildBox(const KtRect& client, KtCascade& cascade, const KtChildPlacementState& state,
    const KtFrameMetrics& m)
{
    const int64_t width = int64_t(client.right) - 5 - client.left;
    const int64_t height = int64_t(client.bottom) - 5 - client.top;
    // A creation with a context reuses the last offset unchanged; without one, having no active
    // window restarts the cascade.
    if (!state.hasContext) {
        if (!state.hasActive) {
            cascade.offset = kCascadeStart;
        } else {
            // By default a step is 19 / 2 = 9: 5, 14, 23. In an 800 by 600 client 446 is the last
            // offset kept, since 455 leaves 595 - 455 = 140 in height, below 19 + 8 * 16 = 147,
            // and returns to 5.
            cascade.offset += m.captionHeight / 2;
            if (width - cascade.offset < 8 * m.vScrollWidth
                || height - cascade.offset < m.menuHeight + 8 * m.hScrollHeight)
                cascade.offset = kCascadeStart;
        }
    }
    KtFrameBox box{ Clamp32(int64_t(client.left) + cascade.offset), Clamp32(int64_t(client.top) + cascade.offset),
        Clamp32(width - cascade.offset), Clamp32(height - cascade.offset) };
    if (state.hasActive && state.activeMaximized) {
        box.width = Clamp32(int64_t(box.width) - 2 * m.edgeWidth);
        box.height = Clamp32(int64_t(box.height) - 2 * m.edgeHeight);
    }
    return box;
}

KtFrameBox KtChildMinTrackSize(const KtFrameMetrics& m)
{
    // By default 128 by 147; the position is unused and stays 0.
    return KtFrameBox{ 0, 0, 8 * m.vScrollWidth, m.menuHeight + 8 * m.hScrollHeight };
}

KtFrameBox KtMainMinTrackSize(const KtFrameMetrics& m)
{
    return KtFrameBox{ 0, 0, 15 * m.vScrollWidth, 15 * m.hScrollHeight };
}

std::optional<KtRect> KtParseAppRectangle(std::string_view text)
{
    if (text.size() > kMaxRectangleText)
        return std::nullopt;
    int32_t values[4] = {};
    size_t at = 0;
    for (int n = 0; n < 4; ++n) {
        while (at < text.size() && IsBlank(text[at]))
            ++at;
        // Integers are separated: "1020 30 40" is three, never "10" "20".
        if (n > 0 && !IsBlank(text[at - 1]))
            return std::nullopt;
        const char* first = text.data() + at;
        const char* last = text.data() + text.size();
        // A number beyond 32 bits, a plus sign or the end of the text fails here, so fewer than
        // four integers are refused.
        const auto [end, error] = std::from_chars(first, last, values[n]);
        if (error != std::errc() || end == first)
            return std::nullopt;
        at = static_cast<size_t>(end - text.data());
    }
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    if (at != text.size())
        return std::nullopt;
    return KtRect{ values[0], values[1], values[2], values[3] };
}

KtMainPlacement KtMainFramePlacement(bool maximized, std::string_view stored)
{
    if (maximized)
        return { KtMainPlacement::Kind::Maximized, {} };
    const std::optional<KtRect> rect = KtParseAppRectangle(stored.empty() ? std::string_view("10 10 400 400") : stored);
    if (!rect)
        return {};
    // The text holds edges, not a size: "10 10 400 400" becomes a box 390 by 390. The difference
    // is taken in 64 bits because edges of opposite sign can lie further apart than an int holds.
    const int64_t width = int64_t(rect->right) - rect->left;
    const int64_t height = int64_t(rect->bottom) - rect->top;
    if (width <= 10 || height <= 10 || width > INT32_MAX || height > INT32_MAX)
        return {};
    return { KtMainPlacement::Kind::Box,
        KtFrameBox{ rect->left, rect->top, static_cast<int32_t>(width), static_cast<int32_t>(height) } };
}

KtRect KtAppRectangleOf(const KtFrameBox& box)
{
    // The inverse of the box made in KtMainFramePlacement: position 10 10 and size 390 by 390 give
    // 10 10 400 400 again.
    return KtRect{ box.x, box.y, Clamp32(int64_t(box.x) + box.width), Clamp32(int64_t(box.y) + box.height) };
}
