/*
 * Keeps the side panes in one plain pointer without owning them; the slot entry reads that pointer
 * through its lambda, so it reports the current panes.
 */
#include "viewer3d/shell/SolidorServices.h"

#include "platform/PfServiceSlots.h"
#include "viewer3d/shell/CSolidorPanes.h"

namespace solidor {

namespace {

CSolidorPanes* g_panes = nullptr;

const PfServiceSlotEntry kPanesSlot("3D editor side panes", [] { return PfServiceImplementation(g_panes); });

} // namespace

CSolidorPanes* SetSolidorPanes(CSolidorPanes* panes)
{
    CSolidorPanes* before = g_panes;
    g_panes = panes;
    return before;
}

CSolidorPanes* SolidorPanes()
{
    return g_panes;
}

} // namespace solidor
