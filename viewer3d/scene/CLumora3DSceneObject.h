#pragma once
// One object of the 3D scene: a catalogue picture object, an image plane,
// an imported model or a house shell, turned from its project record into a
// small tree of engine nodes with its entity, the texture made from its
// picture and the material that shows it.
#include <string>
#include <vector>

#include <OGRE/OgreVector.h>

#include "viewer3d/projectfile/C3DObjectInfo.h"

namespace Ogre {
class ManualObject;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace solidor {

class CLumora3DSceneObject {
public:
    CLumora3DSceneObject();
    CLumora3DSceneObject(const C3DObjectInfo& info, int number, Ogre::SceneManager* sceneManager);
    virtual ~CLumora3DSceneObject();
    CLumora3DSceneObject(const CLumora3DSceneObject&) = delete;
    CLumora3DSceneObject& operator=(const CLumora3DSceneObject&) = delete;

    // Builds the object in the scene. pixels (blue, green, red, alpha, from
    // the engine's allocator) is taken over when both sizes are not 0; null
    // reads the picture from path.
    void Create(unsigned char* pixels, int pixelWidth, int pixelHeight);
    Ogre::SceneNode* CreateMeshEntity(const std::string& name, const std::string& meshName);
    void Rebuild(bool select);
    void DestroyChildNodes(Ogre::SceneNode* parent);
    void SetVisible(bool visible);
    void SetSelected(bool selected);
    void SetRotation(int degrees);
    void Translate(const Ogre::Vector3& delta);
    void Move(const Ogre::Vector3& delta, const Ogre::Vector3& groundMax, float bottomWidth, float bottomHeight);
    // The six yellow arrows of a selected picture object (four for an image
    // plane, which has no depth): the detached node "Scale_Widget_" + name,
    // made once; a second call returns it. The parent is not used.
    Ogre::SceneNode* CreateScaleWidget(const std::string& name, Ogre::SceneNode* parent);
    // Changes the size by delta through a handle: 0-2 width, 3-5 height,
    // 6-8 depth (the first of each symmetric, the others one-sided, so that
    // the opposite side stays), 9 all three, 10 a model's absolute size;
    // no size falls below 0.1. The arrows follow the new size.
    void Resize(float delta, int handle);
    // Takes the object out of the engine: its nodes, its widgets, its
    // entities and the texture and material it made for itself. Meshes it
    // shares with other objects stay; so do its texture and material when
    // keepResources is set (another object shows the same picture).
    void DestroyEngineObjects(bool keepResources);

    // The record of a save: this object's own record with its present
    // position, size, rotation and visibility.
    C3DObjectInfo Record() const;
    // The name of the object node: <scene>_object_<number>.
    std::string ObjectName() const;

    int categoryCode = 0;
    float centerX = 0;
    float centerY = 0;
    float zHeight = 0;
    float depth = 0;
    float height = 0;
    int objectId = 0;
    int number = -1;
    int pictureIndex = 0;
    int renderType = 0;
    int stereoType = 0;
    bool visible = true;
    float width = 0;
    std::string description;
    std::string path;
    std::string materialName;
    int rotation = 0;
    float handleScale = 0;
    int objectType = 0;
    bool castShadows = false;
    std::string resourceName;
    std::vector<Ogre::Vector3> curvePoints;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::SceneNode* node = nullptr;
    std::string nodeName;
    Ogre::Vector3 size = Ogre::Vector3::ZERO;
    Ogre::SceneManager* sceneManager = nullptr;
    bool selected = false;
    Ogre::SceneNode* scaleWidget = nullptr;
    Ogre::SceneNode* curveWidget = nullptr;
    Ogre::ManualObject* curveMesh = nullptr;
    int curveColumns = 0;
    int curveRows = 0;
    std::string exportFolder;
    // The texture made from the picture; empty without one.
    std::string textureName;

private:
    // The record as read, for the fields the object does not hold.
    C3DObjectInfo m_record;
    bool m_curved = false;
    void RemoveOwnResources();
};

} // namespace solidor
