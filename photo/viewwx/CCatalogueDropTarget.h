#pragma once
// Windows that take catalogue objects dragged from the content explorer.
// The drag is the explorer's own (it holds the mouse and moves a picture
// over the screen); on release it asks which registered window lies under
// the pointer and whether that window takes the drop now.
#include <functional>

#include <wx/gdicmn.h>

class wxWindow;

class CCatalogueDropTarget {
public:
    // Whether a drop on the window goes through now.
    using Accepts = std::function<bool()>;

    // Registers the window for its life (it is forgotten when destroyed).
    static void Register(wxWindow* window, Accepts accepts);
    // The registered window under the screen point, itself or one of its
    // parents, when it takes a drop now; null otherwise.
    static wxWindow* At(const wxPoint& screen);
};
