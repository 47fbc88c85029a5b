#pragma once
// The legend of a planting plan: one row per plant (catalogue object and
// size) with its key, symbol, picture, names, size, quantity and price,
// collected from the drawing, sorted, turned into cell texts, laid out as a
// table of one group on the legend layer, written back as keys onto every
// counted symbol, and copied to the clipboard as tab-separated text and CSV.
// The garden kits reuse the options, the rows and the collection.
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/landscape/LvPoly.h"
#include "geometry/primitives/KtGePoint.h"

class KtDbEntity;
class KtDbGroup;
class KtDbInsert;
class KtDbText;
class KtProperty;
class LvApp;
class LvPlannerDwg;

// The legend choices of the program run, shared by every legend and kit
// dialog and never saved.
struct LegendOptions {
    static constexpr int kColumns = 9;
    std::array<bool, kColumns> showColumn{ true, true, false, true, false, false, true, true, false };
    bool groupByPlantType = true;
    bool showNonPlants = false;
    bool selectedOnly = false;
    // Row of table 120: 0 "Display at Center", 1 "Display to Right".
    int keyPlacement = 0;
    // Side-by-side blocks the rows are spread over, at least 1.
    int blocks = 1;

    // The one record of the process.
    static LegendOptions& Process();
};

// One row of the legend: a plant and size with the inserts counted in it.
class CLegendRow {
public:
    int objectId = -1; // -1: a symbol not linked to the catalogue
    int groupIndex = -1; // -1 when not grouping
    std::string commonName;
    std::string botanicalName;
    std::string spanishName;
    std::string size;
    std::string price;
    std::string cellLabel; // the kit layout's cell; empty for the legend
    LvInsertArray inserts;
    std::string key; // the common name, or its abbreviation when abbreviating
};

// The rows, owned. The lookups answer INT_MIN when nothing is found.
class CLegendRowArray {
public:
    static constexpr int kNotFound = INT_MIN;

    int GetSize() const { return int(m_rows.size()); }
    bool IsEmpty() const { return m_rows.empty(); }
    CLegendRow* GetAt(int i) const { return m_rows[size_t(i)].get(); }
    CLegendRow* operator[](int i) const { return GetAt(i); }
    // Appends the row (owned from then on); its index.
    int Add(std::unique_ptr<CLegendRow> row);
    void RemoveAll();

    // The row whose common name and size both equal these, letter case kept.
    int Find(const std::string& commonName, const std::string& size) const;
    // The row whose inserts hold insert.
    int Find(const KtDbEntity* insert) const;
    // Adds insert to row; the row, or kNotFound for a row not there.
    int AddInsert(int row, KtDbEntity* insert);

private:
    std::vector<std::unique_ptr<CLegendRow>> m_rows;
    // Name and size joined by a NUL, which neither holds.
    std::unordered_map<std::string, int> m_byNameSize;
    std::unordered_map<const KtDbEntity*, int> m_byInsert;
    mutable std::string m_scratch;
};

// What the legend reads of the catalogue. The product reads the
// application's object database; tests and the bench give their own.
class LvLegendCatalogue {
public:
    virtual ~LvLegendCatalogue() = default;
    virtual std::string CommonName(int objectId) = 0;
    // kind 1 botanical, 2 Spanish.
    virtual std::string Name(int objectId, int kind) = 0;
    virtual std::string Classification(int objectId) = 0;
    virtual bool IsPlant(int objectId) = 0;
    virtual std::string Price(int objectId) = 0;
    virtual std::string DefaultPlantSize(int objectId) = 0;
    virtual std::string ImageFilename(int objectId) = 0;
};

// The catalogue of the landscape application (null: every answer empty).
std::unique_ptr<LvLegendCatalogue> LvMakeAppLegendCatalogue(LvApp* app);

// The working half of the legend and of the garden kit.
class LvLegend {
public:
    // Column ids; kColumnEmpty marks an empty slot of the order.
    enum eColumn : int {
        kColumnNumber = 0,
        kColumnSymbol = 1,
        kColumnPicture = 2,
        kColumnCommon = 3,
        kColumnBotanical = 4,
        kColumnSpanish = 5,
        kColumnSize = 6,
        kColumnQuantity = 7,
        kColumnPrice = 8,
        kColumnEmpty = 9,
    };
    enum class eClipboard { Text, Csv };
    // The legend command, under which its undo step opens.
    static constexpr int kCmdLegend = 1828;
    // Planner layer kinds of the table.
    static constexpr int kKindAnnotation = 0;
    static constexpr int kKindLegend = 11;
    static constexpr int kKindPlotkeeper = 29;
    // The most ids a remembered column order holds.
    static constexpr int kMaxOrderIds = 50;

    LvLegend(LvPlannerDwg* drawing, LvLegendCatalogue* catalogue, bool isLegend = true);
    virtual ~LvLegend();
    LvLegend(const LvLegend&) = delete;
    LvLegend& operator=(const LvLegend&) = delete;

    LegendOptions& Options() const { return *m_options; }
    // For tests: options of their own instead of the process's.
    void SetOptions(LegendOptions* options) { m_options = options; }

    // ---- Column order -------------------------------------------------------------
    const std::array<int, LegendOptions::kColumns>& ColumnOrder() const { return m_order; }
    void SetColumnOrder(const std::vector<int>& ids);
    // Empties the order and clears every shown column, then takes the ids
    // 0-8 of the remembered text, at most nine, into the order, showing them.
    void LoadColumnOrder(const std::string& remembered);
    // "0, 1, 3": the non-empty slots.
    std::string ColumnOrderText() const;
    // The first slot holding a name column picks which name sorts.
    void UpdateNameMode();
    int NameMode() const { return m_nameMode; }
    // Adds a checked column into the first empty slot, or removes a cleared
    // one moving the later slots up.
    void ShowColumn(int id, bool on);

    // ---- Rows ------------------------------------------------------------------------
    bool CollectRows();
    // kitNumber and cellLabel come only from the kit layout.
    virtual void AddInsert(KtDbInsert* insert, int kitNumber = 0, const std::string& cellLabel = std::string());
    void SortRows();
    // The cell texts of every row and column (the table makes its text
    // entities of them); false without a column.
    bool MakeTexts();
    virtual std::string SortName(const CLegendRow& row) const;
    virtual std::string Abbreviation(const CLegendRow& row) const;

    // ---- The table and the keys -----------------------------------------------------
    // Collects, sorts, lays the table out and numbers the symbols as one undo
    // step; false (nothing changed) when there are no rows or no columns.
    bool Build();
    void NumberSymbols();
    // The rows as the clipboard gets them.
    std::string ClipboardText(eClipboard format) const;
    // Collects, sorts and puts both forms on the clipboard; false (having
    // said why) when there is nothing to copy or the clipboard refuses.
    bool Copy();

    const CLegendRowArray& Rows() const { return m_rows; }
    const std::vector<std::string>& Groups() const { return m_groups; }
    const std::vector<int>& SortOrder() const { return m_sortOrder; }
    // The row's position in the sort order.
    int Rank(int row) const { return m_rank[size_t(row)]; }
    // The cell text of row in column; empty for a column not shown.
    const std::string& Cell(int column, int row) const { return m_cells[size_t(column)][size_t(row)]; }
    int Longest(int column) const { return m_longest[size_t(column)]; }
    KtDbGroup* Table() const { return m_table; }
    int TableLayer() const { return m_tableLayer; }
    double TextHeight() const { return m_textHeight; }
    void SetTextHeight(double h) { m_textHeight = h; }
    LvPlannerDwg* Drawing() const { return m_drawing; }
    bool IsLegend() const { return m_isLegend; }

protected:
    // The table's text and group placing (Build's middle); false without
    // rows or columns.
    bool PlaceTable();
    bool Abbreviating() const;
    // The catalogue picture of the object into the table, filling the box
    // from corner; nothing without a picture file.
    void PlacePicture(int objectId, KtDbGroup& table, const KtGePoint3d& corner, double width, double height,
        const KtProperty& property);
    // The table's title above its headers.
    virtual std::string TableTitle() const;
    // The table's top left: the centre line of its first row at the left
    // of its frame. rowHeight is a row's height, gap the space kept to the
    // drawing.
    virtual KtGePoint3d TableOrigin(double rowHeight, double gap) const;
    // The name a kit gives its group; empty for the legend.
    virtual std::string KitGroupName(int /*kitNumber*/) const { return std::string(); }

    LvPlannerDwg* m_drawing;
    LvLegendCatalogue* m_catalogue;
    LegendOptions* m_options;
    bool m_isLegend;
    double m_textHeight;
    int m_tableLayer;
    std::array<int, LegendOptions::kColumns> m_order{};
    int m_nameMode = 0;
    CLegendRowArray m_rows;
    std::vector<std::string> m_groups;
    std::vector<int> m_sortOrder;
    std::vector<int> m_rank;
    std::array<std::vector<std::string>, LegendOptions::kColumns> m_cells;
    std::array<int, LegendOptions::kColumns> m_longest{};
    KtDbGroup* m_table = nullptr;

private:
    struct CatalogueEntry {
        std::string common, botanical, spanish, group, price, size;
        bool plant = false;
    };
    const CatalogueEntry& Catalogue(int objectId);
    bool Skipped(const KtDbEntity* entity) const;
    std::unordered_map<int, CatalogueEntry> m_catalogueCache;
};
