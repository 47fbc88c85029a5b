#pragma once
// An owner-drawn property grid: named values in two columns, grouped in
// collapsible categories or listed alphabetically, edited in place with an
// edit box, a drop-down list or a date picker, or handed to the owner
// through a button. Changes reach the parent as CPropertyNotifyEvent, code
// 100 (a value changed) or 101 (the button of a type-3 property).
#include <memory>
#include <string>
#include <vector>

#include <wx/datetime.h>
#include <wx/event.h>
#include <wx/window.h>

class wxTextCtrl;
class CFlatComboBox;
class CFlatDateTimeCtrl;
class wxCommandEvent;
class wxDateEvent;

// Notification codes.
enum ePropertyNotify : int { kPropertyChanged = 100, kPropertyButton = 101 };
// Property types.
enum ePropertyType : unsigned { kPropText = 0, kPropYesNo = 1, kPropChoice = 2, kPropButton = 3, kPropDate = 4 };

class CPropertyNotifyEvent : public wxCommandEvent {
public:
    CPropertyNotifyEvent(wxEventType type = wxEVT_NULL, int id = 0) : wxCommandEvent(type, id) {}
    wxEvent* Clone() const override { return new CPropertyNotifyEvent(*this); }
    int m_code = 0;
    long m_category = -1, m_property = -1;
    std::string m_value; // empty for code 101
};
wxDECLARE_EVENT(EVT_PROPERTY_NOTIFY, CPropertyNotifyEvent);

class CPropertyValue {
public:
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    // The value as shown: a type-4 date in the user's locale, a type-1
    // property "Yes" or "No", any other the text as stored.
    std::string GetValue() const;
    void SetValue(const std::string& text) { m_value = text; }
    void SetValue(bool value) { m_bool = value; }
    void SetValue(const wxDateTime& date)
    {
        if (m_type == kPropDate)
            m_date = date;
    }
    const std::string& GetText() const { return m_value; }
    void AddString(const std::string& choice) { m_choices.push_back(choice); }
    const std::vector<std::string>& GetChoices() const { return m_choices; }
    bool GetBooleanValue() const { return m_bool; }
    const wxDateTime& GetDateValue() const { return m_date; }
    unsigned GetPropertyType() const { return m_type; }
    void SetPropertyType(unsigned type) { m_type = type; }
    long GetPropertyIndex() const { return m_index; }
    void SetPropertyIndex(long index) { m_index = index; }
    long GetCategoryIndex() const { return m_category; }
    void SetCategoryIndex(long index) { m_category = index; }
    bool IsEnabled() const { return m_enabled; }
    void Enable(bool on) { m_enabled = on; }
    bool IsSelected() const { return m_selected; }
    void SetSelected(bool on) { m_selected = on; }
    bool IsVisible() const { return m_visible; }
    void Show(bool on)
    {
        m_visible = on;
        m_selected = false;
    }

private:
    std::string m_name = "No Name";
    std::string m_value = "<None>";
    wxDateTime m_date = wxDateTime::Today();
    bool m_enabled = true;
    bool m_bool = false;
    unsigned m_type = kPropText;
    long m_category = 0, m_index = 0;
    std::vector<std::string> m_choices;
    bool m_selected = false;
    bool m_visible = true;
};

class CCategory {
public:
    explicit CCategory(std::string name) : m_name(std::move(name)) {}
    // Inserts before index, or appends for -1 or an index past the end; the
    // index where it went.
    long AddProperty(long index, std::unique_ptr<CPropertyValue> property);
    const std::string& GetName() const { return m_name; }
    unsigned long GetState(unsigned long mask) const { return m_state & mask; }
    void SetState(unsigned long value, unsigned long mask) { m_state = (m_state & ~mask) | (value & mask); }
    const std::vector<std::unique_ptr<CPropertyValue>>& GetPropertyList() const { return m_properties; }
    const std::vector<CPropertyValue*>& GetAlphaPropertyList() const { return m_alpha; }

    static constexpr unsigned long kExpanded = 2;

private:
    std::string m_name;
    unsigned long m_state = kExpanded;
    std::vector<std::unique_ptr<CPropertyValue>> m_properties;
    std::vector<CPropertyValue*> m_alpha;
};

// A name goes before the first existing name that does not sort below it
// (case-insensitive), so it precedes equal names.
void InsertAlphabetically(std::vector<CPropertyValue*>& list, CPropertyValue* property);

class CPropertyEditor : public wxWindow {
public:
    CPropertyEditor();
    ~CPropertyEditor() override;
    // The window with the toolkit's own window class and no title (the
    // framework's creation context has no counterpart here).
    bool CreateEx(long exStyle, long style, const wxRect& rect, wxWindow* parent, int id);
    // The share of the client width the value column takes, in percent.
    int GetValueShare() const { return m_share; }

    long InsertCategory(long index, const std::string& name, long state, long mask);
    long DeleteCategory(long index);
    long InsertProperty(long category, long index, const std::string& name, const char* value);
    void GetPropertyValue(long category, long index, std::string& value) const;
    void SetPropertyValue(long category, long index, const std::string& value);
    void SetPropertyValue(long category, long index, const wxDateTime& date);
    void SetPropertyValue(long category, long index, bool value);
    void AddPropertyString(long category, long index, const std::string& choice);
    void SetPropertyType(long category, long index, unsigned type);
    void EnableProperty(long category, long index, bool on);
    void ShowProperty(long category, long index, bool shown);
    bool IsVisible(long category, long index) const;
    // Closes an open editor (reporting a pending change) and repaints.
    void Update() override;
    unsigned Count() const;
    // Rows that take space: categories and visible properties of expanded
    // categories, or all visible properties alphabetically.
    unsigned CountVisible() const;
    bool IsCategorized() const { return m_categorized; }
    void SetCategorized(bool on);
    int GetScrollPosition() const { return m_scroll; }
    // The names in the order the grid lists them alphabetically.
    std::vector<std::string> AlphabeticalNames() const;

    // Opens the in-place editor of a property as a press on its value would.
    void BeginEdit(long category, long index);
    CPropertyValue* Find(long category, long index) const;

    // Metrics.
    static constexpr int kStrip = 26, kRow = 22, kMargin = 20;
    // The library's pictures: category markers, mode buttons (also their
    // tool ids), the owner button's arrow.
    enum : int {
        kBitmapExpanded = 3000,
        kBitmapCollapsed = 3001,
        kBitmapCategorized = 3003,
        kBitmapAlphabetic = 3004,
        kBitmapDropDown = 3005
    };
    // The tip of a tool: the mode buttons' names, any other "Control ID = n",
    // at most 80 characters.
    static std::string ToolTipText(int toolId);
    // The in-place editors, for the tests.
    CFlatComboBox* ComboEditor() const { return m_combo; }
    CFlatDateTimeCtrl* DateEditor() const { return m_date; }
    wxTextCtrl* TextEditor() const { return m_edit; }

private:
    struct Row {
        CCategory* category = nullptr;
        CPropertyValue* property = nullptr;
    };
    std::vector<Row> Rows() const;
    void CalculateLayout();
    int SplitX() const;
    void ClearEdit();
    void Notify(int code, CPropertyValue* property);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    // The property row under a point and its value rectangle; none above
    // the rows, in the margin or on a category row.
    CPropertyValue* HitTestProperty(const wxPoint& point, wxRect* value = nullptr) const;
    void OnLButtonDown(wxMouseEvent& event);
    void OnLButtonUp(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnEditChange(wxCommandEvent& event);
    void OnEditEnter(wxCommandEvent& event);
    void OnComboSelectionChange(wxCommandEvent& event);
    void OnDateTimeChange(wxDateEvent& event);
    void OpenEditor(CPropertyValue* property, const wxRect& value);
    void ScrollTo(int position);

    std::vector<std::unique_ptr<CCategory>> m_categories;
    std::vector<CPropertyValue*> m_alpha;
    int m_share = 60;
    bool m_categorized = true;
    int m_scroll = 0;
    wxTextCtrl* m_edit = nullptr;
    CFlatDateTimeCtrl* m_date = nullptr;
    CFlatComboBox* m_combo = nullptr;
    bool m_overCategorized = false, m_overAlphabetic = false;
    bool m_editing = false, m_inButton = false, m_modified = false;
    bool m_dragging = false;
    CPropertyValue* m_current = nullptr;
};
