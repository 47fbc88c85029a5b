#pragma once
// Where the frames go: a new drawing window in the cascade or over the whole
// client area in single-document mode, the smallest sizes the frames may be
// dragged to, and the main frame's stored rectangle. Pure arithmetic on
// rectangles, so that it is the same where the toolkit places windows itself
// (tabs) and where it honours a position.
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/app/KtAppResources.h"

// What the desktop's window decoration measures, in pixels.
struct KtFrameMetrics {
    int edgeWidth = 2;     // the 3D edge of a window, across
    int edgeHeight = 2;    // and down
    int captionHeight = 19;
    int menuHeight = 19;
    int vScrollWidth = 16;  // a vertical scroll bar's width
    int hScrollHeight = 16; // a horizontal scroll bar's height
};

// A window's position and size.
struct KtFrameBox {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const KtFrameBox&) const = default;
};

// The cascade offset of the first drawing window, in pixels.
inline constexpr int kCascadeStart = 5;

// The cascade offset, kept for the whole program.
struct KtCascade {
    int offset = kCascadeStart;
};

// What the placement of a new child knows of the windows already there.
struct KtChildPlacementState {
    bool hasContext = false;     // the creation carries a creation context
    bool hasActive = false;      // a drawing window is active
    bool activeMaximized = false; // and it is maximised
};

// A new child in single-document mode: the MDI client exactly, with the
// child's border and caption outside it.
KtFrameBox KtSdiChildBox(const KtRect& client, const KtFrameMetrics& metrics);
// A new child in the cascade: moves the offset on (only without a creation
// context), and gives the window that lies at it.
KtFrameBox KtCascadeChildBox(const KtRect& client, KtCascade& cascade, const KtChildPlacementState& state,
    const KtFrameMetrics& metrics);

// The smallest sizes a child and the main frame may be dragged to.
KtFrameBox KtChildMinTrackSize(const KtFrameMetrics& metrics);
KtFrameBox KtMainMinTrackSize(const KtFrameMetrics& metrics);

// The main frame's stored rectangle "left top right bottom" (decimal
// integers, separated by blanks or tabs); nullopt for anything else or a
// text longer than any four integers need.
std::optional<KtRect> KtParseAppRectangle(std::string_view text);

// Where the main frame starts.
struct KtMainPlacement {
    enum class Kind { Maximized, Box, SystemDefault } kind = Kind::SystemDefault;
    KtFrameBox box; // for Box
    bool operator==(const KtMainPlacement&) const = default;
};
// From AppMaximized and the stored "AppRectangle" text (empty: "10 10 400
// 400"): maximised, the stored box when it is more than 10 by 10 (and its
// size fits an int), else the desktop's own placement.
KtMainPlacement KtMainFramePlacement(bool maximized, std::string_view stored);
// The text AppRectangle stores for a window box.
KtRect KtAppRectangleOf(const KtFrameBox& box);
