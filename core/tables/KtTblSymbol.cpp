#include "core/tables/KtTblSymbol.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>
#include <utility>
#include <vector>
#include <string>

#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/stream/CAD_File.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblText.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "platform/PfFile.h"
#include "platform/PfTextCodec.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// How a duplicate's notice is shown.
constexpr unsigned kMsgDuplicate = 1280;
// The head of a symbol's own stream, and the table revision its version-401
// definitions were written with.
constexpr std::uint8_t kStreamOpen = 0x0A;
constexpr std::uint8_t kStreamVersion = 0x0B;
constexpr std::uint16_t kStreamRevision401 = 4;

bool SameName(const std::string& a, const char* b) { return CAD_StrCompare(a.c_str(), kStrCmpEq, b); }

// A placeholder's body is read into lists that are already the drawing's,
// so each insert is bound as it is read, before it has a definition around
// it to be checked against. One whose definition reaches the placeholder
// would close a loop of definitions, and every later insert of the
// placeholder would be refused as reaching what holds it. It keeps its name
// only, as it would in a definition read new. (The inserts of a group are
// bound when the group joins the list, and checked then.)
void UnbindLoops(KtDbSymbol* definition)
{
    for (eSymList kind : {kSymList2D, kSymList3D})
        for (KtDbEntity* e : definition->GetEntList(kind)->Entities())
            if (e->GetTYPE() == KtDbInsert::kType)
                if (auto* insert = static_cast<KtDbInsert*>(e);
                    insert->GetDefinition() && insert->GetDefinition()->Reaches(definition))
                    insert->SetDefinition(nullptr);
}

// A placeholder filled with the body that follows. It keeps the name it was
// referred to by, whatever its body says: its inserts and the table find it
// under that name.
void FillPlaceholder(KtLoad& load, KtDbSymbol* placeholder, const std::string& name)
{
    placeholder->Load_CAD3D(load);
    // A body without an id of its own takes a new one, as it would joining
    // the drawing as a definition read new.
    if (KtDbDrawing* db = load.GetDrawing())
        placeholder->SetDwg(db);
    UnbindLoops(placeholder);
    placeholder->SetName(name.c_str());
}

} // namespace

KtTblSymbolObject::KtTblSymbolObject(std::unique_ptr<KtDbSymbol> symbol) : m_symbol(std::move(symbol)) {}

KtTblSymbolObject::~KtTblSymbolObject() = default;

KtTbl_SYMBOL::~KtTbl_SYMBOL() { EmptyDefinitions(); }

void KtTbl_SYMBOL::EmptyDefinitions()
{
    for (KtRow* row : m_rows)
        if (auto* object = dynamic_cast<KtTblSymbolObject*>(row ? row->GetObjectPtr() : nullptr)) {
            object->Symbol()->GetEntList(kSymList2D)->Clear();
            object->Symbol()->GetEntList(kSymList3D)->Clear();
        }
}

void KtTbl_SYMBOL::Clear()
{
    EmptyDefinitions();
    DropNameIndex();
    KtTbl::Clear();
}

KtDbSymbol* KtTbl_SYMBOL::SymbolAt(int row) const
{
    if (row < m_base || row >= m_base + m_count)
        return nullptr;
    KtRow* r = m_rows[std::size_t(row - m_base)];
    auto* object = dynamic_cast<KtTblSymbolObject*>(r ? r->GetObjectPtr() : nullptr);
    return object ? object->Symbol() : nullptr;
}

bool KtTbl_SYMBOL::NoCaseLess::operator()(const std::string& a, const std::string& b) const
{
    return PfTextCodec::CompareNoCase(a, b) < 0;
}

int KtTbl_SYMBOL::FindSymbolRow(const char* name)
{
    if (m_indexedCount != m_count) {
        m_rowOfName.clear();
        for (int row = m_base; row < m_base + m_count; ++row)
            m_rowOfName.emplace(m_rows[std::size_t(row - m_base)]->Name(), row);
        m_indexedCount = m_count;
    }
    const auto found = m_rowOfName.find(name);
    if (found == m_rowOfName.end())
        return -1;
    // A row renamed behind the table's back: the rows are asked in order.
    if (!SameName(m_rows[std::size_t(found->second - m_base)]->Name(), name)) {
        DropNameIndex();
        for (int row = m_base; row < m_base + m_count; ++row)
            if (SameName(m_rows[std::size_t(row - m_base)]->Name(), name))
                return row;
        return -1;
    }
    return found->second;
}

KtDbSymbol* KtTbl_SYMBOL::FindSymbol(const char* name)
{
    if (!name || !*name)
        return nullptr;
    const int row = FindSymbolRow(name);
    return row < 0 ? nullptr : SymbolAt(row);
}

KtDbSymbol* KtTbl_SYMBOL::FindSymbol(int objectId)
{
    if (objectId == -1)
        return nullptr;
    for (int row = m_base; row < m_base + m_count; ++row)
        if (KtDbSymbol* s = SymbolAt(row); s && s->ObjectID() == objectId)
            return s;
    return nullptr;
}

KtDbSymbol* KtTbl_SYMBOL::FindSymbol(int objectId, const char* name)
{
    KtDbSymbol* byId = FindSymbol(objectId);
    KtDbSymbol* byName = FindSymbol(name);
    return byName && byName != byId ? byName : byId;
}

int KtTbl_SYMBOL::FindSymbolPtr(const KtDbSymbol* symbol) const
{
    for (int row = m_base; symbol && row < m_base + m_count; ++row)
        if (SymbolAt(row) == symbol)
            return row;
    return -1;
}

int KtTbl_SYMBOL::AddSymbol(KtDbSymbol* symbol)
{
    if (!symbol)
        return -1;
    const std::string name = symbol->Name();
    auto* row = new KtRow(name.c_str(), name.c_str(), nullptr, 0, 0, nullptr);
    const bool indexed = m_indexedCount == m_count;
    const int at = AddRow(row);
    if (at == Hv::kidNotInTable) {
        delete row;
        return -1;
    }
    // Rows are added one by one while a file is read: the index grows with them.
    if (indexed) {
        m_rowOfName.emplace(row->Name(), at);
        m_indexedCount = m_count;
    }
    row->SetObjectPtr(new KtTblSymbolObject(std::unique_ptr<KtDbSymbol>(symbol)));
    return at;
}

bool KtTbl_SYMBOL::RenameSymbolRow(const std::string& oldName, const std::string& newName)
{
    for (int row = m_base; row < m_base + m_count; ++row) {
        KtRow* r = m_rows[std::size_t(row - m_base)];
        if (SameName(r->Name(), oldName.c_str())) {
            DropNameIndex();
            r->SetName(newName.c_str());
            r->SetParse(newName.c_str());
            return true;
        }
    }
    return false;
}

KtStatus KtTbl_SYMBOL::SetRowName(int, const char*) { return KT_STATUS_OK; }

void KtTbl_SYMBOL::DeleteRow(int row)
{
    if (KtDbSymbol* s = SymbolAt(row)) {
        s->GetEntList(kSymList2D)->Clear();
        s->GetEntList(kSymList3D)->Clear();
    }
    DropNameIndex();
    KtTbl::DeleteRow(row);
}

void KtTbl_SYMBOL::MarkAllSymbols(bool flag)
{
    for (int row = m_base; row < m_base + m_count; ++row)
        MarkSymbol(SymbolAt(row), flag);
}

void KtTbl_SYMBOL::MarkSymbol(KtDbSymbol* symbol, bool flag)
{
    if (symbol)
        symbol->SetFlag(flag ? symbol->GetFlag() | kMarkWritten : symbol->GetFlag() & ~kMarkWritten);
}

bool KtTbl_SYMBOL::IsSymbolMarked(const KtDbSymbol* symbol) const
{
    return symbol && (symbol->GetFlag() & kMarkWritten) != 0;
}

void KtTbl_SYMBOL::WriteSymbol(KtSaveContext& context, KtDbSymbol* symbol)
{
    // The body's length comes first: put in its place once the body is
    // written, the bytes measuring it first would give.
    context.WriteString(symbol->Name());
    const std::uint64_t length = context.BeginLength();
    symbol->Save_CAD3D(context);
    context.EndLength(length);
    m_written = true;
}

KtDbSymbol* KtTbl_SYMBOL::WrittenDefinition(KtDbInsert* insert)
{
    // An insert refused its definition (it would have closed a loop) still
    // names it, and a stream read elsewhere binds that name: without the
    // definition it would find an empty placeholder instead.
    KtDbSymbol* definition = insert->GetDefinition();
    return definition ? definition : FindSymbol(insert->Name().c_str());
}

void KtTbl_SYMBOL::SaveOneSymbol(KtSaveContext& context, KtDbSymbol* symbol)
{
    if (!symbol || IsSymbolMarked(symbol))
        return;
    // Depth first without recursion: definitions may nest as deep as a file
    // holds them. Each is marked before its inserts are followed, so that a
    // definition reaching itself through a file's data is written once. The
    // body holds both lists, the one in use first, and the groups of a
    // definition are entered: what any of them places is as much a part of
    // it as what the list in use places itself.
    using Entities = decltype(std::declval<KtDbList&>().Entities());
    struct Step {
        KtDbSymbol* symbol; // none for the members of a group
        KtDbList* then;     // the list walked after this one
        decltype(std::declval<Entities&>().begin()) next;
        decltype(std::declval<Entities&>().end()) end;
    };
    auto walk = [](KtDbSymbol* s, KtDbList* list, KtDbList* then) {
        auto entities = list->Entities();
        return Step{s, then, entities.begin(), entities.end()};
    };
    auto enter = [&walk](KtDbSymbol* s) {
        KtDbList* used = s->GetEntList(kSymListCurrent);
        KtDbList* other = used == s->GetEntList(kSymList2D) ? s->GetEntList(kSymList3D) : s->GetEntList(kSymList2D);
        return walk(s, used, other);
    };
    MarkSymbol(symbol, true);
    std::vector<Step> steps{enter(symbol)};
    while (!steps.empty()) {
        KtDbSymbol* inner = nullptr;
        KtDbList* members = nullptr;
        if (Step& step = steps.back(); step.next == step.end && step.then) {
            step = walk(step.symbol, step.then, nullptr);
            continue;
        }
        for (Step& step = steps.back(); !inner && !members && step.next != step.end; ++step.next) {
            KtDbEntity* e = *step.next;
            if (e->GetTYPE() == KtDbInsert::kType) {
                if (KtDbSymbol* d = WrittenDefinition(static_cast<KtDbInsert*>(e)); d && !IsSymbolMarked(d))
                    inner = d;
            } else if (e->GetTYPE() == KtDbGroup::kType) {
                members = static_cast<KtDbGroup*>(e)->GetEntList();
            }
        }
        if (inner) {
            MarkSymbol(inner, true);
            steps.push_back(enter(inner));
            continue;
        }
        if (members) {
            steps.push_back(walk(nullptr, members, nullptr));
            continue;
        }
        KtDbSymbol* done = steps.back().symbol;
        steps.pop_back();
        if (done)
            WriteSymbol(context, done);
    }
}

void KtTbl_SYMBOL::SaveSelected(KtSaveContext& context, KtDbList* list)
{
    KtDbDrawing* db = context.GetDrawing();
    if (!list)
        return;
    // Groups nest as deep as the drawing holds them, so the walk keeps its own
    // stack of the place reached in each list (in the order a recursive walk
    // would go) and cuts no depth off: a definition used in the deepest group
    // is saved like any other.
    struct Place {
        KtDbList* list;
        KtDbEntity* next;
    };
    std::vector<Place> places{{list, list->Head()}};
    std::unordered_set<const KtDbList*> entered{list};
    while (!places.empty()) {
        Place& place = places.back();
        KtDbEntity* e = place.next;
        if (!e) {
            places.pop_back();
            continue;
        }
        place.next = place.list->Next(e);
        if (places.size() == 1 && !(db && db->UserFind(e)))
            continue;
        if (e->GetTYPE() == KtDbInsert::kType) {
            SaveOneSymbol(context, WrittenDefinition(static_cast<KtDbInsert*>(e)));
        } else if (e->GetTYPE() == KtDbGroup::kType) {
            KtDbList* inner = static_cast<KtDbGroup*>(e)->GetEntList();
            if (inner && entered.insert(inner).second)
                places.push_back({inner, inner->Head()});
        }
    }
}

void KtTbl_SYMBOL::Save_CAD3D(KtSaveContext& context)
{
    m_written = false;
    if (context.GetSaveFlags() & KtSaveContext::kSaveSelectionOnly) {
        MarkAllSymbols(false);
        KtDbDrawing* db = context.GetDrawing();
        SaveSelected(context, db ? db->GetListMain() : nullptr);
        MarkAllSymbols(false);
    } else {
        for (int row = m_base; row < m_base + m_count; ++row)
            if (KtDbSymbol* s = SymbolAt(row); s && s->RefCount() != 0)
                WriteSymbol(context, s);
    }
    if (m_written)
        context.WriteString(std::string());
}

namespace {

KtTblSymbolReplace& Replacer()
{
    static KtTblSymbolReplace replace = nullptr;
    return replace;
}

// The progress window shows the part of the file read; true when the user
// asked to stop.
bool ReadCancelled(KtLoad& load)
{
    if (load.UserCancelled(true))
        return true;
    KtDbDrawing* db = load.GetDrawing();
    return db && db->ProgressCancelled(load.GetPercentRead());
}

} // namespace

KtTblSymbolReplace KtTblSetSymbolReplace(KtTblSymbolReplace replace)
{
    return std::exchange(Replacer(), replace);
}

int KtTbl_SYMBOL::ReadNewSymbol(KtLoad& load, const std::string& name, KtDbSymbol** read)
{
    auto symbol = std::make_unique<KtDbSymbol>();
    const std::uint64_t body = load.GetPosition();
    try {
        symbol->Load_CAD3D(load);
    } catch (const PfArchiveError&) {
        load.AddDamagedRecord();
        return -1;
    } catch (const KtFileException&) {
        // The user's cancel inside the body ends the read as it does
        // between definitions.
        if (ReadCancelled(load))
            throw;
        load.AddDamagedRecord();
        return -1;
    }
    // The body's own name, cut as the record's is; the record's when that
    // is empty or another definition's: two definitions of one name would
    // be written as one and the other's inserts lost.
    const std::string own = symbol->Name().c_str();
    const std::string chosen = own.empty() || FindSymbol(own.c_str()) ? name : own;
    // A body placing the definition by the name it takes made a placeholder
    // of that name while it was read. The definition fills that placeholder,
    // read again into it, rather than become a second row of the name.
    if (KtDbSymbol* placeholder = FindSymbol(chosen.c_str());
        placeholder && placeholder->GetEntList(kSymListCurrent)->IsEmpty()) {
        load.Seek(static_cast<std::int64_t>(body), PfSeekFrom::Begin);
        FillPlaceholder(load, placeholder, chosen);
        if (read)
            *read = placeholder;
        return FindSymbolPtr(placeholder);
    }
    symbol->SetName(chosen.c_str());
    KtDbSymbol* raw = symbol.release();
    KtDbDrawing* db = load.GetDrawing();
    const int row = db ? raw->AddToDwg(db, nullptr, 0) : AddSymbol(raw);
    if (row < 0) {
        delete raw;
        return -1;
    }
    if (read)
        *read = raw;
    return row;
}

int KtTbl_SYMBOL::Load_CAD3D(KtLoad& load)
{
    if (load.Version() == HvArchive::kVersion401 && !m_revisionGiven)
        load.SetTableRevision(load.ReadUShort());
    int handled = -1;
    // A name is a C string: what follows a NUL in it was never part of it,
    // and a name that begins with one ends the list.
    const auto readName = [&load] { return std::string(load.ReadString().c_str()); };
    for (std::string name = readName(); !name.empty(); name = readName()) {
        if (ReadCancelled(load)) {
            const std::string file = load.GetName();
            CAD_FileErrorThrow(
                int(PfFileCause::Generic), -1, file.c_str(), kIdsUserCancelledFileOpenOf, file.c_str());
        }
        const std::uint32_t length = load.ReadUInt();
        if (length > load.BytesLeft())
            throw PfArchiveError(PfArchiveCause::EndOfFile, "A symbol definition reaches past the end of the file.");
        const std::uint64_t end = load.GetPosition() + length;
        KtDbSymbol* existing = FindSymbol(name.c_str());
        if (!existing) {
            handled = ReadNewSymbol(load, name, nullptr);
            if (handled < 0)
                return -1;
        } else if (existing->GetEntList(kSymListCurrent)->IsEmpty()) {
            // A placeholder: something referred to it before its record.
            FillPlaceholder(load, existing, name);
            handled = FindSymbolPtr(existing);
        } else if ((load.GetLoadFlags() & KtLoad::kLoadReadSymbols) && Replacer()) {
            // The stored definition takes the place of the drawing's: it
            // becomes a row first, so that an insert of the old one inside
            // it is let go of with the old one.
            KtDbSymbol* read = nullptr;
            if (ReadNewSymbol(load, name, &read) < 0)
                return -1;
            Replacer()(m_drawing, read, existing);
            handled = FindSymbolPtr(read);
        } else {
            CAD_MsgDispatch(kMsgDuplicate, int(kIdsDuplicateSymbolIgnored), name.c_str());
            handled = FindSymbolPtr(existing);
        }
        load.Seek(static_cast<std::int64_t>(end), PfSeekFrom::Begin);
    }
    return handled;
}

void KtTbl_SYMBOL::SaveSymbol_CAD3D(KtSaveContext& context, KtDbSymbol* symbol)
{
    MarkAllSymbols(false);
    context.WriteByte(kStreamOpen);
    context.WriteUInt(0);
    context.WriteByte(kStreamVersion);
    context.WriteString(std::to_string(HvArchive::kCurrentVersion));
    SaveOneSymbol(context, symbol);
    context.WriteString(std::string());
    MarkAllSymbols(false);
}

KtDbSymbol* KtTbl_SYMBOL::LoadSymbol_CAD3D(KtLoad& load)
{
    const std::uint64_t start = load.GetPosition();
    load.ReadByte();
    load.ReadUInt();
    load.ReadByte();
    const std::string text = load.ReadString();
    // A version that does not read as a number counts as 0.
    std::uint32_t version = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), version);
    if (error != std::errc() || end != text.data() + text.size())
        version = 0;
    if (version < HvArchive::kVersion401 || version > HvArchive::kCurrentVersion) {
        if (version > HvArchive::kCurrentVersion && !load.RefusalReported()) {
            char message[1024] = "";
            const std::string name = load.GetName();
            CAD_MsgFormat(message, sizeof message, nullptr, kIdsThisFilesVersionIsNewerThanThat, name.c_str(),
                int(version));
            PfMessageRequest request;
            request.text = message;
            request.kind = PfMessageKind::None;
            PfGetUi().MessageBox(request);
            load.SetRefusalReported();
        }
        load.Seek(static_cast<std::int64_t>(start), PfSeekFrom::Begin);
        return nullptr;
    }
    const std::uint16_t before = load.Version();
    load.SetVersion(static_cast<std::uint16_t>(version));
    m_revisionGiven = version == HvArchive::kVersion401;
    if (m_revisionGiven)
        load.SetTableRevision(kStreamRevision401);
    int row = -1;
    try {
        row = Load_CAD3D(load);
    } catch (const PfArchiveError&) {
        // A stream cut short or a body past its end holds no symbol; the
        // definitions read before it stay rows of the table.
        row = -1;
    } catch (...) {
        m_revisionGiven = false;
        load.SetVersion(before);
        throw;
    }
    m_revisionGiven = false;
    load.SetVersion(before);
    KtDbSymbol* symbol = row < 0 ? nullptr : SymbolAt(row);
    if (symbol && m_drawing)
        load.SetSymbolUpdated(m_drawing->UpdateVersion(symbol, static_cast<std::uint16_t>(version)));
    return symbol;
}

namespace {

KtTblSymbolLibrary& Library()
{
    static KtTblSymbolLibrary library = nullptr;
    return library;
}

bool NameBefore(const std::string& a, const std::string& b)
{
    return KtTblCompare(a.c_str(), b.c_str(), false) < 0;
}

// The list box's prefix search: the first entry that begins with text,
// case ignored; -1 for none.
int FindPrefix(const std::vector<std::string>& entries, const std::string& text)
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].size() >= text.size() &&
            KtTblCompare(entries[i].substr(0, text.size()).c_str(), text.c_str(), false) == 0)
            return int(i);
    return -1;
}

KtTblSymbolCatalogueName& CatalogueName()
{
    static KtTblSymbolCatalogueName names = nullptr;
    return names;
}

} // namespace

KtTblSymbolCatalogueName KtTblSetSymbolCatalogueName(KtTblSymbolCatalogueName names)
{
    return std::exchange(CatalogueName(), names);
}

namespace {

// The name a combo box shows for a symbol: its catalogue name of kind when
// it has an object id the catalogue knows, else its own.
std::string ShownName(const std::string& name, int32_t objectId, int kind)
{
    if (kind != 0 && objectId != -1 && CatalogueName())
        if (std::string shown = CatalogueName()(objectId, kind); !shown.empty())
            return shown;
    return name;
}

} // namespace

KtTblSymbolLibrary KtTblSetSymbolLibrary(KtTblSymbolLibrary library)
{
    return std::exchange(Library(), library);
}

void KtTbl_SYMBOL::MaxTextExtent(KtTblTextMeasure& /*dc*/, KtTblSize* extent, int /*width*/, int height)
{
    if (!extent)
        return;
    extent->cx = 200;
    extent->cy = height;
}

KtTblSize KtTbl_SYMBOL::GetComboMaxRowSize(KtTblTextMeasure& dc, int /*current*/, unsigned* count, unsigned /*kind*/)
{
    constexpr int kWidest = 200;
    int width = 0;
    int height = 0;
    unsigned rows = 0;
    auto measure = [&](const std::string& text) {
        int w = 0;
        int h = 0;
        dc.Measure(text, &w, &h);
        width = std::max(width, w);
        height = std::max(height, h);
    };
    if (m_count == 0)
        measure("MyjklpHTA");
    for (int row = m_base; row < m_base + m_count; ++row) {
        if (!IsComboRowVisible(row))
            continue;
        const std::string text = GetComboRowText(row).substr(0, 63);
        if (text.empty())
            continue;
        ++rows;
        if (width < kWidest)
            measure(text);
    }
    width = std::max(std::min(width, kWidest) + 6, kWidest);
    if (count) {
        unsigned library = 0;
        if (Library())
            for (const KtTblLibrarySymbol& symbol : Library()(m_drawing))
                if (!FindSymbol(symbol.name.c_str()))
                    ++library;
        *count = rows + library + (library > 0 ? 1 : 0);
    }
    return KtTblSize{width, height + 1};
}

bool KtTbl_SYMBOL::FillCombo(KtTblListSink* list, int selection, unsigned flags)
{
    if (!list)
        return false;
    const bool combo = (flags & kFillCombo) != 0;
    const int kind = combo ? int(KtIni::GetIndex(kShowSymbolNameAs)) : 0;
    list->ResetContent();
    list->SetRedraw(false);
    std::vector<std::string> entries;
    for (int row = m_base; row < m_base + m_count; ++row)
        if (KtDbSymbol* s = SymbolAt(row))
            entries.push_back(ShownName(s->Name(), s->ObjectID(), kind));
    std::sort(entries.begin(), entries.end(), NameBefore);
    std::vector<std::string> library;
    if (Library())
        for (const KtTblLibrarySymbol& symbol : Library()(m_drawing))
            if (!FindSymbol(symbol.name.c_str()))
                library.push_back(ShownName(symbol.name, symbol.objectId, kind));
    std::sort(library.begin(), library.end(), NameBefore);
    if (!library.empty()) {
        entries.emplace_back(combo ? "" : kLibrarySeparator);
        entries.insert(entries.end(), library.begin(), library.end());
    }
    for (const std::string& entry : entries)
        list->AddItem(entry);
    if (combo) {
        list->SetRedraw(true);
        return true;
    }
    int chosen = selection;
    const bool none = selection == int(Hv::kidNotInTable) || selection == -1;
    if (none) {
        const std::string current = m_drawing ? std::string(m_drawing->Variables().SymbolName.text) : std::string();
        chosen = current.empty() ? -1 : FindPrefix(entries, current);
        if (chosen < 0)
            chosen = 0;
    }
    list->SetCurSel(chosen);
    list->SetRedraw(true);
    return true;
}
