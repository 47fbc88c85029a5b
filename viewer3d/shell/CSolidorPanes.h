#pragma once
// The side panes of the 3D editor as the shell reaches them: the workspace
// bar (object properties and the object list) and the content bar (the
// catalogue browser). The panels library implements it; the program
// installs that implementation at start-up (SolidorServices), and the main
// frame docks the two windows it makes.
class wxWindow;

namespace solidor {

class CSolidorPanes {
public:
    virtual ~CSolidorPanes() = default;

    // Makes the two windows as children of the main frame (once); false when
    // they cannot be made.
    virtual bool CreateWindows(wxWindow* frame) = 0;
    // The windows made; null before CreateWindows or without one.
    virtual wxWindow* WorkspaceWindow() const = 0;
    virtual wxWindow* ContentWindow() const = 0;
    // The frame is going: the windows go with it, the panes forget them.
    virtual void WindowsDestroyed() = 0;

    // The workspace bar's enabling, list selection and property page for the
    // active document; lock non-zero disables them.
    virtual void RefreshPanel(int lock) = 0;
    // Refills the object list from the active view's scene.
    virtual void FillObjectList() = 0;
    // The content bar enables its pages by whether a document is active;
    // its answer (1 when a document is active).
    virtual int UpdateDocumentState() = 0;
};

} // namespace solidor
