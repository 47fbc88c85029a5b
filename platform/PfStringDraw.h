#pragma once
// Strings drawn and measured in a layout rectangle, as the platform's
// string drawing does it: a family at a size in points (96 pixels per
// inch), an alignment along the line and one across the lines, format
// flags and trimming. Pango lays the text out; missing families fall back
// as fontconfig decides (Arial is Liberation Sans).
#include <cstdint>
#include <string>

#include "platform/PfGdiTypes.h"

// The platform's string alignments: near, centre, far.
enum class PfStringAlignment { Near = 0, Center = 1, Far = 2 };

struct PfStringFormat {
    // The format flags the platform knows. Right to left, no wrap and no
    // clip act; vertical lines, no font fallback (fontconfig always falls
    // back), measuring trailing spaces (they are always measured) and the
    // line limit are kept and have no effect, as have all others.
    static constexpr std::uint32_t kRightToLeft = 0x0001;
    static constexpr std::uint32_t kVertical = 0x0002;
    static constexpr std::uint32_t kNoFontFallback = 0x0400;
    static constexpr std::uint32_t kMeasureTrailingSpaces = 0x0800;
    static constexpr std::uint32_t kNoWrap = 0x1000;
    static constexpr std::uint32_t kLineLimit = 0x2000;
    static constexpr std::uint32_t kNoClip = 0x4000;
    // Trimming: what happens to a text that does not fit the rectangle.
    // The ellipsis kinds end its last line with one (the path kind in the
    // middle of it); the others leave the text clipped at the rectangle.
    // Lines break between words whatever the trimming.
    static constexpr int kTrimNone = 0, kTrimCharacter = 1, kTrimWord = 2, kTrimEllipsisCharacter = 3,
                         kTrimEllipsisWord = 4, kTrimEllipsisPath = 5;

    // Values outside 0..2 count as near.
    int alignment = 0;
    int lineAlignment = 0;
    std::uint32_t flags = 0;
    int trimming = kTrimNone;
};

struct PfStringFont {
    std::string family = "Arial";
    float points = 12; // below 1 counts as 1
    bool bold = false;
    bool italic = false;

    // The em size in pixels at 96 pixels per inch.
    double EmPixels() const;
};

struct PfStringSize {
    float width = 0, height = 0;
};

// The box the string takes when laid out in the rectangle (its width
// breaks the lines unless kNoWrap; a rectangle of no width lays out one
// line per paragraph): its width and height in pixels, the width no more
// than the rectangle's when the lines break there. An empty string measures
// 0 by 0. PfGraphics::DrawString draws the same layout, only the lines that
// show. Pango counts a line's length in an int: a single unbroken line of
// more than about four million pixels is not laid out right.
PfStringSize PfMeasureString(const std::string& text, const PfStringFont& font, const PfRectF& layout,
                        const PfStringFormat& format);
