// Remote-file maps, progress, notices, page ids, tips and file copies.
#include "core/app/KtAppServices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/lexifile/Lexifile.h"
#include "platform/PfAtomicFile.h"

namespace {

constexpr unsigned kTipCountId = 30251;
constexpr unsigned kTipFirstId = 30252;

} // namespace

void KtRemoteFileMap::Map(const std::string& remote, const std::string& local)
{
    // An empty name never becomes a key, so each direction is recorded on its own; mapping a name
    // again overwrites its entry.
    if (!local.empty())
        m_localToRemote[local] = remote;
    if (!remote.empty())
        m_remoteToLocal[remote] = local;
}

void KtRemoteFileMap::Unmap(const std::string& remote, const std::string& local)
{
    // Erasing goes by key, so an entry holding the name only as its value stays. Both names are
    // needed to drop a pair in both directions.
    if (!local.empty()) {
        m_localToRemote.erase(local);
        m_remoteToLocal.erase(local);
    }
    if (!remote.empty()) {
        m_remoteToLocal.erase(remote);
        m_localToRemote.erase(remote);
    }
}

std::optional<std::string> KtRemoteFileMap::RemoteOf(const std::string& local) const
{
    auto it = m_localToRemote.find(local);
    return it == m_localToRemote.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<std::string> KtRemoteFileMap::LocalOf(const std::string& remote) const
{
    auto it = m_remoteToLocal.find(remote);
    return it == m_remoteToLocal.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::string KtSymbolNoticeText(int change, int number, const std::string& text)
{
    // Code 0 would end head at its first byte and lose the number.
    if (change < 0 || change > 254)
        return {};
    // Change 64 with number 7 gives "A", two blanks, 7 and a line break; longer numbers widen the
    // field.
    char head[32];
    std::snprintf(head, sizeof head, "%c%3d\n", static_cast<char>(change + 1), number);
    return head + text;
}

uint32_t KtGetPageID(int kind)
{
    switch (kind) {
    case 0: return 0;
    case 1: return 6;
    case 2: return 7;
    default: return 0x80000000u;
    }
}

int KtGetTipCount(PfInstance module)
{
    char text[64] = {};
    if (Kt_LoadString(module, kTipCountId, text, sizeof text) <= 0)
        return 0;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    // Refuses empty text, trailing characters as in "12x", and overflow, which strtol clamps to a
    // value outside 0 to 100000.
    if (end == text || *end != '\0' || n < 0 || n > 100000)
        return 0;
    return static_cast<int>(n);
}

bool KtGetTipString(int n, char* buffer, size_t size, PfInstance module)
{
    if (n < 0 || n > 100000 || !buffer || size == 0)
        return false;
    // Clamped because the narrowing cast below would turn a size of 4 GiB into 0.
    if (size > 0xFFFFFFFFu)
        size = 0xFFFFFFFFu;
    return Kt_LoadString(module, kTipFirstId + static_cast<unsigned>(n), buffer, static_cast<unsigned>(size)) > 0;
}

bool KtCopyFiles(const std::string& from, const std::string& to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat st {};
    // A directory can be opened for reading too, so the type is checked on the open descriptor.
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    // The target's read-only mark gives way: the copy replaces it.
    struct stat target {};
    // Adds the owner's write bit: 0444, for example, becomes 0644.
    if (::stat(to.c_str(), &target) == 0 && !(target.st_mode & S_IWUSR))
        ::chmod(to.c_str(), target.st_mode | S_IWUSR);
    PfAtomicFile out(to);
    const bool ok = out.WriteFrom(in);
    ::close(in);
    // The source is already closed on both outcomes; only a successful write reaches Commit.
    if (!ok) {
        out.Abandon();
        return false;
    }
    return out.Commit();
}
