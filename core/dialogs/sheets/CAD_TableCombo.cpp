/*
 * Links combo boxes to the drawing's tables: a control id leads to a table id, and that to the
 * active drawing's table, which then draws, measures, compares and names the rows behind the item
 * data. The free functions take the decisions without touching the toolkit; KtComboProcEvent runs
 * them against a KtComboBoxSite, which WxComboSite implements on wx boxes and ComboProc drives
 * from keys and presses. TableComboBox shows the rows, and KtTableComboFill loads them through an
 * ItemSink. Refill a box after its rows change, because the filling is the only place that drops
 * the measured row sizes.
 */
#include "core/dialogs/sheets/CAD_TableCombo.h"

#include <algorithm>
#include <map>
#include <new>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/ctrlsub.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/odcombo.h>
#include <wx/settings.h>

#include "core/entities/KtPaletteColorPicker.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtTblStyle.h"
#include "core/tables/KtTblWidth.h"
#include "core/util/KtAppCommands.h"
#include "platform/PfDrawTarget.h"
#include "platform/PfTextCodec.h"

namespace {

// The control is matched against the window's id, so a box must be created with the id listed here
// to find its table.
struct ControlTable {
    int control;
    int table;
};

// Rows of tables by the controls that show them. The fill-colour boxes
// hold palette rows.
constexpr ControlTable kControlTables[] = {
    {2529, kTblIdColor}, {2649, kTblIdColor}, {2682, kTblIdColor}, {3443, kTblIdColor},
    {2539, kTblIdLayer},
    {2542, kTblIdStyle}, {2688, kTblIdStyle}, {3445, kTblIdStyle},
    {2543, kTblIdWidth}, {2689, kTblIdWidth}, {3444, kTblIdWidth},
    {2650, kTblIdColorPalette}, {2683, kTblIdColorPalette}, {3295, kTblIdColorPalette},
    {3486, kTblIdColorPalette}, {3532, kTblIdColorPalette},
    {2685, kTblIdHatchStyle}, {3487, kTblIdHatchStyle},
    {3457, kTblIdMarkerTypes}, {3492, kTblIdMarkerTypes},
    {3471, kTblIdFont}, {3497, kTblIdFont},
    {3472, kTblIdJustification},
    {3484, kTblIdPolygonTypes},
    {3485, kTblIdPattern},
};

// The lists whose items are command ids.
constexpr int kCommandLists[] = {2237, 2563, 2573};
// Not every box on the palette table is here: 2650 shows palette rows too, but no picker opens
// from it.
constexpr int kFillColorBoxes[] = {2683, 3295, 3486, 3532};
// Opens the picker only while the full-palette check box is ticked, where 3443 opens it
// regardless.
constexpr int kPenColorBox = 2682;
constexpr int kPenColorBoxAlways = 3443;

// The command-string kind of a command's tip text.
constexpr int kCommandTextTip = 3;
constexpr unsigned kRowNameChars = 256;
// What the handlers hand the table to draw with.
constexpr unsigned kDrawPresentation = 0;
constexpr unsigned kMeasurePresentation = 4;

template <size_t N>
bool among(const int (&ids)[N], int id)
{
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// Gives 0 for empty text, which the type-ahead search takes as nothing to look for. A whole
// character is decoded rather than one byte, so letters outside ASCII compare correctly.
char32_t firstUpper(const std::string& text)
{
    if (text.empty())
        return 0;
    size_t length = 0;
    return PfTextCodec::ToUpper(PfTextCodec::DecodeAt(text, 0, length));
}

} // namespace

// Gives -1 for a control not listed. Beyond the table lookup, WxComboSite relies on that to tell a
// plain text box from a table box.
int CAD_TableComboTableId(int controlId)
{
    for (const ControlTable& row : kControlTables)
        if (row.control == controlId)
            return row.table;
    return -1;
}

unsigned CAD_TableComboDrawFlags(int tableId)
{
    return tableId == kTblIdLayer ? 4u : 8u;
}

// The table is looked up afresh on each call and not kept, so after a change of active drawing the
// next draw or comparison uses the new drawing's rows. Null when the control has no table or no
// tables are active.
KtTbl* CAD_TableComboTable(int controlId)
{
    const int id = CAD_TableComboTableId(controlId);
    KtTables* tables = KtTables::Active();
    if (id < 0 || !tables)
        return nullptr;
    return tables->GetTablePtr(id, KtTblDrawing::Active());
}

// A result of 0 means the item was not touched, and the caller has to draw it;
// TableComboBox::DrawRow then falls back to the item's own text.
int CAD_TableComboBox_OnDrawItem(int controlId, KtTblDrawItem& item)
{
    KtTbl* table = CAD_TableComboTable(controlId);
    if (!table)
        return 0;
    table->DrawComboRow(item, kDrawPresentation, CAD_TableComboDrawFlags(table->GetTable()), kComboNoColor);
    return 1;
}

// Needs both text measurers set. On 0 the width and height are left as they came, and MeasureRow
// puts in its own.
int CAD_TableComboBox_OnMeasureItem(KtTableComboMeasure& measure)
{
    KtTbl* table = CAD_TableComboTable(measure.controlId);
    if (!table || !measure.bar || !measure.bold)
        return 0;
    const KtTblSize size =
        table->GetComboRowSize(int(measure.itemData), kMeasurePresentation, *measure.bar, *measure.bold);
    // The width comes from the table, the height from the font alone: a row 60 wide with a base
    // height of 13 gives 62 by 14.
    measure.itemWidth = size.cx + 2;
    measure.itemHeight = measure.baseUnitHeight + 1;
    return 1;
}

// A negative result puts the first item before the second, which is how the sort in
// KtTableComboFill reads it. A missing table fails every cast below, so it ends in 0 just like a
// table without a comparison, and the sort then keeps the filling order.
int CAD_TableComboBox_OnCompareItem(const KtTableComboCompare& compare)
{
    KtTbl* table = CAD_TableComboTable(compare.controlId);
    const int first = int(compare.itemData1);
    const int second = int(compare.itemData2);
    if (auto* palette = dynamic_cast<KtTbl_PALETTE*>(table))
        return palette->CompareItem(first, second);
    if (auto* style = dynamic_cast<KtTbl_STYLE*>(table))
        return style->CompareItem(first, second);
    if (auto* hatch = dynamic_cast<KtTbl_HATCH*>(table))
        return hatch->CompareItem(first, second);
    if (auto* width = dynamic_cast<KtTbl_WIDTH*>(table))
        return width->CompareItem(first, second);
    return 0;
}

// The sources are tried in a fixed order: the box's own strings, then the command's tip text, then
// the table's row name. Without a table the text is empty, and type-ahead can never match an empty
// item.
std::string CAD_ComboItemText(int controlId, bool hasStrings, const std::string& ownText, intptr_t itemData)
{
    if (hasStrings)
        return ownText;
    if (among(kCommandLists, controlId)) {
        KtAppCommands* commands = KtGetAppCommands();
        // Starts as an empty string, so that with no command object the result is empty rather
        // than undefined.
        char text[kRowNameChars] = "";
        if (commands)
            commands->GetCommandString(int(itemData), kCommandTextTip, text, sizeof text, nullptr, 0);
        return text;
    }
    KtTbl* table = CAD_TableComboTable(controlId);
    if (!table)
        return {};
    char name[kRowNameChars] = "";
    table->GetRowName(int(itemData), name, sizeof name);
    return name;
}

// The search starts after the current item and wraps round, so the current item is tried last and
// pressing the same key again steps through the matches.
int CAD_ComboTypeAheadIndex(const std::vector<std::string>& itemTexts, int current, const std::string& typed)
{
    const char32_t wanted = firstUpper(typed);
    const int count = int(itemTexts.size());
    if (!wanted || count == 0)
        return -1;
    // With Red, Green, Rose and item 0 current, typing r starts at 1, passes Green and gives 2.
    // Typed again, the start is 3, which the modulo below turns into 0, giving Red. With nothing
    // selected the search starts at 0.
    const int start = current >= 0 && current < count ? current + 1 : 0;
    for (int k = 0; k < count; ++k) {
        const int index = (start + k) % count;
        if (firstUpper(itemTexts[size_t(index)]) == wanted)
            return index;
    }
    return -1;
}

bool CAD_ComboIsFillColor(int controlId)
{
    return among(kFillColorBoxes, controlId);
}

bool CAD_ComboPaletteOpens(int controlId, bool fullPaletteTicked)
{
    if (CAD_ComboIsFillColor(controlId) || controlId == kPenColorBoxAlways)
        return true;
    return controlId == kPenColorBox && fullPaletteTicked;
}

// The picker works in colour numbers, so a fill box's palette row is converted first, while a pen
// box's data already is one. Without a selection, selectedData is ignored.
int32_t CAD_ComboPaletteStart(int controlId, bool hasSelection, intptr_t selectedData)
{
    if (!hasSelection)
        return kComboNoColor;
    const int data = int(selectedData);
    return CAD_ComboIsFillColor(controlId) ? KtTbl_PALETTE::PALtoCOLOR(data) : data;
}

bool CAD_ComboPalettePenMode(int controlId)
{
    return controlId == kPenColorBox || controlId == kPenColorBoxAlways;
}

// The way back from CAD_ComboPaletteStart. The no-colour answer is passed on before any
// conversion, so the caller can still recognise it.
int32_t CAD_ComboPaletteItemData(int controlId, int32_t answer)
{
    if (answer == kComboNoColor)
        return kComboNoColor;
    return CAD_ComboIsFillColor(controlId) ? KtTbl_COLOR::COLORtoPAL(answer) : answer;
}

// The first match wins and -1 means none: looking for 3 in 7, 3, 9 gives 1.
int CAD_ComboFindItemData(const std::vector<intptr_t>& itemData, intptr_t data)
{
    const auto it = std::find(itemData.begin(), itemData.end(), data);
    return it == itemData.end() ? -1 : int(it - itemData.begin());
}

// Returns 1 when the event is used up and 0 when the box should go on handling it. Typed
// characters are served under both procedures; the remaining events need the palette procedure and
// a box that opens the picker at that moment.
int KtComboProcEvent(KtComboProc proc, KtComboBoxSite& box, KtComboEvent event, const std::string& typed)
{
    const int id = box.ControlId();
    if (event == KtComboEvent::Char) {
        std::vector<std::string> texts;
        // A negative count cast to size_t would ask for an enormous reservation, hence the lower
        // limit of 0.
        texts.reserve(size_t(std::max(0, box.Count())));
        for (int k = 0; k < box.Count(); ++k)
            texts.push_back(CAD_ComboItemText(id, box.HasStrings(), box.ItemString(k), box.ItemData(k)));
        const int index = CAD_ComboTypeAheadIndex(texts, box.Selection(), typed);
        if (index < 0)
            return 0;
        // Select before notifying: the notification carries the box's current selection, so the
        // other order would report the old row.
        box.Select(index, false);
        box.NotifyParent(false);
        return 1;
    }
    if (proc != KtComboProc::Palette || !CAD_ComboPaletteOpens(id, box.FullPaletteTicked()))
        return 0;
    box.TakeFocus();
    // Remembered before the picker runs, so that giving up can put the same row back. It may be
    // -1, and then the item data must not be asked for.
    const int previous = box.Selection();
    const int32_t start =
        CAD_ComboPaletteStart(id, previous >= 0, previous >= 0 ? box.ItemData(previous) : intptr_t(0));
    const int32_t answer = box.PickColor(start, CAD_ComboPalettePenMode(id));
    const int32_t data = CAD_ComboPaletteItemData(id, answer);
    if (data == kComboNoColor) {
        // No colour was chosen: the earlier row is selected again and the parent is not told,
        // since nothing changed. The press still counts as handled, which keeps the box from
        // opening its own list.
        box.Select(previous, true);
        return 1;
    }
    std::vector<intptr_t> items;
    for (int k = 0; k < box.Count(); ++k)
        items.push_back(box.ItemData(k));
    const int index = CAD_ComboFindItemData(items, data);
    // A colour with no row in this box leaves the selection as it is, and the event is still used
    // up.
    if (index >= 0) {
        // Both calls are posted, and calls queued on one window run in order, so the parent hears
        // of the change after the new row is selected.
        box.Select(index, true);
        box.NotifyParent(true);
    }
    return 1;
}

// ---- The procedures on wx combo boxes ----------------------------------------

namespace {

// The box as the procedures see it.
class WxComboSite : public KtComboBoxSite {
public:
    explicit WxComboSite(wxWindow* window)
        : m_window(window), m_items(dynamic_cast<wxItemContainer*>(window))
    {
    }
    // Count, ItemString and ItemData use m_items unchecked, so this must be asked before the site
    // is handed on, as ComboProc::Run does.
    bool Ok() const { return m_items != nullptr; }
    int ControlId() const override { return m_window->GetId(); }
    // The table boxes hold their rows' names for the toolkit's own use; the
    // rows are what they show.
    bool HasStrings() const override { return CAD_TableComboTableId(ControlId()) < 0; }
    int Count() const override { return int(m_items->GetCount()); }
    int Selection() const override
    {
        // An owner-drawn combo box is an item container but not a wxControlWithItems, so each kind
        // needs its own cast. A window that is neither reports no selection.
        if (auto* od = dynamic_cast<wxOwnerDrawnComboBox*>(m_window))
            return od->GetSelection();
        if (auto* choice = dynamic_cast<wxControlWithItems*>(m_window))
            return choice->GetSelection();
        return -1;
    }
    std::string ItemString(int index) const override { return m_items->GetString(unsigned(index)).utf8_string(); }
    intptr_t ItemData(int index) const override
    {
        // A negative index becomes a huge unsigned value and fails the range test too. The result
        // is 0 both for such an index and for a box without client data.
        return m_items->HasClientUntypedData() && unsigned(index) < m_items->GetCount()
            ? intptr_t(m_items->GetClientData(unsigned(index)))
            : intptr_t(0);
    }
    void Select(int index, bool posted) override
    {
        if (!posted) {
            SetSelection(m_window, index);
            return;
        }
        // The posted call captures the window and not this object: the site is a local of
        // ComboProc::Run and is gone by the time the call runs. Being queued on the window itself,
        // the call is dropped if the window is destroyed first.
        wxWindow* window = m_window;
        window->CallAfter([window, index] { SetSelection(window, index); });
    }
    void NotifyParent(bool posted) override
    {
        wxWindow* window = m_window;
        if (!posted) {
            Notify(window);
            return;
        }
        window->CallAfter([window] { Notify(window); });
    }
    bool FullPaletteTicked() const override
    {
        // The check box is searched for under the box's parent. If there is none, it counts as not
        // ticked, and box 2682 then keeps its ordinary list.
        wxWindow* parent = m_window->GetParent();
        auto* box = parent ? dynamic_cast<wxCheckBox*>(parent->FindWindow(kFullPaletteBox)) : nullptr;
        return box && box->GetValue();
    }
    void TakeFocus() override
    {
        m_window->SetFocus();
        // Again once the press is through: the toolkit gives the focus on a
        // press only when the press goes on to the box.
        wxWindow* window = m_window;
        window->CallAfter([window] { window->SetFocus(); });
    }
    int32_t PickColor(int32_t start, bool penMode) override
    {
        // A missing picker and a refused pick give the same no-colour answer, which
        // KtComboProcEvent treats as giving up.
        KtPaletteColorPicker* picker = KtGetPaletteColorPicker();
        int chosen = start;
        if (!picker || !picker->Pick(m_window, start, penMode, penMode, false, 0, &chosen))
            return kComboNoColor;
        return chosen;
    }

private:
    static constexpr int kFullPaletteBox = 3400;
    static void SetSelection(wxWindow* window, int index)
    {
        if (auto* od = dynamic_cast<wxOwnerDrawnComboBox*>(window))
            od->SetSelection(index);
        else if (auto* choice = dynamic_cast<wxControlWithItems*>(window))
            choice->SetSelection(index);
    }
    static void Notify(wxWindow* window)
    {
        // Setting a selection from code sends no event in wx, so the one a user's choice would
        // cause is built here, with the window as its source.
        wxCommandEvent changed(wxEVT_COMBOBOX, window->GetId());
        changed.SetEventObject(window);
        if (auto* od = dynamic_cast<wxOwnerDrawnComboBox*>(window))
            changed.SetInt(od->GetSelection());
        window->ProcessWindowEvent(changed);
    }

    wxWindow* m_window;
    wxItemContainer* m_items;
};

// The procedure pushed on a box: it sees the box's keys and presses first.
class ComboProc : public wxEvtHandler {
public:
    ComboProc(wxWindow* window, KtComboProc proc) : m_window(window), m_proc(proc)
    {
        Bind(wxEVT_KEY_DOWN, &ComboProc::OnKeyDown, this);
        Bind(wxEVT_LEFT_DOWN, &ComboProc::OnMouse, this);
        Bind(wxEVT_LEFT_DCLICK, &ComboProc::OnMouse, this);
        // The procedure goes with its window.
        m_window->Bind(wxEVT_DESTROY, &ComboProc::OnDestroy, this);
    }

private:
    // The site is built anew for each event and keeps no state between them.
    int Run(KtComboEvent event, const std::string& typed = {})
    {
        WxComboSite site(m_window);
        return site.Ok() ? KtComboProcEvent(m_proc, site, event, typed) : 0;
    }
    void OnKeyDown(wxKeyEvent& event)
    {
        const int code = event.GetKeyCode();
        // When the procedure does not take Alt+Down, the key goes on and the box can drop its own
        // list.
        if (event.AltDown() && (code == WXK_DOWN || code == WXK_NUMPAD_DOWN)) {
            if (!Run(KtComboEvent::AltDown))
                event.Skip();
            return;
        }
        // Arrows and function keys have no Unicode character, and Enter, Tab and Escape lie below
        // the space, so they all go on to the box. A key-down event reports letters in upper case
        // whatever Shift says, which makes no difference because the search compares in upper
        // case.
        const wxChar character = event.GetUnicodeKey();
        if (character > WXK_SPACE && !event.ControlDown() && !event.AltDown() && !event.MetaDown()) {
            // A character no item starts with leaves the box as it was.
            Run(KtComboEvent::Char, wxString(character).utf8_string());
            return;
        }
        event.Skip();
    }
    void OnMouse(wxMouseEvent& event)
    {
        const KtComboEvent kind = event.GetEventType() == wxEVT_LEFT_DCLICK ? KtComboEvent::LeftDoubleClick
                                                                              : KtComboEvent::LeftDown;
        // A press the procedure takes is not skipped, otherwise the box would open its list as
        // well. Under type-ahead, presses always go on.
        if (m_proc != KtComboProc::Palette || !Run(kind))
            event.Skip();
    }
    void OnDestroy(wxWindowDestroyEvent& event)
    {
        event.Skip();
        // Destroy events travel up from child windows, so the end of a child must not take the
        // procedure off a box that lives on.
        if (event.GetEventObject() != m_window)
            return;
        // wx expects a window to have no pushed handlers left when it dies, so the handler takes
        // itself off here.
        m_window->Unbind(wxEVT_DESTROY, &ComboProc::OnDestroy, this);
        m_window->RemoveEventHandler(this);
        // Deleted once the destroy message is through.
        wxTheApp->ScheduleForDestruction(this);
    }

    wxWindow* m_window;
    KtComboProc m_proc;
};

bool Subclass(wxWindow* combo, KtComboProc proc)
{
    if (!combo || !dynamic_cast<wxItemContainer*>(combo))
        return false;
    // Nobody keeps the pointer: the handler removes itself and schedules its own deletion when the
    // window is destroyed.
    combo->PushEventHandler(new ComboProc(combo, proc));
    return true;
}

} // namespace

namespace {

class FontMeasure : public KtTblTextMeasure {
public:
    FontMeasure(wxWindow* window, bool bold) : m_window(window), m_bold(bold) {}
    void Measure(const std::string& text, int* width, int* height) override
    {
        wxFont font = m_window->GetFont();
        if (m_bold)
            font.MakeBold();
        wxCoord w = 0, h = 0;
        // The font is passed in explicitly, so measuring bold text leaves the window's own font
        // alone.
        m_window->GetTextExtent(wxString::FromUTF8(text), &w, &h, nullptr, nullptr, &font);
        *width = w;
        *height = h;
    }

private:
    wxWindow* m_window;
    bool m_bold;
};

PfColorRef ToRef(const wxColour& c)
{
    return PfRgb(c.Red(), c.Green(), c.Blue());
}

class TableComboBox;

// The list of a table combo box: its rows drawn and measured by the box.
class TablePopup : public wxVListBoxComboPopup {
public:
    explicit TablePopup(const TableComboBox& box) : m_box(&box) {}
    // The box goes before its list does.
    void Detach() { m_box = nullptr; }
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    wxCoord OnMeasureItemWidth(size_t item) const override;
    void OnDrawBg(wxDC& dc, const wxRect& rect, int item, int flags) const override
    {
        // These are the two colours DrawRow fills with, so the background and the row's image
        // agree. An item below 0 counts as not selected.
        const bool selected = item >= 0 && (flags & wxODCB_PAINTING_SELECTED) != 0;
        const wxColour back = wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_WINDOW);
        dc.SetPen(wxPen(back));
        dc.SetBrush(wxBrush(back));
        dc.DrawRectangle(rect);
    }

private:
    // Not owned, and null once the box's destructor has run, so each method that uses it checks
    // first.
    const TableComboBox* m_box;
};

class TableComboBox : public wxOwnerDrawnComboBox {
public:
    TableComboBox(wxWindow* parent, int id, bool sorted)
        : wxOwnerDrawnComboBox(parent, id, wxString(), wxDefaultPosition, wxSize(170, -1), 0, nullptr,
              wxCB_READONLY),
          m_sorted(sorted)
    {
        m_popup = new TablePopup(*this);
        SetPopupControl(m_popup);
    }
    // The base class destroys the list after this body has run, when the members the list would
    // reach through its pointer are already gone.
    ~TableComboBox() override { m_popup->Detach(); }
    bool Sorted() const { return m_sorted; }

    // Works in three steps: the table paints into an off-screen image and records its text, the
    // image is copied to the device context, and the text is then drawn over it with wx fonts. The
    // order matters, as the image covers the whole row.
    void DrawRow(wxDC& dc, const wxRect& rect, int item, int flags) const
    {
        // With nothing selected the item is below 0 and nothing is drawn. An empty rectangle is
        // refused before an image of that size is asked for.
        if (item < 0 || unsigned(item) >= GetCount() || rect.width <= 0 || rect.height <= 0)
            return;
        const bool selected = (flags & wxODCB_PAINTING_SELECTED) != 0;
        std::unique_ptr<PfDrawTarget> target = PfDrawTarget::Image(rect.width, rect.height);
        if (!target)
            return;
        const wxColour back = wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_WINDOW);
        target->FillRect({0, 0, rect.width, rect.height}, ToRef(back));
        KtTblRecordedText texts;
        KtTblDrawItem draw;
        draw.target = target.get();
        draw.rect = {0, 0, rect.width, rect.height};
        draw.item = item;
        draw.data = HasClientUntypedData() && unsigned(item) < GetCount() ? intptr_t(GetClientData(unsigned(item))) : 0;
        draw.state = (selected ? kDrawItemSelected : 0u) | ((flags & wxODCB_PAINTING_CONTROL) ? kDrawItemComboEdit : 0u);
        draw.window = const_cast<TableComboBox*>(this);
        draw.text = &texts;
        const wxColour fore = wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT);
        if (!CAD_TableComboBox_OnDrawItem(GetId(), draw)) {
            // No table to draw it: the item's own text.
            texts.lines.push_back({{2, 0, rect.width, rect.height}, GetString(unsigned(item)).utf8_string(), false,
                ToRef(fore)});
        }
        wxImage image(rect.width, rect.height);
        unsigned char* out = image.GetData();
        const uint8_t* data = target->Data();
        const int stride = target->Stride();
        for (int y = 0; y < rect.height && data; ++y) {
            // Rows are found by the stride, which need not equal four times the width.
            const uint8_t* row = data + size_t(y) * size_t(stride);
            // The target holds four bytes a pixel with blue first, while wxImage wants three with
            // red first: bytes 10, 20, 30 and a fourth come out as 30, 20, 10.
            for (int x = 0; x < rect.width; ++x) {
                *out++ = row[4 * x + 2];
                *out++ = row[4 * x + 1];
                *out++ = row[4 * x];
            }
        }
        dc.DrawBitmap(wxBitmap(image), rect.x, rect.y);
        for (const KtTblRecordedText::Line& line : texts.lines) {
            wxFont font = GetFont();
            if (line.bold)
                font.MakeBold();
            dc.SetFont(font);
            // The table's colour, unless the row is shown selected.
            dc.SetTextForeground(selected ? fore : wxColour(PfRefRed(line.colour), PfRefGreen(line.colour), PfRefBlue(line.colour)));
            // The table recorded its rectangles relative to the row's own image, which starts at
            // 0, 0. For a row at y 40, a line with top 0 is drawn from 40.
            const wxRect r(rect.x + line.rect.left, rect.y + line.rect.top, line.rect.right - line.rect.left,
                line.rect.bottom - line.rect.top);
            if (r.width <= 0 || r.height <= 0)
                continue;
            wxString text = wxString::FromUTF8(line.text);
            // The clipping ends with each pass of the loop, so one line's rectangle does not cut
            // off the next.
            wxDCClipper clip(dc, r);
            // The measuring depends on the font set above, so a bold line is shortened by its bold
            // width.
            if (dc.GetTextExtent(text).x > r.width)
                text = wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, r.width);
            // Centred vertically in the line's rectangle: a text 14 high in a line of 18 starts 2
            // below the top.
            dc.DrawText(text, r.x, r.y + (r.height - dc.GetTextExtent(text).y) / 2);
        }
    }
    // A row's size is measured once a filling: the list asks again for
    // every row at each change.
    void ForgetSizes() { m_sizes.clear(); }
    // Sizes are kept by item data and not by position, so items with the same data share one
    // measurement. The map is mutable because wx asks for sizes through const methods.
    KtTableComboMeasure Measure(size_t item) const
    {
        const intptr_t data =
            HasClientUntypedData() && item < GetCount() ? intptr_t(GetClientData(unsigned(item))) : 0;
        const auto known = m_sizes.find(data);
        if (known != m_sizes.end())
            return known->second;
        return m_sizes[data] = MeasureRow(data);
    }

private:
    KtTableComboMeasure MeasureRow(intptr_t data) const
    {
        auto* self = const_cast<TableComboBox*>(this);
        FontMeasure bar(self, false), bold(self, true);
        KtTableComboMeasure measure;
        measure.controlId = GetId();
        measure.itemData = data;
        measure.bar = &bar;
        measure.bold = &bold;
        measure.baseUnitHeight = GetCharHeight();
        // Without a table the width is -1, which tells wx to measure the item's text itself. The
        // height is then raised to a minimum: for a character height of 13 the table gives 14, and
        // the row ends up 17 high.
        if (!CAD_TableComboBox_OnMeasureItem(measure)) {
            measure.itemHeight = GetCharHeight() + 1;
            measure.itemWidth = -1;
        }
        // Room for a row's swatch and its text.
        measure.itemHeight = std::max(measure.itemHeight, GetCharHeight() + 4);
        // The measurers are locals of this method, so the pointers are cleared before the result
        // goes into m_sizes and outlives them.
        measure.bar = measure.bold = nullptr;
        return measure;
    }

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override
    {
        DrawRow(dc, rect, item, flags);
    }
    wxCoord OnMeasureItem(size_t item) const override { return Measure(item).itemHeight; }
    wxCoord OnMeasureItemWidth(size_t item) const override { return Measure(item).itemWidth; }

private:
    // Read by KtTableComboFill, which sorts by the table's comparison before the items reach the
    // box; a wx sort style would order them by their text.
    bool m_sorted;
    TablePopup* m_popup = nullptr;
    mutable std::map<intptr_t, KtTableComboMeasure> m_sizes;
};

// Defined after TableComboBox because the body needs the complete class.
void TablePopup::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    if (m_box)
        m_box->DrawRow(dc, rect, item, flags);
}

wxCoord TablePopup::OnMeasureItem(size_t item) const
{
    return m_box ? m_box->Measure(item).itemHeight : 1;
}

wxCoord TablePopup::OnMeasureItemWidth(size_t item) const
{
    return m_box ? m_box->Measure(item).itemWidth : -1;
}

// What the table's list filling hands over, kept until the box takes it.
class ItemSink : public KtTblListSink {
public:
    struct Item {
        std::string text;
        intptr_t data = 0;
    };
    void ResetContent() override
    {
        items.clear();
        selected = -1;
    }
    int AddItem(const std::string& text) override
    {
        items.push_back({text, 0});
        return int(items.size()) - 1;
    }
    void SetItemData(int index, intptr_t value) override
    {
        // Data for an index that was never added is ignored.
        if (index >= 0 && size_t(index) < items.size())
            items[size_t(index)].data = value;
    }
    void SetCurSel(int index) override { selected = index; }
    // Nothing is on screen while the sink collects, so redrawing has no meaning here.
    void SetRedraw(bool) override {}
    void Invalidate() override {}
    void ClearSelections() override {}
    void SetSel(int index) override { selected = index; }

    std::vector<Item> items;
    // An index into items as filled, -1 for none. Sorting the items makes it stale, so
    // KtTableComboFill works it out again.
    int selected = -1;
};

} // namespace

// The parent window owns the box and destroys it along with its other children.
wxWindow* KtTableComboCreate(wxWindow* parent, int controlId, bool sorted)
{
    return new TableComboBox(parent, controlId, sorted);
}

// Returns the number of rows added by this call, not the box's total; 0 with the box untouched
// when it holds no items or the table is missing. The rows come from tableId, but sorting and
// drawing look the table up by the box's id, so the two must lead to the same table.
int KtTableComboFill(wxWindow* box, int tableId, int first, unsigned count, int current, bool keep)
{
    auto* items = dynamic_cast<wxItemContainer*>(box);
    KtTables* tables = KtTables::Active();
    KtTbl* table = tables ? tables->GetTablePtr(tableId, KtTblDrawing::Active()) : nullptr;
    if (!items || !table)
        return 0;
    ItemSink sink;
    table->FillList(&sink, first, count, 0, current);
    auto* combo = dynamic_cast<TableComboBox*>(box);
    if (combo && combo->Sorted()) {
        // The table's own order; the selected row stays selected.
        const intptr_t chosen = sink.selected >= 0 ? sink.items[size_t(sink.selected)].data : 0;
        const int id = box->GetId();
        std::stable_sort(sink.items.begin(), sink.items.end(), [id](const ItemSink::Item& a, const ItemSink::Item& b) {
            return CAD_TableComboBox_OnCompareItem({id, a.data, b.data}) < 0;
        });
        // The sort moved the items, so the selected one is found again by its data: rows 5, 2, 9
        // with index 0 selected become 2, 5, 9, and the selection moves to index 1.
        if (sink.selected >= 0)
            for (size_t k = 0; k < sink.items.size(); ++k)
                if (sink.items[k].data == chosen)
                    sink.selected = int(k);
    }
    // Must come before the rows are appended, which makes the list measure them: the same row
    // number may now carry another name and width.
    if (combo)
        combo->ForgetSizes();
    if (!keep)
        items->Clear();
    // The sink counts from its own first row, so kept items shift the selection: with 4 already
    // there, the new row 1 is item 5.
    const int offset = int(items->GetCount());
    // All at once: the list measures its rows again at each insertion.
    wxArrayString texts;
    // Row numbers travel in the pointer values themselves. They point at nothing, and wx does not
    // free untyped client data.
    std::vector<void*> data;
    texts.reserve(sink.items.size());
    data.reserve(sink.items.size());
    for (const ItemSink::Item& item : sink.items) {
        texts.push_back(wxString::FromUTF8(item.text));
        data.push_back(reinterpret_cast<void*>(item.data));
    }
    if (!texts.empty())
        items->Append(texts, data.data());
    // When the table marks no row, the box is not given a selection here.
    if (sink.selected >= 0) {
        if (combo)
            combo->SetSelection(offset + sink.selected);
        else if (auto* control = dynamic_cast<wxControlWithItems*>(box))
            control->SetSelection(offset + sink.selected);
    }
    return int(sink.items.size());
}

bool CAD_ComboTypeAheadProc(wxWindow* combo)
{
    return Subclass(combo, KtComboProc::TypeAhead);
}

bool CAD_ComboPaletteProc(wxWindow* combo)
{
    return Subclass(combo, KtComboProc::Palette);
}

// On failure the caller's palette is left as it was; it is replaced only once every entry has been
// built.
bool CAD_CreateSolidColorPalette(std::unique_ptr<KtLogPalette>* palette)
{
    KtTables* tables = KtTables::Active();
    KtTbl* solid = tables ? tables->GetTablePtr(kTblIdSolidColor, nullptr) : nullptr;
    if (!palette || !solid)
        return false;
    int first = 0;
    unsigned count = 0;
    solid->GetRange(&first, &count);
    auto made = std::unique_ptr<KtLogPalette>(new (std::nothrow) KtLogPalette);
    if (!made)
        return false;
    made->palVersion = 0x300;
    made->palPalEntry.reserve(count);
    for (unsigned k = 0; k < count; ++k) {
        uint32_t rgb = 0; // 0x00BBGGRR
        // The table's own colours: without a drawing there is no palette to
        // match them to.
        solid->KtTbl::GetRowData(first + int(k), &rgb, sizeof rgb);
        KtTblPaletteEntry entry;
        // Red sits in the lowest byte: 0x00336699 gives red 0x99, green 0x66 and blue 0x33. A row
        // that writes nothing leaves the value at 0 and comes out black.
        entry.peRed = uint8_t(rgb & 0xFF);
        entry.peGreen = uint8_t((rgb >> 8) & 0xFF);
        entry.peBlue = uint8_t((rgb >> 16) & 0xFF);
        entry.peFlags = kPaletteNoCollapse;
        made->palPalEntry.push_back(entry);
    }
    *palette = std::move(made);
    return true;
}
