/*
 * Holds the cursors that are drawn as rows of text and answers pictures and window-layer cursors
 * for every library id. An id with rows is painted straight from them; any other id goes through
 * the masks of Kt_GetCursorData, which in turn looks shapes up here. KtFindCursorShape must
 * therefore answer null for an id without rows and not a substitute, as that null selects the mask
 * road.
 */
#include "core/app/KtCursors.h"

#include <algorithm>
#include <iterator>

namespace {

// The tip of the arrow is pixel (0,0), the hot spot in kShapes. Readers index all kCursorSize
// rows, so blank rows must be written out: a left-out one would be a null pointer.
const char* const kHelpRows[kCursorSize] = {
    "X...............................",
    "XX............ooooo.............",
    "XoX..........oXXXXXo............",
    "XooX........oXXoooXXo...........",
    "XoooX.......oXXo.oXXo...........",
    "XooooX.......oo..oXXo...........",
    "XoooooX.........oXXo............",
    "XooooooX.......oXXo.............",
    "XoooooooX......oXXo.............",
    "XooooooooX......oo..............",
    "XoooooXXXXX....oXXo.............",
    "XooXooX........oXXo.............",
    "XoX.XooX........oo..............",
    "XX..XooX........................",
    "X....XooX.......................",
    ".....XooX.......................",
    "......XX........................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
};

// The black box spans 11 to 19 both ways, and the lone black pixel in its middle is (15,15), the
// hot spot. Moving the drawing means changing kShapes too.
const char* const kCrossRows[kCursorSize] = {
    "..............oXo...............",
    "..............oXo...............",
    "..............oXo...............",
    "..............oXo...............",
    "..............oXo...............",
    "..............oXo...............",
    "..............oXo...............",
    "..............oXo...............",
    "..............oXo...............",
    "..............oXo...............",
    "...........ooooXoooo............",
    "..........oXXXXXXXXXo...........",
    "..........oXoooooooXo...........",
    "..........oXo.....oXo...........",
    "oooooooooooXo..o..oXoooooooooooo",
    "XXXXXXXXXXXXo.oXo.oXXXXXXXXXXXXX",
    "oooooooooooXo..o..oXoooooooooooo",
    "..........oXo.....oXo...........",
    "..........oXoooooooXo...........",
    "..........oXXXXXXXXXo...........",
    "...........ooooXoooo............",
    "..............oXo...............",
    "..............oXo...............",
    "..............oXo...............",
    "..............oXo...............",
    "..............oXo...............",
    "..............oXo...............",
    "..............oXo...............",
    "..............oXo...............",
    "..............oXo...............",
    "..............oXo...............",
    "..............oXo...............",
};

// Ascending by id.
const KtCursorShape kShapes[] = {
    { kCursorHelp, 0, 0, kHelpRows },
    { kCursorCross, 15, 15, kCrossRows },
};

} // namespace

// The pointer leads into the constant table and stays good for the whole run.
const KtCursorShape* KtFindCursorShape(int id)
{
    const auto it = std::find_if(std::begin(kShapes), std::end(kShapes),
        [id](const KtCursorShape& shape) { return shape.id == id; });
    return it == std::end(kShapes) ? nullptr : &*it;
}

std::vector<int> KtCursorIds()
{
    std::vector<int> ids;
    // Nothing is sorted here: the ascending order comes from the order of kShapes.
    for (const KtCursorShape& shape : kShapes)
        ids.push_back(shape.id);
    return ids;
}

PfImage KtCursorPicture(int id)
{
    const KtCursorShape* shape = KtFindCursorShape(id);
    // Example: 105 has no rows but is the snap form of id 5, so its picture comes from masks. An
    // id without masks gives the empty picture.
    if (!shape) {
        KtCursorMasks masks;
        return Kt_GetCursorData(id, masks) ? KtCursorMaskPicture(masks) : PfImage{};
    }
    PfImage picture(kCursorSize, kCursorSize);
    for (int y = 0; y < kCursorSize; ++y) {
        const char* row = shape->rows[y];
        // '.' writes nothing, and a string that ends early leaves the rest of its row untouched.
        for (int x = 0; x < kCursorSize && row[x]; ++x) {
            if (row[x] == 'X')
                picture.SetPixel(x, y, PfRgba::Opaque(0, 0, 0));
            else if (row[x] == 'o')
                picture.SetPixel(x, y, PfRgba::Opaque(255, 255, 255));
        }
    }
    return picture;
}

std::unique_ptr<PfCursor> Kt_GetCursor(int id, PfInstance /*module*/)
{
    // The shape is needed here for its hot spot; on the mask road the masks carry it. Ids 1 and 2,
    // the system's own, have neither rows nor masks and give null.
    const KtCursorShape* shape = KtFindCursorShape(id);
    if (!shape) {
        KtCursorMasks masks;
        return Kt_GetCursorData(id, masks) ? KtCreateMaskCursor(masks) : nullptr;
    }
    return PfGetUi().CreateCursor(KtCursorPicture(id), shape->hotX, shape->hotY);
}
