/*
 * Runs the planner's defaults dialog as one table-driven pass between the application's fields,
 * the controls and the stored defaults. Three tables tie a storage key to a control and a member
 * of LvApp, and the same tables fill the controls, read them back and find what differs.
 * OnInitDialog must run before Read, which relies on the rows and opening selections it remembers
 * for each drop-down. OnOK stores the differences without assigning the fields, so RunDefaults
 * loads the defaults again once the dialog has ended with OK. LvComboFont mirrors its window's
 * list, so a font choice can be read with or without a window.
 */
#include "planner/app/Dlg_Defaults.h"

#include <cstdio>
#include <strings.h>

#include "core/app/KtApp.h"
#include "core/document/KtDwg.h"
#include "core/landscape/LvDbObject.h"
#include "core/tables/KtTbl.h"
#include "core/util/CAD_Dlg.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Par.h"
#include "core/util/KtStatus.h"
#include "core/landscape/LvDwg.h"
#include "geometry/primitives/KtGe.h"
#include "planner/app/LvPlannerApp.h"
#include "planner/app/LvPlannerExecutor.h"
#include "planner/app/LvProjectDefaults.h"
#include "platform/PfUi.h"

namespace {

// The value type of the hatch scales, used also to write the alignment's row number as text.
constexpr uint32_t kScalar = 0x00010103;
// The row name a table uses for an empty row, listed as a single space.
constexpr const char* kEmptyRow = "@-@-@-@-@-@";
// The string resource of the question asked before a reset.
constexpr int kMessageReset = 10590;
constexpr int kFontTable = 12;
constexpr int kAlignTable = 32;

// One row serves the filling, the reading, the check on OK and the comparison, so a number field
// added to the table takes part in all of them.
struct NumberField {
    int key, control;
    uint32_t type;
    double LvApp::*field;
};
// The number fields, each with its key, control and value type.
const NumberField kNumbers[] = {
    { 1, 2414, kTypeLength, &LvApp::m_TextHeight },
    { 2, 2410, kTypeAngle, &LvApp::m_TextAngle },
    { 8, 2436, kTypeLength, &LvApp::m_WallWidth },
    { 17, 3835, kScalar, &LvApp::m_GrassHatchScale },
    { 22, 3844, kScalar, &LvApp::m_PaverHatchScale },
    { 24, 4182, kTypeLength, &LvApp::m_PaverPathWidth },
    { 27, 4188, kTypeLength, &LvApp::m_PaverEdgeWidth },
    { 29, 4189, kTypeLength, &LvApp::m_PaverSoldierDistance },
    { 30, 4192, kTypeLength, &LvApp::m_PaverFlareStart },
    { 31, 4193, kTypeLength, &LvApp::m_PaverFlareWidth },
    { 34, 3851, kScalar, &LvApp::m_WeedBarrierHatchScale },
    { 38, 3840, kScalar, &LvApp::m_MulchHatchScale },
    { 40, 4183, kTypeLength, &LvApp::m_MulchDepth },
    { 43, 4186, kTypeLength, &LvApp::m_EdgingWidth },
    { 46, 4185, kTypeLength, &LvApp::m_RetainingWallWidth },
    { 47, 4184, kTypeLength, &LvApp::m_RetainingWallStartHeight },
    { 48, 4191, kTypeLength, &LvApp::m_RetainingWallEndHeight },
    { 50, 3848, kTypeLength, &LvApp::m_RetainingWallSoliderDistance },
    { 61, 4179, kTypeLength, &LvApp::m_DrainagePipeWidth },
};

struct TickField {
    int key, control;
    bool LvApp::*field;
};
// Dialog 120 has no control 3708: its tick is missing from what OK reads,
// and a missing control rewrites nothing.
const TickField kTicks[] = {
    { 5, 2611, &LvApp::m_TextBorder },
    { 25, 3707, &LvApp::m_PaverEnableEdge },
    { 28, 3708, &LvApp::m_PaverEnableSoldier },
    { 63, 3748, &LvApp::m_PaverEdgingInside },
    { 49, 4190, &LvApp::m_RetainingWallEnableFill },
};

struct TextField {
    int key, control;
    std::string LvApp::*field;
    int table;   // a drawing table by number, or -1
    int group;   // a poly group whose table lists the rows, or 0
};
// A group other than 0 decides the table and the table number is then ignored. Keys 26 and 41 both
// list the edging group's rows but belong to different fields. OnInitDialog builds m_lists in this
// order.
const TextField kTexts[] = {
    { 0, 2413, &LvApp::m_TextFont, kFontTable, 0 },
    { 6, 3738, &LvApp::m_SheetSize, 33, 0 },
    { 7, 3739, &LvApp::m_DrawingScale, 37, 0 },
    { 15, 3836, &LvApp::m_GrassType, -1, LvApp::kGrass },
    { 16, 3834, &LvApp::m_GrassHatch, 10, 0 },
    { 19, 3845, &LvApp::m_PaverType, -1, LvApp::kPaver },
    { 21, 3843, &LvApp::m_PaverHatch, 10, 0 },
    { 26, 3846, &LvApp::m_PaverEdgeType, -1, LvApp::kEdging },
    { 62, 3749, &LvApp::m_PaverSoldierSides, 126, 0 },
    { 32, 3852, &LvApp::m_WeedBarrierType, -1, LvApp::kWeedBarrier },
    { 33, 3850, &LvApp::m_WeedBarrierHatch, 10, 0 },
    { 36, 3841, &LvApp::m_MulchType, -1, LvApp::kMulch },
    { 37, 3839, &LvApp::m_MulchHatch, 10, 0 },
    { 41, 3833, &LvApp::m_EdgingType, -1, LvApp::kEdging },
    { 44, 3849, &LvApp::m_RetainingWallType, -1, LvApp::kRetainingWall },
    { 51, 3838, &LvApp::m_IrrigationPipeType, -1, LvApp::kIrrigationPipe },
    { 59, 3831, &LvApp::m_DrainagePipeType, -1, LvApp::kDrainagePipe },
};

std::string Format(uint32_t type, double value)
{
    // Zeroed beforehand, so a formatting that writes nothing gives an empty string, which Changes
    // takes as a value it must not store.
    char text[33] = {};
    CAD_FmtNumber(type, 0, value, text, sizeof text);
    return text;
}

// The type lists whose chosen row becomes the group's current type; the
// paver edging list is only stored.
bool SetsPolyType(const TextField& t)
{
    // Key 26 shares the edging group with key 41. If it counted here, choosing an edge for pavers
    // would also switch the current type of ordinary edging.
    return t.group != 0 && t.key != 26;
}

} // namespace

// ---- LvComboFont ---------------------------------------------------------------------

LvFontItemLook LvComboFont::DrawItem(int index, bool selected, const std::string& name,
    const LvFontItemColours& colours, int left, int top, int itemHeight, int textHeight)
{
    LvFontItemLook look;
    if (index < 0)
        return look;
    look.draw = true;
    look.background = selected ? colours.highlight : colours.background;
    look.text = selected ? colours.highlightText : colours.buttonText;
    look.face = name;
    look.points = kItemPoints;
    look.bold = false;
    look.x = left + kItemIndent;
    // With top 40, an item 20 high and text 14 high, y is 40 + 6 / 2 = 43. Text taller than its
    // item makes the offset negative and starts above the item's top.
    look.y = top + (itemHeight - textHeight) / 2;
    return look;
}

// Empties the items and the window's list together and forgets the selection, but stays attached
// to the window.
void LvComboFont::Clear()
{
    m_items.clear();
    m_selected = -1;
    if (m_list)
        PfGetUi().ClearList(m_list);
}

// Appends to both lists in step, because a list index read from the window is used directly as an
// index into m_items.
void LvComboFont::Add(const std::string& name, int data)
{
    m_items.emplace_back(name, data);
    if (m_list)
        PfGetUi().AddListEntry(m_list, name);
}

void LvComboFont::Fill(KtTbl* table)
{
    Clear();
    if (!table)
        return;
    int first = 0;
    unsigned count = 0;
    table->GetRange(&first, &count);
    // The index and the data differ when the table does not start at 0: a range starting at 5 with
    // 3 rows gives the items 0, 1, 2 the data 5, 6, 7.
    for (unsigned k = 0; k < count; ++k)
        Add(table->GetRowName(first + int(k)), first + int(k));
}

// When no item carries the value, the earlier selection stays as it was, both here and in the
// window.
int LvComboFont::SelectByData(int value)
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].second == value) {
            m_selected = int(i);
            if (m_list)
                PfGetUi().SetListIndex(m_list, m_selected);
            return m_selected;
        }
    return -1;
}

int LvComboFont::GetSelectedData(int fallback) const
{
    // A choice the user makes in the window does not reach m_selected, so an attached list is
    // asked first and m_selected answers only without one.
    const int index = m_list ? PfGetUi().GetListIndex(m_list) : m_selected;
    return index >= 0 && index < int(m_items.size()) ? m_items[size_t(index)].second : fallback;
}

std::string LvComboFont::SelectedName() const
{
    const int index = m_list ? PfGetUi().GetListIndex(m_list) : m_selected;
    return index >= 0 && index < int(m_items.size()) ? m_items[size_t(index)].first : std::string();
}

// Gives an item's data, not its index. Two passes let the font's own name win even when "Arial"
// stands earlier in the list; both comparisons heed case. The closing 0 is returned for an empty
// list too.
int LvComboFont::RowFor(const std::string& font) const
{
    for (const auto& [name, row] : m_items)
        if (name == font)
            return row;
    for (const auto& [name, row] : m_items)
        if (name == "Arial")
            return row;
    return 0;
}

// ---- Dlg_Defaults --------------------------------------------------------------------

Dlg_Defaults::Dlg_Defaults(LvPlannerApp& app, KtDwg* drawing, PfWindow* parent)
    : KtDlg(kId, parent), m_app(app), m_drawing(drawing)
{
}

// Works on plain values alone, with no window or catalogue. Ticks are written as "1" or "0", and
// texts that differ only in case count as unchanged. The pairs come out as ticks, texts, numbers
// and last the alignment.
std::vector<std::pair<int, std::string>> Dlg_Defaults::Changes(const LvApp& app, const Values& values)
{
    std::vector<std::pair<int, std::string>> out;
    for (const TickField& t : kTicks)
        for (const auto& [id, on] : values.ticks)
            if (id == t.control && on != app.*t.field)
                out.emplace_back(t.key, on ? "1" : "0");
    for (const TextField& t : kTexts)
        for (const auto& [id, text] : values.texts)
            if (id == t.control && !text.empty() && strcasecmp(text.c_str(), (app.*t.field).c_str()) != 0)
                out.emplace_back(t.key, text);
    for (const NumberField& n : kNumbers)
        for (const auto& [id, text] : values.numbers) {
            double value = 0;
            if (id != n.control || !CAD_ParNumber(n.type, 0, 0, text.c_str(), &value))
                continue;
            // A value that cannot be written (no drawing's units) is not
            // stored as an empty text.
            const std::string formatted = ::Format(n.type, value);
            // Compares the numbers and not their texts, so the same length typed in another
            // notation stores nothing.
            if (!KtGe::IsEqualTo(value, app.*n.field) && !formatted.empty())
                out.emplace_back(n.key, formatted);
        }
    // The alignment is the chosen row's index, stored under key 3, which none of the tables uses.
    // An index of -1 means no row is selected and leaves the default alone.
    if (values.align >= 0 && values.align != app.m_TextAlign && !::Format(kScalar, values.align).empty())
        out.emplace_back(3, ::Format(kScalar, values.align));
    return out;
}

void Dlg_Defaults::Reset(LvPlannerApp& app, HvDbObject* catalogue)
{
    if (!catalogue)
        catalogue = app.ObjectDatabase();
    // The stored defaults go before the fields are read again, so that the old ones do not come
    // back over the factory values. Without a catalogue only the application's fields are reset.
    if (catalogue)
        catalogue->ResetDefaults();
    app.factoryDefaults();
    app.LoadDefaults();
}

bool Dlg_Defaults::OnInitDialog()
{
    KtDlg::OnInitDialog();
    PfUi& ui = PfGetUi();
    PfWindow* window = GetWindow();
    m_fonts.Attach(Item(kFont));
    // Initialising again must not leave a second set of lists for Read to go through.
    m_lists.clear();
    for (const TextField& t : kTexts) {
        KtTbl* table = nullptr;
        if (m_drawing)
            table = m_drawing->GetTablePtr(t.group ? m_app.PolyGroupTable(LvApp::eGroup(t.group)) : t.table);
        HvStringArray names;
        if (table)
            table->GetRowNames(names);
        std::vector<std::string> rows;
        // The table's name for an empty row is swapped for a space only for display; Read swaps it
        // back, so the stored text is the table's own name.
        for (int i = 0; i < names.GetSize(); ++i)
            rows.push_back(names[i] == kEmptyRow ? std::string(" ") : std::string(names[i]));
        // A drop-down the dialog lacks keeps -1 and unmatched here. Read then also finds -1 for it
        // and skips it, so its default survives OK.
        List entry{ t.control, {}, -1, false };
        if (t.control == kFont) {
            m_fonts.Clear();
            // The data is the position in rows and not a table row number, unlike in Fill, so what
            // the font list selects can index rows directly.
            for (size_t i = 0; i < rows.size(); ++i)
                m_fonts.Add(rows[i], int(i));
            entry.opened = m_fonts.SelectByData(m_fonts.RowFor(m_app.*t.field));
            // False when RowFor fell back to "Arial" or to row 0, even though a row is selected.
            entry.matched = entry.opened >= 0 && rows[size_t(entry.opened)] == m_app.*t.field;
        } else if (PfWindow* list = Item(t.control)) {
            ui.ClearList(list);
            int selected = 0;
            // For the rows "Brick" and "Stone", the default "stone" opens row 1 as matched. The
            // default "Slate" opens row 0 unmatched, and Read ignores that row while it stays
            // selected.
            for (size_t i = 0; i < rows.size(); ++i) {
                ui.AddListEntry(list, rows[i]);
                if (!entry.matched && strcasecmp(rows[i].c_str(), (m_app.*t.field).c_str()) == 0) {
                    selected = int(i);
                    entry.matched = true;
                }
            }
            entry.opened = rows.empty() ? -1 : selected;
            ui.SetListIndex(list, entry.opened);
        }
        entry.rows = std::move(rows);
        m_lists.push_back(std::move(entry));
    }
    if (PfWindow* align = Item(kAlign)) {
        KtTbl* table = m_drawing ? m_drawing->GetTablePtr(kAlignTable) : nullptr;
        HvStringArray names;
        if (table)
            table->GetRowNames(names);
        ui.ClearList(align);
        for (int i = 0; i < names.GetSize(); ++i)
            ui.AddListEntry(align, std::string(names[i]));
        // An alignment past the last row, such as 5 in a table of 3, selects nothing. Changes then
        // sees -1 and keeps the value.
        ui.SetListIndex(align, m_app.m_TextAlign < names.GetSize() ? m_app.m_TextAlign : -1);
    }
    for (const NumberField& n : kNumbers)
        CAD_DlgFmtNumber(window, n.control, n.type, 0, m_app.*n.field);
    for (const TickField& t : kTicks)
        SetCheckBox(t.control, m_app.*t.field);
    return true;
}

Dlg_Defaults::Values Dlg_Defaults::Read() const
{
    Values v;
    PfUi& ui = PfGetUi();
    for (const NumberField& n : kNumbers)
        if (Item(n.control))
            v.numbers.emplace_back(n.control, GetText(n.control));
    for (const TickField& t : kTicks)
        if (Item(t.control))
            v.ticks.emplace_back(t.control, GetCheckBox(t.control));
    for (const List& l : m_lists) {
        int index = -1;
        if (l.control == kFont)
            index = m_fonts.GetSelectedData(-1);
        else if (PfWindow* list = Item(l.control))
            index = ui.GetListIndex(list);
        // A list that showed its first row for a default it does not hold,
        // left there, is no choice of the user's: the default stays.
        if (index == l.opened && !l.matched)
            continue;
        if (index >= 0 && index < int(l.rows.size()))
            v.texts.emplace_back(l.control, l.rows[size_t(index)] == " " ? std::string(kEmptyRow) : l.rows[size_t(index)]);
    }
    if (PfWindow* align = Item(kAlign))
        v.align = ui.GetListIndex(align);
    return v;
}

void Dlg_Defaults::OnOK()
{
    // The controls are read once, and every number is checked before the first default is stored,
    // so a field that does not read leaves the catalogue untouched.
    const Values values = Read();
    // A number that does not read keeps the dialog open on its field.
    for (const NumberField& n : kNumbers) {
        double value = 0;
        if (Item(n.control) && !CAD_DlgParNumber(GetWindow(), n.control, n.type, &value))
            return;
    }
    LvDbObject* catalogue = m_app.ObjectDatabase();
    // The list is complete before the loop starts, so storing one default cannot alter which
    // others count as changed.
    for (const auto& [key, text] : Changes(m_app, values)) {
        if (catalogue)
            StoreDefault(*catalogue, key, text);
        // Keys are distinct across the tables, so a number's or a tick's key never matches a text
        // field here. The chosen name is turned back into a row of the group's table; a name the
        // table does not find leaves the current type as it is.
        for (const TextField& t : kTexts)
            if (t.key == key && SetsPolyType(t) && m_drawing) {
                int row = -1;
                if (KtTbl* table = m_drawing->GetTablePtr(m_app.PolyGroupTable(LvApp::eGroup(t.group))))
                    if (table->ParseName(text.c_str(), &row) && row >= 0)
                        m_app.SetPolyType(LvApp::eGroup(t.group), row);
            }
    }
    KtDlg::OnOK();
}

bool Dlg_Defaults::OnCommand(int id, int code)
{
    if (id == kReset) {
        const std::string text = KtApp::LoadStringA(kMessageReset, nullptr);
        if (KtApp::MessageBoxA(text.c_str(), 4, false) == KT_IDYES) {
            Reset(m_app);
            // Ends with OK's answer directly and not through OnOK, which would compare the old
            // texts still in the controls with the factory values and store them again. The caller
            // then reloads the defaults as after OK.
            End(kDlgIdOk);
        }
        // The button counts as handled even when the question is declined; the dialog then stays
        // open and unchanged.
        return true;
    }
    return KtDlg::OnCommand(id, code);
}

namespace {

// Answers 1 only when the dialog ended with OK, by the button or by a reset, and 0 when it did not
// or when the running application is not the planner.
long RunDefaults(LvDwg* drawing, int, long)
{
    auto* app = dynamic_cast<LvPlannerApp*>(KtGetApp());
    if (!app)
        return 0;
    Dlg_Defaults dialog(*app, drawing);
    if (dialog.DoModal() != kDlgIdOk)
        return 0;
    app->LoadDefaults();
    return 1;
}

} // namespace

// Only the function is registered. RunDefaults looks the application up when the command runs, so
// this may be called before the application object exists, as the program's start-up does.
void LvInstallDefaultsDialog()
{
    LvRegisterPlannerTarget("Dlg_Defaults", &RunDefaults);
}
