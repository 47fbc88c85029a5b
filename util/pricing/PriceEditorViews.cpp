/*
 * Keeps one pointer to the installed views that nothing here deletes; the slot's callback reads it
 * when called, so it sees the current installation.
 */
#include "util/pricing/PriceEditorViews.h"

#include "platform/PfServiceSlots.h"

namespace {
IPriceEditorViews* g_views = nullptr;

const PfServiceSlotEntry kSlot("price grid and price details windows",
                               [] { return PfServiceImplementation(g_views); });
}

IPriceEditorViews* SetPriceEditorViews(IPriceEditorViews* views)
{
    IPriceEditorViews* previous = g_views;
    g_views = views;
    return previous;
}

IPriceEditorViews* GetPriceEditorViews()
{
    return g_views;
}
