// The rendering engine's set-up on the display: the archive the build makes
// holds every name the scene looks up, its meshes and materials load, the log
// goes to the database folder, and a missing or damaged archive ends the
// set-up with its failure instead of a crash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgreMesh.h>
#include <OGRE/OgreMeshManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreSubMesh.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureUnitState.h>

#include "tests/support/platform/PfTestFolder.h"
#include "viewer3d/projectfile/C3DZip.h"
#include "viewer3d/shell/CSolidorEngine.h"
#include "viewer3d/shell/SolidorBitmaps.h"

#include "tests/support/platform/PfEngineLeaks.h"

using namespace solidor;

namespace {

// The archive the build puts beside the test program, which the tests only read.
std::string Shipped()
{
    return ProgramFolder() + "/resources.bin";
}

// Gives each test its own folder, which serves as database folder and as place for unpacked
// entries. driver is declared after folder and so is destroyed before the folder is.
class Engine : public testing::Test {
protected:
    // Mesa would otherwise keep its shader cache in the user's cache folder; here it stays inside
    // the test's own. The last argument replaces a value that is already set.
    void SetUp() override { ::setenv("MESA_SHADER_CACHE_DIR", (folder.Path() / "mesa").c_str(), 1); }
    PfTestFolder folder{"solidor-engine"};
    DriverAllocations driver;
};

// Unpacks the archive with the program's own reader and looks for each name exactly as written,
// capitals included. Further entries do not disturb the test.
TEST_F(Engine, TheArchiveHoldsEveryNameTheSceneLooksUp)
{
    std::vector<std::string> names;
    std::string error;
    ASSERT_TRUE(C3DZipExtract(Shipped(), folder.String(), names, error)) << error;
    const char* expected[] = {"plane_0.mesh", "plane_1.mesh", "plane_2.mesh", "plane_3.mesh", "plane_4.mesh",
        "plane_5.mesh", "plane_6.mesh", "plane_7.mesh", "plane_8.mesh", "CurvedPlane.mesh", "Wall.mesh",
        "ScaleArrow.mesh", "sphere.mesh", "house_basic.mesh", "house_rambler.mesh", "house_two_story.mesh", "front.png", "back.png",
        "left.png", "right.png", "blank.png", "Sky_Texture.jpg", "not_used.skp"};
    for (const char* name : expected)
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

TEST_F(Engine, TheShippedArchiveStartsTheEngineWithItsMeshesAndMaterials)
{
    // Init takes the folder that holds resources.bin, so a copy is used and the log is written
    // beside it instead of into the program's folder.
    ASSERT_TRUE(std::filesystem::copy_file(Shipped(), folder.Path() / "resources.bin"));
    CSolidorEngine engine;
    ASSERT_TRUE(engine.Init(folder.String(), false)) << engine.FailureText();
    ASSERT_NE(engine.Root(), nullptr);
    // Parses the material scripts of the groups; before this the material lookups below would find
    // nothing.
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
    // Four crossed panels, each seen from both sides: 4 x 2 quads of 4 corners.
    Ogre::MeshPtr plane = Ogre::MeshManager::getSingleton().load("plane_3.mesh", Ogre::RGN_DEFAULT);
    ASSERT_EQ(plane->getNumSubMeshes(), 1u);
    EXPECT_EQ(plane->getSubMesh(0)->vertexData->vertexCount, 32u);
    // Each of the 8 quads is two triangles of 3 indices: 8 x 2 x 3 = 48.
    EXPECT_EQ(plane->getSubMesh(0)->indexData->indexCount, 48u);
    Ogre::MeshPtr house = Ogre::MeshManager::getSingleton().load("house_basic.mesh", Ogre::RGN_DEFAULT);
    ASSERT_EQ(house->getNumSubMeshes(), 5u);
    EXPECT_EQ(house->getSubMesh(0)->getMaterialName(), "house_front");
    // Pairs of a material and the name its first texture unit must have, taken from the first pass
    // of the first technique.
    const std::pair<const char*, const char*> aliases[] = {
        {"scene_object_default", "object_map"}, {"roof_default", "roof_texture"}, {"back_texture", "back_map"}};
    for (const auto& [material, unit] : aliases) {
        Ogre::MaterialPtr found = Ogre::MaterialManager::getSingleton().getByName(material, Ogre::RGN_DEFAULT);
        ASSERT_TRUE(found) << material;
        Ogre::Pass* pass = found->getTechnique(0)->getPass(0);
        ASSERT_GT(pass->getNumTextureUnitStates(), 0u);
        EXPECT_EQ(pass->getTextureUnitState(0)->getName(), unit) << material;
    }
    for (const char* material : {"scale_arrow_material", "curved_wall_widget", "curved_wall", "bb", "ground_plane_widget",
             "terrian_texture"})
        EXPECT_TRUE(Ogre::MaterialManager::getSingleton().resourceExists(material, Ogre::RGN_DEFAULT)) << material;
    EXPECT_TRUE(Ogre::ResourceGroupManager::getSingleton().resourceExists(Ogre::RGN_DEFAULT, "Sky_Texture.jpg"));
    // The mesh pointers are let go before the shutdown, since they must not outlive the engine's
    // managers. The material pointers above ended with their loop.
    plane.reset();
    house.reset();
    engine.Shutdown();
    // file_size throws when the file is missing, so an absent log fails the test as well as an
    // empty one.
    EXPECT_GT(std::filesystem::file_size(folder.Path() / "Solidor.log"), 0u);
}

// The folder is left without an archive on purpose. Init must report the specific cause and leave
// no engine root behind.
TEST_F(Engine, AMissingArchiveEndsTheSetUpWithItsMessage)
{
    CSolidorEngine engine;
    EXPECT_FALSE(engine.Init(folder.String(), false));
    EXPECT_EQ(engine.Failure(), eEngineFailure::ResourcesMissing);
    EXPECT_EQ(engine.Root(), nullptr);
    EXPECT_EQ(engine.FailureMessage(false), "Unable to locate resources.bin.  Application is terminating");
}

TEST_F(Engine, ADamagedArchiveIsAnEngineFailureNotACrash)
{
    std::string bytes = PfTestReadFile(Shipped());
    // Makes sure that half of the archive is still a file with content, not an empty one.
    ASSERT_GT(bytes.size(), 200u);
    // The central directory and its end record are cut off.
    PfTestWriteFile(folder.Path() / "resources.bin", bytes.substr(0, bytes.size() / 2));
    CSolidorEngine engine;
    EXPECT_FALSE(engine.Init(folder.String(), true));
    // The file exists, so the failure is a different one from that of a missing archive.
    EXPECT_EQ(engine.Failure(), eEngineFailure::EngineException);
    EXPECT_FALSE(engine.FailureText().empty());
    EXPECT_EQ(engine.Root(), nullptr);
}

} // namespace
