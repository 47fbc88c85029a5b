/*
 * Converts between AutoCAD colour indexes (ACI), palette rows, the program's colour indexes and
 * RGB, and loads or recognises an AutoCAD palette. The row map and two RGB tables are built at
 * compile time, and the ACI-to-row map is derived from the row map so that the two agree. A
 * drawing's colour reaches its ACI through one cache shared by all drawings, where an open entry
 * is filled on first use by a nearest-colour search over table A. CAD_InitAcadColorCache resets
 * that cache and chooses between the fixed map and the search.
 */
#include "core/tables/KtAcadColor.h"

#include <array>
#include <string>

#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblPalette.h"

namespace {

constexpr int kEntries = 256;

// The ACIs of the shade rows' grey of each level that the palette leaves to
// its dark band (rows 248-255).
constexpr bool LeftOut(int aci)
{
    // These six return in rows 249 to 254 through the dark list below. Changing the set shifts the
    // rows after it: with one fewer left out, the run of ACIs would reach row 248 and overwrite
    // ACI 9.
    return aci == 14 || aci == 54 || aci == 94 || aci == 134 || aci == 174 || aci == 214;
}

struct PaletteToAci {
    std::array<uint8_t, kEntries> value{};
    constexpr PaletteToAci()
    {
        constexpr uint8_t basic[8] = {7, 1, 5, 2, 3, 4, 6, 255};
        constexpr uint8_t dark[8] = {9, 14, 174, 54, 94, 134, 214, 8};
        for (int p = 0; p < 8; ++p) {
            value[size_t(p)] = basic[p];
            value[size_t(248 + p)] = dark[p];
        }
        // The 246 ACIs from 10 to 255, less the six left out, fill rows 8 to 247 exactly. ACI 13
        // lands in row 11 and, with 14 skipped, ACI 15 in row 12.
        int p = 8;
        for (int aci = 10; aci <= 255; ++aci)
            if (!LeftOut(aci))
                value[size_t(p++)] = uint8_t(aci);
    }
};
constexpr PaletteToAci kPaletteToAci;

struct AciToPalette {
    std::array<uint8_t, kEntries> value{};
    constexpr AciToPalette()
    {
        for (int p = 0; p < kEntries; ++p) {
            const int aci = kPaletteToAci.value[size_t(p)];
            if (aci >= 1 && aci <= 254)
                value[size_t(aci)] = uint8_t(p);
        }
        value[255] = 7; // row 247 also holds 255; the white row wins
        value[0] = 0;
    }
};
constexpr AciToPalette kAciToPalette;

constexpr PfColorRef Rgb(unsigned r, unsigned g, unsigned b)
{
    // Red takes the low byte and blue the third: Rgb(255, 128, 0) is 0x0080FF.
    return PfColorRef(r | (g << 8) | (b << 16));
}

// ACI 0-9, the same in both tables but for 9.
constexpr PfColorRef kFirstTen[10] = {
    Rgb(0, 0, 0), Rgb(255, 0, 0), Rgb(255, 255, 0), Rgb(0, 255, 0), Rgb(0, 255, 255),
    Rgb(0, 0, 255), Rgb(255, 0, 255), Rgb(0, 0, 0), Rgb(128, 128, 128), Rgb(192, 192, 192),
};

// Table A: 24 hues of 15 degrees, five levels, full and pale, then six
// greys. Exact in integers: a hue fraction is num / 4, a level 255 * p / 10.
struct TableA {
    std::array<PfColorRef, kEntries> value{};
    constexpr TableA()
    {
        for (int aci = 0; aci < 10; ++aci)
            value[size_t(aci)] = kFirstTen[aci];
        constexpr int levels[5] = {10, 8, 6, 5, 3};
        for (int h = 0; h < 24; ++h) {
            // Round the hue circle one channel stays at 4 quarters while another climbs or falls
            // and the third is 0. Hue 6, for instance, gives 2, 4, 0.
            int num[3] = {0, 0, 0}; // quarters of red, green, blue
            if (h <= 4) {
                num[0] = 4, num[1] = h;
            } else if (h <= 8) {
                num[0] = 8 - h, num[1] = 4;
            } else if (h <= 12) {
                num[1] = 4, num[2] = h - 8;
            } else if (h <= 16) {
                num[1] = 16 - h, num[2] = 4;
            } else if (h <= 20) {
                num[0] = h - 16, num[2] = 4;
            } else {
                num[0] = 4, num[2] = 24 - h;
            }
            for (int l = 0; l < 5; ++l)
                for (int s = 0; s < 2; ++s) {
                    unsigned c[3];
                    // The full shade scales the hue by the level; the pale one first averages each
                    // channel with full strength. ACI 21 is hue 1 (4, 1, 0) at level 10, pale:
                    // 255, 255 * 10 * 5 / 80 = 159 and 127, all rounded down.
                    for (int k = 0; k < 3; ++k)
                        c[k] = s == 0 ? unsigned(255 * levels[l] * num[k] / 40)
                                      : unsigned(255 * levels[l] * (4 + num[k]) / 80);
                    value[size_t(10 + 10 * h + 2 * l + s)] = Rgb(c[0], c[1], c[2]);
                }
        }
        for (int k = 0; k < 6; ++k) {
            // Runs from 51 (20 percent) to 255 (100 percent) in steps of 16 percent.
            const unsigned grey = unsigned(255 * (20 + 16 * k) / 100);
            value[size_t(250 + k)] = Rgb(grey, grey, grey);
        }
    }
};
constexpr TableA kTableA;

// Table B, ACI 10-249 as 0xRRGGBB.
constexpr uint32_t kTableBShades[240] = {
    0xFF0000, 0xFF8080, 0xA60000, 0xA65252, 0x800000, 0x804040, 0x4A0000, 0x4A2424, 0x240000, 0x241212, // ACI 10
    0xFF4000, 0xFF9E80, 0xA62900, 0xA66652, 0x801F00, 0x804F40, 0x4A1200, 0x4A2E24, 0x240800, 0x241712, // ACI 20
    0xFF8000, 0xFFBF80, 0xA65200, 0xA67A52, 0x804000, 0x805E40, 0x4A2400, 0x4A3824, 0x241200, 0x241C12, // ACI 30
    0xFFBF00, 0xFFDE80, 0xA67A00, 0xA68F52, 0x805E00, 0x806E40, 0x4A3800, 0x4A4224, 0x241C00, 0x242112, // ACI 40
    0xFFFF00, 0xFFFF80, 0xA6A600, 0xA6A652, 0x808000, 0x808040, 0x4A4A00, 0x4A4A24, 0x242400, 0x242412, // ACI 50
    0xBFFF00, 0xDEFF80, 0x7AA600, 0x8FA652, 0x5E8000, 0x708040, 0x384A00, 0x424A24, 0x1C2400, 0x212412, // ACI 60
    0x80FF00, 0xBFFF80, 0x52A600, 0x7AA652, 0x408000, 0x5E8040, 0x244A00, 0x384A24, 0x122400, 0x1C2412, // ACI 70
    0x40FF00, 0x9EFF80, 0x29A600, 0x66A652, 0x1F8000, 0x4F8040, 0x124A00, 0x2E4A24, 0x082400, 0x172412, // ACI 80
    0x00FF00, 0x80FF80, 0x00A600, 0x52A652, 0x008000, 0x408040, 0x004A00, 0x244A24, 0x002400, 0x122412, // ACI 90
    0x00FF40, 0x80FF9E, 0x00A629, 0x52A666, 0x00801F, 0x40804F, 0x004A12, 0x244A2E, 0x002408, 0x122417, // ACI 100
    0x00FF80, 0x80FFBF, 0x00A652, 0x52A67A, 0x008040, 0x40805E, 0x004A24, 0x244A38, 0x002412, 0x12241C, // ACI 110
    0x00FFBF, 0x80FFDE, 0x00A67A, 0x52A68F, 0x00805E, 0x40806E, 0x004A38, 0x244A42, 0x00241C, 0x122421, // ACI 120
    0x00FFFF, 0x80FFFF, 0x00A6A6, 0x52A6A6, 0x008080, 0x408080, 0x004A4A, 0x244A4A, 0x002424, 0x122424, // ACI 130
    0x00BFFF, 0x80DEFF, 0x007AA6, 0x528FA6, 0x005E80, 0x406E80, 0x00384A, 0x24424A, 0x001C24, 0x122124, // ACI 140
    0x0080FF, 0x80BFFF, 0x0052A6, 0x527AA6, 0x004080, 0x405E80, 0x00244A, 0x24384A, 0x001224, 0x121C24, // ACI 150
    0x0040FF, 0x809EFF, 0x0029A6, 0x5266A6, 0x001F80, 0x404F80, 0x00124A, 0x242E4A, 0x000824, 0x121724, // ACI 160
    0x0000FF, 0x8080FF, 0x0000A6, 0x5252A6, 0x000080, 0x404080, 0x00004A, 0x24244A, 0x000024, 0x121224, // ACI 170
    0x4000FF, 0x9E80FF, 0x2900A6, 0x6652A6, 0x1F0080, 0x4F4080, 0x12004A, 0x2E244A, 0x080024, 0x171224, // ACI 180
    0x8000FF, 0xBF80FF, 0x5200A6, 0x7A52A6, 0x400080, 0x5E4080, 0x24004A, 0x38244A, 0x120024, 0x1C1224, // ACI 190
    0xBF00FF, 0xDE80FF, 0x7A00A6, 0x8F52A6, 0x5E0080, 0x6E4080, 0x38004A, 0x42244A, 0x1C0024, 0x211224, // ACI 200
    0xFF00FF, 0xFF80FF, 0xA600A6, 0xA652A6, 0x800080, 0x804080, 0x4A004A, 0x4A244A, 0x240024, 0x241224, // ACI 210
    0xFF00BF, 0xFF80DE, 0xA6007A, 0xA6528F, 0x80005E, 0x80406E, 0x4A0038, 0x4A2442, 0x24001C, 0x241221, // ACI 220
    0xFF0080, 0xFF80BF, 0xA60052, 0xA6527A, 0x800040, 0x80405E, 0x4A0024, 0x4A2438, 0x240012, 0x24121C, // ACI 230
    0xFF0040, 0xFF809E, 0xA60029, 0xA65266, 0x80001F, 0x80404F, 0x4A0012, 0x4A242E, 0x240008, 0x241217, // ACI 240
};

struct TableB {
    std::array<PfColorRef, kEntries> value{};
    constexpr TableB()
    {
        for (int aci = 0; aci < 10; ++aci)
            value[size_t(aci)] = kFirstTen[aci];
        value[9] = Rgb(191, 191, 191);
        for (int k = 0; k < 240; ++k) {
            // The shades list has red in the high byte, the reverse of PfColorRef, so each value
            // is taken apart and repacked: 0xFF4000 becomes Rgb(255, 64, 0).
            const uint32_t hex = kTableBShades[k];
            value[size_t(10 + k)] = Rgb((hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF);
        }
        constexpr unsigned greys[6] = {84, 117, 150, 186, 219, 255};
        for (int k = 0; k < 6; ++k)
            value[size_t(250 + k)] = Rgb(greys[k], greys[k], greys[k]);
    }
};
constexpr TableB kTableB;

// Marks a cache entry not worked out yet. Stored ACIs are 1 or more, so it can't be mistaken for a
// result.
constexpr int32_t kOpen = -1;

// Colour indexes 1-15: the basic colours and the dark band.
constexpr int32_t kFixedCache[16] = {kOpen, 1, 5, 2, 3, 4, 6, 7, 9, 14, 174, 54, 94, 134, 214, 8};

struct Cache {
    std::array<int32_t, kEntries> value{};
    Cache()
    {
        value.fill(kOpen);
        for (int k = 1; k < 16; ++k)
            value[size_t(k)] = kFixedCache[k];
    }
};

Cache& TheCache()
{
    // Built on the first call. Until CAD_InitAcadColorCache runs, colours 1-15 are fixed and the
    // rest, colour 0 included, are open.
    static Cache cache;
    return cache;
}

int Red(PfColorRef c)
{
    return int(c & 0xFF);
}
int Green(PfColorRef c)
{
    return int((c >> 8) & 0xFF);
}
int Blue(PfColorRef c)
{
    return int((c >> 16) & 0xFF);
}

} // namespace

int CAD_AcadPaletteToIndex(int palette)
{
    // No row maps to ACI 0, so a result of 0 means the row was out of range.
    return palette >= 0 && palette < kEntries ? kPaletteToAci.value[size_t(palette)] : 0;
}

int CAD_AcadTableA(int aci, PfColorRef* rgb)
{
    if (aci < 0 || aci >= kEntries || !rgb)
        return 0;
    *rgb = kTableA.value[size_t(aci)];
    return 1;
}

int CAD_AcadTableB(int aci, PfColorRef* rgb)
{
    if (aci < 0 || aci >= kEntries || !rgb)
        return 0;
    *rgb = kTableB.value[size_t(aci)];
    return 1;
}

int CAD_AcadIndexToPaletteRaw(int aci)
{
    // Here 0 is ambiguous: it is the row of ACI 7 as well as the answer for ACI 0 and for an index
    // out of range.
    return aci >= 0 && aci < kEntries ? kAciToPalette.value[size_t(aci)] : 0;
}

int CAD_AcadIndexToColorRaw(int aci)
{
    return KtTbl_PALETTE::PALtoCOLOR(CAD_AcadIndexToPaletteRaw(aci));
}

int CAD_AcadIndexToPalette(KtTblDrawing*, int aci)
{
    return aci >= 1 && aci <= 255 ? kAciToPalette.value[size_t(aci)] : 0;
}

int CAD_AcadIndexToColor(KtTblDrawing* dwg, int aci)
{
    if (aci >= 1 && aci <= 255)
        return KtTbl_PALETTE::PALtoCOLOR(CAD_AcadIndexToPalette(dwg, aci));
    // ByLayer and ByBlock are not palette colours and become the negative colours -1 and -2. Other
    // negative indexes also give -1, and other indexes above 255 give 0.
    if (aci == kAcadByLayer)
        return -1;
    if (aci == kAcadByBlock)
        return -2;
    return aci < 0 ? -1 : 0;
}

PfColorRef CAD_AcadIndexToRGB(int aci)
{
    if (aci < 1)
        return Rgb(0, 0, 0);
    if (aci > 255)
        return Rgb(255, 255, 255);
    return kTableA.value[size_t(aci)];
}

PfColorRef CAD_AcadIndexToRGB2(int aci)
{
    if (aci < 1)
        return Rgb(0, 0, 0);
    if (aci > 255)
        return Rgb(255, 255, 255);
    return kTableB.value[size_t(aci)];
}

int CAD_ColorToAcadIndex(int color)
{
    // Negative colours, -1 among them, come out as ByBlock here; CAD_DwgColorToAcadIndex is the
    // one that tells ByLayer apart.
    if (color < 0 || color >= kEntries)
        return kAcadByBlock;
    return kPaletteToAci.value[size_t(KtTbl_COLOR::COLORtoPAL(color))];
}

void CAD_InitAcadColorCache(int isAcad)
{
    Cache& cache = TheCache();
    // With isAcad set, the entries are filled at once from the fixed map and no search follows.
    // Otherwise they are reopened, which also drops matches made against an earlier palette.
    for (int k = 16; k < kEntries; ++k)
        cache.value[size_t(k)] = isAcad ? CAD_ColorToAcadIndex(k) : kOpen;
    for (int k = 1; k < 16; ++k)
        cache.value[size_t(k)] = kFixedCache[k];
    // Colour 0 goes to ACI 7 or to the darkest grey, 250, as the setting says. The setting is read
    // only here, so a change takes effect at the next call.
    cache.value[0] = KtIni::GetBoolean(kExportBlackAsAutoCADWhite) != 0 ? 7 : 250;
}

int CAD_DwgColorToAcadIndex(KtTblDrawing* dwg, int color)
{
    // This test must precede the range check, which would turn -1 into ByBlock.
    if (color == -1)
        return kAcadByLayer;
    if (color < 0 || color >= kEntries)
        return kAcadByBlock;
    // A reference, so the search result below is written back to the cache. The entry is not keyed
    // by drawing: it answers for whichever drawing asks next until the cache is reset.
    int32_t& entry = TheCache().value[size_t(color)];
    if (entry == kOpen)
        entry = CAD_NearestAcadIndex(dwg, color);
    return entry;
}

int CAD_DwgPaletteToAcadIndex(KtTblDrawing* dwg, int palette)
{
    return CAD_DwgColorToAcadIndex(dwg, KtTbl_PALETTE::PALtoCOLOR(palette));
}

int CAD_NearestAcadIndex(KtTblDrawing* dwg, int color)
{
    // No drawing means the active one. Without a palette the fixed map answers instead, and a
    // colour out of range ends as ByBlock by the same path.
    if (!dwg)
        dwg = KtTblDrawing::Active();
    KtTbl_PALETTE* palette = KtTblPaletteOf(dwg);
    if (!palette || color < 0 || color >= kEntries)
        return CAD_ColorToAcadIndex(color);
    const PfColorRef rgb = palette->GetRGB(KtTbl_COLOR::COLORtoPAL(color));
    int best = 1;
    long bestDistance = -1;
    // Compares squared RGB distances, at most 3 * 255 * 255 = 195075. Only a strictly smaller
    // distance replaces the best, so a tie keeps the lowest ACI: pure red stops at ACI 1 although
    // ACI 10 is the same red.
    for (int aci = 1; aci <= 255; ++aci) {
        const PfColorRef c = kTableA.value[size_t(aci)];
        const long dr = Red(c) - Red(rgb), dg = Green(c) - Green(rgb), db = Blue(c) - Blue(rgb);
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = aci;
            bestDistance = distance;
            if (distance == 0)
                break;
        }
    }
    return best;
}

int32_t CAD_AcadColorCacheEntry(int color)
{
    return color >= 0 && color < kEntries ? TheCache().value[size_t(color)] : 0;
}

// ---- The AutoCAD palette ------------------------------------------------------------

int KtTbl_PALETTE::LoadACADPalette()
{
    BeginPalette();
    if (GetCount() != kPaletteUserFirst)
        return 0;
    for (int k = 9; k <= 253; ++k) {
        if (LeftOut(k))
            continue;
        // The test is on k but the colour is that of k + 1, so ACI 15, 55, 95, 135, 175 and 215
        // are passed over while 14, 54 and the like are kept. ACI 14 gives (153, 0, 0), the second
        // value kSpecial lists for ACI 15.
        const PfColorRef rgb = kTableA.value[size_t(k + 1)];
        const std::string name = KtTblColorName(rgb);
        if (!AddColorRow(name, name, rgb))
            return 0;
    }
    EndPalette();
    // Succeeds only if the rows added bring the palette to its full count.
    return GetCount() == kPaletteRows ? 1 : 0;
}

namespace {

// The colours the two kinds of AutoCAD palette hold in the rows of ACI 9,
// 15, 55, 95, 135, 175 and 215 in place of the tables' own.
struct Special {
    int aci;
    PfColorRef first;
    PfColorRef second;
};
// Rgb leaves the top byte zero, so no colour it packs equals this value.
constexpr PfColorRef kNoSpecial = 0xFF000000;
constexpr Special kSpecial[] = {
    {9, Rgb(192, 192, 192), kNoSpecial},
    {15, Rgb(128, 0, 0), Rgb(153, 0, 0)},
    {55, Rgb(128, 128, 0), Rgb(153, 153, 0)},
    {95, Rgb(0, 128, 0), Rgb(0, 153, 0)},
    {135, Rgb(0, 128, 128), Rgb(0, 153, 153)},
    {175, Rgb(0, 0, 128), Rgb(0, 0, 153)},
    {215, Rgb(128, 0, 128), Rgb(153, 0, 153)},
};

bool IsSpecial(int aci, PfColorRef c, bool first)
{
    // An ACI not listed gives false, which leaves the caller to compare with its table.
    for (const Special& s : kSpecial)
        if (s.aci == aci)
            return c == (first ? s.first : s.second);
    return false;
}

} // namespace

int KtTbl_PALETTE::IsACADPalette()
{
    bool second = false;
    for (int aci = 1; aci <= 255; ++aci) {
        const PfColorRef c = GetRGB(CAD_AcadIndexToPaletteRaw(aci));
        // The first kind is tried first, so a colour common to both kinds, such as ACI 1, does not
        // count towards the second. One row that fits neither ends the check with 0.
        if (IsSpecial(aci, c, true) || c == kTableB.value[size_t(aci)])
            continue;
        if (IsSpecial(aci, c, false) || c == kTableA.value[size_t(aci)]) {
            second = true;
            continue;
        }
        return 0;
    }
    // 2 means at least one row matched only the second kind (table A); 1 means every row fitted
    // the first (table B).
    return second ? 2 : 1;
}
