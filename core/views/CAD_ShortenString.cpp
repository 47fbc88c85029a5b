#include "core/views/CAD_ShortenString.h"

namespace {

constexpr std::string_view kEllipsis = "...";

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The byte index after the character that begins at index.
size_t NextCharacter(std::string_view text, size_t index)
{
    ++index;
    while (index < text.size() && IsContinuation(static_cast<unsigned char>(text[index])))
        ++index;
    return index;
}

// The byte index where the character that ends just before index begins.
size_t PreviousCharacter(std::string_view text, size_t index)
{
    if (index == 0)
        return 0;
    --index;
    while (index > 0 && IsContinuation(static_cast<unsigned char>(text[index])))
        --index;
    return index;
}

} // namespace

bool CAD_IsLeadByteAt(std::string_view text, int64_t index)
{
    if (index < 0 || static_cast<uint64_t>(index) >= text.size())
        return false;
    return (static_cast<unsigned char>(text[static_cast<size_t>(index)]) & 0xC0) == 0xC0;
}

std::string CAD_ShortenMiddle(const KtTextWidth& measure, const std::string& text, int64_t width)
{
    const std::string_view all(text);
    const int64_t ellipsis = measure.Width(kEllipsis);

    // The head: whole characters from the start until it is as wide as half
    // the room left beside the ellipsis; the character that reached that goes
    // again unless it is one of several bytes.
    const int64_t headLimit = width > ellipsis ? (width - ellipsis) / 2 : 0;
    size_t head = 0;
    size_t lastStart = 0;
    bool reached = measure.Width(all.substr(0, head)) >= headLimit;
    while (!reached && head < all.size()) {
        lastStart = head;
        head = NextCharacter(all, head);
        reached = measure.Width(all.substr(0, head)) >= headLimit;
    }
    if (reached && head > 0 && !CAD_IsLeadByteAt(all, static_cast<int64_t>(lastStart)))
        head = lastStart;
    std::string out(all.substr(0, head));
    out += kEllipsis;

    // The tail: whole characters from the end, never into the head, until it
    // is as wide as the room left; the same rule at its cut.
    const int64_t tailLimit = width - measure.Width(out);
    size_t tail = all.size();
    reached = tailLimit <= 0;
    while (!reached && tail > head) {
        tail = PreviousCharacter(all, tail);
        reached = measure.Width(all.substr(tail)) >= tailLimit;
    }
    if (reached && tail < all.size() && !CAD_IsLeadByteAt(all, static_cast<int64_t>(tail)))
        tail = NextCharacter(all, tail);
    out += all.substr(tail);
    return out;
}

std::string CAD_ShortenString(const KtTextWidth& measure, const std::string& text, uint32_t width)
{
    if (static_cast<uint64_t>(measure.Width(text)) <= width)
        return text;
    // Widths from the window are taken as signed numbers: a width of the top
    // half is no room at all.
    const int64_t room = static_cast<int32_t>(width);
    const size_t bar = text.find('|');
    if (bar == std::string::npos) {
        if (room < measure.Width("W...w"))
            return text;
        return CAD_ShortenMiddle(measure, text, room);
    }
    if (room < measure.Width("W...w|w...w"))
        return text;
    const int64_t barWidth = measure.Width("|");
    const int64_t half = (room - barWidth) / 2;
    const std::string left = text.substr(0, bar);
    const std::string right = text.substr(bar + 1);
    const int64_t leftWidth = measure.Width(left);
    const int64_t rightWidth = measure.Width(right);
    std::string out;
    if (leftWidth >= half && rightWidth >= half)
        out = CAD_ShortenMiddle(measure, left, half);
    else if (leftWidth < half)
        out = left;
    else
        out = CAD_ShortenMiddle(measure, left, room - barWidth - rightWidth);
    out += '|';
    const int64_t rest = room - measure.Width(out);
    if (rightWidth < rest)
        out += right;
    else
        out += CAD_ShortenMiddle(measure, right, rest);
    return out;
}
