/*
 * Edits and gathers the database fields of entities through a bounded buffer of key and text
 * entries. An edit reads an entity's record into a KtFieldBuffer, changes that copy by key and
 * writes it back when the operation succeeded, erasing and redrawing the entity where its fields
 * are shown. Gathering appends the entries that the drawing's flags ask for and, for an insert,
 * those of the symbol it places. The count lives in the public record and the storage in m_items,
 * so the code here keeps the count within the capacity and values pointing at m_items.
 */
#include "core/fields/CAD_DBFields.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/document/KtDwg.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbSymbol.h"
#include "core/document/KtDwgEntityHost.h"
#include "core/entities/KtWalkDrawing.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblText.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppContext.h"
#include "core/util/KtStatus.h"
#include "resources/kt2/Kt2StringIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The range of the MaxFields setting.
constexpr std::uint32_t kMinFields = 60;
// Also caps the capacity of every KtFieldBuffer, whatever the caller asks for; the lower bound
// applies to the setting alone, so a buffer for a symbol may be smaller.
constexpr std::uint32_t kMostFields = 256;
// The status-pane information text.
constexpr std::uint32_t kMsgStatusText = 0x0500;

// Cuts by characters first and then bounds the copy by the item's size in bytes. A null text is
// stored as an empty one.
void copyText(KtDbFieldExchangeItem& item, const char* text)
{
    KtTblCopyText(KtTblCutChars(text ? text : "", kDBFieldTextChars), item.text, sizeof item.text);
}

bool hasKey(const KtFieldBuffer& record, std::int32_t key) { return record.Find(key) != nullptr; }

// Appends an entry while the record has room.
void append(KtFieldBuffer& record, std::int32_t key, const std::string& text)
{
    if (record.record.count >= record.Capacity())
        return;
    // The slot may still hold what a deletion left behind the count, so it is reset before it is
    // filled.
    KtDbFieldExchangeItem& item = record.Item(record.record.count++);
    item = KtDbFieldExchangeItem{};
    item.id = key;
    copyText(item, text.c_str());
}

// Answers null for no drawing and also for a host that isn't a KtWalkDrawing, so callers have to
// expect null even with a drawing.
KtWalkDrawing* walkOf(KtDwg* drawing)
{
    return drawing ? dynamic_cast<KtWalkDrawing*>(drawing->EntityHost()) : nullptr;
}

} // namespace

// ---- The record ------------------------------------------------------------------------

std::uint32_t KtFieldBuffer::MaxFieldsNow()
{
    // A negative setting is taken as 0 before the cast, since it would otherwise become a huge
    // unsigned number and clamp to the top. So -5 gives 60, 100 stays 100 and 1000 gives 256.
    const std::int32_t setting = KtIni::GetIndex(kMaxFields);
    return std::clamp<std::uint32_t>(setting < 0 ? 0u : std::uint32_t(setting), kMinFields, kMostFields);
}

KtFieldBuffer::KtFieldBuffer() : KtFieldBuffer(MaxFieldsNow()) {}

KtFieldBuffer::KtFieldBuffer(std::uint32_t capacity) : m_items(std::min(capacity, kMostFields))
{
    record.values = m_items.data();
    record.count = 0;
}

void KtFieldBuffer::Read(const KtDbEntity& entity)
{
    // The count goes in as the room available and comes back as the entity's own count. With room
    // for 60 and an entity of 80 fields it is cut back to 60, so later loops stay inside m_items.
    record.count = Capacity();
    entity.GetFields(record);
    // The entity answers its own count, which may be more than the buffer
    // took.
    record.count = std::min(record.count, Capacity());
    record.values = m_items.data();
}

// Answers the first entry of that key, or null. The pointer leads into the buffer, so a later
// deletion or Read can change what it shows.
const KtDbFieldExchangeItem* KtFieldBuffer::Find(std::int32_t key) const
{
    for (std::uint32_t i = 0; i < record.count; ++i)
        if (m_items[i].id == key)
            return &m_items[i];
    return nullptr;
}

std::string KtFieldBuffer::Text(std::uint32_t i) const
{
    const KtDbFieldExchangeItem& item = m_items[i];
    // The length is bounded by the array, so a text that fills it without a terminating zero is
    // still read correctly.
    return std::string(item.text, strnlen(item.text, sizeof item.text));
}

// ---- Assign, delete, show, hide ----------------------------------------------------------

int CAD_DBAssignField(KtDwg* /*drawing*/, KtFieldBuffer& record, std::int32_t key, const char* text, bool report)
{
    // An existing key is looked for before the room is checked, so a full record still takes a new
    // text for a field it has. Only a new key can fail, and report decides whether that shows the
    // error box.
    for (std::uint32_t i = 0; i < record.Count(); ++i) {
        if (record.Item(i).id == key) {
            copyText(record.Item(i), text);
            return 1;
        }
    }
    if (record.Count() >= record.Capacity()) {
        if (report)
            CAD_MsgDispatch(kMsgErrorBox, int(kIdsMaximumNumberOfDatabaseFieldsPerEntity), unsigned(record.Capacity()));
        return 0;
    }
    KtDbFieldExchangeItem& item = record.Item(record.record.count++);
    item = KtDbFieldExchangeItem{};
    item.id = key;
    copyText(item, text);
    return 1;
}

// Removes the first entry of the key and moves the later ones down, which keeps their order:
// deleting 8 from 7, 8, 9 leaves 7, 9. A key that isn't there also answers 1, so callers can't
// tell the two cases apart.
int CAD_DBDeleteField(KtFieldBuffer& record, std::int32_t key)
{
    for (std::uint32_t i = 0; i < record.Count(); ++i) {
        if (record.Item(i).id != key)
            continue;
        for (std::uint32_t j = i + 1; j < record.Count(); ++j)
            record.Item(j - 1) = record.Item(j);
        --record.record.count;
        return 1;
    }
    return 1;
}

// Changes the flag in the buffer only; the entity follows when the record is written back. A null
// record is accepted and answers 1.
int CAD_DBShowFields(KtFieldBuffer* record)
{
    if (record)
        record->record.dbFlag |= kDBShowFields;
    return 1;
}

int CAD_DBHideFields(KtFieldBuffer* record)
{
    if (record)
        record->record.dbFlag &= ~kDBShowFields;
    return 1;
}

// ---- Automatic fields --------------------------------------------------------------------

int CAD_DBGetEntityFields(KtDwg* drawing, const KtDbEntity& entity, KtFieldBuffer& record)
{
    const std::uint32_t flags = drawing ? std::uint32_t(drawing->Variables().DBAutoFields) : 0u;
    return CAD_DBGetEntityFields(flags, entity, record);
}

// Appends to what the record already holds, and entries that find no room are dropped silently. An
// insert with flags of 0 answers kDBGathered, while another entity answers kDBNothingToGather.
// When the symbol can't be read, the UID and hyperlink entries appended before stay in the record.
int CAD_DBGetEntityFields(std::uint32_t flags, const KtDbEntity& entity, KtFieldBuffer& record)
{
    const bool insert = entity.Type() == KtDbInsert::kType;
    if (flags == 0 && !insert)
        return kDBNothingToGather;
    if (flags & kDBAutoUID)
        append(record, KtTbl_FIELD::kUID, std::to_string(record.record.uid));
    if (flags & kDBAutoHyperlink)
        append(record, KtTbl_FIELD::kHyperlink, record.record.hyperlink);
    if (!insert)
        return kDBGathered;

    // Looked up on first need and kept, so flags that ask for both names and fields resolve the
    // insert once, and flags that ask for neither don't resolve it at all.
    const KtDbSymbol* symbol = nullptr;
    auto readSymbol = [&]() {
        if (symbol)
            return true;
        KtDbEntity* placed = nullptr;
        if (CAD_EntGetInsertSymbol(&entity, &placed) != KT_STATUS_OK || !placed)
            return false;
        symbol = dynamic_cast<const KtDbSymbol*>(placed);
        return symbol != nullptr;
    };
    if (flags & (kDBAutoSymbolName | kDBAutoSymbolType | kDBAutoSymbolDesc)) {
        if (!readSymbol())
            return kDBGatherFailed;
        if (flags & kDBAutoSymbolName)
            append(record, KtTbl_FIELD::kSymbolName, symbol->Name());
        if (flags & kDBAutoSymbolType)
            append(record, KtTbl_FIELD::kSymbolType, symbol->SymbolType());
        if (flags & kDBAutoSymbolDesc)
            append(record, KtTbl_FIELD::kSymbolDesc, symbol->SymbolDescription());
    }
    if (flags & kDBAutoSymbolFields) {
        if (!readSymbol())
            return kDBGatherFailed;
        // The definition's fields in a buffer of their own count: an
        // insert's own value of a field hides the definition's.
        KtFieldBuffer own(std::max<std::uint32_t>(symbol->GetFieldCount(), 1));
        own.Read(*symbol);
        // The key check also sees entries appended earlier in this loop, so of two definition
        // fields with the same key the first one stays.
        for (std::uint32_t i = 0; i < own.Count() && record.Count() < record.Capacity(); ++i)
            if (!hasKey(record, own.Item(i).id))
                append(record, own.Item(i).id, own.Text(i));
    }
    return kDBGathered;
}

// Each buffer that isn't null must have room for 32 bytes; a null one skips its column.
int CAD_SymbolColumnNames(char* name, char* type, char* desc, char* uid, char* hyperlink)
{
    constexpr std::size_t kBuffer = 32;
    const struct {
        char* buffer;
        int handle;
    } names[] = {{name, KtTbl_FIELD::kSymbolName}, {type, KtTbl_FIELD::kSymbolType},
                 {desc, KtTbl_FIELD::kSymbolDesc}, {uid, KtTbl_FIELD::kUID}, {hyperlink, KtTbl_FIELD::kHyperlink}};
    for (const auto& n : names)
        if (n.buffer)
            KtTblCopyText(KtTbl_FIELD::BuiltInName(n.handle), n.buffer, kBuffer);
    return 1;
}

// ---- Operations ---------------------------------------------------------------------------

int CAD_DBFieldOperation(KtDwg* drawing, KtFieldBuffer& record, int operation, std::int32_t key, const char* text,
                         bool report)
{
    if (KtWalkDrawing* walk = walkOf(drawing))
        walk->SetDrawingModifiedFlag(true);
    switch (operation) {
    case kDBFieldAssign: return CAD_DBAssignField(drawing, record, key, text, report);
    case kDBFieldDelete: return CAD_DBDeleteField(record, key);
    case kDBFieldShow: return CAD_DBShowFields(&record);
    case kDBFieldHide: return CAD_DBHideFields(&record);
    default: CAD_MsgDispatch(kMsgErrorBox, int(kIdsBadDatabaseOperation)); return 0;
    }
}

int CAD_DBApplyFieldOperation(KtDwg* drawing, KtDbEntity* entity, int operation, std::int32_t key,
                              const char* text, bool report)
{
    if (!entity)
        return 0;
    KtFieldBuffer record;
    record.Read(*entity);
    const bool shownBefore = (record.record.dbFlag & kDBShowFields) != 0;
    // Erased before the fields change, while the entity still has the record it was drawn with.
    if (shownBefore)
        entity->Erase();
    const int done = CAD_DBFieldOperation(drawing, record, operation, key, text, report);
    // A failed operation leaves the entity's record as it was.
    if (done)
        CAD_EntSetFields(walkOf(drawing), entity, &record.record);
    // The flag covers fields now shown, including a failed operation on an entity that was erased
    // above. Hiding clears the flag, so the second test brings the erased entity back without its
    // fields.
    if ((record.record.dbFlag & kDBShowFields) || (shownBefore && operation == kDBFieldHide))
        entity->RenderAllPanes(0);
    return done;
}

int CAD_DBApplyFieldOperationToAll(KtDwg* drawing, const std::vector<KtDbEntity*>& entities, int commandId,
                                   int operation, std::int32_t key, const char* text)
{
    if (entities.empty())
        return 0;
    if (drawing)
        drawing->UndoOpen(commandId);
    int changed = 0;
    unsigned kept = 0;
    for (KtDbEntity* entity : entities) {
        // Reporting is off for the single entity, so a long selection gives one message after the
        // loop instead of a box for each refusal. A null entity counts as kept too.
        if (CAD_DBApplyFieldOperation(drawing, entity, operation, key, text, false))
            ++changed;
        else
            ++kept;
    }
    if (kept) {
        CAD_MsgDispatch(kMsgErrorBox, int(kIdsMaximumNumberOfDatabaseFieldsPerEntity),
                        unsigned(KtFieldBuffer::MaxFieldsNow()));
        // Hides the parameter of the same name inside this block; the field text is no longer
        // needed once the loop is done.
        char text[256] = "";
        CAD_MsgFormat(text, sizeof text, Kt2_Module(), kKt2IdsFieldsKeptOld, kept);
        CAD_MsgDispatchText(kMsgStatusText, text);
    }
    return changed;
}
