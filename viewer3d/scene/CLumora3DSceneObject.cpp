/*
 * Turns one project record into a small tree of OGRE nodes and keeps the tree and the record's
 * numbers in step while the object is shown, selected, moved, turned and resized. The constructor
 * only copies values; Create builds an object node for position and yaw, a "_parent" child for
 * lift and scale, and an "_entNode" below that for the entity. Later calls find these nodes by
 * names built from the object's name, so its number must be unique within the scene. Edits write
 * their results back to the public members, which Record reads for a save. Rebuild takes the nodes
 * down and runs Create again, while DestroyEngineObjects takes them down for good and can drop the
 * texture and material too.
 */
#include "viewer3d/scene/CLumora3DSceneObject.h"

#include <algorithm>
#include <cmath>

#include <OGRE/OgreEntity.h>
#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreImage.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreTextureUnitState.h>

#include "viewer3d/scene/C3DPickRules.h"
#include "viewer3d/scene/C3DSceneObjectRules.h"
#include "viewer3d/shell/CSolidorEngine.h"
#include "viewer3d/shell/SolidorImages.h"

namespace solidor {

namespace {

constexpr std::uint32_t kWhiteKey = 0x00FFFFFF;

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Text of nothing but blanks ends here as an empty string; with npos as its start, substr
    // would throw.
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Record sizes are held to what the engine can scale by.
float Extent(int value)
{
    // The clamp is done on the integer, and a float holds whole numbers of this size exactly:
    // 2500000 becomes 1000000, while 0 and negative values within the range pass unchanged.
    return static_cast<float>(std::clamp(value, -1000000, 1000000));
}

std::string GroupOf(const Ogre::SceneManager* manager)
{
    // Resources are kept per scene, so equal picture names in two differently named scenes do not
    // meet: a scene called main uses main_ResourceGroup. The manager must not be null.
    return manager->getName() + "_ResourceGroup";
}

// Matches texture units by their name through the techniques and passes of the material. Create
// calls it on a clone, so the template material keeps its own texture; without a match nothing
// changes.
void SetTextureAlias(const Ogre::MaterialPtr& material, const std::string& alias, const std::string& texture)
{
    for (Ogre::Technique* technique : material->getTechniques())
        for (Ogre::Pass* pass : technique->getPasses())
            for (Ogre::TextureUnitState* unit : pass->getTextureUnitStates())
                if (unit->getName() == alias)
                    unit->setTextureName(texture);
}

} // namespace

CLumora3DSceneObject::CLumora3DSceneObject() = default;

// Makes nothing in the engine and reads only the scene's name from the manager, which may be null.
// The nodes appear when Create is called.
CLumora3DSceneObject::CLumora3DSceneObject(const C3DObjectInfo& info, int number_, Ogre::SceneManager* manager)
    : m_record(info)
{
    centerX = Extent(info.CenterX);
    centerY = Extent(info.CenterY);
    zHeight = Extent(info.ZHeight);
    depth = Extent(info.Depth);
    height = Extent(info.Height);
    width = Extent(info.Width);
    objectId = info.ObjectID;
    pictureIndex = info.PictureIndex;
    renderType = info.RenderType;
    stereoType = info.StereoType;
    visible = info.Visible != 0;
    rotation = info.Rotation;
    objectType = info.SceneObjectType;
    description = info.Description;
    path = info.Path;
    categoryCode = info.CategoryID;
    number = number_;
    sceneManager = manager;
    castShadows = true;
    resourceName = Trim(info.ResourceName);
    size = Ogre::Vector3(width, height, depth);
    const std::string sceneName = manager ? manager->getName() : std::string();
    materialName = objectType == 2 ? resourceName + ".material" : ObjectMaterialName(path, sceneName);
    // This render type gets a square footprint: a record of width 80 and depth 10 ends with depth
    // 80, in the member and in size alike.
    if (renderType == 0) {
        depth = width;
        size.z = width;
    }
    // The record's ground plane is x and y with the height apart, the engine's up axis is y:
    // CenterY becomes z and ZHeight becomes y. Translate, Move and Resize undo the same swap.
    position = Ogre::Vector3(centerX, zHeight, centerY);
    curvePoints = ParseCurvePoints(info.CurvedWallMatrix);
}

CLumora3DSceneObject::~CLumora3DSceneObject()
{
    // Only the pointers are dropped. Nodes and entities stay in the scene, so DestroyEngineObjects
    // has to run earlier, while the scene manager still exists, if they are to go.
    node = nullptr;
    scaleWidget = curveWidget = nullptr;
    curveMesh = nullptr;
}

std::string CLumora3DSceneObject::ObjectName() const
{
    // Object 7 of scene main is main_object_7. The names of its other nodes and of its entities
    // contain this one, so a change of scheme must reach every lookup by name.
    return (sceneManager ? sceneManager->getName() : std::string()) + "_object_" + std::to_string(number);
}

// Looks the texture and material up by name, not through a stored handle, so it also hits those
// another object shares under the same name. Callers decide beforehand whether that is acceptable.
void CLumora3DSceneObject::RemoveOwnResources()
{
    if (!sceneManager)
        return;
    const std::string group = GroupOf(sceneManager);
    // A rebuilt object makes its texture and material again under the same
    // names: the earlier ones go first.
    const std::string texture = materialName + "_Texture" + sceneManager->getName();
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    if (Ogre::TexturePtr old = textures.getByName(texture, group)) {
        old->unload();
        textures.remove(old);
    }
    // Entities of types 2 and 3 keep the materials their mesh brings and are never given
    // materialName, so there is no material of their own to remove.
    if (objectType != 2 && objectType != 3) {
        Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
        if (Ogre::MaterialPtr old = materials.getByName(materialName, group)) {
            old->unload();
            materials.remove(old);
        }
    }
    textureName.clear();
}

// Owns pixels from the moment of the call: each path either frees the buffer or hands it to the
// image. Nodes of an earlier build must be gone, since createSceneNode throws on a name already in
// use.
void CLumora3DSceneObject::Create(unsigned char* pixels, int pixelWidth, int pixelHeight)
{
    // Type 4 gets no nodes here, so node stays null and the calls that test it return early.
    if (!sceneManager || objectType == 4) {
        if (pixels)
            FreeImageRGBA(pixels);
        return;
    }
    const std::string n = ObjectName();
    const std::string group = GroupOf(sceneManager);
    // Both nodes start detached; the finished tree is hung under the root only at step 9.
    Ogre::SceneNode* objectNode = sceneManager->createSceneNode(n);
    Ogre::SceneNode* parentNode = sceneManager->createSceneNode(n + "_parent");

    // 2. The picture.
    int pictureWidth = 0, pictureHeight = 0;
    bool hasPicture = false;
    const std::string sharedTexture = materialName + "_Texture" + sceneManager->getName();
    // Sharing needs the material and the texture both registered and no pixels passed in, because
    // passed pixels mean a new picture. Rebuild profits from this as well: it leaves the resources
    // alone, so Create finds the object's own texture again without reading the file.
    Ogre::TexturePtr shared = objectType != 2 && objectType != 3 && !pixels
            && Ogre::MaterialManager::getSingleton().resourceExists(materialName, group)
        ? Ogre::TextureManager::getSingleton().getByName(sharedTexture, group)
        : Ogre::TexturePtr();
    if (shared) {
        // Another object of this scene shows the same picture: the two share
        // its texture and material, which stay while either uses them.
        textureName = sharedTexture;
        pictureWidth = static_cast<int>(shared->getWidth());
        pictureHeight = static_cast<int>(shared->getHeight());
    } else if (objectType != 2 && objectType != 3) {
        unsigned char* data = pixels;
        int w = pixelWidth, h = pixelHeight;
        if (!data && !path.empty())
            data = LoadImageRGBA(path, kWhiteKey, &w, &h, false);
        // A buffer with a zero size fails this test and is freed in the branch below instead.
        if (data && w > 0 && h > 0) {
            RemoveOwnResources();
            Ogre::Image image;
            // The true argument makes the image the owner of the buffer, which it frees with the
            // engine's allocator; that is why pixels must come from there. Clearing data
            // afterwards keeps this function from freeing it again.
            image.loadDynamicImage(data, static_cast<Ogre::uint32>(w), static_cast<Ogre::uint32>(h), 1,
                Ogre::PF_A8R8G8B8, true, 1, 0);
            data = nullptr;
            textureName = materialName + "_Texture" + sceneManager->getName();
            Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(textureName, group,
                Ogre::TEX_TYPE_2D, image.getWidth(), image.getHeight(), image.getDepth(), 0, Ogre::PF_R8G8B8A8,
                Ogre::TU_STATIC, nullptr, false, 0);
            // The image and the texture order their channels differently, and the blit converts
            // between them. Both have the same size, so nothing is rescaled.
            texture->getBuffer()->blitFromMemory(image.getPixelBox());
            // Without the template no material is made, and a later Create for this picture then
            // cannot share the texture, because sharing asks for the material too.
            if (Ogre::MaterialPtr base = Ogre::MaterialManager::getSingleton().getByName("scene_object_default", Ogre::RGN_AUTODETECT)) {
                Ogre::MaterialPtr clone = base->clone(materialName, true, group);
                SetTextureAlias(clone, "object_map", textureName);
            }
            pictureWidth = w;
            pictureHeight = h;
            hasPicture = true;
        } else if (data) {
            FreeImageRGBA(data);
        }
        (void)hasPicture;
    } else if (pixels) {
        FreeImageRGBA(pixels);
    }
    // Fills in an image plane's missing extents from its picture: a record of 300 x 0 with a 640 x
    // 480 picture gives size (300, 480, 1). Extents of 1 or more are kept, and other object types
    // are left alone.
    const auto imagePlaneSize = [&] {
        if (objectType != 1)
            return;
        if (width < 1)
            width = static_cast<float>(pictureWidth);
        if (height < 1)
            height = static_cast<float>(pictureHeight);
        depth = 1;
        size = Ogre::Vector3(width, height, depth);
    };
    imagePlaneSize();

    // 3. The shape. The curved shapes (editable plane, curved wall) come with
    // their own geometry; until then they have none.
    Ogre::SceneNode* shape = nullptr;
    std::string mesh;
    m_curved = renderType == 3 || renderType == 5;
    if (objectType == 0) {
        mesh = PictureMeshName(renderType, stereoType);
        if (renderType == 1)
            size.x = width / 2;
    } else if (objectType == 1) {
        if (!m_curved)
            mesh = "plane_1.mesh";
    } else if (objectType == 2 || objectType == 3) {
        mesh = resourceName;
    }
    if (m_curved && (objectType == 0 || objectType == 1))
        size = Ogre::Vector3(1, 1, 1);
    // With no mesh name there is no entity, but the object and parent nodes are still made, so the
    // object can be placed.
    if (!mesh.empty())
        shape = CreateMeshEntity(n, mesh);
    // The second call matters for a curved image plane, whose size was just set to (1, 1, 1): it
    // puts the real extents back.
    imagePlaneSize();

    // 4.
    if (shape)
        parentNode->addChild(shape);
    // Lifts the shape by half its height, so that a mesh centred on its origin stands on the
    // object node: height 180 gives y 90.
    if (objectType != 2 && objectType != 3)
        parentNode->setPosition(0, height / 2, 0);
    // 5.
    if (!m_curved) {
        // The scale goes on the parent node and not on the object node, because the resize arrows
        // hang from the object node and would be stretched with it.
        if (objectType != 2 && objectType != 3 && objectType >= 0 && objectType <= 3) {
            parentNode->setScale(size);
        } else if (objectType == 3) {
            parentNode->setScale(100, 150, 100);
            // CreateMeshEntity has just set the three extents from the mesh box, so a rebuild does
            // not multiply them twice. A box of 3 x 2 x 4 ends as width 300, height 300, depth
            // 400.
            height *= 150;
            width *= 100;
            depth *= 100;
        }
    }
    // 6.
    objectNode->addChild(parentNode);
    // 7. The resize arrows, detached until the object is selected.
    if (objectType == 0 || objectType == 1)
        scaleWidget = CreateScaleWidget(n, parentNode);
    // 8. A flat picture always faces the camera.
    if (renderType == 0 && stereoType == 0 && sceneManager->hasSceneNode("billboard_target")) {
        objectNode->setAutoTracking(true, sceneManager->getSceneNode("billboard_target"), Ogre::Vector3::UNIT_Z);
        // The fixed y axis keeps the picture upright while it turns towards its target.
        objectNode->setFixedYawAxis(true, Ogre::Vector3::UNIT_Y);
    }
    // 9.
    sceneManager->getRootSceneNode()->addChild(objectNode);
    objectNode->setPosition(position);
    objectNode->yaw(Ogre::Degree(static_cast<Ogre::Real>(rotation)), Ogre::Node::TS_LOCAL);
    // 10.
    node = objectNode;
    // Stored before SetVisible, which does nothing without a node and finds the entity node
    // through nodeName.
    nodeName = n;
    // For types 2 and 3 this also switches the bounding box on with the object; step 11 turns it
    // off again, so a new model starts without its box.
    SetVisible(visible);
    // 11.
    if ((objectType == 2 || objectType == 3) && sceneManager->hasSceneNode(n + "_entNode"))
        sceneManager->getSceneNode(n + "_entNode")->showBoundingBox(false);
}

// Returns the node unattached; Create hangs it under the parent node. For models it also
// overwrites width, height, depth and size, so code that reads them has to run after this call.
Ogre::SceneNode* CLumora3DSceneObject::CreateMeshEntity(const std::string& name, const std::string& meshName)
{
    Ogre::SceneNode* entityNode = sceneManager->createSceneNode(name + "_entNode");
    const std::string entityName = name + ".mesh";
    // An entity left under this name would make createEntity throw.
    if (sceneManager->hasEntity(entityName))
        sceneManager->destroyEntity(entityName);
    const bool model = objectType == 2 || objectType == 3;
    // A model's resource name comes without its extension, so chair loads chair.mesh; the picture
    // meshes are passed with their full name.
    Ogre::Entity* entity = sceneManager->createEntity(entityName, model ? meshName + ".mesh" : meshName);
    if (model) {
        const Ogre::Vector3 box = entity->getBoundingBox().getSize();
        width = box.x;
        height = box.y;
        depth = box.z;
        size = objectType == 3 ? Ogre::Vector3(100, 150, 100) : Ogre::Vector3(1, 1, 1);
    }
    entity->setCastShadows(castShadows);
    if (!model)
        entity->setMaterialName(materialName);
    entity->setQueryFlags(2);
    // The bound name is the object node's name, which leads from a picked entity back to its
    // object. The resize arrows carry the same name and differ in their query flags.
    entity->getUserObjectBindings().setUserAny(Ogre::Any(name));
    entityNode->attachObject(entity);
    return entityNode;
}

// Works from the leaves up and leaves the given parent in place. Destroying a node does not
// destroy its children, so they have to go first.
void CLumora3DSceneObject::DestroyChildNodes(Ogre::SceneNode* parent)
{
    if (!parent || !sceneManager)
        return;
    // The children are collected first because removeChild changes the container that getChildren
    // returns.
    std::vector<Ogre::SceneNode*> children;
    for (Ogre::Node* child : parent->getChildren())
        if (auto* sceneNode = dynamic_cast<Ogre::SceneNode*>(child))
            children.push_back(sceneNode);
    for (Ogre::SceneNode* child : children) {
        DestroyChildNodes(child);
        // Entities attached to a node go with it.
        for (Ogre::MovableObject* object : child->getAttachedObjects())
            if (object->getMovableType() == "Entity")
                sceneManager->destroyEntity(static_cast<Ogre::Entity*>(object));
        parent->removeChild(child);
        sceneManager->destroySceneNode(child);
    }
}

void CLumora3DSceneObject::Rebuild(bool select)
{
    if (!sceneManager)
        return;
    if (node) {
        // A detached widget is no child of the object node: it goes too.
        for (Ogre::SceneNode** widget : {&scaleWidget, &curveWidget}) {
            if (*widget) {
                if ((*widget)->getParent())
                    (*widget)->getParent()->removeChild(*widget);
                DestroyChildNodes(*widget);
                sceneManager->destroySceneNode(*widget);
                *widget = nullptr;
            }
        }
        DestroyChildNodes(node);
        if (node->getParent())
            node->getParent()->removeChild(node);
        sceneManager->destroySceneNode(node);
        node = nullptr;
    }
    // Create scales by size, so edits made to width, height and depth take effect through this
    // line.
    size = Ogre::Vector3(width, height, depth);
    // An image plane's edited picture is written by the object export, which
    // comes later: until then it keeps the picture it was made from.
    Create(nullptr, 0, 0);
    // The new widget is detached whatever the old state was. SetSelected acts only on a change, so
    // with the flag still true a selected object would come back without its arrows.
    selected = false;
    SetSelected(select);
}

void CLumora3DSceneObject::SetVisible(bool visible_)
{
    // Without a node the request is dropped and the visible member keeps its value.
    if (!node)
        return;
    visible = visible_;
    if (objectType != 4)
        node->setVisible(visible, true);
    if ((objectType == 2 || objectType == 3) && sceneManager->hasSceneNode(nodeName + "_entNode"))
        sceneManager->getSceneNode(nodeName + "_entNode")->showBoundingBox(visible);
}

void CLumora3DSceneObject::SetSelected(bool selected_)
{
    // The scene is touched only when the state changes, but the flag is stored below even without
    // a node.
    if (node && selected_ != selected) {
        Ogre::SceneNode* widget = (renderType == 3 || renderType == 5) ? curveWidget
            : (objectType == 0 || objectType == 1)                      ? scaleWidget
                                                                        : nullptr;
        // Selecting hangs the widget under the object node, which shows it; deselecting only
        // detaches it, so it is ready for the next selection.
        if (widget) {
            if (selected_ && !widget->getParent())
                node->addChild(widget);
            else if (!selected_ && widget->getParent() == node)
                node->removeChild(widget);
        } else if ((objectType == 2 || objectType == 3) && sceneManager->hasSceneNode(nodeName + "_entNode")) {
            sceneManager->getSceneNode(nodeName + "_entNode")->showBoundingBox(selected_);
        }
    }
    selected = selected_;
}

void CLumora3DSceneObject::SetRotation(int degrees)
{
    // Stored even without a node, so that a later Create applies it.
    rotation = degrees;
    if (!node)
        return;
    // Makes the angle absolute: 30 followed by 45 leaves the object at 45, not 75. For 405 the
    // member keeps 405 while the node turns by 45.
    node->resetOrientation();
    node->yaw(Ogre::Degree(static_cast<Ogre::Real>(degrees % 360)), Ogre::Node::TS_LOCAL);
}

void CLumora3DSceneObject::Translate(const Ogre::Vector3& delta)
{
    if (!node)
        return;
    // The world space keeps delta independent of the object's own yaw. Unlike Move, this call sets
    // no bounds.
    node->translate(delta, Ogre::Node::TS_WORLD);
    const Ogre::Vector3 p = node->_getDerivedPosition();
    centerX = p.x;
    centerY = p.z;
    zHeight = p.y;
    position = p;
}

// Moves first and corrects afterwards: the new position goes through HoldInsideGround, and the
// members are read only once the node stands where it may. The last parameter is not used.
void CLumora3DSceneObject::Move(const Ogre::Vector3& delta, const Ogre::Vector3& groundMax, float bottomWidth, float)
{
    if (!node)
        return;
    node->translate(delta, Ogre::Node::TS_WORLD);
    const Ogre::Vector3 now = node->getPosition();
    const Ogre::Vector3 held = HoldInsideGround(now, groundMax, bottomWidth);
    if (held != now)
        node->setPosition(held);
    const Ogre::Vector3 p = node->_getDerivedPosition();
    centerX = p.x;
    centerY = p.z;
    zHeight = p.y;
    position = p;
}

namespace {

constexpr float kMinimumSize = 0.1f;

// The flags give each arrow its own bit, so that a query can tell the sides apart. In the table
// below front has to come before back, because CreateScaleWidget reuses the length measured on the
// front arrow for the back one.
struct ArrowSide {
    const char* side;
    unsigned flags;
};
// In the order they are made: front, back, top, bottom, left, right.
constexpr ArrowSide kArrows[] = {
    {"front", kPickArrow | 0x20}, {"back", kPickArrow | 0x40}, {"top", kPickArrow | 0x200},
    {"bottom", kPickArrow | 0x400}, {"left", kPickArrow | 0x80}, {"right", kPickArrow | 0x100},
};

float ArrowLength(const Ogre::MovableObject* arrow)
{
    // Measures along z, the axis that the widget turns outwards for each side. The box is the
    // mesh's own, so handleScale is still to be applied.
    return arrow ? arrow->getBoundingBox().getSize().z : 0.0f;
}

// A size that grew by delta, held at the minimum; false when it was held.
bool Grow(float& value, float delta)
{
    value += delta;
    // Written as a negated comparison so that a value that is not a number is held at the minimum
    // too: 0.5 with a delta of -0.9 gives 0.1 and false.
    if (!(value >= kMinimumSize)) {
        value = kMinimumSize;
        return false;
    }
    return true;
}

} // namespace

Ogre::SceneNode* CLumora3DSceneObject::CreateScaleWidget(const std::string& name, Ogre::SceneNode*)
{
    if (!sceneManager)
        return nullptr;
    const std::string widgetName = "Scale_Widget_" + name;
    if (sceneManager->hasSceneNode(widgetName))
        return sceneManager->getSceneNode(widgetName);
    Ogre::SceneNode* widget = sceneManager->createSceneNode(widgetName);
    // handleScale starts at 0, which would shrink the arrows to nothing, so it needs its value
    // before Create runs. The extents must be final by now as well.
    const float s = handleScale, d = depth, h = height, w = width;
    float frontLength = 0;
    for (const ArrowSide& arrow : kArrows) {
        const std::string side = arrow.side;
        if (objectType == 1 && (side == "front" || side == "back"))
            continue;
        const std::string entityName = "resize_" + side + "_ent_" + name;
        Ogre::Entity* entity = sceneManager->hasEntity(entityName)
            ? sceneManager->getEntity(entityName)
            : sceneManager->createEntity(entityName, "ScaleArrow.mesh");
        entity->setCastShadows(false);
        entity->setQueryFlags(arrow.flags);
        entity->setMaterialName("scale_arrow_material");
        entity->getUserObjectBindings().setUserAny(Ogre::Any(name));
        // An entity can hang from one node only, so a reused one is released from its old node
        // first.
        if (entity->getParentSceneNode())
            entity->getParentSceneNode()->detachObject(entity);
        // Resize finds the arrows by this node name, so the two places must build it alike.
        Ogre::SceneNode* child = widget->createChildSceneNode("resize_" + side + "_node_" + name);
        child->attachObject(entity);
        float a = ArrowLength(entity);
        if (side == "front")
            frontLength = a;
        else if (side == "back")
            a = frontLength;
        // The distance from a side to the arrow's centre, which lets an arrow centred on its
        // origin touch the object with its inner end. Length 20 at scale 0.5 gives 5; with depth
        // 40 the front arrow sits at z 25 and spans 20 to 30.
        const float out = a * s / 2;
        if (side == "front") {
            child->setPosition(0, h / 2, d / 2 + out);
        } else if (side == "back") {
            child->setPosition(0, h / 2, -(d / 2 + out));
            child->yaw(Ogre::Degree(180), Ogre::Node::TS_LOCAL);
        } else if (side == "top") {
            child->setPosition(0, h + out, 0);
            child->rotate(Ogre::Vector3::NEGATIVE_UNIT_X, Ogre::Degree(90), Ogre::Node::TS_LOCAL);
        } else if (side == "bottom") {
            child->setPosition(0, -out, 0);
            child->rotate(Ogre::Vector3::UNIT_X, Ogre::Degree(90), Ogre::Node::TS_LOCAL);
        } else if (side == "left") {
            // The side called left lies towards positive x and right towards negative x; Resize
            // places them the same way.
            child->setPosition(w / 2 + out, h / 2, 0);
            child->rotate(Ogre::Vector3::UNIT_Y, Ogre::Degree(90), Ogre::Node::TS_LOCAL);
        } else {
            child->setPosition(-(w / 2 + out), h / 2, 0);
            child->rotate(Ogre::Vector3::NEGATIVE_UNIT_Y, Ogre::Degree(90), Ogre::Node::TS_LOCAL);
        }
        child->setScale(s, s, s);
    }
    return widget;
}

void CLumora3DSceneObject::Resize(float delta, int handle)
{
    // An infinite delta would pass the minimum check and spread to the members and the node
    // positions.
    if (!std::isfinite(delta))
        delta = 0;
    // 1. The size. A one-sided change moves the object by half of what the
    // size really changed, so the side opposite the dragged arrow stays.
    float moveX = 0, moveZ = 0;
    switch (handle) {
    case 0: Grow(size.x, delta); break;
    case 3:
    case 4:
    case 5: Grow(size.y, delta); break;
    case 6: Grow(size.z, delta); break;
    case 1:
    case 2: {
        // Without rotation, a width of 50 centred at 0 reaches from -25 to 25. Growing it by 10
        // through handle 1 moves the centre to 5, so it reaches from -25 to 35 and the negative
        // side stays.
        const float before = size.x;
        if (Grow(size.x, delta))
            moveX = (handle == 1 ? 1.0f : -1.0f) * (size.x - before) / 2;
        break;
    }
    case 7:
    case 8: {
        const float before = size.z;
        if (Grow(size.z, delta))
            moveZ = (handle == 7 ? 1.0f : -1.0f) * (size.z - before) / 2;
        break;
    }
    case 9:
        size += Ogre::Vector3(delta, delta, delta);
        if (!(size.x >= kMinimumSize))
            size = Ogre::Vector3(kMinimumSize, kMinimumSize, kMinimumSize);
        break;
    case 10:
        // For models delta replaces the size instead of adding to it. Type 3 keeps the 100 : 150 :
        // 100 proportion it was built with: 120 gives (120, 180, 120).
        if (objectType == 2)
            size = Ogre::Vector3(delta, delta, delta);
        else if (objectType == 3)
            size = Ogre::Vector3(delta, 1.5f * delta, delta);
        else
            size += Ogre::Vector3(delta, delta, delta);
        if (!(size.x >= kMinimumSize))
            size = Ogre::Vector3(kMinimumSize, kMinimumSize, kMinimumSize);
        break;
    default: break;
    }
    // 3. The members; the nodes follow below.
    const bool arrows = objectType != 2 && objectType != 3 && objectType != 4;
    // For these types size is the extent itself. For models it is a factor on the mesh, so their
    // extents are worked out from the mesh box further down.
    if (arrows) {
        width = size.x;
        height = size.y;
        depth = size.z;
    }
    // Before Create there is no node name, so only the numbers change.
    if (!sceneManager || nodeName.empty())
        return;
    // 2.
    Ogre::SceneNode* parentNode = sceneManager->hasSceneNode(nodeName + "_parent")
        ? sceneManager->getSceneNode(nodeName + "_parent")
        : nullptr;
    if (parentNode) {
        parentNode->setScale(size);
        if (arrows)
            parentNode->setPosition(0, height / 2, 0);
    }
    // 4.
    Ogre::AxisAlignedBox box;
    // The box stays null when there is no entity, as with the curved shapes, and the steps below
    // test for that.
    if (objectType != 4 && sceneManager->hasSceneNode(nodeName + "_entNode")) {
        Ogre::SceneNode* entityNode = sceneManager->getSceneNode(nodeName + "_entNode");
        if (entityNode->numAttachedObjects() > 0)
            box = entityNode->getAttachedObject(0)->getBoundingBox();
    }
    if ((objectType == 2 || objectType == 3) && !box.isNull()) {
        box.scale(size);
        width = box.getSize().x;
        height = 1.5f * box.getSize().y;
        depth = box.getSize().z;
    }
    // 5.
    if (node && (moveX != 0 || moveZ != 0)) {
        node->translate(moveX, 0, moveZ, Ogre::Node::TS_PARENT);
        const Ogre::Vector3 p = node->_getDerivedPosition();
        centerX = p.x;
        centerY = p.z;
        zHeight = p.y;
        position = p;
    }
    // 6.
    if (!arrows)
        return;
    // Models scaled their box above and have returned by now, so the box is scaled once on either
    // path.
    if (!box.isNull())
        box.scale(size);
    // For a mesh centred on its origin this is zero, and the arrows land where CreateScaleWidget
    // would put them.
    const Ogre::Vector3 c = box.isNull() ? Ogre::Vector3::ZERO : box.getCenter();
    const float s = handleScale;
    // The search goes through the scene manager and not the node tree, so it also finds the arrows
    // of a detached widget. Null stands for an arrow that was not made, such as the front one of
    // an image plane.
    const auto arrowNode = [&](const char* side) -> Ogre::SceneNode* {
        const std::string name = std::string("resize_") + side + "_node_" + nodeName;
        return sceneManager->hasSceneNode(name) ? sceneManager->getSceneNode(name) : nullptr;
    };
    // The length is taken from the top arrow because an image plane has no front one.
    Ogre::SceneNode* top = arrowNode("top");
    const float a = top && top->numAttachedObjects() > 0 ? ArrowLength(top->getAttachedObject(0)) : 0.0f;
    const float out = a * s / 2;
    if (objectType == 0) {
        if (Ogre::SceneNode* front = arrowNode("front"))
            front->setPosition(c + Ogre::Vector3(0, height / 2, out + depth / 2));
        if (Ogre::SceneNode* back = arrowNode("back"))
            back->setPosition(c + Ogre::Vector3(0, height / 2, -(out + depth / 2)));
    }
    if (top)
        top->setPosition(c + Ogre::Vector3(0, out + height, 0));
    if (Ogre::SceneNode* bottom = arrowNode("bottom"))
        bottom->setPosition(c + Ogre::Vector3(0, -out, 0));
    if (Ogre::SceneNode* left = arrowNode("left"))
        left->setPosition(c + Ogre::Vector3(out + width / 2, height / 2, 0));
    if (Ogre::SceneNode* right = arrowNode("right"))
        right->setPosition(c + Ogre::Vector3(-(out + width / 2), height / 2, 0));
}

void CLumora3DSceneObject::DestroyEngineObjects(bool keepResources)
{
    if (!sceneManager)
        return;
    // The widgets go before the object node. An attached one would otherwise be destroyed among
    // the node's children and leave its pointer dangling, and a detached one would not be reached
    // at all.
    for (Ogre::SceneNode** widget : {&scaleWidget, &curveWidget}) {
        if (*widget) {
            if ((*widget)->getParent())
                (*widget)->getParent()->removeChild(*widget);
            DestroyChildNodes(*widget);
            sceneManager->destroySceneNode(*widget);
            *widget = nullptr;
        }
    }
    if (node) {
        DestroyChildNodes(node);
        if (node->getParent())
            node->getParent()->removeChild(node);
        sceneManager->destroySceneNode(node);
        node = nullptr;
    }
    // Catches an entity that hangs from no node of the tree and was therefore not destroyed with
    // it.
    const std::string entity = ObjectName() + ".mesh";
    if (sceneManager->hasEntity(entity))
        sceneManager->destroyEntity(entity);
    if (!keepResources)
        RemoveOwnResources();
    // Lets a later selection count as a change again. nodeName is kept, but Resize checks that
    // each node exists, so it then changes only the numbers.
    selected = false;
}

C3DObjectInfo CLumora3DSceneObject::Record() const
{
    // Starting from the record as read carries along the fields that are not set below.
    C3DObjectInfo info = m_record;
    info.ObjectID = objectId;
    info.PictureIndex = pictureIndex;
    info.Path = path;
    info.Description = description;
    info.CenterX = CutToInt(centerX);
    info.CenterY = CutToInt(centerY);
    info.Width = CutToInt(width);
    info.Height = CutToInt(height);
    info.StereoType = stereoType;
    info.RenderType = renderType;
    info.Depth = CutToInt(depth);
    info.ZHeight = CutToInt(zHeight);
    info.Visible = visible ? 1 : 0;
    info.Rotation = rotation;
    info.SceneObjectType = objectType;
    info.ResourceName = m_record.ResourceName;
    // Only the curved render types write their points; the others save an empty text, whatever the
    // record held.
    info.CurvedWallMatrix = (renderType == 3 || renderType == 5) ? CurvePointsText(curvePoints) : std::string();
    return info;
}

} // namespace solidor
