#pragma once
// The program's bitmap resources: PNG files made at build time, named by
// their resource id, in the folder beside the program.
#include <string>

#include <wx/bitmap.h>

namespace solidor {

// The folder of the program file (without a trailing separator).
std::string ProgramFolder();
// "<program folder>/solidor-bitmaps/<id>.png".
std::string BitmapResourcePath(int id);
// The bitmap of resource id; invalid when it cannot be loaded.
wxBitmap LoadBitmapResource(int id);

} // namespace solidor
