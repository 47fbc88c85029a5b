#pragma once
// The renderer of one 3D view: a render window on the view's canvas, the
// view's own octree scene manager and resource group, the camera on its
// three-node rig, the shadows and the viewport, and the scene built from the
// project. It renders on request, follows the view's size, and at the end
// releases everything it and the scene made in the engine.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <OGRE/OgreMesh.h>
#include <OGRE/OgrePlane.h>
#include <OGRE/OgreQuaternion.h>
#include <OGRE/OgreRay.h>
#include <OGRE/OgreVector.h>

#include "viewer3d/scene/C3DMouseState.h"

namespace Ogre {
class Camera;
class MovableObject;
class RaySceneQuery;
class RenderWindow;
class Root;
class SceneManager;
class SceneNode;
class Viewport;
} // namespace Ogre

namespace solidor {

class C3DScene;
class CLumoraSolidorView;
class CLumora3DSceneObject;

// The world-space triangles of a mesh: every vertex position p becomes
// orientation x (p x scale) + position, the shared vertex data counted once;
// the indices (16- or 32-bit in the mesh) as 32-bit, each raised by the
// offset of the vertex data it refers to.
void GetMeshInformation(const Ogre::Mesh* mesh, size_t& vertexCount, std::vector<Ogre::Vector3>& vertices,
    size_t& indexCount, std::vector<std::uint32_t>& indices, const Ogre::Vector3& position,
    const Ogre::Quaternion& orientation, const Ogre::Vector3& scale);

class C3DRenderer {
public:
    C3DRenderer(CLumoraSolidorView* view, Ogre::Root* root);
    ~C3DRenderer();
    C3DRenderer(const C3DRenderer&) = delete;
    C3DRenderer& operator=(const C3DRenderer&) = delete;

    // Creates the render window and the scene on the first call, then renders one frame.
    void Render();
    void OnSize();
    // The ground point under a client point; (0, 0, 0) where the ray misses it.
    Ogre::Vector3 GroundPointAt(int x, int y);
    void DestroyNodeTree(Ogre::SceneNode* node);
    void ResetDragState();

    Ogre::RenderWindow* GetRenderWindow() const { return renderWindow; }
    Ogre::SceneNode* GetTargetNode() const { return targetNode; }
    Ogre::SceneManager* GetSceneManager() const { return sceneManager; }
    Ogre::Camera* GetCamera() const { return camera; }
    Ogre::Viewport* GetViewport() const { return viewport; }
    C3DScene* GetScene() const { return scene.get(); }
    CLumora3DSceneObject* GetSelectedObject() const { return selection.empty() ? nullptr : selection.front(); }
    // The view's resource group, <scene> followed by "_ResourceGroup".
    std::string ResourceGroupName() const;
    // Whether the last CreateScene built its scene.
    bool BuildSucceeded() const { return m_built; }

    // Mouse navigation and dragging. The flags are the view's mouse flags
    // (left 1, right 2, Shift 4, Ctrl 8, middle 16).
    void OnLButtonDown(unsigned flags, int x, int y);
    void OnMouseMove(unsigned flags, int x, int y);
    void OrbitCamera();
    void MoveSelected();
    void BeginMove();
    Ogre::Ray GetMouseRay() const;
    Ogre::Plane GetDragPlane();
    void DragResizeHandle();
    // The direction a resize arrow's drag grows the object in: +1, -1, or 0
    // for no side, by the arrow's side bit and the drag's direction n.
    static int ResizeSign(int arrow, const Ogre::Vector3& n);
    void StepZoom();
    void WheelZoom(int delta);
    void ResetCamera();
    void SetShadowBrightness(int percent);
    void ShowTerrainWidget(bool show);
    // Picking and selection. PickObject gives the nearest visible entity or
    // manual object under the mouse (an entity whose user text starts with
    // a comma is tested triangle by triangle). SelectAt decodes the hit into
    // the selection and the drag state; a click on nothing clears both.
    bool PickObject(Ogre::Vector3& point, Ogre::MovableObject*& object);
    void SelectAt(unsigned flags);
    void SelectObject(CLumora3DSceneObject* object);
    void ClearSelection();
    // The numbers of the selected objects, in selection order.
    std::vector<int> GetSelectedIds() const;
    // Delete Object: the selection is cleared first, then the scene removes
    // and frees the object; false when nothing was selected.
    bool DeleteSelectedObject();
    // The drag state, for the tests.
    bool MovingObject() const { return movingObject; }
    bool Resizing() const { return resizing; }
    int ResizeArrow() const { return resizeArrow; }
    int ResizeHandle() const { return resizeHandle; }
    bool EditingPoint() const { return editingPoint; }
    bool EditingGroundPlane() const { return editingGroundPlane; }
    int PointIndex() const { return pointIndex; }
    int GroundPlanePointIndex() const { return groundPlanePointIndex; }
    int TerrainRow() const { return terrainRow; }
    int TerrainColumn() const { return terrainCol; }
    const std::vector<int>& SelectedPoints() const { return selectedPoints; }
    // The view's client size the rays are taken in; (1, 1) without a canvas.
    void ClientSize(int& width, int& height) const;

    const C3DMouseState& MouseState() const { return *mouse; }
    Ogre::SceneNode* GetPitchNode() const { return pitchNode; }
    Ogre::SceneNode* GetCameraNode() const { return cameraNode; }
    // The camera's own place inside the rig (see cameraFrame).
    Ogre::SceneNode* GetCameraFrame() const { return cameraFrame; }
    bool EditingTerrain() const { return editingTerrain; }
    int DragMode() const { return dragMode; }

    bool lockObjects = false;
    bool destroying = false;

private:
    void CreateScene();
    void Teardown();

    CLumoraSolidorView* view;
    Ogre::Root* root;
    bool scenePending = true;
    std::unique_ptr<C3DMouseState> mouse;
    Ogre::RaySceneQuery* rayQuery = nullptr;
    Ogre::SceneManager* sceneManager = nullptr;
    Ogre::Camera* camera = nullptr;
    Ogre::RenderWindow* renderWindow = nullptr;
    Ogre::Viewport* viewport = nullptr;
    std::unique_ptr<C3DScene> scene;
    bool movingObject = false, resizing = false, editingPoint = false, editingTerrain = false,
         editingGroundPlane = false;
    int groundPlanePointIndex = 0;
    int dragMode = 0;
    Ogre::SceneNode* targetNode = nullptr;
    Ogre::SceneNode* cameraNode = nullptr;
    Ogre::SceneNode* pitchNode = nullptr;
    // Holds the camera at its own position inside cameraNode, where the
    // build's placing and the zoom steps move it: a reset puts the rig's
    // nodes back but keeps the camera's own height.
    Ogre::SceneNode* cameraFrame = nullptr;
    Ogre::Vector3 lastDragPoint = Ogre::Vector3::ZERO;
    Ogre::Vector3 lastResizePoint = Ogre::Vector3::ZERO;
    int pointIndex = 0;
    int resizeArrow = 0;
    int terrainRow = 0, terrainCol = 0;
    int resizeHandle = 0;
    std::vector<CLumora3DSceneObject*> selection;
    Ogre::Vector3 dragOffset = Ogre::Vector3::ZERO;
    std::vector<int> selectedPoints;
    std::vector<Ogre::MovableObject*> selectedPointHandles;
    bool m_built = false;
    bool m_shaderGenerator = false;
};

} // namespace solidor
