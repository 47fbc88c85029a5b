#pragma once
// The scene of one 3D view: the terrain grid, the scene objects, the
// pictures of the project's ground and backdrop and of the imported side
// views with their sizes, the house shell and the sun. Build turns the open
// project into engine objects through the operations of the parts that own
// them; an operation whose part is not built yet writes one line to the
// engine's log and leaves what it would use in the scene unchanged.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <OGRE/OgreVector.h>

#include "viewer3d/projectfile/C3DObjectInfo.h"
#include "viewer3d/scene/C3DTerrainSurface.h"

namespace Ogre {
class Frustum;
class ManualObject;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace solidor {

class CLumoraSolidorView;
class CLumora3DSceneObject;

// One object record of the project in the order it was read: built into a
// scene object, or kept as read when its kind is built later.
struct C3DSceneRecord {
    CLumora3DSceneObject* object = nullptr;
    C3DObjectInfo record;
};

class C3DScene {
public:
    explicit C3DScene(Ogre::SceneManager* sceneManager);
    ~C3DScene();
    C3DScene(const C3DScene&) = delete;
    C3DScene& operator=(const C3DScene&) = delete;

    // Builds the scene of the view's document; false when there is no
    // document or the project cannot be read.
    bool Build(CLumoraSolidorView* view);

    int GetObjectCount() const { return static_cast<int>(objects.size()); }
    CLumora3DSceneObject* GetObjectAt(int index) const;
    // The node holding the terrain surface; null until the terrain exists.
    Ogre::SceneNode* TerrainNode() const { return m_terrainNode; }

    // The terrain (surface, handles, flattening, the ground texture) and the sky.
    void BuildTerrainSurface();
    void RebuildTerrainSurface();
    void FlattenTerrain();
    void ResetTerrain() { FlattenTerrain(); }
    void SetGroundTextureFile(const std::string& path);
    void ShowGroundTexture(bool show);
    void CreateSkyDome();
    // The sky dome of the "Sky Background" command, on or off.
    void SetSkyDomeShown(bool shown);
    // The terrain material: <scene>_terrain_texture.
    std::string TerrainMaterialName() const;
    // The pictures on the ground, each projected straight down from above
    // onto the terrain: the project's own (the ground picture) and those of
    // the imported side views; arguments depth, width, path.
    void CreateGroundDecal(float depth, float width, std::string path);
    void CreateBackOnlyDecal(float depth, float width, std::string path);
    void CreateBackDecal(float depth, float width, std::string path);
    void CreateLeftDecal(float depth, float width, std::string path);
    void CreateRightDecal(float depth, float width, std::string path);
    // The upright backdrops: the project's back picture and the back
    // pictures of the side views; arguments height (the back plane's only;
    // the side planes stand backHeight high), width, a number no plane uses,
    // path.
    void CreateBackPlane(float height, float width, float, std::string imagePath);
    void CreateRearOnlyPlane(float height, float width, float, std::string imagePath);
    void CreateRearPlane(float height, float width, float, std::string imagePath);
    void CreateLeftPlane(float height, float width, float, std::string imagePath);
    void CreateRightPlane(float height, float width, float, std::string imagePath);
    // Shows or hides every backdrop plane that exists, with what hangs below it.
    void ShowBackdrops(bool show);
    // The projectors the decals were made with; the scene frees them.
    const std::vector<std::unique_ptr<Ogre::Frustum>>& DecalProjectors() const { return m_projectors; }
    // How many decal projectors exist in the program now.
    static int LiveDecalProjectors();
    // The largest side (in scene units) a ground or back picture's section
    // may give; a section beyond it, or of no positive size, shows nothing.
    static constexpr int kMaxPictureSectionSize = 100000;
    static bool UsablePictureSize(double size) { return size > 0 && size <= kMaxPictureSectionSize; }

    // The grid as the project stores it: the count, then 60 x 60 points.
    std::vector<std::uint8_t> TerrainPointsBlock() const;
    // The records of a save, in the order they were read: the built
    // objects' present records and the others as read.
    C3DObjectInfoArray SaveRecords() const;
    // The ground texture the terrain shows now.
    std::string CurrentGroundTexture() const;

    // The file name of an imported model's resource zip in the project:
    // ResourceName + ".zip", blanks around the name left out; empty for a
    // record without a name.
    static std::string ModelArchiveName(const std::string& resourceName);

    // Scene-wide operations on the objects. DeleteObject takes the object
    // out of the engine (only what it made for itself: its nodes, entities,
    // texture and material; meshes shared with other objects stay), out of
    // the list and out of the saved records, and frees it when the scene
    // owns it; an object no longer in the list changes nothing.
    void DeleteObject(CLumora3DSceneObject* object);
    CLumora3DSceneObject* FindObjectByName(const std::string& nodeName) const;
    CLumora3DSceneObject* FindObjectByNumber(int number) const;
    // The change-all buttons, on every ordinary object (neither imported
    // model, house shell nor ground-plane object).
    void ChangeAllWidths(float delta);
    void ChangeAllHeights(float delta);
    void ChangeAllSizes(float delta);
    // Flat pictures (render type 0, object type 0) to axis or stereo.
    void SetAllToAxis();
    void SetAllToStereo();
    // Turns the sun from its base direction: yaw about Y, then pitch about X.
    void SetSunAngles(int yawDegrees, int pitchDegrees);
    // Adds a catalogue picture dropped from the catalogue browser, standing at
    // position; a width or height below 1 takes the picture's own size. The
    // new object, or null when the engine could not make it.
    CLumora3DSceneObject* AddCatalogueObject(const std::string& picturePath, const Ogre::Vector3& position,
                                             const std::string& description, int width, int height, int objectId,
                                             int pictureIndex);

    // The progress text after an object: string 5520 with its numbers.
    static std::string LoadingObjectText(int index, int total, const std::string& description);

    Ogre::ManualObject* terrainSurface = nullptr;
    std::vector<CLumora3DSceneObject*> objects;
    std::vector<std::unique_ptr<CLumora3DSceneObject>> ownedObjects;
    std::vector<C3DSceneRecord> records;
    // The textures the ground texture changes made, the one shown last.
    std::vector<std::string> groundTextures;
    bool groundTextureShown = true;
    TerrainGrid terrainPoints;
    TerrainGrid savedTerrainPoints;
    int gridSize = 30;
    std::string bottomTexturePath, backTexturePath;
    std::string leftBottomTexturePath, leftBackTexturePath;
    std::string rightBottomTexturePath, rightBackTexturePath;
    std::string rearBottomTexturePath, rearBackTexturePath;
    std::string rearOnlyBottomTexturePath, rearOnlyBackTexturePath;
    float handleScale = 0;
    float backWidth = 0, backHeight = 0;
    bool hasHouseShell = false;
    float groundWidth = 0, groundDepth = 0;
    int nextObjectNumber = 0;
    int nextImagePlaneNumber = 1;
    CLumora3DSceneObject* houseShell = nullptr;
    int houseModelType = 0;
    Ogre::SceneManager* sceneManager = nullptr;
    Ogre::Vector3 sunDirection = Ogre::Vector3::ZERO;
    std::string savedGroundTextureName;
    // The suffixes (after <scene>) of the decal and backdrop textures a
    // command changed since they were made: a save writes only those from
    // their textures; the others travel as the project brought them.
    std::vector<std::string> changedPictureTextures;

    // The project's records that the scene objects, the house shell and the
    // model import take when they exist: kept as read.
    C3DObjectInfoArray objectTextureRecords;
    C3DObjectInfoArray importedSideRecords;
    C3DObjectInfoArray importedObjectRecords;
    bool houseModelFound = false;
    C3DHouseModelInfo houseModel;
    // Each imported model's uniform scale from its record (1 for 0 or no number).
    std::vector<float> importedObjectScales;
    // The last progress text and position the build showed.
    std::string lastProgressText;
    int lastProgressPosition = 0;

private:
    // The operations of parts that come later: each writes one line to the log.
    void NotBuilt(const char* operation);
    void BuildObjects(const C3DObjectInfoArray& read, const std::function<void(const C3DObjectInfo&, int)>& shown);
    void PlaceTerrainHandles();
    void BuildRoof() { NotBuilt("BuildRoof"); }
    void AddImportedModelResources(const std::string& tempFolder);
    struct DecalMember;
    struct BackdropMember;
    void CreateDecal(const DecalMember& member, float depth, float width, const std::string& path);
    void CreateBackdrop(const BackdropMember& member, float height, float width, const std::string& imagePath);

    Ogre::SceneNode* m_terrainNode = nullptr;
    size_t m_groundTextureSerial = 0;
    std::vector<std::unique_ptr<Ogre::Frustum>> m_projectors;
};

} // namespace solidor
