/*
 * Finds a bitmap's PNG beside the running executable and loads it, giving an invalid wxBitmap when
 * the file is absent or does not decode.
 */
#include "viewer3d/shell/SolidorBitmaps.h"

#include <filesystem>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/stdpaths.h>

namespace solidor {

std::string ProgramFolder()
{
    return wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath().ToStdString(wxConvUTF8);
}

std::string BitmapResourcePath(int id)
{
    return ProgramFolder() + "/solidor-bitmaps/" + std::to_string(id) + ".png";
}

wxBitmap LoadBitmapResource(int id)
{
    const std::string path = BitmapResourcePath(id);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return wxBitmap();
    // wxImage needs a handler for PNG before LoadFile; checking first registers it once, and
    // wxImage owns it.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    if (!image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG))
        return wxBitmap();
    return wxBitmap(image);
}

} // namespace solidor
