#pragma once
// The line style table ("Style", id 9) and the hatch table ("Hatch Style",
// id 10). Each starts with built-in rows (styles -1 to 8, hatches 1 to 17)
// and goes on with user rows that own their definition: a line style, or a
// hatch pattern, read from the pattern files of the property folder or from
// a drawing. A drawing's file holds the definitions of the user rows its
// entities use, and names any row by its number and name.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/render/KtHatchPattern.h"
#include "core/render/KtLineStyle.h"
#include "core/tables/KtTbl.h"

class KtDbDrawing;
class KtDbEntity;
class KtDbList;

// A user row's own line style or hatch pattern.
class KtTblLineStyle final : public KtTblObject, public KtLineStyle {};
class KtTblHatchPattern final : public KtTblObject, public KtHatchPattern {};

inline constexpr int kLastBuiltInStyleRow = 8;
inline constexpr int kFirstUserStyleRow = 9;
inline constexpr int kFirstUserHatchRow = 18;
// A user row that the entities being saved use; recomputed before each save.
inline constexpr uint32_t kRowUsed = 0x8;
// Characters kept of a stored definition's name.
inline constexpr size_t kPatternNameChars = 255;

class KtTblPatterns : public KtTbl {
public:
    int AddRow(KtRow* row) override;
    void DeleteRow(int row) override;
    void Clear() override;
    KtStatus SetRowName(int row, const char* name) override;
    // Any row of that name, case ignored; the user rows through their index.
    int ParseName(const char* text, int* row) override;

    // The row number as a 32-bit integer, then the row's name.
    void SaveIndex(KtSaveContext& context, int row) override;
    void LoadIndex(KtLoad& load, int& row) override;

    // The used user rows, each its name and its definition, ended by an
    // empty name; nothing at all when none is used.
    void Save_CAD3D(KtSaveContext& context) override;
    // Adds a row for every definition of a name no row has yet. -1.
    int Load_CAD3D(KtLoad& load) override;

    // Flags the user rows that the drawing's entities (or those of
    // selection set 0 when selectedOnly) use, following inserts into their
    // definitions and groups into their members.
    void MarkUsedRows(KtDbDrawing* drawing, bool selectedOnly, int set);
    void MarkEntityRows(KtDbDrawing* drawing, KtDbEntity& entity);
    void MarkEntityListRows(KtDbDrawing* drawing, KtDbList* list);

    // The user row of that name (case ignored), else Hv::kidNotInTable.
    int FindUserRow(const std::string& name);
    // Adds a user row named name owning object; the row, or
    // Hv::kidNotInTable with object deleted.
    int AddUserRow(const std::string& name, KtTblObject* object);

protected:
    virtual int FirstUserRow() const = 0;
    // Flags the rows this entity itself uses (not its members).
    virtual void MarkOwnRows(KtDbDrawing* drawing, KtDbEntity& entity) = 0;
    // A new definition read from the record.
    virtual KtTblObject* LoadDefinition(KtLoad& load) = 0;
    virtual void SaveDefinition(KtSaveContext& context, KtTblObject& object) = 0;
    // The row a stored number and name give in this table.
    virtual int ResolveRow(int stored, const std::string& name) = 0;
    // A marking begins: what it learnt of the drawing before is forgotten.
    virtual void BeginMarking() {}
    void MarkRow(int row);

private:
    void IndexNames();
    void WalkList(KtDbDrawing* drawing, KtDbList* list, bool selectedOnly);

    // Folded name -> first user row of it; rebuilt after a row goes.
    std::unordered_map<std::string, int> m_names;
    bool m_namesValid = false;
    // The definitions one marking has walked: each once, and a definition
    // that reaches itself through a file's data ends the walk.
    std::unordered_set<const void*> m_walked;
    // User rows a marking has not flagged yet.
    int m_unmarked = 0;
};

class KtTbl_STYLE : public KtTblPatterns {
public:
    // A user row (9 and up) of that name, case ignored; row 0 and false
    // when none has it.
    bool ParseUserStyle(const std::string& name, int& row);
    // The user row's own style; none for a built-in row or outside.
    KtLineStyle* UserStyle(int row);
    // A built-in row's 56-byte style record; a user row answers a request
    // of exactly 56 bytes with the first field 0 and the rest untouched,
    // any other size with 0.
    unsigned GetRowData(int row, void* buf, unsigned size) override;
    int GetStyle(int row, void* record) { return int(GetRowData(row, record, kStyleRecordBytes)); }
    unsigned GetComboStyle() override { return 18; }
    // By-Layer (-1) only where the program allows it; every other row.
    int IsComboRowVisible(int row) override;
    // The order of a sorted list of styles: two user rows by their texts
    // (the first 15 characters, case ignored; 0 when either has none),
    // else the lower row first, and of one row twice the second.
    int CompareItem(int first, int second);
    int ComboHasIcons() override { return 1; }
    // 48 x 16 in dialog rows, else 48 x 18.
    KtTblSize GetComboIconSize(unsigned kind) override;
    // The sample: one line across the cell's middle drawn in the row's
    // style (By-Layer: the current layer's), a built-in style over a unit,
    // a user style over two repeats; 0 for a user row without a style.
    int DrawComboIcon(PfDrawTarget& target, int row, tagRECT& cell, KtTblDrawItem* item, unsigned mode) override;

    static constexpr unsigned kStyleRecordBytes = 56;

protected:
    int FirstUserRow() const override { return kFirstUserStyleRow; }
    void MarkOwnRows(KtDbDrawing* drawing, KtDbEntity& entity) override;
    KtTblObject* LoadDefinition(KtLoad& load) override;
    void SaveDefinition(KtSaveContext& context, KtTblObject& object) override;
    // A user number by its name (row -1 when the name is gone).
    int ResolveRow(int stored, const std::string& name) override;
    void BeginMarking() override;

private:
    // The style of each pen and layer met while marking: a drawing has few
    // of either and many entities. Pens are small numbers: by pen, the style
    // plus one, 0 not yet known.
    std::vector<int32_t> m_penStyles;
    std::unordered_map<int32_t, int32_t> m_layerStyles;
    int32_t m_lastLayer = int32_t(Hv::kidNotInTable);
    int32_t m_lastLayerStyle = 0;
};

class KtTbl_HATCH : public KtTblPatterns {
public:
    // A user row (18 and up) of that name, case ignored; row 1 and false
    // when none has it.
    bool ParseUserHatch(const std::string& name, int& row);
    KtHatchPattern* Pattern(int row);
    // The display order: the first count rows sorted by name, then the
    // rest in table order.
    void UpdateSortOrder(int count);
    const std::vector<int>& SortOrder() const { return m_order; }
    // The list box of hatches in display order, each item's data its row;
    // current (-1: row 1, the first) selected. False, the list empty, for
    // a table without rows.
    bool FillCombo(KtTblListSink* list, int current) override;
    // A row's pattern name, " - " and its description; the row name for a
    // row without a pattern.
    std::string GetComboRowText(int row) override;
    // Two user rows (above 15) by their texts, any other pair by number.
    int CompareItem(int first, int second);
    int ComboHasIcons() override { return 1; }
    // 48 x 16 in dialog rows, else 32 x 18.
    KtTblSize GetComboIconSize(unsigned kind) override;
    // The sample: a picture pattern stretched into the cell keeping its
    // proportions, on the window colour in an unselected row, framed.
    int DrawComboIcon(PfDrawTarget& target, int row, tagRECT& cell, KtTblDrawItem* item, unsigned mode) override;

protected:
    int ListRow(int first, int k) override;
    int FirstUserRow() const override { return kFirstUserHatchRow; }
    void MarkOwnRows(KtDbDrawing* drawing, KtDbEntity& entity) override;
    KtTblObject* LoadDefinition(KtLoad& load) override;
    void SaveDefinition(KtSaveContext& context, KtTblObject& object) override;
    // The number as stored.
    int ResolveRow(int stored, const std::string& name) override;

private:
    // Offsets from the first row (0 is row 1).
    std::vector<int> m_order;
};
