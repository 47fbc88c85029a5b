// The scene's pictures beside its objects: the ground pictures, projected
// straight down onto the terrain from orthographic projectors like decals,
// and the upright backdrop planes at the scene's edges.
#include <cmath>

#include <OGRE/OgreEntity.h>
#include <OGRE/OgreFrustum.h>
#include <OGRE/OgreImage.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgreMeshManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreTextureUnitState.h>

#include "viewer3d/scene/C3DScene.h"
#include "viewer3d/shell/CLumoraSolidorApp.h"
#include "viewer3d/shell/CSolidorEngine.h"
#include "viewer3d/shell/SolidorImages.h"

namespace solidor {

namespace {

// Red 2, green 1, blue 0: a colour no picture shows in practice, so that
// nothing of it turns transparent.
constexpr std::uint32_t kRareKey = 0x00020100;
constexpr std::uint32_t kWhiteKey = 0x00FFFFFF;

int g_liveProjectors = 0;

// A projector frustum made outside the scene manager; the scene owns it.
class DecalProjector : public Ogre::Frustum {
public:
    DecalProjector() : Ogre::Frustum("") { ++g_liveProjectors; }
    ~DecalProjector() override { --g_liveProjectors; }
};

// Receives the scene's shadows on the decal's pass when the shadows are the
// integrated kind; the modulative kind darkens every receiver after its
// passes, decals included, and needs no unit of its own.
bool IntegratedShadows(const Ogre::SceneManager* manager)
{
    const CLumoraSolidorApp* app = SolidorApp();
    return app && app->m_cached.showShadows && manager
        && (manager->getShadowTechnique() & Ogre::SHADOWDETAILTYPE_INTEGRATED) != 0;
}

// The picture's pixels as an engine texture of the scene's group; false,
// with nothing made, when the picture gives no pixels.
bool MakePictureTexture(const std::string& name, const std::string& group, const std::string& path, std::uint32_t key,
    bool border)
{
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    if (textures.resourceExists(name, group)) {
        // Each picture is made once per scene: a second one of the same name is refused.
        CSolidorEngine::Log("Picture " + path + ": the texture " + name + " exists already");
        return false;
    }
    int width = 0, height = 0;
    std::uint8_t* pixels = LoadImageRGBA(path, key, &width, &height, border);
    if (!pixels)
        return false;
    if (width <= 0 || height <= 0) {
        FreeImageRGBA(pixels);
        return false;
    }
    Ogre::Image image;
    image.loadDynamicImage(pixels, static_cast<Ogre::uint32>(width), static_cast<Ogre::uint32>(height), 1,
        Ogre::PF_A8R8G8B8, true, 1, 0);
    textures.loadImage(name, group, image, Ogre::TEX_TYPE_2D, Ogre::MIP_DEFAULT, 1.0f, false, Ogre::PF_UNKNOWN, false);
    return true;
}

bool UsableSize(float size)
{
    return std::isfinite(size) && C3DScene::UsablePictureSize(size);
}

} // namespace

struct C3DScene::DecalMember {
    const char* textureSuffix;
    const char* nodeName;
    bool ground;
    float turnDegrees;
    // The projector's place from the depth, the width and the scene's backWidth.
    float (*x)(float depth, float width, float backWidth);
    float (*z)(float depth, float width);
};

struct C3DScene::BackdropMember {
    const char* texture;
    const char* mesh;
    const char* entity;
    const char* material;
    const char* node;
    bool ownHeight; // the back plane stands as high as its argument, the others backHeight
    float turnDegrees;
    float (*x)(float width, float backWidth);
    float (*z)(float width);
};

int C3DScene::LiveDecalProjectors()
{
    return g_liveProjectors;
}

void C3DScene::CreateDecal(const DecalMember& member, float depth, float width, const std::string& path)
{
    if (!sceneManager || path.empty() || !UsableSize(depth) || !UsableSize(width))
        return;
    const std::string prefix = sceneManager->getName();
    const std::string group = prefix + "_ResourceGroup";
    // 1. The picture with a transparent border of one pixel: clamped, the
    // border is what the terrain beyond the picture's edges gets, and the
    // alpha rejection discards it.
    const CLumoraSolidorApp* app = SolidorApp();
    const bool whiteKey = member.ground && app && app->m_cached.transparentGroundBitmap;
    const std::string textureName = prefix + member.textureSuffix;
    // 2.
    if (!MakePictureTexture(textureName, group, path, whiteKey ? kWhiteKey : kRareKey, true))
        return;
    // 3.
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(TerrainMaterialName(), group);
    if (!material || material->getNumTechniques() == 0) {
        CSolidorEngine::Log("Decal " + path + ": no terrain material");
        return;
    }
    // 4. The projector.
    auto projector = std::make_unique<DecalProjector>();
    projector->setProjectionType(Ogre::PT_ORTHOGRAPHIC);
    projector->setNearClipDistance(5);
    projector->setQueryFlags(1);
    projector->setOrthoWindow(width, depth);
    // 5.
    Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode(
        member.nodeName, Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    node->attachObject(projector.get());
    node->setPosition(member.x(depth, width, backWidth), 200, member.z(depth, width));
    // 6. Turned about the vertical, then looking straight down.
    node->yaw(Ogre::Degree(member.turnDegrees), Ogre::Node::TS_LOCAL);
    node->setDirection(Ogre::Vector3::NEGATIVE_UNIT_Y, Ogre::Node::TS_LOCAL, Ogre::Vector3::NEGATIVE_UNIT_Z);
    // 7. The pass over the terrain's own: only wholly opaque pixels cover it.
    Ogre::Pass* pass = material->getTechnique(0)->createPass();
    pass->setLightingEnabled(false);
    pass->setAlphaRejectSettings(Ogre::CMPF_EQUAL, 255, false);
    pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    Ogre::TextureUnitState* unit = pass->createTextureUnitState(textureName, 0);
    unit->setName("bottom_map");
    unit->setProjectiveTexturing(true, projector.get());
    unit->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
    unit->setTextureFiltering(Ogre::FO_POINT, Ogre::FO_LINEAR, Ogre::FO_NONE);
    if (IntegratedShadows(sceneManager))
        pass->createTextureUnitState()->setContentType(Ogre::TextureUnitState::CONTENT_SHADOW);
    m_projectors.push_back(std::move(projector));
    material->reload();
}

void C3DScene::CreateGroundDecal(float depth, float width, std::string path)
{
    static const DecalMember member{"_bottomTexture", "DecalProjectorNode", true, 0,
        [](float, float w, float) { return w / 2; }, [](float d, float) { return d / 2 - 2; }};
    CreateDecal(member, depth, width, path);
}

void C3DScene::CreateBackOnlyDecal(float depth, float width, std::string path)
{
    static const DecalMember member{"_rear_bottomTexture", "back_DecalProjectorNode", false, 180,
        [](float, float w, float) { return w / 2; }, [](float d, float) { return 1 - d / 2; }};
    CreateDecal(member, depth, width, path);
}

void C3DScene::CreateBackDecal(float depth, float width, std::string path)
{
    static const DecalMember member{"_rear_bottomTexture", "back_DecalProjectorNode", false, 180,
        [](float, float w, float) { return w / 2; }, [](float d, float w) { return 2 - d / 2 - w; }};
    CreateDecal(member, depth, width, path);
}

void C3DScene::CreateRightDecal(float depth, float width, std::string path)
{
    // The place follows the scene's backWidth, whatever width was passed.
    static const DecalMember member{"_right_bottomTexture", "right_DecalProjectorNode", false, 90,
        [](float d, float, float b) { return d / 2 + b - 2; }, [](float, float w) { return -w / 2; }};
    CreateDecal(member, depth, width, path);
}

void C3DScene::CreateLeftDecal(float depth, float width, std::string path)
{
    static const DecalMember member{"_left_bottomTexture", "left_DecalProjectorNode", false, -90,
        [](float d, float, float) { return 2 - d / 2; }, [](float, float w) { return -w / 2; }};
    CreateDecal(member, depth, width, path);
}

void C3DScene::CreateBackdrop(const BackdropMember& member, float height, float width, const std::string& imagePath)
{
    const float planeHeight = member.ownHeight ? height : backHeight;
    if (!sceneManager || imagePath.empty() || !UsableSize(planeHeight) || !UsableSize(width))
        return;
    const std::string prefix = sceneManager->getName();
    const std::string group = prefix + "_ResourceGroup";
    // 1.-3. Pixels of the rare key come back transparent, all others opaque.
    const std::string textureName = prefix + member.texture;
    if (!MakePictureTexture(textureName, group, imagePath, kRareKey, false))
        return;
    // 4. Upright, facing +z, the picture once over it.
    const std::string meshName = prefix + member.mesh;
    Ogre::MeshManager::getSingleton().createPlane(meshName, group, Ogre::Plane(Ogre::Vector3::UNIT_Z, 0), width,
        planeHeight, 10, 10, false, 2, 1, 1, Ogre::Vector3::UNIT_Y, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY,
        Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true, true);
    // 5.
    Ogre::Entity* entity = sceneManager->createEntity(prefix + member.entity, meshName);
    entity->setCastShadows(false);
    // 6.
    Ogre::MaterialPtr base = Ogre::MaterialManager::getSingleton().getByName("back_texture", Ogre::RGN_AUTODETECT);
    if (base) {
        Ogre::MaterialPtr clone = base->clone(prefix + member.material, true, group);
        // The unit named like the alias shows the picture.
        for (Ogre::Technique* technique : clone->getTechniques())
            for (Ogre::Pass* pass : technique->getPasses())
                for (Ogre::TextureUnitState* unit : pass->getTextureUnitStates())
                    if (unit->getName() == "back_map")
                        unit->setTextureName(textureName);
        entity->setMaterial(clone);
    } else {
        CSolidorEngine::Log("Backdrop " + imagePath + ": no material back_texture in the resources");
    }
    // 7. Background: no pick takes it.
    entity->setQueryFlags(1);
    // 8.
    Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode(
        prefix + member.node, Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    node->attachObject(entity);
    node->yaw(Ogre::Degree(member.turnDegrees), Ogre::Node::TS_LOCAL);
    node->setPosition(member.x(width, backWidth), planeHeight / 2, member.z(width));
}

void C3DScene::CreateBackPlane(float height, float width, float, std::string imagePath)
{
    static const BackdropMember member{"_backTexture", "_back_mesh", "_back_texture_entity", "_back_texture",
        "back_texture_node", true, 0, [](float w, float) { return w / 2; }, [](float) { return 0.0f; }};
    CreateBackdrop(member, height, width, imagePath);
}

void C3DScene::CreateLeftPlane(float height, float width, float, std::string imagePath)
{
    static const BackdropMember member{"_leftTexture", "_left_mesh", "_left_texture_entity", "_left_back_texture",
        "left_texture_node", false, -90, [](float, float) { return 0.0f; }, [](float w) { return -w / 2; }};
    CreateBackdrop(member, height, width, imagePath);
}

void C3DScene::CreateRightPlane(float height, float width, float, std::string imagePath)
{
    // At the scene's backWidth, whatever width was passed.
    static const BackdropMember member{"_rightTexture", "_right_mesh", "_right_texture_entity", "_right_back_texture",
        "right_texture_node", false, 90, [](float, float b) { return b; }, [](float w) { return -w / 2; }};
    CreateBackdrop(member, height, width, imagePath);
}

void C3DScene::CreateRearPlane(float height, float width, float, std::string imagePath)
{
    static const BackdropMember member{"_import_back_Texture", "_import_back_mesh", "_import_back_texture_entity",
        "_import_back_back_texture", "import_back_texture_node", false, 180, [](float w, float) { return w / 2; },
        [](float w) { return -w; }};
    CreateBackdrop(member, height, width, imagePath);
}

void C3DScene::CreateRearOnlyPlane(float height, float width, float, std::string imagePath)
{
    // One unit behind the back plane.
    static const BackdropMember member{"_import_back_only_Texture", "_import_back_only_mesh",
        "_import_back_only_texture_entity", "_import_back_only_back_texture", "import_back_only_texture_node", false,
        180, [](float w, float) { return w / 2; }, [](float) { return -1.0f; }};
    CreateBackdrop(member, height, width, imagePath);
}

void C3DScene::ShowBackdrops(bool show)
{
    if (!sceneManager)
        return;
    const std::string prefix = sceneManager->getName();
    for (const char* node : {"back_texture_node", "left_texture_node", "right_texture_node", "import_back_texture_node",
             "import_back_only_texture_node"})
        if (sceneManager->hasSceneNode(prefix + node))
            sceneManager->getSceneNode(prefix + node)->setVisible(show, true);
}

} // namespace solidor
