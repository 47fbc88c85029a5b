#include "core/bars/CAD_CmdButtonBitmap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "core/app/KtApp.h"
#include "core/settings/CAD_Reg.h"
#include "core/util/CAD_Str.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

KtDibReader g_dibReader = nullptr;

// Registry text values hold up to 260 characters here.
constexpr size_t kPathChars = 260;

KtButtonImage ReadUserFile(KtApp& app, int command)
{
    if (!g_dibReader)
        return nullptr;
    char name[64] = {};
    if (app.GetCommandString(command, 0, name, sizeof name, nullptr, 5) <= 0 || !name[0])
        return nullptr;
    // A UTF-8 text of 260 characters takes up to four bytes a character;
    // one byte more tells a longer value, which is refused rather than cut:
    // the cut name could be another file.
    char path[kPathChars * 4 + 2] = {};
    if (!CAD_RegReadValue(nullptr, path, sizeof path, 4, 3, "Commands", "Bitmap", name) || !path[0])
        return nullptr;
    const size_t bytes = std::strlen(path);
    if (bytes > kPathChars * 4 || CAD_StrCharsToBytes(path, kPathChars, 0) < bytes)
        return nullptr;
    // Non-blocking, so that a FIFO named by the value cannot hang the bar;
    // anything but a regular file is refused.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    KtButtonImage image;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        image = g_dibReader(fd);
    ::close(fd);
    return image;
}

} // namespace

KtDibReader KtSetDibReader(KtDibReader reader)
{
    KtDibReader old = g_dibReader;
    g_dibReader = reader;
    return old;
}

int KtButtonSizeCode(int imageSize)
{
    if (imageSize == 16)
        return 0;
    if (imageSize == 48)
        return 5;
    return 2;
}

int KtFallbackSizeCode(int imageSize)
{
    switch (imageSize) {
    case 16: return 0;
    case 48: return 5;
    case 32: return 3;
    default: return 2;
    }
}

KtButtonImage CAD_CmdButtonBitmap(int command, int imageSize, bool& fromFile, bool tryUserFile)
{
    fromFile = false;
    KtApp* app = KtGetApp();
    if (!app)
        return nullptr;
    if (tryUserFile) {
        if (KtButtonImage image = ReadUserFile(*app, command)) {
            fromFile = true;
            return image;
        }
    }
    if (KtButtonImage image = app->GetButtonBitmap(command, KtButtonSizeCode(imageSize)))
        return image;
    return app->GetButtonBitmap(kCmdCommand100, KtFallbackSizeCode(imageSize));
}
