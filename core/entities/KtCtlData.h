#pragma once
// What the entities' bar controls are written against: the entity edit bar
// (its entity and the transaction that brackets a change of it) and the
// typed value control with its number field. The control bars and the
// control base live above the entity database and implement these; the
// controls here only fill their overrides.
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/primitives/KtGePoint.h"

class KtCombo;
class KtDbDrawing;
class KtDbEntity;

// A control's state word: its list or dialog is open (2 and 4 together),
// the mouse hovers over it.
inline constexpr std::uint32_t kCtlStateOpen = 0x2;
inline constexpr std::uint32_t kCtlStateDropped = 0x4;
inline constexpr std::uint32_t kCtlStateHovering = 0x800;
// Style bit of a control drawn as in a dialog (its list too).
inline constexpr std::uint32_t kCtlStyleDialogLook = 0x2000000;
// The id of a control made without one.
inline constexpr int kCtlNoId = static_cast<int>(0x80000000u);

class KtBar_Edit {
public:
    virtual ~KtBar_Edit() = default;
    // The entity the bar shows, or null.
    virtual KtDbEntity* GetEntity() const = 0;
    // Brackets a change of the entity (a null drawing: the current one): the
    // first opens an undo group and marks the document modified, the second
    // regenerates and redraws the entity and updates the grips and bars.
    virtual void BeginTransaction(KtDbEntity* entity, KtDbDrawing* drawing) = 0;
    virtual void EndTransaction(KtDbEntity* entity, KtDbDrawing* drawing) = 0;
};

// A control of a bar, by id, on the bar's edit bar, with the picture it
// paints beside its field.
class KtCtl {
public:
    explicit KtCtl(int controlId = kCtlNoId) : m_id(controlId) {}
    virtual ~KtCtl() = default;
    KtCtl(const KtCtl&) = delete;
    KtCtl& operator=(const KtCtl&) = delete;

    int GetControlId() const { return m_id; }
    // The edit bar the control sits on (null: none).
    KtBar_Edit* GetBar() const { return m_bar; }
    void SetBar(KtBar_Edit* bar) { m_bar = bar; }
    void SetIcon(std::int32_t icon) { m_icon = icon; }
    std::int32_t GetIcon() const { return m_icon; }
    // Whether the user may change the control's value.
    void Enable(bool on) { m_enabled = on; }
    bool IsEnabled() const { return m_enabled; }

    // The control's window in the window layer (none before it is made).
    void* GetWindow() const { return m_window; }
    void SetWindow(void* window) { m_window = window; }
    std::uint32_t GetState() const { return m_state; }
    void SetState(std::uint32_t state) { m_state = state; }
    void SetStateFlags(std::uint32_t flags, bool on) { m_state = on ? m_state | flags : m_state & ~flags; }
    // The style word the control was made with (kCtlStyleDialogLook).
    virtual std::uint32_t GetStyleWord() const { return 0; }
    // The drop-down list open on the control (borrowed; it deletes itself
    // and clears this when it closes), none when closed.
    KtCombo* GetDropList() const { return m_dropList; }
    void SetDropList(KtCombo* list) { m_dropList = list; }

    // Whether the mouse is over the control's window.
    virtual bool IsMouseOver() { return false; }
    // Gives the control's window the keyboard focus.
    virtual void SetFocus() {}
    // A row chosen from the control's list: the control takes it and
    // applies it; a text chosen from a list of texts likewise.
    virtual void DropRow(int /*row*/) {}
    virtual void DropString(const std::string& /*text*/) {}
    // Paints the control's face again (its state changed).
    virtual void Repaint() {}
    // Asks the window layer to report when the mouse leaves the control, so
    // that its hovering flag is cleared then.
    virtual void TrackHover() {}

private:
    int m_id;
    KtBar_Edit* m_bar = nullptr;
    std::int32_t m_icon = 0;
    bool m_enabled = true;
    void* m_window = nullptr;
    std::uint32_t m_state = 0;
    KtCombo* m_dropList = nullptr;
};

// Opens owner's drop-down list on the table and row (textMode: the chosen
// text goes back instead of the row); false when no list opened. The
// controls' window folder installs it at start-up; none: no list opens.
using KtCtlDropDownOpen = bool (*)(KtCtl& owner, int tableId, int row, bool textMode);
// Installs open; answers the previous one.
KtCtlDropDownOpen KtCtlSetDropDownOpen(KtCtlDropDownOpen open);
KtCtlDropDownOpen KtCtlGetDropDownOpen();

// A bar control bound to a value, with up to three numbers in one field.
class KtCtlData : public KtCtl {
public:
    using KtCtl::KtCtl;

    // Creates the field; false when it cannot.
    virtual bool Init() = 0;
    // Shows the values of the entity being edited.
    virtual void UpdateOnChange() {}
    // The user entered one number, or a point of two or three.
    virtual void ApplyNumber(unsigned long /*event*/, double /*value*/) {}
    virtual void ApplyXYZ(unsigned long /*event*/, const KtGePoint3d& /*point*/) {}
    // The user turned the field's radio button on.
    virtual void ApplyRadio(unsigned long /*event*/, int /*state*/) {}
    // The radio button beside the field (0 off, 1 on).
    void SetRadio(int state) { m_radio = state ? 1 : 0; }
    int GetRadio() const { return m_radio; }
    // Lets the user change the field, or not.
    virtual void OnEnable(bool on) { Enable(on); }

    // A text field, with a check box beside it when the style asks for one:
    // its style bits, flags and text format, the text and the check shown.
    virtual bool CreateString(std::uint32_t style, std::uint32_t flags, std::int32_t format, const std::string& text,
                              int check)
    {
        m_field = Field{};
        m_field.created = true;
        m_field.style = style;
        m_field.flags = flags;
        m_field.numberType = format;
        m_text = text;
        m_check = check ? 1 : 0;
        return true;
    }
    // The user entered a text.
    virtual void ApplyString(unsigned long /*event*/, const std::string& /*text*/) {}
    virtual void SetString(const std::string& text) { m_text = text; }
    const std::string& GetString() const { return m_text; }
    void SetCheck(int state) { m_check = state ? 1 : 0; }
    int GetCheck() const { return m_check; }

    // The number field: its style bits (or'ed into the control's), how many
    // numbers (count flags 0x10 or 0x40 two, 0x20 one, 0x80 three, else one),
    // the number type, the icon beside it and the first numbers.
    virtual bool CreateNumber(std::uint32_t style, std::uint32_t countFlags, std::int32_t numberType,
                              std::int32_t icon, double a, double b, double c, bool flag);
    // A field of one whole number from minimum to maximum, of a number
    // format, with the label text beside it.
    virtual bool CreateInteger(std::uint32_t style, std::uint32_t flags, std::int32_t format, std::int32_t label,
                               int value, int minimum, int maximum)
    {
        m_field = Field{};
        m_field.created = true;
        m_field.style = style;
        m_field.flags = flags;
        m_field.count = 1;
        m_field.numberType = format;
        m_field.integer = true;
        m_field.minimum = minimum;
        m_field.maximum = maximum;
        m_field.values[0] = value;
        SetIcon(label);
        return true;
    }
    // Shows numbers, or a point.
    virtual void SetNumber(double a, double b, double c, bool redraw);
    virtual void SetXYZ(const KtGePoint3d& point);

    // What the field was made with and shows.
    struct Field {
        bool created = false;
        std::uint32_t style = 0;
        int count = 0;
        std::int32_t numberType = 0;
        double values[3] = {0.0, 0.0, 0.0};
        std::uint32_t flags = 0;
        bool integer = false; // CreateInteger's field, within minimum and maximum
        int minimum = 0;
        int maximum = 0;
    };
    const Field& GetField() const { return m_field; }

    // The count of numbers that count flags stand for.
    static int NumberCount(std::uint32_t countFlags);

private:
    Field m_field;
    int m_radio = 0;
    std::string m_text;
    int m_check = 0;
};

// A bar control that shows one row of a table (by table id) in a drop-down
// list, or a text of its own; the user's choice arrives in Apply.
// The table flag of a control that holds a text: its list hands back the
// chosen row's text, not the row.
inline constexpr std::uint32_t kCtlTableTextMode = 0x1;

class KtCtlTable : public KtCtl {
public:
    using KtCtl::KtCtl;

    virtual bool Init() = 0;
    virtual void UpdateOnChange() {}
    // The user chose row (of the control's table), or typed text.
    virtual void Apply(unsigned long /*event*/, int /*row*/, const std::string& /*text*/) {}
    // Opens the list on the table and the current row; false without a
    // table or when no list opened.
    virtual bool DropDown()
    {
        const KtCtlDropDownOpen open = KtCtlGetDropDownOpen();
        return m_tableId != 0 && open && open(*this, m_tableId, m_row, (m_flags & kCtlTableTextMode) != 0);
    }
    // Runs the palette colour dialog beside the control, starting at colour
    // (a palette row when paletteIndex, else a colour-table index), with the
    // By-Layer and By-Symbol buttons when asked; a chosen colour is applied
    // through DropRow in the same numbering. False when none was chosen.
    bool DropColor(bool paletteIndex, int color, bool byLayer, bool bySymbol);

    // The drop-down: its style bits, the table it lists and the row shown.
    bool CreateTable(std::uint32_t style, int tableId, int row)
    {
        m_style = style, m_tableId = tableId, m_row = row;
        return true;
    }
    // The same with the table flags (or a width) and the icon beside it.
    bool CreateTable(std::uint32_t style, std::uint32_t flags, int tableId, int row, std::int32_t icon)
    {
        m_flags = flags;
        SetIcon(icon);
        return CreateTable(style, tableId, row);
    }
    std::uint32_t GetFlags() const { return m_flags; }
    void SetRow(int row) { m_row = row; }
    void SetString(const std::string& text) { m_text = text; }
    int GetRow() const { return m_row; }
    int GetTableId() const { return m_tableId; }
    std::uint32_t GetStyle() const { return m_style; }
    std::uint32_t GetStyleWord() const override { return m_style; }
    const std::string& GetString() const { return m_text; }

    // The row becomes the control's and is applied.
    void DropRow(int row) override
    {
        SetRow(row);
        Apply(0, row, m_text);
    }
    // The text becomes the control's and is applied with its row.
    void DropString(const std::string& text) override
    {
        SetString(text);
        Apply(0, m_row, text);
    }

private:
    std::uint32_t m_style = 0;
    std::uint32_t m_flags = 0;
    int m_tableId = 0;
    int m_row = -1;
    std::string m_text;
};

// A bar control that is a check box, or a button with an icon for each
// state; the user's click arrives in Apply with the new state.
class KtCtlCheckBox : public KtCtl {
public:
    using KtCtl::KtCtl;

    virtual bool Init() = 0;
    virtual void UpdateOnChange() {}
    virtual void Apply() {}

    bool CreateCheckBox(std::uint32_t style, int state, int /*unused*/)
    {
        m_style = style, m_state = state ? 1 : 0;
        return true;
    }
    void SetCheckIcons(std::int32_t on, std::int32_t off) { m_iconOn = on, m_iconOff = off; }
    void SetCheck(int state) { m_state = state ? 1 : 0; }
    int GetCheck() const { return m_state; }
    std::uint32_t GetStyle() const { return m_style; }
    std::int32_t GetIconOn() const { return m_iconOn; }
    std::int32_t GetIconOff() const { return m_iconOff; }

private:
    std::uint32_t m_style = 0;
    int m_state = 0;
    std::int32_t m_iconOn = 0;
    std::int32_t m_iconOff = 0;
};

// A bar control that is a menu button: a command with a caption that opens
// a menu of commands beside the control.
class KtCtlMenu : public KtCtl {
public:
    struct Item {
        int commandId = 0;
        std::string text;
        bool enabled = true;
    };
    using Menu = std::vector<Item>;

    using KtCtl::KtCtl;

    virtual bool Init() = 0;
    virtual void UpdateOnChange() {}
    // Fills and shows the control's menu.
    virtual void DropDown() {}

    bool CreateMenu(std::uint32_t style, int commandId, const std::string& caption)
    {
        m_style = style, m_command = commandId, m_caption = caption;
        return true;
    }
    // Shows menu under the control (window: the control's own when null);
    // the window layer paints and tracks it.
    virtual void ShowMenu(const Menu& menu, void* /*window*/) { m_shown = menu; }

    int GetCommand() const { return m_command; }
    std::uint32_t GetStyle() const { return m_style; }
    const std::string& GetCaption() const { return m_caption; }
    // The menu shown last.
    const Menu& ShownMenu() const { return m_shown; }

private:
    std::uint32_t m_style = 0;
    int m_command = 0;
    std::string m_caption;
    Menu m_shown;
};
