// What the project document asks of this view's scene: the facts its
// commands are enabled by, their scene work, and the content of a save.
#include <algorithm>
#include <charconv>
#include <filesystem>

#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreTextureManager.h>

#include "viewer3d/projectfile/C3DProjectFile.h"
#include "viewer3d/scene/C3DRenderer.h"
#include "viewer3d/scene/C3DScene.h"
#include "viewer3d/scene/CLumora3DSceneObject.h"
#include "viewer3d/scene/CLumoraSolidorView.h"

namespace solidor {

namespace {

// A picture a save writes back from its file is first copied aside into the
// project's private folder: the writer removes the files it stores after
// packing, and those may be the very files it read. The copy stays until the
// project closes, so every later save has it too.
bool KeepAside(C3DProjectFile& project, std::string& path, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec))
        return true;
    const fs::path kept = fs::path(project.TempFolder()) / "kept";
    if (fs::path(path).parent_path() == kept)
        return true;
    fs::create_directories(kept, ec);
    fs::path target = kept / fs::path(path).filename();
    for (int n = 1; fs::exists(target, ec); ++n)
        target = kept / (fs::path(path).stem().string() + "-" + std::to_string(n) + fs::path(path).extension().string());
    if (!fs::copy_file(path, target, ec)) {
        error = "cannot keep the picture " + path + ": " + ec.message();
        return false;
    }
    path = target.string();
    return true;
}

// A model's scale as its record's Path holds it: "%f", six decimals, in
// the C locale whatever the program's is.
std::string ScaleText(float scale)
{
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, static_cast<double>(scale), std::chars_format::fixed, 6);
    return ec == std::errc() ? std::string(text, end) : std::string("1.000000");
}

} // namespace

CDocSceneFacts CLumoraSolidorView::SceneFacts() const
{
    CDocSceneFacts facts;
    facts.hasView = true;
    facts.previewing = previewing != 0;
    C3DScene* scene = renderer ? renderer->GetScene() : nullptr;
    Ogre::SceneManager* manager = renderer ? renderer->GetSceneManager() : nullptr;
    facts.hasScene = scene && manager && renderer->BuildSucceeded();
    if (!facts.hasScene)
        return facts;
    facts.hasBackTextureNode = manager->hasSceneNode(manager->getName() + "back_texture_node");
    for (const CLumora3DSceneObject* object : scene->objects) {
        facts.hasHouseShell = facts.hasHouseShell || object->objectType == 3;
        facts.hasGroundPlaneObject = facts.hasGroundPlaneObject || object->objectType == 4;
    }
    if (const CLumora3DSceneObject* selected = renderer->GetSelectedObject()) {
        facts.hasSelection = true;
        facts.selectedIsImagePlane = selected->objectType == 1;
        facts.selectedRenderType = selected->renderType;
    }
    return facts;
}

void CLumoraSolidorView::SetSkyDome(bool shown)
{
    if (C3DScene* scene = renderer ? renderer->GetScene() : nullptr)
        scene->SetSkyDomeShown(shown);
}

void CLumoraSolidorView::ShowGroundTexture(bool shown)
{
    if (C3DScene* scene = renderer ? renderer->GetScene() : nullptr)
        scene->ShowGroundTexture(shown);
}

void CLumoraSolidorView::ShowTerrainWidget(bool shown)
{
    if (renderer)
        renderer->ShowTerrainWidget(shown);
}

void CLumoraSolidorView::FlattenTerrain()
{
    if (C3DScene* scene = renderer ? renderer->GetScene() : nullptr)
        scene->ResetTerrain();
}

void CLumoraSolidorView::ResetCamera()
{
    if (renderer)
        renderer->ResetCamera();
}

void CLumoraSolidorView::LockObjectMovement(bool locked)
{
    if (!renderer)
        return;
    renderer->ResetDragState();
    renderer->ClearSelection();
    renderer->Render();
    renderer->lockObjects = locked;
}

bool CLumoraSolidorView::DeleteSelectedObject()
{
    return renderer && renderer->DeleteSelectedObject();
}

void CLumoraSolidorView::SetGroundTextureFile(const std::string& path)
{
    if (C3DScene* scene = renderer ? renderer->GetScene() : nullptr)
        scene->SetGroundTextureFile(path);
}

void CLumoraSolidorView::ShowBackdrops(bool shown)
{
    if (C3DScene* scene = renderer ? renderer->GetScene() : nullptr)
        scene->ShowBackdrops(shown);
}

void CLumoraSolidorView::ShowRoof(bool shown)
{
    Ogre::SceneManager* manager = renderer ? renderer->GetSceneManager() : nullptr;
    if (manager && manager->hasSceneNode(manager->getName() + "_roof_node"))
        manager->getSceneNode(manager->getName() + "_roof_node")->setVisible(shown, true);
}

void CLumoraSolidorView::Redraw()
{
    if (renderer)
        renderer->Render();
    if (m_canvas)
        m_canvas->Refresh(false);
}

bool CLumoraSolidorView::CollectForSave(C3DProjectFile& project, C3DObjectInfoArray& records, std::string& error)
{
    C3DScene* scene = renderer ? renderer->GetScene() : nullptr;
    Ogre::SceneManager* manager = renderer ? renderer->GetSceneManager() : nullptr;
    if (!scene || !manager) {
        error = "the project's 3D scene is not built";
        return false;
    }
    // 2. The records, built and kept, in the order they were read, each with
    // the file that travels with it: an imported model's resource zip (its
    // Path its scale), an image plane's picture.
    records = scene->SaveRecords();
    const std::string folder = project.TempFolder();
    size_t model = 0;
    for (C3DObjectInfo& record : records) {
        if (record.SceneObjectType == static_cast<int>(C3DSceneObjectType::ImportedModel)) {
            const std::string archive = C3DScene::ModelArchiveName(record.ResourceName);
            record.ImportFile = archive.empty() ? std::string() : folder + "/" + archive;
            if (model < scene->importedObjectScales.size())
                record.Path = ScaleText(scene->importedObjectScales[model]);
            ++model;
        } else if (record.SceneObjectType == static_cast<int>(C3DSceneObjectType::ImagePlane)) {
            record.ImportFile = record.Path;
        }
    }
    // 3. The terrain.
    const std::vector<std::uint8_t> block = scene->TerrainPointsBlock();
    if (!project.WriteTerrainPoints(block.data())) {
        error = project.GetLastError();
        return false;
    }
    // 4. The backdrop pictures.
    for (std::string* picture : {&project.BottomTexturePath, &project.BackTexturePath, &scene->leftBottomTexturePath,
             &scene->leftBackTexturePath, &scene->rightBottomTexturePath, &scene->rightBackTexturePath,
             &scene->rearBottomTexturePath, &scene->rearBackTexturePath, &scene->rearOnlyBottomTexturePath,
             &scene->rearOnlyBackTexturePath})
        if (!KeepAside(project, *picture, error))
            return false;
    project.LeftBottomTexturePath = scene->leftBottomTexturePath;
    project.LeftBackTexturePath = scene->leftBackTexturePath;
    project.RightBottomTexturePath = scene->rightBottomTexturePath;
    project.RightBackTexturePath = scene->rightBackTexturePath;
    project.RearBottomTexturePath = scene->rearBottomTexturePath;
    project.RearBackTexturePath = scene->rearBackTexturePath;
    project.RearOnlyBottomTexturePath = scene->rearOnlyBottomTexturePath;
    project.RearOnlyBackTexturePath = scene->rearOnlyBackTexturePath;
    // 5. The pictures travel as the project brought them. A decal's texture
    // holds its picture inside a transparent border, so only a texture a
    // command changed is written back from the engine.
    const std::string prefix = manager->getName();
    const std::string group = renderer->ResourceGroupName();
    const bool backOnly = !scene->rearOnlyBackTexturePath.empty();
    const std::pair<const char*, std::string*> textures[] = {
        {"_bottomTexture", &project.BottomTexturePath}, {"_backTexture", &project.BackTexturePath},
        {"_left_bottomTexture", &project.LeftBottomTexturePath}, {"_leftTexture", &project.LeftBackTexturePath},
        {"_rear_bottomTexture", backOnly ? &project.RearOnlyBottomTexturePath : &project.RearBottomTexturePath},
        {backOnly ? "_import_back_only_Texture" : "_import_back_Texture",
            backOnly ? &project.RearOnlyBackTexturePath : &project.RearBackTexturePath},
        {"_right_bottomTexture", &project.RightBottomTexturePath}, {"_rightTexture", &project.RightBackTexturePath},
    };
    for (const auto& [suffix, path] : textures) {
        const std::vector<std::string>& changed = scene->changedPictureTextures;
        if (std::find(changed.begin(), changed.end(), suffix) == changed.end())
            continue;
        Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().getByName(prefix + suffix, group);
        if (texture)
            project.SaveTextureImage(*path, texture);
    }
    // 6. The house shell comes later: its values are written back as read,
    // its four side pictures from the files the project brought.
    if (scene->houseModelFound) {
        project.HasHouseModel = 1;
        project.HouseFrontPath = folder + "/front.png";
        project.HouseBackPath = folder + "/back.png";
        project.HouseRightPath = folder + "/right.png";
        project.HouseLeftPath = folder + "/left.png";
        project.HouseModelType = scene->houseModel.ModelType;
        project.HouseRotation = scene->houseModel.Rotation;
        project.HouseCenterX = scene->houseModel.CenterX;
        project.HouseCenterY = scene->houseModel.CenterY;
        project.HouseScale = scene->houseModel.Scale;
        project.HouseVisible = scene->houseModel.Visible;
    }
    return true;
}

} // namespace solidor
