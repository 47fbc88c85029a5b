#pragma once
// The drawing core's cursor library: the cursors the core and its commands
// ask for by id, each a 32 x 32 picture with its hot spot, held as a table of
// pixel rows. The window layer turns a picture into a cursor of its own.
#include <memory>
#include <vector>

#include "platform/PfImage.h"
#include "platform/PfStringTable.h"
#include "platform/PfUi.h"

inline constexpr int kCursorSize = 32;

// The ids of the library.
inline constexpr int kCursorHelp = 6;   // an arrow with a question mark: context help
inline constexpr int kCursorCross = 21; // the cross hair with its pick box: the core's own cursor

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
// The ids of the library, ascending.
std::vector<int> KtCursorIds();
// The picture of id (RGBA); empty for an id the library does not hold.
PfImage KtCursorPicture(int id);

// A cursor of the window layer for id, owned by the caller; null for an id
// the library does not hold or while the window layer makes no cursors.
// The library is part of the core: module is not consulted.
std::unique_ptr<PfCursor> Kt_GetCursor(int id, PfInstance module = nullptr);
