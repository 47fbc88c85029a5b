#include "util/editor/COEViews.h"

#include "platform/PfServiceSlots.h"

namespace {
ICatalogueEditorViews* g_views = nullptr;

const PfServiceSlotEntry kSlot("catalogue editor window", [] { return PfServiceImplementation(g_views); });
} // namespace

ICatalogueEditorViews* SetCatalogueEditorViews(ICatalogueEditorViews* views)
{
    ICatalogueEditorViews* previous = g_views;
    g_views = views;
    return previous;
}

ICatalogueEditorViews* GetCatalogueEditorViews() { return g_views; }
