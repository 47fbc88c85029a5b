#pragma once
// What the project document asks of the scene of its active view: the facts
// its commands are enabled by, the scene work of its commands and the
// records of a save. The 3D view implements it over its renderer and scene.
#include <string>

#include "viewer3d/projectfile/C3DObjectInfo.h"

class C3DProjectFile;

namespace solidor {

// The facts about the active view and its scene that enable the commands.
struct CDocSceneFacts {
    bool hasView = false;
    bool previewing = false;
    bool hasScene = false;
    bool hasGroundPlaneObject = false;
    bool hasBackTextureNode = false;
    bool hasHouseShell = false;
    bool hasSelection = false;
    bool selectedIsImagePlane = false;
    int selectedRenderType = -1;
};

class CSolidorSceneLink {
public:
    virtual ~CSolidorSceneLink() = default;
    virtual CDocSceneFacts SceneFacts() const = 0;

    virtual void SetSkyDome(bool shown) = 0;
    virtual void ShowGroundTexture(bool shown) = 0;
    virtual void ShowTerrainWidget(bool shown) = 0;
    virtual void FlattenTerrain() = 0;
    virtual void ResetCamera() = 0;
    // Resets the drag state and the selection, renders once and gives the
    // renderer the lock.
    virtual void LockObjectMovement(bool locked) = 0;
    virtual void SetGroundTextureFile(const std::string& path) = 0;
    // Shows or hides the backdrop planes, and the roof, with their children.
    virtual void ShowBackdrops(bool shown) = 0;
    virtual void ShowRoof(bool shown) = 0;
    // Delete Object: clears the selection, then takes the selected object
    // out of the scene and frees it; false when nothing was selected.
    virtual bool DeleteSelectedObject() = 0;
    // Redraws (all views) or repaints (this view).
    virtual void Redraw() = 0;

    // Fills the project file's fields and the records of a save from the
    // scene; false with error set when a picture of the scene cannot be
    // stored.
    virtual bool CollectForSave(C3DProjectFile& project, C3DObjectInfoArray& records, std::string& error) = 0;
};

} // namespace solidor
