#pragma once
// The frame a drawing's view sits in while the drawing is edited inside
// another program's document. Editing in place needs an embedding server
// the desktop does not offer here, so the frame can never be made: its
// LoadFrame refuses and says why.
#include <wx/frame.h>

#include "core/views/KtViewStandIns.h"

struct CCreateContext;

// The toolkit's in-place frame: a plain frame, as nothing embeds it.
using COleIPFrameWnd = wxFrame;
// The bar that resizes an in-place frame; stands for the toolkit's until
// editing in place lands (it is never made).
class COleResizeBar {
public:
    bool Create(wxWindow* /*parent*/, long /*style*/, int /*id*/) { return false; }
};

class KtInPlaceFrame : public COleIPFrameWnd {
public:
    KtInPlaceFrame();
    ~KtInPlaceFrame() override;

    // False, with the reason in the status pane.
    virtual bool LoadFrame(unsigned resource, long style, wxWindow* parent, CCreateContext* context);
    // The in-place frame makes no bars.
    virtual bool OnCreateControlBars() { return true; }
    // The resize bar (style 0x50000000, id 0xE803), then the drop target;
    // -1 when the bar cannot be made, which is always so without an OLE
    // container to edit in.
    virtual int OnCreate();

private:
    COleResizeBar m_resizeBar;
    COleDropTarget m_dropTarget;
};

// What LoadFrame shows.
extern const char* const kInPlaceNotBuilt;
