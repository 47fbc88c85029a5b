/*
 * Collects the names of the flagged commands, keeps them sorted without regard to case and answers
 * lookups by halving. Building, entering and finding all rest on the same comparison, which is
 * what keeps the halving valid. One table serves the application, and KtMakeTheCmds has to run
 * before KtTheCmds gives anything but null.
 */
#include "core/views/KtCmds.h"

#include <algorithm>
#include <memory>

#include "core/app/KtApp.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtCmdFlags.h"
#include "platform/PfTextCodec.h"

namespace {

struct IdRange {
    int first, last;
};
constexpr IdRange kCoreRange{1, 1998};
constexpr IdRange kUpperRange{16000, 16998};
// Only with the application's second flag kAppFlags2Planner.
constexpr IdRange kApplicationRange{15000, 15998};

// Room to read a name whole, so that a longer one is seen as too long
// rather than cut.
constexpr unsigned kNameBuffer = 256;

std::vector<IdRange> rangesOf(const KtAppCommands& commands)
{
    std::vector<IdRange> ranges{kCoreRange, kUpperRange};
    if (commands.AppFlags2() & kAppFlags2Planner)
        ranges.push_back(kApplicationRange);
    return ranges;
}

bool nameLess(const std::string& a, const std::string& b)
{
    return PfTextCodec::CompareNoCase(a, b) < 0;
}

std::unique_ptr<KtCmds>& theCmds()
{
    static std::unique_ptr<KtCmds> cmds;
    return cmds;
}

} // namespace

// The name may be overwritten even when the result is false, as with an overlong one, so callers
// use it only on success.
bool KtCmds::NameOf(int id, std::string& name)
{
    KtAppCommands* commands = KtGetAppCommands();
    if (!commands || !(commands->GetCommandFlags(id) & kCmdsNamedFlag))
        return false;
    char buffer[kNameBuffer] = {};
    if (!commands->GetCommandString(id, 0, buffer, sizeof buffer, nullptr, kCmdCodeProgram))
        return false;
    buffer[sizeof buffer - 1] = '\0';
    name = PfTextCodec::MakeValidUtf8(buffer);
    // The limit counts characters, not bytes: 32 two-byte letters fill 64 bytes and pass, a 33rd
    // fails.
    return !name.empty() && PfTextCodec::CodePointCount(name) <= size_t(kCmdsNameChars);
}

KtCmds::KtCmds()
{
    KtAppCommands* commands = KtGetAppCommands();
    if (!commands)
        return;
    const std::vector<IdRange> ranges = rangesOf(*commands);
    // This pass tests the flag alone, so the count is an upper bound: names that NameOf refuses
    // merely leave spare capacity.
    size_t candidates = 0;
    for (const IdRange& range : ranges)
        for (int id = range.first; id <= range.last; ++id)
            if (commands->GetCommandFlags(id) & kCmdsNamedFlag)
                ++candidates;
    m_entries.reserve(candidates);
    for (const IdRange& range : ranges) {
        for (int id = range.first; id <= range.last; ++id) {
            std::string name;
            if (NameOf(id, name))
                m_entries.push_back({id, std::move(name)});
        }
    }
    // Equal names keep the order of collection, in which 16000 comes before 15000.
    std::stable_sort(m_entries.begin(), m_entries.end(),
        [](const Entry& a, const Entry& b) { return nameLess(a.name, b.name); });
}

KtCmds::~KtCmds() = default;

int KtCmds::Find(const char* name, int* id)
{
    if (!name || !id)
        return 0;
    int low = 0;
    int high = int(m_entries.size()) - 1;
    // With four entries and a name equal to the last, middle runs 1, 2, 3; an empty table starts
    // with high at -1 and skips the loop.
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int order = PfTextCodec::CompareNoCase(name, m_entries[size_t(middle)].name);
        if (order == 0) {
            *id = m_entries[size_t(middle)].id;
            return 1;
        }
        if (order < 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return 0;
}

int KtCmds::Find(const char* name)
{
    int id = 0;
    return Find(name, &id) ? id : 0;
}

int KtCmds::GetCount()
{
    return int(m_entries.size());
}

int KtCmds::GetID(int index)
{
    return index >= 0 && index < GetCount() ? m_entries[size_t(index)].id : 0;
}

// The pointer leads into the entry's own string, so Update or a rebuilt table can leave it
// dangling.
const char* KtCmds::GetName(int index)
{
    return index >= 0 && index < GetCount() ? m_entries[size_t(index)].name.c_str() : "";
}

int KtCmds::Update(int id, unsigned flags)
{
    // Removal comes first and goes by id, so both flags together replace the entry of a renamed
    // command.
    if (flags & kCmdsUpdateRemove) {
        const auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; });
        if (it != m_entries.end())
            m_entries.erase(it);
    }
    std::string name;
    if ((flags & kCmdsUpdateEnter) && NameOf(id, name)) {
        const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), name,
            [](const Entry& e, const std::string& n) { return nameLess(e.name, n); });
        m_entries.insert(at, {id, std::move(name)});
    }
    return 1;
}

KtCmds* KtTheCmds()
{
    return theCmds().get();
}

KtCmds& KtMakeTheCmds()
{
    // The new table is complete before the assignment destroys the old one; pointers taken earlier
    // from KtTheCmds are then invalid.
    theCmds() = std::make_unique<KtCmds>();
    return *theCmds();
}

void KtDestroyTheCmds()
{
    theCmds().reset();
}
