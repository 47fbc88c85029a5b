#pragma once
// Reads a symbol library's directory with an independent reader
// (python3-olefile in strict mode: any incorrect structure fails) and gives
// one line an entry, in directory order:
//     <index> <TAB> name <TAB> type <TAB> description <TAB> flags (hex) <TAB> object id
// False, with the reader's words in out, when it refuses the file.
#include <cerrno>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

inline bool KtSlbDirectoryDump(const std::string& path, std::string& out)
{
    static const char* const kScript = R"PY(
import sys, struct, olefile
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
data = ole.openstream("Directory").read()
if len(data) % 200:
    sys.exit("directory of %d bytes" % len(data))
def field(e, o, n):
    return e[o:o + n].split(b"\0", 1)[0].decode("cp1252")
for i in range(len(data) // 200):
    e = data[i * 200:(i + 1) * 200]
    if not field(e, 0, 64):
        continue
    storage = field(e, 160, 32)
    if not ole.exists(storage + "/Halvern2D"):
        sys.exit("entry %d names no definition in %r" % (i, storage))
    flags, objid = struct.unpack("<Ii", e[192:200])
    print("%d\t%s\t%s\t%s\t%x\t%d" % (i, field(e, 0, 64), field(e, 64, 32), field(e, 96, 64), flags, objid))
ole.close()
)PY";
    out.clear();
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        ::close(fds[0]);
        ::close(fds[1]);
        // The system's python: Debian's olefile is installed there.
        ::execl("/usr/bin/python3", "python3", "-c", kScript, path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        out.append(buffer, static_cast<size_t>(got));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
