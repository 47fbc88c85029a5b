/*
 * Both calls consult one count of living scopes: above zero, they note the refusal, set errno and
 * return -1 without reaching the kernel.
 */
#include "tests/support/platform/PfNoHardLinks.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

int g_scopes = 0;
int g_refused = 0;

} // namespace

PfNoHardLinks::PfNoHardLinks()
{
    if (g_scopes++ == 0)
        g_refused = 0;
}

PfNoHardLinks::~PfNoHardLinks()
{
    --g_scopes;
}

int PfNoHardLinks::Refused() const
{
    return g_refused;
}

extern "C" int link(const char* from, const char* to) noexcept
{
    if (g_scopes > 0) {
        ++g_refused;
        errno = EPERM;
        return -1;
    }
    // A direct system call, because calling link() here would come back to this very function.
    return static_cast<int>(::syscall(SYS_linkat, AT_FDCWD, from, AT_FDCWD, to, 0));
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) noexcept
{
    // With flags 0 this is a plain rename, which goes through even while a scope lives.
    if (g_scopes > 0 && flags != 0) {
        ++g_refused;
        errno = EINVAL;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
}
