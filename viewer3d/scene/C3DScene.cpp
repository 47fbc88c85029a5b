/*
 * Turns an opened project into the engine's scene and keeps the records behind it. Build leads the
 * way: it reads the object records, registers the resources of imported models, then makes the
 * light, the terrain, the ground, the backdrop and the side views, and last the objects. The order
 * carries data forward: the ground's size sets the handle scale that the objects copy, and the
 * backdrop's width sizes the side views. Objects are owned in one list, while the object list and
 * the records only point to them. A record whose object fails is logged and kept, so one bad
 * object does not stop the build.
 */
#include "viewer3d/scene/C3DScene.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>

#include <OGRE/OgreFrustum.h>
#include <OGRE/OgreLight.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreCamera.h>

#include "resources/solidor/SolidorStringIds.h"
#include "viewer3d/projectfile/C3DProjectFile.h"
#include "viewer3d/scene/CLumora3DSceneObject.h"
#include "viewer3d/scene/CLumoraSolidorView.h"
#include "viewer3d/shell/CLumoraSolidorApp.h"
#include "viewer3d/shell/CLumoraSolidorDoc.h"
#include "viewer3d/shell/CProgressDlg.h"
#include "viewer3d/shell/CSolidorEngine.h"
#include "viewer3d/shell/CSolidorPreferences.h"
#include "viewer3d/shell/LoadResString.h"

namespace solidor {

namespace {

constexpr size_t kSide = C3DProjectFile::kTerrainGridSide;
// A row of the stored grid always spans the full side, three floats to a point, even when fewer
// points are in use.
constexpr size_t kFloatsPerRow = kSide * 3;

// Inner blanks stay: " a b " becomes "a b". A text of blanks alone becomes empty.
std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The decimal number at the start of a record's text; 0 when there is none.
float LeadingNumber(const std::string& text)
{
    // from_chars does not skip leading blanks itself, hence the trim. It ignores the locale, so
    // the decimal sign is always a point: "1.5 x" gives 1.5.
    const std::string trimmed = Trim(text);
    float value = 0;
    const auto [end, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    // The finite test is needed because "inf" and "nan" parse without an error; they give 0, as
    // does a number too large for a float.
    return ec == std::errc() && std::isfinite(value) ? value : 0.0f;
}

} // namespace

C3DScene::C3DScene(Ogre::SceneManager* sceneManager_)
    : terrainPoints(kSide), savedTerrainPoints(kSide), sceneManager(sceneManager_)
{
    // Both grids have kSide rows whatever side is in use, so a later change of gridSize needs no
    // new storage.
    for (auto& row : terrainPoints)
        row.fill(Ogre::Vector3::ZERO);
    for (auto& row : savedTerrainPoints)
        row.fill(Ogre::Vector3::ZERO);
    const CLumoraSolidorApp* app = SolidorApp();
    // A side the grids cannot hold (or one with no step between its points) gives 30.
    gridSize = UsableTerrainGridSize(app ? app->GetTerrainGridSize() : kTerrainGridSize.defaultValue);
}

C3DScene::~C3DScene()
{
    // The object list and the records point into ownedObjects, so they are emptied before the
    // objects are freed. The scene manager is not owned here; just the pointer is dropped.
    objects.clear();
    records.clear();
    ownedObjects.clear();
    sceneManager = nullptr;
}

// Makes an object for each record of a supported kind and shape. Every record, supported or not,
// gets a slot in records and a call of shown, so nothing read is lost and the progress counts them
// all.
void C3DScene::BuildObjects(const C3DObjectInfoArray& read, const std::function<void(const C3DObjectInfo&, int)>& shown)
{
    for (int i = 0; i < read.GetSize(); ++i) {
        const C3DObjectInfo& record = read[static_cast<size_t>(i)];
        const bool kind = record.SceneObjectType == 0 || record.SceneObjectType == 1;
        const bool shape = record.RenderType != 3 && record.RenderType != 4 && record.RenderType != 5;
        C3DSceneRecord slot{nullptr, record};
        if (kind && shape) {
            // The number is used up here, before Create runs, so an object that fails leaves a gap
            // in the numbering.
            auto object = std::make_unique<CLumora3DSceneObject>(record, nextObjectNumber++, sceneManager);
            object->handleScale = handleScale;
            try {
                object->Create(nullptr, 0, 0);
                // Reached only when Create has not thrown; otherwise the slot keeps its null
                // object and the unique_ptr frees the half-made one.
                slot.object = object.get();
                objects.push_back(object.get());
                // Moving the unique_ptr does not move the object, so the two pointers stored above
                // stay valid.
                ownedObjects.push_back(std::move(object));
            } catch (const std::exception& e) {
                // The record is kept as read; what the engine made of it goes with the scene.
                CSolidorEngine::Log("Object " + std::to_string(record.ObjectID) + ": " + e.what());
            }
        }
        records.push_back(std::move(slot));
        shown(record, i);
    }
}

CLumora3DSceneObject* C3DScene::GetObjectAt(int index) const
{
    // An index out of range gives null, so callers can probe with 0 on an empty scene.
    return index >= 0 && index < GetObjectCount() ? objects[static_cast<size_t>(index)] : nullptr;
}

void C3DScene::NotBuilt(const char* operation)
{
    CSolidorEngine::Log(std::string(operation) + ": not built yet");
}

// Fills the places of the loaded text one at a time: "%d of %d: %s" with 2, 7 and "Door" becomes
// "2 of 7: Door". A place missing from the text is simply not filled.
std::string C3DScene::LoadingObjectText(int index, int total, const std::string& description)
{
    std::string text = LoadResString(kIdsLoadingObject);
    const std::string values[] = {std::to_string(index), std::to_string(total)};
    // Each round finds the first "%d" still left, so the index takes the first place and the total
    // the second.
    for (const std::string& value : values)
        if (const size_t at = text.find("%d"); at != std::string::npos)
            text.replace(at, 2, value);
    // The description goes in last, so a "%d" inside it is not mistaken for a place to fill.
    if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, description);
    return text;
}

// " chair " gives "chair.zip". A blank name stays empty and does not become a bare ".zip".
std::string C3DScene::ModelArchiveName(const std::string& resourceName)
{
    const std::string name = Trim(resourceName);
    return name.empty() ? std::string() : name + ".zip";
}

// Registers the archive of each imported model with the engine's default group and parses its
// material script. Failures are caught per model, so a broken archive does not keep the others
// from loading.
void C3DScene::AddImportedModelResources(const std::string& tempFolder)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    for (const C3DObjectInfo& record : importedObjectRecords) {
        const std::string name = Trim(record.ResourceName);
        if (name.empty())
            continue;
        const std::string archive = tempFolder + "/" + ModelArchiveName(name);
        std::error_code ec;
        // A model whose archive is missing is skipped; the build goes on.
        if (!std::filesystem::is_regular_file(archive, ec)) {
            CSolidorEngine::Log("Imported model " + name + ": no " + name + ".zip");
            continue;
        }
        try {
            groups.addResourceLocation(archive, "Zip", Ogre::RGN_DEFAULT, false);
            // The last argument makes a missing script come back as null, not as an exception: a
            // model without one is accepted.
            Ogre::DataStreamPtr script = groups.openResource(name + ".material", Ogre::RGN_DEFAULT, nullptr, false);
            if (script)
                Ogre::MaterialManager::getSingleton().parseScript(script, Ogre::RGN_DEFAULT);
        } catch (const std::exception& e) {
            CSolidorEngine::Log("Imported model " + name + ": " + e.what());
        }
    }
    // Runs once after the loop, so that all the new archives are registered when the groups are
    // initialised.
    groups.initialiseAllResourceGroups();
}

// Returns false only before anything has been created: without a document or scene manager, or
// when the object texture section cannot be read. After that it runs to the end and returns true,
// even if single objects failed.
bool C3DScene::Build(CLumoraSolidorView* view)
{
    // 1. The document.
    if (view && view->Canvas())
        view->Canvas()->Refresh();
    CLumoraSolidorDoc* document = view ? view->GetDocument() : nullptr;
    if (!document || !sceneManager)
        return false;
    C3DProjectFile& project = document->ProjectFile();
    // 2. The project's own private folder holds what the document extracted.
    const std::string tempFolder = project.TempFolder();

    // 3. The records.
    if (project.ReadObjects(objectTextureRecords, C3DProjectFile::kSectionObjectTexture) < 0)
        return false;
    // Unlike the section above, a failure here does not end the build.
    const int sides = project.ReadObjects(importedSideRecords, C3DProjectFile::kSectionImportedSides);
    // Numbering goes on after the sides already in the project: with 3 of them, the next is 4.
    if (sides > 0)
        nextImagePlaneNumber = sides + 1;
    project.ReadObjects(importedObjectRecords, C3DProjectFile::kSectionImportedObjects);
    // 4. The resources of imported models.
    AddImportedModelResources(tempFolder);
    // 5. The house model.
    houseModelFound = project.ReadHouseModel(houseModel);
    houseModelType = houseModel.ModelType;
    // 6.
    const int total = objectTextureRecords.GetSize() + importedSideRecords.GetSize() + importedObjectRecords.GetSize();
    // 7. Progress.
    CProgressDlg progress(LoadResString(kIdsCreating3DScene), view ? static_cast<wxWindow*>(view->Canvas()) : nullptr);
    // The dialog is opened only after the early returns, so none of them has to close it.
    progress.Show();
    progress.SetPos(1);
    progress.SetText("please wait...");

    // 8. The sun.
    Ogre::Light* sun = sceneManager->createLight("sunLight");
    sun->setType(Ogre::Light::LT_DIRECTIONAL);
    sun->setDiffuseColour(0.8f, 0.84f, 0.84f);
    sun->setSpecularColour(0.9f, 0.9f, 0.9f);
    // Points down and towards negative z, at unit length: about (0, -0.85, -0.53). It is kept in a
    // member as well as given to the node.
    sunDirection = Ogre::Vector3(0, -0.8f, -0.5f).normalisedCopy();
    Ogre::SceneNode* sunNode = sceneManager->getRootSceneNode()->createChildSceneNode();
    sunNode->attachObject(sun);
    sunNode->setDirection(sunDirection, Ogre::Node::TS_WORLD);
    sun->setCastShadows(true);

    // 9. The ground picture.
    std::string groundPath;
    int w = 0, d = 0;
    project.ReadBottomTexture(groundPath, w, d);
    // A section of no positive size, or of one beyond any ground, has no
    // ground picture to place the scene by.
    if (!UsablePictureSize(w) || !UsablePictureSize(d))
        w = d = 0;

    // 10. The terrain points.
    std::vector<std::uint8_t> buffer(C3DProjectFile::kTerrainPointsSize, 0);
    const bool read = project.ReadTerrainPoints(buffer.data());
    std::int32_t count = 0;
    // Copied out bytewise, because the buffer is plain bytes. The buffer starts zeroed, so a read
    // that delivers nothing leaves a count of 0.
    std::memcpy(&count, buffer.data(), sizeof count);
    if (read && count >= 1 && count <= static_cast<std::int32_t>(kSide))
        gridSize = UsableTerrainGridSize(count);
    // The stored points are used only if their count was accepted as the grid's side; otherwise a
    // flat grid is laid out below.
    if (read && count == gridSize) {
        for (size_t i = 0; i < kSide; ++i)
            for (size_t j = 0; j < kSide; ++j) {
                // The 1 skips the count, which takes the place of one float. Point [0][1]
                // therefore starts at float 4, which is byte 16. The last point ends at float
                // kSide x kSide x 3, so the buffer must hold one float more than the points alone
                // need.
                const size_t at = i * kFloatsPerRow + j * 3 + 1;
                float xyz[3];
                std::memcpy(xyz, buffer.data() + at * sizeof(float), sizeof xyz);
                terrainPoints[i][j] = Ogre::Vector3(xyz[0], xyz[1], xyz[2]);
            }
    } else {
        // The flat grid starts at the origin and is five ground widths long on both sides: w = 580
        // with 30 points gives 2900 / 29 = 100 per step. Without a ground picture w is 0 and all
        // points fall together at the origin.
        const float side = static_cast<float>(w) * 5.0f;
        const float step = side / static_cast<float>(gridSize - 1);
        for (int i = 0; i < gridSize; ++i)
            for (int j = 0; j < gridSize; ++j)
                terrainPoints[static_cast<size_t>(i)][static_cast<size_t>(j)] =
                    Ogre::Vector3(static_cast<float>(j) * step, 0, static_cast<float>(i) * step);
    }
    // 11. Terrain and sky.
    BuildTerrainSurface();
    CreateSkyDome();

    // 12. The ground.
    bottomTexturePath = groundPath;
    if (!groundPath.empty() && w != 0 && d != 0) {
        groundWidth = static_cast<float>(w);
        groundDepth = static_cast<float>(d);
        // The depth comes before the width here, and the other decal and plane calls below
        // likewise take the width second.
        CreateGroundDecal(static_cast<float>(d), static_cast<float>(w), groundPath);
        // Puts the camera rig's target at the middle of the ground. The halves are whole numbers:
        // a width of 501 gives 250.
        if (sceneManager->hasSceneNode("Node_Target"))
            sceneManager->getSceneNode("Node_Target")->setPosition(static_cast<float>(w / 2), 0, static_cast<float>(d / 2));
        // The camera is looked up by a name built from the scene manager's, so whoever creates the
        // camera must name it the same way.
        const std::string cameraName = sceneManager->getName() + "_Camera";
        if (sceneManager->hasCamera(cameraName)) {
            Ogre::Camera* camera = sceneManager->getCamera(cameraName);
            // The camera itself moves in its own frame (its holder inside the
            // rig), not the rig's camera node.
            if (Ogre::SceneNode* holder = camera->getParentSceneNode())
                holder->translate(0, 0.2f * static_cast<float>(w), 0.35f * static_cast<float>(w), Ogre::Node::TS_LOCAL);
        }
        // Has to be set before the objects are built, because BuildObjects copies it into each
        // one: a width of 1000 gives 6.
        handleScale = 0.006f * static_cast<float>(w);
    }

    // 13. The backdrop.
    std::string backPath;
    int bw = 0, bh = 0;
    project.ReadBackTexture(backPath, bw, bh);
    backTexturePath = backPath;
    if (!backPath.empty() && UsablePictureSize(bw) && UsablePictureSize(bh)) {
        backHeight = static_cast<float>(bh);
        backWidth = static_cast<float>(bw);
        CreateBackPlane(backHeight, backWidth, static_cast<float>(d) / 2, backPath);
    } else {
        // Without a backdrop the ground's size stands in, since the side views below and the
        // renderer's camera reset work from backWidth.
        backHeight = static_cast<float>(d);
        backWidth = static_cast<float>(w);
    }

    // 14. The imported side views.
    struct Side {
        std::string back, bottom;
        int backW = 0, backH = 0, bottomW = 0, bottomH = 0;
    } rear, left, right, rearOnly;
    project.ReadRearBackTexture(rear.back, rear.backW, rear.backH);
    project.ReadRearBottomTexture(rear.bottom, rear.bottomW, rear.bottomH);
    project.ReadLeftBackTexture(left.back, left.backW, left.backH);
    project.ReadLeftBottomTexture(left.bottom, left.bottomW, left.bottomH);
    project.ReadRightBackTexture(right.back, right.backW, right.backH);
    project.ReadRightBottomTexture(right.bottom, right.bottomW, right.bottomH);
    project.ReadRearOnlyBackTexture(rearOnly.back, rearOnly.backW, rearOnly.backH);
    project.ReadRearOnlyBottomTexture(rearOnly.bottom, rearOnly.bottomW, rearOnly.bottomH);
    // A complete rear-only pair takes precedence: the rear, left and right pictures are then not
    // placed, even if the project has them. Each view needs both its back and its bottom picture,
    // and one alone is ignored.
    if (!rearOnly.back.empty() && !rearOnly.bottom.empty()) {
        CreateBackOnlyDecal(static_cast<float>(rearOnly.bottomH), backWidth, rearOnly.bottom);
        CreateRearOnlyPlane(backHeight, backWidth, static_cast<float>(rearOnly.bottomH) / 2, rearOnly.back);
        document->m_flags.backOnlyImported = 1;
        rearOnlyBottomTexturePath = rearOnly.bottom;
        rearOnlyBackTexturePath = rearOnly.back;
    } else {
        if (!rear.back.empty() && !rear.bottom.empty()) {
            CreateBackDecal(static_cast<float>(rear.bottomH), backWidth, rear.bottom);
            CreateRearPlane(backHeight, backWidth, static_cast<float>(rear.bottomH) / 2, rear.back);
            // The flags go to the document, not to the scene; the roof step below reads this one
            // together with the left and right ones.
            document->m_flags.backImported = 1;
            rearBottomTexturePath = rear.bottom;
            rearBackTexturePath = rear.back;
        }
        if (!left.back.empty() && !left.bottom.empty()) {
            CreateLeftDecal(static_cast<float>(left.bottomH), backWidth, left.bottom);
            CreateLeftPlane(backHeight, backWidth, static_cast<float>(left.bottomH) / 2, left.back);
            document->m_flags.leftImported = 1;
            leftBottomTexturePath = left.bottom;
            leftBackTexturePath = left.back;
        }
        if (!right.back.empty() && !right.bottom.empty()) {
            CreateRightDecal(static_cast<float>(right.bottomH), backWidth, right.bottom);
            CreateRightPlane(backHeight, backWidth, static_cast<float>(right.bottomH) / 2, right.back);
            document->m_flags.rightImported = 1;
            rightBottomTexturePath = right.bottom;
            rightBackTexturePath = right.back;
        }
    }

    // 15. The objects. Curved walls, editable planes, imported models and
    // ground-plane objects come later: their records are kept as read.
    auto show = [&](const C3DObjectInfo& record, int index, int position) {
        // The text and position are also kept in members, so they can still be read after the
        // dialog has gone.
        lastProgressText = LoadingObjectText(index, total, record.Description);
        lastProgressPosition = position;
        progress.SetText(lastProgressText);
        progress.SetPos(position);
    };
    BuildObjects(objectTextureRecords, [&](const C3DObjectInfo& record, int i) {
        // The divisor is one more than the total, so the bar stays short of full: with 9 records
        // in all, the ninth shows 90.
        show(record, i + 1, ((i + 1) * 100) / (total + 1));
    });
    BuildObjects(importedSideRecords, [&](const C3DObjectInfo& record, int i) {
        show(record, i + 1, ((i + 1) * 100) / (total + 1));
    });
    for (int i = 0; i < importedObjectRecords.GetSize(); ++i) {
        const C3DObjectInfo& record = importedObjectRecords[static_cast<size_t>(i)];
        // The model's uniform scale, for the resize the model gets.
        const float scale = LeadingNumber(record.Path);
        // LeadingNumber gives 0 when the text holds no number, and a scale of 0 would flatten the
        // model, so 1 is stored. One value is added for every record, which keeps this list in
        // step with importedObjectRecords.
        importedObjectScales.push_back(scale == 0 ? 1.0f : scale);
        // No object is made for an imported model, so its slot carries a null object that readers
        // of records must expect.
        records.push_back(C3DSceneRecord{nullptr, record});
        show(record, i + 1, ((i + 1) * 100) / (importedObjectRecords.GetSize() + 1));
    }

    // 16. The house shell.
    if (houseModelFound)
        NotBuilt("InsertHouseShell");
    // 17. Object brightness applies to the objects' decal passes; there are none yet.
    // 18. The roof.
    if (document->m_flags.leftImported && document->m_flags.rightImported && document->m_flags.backImported) {
        // A roof needs the left, right and back views together. The rear-only view sets a flag of
        // its own, which does not count here.
        document->m_flags.hasRoof = 1;
        document->m_flags.roofShown = 1;
        BuildRoof();
    }
    // 19.
    progress.End();
    progress.DestroyWindow();
    if (CLumoraSolidorApp* app = SolidorApp()) {
        app->FlushMouseMessages();
        // Comes after all the lists are filled, so that the panes read the finished scene.
        app->RefreshPanes(0, false);
    }
    // The extracted pictures stay in the project's private folder until the
    // project closes: a save stores them as they came unless a command
    // changed their textures.
    // 20. The model-import warm-up comes with the import; until then nothing
    // of it runs and no document's modified flag changes.
    if (CLumoraSolidorApp* app = SolidorApp(); app && app->m_cached.showShadows)
        NotBuilt("ImportSketchUpModel (warm-up)");
    return true;
}

} // namespace solidor
