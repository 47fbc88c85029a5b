#pragma once
// Fitting a text into a pixel width by an ellipsis "..." in its middle. The
// rules are toolkit-free: they ask a measure for widths; the window overload
// measures with the window's own font.
#include <cstdint>
#include <string>
#include <string_view>

class wxWindow;

// The width in pixels of a text in one font.
class KtTextWidth {
public:
    virtual ~KtTextWidth() = default;
    virtual int64_t Width(std::string_view text) const = 0;
};

// Fits text into width pixels. A text of two fields joined by "|" has each
// field shortened by itself and keeps the bar. A text that fits, and a width
// too narrow even for "W...w" ("W...w|w...w" with a bar), give the text
// unchanged.
std::string CAD_ShortenString(const KtTextWidth& measure, const std::string& text, uint32_t width);
// The same, measured in the window's font; no window: the text unchanged.
std::string CAD_ShortenString(wxWindow* window, const std::string& text, uint32_t width);

// The text with "..." in its middle: the head and the tail grow by whole
// characters from the text's ends, each stopping one character short of its
// limit, though a character of several bytes at a cut is kept whole. Without
// room the field is "..." alone.
std::string CAD_ShortenMiddle(const KtTextWidth& measure, const std::string& text, int64_t width);

// True when the byte at index begins a UTF-8 character of more than one byte;
// false outside the text.
bool CAD_IsLeadByteAt(std::string_view text, int64_t index);
