#pragma once
// The Palette page of the layers, pens and colours sheet, free of its
// window: a working copy of the drawing's 256-entry palette, the order the
// colour grid shows it in, the fields of the selected entry and their
// edits, palette files, the check made when the page is left and the copy
// back into the drawing at OK. The page's window shows what this holds and
// hands it the user's edits.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/tables/KtTblPalette.h"

class KtTblDrawing;

class KtPalettePage {
public:
    // The presentation orders of the grid.
    static constexpr int kOrderPalette = 0;
    static constexpr int kOrderColorSort = 1;
    static constexpr int kOrderDarknessFirst = 2;
    static constexpr int kOrderLightestFirst = 3;
    static constexpr size_t kNameChars = 32;

    // The fields below the grid as the page shows them.
    struct Fields {
        std::string red, green, blue, name;
        bool editable = false; // name, R, G, B, Pick and their labels
    };

    // A working copy of drawing's palette, the order of setting 249 ticked
    // (an order outside 0 to 3 ticks the first), the entry of the drawing's
    // fill colour selected.
    explicit KtPalettePage(KtTblDrawing& drawing);

    KtTbl_PALETTE& Working() { return m_working; }
    bool Changed() const { return m_changed; }

    int Order() const { return m_order; }
    // A radio button of the order clicked; the setting is not touched.
    void SetOrder(int order);
    // The 256 entries in the order the grid shows them.
    std::vector<int> GridOrder();

    int Selected() const { return m_selected; }
    // The selection changes and the fields show the entry.
    void Select(int entry);
    const Fields& GetFields() const { return m_fields; }
    // Whether entry can be edited on the page (8 to 247).
    static bool IsEditable(int entry);

    // A field typed in (R, G, B or Name by control id). A refused R, G or B
    // is told to the user and stores nothing; answers the control to
    // select then, 0 otherwise.
    int EditField(int controlId, const std::string& text);
    // The colour chosen in the colour dialog for the selected entry; false
    // for an entry that cannot be edited.
    bool Pick(PfColorRef rgb);

    // Palette files; a file that fails leaves the working palette as it was.
    bool Load(const std::string& path);
    bool Save(const std::string& path);

    // The check of leaving the page: the fields' colour and the names of
    // the entries. 0 to leave, else the control to select (after the user
    // was told).
    int Leave();

    // OK: a changed order is written to setting 249 and counts as a change
    // of the palette; a changed palette is copied into drawing's and its
    // pens follow it. True when the drawing changed.
    bool Apply(KtTblDrawing& drawing);

private:
    // The name step of the selected entry with the Name field's text.
    void NameStep();
    // Whether an R, G or B field holds text.
    bool AnyColorText() const;
    // Parses the R, G and B fields; 0 and rgb set when they are whole
    // numbers 0 to 255, else the control refused (the user told).
    int ParseColor(PfColorRef& rgb) const;
    // Stores rgb into the selected entry, running the name step when its
    // name was a default one.
    void StoreColor(PfColorRef rgb, bool defaultName);
    bool HasDefaultName(int entry);
    std::string NameOf(int entry);

    KtTbl_PALETTE m_working;
    Fields m_fields;
    int m_order = kOrderPalette;
    int m_selected = -1;
    bool m_changed = false;
};

// Copies the user's band (rows 8 to 247) of from into to, entry by entry
// at the same index.
void KtPaletteCopy(KtTbl_PALETTE& from, KtTbl_PALETTE& to);
