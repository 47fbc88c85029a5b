/*
 * Keeps one factory pointer for the whole process; the setter hands back the replaced one, so that
 * a caller can put it back.
 */
#include "core/document/KtDwgSelection.h"

#include "core/document/KtDwg.h"

namespace {
KtDwgSelectionFactory g_factory = nullptr;
}

KtDwgSelectionFactory KtDwgSetSelectionFactory(KtDwgSelectionFactory factory)
{
    KtDwgSelectionFactory before = g_factory;
    g_factory = factory;
    return before;
}

KtDwgSelectionFactory KtDwgGetSelectionFactory() { return g_factory; }

KtDwgSelection* KtDwgSelectionSets(KtDwg* drawing) { return drawing ? drawing->Selection() : nullptr; }
