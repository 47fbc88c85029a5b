/*
 * Passes positions to one shared readout. The pointer is not owned, so an installed readout must
 * live until it is replaced.
 */
#include "core/views/CAD_StatusReadout.h"

#include <string>

#include "platform/PfServiceSlots.h"

namespace {

KtStatusReadout* g_readout = nullptr;

// The lambda reads g_readout when it is called, so it reports the readout installed at that
// moment.
const PfServiceSlotEntry kReadoutSlot("status bar readout",
                                      [] { return g_readout ? PfServiceImplementation(g_readout) : std::string(); });

} // namespace

KtStatusReadout* KtSetStatusReadout(KtStatusReadout* readout)
{
    KtStatusReadout* before = g_readout;
    g_readout = readout;
    return before;
}

KtStatusReadout* KtGetStatusReadout()
{
    return g_readout;
}

void CAD_StatusShowCursorXYZ(KtView* view, int x, int y)
{
    if (g_readout)
        g_readout->ShowCursorXYZ(view, x, y);
}

void CAD_StatusShowWorldXYZ(KtView* view, const KtGePoint3d& world)
{
    if (g_readout)
        g_readout->ShowCoordinates(view, world);
}
