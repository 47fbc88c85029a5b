#pragma once
// Reads a compound file with an independent reader (python3-olefile, in strict
// mode: any incorrect structure fails) and gives its tree as text, one line a
// child, sorted by path:
//     D <path> <class id, 32 hex digits>        a storage ("" for the root)
//     F <path> <size> <sha256 of the content>   a stream
// Paths join names with '/'. False, with the reader's message in out, when
// the reader refuses the file or cannot be run.
#include <cerrno>
#include <cstdio>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

inline bool PfOleDump(const std::string& path, std::string& out)
{
    static const char* const kScript = R"PY(
import sys, hashlib, olefile
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
lines = ["D  " + (ole.root.clsid or "").replace("-", "")]
for entry in ole.listdir(streams=True, storages=True):
    name = "/".join(entry)
    if ole.get_type(entry) == olefile.STGTY_STORAGE:
        lines.append("D " + name + " " + (ole.getclsid(entry) or "").replace("-", ""))
    else:
        data = ole.openstream(entry).read()
        lines.append("F %s %d %s" % (name, len(data), hashlib.sha256(data).hexdigest()))
ole.close()
sys.stdout.write("\n".join(sorted(lines)) + "\n")
)PY";
    out.clear();
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return false;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return false;
    }
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::dup2(pipeFds[1], 2);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        // The system's python: the Debian package of olefile is installed there.
        ::execl("/usr/bin/python3", "python3", "-c", kScript, path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        out.append(buffer, static_cast<size_t>(got));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
