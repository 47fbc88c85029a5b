/*
 * Keeps one pointer to the installed views, which stays the installer's to delete; the setter
 * returns the old pointer so a caller can restore it later.
 */
#include "util/pricing/SearchDialogViews.h"

#include "platform/PfServiceSlots.h"

namespace {
ISearchDialogViews* g_views = nullptr;

const PfServiceSlotEntry kSlot("catalogue search, favourites and chooser windows",
                               [] { return PfServiceImplementation(g_views); });
}

ISearchDialogViews* SetSearchDialogViews(ISearchDialogViews* views)
{
    ISearchDialogViews* previous = g_views;
    g_views = views;
    return previous;
}

ISearchDialogViews* GetSearchDialogViews()
{
    return g_views;
}
