#pragma once
// The entity properties sheet (command 149): what the selected entities
// share (layer, pen, line-style scale and, for entities that enclose an
// area, the fill) merged into the general page's rows, one further page per
// entity kind that brings rows of its own, and the apply of what the user
// changed in one undo step. A row whose values differ between the entities
// starts empty; only rows the user touched are written back.
//
// The sheet keeps the selected entities by their UIDs and finds them again
// when it applies, so that an entity gone meanwhile is skipped rather than
// written through a stale pointer. One sheet is open at a time: the entity
// kinds' row tables are static storage of their classes.
#include <cstdint>
#include <string>
#include <vector>

class KtDbDrawing;
class KtDbEntity;
class KtDwg;
class KtSymbolListItems;
class PfWindow;
struct EDITDLGDATA;

// The command and the message that name the sheet.
inline constexpr int kCmdEntityProperties = 149;
// The general page's templates: with and without the fill group.
inline constexpr int kDlgEntityGeneralArea = 2180;
inline constexpr int kDlgEntityGeneral = 2199;
// The status answered when the page tables cannot be had.
inline constexpr uint32_t kEntityPropNoMemory = 38944;
// CAD_DlgEntityProperties's answer when the sheet ran.
inline constexpr uint32_t kEntityPropDone = 0x0FFFFF0F;
// No value: the rows of differing values hold it.
inline constexpr int32_t kPropSheetNoValue = int32_t(0x80000000u);

// Whether the entity encloses an area: circles, regular and irregular
// polygons, and closed ellipses.
bool CAD_EntHasArea(const KtDbEntity* entity);

// One row of the general page.
struct KtPropSheetRow {
    static constexpr uint32_t kCollected = 0x1;
    static constexpr uint32_t kDiffer = 0x2;
    static constexpr uint32_t kChanged = 0x4;
    static constexpr uint32_t kNumber = 0x8;
    static constexpr uint32_t kNotZero = 0x10;
    static constexpr uint32_t kSample = 0x40;
    static constexpr uint32_t kDisabled = 0x80;

    int control = 0;
    int kind = 0;   // 4 a drop-down list, 17 an edit field
    int table = 0;  // the table that fills a list; kPropSheetNoValue for none
    uint32_t flags = 0;
    int32_t row = 0;     // a list's row
    double number = 0;   // an edit field's number
    uint32_t type = 0;   // the number type of an edit field

    bool Changed() const { return (flags & kChanged) != 0; }
    bool Differs() const { return (flags & kDiffer) != 0; }
};

// The general page's rows, by index.
enum KtPropSheetRowIndex : int {
    kPropRowLayer = 0,
    kPropRowPenColor,
    kPropRowPenWidth,
    kPropRowPenStyle,
    kPropRowStyleScale,
    kPropRowFillMethod,
    kPropRowSolid,
    kPropRowHatch,
    kPropRowHatchScale,
    kPropRowHatchAngle,
    kPropRowGradient,
    kPropRowGradientType,
    kPropRowCount
};

// One page of an entity kind: its template, its rows, its title (the kind's
// name), the entity that checks its rows (the first selected of its kind),
// whether its controls were filled (only then do their changes count) and
// whether the user opened it (a page never opened applies nothing).
struct KtEntityPropPage {
    int templateId = 0;
    void* procedure = nullptr;
    EDITDLGDATA* rows = nullptr;
    int rowCount = 0;
    std::string title;
    uint32_t checker = 0;
    bool initialised = false;
    bool opened = false;
};

// What an entity page's control shows of its row when the page starts.
struct KtEntityRowView {
    // The check states of a check box.
    static constexpr int kUnchecked = 0;
    static constexpr int kChecked = 1;
    static constexpr int kIndeterminate = 2;

    bool disabled = false;
    // A list: whether it selects the row item (none when the values differ).
    bool selects = false;
    int32_t item = 0;
    // An edit field's text, or a free-text list's text.
    std::string text;
    int check = kUnchecked;
};

class KtEntityPropSheet {
public:
    // The sheet over the drawing's selection set 0, collected at once.
    explicit KtEntityPropSheet(KtDwg& drawing);
    ~KtEntityPropSheet();
    KtEntityPropSheet(const KtEntityPropSheet&) = delete;
    KtEntityPropSheet& operator=(const KtEntityPropSheet&) = delete;

    // Whether this sheet holds the one open slot; a second sheet made while
    // one is open holds nothing and applies nothing.
    bool IsOpen() const { return m_open; }
    static bool AnyOpen();

    // The general page's template: 2180 when an entity encloses an area.
    int GeneralTemplate() const { return m_hasArea ? kDlgEntityGeneralArea : kDlgEntityGeneral; }
    std::size_t EntityCount() const { return m_uids.size(); }
    const KtPropSheetRow& Row(int index) const { return m_rows[static_cast<std::size_t>(index)]; }
    const std::vector<KtEntityPropPage>& Pages() const { return m_pages; }

    // ---- What the user does ----
    // A list's row chosen: the row is changed and holds it. The fill method
    // list offers no Texture (the page has no texture control): that and
    // any row past the methods are refused (false, nothing changed).
    bool ChooseRow(int index, int32_t row);
    // An edit field's text typed: a text that reads as a number the row
    // takes (a scale must be finite and above 0, an angle finite) changes
    // the row; any other text leaves the row as it was and false.
    bool EnterNumber(int index, const std::string& text);
    // The entity page was shown.
    void OpenPage(std::size_t page);

    // ---- The entity pages' controls ----
    // What the control of an entity page's row shows at the start: a list
    // its item (none when the values differ), an edit field its number
    // formatted or its text (empty when the values differ), a check box its
    // state (indeterminate when the values differ).
    static KtEntityRowView ViewRow(const EDITDLGDATA& row);
    // The row of the page's control, or null.
    EDITDLGDATA* PageRow(std::size_t page, int control);
    // The page's controls were filled: from now on their changes count.
    void InitPage(std::size_t page);
    // A list's item chosen (its data, the table row): the row is changed and
    // holds it. A free-text list's row takes the text instead (a sample list
    // is only marked changed). False when the control has no list row.
    bool ChooseItem(std::size_t page, int control, int32_t item);
    bool ChooseText(std::size_t page, int control, const std::string& text);
    // A check box's state: the row is changed and holds it; an indeterminate
    // state becomes unchecked.
    bool SetCheck(std::size_t page, int control, int state);
    // An edit field's text typed on a filled page: the row is changed; a
    // text row holds the text at once (numbers are read when the page is
    // left). False when nothing was marked.
    bool TypeText(std::size_t page, int control, const std::string& text);
    // Leaving the page (or OK on it): the page's checker tests each row,
    // reading the controls of window; the index of the first row it refuses
    // (its message told), or -1 when all pass.
    int ValidatePage(std::size_t page, PfWindow* window);

    // OK: one undo step named after the command holding every change; the
    // number of entities the values went to (0 for a sheet not open).
    int Apply();

    // The rows of the width list in the order it shows them: By-Layer and
    // row 0, then rows 5 to 27, then rows 1 to 4, each only when it lies in
    // the table's range [first, first + count).
    static std::vector<int32_t> WidthListOrder(int32_t first, uint32_t count);
    // The fill methods the Mode list offers, in order.
    static std::vector<int32_t> ModeListRows();
    // Whether an entity page's row is a list of the symbol definitions
    // (a list kind, 4 or 23, over table 31).
    static bool IsSymbolRow(const EDITDLGDATA& row);
    // Fills such a row's list with the drawing's and the default library's
    // symbols, selecting the row's text (CAD_FillSymbolList); its status.
    static uint32_t FillSymbolRow(KtDwg& drawing, const EDITDLGDATA& row, KtSymbolListItems& items);

private:
    void Collect();
    void CollectPen(KtDbEntity& entity, bool first);
    void CollectFill(KtDbEntity& entity, bool first);
    void ApplyGeneral(KtDbEntity& entity);
    void ApplyFill(KtDbEntity& entity);
    int32_t Clamp(int table, int32_t value) const;

    KtDwg& m_drawing;
    bool m_open = false;
    bool m_hasArea = false;
    bool m_firstArea = true;
    std::vector<uint32_t> m_uids;
    std::vector<KtPropSheetRow> m_rows;
    std::vector<KtEntityPropPage> m_pages;
};

// Runs the sheet for selection set 0 of the drawing and applies the result:
// kEntityPropDone, or kEntityPropNoMemory when the page tables cannot be had
// or a sheet is open already. The window layer installs the runner that
// shows the pages and answers whether OK ended them; without one the sheet
// is not shown and nothing is applied.
using KtEntityPropSheetRunner = bool (*)(KtEntityPropSheet& sheet);
KtEntityPropSheetRunner KtSetEntityPropSheetRunner(KtEntityPropSheetRunner runner);
uint32_t CAD_DlgEntityProperties(KtDwg* drawing);
