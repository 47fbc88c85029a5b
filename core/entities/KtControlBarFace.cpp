/*
 * Keeps one process-wide, borrowed pointer to the edit bar, null until a program installs one, and
 * defines KtControlSet's special members where KtCtl is a complete type for unique_ptr.
 */
#include "core/entities/KtControlBarFace.h"

#include "core/entities/KtCtl.h"

KtControlSet::KtControlSet() = default;
KtControlSet::~KtControlSet() = default;
KtControlSet::KtControlSet(KtControlSet&&) noexcept = default;
KtControlSet& KtControlSet::operator=(KtControlSet&&) noexcept = default;

void KtControlSet::clear() { controls.clear(); }

namespace {
KtControlBarFace* g_editBar = nullptr;
}

KtControlBarFace* KtSetEditBarFace(KtControlBarFace* bar)
{
    KtControlBarFace* before = g_editBar;
    g_editBar = bar;
    return before;
}

KtControlBarFace* KtEditBarFace() { return g_editBar; }
