#include "core/views/KtRecovery.h"

#include "core/views/KtDoc.h"
#include "core/views/KtDocTemplate.h"
#include "core/views/KtViewsState.h"

#include <unistd.h>

#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

namespace {

// The longest stem of a copy's name in bytes, so that the session id, the
// number and the extension still fit a file name.
constexpr size_t kMaxStemBytes = 120;
// The copies end in ".RCV" and then the native extension, by which every
// drawing program's reader takes them.
constexpr const char* kCopyExtension = ".RCV";
constexpr const char* kNativeExtension = ".vdn";

std::unique_ptr<KtRecovery>& Running()
{
    static std::unique_ptr<KtRecovery> recovery;
    return recovery;
}

// The documents of every template, in template order.
std::vector<KtDoc*> OpenDocuments()
{
    std::vector<KtDoc*> docs;
    for (KtDocTemplate* docTemplate : KtViews().templates)
        if (docTemplate)
            for (KtDoc* doc : docTemplate->GetDocuments())
                if (doc)
                    docs.push_back(doc);
    return docs;
}

// Cuts text to at most max bytes at the start of a UTF-8 character.
std::string CutAtCharacter(std::string text, size_t max)
{
    if (text.size() <= max)
        return text;
    size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

} // namespace

KtRecovery::KtRecovery(const std::string& folder) : m_store(folder), m_session(folder) {}

KtRecovery* KtRecovery::Start(const std::string& folder)
{
    if (!Running()) {
        Running() = std::make_unique<KtRecovery>(folder);
        Running()->RemoveEndedSessions();
    }
    return Running().get();
}

void KtRecovery::RemoveEndedSessions() const
{
    // The lock files of sessions that ended and left no entry go; those
    // whose copies are still listed stay with them.
    std::set<std::string> listed;
    for (const KtRecoveryEntry& entry : m_store.Load().entries)
        listed.insert(entry.session);
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(m_store.Folder(), ec)) {
        const std::string name = item.path().filename().string();
        if (name.size() <= 13 || name.rfind("session-", 0) != 0 || name.compare(name.size() - 5, 5, ".lock") != 0)
            continue;
        const std::string id = name.substr(8, name.size() - 13);
        if (!listed.count(id) && !KtRecoverySession::IsRunning(m_store.Folder(), id))
            ::unlink(item.path().c_str());
    }
}

KtRecovery* KtRecovery::Get() { return Running().get(); }

void KtRecovery::Stop()
{
    std::unique_ptr<KtRecovery> recovery = std::move(Running());
    if (!recovery)
        return;
    for (const auto& [doc, state] : std::map<const KtDoc*, DocState>(recovery->m_docs))
        recovery->Forget(doc);
    // Entries of this session that no document claims any more (a copy of a
    // document already gone) go too.
    const std::string session = recovery->SessionId();
    if (session.empty())
        return;
    const KtRecoveryStore& store = recovery->m_store;
    store.Update([&](KtRecoveryList& list) {
        const size_t before = list.entries.size();
        std::erase_if(list.entries, [&](const KtRecoveryEntry& entry) {
            if (entry.session != session)
                return false;
            if (store.IsOwnFile(entry.file))
                ::unlink(entry.file.c_str());
            return true;
        });
        return list.entries.size() != before;
    });
}

std::string KtRecovery::CopyStem(const std::string& path, const std::string& title)
{
    std::string stem;
    if (!path.empty()) {
        const size_t slash = path.find_last_of('/');
        stem = slash == std::string::npos ? path : path.substr(slash + 1);
        const size_t dot = stem.find_last_of('.');
        if (dot != std::string::npos && dot > 0)
            stem.resize(dot);
    } else {
        stem = title;
    }
    for (char& c : stem)
        if (c == '/' || static_cast<unsigned char>(c) < 0x20)
            c = '_';
    if (stem.empty() || stem == "." || stem == "..")
        stem = "Untitled";
    return CutAtCharacter(stem, kMaxStemBytes);
}

std::string KtRecovery::NewCopyName(const KtDoc& doc)
{
    // The session and a number of its own make the name unique: two drawings
    // both called "garden" never share a copy.
    ++m_names;
    return m_store.Folder() + "/" + CopyStem(doc.GetPathName(), doc.GetTitle()) + "." + SessionId() + "."
           + std::to_string(m_names) + kCopyExtension + kNativeExtension;
}

bool KtRecovery::WriteCopy(const KtDoc& doc, DocState& state, bool fresh, Clock::time_point now)
{
    if (SessionId().empty())
        return false;
    const bool newEntry = fresh || state.number == 0;
    const std::string file = newEntry ? NewCopyName(doc) : state.file;
    if (!const_cast<KtDoc&>(doc).WriteRecoveryCopy(file))
        return false;
    if (newEntry) {
        int number = 0;
        const bool listed = m_store.Update([&](KtRecoveryList& list) {
            number = list.NextNumber();
            KtRecoveryEntry entry;
            entry.number = number;
            entry.file = file;
            entry.filter = KtDoc::NativeFilterId();
            entry.document = doc.GetPathName();
            entry.session = SessionId();
            list.entries.push_back(entry);
            list.count = number;
            return true;
        });
        if (!listed) {
            ::unlink(file.c_str());
            return false;
        }
        // A fresh copy stands beside the older one, which stays listed under
        // its own entry.
        state.number = number;
        state.file = file;
    }
    state.serial = doc.ChangeSerial();
    state.written = now;
    return true;
}

int KtRecovery::WriteCopies(Clock::time_point now)
{
    int written = 0;
    for (KtDoc* doc : OpenDocuments()) {
        if (!doc->GetDwg() || doc->IsChild() || !doc->IsModified())
            continue;
        DocState& state = m_docs[doc];
        if (state.number != 0 && state.serial == doc->ChangeSerial())
            continue;
        if (state.number != 0 && now - state.written < kCopyInterval)
            continue;
        if (WriteCopy(*doc, state, false, now))
            ++written;
    }
    return written;
}

int KtRecovery::WriteFreshCopies(std::string* log)
{
    int written = 0;
    for (KtDoc* doc : OpenDocuments()) {
        if (!doc->GetDwg() || doc->IsChild())
            continue;
        if (!doc->IsModified()) {
            if (log)
                *log += "   '" + doc->GetTitle() + "' has not been modified.\r\n";
            continue;
        }
        if (log)
            *log += "   Saving '" + doc->GetTitle() + "' ...";
        const bool saved = WriteCopy(*doc, m_docs[doc], true, Clock::now());
        if (log)
            *log += saved ? "Done\r\n" : "Failed\r\n";
        written += saved ? 1 : 0;
    }
    return written;
}

void KtRecovery::RemoveEntry(int number)
{
    if (number <= 0)
        return;
    m_store.Update([&](KtRecoveryList& list) {
        const KtRecoveryEntry* entry = list.Find(number);
        if (!entry)
            return false;
        // Only a file of the folder itself is ever deleted: an entry naming
        // another place loses its line, the file stays.
        if (m_store.IsOwnFile(entry->file))
            ::unlink(entry->file.c_str());
        list.Remove(number);
        return true;
    });
}

void KtRecovery::Forget(const KtDoc* doc)
{
    const auto it = m_docs.find(doc);
    if (it == m_docs.end())
        return;
    const DocState state = it->second;
    m_docs.erase(it);
    RemoveEntry(state.number);
    RemoveEntry(state.reloadedFrom);
}

void KtRecovery::Adopt(const KtDoc* doc, int number) { m_docs[doc].reloadedFrom = number; }

std::string KtRecovery::CopyOf(const KtDoc* doc) const
{
    const auto it = m_docs.find(doc);
    return it == m_docs.end() ? std::string() : it->second.file;
}

void KtRecoveryDocSaved(const KtDoc* doc)
{
    if (KtRecovery* recovery = KtRecovery::Get())
        recovery->Forget(doc);
}

void KtRecoveryDocClosed(const KtDoc* doc)
{
    if (KtRecovery* recovery = KtRecovery::Get())
        recovery->Forget(doc);
}

// ---- The start-up offer ----------------------------------------------------------

namespace {

// The name a reloaded drawing is titled by: the copy's name without folder
// and extension, and without the session and number that made it unique.
std::string ReloadedName(const KtRecoveryEntry& entry)
{
    std::string name = entry.file.substr(entry.file.find_last_of('/') + 1);
    for (const std::string extension : {kNativeExtension, kCopyExtension})
        if (name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
            name.resize(name.size() - extension.size());
    const size_t number = name.find_last_of('.');
    if (!entry.session.empty() && number != std::string::npos && number > entry.session.size() + 1) {
        const size_t session = number - entry.session.size();
        if (name.compare(session, entry.session.size(), entry.session) == 0 && name[session - 1] == '.')
            name.resize(session - 1);
    }
    return name;
}

} // namespace

std::vector<KtRecoveryEntry> KtRecoveryOffered(const KtRecoveryStore& store)
{
    std::vector<KtRecoveryEntry> offered;
    for (const KtRecoveryEntry& entry : store.Load().entries)
        if (!KtRecoverySession::IsRunning(store.Folder(), entry.session))
            offered.push_back(entry);
    return offered;
}

bool KtRecoveryOffer(const KtRecoveryStore& store, const KtRecoveryOfferHost& host)
{
    const std::vector<KtRecoveryEntry> offered = KtRecoveryOffered(store);
    if (offered.empty() || !host.ask)
        return false;
    std::string files;
    for (const KtRecoveryEntry& entry : offered)
        files += entry.file + "\n";
    const int answer = host.ask(files, store.Load().recovering);
    if (answer == kRecoveryDelete) {
        store.Update([&](KtRecoveryList& list) {
            for (const KtRecoveryEntry& entry : offered) {
                if (store.IsOwnFile(entry.file))
                    ::unlink(entry.file.c_str());
                list.Remove(entry.number);
            }
            list.recovering = false;
            if (list.entries.empty())
                list.count = 0;
            return true;
        });
        return false;
    }
    if (answer != kRecoveryRecover || !host.open)
        return false;
    // A crash inside the reload leaves the mark, and the next start warns.
    store.Update([](KtRecoveryList& list) {
        list.recovering = true;
        return true;
    });
    bool reloaded = false;
    for (const KtRecoveryEntry& entry : offered) {
        KtDoc* doc = host.open(entry);
        if (!doc)
            continue; // the reader said why; the copy stays listed
        doc->BecomeRecovered("Recovery File: " + ReloadedName(entry));
        if (KtRecovery* recovery = KtRecovery::Get())
            recovery->Adopt(doc, entry.number);
        reloaded = true;
    }
    store.Update([](KtRecoveryList& list) {
        list.recovering = false;
        return true;
    });
    return reloaded;
}
