#pragma once
// The table drop-down control.
#include <cstdint>
#include <string>

#include "core/entities/KtCtl.h"

// Opens owner's drop-down list on the table and row (textMode: the chosen
// text goes back instead of the row); false when no list opened. The
// controls' window folder installs it at start-up; none: no list opens.
using KtCtlDropDownOpen = bool (*)(KtCtl& owner, int tableId, int row, bool textMode);
// Installs open; answers the previous one.
KtCtlDropDownOpen KtCtlSetDropDownOpen(KtCtlDropDownOpen open);
KtCtlDropDownOpen KtCtlGetDropDownOpen();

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
    using KtCtl::Apply;
    virtual void Apply(unsigned long /*event*/, int /*row*/, const std::string& /*text*/) {}
    // Opens the list on the table and the current row.
    void DropDown() override { OpenList(); }
    // The same: false without a table or when no list opened.
    bool OpenList()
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
