#pragma once
// Options > Defaults (dialog 120): the project defaults the planner keeps in
// the catalogue, shown from the application's fields; OK stores only the
// values that changed, Reset deletes every stored default and goes back to
// the factory values. The executor reads the defaults again after OK.
// LvComboFont is the font list of this dialog and the annotation dialogs.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/dialogs/KtDlg.h"

class HvDbObject;
class KtTbl;
class LvApp;
class LvPlannerApp;
class KtDwg;

// The colours an owner-drawn font list draws with, 0xRRGGBB.
struct LvFontItemColours {
    uint32_t highlight = 0;
    uint32_t highlightText = 0;
    uint32_t buttonText = 0;
    uint32_t background = 0;
};

// What a font list draws for one item: nothing when draw is false, else the
// background filled with background, the name in its own face (points, not
// bold) in text colour with its top left at (x, y).
struct LvFontItemLook {
    bool draw = false;
    uint32_t background = 0;
    uint32_t text = 0;
    std::string face;
    int points = 0;
    bool bold = false;
    int x = 0;
    int y = 0;
};

// A font drop-down: the font table's row names, each item's data its row.
// The items are kept here so that the choice reads without a window.
class LvComboFont {
public:
    // The points every font name is drawn at and the gap left of it.
    static constexpr int kItemPoints = 9;
    static constexpr int kItemIndent = 5;
    // What the list draws for the item index named name, selected or not,
    // in the item rectangle (left, top, itemHeight) when the name's text in
    // its face is textHeight high: the name centred vertically.
    static LvFontItemLook DrawItem(int index, bool selected, const std::string& name,
        const LvFontItemColours& colours, int left, int top, int itemHeight, int textHeight);

    void Attach(PfWindow* list) { m_list = list; }
    void Clear();
    void Add(const std::string& name, int data);
    // The rows of a font table by name, each item's data its row number
    // (the table's rows need not start at 0); none without a table.
    void Fill(KtTbl* table);
    // Selects the first item whose data is value: its index, else -1.
    int SelectByData(int value);
    // The selected item's data, else fallback.
    int GetSelectedData(int fallback) const;
    // The row to select for the default font name: its own, else "Arial",
    // else row 0.
    int RowFor(const std::string& font) const;
    const std::vector<std::pair<std::string, int>>& Items() const { return m_items; }
    std::string SelectedName() const;

private:
    PfWindow* m_list = nullptr;
    std::vector<std::pair<std::string, int>> m_items;
    int m_selected = -1;
};

class Dlg_Defaults : public KtDlg {
public:
    static constexpr int kId = 120;
    static constexpr int kFont = 2413;
    static constexpr int kAlign = 2409;
    static constexpr int kReset = 1785;

    // What the dialog's controls say, as OK reads them: the number texts,
    // the ticks and the drop-down texts by control id; a control the
    // dialog lacks is missing from them.
    struct Values {
        std::vector<std::pair<int, std::string>> numbers;
        std::vector<std::pair<int, bool>> ticks;
        std::vector<std::pair<int, std::string>> texts;
        int align = -1;
    };

    Dlg_Defaults(LvPlannerApp& app, KtDwg* drawing, PfWindow* parent = nullptr);

    // The (key number, text) pairs OK stores for values against the
    // application's fields: only those that changed.
    static std::vector<std::pair<int, std::string>> Changes(const LvApp& app, const Values& values);
    // Deletes the stored defaults (of catalogue, else of the application's
    // catalogue) and sets the factory values, read again.
    static void Reset(LvPlannerApp& app, HvDbObject* catalogue = nullptr);

    void OnOK() override;
    bool OnCommand(int id, int code) override;
    const LvComboFont& Fonts() const { return m_fonts; }

protected:
    bool OnInitDialog() override;

private:
    Values Read() const;

    LvPlannerApp& m_app;
    KtDwg* m_drawing;
    LvComboFont m_fonts;
    struct List {
        int control;
        std::vector<std::string> rows;
        // The row selected as the dialog opened; matched: it is the
        // default's own row, not the first row standing in for it.
        int opened = -1;
        bool matched = false;
    };
    // The rows each drop-down lists.
    std::vector<List> m_lists;
};

// Registers Options > Defaults' target, which lights its row.
void LvInstallDefaultsDialog();
