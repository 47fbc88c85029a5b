#pragma once
// The client of a project window: the image view as the main frame finds
// it (auto-save ticks, the keys of a focused view), holding the editing
// view's window. Commands it does not answer go on to the project window
// and from there to the document's view.
#include "photo/shell/Panes.h"

class CDocView;

namespace pictavo {

class CDocViewWindow;

class CViewHost : public CViewPane {
public:
    // view is borrowed; Detach takes it away before it goes.
    CViewHost(wxWindow* parent, ::CDocView* view);

    ::CDocView* GetView() const { return m_view; }
    CDocViewWindow* GetViewWindow() const { return m_window; }
    void Detach();
    void SetFocusToView();
    void RefreshView();

private:
    ::CDocView* m_view;
    CDocViewWindow* m_window; // a child window
};

} // namespace pictavo
