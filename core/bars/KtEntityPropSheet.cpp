/*
 * Holds the data and rules behind a property sheet for the selected entities of a drawing, and
 * writes the user's changes back to them. Constructing the sheet runs through selection set 0 and
 * merges the entities' values into a table of general rows plus one page per kind's row table,
 * marking rows on which the entities differ. The runner passed to CAD_DlgEntityProperties's sheet
 * then edits rows through the Choose, Enter, Set and Type methods, which mark them changed. Apply
 * looks the entities up again by UID and writes changed rows only. A file-wide flag lets one sheet
 * be open at a time, and most methods refuse to work on a sheet that failed to open.
 */
#include "core/bars/KtEntityPropSheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "core/app/KtApp.h"
#include "core/bars/CAD_FillSymbolList.h"
#include "core/bars/KtBar_Edit.h"
#include "core/bars/KtBars.h"
#include "core/bars/KtPropTables.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtEntityTypes.h"
#include "core/entities/KtProperty.h"
#include "core/entities/KtSet.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblEntList.h"
#include "core/tables/KtTblSort.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Par.h"

namespace {

// The entity types that enclose an area.
constexpr int32_t kTypeCircle = 3;
constexpr int32_t kTypeRegularPolygon = 5;
constexpr int32_t kTypePolygon = 6;
constexpr int32_t kTypeEllipse = 18;

// Fill methods.
constexpr int32_t kMethodNone = 0;
constexpr int32_t kMethodSolid = 1;
constexpr int32_t kMethodHatch = 2;
// Entities can have this method, but ModeListRows does not offer it, so both collecting and
// applying treat it as a special case.
constexpr int32_t kMethodTexture = 3;
constexpr int32_t kMethodUser = 4;
constexpr int32_t kMethodBitmap = 5;
constexpr int32_t kMethodGradient = 6;

// The tables the rows' lists show.
using namespace KtPropTables;
constexpr int kTableGradientType = 123;

// Control kinds and number types of the rows.
constexpr int kKindList = 4;
constexpr int kKindSortedList = 23;
constexpr int kKindEdit = 17;
constexpr int kKindCheck = 14;
constexpr uint32_t kTypeNumber = 0x10103;
constexpr uint32_t kTypeAngle = 0x30103;

// The state bits of an entity page's rows.
constexpr uint32_t kRowDiffers = 0x2;
// These bits live in EDITDLGDATA::state on the entity pages. The general page keeps the same kind
// of information in KtPropSheetRow flags, so the two sets must not be mixed.
constexpr uint32_t kRowChanged = 0x4;
constexpr uint32_t kRowFreeText = 0x20;
constexpr uint32_t kRowSample = 0x40;
constexpr uint32_t kRowDisabled = 0x80;
// An edit field's type: shown formatted, or a text.
constexpr int32_t kTypeFormatted = 0x100;
// ViewRow tests kTypeFormatted as a bit, while TypeText compares the whole number type with this
// value. The value 0x204 does not contain bit 0x100, so such a row is shown as plain text.
constexpr int32_t kTypeText = 0x204;

bool IsListKind(int32_t kind)
{
    return kind == kKindList || kind == kKindSortedList;
}

// The text a row's buffer holds, at most its size less the terminator.
std::string BufferText(const EDITDLGDATA& row)
{
    // The size test must come before the subtraction below: a size of 0 less one would turn into a
    // huge length and the scan would leave the buffer.
    if (!row.value || row.valueSize == 0)
        return {};
    const char* text = static_cast<const char*>(row.value);
    return std::string(text, strnlen(text, row.valueSize - 1));
}

// Copies text into the row's buffer, cut to fit with its terminator.
void SetBufferText(EDITDLGDATA& row, const std::string& text)
{
    if (!row.value || row.valueSize == 0)
        return;
    // With a buffer of 8 bytes, a text of 10 characters keeps its first 7 and the terminator takes
    // the last byte. The cut is silent; callers are not told.
    const size_t n = std::min<size_t>(text.size(), row.valueSize - 1);
    auto* buffer = static_cast<char*>(row.value);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// An int value of a row (a list's item, a check state), when it has room.
bool SetInt(EDITDLGDATA& row, int32_t value)
{
    if (!row.value || row.valueSize < sizeof(int32_t))
        return false;
    // Copied bytewise because the value is an untyped buffer, so nothing is assumed about its
    // alignment.
    std::memcpy(row.value, &value, sizeof value);
    return true;
}

// Gives 0 when the row has no buffer or too small a one, which a check row then shows as
// unchecked. List rows test the room themselves first, since 0 could be a real item.
int32_t GetInt(const EDITDLGDATA& row)
{
    int32_t value = 0;
    if (row.value && row.valueSize >= sizeof(int32_t))
        std::memcpy(&value, row.value, sizeof value);
    return value;
}

// The name of an entity's kind: its row of the entity-kind table.
std::string KindName(const KtDbEntity& entity)
{
    // The entity's own name wins; the table is asked only when that is empty, and the result stays
    // empty if there is no table either.
    std::string name = entity.GetEntityName();
    if (name.empty())
        if (const KtEntityTypeTable* table = KtGetEntityTypeTable())
            name = table->TypeRowName(entity.Type());
    return name;
}

// Selection set 0, the user's selection.
constexpr int kSelectionSet = 0;
// KtSets::Render's erase flag.
constexpr unsigned kRenderErase = 64;
constexpr int kNoCommand = kPropSheetNoValue;

// The general page's rows as they start.
const KtPropSheetRow kGeneralRows[kPropRowCount] = {
    {3442, kKindList, kTableLayer, 0, 0, 0, 0},
    {3443, kKindList, kTableColour, KtPropSheetRow::kSample, 0, 0, 0},
    {3444, kKindList, kTableWidth, KtPropSheetRow::kSample, 0, 0, 0},
    {3445, kKindList, kTableStyle, KtPropSheetRow::kSample, 0, 0, 0},
    {3446, kKindEdit, kPropSheetNoValue, KtPropSheetRow::kNumber | KtPropSheetRow::kNotZero, 0, 1, kTypeNumber},
    {3485, kKindList, kTablePattern, KtPropSheetRow::kSample, 0, 0, 0},
    {3486, kKindList, kTablePalette, KtPropSheetRow::kSample, 0, 0, 0},
    {3487, kKindList, kTableHatch, KtPropSheetRow::kSample, 0, 0, 0},
    {3427, kKindEdit, kPropSheetNoValue, KtPropSheetRow::kNumber | KtPropSheetRow::kNotZero, 0, 1, kTypeNumber},
    {3428, kKindEdit, kPropSheetNoValue, KtPropSheetRow::kNumber, 0, 0, kTypeAngle},
    {3532, kKindList, kTablePalette, KtPropSheetRow::kSample, 0, 0, 0},
    {3737, kKindList, kTableGradientType, 0, 0, 0, 0},
};

// Shared by all sheets. Only the sheet that set it has m_open true, and only that one clears it
// again.
bool g_open = false;
KtEntityPropSheetRunner g_runner = nullptr;

// The value a fill method keeps in the solid, hatch or gradient row: the
// entity's pattern value when it uses that method, else -1.
int32_t MethodValue(const KtDbEntity& entity, int32_t method)
{
    int32_t m = 0, index = 0;
    entity.Pattern(m, index);
    // The -1 makes "does not use this method" comparable like any other value. If the first entity
    // is unfilled and the next is solid with index 4, the solid row compares -1 with 4 and is
    // marked as differing.
    return m == method ? index : -1;
}

// The entities of the drawing with these UIDs, found by one walk of its
// entity lists.
std::unordered_map<uint32_t, KtDbEntity*> FindByUid(KtDwg& drawing, const std::vector<uint32_t>& uids)
{
    // Building a set drops repeated UIDs, so its size is the number of entities that can be found
    // and can serve as the stopping count below.
    std::unordered_set<uint32_t> wanted(uids.begin(), uids.end());
    std::unordered_map<uint32_t, KtDbEntity*> found;
    found.reserve(uids.size());
    KtTbl_ENTLIST* lists = drawing.GetEntListPtr();
    // The count is tested between lists, so the walk ends after the list that holds the last
    // wanted entity. UIDs no longer in the drawing are simply absent from the result, and callers
    // have to check for that.
    for (int row = 0; lists && row < lists->GetCount() && found.size() < wanted.size(); ++row)
        if (KtDbList* list = lists->GetList(row))
            for (KtDbEntity* entity : list->Entities())
                if (wanted.count(entity->GetUID()))
                    found.emplace(entity->GetUID(), entity);
    return found;
}

} // namespace

// Decides which entities take part in the fill rows, both when collecting and when applying. An
// ellipse counts only while it is closed, so an elliptical arc has no fill; a null pointer has no
// area.
bool CAD_EntHasArea(const KtDbEntity* entity)
{
    if (!entity)
        return false;
    switch (entity->Type()) {
    case kTypeCircle:
    case kTypeRegularPolygon:
    case kTypePolygon: return true;
    case kTypeEllipse: {
        const auto* ellipse = dynamic_cast<const KtDbEllipse*>(entity);
        return ellipse && ellipse->isClosed();
    }
    default: return false;
    }
}

KtEntityPropSheet::KtEntityPropSheet(KtDwg& drawing) : m_drawing(drawing)
{
    // A second sheet made while one is open stays empty with m_open false. Its destructor then
    // leaves the flag alone, so the first sheet keeps its claim.
    if (g_open)
        return;
    g_open = true;
    m_open = true;
    Collect();
}

KtEntityPropSheet::~KtEntityPropSheet()
{
    if (m_open)
        g_open = false;
}

bool KtEntityPropSheet::AnyOpen()
{
    return g_open;
}

// Fills the general rows and the pages from the selection. Without a selection set the general
// rows remain at their starting values and there are no pages.
void KtEntityPropSheet::Collect()
{
    m_rows.assign(std::begin(kGeneralRows), std::end(kGeneralRows));
    KtSets* sets = KtDwgGetSets(&m_drawing);
    KtSet* set = sets ? sets->GetSet(kSelectionSet) : nullptr;
    if (!set)
        return;
    const std::vector<KtDbEntity*> entities = set->Entities();
    // All entities are cleared before any is collected. Entities of a kind share one row table, so
    // clearing inside the main loop would wipe what earlier entities of that kind had put there.
    for (KtDbEntity* e : entities)
        e->EditDlgDataClear();
    for (KtDbEntity* e : entities)
        if (CAD_EntHasArea(e)) {
            m_hasArea = true;
            break;
        }
    m_uids.reserve(entities.size());
    std::unordered_set<const EDITDLGDATA*> withPage;
    bool first = true;
    for (KtDbEntity* e : entities) {
        m_uids.push_back(e->GetUID());
        CollectPen(*e, first);
        first = false;
        // The fill rows have their own first-entity flag because the first selected entity may
        // have no area. With a line followed by two circles, the first circle sets the fill rows
        // and the second is compared with it.
        if (CAD_EntHasArea(e))
            CollectFill(*e, m_firstArea), m_firstArea = false;
        EDITDLGDATA* rows = e->EditDlgDataPtr();
        if (!rows || e->EditDlgDataCount() <= 0)
            continue;
        // Runs for each entity that has rows, before the test for an existing page, so that later
        // entities of the same kind also add their values to the shared table.
        e->EditDlgSetData();
        // One page per row table: the entities of one kind share theirs.
        // (The kinds' own rows keep their collected bit for their values.)
        if (!withPage.insert(rows).second)
            continue;
        KtEntityPropPage page;
        page.templateId = e->EditDlgID();
        page.procedure = e->EditDlgProc();
        page.rows = rows;
        page.rowCount = e->EditDlgDataCount();
        page.title = KindName(*e);
        // Kept as a UID and not a pointer: ValidatePage searches for the entity again and copes
        // with its having gone from the drawing.
        page.checker = e->GetUID();
        m_pages.push_back(page);
    }
}

void KtEntityPropSheet::CollectPen(KtDbEntity& entity, bool first)
{
    KtTblSort* layers = m_drawing.GetLayerPtr();
    const int32_t layer = layers ? layers->FindHandle(entity.Layer()) : kPropSheetNoValue;
    int32_t colour = kPropSheetNoValue, width = kPropSheetNoValue, style = kPropSheetNoValue;
    if (KtDbDrawing* host = m_drawing.EntityHost())
        host->GetActuals(entity.Pen(), &colour, &width, &style);
    const int32_t values[4] = {layer, colour, width, style};
    const double scale = entity.Property().StyleScale();
    // The first entity supplies the values; each later one can only mark rows as differing. For
    // layers 3, 3 and 5 the row holds 3 until the third entity, then becomes kPropSheetNoValue
    // with kDiffer set.
    if (first) {
        for (int i = kPropRowLayer; i <= kPropRowPenStyle; ++i) {
            m_rows[size_t(i)].row = values[i];
            m_rows[size_t(i)].flags |= KtPropSheetRow::kCollected;
        }
        m_rows[kPropRowStyleScale].number = scale;
        m_rows[kPropRowStyleScale].flags |= KtPropSheetRow::kCollected;
        return;
    }
    for (int i = kPropRowLayer; i <= kPropRowPenStyle; ++i) {
        KtPropSheetRow& r = m_rows[size_t(i)];
        // Once a row differs its value is gone, so the Differs test keeps later entities from
        // being compared with the placeholder.
        if (!r.Differs() && r.row != values[i]) {
            r.flags |= KtPropSheetRow::kDiffer;
            r.row = kPropSheetNoValue;
        }
    }
    // An exact comparison of doubles: any difference, however small, marks the scale as differing.
    // The first entity's number stays in the row.
    if (m_rows[kPropRowStyleScale].number != scale)
        m_rows[kPropRowStyleScale].flags |= KtPropSheetRow::kDiffer;
}

// Merges one area entity into the fill rows. Unlike the pen lists, a differing row keeps the first
// entity's value, so every later entity is compared with the first one.
void KtEntityPropSheet::CollectFill(KtDbEntity& entity, bool first)
{
    int32_t method = 0, index = 0;
    entity.Pattern(method, index);
    const KtProperty& p = entity.Property();
    auto& r = m_rows;
    if (first) {
        for (int i = kPropRowFillMethod; i <= kPropRowGradientType; ++i)
            r[size_t(i)].flags |= KtPropSheetRow::kCollected;
        r[kPropRowFillMethod].row = method;
        // Only the row of the method in use gets an index; the others keep -1, matching what
        // MethodValue returns for later entities.
        r[kPropRowSolid].row = r[kPropRowHatch].row = r[kPropRowGradient].row = -1;
        r[kPropRowGradientType].row = -1;
        // Scale 1 and angle 0 stand in when the first entity has no hatch. A later hatched entity
        // with scale 1 therefore agrees, while one with scale 2 marks the row as differing.
        r[kPropRowHatchScale].number = 1;
        r[kPropRowHatchAngle].number = 0;
        switch (method) {
        case kMethodSolid: r[kPropRowSolid].row = index; break;
        case kMethodGradient:
            r[kPropRowGradient].row = index;
            r[kPropRowGradientType].row = p.GradientType();
            break;
        case kMethodHatch:
            r[kPropRowHatch].row = index;
            r[kPropRowHatchScale].number = p.HatchScale();
            r[kPropRowHatchAngle].number = double(p.HatchAngle());
            break;
        default: break;
        }
        // A texture is no row of the Mode list: the list shows none.
        if (method == kMethodTexture)
            r[kPropRowFillMethod].flags |= KtPropSheetRow::kDiffer;
        return;
    }
    if (r[kPropRowFillMethod].row != method || method == kMethodTexture)
        r[kPropRowFillMethod].flags |= KtPropSheetRow::kDiffer;
    if (r[kPropRowSolid].row != MethodValue(entity, kMethodSolid))
        r[kPropRowSolid].flags |= KtPropSheetRow::kDiffer;
    if (r[kPropRowGradient].row != MethodValue(entity, kMethodGradient))
        r[kPropRowGradient].flags |= KtPropSheetRow::kDiffer;
    if (r[kPropRowHatch].row != MethodValue(entity, kMethodHatch))
        r[kPropRowHatch].flags |= KtPropSheetRow::kDiffer;
    // Gradient type, hatch scale and hatch angle are compared only for entities using that method,
    // so a solid entity does not make them differ.
    if (method == kMethodGradient && r[kPropRowGradientType].row != p.GradientType())
        r[kPropRowGradientType].flags |= KtPropSheetRow::kDiffer;
    if (method == kMethodHatch) {
        if (r[kPropRowHatchScale].number != p.HatchScale())
            r[kPropRowHatchScale].flags |= KtPropSheetRow::kDiffer;
        if (r[kPropRowHatchAngle].number != double(p.HatchAngle()))
            r[kPropRowHatchAngle].flags |= KtPropSheetRow::kDiffer;
    }
}

// Records the user's pick in a general list row. Only the Mode row is checked against its offered
// values, so 3 is refused there; for the other lists the caller must pass a valid table row.
bool KtEntityPropSheet::ChooseRow(int index, int32_t row)
{
    if (!m_open || index < 0 || index >= kPropRowCount)
        return false;
    KtPropSheetRow& r = m_rows[size_t(index)];
    if (r.kind != kKindList)
        return false;
    if (index == kPropRowFillMethod) {
        const std::vector<int32_t> offered = ModeListRows();
        if (std::find(offered.begin(), offered.end(), row) == offered.end())
            return false;
    }
    r.row = row;
    r.flags |= KtPropSheetRow::kChanged;
    // A picked value applies to the whole selection, so the row no longer counts as differing.
    r.flags &= ~KtPropSheetRow::kDiffer;
    return true;
}

// Parses a typed number by the row's own number type. On blank, unreadable or non-finite text it
// returns false and leaves the row, including its flags, as it was.
bool KtEntityPropSheet::EnterNumber(int index, const std::string& text)
{
    if (!m_open || index < 0 || index >= kPropRowCount)
        return false;
    KtPropSheetRow& r = m_rows[size_t(index)];
    if (r.kind != kKindEdit || text.find_first_not_of(" \t") == std::string::npos)
        return false;
    double value = 0;
    if (!CAD_ParNumber(r.type, 0, 0, text.c_str(), &value) || !std::isfinite(value))
        return false;
    // Refuses negative numbers as well as zero. The scales carry this flag; the hatch angle does
    // not and may be zero or below.
    if ((r.flags & KtPropSheetRow::kNotZero) && !(value > 0))
        return false;
    r.number = value;
    r.flags |= KtPropSheetRow::kChanged;
    r.flags &= ~KtPropSheetRow::kDiffer;
    return true;
}

void KtEntityPropSheet::OpenPage(std::size_t page)
{
    if (page < m_pages.size())
        m_pages[page].opened = true;
}

// Works out what a control should show without changing the row. Where the entities differ, lists
// select nothing, texts stay empty and checks are indeterminate.
KtEntityRowView KtEntityPropSheet::ViewRow(const EDITDLGDATA& row)
{
    KtEntityRowView view;
    view.disabled = (row.state & kRowDisabled) != 0;
    const bool differs = (row.state & kRowDiffers) != 0;
    if (IsListKind(row.kind)) {
        if (row.state & kRowFreeText) {
            if (!differs)
                view.text = BufferText(row);
        } else if (!differs && row.value && row.valueSize >= sizeof(int32_t)) {
            view.selects = true;
            view.item = GetInt(row);
        }
    } else if (row.kind == kKindEdit) {
        if (differs || !row.value)
            return view;
        // A formatted row stores a double, which is turned into text by its number type. If the
        // buffer is too small or formatting fails, the text stays empty.
        if (row.numberType & kTypeFormatted) {
            double number = 0;
            if (row.valueSize >= sizeof number) {
                std::memcpy(&number, row.value, sizeof number);
                char buffer[64] = {};
                if (CAD_FmtNumber(uint32_t(row.numberType), 0, number, buffer, sizeof buffer))
                    view.text = buffer;
            }
        } else {
            view.text = BufferText(row);
        }
    } else if (row.kind == kKindCheck) {
        view.check = differs ? KtEntityRowView::kIndeterminate
                             : (GetInt(row) ? KtEntityRowView::kChecked : KtEntityRowView::kUnchecked);
    }
    return view;
}

// Finds a row by its control id. The pointer leads into the row table the entities themselves
// supply, so writing through it is what EditDlgApply later sees. Null means a closed sheet, an
// unknown page or an unknown control.
EDITDLGDATA* KtEntityPropSheet::PageRow(std::size_t page, int control)
{
    if (!m_open || page >= m_pages.size() || !m_pages[page].rows)
        return nullptr;
    for (int i = 0; i < m_pages[page].rowCount; ++i)
        if (m_pages[page].rows[i].controlId == control)
            return &m_pages[page].rows[i];
    return nullptr;
}

// TypeText refuses changes until this has been called, so text put into the fields while the page
// is being set up does not mark rows as changed.
void KtEntityPropSheet::InitPage(std::size_t page)
{
    if (page < m_pages.size())
        m_pages[page].initialised = true;
}

bool KtEntityPropSheet::ChooseItem(std::size_t page, int control, int32_t item)
{
    EDITDLGDATA* row = PageRow(page, control);
    if (!row || !IsListKind(row->kind) || (row->state & kRowFreeText))
        return false;
    if (!SetInt(*row, item))
        return false;
    row->state |= kRowChanged;
    return true;
}

bool KtEntityPropSheet::ChooseText(std::size_t page, int control, const std::string& text)
{
    EDITDLGDATA* row = PageRow(page, control);
    if (!row || !IsListKind(row->kind) || !(row->state & kRowFreeText))
        return false;
    row->state |= kRowChanged;
    // A sample row is marked as changed but its buffer is left alone, and the call still succeeds.
    if (!(row->state & kRowSample))
        SetBufferText(*row, text);
    return true;
}

bool KtEntityPropSheet::SetCheck(std::size_t page, int control, int state)
{
    EDITDLGDATA* row = PageRow(page, control);
    if (!row || row->kind != kKindCheck)
        return false;
    row->state |= kRowChanged;
    // Any state other than checked, the indeterminate one included, is stored as 0.
    SetInt(*row, state == KtEntityRowView::kChecked ? 1 : 0);
    return true;
}

bool KtEntityPropSheet::TypeText(std::size_t page, int control, const std::string& text)
{
    EDITDLGDATA* row = PageRow(page, control);
    if (!row || row->kind != kKindEdit || !m_pages[page].initialised)
        return false;
    row->state |= kRowChanged;
    // Only text rows are stored here. For other number types the row is just marked as changed,
    // and ValidatePage reads the fields from the window.
    if (row->numberType == kTypeText)
        SetBufferText(*row, text);
    return true;
}

// Returns the index of the first refused row in the page's table, not its control id, or -1 when
// the page passes.
int KtEntityPropSheet::ValidatePage(std::size_t page, PfWindow* window)
{
    if (!m_open || page >= m_pages.size() || !m_pages[page].rows)
        return -1;
    const KtEntityPropPage& p = m_pages[page];
    // The rows are checked by an entity of their own kind, so that its own
    // rules (a line's two different ends) apply; while none is left, the
    // page's rows apply to nothing and pass.
    const auto found = FindByUid(m_drawing, {p.checker});
    auto it = found.find(p.checker);
    if (it == found.end())
        return -1;
    // Every field is read first, so that a kind's rule over several rows
    // (a line's two ends) judges what the page shows now rather than what a
    // refused try left in the rows.
    KtDbEntity& checker = *it->second;
    // The qualified name calls the base class version even if the kind overrides it. The second
    // loop makes the ordinary virtual-style call, by which time all rows hold the window's current
    // values.
    for (int i = 0; i < p.rowCount; ++i)
        if (!checker.KtDbEntity::EditDlgDataValidate(window, &p.rows[i]))
            return i;
    for (int i = 0; i < p.rowCount; ++i)
        if (!checker.EditDlgDataValidate(window, &p.rows[i]))
            return i;
    return -1;
}

// Returns the value if the table has it, else the table's first row, even for values past the end.
// With first 1 and count 10, 10 stays and 11 becomes 1. The sum is done in 64 bits so that it
// cannot overflow.
int32_t KtEntityPropSheet::Clamp(int table, int32_t value) const
{
    KtTbl* t = m_drawing.GetTablePtr(table);
    if (!t)
        return value;
    int first = 0;
    unsigned count = 0;
    t->GetRange(&first, &count);
    if (value < first || int64_t(value) >= int64_t(first) + int64_t(count))
        return first;
    return value;
}

// Writes only rows marked as changed, so a row on which the entities differ and which the user
// left alone keeps each entity's own value.
void KtEntityPropSheet::ApplyGeneral(KtDbEntity& entity)
{
    const auto& r = m_rows;
    if (r[kPropRowLayer].Changed())
        if (KtTblSort* layers = m_drawing.GetLayerPtr())
            entity.SetLayer(layers->GetHandle(r[kPropRowLayer].row));
    if (r[kPropRowPenColor].Changed())
        entity.SetPenColor(r[kPropRowPenColor].row);
    if (r[kPropRowPenWidth].Changed())
        entity.SetPenWidth(r[kPropRowPenWidth].row);
    if (r[kPropRowPenStyle].Changed())
        entity.SetPenStyle(r[kPropRowPenStyle].row);
    if (r[kPropRowStyleScale].Changed())
        entity.SetStyleScale(r[kPropRowStyleScale].number);
    if (CAD_EntHasArea(&entity))
        ApplyFill(entity);
}

void KtEntityPropSheet::ApplyFill(KtDbEntity& entity)
{
    const auto& r = m_rows;
    const bool methodChanged = r[kPropRowFillMethod].Changed();
    const bool solidChanged = r[kPropRowSolid].Changed();
    const bool hatchChanged = r[kPropRowHatch].Changed();
    const bool gradientChanged = r[kPropRowGradient].Changed();
    const bool anyChanged = methodChanged || solidChanged || hatchChanged || gradientChanged
        || r[kPropRowHatchScale].Changed() || r[kPropRowHatchAngle].Changed() || r[kPropRowGradientType].Changed();
    if (!anyChanged)
        return;
    // The edits gather in this local property and reach the entity in the one SetProperty call at
    // the end.
    KtProperty p = entity.Property();
    // A texture the page cannot show stays unless the Mode is changed.
    if (p.PatternMethod() == kMethodTexture && !methodChanged)
        return;
    const int32_t chosen = methodChanged ? r[kPropRowFillMethod].row : kPropSheetNoValue;
    if (methodChanged) {
        // A mode change carries the old index over if the new table has it. Going from hatch 7 to
        // solid gives palette row 7 when that exists, else the first palette row.
        int32_t index = p.PatternIndex();
        if (chosen == kMethodSolid || chosen == kMethodGradient)
            index = Clamp(kTablePalette, index);
        else if (chosen == kMethodHatch)
            index = Clamp(kTableHatch, index);
        p.SetPattern(chosen, index);
    }
    // Tests the method after the mode change, so choosing hatch together with a new scale or angle
    // applies both.
    if (p.PatternMethod() == kMethodHatch) {
        if (r[kPropRowHatchScale].Changed())
            p.SetHatchScale(r[kPropRowHatchScale].number);
        if (r[kPropRowHatchAngle].Changed())
            p.SetHatchAngle(KtGeAngle(r[kPropRowHatchAngle].number));
    } else if (p.PatternMethod() == kMethodGradient && r[kPropRowGradientType].Changed()) {
        p.SetGradientType(r[kPropRowGradientType].row);
    }
    // When several of the solid, hatch and gradient rows were changed, the chosen mode decides.
    // With solid and hatch both changed and mode hatch, only the hatch is set; with no mode
    // chosen, neither is. A row changed alone is applied.
    if (solidChanged && (chosen == kMethodSolid || (!hatchChanged && !gradientChanged)))
        p.SetPattern(kMethodSolid, r[kPropRowSolid].row < 0 ? 0 : r[kPropRowSolid].row);
    if (hatchChanged && (chosen == kMethodHatch || (!solidChanged && !gradientChanged)))
        p.SetPattern(kMethodHatch, r[kPropRowHatch].row < 1 ? 1 : r[kPropRowHatch].row);
    if (gradientChanged && (chosen == kMethodGradient || (!solidChanged && !hatchChanged)))
        p.SetPattern(kMethodGradient, r[kPropRowGradient].row < 0 ? 0 : r[kPropRowGradient].row);
    entity.SetProperty(p);
}

int KtEntityPropSheet::Apply()
{
    if (!m_open)
        return 0;
    KtDbDrawing* host = m_drawing.EntityHost();
    if (!host)
        return 0;
    host->SetDrawingModifiedFlag(true);
    // Opened before any entity is touched, so that the sheet's changes fall into their own undo
    // step.
    m_drawing.UndoOpen(kCmdEntityProperties);
    KtGrips* grips = KtDwgGrips(&m_drawing);
    if (grips) {
        grips->Unrubberband();
        grips->SetEnabled(0);
    }
    KtSets* sets = KtDwgGetSets(&m_drawing);
    // The selection is erased while the entities still have their old look, and drawn again after
    // the changes.
    if (sets)
        sets->Render(kSelectionSet, kRenderErase, host, nullptr);
    // Entity pages never opened hold nothing the user chose.
    std::unordered_set<const EDITDLGDATA*> unopened;
    for (const KtEntityPropPage& page : m_pages)
        if (!page.opened)
            unopened.insert(page.rows);
    // The entities are looked up afresh, because they may have left the drawing while the sheet
    // was open. Those missing are skipped and not counted in the result.
    const std::unordered_map<uint32_t, KtDbEntity*> found = FindByUid(m_drawing, m_uids);
    int applied = 0;
    KtDbEntity* last = nullptr;
    for (uint32_t uid : m_uids) {
        auto it = found.find(uid);
        if (it == found.end())
            continue;
        KtDbEntity& entity = *it->second;
        ApplyGeneral(entity);
        EDITDLGDATA* rows = entity.EditDlgDataPtr();
        // The general rows apply to every entity found, but a kind's own rows only if their page
        // was opened. The row table's address links an entity to its page.
        if (rows && !unopened.count(rows)) {
            KtEntityChange change(entity);
            entity.EditDlgApply();
        }
        last = &entity;
        ++applied;
    }
    KtApp* app = KtGetApp();
    KtBar_Edit* editBar = app && app->GetBars() ? dynamic_cast<KtBar_Edit*>(app->GetBars()->GetEditBar()) : nullptr;
    // The edit bar shows a single entity, so it is refreshed only when exactly one was changed.
    if (applied == 1 && m_drawing.Entities())
        m_drawing.Entities()->EditBarUpdate(last, 0);
    if (sets)
        sets->Render(kSelectionSet, 0, host, nullptr);
    if (grips)
        grips->SetEnabled(1);
    if (applied == 1 && editBar)
        editBar->SetEntity(last);
    if (grips)
        grips->Update(0, 0);
    // The active command's own step again, so that one undo takes the
    // sheet's changes back and nothing of what follows.
    KtCmd* active = KtGetCmdHost().ActiveCommand();
    m_drawing.UndoOpen(active ? active->GetCommandID() : kNoCommand);
    return applied;
}

// Lists the width rows in display order, leaving out those the table lacks. For first 0 and count
// 28 the result is 0, then 5 to 27, then 1 to 4; row -1 appears only if the table starts at or
// below it.
std::vector<int32_t> KtEntityPropSheet::WidthListOrder(int32_t first, uint32_t count)
{
    std::vector<int32_t> order;
    const int64_t end = int64_t(first) + int64_t(count);
    auto run = [&](int32_t from, int32_t to) {
        for (int32_t row = from; row <= to; ++row)
            if (row >= first && row < end)
                order.push_back(row);
    };
    run(-1, 0);
    run(5, 27);
    run(1, 4);
    return order;
}

std::vector<int32_t> KtEntityPropSheet::ModeListRows()
{
    return {kMethodNone, kMethodSolid, kMethodHatch, kMethodUser, kMethodBitmap, kMethodGradient};
}

// Returns the previous runner so that the caller can put it back. With a null runner the dialog
// call collects a sheet and drops it without applying.
KtEntityPropSheetRunner KtSetEntityPropSheetRunner(KtEntityPropSheetRunner runner)
{
    const KtEntityPropSheetRunner before = g_runner;
    g_runner = runner;
    return before;
}

// Runs the sheet from collecting to applying. A null drawing counts as done, while a sheet already
// open gives the same result as running out of memory. Changes are applied only if the runner
// returns true.
uint32_t CAD_DlgEntityProperties(KtDwg* drawing)
{
    if (!drawing)
        return kEntityPropDone;
    if (KtEntityPropSheet::AnyOpen())
        return kEntityPropNoMemory;
    try {
        KtEntityPropSheet sheet(*drawing);
        if (g_runner && g_runner(sheet))
            sheet.Apply();
    } catch (const std::bad_alloc&) {
        return kEntityPropNoMemory;
    }
    return kEntityPropDone;
}

bool KtEntityPropSheet::IsSymbolRow(const EDITDLGDATA& row)
{
    return (row.kind == kKindList || row.kind == kKindSortedList) && row.reserved == kTblIdSymbolDefinitions;
}

uint32_t KtEntityPropSheet::FillSymbolRow(KtDwg& drawing, const EDITDLGDATA& row, KtSymbolListItems& items)
{
    // The row's text, at most its buffer's size less the terminator.
    std::string name = BufferText(row);
    // The name handed over is a local copy, so the row's own buffer is not altered by filling the
    // list.
    return CAD_FillSymbolList(&drawing, &items, &name);
}
