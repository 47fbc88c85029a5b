// The renderer's picking and selection: the nearest piece under the mouse,
// a mesh's world-space triangles for the exact test, what a click on each
// kind of piece starts, and the selection list the panels and commands read.
#include <algorithm>
#include <limits>

#include <OGRE/OgreEntity.h>
#include <OGRE/OgreHardwareBufferManager.h>
#include <OGRE/OgreLogManager.h>
#include <OGRE/OgreMath.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreSubMesh.h>

#include "viewer3d/scene/C3DPickRules.h"
#include "viewer3d/scene/C3DRenderer.h"
#include "viewer3d/scene/C3DScene.h"
#include "viewer3d/scene/CLumora3DSceneObject.h"
#include "viewer3d/shell/CLumoraSolidorApp.h"

namespace solidor {

namespace {

// The text a pickable piece carries as its user value; empty without one.
std::string UserText(const Ogre::MovableObject* object)
{
    // The pointer form of any_cast gives null, not an exception, when the value is missing or of
    // another type.
    const Ogre::Any& any = object->getUserObjectBindings().getUserAny();
    if (const std::string* text = Ogre::any_cast<std::string>(&any))
        return *text;
    return std::string();
}

// Separate from UserText because an empty text still counts as a text: PickObject passes over a
// piece without one but accepts an entity whose text is empty.
bool HasUserText(const Ogre::MovableObject* object)
{
    return Ogre::any_cast<std::string>(&object->getUserObjectBindings().getUserAny()) != nullptr;
}

// Writes the world positions of one block of vertex data into the already sized list, starting at
// index at. Scale comes first, then rotation, then translation: (1, 0, 0) with scale 2, a yaw of
// 90 degrees and position (10, 0, 0) becomes (10, 0, -2).
void AppendPositions(const Ogre::VertexData* data, std::vector<Ogre::Vector3>& vertices, size_t at,
    const Ogre::Vector3& position, const Ogre::Quaternion& orientation, const Ogre::Vector3& scale)
{
    const Ogre::VertexElement* element = data->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
    // Positions of three floats or more; other layouts are left at the origin.
    if (!element || (element->getType() != Ogre::VET_FLOAT3 && element->getType() != Ogre::VET_FLOAT4))
        return;
    Ogre::HardwareVertexBufferSharedPtr buffer = data->vertexBufferBinding->getBuffer(element->getSource());
    if (!buffer)
        return;
    // The guard unlocks the buffer on every way out of the function.
    Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
    const auto* base = static_cast<const unsigned char*>(lock.pData) + data->vertexStart * buffer->getVertexSize();
    // The step is the buffer's whole vertex size, since normals and other elements may lie between
    // the positions. The second condition keeps the writes inside the list.
    for (size_t j = 0; j < data->vertexCount && at + j < vertices.size(); ++j) {
        const auto* p = reinterpret_cast<const float*>(base + j * buffer->getVertexSize() + element->getOffset());
        vertices[at + j] = orientation * (Ogre::Vector3(p[0], p[1], p[2]) * scale) + position;
    }
}

} // namespace

// Runs over the submeshes twice, first to size the lists and then to fill them, and both passes
// must count shared data by the same rule. Example: submesh A uses 8 shared vertices, B has 4 of
// its own, C uses the shared ones again. That makes 12 vertices; A and C get base 0 and B gets
// base 8, so B's index 3 becomes 11. A null mesh gives empty lists.
void GetMeshInformation(const Ogre::Mesh* mesh, size_t& vertexCount, std::vector<Ogre::Vector3>& vertices,
    size_t& indexCount, std::vector<std::uint32_t>& indices, const Ogre::Vector3& position,
    const Ogre::Quaternion& orientation, const Ogre::Vector3& scale)
{
    vertexCount = indexCount = 0;
    vertices.clear();
    indices.clear();
    if (!mesh)
        return;
    // 1. The counts.
    bool sharedCounted = false;
    for (const Ogre::SubMesh* sub : mesh->getSubMeshes()) {
        if (sub->useSharedVertices) {
            if (!sharedCounted && mesh->sharedVertexData) {
                vertexCount += mesh->sharedVertexData->vertexCount;
                sharedCounted = true;
            }
        } else if (sub->vertexData) {
            vertexCount += sub->vertexData->vertexCount;
        }
        if (sub->indexData)
            indexCount += sub->indexData->indexCount;
    }
    // 2.
    vertices.assign(vertexCount, Ogre::Vector3::ZERO);
    indices.reserve(indexCount);
    // 3. The data.
    size_t offset = 0, sharedOffset = 0;
    bool sharedAdded = false;
    for (const Ogre::SubMesh* sub : mesh->getSubMeshes()) {
        const Ogre::VertexData* data = sub->useSharedVertices ? mesh->sharedVertexData : sub->vertexData;
        size_t base = offset;
        // True for a submesh's own data and for the first use of the shared data; later users of
        // the shared data fall to the branch below and reuse its offset.
        if (data && (!sub->useSharedVertices || !sharedAdded)) {
            if (sub->useSharedVertices) {
                sharedAdded = true;
                sharedOffset = offset;
            }
            AppendPositions(data, vertices, offset, position, orientation, scale);
            base = offset;
            offset += data->vertexCount;
        } else if (sub->useSharedVertices) {
            base = sharedOffset;
        }
        const Ogre::IndexData* index = sub->indexData;
        if (!index || !index->indexBuffer || index->indexCount == 0)
            continue;
        Ogre::HardwareIndexBufferSharedPtr buffer = index->indexBuffer;
        Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
        if (buffer->getType() == Ogre::HardwareIndexBuffer::IT_32BIT) {
            // indexStart counts indices, not bytes, so it is added after the cast to the index
            // type.
            const auto* p = static_cast<const std::uint32_t*>(lock.pData) + index->indexStart;
            for (size_t k = 0; k < index->indexCount; ++k)
                indices.push_back(p[k] + static_cast<std::uint32_t>(base));
        } else {
            const auto* p = static_cast<const std::uint16_t*>(lock.pData) + index->indexStart;
            for (size_t k = 0; k < index->indexCount; ++k)
                indices.push_back(static_cast<std::uint32_t>(p[k]) + static_cast<std::uint32_t>(base));
        }
    }
    // Submeshes without an index buffer were skipped, so the count is taken again from what was
    // really collected.
    indexCount = indices.size();
}

// The query tests bounding boxes. For most pieces that settles the hit, while entities whose text
// starts with a comma must also be hit on a triangle. Results are expected nearest first, as
// OnLButtonDown sets up, and the mouse state must be current.
bool C3DRenderer::PickObject(Ogre::Vector3& point, Ogre::MovableObject*& object)
{
    point = Ogre::Vector3::ZERO;
    object = nullptr;
    if (!rayQuery)
        return false;
    const Ogre::Ray ray = GetMouseRay();
    rayQuery->setRay(ray);
    Ogre::RaySceneQueryResult& results = rayQuery->execute();
    if (results.empty())
        return false;
    // Negative means that no triangle has been hit yet; otherwise it is the distance along the ray
    // to the best one.
    Ogre::Real closest = -1;
    Ogre::MovableObject* candidate = nullptr;
    Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr();
    for (const Ogre::RaySceneQueryResultEntry& entry : results) {
        // No triangle can lie nearer than the box around it, so once a box starts beyond the best
        // hit, neither it nor the later ones can win.
        if (closest >= 0 && entry.distance > closest)
            break;
        Ogre::MovableObject* movable = entry.movable;
        if (!movable)
            continue;
        if (log)
            log->logMessage("Movable Object Name: " + movable->getName(), Ogre::LML_NORMAL);
        const std::string& type = movable->getMovableType();
        if ((type != "Entity" && type != "ManualObject") || !movable->isVisible())
            continue;
        // A piece without a text names no owner: it is passed over.
        if (!HasUserText(movable))
            continue;
        // Manual objects are accepted on their box alone, and so are entities without the leading
        // comma. A box entered at 30 therefore wins over a triangle found earlier at 50.
        if (type == "ManualObject") {
            object = movable;
            return true;
        }
        const std::string text = UserText(movable);
        if (text.empty() || text[0] != ',') {
            object = movable;
            return true;
        }
        auto* entity = static_cast<Ogre::Entity*>(movable);
        const Ogre::SceneNode* node = entity->getParentSceneNode();
        // The triangles are placed by the node's world transform, so an entity without a node or a
        // mesh cannot be tested.
        if (!node || !entity->getMesh())
            continue;
        size_t vertexCount = 0, indexCount = 0;
        std::vector<Ogre::Vector3> vertices;
        std::vector<std::uint32_t> indices;
        GetMeshInformation(entity->getMesh().get(), vertexCount, vertices, indexCount, indices,
            node->_getDerivedPosition(), node->_getDerivedOrientation(), node->_getDerivedScale());
        // Kept per entity, so that candidate changes only when this entity has beaten the best
        // distance so far.
        bool hit = false;
        // Every three indices are read as one triangle, and an incomplete group at the end is left
        // out.
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            // Guards the lookups below against indices that point past the collected vertices.
            if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount)
                continue;
            // The two flags accept both faces of the triangle, so a surface seen from behind can
            // be picked too.
            const std::pair<bool, Ogre::Real> at = Ogre::Math::intersects(
                ray, vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]], true, true);
            if (at.first && (closest < 0 || at.second < closest)) {
                closest = at.second;
                hit = true;
            }
        }
        if (hit) {
            point = ray.getPoint(closest);
            candidate = entity;
        }
    }
    if (closest >= 0 && candidate) {
        object = candidate;
        return true;
    }
    point = Ogre::Vector3::ZERO;
    return false;
}

// Turns a click into the selection and the kind of drag that later mouse moves continue. All drag
// flags are cleared first, so no earlier gesture survives the click, whatever it hits.
void C3DRenderer::SelectAt(unsigned flags)
{
    // 1.
    movingObject = resizing = editingPoint = editingTerrain = editingGroundPlane = false;
    groundPlanePointIndex = 0;
    pointIndex = 0;
    // 2.
    Ogre::Vector3 point;
    Ogre::MovableObject* hit = nullptr;
    if (!PickObject(point, hit) || !hit) {
        ClearSelection();
        return;
    }
    // 3.
    const int chord = mouse ? MapMouseButtons(*mouse) : 0;
    // The arrow and handle of the previous click go in as well, and the values that come back
    // replace them.
    const C3DPickDecision d = DecodePick(hit->getQueryFlags(), chord, UserText(hit), hit->getName(), resizeArrow, resizeHandle);
    movingObject = d.movingObject;
    resizing = d.resizing;
    resizeArrow = d.resizeArrow;
    resizeHandle = d.resizeHandle;
    editingTerrain = d.editingTerrain;
    editingGroundPlane = d.editingGroundPlane;
    groundPlanePointIndex = d.groundPlanePointIndex;
    // The row and column are overwritten only for a terrain drag; other clicks leave the last ones
    // in place.
    if (d.editingTerrain) {
        terrainRow = d.terrainRow;
        terrainCol = d.terrainCol;
    }
    if (hit->getQueryFlags() == kPickTerrainHandle)
        return; // a terrain handle keeps the selection
    if (d.editingPoint) {
        editingPoint = true;
        lastDragPoint = Ogre::Vector3::ZERO;
        pointIndex = d.pointIndex;
        // Tests for exactly left and Shift: with Ctrl also held, the click does not extend the
        // point list.
        if (flags == (kMouseLeft | kMouseShift)) {
            selectedPoints.push_back(pointIndex);
            selectedPointHandles.push_back(hit);
            // An entry that would bring the list up to the number of curve points is taken out
            // again: with 5 curve points, the fifth is removed.
            const CLumora3DSceneObject* current = GetSelectedObject();
            if (current && !current->curvePoints.empty() && selectedPoints.size() >= current->curvePoints.size())
                selectedPoints.pop_back();
            else if (hit->getParentSceneNode())
                hit->getParentSceneNode()->showBoundingBox(true);
        }
        // A point outside the list ends the multiple choice and hides the boxes around its
        // handles, while a click on a listed point keeps the list.
        if (!selectedPoints.empty()
            && std::find(selectedPoints.begin(), selectedPoints.end(), pointIndex) == selectedPoints.end()) {
            selectedPoints.clear();
            for (Ogre::MovableObject* handle : selectedPointHandles)
                if (handle && handle->getParentSceneNode())
                    handle->getParentSceneNode()->showBoundingBox(false);
            selectedPointHandles.clear();
        }
    }
    // 4.
    if (d.owner.empty() || !scene)
        return;
    // The hit's owner is found by name, and a null result just empties the selection. BeginMove
    // must come second, because it measures its offset from the object selected here.
    SelectObject(scene->FindObjectByName(d.owner));
    BeginMove();
}

// Makes object the only selected one, or selects nothing when it is null. Every object of the
// scene is unmarked, not just the listed ones, so a mark set elsewhere cannot linger.
void C3DRenderer::SelectObject(CLumora3DSceneObject* object)
{
    if (scene)
        for (CLumora3DSceneObject* each : scene->objects)
            if (each)
                each->SetSelected(false);
    ClearSelection();
    // Type 4 still enters the selection, but it gets no selected mark and does not end the
    // ground-plane editing.
    if (object && object->objectType != 4) {
        object->SetSelected(true);
        if (CLumoraSolidorApp* app = SolidorApp())
            app->EndGroundPlaneEditing();
    }
    if (object)
        selection.push_back(object);
    // Comes last, so that panes reading the selection find the new one.
    if (CLumoraSolidorApp* app = SolidorApp())
        app->RefreshPanes(0, false);
}

// Empties the list without touching the objects' lifetime, since the scene owns them. It does not
// refresh the panes; that is left to the caller.
void C3DRenderer::ClearSelection()
{
    for (CLumora3DSceneObject* object : selection)
        if (object)
            object->SetSelected(false);
    selection.clear();
}

std::vector<int> C3DRenderer::GetSelectedIds() const
{
    std::vector<int> ids;
    ids.reserve(selection.size());
    // Null entries are skipped, so the result can be shorter than the selection.
    for (const CLumora3DSceneObject* object : selection)
        if (object)
            ids.push_back(object->number);
    return ids;
}

// Deletes the first selected object only. The renderer holds plain pointers to it and to point
// handles, so all of these must be dropped before the scene frees it.
bool C3DRenderer::DeleteSelectedObject()
{
    CLumora3DSceneObject* object = GetSelectedObject();
    if (!object || !scene)
        return false;
    // A drag in progress holds the object no more.
    ResetDragState();
    ClearSelection();
    selectedPointHandles.clear();
    scene->DeleteObject(object);
    return true;
}

} // namespace solidor
