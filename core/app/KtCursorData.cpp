/*
 * Draws the command cursors' snap forms and letter glyphs and turns every requested cursor into
 * AND and XOR masks. Kt_GetCursorData tries an id as a command cursor, then as a snap form, then
 * as a glyph; each way builds a Grid of '.', 'o' and 'X', which ToMasks packs. From the masks come
 * an RGBA picture and, through the window layer, a cursor. The cache at the end keeps the base
 * cursors so that each id is asked for once until Clear.
 */
#include "core/app/KtCursors.h"

#include <array>
#include <string>

#include "core/util/KtGrammar.h"
#include "resources/kt2/Kt2StringIds.h"

namespace {

using Grid = std::array<std::array<char, kCursorSize>, kCursorSize>;

// An even size has no middle pixel: 15 leaves 15 pixels before it and 16 after. It is also the hot
// spot of the snap forms.
constexpr int kCentre = 15;
// The snap cursor types of the snap-mode table's rows.
constexpr int kSnapTypes[] = {1, 2, 3, 6};
constexpr int kGlyphRows = 7;
constexpr int kGlyphColumns = 5;

// Example: the first row of 'A' is 0x0E, binary 01110, so its three middle pixels are set.
struct Glyph {
    char letter;
    uint8_t rows[kGlyphRows]; // 5 pixels a row, the leftmost in bit 4
};

// Our own letters, 5 x 7.
const Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1E, 0x01, 0x01, 0x0E, 0x01, 0x01, 0x1E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x0E, 0x10, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x01, 0x0E}},
};

// The match is exact, so a lower-case letter or a sign without a row here gives null.
const Glyph* FindGlyph(char letter)
{
    for (const Glyph& g : kGlyphs)
        if (g.letter == letter)
            return &g;
    return nullptr;
}

Grid Empty()
{
    // The array starts with indeterminate values, so the fill is needed. Ink also relies on '.' to
    // tell a free pixel from a drawn one.
    Grid g;
    for (auto& row : g)
        row.fill('.');
    return g;
}

// Pixels outside the grid are dropped, so the shapes may run over the edge.
void Put(Grid& g, int x, int y, char c)
{
    if (x >= 0 && x < kCursorSize && y >= 0 && y < kCursorSize)
        g[y][x] = c;
}

// A black pixel whose free neighbours turn white, so the cursor shows on
// dark and light backgrounds alike.
void Ink(Grid& g, int x, int y)
{
    // The test on dx and dy picks the four edge neighbours, without the diagonals and the pixel
    // itself. Only '.' turns white, so black drawn earlier survives.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if ((dx == 0) != (dy == 0) && x + dx >= 0 && x + dx < kCursorSize && y + dy >= 0 &&
                y + dy < kCursorSize && g[y + dy][x + dx] == '.')
                g[y + dy][x + dx] = 'o';
    // Black overwrites the white edge a neighbour may have left here, so the result does not
    // depend on the order in which pixels are inked.
    Put(g, x, y, 'X');
}

// The outline of a square of 2 * half + 1 pixels a side: half 3 covers 12 to 18 in both
// directions. The corners are inked twice, which changes nothing.
void Square(Grid& g, int half)
{
    for (int i = -half; i <= half; ++i) {
        Ink(g, kCentre + i, kCentre - half);
        Ink(g, kCentre + i, kCentre + half);
        Ink(g, kCentre - half, kCentre + i);
        Ink(g, kCentre + half, kCentre + i);
    }
}

// The snap form of a cursor: the cross hair, its arms cut short of the
// glyph corner, with the mark of the snap cursor type at the hot spot.
Grid SnapForm(int type)
{
    Grid g = Empty();
    for (int i = 0; i < kCursorSize; ++i) {
        Ink(g, kCentre, i);
        Ink(g, i, kCentre);
    }
    switch (type) {
    case 1: // the grid: four dots
        // With d = -4 the dots are (11,11) and (19,11), with d = 4 they are (19,19) and (11,19).
        for (int d : {-4, 4}) {
            Ink(g, kCentre + d, kCentre + d);
            Ink(g, kCentre - d, kCentre + d);
        }
        break;
    case 2: Square(g, 3); break; // the aperture of object snap
    case 3: // keyboard entry: a diamond
        // The four sides grow together from the top (15,11) and the bottom (15,19) and meet at
        // (19,15) and (11,15) when i is 4.
        for (int i = 0; i <= 4; ++i) {
            Ink(g, kCentre + i, kCentre - 4 + i);
            Ink(g, kCentre - i, kCentre - 4 + i);
            Ink(g, kCentre + i, kCentre + 4 - i);
            Ink(g, kCentre - i, kCentre + 4 - i);
        }
        break;
    // Of kSnapTypes only 6 gets here. The outlines span 13 to 17 and 11 to 19, so one ring of
    // white pixels lies between them.
    default: // two picks
        Square(g, 2);
        Square(g, 4);
        break;
    }
    return g;
}

Grid FromRows(const char* const* rows)
{
    Grid g = Empty();
    // rows must hold kCursorSize strings. A string that ends early leaves the rest of its row
    // transparent.
    for (int y = 0; y < kCursorSize; ++y)
        for (int x = 0; x < kCursorSize && rows[y][x]; ++x)
            g[y][x] = rows[y][x];
    return g;
}

// A glyph: the letter black on a white plate in its 8-pixel column of the
// glyph rows; everything else transparent.
Grid GlyphForm(char letter, int column)
{
    Grid g = Empty();
    const Glyph* glyph = FindGlyph(letter);
    // The plate leaves out the first and last glyph rows: rows 22 to 30 and seven columns, 16 to
    // 22 for column 16. That is a margin of one white pixel round the 5 x 7 letter.
    for (int y = kCursorGlyphFirstRow + 1; y < kCursorGlyphLastRow; ++y)
        for (int x = column; x < column + kGlyphColumns + 2; ++x)
            g[y][x] = 'o';
    // A letter without a glyph gives the bare plate; Kt_GetCursorData checks for one before it
    // calls.
    if (!glyph)
        return g;
    // Column c tests bit 4 - c, so c = 0 reads the leftmost pixel. The letter lands in rows 23 to
    // 29.
    for (int r = 0; r < kGlyphRows; ++r)
        for (int c = 0; c < kGlyphColumns; ++c)
            if (glyph->rows[r] & (1u << (kGlyphColumns - 1 - c)))
                g[kCursorGlyphFirstRow + 2 + r][column + 1 + c] = 'X';
    return g;
}

void ToMasks(const Grid& g, int hotX, int hotY, KtCursorMasks& masks)
{
    for (int y = 0; y < kCursorSize; ++y)
        for (int x = 0; x < kCursorSize; ++x) {
            // Example: x = 10, y = 2 is byte 2 * 4 + 1 = 9 and bit 0x80 >> 2 = 0x20.
            const int byte = y * kCursorRowBytes + x / 8;
            const uint8_t bit = uint8_t(0x80u >> (x % 8));
            const char c = g[y][x];
            // The caller's masks may still hold another cursor and the bits are only ORed in, so
            // each byte is cleared at its first pixel.
            if (x % 8 == 0) {
                masks.andMask[byte] = 0;
                masks.xorMask[byte] = 0;
            }
            // 'X' sets neither bit, which is black.
            if (c == '.')
                masks.andMask[byte] |= bit;
            else if (c == 'o')
                masks.xorMask[byte] |= bit;
        }
    masks.hotX = hotX;
    masks.hotY = hotY;
}

// Ids 1 and 2 carry the system flag and are therefore not drawn here.
bool IsCommandCursor(int id) { return id >= 0 && id < kCursorTableSize && !(KtCursorFlags(id) & kCursorFlagSystem); }

bool HasSnapForms(int id) { return KtCursorFlags(id) & (kCursorFlagSnap | kCursorFlagDragSnap); }

// The letter at position p of the key string; 0 outside it.
char KeyLetter(int p)
{
    // p is checked for a negative value before it becomes an index. The limit of 36 keeps each
    // glyph kind to 36 ids, such as 400 to 435.
    const std::string keys = KtCoreText(kKt2IdsSnapLetters);
    return p >= 0 && p < int(keys.size()) && p < 36 ? keys[size_t(p)] : 0;
}

} // namespace

unsigned KtCursorFlags(int id)
{
    // The first matching test decides. The open-ended id >= 30 below relies on this range check;
    // ids that match no test, such as 0, 6 or 21, have no flags.
    if (id < 0 || id >= kCursorTableSize)
        return 0;
    if (id == 1)
        return kCursorFlagSystem;
    if (id == 2)
        return kCursorFlagSystem | kCursorFlagNoSnap;
    if (id == 5)
        return kCursorFlagSnap | kCursorFlagDragSnap;
    if (id == 3 || id == 4 || (id >= 7 && id <= 9) || (id >= 26 && id <= 28) || id >= 30)
        return kCursorFlagNoSnap;
    if ((id >= 14 && id <= 19) || (id >= 22 && id <= 25))
        return kCursorFlagDragSnap;
    return 0;
}

bool Kt_GetCursorData(int id, KtCursorMasks& masks)
{
    // Every id of the library lies below this; beyond it nothing is looked up.
    constexpr int kLastLibraryId = 1000;
    // This also keeps the subtractions below from overflowing for extreme ids.
    if (id < 0 || id > kLastLibraryId)
        return false;
    // A command cursor without pixel rows takes the shape and hot spot of the cross: id 5 looks
    // like id 21.
    if (IsCommandCursor(id)) {
        const KtCursorShape* shape = KtFindCursorShape(id);
        const KtCursorShape* cross = KtFindCursorShape(kCursorCross);
        if (!shape)
            shape = cross;
        if (!shape)
            return false;
        ToMasks(FromRows(shape->rows), shape->hotX, shape->hotY, masks);
        return true;
    }
    // Example: 217 leaves 117 for type 1, which is outside the table, and 17 for type 2, which has
    // snap forms. The table is shorter than the step of 100, so at most one type fits. 603 fails,
    // since id 3 has no snap forms.
    for (int type : kSnapTypes) {
        const int base = id - kCursorSnapTypeStep * type;
        if (base >= 0 && base < kCursorTableSize && HasSnapForms(base)) {
            ToMasks(SnapForm(type), kCentre, kCentre, masks);
            return true;
        }
    }
    // Example: 503 is position 103 for the first kind, where KeyLetter gives 0, then position 3
    // for the second, drawn from column 24.
    for (int kind : {kCursorGlyphSnap, kCursorGlyphLock}) {
        const int p = id - kind;
        const char letter = KeyLetter(p);
        if (p >= 0 && p < 36 && letter && FindGlyph(letter)) {
            ToMasks(GlyphForm(letter, kind == kCursorGlyphSnap ? 16 : 24), 0, 0, masks);
            return true;
        }
    }
    return false;
}

PfImage KtCursorMaskPicture(const KtCursorMasks& masks)
{
    PfImage picture(kCursorSize, kCursorSize);
    for (int y = 0; y < kCursorSize; ++y)
        for (int x = 0; x < kCursorSize; ++x) {
            const int byte = y * kCursorRowBytes + x / 8;
            const uint8_t bit = uint8_t(0x80u >> (x % 8));
            const bool keep = masks.andMask[byte] & bit;
            const bool invert = masks.xorMask[byte] & bit;
            // A kept pixel is not written: it stays as the new picture has it, which must be
            // transparent.
            if (keep && !invert)
                continue;
            // An inverting pixel has no colour of its own here: it shows black.
            const uint8_t v = (!keep && invert) ? 255 : 0;
            picture.SetPixel(x, y, PfRgba::Opaque(v, v, v));
        }
    return picture;
}

std::unique_ptr<PfCursor> KtCreateMaskCursor(const KtCursorMasks& masks)
{
    return PfGetUi().CreateCursor(KtCursorMaskPicture(masks), masks.hotX, masks.hotY);
}

std::unique_ptr<PfCursor> Kt_GetHiddenCursor()
{
    // No pixel is set, so this too relies on a new picture being transparent.
    return PfGetUi().CreateCursor(PfImage(kCursorSize, kCursorSize), 0, 0);
}

// The map owns the cursor; the pointer stays good while other ids are added and ends with Clear. A
// null result is kept as well, so a failed id is not tried again before Clear.
const PfCursor* KtCommandCursorCache::Base(int id)
{
    const auto held = bases.find(id);
    if (held != bases.end())
        return held->second.get();
    return bases.emplace(id, Kt_GetCursor(id)).first->second.get();
}

void KtCommandCursorCache::Clear()
{
    valid = false;
    // shown may point at the composed cursor or a base one, so it is let go before they are freed.
    shown = nullptr;
    composed.reset();
    hidden.reset();
    bases.clear();
}

KtCommandCursorCache& KtGetCommandCursorCache()
{
    static KtCommandCursorCache cache;
    return cache;
}
