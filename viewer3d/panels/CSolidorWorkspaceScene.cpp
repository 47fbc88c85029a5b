/*
 * Carries the workspace bar's commands to the scene of the active 3D view and reads back what the
 * bar shows. Nothing is cached: a call walks from the application to the active view, its renderer
 * and that renderer's scene, and a missing link makes it do nothing or give an empty or default
 * answer. Edits to a single object go through SelectedObject, which first checks the renderer's
 * selection against the scene's list. Apart from SetVisibleAt, the changing methods call neither
 * Repaint nor MarkModified, so the caller has to ask for the redraw and the modified flag itself.
 */
#include "viewer3d/panels/CSolidorWorkspaceScene.h"

#include <algorithm>

#include <OGRE/OgreLight.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreTechnique.h>

#include "viewer3d/scene/C3DRenderer.h"
#include "viewer3d/scene/C3DScene.h"
#include "viewer3d/scene/CLumora3DSceneObject.h"
#include "viewer3d/scene/CLumoraSolidorView.h"
#include "viewer3d/shell/CLumoraSolidorApp.h"
#include "viewer3d/shell/CLumoraSolidorDoc.h"

namespace solidor {

namespace {

// For a nodeName of "box" this finds "box_parent". The hasSceneNode test comes first because
// getSceneNode throws for a name it does not know.
Ogre::SceneNode* ParentNode(const CLumora3DSceneObject& object)
{
    if (!object.sceneManager || object.nodeName.empty() || !object.sceneManager->hasSceneNode(object.nodeName + "_parent"))
        return nullptr;
    return object.sceneManager->getSceneNode(object.nodeName + "_parent");
}

} // namespace

// The cast gives null both for no active view and for a view of another kind, so callers need just
// one null test.
CLumoraSolidorView* CSolidorWorkspaceScene::View() const
{
    CLumoraSolidorApp* app = SolidorApp();
    return app ? dynamic_cast<CLumoraSolidorView*>(app->GetActiveView()) : nullptr;
}

C3DRenderer* CSolidorWorkspaceScene::Renderer() const
{
    CLumoraSolidorView* view = View();
    return view ? view->GetRenderer() : nullptr;
}

C3DScene* CSolidorWorkspaceScene::Scene() const
{
    C3DRenderer* renderer = Renderer();
    return renderer ? renderer->GetScene() : nullptr;
}

// The renderer's pointer is only compared by address until it is found in the list, so a selection
// left over from a removed object is never dereferenced and comes back as null.
CLumora3DSceneObject* CSolidorWorkspaceScene::SelectedObject() const
{
    C3DRenderer* renderer = Renderer();
    C3DScene* scene = Scene();
    CLumora3DSceneObject* object = renderer ? renderer->GetSelectedObject() : nullptr;
    // Only an object the scene still holds.
    if (!object || !scene || std::find(scene->objects.begin(), scene->objects.end(), object) == scene->objects.end())
        return nullptr;
    return object;
}

// A view without a document counts as no view; the pages then show an empty list and no selection.
bool CSolidorWorkspaceScene::HasView() const
{
    CLumoraSolidorView* view = View();
    return view && view->GetDocument();
}

bool CSolidorWorkspaceScene::Previewing() const
{
    CLumoraSolidorView* view = View();
    return view && view->previewing != 0;
}

// Copies the values out of the object, so the result does not follow later edits and must be
// fetched again after one.
std::optional<PropertyObject> CSolidorWorkspaceScene::Selected() const
{
    const CLumora3DSceneObject* object = SelectedObject();
    if (!object)
        return std::nullopt;
    PropertyObject o;
    o.number = object->number;
    o.objectType = object->objectType;
    o.renderType = object->renderType;
    // The side count lives in stereoType, the same member SetSides writes.
    o.sides = object->stereoType;
    o.horz = object->centerX;
    o.vert = object->centerY;
    o.width = object->width;
    o.height = object->height;
    o.depth = object->depth;
    o.upDown = object->zHeight;
    o.rotation = object->rotation;
    // An imported model's scale sits on the parent node, not on the object. Just the x factor is
    // read, and without that node the default of PropertyObject stays.
    if (const Ogre::SceneNode* parent = ParentNode(*object))
        o.modelScale = parent->getScale().x;
    return o;
}

// Static and given its object, so it does not depend on the selection. No limit is applied here;
// the floor on the size is left to the object's own Resize.
void CSolidorWorkspaceScene::ResizeObject(CLumora3DSceneObject& object, double delta, int handle)
{
    object.Resize(static_cast<float>(delta), handle);
}

void CSolidorWorkspaceScene::Translate(double x, double y, double z)
{
    if (CLumora3DSceneObject* object = SelectedObject())
        object->Translate(Ogre::Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)));
}

void CSolidorWorkspaceScene::Resize(double delta, int handle)
{
    if (CLumora3DSceneObject* object = SelectedObject())
        ResizeObject(*object, delta, handle);
}

// Takes the finished height, where Resize takes a step, and so writes the member directly and
// rebuilds the object from it.
void CSolidorWorkspaceScene::SetCurveHeight(double height)
{
    if (CLumora3DSceneObject* object = SelectedObject()) {
        object->height = static_cast<float>(height);
        // Handing over the object's own selected flag keeps its present selection state through
        // the rebuild.
        object->Rebuild(object->selected);
    }
}

void CSolidorWorkspaceScene::SetCurveDepth(double depth)
{
    if (CLumora3DSceneObject* object = SelectedObject()) {
        object->depth = static_cast<float>(depth);
        object->Rebuild(object->selected);
    }
}

void CSolidorWorkspaceScene::SetSides(int sides)
{
    if (CLumora3DSceneObject* object = SelectedObject()) {
        object->stereoType = sides;
        object->Rebuild(object->selected);
    }
}

// Type and depth are both written before the one Rebuild, so no geometry is made from the new type
// with the old depth.
void CSolidorWorkspaceScene::SetRenderType(int renderType, double depth)
{
    if (CLumora3DSceneObject* object = SelectedObject()) {
        object->renderType = renderType;
        object->depth = static_cast<float>(depth);
        object->Rebuild(object->selected);
    }
}

void CSolidorWorkspaceScene::SetRotation(int degrees)
{
    if (CLumora3DSceneObject* object = SelectedObject())
        object->SetRotation(degrees);
}

// The scene-wide changes need a scene but no selection, so they work with nothing picked.
void CSolidorWorkspaceScene::ChangeAllWidths(double delta)
{
    if (C3DScene* scene = Scene())
        scene->ChangeAllWidths(static_cast<float>(delta));
}

void CSolidorWorkspaceScene::ChangeAllHeights(double delta)
{
    if (C3DScene* scene = Scene())
        scene->ChangeAllHeights(static_cast<float>(delta));
}

void CSolidorWorkspaceScene::ChangeAllSizes(double delta)
{
    if (C3DScene* scene = Scene())
        scene->ChangeAllSizes(static_cast<float>(delta));
}

void CSolidorWorkspaceScene::SetAllToAxis()
{
    if (C3DScene* scene = Scene())
        scene->SetAllToAxis();
}

void CSolidorWorkspaceScene::SetAllToStereo()
{
    if (C3DScene* scene = Scene())
        scene->SetAllToStereo();
}

void CSolidorWorkspaceScene::SetSunAngles(int yaw, int pitch)
{
    if (C3DScene* scene = Scene())
        scene->SetSunAngles(yaw, pitch);
}

// Unlike the sun angles, this setting belongs to the renderer, so it does not need a scene to be
// loaded.
void CSolidorWorkspaceScene::SetShadowBrightness(int percent)
{
    if (C3DRenderer* renderer = Renderer())
        renderer->SetShadowBrightness(percent);
}

// The factor is absolute, not a step, so objects that share a material just have the same blend
// set twice.
void CSolidorWorkspaceScene::SetObjectBrightness(double factor)
{
    C3DScene* scene = Scene();
    if (!scene)
        return;
    for (CLumora3DSceneObject* object : scene->objects) {
        if (!object || object->materialName.empty())
            continue;
        // Objects keep a material name without its resource group, hence the search across groups.
        Ogre::MaterialPtr material =
            Ogre::MaterialManager::getSingleton().getByName(object->materialName, Ogre::RGN_AUTODETECT);
        if (!material || material->getNumTechniques() == 0)
            continue;
        // Only materials with a pass named "decal" react; getPass returns null for the others and
        // they are left as they are.
        Ogre::Pass* decal = material->getTechnique(0)->getPass("decal");
        if (!decal || decal->getNumTextureUnitStates() == 0)
            continue;
        // The manual blend weighs the texture against the colour from the stages before it: a
        // factor of 0.25 gives a quarter texture and three quarters current colour, and 1 gives
        // the texture alone. The two white arguments go unused, as neither source is the manual
        // one.
        decal->getTextureUnitState(0)->setColourOperationEx(Ogre::LBX_BLEND_MANUAL, Ogre::LBS_TEXTURE,
            Ogre::LBS_CURRENT, Ogre::ColourValue::White, Ogre::ColourValue::White, static_cast<Ogre::Real>(factor));
        // The reload prepares the material again so that the changed blend is taken up.
        material->reload();
    }
}

// Only remembers the slider position in the application; the materials change through
// SetObjectBrightness.
void CSolidorWorkspaceScene::StoreBrightness(int brightness)
{
    if (CLumoraSolidorApp* app = SolidorApp())
        app->SetObjectBrightness(brightness);
}

// Without an application the answer is 5, the middle of the brightness slider's 0 to 10.
int CSolidorWorkspaceScene::StoredBrightness() const
{
    CLumoraSolidorApp* app = SolidorApp();
    return app ? app->GetObjectBrightness() : 5;
}

// Items carry the scene number instead of a pointer, and SelectNumber looks the object up again by
// it.
std::vector<ObjectItem> CSolidorWorkspaceScene::Objects() const
{
    std::vector<ObjectItem> items;
    if (C3DScene* scene = Scene())
        for (const CLumora3DSceneObject* object : scene->objects)
            if (object)
                items.push_back({object->description, object->number, object->visible});
    return items;
}

// The index is a position in the scene's list, not a scene number. With three objects, 0 to 2 are
// accepted, while -1 or 3 returns before the repaint.
void CSolidorWorkspaceScene::SetVisibleAt(int index, bool visible)
{
    C3DScene* scene = Scene();
    if (!scene || index < 0 || index >= static_cast<int>(scene->objects.size()))
        return;
    if (CLumora3DSceneObject* object = scene->objects[static_cast<size_t>(index)])
        object->SetVisible(visible);
    Repaint();
}

// The first object with the number wins. False means that neither the selection nor the
// ground-plane editing was touched.
bool CSolidorWorkspaceScene::SelectNumber(int number)
{
    C3DScene* scene = Scene();
    C3DRenderer* renderer = Renderer();
    if (!scene || !renderer)
        return false;
    for (CLumora3DSceneObject* object : scene->objects)
        if (object && object->number == number) {
            // Ground-plane editing ends for any other object; the
            // ground-plane objects' own editing comes with them.
            if (object->objectType != 4)
                if (CLumoraSolidorApp* app = SolidorApp())
                    app->EndGroundPlaneEditing();
            renderer->SelectObject(object);
            return true;
        }
    return false;
}

void CSolidorWorkspaceScene::Repaint()
{
    if (CLumoraSolidorView* view = View())
        view->Redraw();
}

// Only ever sets the flag; clearing it is not done here.
void CSolidorWorkspaceScene::MarkModified()
{
    if (CLumoraSolidorView* view = View())
        if (CLumoraSolidorDoc* document = view->GetDocument())
            document->SetModifiedFlag(true);
}

} // namespace solidor
