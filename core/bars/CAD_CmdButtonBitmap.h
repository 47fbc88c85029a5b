#pragma once
// The button image of a command: the user's own bitmap file named under
// "Commands\Bitmap" first, then the desktop icon theme's picture of a
// standard command where a program installed that source, then the
// application's built-in image, then the image of command 100. Images are packed device-independent bitmaps in one
// owned byte block.
#include <cstdint>
#include <memory>
#include <vector>

using KtButtonImage = std::unique_ptr<std::vector<uint8_t>>;

// Reads a bitmap file from an open descriptor of a regular file into a packed
// device-independent bitmap; null when the file holds none.
using KtDibReader = KtButtonImage (*)(int fd);
// Installs the reader of the user's bitmap files (null: none, so a user's
// file falls back to the built-in image); answers the reader it replaces.
KtDibReader KtSetDibReader(KtDibReader reader);
// A bitmap file at path through the installed reader; null without one, for
// anything but a regular file, or a file that holds no bitmap.
KtButtonImage KtReadButtonImageFile(const char* path);

// The desktop icon theme's picture of a standard command at imageSize
// pixels, or null; each program's front installs one (null: none, the
// built-in images only). Answers the source it replaces.
using KtButtonThemeSource = KtButtonImage (*)(int command, int imageSize);
KtButtonThemeSource KtSetButtonThemeSource(KtButtonThemeSource source);
// The source the drawing core's programs install: the theme's picture of
// the table's name for the core's command id (platform/PfIconTheme.h), as
// a 32-bit bitmap whose alpha is kept; a fully clear pixel is all zero.
KtButtonImage KtDesktopThemeButtonImage(int command, int imageSize);

// The size code of the built-in images for an image size in pixels: 0 for
// 16, 5 for 48, 2 for all other sizes.
int KtButtonSizeCode(int imageSize);
// The size code of command 100's fallback image: 0 for 16, 5 for 48, 3 for
// 32, 2 for the rest.
int KtFallbackSizeCode(int imageSize);

// The image of command for imageSize pixels, or null. With tryUserFile the
// user's file is tried first; fromFile tells whether the image came from it.
KtButtonImage CAD_CmdButtonBitmap(int command, int imageSize, bool& fromFile, bool tryUserFile);
