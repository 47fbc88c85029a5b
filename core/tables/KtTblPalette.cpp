/*
 * Holds a drawing's colour palette and translates between palette rows and colour indexes. A
 * palette from a file, a record or the classic table is rebuilt in a fixed order: BeginPalette
 * clears it and adds the first eight basic colours, the user rows follow, and EndPalette pads to
 * row 248 and adds the other eight. That order matters because a row's position decides its colour
 * index. The colour table answers indexes 0 to 15 from its own rows and higher ones from a
 * drawing's palette, and the solid colours go through the palette's nearest match.
 */
#include "core/tables/KtTblPalette.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <set>
#include <sys/stat.h>

#include "core/app/KtWizardStencil.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtAcadColor.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblComboMeasure.h"
#include "core/tables/KtTblComboPaint.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblSort.h"
#include "core/tables/KtTblText.h"
#include "core/util/CAD_KeyIndex.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Mth.h"
#include "core/util/CAD_Str.h"
#include "platform/PfAtomicFile.h"
#include "platform/PfTextCodec.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// AddBuiltIn cuts the names and keywords of the built-in rows to these two lengths.
constexpr size_t kNameChars = 31;
constexpr size_t kParseChars = 255;
constexpr size_t kRecordTextChars = 255; // a palette record's row text
constexpr size_t kFileLinePiece = 255;   // a palette file is read in pieces of this many characters
constexpr size_t kPathChars = 259;       // the property folder
// Either flag makes Load_CAD3D merge a record into the palette in place instead of replacing it.
constexpr uint32_t kLoadIntoOther = KtLoad::kLoadSelect | KtLoad::kLoadMerge;

// Palette rows 0-7 and 248-255 (colour indexes 0-15): names 4200 + index,
// keywords 4220 + index.
const KtTblColorRow kFixed[16] = {
    {4200, 4220, "Black", "bla*ck", 0, 0, 0},
    {4201, 4221, "Red", "red", 255, 0, 0},
    {4202, 4222, "Blue", "blu*e", 0, 0, 255},
    {4203, 4223, "Yellow", "yel*low", 255, 255, 0},
    {4204, 4224, "Green", "green", 0, 255, 0},
    {4205, 4225, "Cyan", "cyan", 0, 255, 255},
    {4206, 4226, "Magenta", "mag*enta", 255, 0, 255},
    {4207, 4227, "White", "whi*te", 255, 255, 255},
    {4208, 4228, "Gray", "gray", 192, 192, 192},
    {4209, 4229, "Dark Red", "darkred|dred", 128, 0, 0},
    {4210, 4230, "Dark Blue", "darkblue|dblue", 0, 0, 128},
    {4211, 4231, "Dark Yellow", "darkyel*low|dyel", 128, 128, 0},
    {4212, 4232, "Dark Green", "darkgreen|dgreen", 0, 128, 0},
    {4213, 4233, "Dark Cyan", "darkcyan|dcyan", 0, 128, 128},
    {4214, 4234, "Dark Magenta", "darkmag*enta|dmag*enta", 128, 0, 128},
    {4215, 4235, "Dark Gray", "darkgray|dgray", 128, 128, 128},
};

// The classic palette: names 4240 + row, keywords 4340 + row. Rows 0-7 repeat
// the basic colours (the solid-colour table takes all 68 rows; row 2's
// keyword there is "blue").
const KtTblColorRow kClassic[kClassicColorRows] = {
    {4240, 4340, "Black", "bla*ck", 0, 0, 0},
    {4241, 4341, "Red", "red", 255, 0, 0},
    {4242, 4342, "Blue", "blue", 0, 0, 255},
    {4243, 4343, "Yellow", "yel*low", 255, 255, 0},
    {4244, 4344, "Green", "green", 0, 255, 0},
    {4245, 4345, "Cyan", "cyan", 0, 255, 255},
    {4246, 4346, "Magenta", "mag*enta", 255, 0, 255},
    {4247, 4347, "White", "whi*te", 255, 255, 255},
    {4248, 4348, "Apricot", "apr*icot", 255, 92, 76},
    {4249, 4349, "Aquamarine", "aqu*amarine", 0, 207, 163},
    {4250, 4350, "Bittersweet", "bit*tersweet", 207, 10, 0},
    {4251, 4351, "BlueGreen", "blueGreen", 0, 125, 64},
    {4252, 4352, "BlueGrey", "blueGrey", 41, 23, 64},
    {4253, 4353, "BlueViolet", "bluev*iolet", 23, 0, 51},
    {4254, 4354, "BrickRed", "bri*ckRed", 163, 3, 0},
    {4255, 4355, "Brown", "bro*wn", 51, 8, 0},
    {4256, 4356, "BurntOrange", "burnto*range", 125, 158, 0},
    {4257, 4357, "BurntSienna", "burnts*ienna", 125, 158, 10},
    {4258, 4358, "CadetBlue", "cad*etblue", 23, 23, 92},
    {4259, 4359, "CarnationPink", "car*nationpink", 255, 52, 64},
    {4260, 4360, "Copper", "cop*per", 143, 158, 0},
    {4261, 4361, "Cornflower", "corn*flower", 64, 64, 255},
    {4262, 4362, "ForestGreen", "for*estgreen", 0, 92, 23},
    {4263, 4363, "Gold", "gold", 255, 51, 0},
    {4264, 4364, "Goldenrod", "golde*nrod", 255, 92, 0},
    {4265, 4365, "Solid Gray", "solidgray|sgray", 192, 192, 192},
    {4266, 4366, "Solid Dark Gray", "grey|soliddarkgray|sdgray", 128, 128, 128},
    {4267, 4367, "GreenBlue", "greenb*lue", 0, 64, 255},
    {4268, 4368, "GreenYellow", "greeny*ellow", 207, 255, 0},
    {4269, 4369, "IndianRed", "ind*ianred", 51, 0, 0},
    {4270, 4370, "Lavender", "lav*ender", 255, 31, 255},
    {4271, 4371, "LemonYellow", "lem*onyellow", 255, 184, 10},
    {4272, 4372, "Mahogany", "mah*ogany", 64, 0, 0},
    {4273, 4373, "Maize", "mai*ze", 255, 64, 0},
    {4274, 4374, "Maroon", "mar*oon", 76, 0, 23},
    {4275, 4375, "Melon", "mel*on", 207, 158, 10},
    {4276, 4376, "MidniteBlue", "mid*niteBlue", 0, 0, 92},
    {4277, 4377, "Mulberry", "mul*berry", 51, 0, 158},
    {4278, 4378, "NavyBlue", "nav*yblue", 0, 0, 163},
    {4279, 4379, "OliveGreen", "oli*vegreen", 163, 125, 0},
    {4280, 4380, "Orange", "ora*nge", 255, 31, 0},
    {4281, 4381, "OrangeRed", "oranger*ed", 143, 3, 0},
    {4282, 4382, "OrangeYellow", "orangey*ellow", 255, 125, 0},
    {4283, 4383, "Orchid", "orc*hid", 163, 56, 207},
    {4284, 4384, "Peach", "pea*ch", 255, 64, 76},
    {4285, 4385, "Periwinkle", "per*iwinkle", 92, 92, 255},
    {4286, 4386, "PineGreen", "pine*Green", 0, 31, 56},
    {4287, 4387, "Pink", "pink", 255, 51, 64},
    {4288, 4388, "Plum", "plum", 31, 0, 18},
    {4289, 4389, "Purple", "pur*ple", 23, 0, 31},
    {4290, 4390, "RawSienna", "raws*ienna", 64, 10, 3},
    {4291, 4391, "RawUmber", "rawu*mber", 51, 158, 0},
    {4292, 4392, "RedOrange", "redo*range", 255, 10, 0},
    {4293, 4393, "RedViolet", "redv*iolet", 92, 0, 64},
    {4294, 4394, "Salmon", "sal*mon", 92, 3, 10},
    {4295, 4395, "SeaGreen", "sea*Green", 41, 255, 41},
    {4296, 4396, "Sepia", "sep*ia", 41, 8, 0},
    {4297, 4397, "Silver", "sil*ver", 125, 125, 125},
    {4298, 4398, "SkyBlue", "sky*blue", 41, 92, 207},
    {4299, 4399, "SpringGreen", "spr*inggreen", 92, 255, 92},
    {4300, 4400, "Tan", "tan", 143, 31, 0},
    {4301, 4401, "Thistle", "thi*stle", 207, 10, 255},
    {4302, 4402, "TurquoiseBlue", "tur*quoiseblue", 0, 143, 163},
    {4303, 4403, "Violet", "vio*let", 23, 0, 31},
    {4304, 4404, "VioletBlue", "violetb*lue", 10, 0, 41},
    {4305, 4405, "VioletRed", "violetr*ed", 163, 0, 64},
    {4306, 4406, "YellowGreen", "yellowg*reen", 125, 255, 0},
    {4307, 4407, "YellowOrange", "yellowo*range", 255, 59, 0},
};

// The colours the AutoCAD palettes put in rows whose shades they build on
// 128 (kind 1) or on 153 (kind 2).
struct AcadRow {
    // A palette row, not a colour index; EndPalette converts it where it needs the index.
    int row;
    // Kind 2 stands before kind 1, so the initialisers below give the shade on 153 first.
    PfColorRef kind2;
    PfColorRef kind1;
};
const AcadRow kAcadRows[] = {
    {12, PfRgb(153, 76, 76), PfRgb(128, 64, 64)},
    {51, PfRgb(153, 153, 76), PfRgb(128, 128, 64)},
    {90, PfRgb(76, 153, 76), PfRgb(64, 128, 64)},
    {129, PfRgb(76, 153, 153), PfRgb(64, 128, 128)},
    {168, PfRgb(76, 76, 153), PfRgb(64, 64, 128)},
    {207, PfRgb(153, 76, 153), PfRgb(128, 64, 128)},
    {249, PfRgb(153, 0, 0), PfRgb(128, 0, 0)},
    {250, PfRgb(0, 0, 153), PfRgb(0, 0, 128)},
    {251, PfRgb(153, 153, 0), PfRgb(128, 128, 0)},
    {252, PfRgb(0, 153, 0), PfRgb(0, 128, 0)},
    {253, PfRgb(0, 153, 153), PfRgb(0, 128, 128)},
    {254, PfRgb(153, 0, 153), PfRgb(128, 0, 128)},
};
// From this row on EndPalette changes the colour only and keeps the name; below it the row is also
// renamed after its new colour.
constexpr int kDarkFirst = 248;

// Null until KtTblSetRgbToHls supplies a conversion. While it is null CompareItem sees equal hue,
// saturation and lightness for all colours.
KtTblRgbToHls g_rgbToHls = nullptr;

bool Defined(PfColorRef rgb)
{
    return rgb != kColorNone;
}

std::string UndefinedName()
{
    char text[kTblTextBuffer] = "";
    CAD_MsgLoadString(nullptr, kIdsUndefined8693, text, sizeof text);
    return text;
}

bool SameNoCase(const std::string& a, const std::string& b)
{
    return KtTblCompare(a.c_str(), b.c_str(), false) == 0;
}

// Name and keyword of a row text "name,keyword": the name runs to the first
// comma or tab, the keyword from after that comma to the next; blanks around
// either are dropped.
void SplitRowText(const std::string& text, std::string& name, std::string& keyword)
{
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    auto field = [&](size_t& pos) {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        const size_t begin = pos;
        while (pos < text.size() && text[pos] != ',' && text[pos] != '\t')
            ++pos;
        size_t end = pos;
        while (end > begin && blank(text[end - 1]))
            --end;
        return text.substr(begin, end - begin);
    };
    size_t pos = 0;
    name = field(pos);
    keyword.clear();
    // A name ended by a tab, or by the end of the text, leaves the keyword empty; the callers then
    // derive one. "Sky ,sky*blue,x" gives "Sky" and "sky*blue", and the rest is ignored.
    if (pos < text.size() && text[pos] == ',') {
        ++pos;
        keyword = field(pos);
    }
}

// The keyword of a row named name without one of its own.
std::string DerivedKeyword(const std::string& name, PfColorRef rgb)
{
    // The normalized name is preferred; the keyword built from the colour values serves only when
    // normalizing leaves nothing.
    char normal[kTblTextBuffer] = "";
    if (CAD_StrNormalizeName(name.c_str(), normal, sizeof normal) > 0)
        return normal;
    return KtTblColorKeyword(rgb);
}

// A row as a palette source gives it, before it is added.
struct PendingRow {
    std::string name;
    std::string parse;
    PfColorRef rgb = kColorNone;
};

// The row of a palette record's entry.
PendingRow RecordRow(PfColorRef rgb, const std::string& text)
{
    PendingRow row;
    row.rgb = rgb;
    // Save_CAD3D writes an empty text both for an undefined colour and for a colour that carries
    // its standard name, so the colour value has to tell the two apart here.
    if (!text.empty()) {
        SplitRowText(text, row.name, row.parse);
        if (row.name.empty())
            row.name = KtTblColorName(rgb); // a text that begins with its comma
        if (row.parse.empty())
            row.parse = DerivedKeyword(row.name, rgb);
    } else if (!Defined(rgb)) {
        row.name = UndefinedName();
    } else {
        row.name = KtTblColorName(rgb);
        row.parse = KtTblColorKeyword(rgb);
    }
    return row;
}

// A whole number of a palette file's colour field: hexadecimal after "0x",
// decimal otherwise, to the first character that is not a digit. False for
// a negative value, one above 255 or an overflow.
bool ReadComponent(const std::string& field, uint8_t& out)
{
    size_t pos = 0;
    bool negative = false;
    if (pos < field.size() && (field[pos] == '-' || field[pos] == '+'))
        negative = field[pos++] == '-';
    unsigned base = 10;
    // The prefix needs two characters after the sign: "0x1F" gives 31. A field without digits
    // gives 0 and still counts as valid.
    if (field.size() - pos >= 2 && field[pos] == '0' && (field[pos + 1] == 'x' || field[pos + 1] == 'X')) {
        base = 16;
        pos += 2;
    }
    uint64_t value = 0;
    for (; pos < field.size(); ++pos) {
        const char c = field[pos];
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = unsigned(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = unsigned(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = unsigned(c - 'A' + 10);
        else
            break;
        value = value * base + digit;
        // Tested after each digit, so the 64-bit value can never wrap however long the field is.
        if (value > 0x7FFFFFFF)
            return false; // beyond a 32-bit integer
    }
    // "-0" passes, since only a negative value other than zero is refused. On failure out is left
    // as it was.
    if ((negative && value != 0) || value > 255)
        return false;
    out = uint8_t(value);
    return true;
}

// The row of one piece of a palette file; false for a line that adds none.
bool FileRow(const std::string& piece, PendingRow& row)
{
    const size_t length = piece.size();
    size_t pos = 0;
    std::string fields[5];
    int present = 0;
    // At most five fields are taken: red, green, blue, name and keyword. Anything after them on
    // the line is ignored.
    while (present < 5 && KtWizardStencil::CSVGetNext(piece.data(), pos, length, fields[present], ','))
        ++present;
    // This also skips the heading that SavePaletteFile writes, whose lines all begin with two
    // slashes.
    if (present == 0 || fields[0].compare(0, 2, "//") == 0)
        return false;
    uint8_t rgb[3];
    if (present < 3)
        return false;
    for (int k = 0; k < 3; ++k)
        if (!ReadComponent(fields[k], rgb[k]))
            return false;
    row.rgb = PfRgb(rgb[0], rgb[1], rgb[2]);
    if (present >= 4) {
        row.name = PfTextCodec::Windows1252ToUtf8(fields[3]);
        const std::string keyword = present >= 5 ? PfTextCodec::Windows1252ToUtf8(fields[4]) : std::string();
        // The keyword in the file is used only when it passes as a parse keyword; otherwise one is
        // derived from the name, so the row still loads.
        row.parse = !keyword.empty() && CAD_StrIsParseKeyword(keyword.c_str()) ? keyword
                                                                               : DerivedKeyword(row.name, row.rgb);
    } else {
        // A line with only three numbers gets the standard name and keyword of its colour, which
        // is what SavePaletteFile relies on when it leaves the name out.
        row.name = KtTblColorName(row.rgb);
        row.parse = KtTblColorKeyword(row.rgb);
    }
    return true;
}

// Names compared as ParseName compares them.
struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const
    {
        return KtTblCompare(a.c_str(), b.c_str(), false) < 0;
    }
};

void ReportFileError(const std::string& text)
{
    CAD_MsgDispatchText(kMsgErrorBox, text.c_str());
}

std::string ErrnoText(const char* what, const char* path, int error)
{
    return std::string(what) + " " + path + ": " + std::strerror(error);
}

KtTbl_COLOR* ColorTable()
{
    KtTables* tables = KtTables::Active();
    // The colour table is asked for without a drawing, as the drawings share it. The cast gives
    // null if the table is of another class.
    return tables ? dynamic_cast<KtTbl_COLOR*>(tables->GetTablePtr(kTblIdColor, nullptr)) : nullptr;
}

// The colour index stored in a layer's record: its second 32-bit word.
bool LayerColorIndex(KtTblDrawing* drawing, int layer, int32_t& index)
{
    KtTables* tables = KtTables::Active();
    KtTblSort* layers = tables && drawing ? tables->GetSortPtr(kTblIdLayer, drawing) : nullptr;
    if (!layers)
        return false;
    int32_t head[2] = {0, 0};
    // A record shorter than two words answers false and leaves index untouched.
    if (layers->GetHandleData(layer, head, sizeof head) != sizeof head)
        return false;
    index = head[1];
    return true;
}

KtTblDrawing* DrawingOr(KtTblDrawing* drawing)
{
    return drawing ? drawing : KtTblDrawing::Active();
}

int ComboText(int kind)
{
    // Kinds 4 and 8 are the only ones that show text beside the swatch.
    return kind == 4 || kind == 8 ? 1 : 0;
}

int Sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

} // namespace

// ---- shared colour data -------------------------------------------------------

const KtTblColorRow* KtTblFixedColors()
{
    return kFixed;
}

const KtTblColorRow* KtTblClassicColors()
{
    return kClassic;
}

std::string KtTblColorName(PfColorRef rgb)
{
    char text[kTblTextBuffer] = "";
    CAD_MsgFormat(text, sizeof text, nullptr, kIdsRGB, unsigned(PfRefRed(rgb)), unsigned(PfRefGreen(rgb)),
        unsigned(PfRefBlue(rgb)));
    return text;
}

std::string KtTblColorKeyword(PfColorRef rgb)
{
    // Appended piece by piece: GCC 12 takes a literal put in front of a
    // temporary string for an overlapping copy and warns (-Wrestrict).
    std::string keyword("r");
    // The colour 255, 92, 76 gives "r255g92b76".
    keyword += std::to_string(PfRefRed(rgb));
    keyword += 'g';
    keyword += std::to_string(PfRefGreen(rgb));
    keyword += 'b';
    keyword += std::to_string(PfRefBlue(rgb));
    return keyword;
}

KtTblRgbToHls KtTblSetRgbToHls(KtTblRgbToHls conversion)
{
    // The former conversion is returned so that a caller can put it back.
    KtTblRgbToHls previous = g_rgbToHls;
    g_rgbToHls = conversion;
    return previous;
}

KtTbl_PALETTE* KtTblPaletteOf(KtTblDrawing* drawing)
{
    KtTables* tables = KtTables::Active();
    if (!tables || !drawing)
        return nullptr;
    // Null without tables, without a drawing or for a table of another class; the callers test for
    // it and choose their own fallback.
    return dynamic_cast<KtTbl_PALETTE*>(tables->GetTablePtr(kTblIdPalette, drawing));
}

// ---- KtTbl_PALETTE ---------------------------------------------------------------

int KtTbl_PALETTE::PALtoCOLOR(int p)
{
    // Rows 0 to 7 keep their number, user rows 8 to 247 become indexes 16 to 255, and rows 248 to
    // 255 become 8 to 15. COLORtoPAL is the inverse, and the two must be changed together.
    if (p < kPaletteUserFirst)
        return p;
    if (p < kPaletteUserEnd)
        return p + 8;
    return p - 240;
}

PfColorRef KtTbl_PALETTE::GetRGB(int row, int layer)
{
    // Row -1 means the layer's colour: the index is read from the layer's record and resolved by
    // the colour table, which comes back to a palette for an index above 15.
    if (row == -1) {
        if (layer == Hv::kidNotInTable)
            return kColorNone;
        int32_t index = 0;
        KtTbl_COLOR* colors = ColorTable();
        if (!colors || !LayerColorIndex(m_drawing, layer, index))
            return kColorNone;
        return colors->GetRGB(index, m_drawing, layer);
    }
    // Colour lookups never fail: a row outside the table has no colour.
    if (row < m_base || int64_t(row) >= int64_t(m_base) + GetCount())
        return kColorNone;
    const KtRow* r = GetRowPtr(row);
    PfColorRef rgb = 0;
    // Row data of any other length than one colour counts as no colour, so a partly filled value
    // is never returned.
    if (!r || r->GetDataCount() != sizeof rgb || r->GetData(&rgb, sizeof rgb) != sizeof rgb)
        return kColorNone;
    return rgb;
}

int KtTbl_PALETTE::FindClosestRow(PfColorRef rgb)
{
    // 196611 is more than the largest possible distance, 3 * 255 * 255 = 195075, so the first
    // defined colour is always accepted. The result is -1 only when the table has no defined
    // colour.
    int64_t best = 3 * 65537;
    int found = -1;
    const int count = GetCount();
    for (int row = 0; row < count; ++row) {
        const PfColorRef c = GetRGB(row);
        if (!Defined(c))
            continue;
        const int64_t dr = int(PfRefRed(c)) - int(PfRefRed(rgb));
        const int64_t dg = int(PfRefGreen(c)) - int(PfRefGreen(rgb));
        const int64_t db = int(PfRefBlue(c)) - int(PfRefBlue(rgb));
        const int64_t distance = dr * dr + dg * dg + db * db;
        // Strictly less, so the lowest row wins a tie and a basic colour in rows 0 to 7 comes
        // before a user row with the same value.
        if (distance < best) {
            best = distance;
            found = row;
            if (distance == 0)
                break;
        }
    }
    return found;
}

PfColorRef KtTbl_PALETTE::FindClosestColor(PfColorRef rgb)
{
    return GetRGB(FindClosestRow(rgb));
}

int KtTbl_PALETTE::Merge(PfColorRef rgb, const char* text, int* approximated)
{
    // An undefined colour takes no row and answers row 0, with approximated left alone.
    if (!Defined(rgb))
        return 0;
    const int nearest = FindClosestRow(rgb);
    // On an exact match approximated is not written, so the caller must set it to 0 beforehand.
    if (nearest >= 0 && GetRGB(nearest) == rgb)
        return nearest;
    // Set in advance and taken back below once a free row is found; it stays 1 only when the
    // nearest colour has to stand in.
    if (approximated)
        *approximated = 1;
    const int count = GetCount();
    // Undefined rows, such as those EndPalette pads with, are the free places. The first one is
    // filled in place, so no other row moves and existing colour indexes stay valid.
    for (int row = kPaletteUserFirst; row < kPaletteRows && row < count; ++row) {
        if (Defined(GetRGB(row)))
            continue;
        if (approximated)
            *approximated = 0;
        std::string name;
        std::string keyword;
        if (text && *text) {
            SplitRowText(text, name, keyword);
            if (name.empty())
                name = KtTblColorName(rgb);
            if (keyword.empty()) {
                char normal[kTblTextBuffer] = "";
                // Without a keyword of its own the row gets one normalized from the whole text, or
                // else one from the colour values.
                keyword = CAD_StrNormalizeName(text, normal, sizeof normal) > 0 ? std::string(normal)
                                                                                : KtTblColorKeyword(rgb);
            }
        } else {
            name = KtTblColorName(rgb);
            keyword = KtTblColorKeyword(rgb);
        }
        SetRowName(row, name.c_str());
        SetRowParse(row, keyword.c_str());
        SetRowData(row, &rgb, sizeof rgb);
        // The row now has another keyword, so the parse tree made from the old ones must go.
        FreeParseTree();
        return row;
    }
    // Reached when no row is free. It is -1 if the palette has no defined colour at all.
    return nearest;
}

bool KtTbl_PALETTE::AddColorRow(const std::string& name, const std::string& parse, PfColorRef rgb)
{
    auto* row = new (std::nothrow) KtRow(name.c_str(), parse.c_str(), &rgb, sizeof rgb);
    if (!row) {
        CAD_MsgOutOfMemory();
        return false;
    }
    // The table owns the row once AddRow accepts it; a refused row still belongs to this method
    // and is deleted here.
    if (AddRow(row) == Hv::kidNotInTable) {
        delete row;
        return false;
    }
    return true;
}

bool KtTbl_PALETTE::AddBuiltIn(const KtTblColorRow& row)
{
    return AddColorRow(KtTblCutChars(row.name, kNameChars), KtTblCutChars(row.parse, kParseChars), row.Ref());
}

void KtTbl_PALETTE::BeginPalette()
{
    // The old rows and their parse tree go before anything is added, because AddRow appends and
    // the basic colours must land on rows 0 to 7.
    Clear();
    FreeParseTree();
    for (int k = 0; k < kPaletteUserFirst; ++k)
        if (!AddBuiltIn(kFixed[k]))
            return;
}

void KtTbl_PALETTE::EndPalette()
{
    const std::string undefined = UndefinedName();
    // Padding brings the table to 248 rows, so the dark basic colours land on rows 248 to 255
    // whatever number of user rows was added. A refused row ends the loop, which would otherwise
    // never finish.
    while (GetCount() < kPaletteUserEnd)
        if (!AddColorRow(undefined, undefined, kColorNone))
            break;
    for (int k = kPaletteUserFirst; k < 16; ++k)
        if (!AddBuiltIn(kFixed[k]))
            break;

    const int kind = IsACADPalette();
    if (kind != 1 && kind != 2)
        return;
    // A palette without a drawing leaves the shared colour table alone.
    KtTbl_COLOR* colors = m_drawing ? ColorTable() : nullptr;
    for (const AcadRow& a : kAcadRows) {
        // The table may be short if an earlier row could not be added.
        if (a.row >= GetCount())
            continue;
        PfColorRef rgb = kind == 2 ? a.kind2 : a.kind1;
        if (a.row < kDarkFirst) {
            SetRowName(a.row, KtTblColorName(rgb).c_str());
            SetRowParse(a.row, KtTblColorKeyword(rgb).c_str());
        } else if (colors && PALtoCOLOR(a.row) < colors->GetBase() + colors->GetCount()) {
            // Indexes 0 to 15 are answered from the colour table's own rows, so a dark colour has
            // to be changed there as well as in the palette. Row 249 is written to index 9, for
            // example.
            colors->SetRowData(PALtoCOLOR(a.row), &rgb, sizeof rgb);
        }
        SetRowData(a.row, &rgb, sizeof rgb);
    }
    // The renamed rows have new keywords, so a tree built before them must not be used.
    FreeParseTree();
}

int KtTbl_PALETTE::LoadHalvern4Palette()
{
    BeginPalette();
    // The classic rows 0 to 7 repeat the basic colours that BeginPalette has just added, so the
    // copy starts at row 8. The 68 classic rows thus fill up to row 67, and EndPalette leaves rows
    // 68 to 247 undefined.
    for (int k = kPaletteUserFirst; k < kClassicColorRows; ++k)
        if (!AddBuiltIn(kClassic[k]))
            return 0;
    EndPalette();
    return 1;
}

int KtTbl_PALETTE::LoadDefaultPalette()
{
    const std::string folder = KtIni::GetString(kPathProperty);
    // An empty or overlong folder skips the file and goes straight to the other palettes.
    if (!folder.empty() && PfTextCodec::CodePointCount(folder) <= kPathChars) {
        std::string path = folder;
        if (path.back() != '/')
            path += '/';
        path += "Default.PAL";
        // The sources are tried in turn and the first that loads wins: the file in the property
        // folder, the AutoCAD palette, then the classic palette built into the program.
        if (LoadPaletteFile(path.c_str()))
            return 1;
    }
    if (LoadACADPalette())
        return 1;
    return LoadHalvern4Palette();
}

int KtTbl_PALETTE::LoadPaletteFile(const char* path)
{
    if (!path)
        return 0;
    struct stat info {};
    if (::stat(path, &info) != 0)
        return 0; // no file: no message, the palette stays
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        ReportFileError(ErrnoText("Cannot open", path, errno));
        return 0;
    }
    // The file is read whole before the palette changes, so a file that fails
    // half-way leaves the palette as it was.
    std::vector<PendingRow> rows;
    std::set<std::string, NoCaseLess> names;
    // The names of the first eight basic colours are entered beforehand, so a file row called
    // "red" is skipped and cannot double the built-in one. Among the file's own rows the first of
    // a name wins.
    for (int k = 0; k < kPaletteUserFirst; ++k)
        names.insert(kFixed[k].name);
    char piece[kFileLinePiece + 1];
    // Reading stops at 240 rows, the number of places between the two groups of basic colours. A
    // line longer than 255 characters arrives as several pieces, and each piece is parsed as a
    // line by itself.
    while (int(rows.size()) < kPaletteUserRows && std::fgets(piece, sizeof piece, file)) {
        // fgets keeps a zero byte inside the piece; a field ends there.
        PendingRow row;
        if (!FileRow(std::string(piece, std::strlen(piece)), row))
            continue;
        if (!names.insert(row.name).second)
            continue; // a row of that name exists
        rows.push_back(std::move(row));
    }
    const bool failed = std::ferror(file) != 0;
    // Saved before fclose, which may change errno.
    const int error = errno;
    std::fclose(file);
    if (failed) {
        ReportFileError(ErrnoText("Cannot read", path, error));
        return 0;
    }
    BeginPalette();
    for (const PendingRow& row : rows)
        if (!AddColorRow(row.name, row.parse, row.rgb))
            return 0;
    EndPalette();
    return 1;
}

int KtTbl_PALETTE::SavePaletteFile(const char* path)
{
    if (!path)
        return 0;
    const std::string slashes(61, '/');
    std::string text = slashes + "\r\n// Penmark Palette File, Version 1.0\r\n" + slashes + "\r\n\r\n";
    // Only the user rows are written; BeginPalette and EndPalette supply the basic colours again
    // on loading.
    const int end = std::min(GetCount(), kPaletteUserEnd);
    for (int row = kPaletteUserFirst; row < end; ++row) {
        const PfColorRef rgb = GetRGB(row);
        // Undefined rows leave no trace in the file, so after a reload the rows behind a gap move
        // up and their colour indexes change.
        if (!Defined(rgb))
            continue;
        char numbers[32];
        // Padded to three digits, as in "255,092,076". ReadComponent takes a leading zero as
        // decimal, so 092 comes back as 92.
        std::snprintf(numbers, sizeof numbers, "%.3d,%.3d,%.3d", PfRefRed(rgb), PfRefGreen(rgb), PfRefBlue(rgb));
        text += numbers;
        const std::string name = GetRowName(row);
        // The standard name is left out because FileRow builds the same one from the three
        // numbers.
        if (!SameNoCase(name, KtTblColorName(rgb))) {
            char keyword[kTblTextBuffer] = "";
            GetRowParse(row, keyword, sizeof keyword);
            text += ",\t\t\t" + PfTextCodec::Utf8ToWindows1252(name) + ",\t" + PfTextCodec::Utf8ToWindows1252(keyword);
        }
        text += "\r\n";
    }
    PfAtomicFile file(path);
    if (!file.Write(text) || !file.Commit()) {
        ReportFileError(file.ErrorText());
        return 0;
    }
    return 1;
}

void KtTbl_PALETTE::Save_CAD3D(KtSaveContext& context)
{
    // The count is fixed, so the loop below must write exactly one entry per user row. Undefined
    // rows are written too, which keeps each colour at its position, unlike in the palette file.
    context.WriteInt(kPaletteUserRows);
    for (int row = kPaletteUserFirst; row < kPaletteUserEnd; ++row) {
        const PfColorRef rgb = GetRGB(row);
        std::string text;
        if (Defined(rgb)) {
            const std::string name = GetRowName(row);
            char keyword[kTblTextBuffer] = "";
            GetRowParse(row, keyword, sizeof keyword);
            // The shortest text that still identifies the row is chosen: none for the standard
            // name, the name alone when the keyword equals it, otherwise both, as in
            // "Apricot,apr*icot". RecordRow takes it apart again.
            if (SameNoCase(name, KtTblColorName(rgb)))
                text.clear();
            else if (SameNoCase(keyword, name))
                text = name;
            else
                text = name + "," + keyword;
        }
        // Colour first, then text: readEntry in Load_CAD3D reads them in this order.
        context.WriteUInt(rgb);
        context.WriteString(KtTblCutChars(text.c_str(), kRecordTextChars));
    }
}

int KtTbl_PALETTE::Load_CAD3D(KtLoad& load)
{
    // Version 401 has a revision number ahead of the count; it must be consumed first or the count
    // would be read from the wrong place.
    if (load.Version() == 401)
        load.SetTableRevision(load.ReadUShort());
    const uint32_t count = load.ReadUInt();
    auto readEntry = [&load](PfColorRef& rgb, std::string& text) {
        rgb = load.ReadUInt();
        load.ReadString(text);
        text = KtTblCutChars(text.c_str(), kRecordTextChars);
    };
    PfColorRef rgb = 0;
    std::string text;
    if (load.GetLoadFlags() & kLoadIntoOther) {
        bool full = false;
        for (uint32_t i = 0; i < count; ++i) {
            readEntry(rgb, text);
            // Once the palette is full the remaining entries are still read but no longer merged,
            // so the stream ends up behind the record.
            if (full)
                continue;
            int approximated = 0;
            Merge(rgb, text.c_str(), &approximated);
            // Merge reports an approximation only when it found no free row, so the first such
            // entry marks the palette as full.
            full = approximated == 1;
        }
        return -1;
    }
    // The whole record is read before the palette is replaced: a record cut
    // off half-way throws and leaves the palette as it was.
    std::vector<PendingRow> rows;
    for (uint32_t i = 0; i < count; ++i) {
        readEntry(rgb, text);
        // Entries beyond 240 are read to keep the stream in step and then dropped, as they would
        // push the dark basic colours off rows 248 to 255.
        if (int(rows.size()) < kPaletteUserRows)
            rows.push_back(RecordRow(rgb, text));
    }
    BeginPalette();
    for (const PendingRow& row : rows)
        if (!AddColorRow(row.name, row.parse, row.rgb))
            break;
    EndPalette();
    return -1;
}

std::unique_ptr<KtLogPalette> KtTbl_PALETTE::GetPALETTE()
{
    try {
        auto palette = std::make_unique<KtLogPalette>();
        const int end = std::min(GetCount(), kPaletteUserEnd);
        for (int row = kPaletteUserFirst; row < end; ++row) {
            const PfColorRef rgb = GetRGB(row);
            // Undefined rows are skipped, so an entry's position in the result is not its palette
            // row.
            if (Defined(rgb))
                palette->palPalEntry.push_back({PfRefRed(rgb), PfRefGreen(rgb), PfRefBlue(rgb), 0});
        }
        return palette;
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported and answered with null, so the caller has to test the
        // pointer.
        CAD_MsgOutOfMemory();
        return nullptr;
    }
}

int KtTbl_PALETTE::IsComboRowVisible(int row)
{
    // Undefined rows are hidden. GetNumColumns counts by the same test and so matches what the
    // list shows.
    return Defined(GetRGB(row)) ? 1 : 0;
}

unsigned KtTbl_PALETTE::GetComboStyle()
{
    // The list shows swatches without text.
    return KtTbl::GetComboStyle() + (ComboHasText(2) ? 0u : 0x202u);
}

int KtTbl_PALETTE::ComboHasText(unsigned kind)
{
    return ComboText(int(kind));
}

int KtTbl_PALETTE::GetNumColumns()
{
    int visible = 0;
    const int count = GetCount();
    for (int row = m_base; row < m_base + count; ++row)
        visible += IsComboRowVisible(row);
    double root = 0.0;
    if (CAD_MthSqrt(double(visible), &root) != KT_STATUS_OK)
        return 1;
    // The root is cut to a whole number for a nearly square grid: 250 visible colours give 15
    // columns.
    return int(root);
}

int KtTbl_PALETTE::GetComboTip(int row, char* buffer, unsigned size)
{
    if (buffer && size)
        buffer[0] = '\0';
    char name[kTblTextBuffer] = "";
    if (!GetRowName(row, name, sizeof name))
        return 0;
    // An AutoCAD palette numbers its rows by their AutoCAD colour index.
    const int number = IsACADPalette() ? CAD_ColorToAcadIndex(PALtoCOLOR(row)) : PALtoCOLOR(row) + 1;
    const std::string tip = std::to_string(number) + ": " + name;
    if (!buffer || size == 0)
        return 0;
    KtTblCopyText(tip, buffer, size);
    // 1 only when the whole tip and its closing zero fit; a tip exactly as long as the buffer
    // answers 0.
    return tip.size() < size ? 1 : 0;
}

int KtTbl_PALETTE::DrawComboIcon(KtTblSwatchDC& dc, int row, const tagRECT& rect, const KtTblDrawItem& item,
    int mode)
{
    constexpr PfColorRef kBlack = PfRgb(0, 0, 0);
    constexpr PfColorRef kWhite = PfRgb(255, 255, 255);
    const PfColorRef rgb = GetRGB(row);
    tagRECT r = rect;
    switch (mode) {
    case kSwatchBoxFace:
        // The face is filled one pixel further to the right and below than the rectangle passed
        // in. Only the local copy grows, not the caller's rectangle.
        ++r.right;
        ++r.bottom;
        dc.FillSolid(r, rgb);
        break;
    case kSwatchListCell:
        if (item.state & kDrawItemSelected) {
            // A selected swatch grows by a pixel to the left, above and below, then gets a black
            // frame, a white one inside it and the colour in what remains. The white ring keeps
            // the selection visible on dark colours.
            --r.left;
            --r.top;
            ++r.bottom;
            dc.Frame(r, kBlack);
            tagRECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
            dc.Frame(inner, kWhite);
            dc.FillSolid({inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1}, rgb);
        } else {
            --r.right;
            dc.SunkenEdge(r);
            // A disabled swatch shows the button shadow colour in place of its own.
            dc.FillSolid({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1},
                (item.state & kDrawItemDisabled) ? dc.ButtonShadow() : rgb);
        }
        break;
    default:
        dc.Frame({r.left, r.top, r.right + 1, r.bottom + 1}, kBlack);
        dc.FillSolid({r.left + 1, r.top + 1, r.right, r.bottom}, rgb);
        break;
    }
    return 1;
}

int KtTbl_PALETTE::ComboHasIcons()
{
    return 1;
}

int KtTbl_PALETTE::DrawComboIcon(PfDrawTarget& target, int row, tagRECT& cell, KtTblDrawItem* item, unsigned mode)
{
    KtTblTargetSwatch dc(target);
    // Stands in for a missing item, so the swatch code can read a state without testing for null.
    const KtTblDrawItem none;
    // Bit 1 is tested first, so a mode with both bits set is drawn as a list cell.
    const int swatch = (mode & 1) ? kSwatchListCell : (mode & 2) ? kSwatchBoxFace : kSwatchOther;
    return DrawComboIcon(dc, row, cell, item ? *item : none, swatch);
}

int KtTbl_PALETTE::CompareItem(int first, int second)
{
    // The order is read from the settings at each comparison, so it must not change while a sort
    // is running.
    return CompareItem(first, second, KtIni::GetIndex(kPaletteOrder));
}

int KtTbl_PALETTE::CompareItem(int first, int second, int order)
{
    // Row -1 sorts ahead of the others whatever the order, and it has to be caught before its
    // colour is looked up.
    if (first == -1)
        return -1;
    if (second == -1)
        return 1;
    const PfColorRef a = GetRGB(first);
    const PfColorRef b = GetRGB(second);
    auto hls = [](PfColorRef c) { return g_rgbToHls ? g_rgbToHls(c) : KtTblHls{}; };
    auto byHls = [&]() {
        // Hue decides first, then saturation, then lightness. Without a conversion each step ties
        // and the result is 0.
        const KtTblHls x = hls(a);
        const KtTblHls y = hls(b);
        if (x.hue != y.hue)
            return Sign(int(x.hue) - int(y.hue));
        if (x.saturation != y.saturation)
            return Sign(int(x.saturation) - int(y.saturation));
        return Sign(int(x.lightness) - int(y.lightness));
    };
    auto byBrightness = [&]() {
        const int x = PfRefRed(a) + PfRefGreen(a) + PfRefBlue(a);
        const int y = PfRefRed(b) + PfRefGreen(b) + PfRefBlue(b);
        // Equal sums fall back to the hue order: pure red and pure blue both add up to 255 and are
        // told apart there.
        return x != y ? Sign(x - y) : byHls();
    };
    switch (order) {
    case 1:
        return byHls();
    case 2:
        return byBrightness();
    case 3:
        // The whole comparison is negated, so colours of equal brightness also come in reverse hue
        // order.
        return -byBrightness();
    default:
        // Any other setting keeps the table's own row order.
        return Sign(first - second);
    }
}

// ---- KtTbl_COLOR -------------------------------------------------------------------

int KtTbl_COLOR::COLORtoPAL(int index)
{
    // Index 8 gives row 248, 15 gives 255, 16 gives 8 and 255 gives 247. Negative indexes pass
    // through unchanged.
    if (index < 8)
        return index;
    if (index <= 15)
        return index + 240;
    return index - 8;
}

int KtTbl_COLOR::FindClosestRow(KtTblDrawing* drawing, PfColorRef rgb)
{
    KtTbl_PALETTE* palette = KtTblPaletteOf(drawing);
    if (!palette)
        return 0;
    // The palette answers a row, which is turned into a colour index: row 8 comes back as 16. A
    // palette without defined colours gives -1, a missing palette 0.
    return KtTbl_PALETTE::PALtoCOLOR(palette->FindClosestRow(rgb));
}

unsigned KtTbl_COLOR::GetRowData(int index, void* out, unsigned size, KtTblDrawing* drawing)
{
    // The sixteen basic colours come from this table's own rows and are the same for all drawings;
    // only higher indexes need a palette.
    if (index >= 0 && index <= 15)
        KtTbl::GetRowData(index, out, size);
    else if (out && size) {
        KtTbl_PALETTE* palette = KtTblPaletteOf(DrawingOr(drawing));
        const PfColorRef rgb = palette ? palette->GetRGB(COLORtoPAL(index)) : 0;
        // At most one colour is copied, and less into a smaller buffer. The return value is the
        // size asked for, not the number of bytes written.
        std::memcpy(out, &rgb, std::min<size_t>(size, sizeof rgb));
    }
    return size;
}

unsigned KtTbl_COLOR::GetRowData(int index, void* out, unsigned size)
{
    return GetRowData(index, out, size, nullptr);
}

PfColorRef KtTbl_COLOR::GetRGB(int index, KtTblDrawing* drawing, int layer)
{
    drawing = DrawingOr(drawing);
    if (index == -2)
        return 0;
    if (index == -1) {
        int32_t layerColor = 0;
        if (layer == Hv::kidNotInTable || !LayerColorIndex(drawing, layer, layerColor))
            return 0;
        // The layer's index replaces -1 and is looked up once below; it is not followed any
        // further.
        index = layerColor;
    }
    PfColorRef rgb = 0;
    GetRowData(index, &rgb, sizeof rgb, drawing);
    return rgb;
}

int KtTbl_COLOR::GetRowName(int index, char* buffer, unsigned size, KtTblDrawing* drawing)
{
    if (index < 16)
        return KtTbl::GetRowName(index, buffer, size);
    if (buffer && size)
        buffer[0] = '\0';
    // The drawing is used as given: with null there is no palette and the result is 0 with an
    // empty buffer. The overload without a drawing picks one first.
    KtTbl_PALETTE* palette = KtTblPaletteOf(drawing);
    return palette ? palette->GetRowName(COLORtoPAL(index), buffer, size) : 0;
}

int KtTbl_COLOR::GetRowParse(int index, char* buffer, unsigned size, KtTblDrawing* drawing)
{
    if (index < 16)
        return KtTbl::GetRowParse(index, buffer, size);
    if (buffer && size)
        buffer[0] = '\0';
    // Same split as for the names, so the name and keyword of an index come from the same palette
    // row.
    KtTbl_PALETTE* palette = KtTblPaletteOf(drawing);
    return palette ? palette->GetRowParse(COLORtoPAL(index), buffer, size) : 0;
}

int KtTbl_COLOR::GetRowName(int index, char* buffer, unsigned size)
{
    // The colour table is shared by all drawings and has none of its own:
    // the palette names are then those of the drawing the user works in.
    return GetRowName(index, buffer, size, DrawingOr(m_drawing));
}

int KtTbl_COLOR::GetRowParse(int index, char* buffer, unsigned size)
{
    return GetRowParse(index, buffer, size, KtTblDrawing::Active());
}

// ---- KtTbl_SOLIDCOLOR --------------------------------------------------------------

unsigned KtTbl_SOLIDCOLOR::GetRowData(int row, void* out, unsigned size, KtTblDrawing* drawing)
{
    PfColorRef stored = 0;
    // The qualified call reads the colour stored in this table; an unqualified one would choose
    // this class's own overloads, which end up here again.
    KtTbl::GetRowData(row, &stored, sizeof stored);
    KtTbl_PALETTE* palette = KtTblPaletteOf(DrawingOr(drawing));
    // The answer is the nearest colour the drawing's palette holds, not the stored one, so the
    // same row can differ between drawings. Without a palette it is 0.
    const PfColorRef rgb = palette ? palette->FindClosestColor(stored) : 0;
    if (out && size)
        std::memcpy(out, &rgb, std::min<size_t>(size, sizeof rgb));
    return size;
}

unsigned KtTbl_SOLIDCOLOR::GetRowData(int row, void* out, unsigned size)
{
    return GetRowData(row, out, size, nullptr);
}

PfColorRef KtTbl_SOLIDCOLOR::GetRGB(int row, KtTblDrawing* drawing)
{
    PfColorRef rgb = 0;
    GetRowData(row, &rgb, sizeof rgb, drawing);
    return rgb;
}

int KtTbl_SOLIDCOLOR::ComboHasText(unsigned kind)
{
    return ComboText(int(kind));
}

KtTblSize KtTbl_SOLIDCOLOR::GetComboIconSize(unsigned kind)
{
    // Dialog lists get a wide, low swatch of 48 by 16; other lists get a square of 18.
    if (kind & kComboKindDialogMask)
        return {48, 16};
    return {18, 18};
}
