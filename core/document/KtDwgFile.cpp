// The native drawing file: header, header items, table records in table-id
// order with the entities inside the entity-list record; the partial
// readers of the file choosers and the clipboard; the recognition test.
#include "core/document/KtDwgFile.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <exception>
#include <limits>
#include <unordered_set>
#include <vector>

#include "base/hv/Hv.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgEntityHost.h"
#include "core/document/KtDwgHost.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"
#include "core/stream/CAD_File.h"
#include "core/stream/KtCFile.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblEntList.h"
#include "core/tables/KtRpt.h"
#include "core/tables/KtTblSort.h"
#include "core/tables/KtTblText.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppContext.h"
#include "core/util/KtGrammar.h"
#include "platform/PfArchive.h"
#include "platform/PfMessage.h"
#include "platform/PfUi.h"
#include "resources/kt2/Kt2StringIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr uint32_t kFirstReadable = 401;
constexpr uint32_t kFirstOlder = 403;
constexpr uint32_t kLastOlder = 408;
constexpr uint32_t kLastReadable = 415;
constexpr uint32_t kVersionWithTexts = 402;
constexpr int kCauseGeneric = 1;
constexpr size_t kClassChars = 255;

std::string Text(unsigned id)
{
    char buffer[1024] = "";
    CAD_MsgLoadString(nullptr, id, buffer, sizeof buffer);
    return buffer;
}

struct Header {
    KtDwgHeaderState state = KtDwgHeaderState::NotNative;
    uint32_t version = 0;
};

// Items 1 to 7. A stream that breaks off inside the header is not a native
// file; the caller decides what follows.
Header ReadHeader(KtLoad& load)
{
    Header header;
    try {
        const uint8_t first = load.ReadByte();
        (void)load.ReadInt(); // reserved
        const uint8_t second = load.ReadByte();
        if (first != kDwgFileFirstMagic || second != kDwgFileSecondMagic)
            return header;
        header.state = KtDwgHeaderState::BadVersion;
        const std::string text = load.ReadString();
        if (!KtDwgParseVersion(text, header.version))
            return header;
        header.state = KtDwgVersionState(header.version);
        if (header.state != KtDwgHeaderState::Readable)
            return header;
        load.SetVersion(static_cast<uint16_t>(header.version));
        if (header.version >= kVersionWithTexts) {
            std::string product = load.ReadString();
            std::string build = load.ReadString();
            std::string date = load.ReadString();
            load.SetHeaderTexts(std::move(product), std::move(build), std::move(date));
        } else {
            load.SetHeaderTexts({}, {}, {});
        }
    } catch (const PfArchiveError&) {
        header.state = KtDwgHeaderState::NotNative;
    } catch (const PfFileException&) {
        header.state = KtDwgHeaderState::NotNative;
    }
    return header;
}

// The progress window shows the percentage read and tells of the user's
// cancel, as does the drawing's own loader; the user's press stays pressed,
// so it is asked again when a record fails. Between records it is asked at
// once; the entities inside one ask as often as the reader lets them.
bool Cancelled(KtLoad& load)
{
    if (load.UserCancelled(true))
        return true;
    KtDbDrawing* db = load.GetDrawing();
    return db && db->ProgressCancelled(load.GetPercentRead());
}

[[noreturn]] void ThrowCancelled(KtLoad& load)
{
    const std::string name = load.GetName();
    CAD_FileErrorThrow(kCauseGeneric, -1, name.c_str(), kIdsUserCancelledFileOpenOf, name.c_str());
}

void CheckCancel(KtLoad& load)
{
    if (Cancelled(load))
        ThrowCancelled(load);
}

// The table id whose class text is cls (case ignored); Hv::kidNotInTable.
int FindTableClass(KtTables& tables, const std::string& cls)
{
    char buffer[kTblTextBuffer];
    for (int id = 0; id < tables.GetCount(); ++id)
        if (tables.GetTableClass(id, buffer, sizeof buffer) && KtTblCompare(buffer, cls.c_str(), false) == 0)
            return id;
    return Hv::kidNotInTable;
}

// Every entity of the drawing's lists, and every member nested in one, keeps
// a UID of its own: one read with 0, or with one an entity before it holds,
// gets a fresh one (undo finds entities by UID).
void RenumberEntities(KtDwg& dwg)
{
    KtTbl_ENTLIST* lists = dwg.GetEntListPtr();
    if (!lists)
        return;
    std::unordered_set<uint32_t> seen;
    uint32_t last = dwg.DBLastUID();
    std::vector<KtDbEntity*> fresh;
    // The members of groups and inserts too: undo finds them by UID as well,
    // and a new entity must not take one of theirs.
    std::vector<KtDbEntity*> pending;
    for (int row = 0; row < lists->GetCount(); ++row)
        if (KtDbList* list = lists->GetList(row))
            for (KtDbEntity* entity : list->Entities()) {
                pending.push_back(entity);
                while (!pending.empty()) {
                    KtDbEntity* e = pending.back();
                    pending.pop_back();
                    const uint32_t uid = e->GetUID();
                    if (uid == 0 || !seen.insert(uid).second)
                        fresh.push_back(e);
                    else if (uid > last)
                        last = uid;
                    if (KtDbList* members = e->GetEntList(0))
                        for (KtDbEntity* member : members->Entities())
                            pending.push_back(member);
                }
            }
    for (KtDbEntity* entity : fresh) {
        do
            ++last;
        while (last == 0 || seen.count(last));
        seen.insert(last);
        entity->SetUID(last);
    }
    dwg.SetDBLastUID(last);
}

// The text of a record that breaks off or holds what no value can be: the
// stream's own words are not for the user.
std::string DamageText(KtLoad& load)
{
    const std::string name = load.GetName();
    char text[1024] = "";
    CAD_MsgFormat(text, sizeof text, nullptr, kIdsUnexpectedEndOfFileReading, name.c_str());
    return text;
}

// Whether the class text of a registered table is at the read position.
// The position stays.
bool TableClassFollows(KtLoad& load, KtTables* tables)
{
    if (!tables)
        return false;
    const uint64_t at = load.GetPosition();
    bool follows = false;
    try {
        const std::string cls = KtTblCutChars(load.ReadString().c_str(), kClassChars);
        follows = !cls.empty() && FindTableClass(*tables, cls) != Hv::kidNotInTable;
    } catch (const PfArchiveError&) {
        follows = false;
    }
    load.Seek(static_cast<int64_t>(at), PfSeekFrom::Begin);
    return follows;
}

// Whether a record's framing begins at the read position: a length that fits
// the file and the class text of a registered table, the zero length that
// ends the records at the end of the data, or a zero length damaged from a
// record's (a table's class follows it). The position stays.
bool RecordStartsHere(KtLoad& load, KtTables* tables)
{
    const uint64_t at = load.GetPosition();
    bool starts = false;
    try {
        const uint32_t length = load.ReadUInt();
        if (length == 0) {
            starts = load.BytesLeft() == 0 || TableClassFollows(load, tables);
        } else if (tables && length <= load.BytesLeft()) {
            const std::string cls = KtTblCutChars(load.ReadString().c_str(), kClassChars);
            starts = length <= load.BytesLeft() && FindTableClass(*tables, cls) != Hv::kidNotInTable;
        }
    } catch (const PfArchiveError&) {
        starts = false;
    }
    load.Seek(static_cast<int64_t>(at), PfSeekFrom::Begin);
    return starts;
}

// What a damaged file cost the drawing, told once when the read ends: the
// first fault with the file's name, each loss, and, for an open, why the
// drawing is read-only.
class Damage {
public:
    explicit Damage(KtLoad& load) : m_load(load) {}
    void Fault(const std::string& reason)
    {
        if (m_fault.empty())
            m_fault = reason.empty() ? DamageText(m_load) : reason;
    }
    void StoppedIn(const std::string& cls) { Loss(kKt2IdsDrawingStoppedIn, cls); }
    void StoppedAfter(const std::string& cls)
    {
        if (cls.empty())
            m_lost = true;
        else
            Loss(kKt2IdsDrawingStoppedAfter, cls);
    }
    void InPart(const std::string& cls) { Loss(kKt2IdsDrawingRecordInPart, cls); }
    void AddSkipped(uint64_t count) { m_skipped += count; }
    void AddUnusable(uint64_t count) { m_unusable += count; }
    bool Any() const { return m_lost || m_skipped != 0 || m_unusable != 0; }
    // One error box through the window bridge; nothing for an intact file.
    void Report(bool opening) const
    {
        if (!Any())
            return;
        const std::string name = m_load.GetName();
        std::string text;
        if (!m_fault.empty()) {
            text = m_fault.find(name) != std::string::npos ? m_fault : Format(kKt2IdsDrawingFault, name, m_fault);
        } else {
            text = name;
        }
        for (const std::string& loss : m_losses)
            text += "\n" + loss;
        const auto count = [&text](unsigned id, uint64_t n) {
            if (!n)
                return;
            char line[512] = "";
            CAD_MsgFormat(line, sizeof line, Kt2_Module(), id, unsigned(n));
            text += "\n";
            text += line;
        };
        count(kKt2IdsDrawingUnknownObjects, m_skipped);
        count(kKt2IdsDrawingUnusableObjects, m_unusable);
        if (opening) {
            text += '\n';
            text += KtCoreText(kKt2IdsDrawingOpenedReadOnly);
        }
        CAD_MsgDispatchText(kMsgErrorBox, text.c_str());
    }

private:
    static std::string Format(unsigned id, const std::string& a, const std::string& b = std::string())
    {
        std::vector<char> text(a.size() + b.size() + 1024, '\0');
        CAD_MsgFormat(text.data(), text.size(), Kt2_Module(), id, a.c_str(), b.c_str());
        return text.data();
    }
    void Loss(unsigned id, const std::string& cls)
    {
        m_lost = true;
        const std::string line = Format(id, cls);
        if (std::find(m_losses.begin(), m_losses.end(), line) == m_losses.end())
            m_losses.push_back(line);
    }

    KtLoad& m_load;
    std::string m_fault;
    std::vector<std::string> m_losses;
    uint64_t m_skipped = 0;
    uint64_t m_unusable = 0;
    bool m_lost = false;
};

} // namespace

uint32_t KtDwgRecogniseFile(PfFile& file)
{
    const uint64_t at = file.GetPosition();
    uint8_t bytes[6] = {};
    size_t got = 0;
    try {
        got = file.Read(bytes, sizeof bytes);
    } catch (const PfFileException&) {
        got = 0;
    }
    file.Seek(static_cast<int64_t>(at), PfSeekFrom::Begin);
    return got == sizeof bytes && bytes[0] == kDwgFileFirstMagic && bytes[5] == kDwgFileSecondMagic
        ? kDwgRecognised
        : kDwgNotRecognised;
}

bool KtDwgParseVersion(const std::string& text, uint32_t& version)
{
    if (text.empty() || text.size() > 10)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()
        || value > uint64_t(std::numeric_limits<int32_t>::max()))
        return false;
    version = static_cast<uint32_t>(value);
    return true;
}

KtDwgHeaderState KtDwgVersionState(uint32_t version)
{
    if (version < kFirstReadable || (version >= kFirstOlder && version <= kLastOlder))
        return KtDwgHeaderState::Older;
    if (version > kLastReadable)
        return KtDwgHeaderState::Newer;
    return KtDwgHeaderState::Readable;
}

// ---- Writing -----------------------------------------------------------------------

void KtDwg::Save_CAD3D(KtSaveContext& save)
{
    const bool selectionOnly = (save.GetSaveFlags() & KtSaveContext::kSaveSelectionOnly) != 0;
    save.WriteByte(kDwgFileFirstMagic);
    save.WriteInt(0);
    save.WriteByte(kDwgFileSecondMagic);
    save.WriteString(std::to_string(static_cast<uint32_t>(save.GetVersion())));
    if (save.GetVersion() >= int32_t(kVersionWithTexts)) {
        save.WriteString(Text(kIdsKeyVersion));
        save.WriteString(Hv::GetBuild());
        save.WriteString(Hv::GetBuildDate());
    }

    KtGeExtent extent;
    extent.SetToEmpty();
    if (selectionOnly) {
        KtDbDrawing* db = EntityHost();
        if (KtDbList* main = GetListMain())
            for (KtDbEntity* entity : main->Entities()) {
                KtGeExtent one;
                if (db && db->UserFind(entity) && entity->GetExtent(one))
                    extent += one;
            }
    } else {
        GetExtent(extent, false);
    }
    save.WriteUInt(kDwgItemExtent);
    save.WriteUInt(kDwgExtentBytes);
    save.WriteExtent(extent);
    if (!selectionOnly) {
        ClearSelection();
        SavePreviewBitmap(&save, nullptr, kDwgPreviewWidth, kDwgPreviewHeight, nullptr);
    }
    save.WriteUInt(kDwgItemEnd);

    // One record per table with a body. The length goes in front of the
    // class text once the body is written; an empty body takes the record
    // back.
    if (KtTables* tables = KtTables::Active()) {
        const KtDwgEntityHost::SaveTables held(dynamic_cast<KtDwgEntityHost*>(EntityHost()));
        char cls[kTblTextBuffer];
        for (int id = 0; id < tables->GetCount(); ++id) {
            KtTbl* table = GetTablePtr(id);
            if (!table || !tables->GetTableClass(id, cls, sizeof cls))
                continue;
            const uint64_t start = save.Seek(0, PfSeekFrom::Current);
            save.WriteUInt(0);
            save.WriteString(cls);
            const uint64_t bodyStart = save.Seek(0, PfSeekFrom::Current);
            table->Save_CAD3D(save);
            const uint64_t bodyEnd = save.Seek(0, PfSeekFrom::Current);
            if (bodyEnd == bodyStart) {
                save.Seek(static_cast<int64_t>(start), PfSeekFrom::Begin);
                continue;
            }
            if (bodyEnd - bodyStart > 0xFFFFFFFFu)
                CAD_FileExceptionThrow(kCauseGeneric, -1, save.GetPath().c_str(), cls);
            save.Seek(static_cast<int64_t>(start), PfSeekFrom::Begin);
            save.WriteUInt(static_cast<uint32_t>(bodyEnd - bodyStart));
            save.Seek(static_cast<int64_t>(bodyEnd), PfSeekFrom::Begin);
        }
    }
    save.WriteUInt(0);
    // Records taken back may have left bytes behind the end.
    PfFile* file = save.GetFile();
    if (file && file->GetLength() > file->GetPosition())
        file->SetLength(file->GetPosition());
}

// ---- Reading -----------------------------------------------------------------------

int KtDwg::Load_CAD3D_Header(KtLoad& load)
{
    return ReadHeader(load).state == KtDwgHeaderState::Readable ? 1 : 0;
}

int KtDwg::Load_CAD3D_HeaderData(KtLoad& load, uint32_t kind, void* buffer, uint32_t size)
{
    const uint64_t at = load.GetPosition();
    int found = 0;
    try {
        if (kind != kDwgItemEnd && ReadHeader(load).state == KtDwgHeaderState::Readable) {
            for (uint32_t k = load.ReadUInt(); k != kDwgItemEnd; k = load.ReadUInt()) {
                const uint32_t length = load.ReadUInt();
                if (length > load.BytesLeft())
                    break;
                if (k == kind) {
                    const uint32_t n = std::min(length, size);
                    found = length != 0 && buffer && load.ReadBytes(buffer, n) == n ? 1 : 0;
                    break;
                }
                load.Seek(int64_t(length), PfSeekFrom::Current);
            }
        }
    } catch (const PfArchiveError&) {
        found = 0;
    } catch (const PfFileException&) {
        found = 0;
    }
    load.Seek(static_cast<int64_t>(at), PfSeekFrom::Begin);
    return found;
}

bool KtDwg::Load_CAD3D(KtLoad& load)
{
    m_readIncomplete = false;
    const uint64_t start = load.GetPosition();
    const Header header = ReadHeader(load);
    if (header.state != KtDwgHeaderState::Readable) {
        if (header.state == KtDwgHeaderState::Newer) {
            char text[1024] = "";
            const std::string name = load.GetName();
            CAD_MsgFormat(text, sizeof text, nullptr, kIdsThisFilesVersionIsNewerThanThat, name.c_str(),
                int(header.version));
            PfMessageRequest request;
            request.text = text;
            request.kind = PfMessageKind::None;
            PfGetUi().MessageBox(request);
            load.SetRefusalReported();
        }
        // The older-format reader would take the stream from here. Until it
        // exists the open fails: an empty drawing in the file's place would
        // be saved over the user's file.
        load.Seek(static_cast<int64_t>(start), PfSeekFrom::Begin);
        return false;
    }

    // A file that breaks off among its header items holds no table: it is
    // refused with the words of a damaged file.
    auto refuseDamaged = [&]() {
        const std::string name = load.GetName();
        CAD_FileErrorThrow(kCauseGeneric, -1, name.c_str(), kIdsUnexpectedEndOfFileReading, name.c_str());
    };
    try {
        for (uint32_t kind = load.ReadUInt(); kind != kDwgItemEnd; kind = load.ReadUInt()) {
            CheckCancel(load);
            const uint32_t length = load.ReadUInt();
            if (length > load.BytesLeft())
                refuseDamaged();
            load.Seek(int64_t(length), PfSeekFrom::Current);
        }
    } catch (const PfArchiveError&) {
        refuseDamaged();
    }

    const bool merging = (load.GetLoadFlags() & KtLoad::kLoadMerge) != 0;
    if (auto* host = dynamic_cast<KtDwgEntityHost*>(EntityHost()))
        host->ResetWalkers();
    if (merging) {
        KtDwgGetHost().SetModified(*this, true);
        ClearSelection();
    } else {
        // The stored rows replace the defaults: the sorted tables empty their
        // own entries, which the plain row list does not hold.
        if (auto* layers = dynamic_cast<KtTblSort*>(GetLayerPtr()))
            layers->ZeroContents();
        if (auto* fields = dynamic_cast<KtTblSort*>(GetFieldPtr()))
            fields->ResetContents();
        if (KtTbl* reports = GetTablePtr(kTblIdReport))
            reports->Clear();
    }

    KtTables* tables = KtTables::Active();
    Damage damage(load);
    struct ReadingScope {
        bool& flag;
        explicit ReadingScope(bool& f) : flag(f) { flag = true; }
        ~ReadingScope() { flag = false; }
    } reading(m_readingFile);
    std::string previous; // the class of the last record read
    for (;;) {
        CheckCancel(load);
        uint32_t length = 0;
        std::string cls;
        try {
            length = load.ReadUInt();
            // The zero length ends the records; but when a table's class
            // follows it, only the record's length is damaged: its body is
            // read to its own end, as for a length past the file.
            if (length == 0 && !TableClassFollows(load, tables))
                break;
            if (length == 0)
                length = std::numeric_limits<uint32_t>::max();
            cls = KtTblCutChars(load.ReadString().c_str(), kClassChars);
        } catch (const PfArchiveError&) {
            // The file ends where a record or the end mark should begin:
            // records after the last one read may be missing.
            damage.Fault(DamageText(load));
            damage.StoppedAfter(previous);
            break;
        }
        previous = cls;
        const uint64_t bodyStart = load.GetPosition();
        const uint64_t end = bodyStart + length;
        const bool endInFile = length <= load.BytesLeft();
        const int id = tables ? FindTableClass(*tables, cls) : Hv::kidNotInTable;
        KtTbl* table = id == Hv::kidNotInTable ? nullptr : GetTablePtr(id);
        if (!table) {
            if (!endInFile) {
                damage.Fault(DamageText(load));
                damage.StoppedIn(cls);
                break;
            }
            load.Seek(static_cast<int64_t>(end), PfSeekFrom::Begin);
            continue;
        }
        // The body is read even when its end lies past the file: what it
        // holds before the cut is kept.
        load.SetRecordLength(length);
        load.SetRecordEnd(end);
        const uint64_t damagedBefore = load.DamagedRecords();
        bool failed = false;
        try {
            table->Load_CAD3D(load);
        } catch (const PfArchiveError&) {
            damage.Fault(DamageText(load));
            failed = true;
        } catch (const PfFileException& error) {
            if (Cancelled(load))
                throw;
            damage.Fault(error.what());
            failed = true;
        }
        load.SetRecordEnd(0);
        // A table that passed over a damaged part of its body without
        // failing has lost it all the same.
        if (!failed && load.DamagedRecords() != damagedBefore) {
            damage.Fault(DamageText(load));
            damage.InPart(cls);
        }
        if (failed) {
            if (!endInFile) {
                damage.StoppedIn(cls);
                break;
            }
            damage.InPart(cls);
            load.Seek(static_cast<int64_t>(end), PfSeekFrom::Begin);
            continue;
        }
        const uint64_t at = load.GetPosition();
        if (at == end)
            continue;
        // The body ended elsewhere than its length says. A body reads itself
        // to its own end, so when the next record begins right there the
        // length was wrong and nothing is lost; the reader never goes back
        // over a body read whole.
        if (RecordStartsHere(load, tables))
            continue;
        if (!endInFile) {
            damage.Fault(DamageText(load));
            damage.StoppedIn(cls);
            break;
        }
        // Otherwise the record's end is where the next one begins. A body
        // that ran past it took bytes of that record, and is reported; bytes
        // a body left unread before its end are passed over.
        if (at > end) {
            damage.Fault(DamageText(load));
            damage.InPart(cls);
        }
        load.Seek(static_cast<int64_t>(end), PfSeekFrom::Begin);
    }
    damage.AddSkipped(load.SkippedRecords());
    damage.AddUnusable(load.UnusableEntities());
    m_readIncomplete = damage.Any();
    damage.Report(!merging);

    RenumberEntities(*this);
    if (merging) {
        if (auto* host = dynamic_cast<KtDwgEntityHost*>(EntityHost()))
            host->ResetWalkers();
    }
    UpdatePrinterValues();
    return true;
}

// ---- The preview of a file ---------------------------------------------------------

PfImage KtDwg::Load_CAD3D_Preview(const char* path, char* message, unsigned size)
{
    auto fail = [&](unsigned id) {
        if (message && size)
            CAD_MsgLoadString(nullptr, id, message, size);
        return PfImage();
    };
    KtCFile file;
    if (!path || !file.Open(path, PfFile::kModeRead | PfFile::kShareDenyNone))
        return fail(kIdsCantOpenFile8703);
    if (KtDwgRecogniseFile(file) != kDwgRecognised)
        return fail(kIdsPreviewNotSupportedForThisFileType);
    std::vector<uint8_t> bytes;
    try {
        KtLoad load(nullptr, &file);
        const Header header = ReadHeader(load);
        if (header.state == KtDwgHeaderState::NotNative)
            return fail(kIdsPreviewNotSupportedForThisFileType);
        if (header.state != KtDwgHeaderState::Readable)
            return fail(kIdsOldFileVersionNoPreviewAvailable);
        for (uint32_t kind = load.ReadUInt(); kind != kDwgItemEnd; kind = load.ReadUInt()) {
            const uint32_t length = load.ReadUInt();
            if (length > load.BytesLeft())
                break;
            if (kind == kDwgItemPreview) {
                bytes.resize(length);
                if (load.ReadBytes(bytes.data(), length) != length)
                    bytes.clear();
                break;
            }
            load.Seek(int64_t(length), PfSeekFrom::Current);
        }
    } catch (const PfArchiveError&) {
        bytes.clear();
    } catch (const PfFileException&) {
        bytes.clear();
    }
    PfImage image;
    if (bytes.empty() || image.LoadBmp(bytes) != PfBmpStatus::Ok)
        return fail(kIdsNoPreviewAvailable);
    return image;
}
