// The installed answers of the application's current-property setters
// (core/app/KtAppCurrentProperties.cpp).
#include "core/app/KtAppCurrent.h"

#include <utility>

namespace {

// Both pointers are borrowed: nothing here deletes them, so an installed object must be replaced,
// with null or another, before it is destroyed.
KtAppCurrentTarget* g_target = nullptr;
KtAppPropertyBar* g_bar = nullptr;

} // namespace

KtAppCurrentTarget* KtAppSetCurrentTarget(KtAppCurrentTarget* target)
{
    return std::exchange(g_target, target);
}

KtAppCurrentTarget* KtAppGetCurrentTarget()
{
    return g_target;
}

KtAppPropertyBar* KtAppSetPropertyBar(KtAppPropertyBar* bar)
{
    return std::exchange(g_bar, bar);
}

KtAppPropertyBar* KtAppGetPropertyBar()
{
    return g_bar;
}
