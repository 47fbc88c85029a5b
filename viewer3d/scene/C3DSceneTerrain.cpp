// The scene's terrain: the surface in its one dynamic section, its node and
// handles, rebuild in place, flattening, the ground texture's change,
// hiding and showing; and the sky dome.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <wx/docview.h>

#include <OGRE/OgreEntity.h>
#include <OGRE/OgreImage.h>
#include <OGRE/OgreManualObject.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreTextureUnitState.h>

#include "viewer3d/projectfile/C3DProjectFile.h"
#include "viewer3d/scene/C3DScene.h"
#include "viewer3d/scene/CLumora3DSceneObject.h"
#include "viewer3d/shell/CLumoraSolidorApp.h"
#include "viewer3d/shell/CSolidorEngine.h"
#include "viewer3d/shell/SolidorImages.h"

namespace solidor {

namespace {

// The unit is looked up by this name, so the terrain material's first pass must have a texture
// unit called the same.
constexpr const char* kGroundUnit = "ground_texture";

// The terrain's own shadow pass belongs to integrated texture shadows; the
// renderer's modulative shadows darken the receivers themselves, and a
// shadow pass would only darken the whole ground.
bool ShadowsOn(const Ogre::SceneManager* manager)
{
    const CLumoraSolidorApp* app = SolidorApp();
    return app && app->m_cached.showShadows && manager
        && (manager->getShadowTechnique() & Ogre::SHADOWDETAILTYPE_INTEGRATED) != 0;
}

// Gives null when the material, its technique, its first pass or the named unit is absent; callers
// test the result before using it.
Ogre::TextureUnitState* GroundUnit(const Ogre::MaterialPtr& material)
{
    if (!material || material->getNumTechniques() == 0 || material->getTechnique(0)->getNumPasses() == 0)
        return nullptr;
    return material->getTechnique(0)->getPass(0)->getTextureUnitState(kGroundUnit);
}

// Each position call starts a new vertex and the texture coordinate after it belongs to that
// vertex, so the two calls keep this order. The vertices already come as whole triangles, three at
// a time, so no indices are added.
void Emit(Ogre::ManualObject* surface, const std::vector<TerrainVertex>& vertices)
{
    for (const TerrainVertex& v : vertices) {
        surface->position(v.position);
        surface->textureCoord(v.u, v.v);
    }
}

void MarkActiveDocumentModified()
{
    if (CLumoraSolidorApp* app = SolidorApp())
        if (wxView* view = app->GetActiveView())
            if (wxDocument* document = view->GetDocument())
                document->Modify(true);
}

} // namespace

// The scene manager's name is part of the material name, so each scene finds and changes its own
// clone. Building, reading, changing and hiding the ground texture all go through this name.
std::string C3DScene::TerrainMaterialName() const
{
    return sceneManager ? sceneManager->getName() + "_terrain_texture" : std::string();
}

// Runs once per scene manager: the surface and the nodes have fixed names, and the engine throws
// when such a name is created again. Later changes of shape go through RebuildTerrainSurface,
// which needs the section made here.
void C3DScene::BuildTerrainSurface()
{
    if (!sceneManager)
        return;
    const std::string group = sceneManager->getName() + "_ResourceGroup";
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    // 1. The terrain material.
    Ogre::MaterialPtr material;
    if (Ogre::MaterialPtr base = materials.getByName("terrian_texture", Ogre::RGN_AUTODETECT)) {
        // A clone, so that hiding or changing this scene's ground leaves the base material as it
        // was.
        material = base->clone(TerrainMaterialName(), true, group);
        if (ShadowsOn(sceneManager) && material->getNumTechniques() > 0) {
            Ogre::Pass* shadow = material->getTechnique(0)->createPass();
            shadow->setName("shadow");
            shadow->setSceneBlending(Ogre::SBT_MODULATE);
            shadow->createTextureUnitState()->setContentType(Ogre::TextureUnitState::CONTENT_SHADOW);
        }
        // Remembers the material's own texture as the first one that ShowGroundTexture can bring
        // back.
        if (Ogre::TextureUnitState* unit = GroundUnit(material))
            savedGroundTextureName = unit->getTextureName();
    } else {
        CSolidorEngine::Log("Terrain: no material terrian_texture in the resources");
    }
    // 2. The surface.
    std::vector<TerrainVertex> vertices;
    ComputeTerrainSurface(terrainPoints, gridSize, vertices);
    terrainSurface = sceneManager->createManualObject("editable_ground");
    // Must come before begin, so that the vertex buffer is made for the repeated updates of
    // RebuildTerrainSurface.
    terrainSurface->setDynamic(true);
    // Without the terrain material the surface is still built, in plain white from the default
    // group.
    terrainSurface->begin(material ? material->getName() : std::string("BaseWhite"), Ogre::RenderOperation::OT_TRIANGLE_LIST,
        material ? group : Ogre::RGN_DEFAULT);
    Emit(terrainSurface, vertices);
    terrainSurface->end();
    // 3.
    terrainSurface->setCastShadows(false);
    // The surface and its handles (0x1000 below) use different bits, so a scene query can ask for
    // one without hitting the other.
    terrainSurface->setQueryFlags(1);
    // 5. The node, placed once from the surface's extent.
    const Ogre::Vector3 extent = terrainSurface->getBoundingBox().getSize();
    m_terrainNode = sceneManager->getRootSceneNode()->createChildSceneNode("terrain_node", TerrainNodePosition(extent));
    m_terrainNode->attachObject(terrainSurface);
    // 6. The handles.
    Ogre::SceneNode* widget = m_terrainNode->createChildSceneNode("terrain_widget");
    for (int r = 0; r < gridSize; ++r)
        for (int c = 0; c < gridSize; ++c) {
            const std::string rc = std::to_string(r) + "_" + std::to_string(c);
            // The handle nodes hang below the terrain node, so grid points serve as their local
            // positions without any conversion.
            Ogre::SceneNode* sphere = widget->createChildSceneNode("terrain_sphere_node_" + rc,
                terrainPoints[static_cast<size_t>(r)][static_cast<size_t>(c)]);
            sphere->setScale(0.1f, 0.1f, 0.1f);
            const std::string name = rc + "_terrain_sphere_entity";
            Ogre::Entity* handle = sceneManager->hasEntity(name) ? sceneManager->getEntity(name)
                                                                 : sceneManager->createEntity(name, "sphere.mesh");
            handle->setMaterialName("curved_wall_widget");
            handle->setCastShadows(false);
            handle->setQueryFlags(0x1000);
            // Ties a picked handle back to its grid point: "3,7" stands for terrainPoints[3][7].
            handle->getUserObjectBindings().setUserAny(Ogre::Any(std::to_string(r) + "," + std::to_string(c)));
            sphere->attachObject(handle);
        }
    // Comes after the loop because hiding acts on the objects attached at that moment; the second
    // argument passes it down to the child nodes.
    widget->setVisible(false, true);
}

// Uses the same node names as BuildTerrainSurface, so the two must change together. Nodes that
// don't exist are skipped.
void C3DScene::PlaceTerrainHandles()
{
    if (!sceneManager)
        return;
    for (int r = 0; r < gridSize; ++r)
        for (int c = 0; c < gridSize; ++c) {
            const std::string name = "terrain_sphere_node_" + std::to_string(r) + "_" + std::to_string(c);
            if (sceneManager->hasSceneNode(name))
                sceneManager->getSceneNode(name)->setPosition(terrainPoints[static_cast<size_t>(r)][static_cast<size_t>(c)]);
        }
}

// Computes the surface again from terrainPoints and writes it into section 0, so the material, the
// node and its position stay. It does nothing before the surface has been built. The document is
// marked as modified each time, also when the call comes from flattening, hiding or showing.
void C3DScene::RebuildTerrainSurface()
{
    if (!terrainSurface || terrainSurface->getSections().empty())
        return;
    std::vector<TerrainVertex> vertices;
    ComputeTerrainSurface(terrainPoints, gridSize, vertices);
    terrainSurface->beginUpdate(0);
    Emit(terrainSurface, vertices);
    terrainSurface->end();
    PlaceTerrainHandles();
    MarkActiveDocumentModified();
}

// The grid covers a square of five times backWidth: with backWidth 1000 and gridSize 6 the points
// lie 5000 / 5 = 1000 apart. The heights are overwritten, so a caller that wants them back must
// copy them first, as ShowGroundTexture does.
void C3DScene::FlattenTerrain()
{
    LayOutFlatTerrain(terrainPoints, gridSize, 5.0f * backWidth);
    RebuildTerrainSurface();
}

// Reads the unit as it is now, so while the ground texture is hidden the answer is "blank.png" and
// not the saved name.
std::string C3DScene::CurrentGroundTexture() const
{
    const Ogre::MaterialPtr material = sceneManager
        ? Ogre::MaterialManager::getSingleton().getByName(TerrainMaterialName(), sceneManager->getName() + "_ResourceGroup")
        : Ogre::MaterialPtr();
    const Ogre::TextureUnitState* unit = GroundUnit(material);
    return unit ? unit->getTextureName() : std::string();
}

// The new texture is loaded and put in place before the earlier one is removed, so the material
// never names a freed texture. An unreadable picture leaves the ground unchanged.
void C3DScene::SetGroundTextureFile(const std::string& path)
{
    if (!sceneManager)
        return;
    int width = 0, height = 0;
    std::uint8_t* pixels = LoadImageRGBA(path, 0x00020100, &width, &height, false);
    if (!pixels)
        return;
    if (width <= 0 || height <= 0) {
        FreeImageRGBA(pixels);
        return;
    }
    const std::string group = sceneManager->getName() + "_ResourceGroup";
    Ogre::Image image;
    // The true argument hands the pixels to the image, which frees them when it is destroyed. That
    // is why FreeImageRGBA is called only on the early return above.
    image.loadDynamicImage(pixels, static_cast<Ogre::uint32>(width), static_cast<Ogre::uint32>(height), 1,
        Ogre::PF_A8R8G8B8, true, 1, 0);
    // Every change gets a name of its own: a counter, never a repeat.
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    std::string name;
    do
        name = sceneManager->getName() + "_ground_texture_" + std::to_string(m_groundTextureSerial++);
    while (textures.resourceExists(name, group));
    textures.loadImage(name, group, image, Ogre::TEX_TYPE_2D, Ogre::MIP_DEFAULT, 1.0f, false, Ogre::PF_UNKNOWN, false);
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(TerrainMaterialName(), group);
    if (material) {
        if (Ogre::TextureUnitState* unit = GroundUnit(material)) {
            // While the ground texture is hidden the new one is shown with it again.
            if (groundTextureShown)
                unit->setTextureName(name);
            else
                savedGroundTextureName = name;
        }
        material->reload();
    }
    // The texture an earlier change made is shown no more: it is freed.
    if (!groundTextures.empty()) {
        if (Ogre::TexturePtr old = textures.getByName(groundTextures.back(), group)) {
            old->unload();
            textures.remove(old);
        }
        groundTextures.pop_back();
    }
    groundTextures.push_back(name);
}

// Hiding puts a blank, see-through picture on a flat grid; showing restores the texture, the
// blending and the heights. The saved name and saved points carry the state from one to the other.
void C3DScene::ShowGroundTexture(bool show)
{
    if (!sceneManager)
        return;
    const std::string group = sceneManager->getName() + "_ResourceGroup";
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(TerrainMaterialName(), group);
    Ogre::TextureUnitState* unit = GroundUnit(material);
    Ogre::Pass* pass0 = material && material->getNumTechniques() > 0 && material->getTechnique(0)->getNumPasses() > 0
        ? material->getTechnique(0)->getPass(0)
        : nullptr;
    Ogre::Pass* shadow = material && material->getNumTechniques() > 0 ? material->getTechnique(0)->getPass("shadow") : nullptr;
    if (!show) {
        // Hiding twice would save "blank.png" and the flat grid over the real texture and heights,
        // so a repeated call ends here.
        if (!groundTextureShown)
            return;
        if (unit) {
            savedGroundTextureName = unit->getTextureName();
            unit->setTextureName("blank.png", Ogre::TEX_TYPE_2D);
        }
        if (pass0) {
            pass0->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
            pass0->setCullingMode(Ogre::CULL_CLOCKWISE);
            pass0->setManualCullingMode(Ogre::MANUAL_CULL_BACK);
        }
        if (ShadowsOn(sceneManager) && shadow)
            shadow->removeAllTextureUnitStates();
        // The copy must be taken before FlattenTerrain overwrites the grid. The flag changes with
        // it, as TerrainPointsBlock uses it to choose between the two grids.
        savedTerrainPoints = terrainPoints;
        groundTextureShown = false;
        FlattenTerrain();
    } else {
        if (groundTextureShown)
            return;
        if (unit && !savedGroundTextureName.empty())
            unit->setTextureName(savedGroundTextureName, Ogre::TEX_TYPE_2D);
        if (pass0) {
            pass0->setSceneBlending(Ogre::SBT_REPLACE);
            pass0->setCullingMode(Ogre::CULL_NONE);
            pass0->setManualCullingMode(Ogre::MANUAL_CULL_NONE);
        }
        if (ShadowsOn(sceneManager) && shadow)
            shadow->createTextureUnitState()->setContentType(Ogre::TextureUnitState::CONTENT_SHADOW);
        // Replaces the whole flat grid, so any change made to it while the texture was hidden is
        // dropped.
        terrainPoints = savedTerrainPoints;
        groundTextureShown = true;
        RebuildTerrainSurface();
    }
    if (material)
        material->reload();
}

// The block starts with the grid size in four bytes, followed by three floats per point. Rows are
// always a full side long whatever gridSize is: with a side of 60, point (1, 2) starts at 4 + 62 *
// 12 = 748. Places outside the grid stay zero.
std::vector<std::uint8_t> C3DScene::TerrainPointsBlock() const
{
    // While the ground texture is hidden the grid is flat: the real heights
    // are the ones kept for showing it again.
    const TerrainGrid& grid = groundTextureShown ? terrainPoints : savedTerrainPoints;
    std::vector<std::uint8_t> block(C3DProjectFile::kTerrainPointsSize, 0);
    const std::int32_t count = gridSize;
    std::memcpy(block.data(), &count, sizeof count);
    constexpr size_t side = C3DProjectFile::kTerrainGridSide;
    for (size_t r = 0; r < static_cast<size_t>(gridSize) && r < side; ++r)
        for (size_t c = 0; c < static_cast<size_t>(gridSize) && c < side; ++c) {
            const float xyz[3] = {grid[r][c].x, grid[r][c].y, grid[r][c].z};
            std::memcpy(block.data() + 4 + (r * side + c) * sizeof xyz, xyz, sizeof xyz);
        }
    return block;
}

void C3DScene::CreateSkyDome()
{
    if (!sceneManager)
        return;
    const std::string group = sceneManager->getName() + "_ResourceGroup";
    const std::string name = sceneManager->getName() + "_sky_box";
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    const auto made = materials.createOrRetrieve(name, group);
    // True only when the material is new. A second call reuses it, and so doesn't add another
    // texture unit on top of the first.
    if (made.second) {
        Ogre::MaterialPtr material = Ogre::static_pointer_cast<Ogre::Material>(made.first);
        Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().load("Sky_Texture.jpg", group, Ogre::TEX_TYPE_2D,
            Ogre::MIP_DEFAULT, 1.0f, Ogre::PF_UNKNOWN, false);
        material->getTechnique(0)->getPass(0)->createTextureUnitState(texture->getName());
        // The sky keeps its own brightness under any light, and without depth writes it can't hide
        // objects drawn after it.
        material->setLightingEnabled(false);
        material->setDepthWriteEnabled(false);
    }
    sceneManager->setSkyDome(true, name, 2, 8, 4000, true, Ogre::Quaternion::IDENTITY, 16, 16, -1, group);
}

void C3DScene::SetSkyDomeShown(bool shown)
{
    if (!sceneManager)
        return;
    // The command names the default group; the material lives in the
    // scene's own, so that one is named where the engine looks it up.
    const std::string name = sceneManager->getName() + "_sky_box";
    // Showing the dome builds it anew from these numbers, so they must match those in
    // CreateSkyDome or the sky would look different after being hidden.
    sceneManager->setSkyDome(shown, name, 2, 8, 4000, true, Ogre::Quaternion::IDENTITY, 16, 16, -1,
        sceneManager->getName() + "_ResourceGroup");
}

// An entry with a live object is saved from the object's present state, and one without keeps its
// stored record. The order of the records is kept.
C3DObjectInfoArray C3DScene::SaveRecords() const
{
    C3DObjectInfoArray out;
    for (const C3DSceneRecord& slot : records)
        out.push_back(slot.object ? slot.object->Record() : slot.record);
    return out;
}

} // namespace solidor
