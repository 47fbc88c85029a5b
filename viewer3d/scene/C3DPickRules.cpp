/*
 * Works out from plain numbers and strings which drag a click starts and which rows an object's
 * menu gets. DecodePick first compares the query flags as a whole; a value that matches no case
 * goes on to a second test for an arrow flag joined with a side bit, where ResizeHandleFor both
 * checks the side and picks the handle. Nothing is kept between calls: the former arrow and handle
 * come in as arguments and leave in the decision.
 */
#include "viewer3d/scene/C3DPickRules.h"

#include <charconv>

#include "resources/solidor/SolidorStringIds.h"
#include "viewer3d/shell/SolidorIds.h"

namespace solidor {

namespace {

// A whole decimal integer, nothing before or after it.
bool WholeInt(const std::string& text, size_t from, size_t to, int& value)
{
    if (from >= to || to > text.size())
        return false;
    const char* first = text.data() + from;
    const char* last = text.data() + to;
    const auto [end, ec] = std::from_chars(first, last, value);
    // Both tests are needed: "12x" parses as 12 but stops before the end, and a number too large
    // for an int sets ec. A minus sign is accepted, so the callers check for negative values
    // themselves.
    return ec == std::errc() && end == last;
}

struct ArrowHandles {
    int arrow;
    int plain, ctrl, shiftCtrl;
};
// Width 0-2, height 3-5, depth 6-8, all three 9: the symmetric handle, all
// sizes, and the one-sided handle of the arrow's own side.
constexpr ArrowHandles kArrowHandles[] = {
    {0x20, 6, 9, 7}, {0x40, 6, 9, 8}, {0x80, 0, 9, 1}, {0x100, 0, 9, 2}, {0x200, 3, 9, 4}, {0x400, 3, 9, 5},
};

} // namespace

// The arrow must equal one row's bit: 0x80 gives 0 under chord 4, 9 under 5 and 1 under 7, while
// 0x180 matches no row and gives -1.
int ResizeHandleFor(int arrow, int chord)
{
    for (const ArrowHandles& row : kArrowHandles) {
        if (row.arrow != arrow)
            continue;
        switch (chord) {
        case 4: return row.plain;
        case 5: return row.ctrl;
        case 7: return row.shiftCtrl;
        default: return -1;
        }
    }
    return -1;
}

C3DPickDecision DecodePick(unsigned queryFlags, int chord, const std::string& userText,
    const std::string& engineName, int resizeArrow, int resizeHandle)
{
    C3DPickDecision d;
    d.resizeArrow = resizeArrow;
    d.resizeHandle = resizeHandle;
    d.owner = userText;
    // Only exact values match here; an arrow with its side bit, such as 0x88, is handled after the
    // switch.
    switch (queryFlags) {
    case kPickObject:
    case kPickGroundPlaneMove:
        d.movingObject = true;
        return d;
    case kPickArrow:
        d.resizing = true;
        return d;
    case kPickPointHandle: {
        const size_t bar = engineName.find('_');
        int index = 0;
        if (bar != std::string::npos && WholeInt(engineName, 0, bar, index) && index >= 0) {
            d.editingPoint = true;
            d.pointIndex = index;
        }
        return d;
    }
    case kPickTerrainHandle: {
        // Cleared before the text is parsed, so a handle with an unreadable text selects nothing
        // either.
        d.owner.clear();
        const size_t comma = userText.find(',');
        int row = 0, col = 0;
        // "2,5" gives row 2 and column 5; "2," and "2,5,1" fail, since all that follows the first
        // comma must be one number.
        if (comma != std::string::npos && WholeInt(userText, 0, comma, row)
            && WholeInt(userText, comma + 1, userText.size(), col) && row >= 0 && col >= 0) {
            d.editingTerrain = true;
            d.terrainRow = row;
            d.terrainCol = col;
        }
        return d;
    }
    case kPickGroundPlanePoint: {
        const size_t comma = userText.find(',');
        // "Plane,4" gives the owner "Plane" and point 4. Without a comma the whole text stays the
        // owner and no drag starts.
        d.owner = userText.substr(0, comma);
        int index = 0;
        if (comma != std::string::npos && WholeInt(userText, comma + 1, userText.size(), index) && index >= 0) {
            d.editingGroundPlane = true;
            d.groundPlanePointIndex = index;
        }
        return d;
    }
    default: break;
    }
    // Chord 4 only tests the side here, as each row of the table has a handle for it.
    if ((queryFlags & kPickArrow) && ResizeHandleFor(static_cast<int>(queryFlags & ~kPickArrow), 4) >= 0) {
        d.resizing = true;
        d.resizeArrow = static_cast<int>(queryFlags & ~kPickArrow);
        // Flags 0x88 under chord 5 give arrow 0x80 and handle 9. Under a chord without a handle
        // the drag still starts, with the handle that was passed in.
        if (const int handle = ResizeHandleFor(d.resizeArrow, chord); handle >= 0)
            d.resizeHandle = handle;
    }
    return d;
}

std::vector<C3DContextRow> ContextMenuRows(int objectType, int renderType)
{
    std::vector<C3DContextRow> rows;
    rows.push_back({kIdDeleteObject, kIdsDeleteObject, true});
    if (objectType == 3) {
        // An empty row has id 0 and so is a separator; each optional group brings its own, which
        // leaves none at the end of the menu.
        rows.push_back({});
        for (const auto& [id, text] : {std::pair{kIdHouseFront, kIdsChangeFrontHouseImage},
                 std::pair{kIdHouseBack, kIdsChangeBackHouseImage},
                 std::pair{kIdHouseLeft, kIdsChangeLeftHouseImage},
                 std::pair{kIdHouseRight, kIdsChangeRightHouseImage}})
            rows.push_back({id, text, false});
    }
    if (objectType == 1) {
        rows.push_back({});
        rows.push_back({kIdEditImagePlane, kIdsChangeImagePlaneBitmap, false});
    }
    if (renderType != 5) {
        rows.push_back({});
        rows.push_back({kIdToEditablePlane, kIdsChangeToEditablePlane, false});
    }
    return rows;
}

} // namespace solidor
