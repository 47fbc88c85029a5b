/*
 * Finds a command's button picture by trying sources in turn and handing the caller the first
 * block that is not null. The file reader and the theme source are process-wide function pointers,
 * null until a setter installs them, and a null pointer merely drops its step. The user's file is
 * reached through a registry value, and its descriptor is opened and closed here around the
 * reader's call.
 */
#include "core/bars/CAD_CmdButtonBitmap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "core/app/KtApp.h"
#include "core/settings/CAD_Reg.h"
#include "core/util/CAD_Str.h"
#include "platform/PfDib.h"
#include "platform/PfIconTheme.h"
#include "platform/PfImage.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

KtDibReader g_dibReader = nullptr;
KtButtonThemeSource g_themeSource = nullptr;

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
    // The second test counts characters: for 300 ASCII letters the first 260 take 260 bytes, fewer
    // than 300, so the path is refused.
    if (bytes > kPathChars * 4 || CAD_StrCharsToBytes(path, kPathChars, 0) < bytes)
        return nullptr;
    return KtReadButtonImageFile(path);
}

} // namespace

KtButtonImage KtReadButtonImageFile(const char* path)
{
    if (!g_dibReader || !path || !path[0])
        return nullptr;
    // Non-blocking, so that a FIFO named by the value cannot hang the bar;
    // anything but a regular file is refused.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    KtButtonImage image;
    // The check is made on the open descriptor, not the path, so the file tested is the very one
    // the reader gets.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        image = g_dibReader(fd);
    ::close(fd);
    return image;
}

KtDibReader KtSetDibReader(KtDibReader reader)
{
    KtDibReader old = g_dibReader;
    g_dibReader = reader;
    return old;
}

KtButtonThemeSource KtSetButtonThemeSource(KtButtonThemeSource source)
{
    KtButtonThemeSource old = g_themeSource;
    g_themeSource = source;
    return old;
}

KtButtonImage KtDesktopThemeButtonImage(int command, int imageSize)
{
    PfImage image;
    if (imageSize <= 0 || imageSize > 256 || !PfButtonThemePicture("kt2", command, imageSize, image))
        return nullptr;
    // 32 bits a pixel, bottom-up, blue-green-red-alpha.
    PfDibInfoHeader header;
    header.biSize = kPfDibInfoHeaderSize;
    header.biWidth = image.Width();
    header.biHeight = image.Height();
    header.biPlanes = 1;
    header.biBitCount = 32;
    const uint64_t row = PfDibRowBytes(image.Width(), 32);
    header.biSizeImage = static_cast<uint32_t>(row * static_cast<uint64_t>(image.Height()));
    auto block = std::make_unique<std::vector<uint8_t>>(kPfDibInfoHeaderSize + header.biSizeImage, 0);
    PfWriteDibInfoHeader(header, block->data());
    for (int j = 0; j < image.Height(); ++j) {
        // Image row 0 goes last: in a 16 by 16 picture a row takes 64 bytes, so row 0 starts 960
        // bytes after the header.
        uint8_t* out = block->data() + kPfDibInfoHeaderSize + row * static_cast<uint64_t>(image.Height() - 1 - j);
        for (int i = 0; i < image.Width(); ++i) {
            const PfRgba c = image.Pixel(i, j);
            // The block starts zero-filled, so skipping a clear pixel also drops any colour it
            // still carries.
            if (c.a == 0)
                continue;
            out[4 * i] = c.b;
            out[4 * i + 1] = c.g;
            out[4 * i + 2] = c.r;
            out[4 * i + 3] = c.a;
        }
    }
    return block;
}

int KtButtonSizeCode(int imageSize)
{
    if (imageSize == 16)
        return 0;
    if (imageSize == 48)
        return 5;
    return 2;
}

// Differs from KtButtonSizeCode only at 32 pixels, which gives 3 here and 2 there.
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
    // Set before the first return, so the caller's flag is valid even when there is no
    // application.
    fromFile = false;
    KtApp* app = KtGetApp();
    if (!app)
        return nullptr;
    if (tryUserFile) {
        // A missing, refused or unreadable user file gives null and falls through to the next
        // source with fromFile still false.
        if (KtButtonImage image = ReadUserFile(*app, command)) {
            fromFile = true;
            return image;
        }
    }
    if (g_themeSource) {
        if (KtButtonImage image = g_themeSource(command, imageSize))
            return image;
    }
    if (KtButtonImage image = app->GetButtonBitmap(command, KtButtonSizeCode(imageSize)))
        return image;
    // The last resort may be null too, so callers must check the result.
    return app->GetButtonBitmap(kCmdCommand100, KtFallbackSizeCode(imageSize));
}
