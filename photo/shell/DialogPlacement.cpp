/*
 * Places a dialog against wxTheApp's top window, doing nothing when there is none.
 */
#include "photo/shell/DialogPlacement.h"

#include <wx/app.h>
#include <wx/window.h>

namespace pictavo {

void PlaceAtMainWindowRight(wxWindow& dialog)
{
    wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (!main || main == &dialog)
        return;
    const wxRect frame = main->GetScreenRect();
    const wxRect mine = dialog.GetScreenRect();
    // GetRight is the last pixel inside the frame, hence the + 1.
    if (mine.width < frame.width)
        dialog.Move(frame.GetRight() - mine.width + 1, mine.y);
}

} // namespace pictavo
