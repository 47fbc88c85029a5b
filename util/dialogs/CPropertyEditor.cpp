/*
 * Draws and edits a grid of named values, grouped under categories or merged into one alphabetical
 * list, below a strip with two mode buttons. Rows() flattens the data into the rows on show;
 * painting, hit testing, scrolling and editor placement index that sequence, shifted by m_scroll.
 * Three child controls, made once in CreateEx, are moved over the value being edited and write
 * into the property as the user works. A change still waiting in m_modified goes to the parent
 * window when ClearEdit closes the editor. CreateEx has to succeed before an editor can be opened,
 * since it makes those controls.
 */
#include "util/dialogs/CPropertyEditor.h"

#include <algorithm>
#include <cctype>

#include <wx/dateevt.h>
#include <wx/datectrl.h>
#include <wx/dcbuffer.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include "resources/halvernutil/HalvernUtilStringIds.h"
#include "platform/PfTextCodec.h"
#include "util/dialogs/CFlatControls.h"
#include "util/shared/CHvUtilString.h"

// Notify sends this to the parent window; the code in the event tells a changed value from a
// pressed button.
wxDEFINE_EVENT(EVT_PROPERTY_NOTIFY, CPropertyNotifyEvent);

namespace {

// Window ids of the child controls. Their events are bound on the controls themselves, so no
// handler here looks at the ids.
enum eEditorId : int { kEditId = 100, kDateId = 101, kComboId = 102 };

// Fills the left margin and the category rows and draws the lines between cells. It is fixed,
// while the other paint colours follow the system settings.
const wxColour kGridColour(208, 204, 196);

// Order of names without regard to case. "Size" and "size" are equal here: neither sorts below the
// other.
bool sortsBelow(const std::string& a, const std::string& b)
{
    // tolower is undefined for negative values other than EOF, and bytes of non-ASCII text are
    // negative where char is signed, hence the casts.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// Property names and values are kept as UTF-8 bytes; bytes that are not valid UTF-8 come out as an
// empty string.
wxString wx(const std::string& text)
{
    return wxString::FromUTF8(text);
}

} // namespace

// The value as text, formed according to the type. The same text is painted in the value column
// and sent with a change notification.
std::string CPropertyValue::GetValue() const
{
    // An invalid date stands for "no date" and reads as empty text, as it cannot be formatted.
    if (m_type == kPropDate)
        return m_date.IsValid() ? m_date.FormatDate().ToStdString(wxConvUTF8) : std::string();
    if (m_type == kPropYesNo)
        return m_bool ? "Yes" : "No";
    // Text, choice and button properties share the stored string.
    return m_value;
}

// Puts the property before the first entry that does not sort below it, so the list must already
// be sorted. With Apple and Cherry in the list, "banana" goes before Cherry, and a second "apple"
// goes in front of Apple. The list holds plain pointers and owns nothing.
void InsertAlphabetically(std::vector<CPropertyValue*>& list, CPropertyValue* property)
{
    auto at = std::find_if(list.begin(), list.end(),
                           [&](CPropertyValue* p) { return !sortsBelow(p->GetName(), property->GetName()); });
    list.insert(at, property);
}

// Takes ownership and returns the position really used. With three properties, index 1 inserts at
// 1, while -1, 3 or 50 append and return 3.
long CCategory::AddProperty(long index, std::unique_ptr<CPropertyValue> property)
{
    // Has to come before the moves below, which leave the unique_ptr empty. The pointer stays good
    // when m_properties grows, because the vector moves the owners and not the objects.
    InsertAlphabetically(m_alpha, property.get());
    if (index < 0 || index >= static_cast<long>(m_properties.size())) {
        m_properties.push_back(std::move(property));
        return static_cast<long>(m_properties.size()) - 1;
    }
    m_properties.insert(m_properties.begin() + index, std::move(property));
    return index;
}

CPropertyEditor::CPropertyEditor() = default;

std::string CPropertyEditor::ToolTipText(int toolId)
{
    std::string text;
    if (toolId == kBitmapCategorized)
        text = HvUtilString(kHvUtilIdsCategorized);
    else if (toolId == kBitmapAlphabetic)
        text = HvUtilString(kHvUtilIdsAlphabetic);
    else
        text = "Control ID = " + std::to_string(toolId);
    // substr counts bytes, so the limit of 80 is passed through the codec to get a byte length.
    return text.substr(0, PfTextCodec::CharsToBytes(text, 80));
}
CPropertyEditor::~CPropertyEditor() = default;

// Creates the window and its three editors. On failure it returns before the controls exist and
// before a handler is bound.
bool CPropertyEditor::CreateEx(long exStyle, long style, const wxRect& rect, wxWindow* parent, int id)
{
    SetExtraStyle(exStyle);
    if (!Create(parent, id, rect.GetPosition(), rect.GetSize(), style | wxVSCROLL | wxWANTS_CHARS))
        return false;
    // wxAutoBufferedPaintDC in OnPaint requires this style. It also stops the system from erasing
    // the background first, so OnPaint has to cover the whole client area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    wxFont font(wxFontInfo(9).FaceName("Microsoft Sans Serif"));
    SetFont(font);
    // Without wxTE_PROCESS_ENTER the control would not send the wxEVT_TEXT_ENTER that OnEditEnter
    // waits for.
    m_edit = new wxTextCtrl(this, kEditId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                            wxBORDER_NONE | wxTE_PROCESS_ENTER);
    m_date = new CFlatDateTimeCtrl(this, kDateId);
    m_combo = new CFlatComboBox(this, kComboId);
    // The editors stay hidden until OpenEditor places one over a value cell.
    for (wxWindow* w : {static_cast<wxWindow*>(m_edit), static_cast<wxWindow*>(m_date),
                        static_cast<wxWindow*>(m_combo)}) {
        w->SetFont(font);
        w->Hide();
    }
    // Bound after the controls are made, because OnKillFocus uses m_combo without testing it.
    Bind(wxEVT_PAINT, &CPropertyEditor::OnPaint, this);
    Bind(wxEVT_SIZE, &CPropertyEditor::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &CPropertyEditor::OnLButtonDown, this);
    Bind(wxEVT_LEFT_UP, &CPropertyEditor::OnLButtonUp, this);
    Bind(wxEVT_MOTION, &CPropertyEditor::OnMouseMove, this);
    Bind(wxEVT_KILL_FOCUS, &CPropertyEditor::OnKillFocus, this);
    Bind(wxEVT_MOUSEWHEEL, &CPropertyEditor::OnWheel, this);
    Bind(wxEVT_SCROLLWIN_TOP, &CPropertyEditor::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_BOTTOM, &CPropertyEditor::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_LINEUP, &CPropertyEditor::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_LINEDOWN, &CPropertyEditor::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_PAGEUP, &CPropertyEditor::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_PAGEDOWN, &CPropertyEditor::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_THUMBTRACK, &CPropertyEditor::OnScroll, this);
    m_edit->Bind(wxEVT_TEXT, &CPropertyEditor::OnEditChange, this);
    m_edit->Bind(wxEVT_TEXT_ENTER, &CPropertyEditor::OnEditEnter, this);
    m_combo->Bind(wxEVT_CHOICE, &CPropertyEditor::OnComboSelectionChange, this);
    m_date->Bind(wxEVT_DATE_CHANGED, &CPropertyEditor::OnDateTimeChange, this);
    // Focus events do not travel up to the parent window, so each editor needs its own binding to
    // have the loss of focus close it.
    for (wxWindow* w : {static_cast<wxWindow*>(m_edit), static_cast<wxWindow*>(m_date),
                        static_cast<wxWindow*>(m_combo)})
        w->Bind(wxEVT_KILL_FOCUS, &CPropertyEditor::OnKillFocus, this);
    CalculateLayout();
    return true;
}

// Inserts before index, or appends when index is negative or past the end, and returns the
// position used.
long CPropertyEditor::InsertCategory(long index, const std::string& name, long state, long mask)
{
    auto category = std::make_unique<CCategory>(name);
    category->SetState(static_cast<unsigned long>(state), static_cast<unsigned long>(mask));
    long at;
    if (index < 0 || index >= static_cast<long>(m_categories.size())) {
        m_categories.push_back(std::move(category));
        at = static_cast<long>(m_categories.size()) - 1;
    } else {
        m_categories.insert(m_categories.begin() + index, std::move(category));
        at = index;
    }
    CalculateLayout();
    return at;
}

// Returns the number of categories left, also when index names none and nothing is deleted.
long CPropertyEditor::DeleteCategory(long index)
{
    if (index >= 0 && index < static_cast<long>(m_categories.size())) {
        // Comes first because it may still send a pending change for m_current, which can belong
        // to this category. After that the pointer is dropped before its property is destroyed.
        ClearEdit();
        m_current = nullptr;
        // m_alpha holds plain pointers to these properties, so they must leave it before the erase
        // below frees them.
        for (const auto& p : m_categories[static_cast<size_t>(index)]->GetPropertyList())
            m_alpha.erase(std::remove(m_alpha.begin(), m_alpha.end(), p.get()), m_alpha.end());
        m_categories.erase(m_categories.begin() + index);
        CalculateLayout();
    }
    return static_cast<long>(m_categories.size());
}

// Returns the position within the category, or -1 when there is no such category. A null value
// leaves the new property with its initial value.
long CPropertyEditor::InsertProperty(long category, long index, const std::string& name, const char* value)
{
    if (category < 0 || category >= static_cast<long>(m_categories.size()))
        return -1;
    auto property = std::make_unique<CPropertyValue>();
    property->SetName(name);
    property->SetCategoryIndex(category);
    // The explicit std::string selects the text overload; a bare char pointer would convert to
    // bool in preference to a class type.
    if (value)
        property->SetValue(std::string(value));
    // Kept because ownership moves into the category on the next line, while the index and the
    // alphabetical entry are set afterwards.
    CPropertyValue* raw = property.get();
    const long at = m_categories[static_cast<size_t>(category)]->AddProperty(index, std::move(property));
    raw->SetPropertyIndex(at);
    // This list spans the categories; AddProperty has already filled the category's own one.
    InsertAlphabetically(m_alpha, raw);
    CalculateLayout();
    return at;
}

// Index is the position in the category's own list, not a row on screen. The accessors below go
// through here, so a wrong index makes them do nothing.
CPropertyValue* CPropertyEditor::Find(long category, long index) const
{
    // Negative values must be caught before the casts to size_t, which would turn them into huge
    // indices.
    if (category < 0 || category >= static_cast<long>(m_categories.size()))
        return nullptr;
    const auto& list = m_categories[static_cast<size_t>(category)]->GetPropertyList();
    if (index < 0 || index >= static_cast<long>(list.size()))
        return nullptr;
    return list[static_cast<size_t>(index)].get();
}

// Leaves value untouched when there is no such property, so the caller can preset a default.
void CPropertyEditor::GetPropertyValue(long category, long index, std::string& value) const
{
    if (CPropertyValue* p = Find(category, index))
        value = p->GetValue();
}

// Like the other two overloads, repaints but sends no notification: the parent hears of changes
// made through the editors, not of those made by a caller.
void CPropertyEditor::SetPropertyValue(long category, long index, const std::string& value)
{
    if (CPropertyValue* p = Find(category, index)) {
        p->SetValue(value);
        Refresh(false);
    }
}

void CPropertyEditor::SetPropertyValue(long category, long index, const wxDateTime& date)
{
    if (CPropertyValue* p = Find(category, index)) {
        p->SetValue(date);
        Refresh(false);
    }
}

void CPropertyEditor::SetPropertyValue(long category, long index, bool value)
{
    if (CPropertyValue* p = Find(category, index)) {
        p->SetValue(value);
        Refresh(false);
    }
}

void CPropertyEditor::AddPropertyString(long category, long index, const std::string& choice)
{
    if (CPropertyValue* p = Find(category, index))
        p->AddString(choice);
}

// The type decides which editor OpenEditor shows and how GetValue forms the text.
void CPropertyEditor::SetPropertyType(long category, long index, unsigned type)
{
    if (CPropertyValue* p = Find(category, index))
        p->SetPropertyType(type);
}

// Painting reads the flag: a disabled property has its name in grey and gets no selection
// highlight.
void CPropertyEditor::EnableProperty(long category, long index, bool on)
{
    if (CPropertyValue* p = Find(category, index)) {
        p->Enable(on);
        Refresh(false);
    }
}

// A hidden property drops out of Rows(), so later rows move up, but it keeps its place in the
// lists and the indices of the others do not shift.
void CPropertyEditor::ShowProperty(long category, long index, bool shown)
{
    if (CPropertyValue* p = Find(category, index)) {
        p->Show(shown);
        Refresh(false);
    }
}

// Asks the property's own flag. A property in a collapsed category or scrolled out of view can
// still answer true; a missing one answers false.
bool CPropertyEditor::IsVisible(long category, long index) const
{
    const CPropertyValue* p = Find(category, index);
    return p && p->IsVisible();
}

// Closes an open editor, which sends its pending change. Unlike wxWindow's method of this name, it
// does not paint at once but leaves that to Refresh.
void CPropertyEditor::Update()
{
    if (!m_editing)
        return;
    ClearEdit();
    Refresh(false);
}

// Counts hidden properties too, unlike CountVisible. With an open category of three properties,
// one of them hidden, and a closed category, this gives 1 + 3 + 1 = 5 and CountVisible gives 4.
unsigned CPropertyEditor::Count() const
{
    if (!m_categorized)
        return static_cast<unsigned>(m_alpha.size());
    unsigned n = 0;
    for (const auto& c : m_categories)
        n += 1 + (c->GetState(CCategory::kExpanded) ? static_cast<unsigned>(c->GetPropertyList().size()) : 0);
    return n;
}

// The rows from top to bottom, built anew on each call. Exactly one of the two pointers in a row
// is set, and callers tell headings from properties by that. The pointers do not own, so a result
// must not be kept across a deletion.
std::vector<CPropertyEditor::Row> CPropertyEditor::Rows() const
{
    std::vector<Row> rows;
    if (!m_categorized) {
        for (CPropertyValue* p : m_alpha)
            if (p->IsVisible())
                rows.push_back({nullptr, p});
        return rows;
    }
    for (const auto& c : m_categories) {
        rows.push_back({c.get(), nullptr});
        if (c->GetState(CCategory::kExpanded))
            for (const auto& p : c->GetPropertyList())
                if (p->IsVisible())
                    rows.push_back({nullptr, p.get()});
    }
    return rows;
}

unsigned CPropertyEditor::CountVisible() const
{
    return static_cast<unsigned>(Rows().size());
}

// Follows m_alpha in either mode and includes hidden properties.
std::vector<std::string> CPropertyEditor::AlphabeticalNames() const
{
    std::vector<std::string> out;
    for (CPropertyValue* p : m_alpha)
        out.push_back(p->GetName());
    return out;
}

// Asking for the mode already in use returns early and leaves an open editor alone.
void CPropertyEditor::SetCategorized(bool on)
{
    if (m_categorized == on)
        return;
    // Done before the switch, because the open control sits at a position that belongs to the old
    // order of rows.
    ClearEdit();
    m_categorized = on;
    CalculateLayout();
    Refresh(false);
}

// Fits the scroll bar and m_scroll to the present number of rows; needed after whatever changes
// that number or the window height.
void CPropertyEditor::CalculateLayout()
{
    const int rows = static_cast<int>(CountVisible());
    const int page = (GetClientSize().GetHeight() - kStrip) / kRow;
    if (page < rows) {
        // Scrolling may go one row past the last full page. With 30 rows and a page of 10, the
        // largest position is 21, showing rows 21 to 29 and one empty line. The range of rows + 1
        // = 31 lets the thumb reach 31 - 10 = 21.
        const int largest = rows - page + 1;
        m_scroll = std::min(m_scroll, largest);
        SetScrollbar(wxVERTICAL, m_scroll, page, rows + 1);
    } else {
        // Everything fits, so the first row returns to the top and a range of 0 removes the bar.
        m_scroll = 0;
        SetScrollbar(wxVERTICAL, 0, 0, 0);
    }
}

// The x of the line between names and values. m_share is the value column's percentage of the
// width: at width 300 and share 60 the split is 300 - 180 = 120.
int CPropertyEditor::SplitX() const
{
    const int width = GetClientSize().GetWidth();
    return width - width * m_share / 100;
}

void CPropertyEditor::Notify(int code, CPropertyValue* property)
{
    // Lets ClearEdit pass m_current on even when no property is current.
    if (!property)
        return;
    CPropertyNotifyEvent event(EVT_PROPERTY_NOTIFY, GetId());
    event.SetEventObject(this);
    event.m_code = code;
    event.m_category = property->GetCategoryIndex();
    event.m_property = property->GetPropertyIndex();
    if (code == kPropertyChanged)
        event.m_value = property->GetValue();
    // The parent's handler runs to its end before this returns and may call back into the editor,
    // so callers must have their state in order first.
    if (wxWindow* parent = GetParent())
        parent->GetEventHandler()->ProcessEvent(event);
}

// Closes whichever editor is open, clears the selection and sends a pending change. m_current
// stays set, since the notification needs it.
void CPropertyEditor::ClearEdit()
{
    // The controls do not exist before CreateEx, yet categories can already be deleted or the mode
    // switched then.
    if (m_edit) {
        // Hiding the control that has the focus can raise OnKillFocus, which enters ClearEdit
        // again while m_editing is still true.
        m_edit->Hide();
        m_date->Hide();
        m_combo->Hide();
    }
    for (const auto& c : m_categories)
        for (const auto& p : c->GetPropertyList())
            p->SetSelected(false);
    m_editing = false;
    if (m_modified) {
        // Reset before Notify, so that a nested call, from the focus handler or from the parent's
        // handler, does not send the same change twice.
        m_modified = false;
        Notify(kPropertyChanged, m_current);
    }
}

// Starts editing p, with v as its value cell. A type without an editor ends in the default case,
// leaving m_editing false.
void CPropertyEditor::OpenEditor(CPropertyValue* p, const wxRect& v)
{
    m_current = p;
    p->SetSelected(true);
    // wxRect's right and bottom are the last pixels inside, so the 1 makes them exclusive: a cell
    // at x 100 of width 50 has GetRight() 149 and r 150.
    const int l = v.GetLeft(), t = v.GetTop(), r = v.GetRight() + 1, b = v.GetBottom() + 1;
    switch (p->GetPropertyType()) {
    case kPropText:
        // ChangeValue sends no wxEVT_TEXT, unlike SetValue, so filling the box does not pass for
        // typing.
        m_edit->ChangeValue(wx(p->GetText()));
        m_edit->SetSize(l + 4, t + 3, r - l - 6, b - t - 4);
        m_edit->Show();
        m_edit->SetFocus();
        break;
    case kPropYesNo:
        m_combo->Clear();
        m_combo->Append("Yes");
        m_combo->Append("No");
        // Follows the order of the two Append calls: 0 is Yes, 1 is No.
        m_combo->SetSelection(p->GetBooleanValue() ? 0 : 1);
        m_combo->SetSize(l, t, r - l, b - t);
        m_combo->Show();
        m_combo->SetFocus();
        break;
    case kPropChoice: {
        m_combo->Clear();
        for (const std::string& c : p->GetChoices())
            m_combo->Append(c);
        // A text that is not among the choices gives wxNOT_FOUND, which selects no entry.
        m_combo->SetSelection(m_combo->FindString(p->GetText()));
        m_combo->SetSize(l, t, r - l, b - t);
        m_combo->Show();
        m_combo->SetFocus();
        break;
    }
    // No control is shown. With m_editing and m_current set, OnPaint draws the button and
    // OnLButtonDown handles the press on it.
    case kPropButton: break;
    case kPropDate:
        // An empty date shows today in the picker, but the property stays empty until a date
        // change event arrives.
        m_date->SetValue(p->GetDateValue().IsValid() ? p->GetDateValue() : wxDateTime::Today());
        m_date->SetSize(l - 1, t, r - l, b - t);
        m_date->Show();
        break;
    default: return;
    }
    m_editing = true;
    Refresh(false);
}

// Opens the editor from code rather than by a click. A property that has no row, being hidden or
// in a collapsed category, gets none, though the previous editor is closed by then.
void CPropertyEditor::BeginEdit(long category, long index)
{
    CPropertyValue* target = Find(category, index);
    if (!target)
        return;
    ClearEdit();
    const std::vector<Row> rows = Rows();
    for (size_t k = 0; k < rows.size(); ++k)
        if (rows[k].property == target) {
            // The painted row's top: the row with index m_scroll lies directly below the strip.
            const int top = kStrip + 1 + kRow * (static_cast<int>(k) - m_scroll);
            const int split = SplitX();
            OpenEditor(target, wxRect(split, top, GetClientSize().GetWidth() - split, kRow));
            return;
        }
}

// The property under the point, or null over the strip, the left margin, a category heading or the
// space after the last row. The x is not checked against the split, so names hit as well as
// values.
CPropertyValue* CPropertyEditor::HitTestProperty(const wxPoint& point, wxRect* value) const
{
    if (point.y < kStrip + 1 || point.x < kMargin)
        return nullptr;
    // Hit rows start 6 pixels below the painted rows.
    const int offset = point.y - (kStrip + 1 + 6);
    // Needed before the division, which rounds toward zero: a small negative offset would
    // otherwise count as the first row.
    if (offset < 0)
        return nullptr;
    // A point two and a half rows down with m_scroll at 4 gives 2 + 4 = row 6.
    const int k = offset / kRow + m_scroll;
    const std::vector<Row> rows = Rows();
    if (k >= static_cast<int>(rows.size()) || !rows[static_cast<size_t>(k)].property)
        return nullptr;
    if (value) {
        // The rectangle follows the hit rows; a caller that wants the painted cell has to shift it
        // up by 6.
        const int top = kStrip + 1 + 6 + kRow * (k - m_scroll);
        const int split = SplitX();
        *value = wxRect(split, top, GetClientSize().GetWidth() - split, kRow);
    }
    return rows[static_cast<size_t>(k)].property;
}

// Handles a press in a fixed order: the open editor, a category's marker, the column split, and
// last the property under the pointer, whose editor opens.
void CPropertyEditor::OnLButtonDown(wxMouseEvent& event)
{
    const wxPoint pt = event.GetPosition();
    for (const auto& c : m_categories)
        for (const auto& p : c->GetPropertyList())
            p->SetSelected(false);
    wxRect value;
    CPropertyValue* hit = HitTestProperty(pt, &value);
    if (m_editing) {
        if (hit) {
            hit->SetSelected(true);
            Refresh(false);
        }
        // A press on the property already being edited keeps its editor. A press elsewhere closes
        // it and goes on, so one click is enough to move to another property.
        if (hit && hit == m_current) {
            const int right = value.GetRight() + 1, top = value.GetTop();
            if (hit->GetPropertyType() == kPropButton && pt.x >= right - 20 && pt.x <= right - 2 && pt.y >= top + 1 &&
                pt.y <= top + 20) {
                // The parent may open a dialog while it handles the button, which takes the focus
                // away; the flag keeps OnKillFocus from closing the editor meanwhile.
                m_inButton = true;
                Notify(kPropertyButton, m_current);
                // Sent after the button's handler has returned, so it carries a value that handler
                // may have stored.
                Notify(kPropertyChanged, m_current);
                m_inButton = false;
                // The change has just been reported, so ClearEdit must not report it again.
                m_modified = false;
            }
            return;
        }
        ClearEdit();
        Refresh(false);
    }
    // A press on a category's marker opens or closes it.
    if (m_categorized && pt.x >= 5 && pt.x <= 13) {
        const std::vector<Row> rows = Rows();
        for (size_t k = 0; k < rows.size(); ++k) {
            if (!rows[k].category)
                continue;
            // The 6 is where OnPaint puts the marker within its row, so the press is tested
            // against the picture itself.
            const int top = kStrip + 1 + 6 + kRow * (static_cast<int>(k) - m_scroll);
            // Skips headings scrolled up behind the strip, which would otherwise react to presses
            // on the mode buttons.
            if (top < 28 || pt.y < top || pt.y > top + 8)
                continue;
            CCategory* c = rows[k].category;
            // The exclusive or flips the expanded bit, and the mask names that bit as the one to
            // change.
            c->SetState(c->GetState(CCategory::kExpanded) ^ CCategory::kExpanded, CCategory::kExpanded);
            CalculateLayout();
            SetCursor(wxCursor(wxCURSOR_ARROW));
            Refresh(false);
            return;
        }
    }
    // The split can be grabbed within 2 pixels on either side; OnMouseMove shows the sizing cursor
    // over the same zone.
    if (pt.y >= 28 && std::abs(pt.x - SplitX()) <= 2) {
        m_dragging = true;
        // Keeps the mouse events coming while the pointer is outside the window, until OnLButtonUp
        // releases the capture.
        CaptureMouse();
        SetCursor(wxCursor(wxCURSOR_SIZEWE));
        return;
    }
    if (!hit)
        return;
    // The editor sits on the painted row, six pixels above the hit row.
    value.Offset(0, -6);
    OpenEditor(hit, value);
}

// Ends a drag, or else works the mode buttons, which act on release. The rectangles match those
// painted, and the button of the current mode does nothing.
void CPropertyEditor::OnLButtonUp(wxMouseEvent& event)
{
    if (m_dragging) {
        m_dragging = false;
        // The capture may have been lost during the drag, and releasing a mouse that is not
        // captured is an error in wxWidgets.
        if (HasCapture())
            ReleaseMouse();
        return;
    }
    const wxPoint pt = event.GetPosition();
    if (!m_categorized && wxRect(5, 2, 22, 22).Contains(pt))
        SetCategorized(true);
    else if (m_categorized && wxRect(31, 2, 22, 22).Contains(pt))
        SetCategorized(false);
}

void CPropertyEditor::OnMouseMove(wxMouseEvent& event)
{
    const wxPoint pt = event.GetPosition();
    // A window of no width would otherwise divide by zero below.
    const int width = std::max(1, GetClientSize().GetWidth());
    // The share is worked out from the pointer: at width 400 and x 100 it is 300 * 100 / 400 = 75
    // percent. The press that began the drag has closed any open editor, so none needs moving.
    if (m_dragging) {
        SetCursor(wxCursor(wxCURSOR_SIZEWE));
        // Unbounded: dragged beyond the right edge the share turns negative.
        m_share = (width - pt.x) * 100 / width;
        Refresh(false);
        return;
    }
    // The two mode buttons name themselves.
    const bool overCategorized = wxRect(5, 2, 22, 22).Contains(pt);
    const bool overAlphabetic = wxRect(31, 2, 22, 22).Contains(pt);
    const wxString tip = overCategorized  ? wx(ToolTipText(kBitmapCategorized))
                         : overAlphabetic ? wx(ToolTipText(kBitmapAlphabetic))
                                          : wxString();
    // Sets the tip when its text differs, not on each movement, so a tip on display is not
    // restarted.
    if (GetToolTipText() != tip) {
        if (tip.empty())
            UnsetToolTip();
        else
            SetToolTip(tip);
    }
    // OnPaint shows the hovered button by these flags, so a repaint is needed when one of them
    // flips and not for each move.
    if (overCategorized != m_overCategorized || overAlphabetic != m_overAlphabetic) {
        m_overCategorized = overCategorized;
        m_overAlphabetic = overAlphabetic;
        SetCursor(wxCursor(wxCURSOR_ARROW));
        Refresh(false);
        return;
    }
    if (pt.y >= 28 && std::abs(pt.x - SplitX()) <= 2) {
        SetCursor(wxCursor(wxCURSOR_SIZEWE));
        return;
    }
    CPropertyValue* hit = HitTestProperty(pt);
    SetCursor(wxCursor(hit && hit->GetPropertyType() == kPropText && pt.x > SplitX() + 2 ? wxCURSOR_IBEAM
                                                                                          : wxCURSOR_ARROW));
}

// Closes the editor when the focus really leaves. Bound to the grid and its three editors, so
// moves among them must not count. When no window of this program gets the focus, next is null and
// the editor closes.
void CPropertyEditor::OnKillFocus(wxFocusEvent& event)
{
    event.Skip();
    wxWindow* next = event.GetWindow();
    if (m_inButton || next == m_edit || next == m_date || next == m_combo || next == this || m_combo->IsDroppedDown())
        return;
    if (m_date && next && next->GetParent() == m_date)
        return; // the picker's own parts
    if (m_editing) {
        ClearEdit();
        Refresh(false);
    }
}

// Each keystroke goes into the property at once, but the parent is told when ClearEdit runs.
// Typing "abc" to "abcd" and back still leaves m_modified set and is reported.
void CPropertyEditor::OnEditChange(wxCommandEvent&)
{
    if (!m_current)
        return;
    const std::string text = m_edit->GetValue().ToStdString(wxConvUTF8);
    if (text != m_current->GetText()) {
        m_current->SetValue(text);
        m_modified = true;
    }
}

// Enter commits: closing the editor sends the change.
void CPropertyEditor::OnEditEnter(wxCommandEvent&)
{
    ClearEdit();
    Refresh(false);
}

// A yes/no change is reported at once, while a choice from a list waits in m_modified until the
// editor closes.
void CPropertyEditor::OnComboSelectionChange(wxCommandEvent&)
{
    if (!m_current)
        return;
    const std::string chosen = m_combo->GetStringSelection();
    if (m_current->GetPropertyType() == kPropYesNo) {
        // Anything other than "No", in whatever case, counts as yes.
        m_current->SetValue(!wxString::FromUTF8(chosen).IsSameAs("No", false));
        m_modified = true;
        Notify(kPropertyChanged, m_current);
        m_modified = false;
    } else {
        m_current->SetValue(chosen);
        m_modified = true;
    }
    Refresh(false);
}

void CPropertyEditor::OnDateTimeChange(wxDateEvent& event)
{
    if (!m_current || m_current->GetPropertyType() != kPropDate)
        return;
    // A repeated event for the date already stored is dropped, so it brings no second
    // notification.
    if (event.GetDate() != m_current->GetDateValue()) {
        m_current->SetValue(event.GetDate());
        Notify(kPropertyChanged, m_current);
        m_modified = false;
    }
}

// Clamps the position to the range CalculateLayout gives the bar, so callers may pass values
// beyond either end. When the rows all fit, the result is 0.
void CPropertyEditor::ScrollTo(int position)
{
    const int rows = static_cast<int>(CountVisible());
    const int page = (GetClientSize().GetHeight() - kStrip) / kRow;
    const int largest = std::max(0, rows - page + 1);
    position = std::clamp(position, 0, page < rows ? largest : 0);
    // The open control is a real window that would stay where it is while the painted rows move
    // away under it.
    ClearEdit();
    m_scroll = position;
    SetScrollPos(wxVERTICAL, m_scroll);
    Refresh(false);
}

void CPropertyEditor::OnScroll(wxScrollWinEvent& event)
{
    // At least 1, so paging still moves in a window lower than one row.
    const int page = std::max(1, (GetClientSize().GetHeight() - kStrip) / kRow);
    const wxEventType t = event.GetEventType();
    if (t == wxEVT_SCROLLWIN_LINEUP)
        ScrollTo(m_scroll - 1);
    else if (t == wxEVT_SCROLLWIN_LINEDOWN)
        ScrollTo(m_scroll + 1);
    else if (t == wxEVT_SCROLLWIN_PAGEUP)
        ScrollTo(m_scroll - page);
    else if (t == wxEVT_SCROLLWIN_PAGEDOWN)
        ScrollTo(m_scroll + page);
    else if (t == wxEVT_SCROLLWIN_TOP)
        ScrollTo(0);
    else if (t == wxEVT_SCROLLWIN_BOTTOM)
        ScrollTo(1 << 20);
    else if (t == wxEVT_SCROLLWIN_THUMBTRACK)
        ScrollTo(event.GetPosition());
}

// One row for each wheel event, whatever the size of the rotation.
void CPropertyEditor::OnWheel(wxMouseEvent& event)
{
    ScrollTo(m_scroll + (event.GetWheelRotation() < 0 ? 1 : -1));
}

// Closes the editor, because the split and the cell it was sized for depend on the window's width.
void CPropertyEditor::OnSize(wxSizeEvent& event)
{
    ClearEdit();
    CalculateLayout();
    Refresh(false);
    event.Skip();
}

// Paints the strip, the margin and the rows that fall in the window, from the same Rows() sequence
// the mouse handlers use.
void CPropertyEditor::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    const int width = size.GetWidth();
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    dc.SetBackground(wxBrush(window));
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(face));
    dc.DrawRectangle(0, 0, width, kStrip);
    dc.SetBrush(wxBrush(kGridColour));
    dc.DrawRectangle(0, kStrip + 1, kMargin, size.GetHeight());
    dc.SetPen(wxPen(shadow));
    dc.DrawLine(0, kStrip, width, kStrip);
    // The two mode buttons: the current one drawn pressed, the other only
    // while the pointer is over it.
    auto light = [](unsigned char c) { return static_cast<unsigned char>(c + 127 - c / 2); };
    // Moves each colour part about halfway to white: 240 becomes 240 + 127 - 120 = 247, 0 becomes
    // 127, and 255 stays 255.
    const wxColour lightFace(light(face.Red()), light(face.Green()), light(face.Blue()));
    dc.SetPen(wxPen(shadow));
    dc.SetBrush(wxBrush(lightFace));
    dc.DrawRectangle(m_categorized ? 5 : 31, 2, 22, 22);
    if (m_categorized ? m_overAlphabetic : m_overCategorized) {
        dc.SetBrush(wxBrush(face));
        dc.DrawRectangle(m_categorized ? 31 : 5, 2, 22, 22);
    }
    dc.DrawBitmap(HvControlBitmap(kBitmapCategorized), 8, 5, true);
    dc.DrawBitmap(HvControlBitmap(kBitmapAlphabetic), 34, 5, true);

    const int split = SplitX();
    const wxFont normal = GetFont();
    wxFont bold = normal;
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    const std::vector<Row> rows = Rows();
    for (size_t k = 0; k < rows.size(); ++k) {
        const int top = kStrip + 1 + kRow * (static_cast<int>(k) - m_scroll);
        // Rows above m_scroll would be painted over the strip, and the first one below the window
        // ends the loop.
        if (top < kStrip + 1)
            continue;
        if (top > size.GetHeight())
            break;
        const Row& row = rows[k];
        if (row.category) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(kGridColour));
            dc.DrawRectangle(0, top, width, kRow);
            dc.SetFont(bold);
            dc.SetTextForeground(text);
            dc.DrawLabel(wx(row.category->GetName()), wxRect(kMargin, top, width - kMargin, kRow),
                         wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
            const bool expanded = row.category->GetState(CCategory::kExpanded) != 0;
            dc.DrawBitmap(HvControlBitmap(expanded ? kBitmapExpanded : kBitmapCollapsed), 5, top + 6, true);
            continue;
        }
        CPropertyValue* p = row.property;
        dc.SetFont(normal);
        // The name is highlighted in the categorized view; in the alphabetical one a selected row
        // looks like the others.
        const bool selected = m_categorized && p->IsSelected() && p->IsEnabled();
        if (selected) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
            dc.DrawRectangle(kMargin, top, split - kMargin, kRow);
        }
        dc.SetTextForeground(selected ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT)
                                      : p->IsEnabled() ? text : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
        dc.DrawLabel(wx(p->GetName()), wxRect(24, top, split - 24, kRow), wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
        dc.SetPen(wxPen(kGridColour));
        dc.DrawLine(0, top + kRow - 1, width, top + kRow - 1);
        dc.DrawLine(split, top, split, top + kRow);
        dc.SetTextForeground(text);
        const bool button = m_editing && p == m_current && p->GetPropertyType() == kPropButton;
        // Leaves 24 pixels free at the right, so that the value text does not run under the
        // button.
        const int right = button ? width - 24 : width;
        if (button && m_categorized) {
            // The value cell of the owner button stands out as chosen.
            const wxRect cell(split + 2, top + 2, width - 20 - split - 2, kRow - 5);
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
            dc.DrawRectangle(cell);
            wxRendererNative::Get().DrawFocusRect(this, dc, cell);
            dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
        }
        dc.DrawLabel(wx(p->GetValue()), wxRect(split + 4, top, right - split - 4, kRow),
                     wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
        if (button) {
            // The button's box lies 2 pixels in from the right edge and 1 below the row's top, 18
            // wide and 19 high.
            const int bl = width - 20, bt = top + 1, br = width - 2, bb = top + 20;
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(face));
            dc.DrawRectangle(bl, bt, br - bl, bb - bt);
            dc.DrawBitmap(HvControlBitmap(kBitmapDropDown), bl, bt, true);
            const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
            // Two light lines along the top and left and two dark ones along the bottom and right
            // make the button look raised.
            dc.SetPen(wxPen(highlight));
            dc.DrawLine(bl, bt, br, bt);
            dc.DrawLine(bl, bt + 1, br, bt + 1);
            dc.DrawLine(bl, bt, bl, bb);
            dc.DrawLine(bl + 1, bt, bl + 1, bb);
            dc.SetPen(wxPen(shadow));
            dc.DrawLine(bl + 1, bb - 1, br, bb - 1);
            dc.DrawLine(bl + 2, bb - 2, br, bb - 2);
            dc.DrawLine(br - 1, bt + 1, br - 1, bb);
            dc.DrawLine(br - 2, bt + 2, br - 2, bb);
        }
    }
}
