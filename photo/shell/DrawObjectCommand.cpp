#include "photo/shell/DrawObjectCommand.h"

#include <memory>

#include "photo/document/CAction.h"
#include "photo/document/CLumoraEngineDoc.h"
#include "photo/document/CLumoraShapes.h"
#include "photo/shell/CLumoraEngineApp.h"
#include "photo/view/CDocView.h"

namespace pictavo {

namespace {

// Catalogue pictures are components of this kind.
constexpr int kCataloguePictureKind = 4;

} // namespace

void DrawCatalogueObject(CLumoraEngineApp& app)
{
    ::CDocView* view = app.GetActiveView();
    if (!view || !view->GetDocument())
        return;
    CObjectData record;
    int pictureIndex = 1;
    const std::string path = app.ChooseCatalogueObject(record, &pictureIndex, 0);
    // The choice ran the program's events: the project may have gone meanwhile.
    view = app.GetActiveView();
    if (path.empty() || !view || !view->GetDocument())
        return;
    std::unique_ptr<PfBitmap> picture = CLumoraComponent::LoadPictureFile(path);
    if (!picture)
        return;
    CLumoraEngineDoc* document = view->GetDocument();
    // At its own size in the middle of the page.
    const tagSIZE page = document->m_sizePage;
    const int w = picture->Width(), h = picture->Height();
    const int left = (page.cx - w) / 2, top = (page.cy - h) / 2;
    auto* component = new CLumoraImage(tagRECT{left, top, left + w, top + h});
    component->SetOutlined(false);
    component->m_nKind = kCataloguePictureKind;
    component->m_bObjectPicture = 1;
    component->m_nPictureIndex = pictureIndex;
    component->m_objectData.CopyFrom(&record);
    component->SetPicture(std::move(picture));
    // Placed as the editing view adds an object: one step that Undo takes back.
    auto* add = new CAddAction(view, kActionAddObject, component);
    view->SetLastAction(add);
    add->Do();
    add->Finish();
    document->SetModifiedFlag(true);
    document->UpdateAllViews(0, component);
    view->RefreshPanes(0);
}

} // namespace pictavo
