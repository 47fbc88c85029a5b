// The scene-wide object operations: deleting one object, finding objects by
// name and number, the change-all buttons and the sun's angles.
#include <OGRE/OgreLight.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>

#include "viewer3d/scene/C3DScene.h"
#include "viewer3d/scene/CLumora3DSceneObject.h"
#include "viewer3d/shell/CLumoraSolidorApp.h"

namespace solidor {

namespace {

// Null counts as not ordinary, so the change-all loops can call this before they touch the object.
bool Ordinary(const CLumora3DSceneObject* object)
{
    return object && object->objectType != 2 && object->objectType != 3 && object->objectType != 4;
}

} // namespace

// The object leaves the objects list first and is freed near the end, because the steps between
// still read its material name or compare its address. A pointer the caller holds to an owned
// object is no longer valid afterwards.
void C3DScene::DeleteObject(CLumora3DSceneObject* object)
{
    if (!object)
        return;
    // 1. The last entry of the object's node name; none: nothing happens.
    int index = -1;
    // The loop runs on after a match, so the last entry wins. Empty node names are not compared,
    // otherwise two unnamed objects would count as the same one.
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i] && (objects[i] == object || (!object->nodeName.empty() && objects[i]->nodeName == object->nodeName)))
            index = static_cast<int>(i);
    if (index < 0)
        return;
    CLumora3DSceneObject* found = objects[static_cast<size_t>(index)];
    objects.erase(objects.begin() + index);
    // 2-3. Its engine objects. The texture and material go unless another
    // object shows the same picture.
    bool shared = false;
    // This works only because the object is already out of the list; it would otherwise match its
    // own material name and its picture would always seem shared.
    for (const CLumora3DSceneObject* other : objects)
        shared = shared || (other && other->materialName == found->materialName);
    found->DestroyEngineObjects(shared);
    // A deleted object is saved no more.
    for (auto it = records.begin(); it != records.end();)
        it = it->object == found ? records.erase(it) : it + 1;
    if (houseShell == found)
        houseShell = nullptr;
    for (auto it = ownedObjects.begin(); it != ownedObjects.end(); ++it)
        if (it->get() == found) {
            ownedObjects.erase(it);
            break;
        }
    // 4.
    if (CLumoraSolidorApp* app = SolidorApp())
        app->RefreshPanes(0, true);
}

// Takes the first entry with the name, whereas DeleteObject takes the last, which matters if a
// name occurs twice.
CLumora3DSceneObject* C3DScene::FindObjectByName(const std::string& name) const
{
    for (CLumora3DSceneObject* object : objects)
        if (object && object->nodeName == name)
            return object;
    return nullptr;
}

CLumora3DSceneObject* C3DScene::FindObjectByNumber(int number) const
{
    for (CLumora3DSceneObject* object : objects)
        if (object && object->number == number)
            return object;
    return nullptr;
}

void C3DScene::ChangeAllWidths(float delta)
{
    for (CLumora3DSceneObject* object : objects)
        if (Ordinary(object) && object->renderType != 3 && object->renderType != 5)
            object->Resize(delta, 0);
}

// The curved shapes keep their sizes in their members: the zero move that
// rebuilds them from their points comes with their geometry.
void C3DScene::ChangeAllHeights(float delta)
{
    for (CLumora3DSceneObject* object : objects) {
        if (!Ordinary(object))
            continue;
        if (object->renderType == 3 || object->renderType == 5)
            object->height += delta;
        else
            object->Resize(delta, 3);
    }
}

void C3DScene::ChangeAllSizes(float delta)
{
    for (CLumora3DSceneObject* object : objects) {
        if (!Ordinary(object))
            continue;
        if (object->renderType == 3) {
            object->height += delta;
            object->depth += delta;
        } else if (object->renderType == 5) {
            // Here the depth is held at 1 whatever the change, while render type 3 above grows in
            // height and depth alike.
            object->height += delta;
            object->depth = 1.0f;
        } else {
            object->Resize(delta, 9);
        }
    }
}

namespace {

// Narrower than Ordinary: object type 1 is left out too, and only render type 0 is changed. The
// new type is stored before Rebuild, which is not given it as an argument.
void SetAllStereoType(std::vector<CLumora3DSceneObject*>& objects, int stereoType)
{
    for (CLumora3DSceneObject* object : objects) {
        if (!object || object->renderType != 0 || (object->objectType >= 1 && object->objectType <= 4))
            continue;
        object->stereoType = stereoType;
        object->Rebuild(false);
    }
}

} // namespace

void C3DScene::SetAllToAxis()
{
    SetAllStereoType(objects, 0);
}

void C3DScene::SetAllToStereo()
{
    SetAllStereoType(objects, 8);
}

// The angles always turn the stored sunDirection, which is not changed here, so they are absolute:
// passing 30 twice gives 30 degrees, not 60.
void C3DScene::SetSunAngles(int yawDegrees, int pitchDegrees)
{
    // getLight throws for an unknown name, hence the test first.
    if (!sceneManager || !sceneManager->hasLight("sunLight"))
        return;
    Ogre::Light* sun = sceneManager->getLight("sunLight");
    const Ogre::Quaternion yaw(Ogre::Degree(static_cast<Ogre::Real>(yawDegrees)), Ogre::Vector3::UNIT_Y);
    const Ogre::Quaternion pitch(Ogre::Degree(static_cast<Ogre::Real>(pitchDegrees)), Ogre::Vector3::UNIT_X);
    // The right-hand rotation acts first, so the pitch about X comes before the yaw about Y. A
    // stored direction of (0, 0, -1) with yaw 90 and pitch 0 becomes (-1, 0, 0).
    const Ogre::Vector3 direction = ((yaw * pitch) * sunDirection).normalisedCopy();
    if (Ogre::SceneNode* node = sun->getParentSceneNode())
        node->setDirection(direction, Ogre::Node::TS_WORLD);
}

} // namespace solidor
