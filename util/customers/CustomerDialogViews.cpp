#include "util/customers/CustomerDialogViews.h"

namespace {
ICustomerDialogViews* g_views = nullptr;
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
