// The drop-down list a table control opens, as the window folder installs it.
#include "core/entities/KtCtlTable.h"

namespace {

KtCtlDropDownOpen g_open = nullptr;

} // namespace

KtCtlDropDownOpen KtCtlSetDropDownOpen(KtCtlDropDownOpen open)
{
    const KtCtlDropDownOpen previous = g_open;
    g_open = open;
    return previous;
}

KtCtlDropDownOpen KtCtlGetDropDownOpen()
{
    return g_open;
}
