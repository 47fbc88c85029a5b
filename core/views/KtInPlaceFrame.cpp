// The in-place frame.
#include "core/views/KtInPlaceFrame.h"

#include "core/util/CAD_Msg.h"
#include "core/util/KtAppContext.h"

const char* const kInPlaceNotBuilt = "Editing a drawing inside another program's document is not built yet.";

KtInPlaceFrame::KtInPlaceFrame() = default;

KtInPlaceFrame::~KtInPlaceFrame() = default;

bool KtInPlaceFrame::LoadFrame(unsigned /*resource*/, long /*style*/, wxWindow* /*parent*/, CCreateContext* /*context*/)
{
    CAD_MsgDispatchText(kDgeInfo, kInPlaceNotBuilt);
    return false;
}

int KtInPlaceFrame::OnCreate()
{
    // The bar comes before the drop target, so when it fails the method returns with nothing
    // registered. A caller has to take -1 as a frame whose m_dropTarget was never set up.
    if (!m_resizeBar.Create(this, 0x50000000, 0xE803))
        return -1;
    m_dropTarget.Register(this);
    return 0;
}
