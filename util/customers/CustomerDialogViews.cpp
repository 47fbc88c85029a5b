/*
 * Keeps one unowned pointer to the installed customer windows, null at first, which the setter
 * swaps and a named service slot entry reports.
 */
#include "util/customers/CustomerDialogViews.h"

#include "platform/PfServiceSlots.h"

namespace {
ICustomerDialogViews* g_views = nullptr;

const PfServiceSlotEntry kSlot("customer chooser and editor windows",
                               [] { return PfServiceImplementation(g_views); });
}

ICustomerDialogViews* SetCustomerDialogViews(ICustomerDialogViews* views)
{
    ICustomerDialogViews* previous = g_views;
    g_views = views;
    return previous;
}

ICustomerDialogViews* GetCustomerDialogViews()
{
    return g_views;
}
