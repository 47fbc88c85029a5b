#pragma once
// Where a table's drop-down list goes and how it moves: under its owner
// control, or above it when there is more room there and it does not fit
// below, kept on the owner's monitor, given a scroll bar when taller than its
// room, cut to whole rows; the pace at which a drag past its edges scrolls;
// and the item a typed letter selects. Screen rectangles are right and
// bottom exclusive, as the window layer gives them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/PfGdiTypes.h"

// The list-box style bits a table's combo style is made of.
inline constexpr uint32_t kComboStyleSort = 0x2;
inline constexpr uint32_t kComboStyleOwnerDrawFixed = 0x10;
inline constexpr uint32_t kComboStyleHasStrings = 0x40;
inline constexpr uint32_t kComboStyleNoIntegralHeight = 0x100;
inline constexpr uint32_t kComboStyleMultiColumn = 0x200;
inline constexpr uint32_t kComboStyleVScroll = 0x200000;

// The frame's border: thinner under flat menus.
inline constexpr int kComboBorderFlat = 2;
inline constexpr int kComboBorderRaised = 3;

// Fits list (placed at the owner's left and bottom) to monitor: drops down
// when the room below is at least the room above or holds the list, else up;
// a list taller than its room gets the vertical scroll bar, grows by
// scrollWidth and is at most half the monitor high; it is moved left when it
// passes the monitor's right edge, then right onto its left edge. Answers
// the drop-up flag. An owner off the monitor leaves no room (height 0), never
// a negative height.
bool KtComboResizeToFitScreen(tagRECT& list, uint32_t& style, const tagRECT& owner, const tagRECT& monitor,
    int scrollWidth);

struct KtComboPlaceInput {
    tagRECT owner;          // the owner control's window rectangle
    bool hasOwner = true;  // without one the list keeps the table's width
    tagRECT monitor;        // the monitor of the owner's top-left corner
    int width = 0;         // the table's list size (GetComboSize)
    int height = 0;
    int rowHeight = 0;     // one row's height, to cut the list to whole rows
    uint32_t style = 0;    // the table's combo style
    bool flatMenus = false;
    int scrollWidth = 0;   // the system's vertical scroll-bar width
};

struct KtComboPlaceResult {
    tagRECT frame;         // the popup frame, screen coordinates
    tagRECT list;          // the list inside it, frame client coordinates
    uint32_t style = 0;   // the list's style, with or without the scroll bar
    bool dropUp = false;  // placed above the owner
    int border = 0;
};

// The frame and list rectangles of a list opened on its owner.
KtComboPlaceResult KtComboPlace(const KtComboPlaceInput& input);

// The interval of the scroll timer while the mouse is distance pixels past
// the list's edge: 250 ms at the edge, 10 ms less per pixel, 0 from 25 on.
int KtComboScrollInterval(int distance);

// The item a typed key selects among texts: from the item after selection
// (the first item with no selection, below 0) to the end, then from the
// first item up to the one before selection, the first whose text begins
// with key ignoring case; -1 when none does. A key that is no letter or
// digit selects nothing.
int KtComboFindByLetter(const std::vector<std::string>& texts, int selection, char32_t key);
