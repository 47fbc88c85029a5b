// The search of /proc for a running program by its name, and the
// splitting of a command-line text into an argument vector.
#include "platform/PfProcess.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// A /proc file read is bounded: a command line longer than this is cut.
constexpr size_t kProcReadLimit = 65536;

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// A path that ends in a slash gives an empty name, which sameName never matches.
std::string_view baseName(std::string_view path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view withoutExe(std::string_view name)
{
    // Only names longer than four characters are cut, so that a program called just ".exe" does
    // not end up with an empty name.
    if (name.size() > 4) {
        const std::string_view tail = name.substr(name.size() - 4);
        if (tail[0] == '.' && lower(tail[1]) == 'e' && lower(tail[2]) == 'x' && lower(tail[3]) == 'e')
            return name.substr(0, name.size() - 4);
    }
    return name;
}

bool sameName(std::string_view a, std::string_view b)
{
    a = withoutExe(a);
    b = withoutExe(b);
    // An empty name matches nothing, not even another empty one. The sizes are compared first
    // because std::equal reads as many characters from b as a has.
    return !a.empty() && a.size() == b.size() &&
        std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

// A file of /proc read whole (bounded); empty when it vanished or is closed to us.
std::string readProcFile(const std::string& path)
{
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[4096];
    while (text.size() < kProcReadLimit) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text.append(buffer, size_t(got));
    }
    ::close(fd);
    // The size is tested only before each read, so the last one can overshoot the limit by almost
    // a whole buffer.
    return text.substr(0, kProcReadLimit);
}

std::string readProcLink(const std::string& path)
{
    char buffer[4096];
    // readlink writes no terminating NUL, so the string is built from the count. A failure gives
    // an empty string, which sends PfProcessNameMatches on to the command line.
    const ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, size_t(n)) : std::string();
}

} // namespace

// The first source that is not empty decides alone: a link naming another program answers false
// without a look at the command line or the short name.
bool PfProcessNameMatches(std::string_view name, std::string_view exeLink, std::string_view cmdline,
    std::string_view comm)
{
    // The name asked for may be a stored Windows path.
    const size_t cut = name.find_last_of("/\\");
    if (cut != std::string_view::npos)
        name = name.substr(cut + 1);
    if (name.empty())
        return false;
    // The kernel marks the link of a replaced executable.
    constexpr std::string_view kDeleted = " (deleted)";
    if (exeLink.size() > kDeleted.size() && exeLink.substr(exeLink.size() - kDeleted.size()) == kDeleted)
        exeLink.remove_suffix(kDeleted.size());
    if (!exeLink.empty())
        return sameName(name, baseName(exeLink));
    const std::string_view first = cmdline.substr(0, std::min(cmdline.find('\0'), cmdline.size()));
    if (!first.empty())
        return sameName(name, baseName(first));
    while (!comm.empty() && (comm.back() == '\n' || comm.back() == '\0'))
        comm.remove_suffix(1);
    // The short name holds at most 15 characters of the program's name.
    const std::string_view wanted = withoutExe(name);
    // A short name of exactly 15 characters may have been cut, so only that much is compared:
    // "verylongprogramname" matches "verylongprogram". A shorter one is complete and must match in
    // full.
    return comm.size() == 15 ? sameName(wanted.substr(0, 15), comm) : sameName(wanted, comm);
}

std::vector<std::string> PfSplitCommandLine(std::string_view text, bool program)
{
    std::vector<std::string> args;
    size_t i = 0;
    // False past the end too, so the loops that skip blanks stop there.
    auto blank = [&](size_t at) { return at < text.size() && (text[at] == ' ' || text[at] == '\t'); };
    while (blank(i))
        ++i;
    if (program && i < text.size()) {
        std::string name;
        // Without a closing quote the name takes the rest of the text. What directly follows a
        // closing quote starts the next argument: "a b"c gives a b, then c.
        if (text[i] == '"') {
            ++i;
            while (i < text.size() && text[i] != '"')
                name += text[i++];
            if (i < text.size())
                ++i;
        } else {
            while (i < text.size() && !blank(i))
                name += text[i++];
        }
        args.push_back(std::move(name));
    }
    for (;;) {
        while (blank(i))
            ++i;
        if (i >= text.size())
            break;
        std::string arg;
        bool quoted = false;
        while (i < text.size() && (quoted || !blank(i))) {
            if (text[i] == '\\') {
                size_t n = 0;
                while (i < text.size() && text[i] == '\\') {
                    ++n;
                    ++i;
                }
                // Three backslashes and a quote give one backslash and a literal quote. After two,
                // the quote is left unread, so that the next round opens or closes a group with
                // it.
                if (i < text.size() && text[i] == '"') {
                    arg.append(n / 2, '\\');
                    if (n % 2) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(n, '\\');
                }
            } else if (text[i] == '"') {
                // The group stays open here: "a""b c" is the single argument a"b c.
                if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += text[i++];
            }
        }
        // Pushed even when empty, so that "" yields an empty argument.
        args.push_back(std::move(arg));
    }
    return args;
}

uint32_t PfFindProcessIn(const std::string& procFolder, const char* name, uint32_t skip)
{
    if (!name || !*name)
        return 0;
    DIR* proc = ::opendir(procFolder.c_str());
    if (!proc)
        return 0;
    uint32_t found = 0;
    while (const dirent* entry = ::readdir(proc)) {
        const char* d = entry->d_name;
        // Passes over entries that are not process ids. Nine digits at most fit uint32_t, and as
        // no id starts with 0, a skip of 0 excludes nothing.
        if (*d < '1' || *d > '9' || std::strspn(d, "0123456789") != std::strlen(d) || std::strlen(d) > 9)
            continue;
        const uint32_t pid = uint32_t(std::atol(d));
        if (pid == skip)
            continue;
        // A process may end while it is read: what vanished reads empty and
        // the next entry follows.
        const std::string folder = procFolder + "/" + d;
        // The strings read here are temporaries that live until the call has returned, as its
        // views need.
        if (PfProcessNameMatches(name, readProcLink(folder + "/exe"), readProcFile(folder + "/cmdline"),
                readProcFile(folder + "/comm"))) {
            found = pid;
            break;
        }
    }
    ::closedir(proc);
    return found;
}
