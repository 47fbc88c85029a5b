/*
 * Keeps a drawing's layers and user fields as fixed-size records found by handle, and moves both
 * to and from the drawing file. The drawing stores the current layer's handle while the layer's
 * own record has a current bit; most of the layer code exists to keep these two in step. Loading
 * merges by name, so a name already in the table keeps its row. Saving a selection first marks the
 * rows its entities use and then writes only those. Snapshots rebuild the layer table with
 * unchanged handles, because entities refer to their layers by handle.
 */
#include "core/tables/KtTblLayer.h"

#include <cstring>
#include <string>

#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbList.h"
#include "core/app/KtApp.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/stream/CAD_File.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblComboArt.h"
#include "core/tables/KtTblComboPaint.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblEntList.h"
#include "core/tables/KtTblPaintOrder.h"
#include "core/tables/KtTblText.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtGrammar.h"
#include "core/util/KtStatus.h"
#include "core/util/KtSysColors.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// An information message in the tip window, without a box.
constexpr uint32_t kMsgInfoTip = KtMsgKind_Info << 8;

// The commands whose button bitmaps are the layer state icons.
constexpr int kCmdIconLayerMasked = 3419;
constexpr int kCmdIconLayerEditable = 3420;
constexpr int kCmdIconLayerBackground = 3421;
constexpr int kCmdIconLayerCurrent = 3422;

// The first version that stores state words instead of state indexes, and
// the first that stores the paint order.
constexpr int kVersionStateWords = 413;
constexpr int kVersionPaintOrder = 415;

// A state index of older files (0 current, 1 editable, 2 background, 3
// masked) and back.
constexpr uint32_t kStateOfIndex[] = {KtLayer::kCurrent, KtLayer::kEditable, KtLayer::kBackground, KtLayer::kMasked};

// The order of the tests decides when several bits are set: masked and background together give 3,
// background and current give 2. A word with none of the three bits gives 1, editable.
int32_t StateIndex(uint32_t state)
{
    if (state & KtLayer::kMasked)
        return 3;
    if (state & KtLayer::kBackground)
        return 2;
    if (state & KtLayer::kCurrent)
        return 0;
    return 1;
}

bool IsGroup(const KtDbEntity& entity)
{
    return entity.Type() == KtDbGroup::kType;
}

// The entity lists of the drawing (the rows of the entity-list table).
template <class Visit>
void ForEachList(KtTblDrawing* drawing, Visit visit)
{
    // Without active tables, a drawing or an entity-list table nothing is visited. Rows are
    // counted from the table's base, which need not be 0.
    KtTables* tables = KtTables::Active();
    auto* lists = tables && drawing ? dynamic_cast<KtTbl_ENTLIST*>(tables->GetTablePtr(kTblIdEntityList, drawing))
                                    : nullptr;
    if (!lists)
        return;
    const int first = lists->GetBase();
    for (int row = first; row < first + lists->GetCount(); ++row)
        if (KtDbList* list = lists->GetList(row))
            visit(*list);
}

// Whether removing the entities on layer leaves nothing of the group.
bool Emptied(KtDbEntity& group, int32_t layer)
{
    // A group without a member list is not emptied, but one whose list has no entries is. Nested
    // groups are followed: with layer 3 going, a group holding one entity on layer 3 and a
    // subgroup full of layer 3 entities counts as emptied.
    KtDbList* members = group.GetEntList(0);
    if (!members)
        return false;
    for (KtDbEntity* member : members->Entities()) {
        if (member->Layer() == layer)
            continue;
        if (!IsGroup(*member) || !Emptied(*member, layer))
            return false;
    }
    return true;
}

// Looks through nested groups at any depth and stops at the first hit. DeleteOnLayer uses it to
// leave groups alone that the deletion does not touch.
bool HoldsLayer(KtDbEntity& group, int32_t layer)
{
    KtDbList* members = group.GetEntList(0);
    if (!members)
        return false;
    for (KtDbEntity* member : members->Entities())
        if (member->Layer() == layer || (IsGroup(*member) && HoldsLayer(*member, layer)))
            return true;
    return false;
}

// Deletes what of list lies on layer. flags: the entities' Delete flags.
// Inside a group that keeps members, the group's before-image stands for
// every member removed, so those go without their own records.
void DeleteOnLayer(KtDbList& list, int32_t layer, uint32_t flags)
{
    KtDbEntity* entity = list.Head();
    while (entity) {
        // The successor is fetched first, because the current entity may leave the list in this
        // pass.
        KtDbEntity* next = list.Next(entity);
        // A group on another layer goes as a whole when all its members would go, so no empty
        // group stays behind.
        if (entity->Layer() == layer || (IsGroup(*entity) && Emptied(*entity, layer))) {
            entity->Delete(flags);
        } else if (IsGroup(*entity) && HoldsLayer(*entity, layer)) {
            // The group has to be recorded before its members go, or undo would restore it without
            // them. Inside an outer group the flag is already set, and that group's record covers
            // this one.
            if (!(flags & KtDbEntity::kAddNoUndo))
                if (KtDbDrawing* dwg = entity->GetDwg())
                    dwg->UndoRecordChange(entity);
            DeleteOnLayer(*entity->GetEntList(0), layer, flags | KtDbEntity::kAddNoUndo);
            // The group stays but has lost members, so the extents of the list that holds it must
            // be worked out again.
            list.SetExtentDirty();
        }
        entity = next;
    }
}

// The record is written back only on the first use of a layer, which spares repeated writes when
// many entities share it. A group marks its own layer as well as those of its members.
void MarkLayers(KtDbEntity& entity, KtTbl_LAYER& layers)
{
    KtLayer layer;
    if (layers.GetLayer(entity.Layer(), layer) && !layer.isUsed()) {
        layer.setUsed(true);
        layers.SetLayer(entity.Layer(), layer);
    }
    if (IsGroup(entity))
        if (KtDbList* members = entity.GetEntList(0))
            for (KtDbEntity* member : members->Entities())
                MarkLayers(*member, layers);
}

} // namespace

void KtLayer::SetDescription(const char* text)
{
    // Null counts as an empty text. The text is cut by characters first and then copied within the
    // size of the fixed buffer.
    KtTblCopyText(KtTblCutChars(text ? text : "", kDescriptionChars), description, sizeof description);
}

// ---- Layers -------------------------------------------------------------------------

KtLayer* KtTbl_LAYER::Record(int handle)
{
    // Points at the table's own record, so a change made through it takes effect without SetLayer.
    // Callers test for null, as a handle may have no record.
    return static_cast<KtLayer*>(GetHandleDataPtr(handle));
}

bool KtTbl_LAYER::GetLayer(int handle, KtLayer& layer)
{
    // Only a complete record counts; a shorter one makes the call fail.
    return GetHandleData(handle, &layer, sizeof layer) == sizeof layer;
}

bool KtTbl_LAYER::SetLayer(int handle, KtLayer& layer)
{
    return SetHandleData(handle, &layer, sizeof layer) == 1;
}

bool KtTbl_LAYER::IsLayerMasked(int handle)
{
    const KtLayer* layer = Record(handle);
    return layer && (layer->state & KtLayer::kMasked);
}

bool KtTbl_LAYER::IsLayerBackground(int handle)
{
    const KtLayer* layer = Record(handle);
    return layer && (layer->state & KtLayer::kBackground);
}

// Acts only when the state has the current bit; other states answer 1 and change nothing. The
// former current layer loses its bit here, but the new one's bit is not set: the caller has to
// have stored it in the record.
int KtTbl_LAYER::Update(int handle, KtLayer::eLayerState state)
{
    if (!(state & KtLayer::kCurrent))
        return 1;
    if (m_drawing) {
        const int32_t previous = m_drawing->CurrentLayer();
        // When the layer is already the current one, its bit must stay, so the same handle is left
        // out.
        if (previous != Hv::kidNotInTable && previous != handle)
            if (KtLayer* old = Record(previous))
                old->state &= ~uint32_t(KtLayer::kCurrent);
        m_drawing->SetCurrentLayer(handle);
        // The drawing also keeps the layer's position, which differs from its handle once rows
        // have been sorted or deleted.
        m_drawing->SetLayerNumber(FindHandle(handle));
    }
    return 1;
}

int KtTbl_LAYER::AddLAY(const char* name, KtLayer* layer)
{
    if (!name || !layer)
        return Hv::kidNotInTable;
    int handle = Hv::kidNotInTable;
    // The search uses the name cut to the stored length, so an overlong name finds the row it was
    // cut to. An existing row is answered as it is, and the values passed in are ignored.
    if (Search(kStrCmpCase, KtTblCutChars(name, kTblNameChars).c_str(), &handle))
        return handle;
    handle = AddRow(name, layer, sizeof *layer);
    // The row must exist first, since Update needs its handle to make it the drawing's current
    // layer.
    if (handle != Hv::kidNotInTable)
        Update(handle, KtLayer::eLayerState(layer->state));
    return handle;
}

int KtTbl_LAYER::AddLAY(const char* name, const char* description, KtLayer::eLayerState state, int colour,
    int width, int style, int order)
{
    KtLayer layer;
    layer.state = state;
    const KtVar* var = m_drawing ? &m_drawing->Variables() : nullptr;
    // -1 asks for the value the drawing currently holds, or 0 without a drawing. With a held width
    // of 3, a width of -1 becomes 3, while a width of 0 stays 0.
    layer.colour = colour == -1 ? (var ? var->HoldColor : 0) : colour;
    layer.width = width == -1 ? (var ? var->HoldWidth : 0) : width;
    layer.style = style == -1 ? (var ? var->HoldStyle : 0) : style;
    layer.order = order;
    layer.SetDescription(description);
    return AddLAY(name, &layer);
}

int KtTbl_LAYER::MergeLAY(const char* name, KtLayer* layer)
{
    if (!name || !layer)
        return Hv::kidNotInTable;
    int handle = Hv::kidNotInTable;
    if (Search(kStrCmpCase, KtTblCutChars(name, kTblNameChars).c_str(), &handle)) {
        // An existing layer keeps its colour, width, style and order; only being current carries
        // over. Its state word is not changed here, so after a load SettleCurrent brings it into
        // line with the drawing.
        Update(handle, KtLayer::eLayerState(layer->state));
        return handle;
    }
    int style = layer->style;
    if (KtTables* tables = KtTables::Active())
        if (KtTbl* styles = tables->GetTablePtr(kTblIdStyle, nullptr)) {
            int first = 0;
            unsigned count = 0;
            styles->GetRange(&first, &count);
            // The sum is formed in 64 bits so it cannot wrap. With first 0 and count 8, style 7
            // passes, while 8 and -1 are reported and replaced by 0. Without active tables or a
            // style table the style is taken unchecked.
            if (style < first || int64_t(style) >= int64_t(first) + count) {
                char tableName[kTblTextBuffer] = "";
                tables->GetTableName(kTblIdStyle, tableName, sizeof tableName);
                CAD_MsgDispatch(kMsgInfoTip, kIdsTableValueOutOfRangeInTable, tableName);
                style = 0;
            }
        }
    return AddLAY(name, layer->description, KtLayer::eLayerState(layer->state), layer->colour, layer->width, style,
        layer->order);
}

void KtTbl_LAYER::ResetContents()
{
    // A reset table is not left empty: it gets one layer named "1", which is current at once, so
    // that entities have a layer to go to.
    ZeroContents();
    AddLAY("1", nullptr, KtLayer::kCurrent, 0, 0, 0, 0);
}

int KtTbl_LAYER::SetState(int handle, KtLayer::eLayerState state)
{
    KtLayer* layer = Record(handle);
    if (!layer)
        return 0;
    // If this layer was the drawing's current one, the drawing first has none. Update names it
    // again when the new state has the current bit; otherwise the drawing stays without a current
    // layer until another is chosen.
    if ((layer->state & KtLayer::kCurrent) && m_drawing && m_drawing->CurrentLayer() == handle)
        m_drawing->SetCurrentLayer(Hv::kidNotInTable);
    layer->state = state;
    // A layer turned on or off paints at another level, or not at all.
    if (auto* order = dynamic_cast<KtTblPaintOrder*>(m_drawing))
        order->ResetPaintOrder();
    return Update(handle, state);
}

// Leaves the table with one current layer that the drawing also knows. The first marked row wins
// and any later row still marked becomes editable. An empty table gets layer "1", and the answer
// is 0 only when that row cannot be added.
int KtTbl_LAYER::IsAnyValid()
{
    if (GetCount() == 0)
        return AddLAY("1", nullptr, KtLayer::kCurrent, 0, 0, 0, 0) == Hv::kidNotInTable ? 0 : 1;
    bool current = false;
    int last = Hv::kidNotInTable;
    for (int position = 0; position < GetCount(); ++position) {
        last = GetHandle(position);
        const KtLayer* layer = Record(last);
        if (!layer || !(layer->state & KtLayer::kCurrent))
            continue;
        if (!current) {
            current = true;
            // The first current layer is the drawing's, whatever it held.
            Update(last, KtLayer::kCurrent);
        } else {
            SetState(last, KtLayer::kEditable);
        }
    }
    // With no row marked, the last one visited, which is the bottom row, becomes current.
    // SettleCurrent takes the first row instead.
    if (!current)
        SetState(last, KtLayer::kCurrent);
    return 1;
}

void KtTbl_LAYER::Clone(KtTbl_LAYER* other)
{
    // Cloning a table from itself must stop here, because the next step would empty the source.
    if (!other || other == this)
        return;
    ZeroContents();
    if (other->GetCount() == 0 || !CopyContents(*other) || !m_drawing)
        return;
    // Copied rows bring their current bits but the drawing still has its old handle, so it is set
    // anew. If several rows are marked, the last one stands.
    for (int position = 0; position < GetCount(); ++position) {
        const int handle = GetHandle(position);
        const KtLayer* layer = Record(handle);
        if (layer && (layer->state & KtLayer::kCurrent)) {
            m_drawing->SetCurrentLayer(handle);
            m_drawing->SetLayerNumber(position);
        }
    }
}

int KtTbl_LAYER::GetComboTip(int position, char* buf, unsigned size)
{
    const int handle = GetHandle(position);
    const KtLayer* layer = Record(handle);
    if (!layer)
        return GetRowName(position, buf, size);
    char name[kTblTextBuffer] = "";
    GetHandleName(handle, name, sizeof name);
    // A layer "Walls" described as "outer" gives the tip "Walls (outer)"; without a description
    // the name stands alone.
    if (!layer->description[0])
        return KtTblCopyText(name, buf, size) ? 1 : 0;
    return KtTblCopyText(std::string(name) + " (" + layer->description + ")", buf, size) ? 1 : 0;
}

int KtTbl_LAYER::MapRowToID(int position)
{
    const KtLayer* layer = Record(GetHandle(position));
    if (!layer)
        return 0;
    // Current is tested first here, unlike in StateIndex, so a current layer shows the current
    // icon whatever other bits it has.
    if (layer->state & KtLayer::kCurrent)
        return kCmdIconLayerCurrent;
    if (layer->state & KtLayer::kMasked)
        return kCmdIconLayerMasked;
    if (layer->state & KtLayer::kBackground)
        return kCmdIconLayerBackground;
    return kCmdIconLayerEditable;
}

// The answer is 1 only for a click to the right of the icons. A click on the icons gives 0,
// whether or not it changed a state.
int KtTbl_LAYER::OnComboRowClicked(int& row, const PfPoint& point)
{
    // The icons: masked in the first 16 pixels, background in the next.
    constexpr int kIconsWidth = 32;
    constexpr int kIconWidth = 16;
    // The redraw command, which invalidates every view.
    constexpr int kCmdRedraw = 328;
    if (point.x >= kIconsWidth)
        return 1;
    int first = 0;
    unsigned count = 0;
    GetRange(&first, &count);
    if (row < first || int64_t{row} >= int64_t{first} + count)
        return 0;
    const int handle = GetHandle(row);
    KtLayer* layer = Record(handle);
    if (!layer)
        return 0;
    // The current layer can be neither masked nor put in the background, since new work goes onto
    // it. A setting chooses between a message box and a beep.
    if (layer->state & KtLayer::kCurrent) {
        if (KtIni::GetBool(kProtectLayerChanges))
            CAD_MsgDispatch(CADMSG_BOX | KtMsgButtons_Ok, static_cast<int>(kIdsYouCantChangeTheCurrentLayersState));
        else
            CAD_MsgDispatch(CADMSG_BEEP, kMsgIdLiteral, "");
        return 0;
    }
    // The exclusive or flips just the clicked bit and keeps the others: a click at x = 5 turns
    // masking on or off, one at x = 20 the background state.
    const uint32_t bit = point.x < kIconWidth ? KtLayer::kMasked : KtLayer::kBackground;
    SetState(handle, static_cast<KtLayer::eLayerState>(layer->state ^ bit));
    // The state is saved with the drawing: its document has changes now.
    if (KtDbDrawing* host = m_drawing ? m_drawing->EntityHost() : nullptr)
        host->SetDrawingModifiedFlag(true);
    if (KtApp* app = KtGetApp())
        app->CommandSend(kCmdRedraw, 5, 0, 0);
    return 0;
}

void KtTbl_LAYER::OnDeleteRow(int position)
{
    // The row must still be in the table at this point, because both its handle and its name are
    // read.
    const int32_t handle = GetHandle(position);
    if (handle == Hv::kidNotInTable || !m_drawing)
        return;
    // The entities go as one undo step named for the layer.
    char name[kTblTextBuffer] = "";
    GetHandleName(handle, name, sizeof name);
    // When the caller has opened a step already, the deletions join it, so that a single undo
    // brings everything back.
    if (!m_inOpenStep)
        m_drawing->UndoOpenStep((RegisteredName() + " " + name).c_str());
    // Flags of 0 let each deletion outside a group write its own undo record.
    ForEachList(m_drawing, [handle](KtDbList& list) { DeleteOnLayer(list, handle, 0); });
}

void KtTbl_LAYER::DeleteRow(int position)
{
    KtTblSort::DeleteRow(position);
    // If the deleted row was the current layer, its handle no longer finds a record. The drawing
    // is then cleared and IsAnyValid picks another layer, or creates "1" in an empty table.
    if (m_drawing && m_drawing->CurrentLayer() != Hv::kidNotInTable && !Record(m_drawing->CurrentLayer())) {
        m_drawing->SetCurrentLayer(Hv::kidNotInTable);
        IsAnyValid();
    }
}

void KtTbl_LAYER::DeleteRowInOpenStep(int position)
{
    // OnDeleteRow reads this flag, so it must be set before the deletion and cleared after it;
    // otherwise later deletions would open no step of their own.
    m_inOpenStep = true;
    DeleteRow(position);
    m_inOpenStep = false;
}

namespace {

// The lowest byte goes first whatever the machine's byte order: 0x01020304 is stored as 04 03 02
// 01.
void putU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        out.push_back(uint8_t(v >> (8 * k)));
}

bool getU32(const std::vector<uint8_t>& in, size_t& at, uint32_t& v)
{
    // With the position beyond the end the unsigned difference wraps to a huge number, which the
    // second test catches. On failure neither the position nor the value changes.
    if (in.size() - at < 4 || at > in.size())
        return false;
    v = 0;
    for (int k = 0; k < 4; ++k)
        v |= uint32_t(in[at + size_t(k)]) << (8 * k);
    at += 4;
    return true;
}

// A placeholder row's name: never a layer's, which are cut to 31 characters.
const std::string kPlaceholder(40, '~');

} // namespace

// The layout is three words (handles issued, current handle, row count), then for each row its
// handle, name, six values and description, with a length before each text. RestoreSnapshot reads
// exactly this order, so the two must change together.
std::vector<uint8_t> KtTbl_LAYER::Snapshot()
{
    std::vector<uint8_t> out;
    // The counter is saved as well as the rows, because the handles of deleted rows must stay used
    // up after a restore.
    putU32(out, uint32_t(HandlesIssued()));
    putU32(out, uint32_t(m_drawing ? m_drawing->CurrentLayer() : Hv::kidNotInTable));
    putU32(out, uint32_t(GetCount()));
    for (int position = 0; position < GetCount(); ++position) {
        const int handle = GetHandle(position);
        KtLayer layer;
        GetLayer(handle, layer);
        const std::string* name = HandleName(handle);
        const std::string text = name ? *name : std::string();
        putU32(out, uint32_t(handle));
        putU32(out, uint32_t(text.size()));
        out.insert(out.end(), text.begin(), text.end());
        for (uint32_t v : {layer.state, uint32_t(layer.colour), uint32_t(layer.width), uint32_t(layer.style),
                 uint32_t(layer.order), layer.usage})
            putU32(out, v);
        const size_t length = std::strlen(layer.description);
        putU32(out, uint32_t(length));
        out.insert(out.end(), layer.description, layer.description + length);
    }
    return out;
}

// Everything is read and checked first and then built in a separate table. Each false answer comes
// before Clone, so a damaged snapshot leaves this table as it was.
bool KtTbl_LAYER::RestoreSnapshot(const std::vector<uint8_t>& bytes)
{
    struct Saved {
        uint32_t handle;
        std::string name;
        KtLayer layer;
    };
    size_t at = 0;
    uint32_t issued = 0, current = 0, count = 0;
    if (!getU32(bytes, at, issued) || !getU32(bytes, at, current) || !getU32(bytes, at, count))
        return false;
    // Each row takes at least 40 bytes: a count beyond that is damage.
    if (count > bytes.size() / 40 || issued > (1u << 24))
        return false;
    std::vector<Saved> rows;
    for (uint32_t k = 0; k < count; ++k) {
        Saved row;
        uint32_t length = 0;
        // A handle at or above the counter cannot have been issued, and it would also index past
        // the end of byHandle below. The length is compared with the bytes left before the name is
        // copied.
        if (!getU32(bytes, at, row.handle) || row.handle >= issued || !getU32(bytes, at, length) ||
            length > bytes.size() - at)
            return false;
        row.name.assign(reinterpret_cast<const char*>(bytes.data() + at), length);
        at += length;
        uint32_t v[6];
        for (uint32_t& x : v)
            if (!getU32(bytes, at, x))
                return false;
        row.layer.state = v[0];
        row.layer.colour = int32_t(v[1]);
        row.layer.width = int32_t(v[2]);
        row.layer.style = int32_t(v[3]);
        row.layer.order = int32_t(v[4]);
        row.layer.usage = v[5];
        if (!getU32(bytes, at, length) || length > bytes.size() - at)
            return false;
        row.layer.SetDescription(std::string(reinterpret_cast<const char*>(bytes.data() + at), length).c_str());
        at += length;
        rows.push_back(std::move(row));
    }
    // Handles are issued in turn and never reused: a table of its own takes
    // every handle up to the counter, the rows that are gone as
    // placeholders deleted again, and this table becomes its copy.
    std::vector<const Saved*> byHandle(issued, nullptr);
    for (const Saved& row : rows) {
        // Two rows with one handle cannot both be restored, so the snapshot is refused.
        if (byHandle[row.handle])
            return false;
        byHandle[row.handle] = &row;
    }
    KtTbl_LAYER copy;
    // With 4 handles issued and rows saved for 0 and 3, the handles 1 and 2 go to placeholders.
    // Without them the last row would come out as handle 2, and its entities would lose their
    // layer.
    for (uint32_t handle = 0; handle < issued; ++handle) {
        const Saved* row = byHandle[handle];
        KtLayer placeholder;
        const int made = row ? copy.AddRow(row->name.c_str(), &row->layer, sizeof row->layer)
                             : copy.AddRow(kPlaceholder.c_str(), &placeholder, sizeof placeholder);
        if (made != int(handle))
            return false;
    }
    // The base class version is called on purpose: the layer version would go on to settle a
    // current layer. The position is looked up each time, since rows move up as others go.
    for (uint32_t handle = 0; handle < issued; ++handle)
        if (!byHandle[handle])
            copy.KtTblSort::DeleteRow(copy.FindHandle(int(handle)));
    Clone(&copy);
    // Clone has set the current layer from the state bits. The saved handle goes over it, as the
    // drawing may have had another one or none.
    if (m_drawing) {
        m_drawing->SetCurrentLayer(int32_t(current));
        m_drawing->SetLayerNumber(FindHandle(int32_t(current)));
    }
    return true;
}

// Old marks are cleared from all layers first, or a layer used by an earlier selection would be
// saved again.
void KtTbl_LAYER::MarkSelection()
{
    for (int position = 0; position < GetCount(); ++position)
        if (KtLayer* layer = Record(GetHandle(position)))
            layer->setUsed(false);
    if (m_drawing)
        m_drawing->ForEachSelected([this](KtDbEntity& entity) { MarkLayers(entity, *this); });
}

void KtTbl_LAYER::Save_CAD3D(KtSaveContext& context)
{
    const bool selection = (context.GetSaveFlags() & KtSaveContext::kSaveSelectionOnly) != 0;
    if (selection)
        MarkSelection();
    bool written = false;
    for (int position = 0; position < GetCount(); ++position) {
        const int handle = GetHandle(position);
        KtLayer layer;
        // A row whose record cannot be read in full is left out, and so is an unused layer in a
        // selection save.
        if (!GetLayer(handle, layer) || (selection && !layer.isUsed()))
            continue;
        char name[kTblTextBuffer] = "";
        GetHandleName(handle, name, sizeof name);
        context.WriteString(name);
        context.WriteString(layer.description);
        // Older versions know only one state per layer, so combined bits shrink to one index:
        // masked and background together are written as 3.
        context.WriteInt(context.GetVersion() < kVersionStateWords ? StateIndex(layer.state) : int32_t(layer.state));
        context.WriteInt(layer.colour);
        context.WriteInt(layer.width);
        context.WriteInt(layer.style);
        context.WriteInt(layer.order);
        written = true;
    }
    // The empty name closes the list. When no layer was written, nothing goes out at all.
    if (written)
        context.WriteString("");
}

int KtTbl_LAYER::Load_CAD3D(KtLoad& load)
{
    SkipTableRevision(load);
    try {
        LoadLayers(load);
    } catch (...) {
        // The layers read before the damage stay, with one current layer.
        SettleCurrent();
        throw;
    }
    // This has to wait until all rows are in, because each merged row marked current moves the
    // drawing's current layer again.
    SettleCurrent();
    return -1;
}

void KtTbl_LAYER::LoadLayers(KtLoad& load)
{
    std::string name;
    std::string text;
    while (ReadListName(load, name)) {
        KtLayer layer;
        load.ReadString(text);
        layer.SetDescription(text.c_str());
        const int32_t stored = load.ReadInt();
        // From version 413 on the state word is kept as stored, bits this
        // build does not know included: a later program's state must not
        // cost the layer and its entities. An index outside 0 to 3 of an
        // older file is an editable layer.
        if (load.Version() < kVersionStateWords)
            layer.state = stored >= 0 && stored < 4 ? kStateOfIndex[stored] : 0;
        else
            layer.state = uint32_t(stored);
        layer.colour = load.ReadInt();
        layer.width = load.ReadInt();
        layer.style = load.ReadInt();
        // Files before version 415 hold no order word, so none may be read or the next name would
        // start in the wrong place. The drawing then suggests an order from the layer's name;
        // without a drawing it is 0.
        layer.order = load.Version() >= kVersionPaintOrder ? load.ReadInt()
                      : m_drawing                          ? m_drawing->DefaultLayerOrder(name)
                                                           : 0;
        // A layer that cannot be added stops the load, since entities that refer to it would have
        // nowhere to go.
        if (MergeLAY(name.c_str(), &layer) == Hv::kidNotInTable)
            CAD_FileErrorThrow(1, -1, load.GetName().c_str(), kIdsCantLoadLayer, name.c_str());
    }
}

void KtTbl_LAYER::SettleCurrent()
{
    if (!m_drawing)
        return;
    // A handle without a record makes the first row current. If the record exists but its state is
    // not exactly current, it is reset to that, so a current layer stored as masked as well
    // becomes visible again.
    const KtLayer* current = Record(m_drawing->CurrentLayer());
    if (!current) {
        if (GetCount() > 0)
            SetState(GetHandle(0), KtLayer::kCurrent);
    } else if (current->state != KtLayer::kCurrent) {
        SetState(m_drawing->CurrentLayer(), KtLayer::kCurrent);
    }
}

// ---- Fields -------------------------------------------------------------------------

namespace {

// The handles of these fields are negative, which keeps them apart from the ones the table issues
// from 0 upwards.
struct BuiltInField {
    int handle;
    const char* name;
    KtField field;
};

// The records every drawing shares, in the order names are matched.
const BuiltInField kBuiltInFields[] = {
    {KtTbl_FIELD::kSymbolName, "SymbolName", {{KtTbl_FIELD::kString, 63, 0}, 0}},
    {KtTbl_FIELD::kSymbolDesc, "SymbolDesc", {{KtTbl_FIELD::kString, 63, 0}, 0}},
    {KtTbl_FIELD::kSymbolType, "SymbolType", {{KtTbl_FIELD::kString, 15, 0}, 0}},
    {KtTbl_FIELD::kUID, "UID", {{KtTbl_FIELD::kNumber, 12, 0}, 0}},
    {KtTbl_FIELD::kHyperlink, "Hyperlink", {{KtTbl_FIELD::kString, 255, 0}, 0}},
};

// Null means an ordinary field. The overrides below ask this first and pass everything else on to
// the base table.
const BuiltInField* FindBuiltIn(int handle)
{
    for (const BuiltInField& b : kBuiltInFields)
        if (b.handle == handle)
            return &b;
    return nullptr;
}

void MarkFieldValues(const KtDbEntity& entity, KtTbl_FIELD& fields);

void MarkFields(KtDbEntity& entity, KtTbl_FIELD& fields)
{
    MarkFieldValues(entity, fields);
    KtDbEntity* symbol = nullptr;
    // An inserted symbol's own values and those of its members count as used too, because the
    // saved insert needs their field definitions.
    if (entity.Type() == 14 && entity.GetInsertSymbol(symbol) && symbol) {
        MarkFieldValues(*symbol, fields);
        if (KtDbList* members = symbol->GetEntList(0))
            for (KtDbEntity* member : members->Entities())
                MarkFields(*member, fields);
    }
    if (IsGroup(entity))
        if (KtDbList* members = entity.GetEntList(0))
            for (KtDbEntity* member : members->Entities())
                MarkFields(*member, fields);
}

void MarkFieldValues(const KtDbEntity& entity, KtTbl_FIELD& fields)
{
    for (const KtDbFieldItem& item : entity.Fields().values) {
        if (item.id < 0)
            continue; // built-in fields have no record of this drawing
        KtField field;
        if (fields.GetHandleData(item.id, &field, sizeof field) == sizeof field) {
            // Only the used bit is added to a copy of the record and written back, so the other
            // bits of the value survive.
            field.value |= int32_t(KtTbl_FIELD::kUsed);
            fields.SetHandleData(item.id, &field, sizeof field);
        }
    }
}

} // namespace

const KtField* KtTbl_FIELD::BuiltIn(int handle)
{
    const BuiltInField* b = FindBuiltIn(handle);
    return b ? &b->field : nullptr;
}

const char* KtTbl_FIELD::BuiltInName(int handle)
{
    const BuiltInField* b = FindBuiltIn(handle);
    return b ? b->name : nullptr;
}

// Negative handles give null and the base class is asked directly, so the shared built-in records
// cannot be reached for writing this way.
KtField* KtTbl_FIELD::Record(int handle)
{
    return handle >= 0 ? static_cast<KtField*>(KtTblSort::GetHandleDataPtr(handle)) : nullptr;
}

// Matches by its own rules whatever flags are passed. The handle pointer may be null when only
// existence matters, and it is left untouched when nothing matches.
int KtTbl_FIELD::SearchBuiltIn(unsigned /*flags*/, const char* name, int* handle)
{
    for (const BuiltInField& b : kBuiltInFields) {
        if (CAD_StrMatchKeyword(kStrCmpMacroCase | kGramKeyExact, name, b.name)) {
            if (handle)
                *handle = b.handle;
            return 1;
        }
    }
    return 0;
}

// A built-in handle passed as a position comes back unchanged, so code that works by position can
// handle these fields too.
int KtTbl_FIELD::GetHandle(int position)
{
    if (FindBuiltIn(position))
        return position;
    return KtTblSort::GetHandle(position);
}

unsigned KtTbl_FIELD::GetHandleData(int handle, void* buf, unsigned size)
{
    if (const KtField* b = BuiltIn(handle)) {
        if (!buf)
            return 0;
        // A buffer smaller than the record gets its leading bytes, and the count tells the caller
        // that the copy is partial.
        const unsigned n = size < sizeof *b ? size : unsigned(sizeof *b);
        std::memcpy(buf, b, n);
        return n;
    }
    return KtTblSort::GetHandleData(handle, buf, size);
}

void* KtTbl_FIELD::GetHandleDataPtr(int handle)
{
    // The built-in records are shared by every drawing: nobody writes them
    // through a pointer, so a copy per call would be no safer than this one.
    if (const KtField* b = BuiltIn(handle))
        return const_cast<KtField*>(b);
    return KtTblSort::GetHandleDataPtr(handle);
}

int KtTbl_FIELD::GetHandleName(int handle, char* buf, unsigned size)
{
    if (const char* name = BuiltInName(handle))
        return KtTblCopyText(name, buf, size) ? 1 : 0;
    return KtTblSort::GetHandleName(handle, buf, size);
}

int KtTbl_FIELD::GetRowName(int position, char* buf, unsigned size)
{
    if (const char* name = BuiltInName(position))
        return KtTblCopyText(name, buf, size) ? 1 : 0;
    return KtTblSort::GetRowName(position, buf, size);
}

int KtTbl_FIELD::AddFLD(const char* name, KtField* field)
{
    if (!name || !field)
        return Hv::kidNotInTable;
    const std::string cut = KtTblCutChars(name, kTblNameChars);
    // Unlike AddLAY, an existing name is refused here, built or stored; MergeFLD is the way to
    // accept one. A name that is empty after the cut is refused as well.
    if (cut.empty() || Search(kStrCmpCase, cut.c_str(), nullptr))
        return Hv::kidNotInTable;
    return AddRow(cut.c_str(), field, sizeof *field);
}

int KtTbl_FIELD::MergeFLD(const char* name, KtField* field)
{
    if (!name || !field)
        return Hv::kidNotInTable;
    int handle = Hv::kidNotInTable;
    if (!Search(kStrCmpCase, KtTblCutChars(name, kTblNameChars).c_str(), &handle))
        return AddFLD(name, field);
    KtField* record = Record(handle);
    if (!record)
        return handle; // a built-in field: shared by every drawing, never changed
    // An existing field only ever widens, so values already stored still fit. An undefined field
    // takes the whole new type; a string of 20 merged with one of 63 becomes 63; a number of 8 and
    // 2 merged with 6 and 4 becomes 8 and 4. A string merged with a number stays as it is.
    const uint8_t type = record->type[0];
    if (type == kUndefined) {
        record->type[0] = field->type[0];
        record->type[1] = field->type[1];
        record->type[2] = field->type[2];
    } else if (type == kString) {
        if (field->type[0] == kString && field->type[1] > record->type[1])
            record->type[1] = field->type[1];
    } else if (field->type[0] == kNumber) {
        if (field->type[1] > record->type[1])
            record->type[1] = field->type[1];
        if (field->type[2] > record->type[2])
            record->type[2] = field->type[2];
    }
    return handle;
}

void KtTbl_FIELD::OnDeleteRow(int position)
{
    const int handle = GetHandle(position);
    // Entities hold values under this handle, so these are removed along with the field.
    if (handle != Hv::kidNotInTable && m_drawing)
        m_drawing->RemoveFieldValues(handle);
}

void KtTbl_FIELD::MarkSelection()
{
    // The base class lookup is used so that a position is taken as a plain row number and never as
    // a built-in handle.
    for (int position = 0; position < GetCount(); ++position)
        if (KtField* field = Record(KtTblSort::GetHandle(position)))
            field->value &= ~int32_t(kUsed);
    if (m_drawing)
        m_drawing->ForEachSelected([this](KtDbEntity& entity) { MarkFields(entity, *this); });
}

void KtTbl_FIELD::Save_CAD3D(KtSaveContext& context)
{
    const bool selection = (context.GetSaveFlags() & KtSaveContext::kSaveSelectionOnly) != 0;
    if (selection)
        MarkSelection();
    bool written = false;
    for (int position = 0; position < GetCount(); ++position) {
        const int handle = KtTblSort::GetHandle(position);
        const KtField* field = Record(handle);
        if (!field || (selection && !(uint32_t(field->value) & kUsed)))
            continue;
        char name[kTblTextBuffer] = "";
        KtTblSort::GetHandleName(handle, name, sizeof name);
        // An empty name would be read as the end of the list and cut off the fields after it.
        if (!name[0])
            continue;
        context.WriteString(name);
        context.WriteByte(field->type[0]);
        context.WriteByte(field->type[1]);
        context.WriteByte(field->type[2]);
        context.WriteUInt(uint32_t(field->value));
        written = true;
    }
    if (written)
        context.WriteString("");
}

int KtTbl_FIELD::Load_CAD3D(KtLoad& load)
{
    SkipTableRevision(load);
    std::string name;
    while (ReadListName(load, name)) {
        KtField field;
        field.type[0] = load.ReadByte();
        field.type[1] = load.ReadByte();
        field.type[2] = load.ReadByte();
        field.value = int32_t(load.ReadUInt());
        // A name already present is merged and passes. One that is empty after the cut, or that
        // the table refuses, ends the load with an error.
        if (MergeFLD(name.c_str(), &field) == Hv::kidNotInTable)
            CAD_FileErrorThrow(1, -1, load.GetName().c_str(), kIdsInvalidFieldName, name.c_str());
    }
    return -1;
}

int KtTbl_LAYER::DrawComboIcon(PfDrawTarget& target, int position, tagRECT& cell, KtTblDrawItem* /*item*/,
    unsigned /*mode*/)
{
    const KtLayer* layer = Record(GetHandle(position));
    if (!layer)
        return 0;
    // Both icons are painted on the window colour whether the row is
    // selected or not: their states stay readable.
    KtTblFillRect(target, cell, KtGetSysColor(kSysColorWindow));
    // The two pictures stand 16 pixels apart to match the click zones of OnComboRowClicked, so a
    // change of width has to be made in both places.
    KtTblPaintComboArt(target, (layer->state & KtLayer::kMasked) ? kComboArtMasked : kComboArtShown, cell.left,
        cell.top);
    KtTblPaintComboArt(target, (layer->state & KtLayer::kBackground) ? kComboArtBackground : kComboArtFront,
        cell.left + 16, cell.top);
    return 1;
}
