/*
 * Keeps a drop target's window pointer and turns clearing the background brush into wxWidgets'
 * paint background style.
 */
#include "core/views/KtViewStandIns.h"

#include <wx/window.h>

bool COleDropTarget::Register(wxWindow* window)
{
    m_window = window;
    return window != nullptr;
}

uintptr_t SetClassLong(wxWindow* window, int index, uintptr_t value)
{
    if (window && index == kGclHbrBackground && value == 0)
        window->SetBackgroundStyle(wxBG_STYLE_PAINT);
    return 0;
}

void CAD_BarSetCommandState(int) {}
