#pragma once
// The frame a drawing's view sits in while the drawing is edited inside
// another program's document. Editing in place needs an embedding server
// the desktop does not offer here, so the frame can never be made: its
// LoadFrame refuses and says why.
#include <wx/frame.h>

struct CCreateContext;

class KtInPlaceFrame : public wxFrame {
public:
    KtInPlaceFrame();
    ~KtInPlaceFrame() override;

    // False, with the reason in the status pane.
    virtual bool LoadFrame(unsigned resource, long style, wxWindow* parent, CCreateContext* context);
    // The in-place frame makes no bars.
    virtual bool OnCreateControlBars() { return true; }
};

// What LoadFrame shows.
extern const char* const kInPlaceNotBuilt;
