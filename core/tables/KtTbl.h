#pragma once
// The table base: a list of rows numbered from the table's base, each with a
// display name, a parse keyword for macros and the command line, an optional
// data block and an optional owned object; parsing of row names, list and
// menu filling, and the persistence hooks of the native file.
//
// Keyword syntax: "|" separates alternatives ("var*iable|dra*wing"), a space
// the words of a phrase (at most four), and "*" ends the shortest accepted
// abbreviation of a word; a word keeps at most 15 characters. A row's key is
// its first alternative without the "*".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/hv/Hv.h"
#include "base/hv/HvArray.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTblObject.h"
#include "core/tables/KtTblDrawItem.h"
#include "core/tables/KtTblSinks.h"
#include "core/util/KtStatus.h"

class KtCtl;
class KtGrammar;
class KtLoad;
class KtSaveContext;
class KtTbl;
class KtTblDrawing;
class KtTables;
struct KtKeyIndex;

// The table ids the base class knows by their behaviour.
inline constexpr int kTblIdTables = kTblIdTable;
inline constexpr int kTblIdLayers = kTblIdLayer;
inline constexpr int kTblIdFields = kTblIdField;
inline constexpr int kTblIdScenes = kTblIdScene;
inline constexpr int kTblIdColors = kTblIdColor;
inline constexpr int kTblIdFonts = kTblIdFont;
inline constexpr int kTblIdPalette = kTblIdColorPalette;
inline constexpr int kTblIdNumbers = kTblIdNumericList;
inline constexpr int kTblIdSettings = kTblIdRegistryVariables;

inline constexpr int kTblNumberRows = 512;   // virtual rows of the numeric list
inline constexpr size_t kTblNameChars = 31;  // a reported token, a menu item, a sorted name
inline constexpr size_t kTblTextBuffer = 256;
// The message flags of the tables' notices that only the macro output shows.
inline constexpr unsigned kMsgDebugEcho = 0x1400;

// Table flags.
inline constexpr uint32_t kTblSorted = 0x4;
// Row flags.
inline constexpr uint32_t kRowMarked = 0x1;
inline constexpr uint32_t kRowHidden = 0x4;

// ParseRow flags.
inline constexpr unsigned kParseReport = 0x100;
inline constexpr unsigned kParseCurrent = 0x200;
inline constexpr unsigned kParseDefault = 0x400;
// FillList flags.
inline constexpr unsigned kFillCombo = 0x10;
inline constexpr unsigned kFillMultiple = 0x40;
inline constexpr unsigned kFillKeep = 0x80;
inline constexpr unsigned kFillValues = 0x400;
inline constexpr unsigned kFillNegative = 0x800;

class KtRow : public KtTblObject {
public:
    // Every argument may be none or 0; the data is copied.
    KtRow(const char* name = nullptr, const char* parse = nullptr, const void* data = nullptr,
        unsigned size = 0, unsigned flags = 0, KtTblObject* object = nullptr);
    ~KtRow() override;
    KtRow(const KtRow&) = delete;
    KtRow& operator=(const KtRow&) = delete;

    // False for an empty text.
    virtual bool GetName(char* buf, unsigned size) const;
    // Whether the stored text is non-empty.
    virtual bool SetName(const char* name);
    virtual bool GetParse(char* buf, unsigned size) const;
    virtual bool SetParse(const char* parse);
    // Copies at most the row's data size; the bytes copied.
    virtual unsigned GetData(void* buf, unsigned size) const;
    // Replaces the data only when size equals the row's data size.
    virtual bool SetData(const void* data, unsigned size);

    std::string Name() const { return m_name; }
    std::string Parse() const { return m_parse; }
    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags; }
    void* GetDataPtr() const { return m_data; }
    unsigned GetDataCount() const { return m_size; }
    KtTblObject* GetObjectPtr() const { return m_object; }
    void SetObjectPtr(KtTblObject* object) { m_object = object; }
    KtTbl* GetTablePtr() const { return m_table; }

private:
    friend class KtTbl;
    KtTbl* m_table = nullptr;
    uint32_t m_flags = 0;
    std::string m_name;
    std::string m_parse;
    void* m_data = nullptr;
    uint32_t m_size = 0;
    KtTblObject* m_object = nullptr;
};

class KtTbl : public KtTblObject {
public:
    KtTbl() = default;
    ~KtTbl() override;
    KtTbl(const KtTbl&) = delete;
    KtTbl& operator=(const KtTbl&) = delete;

    // The row number (base plus the old count), or Hv::kidNotInTable.
    virtual int AddRow(KtRow* row);
    virtual void DeleteRow(int row);
    // None, with the missing-row report, outside the table.
    virtual KtRow* GetRowPtr(int row);
    virtual unsigned GetRowData(int row, void* buf, unsigned size);
    virtual int SetRowData(int row, const void* data, unsigned size);
    virtual std::string GetRowName(int row);
    virtual int GetRowName(int row, char* buf, unsigned size);
    virtual int GetRowNames(HvStringArray& names);
    virtual KtTblObject* GetRowObjectPtr(int row);
    virtual int GetRowParse(int row, char* buf, unsigned size);
    virtual int GetRowKey(int row, char* buf, unsigned size);
    virtual KtStatus SetRowName(int row, const char* name);
    virtual KtStatus SetRowParse(int row, const char* keyword);
    virtual int GetCount();
    virtual int GetCurrent();
    virtual int GetDefault();
    virtual void GetRange(int* first, unsigned* count);
    virtual int FillList(KtTblListSink* window, int first, unsigned count, unsigned flags, int current);
    // Appends the rows' names with the commands command + i; the items added.
    virtual int FillMenu(KtTblMenuSink& menu, unsigned command);
    virtual int FindRowData(const void* data, unsigned size, int* row);
    virtual void MaxTextExtent(KtTblTextMeasure& dc, KtTblSize* extent, int width, int height);
    virtual int ParseName(const char* text, int* row);
    virtual int ParseRow(unsigned flags, KtGrammar* grammar, const char* text, int* row);
    virtual void FreeParseTree();
    virtual void Save_CAD3D(KtSaveContext& context);
    virtual int Load_CAD3D(KtLoad& load);
    virtual void SaveIndex(KtSaveContext& context, int row);
    virtual void LoadIndex(KtLoad& load, int& row);
    virtual void Clear();

    // The drop-down answers of the base.
    virtual unsigned GetComboStyle() { return 16; }
    virtual int GetNumColumns() { return 1; }
    // The tip of a row shown while the mouse rests on it, into buf (size
    // bytes with the end); 0 for none.
    virtual int GetComboTip(int /*row*/, char* /*buf*/, unsigned /*size*/) { return 0; }
    virtual int ComboHasIcons() { return 0; }
    // Whether rows show texts in a list of kind.
    virtual int ComboHasText(unsigned /*kind*/) { return 1; }
    virtual int MapRowToID(int /*row*/) { return 0; }
    virtual std::string GetComboRowText(int row) { return GetRowName(row); }
    virtual int IsComboRowVisible(int /*row*/) { return 1; }
    // A row chosen from owner's list: 1 goes on (row may have changed), 0
    // refuses it.
    virtual int OnComboRowSelect(int& /*row*/, KtCtl* /*owner*/) { return 1; }
    // A press on list item index at point (list client coordinates): 1 goes
    // on with the selection, 0 keeps the list open and repaints it.
    virtual int OnComboRowClicked(int& /*index*/, const PfPoint& /*point*/) { return 1; }
    // The rows a list of counted measured rows shows.
    virtual unsigned ComboRowCount(unsigned counted) { return counted; }
    // The size a list of kind asks for row, measured in the bar font and
    // the bold bar font: the largest row for row -1 or rows of one height,
    // else 10 x 10.
    virtual KtTblSize GetComboRowSize(int row, unsigned kind, KtTblTextMeasure& bar, KtTblTextMeasure& bold);
    // The icon cell of a row in a list of kind (KtTblComboIconSize).
    virtual KtTblSize GetComboIconSize(unsigned kind);
    // Fills a drop-down list with the visible named rows, the current row
    // (-1 taken as row 0) selected and scrolled to the top; false for a
    // table without rows.
    virtual bool FillCombo(KtTblListSink* list, int current);
    // Paints one row of a list of kind (background, icon, text, separator,
    // focus frame) into the item's target.
    virtual void DrawComboRow(KtTblDrawItem& item, unsigned kind, unsigned flags, int current);
    // Paints row's icon into cell; mode is the icon mode (1 a list row, 2 a
    // control's face, 4 a dialog row); item may be null. 0 when the row has
    // no icon.
    virtual int DrawComboIcon(PfDrawTarget& target, int row, tagRECT& cell, KtTblDrawItem* item, unsigned mode);

    int GetBase() const { return m_base; }
    uint32_t GetFlags() const { return m_flags; }
    int GetTable() const { return m_id; }
    KtKeyIndex* GetParseTreePtr() const { return m_parseTree; }
    KtTblDrawing* GetDrawing() const { return m_drawing; }
    int MarkedCount() const { return m_marked; }

protected:
    friend class KtTables;
    // The missing-row report: the row and the table's registered name.
    void ReportMissingRow(int row) const;
    // The report of a row name that parses to no row.
    void ReportBadName(KtGrammar& grammar, const char* text) const;
    // Step 6 of parsing: the current row, the default row, or the report.
    int ParseFallback(unsigned flags, KtGrammar& grammar, const char* text, int* row);
    std::string RegisteredName() const;
    // The row a list shows as its k-th item from first: first + k, unless
    // the table keeps an order of its own.
    virtual int ListRow(int first, int k) { return first + k; }
    // The named lists of the layer, field and scene blocks: a version-401
    // file stores a table revision first, which nothing reads.
    static void SkipTableRevision(KtLoad& load);
    // The next name of such a list, cut to 31 characters; false at the empty
    // name that ends the list.
    static bool ReadListName(KtLoad& load, std::string& name);

    uint32_t m_flags = 0;
    int32_t m_count = 0;
    int32_t m_marked = 0;
    int32_t m_base = 0;
    std::vector<KtRow*> m_rows;
    KtKeyIndex* m_parseTree = nullptr;
    KtTblDrawing* m_drawing = nullptr;
    int32_t m_id = Hv::kidNotInTable;
};
