/*
 * Edits a private copy of a drawing's palette and writes it back only when Apply runs. Selecting
 * an entry fills the text fields from the copy; typed texts go into the fields first and reach the
 * copy once they parse. An entry's name either follows its colour or was given by the user, and an
 * empty Name field stands for the first case. Edits, picks and loaded files set a changed flag
 * that Apply tests. Leave reports problems but does not store anything, so it has to be called
 * before Apply for its checks to count.
 */
#include "core/dialogs/sheets/KtPalettePage.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "core/dialogs/sheets/KtSheetIds.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblPen.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Par.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtStatus.h"
#include "platform/PfTextCodec.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr int kFirstFixedHigh = kPaletteUserEnd;
// Whole numbers: the integer kind of the value parser.
constexpr uint32_t kWholeNumber = 0x101;

// An entry may have no colour at all, marked by kColorNone; this differs from black, which is 0.
bool defined(PfColorRef rgb)
{
    return rgb != kColorNone;
}

std::string trim(const std::string& text)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && space(text[begin]))
        ++begin;
    while (end > begin && space(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// The limit counts characters, not bytes, so a multi-byte character is never split. The text is
// made valid UTF-8 first because the byte position is worked out from it.
std::string cutChars(const std::string& text, size_t chars)
{
    const std::string valid = PfTextCodec::MakeValidUtf8(text);
    return valid.substr(0, PfTextCodec::CharsToBytes(valid, chars));
}

std::string undefinedName()
{
    char text[256] = "";
    CAD_MsgLoadString(nullptr, kIdsUndefined8693, text, sizeof text);
    return text;
}

// The keyword comes from the name; when normalizing leaves nothing, the colour's own keyword is
// used. The buffer allows four UTF-8 bytes for each of 32 characters plus the terminator, 129
// bytes.
std::string keywordOf(const std::string& name, PfColorRef rgb)
{
    char keyword[4 * KtPalettePage::kNameChars + 1] = "";
    if (!name.empty() && CAD_StrNormalizeName(name.c_str(), keyword, sizeof keyword) > 0)
        return cutChars(keyword, KtPalettePage::kNameChars);
    return KtTblColorKeyword(rgb);
}

// The label a refused colour field is named by.
const char* fieldName(int controlId)
{
    switch (controlId) {
    case kIdcPaletteRed: return "R";
    case kIdcPaletteGreen: return "G";
    default: return "B";
    }
}

} // namespace

// All rows are built from the source before the target is opened. Undefined entries get the word
// for undefined as both name and keyword, whatever the source row held.
void KtPaletteCopy(KtTbl_PALETTE& from, KtTbl_PALETTE& to)
{
    std::vector<std::unique_ptr<KtRow>> rows;
    const std::string undefined = undefinedName();
    for (int entry = kPaletteUserFirst; entry < kPaletteUserEnd; ++entry) {
        PfColorRef rgb = from.GetRGB(entry);
        std::string name = from.GetRowName(entry);
        char keyword[256] = "";
        from.GetRowParse(entry, keyword, sizeof keyword);
        if (!defined(rgb)) {
            name = undefined;
            std::snprintf(keyword, sizeof keyword, "%s", undefined.c_str());
            rgb = kColorNone;
        }
        rows.push_back(std::make_unique<KtRow>(name.c_str(), keyword, &rgb, unsigned(sizeof rgb)));
    }
    to.BeginPalette();
    for (std::unique_ptr<KtRow>& row : rows) {
        // A refused row ends the copy. It and the rows after it still belong to the vector, which
        // frees them.
        if (to.AddRow(row.get()) == Hv::kidNotInTable)
            break;
        row.release(); // the table owns it
    }
    to.EndPalette();
}

KtPalettePage::KtPalettePage(KtTblDrawing& drawing)
{
    if (KtTbl_PALETTE* palette = KtTblPaletteOf(&drawing))
        KtPaletteCopy(*palette, m_working);
    else
        m_working.LoadHalvern4Palette();
    // The stored setting may hold any number, so a value outside the known orders falls back to
    // palette order.
    const int order = KtIni::GetIndex(kPaletteOrder);
    m_order = order >= kOrderPalette && order <= kOrderLightestFirst ? order : kOrderPalette;
    int32_t fill = 0;
    drawing.Variables().GetVariable(kVarFillColor, &fill, sizeof fill);
    Select(fill >= 0 && fill < kPaletteRows ? fill : -1);
    m_changed = false;
}

void KtPalettePage::SetOrder(int order)
{
    if (order >= kOrderPalette && order <= kOrderLightestFirst)
        m_order = order;
}

std::vector<int> KtPalettePage::GridOrder()
{
    std::vector<int> entries(kPaletteRows);
    std::iota(entries.begin(), entries.end(), 0);
    // The sort is stable, so entries that compare equal stay in index order and the grid does not
    // shuffle them.
    std::stable_sort(entries.begin(), entries.end(),
        [this](int a, int b) { return m_working.CompareItem(a, b, m_order) < 0; });
    return entries;
}

bool KtPalettePage::IsEditable(int entry)
{
    return entry >= kPaletteUserFirst && entry < kFirstFixedHigh;
}

std::string KtPalettePage::NameOf(int entry)
{
    return m_working.GetRowName(entry);
}

// A name counts as default when the entry has no colour, the name is empty, or it equals the name
// of the entry's present colour regardless of case. The answer depends on the stored colour, so
// ask before changing it.
bool KtPalettePage::HasDefaultName(int entry)
{
    const PfColorRef rgb = m_working.GetRGB(entry);
    if (!defined(rgb))
        return true;
    const std::string name = NameOf(entry);
    return name.empty() || PfTextCodec::CompareNoCase(name, KtTblColorName(rgb)) == 0;
}

// An index outside the palette clears the selection and the fields. A default name is shown as an
// empty Name field, and an undefined entry shows four empty fields yet can still be editable.
void KtPalettePage::Select(int entry)
{
    m_selected = entry >= 0 && entry < kPaletteRows ? entry : -1;
    m_fields = Fields();
    if (m_selected < 0)
        return;
    m_fields.editable = IsEditable(m_selected);
    const PfColorRef rgb = m_working.GetRGB(m_selected);
    if (!defined(rgb))
        return;
    m_fields.red = std::to_string(PfRefRed(rgb));
    m_fields.green = std::to_string(PfRefGreen(rgb));
    m_fields.blue = std::to_string(PfRefBlue(rgb));
    if (!HasDefaultName(m_selected))
        m_fields.name = NameOf(m_selected);
}

bool KtPalettePage::AnyColorText() const
{
    return !trim(m_fields.red).empty() || !trim(m_fields.green).empty() || !trim(m_fields.blue).empty();
}

// An empty field counts as 0, so red "255" with the others empty gives pure red. Green "300"
// parses but fails the range check, and the green control's id is returned. The first refused
// field ends the loop, and rgb is written only when all three pass.
int KtPalettePage::ParseColor(PfColorRef& rgb) const
{
    const struct {
        int id;
        const std::string* text;
    } parts[] = {{kIdcPaletteRed, &m_fields.red}, {kIdcPaletteGreen, &m_fields.green},
        {kIdcPaletteBlue, &m_fields.blue}};
    int values[3] = {};
    for (int k = 0; k < 3; ++k) {
        const std::string text = trim(*parts[k].text);
        int32_t value = 0;
        if (!text.empty() && !CAD_ParValue(kWholeNumber, 0x100, text.c_str(), &value))
            return parts[k].id;
        if (value < 0 || value > 255) {
            CAD_MsgDispatch(kMsgErrorBox, int(kIdsValueForOfMustBeBetweenAnd8568), fieldName(parts[k].id),
                int(value), 0, 255);
            return parts[k].id;
        }
        values[k] = value;
    }
    rgb = PfRgb(uint8_t(values[0]), uint8_t(values[1]), uint8_t(values[2]));
    return 0;
}

// The colour is stored before the name step, which reads it back from the row to find the default
// name.
void KtPalettePage::StoreColor(PfColorRef rgb, bool defaultName)
{
    m_working.SetRowData(m_selected, &rgb, sizeof rgb);
    if (defaultName)
        NameStep();
    m_changed = true;
}

// The typed text stays in the fields even when it is refused, so Leave meets it again; the working
// palette keeps its last accepted colour.
int KtPalettePage::EditField(int controlId, const std::string& text)
{
    if (m_selected < 0 || !IsEditable(m_selected))
        return 0;
    switch (controlId) {
    case kIdcPaletteRed: m_fields.red = text; break;
    case kIdcPaletteGreen: m_fields.green = text; break;
    case kIdcPaletteBlue: m_fields.blue = text; break;
    case kIdcPaletteName:
        m_fields.name = text;
        NameStep();
        m_changed = true;
        return 0;
    default: return 0;
    }
    // With all three colour fields empty there is nothing to parse. The name step then makes the
    // entry undefined if the name is empty too; otherwise a defined entry keeps its stored colour.
    if (!AnyColorText()) {
        NameStep();
        m_changed = true;
        return 0;
    }
    PfColorRef rgb = 0;
    if (const int refused = ParseColor(rgb))
        return refused;
    // Has to be worked out before the colour is stored, since afterwards the entry is always
    // defined.
    const bool defaultName = !defined(m_working.GetRGB(m_selected)) || trim(m_fields.name).empty();
    StoreColor(rgb, defaultName);
    return 0;
}

// Brings the row's name and keyword in line with the Name field. A typed name is trimmed, cut to
// 32 characters and stored. An empty one gives way to the colour's default name, or makes the
// entry undefined when the colour fields are empty as well. If colour text is present but no
// colour was ever stored, the row is left alone.
void KtPalettePage::NameStep()
{
    if (m_selected < 0 || !IsEditable(m_selected))
        return;
    const std::string name = cutChars(trim(m_fields.name), kNameChars);
    PfColorRef rgb = m_working.GetRGB(m_selected);
    if (name.empty()) {
        if (AnyColorText() && defined(rgb)) {
            m_working.SetRowName(m_selected, KtTblColorName(rgb).c_str());
            m_working.SetRowParse(m_selected, KtTblColorKeyword(rgb).c_str());
        } else if (!AnyColorText()) {
            const std::string undefined = undefinedName();
            rgb = kColorNone;
            m_working.SetRowData(m_selected, &rgb, sizeof rgb);
            m_working.SetRowName(m_selected, undefined.c_str());
            m_working.SetRowParse(m_selected, undefined.c_str());
        }
        return;
    }
    if (!defined(rgb)) {
        rgb = 0; // a name makes an undefined entry black
        m_working.SetRowData(m_selected, &rgb, sizeof rgb);
    }
    m_working.SetRowName(m_selected, name.c_str());
    m_working.SetRowParse(m_selected, keywordOf(name, rgb).c_str());
}

bool KtPalettePage::Pick(PfColorRef rgb)
{
    if (m_selected < 0 || !IsEditable(m_selected))
        return false;
    // Asked before the new colour goes in: a row named after its old colour would no longer match
    // and would wrongly keep that name.
    const bool defaultName = HasDefaultName(m_selected);
    const PfColorRef colour = rgb & 0xFFFFFF;
    m_working.SetRowData(m_selected, &colour, sizeof colour);
    if (defaultName) {
        m_working.SetRowName(m_selected, KtTblColorName(colour).c_str());
        m_working.SetRowParse(m_selected, KtTblColorKeyword(colour).c_str());
    }
    m_changed = true;
    // Selecting the entry again refills the fields from the row, replacing any text typed there.
    Select(m_selected);
    return true;
}

bool KtPalettePage::Load(const std::string& path)
{
    if (!m_working.LoadPaletteFile(path.c_str()))
        return false;
    // The same index stays selected, but its fields must be read again from the loaded palette.
    Select(m_selected);
    m_changed = true;
    return true;
}

bool KtPalettePage::Save(const std::string& path)
{
    return m_working.SavePaletteFile(path.c_str()) != 0;
}

int KtPalettePage::Leave()
{
    if (m_selected >= 0 && IsEditable(m_selected) && AnyColorText()) {
        PfColorRef rgb = 0;
        if (const int refused = ParseColor(rgb))
            return refused;
    }
    // Names are compared regardless of case: the palette's keywords and its
    // file reader do not tell "Sky" from "sky".
    for (int first = 0; first < kFirstFixedHigh; ++first) {
        // Default names are skipped because entries of equal colour share one, and so do undefined
        // entries.
        if (!defined(m_working.GetRGB(first)) || HasDefaultName(first))
            continue;
        const std::string name = NameOf(first);
        // The outer loop stops at 247 while this one runs to 255, so a user name is also checked
        // against the fixed entries at the top, but those are not compared with each other.
        for (int later = first + 1; later < kPaletteRows; ++later) {
            if (!defined(m_working.GetRGB(later)) || HasDefaultName(later))
                continue;
            if (PfTextCodec::CompareNoCase(name, NameOf(later)) != 0)
                continue;
            // With a clash between 3 and 20 the later entry, 20, is selected; between 10 and 250
            // it is 10, as 250 cannot be edited.
            Select(later < kFirstFixedHigh ? later : first);
            CAD_MsgDispatch(kMsgErrorBox, int(kIdsDuplicatePaletteEntryNameFound), NameOf(later).c_str());
            return kIdcPaletteGrid;
        }
    }
    return 0;
}

bool KtPalettePage::Apply(KtTblDrawing& drawing)
{
    // Runs before the changed test, so a new order alone is enough to have the palette copied.
    if (KtIni::GetIndex(kPaletteOrder) != m_order) {
        KtIni::SetIndex(kPaletteOrder, m_order, true);
        m_changed = true;
    }
    if (!m_changed)
        return false;
    KtTbl_PALETTE* palette = KtTblPaletteOf(&drawing);
    if (!palette)
        return false;
    KtPaletteCopy(m_working, *palette);
    // The pens are updated after the copy, when the drawing's palette already holds the new
    // colours.
    if (KtTables* tables = KtTables::Active())
        if (auto* pens = dynamic_cast<KtTbl_PEN*>(tables->GetTablePtr(kTblIdPen, &drawing)))
            pens->UpdatePensFromPalette();
    // Cleared so that a second Apply without further edits reports no change.
    m_changed = false;
    return true;
}
