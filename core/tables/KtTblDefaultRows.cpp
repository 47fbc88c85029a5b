/*
 * Fills the colour, solid colour, width and line style tables with their start-up rows, and lists
 * the property folder's files by extension. Each builder walks a fixed list and passes its rows to
 * one helper, Add, which makes the row and gives it to the table. Rows are added in list order,
 * because drawings and variables refer to them by number. A builder stops at the first refused
 * row, and rows added before it stay. Line styles come from two places: the built-in list first,
 * then the pattern files.
 */
#include "core/tables/KtTblDefaultRows.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <system_error>

#include "core/app/KtApp.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtTblPatternFiles.h"
#include "core/tables/KtTblText.h"
#include "core/util/CAD_Msg.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// A row whose value is kept apart from its texts.
struct NamedRow {
    const char* name;
    const char* parse;
};

// A row with its value beside its texts; the value's bytes become the row's data.
struct ValueRow {
    const char* name;
    const char* parse;
    int32_t value;
};

// Table 7 (texts 4199 and 4219 up, from row -1): By-Layer, then the standard
// colours, whose values are the application's standard colour list.
const NamedRow kByLayerRow = {"By-Layer", "bylay*er"};
constexpr int kStandardColorRows = 16;
constexpr int kColorRowCount = 256; // rows 0 to 255
// Palette rows of the colour table hold no colour of their own.
constexpr int32_t kNoColor = 0x01000000;
// The By-Layer rows' values are never read as colours or widths (their
// consumers know them by row -1): a value no colour takes, and no width.
constexpr int32_t kByLayerColor = -1;
constexpr int32_t kByLayerWidth = 0;

// Table 8 holds the classic palette's 68 rows (texts 4240 and 4340 up).

// Table 21 (texts 4959 and 4989 up, from row -1): pixels when positive,
// hundredths of a millimetre when negative.
const ValueRow kWidths[] = {
    {"By-Layer", "bylay*er", kByLayerWidth}, {"Hairline", "1|thinn*er", 1}, {"3 pixel", "3|thin", 3},
    {"5 pixel", "5|thick", 5}, {"7 pixel", "7|thicker", 7}, {"9 pixel", "9|thickest", 9},
    {"0.05 mm", "lnwt005", -5}, {"0.09 mm", "lnwt009", -9}, {"0.13 mm", "lnwt013", -13},
    {"0.15 mm", "lnwt015", -15}, {"0.18 mm", "lnwt018", -18}, {"0.20 mm", "lnwt020", -20},
    {"0.25 mm", "lnwt025", -25}, {"0.30 mm", "lnwt030", -30}, {"0.35 mm", "lnwt035", -35},
    {"0.40 mm", "lnwt040", -40}, {"0.50 mm", "lnwt050", -50}, {"0.53 mm", "lnwt053", -53},
    {"0.60 mm", "lnwt060", -60}, {"0.70 mm", "lnwt070", -70}, {"0.80 mm", "lnwt080", -80},
    {"0.90 mm", "lnwt090", -90}, {"1.00 mm", "lnwt100", -100}, {"1.06 mm", "lnwt106", -106},
    {"1.20 mm", "lnwt120", -120}, {"1.40 mm", "lnwt140", -140}, {"1.58 mm", "lnwt158", -158},
    {"2.00 mm", "lnwt200", -200}, {"2.11 mm", "lnwt211", -211},
};

// The second number of a style is how many lengths follow it: Short Dash has 2, namely 4 and 2.
// Keep the two in step when changing a style.
struct StyleRow {
    const char* name;
    const char* parse;
    KtStyle style;
};

// Table 9 (texts 4439 and 4469 up, from row -1): the built-in styles.
const StyleRow kStyles[] = {
    {"By-Layer", "bylay*er", {0, 1, {32767}}},
    {"Solid", "sol*id|con*tinuous", {0, 1, {32767}}},
    {"Short Dash", "sho*rt dash|sho*rtdash|hid*den", {0, 2, {4, 2}}},
    {"Long Dash", "long dash|long*dash|dashed", {0, 2, {8, 4}}},
    {"Center Line", "cen*terline", {0, 4, {20, 4, 4, 4}}},
    {"Phantom", "pha*ntom", {0, 6, {20, 4, 4, 4, 4, 4}}},
    {"Dotted", "dot*ted", {2, 2, {1, 4}}},
    {"Dash Dot", "dashd*ot|dash dot", {3, 4, {8, 4, 1, 4}}},
    {"Divided", "div*ided", {4, 6, {8, 4, 1, 4, 1, 4}}},
    {"Border", "bor*der", {0, 6, {8, 4, 8, 4, 1, 4}}},
};

// Appends one row; false when the table refuses it.
bool Add(KtTbl* table, const char* name, const char* parse, const void* data, unsigned size)
{
    // The name is cut to the table's limit here, so the lists may hold longer ones. The keywords
    // go in uncut.
    const std::string cut = KtTblCutChars(name, kTblNameChars);
    KtRow* row = nullptr;
    try {
        row = new KtRow(cut.c_str(), parse, data, size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // An accepted row belongs to the table; a refused one is still ours and is deleted here.
    if (table->AddRow(row) == Hv::kidNotInTable) {
        delete row;
        return false;
    }
    return true;
}

int AddValueRows(KtTbl* table, const ValueRow* rows, size_t count)
{
    if (!table)
        return 0;
    for (size_t k = 0; k < count; ++k)
        if (!Add(table, rows[k].name, rows[k].parse, &rows[k].value, sizeof rows[k].value))
            return 0;
    return 1;
}

bool EndsWithNoCase(const std::string& name, const char* extension)
{
    const std::string ext = extension ? extension : "";
    // The name must be longer than the extension, so a file called just .LIN does not match, and
    // an empty extension matches nothing.
    if (ext.empty() || name.size() <= ext.size())
        return false;
    return KtTblCompare(name.c_str() + (name.size() - ext.size()), ext.c_str(), false) == 0;
}

} // namespace

uint32_t CAD_SolidColor(int index)
{
    // A number out of range falls back to black instead of failing, since it may come from a
    // drawing file.
    if (index < 0 || index >= kSolidColorCount)
        index = 0;
    return KtTblClassicColors()[index].Ref();
}

int CAD_TblInitColors(KtTbl* table)
{
    if (!table)
        return 0;
    // By-Layer has to go in first: the table counts from -1, and the colours after it must land on
    // 0 and up.
    if (!Add(table, kByLayerRow.name, kByLayerRow.parse, &kByLayerColor, sizeof kByLayerColor))
        return 0;
    for (int k = 0; k < kStandardColorRows; ++k) {
        // Names and keywords come from the fixed list but the value from the application's list,
        // as it stands when the table is built.
        const int32_t value = int32_t(KtApp::GetColor(k));
        if (!Add(table, KtTblFixedColors()[k].name, KtTblFixedColors()[k].parse, &value, sizeof value))
            return 0;
    }
    char entry[kTblNameChars + 1] = "";
    CAD_MsgLoadString(nullptr, kIdsPaletteEntry, entry, sizeof entry);
    // Rows 16 to 255, 240 in number, share one name and one keyword text and carry the no-colour
    // value.
    for (int k = kStandardColorRows; k < kColorRowCount; ++k)
        if (!Add(table, entry, entry, &kNoColor, sizeof kNoColor))
            return 0;
    return 1;
}

int CAD_TblInitSolidColors(KtTbl* table)
{
    if (!table)
        return 0;
    const KtTblColorRow* rows = KtTblClassicColors();
    for (int k = 0; k < kSolidColorCount; ++k) {
        // These are the same entries that CAD_SolidColor answers by index, so row and index agree.
        const int32_t value = int32_t(rows[k].Ref());
        if (!Add(table, rows[k].name, rows[k].parse, &value, sizeof value))
            return 0;
    }
    return 1;
}

int CAD_TblInitWidths(KtTbl* table)
{
    return AddValueRows(table, kWidths, sizeof kWidths / sizeof kWidths[0]);
}

int CAD_TblInitStyles(KtTbl* table)
{
    if (!table)
        return 0;
    for (const StyleRow& r : kStyles)
        if (!Add(table, r.name, r.parse, &r.style, sizeof r.style))
            return 0;
    // Files come after the built-in styles so that those keep their row numbers however many files
    // there are. What the reading brings does not change the answer.
    KtTblReadStyleFiles(table);
    return 1;
}

void KtTblReadStyleFiles(KtTbl* table)
{
    if (!table)
        return;
    // The list is sorted, so styles from several files are read in the same order whatever order
    // the folder gives.
    for (const KtTblPatternFile& file : KtTblPropertyFiles(".LIN"))
        CAD_TblReadLineTypes(file.path.c_str(), file.name.c_str(), table);
}

std::vector<KtTblPatternFile> KtTblPropertyFiles(const char* extension)
{
    namespace fs = std::filesystem;
    std::vector<KtTblPatternFile> files;
    // The setting is read anew on each call, so a changed folder counts from the next call. An
    // empty setting gives an empty list.
    std::string folder = KtIni::GetString(kPathProperty);
    if (folder.empty())
        return files;
    // Trailing separators go because one is added again when the path is joined: /props// becomes
    // /props. The size test keeps a lone / from becoming empty.
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    std::error_code error;
    // The error-code forms do not throw for a missing or unreadable folder; the loop ends and the
    // files found so far are still sorted and returned.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // An error of its own, so that one entry whose type cannot be read does not end the whole
        // walk.
        std::error_code typeError;
        if (it->is_directory(typeError))
            continue;
        const std::string name = it->path().filename().string();
        if (EndsWithNoCase(name, extension))
            files.push_back({folder + "/" + name, name});
    }
    // Names compare by character code, capitals before small letters: B.LIN comes before a.lin.
    std::sort(files.begin(), files.end(),
        [](const KtTblPatternFile& a, const KtTblPatternFile& b) { return a.name < b.name; });
    return files;
}

