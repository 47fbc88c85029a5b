#include "util/editor/COEViews.h"

namespace {
ICatalogueEditorViews*& slot()
{
    static ICatalogueEditorViews* views = nullptr;
    return views;
}
} // namespace

ICatalogueEditorViews* SetCatalogueEditorViews(ICatalogueEditorViews* views)
{
    ICatalogueEditorViews* before = slot();
    slot() = views;
    return before;
}

ICatalogueEditorViews* GetCatalogueEditorViews() { return slot(); }
