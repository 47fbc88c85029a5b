// The renderer's mouse handling: the ray under the mouse and the plane of a
// drag, orbit, pan and zoom of the camera rig, the height drag of a terrain
// handle, an object's move, the camera reset and the shadow brightness.
#include <cmath>

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreManualObject.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>

#include <wx/statusbr.h>

#include "resources/solidor/SolidorStringIds.h"
#include "viewer3d/scene/C3DRenderer.h"
#include "viewer3d/scene/C3DScene.h"
#include "viewer3d/scene/CLumora3DSceneObject.h"
#include "viewer3d/scene/CLumoraSolidorView.h"
#include "viewer3d/shell/CLumoraSolidorApp.h"
#include "viewer3d/shell/CLumoraSolidorDoc.h"
#include "viewer3d/shell/CMainFrame.h"
#include "viewer3d/shell/LoadResString.h"

namespace solidor {

namespace {

// A click's ray hits a piece only if the piece's query flags share at least one bit with this
// mask. OnLButtonDown puts it on the query before SelectAt runs the pick.
constexpr unsigned kClickMask = 0x780A;
// World units the rig moves in a pan for each unit of relative mouse movement.
constexpr float kPanSpeed = 5;

// A null node counts as unturned and gives 0, so callers need no test of their own.
float PitchDegrees(const Ogre::SceneNode* node)
{
    return node ? node->getOrientation().getPitch().valueDegrees() : 0.0f;
}

float YawDegrees(const Ogre::SceneNode* node)
{
    return node ? node->getOrientation().getYaw().valueDegrees() : 0.0f;
}

// Works on the application's active view, not on the renderer's own view member, and does nothing
// if the application, that view or its document is null.
void MarkActiveDocumentModified()
{
    if (CLumoraSolidorApp* app = SolidorApp())
        if (wxView* view = app->GetActiveView())
            if (wxDocument* document = view->GetDocument())
                document->Modify(true);
}

} // namespace

// Neither side is ever below 1, because GetMouseRay divides by both; a canvas of 0 x 0 reports 1 x
// 1.
void C3DRenderer::ClientSize(int& width, int& height) const
{
    width = height = 1;
    if (view && view->Canvas()) {
        const wxSize size = view->Canvas()->GetClientSize();
        width = std::max(size.x, 1);
        height = std::max(size.y, 1);
    }
}

// Divides the mouse's client position by the client size, since the engine takes viewport
// coordinates from 0 to 1: x 200 in a width of 800 gives 0.25. The position comes from the mouse
// state, so that has to be updated before the ray is taken. Without a camera or mouse state the
// ray starts at the origin and runs along +z.
Ogre::Ray C3DRenderer::GetMouseRay() const
{
    if (!camera || !mouse)
        return Ogre::Ray(Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_Z);
    int w = 1, h = 1;
    ClientSize(w, h);
    // Points far outside the view give rays far to the side, never a
    // number the engine cannot take.
    const auto fraction = [](int p, int size) {
        const double f = static_cast<double>(p) / static_cast<double>(size);
        return static_cast<Ogre::Real>(std::clamp(f, -1000.0, 1000.0));
    };
    return camera->getCameraToViewportRay(fraction(mouse->absoluteX, w), fraction(mouse->absoluteY, h));
}

// The plane goes through the world position of one node and faces the axis dragMode selects. That
// node is the terrain widget in a terrain drag, otherwise the first selected object, otherwise the
// scene's first object. "No plane" is a plane with a zero normal, which no ray intersects, so
// callers see an ordinary miss and need no extra test.
Ogre::Plane C3DRenderer::GetDragPlane()
{
    Ogre::SceneNode* node = nullptr;
    if (editingTerrain) {
        if (sceneManager && sceneManager->hasSceneNode("terrain_widget"))
            node = sceneManager->getSceneNode("terrain_widget");
        // This changes the member, not a local copy, so mode 1 stays in force after the call.
        dragMode = 1;
    } else if (!selection.empty() && selection.front()) {
        node = selection.front()->node;
    } else if (scene && scene->GetObjectCount() > 0 && scene->GetObjectAt(0)) {
        node = scene->GetObjectAt(0)->node;
    }
    Ogre::Plane plane;
    plane.normal = Ogre::Vector3::ZERO;
    plane.d = 0;
    // Without a node (nothing selected, no object) there is no plane.
    if (!node)
        return plane;
    const Ogre::Vector3 at = node->_getDerivedPosition();
    // Mode 1 holds z fixed, so a hit varies in x and y; modes 2 and 5 hold the height fixed; mode
    // 3 holds x fixed. Any other mode, such as the initial 0, yields the zero plane.
    switch (dragMode) {
    case 1: return Ogre::Plane(Ogre::Vector3::UNIT_Z, at);
    case 2: return Ogre::Plane(Ogre::Vector3::UNIT_Y, at);
    case 3: return Ogre::Plane(Ogre::Vector3::UNIT_X, at);
    case 5: return Ogre::Plane(Ogre::Vector3::UNIT_Y, at);
    default: return plane;
    }
}

// The two arrows of an axis are mirror images: with n.x = -0.6, arrow 128 gives 1 and arrow 256
// gives -1. A component of exactly 0 takes the not-negative branch, so 0 comes back only for an
// unknown arrow bit.
int C3DRenderer::ResizeSign(int arrow, const Ogre::Vector3& n)
{
    switch (arrow) {
    case 128: return n.x < 0 ? 1 : -1;  // left
    case 256: return n.x < 0 ? -1 : 1;  // right
    case 512: return n.y < 0 ? 1 : -1;  // top
    case 1024: return n.y < 0 ? -1 : 1; // bottom
    case 32: return n.z < 0 ? 1 : -1;   // front
    case 64: return n.z < 0 ? -1 : 1;   // back
    default: return 0;
    }
}

// Called for each mouse move of a resize. It measures how far the hit on the handle's plane has
// shifted since the last call and passes half of that, signed by ResizeSign, to the object.
void C3DRenderer::DragResizeHandle()
{
    if (!resizing || selection.empty() || !selection.front() || !selection.front()->node)
        return;
    Ogre::SceneNode* node = selection.front()->node;
    Ogre::Plane plane;
    plane.normal = Ogre::Vector3::ZERO;
    plane.d = 0;
    // Handles 3 to 5 are dragged in the plane across the object's own z axis, the other known
    // handles in a level plane. An unknown handle leaves the zero normal, which no ray hits.
    if (resizeHandle >= 3 && resizeHandle <= 5)
        plane = Ogre::Plane(node->_getDerivedOrientation().zAxis(), node->_getDerivedPosition());
    else if ((resizeHandle >= 0 && resizeHandle <= 2) || (resizeHandle >= 6 && resizeHandle <= 9))
        plane = Ogre::Plane(Ogre::Vector3::UNIT_Y, node->_getDerivedPosition());
    const Ogre::Ray ray = GetMouseRay();
    const std::pair<bool, Ogre::Real> hit = ray.intersects(plane);
    const Ogre::Vector3 point = hit.first ? ray.getPoint(hit.second) : Ogre::Vector3::ZERO;
    // The zero vector means that no point has been taken yet. The first call after a press
    // therefore compares the point with itself and resizes by 0.
    if (lastResizePoint == Ogre::Vector3::ZERO)
        lastResizePoint = point;
    const Ogre::Vector3 d = lastResizePoint - point;
    lastResizePoint = point;
    // For an unmoved mouse the direction is zero and the sign is still 1 or -1, but the length of
    // 0 below cancels it.
    const int sign = ResizeSign(resizeArrow, d.normalisedCopy());
    // Hits 6 units apart give 3 times the sign.
    selection.front()->Resize(d.length() * 0.5f * static_cast<float>(sign), resizeHandle);
    MarkActiveDocumentModified();
}

// Uses only the sign of the vertical movement, so the speed of the drag does not matter and a
// purely sideways move does nothing. Drawing is left to OnMouseMove.
void C3DRenderer::StepZoom()
{
    if (!cameraFrame || !mouse)
        return;
    if (mouse->relativeY > 0)
        cameraFrame->translate(0, 0, 30, Ogre::Node::TS_LOCAL);
    else if (mouse->relativeY < 0)
        cameraFrame->translate(0, 0, -30, Ogre::Node::TS_LOCAL);
}

void C3DRenderer::WheelZoom(int delta)
{
    if (!cameraFrame)
        return;
    // A wheel that reports absurd deltas moves no farther than the view reaches.
    const double step = std::clamp(-static_cast<double>(delta) * 0.25, -60000.0, 60000.0);
    // A positive delta moves the frame towards its negative z: 120 gives -30, the same distance as
    // one StepZoom.
    cameraFrame->translate(0, 0, static_cast<Ogre::Real>(step), Ogre::Node::TS_LOCAL);
    if (renderWindow)
        renderWindow->update(true);
}

void C3DRenderer::ResetCamera()
{
    if (!cameraNode || !targetNode || !pitchNode || !cameraFrame)
        return;
    // The resets must come before the translation below. It is relative, so without them each
    // reset would shift the rig further.
    cameraNode->resetToInitialState();
    targetNode->resetToInitialState();
    pitchNode->resetToInitialState();
    Ogre::Vector3 position = cameraFrame->getPosition();
    // With a backWidth of 1000 the target goes 500 to the side and 150 along z from its initial
    // place; without a scene it stays at that place.
    const float backWidth = scene ? scene->backWidth : 0.0f;
    targetNode->translate(backWidth / 2, 0, backWidth * 0.15f, Ogre::Node::TS_PARENT);
    // The camera keeps its own height and side, and stands as far back
    // within the rig as the rig's camera node does.
    position.z = cameraNode->getPosition().z;
    cameraFrame->setPosition(position);
}

// Maps 0 to 100 percent onto black to white, with values outside that range held at its ends: 40
// gives a grey of 0.4.
void C3DRenderer::SetShadowBrightness(int percent)
{
    if (!sceneManager)
        return;
    const float grey = static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
    sceneManager->setShadowColour(Ogre::ColourValue(grey, grey, grey, 1));
}

// The node is looked up only after the name test, because the engine throws for an unknown name.
// The second argument extends the change to the node's children.
void C3DRenderer::ShowTerrainWidget(bool show)
{
    if (sceneManager && sceneManager->hasSceneNode("terrain_widget"))
        sceneManager->getSceneNode("terrain_widget")->setVisible(show, true);
}

// Starts every left-button gesture. The order matters: the mouse state feeds the ray, and dragMode
// must be set before SelectAt, whose BeginMove asks for the drag plane of that mode.
void C3DRenderer::OnLButtonDown(unsigned flags, int x, int y)
{
    if (!mouse)
        return;
    // Makes the next resize drag start from its own first point, not from the end of the previous
    // drag.
    lastResizePoint = Ogre::Vector3::ZERO;
    mouse->Update(flags, x, y);
    if (rayQuery) {
        rayQuery->setRay(GetMouseRay());
        // PickObject stops at the first entry beyond its best hit, which is only correct when the
        // results come nearest first.
        rayQuery->setSortByDistance(true);
        rayQuery->setQueryMask(kClickMask);
    }
    dragMode = MapMouseButtons(*mouse) == 5 ? 1 : 5;
    // With the objects locked there is no pick at all, so the selection and the drag flags stay as
    // they were.
    if (!lockObjects)
        SelectAt(flags);
    if (renderWindow)
        renderWindow->update(true);
}

// Yaw and pitch sit on separate nodes, yaw about the world's upright axis and pitch about the
// node's own, so orbiting never rolls the view. Each mouse unit turns half a degree: a relativeX
// of 40 yaws by -20.
void C3DRenderer::OrbitCamera()
{
    if (!targetNode || !pitchNode || !mouse)
        return;
    targetNode->yaw(Ogre::Degree(static_cast<Ogre::Real>(-mouse->relativeX) * 0.5f), Ogre::Node::TS_WORLD);
    pitchNode->pitch(Ogre::Degree(static_cast<Ogre::Real>(-mouse->relativeY) * 0.5f), Ogre::Node::TS_LOCAL);
}

// Stores the gap between the object's position and the grabbed point, so that the object does not
// jump its origin under the mouse when the move starts. If the ray misses the plane, the previous
// offset stays.
void C3DRenderer::BeginMove()
{
    if (selection.empty() || !selection.front() || !selection.front()->node)
        return;
    const Ogre::Ray ray = GetMouseRay();
    const std::pair<bool, Ogre::Real> hit = ray.intersects(GetDragPlane());
    if (hit.first)
        dragOffset = selection.front()->node->_getDerivedPosition() - ray.getPoint(hit.second);
}

// Works out where the object would stand if it followed the mouse exactly, then asks it to go only
// a share of the way there.
void C3DRenderer::MoveSelected()
{
    if (selection.empty() || !selection.front() || !selection.front()->node)
        return;
    CLumora3DSceneObject* object = selection.front();
    const Ogre::Ray ray = GetMouseRay();
    const std::pair<bool, Ogre::Real> hit = ray.intersects(GetDragPlane());
    const Ogre::Vector3 n = object->node->_getDerivedPosition();
    if (hit.first) {
        const Ogre::Vector3 h = ray.getPoint(hit.second);
        Ogre::Vector3 t = Ogre::Vector3::ZERO;
        // Each mode takes the mouse's value on its free axes and keeps the object's own on the
        // rest. An unknown mode leaves t at zero, which the test below treats as no target.
        switch (dragMode) {
        case 1: t = Ogre::Vector3(n.x, h.y + dragOffset.y, n.z); break;
        case 2: t = Ogre::Vector3(h.x, n.y, n.z); break;
        case 3: t = Ogre::Vector3(n.x, n.y, h.z); break;
        case 5: t = Ogre::Vector3(h.x + dragOffset.x, n.y, h.z + dragOffset.z); break;
        default: break;
        }
        // Folds the camera's pitch into 0 to 90 degrees, so 170 counts as 10. Values under 1
        // become 1, which keeps the division below away from zero.
        float a = std::fabs(PitchDegrees(pitchNode));
        if (a > 90)
            a = 180 - a;
        if (static_cast<int>(a) == 0)
            a = 1;
        // The share grows with the pitch: 9 degrees gives 4 / 10 = 0.4. Below 4.5 degrees it stays
        // at 0.2 and above 11.25 at 0.5, so a flat view, where a small mouse step covers much
        // ground, moves the object more gently.
        float m = std::clamp(4.0f / (90.0f / a), 0.2f, 0.5f);
        if (t.length() > 7000)
            m = 0.2f;
        // Targets more than 12500 units from the world's origin are ignored; those beyond 7000 are
        // followed at the slowest share.
        if (t.length() <= 12500 && t != Ogre::Vector3::ZERO && scene) {
            const Ogre::Vector3 groundMax = scene->terrainSurface
                ? scene->terrainSurface->getBoundingBox().getMaximum()
                : Ogre::Vector3::ZERO;
            object->Move((t - n) * m, groundMax, scene->groundWidth, scene->groundDepth);
        }
    }
    MarkActiveDocumentModified();
}

// The button code picks the action: 4, 5 and 7 continue the drag SelectAt started, or orbit if
// there is none; 8 zooms and 12 pans. Code 0 changes nothing but the mouse state and draws no
// frame.
void C3DRenderer::OnMouseMove(unsigned flags, int x, int y)
{
    if (!mouse)
        return;
    mouse->Update(flags, x, y);
    const int code = MapMouseButtons(*mouse);
    if (!camera || code == 0)
        return;
    if (flags & kMouseLeft) {
        CLumoraSolidorApp* app = SolidorApp();
        if (CMainFrame* frame = app ? app->GetMainFrame() : nullptr)
            if (wxStatusBar* status = frame->GetStatusBar())
                status->SetStatusText(wxString::FromUTF8(LoadResString(kIdsSizeHint)), 0);
    }
    const int mx = mouse->relativeX, my = mouse->relativeY;
    if (code == 4 || code == 5 || code == 7) {
        if (movingObject || resizing || editingPoint || editingTerrain || editingGroundPlane) {
            const Ogre::Ray ray = GetMouseRay();
            const std::pair<bool, Ogre::Real> hit = ray.intersects(GetDragPlane());
            const Ogre::Vector3 point = hit.first ? ray.getPoint(hit.second) : Ogre::Vector3::ZERO;
            if (lastDragPoint == Ogre::Vector3::ZERO)
                lastDragPoint = point;
            if (movingObject) {
                dragMode = code == 5 ? 1 : 5;
                MoveSelected();
            } else if (resizing) {
                DragResizeHandle();
            } else if (editingPoint) {
                // The curved shapes' point handles come with the curved shapes.
            } else if (editingTerrain) {
                // The grid's rows have room beyond gridSize, so the handle is checked against the
                // side in use, not against the storage.
                if (scene && targetNode && terrainRow >= 0 && terrainCol >= 0 && terrainRow < scene->gridSize
                    && terrainCol < scene->gridSize) {
                    Ogre::Vector3& p = scene->terrainPoints[static_cast<size_t>(terrainRow)][static_cast<size_t>(terrainCol)];
                    const float change = TerrainDragHeightChange(targetNode->_getDerivedOrientation(), mx, my);
                    // Heights stay numbers the surface can carry.
                    p.y = std::clamp(p.y + change, -1.0e7f, 1.0e7f);
                    scene->RebuildTerrainSurface();
                }
            } else if (editingGroundPlane) {
                dragMode = 5;
                // The ground-plane objects' points come with those objects.
            }
            lastDragPoint = point;
        } else {
            OrbitCamera();
        }
    } else if (code == 8) {
        StepZoom();
    } else if (code == 12 && targetNode && pitchNode) {
        const float p = PitchDegrees(pitchNode);
        const float w = YawDegrees(targetNode);
        const Ogre::Quaternion q = targetNode->_getDerivedOrientation();
        // Above -30 degrees of pitch the view counts as level and the pan goes sideways and up; at
        // or below it, the view looks down and the pan slides over the ground.
        if (p > -30) {
            const Ogre::Vector3 v = q * (Ogre::Vector3::UNIT_X * static_cast<float>(-mx) + Ogre::Vector3::UNIT_Y * static_cast<float>(my)) * kPanSpeed;
            // Near a quarter turn the view's sideways direction lies along the world's z, so z is
            // kept and x dropped. At a yaw of 90, an mx of 10 gives v.z = 50.
            if ((w > -115 && w < -60) || (w > 60 && w < 115))
                targetNode->translate(0, v.y, v.z, Ogre::Node::TS_PARENT);
            else
                targetNode->translate(v.x, v.y, 0, Ogre::Node::TS_PARENT);
        } else {
            // The height stays untouched here. At a yaw of 0, mx 10 and my 4 move the target by
            // (-50, 0, -20).
            const Ogre::Vector3 v = q * (Ogre::Vector3::UNIT_X * static_cast<float>(-mx) + Ogre::Vector3::UNIT_Z * static_cast<float>(-my)) * kPanSpeed;
            targetNode->translate(v.x, 0, v.z, Ogre::Node::TS_PARENT);
        }
    }
    if (renderWindow)
        renderWindow->update(true);
}

} // namespace solidor
