/*
 * Works out, by arithmetic alone, where a drop-down list and its frame go, how fast a drag scrolls
 * it and which item a typed letter picks. KtComboPlace builds a rectangle under the owner, lets
 * KtComboResizeToFitScreen choose the side and the scroll bar, then adds the border and moves the
 * frame to that side. The functions keep no state between calls, so equal input gives equal
 * results. Sums are done in 64 bits and clamped when stored.
 */
#include "core/controls/KtComboPlacement.h"

#include <algorithm>
#include <limits>

namespace {

// Rectangles of outside sizes (2^31 wide lists, owners at the screen's end)
// are worked in 64 bits and kept inside the 32-bit screen range.
int32_t Clamp32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
        std::numeric_limits<int32_t>::max()));
}

// The first code point of UTF-8 text; 0 for empty or broken text.
char32_t FirstCodePoint(const std::string& text)
{
    if (text.empty())
        return 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char lead = bytes[0];
    if (lead < 0x80)
        return lead;
    // A continuation byte (0x80 to 0xBF) or a lead from 0xF8 up gives length 0, so text that
    // starts inside a character counts as broken.
    int length = lead >= 0xF8 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || text.size() < static_cast<size_t>(length))
        return 0;
    // The shift keeps the lead byte's payload bits. For the bytes C3 89, length is 2 and the mask
    // 0x1F, so 0x03 shifted by 6 plus 0x09 gives 0xC9.
    char32_t code = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (bytes[i] & 0x3F);
    }
    return code;
}

// Upper case of the Latin letters the bar font shows; others unchanged.
char32_t Upper(char32_t code)
{
    if (code >= U'a' && code <= U'z')
        return code - 0x20;
    // 0xF7 is the division sign and has no capital. 0xFF stays out of the range because its
    // capital is not 0x20 below it.
    if (code >= 0xE0 && code <= 0xFE && code != 0xF7)
        return code - 0x20;
    return code;
}

bool IsAlphaNumeric(char32_t code)
{
    if ((code >= U'0' && code <= U'9') || (code >= U'A' && code <= U'Z') || (code >= U'a' && code <= U'z'))
        return true;
    // 0xD7 and 0xF7 are the multiplication and division signs amid the letters. Letters above 0xFF
    // pass here, but Upper leaves them alone, so they match in their own case only.
    return code >= 0xC0 && code <= 0x24F && code != 0xD7 && code != 0xF7;
}

} // namespace

bool KtComboResizeToFitScreen(tagRECT& list, uint32_t& style, const tagRECT& owner, const tagRECT& monitor,
    int scrollWidth)
{
    const int64_t roomAbove = int64_t{owner.top} - monitor.top;
    const int64_t roomBelow = int64_t{monitor.bottom} - owner.bottom;
    const int64_t height = int64_t{list.bottom} - list.top;
    // Going up takes both conditions: less room below than above, and a list too tall for the room
    // below. A short list therefore stays below even when there is more room above.
    const bool dropUp = !(roomBelow >= roomAbove || roomBelow >= height);
    const int64_t room = std::max<int64_t>(dropUp ? roomAbove : roomBelow, 0);
    if (room < height) {
        style |= kComboStyleVScroll;
        list.right = Clamp32(int64_t{list.right} + scrollWidth);
        const int64_t half = (int64_t{monitor.bottom} - monitor.top) / 2;
        // Only the height changes here; the caller moves the list above the owner. On a monitor
        // from 0 to 1000 with the owner at 700 to 720, a list 800 high goes up into 700 pixels of
        // room and is cut to half the monitor, 500.
        list.bottom = Clamp32(int64_t{list.top} + std::min(half, room));
    } else {
        style &= ~kComboStyleVScroll;
    }
    if (list.right > monitor.right) {
        const int64_t excess = int64_t{list.right} - monitor.right;
        list.left = Clamp32(list.left - excess);
        list.right = monitor.right;
    }
    // This runs after the right-edge move so that the left edge wins: a list wider than the
    // monitor starts at its left edge and runs past the right one.
    if (list.left < monitor.left) {
        const int64_t shortfall = int64_t{monitor.left} - list.left;
        list.left = monitor.left;
        list.right = Clamp32(list.right + shortfall);
    }
    return dropUp;
}

KtComboPlaceResult KtComboPlace(const KtComboPlaceInput& input)
{
    KtComboPlaceResult result;
    const int border = input.flatMenus ? kComboBorderFlat : kComboBorderRaised;
    result.border = border;
    int64_t width = std::max(input.width, 0);
    const int64_t height = std::max(input.height, 0);
    if (input.hasOwner)
        width = std::max<int64_t>(width, int64_t{input.owner.right} - input.owner.left - 1 - 2 * border);

    tagRECT list;
    list.left = input.owner.left;
    list.top = input.owner.bottom;
    list.right = Clamp32(list.left + width);
    list.bottom = Clamp32(list.top + height);
    uint32_t style = input.style;
    result.dropUp = KtComboResizeToFitScreen(list, style, input.owner, input.monitor, input.scrollWidth);

    // Only a scrolled list is cut to whole rows, since one that fits already has its full height.
    // With rows of 16, a height of 500 holds 31 rows and becomes 31 * 16 + 2 = 498.
    if ((style & kComboStyleVScroll) && (style & kComboStyleOwnerDrawFixed)
        && !(style & kComboStyleNoIntegralHeight) && input.rowHeight > 0) {
        const int64_t rows = (int64_t{list.bottom} - list.top) / input.rowHeight;
        list.bottom = Clamp32(list.top + rows * input.rowHeight + 2);
    }
    list.right = Clamp32(int64_t{list.right} + 2 * border);
    list.bottom = Clamp32(int64_t{list.bottom} + 2 * border - 1);

    const int64_t frameHeight = int64_t{list.bottom} - list.top;
    if (result.dropUp) {
        list.bottom = Clamp32(int64_t{input.owner.top} - 1);
        list.top = Clamp32(input.owner.top - frameHeight);
    } else {
        list.top = input.owner.bottom;
        list.bottom = Clamp32(input.owner.bottom + frameHeight - 1);
    }
    // The border widens the list after it was fitted: the frame is kept on
    // the monitor as a whole, not only the rows inside it.
    const int64_t frameWidth = int64_t{list.right} - list.left;
    if (list.right > input.monitor.right) {
        list.left = Clamp32(int64_t{input.monitor.right} - frameWidth);
        list.right = input.monitor.right;
    }
    if (list.left < input.monitor.left) {
        list.left = input.monitor.left;
        list.right = Clamp32(int64_t{input.monitor.left} + frameWidth);
    }
    result.frame = list;
    result.style = style;
    // The list sits inside the frame's border on every side.
    result.list.left = border;
    result.list.top = border;
    result.list.right = Clamp32(int64_t{list.right} - list.left - border);
    result.list.bottom = Clamp32(int64_t{list.bottom} - list.top - border);
    return result;
}

int KtComboScrollInterval(int distance)
{
    // The product is taken in 64 bits so a huge distance cannot overflow, and a negative distance
    // counts as 0. At 7 pixels the interval is 250 - 70 = 180 ms.
    const int64_t step = std::max<int64_t>(int64_t{distance} * 10, 0);
    return static_cast<int>(250 - std::min<int64_t>(step, 250));
}

int KtComboFindByLetter(const std::vector<std::string>& texts, int selection, char32_t key)
{
    if (!IsAlphaNumeric(key) || texts.empty())
        return -1;
    const char32_t wanted = Upper(key);
    const int count = static_cast<int>(std::min<size_t>(texts.size(), std::numeric_limits<int>::max()));
    // A selection outside the list starts at item 0 and leaves the second loop empty, so no item
    // is tested twice. For Alpha, Beta, Avon and the key a, selection 0 finds item 2, and
    // selection 2 wraps round to item 0. The selected item itself is not tested, so a sole match
    // that is already selected gives -1.
    const int start = selection < 0 || selection >= count ? 0 : selection + 1;
    auto matches = [&](int index) { return Upper(FirstCodePoint(texts[static_cast<size_t>(index)])) == wanted; };
    for (int i = start; i < count; ++i)
        if (matches(i))
            return i;
    const int end = selection < 0 || selection >= count ? 0 : selection;
    for (int i = 0; i < end; ++i)
        if (matches(i))
            return i;
    return -1;
}
