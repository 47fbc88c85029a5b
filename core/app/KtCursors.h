#pragma once
// The drawing core's cursor library: the cursors the core and its commands
// ask for by id, each a 32 x 32 picture with its hot spot, held as a table of
// pixel rows or made as monochrome masks. The window layer turns a picture
// into a cursor of its own.
//
// The command cursors (ids 0 to 53 of the cursor table) come with their
// snap forms (the id plus 100 times the snap cursor type) and the letter
// glyphs the command cursor is composed with: the glyph of the snap key at
// position p of the key string is 400 + p (drawn in pixels 16 to 23 of rows
// 21 to 31) and that of a lock key 500 + p (pixels 24 to 31).
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/PfImage.h"
#include "platform/PfStringTable.h"
#include "platform/PfUi.h"

inline constexpr int kCursorSize = 32;

// The ids of the library.
inline constexpr int kCursorHelp = 6;   // an arrow with a question mark: context help
inline constexpr int kCursorCross = 21; // the cross hair with its pick box: the core's own cursor

// The command cursor table: ids 0 to 53 with their flags.
inline constexpr int kCursorTableSize = 54;
inline constexpr unsigned kCursorFlagSystem = 0x1;   // a cursor of the system
inline constexpr unsigned kCursorFlagSnap = 0x2;     // snapping on
inline constexpr unsigned kCursorFlagDragSnap = 0x4; // snapping while dragging
inline constexpr unsigned kCursorFlagNoSnap = 0x8;   // keyboard entry is switched off
inline constexpr int kCursorHourglass = 1;           // the system's wait cursor
inline constexpr int kCursorArrow = 2;               // the system's arrow
inline constexpr int kCursorSnapTypeStep = 100;
inline constexpr int kCursorGlyphSnap = 400;
inline constexpr int kCursorGlyphLock = 500;
// The rows of the 32 x 32 masks that carry the glyphs.
inline constexpr int kCursorGlyphFirstRow = 21;
inline constexpr int kCursorGlyphLastRow = 31;
inline constexpr int kCursorMaskBytes = 128;
inline constexpr int kCursorRowBytes = 4;

// The flags of cursor table id; 0 outside 0 to 53.
unsigned KtCursorFlags(int id);

// A cursor as two monochrome masks, row by row, 4 bytes a row, the leftmost
// pixel in the high bit: AND 1 and XOR 0 leaves the screen (transparent),
// AND 0 shows the XOR bit (0 black, 1 white).
struct KtCursorMasks {
    uint8_t andMask[kCursorMaskBytes] = {};
    uint8_t xorMask[kCursorMaskBytes] = {};
    int hotX = 0;
    int hotY = 0;
};

// The masks of library id: every library cursor, its snap forms and the
// letter glyphs; false (masks untouched) for an id the library does not hold.
bool Kt_GetCursorData(int id, KtCursorMasks& masks);
// The picture of masks (RGBA): transparent, black or white pixels.
PfImage KtCursorMaskPicture(const KtCursorMasks& masks);
// A cursor of the window layer from masks, owned by the caller; null while
// the window layer makes no cursors.
std::unique_ptr<PfCursor> KtCreateMaskCursor(const KtCursorMasks& masks);
// The application's "HiddenCursor": every pixel transparent.
std::unique_ptr<PfCursor> Kt_GetHiddenCursor();

// One cursor of the table: kCursorSize rows of kCursorSize pixels, '.'
// transparent, 'X' black, 'o' white.
struct KtCursorShape {
    int id = 0;
    int hotX = 0;
    int hotY = 0;
    const char* const* rows = nullptr;
};

// The shape of id; null for an id the library does not hold.
const KtCursorShape* KtFindCursorShape(int id);
// The ids of the library held as pixel rows, ascending.
std::vector<int> KtCursorIds();
// The picture of id (RGBA), from its rows or its masks; empty for an id the
// library does not hold.
PfImage KtCursorPicture(int id);

// A cursor of the window layer for id, owned by the caller; null for an id
// the library does not hold or while the window layer makes no cursors.
// The library is part of the core: module is not consulted.
std::unique_ptr<PfCursor> Kt_GetCursor(int id, PfInstance module = nullptr);

// The application's cache of the command cursor: the state it was composed
// for and the cursors it holds. Every push and pop of the command stack
// invalidates it, so that the next showing composes the cursor anew; the
// application lets go of its cursors with its others.
struct KtCommandCursorCache {
    bool valid = false;
    int baseCursor = 0; // library id of the base cursor
    int modeIndex = 0;
    int lock = 0;
    int snapEnabled = 0;
    // The cursor last shown: the composed one, a base one or null (the
    // system's).
    const PfCursor* shown = nullptr;
    std::unique_ptr<PfCursor> composed;
    KtCursorMasks lastMasks; // the masks the composed cursor was made of
    std::unique_ptr<PfCursor> hidden;
    std::map<int, std::unique_ptr<PfCursor>> bases;

    void Invalidate() { valid = false; }
    // The library cursor of id, made once; null when the library or the
    // window layer has none.
    const PfCursor* Base(int id);
    void Clear();
};
KtCommandCursorCache& KtGetCommandCursorCache();
