#pragma once
// The price grid family: a list of catalogue objects above a grid of the
// chosen object's price rows (table Prices), with Add, Delete and Edit
// through the Price Details dialog, a default-size combo and the object's
// labour method and rate. The rows live here; the grid is the shared data
// grid in unbound mode, reached through its data set: it asks for each row
// (event 80), and each post or delete comes back as a store (82) or a
// deletion (83). CPriceEditorAll and CPriceEditorByProject differ in how
// the object list is filled.
//
// Each store, Add, Delete and default-size change is one transaction: a
// failure rolls it back, is shown, and the grid is read again from the
// database. Every amount stored is rounded by one rule (HvPriceRound). A
// store works the net price out from the row as it is stored, so another
// user's change of the list price counts; a store that finds its row gone
// says so and shows the rows as stored.
//
// The window is shown by the installed pricing views and calls the
// handlers below; the logic has no toolkit.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/PfGdiTypes.h"
#include "platform/PfMessage.h"
#include "platform/PfWindow.h"
#include "util/db/CHvDataset.h"
#include "util/db/CPriceRecord.h"
#include "util/pricing/PriceNumbers.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"

class CPriceGridEditor {
public:
    enum : int { IDOK = 1, IDCANCEL = 2 };
    enum class eKind { AllObjects, ByProject };
    enum eControl : int {
        kIdcObjectList = 7248,
        kIdcGrid = 7228,
        kIdcDefaultSize = 7222,
        kIdcDefaultSizeLabel = 7249,
        kIdcMethodLabel = 7308,
        kIdcMethodText = 7307,
        kIdcRateLabel = 7310,
        kIdcRateText = 7309,
        kIdcToolbar = 500,
        kIdcProjectPicker = 7255,
        kIdcProjectLabel = 7256,
    };
    // The toolbar's commands (toolbar 2102); each has the string of its id.
    enum eCommand : int {
        kCmdAdd = 2013,
        kCmdDelete = 2014,
        kCmdEdit = 2015,
        kCmdIncreaseFont = 2016,
        kCmdDecreaseFont = 2017,
    };
    enum eColumn : int {
        kColRow = 0,
        kColSku,
        kColSize,
        kColList,
        kColDiscount,
        kColNet,
        kColCost,
        kColDelivery,
        kColInstall,
        kColGuarantee,
        kColLaborFlat,
        kColLaborHours,
        kColSupplier,
        kColumnCount,
    };
    // The grid's events by number.
    enum eGridEvent : int {
        kEvCustomDrawCell = 22,
        kEvCellEdited = 35,
        kEvGetEditColor = 41,
        kEvAfterDatasetAction = 65,
        kEvUnboundGetRecord = 80,
        kEvUnboundSetRecord = 82,
        kEvUnboundDeleteRecord = 83,
        kEvGridError = 104,
    };
    enum eDatasetAction : int { kActionEdit = 3, kActionPost = 5, kActionCancel = 6 };
    // Colours, 0x00BBGGRR.
    static constexpr uint32_t kEditColor = 0xC8FFFF;
    static constexpr uint32_t kSelectedColor = 0xC8FFFF;
    static constexpr uint32_t kEvenRowColor = 0xEEF5FB;
    static constexpr uint32_t kOddRowColor = 0xC9F1D2;
    static constexpr uint32_t kNegativeColor = 0x0000FF;
    static constexpr uint32_t kLockedColor = 0x800000;
    // The grid's font size in points is kept between these.
    static constexpr int kMinFontSize = 1, kMaxFontSize = 72;
    // Texts of the object list are drawn up to this many characters.
    static constexpr size_t kListTextLimit = 80;

    // One entry of the object list (the by-project editor adds the size).
    struct ObjectRow {
        std::string common, size, botanical, spanish;
        int objectID = -1;
        bool selected = false;
    };

    CPriceGridEditor(PfWindow* parent, eKind kind);
    virtual ~CPriceGridEditor();
    CPriceGridEditor(const CPriceGridEditor&) = delete;
    CPriceGridEditor& operator=(const CPriceGridEditor&) = delete;

    eKind Kind() const { return m_kind; }
    std::string Caption() const;
    // Runs the dialog through the installed views; IDCANCEL when none is.
    int DoModal();

    // The data set of the grid that shows the rows; until one is attached
    // the editor's own (headless) one.
    void AttachDataset(CHvDataset* dataset);
    CHvDataset& Dataset() { return m_pDataset ? *m_pDataset : m_ownDataset; }

    // ---- What the window shows ---------------------------------------------
    std::vector<ObjectRow> m_objects;
    std::vector<CHvGridColumn> m_columns;
    std::vector<std::string> m_comboSizes; // sorted, as the combo keeps them
    int m_iComboSelection = -1;
    std::string m_strMethodText, m_strRateText;
    // Grid option 18: the grid fits the columns into its width.
    bool m_bFitColumns = true;
    int m_iGridFontSize = 9;
    std::array<int, 12> m_aiColumnWidths{};
    int m_iColumnWidthSum = 0;
    // Set by a handler when the grid's font must be made anew.
    bool m_bFontChanged = false;

    std::vector<std::unique_ptr<CPriceDetailRecord>> m_aRecords;
    int m_iCurrentObject = -1;
    bool m_bEditing = false;
    bool m_bListLocked = false;
    int m_iRecordCount = 0;

    // ---- Handlers the window calls --------------------------------------------
    // Builds the masks and columns and fills the object list.
    virtual void OnInitDialog();
    // The list item's new state; selected, it chooses the item's object.
    void OnStateChanged(int item, bool selected);
    void SetObject(int objectID);
    void ClearRecords();
    // m: the width of "m" in the grid's font; the grid's client width.
    void CalculateColumnWidths(int m, int gridClientWidth);
    void LoadSizeCombo(int objectID);
    void ReplaceComboSize(int objectID, const std::string& oldSize, const std::string& newSize);
    int GetSelectedObject() const;

    // The grid's events.
    const HvVariantArray* OnUnboundGetRecord(int record) const;
    void OnUnboundSetRecord(int record, const HvVariantArray& values);
    void OnUnboundDeleteRecord(int record);
    void OnAfterDatasetAction(int action);
    bool OnGridError(int code, const std::string& text);
    uint32_t OnGetEditColor() const { return kEditColor; }
    void OnCellEdited(int record);
    CHvGridCellLook OnCustomDrawCell(int row, int column, bool selected) const;

    void OnToolbarAdd();
    void OnToolbarDelete();
    void OnToolbarEdit();
    void OnIncreaseFont();
    void OnDecreaseFont();
    void OnCbnSelchangeDefaultSize(int index);
    void OnDestroy() { ClearRecords(); }
    // The window's rectangle after a move or a size, stored in the settings.
    void OnMove(const PfRect& window);
    void OnSize(const PfRect& window);
    // The stored rectangle (empty when none was stored).
    PfRect GetStoredRect() const;

    PfWindow* m_parent;
    PfWindow* m_window = nullptr; // while shown: the owner of its boxes

    const std::string& CurrencyMask() const { return m_currencyMask; }
    const HvPriceSymbols& Symbols() const { return m_symbols; }

protected:
    PfWindow* Owner() const { return m_window ? m_window : m_parent; }
    void ShowError(const std::exception& error) const;
    // Close, DisableControls, the count, EnableControls, Open.
    void ReloadGrid();
    // The shown object's rows read again (after a failed change).
    void ReloadObject();
    // Edit, row, field, Post; false when the store failed.
    bool WriteField(int record, int column, const HvVariant& value);
    void AddComboSize(const std::string& size);
    void SelectComboSize(const std::string& size);
    // Writes the changed flags of a record edited in Price Details.
    void StoreFlags(CPriceDetailRecord& record, int taxable, int availability, int defaultSize, int english);
    bool ObjectIsSelectable(int objectID) const;
    // Inside the store's transaction: the net price worked out from the row
    // as stored (list or cost and multiplier, discount), written, and the
    // record given the row's amounts. False when the row is gone.
    bool StoreNetPrice(CSqlCommand& cmd, CPriceDetailRecord& record);
    // Tells that a row to be stored is no longer in the catalogue.
    void ShowRowGone() const;
    // The message of the given id in a box of the given kind over the grid.
    void ShowMessage(unsigned id, PfMessageKind kind) const;

    eKind m_kind;
    CSqlConnection m_ObjectConnection;
    CRegistry m_Settings;
    HvPriceSymbols m_symbols;
    std::string m_currencyMask, m_plainMask;
    CHvDataset m_ownDataset;
    CHvDataset* m_pDataset = nullptr;
    bool m_bStoreFailed = false;
};
