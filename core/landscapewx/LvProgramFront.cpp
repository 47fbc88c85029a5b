/*
 * Makes a program's main window, registers it with the wx user interface and gives it the icon,
 * and joins the program's arguments into one line.
 */
#include "core/landscapewx/LvProgramFront.h"

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <utility>

LvProgramFront::LvProgramFront(KtApp& app, std::string program, KtWxUi& ui, const unsigned char* iconPng,
                               size_t iconSize)
    : KtViewsFront(app, std::move(program)), m_ui(ui), m_iconPng(iconPng), m_iconSize(iconSize)
{
}

wxFrame* LvProgramFront::MakeMainFrame()
{
    wxFrame* frame = KtViewsFront::MakeMainFrame();
    m_ui.SetFrame(frame);
    if (frame && m_iconPng && m_iconSize) {
        // Registered just once, however many frames are made; wxImage owns the handler.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        wxMemoryInputStream stream(m_iconPng, m_iconSize);
        const wxImage picture(stream, wxBITMAP_TYPE_PNG);
        // A picture that cannot be read costs the icon, not the window.
        if (picture.IsOk()) {
            wxIcon icon;
            icon.CopyFromBitmap(wxBitmap(picture));
            frame->SetIcon(icon);
        }
    }
    return frame;
}

std::string LvJoinCommandLine(int argc, const char* const* argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        // The blank depends on the position, not the content: "a", "", "b" gives two blanks
        // between a and b.
        if (i > 1)
            line += ' ';
        if (argv[i])
            line += argv[i];
    }
    return line;
}
