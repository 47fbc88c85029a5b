// The drawing's undo and redo journal: opening and closing groups, the
// records entities report, replaying a group backwards in effect (undo,
// redo) and rolling the open group back to a position.
#include "core/document/KtUndo.h"

#include <iterator>
#include <list>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/tables/KtTblLayer.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/tables/KtTblEntList.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppCommands.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr int kNoCommand = static_cast<int>(0x80000000u);
constexpr unsigned kGroupNameBytes = 32; // 31 characters and a terminator
constexpr int kTipText = 3;
constexpr int kNameText = 0;
constexpr std::uint32_t kReplayAddFlags = KtDbEntity::kAddNoUndo | KtDbEntity::kAddAtFront;
constexpr int kDefaultDepth = 16;

std::string CommandText(int id, int kind)
{
    char text[kGroupNameBytes] = "";
    KtAppCommands* commands = KtGetAppCommands();
    if (!commands || !commands->GetCommandString(id, kind, text, sizeof text, nullptr, 0))
        return {};
    return text;
}

std::string MessageText(unsigned id)
{
    char text[256] = "";
    CAD_MsgLoadString(nullptr, id, text, sizeof text);
    return text;
}

KtUndoJournal& Journal(std::unique_ptr<KtUndoJournal>& journal)
{
    if (!journal)
        journal = std::make_unique<KtUndoJournal>();
    return *journal;
}

// A writer for the drawing over a group log, in the format a replay reads.
std::unique_ptr<KtSaveContext> GroupWriter(KtDwg& dwg, KtChainFile& file)
{
    auto writer = std::make_unique<KtSaveContext>(dwg.EntityHost(), &file, 0);
    writer->SetVersion(HvArchive::kVersion415);
    return writer;
}

void ReaderForGroup(KtLoad& load)
{
    load.SetVersion(HvArchive::kVersion415);
    load.SetTableRevision(0);
}

// The entities a drawing holds, nested members included, by UID: built once
// per replay and kept up to date by it, so that no record walks the drawing.
class EntityIndex {
public:
    explicit EntityIndex(KtDwg& dwg)
    {
        KtTbl_ENTLIST* lists = dwg.GetEntListPtr();
        for (int row = 0; lists && row < lists->GetCount(); ++row)
            if (KtDbList* list = lists->GetList(row))
                for (KtDbEntity* entity : list->Entities())
                    Add(entity);
    }

    KtDbEntity* Find(std::uint32_t uid) const
    {
        auto it = m_byUid.find(uid);
        return it == m_byUid.end() ? nullptr : it->second;
    }
    // Gives the entity, and what is nested in it, a fresh UID wherever it
    // has none or one that another entity (or an earlier part of itself)
    // holds, so that undo never confuses the two.
    void Renumber(KtDbEntity& entity, KtDbDrawing& dwg) const
    {
        std::unordered_set<std::uint32_t> own;
        Visit(&entity, [&](KtDbEntity* e) {
            const std::uint32_t uid = e->GetUID();
            if (uid != 0 && !m_byUid.count(uid) && own.insert(uid).second)
                return;
            std::uint32_t fresh = dwg.DBLastUID();
            do
                ++fresh;
            while (fresh == 0 || m_byUid.count(fresh) || own.count(fresh));
            dwg.SetDBLastUID(fresh);
            e->SetUID(fresh);
            own.insert(fresh);
        });
    }

    // The entity and everything nested in it; the first holder of a UID
    // stays the one found.
    void Add(KtDbEntity* entity)
    {
        Visit(entity, [this](KtDbEntity* e) { m_byUid.emplace(e->GetUID(), e); });
    }
    // Before the entity goes: it and its members are no longer found.
    void Remove(KtDbEntity* entity)
    {
        Visit(entity, [this](KtDbEntity* e) {
            auto it = m_byUid.find(e->GetUID());
            if (it != m_byUid.end() && it->second == e)
                m_byUid.erase(it);
        });
    }

private:
    // Depth first without recursion: groups may nest as deep as a file says.
    template <class F>
    static void Visit(KtDbEntity* root, F&& visit)
    {
        std::vector<KtDbEntity*> pending{root};
        while (!pending.empty()) {
            KtDbEntity* e = pending.back();
            pending.pop_back();
            visit(e);
            if (KtDbList* members = e->GetEntList(0))
                for (KtDbEntity* member : members->Entities())
                    pending.push_back(member);
        }
    }

    std::unordered_map<std::uint32_t, KtDbEntity*> m_byUid;
};

// The entity's body as Save_CAD3D writes it for this drawing.
std::vector<std::uint8_t> BodyBytes(KtDwg& dwg, KtDbEntity& entity)
{
    KtMemFile file;
    {
        KtSaveContext writer(dwg.EntityHost(), &file, 0);
        writer.SetVersion(HvArchive::kVersion415);
        entity.Save_CAD3D(writer);
        writer.Flush();
    }
    return file.TakeData();
}

// The drawing variables as the native file's variables stream writes them.
std::vector<std::uint8_t> VariableBytes(KtDwg& dwg)
{
    KtMemFile file;
    {
        KtSaveContext writer(dwg.EntityHost(), &file, 0);
        writer.SetVersion(HvArchive::kVersion415);
        dwg.Variables().Save_CAD3D(writer, &dwg);
        writer.Flush();
    }
    return file.TakeData();
}

void WriteVariables(KtSaveContext& writer, const std::vector<std::uint8_t>& body)
{
    writer.WriteInt(kUndoRecordVariables);
    writer.WriteUInt(static_cast<std::uint32_t>(body.size()));
    writer.WriteBytes(body.data(), body.size());
}

void WriteLayers(KtSaveContext& writer, const std::vector<std::uint8_t>& body)
{
    writer.WriteInt(kUndoRecordLayers);
    writer.WriteUInt(static_cast<std::uint32_t>(body.size()));
    writer.WriteBytes(body.data(), body.size());
}

KtTbl_LAYER* LayerTable(KtDwg& dwg)
{
    return dynamic_cast<KtTbl_LAYER*>(dwg.GetLayerPtr());
}

void WriteChanged(KtSaveContext& writer, std::uint32_t uid, const std::vector<std::uint8_t>& body)
{
    writer.WriteInt(kUndoRecordChanged);
    writer.WriteUInt(uid);
    writer.WriteUInt(0);
    writer.WriteUInt(static_cast<std::uint32_t>(body.size()));
    writer.WriteBytes(body.data(), body.size());
}

// Recording stays off while a replay changes the drawing: the replay
// writes its inverse records itself, and nothing it does may clear the
// redo steps or record into the open group.
class SuspendRecording {
public:
    explicit SuspendRecording(std::uint32_t& flags) : m_flags(flags), m_was(flags & kDwgUndoSuspended)
    {
        m_flags |= kDwgUndoSuspended;
    }
    ~SuspendRecording()
    {
        if (!m_was)
            m_flags &= ~kDwgUndoSuspended;
    }
    SuspendRecording(const SuspendRecording&) = delete;
    SuspendRecording& operator=(const SuspendRecording&) = delete;

private:
    std::uint32_t& m_flags;
    std::uint32_t m_was;
};

} // namespace

bool KtUndoJournal::OpenGroupHasData()
{
    if (!writer || !file)
        return false;
    writer->Flush();
    return file->GetLength() > 0;
}

// ---- The records ---------------------------------------------------------------------------

int KtDwg::RecordAdd(KtDbEntity* entity, KtSaveContext* writer)
{
    writer->WriteInt(kUndoRecordAdded);
    writer->WriteUInt(entity->GetUID());
    // The slot once held the object's address; a file never gets one.
    writer->WriteUInt(0);
    return 1;
}

int KtDwg::RecordChange(KtDbEntity* entity, KtSaveContext* writer)
{
    writer->WriteInt(kUndoRecordChanged);
    writer->WriteUInt(entity->GetUID());
    writer->WriteUInt(0);
    std::uint64_t length = writer->BeginLength();
    entity->Save_CAD3D(*writer);
    writer->EndLength(length);
    return 1;
}

int KtDwg::RecordDelete(KtDbEntity* entity, KtSaveContext* writer)
{
    // Where it stands, so that undo puts it back there: the drawing order
    // decides which fill covers which.
    const KtDbList* list = entity->GetList();
    const KtDbEntity* previous = list ? list->Prev(entity) : nullptr;
    const KtDbEntity* next = list ? list->Next(entity) : nullptr;
    writer->WriteInt(kUndoRecordDeletedAt);
    writer->WriteUInt(previous ? previous->GetUID() : 0);
    writer->WriteUInt(next ? next->GetUID() : 0);
    entity->WriteEntity(*writer);
    return 1;
}

// ---- Groups --------------------------------------------------------------------------------

const std::string& KtDwg::UndoName() const
{
    static const std::string none;
    return m_undo ? m_undo->name : none;
}

namespace {

std::vector<std::string> EntryNames(const KtUndoEntryList& list)
{
    std::vector<std::string> names;
    names.reserve(list.size());
    for (const std::unique_ptr<KtUndoEntry>& entry : list)
        names.push_back(entry->name);
    return names;
}

} // namespace

std::vector<std::string> KtDwg::UndoNames() const
{
    return m_undo ? EntryNames(m_undo->undo) : std::vector<std::string>{};
}

std::vector<std::string> KtDwg::RedoNames() const
{
    return m_undo ? EntryNames(m_undo->redo) : std::vector<std::string>{};
}

int KtDwg::UndoClear()
{
    KtUndoJournal& j = Journal(m_undo);
    RedoClear();
    j.recorded.clear();
    j.variablesRecorded = false;
    j.undo.clear();
    j.writer.reset();
    j.file.reset();
    j.name.clear();
    // A drawing that goes keeps no group.
    if (!(m_flags & kDwgDestroying)) {
        j.file = std::make_unique<KtChainFile>(kUndoBlockSize);
        j.writer = GroupWriter(*this, *j.file);
    }
    return 1;
}

int KtDwg::UndoOpen(const char* name)
{
    KtUndoJournal& j = Journal(m_undo);
    const bool wasEmpty = j.undo.empty();
    if (j.writer) {
        if (j.OpenGroupHasData()) {
            j.writer->WriteInt(kUndoRecordEnd);
            j.writer->Flush();
            j.writer.reset();
            auto entry = std::make_unique<KtUndoEntry>();
            entry->file = std::move(j.file);
            entry->name = j.name;
            j.undo.push_front(std::move(entry));
            j.file = std::make_unique<KtChainFile>(kUndoBlockSize);
        }
        // A group without records keeps its file for the next one.
        j.writer.reset();
    }
    if (!j.file)
        j.file = std::make_unique<KtChainFile>(kUndoBlockSize);
    j.writer = GroupWriter(*this, *j.file);
    j.name = name ? name : "";
    j.recorded.clear();
    j.variablesRecorded = false;
    j.layersRecorded = false;
    if (wasEmpty)
        KtDwgGetHost().UpdateBarsState();
    return 1;
}

int KtDwg::UndoOpen(int commandId)
{
    std::string name;
    if (commandId != kNoCommand)
        name = CommandText(commandId, kTipText);
    if (name.empty())
        name = MessageText(kIdsUndefined9381);
    return UndoOpen(name.c_str());
}

int KtDwg::UndoIsValid()
{
    if (!m_undo)
        return 0;
    return static_cast<int>(m_undo->undo.size()) + (m_undo->OpenGroupHasData() ? 1 : 0);
}

int KtDwg::RedoIsValid()
{
    return m_undo ? static_cast<int>(m_undo->redo.size()) : 0;
}

int KtDwg::RedoClear()
{
    if (m_undo && !m_undo->redo.empty()) {
        m_undo->redo.clear();
        KtDwgGetHost().UpdateBarsState();
    }
    return 1;
}

// ---- Recording -----------------------------------------------------------------------------

namespace {

enum class RecordKind { Add, Change, Delete };

int RecordInOpenGroup(KtDwg& dwg, KtUndoJournal& j, KtDbEntity* entity, RecordKind kind)
{
    dwg.RedoClear();
    const int depth = KtIni::GetIndex(kUndoStackDepth);
    const auto limit = static_cast<std::size_t>(depth > 0 ? depth : kDefaultDepth);
    if (j.undo.size() > limit)
        j.undo.pop_back(); // one per call
    if (!j.writer || !entity)
        return 1;
    if (!j.recorded.insert(entity->GetUID()).second)
        return 1;
    switch (kind) {
    case RecordKind::Add: return dwg.RecordAdd(entity, j.writer.get());
    case RecordKind::Change: return dwg.RecordChange(entity, j.writer.get());
    case RecordKind::Delete: return dwg.RecordDelete(entity, j.writer.get());
    }
    return 1;
}

} // namespace

int KtDwg::UndoRecordAdd(KtDbEntity* entity)
{
    if (m_flags & kDwgUndoSuspended)
        return 1;
    return RecordInOpenGroup(*this, Journal(m_undo), entity, RecordKind::Add);
}

int KtDwg::UndoRecordChange(KtDbEntity* entity)
{
    if (m_flags & kDwgUndoSuspended)
        return 1;
    return RecordInOpenGroup(*this, Journal(m_undo), entity, RecordKind::Change);
}

int KtDwg::UndoRecordDelete(KtDbEntity* entity)
{
    if (m_flags & kDwgUndoSuspended)
        return 1;
    return RecordInOpenGroup(*this, Journal(m_undo), entity, RecordKind::Delete);
}

int KtDwg::UndoRecordVariables()
{
    if (m_flags & kDwgUndoSuspended)
        return 1;
    KtUndoJournal& j = Journal(m_undo);
    RedoClear();
    if (!j.writer || j.variablesRecorded)
        return 1;
    j.variablesRecorded = true;
    WriteVariables(*j.writer, VariableBytes(*this));
    return 1;
}

int KtDwg::UndoRecordLayerTable()
{
    if (m_flags & kDwgUndoSuspended)
        return 1;
    KtUndoJournal& j = Journal(m_undo);
    KtTbl_LAYER* layers = LayerTable(*this);
    RedoClear();
    if (!j.writer || j.layersRecorded || !layers)
        return 1;
    j.layersRecorded = true;
    WriteLayers(*j.writer, layers->Snapshot());
    return 1;
}

// ---- Replaying -----------------------------------------------------------------------------

namespace {

// A deleted entity read back from its record, waiting for its place: the
// UIDs of the entities that stood before and after it in its list when it
// went (0 at an end of the list, and for a record that does not say).
struct Restored {
    std::unique_ptr<KtDbEntity> entity;
    std::uint32_t previous = 0;
    std::uint32_t next = 0;
};

// The order one list of the drawing is to have once the restored entities
// stand in it, built up while they are placed and then given to the list.
class ListOrder {
public:
    // The list as it is, without the entity just added to it.
    ListOrder(const KtDbList& list, const KtDbEntity* leaving)
    {
        for (KtDbEntity* e : list.Entities())
            if (e != leaving)
                m_at.emplace(e, m_order.insert(m_order.end(), e));
    }

    // Right after previous when that stands here, else right before next,
    // else at the front.
    void Place(KtDbEntity* entity, const KtDbEntity* previous, const KtDbEntity* next)
    {
        auto where = m_order.begin();
        if (auto p = Find(previous); p != m_order.end())
            where = std::next(p);
        else if (auto n = Find(next); n != m_order.end())
            where = n;
        m_at[entity] = m_order.insert(where, entity);
    }

    // Relinks the list into this order, in place: no entity leaves the
    // list for it, so none is renumbered, rebound or moved off its item.
    void Apply(KtDbList& list) const
    {
        const std::vector<KtDbEntity*> wanted(m_order.begin(), m_order.end());
        // A list that changed under the replay is left as it is.
        list.Reorder(wanted);
    }

private:
    std::list<KtDbEntity*>::iterator Find(const KtDbEntity* entity)
    {
        auto it = entity ? m_at.find(entity) : m_at.end();
        return it == m_at.end() ? m_order.end() : it->second;
    }

    std::list<KtDbEntity*> m_order;
    std::unordered_map<const KtDbEntity*, std::list<KtDbEntity*>::iterator> m_at;
};

// Puts the restored entities back into the drawing, the last deleted first:
// each then finds its neighbours as they stood when it went, the ones
// deleted after it among them, so that a run deleted in any order comes
// back as it was. An entity whose neighbours are not in the list it is
// added to goes to the front of that list.
void PlaceRestored(KtDwg& dwg, EntityIndex& index, std::vector<Restored>& restored, KtSaveContext* inverse)
{
    KtDbDrawing* host = dwg.EntityHost();
    std::unordered_map<KtDbList*, ListOrder> orders;
    std::vector<KtDbList*> touched;
    for (auto it = restored.rbegin(); it != restored.rend(); ++it) {
        if (!it->entity)
            continue;
        index.Renumber(*it->entity, *host);
        KtDbEntity* added = it->entity.release();
        added->AddToDwg(host, nullptr, kReplayAddFlags);
        KtDbList* list = added->GetList();
        if (!list) {
            delete added; // the drawing has no list to take it
            continue;
        }
        index.Add(added);
        if (inverse)
            dwg.RecordAdd(added, inverse);
        auto [order, first] = orders.try_emplace(list, *list, added);
        if (first)
            touched.push_back(list);
        order->second.Place(added, it->previous ? index.Find(it->previous) : nullptr,
            it->next ? index.Find(it->next) : nullptr);
    }
    for (KtDbList* list : touched)
        orders.at(list).Apply(*list);
}

// Reads a deleted entity's framed record: null for a record that cannot be
// read (skipped) or of a kind this program does not know.
std::unique_ptr<KtDbEntity> ReadDeleted(KtLoad& load)
{
    try {
        return KtDbEntity::ReadEntity(load);
    } catch (const KtFileException&) {
        return nullptr;
    }
}

// Replays the records of a group log from the reader's position to its
// end-of-group record or the end of the data: added entities are deleted,
// changed ones read their old body; deleted ones are read and collected in
// restored, to be put back once the others are done.
void ReplayRecords(KtDwg& dwg, KtLoad& load, EntityIndex& index, KtSaveContext* inverse, PfProgress* progress,
    std::vector<std::uint32_t>& ids, std::vector<Restored>& restored)
{
    KtDbDrawing* host = dwg.EntityHost();
    for (;;) {
        if (progress)
            progress->Step(static_cast<std::int64_t>(load.GetPercentRead()));
        std::int32_t kind = 0;
        if (load.ReadBytes(&kind, sizeof kind) != sizeof kind)
            return;
        try {
            switch (kind) {
            case kUndoRecordAdded: {
                const std::uint32_t uid = load.ReadUInt();
                (void)load.ReadUInt(); // the handle slot
                ids.push_back(uid);
                if (KtDbEntity* entity = index.Find(uid)) {
                    if (inverse)
                        dwg.RecordDelete(entity, inverse);
                    entity->SetExtentDirty();
                    index.Remove(entity);
                    entity->Delete(KtDbEntity::kAddNoUndo);
                }
                break;
            }
            case kUndoRecordChanged: {
                const std::uint32_t uid = load.ReadUInt();
                (void)load.ReadUInt(); // the handle slot
                const std::uint32_t length = load.ReadUInt();
                const std::uint64_t end = load.GetPosition() + length;
                if (length > load.BytesLeft())
                    return; // a log cut short: nothing after it can be read
                ids.push_back(uid);
                KtDbEntity* entity = index.Find(uid);
                if (!entity) {
                    load.Seek(static_cast<std::int64_t>(end), PfSeekFrom::Begin);
                    break;
                }
                // The state it has now: the inverse record, and what it
                // keeps when the old body cannot be read.
                std::vector<std::uint8_t> now = BodyBytes(dwg, *entity);
                entity->SetExtentDirty();
                bool read = false;
                try {
                    entity->Load_CAD3D(load);
                    read = load.GetPosition() == end;
                } catch (const PfArchiveError&) {
                } catch (const PfFileException&) {
                }
                load.Seek(static_cast<std::int64_t>(end), PfSeekFrom::Begin);
                if (read) {
                    if (inverse)
                        WriteChanged(*inverse, uid, now);
                } else {
                    KtMemFile file(std::move(now));
                    KtLoad again(host, &file, 0);
                    ReaderForGroup(again);
                    try {
                        entity->Load_CAD3D(again);
                    } catch (const std::exception&) {
                        // What it wrote itself reads back; nothing else to do.
                    }
                }
                // The old body must not renumber it: the index and the other
                // records know it by this UID.
                entity->SetUID(uid);
                entity->ClearCache();
                break;
            }
            case kUndoRecordDeleted: {
                // A record that does not say where the entity stood: it goes
                // back to the front of the list at once.
                std::unique_ptr<KtDbEntity> entity = ReadDeleted(load);
                if (!entity)
                    break;
                ids.push_back(entity->GetUID());
                index.Renumber(*entity, *host);
                KtDbEntity* added = entity.release();
                added->AddToDwg(host, nullptr, kReplayAddFlags);
                if (!added->GetList()) {
                    delete added; // the drawing has no list to take it
                    break;
                }
                index.Add(added);
                if (inverse)
                    dwg.RecordAdd(added, inverse);
                break;
            }
            case kUndoRecordVariables: {
                const std::uint32_t length = load.ReadUInt();
                if (length > load.BytesLeft())
                    return; // a log cut short
                const std::uint64_t end = load.GetPosition() + length;
                std::vector<std::uint8_t> now = VariableBytes(dwg);
                // A record that cannot be read leaves the variables as they
                // are: the copy is read first, then taken.
                KtVar before = dwg.Variables();
                bool read = false;
                try {
                    dwg.Variables().Load_CAD3D(load, &dwg);
                    read = load.GetPosition() == end;
                } catch (const PfArchiveError&) {
                } catch (const PfFileException&) {
                }
                load.Seek(static_cast<std::int64_t>(end), PfSeekFrom::Begin);
                if (!read)
                    dwg.Variables() = before;
                else if (inverse)
                    WriteVariables(*inverse, now);
                break;
            }
            case kUndoRecordLayers: {
                const std::uint32_t length = load.ReadUInt();
                if (length > load.BytesLeft())
                    return; // a log cut short
                std::vector<std::uint8_t> body(length);
                load.ReadBytes(body.data(), length);
                KtTbl_LAYER* layers = LayerTable(dwg);
                if (!layers)
                    break;
                std::vector<std::uint8_t> now = layers->Snapshot();
                // A snapshot that cannot be read leaves the layers as they are.
                if (layers->RestoreSnapshot(body) && inverse)
                    WriteLayers(*inverse, now);
                break;
            }
            case kUndoRecordDeletedAt: {
                Restored r;
                r.previous = load.ReadUInt();
                r.next = load.ReadUInt();
                r.entity = ReadDeleted(load);
                if (!r.entity)
                    break;
                ids.push_back(r.entity->GetUID());
                restored.push_back(std::move(r));
                break;
            }
            default: return; // the end of the group, or a record of no known kind
            }
        } catch (const PfArchiveError&) {
            return; // the data ends inside a record
        } catch (const PfFileException&) {
            return;
        }
    }
}

// Replays a group log backwards in effect: added entities are deleted,
// changed ones read their old body, deleted ones are re-created where they
// stood. The inverse records go to inverse (none: a rollback). ids gets the
// UID of every record replayed.
void ReplayGroup(KtDwg& dwg, KtLoad& load, KtSaveContext* inverse, PfProgress* progress,
    std::vector<std::uint32_t>& ids)
{
    EntityIndex index(dwg);
    std::vector<Restored> restored;
    ReplayRecords(dwg, load, index, inverse, progress, ids, restored);
    PlaceRestored(dwg, index, restored, inverse);
}

} // namespace

std::vector<std::uint32_t> KtDwg::ReplayUndoFile(PfFile& file, KtSaveContext* inverse, const std::string& title)
{
    std::vector<std::uint32_t> ids;
    SuspendRecording suspend(m_flags);
    std::unique_ptr<PfProgress> progress;
    if (!title.empty())
        progress = std::make_unique<PfProgress>(nullptr, title, 100);
    KtLoad load(EntityHost(), &file, 0);
    ReaderForGroup(load);
    ReplayGroup(*this, load, inverse, progress.get(), ids);
    return ids;
}

int KtDwg::Undo(bool quiet)
{
    PfWaitCursor cursor;
    KtUndoJournal& j = Journal(m_undo);
    if (j.OpenGroupHasData())
        UndoOpen(std::string(j.name).c_str());
    if (j.undo.empty())
        return 0;

    auto redoFile = std::make_unique<KtChainFile>(kUndoBlockSize);
    std::unique_ptr<KtSaveContext> redoWriter = GroupWriter(*this, *redoFile);
    std::unique_ptr<KtUndoEntry> entry = std::move(j.undo.front());
    j.undo.pop_front();
    entry->file->Seek(0, PfSeekFrom::Begin);

    if (!quiet) {
        if (m_entities)
            m_entities->EditBarClear();
        KtDwgGetHost().DestroySelectionSet(*this, 0);
    }
    ReplayUndoFile(*entry->file, redoWriter.get(), CommandText(kUndoCommandUndo, kNameText) + " " + entry->name);
    redoWriter->WriteInt(kUndoRecordEnd);
    redoWriter->Flush();
    redoWriter.reset();
    auto redo = std::make_unique<KtUndoEntry>();
    redo->file = std::move(redoFile);
    redo->name = entry->name;
    j.redo.push_front(std::move(redo));

    if (!quiet) {
        KtDwgGetHost().SetModified(*this, true);
        KtDwgGetHost().SendViewCommand(kViewCmdUCS);
    }
    return 1;
}

int KtDwg::Redo(bool quiet)
{
    PfWaitCursor cursor;
    KtUndoJournal& j = Journal(m_undo);
    if (j.redo.empty())
        return 0;
    std::unique_ptr<KtUndoEntry> entry = std::move(j.redo.front());
    j.redo.pop_front();
    entry->file->Seek(0, PfSeekFrom::Begin);
    UndoOpen(entry->name.c_str());

    if (!quiet) {
        if (m_entities)
            m_entities->EditBarClear();
        KtDwgGetHost().DestroySelectionSet(*this, 0);
    }
    const std::vector<std::uint32_t> ids =
        ReplayUndoFile(*entry->file, j.writer.get(), CommandText(kUndoCommandRedo, kNameText) + " " + entry->name);
    // The new group holds what restores these: a later change in the same
    // group must not record a second, newer state over it.
    j.recorded.insert(ids.begin(), ids.end());

    if (!quiet) {
        KtDwgGetHost().SetModified(*this, true);
        KtDwgGetHost().SendViewCommand(kViewCmdUCS);
    }
    return 1;
}

// ---- Rolling back ----------------------------------------------------------------------------

bool KtDwg::UndoGetState(KtUndoState& state)
{
    state = KtUndoState();
    if (!m_undo || !m_undo->writer)
        return false;
    m_undo->writer->Flush();
    state.journal = m_undo->file.get();
    state.position = static_cast<std::int64_t>(m_undo->writer->GetPosition());
    return true;
}

bool KtDwg::UndoBackup(KtUndoState& state)
{
    if (state.position < 0)
        return false;
    // Only the open group's records can be rolled back: a closed group's
    // log may be gone already, and its records belong to a step.
    if (!m_undo || !m_undo->writer || state.journal != m_undo->file.get())
        return false;
    KtUndoJournal& j = *m_undo;
    j.writer->Flush();
    const auto position = static_cast<std::uint64_t>(state.position);
    if (position > j.file->GetLength())
        return false;
    j.file->Seek(state.position, PfSeekFrom::Begin);
    const std::vector<std::uint32_t> ids = ReplayUndoFile(*j.file, nullptr, {});
    // The next records overwrite the rolled-back ones, and the entities
    // they named can be recorded again.
    j.writer->Seek(state.position, PfSeekFrom::Begin);
    j.file->SetLength(position);
    for (std::uint32_t uid : ids)
        j.recorded.erase(uid);
    return true;
}
