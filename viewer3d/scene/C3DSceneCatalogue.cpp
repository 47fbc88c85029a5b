// The catalogue browser's drop: a catalogue picture joins a built scene.
#include "viewer3d/scene/C3DScene.h"

#include <exception>

#include <wx/docview.h>

#include "util/shared/CHvUIBmp.h"
#include "viewer3d/scene/CLumora3DSceneObject.h"
#include "viewer3d/shell/CLumoraSolidorApp.h"
#include "viewer3d/shell/CSolidorEngine.h"

namespace solidor {

// The record is filled first, the object is made from it, and only after Create succeeds do the
// three lists get their entries. A throw from Create gives null and leaves the lists as they were,
// though nextObjectNumber has already moved on. The returned pointer does not own the object;
// ownedObjects does.
CLumora3DSceneObject* C3DScene::AddCatalogueObject(const std::string& picturePath, const Ogre::Vector3& position,
                                                   const std::string& description, int width, int height,
                                                   int objectId, int pictureIndex)
{
    C3DObjectInfo record;
    record.RenderType = 0;
    record.SceneObjectType = 0;
    // The record keeps whole numbers and takes the ground plane's z as CenterY: (12.7, 5, -3.9) is
    // stored as 12 and -3. The uncut position goes to the object itself below.
    record.CenterX = static_cast<int>(position.x);
    record.CenterY = static_cast<int>(position.z);
    record.Description = description;
    record.Path = picturePath;
    record.ObjectID = objectId;
    record.PictureIndex = pictureIndex;
    // One missing size replaces both: 300 by 0 takes width and height from the picture. If the
    // picture can't be loaded, the object is still made, with sizes of 0.
    if (width < 1 || height < 1) {
        // The picture's own size; a catalogue picture is as deep as it is wide.
        CHvUIBmp bitmap;
        if (bitmap.load(picturePath.c_str(), false)) {
            width = bitmap.Width();
            height = bitmap.Height();
        } else {
            width = height = 0;
        }
    }
    record.Depth = record.Width = width;
    record.Height = height;

    auto object = std::make_unique<CLumora3DSceneObject>(record, nextObjectNumber++, sceneManager);
    object->position = position;
    object->handleScale = handleScale;
    try {
        object->Create(nullptr, 0, 0);
    } catch (const std::exception& e) {
        CSolidorEngine::Log("Catalogue object " + std::to_string(objectId) + ": " + e.what());
        return nullptr;
    }
    // Taken before the move below, which leaves the unique pointer empty.
    CLumora3DSceneObject* added = object.get();
    objects.push_back(added);
    ownedObjects.push_back(std::move(object));
    records.push_back(C3DSceneRecord{added, record});
    if (CLumoraSolidorApp* app = SolidorApp())
        if (wxView* view = app->GetActiveView())
            if (wxDocument* document = view->GetDocument())
                document->Modify(true);
    return added;
}

} // namespace solidor
