#pragma once
// Recovery copies of the open drawings. While the program runs (and its
// flags allow recovery) the main frame's timer asks for copies: a drawing
// that changed is copied at the first tick after the change, then at most
// once a minute while it keeps changing, always in the native format and by
// the atomic save, into the program's recovery folder, each under a name of
// its own and listed in "RECOVER.INI". A drawing's copy and entry go when it
// is saved or closed, and all of them when the program ends normally; a kill
// or a crash leaves them for the next start to offer.
#include <chrono>
#include <cstdint>
#include <map>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/KtRecoveryList.h"

class KtDoc;

class KtRecovery {
public:
    using Clock = std::chrono::steady_clock;
    // The shortest time between two copies of a drawing that keeps changing.
    static constexpr std::chrono::seconds kCopyInterval{60};

    // Starts the program's recovery in folder (its session lock taken);
    // a second start answers the running one.
    static KtRecovery* Start(const std::string& folder);
    // The running recovery; null before Start or after Stop.
    static KtRecovery* Get();
    // The program ends normally: this session's copies and entries go.
    static void Stop();

    // One tick of the timer at now: copies the modified drawings as said
    // above. How many copies were written.
    int WriteCopies(Clock::time_point now);
    // After a fatal error: a new copy of every modified drawing under a new
    // name and a new entry, never over a copy written before. Appends a line
    // per drawing to log (when given); how many copies were written.
    int WriteFreshCopies(std::string* log);
    // doc was saved or closed: its copy and entry go, and the entry of the
    // copy it was reloaded from.
    void Forget(const KtDoc* doc);
    // doc was reloaded from entry number: that entry goes with doc.
    void Adopt(const KtDoc* doc, int number);

    const KtRecoveryStore& Store() const { return m_store; }
    const std::string& SessionId() const { return m_session.Id(); }
    // The copy of doc; empty when none was written.
    std::string CopyOf(const KtDoc* doc) const;

    // The stem of a copy's name for a drawing: its file's name without folder
    // and extension, or its title when it was never saved; cut to a length
    // that fits a file name at a character, never inside one.
    static std::string CopyStem(const std::string& path, const std::string& title);

    explicit KtRecovery(const std::string& folder);

private:
    struct DocState {
        int number = 0;       // its entry; 0 before the first copy
        std::string file;     // its copy
        uint64_t serial = 0;  // the change serial the copy holds
        Clock::time_point written{};
        int reloadedFrom = 0; // the entry the drawing was reloaded from
    };

    // Writes doc's copy to a name of its own; with fresh a new name even
    // when doc has one. False when nothing was written.
    bool WriteCopy(const KtDoc& doc, DocState& state, bool fresh, Clock::time_point now);
    std::string NewCopyName(const KtDoc& doc);
    void RemoveEndedSessions() const;
    void RemoveEntry(int number);

    KtRecoveryStore m_store;
    KtRecoverySession m_session;
    std::map<const KtDoc*, DocState> m_docs;
    uint64_t m_names = 0;
};

// What a document tells the recovery of the program, when it runs.
void KtRecoveryDocSaved(const KtDoc* doc);
void KtRecoveryDocClosed(const KtDoc* doc);

// The start-up offer. The entries of sessions that no longer run, in number
// order (never those of a program that runs beside this one).
std::vector<KtRecoveryEntry> KtRecoveryOffered(const KtRecoveryStore& store);
// Dialog 131's answers.
inline constexpr int kRecoveryRecover = 1;
inline constexpr int kRecoveryIgnore = 2;
inline constexpr int kRecoveryDelete = 3515;
// What the offer asks of the windows: dialog 131 with the files one a line
// (and whether an earlier reload was interrupted), answering one of the three;
// and the open of one copy, answering the document (null: the reader said why
// it failed).
struct KtRecoveryOfferHost {
    std::function<int(const std::string& files, bool interrupted)> ask;
    std::function<KtDoc*(const KtRecoveryEntry& entry)> open;
};
// Offers the copies the last sessions left: Recover reloads each into a
// modified drawing without a file titled "Recovery File: <name>" whose entry
// goes when that drawing is saved or discarded; Delete deletes the copies
// and their entries without a further question; Ignore leaves everything.
// True when anything was reloaded.
bool KtRecoveryOffer(const KtRecoveryStore& store, const KtRecoveryOfferHost& host);
