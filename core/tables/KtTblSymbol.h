#pragma once
// The drawing's symbol definitions (table 31): one row per definition, the
// row named for it and owning it. Definitions are found by name without
// regard to letter case, and are written into the drawing file with the
// ones they insert first.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/tables/KtTbl.h"

class KtDbInsert;
class KtDbList;
class KtDbSymbol;

// The object a symbol row owns: its definition.
class KtTblSymbolObject : public KtTblObject {
public:
    explicit KtTblSymbolObject(std::unique_ptr<KtDbSymbol> symbol);
    ~KtTblSymbolObject() override;
    KtDbSymbol* Symbol() const { return m_symbol.get(); }

private:
    std::unique_ptr<KtDbSymbol> m_symbol;
};

// A symbol of the drawing's current symbol library file.
struct KtTblLibrarySymbol {
    std::string name;
    int32_t objectId = -1;
};
// The symbols of the current library file of a drawing, as the symbol
// library layer reads them; none installed: no library symbols.
using KtTblSymbolLibrary = std::vector<KtTblLibrarySymbol> (*)(KtTblDrawing* drawing);
// Installs the library reader; answers the one before.
KtTblSymbolLibrary KtTblSetSymbolLibrary(KtTblSymbolLibrary library);

// Switches every insert of oldSymbol, in the drawing and in its
// definitions, to newSymbol (a row of the table already), then deletes
// oldSymbol with its row. The drawing-creation layer installs it; without
// it a stored definition of a name the drawing has is skipped.
using KtTblSymbolReplace = void (*)(KtTblDrawing* drawing, KtDbSymbol* newSymbol, KtDbSymbol* oldSymbol);
// Installs the replacer; answers the one before.
KtTblSymbolReplace KtTblSetSymbolReplace(KtTblSymbolReplace replace);

// The name under which the catalogue (the landscape application's object
// database) knows the object id, of that kind; empty for none. The
// application installs it; none installed: symbols show their own names.
using KtTblSymbolCatalogueName = std::string (*)(int32_t objectId, int kind);
// Installs the catalogue's names; answers the one before.
KtTblSymbolCatalogueName KtTblSetSymbolCatalogueName(KtTblSymbolCatalogueName names);

class KtTbl_SYMBOL : public KtTbl {
public:
    // The written mark of a definition's flags.
    static constexpr std::uint32_t kMarkWritten = 0x2;

    ~KtTbl_SYMBOL() override;

    // The definition of the row of that name (case ignored); none for no
    // name or no such row.
    KtDbSymbol* FindSymbol(const char* name);
    // The first definition whose catalogue object id is objectId; none for -1.
    KtDbSymbol* FindSymbol(int objectId);
    // The one found by name when it differs from the one found by id, else
    // the one found by id.
    KtDbSymbol* FindSymbol(int objectId, const char* name);
    // The row of a definition; -1 when it is in no row.
    int FindSymbolPtr(const KtDbSymbol* symbol) const;
    // The definition of a row; none outside the table.
    KtDbSymbol* SymbolAt(int row) const;
    // A new row named for the definition, owning it; the row, or -1 (the
    // caller keeps the definition).
    int AddSymbol(KtDbSymbol* symbol);
    // Symbol rows are renamed through their definition: the row of oldName
    // takes newName; false when there is none.
    bool RenameSymbolRow(const std::string& oldName, const std::string& newName);
    KtStatus SetRowName(int row, const char* name) override;
    // The drop-down of symbols: the drawing's definitions sorted by name,
    // then, after the separator entry kLibrarySeparator, the current
    // library's symbols that are not rows, sorted; nothing of the library
    // when none of its symbols is new. A selection of 0x80000000 or -1
    // selects the drawing's current symbol when the list has it, else the
    // first entry. True.
    // With flags kFillCombo, a combo box: the same groups, the separator
    // an empty entry, nothing selected; when the program setting
    // "ShowSymbolNameAs" is not 0, a symbol with a catalogue object id
    // shows (and sorts by) its catalogue name of that kind.
    bool FillCombo(KtTblListSink* list, int selection, unsigned flags);
    // The same for a drop-down list.
    bool FillCombo(KtTblListSink* list, int selection) override { return FillCombo(list, selection, 0); }
    unsigned GetComboStyle() override { return 0x200050; }
    // The size of the widest row of the drop-down through dc: the rows'
    // names measured (the sample text "MyjklpHTA" for a table without
    // rows; once 200 wide, the rest only counted), 6 more, at least 200
    // wide and one higher. count (optional) receives the rows listed, the
    // current library's symbols that are not rows and their separator
    // included.
    KtTblSize GetComboMaxRowSize(KtTblTextMeasure& dc, int current, unsigned* count, unsigned kind);
    // Entries are 200 wide, as high as asked.
    void MaxTextExtent(KtTblTextMeasure& dc, KtTblSize* extent, int width, int height) override;
    static constexpr const char* kLibrarySeparator = "@-@-@-@-@-@";

    // Changes nothing: a symbol row is renamed through its definition.
    KtStatus RenameRow(int row, const char* name) { return SetRowName(row, name); }
    // The row and its definition go.
    void DeleteRow(int row) override;
    void Clear() override;

    void MarkAllSymbols(bool flag);
    void MarkSymbol(KtDbSymbol* symbol, bool flag);
    bool IsSymbolMarked(const KtDbSymbol* symbol) const;

    // The "Symbol Definitions" record: name, body length and body of every
    // definition in use (in row order, or for a save of the selection the
    // definitions its inserts place, those they insert first), then an
    // empty name; nothing at all when no definition is written.
    void Save_CAD3D(KtSaveContext& context) override;
    // Reads the definitions: new ones become rows, a placeholder of the
    // name is filled, a duplicate is reported and skipped, or replaces the
    // one of its name when the reader reads stored symbols of existing
    // names. The progress window shows the part of the file read; the
    // user's cancel throws the file exception of message 9757. The row of
    // the last definition handled, or -1.
    int Load_CAD3D(KtLoad& load) override;
    // A definition read from the body that follows: it becomes a row of the
    // drawing; -1 when it fails to read or to become a row (nothing kept).
    int ReadNewSymbol(KtLoad& load, const std::string& name, KtDbSymbol** read);
    // Writes one definition once, the definitions it inserts before it.
    void SaveOneSymbol(KtSaveContext& context, KtDbSymbol* symbol);

    // One symbol as a stream of its own, as symbol libraries store each of
    // theirs: the bytes 0x0A, a 32-bit 0, 0x0B and the format version as a
    // text; the definitions it inserts and then the symbol, as in the
    // record; an empty name.
    void SaveSymbol_CAD3D(KtSaveContext& context, KtDbSymbol* symbol);
    // Reads such a stream: the definition of the last symbol read (a
    // placeholder of its name filled), or none, also for a stream that
    // breaks off or announces a body past its end. A version below 401 is the
    // older format, which this program does not read, and a version newer
    // than it writes is refused as the drawing file refuses one; both leave
    // the reader where it started.
    KtDbSymbol* LoadSymbol_CAD3D(KtLoad& load);

private:
    // Empties the definitions' lists, so that none refers to one deleted
    // before it.
    void EmptyDefinitions();
    void SaveSelected(KtSaveContext& context, KtDbList* list);
    void WriteSymbol(KtSaveContext& context, KtDbSymbol* symbol);
    // The definition written with an insert: its own, or for one left
    // unbound the row of the name it keeps.
    KtDbSymbol* WrittenDefinition(KtDbInsert* insert);
    // The row of the first definition of that name, through the index of
    // names, which is made again after the rows changed.
    int FindSymbolRow(const char* name);
    void DropNameIndex() { m_indexedCount = -1; }

    // A file may hold a hundred thousand definitions, each found by name
    // as it is read: names (letter case ignored) to the first row of each.
    struct NoCaseLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    std::map<std::string, int, NoCaseLess> m_rowOfName;
    int m_indexedCount = -1;

    bool m_written = false;
    // The stream gives the table revision of a version-401 symbol itself.
    bool m_revisionGiven = false;
};
