/*
 * Holds an editable copy of a drawing's layer table: one row per layer with its record, its name
 * and text cells for on, lock, colour, print and name. The constructor loads the rows, the editing
 * methods work on this copy, and Apply compares it with the table and writes the differences back.
 * Edits to cells stay text until Apply folds them into the record, while description, style, width
 * and order go into the record at once. Two notions of current are kept apart: m_currentRow is the
 * row being worked on, and the kCurrent state bit marks the drawing's current layer. MakeCurrent
 * moves the bit to that row, and Leave refuses while no row has it.
 */
#include "core/dialogs/sheets/KtLayerPage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "core/commands/KtSets.h"
#include "core/document/CAD_Layer.h"
#include "core/dialogs/sheets/KtSheetIds.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbList.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblEntList.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Par.h"
#include "core/util/KtStatus.h"
#include "platform/PfTextCodec.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr uint32_t kMsgYesNoQuestion = CADMSG_BOX | (KtMsgKind_Question << 8) | KtMsgButtons_YesNo;
constexpr const char* kWarningBeep = "WarningBeep";
// The temporary set of every entity: a statement slot of its own.
constexpr uint32_t kAllEntitiesSet = KtSet::kCreate1000 | KtSet::kCreateStatement;

// Null when no table set is active or it gives no KtTbl_LAYER for the drawing, so each caller
// tests the result.
KtTbl_LAYER* layersOf(KtTblDrawing& drawing)
{
    KtTables* tables = KtTables::Active();
    return tables ? dynamic_cast<KtTbl_LAYER*>(tables->GetTablePtr(kTblIdLayer, &drawing)) : nullptr;
}

std::string message(unsigned id)
{
    char text[1024] = "";
    CAD_MsgLoadString(nullptr, id, text, sizeof text);
    return text;
}

// The loaded string is itself the printf form, so it has to hold exactly one integer conversion.
std::string format(unsigned id, int number)
{
    const std::string form = message(id);
    char text[1024] = "";
    std::snprintf(text, sizeof text, form.c_str(), number);
    return text;
}

std::string format(unsigned id, const std::string& name)
{
    char text[1024] = "";
    CAD_MsgFormat(text, sizeof text, nullptr, id, name.c_str());
    return text;
}

// A name as a layer keeps it: valid UTF-8, cut to the table's name length.
std::string layerName(const std::string& text)
{
    // The limit counts characters but substr counts bytes, so it is converted first; cutting at
    // the bare number could split a multi-byte character.
    const std::string valid = PfTextCodec::MakeValidUtf8(text);
    return valid.substr(0, PfTextCodec::CharsToBytes(valid, kTblNameChars));
}

// The text of a ticked or unticked cell. Apply compares with "1", so any other text counts as
// unticked.
const char* flag(bool on)
{
    return on ? "1" : "0";
}

} // namespace

// Leaves its result in the used flag of the table's own layers, where DeleteSelected reads it back
// through isUsed. Nothing is marked when the gathering fails.
void KtLayerPage::MarkLayersInUse(KtTblDrawing& drawing)
{
    // Every entity of the drawing in a temporary set of the drawing's own
    // when it has sets, else in one of the page's.
    auto* dwg = dynamic_cast<KtDwg*>(&drawing);
    auto* sets = dwg ? dynamic_cast<KtSets*>(dwg->Selection()) : nullptr;
    const int slot = sets ? sets->Create(kAllEntitiesSet, 0) : KtSets::kNoSlot;
    // The slot belongs to this call and is destroyed whether or not the gathering worked. Without
    // a slot control falls through to the local set below.
    if (slot != KtSets::kNoSlot) {
        KtSet* set = sets->GetSet(slot);
        if (set && KtLayerGatherEntities(drawing, *set))
            CAD_LayerMarkUsed(dwg, slot);
        sets->Destroy(slot);
        return;
    }
    KtSet set(nullptr, 0, 0);
    if (KtLayerGatherEntities(drawing, set))
        KtLayerMarkUsed(drawing, set);
}

KtLayerPage::KtLayerPage(KtTblDrawing& drawing) : m_drawing(drawing)
{
    KtTbl_LAYER* layers = layersOf(drawing);
    const int count = layers ? layers->GetCount() : 0;
    int current = -1;
    for (int position = 0; position < count; ++position) {
        Row row;
        row.handle = layers->GetHandle(position);
        layers->GetLayer(row.handle, row.layer);
        // The copy starts without a used mark; whether a layer is in use is found out afresh when
        // a deletion is asked for.
        row.layer.setUsed(false);
        char name[256] = "";
        layers->GetLayerName(row.handle, name, sizeof name);
        row.name = name;
        FillCells(row);
        // The first layer with the bit wins. The index is taken before the push, so it is the one
        // this row is about to get.
        if (current < 0 && (row.layer.state & kCurrent))
            current = int(m_rows.size());
        m_rows.push_back(std::move(row));
    }
    // Without a marked layer row 0 is selected and MakeCurrent gives it the bit. An empty table
    // gives -1, and MakeCurrent then does nothing.
    SetCurrentRow(current >= 0 ? current : (m_rows.empty() ? -1 : 0));
    if (current < 0)
        MakeCurrent();
    UpdateLabel();
}

// The on and print cells are the inverse of their state bits: a state of kOff and kLocked gives
// "0" for on, "1" for lock and "1" for print.
void KtLayerPage::FillCells(Row& row)
{
    const uint32_t state = row.layer.state;
    row.cells[kColumnOn] = flag(!(state & kOff));
    row.cells[kColumnLock] = flag(state & kLocked);
    row.cells[kColumnColor] = std::to_string(row.layer.colour);
    row.cells[kColumnPrint] = flag(!(state & kNotPrinted));
    row.cells[kColumnName] = row.name;
}

void KtLayerPage::UpdateLabel()
{
    for (const Row& row : m_rows)
        if (row.layer.state & kCurrent) {
            m_label = format(kIdsCurrent10591, row.name);
            return;
        }
    m_label = format(kIdsCurrent10591, std::string());
}

// Makes row the sole selection. An index out of range gives -1 and clears the selection
// altogether.
void KtLayerPage::SetCurrentRow(int row)
{
    m_currentRow = row >= 0 && row < int(m_rows.size()) ? row : -1;
    for (size_t k = 0; k < m_rows.size(); ++k)
        m_rows[k].selected = int(k) == m_currentRow;
}

// Leaves m_currentRow alone, so the selection can hold several rows, or none, while a current row
// remains.
void KtLayerPage::SetSelected(int row, bool selected)
{
    if (row >= 0 && row < int(m_rows.size()))
        m_rows[size_t(row)].selected = selected;
}

// The indices come out ascending, which DeleteSelected relies on when it erases from the back.
std::vector<int> KtLayerPage::SelectedRows() const
{
    std::vector<int> rows;
    for (size_t k = 0; k < m_rows.size(); ++k)
        if (m_rows[k].selected)
            rows.push_back(int(k));
    return rows;
}

int KtLayerPage::SelectedCount() const
{
    return int(SelectedRows().size());
}

// With nothing selected the current row stands in, as it does in DeleteSelected and GetFields.
bool KtLayerPage::CanDelete() const
{
    return SelectedCount() == 1 || (SelectedCount() == 0 && m_currentRow >= 0);
}

bool KtLayerPage::CanMakeCurrent() const
{
    return SelectedCount() == 1 || (SelectedCount() == 0 && m_currentRow >= 0);
}

// The row except is passed over so that a layer being renamed does not clash with its own name; -1
// passes over none. Case is ignored, so "Walls" and "WALLS" are the same name.
int KtLayerPage::RowOfName(const std::string& name, int except) const
{
    for (size_t k = 0; k < m_rows.size(); ++k)
        if (int(k) != except && PfTextCodec::CompareNoCase(m_rows[k].name, name) == 0)
            return int(k);
    return -1;
}

// On success text may have been rewritten (a name cut to length, a colour as a plain number), so
// the caller has to store the text it gets back, not the one typed.
bool KtLayerPage::ValidateCell(int row, int column, std::string& text)
{
    if (row < 0 || row >= int(m_rows.size()))
        return false;
    const Row& r = m_rows[size_t(row)];
    switch (column) {
    case kColumnName: {
        text = layerName(text);
        if (text.empty()) {
            PfGetUi().PlaySound(kWarningBeep);
            return false;
        }
        if (RowOfName(text, row) >= 0) {
            CAD_MsgDispatch(kMsgErrorBox, int(kIdsLayerAlreadyExists), text.c_str());
            return false;
        }
        return true;
    }
    case kColumnOn:
    case kColumnLock:
        // The current layer can be neither switched off nor locked; Apply keeps the same rule by
        // ignoring both cells for it.
        if (r.layer.state & kCurrent) {
            PfGetUi().PlaySound(kWarningBeep);
            return false;
        }
        return true;
    case kColumnColor: {
        // A colour index of the colour table.
        int32_t index = 0;
        if (!CAD_ParValue(0x101, 0x100, text.c_str(), &index))
            return false;
        // Both ends are allowed: 0 and 255 pass, -1 and 256 bring up the message.
        if (index < 0 || index > 255) {
            CAD_MsgDispatch(kMsgErrorBox, int(kIdsValueMustBeBetweenAnd8567), int(index), 0, 255);
            return false;
        }
        text = std::to_string(index);
        return true;
    }
    default: return true;
    }
}

// Stores the text without checking it; ValidateCell has to come first. The record stays as it was
// until Apply reads the cells.
void KtLayerPage::SetCell(int row, int column, const std::string& text)
{
    if (row < 0 || row >= int(m_rows.size()) || column < 0 || column >= kColumns)
        return;
    Row& r = m_rows[size_t(row)];
    r.cells[column] = text;
    // The name is held twice, and RowOfName, UpdateLabel and Apply read row.name, so both have to
    // change together.
    if (column == kColumnName)
        r.name = text;
}

int KtLayerPage::NewLayer()
{
    // Names are compared in lower case to agree with RowOfName, which ignores case.
    std::unordered_set<std::string> taken;
    for (const Row& row : m_rows)
        taken.insert(PfTextCodec::MakeLower(row.name));
    std::string name;
    // Takes the lowest free number: with 1 and 3 taken the new layer gets 2. The loop ends only
    // because each n gives a different name, so the string resource has to print the number.
    for (int n = 1;; ++n) {
        name = format(kIdsLayer10183, n);
        if (!taken.count(PfTextCodec::MakeLower(name)))
            break;
    }
    // No handle is set here; Apply adds a row to the table only while its handle is kNoHandle, and
    // stores the real one then.
    Row row;
    row.name = name;
    row.cells[kColumnOn] = "1";
    row.cells[kColumnLock] = "0";
    row.cells[kColumnColor] = "0";
    row.cells[kColumnPrint] = "1";
    row.cells[kColumnName] = name;
    m_rows.push_back(std::move(row));
    const int added = int(m_rows.size()) - 1;
    SetCurrentRow(added);
    return added;
}

void KtLayerPage::MakeCurrent(bool updateLabel)
{
    if (m_currentRow < 0)
        return;
    for (Row& row : m_rows)
        row.layer.state &= ~kCurrent;
    Row& row = m_rows[size_t(m_currentRow)];
    // Assigned, not or-ed in, so the off, locked and not-printed bits go too: a layer that was off
    // and locked becomes on and unlocked. FillCells has to follow for the cells to show it.
    row.layer.state = kCurrent;
    FillCells(row);
    if (updateLabel)
        UpdateLabel();
}

void KtLayerPage::DeleteSelected()
{
    std::vector<int> rows = SelectedRows();
    if (rows.empty() && m_currentRow >= 0)
        rows.push_back(m_currentRow);
    if (rows.empty())
        return;
    // Has to run before the loop, which reads the used flag from the table's layers; the rows' own
    // copies had it cleared on loading.
    MarkLayersInUse(m_drawing);
    KtTbl_LAYER* layers = layersOf(m_drawing);
    // Erasing from the back keeps the remaining indices valid: with rows 1 and 3 chosen, erasing 3
    // leaves 1 where it was.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const Row& row = m_rows[size_t(*it)];
        KtLayer stored;
        // A row not yet in the table cannot hold entities, so it goes without a question.
        const bool inUse = row.handle != kNoHandle && layers && layers->GetLayer(row.handle, stored) && stored.isUsed();
        if (inUse) {
            const int answer =
                CAD_MsgDispatch(kMsgYesNoQuestion, int(kIdsTheLayerContainsEntitiesAreYouSure), row.name.c_str());
            // Declining keeps this layer only; the loop goes on with the others.
            if (answer != KT_IDYES)
                continue;
        }
        // Only the page's row goes here. The table keeps the layer until Apply finds that no row
        // holds its handle.
        m_rows.erase(m_rows.begin() + *it);
    }
    // The old index may now point at another layer or past the end. MakeCurrent does nothing until
    // a row is chosen again.
    m_currentRow = -1;
    for (Row& row : m_rows)
        row.selected = false;
}

std::vector<int> KtLayerPage::ContextMenu() const
{
    const std::vector<int> selected = SelectedRows();
    const int count = int(selected.size());
    const int rows = int(m_rows.size());
    std::vector<int> menu;
    if (count == 1 && !(m_rows[size_t(selected.front())].layer.state & kCurrent))
        menu.push_back(kCmdLayerMakeCurrent);
    menu.push_back(kCmdLayerNew);
    if (count > 0)
        menu.push_back(kCmdLayerDelete);
    // The 0 divides the selection commands from those above, and is added only when one of them
    // follows. With all of three rows selected the menu is new, delete, 0, select current only;
    // with a single row that is selected there is no 0.
    if (count < rows || count > 1)
        menu.push_back(0);
    if (count < rows) {
        menu.push_back(kCmdLayerSelectAll);
        menu.push_back(kCmdLayerInvertSelection);
    }
    if (count > 1)
        menu.push_back(kCmdLayerSelectCurrentOnly);
    return menu;
}

// A field has a value only when all the rows agree: widths 2, 2 and 5 leave width unset. Once
// reset a field stays unset, since each comparison first tests that it has a value.
KtLayerPage::Fields KtLayerPage::GetFields() const
{
    std::vector<int> rows = SelectedRows();
    if (rows.empty() && m_currentRow >= 0)
        rows.push_back(m_currentRow);
    Fields fields;
    if (rows.empty())
        return fields;
    const KtLayer& first = m_rows[size_t(rows.front())].layer;
    fields.description = std::string(first.description);
    fields.style = first.style;
    fields.width = first.width;
    fields.order = first.order;
    for (int k : rows) {
        const KtLayer& layer = m_rows[size_t(k)].layer;
        if (fields.description && *fields.description != layer.description)
            fields.description.reset();
        if (fields.style && *fields.style != layer.style)
            fields.style.reset();
        if (fields.width && *fields.width != layer.width)
            fields.width.reset();
        if (fields.order && *fields.order != layer.order)
            fields.order.reset();
    }
    // Differing descriptions give an empty text, not an unset field; the description is unset only
    // when there is no row at all.
    if (!fields.description)
        fields.description = std::string();
    return fields;
}

// This and the next three setters write straight into the records of the selected rows, since no
// cell holds these values. The table sees them in Apply.
void KtLayerPage::SetDescription(const std::string& text)
{
    for (int k : SelectedRows())
        m_rows[size_t(k)].layer.SetDescription(text.c_str());
}

void KtLayerPage::SetStyle(int32_t style)
{
    for (int k : SelectedRows())
        m_rows[size_t(k)].layer.style = style;
}

void KtLayerPage::SetWidth(int32_t width)
{
    for (int k : SelectedRows())
        m_rows[size_t(k)].layer.width = width;
}

void KtLayerPage::SetOrder(int32_t order)
{
    for (int k : SelectedRows())
        m_rows[size_t(k)].layer.order = order;
}

// Fails after the row with the kCurrent bit was deleted and no other was made current.
bool KtLayerPage::Leave() const
{
    for (const Row& row : m_rows)
        if (row.layer.state & kCurrent)
            return true;
    CAD_MsgDispatch(kMsgErrorBox, int(kIdsNoCurrentLayer));
    return false;
}

// True when something was changed, false when the table already matched the rows or there is no
// layer table.
bool KtLayerPage::Apply(KtTblDrawing& drawing, const char* undoName, bool stepOpen)
{
    KtTbl_LAYER* layers = layersOf(drawing);
    if (!layers)
        return false;
    // Everything the page changes is one undo step: the layers as they
    // were, and the entities of the layers that go.
    bool changed = false;
    // Has to be called before each change to the table, so that the undo record holds the layers
    // as they were. Only the first call acts, and a page without changes opens no undo step.
    const auto change = [&]() {
        if (changed)
            return;
        if (!stepOpen)
            drawing.UndoOpenStep(undoName ? undoName : "");
        drawing.UndoRecordLayers();
        changed = true;
    };
    // Layers that no row holds go, from the last table row to the first.
    for (int position = layers->GetCount() - 1; position >= 0; --position) {
        const int32_t handle = layers->GetHandle(position);
        const bool kept = std::any_of(m_rows.begin(), m_rows.end(), [&](const Row& r) { return r.handle == handle; });
        if (kept)
            continue;
        change();
        layers->DeleteRowInOpenStep(position);
    }
    int32_t current = Hv::kidNotInTable;
    for (Row& row : m_rows) {
        // Works on a copy, so a row whose layer cannot be added or read keeps its old record.
        KtLayer layer = row.layer;
        layer.setUsed(false);
        layer.colour = int32_t(CAD_ParScalar(row.cells[kColumnColor]));
        // The current layer keeps its on and lock bits whatever its cells say; the print cell
        // below applies to it as well.
        if (!(layer.state & kCurrent)) {
            layer.state = row.cells[kColumnOn] == "1" ? (layer.state & ~kOff) : (layer.state | kOff);
            layer.state = row.cells[kColumnLock] == "1" ? (layer.state | kLocked) : (layer.state & ~kLocked);
        }
        layer.state =
            row.cells[kColumnPrint] == "1" ? (layer.state & ~kNotPrinted) : (layer.state | kNotPrinted);
        if (row.handle == kNoHandle) {
            change();
            const int32_t handle = layers->AddLAY(row.name.c_str(), layer.description,
                KtLayer::eLayerState(layer.state), layer.colour, layer.width, layer.style, layer.order);
            // The row keeps kNoHandle, so another Apply would try to add it again.
            if (handle == Hv::kidNotInTable)
                continue;
            row.handle = handle;
        } else {
            KtLayer stored;
            if (!layers->GetLayer(row.handle, stored))
                continue;
            if (stored.colour != layer.colour || stored.style != layer.style || stored.width != layer.width ||
                stored.order != layer.order || stored.state != layer.state ||
                std::strcmp(stored.description, layer.description) != 0) {
                // The mark of use is the table's own: it is carried over into the record written,
                // and is not among the fields compared above.
                layer.usage = stored.usage;
                change();
                layers->SetHandleData(row.handle, &layer, sizeof layer);
            }
            char name[256] = "";
            layers->GetLayerName(row.handle, name, sizeof name);
            // The name is not part of the layer record, so a rename is found and written
            // separately.
            if (row.name != name) {
                change();
                // SetRowName takes a position, and deletions may have moved the row, so it is
                // looked up from the handle, which stays the same.
                layers->SetRowName(layers->FindHandle(row.handle), row.name.c_str());
            }
        }
        row.layer = layer;
        if (layer.state & kCurrent)
            current = row.handle;
    }
    // Done after the loop because a new layer has no handle until it has been added. If no marked
    // row reached the table, the drawing keeps its current layer.
    if (current != Hv::kidNotInTable && current != drawing.CurrentLayer()) {
        change();
        drawing.SetCurrentLayer(current);
        drawing.SetLayerNumber(layers->FindHandle(current));
    }
    return changed;
}
