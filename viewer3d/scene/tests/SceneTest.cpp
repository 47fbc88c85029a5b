// The 3D view on the display, in the running program: a project's window
// gets its renderer, scene manager and resource group; the build reads the
// ground, the side views, the records and the terrain grid of golden
// projects; a project whose build fails closes only its own window; and the
// teardown leaves nothing of the view's group in the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <filesystem>
#include <fstream>
#include <tuple>

#include <sys/stat.h>

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/filehistory.h>
#include <gtk/gtk.h>
#include <wx/init.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/stopwatch.h>

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreEntity.h>
#include <OGRE/OgreFrustum.h>
#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreSubEntity.h>
#include <OGRE/OgreSubMesh.h>
#include <OGRE/OgreManualObject.h>
#include <OGRE/OgreMesh.h>
#include <OGRE/OgreMeshManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreTextureUnitState.h>
#include <OGRE/OgreLight.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreViewport.h>

#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestZipEntries.h"
#include "tests/support/platform/PfTestUi.h"
#include "viewer3d/projectfile/C3DProjectFile.h"
#include "viewer3d/projectfile/C3DZip.h"
#include "viewer3d/projectfile/tests/PlannerGardenText.h"
#include "viewer3d/scene/C3DRenderer.h"
#include "viewer3d/scene/C3DScene.h"
#include "viewer3d/scene/C3DSceneObjectRules.h"
#include "viewer3d/scene/CLumora3DSceneObject.h"
#include "viewer3d/shell/SolidorDocCommands.h"
#include "viewer3d/scene/CLumoraSolidorView.h"
#include "viewer3d/shell/CLumoraSolidorApp.h"
#include "viewer3d/shell/CLumoraSolidorDoc.h"
#include "viewer3d/shell/CMainFrame.h"
#include "viewer3d/shell/SolidorIds.h"

#include "tests/support/platform/PfEngineLeaks.h"

using namespace solidor;
namespace fs = std::filesystem;

namespace {

// Plain pointers, because the order of their ends matters: SolidorEnvironment makes both in SetUp
// before the toolkit starts and deletes them in TearDown after the toolkit has been cleaned up.
PfTestFolder* g_home = nullptr;
// Made before the application and deleted after wxEntryCleanup, so that its lifetime encloses that
// of the toolkit and the engine.
DriverAllocations* g_driver = nullptr;

// Starts one application for the whole test program and ends it after the last test. The tests
// share that application and its main window, so whatever a test changes in them stays changed for
// the next one unless the test or the fixture's TearDown puts it back.
class SolidorEnvironment : public testing::Environment {
public:
    // The order counts: the folders come first, then the environment variables that point to them,
    // then the toolkit, which reads those variables as it starts. An ASSERT that fails leaves
    // SetUp at once, so CallOnInit is not reached without a display.
    void SetUp() override
    {
        g_home = new PfTestFolder("solidor-scene");
        const fs::path home = g_home->Path();
        // Each folder serves one of the variables set below, which keeps settings, caches and
        // recent files of the run out of the user's own home.
        for (const char* sub : {"home", "data", "config", "run", "mesa"})
            fs::create_directories(home / sub);
        // The XDG rules ask that the runtime folder be open to its owner alone. The replace option
        // sets the mode to exactly owner_all and so removes the rights of group and others that
        // the umask may have left.
        fs::permissions(home / "run", fs::perms::owner_all, fs::perm_options::replace);
        ::setenv("HOME", (home / "home").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
        ::setenv("MESA_SHADER_CACHE_DIR", (home / "mesa").c_str(), 1);
        ::setenv("GDK_BACKEND", "x11", 1);
        // wxEntryStart takes argc by reference, and the arguments may be looked at after SetUp has
        // returned. Static storage keeps them alive for the whole run, and the array ends in a
        // null pointer as a C program's does.
        static int argc = 1;
        static char name[] = "solidor_scene_tests";
        static char* argv[] = {name, nullptr};
        g_driver = new DriverAllocations;
        // The instance must be set before wxEntryStart, which would otherwise look for a
        // registered function to make the application. The toolkit owns the object from here on
        // and deletes it in wxEntryCleanup, so TearDown does not.
        wxApp::SetInstance(new CLumoraSolidorApp);
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display: run under xvfb-run -a";
        ASSERT_TRUE(wxTheApp->CallOnInit()) << SolidorApp()->m_lastStartMessage;
    }
    // Undoes SetUp in reverse. The main window goes first, OnExit then runs while the application
    // object still exists, and wxEntryCleanup deletes that object. The temporary folder goes last,
    // since the home and settings folders in use until then lie inside it.
    void TearDown() override
    {
        if (CLumoraSolidorApp* app = SolidorApp()) {
            if (wxWindow* frame = app->GetTopWindow())
                frame->Destroy();
            app->OnExit();
        }
        wxEntryCleanup();
        delete g_driver;
        delete g_home;
    }
};
// The initialiser of this namespace-scope constant runs before main, which is how the environment
// is registered in time for the first test. GoogleTest takes ownership of the object and deletes
// it.
const testing::Environment* const kSolidor = testing::AddGlobalTestEnvironment(new SolidorEnvironment);

// Lets the toolkit do its postponed work, such as repaints and the deletion of closed windows. It
// runs a fixed number of rounds instead of waiting for an idle queue, so it comes to an end even
// if new events keep arriving. The default of five rounds sleeps for at least 25 ms in all.
void Pump(int rounds = 5)
{
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->ProcessPendingEvents();
        // The argument true makes a nested call return quietly when a yield is already under way,
        // instead of raising an assertion.
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

// The folder comes from a macro that the build has to define as a path string. The text is
// returned whole, so a test can alter it in memory and leave the golden file untouched.
std::string Fixture(const char* name)
{
    return PfTestReadFile(fs::path(VERDIGO_PROJECTFILE_DATA) / name);
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again: "a" to "aa" turns "aba" into "aabaa" and ends. The searched text must not be
// empty, because an empty one is found at each position.
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with)
{
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// The terrain grid file: count, then 60 x 60 points; point (i, j) = (i, j, value).
std::string Grid(std::int32_t count, float value)
{
    // The block starts out as zeros. The last point, (59, 59), begins at 4 + 3599 x 12 = 43,192
    // and ends at 43,204, so the block must be at least that long for the writes below to stay
    // inside it.
    std::string bytes(C3DProjectFile::kTerrainPointsSize, '\0');
    std::memcpy(bytes.data(), &count, 4);
    for (size_t i = 0; i < 60; ++i)
        for (size_t j = 0; j < 60; ++j) {
            const float xyz[3] = {static_cast<float>(i), static_cast<float>(j), value};
            // The row length in the file is 60 whatever count says. Point (3, 4) lies at 4 + (3 x
            // 60 + 4) x 12 = 2212, for a count of 25 as well as for 60.
            std::memcpy(bytes.data() + 4 + (i * 60 + j) * 12, xyz, 12);
        }
    return bytes;
}

// A stored grid of count points per side, zero beyond them: (i, j, i + j).
std::string UsedGrid(std::int32_t count)
{
    // The points beyond count keep these zeros. The save test compares whole blocks, so the unused
    // part takes part in the comparison too.
    std::string bytes(C3DProjectFile::kTerrainPointsSize, '\0');
    std::memcpy(bytes.data(), &count, 4);
    for (size_t i = 0; i < static_cast<size_t>(count); ++i)
        for (size_t j = 0; j < static_cast<size_t>(count); ++j) {
            // The column gives x, the row gives z, and the height is their sum: row 2, column 3 is
            // stored as (30, 5, 20). Heights that vary with both indices let a swapped row and
            // column show up in x and z.
            const float xyz[3] = {static_cast<float>(j * 10), static_cast<float>(i + j), static_cast<float>(i * 10)};
            std::memcpy(bytes.data() + 4 + (i * 60 + j) * 12, xyz, 12);
        }
    return bytes;
}

// The common ground of the display tests. A test writes a project archive with Ground or Project
// into its own folder, passes the path to Open, and examines the view that comes back together
// with its renderer and scene. GoogleTest makes a new fixture object for each test, but the
// application behind it is shared.
class Scene : public testing::Test {
protected:
    // Closes whatever the test left open, also after a failed ASSERT, so the next test begins
    // without documents. The modified flags are cleared first, and the argument true closes by
    // force. Pump then lets postponed deletions happen before the folder member is destroyed. The
    // grid size goes back to 30 because one test sets it to 1.
    void TearDown() override
    {
        if (wxDocManager* manager = app->GetDocManager()) {
            // Edited projects would ask whether to save them.
            for (wxObject* document : manager->GetDocuments())
                static_cast<wxDocument*>(document)->Modify(false);
            manager->CloseDocuments(true);
        }
        Pump();
        app->SetTerrainGridSize(30);
    }

    // A project archive of (entry name, content) pairs.
    std::string Project(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries)
    {
        // The loose files stay in "<name>.parts" next to the archive, and a test may use them
        // afterwards as pictures outside the project. Two projects of one test need different
        // names, or the second overwrites the files and the archive of the first.
        const fs::path dir = folder.Path() / (name + ".parts");
        fs::create_directories(dir);
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& [entry, content] : entries) {
            PfTestWriteFile(dir / entry, content);
            files.emplace_back((dir / entry).string(), entry);
        }
        const std::string archive = (folder.Path() / (name + ".vd3")).string();
        std::string error;
        // An EXPECT, since ASSERT cannot be used in a function that returns a value. After a
        // failure the path is returned all the same.
        EXPECT_TRUE(C3DZipCreate(archive, files, error)) << error;
        return archive;
    }

    std::string Png(int width, int height)
    {
        // One plain green, which also passes the Grass check further down; tests that must tell a
        // picture from the terrain therefore use other colours.
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(PfEncodePng(PfImage(width, height, PfRgba::Opaque(20, 160, 40)), bytes));
        return std::string(bytes.begin(), bytes.end());
    }

    // The planner's golden project with its ground picture given as width x depth.
    std::string Ground(const std::string& name, int width, int depth, const std::string* grid = nullptr)
    {
        // The size in the scene text is what changes; the picture stays 8 x 6 pixels. The sizes
        // the tests expect in the scene therefore come from the text and not from the pixels.
        std::string text = ReplaceAll(Fixture("planner-two-plants.vew"), "Width = 800", "Width = " + std::to_string(width));
        text = ReplaceAll(text, "Height = 600", "Height = " + std::to_string(depth));
        std::vector<std::pair<std::string, std::string>> entries = {
            {"Garden plan.vew", text}, {"Garden plan.png", Png(8, 6)}};
        // A null grid leaves TerrainPoints.bin out of the archive, and the scene then builds its
        // own flat terrain.
        if (grid)
            entries.emplace_back("TerrainPoints.bin", *grid);
        return Project(name, entries);
    }

    // Opens a project and waits for its first paint to build the scene.
    CLumoraSolidorView* Open(const std::string& path)
    {
        // The count before the call tells a newly opened document from a refused one: unless the
        // list has grown by exactly one, Open returns null and touches no document.
        const size_t before = app->GetDocManager()->GetDocuments().GetCount();
        if (!app->OpenDocumentFile(path))
            return nullptr;
        const wxList& documents = app->GetDocManager()->GetDocuments();
        if (documents.GetCount() != before + 1)
            return nullptr;
        // The manager appends new documents, so the last entry is the one just opened.
        auto* document = static_cast<wxDocument*>(documents.GetLast()->GetData());
        auto* view = dynamic_cast<CLumoraSolidorView*>(document->GetFirstView());
        wxStopWatch watch;
        // The scene is built by a paint, so each round asks for one. Refresh marks the canvas as
        // outdated and Update paints it at once instead of waiting for the event loop. The loop
        // ends when a scene exists or after ten seconds; in the latter case the view is still
        // returned, and the test's own checks on the renderer report it.
        while (view && watch.Time() < 10000) {
            if (view->Canvas()) {
                view->Canvas()->Refresh();
                view->Canvas()->Update();
            }
            Pump(1);
            // A failed build closes its document, and Pump may already have deleted both document
            // and view. IndexOf only compares the pointer with those in the list, so this check
            // can be made on a pointer that is no longer valid, and it must come before view is
            // used again.
            if (app->GetDocManager()->GetDocuments().IndexOf(document) == wxNOT_FOUND)
                return nullptr;
            if (view->GetRenderer() && view->GetRenderer()->GetScene())
                break;
        }
        // The first paint may leave work behind it. After these rounds the document is looked up
        // once more, since it may have been closed during them.
        Pump();
        if (app->GetDocManager()->GetDocuments().IndexOf(document) == wxNOT_FOUND)
            return nullptr;
        return view;
    }

    // Not owned: the environment's one application, looked up again for each test.
    CLumoraSolidorApp* app = SolidorApp();
    // Members are destroyed after TearDown has run, so the projects' files outlast the documents
    // that were opened from them.
    PfTestFolder folder{"solidor-projects"};
    // Gathers the message boxes a test causes in boxes, where the tests read their text and kind.
    // Tests that count boxes clear it right before the action they watch.
    PfTestUi ui;
};

// The positions are the outcome of several node transforms in single precision, so they are
// compared to a thousandth per axis. The checks are EXPECTs, so one failure still shows the whole
// vector and the test goes on.
void ExpectNear(const Ogre::Vector3& actual, const Ogre::Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << actual;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << actual;
    EXPECT_NEAR(actual.z, expected.z, 1e-3) << actual;
}

// The depth of 301 is odd on purpose of the check: an integer half is 150, while a half in
// floating point would be 150.5 and fail.
TEST_F(Scene, AGroundOf400By301PlacesTheTargetTheCameraAndTheHandles)
{
    CLumoraSolidorView* view = Open(Ground("ground", 400, 301));
    ASSERT_NE(view, nullptr);
    C3DRenderer* renderer = view->GetRenderer();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->BuildSucceeded());
    C3DScene* scene = renderer->GetScene();
    Ogre::SceneManager* manager = renderer->GetSceneManager();
    ASSERT_TRUE(manager->hasLight("sunLight"));
    Ogre::Light* sun = manager->getLight("sunLight");
    EXPECT_EQ(sun->getType(), Ogre::Light::LT_DIRECTIONAL);
    // The engine returns a unit vector, so the expected direction is divided by its length, the
    // root of 0.64 + 0.25 = 0.89.
    ExpectNear(sun->getDerivedDirection(), Ogre::Vector3(0, -0.8f, -0.5f) / std::sqrt(0.89f));
    // Integer halves: 400 / 2 and 301 / 2.
    ExpectNear(manager->getSceneNode("Node_Target")->getPosition(), Ogre::Vector3(200, 0, 150));
    // The camera itself moved up 0.2 x 400 and back 0.35 x 400 in its own
    // frame; the rig's camera node stays at (0, -100, 1100).
    ExpectNear(manager->getSceneNode("Camera_TargetNode")->getPosition(), Ogre::Vector3(0, -100, 1100));
    Ogre::SceneNode* pitch = renderer->GetPitchNode();
    // Measured in the pitch node's own frame, so the rig's turn and tilt do not enter the numbers.
    // With a width of 400 the camera is at y = -100 + 80 = -20 and z = 1100 + 140 = 1240.
    ExpectNear(pitch->convertWorldToLocalPosition(renderer->GetCamera()->getDerivedPosition()),
        Ogre::Vector3(0, -100 + 80, 1100 + 140));
    EXPECT_FLOAT_EQ(scene->handleScale, 2.4f);
    EXPECT_FLOAT_EQ(scene->groundWidth, 400);
    EXPECT_FLOAT_EQ(scene->groundDepth, 301);
    // No back picture: the backdrop takes the ground's size.
    EXPECT_FLOAT_EQ(scene->backWidth, 400);
    EXPECT_FLOAT_EQ(scene->backHeight, 301);
    // The flat terrain spans five ground widths.
    EXPECT_EQ(scene->gridSize, 30);
    // The side is 5 x 400 = 2000, and 30 points have 29 gaps between them, about 68.97 units each.
    // The first index is the row and runs along z, the second is the column and runs along x, so
    // [1][0] moves in z alone.
    ExpectNear(scene->terrainPoints[29][29], Ogre::Vector3(2000, 0, 2000));
    ExpectNear(scene->terrainPoints[1][0], Ogre::Vector3(0, 0, 2000.0f / 29));
    // The planner's two records wait for the scene objects.
    EXPECT_EQ(scene->objectTextureRecords.GetSize(), 2);
}

TEST_F(Scene, TheBackgroundIsLightBlue)
{
    CLumoraSolidorView* view = Open(Ground("blue", 400, 300));
    ASSERT_NE(view, nullptr);
    C3DRenderer* renderer = view->GetRenderer();
    ASSERT_NE(renderer->GetViewport(), nullptr);
    const Ogre::ColourValue colour = renderer->GetViewport()->getBackgroundColour();
    EXPECT_FLOAT_EQ(colour.r, 0.45f);
    EXPECT_FLOAT_EQ(colour.g, 0.63f);
    EXPECT_FLOAT_EQ(colour.b, 0.8f);
    // What the window shows: the sky and the terrain cover the background.
    Ogre::RenderWindow* window = renderer->GetRenderWindow();
    // A frame is rendered first, because the pixels are read from what the window last drew.
    app->GetOgreRoot()->renderOneFrame();
    const Ogre::uint32 x = window->getWidth() / 2, y = window->getHeight() / 2;
    std::uint8_t pixel[4] = {};
    // A box includes its first corner and excludes its last, so x to x + 1 and y to y + 1 is
    // exactly one pixel.
    window->copyContentsToMemory(Ogre::Box(x, y, x + 1, y + 1), Ogre::PixelBox(1, 1, 1, Ogre::PF_BYTE_RGBA, pixel));
    // The middle of the window shows the ground: the default grass texture.
    EXPECT_GT(pixel[1], pixel[0] + 20);
    EXPECT_GT(pixel[1], pixel[2] + 20);
}

TEST_F(Scene, AStoredGridOf25IsTakenAndCountsTheGridsCannotHoldAreNot)
{
    // The file's rows hold 60 points, so 61 cannot fit and 0 leaves no grid at all. Both fall back
    // to the flat grid of 30. The stored 25 is taken as it is, with its points unscaled.
    const std::string grid25 = Grid(25, 7.5f);
    CLumoraSolidorView* view = Open(Ground("grid25", 400, 300, &grid25));
    ASSERT_NE(view, nullptr);
    C3DScene* scene = view->GetRenderer()->GetScene();
    EXPECT_EQ(scene->gridSize, 25);
    // Grid stores (row, column, value), so [3][4] must come back as exactly these three numbers.
    // In the flat grid the same point lies at x = 4 x 2000 / 29, about 275.9, with a height of 0
    // and not 7.5.
    ExpectNear(scene->terrainPoints[3][4], Ogre::Vector3(3, 4, 7.5f));
    for (const std::int32_t count : {0, 61}) {
        const std::string grid = Grid(count, 7.5f);
        CLumoraSolidorView* flat = Open(Ground("grid" + std::to_string(count), 400, 300, &grid));
        ASSERT_NE(flat, nullptr);
        EXPECT_EQ(flat->GetRenderer()->GetScene()->gridSize, 30) << count;
        ExpectNear(flat->GetRenderer()->GetScene()->terrainPoints[3][4], Ogre::Vector3(4 * 2000.0f / 29, 0, 3 * 2000.0f / 29));
    }
}

TEST_F(Scene, AGridPreferenceOfOneGivesThirtyInsteadOfDividingByZero)
{
    // Set before Open, because the build takes the preference when it lays out the flat terrain. A
    // grid of one point would have 1 - 1 = 0 gaps to divide the side by.
    app->SetTerrainGridSize(1);
    CLumoraSolidorView* view = Open(Ground("one", 290, 300));
    ASSERT_NE(view, nullptr);
    C3DScene* scene = view->GetRenderer()->GetScene();
    EXPECT_EQ(scene->gridSize, 30);
    // The width of 290 makes the spacing a round number: 5 x 290 = 1450, and 1450 / 29 = 50.
    ExpectNear(scene->terrainPoints[0][1], Ogre::Vector3(50, 0, 0));
}

TEST_F(Scene, TheSolidorGoldenBuildsOnlyItsRearOnlyViewAndKeepsItsRecords)
{
    // The archive holds the scene text alone, without the pictures and the model file that the
    // text names. The build must still succeed and keep the records it read.
    CLumoraSolidorView* view = Open(Project("every", {{"every.vew", Fixture("solidor-every-section.vew")}}));
    ASSERT_NE(view, nullptr);
    CLumoraSolidorDoc* document = view->GetDocument();
    EXPECT_TRUE(document->m_flags.backOnlyImported);
    EXPECT_FALSE(document->m_flags.leftImported);
    EXPECT_FALSE(document->m_flags.rightImported);
    EXPECT_FALSE(document->m_flags.backImported);
    EXPECT_FALSE(document->m_flags.hasRoof);
    C3DScene* scene = view->GetRenderer()->GetScene();
    EXPECT_FLOAT_EQ(scene->backWidth, 640);
    EXPECT_FLOAT_EQ(scene->backHeight, 240);
    // The ASSERTs on the two sizes protect the access to element 0 below. Records and scales are
    // separate lists, and here each holds one entry.
    ASSERT_EQ(scene->importedObjectRecords.GetSize(), 1);
    ASSERT_EQ(scene->importedObjectScales.size(), 1u);
    EXPECT_FLOAT_EQ(scene->importedObjectScales[0], 1.5f);
    EXPECT_EQ(scene->importedSideRecords.GetSize(), 1);
    EXPECT_EQ(scene->nextImagePlaneNumber, 2);
    // The total is worked out from the list of texture records plus 2, so the expected text
    // follows the fixture if that list grows.
    EXPECT_EQ(scene->lastProgressText, "Loading object 1 of " +
        std::to_string(scene->objectTextureRecords.GetSize() + 2) + " - Gazebo");
    EXPECT_EQ(scene->lastProgressPosition, 50);
}

TEST_F(Scene, AProjectWhoseBuildFailsClosesOnlyItsOwnWindow)
{
    // The first project is there to survive. Its document pointer is kept so that the end of the
    // test can show that the one document left is this one, and not merely that one is left.
    CLumoraSolidorView* good = Open(Ground("good", 400, 300));
    ASSERT_NE(good, nullptr);
    wxDocument* kept = good->GetDocument();
    // A scene-text line longer than the table reader takes: the records cannot be read.
    const std::string text = " \n[ ObjectTexture ]\nObjectCount = 1\n\nDescription = \"" + std::string(70000, 'x') + "\"\n";
    ui.Clear();
    EXPECT_EQ(Open(Project("broken", {{"broken.vew", text}})), nullptr);
    // More rounds than usual, because the failed project's window is closed through the event
    // loop.
    Pump(20);
    const wxList& documents = app->GetDocManager()->GetDocuments();
    ASSERT_EQ(documents.GetCount(), 1u);
    EXPECT_EQ(documents.GetFirst()->GetData(), kept);
    // Guards the call of back() on the list. The message is compared by its beginning only: rfind
    // with position 0 matches just at the start, so the reason that follows may vary.
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes.back().text.rfind("Error opening 3D project\n3D Project file invalid:", 0), 0u) << ui.boxes.back().text;
}

TEST_F(Scene, ProjectPathsThatAreNoProjectsOpenNothing)
{
    PfTestWriteFile(folder.Path() / "notes.txt", "text");
    // An existing file that is no project and a path that does not exist are both refused before a
    // document is made. The count of 0 relies on TearDown having closed the documents of earlier
    // tests.
    EXPECT_FALSE(app->OpenDocumentFile((folder.Path() / "notes.txt").string()));
    EXPECT_FALSE(app->OpenDocumentFile((folder.Path() / "missing plan.vd3").string()));
    EXPECT_EQ(app->GetDocManager()->GetDocuments().GetCount(), 0u);
}

TEST_F(Scene, TwoViewsGetTwoSceneManagersAndTwoGroups)
{
    CLumoraSolidorView* first = Open(Ground("first", 400, 300));
    CLumoraSolidorView* second = Open(Ground("second", 400, 300));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The names of the group and the camera are the scene manager's name plus a fixed ending.
    // Different manager names are therefore what keeps equally named resources of two open
    // projects apart.
    const std::string a = first->GetRenderer()->GetSceneManager()->getName();
    const std::string b = second->GetRenderer()->GetSceneManager()->getName();
    EXPECT_NE(a, b);
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    EXPECT_TRUE(groups.resourceGroupExists(a + "_ResourceGroup"));
    EXPECT_TRUE(groups.resourceGroupExists(b + "_ResourceGroup"));
    EXPECT_TRUE(first->GetRenderer()->GetSceneManager()->hasCamera(a + "_Camera"));
    EXPECT_TRUE(second->GetRenderer()->GetSceneManager()->hasCamera(b + "_Camera"));
}

// Asks the engine's resource managers of each type, textures, meshes, materials and so on, and
// compares the group's name in each resource. This works for a group that has been destroyed as
// well, and then shows resources that outlived it.
size_t ResourcesOfGroup(const std::string& group)
{
    size_t count = 0;
    for (const auto& [type, manager] : Ogre::ResourceGroupManager::getSingleton().getResourceManagers())
        for (auto it = manager->getResourceIterator(); it.hasMoreElements();)
            count += it.getNext()->getGroup() == group ? 1 : 0;
    return count;
}

TEST_F(Scene, TheTeardownLeavesNothingOfTheViewsGroup)
{
    CLumoraSolidorView* view = Open(Ground("teardown", 400, 300));
    ASSERT_NE(view, nullptr);
    // Copied as strings before the document is closed, since the view, the renderer and the scene
    // manager they come from are gone afterwards.
    const std::string sceneName = view->GetRenderer()->GetSceneManager()->getName();
    const std::string group = view->GetRenderer()->ResourceGroupName();
    // The terrain's and the sky's materials, and what a later piece would make.
    ASSERT_TRUE(Ogre::MaterialManager::getSingleton().resourceExists(sceneName + "_terrain_texture", group));
    ASSERT_TRUE(Ogre::MaterialManager::getSingleton().resourceExists(sceneName + "_sky_box", group));
    // A material the scene knows nothing about. It disappears only if the teardown clears the
    // whole group and does not go through a list of the scene's own names.
    Ogre::MaterialManager::getSingleton().create(sceneName + "_object_9_material", group);
    ASSERT_GE(ResourcesOfGroup(group), 3u);
    // The argument true closes the document even if it counts as modified, so no question can stop
    // the teardown.
    app->GetDocManager()->CloseDocument(view->GetDocument(), true);
    Pump();
    EXPECT_EQ(ResourcesOfGroup(group), 0u);
    EXPECT_FALSE(Ogre::ResourceGroupManager::getSingleton().resourceGroupExists(group));
    EXPECT_FALSE(app->GetOgreRoot()->hasSceneManager(sceneName));
}

} // namespace

namespace {

TEST_F(Scene, TheMainWindowShowsMenu128TheToolBarAndBothPanes)
{
    CMainFrame* frame = app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    // Lets a main window that has just lost its last project change its menu and title back before
    // they are checked.
    Pump();
    EXPECT_EQ(frame->GetTitle(), "Verdigo 3D Editor");
    wxMenuBar* menus = frame->GetMenuBar();
    ASSERT_NE(menus, nullptr);
    ASSERT_EQ(menus->GetMenuCount(), 3u);
    EXPECT_EQ(menus->GetMenuLabelText(0), "File");
    EXPECT_EQ(menus->GetMenuLabelText(1), "View");
    EXPECT_EQ(menus->GetMenuLabelText(2), "Help");
    EXPECT_TRUE(frame->IsBarVisible(kIdViewToolbar));
    EXPECT_TRUE(frame->IsBarVisible(kIdViewWorkspace));
    EXPECT_TRUE(frame->IsBarVisible(kIdViewContentExplorer));
    EXPECT_TRUE(frame->Aui().GetPane(frame->Bar(kIdViewWorkspace)).dock_direction == wxAUI_DOCK_LEFT);
    EXPECT_TRUE(frame->Aui().GetPane(frame->Bar(kIdViewContentExplorer)).dock_direction == wxAUI_DOCK_RIGHT);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0).ToStdString(),
        "Ready - left mouse button: rotate, right mouse button or mouse wheel: zoom, both mouse buttons: move");
    // With a project open the frame shows menu 129.
    ASSERT_NE(Open(Ground("menus", 400, 300)), nullptr);
    // The frame swaps the whole menu bar when a project becomes active, which is why the bar is
    // fetched anew below instead of being read through the earlier pointer.
    EXPECT_EQ(frame->MenuId(), 129);
    EXPECT_EQ(frame->GetMenuBar()->GetMenuCount(), 5u);
}

// The File menu's items as the toolkit shows them, in its order: each
// label with "_" before its mnemonic, a separator as "-".
std::vector<std::string> FileMenuItems(CMainFrame* frame)
{
    // Reads the GTK widgets themselves and not the wxMenu, so the order is the one on the screen,
    // including the entries the file history adds.
    std::vector<std::string> labels;
    // The returned list is the caller's and is released below; the widgets in it still belong to
    // the menu and must not be freed.
    GList* items = gtk_container_get_children(GTK_CONTAINER(frame->GetMenuBar()->GetMenu(0)->m_menu));
    for (GList* item = items; item; item = item->next) {
        GtkWidget* label = GTK_IS_BIN(item->data) ? gtk_bin_get_child(GTK_BIN(item->data)) : nullptr;
        // The label is taken with its mnemonic underscore. A separator has no label inside it and
        // becomes "-". An ampersand in a file name is no mnemonic and must appear as it is.
        labels.push_back(label && GTK_IS_LABEL(label) ? gtk_label_get_label(GTK_LABEL(label)) : "-");
    }
    g_list_free(items);
    return labels;
}

// The recent files stand where menus 128 and 129 place them: after
// "P&rint Setup..." and before "3D Editor &Options", a separator on either
// side; "E&xit" stays last. With none the list and its second separator are
// not shown.
TEST_F(Scene, TheRecentFilesStandBeforeTheOptionsInBothFileMenus)
{
    CMainFrame* frame = app->GetMainFrame();
    wxFileHistory* history = app->GetDocManager()->GetFileHistory();
    ASSERT_NE(history, nullptr);
    // Projects opened by earlier tests are in the history too, so it is emptied first. Removing
    // entry 0 moves the others up, so the loop ends when the count reaches 0.
    while (history->GetCount() > 0)
        history->RemoveFileFromHistory(0);
    Pump();
    ASSERT_EQ(frame->MenuId(), 128);
    EXPECT_EQ(FileMenuItems(frame),
        (std::vector<std::string>{"_Open...", "P_rint Setup...", "-", "3D Editor _Options", "-", "E_xit"}));
    // The newest file comes first: the second one added gets number 1 and pushes the first to
    // number 2.
    history->AddFileToHistory("/plans/one.vd3");
    history->AddFileToHistory("/plans/two & three.vd3");
    EXPECT_EQ(FileMenuItems(frame),
        (std::vector<std::string>{"_Open...", "P_rint Setup...", "-", "_1 /plans/two & three.vd3", "_2 /plans/one.vd3",
            "-", "3D Editor _Options", "-", "E_xit"}));
    // A project open: menu 129 holds the opened project first.
    const std::string project = Ground("recent", 400, 300);
    ASSERT_NE(Open(project), nullptr);
    ASSERT_EQ(frame->MenuId(), 129);
    const std::vector<std::string> items = FileMenuItems(frame);
    // Menu 129 has other items before the print setup, so the comparison begins there. The ASSERT
    // makes sure that the item was found before the rest of the list is copied.
    const auto at = std::find(items.begin(), items.end(), "P_rint Setup...");
    ASSERT_NE(at, items.end());
    EXPECT_EQ(std::vector<std::string>(at, items.end()),
        (std::vector<std::string>{"P_rint Setup...", "-", "_1 " + project, "_2 /plans/two & three.vd3",
            "_3 /plans/one.vd3", "-", "3D Editor _Options", "-", "E_xit"}));
    // Entries of files that do not exist would otherwise stay in the shared history for later
    // tests.
    while (history->GetCount() > 0)
        history->RemoveFileFromHistory(0);
}

TEST_F(Scene, ACommandOfALaterPartIsGreyedAndSaysSoWhenReached)
{
    CMainFrame* frame = app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    // The options command is checked along with the two greyed ones, so a frame that greys
    // everything would not pass.
    EXPECT_FALSE(frame->IsCommandEnabled(kIdExport));
    EXPECT_FALSE(frame->IsCommandEnabled(kIdCustomizeToolbars));
    EXPECT_TRUE(frame->IsCommandEnabled(kIdOptions));
    ui.Clear();
    // Calls the handler directly, as a key or a script could reach a command whose menu item is
    // greyed. It must answer with a message and remember the command's number.
    frame->RunCommand(kIdExport);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Can't execute the 'Export' command because it is not built yet");
    EXPECT_EQ(frame->LastNotBuilt(), kIdExport);
}

} // namespace

namespace {

TEST_F(Scene, BuildingAnotherProjectLeavesTheModifiedFlagOfTheOthersAlone)
{
    // States the condition the test depends on: shadows are switched on while the second project
    // is built.
    ASSERT_EQ(app->m_cached.showShadows, 1);
    CLumoraSolidorView* first = Open(Ground("changed", 400, 300));
    ASSERT_NE(first, nullptr);
    // The first document is marked as changed before the second is opened. Building the second
    // must neither clear this flag nor set its own.
    first->GetDocument()->SetModifiedFlag(true);
    CLumoraSolidorView* second = Open(Ground("later", 400, 300));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->GetDocument()->IsModified());
    EXPECT_FALSE(second->GetDocument()->IsModified());
    // Closing asks about unsaved changes otherwise.
    first->GetDocument()->Modify(false);
}

} // namespace

namespace {

TEST_F(Scene, AMissingHelpFileSaysSoAndAMissingTutorialsProgramIsNotBuilt)
{
    const std::string help = app->HelpFilePath();
    // "/Solidor.pdf" has 12 characters. Without this check a shorter path would make size() - 12
    // wrap around to a huge position and substr would throw.
    ASSERT_GT(help.size(), 12u);
    EXPECT_EQ(help.substr(help.size() - 12), "/Solidor.pdf");
    // The message appears only for a missing file, so the test first makes sure that there is none
    // at that path.
    ASSERT_FALSE(fs::exists(help));
    ui.Clear();
    app->OnHelpFile();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Unable to open help file:\n" + help);
    // Without a TutorialPath value the tutorials are looked for in the default folder.
    EXPECT_EQ(app->TutorialProgramPath(), "C:\\Verdigo Library\\Tutorial\\Verdigo_Tutorials.exe");
    // Cleared so that the count of 1 below belongs to the tutorials alone and not to the help
    // message before it.
    ui.Clear();
    app->OnTutorials();
    ASSERT_EQ(ui.boxes.size(), 1u);
    // The command's label in the middle of the message is left open; its beginning and its end are
    // checked separately.
    EXPECT_EQ(ui.boxes[0].text.rfind("Can't execute the '", 0), 0u) << ui.boxes[0].text;
    EXPECT_NE(ui.boxes[0].text.find("' command because it is not built yet"), std::string::npos) << ui.boxes[0].text;
}

} // namespace

// The scene's objects, terrain, sky and mouse navigation on the display, and
// a saved project read back.
namespace {

// Strong in red and blue and weak in green, so it can be taken neither for the grass nor for the
// sky when a pixel is read back.
constexpr PfRgba kMagenta = PfRgba::Opaque(230, 20, 200);

// Adds what is needed to work on a scene and to look at the result: picture files outside the
// project, a project with two placed pictures, a screenshot, and the way from a point in the world
// to its pixel in that screenshot.
class SceneWork : public Scene {
protected:
    // A picture file of one colour, outside the project.
    std::string PictureFile(const std::string& name, int width, int height, PfRgba colour)
    {
        // The file stays outside the archive, and its full path is returned for use in a record or
        // in a call to the scene.
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(PfEncodePng(PfImage(width, height, colour), bytes));
        const fs::path path = folder.Path() / name;
        PfTestWriteFile(path, std::string(bytes.begin(), bytes.end()));
        return path.string();
    }

    // An imported model's resources as a zip: its material script.
    std::string ModelResources(const std::string& name)
    {
        // Returns the bytes of the zip and not its path, because it becomes an entry inside a
        // project archive. The test that saves a project also compares these bytes with the ones
        // read back.
        const fs::path dir = folder.Path() / (name + ".resources");
        fs::create_directories(dir);
        PfTestWriteFile(dir / (name + ".material"), "material " + name + "/Wood\n{\n technique\n {\n  pass\n  {\n  }\n }\n}\n");
        const std::string archive = (folder.Path() / (name + ".zip")).string();
        std::string error;
        EXPECT_TRUE(C3DZipCreate(archive, {{(dir / (name + ".material")).string(), name + ".material"}}, error)) << error;
        return PfTestReadFile(archive);
    }

    // The planner's project with a ground of side 100 (a terrain of side
    // 500) and its two records turned into pictures of the given paths.
    std::string Planner(const std::string& name, const std::string& oak, const std::string& rose)
    {
        // The two paths are written into the scene text as they are, so the pictures are read from
        // the test's folder and are not part of the archive.
        const std::string text = fixtures::PlannerGardenText(Fixture("planner-two-plants.vew"), oak, rose);
        return Project(name, {{"Garden plan.vew", text}, {"Garden plan.png", Png(8, 6)}});
    }

    std::vector<std::uint8_t> Shot(C3DRenderer* renderer, int& width, int& height)
    {
        // Drawing first makes the picture show the changes made since the last frame. The result
        // has four bytes per pixel, red first, with the top row first; pixel (x, y) starts at (y x
        // width + x) x 4.
        app->GetOgreRoot()->renderOneFrame();
        Ogre::RenderWindow* window = renderer->GetRenderWindow();
        width = static_cast<int>(window->getWidth());
        height = static_cast<int>(window->getHeight());
        std::vector<std::uint8_t> pixels(static_cast<size_t>(width * height * 4));
        window->copyContentsToMemory(Ogre::Box(0, 0, static_cast<Ogre::uint32>(width), static_cast<Ogre::uint32>(height)),
            Ogre::PixelBox(static_cast<Ogre::uint32>(width), static_cast<Ogre::uint32>(height), 1, Ogre::PF_BYTE_RGBA, pixels.data()));
        return pixels;
    }

    // Where a world point shows in the window.
    static bool ToWindow(C3DRenderer* renderer, const Ogre::Vector3& world, int width, int height, int& x, int& y)
    {
        // The same steps as in the graphics pipeline: view, projection, division by w, then the
        // range from -1 to 1 stretched over the window. The y axis is turned over because window
        // rows count downwards. In a window of 800 x 600 the middle of the view, (0, 0), becomes
        // pixel (400, 300).
        Ogre::Camera* camera = renderer->GetCamera();
        const Ogre::Vector4 clip = camera->getProjectionMatrix() * (camera->getViewMatrix() * Ogre::Vector4(world.x, world.y, world.z, 1));
        // A point with w of 0 or less lies at or behind the camera. Dividing by it would fail or
        // mirror the point into the window. In this case x and y keep the values the caller gave
        // them.
        if (clip.w <= 0)
            return false;
        x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width));
        y = static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(height));
        return x >= 0 && y >= 0 && x < width && y < height;
    }
};

TEST_F(SceneWork, APlannerProjectShowsSkyTerrainAndItsPictures)
{
    const std::string oak = PictureFile("oak tree.png", 16, 16, kMagenta);
    const std::string rose = PictureFile("rose.png", 8, 8, PfRgba::Opaque(250, 250, 20));
    CLumoraSolidorView* view = Open(Planner("planner", oak, rose));
    ASSERT_NE(view, nullptr);
    C3DRenderer* renderer = view->GetRenderer();
    ASSERT_TRUE(renderer->BuildSucceeded());
    C3DScene* scene = renderer->GetScene();
    Ogre::SceneManager* manager = renderer->GetSceneManager();
    const std::string s = manager->getName();

    // The objects: nodes by number, the material named from the picture's path.
    ASSERT_EQ(scene->GetObjectCount(), 2);
    CLumora3DSceneObject* tree = scene->GetObjectAt(0);
    EXPECT_EQ(tree->nodeName, s + "_object_0");
    EXPECT_TRUE(manager->hasSceneNode(s + "_object_0_parent"));
    EXPECT_TRUE(manager->hasEntity(s + "_object_0.mesh"));
    EXPECT_EQ(tree->materialName, ObjectMaterialName(oak, s));
    // The picture is called "oak tree.png", so this shows that the space was replaced; the path
    // alone would have brought it into the name.
    EXPECT_EQ(tree->materialName.find(' '), std::string::npos);
    EXPECT_TRUE(Ogre::MaterialManager::getSingleton().resourceExists(tree->materialName, renderer->ResourceGroupName()));
    EXPECT_EQ(manager->getEntity(s + "_object_0.mesh")->getMesh()->getName(), "plane_0.mesh");
    // Render type 0: the depth is the width.
    EXPECT_FLOAT_EQ(tree->depth, 60);
    ExpectNear(tree->node->getPosition(), Ogre::Vector3(50, 0, 50));

    // The terrain: 58,806 vertices over 5 x 100, its node at (-200, 0, -300).
    ASSERT_NE(scene->terrainSurface, nullptr);
    ASSERT_EQ(scene->terrainSurface->getSections().size(), 1u);
    EXPECT_EQ(scene->terrainSurface->getSections()[0]->getRenderOperation()->vertexData->vertexCount, 58806u);
    // The terrain has a side of 500, so it reaches from -200 to 300 in x and from -300 to 200 in
    // z. The ground of 100 x 100 lies inside that area.
    ExpectNear(manager->getSceneNode("terrain_node")->getPosition(), Ogre::Vector3(-200, 0, -300));
    // The engine's queries compare these bits with a mask. The terrain uses bit 0 and the handles
    // use 0x1000, so a search can be made for one without finding the other.
    EXPECT_EQ(scene->terrainSurface->getQueryFlags(), 1u);
    EXPECT_FALSE(scene->terrainSurface->getCastShadows());
    ASSERT_TRUE(manager->hasEntity("3_17_terrain_sphere_entity"));
    Ogre::Entity* handle = manager->getEntity("3_17_terrain_sphere_entity");
    EXPECT_EQ(handle->getQueryFlags(), 0x1000u);
    // The handle carries its row and column as text, which is how a click on it can be traced back
    // to a grid point. The cast throws if the stored value is not a std::string.
    EXPECT_EQ(Ogre::any_cast<std::string>(handle->getUserObjectBindings().getUserAny()), "3,17");
    EXPECT_FALSE(handle->isVisible()) << "the handles show only while the terrain is edited";

    // The sky.
    EXPECT_TRUE(manager->isSkyDomeEnabled());
    EXPECT_EQ(manager->getSkyDomeGenParameters().skyDomeCurvature, 2);
    EXPECT_EQ(manager->getSkyDomeGenParameters().skyDomeTiling, 8);
    EXPECT_EQ(manager->getSkyDomeGenParameters().skyDomeDistance, 4000);

    // The picture: the sky above, the ground below, the oak's colour where it stands.
    int w = 0, h = 0;
    // Kept for the end of the test too, where it is compared with the picture after the drag.
    std::vector<std::uint8_t> before = Shot(renderer, w, h);
    renderer->GetRenderWindow()->writeContentsToFile((folder.Path() / "planner.png").string());
    // An optional folder for looking at the pictures by eye. Without the variable nothing is
    // written outside the test's own folder.
    if (const char* keep = std::getenv("SOLIDOR_SCREENSHOTS"))
        renderer->GetRenderWindow()->writeContentsToFile(std::string(keep) + "/planner.png");
    int x = 0, y = 0;
    // The node stands at the foot of the picture, so the sample is taken 30 units higher, inside
    // its surface. ToWindow also reports whether that point is in view, which the index below
    // depends on.
    ASSERT_TRUE(ToWindow(renderer, tree->node->_getDerivedPosition() + Ogre::Vector3(0, 30, 0), w, h, x, y));
    const std::uint8_t* at = &before[static_cast<size_t>((y * w + x) * 4)];
    EXPECT_NEAR(at[0], 230, 12) << x << "," << y << " of " << w << "x" << h;
    EXPECT_NEAR(at[1], 20, 12);
    EXPECT_NEAR(at[2], 200, 12);
    // Five rows away from the edge in the middle column. The sky and the grass are compared by
    // which channel is stronger, since their exact shades vary with the texture.
    const std::uint8_t* top = &before[static_cast<size_t>((5 * w + w / 2) * 4)];
    EXPECT_GT(top[2], top[0]) << "sky blue at the top";
    const std::uint8_t* low = &before[static_cast<size_t>(((h - 5) * w + w / 2) * 4)];
    EXPECT_GT(low[1], low[0] + 20) << "grass at the bottom";

    // A left drag of 40 pixels yaws the rig by -20 degrees and changes the picture.
    Ogre::SceneNode* target = renderer->GetTargetNode();
    const Ogre::Quaternion start = target->getOrientation();
    // The first argument holds the buttons as bits: 1 for the left, 2 for the right, 16 for the
    // middle one. Pressing sets the point from which the next move is measured, here 40 pixels to
    // the left of it, at half a degree per pixel.
    renderer->OnLButtonDown(1, 100, 200);
    renderer->OnMouseMove(1, 140, 200);
    // The start orientation is taken out by its inverse, so the angle is that of the drag alone,
    // whatever way the rig faced before.
    const Ogre::Radian turned = (start.Inverse() * target->getOrientation()).getYaw();
    EXPECT_NEAR(turned.valueDegrees(), -20, 1e-3);
    std::vector<std::uint8_t> after = Shot(renderer, w, h);
    EXPECT_NE(before, after);
    // Both buttons with the middle one: nothing moves.
    const Ogre::Quaternion now = target->getOrientation();
    // The comparison after this is exact and not approximate, because the orientation must not be
    // written at all.
    renderer->OnMouseMove(1 | 16, 180, 260);
    EXPECT_TRUE(target->getOrientation() == now);
}

TEST_F(SceneWork, ZoomStepsWheelAndTheCameraReset)
{
    CLumoraSolidorView* view = Open(Ground("zoom", 400, 300));
    ASSERT_NE(view, nullptr);
    C3DRenderer* renderer = view->GetRenderer();
    // The zoom moves the camera itself, in its own frame; the rig's camera
    // node stays where the rig put it.
    Ogre::SceneNode* camera = renderer->GetCameraFrame();
    Ogre::SceneNode* rigNode = renderer->GetCameraNode();
    const Ogre::Vector3 start = camera->getPosition();
    // No button is given here; the call merely sets the starting point for the moves that follow.
    renderer->OnLButtonDown(0, 300, 300);
    // Right drags of 1 and of 50 pixels both move 30 back.
    renderer->OnMouseMove(2, 300, 301);
    ExpectNear(camera->getPosition(), start + Ogre::Vector3(0, 0, 30));
    renderer->OnMouseMove(2, 300, 351);
    ExpectNear(camera->getPosition(), start + Ogre::Vector3(0, 0, 60));
    // Only the direction of the step from the previous point counts, not its length. From 351 to
    // 340 is upwards, so this takes one step of 30 forwards although the pointer is still below
    // the place where the drag began.
    renderer->OnMouseMove(2, 300, 340);
    ExpectNear(camera->getPosition(), start + Ogre::Vector3(0, 0, 30));
    // The wheel: -240 moves 60 back.
    renderer->WheelZoom(-240);
    ExpectNear(camera->getPosition(), start + Ogre::Vector3(0, 0, 90));
    renderer->WheelZoom(120);
    ExpectNear(camera->getPosition(), start + Ogre::Vector3(0, 0, 60));
    ExpectNear(rigNode->getPosition(), Ogre::Vector3(0, -100, 1100));
    // Absurd wheel deltas and points move the camera but break nothing.
    renderer->WheelZoom(1000000);
    renderer->WheelZoom(-1000000);
    // The distance between these two points, 4,000,000,000, does not fit into a 32-bit int. The
    // check that follows asks that the camera's position is still a finite number, since one NaN
    // or infinity would spread through the node transforms.
    renderer->OnMouseMove(1, -2000000000, 2000000000);
    renderer->OnMouseMove(3, 2000000000, -2000000000);
    EXPECT_TRUE(std::isfinite(camera->_getDerivedPosition().length()));

    // The reset: the rig as it was built, the target moved by the back width
    // (400 / 2, 0, 400 x 0.15); the camera keeps its own height (0.2 x 400
    // from the build) and stands back by the rig node's z, 1100, inside that
    // node at (0, -100, 1100): (0, -20, 2200) from the pitch node.
    renderer->ResetCamera();
    ExpectNear(rigNode->getPosition(), Ogre::Vector3(0, -100, 1100));
    ExpectNear(camera->getPosition(), Ogre::Vector3(0, 80, 1100));
    ExpectNear(renderer->GetTargetNode()->getPosition(), Ogre::Vector3(200, 0, 60));
    EXPECT_NEAR(renderer->GetPitchNode()->getOrientation().getPitch().valueDegrees(), -20, 1e-3);
    ExpectNear(renderer->GetPitchNode()->convertWorldToLocalPosition(renderer->GetCamera()->getDerivedPosition()),
        Ogre::Vector3(0, -20, 2200));

    // Shadow brightness: 100 white, 0 black.
    renderer->SetShadowBrightness(0);
    EXPECT_EQ(renderer->GetSceneManager()->getShadowColour(), Ogre::ColourValue(0, 0, 0, 1));
    renderer->SetShadowBrightness(100);
    EXPECT_EQ(renderer->GetSceneManager()->getShadowColour(), Ogre::ColourValue(1, 1, 1, 1));
}

TEST_F(SceneWork, TerrainDragHideShowFlattenAndTextureChanges)
{
    CLumoraSolidorView* view = Open(Ground("terrain", 100, 100));
    ASSERT_NE(view, nullptr);
    C3DRenderer* renderer = view->GetRenderer();
    C3DScene* scene = renderer->GetScene();
    Ogre::SceneManager* manager = renderer->GetSceneManager();
    CLumoraSolidorDoc* document = view->GetDocument();
    ASSERT_EQ(scene->gridSize, 30);
    // A height drag: a click on the shown handle of point (5, 7) grabs it,
    // the mouse 10 up raises the point by 20 and moves its handle.
    renderer->ShowTerrainWidget(true);
    app->GetOgreRoot()->renderOneFrame();
    int w = 1, h = 1, x = 0, y = 0;
    // The window position is worked out with the client size, since mouse events are given in
    // client pixels.
    renderer->ClientSize(w, h);
    ASSERT_TRUE(ToWindow(renderer, manager->getSceneNode("terrain_sphere_node_5_7")->_getDerivedPosition(), w, h, x, y));
    renderer->OnLButtonDown(1, x, y);
    ASSERT_TRUE(renderer->EditingTerrain());
    EXPECT_EQ(renderer->TerrainRow(), 5);
    EXPECT_EQ(renderer->TerrainColumn(), 7);
    EXPECT_EQ(renderer->GetSelectedObject(), nullptr);
    // Cleared after the click, so the flag found below was set by the move itself.
    document->Modify(false);
    // Window rows count downwards, so y - 10 is a move up. Each pixel counts for two units of
    // height, which makes 20.
    renderer->OnMouseMove(1, x, y - 10);
    EXPECT_FLOAT_EQ(scene->terrainPoints[5][7].y, 20);
    ExpectNear(manager->getSceneNode("terrain_sphere_node_5_7")->getPosition(), scene->terrainPoints[5][7]);
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(renderer->DragMode(), 1);
    // A copy of the whole grid. Hiding and showing the texture must bring back all points, not
    // just the one that was dragged.
    const TerrainGrid edited = scene->terrainPoints;

    // Hidden ground texture: flat grid, blank texture; shown: the edited heights again.
    const std::string grass = scene->CurrentGroundTexture();
    ASSERT_FALSE(grass.empty());
    scene->ShowGroundTexture(false);
    EXPECT_EQ(scene->terrainPoints[5][7].y, 0);
    EXPECT_EQ(scene->CurrentGroundTexture(), "blank.png");
    // A save meanwhile writes the real heights.
    std::vector<std::uint8_t> block = scene->TerrainPointsBlock();
    float saved[3];
    std::memcpy(saved, block.data() + 4 + (5 * 60 + 7) * 12, 12);
    EXPECT_FLOAT_EQ(saved[1], 20);
    scene->ShowGroundTexture(true);
    EXPECT_EQ(scene->terrainPoints, edited);
    EXPECT_EQ(scene->CurrentGroundTexture(), grass);

    // Two texture changes: unique names, the terrain shows the second, the first is freed.
    const std::string one = PictureFile("one.png", 16, 16, PfRgba::Opaque(200, 10, 10));
    const std::string two = PictureFile("two.png", 16, 16, PfRgba::Opaque(10, 10, 200));
    scene->SetGroundTextureFile(one);
    const std::string first = scene->CurrentGroundTexture();
    scene->SetGroundTextureFile(two);
    const std::string second = scene->CurrentGroundTexture();
    // A new name for each change keeps the engine from handing out the earlier texture under the
    // same name. The earlier one is then no longer in use and must be gone, or each change would
    // leave a texture in memory.
    EXPECT_NE(first, second);
    EXPECT_EQ(first.rfind(manager->getName() + "_ground_texture_", 0), 0u) << first;
    EXPECT_FALSE(Ogre::TextureManager::getSingleton().resourceExists(first, renderer->ResourceGroupName()));
    EXPECT_TRUE(Ogre::TextureManager::getSingleton().resourceExists(second, renderer->ResourceGroupName()));
    // A file that is no picture changes nothing.
    PfTestWriteFile(folder.Path() / "not.png", "not a picture");
    // One file exists but is no picture, the other does not exist. Both leave the second texture
    // in place, so a bad choice does not blank the ground.
    scene->SetGroundTextureFile((folder.Path() / "not.png").string());
    scene->SetGroundTextureFile((folder.Path() / "missing.png").string());
    EXPECT_EQ(scene->CurrentGroundTexture(), second);

    // Reset while shown flattens for good (side 5 x back width).
    scene->FlattenTerrain();
    EXPECT_EQ(scene->terrainPoints[5][7], Ogre::Vector3(7 * 500.0f / 29, 0, 5 * 500.0f / 29));
    scene->ShowGroundTexture(false);
    scene->ShowGroundTexture(true);
    EXPECT_EQ(scene->terrainPoints[5][7].y, 0);
}

TEST_F(SceneWork, SceneObjectsFromOddRecords)
{
    CLumoraSolidorView* view = Open(Ground("objects", 400, 300));
    ASSERT_NE(view, nullptr);
    C3DRenderer* renderer = view->GetRenderer();
    Ogre::SceneManager* manager = renderer->GetSceneManager();
    const std::string s = manager->getName();
    const std::string picture = PictureFile("plane.png", 30, 20, kMagenta);

    // Stereo types 12 and -1 take plane_8.
    for (const int stereo : {12, -1}) {
        C3DObjectInfo info;
        info.Path = picture;
        info.Width = 10;
        info.Height = 10;
        info.StereoType = stereo;
        info.RenderType = 0;
        // The numbers 100 and 101 keep the names of the two objects apart; the scene manager does
        // not accept the same name twice.
        CLumora3DSceneObject object(info, 100 + (stereo < 0 ? 1 : 0), manager);
        object.Create(nullptr, 0, 0);
        EXPECT_EQ(manager->getEntity(object.nodeName + ".mesh")->getMesh()->getName(), "plane_8.mesh") << stereo;
    }
    // An image plane of 0 x 0 takes its picture's size; one of width 300 keeps it.
    C3DObjectInfo plane;
    plane.Path = picture;
    plane.SceneObjectType = 1;
    plane.RenderType = 0;
    plane.StereoType = 1;
    CLumora3DSceneObject zero(plane, 110, manager);
    // Width and height are decided separately. With 0 x 0 both come from the picture of 30 x 20.
    // In the second object the width of 300 is kept, and the height, still 0, becomes 20.
    zero.Create(nullptr, 0, 0);
    EXPECT_FLOAT_EQ(zero.width, 30);
    EXPECT_FLOAT_EQ(zero.height, 20);
    EXPECT_FLOAT_EQ(zero.depth, 1);
    plane.Width = 300;
    CLumora3DSceneObject wide(plane, 111, manager);
    wide.Create(nullptr, 0, 0);
    EXPECT_FLOAT_EQ(wide.width, 300);
    EXPECT_FLOAT_EQ(wide.height, 20);
    // Absurd sizes, kinds and a missing or foreign picture build without a crash.
    for (const auto& [width, type, render, path] : std::vector<std::tuple<int, int, int, std::string>>{
             {2000000000, 0, 99, picture}, {0, 7, 0, picture}, {5, 0, 2, (folder.Path() / "none.png").string()},
             {5, 0, 1, "/etc/passwd"}}) {
        C3DObjectInfo odd;
        odd.Width = width;
        odd.Height = width;
        odd.SceneObjectType = type;
        odd.RenderType = render;
        odd.Visible = 7;
        odd.Path = path;
        CLumora3DSceneObject object(odd, 120 + render + type, manager);
        EXPECT_NO_THROW(object.Create(nullptr, 0, 0));
        // Visible was set to 7 above: a value other than 0 counts as shown.
        EXPECT_TRUE(object.visible);
    }

    // Selecting twice attaches the widget once; unselecting an unselected object changes nothing.
    C3DObjectInfo info;
    info.Path = picture;
    info.Width = 40;
    info.Height = 40;
    info.StereoType = 1;
    CLumora3DSceneObject object(info, 130, manager);
    object.Create(nullptr, 0, 0);
    ASSERT_NE(object.scaleWidget, nullptr);
    object.SetSelected(true);
    object.SetSelected(true);
    EXPECT_EQ(object.scaleWidget->getParent(), object.node);
    // The widget is one of the two children. A second attachment would either make three or be
    // refused by the engine.
    EXPECT_EQ(object.node->numChildren(), 2u);
    object.SetSelected(false);
    EXPECT_EQ(object.scaleWidget->getParent(), nullptr);
    // Unselecting again finds the widget already detached and has to leave it so.
    object.SetSelected(false);
    EXPECT_FALSE(object.selected);

    // Move keeps the object in the ground area, not symmetric in x.
    const Ogre::Vector3 groundMax(1000, 0, 2000);
    // These are the limits that the rules for the ground area give for a maximum of (1000, 0,
    // 2000) and a bottom width of 400: x from -300 to 700 and z from -1511 to 489. The record's
    // centerX follows x, and its centerY follows z, not the height.
    object.Move(Ogre::Vector3(-5000, 0, 5000), groundMax, 400, 0);
    ExpectNear(object.node->getPosition(), Ogre::Vector3(-300, 0, 489));
    EXPECT_FLOAT_EQ(object.centerX, -300);
    EXPECT_FLOAT_EQ(object.centerY, 489);
    object.Move(Ogre::Vector3(5000, 0, -5000), groundMax, 400, 0);
    ExpectNear(object.node->getPosition(), Ogre::Vector3(700, 0, -1511));
    // Translate adds to the position and does not apply those limits: 700 - 5000 = -4300 is kept.
    object.Translate(Ogre::Vector3(-5000, 3, 0));
    ExpectNear(object.position, Ogre::Vector3(-4300, 3, -1511));
    object.SetRotation(90);
    EXPECT_NEAR(object.node->getOrientation().getYaw().valueDegrees(), 90, 1e-3);

    // Rebuilding makes the texture and material again under the same names.
    const std::string texture = object.textureName;
    // Both forms of the call are made in a row. The names have to be free again each time, because
    // the engine refuses a second resource or node of the same name. The position from before must
    // come back as well.
    object.Rebuild(true);
    object.Rebuild(false);
    EXPECT_EQ(object.textureName, texture);
    EXPECT_TRUE(Ogre::TextureManager::getSingleton().resourceExists(texture, renderer->ResourceGroupName()));
    EXPECT_TRUE(manager->hasSceneNode(s + "_object_130"));
    ExpectNear(object.node->getPosition(), Ogre::Vector3(-4300, 3, -1511));
    object.SetVisible(false);
    EXPECT_FALSE(manager->getSceneNode(s + "_object_130_entNode")->getAttachedObject(0)->isVisible());
}

// An imported model's record keeps its scale in its Path: a save writes the
// model's scale as "%f" does, six decimals, whatever text the scale was read
// from; a Path that is no number gave the model the scale 1.
TEST_F(SceneWork, ASavedModelsPathIsItsScaleWithSixDecimals)
{
    // Each pair is the text put into the project and the text expected after saving. Scales that a
    // float holds exactly keep the six decimals free of rounding.
    const std::vector<std::pair<std::string, std::string>> cases = {{"2.5", "2.500000"}, {"0.125", "0.125000"},
        {"none", "1.000000"}};
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& [read, written] = cases[i];
        // This depends on the exact spelling in the golden file. If that line were written
        // differently there, nothing would be replaced and the cases would all read the file's own
        // scale.
        const std::string text = ReplaceAll(Fixture("solidor-every-section.vew"), "Path = \"1.500000\"",
            "Path = \"" + read + "\"");
        const std::string name = "Scaled" + std::to_string(i);
        CLumoraSolidorView* view = Open(Project(name, {{name + ".vew", text}, {name + "_Bottom.png", Png(64, 48)},
            {name + "_Back.png", Png(64, 24)}, {"Gazebo.zip", ModelResources("Gazebo")}}));
        ASSERT_NE(view, nullptr) << read;
        ASSERT_TRUE(view->GetRenderer()->BuildSucceeded()) << read;
        const std::string saved = (folder.Path() / (name + " saved.vd3")).string();
        ASSERT_TRUE(view->GetDocument()->OnSaveDocument(wxString::FromUTF8(saved))) << read;
        // The saved archive is read by a separate project file object, so the result comes from
        // the file and not from the open document.
        C3DProjectFile reopened;
        ASSERT_TRUE(reopened.Extract(saved.c_str())) << read;
        C3DObjectInfoArray models;
        ASSERT_EQ(reopened.ReadObjects(models, C3DProjectFile::kSectionImportedObjects), 1) << read;
        EXPECT_EQ(models[0].Path, written) << "read from \"" << read << "\"";
        // Closed in each turn, so the three projects are not open side by side.
        view->GetDocument()->Modify(false);
        app->GetDocManager()->CloseDocument(view->GetDocument(), true);
    }
}

TEST_F(SceneWork, ASavedProjectReadsBackWithEverythingItHeld)
{
    // The golden project of the 3D editor with every section.
    std::vector<std::pair<std::string, std::string>> entries = {
        {"Backyard.vew", Fixture("solidor-every-section.vew")}, {"Backyard_Bottom.png", Png(64, 48)},
        {"Backyard_Back.png", Png(64, 24)}, {"TerrainPoints.bin", UsedGrid(20)}};
    for (const char* side : {"LeftBottom", "LeftBack", "RightBottom", "RightBack", "RearBottom", "RearBack",
             "RearOnlyBottom", "RearOnlyBack"})
        entries.emplace_back(std::string("Hill_") + side + ".png", Png(4, 3));
    const std::string fence = Png(8, 4);
    entries.emplace_back("fence.png", fence);
    // The files the scene names besides its pictures: the imported model's
    // resources and the house shell's four sides.
    const std::string gazebo = ModelResources("Gazebo");
    entries.emplace_back("Gazebo.zip", gazebo);
    // The four pictures have different widths, so their bytes differ and a mix-up of sides shows.
    // The map hands them out by name, back, front, left, right, which is not the order expected in
    // the saved archive. The order found there is thus the writer's own.
    const std::map<std::string, std::string> sides = {
        {"front.png", Png(6, 5)}, {"back.png", Png(7, 5)}, {"left.png", Png(8, 5)}, {"right.png", Png(9, 5)}};
    for (const auto& [name, bytes] : sides)
        entries.emplace_back(name, bytes);
    const std::string original = Project("Backyard", entries);
    CLumoraSolidorView* view = Open(original);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->GetRenderer()->BuildSucceeded());
    CLumoraSolidorDoc* document = view->GetDocument();
    if (const char* keep = std::getenv("SOLIDOR_SCREENSHOTS")) {
        app->GetOgreRoot()->renderOneFrame();
        view->GetRenderer()->GetRenderWindow()->writeContentsToFile(std::string(keep) + "/backyard.png");
    }
    // Another project's window is the active one while this one is saved.
    ASSERT_NE(Open(Ground("other", 400, 300)), nullptr);
    ASSERT_NE(app->GetActiveView(), view);
    const std::string saved = (folder.Path() / "Backyard copy.vd3").string();
    ASSERT_TRUE(document->OnSaveDocument(wxString::FromUTF8(saved))) << document->ProjectFile().GetLastError();
    EXPECT_FALSE(document->IsModified());
    // Saving twice loses nothing either.
    ASSERT_TRUE(document->OnSaveDocument(wxString::FromUTF8(saved)));
    // The archive's bytes are kept to show that the failed save below does not touch the file
    // written earlier.
    const std::string written = PfTestReadFile(saved);
    // A save that cannot write says so and leaves no file.
    ui.boxes.clear();
    // The folder does not exist, so the write has to fail. It must not be created on the way, and
    // the document must still count as modified, or the user could close it without a question and
    // lose the changes.
    const fs::path nowhere = folder.Path() / "no such folder" / "x.vd3";
    document->Modify(true);
    EXPECT_FALSE(document->OnSaveDocument(wxString::FromUTF8(nowhere.string())));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].kind, PfMessageKind::Error);
    EXPECT_NE(ui.boxes[0].text.find(nowhere.string()), std::string::npos) << ui.boxes[0].text;
    EXPECT_FALSE(fs::exists(nowhere.parent_path()));
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(PfTestReadFile(saved), written);

    // Every file the scene names is in the saved archive, as an independent
    // reader lists it, in the writer's order: the house shell's sides, then
    // the model's resources, then the image plane's picture.
    ASSERT_EQ(std::system(("unzip -tq '" + saved + "' >/dev/null").c_str()), 0) << "unzip refuses " << saved;
    const std::vector<std::string> listed = PfTestZipEntries(saved);
    // Gives the position of a name in the list, or the size of the list if it is missing. A result
    // below the size therefore means that the entry is there, and two results can be compared for
    // their order.
    const auto place = [&](const std::string& name) {
        return static_cast<size_t>(std::find(listed.begin(), listed.end(), name) - listed.begin());
    };
    for (const char* name : {"Backyard copy.vew", "Backyard copy_Bottom.png", "Backyard copy_Back.png",
             "TerrainPoints.bin", "front.png", "back.png", "left.png", "right.png", "Gazebo.zip", "fence.png"})
        EXPECT_LT(place(name), listed.size()) << name << " is missing from the saved archive";
    EXPECT_LT(place("front.png"), place("back.png"));
    EXPECT_LT(place("back.png"), place("left.png"));
    EXPECT_LT(place("left.png"), place("right.png"));
    EXPECT_LT(place("right.png"), place("Gazebo.zip"));
    EXPECT_LT(place("Gazebo.zip"), place("fence.png"));

    // The original and the saved archive are each unpacked into a temporary folder of their own
    // and then read through the same functions, so differences come from the save and not from the
    // reader.
    C3DProjectFile before, after;
    ASSERT_TRUE(before.Extract(original.c_str()));
    ASSERT_TRUE(after.Extract(saved.c_str()));
    // The reopened project holds those files byte for byte.
    const fs::path reopened = after.TempFolder();
    EXPECT_EQ(PfTestReadFile(reopened / "Gazebo.zip"), gazebo);
    for (const auto& [name, bytes] : sides)
        EXPECT_EQ(PfTestReadFile(reopened / name), bytes) << name;
    C3DObjectInfoArray planes;
    ASSERT_EQ(after.ReadObjects(planes, C3DProjectFile::kSectionImportedSides), 1);
    // The record's path points to the unpacked picture, so the bytes can be read from it directly.
    EXPECT_EQ(PfTestReadFile(planes[0].Path), fence);
    for (const int section : {C3DProjectFile::kSectionObjectTexture, C3DProjectFile::kSectionImportedSides,
             C3DProjectFile::kSectionImportedObjects}) {
        C3DObjectInfoArray a, b;
        // A negative number reports a failed read, while 0 is a valid empty section. The sizes
        // must agree before the loop uses one index for both lists.
        ASSERT_GE(before.ReadObjects(a, section), 0);
        ASSERT_GE(after.ReadObjects(b, section), 0);
        ASSERT_EQ(a.size(), b.size()) << section;
        for (size_t i = 0; i < a.size(); ++i) {
            // Pictures of image planes live in each project's own private folder.
            const auto name = [](const std::string& path) { return fs::path(path).filename().string(); };
            const C3DObjectInfo& x = a[i];
            const C3DObjectInfo& y = b[i];
            const std::string where = "section " + std::to_string(section) + " record " + std::to_string(i);
            EXPECT_EQ(name(x.Path), name(y.Path)) << where;
            // An image plane is one unit deep, whatever its record said.
            const int depth = x.SceneObjectType == 1 && x.RenderType != 3 && x.RenderType != 5 ? 1 : x.Depth;
            EXPECT_EQ(x.Description, y.Description) << where;
            // Compared as tuples so that a failure prints both records in full. The depth of x is
            // the value worked out above and not x.Depth.
            EXPECT_EQ(std::make_tuple(x.ObjectID, x.PictureIndex, x.CenterX, x.CenterY, x.Width, x.Height, x.StereoType,
                          x.RenderType, depth, x.ZHeight, x.Visible, x.Rotation, x.SceneObjectType),
                std::make_tuple(y.ObjectID, y.PictureIndex, y.CenterX, y.CenterY, y.Width, y.Height, y.StereoType,
                    y.RenderType, y.Depth, y.ZHeight, y.Visible, y.Rotation, y.SceneObjectType))
                << where;
            EXPECT_EQ(x.CurvedWallMatrix, y.CurvedWallMatrix) << where;
            EXPECT_EQ(x.GroundPlaneMatrix, y.GroundPlaneMatrix) << where;
            EXPECT_EQ(x.ResourceName, y.ResourceName) << where;
        }
    }
    std::string pa, pb;
    int wa = 0, ha = 0, wb = 0, hb = 0;
    ASSERT_TRUE(before.ReadBottomTexture(pa, wa, ha));
    ASSERT_TRUE(after.ReadBottomTexture(pb, wb, hb));
    EXPECT_EQ(wa, wb);
    EXPECT_EQ(ha, hb);
    EXPECT_TRUE(after.ReadBackTexture(pb, wb, hb));
    EXPECT_TRUE(after.ReadRearOnlyBackTexture(pb, wb, hb));
    C3DHouseModelInfo ha1, hb1;
    // The return values are compared as well as the contents, so both files must agree on whether
    // there is a house model.
    EXPECT_EQ(before.ReadHouseModel(ha1), after.ReadHouseModel(hb1));
    EXPECT_EQ(ha1, hb1);
    std::vector<std::uint8_t> ga(C3DProjectFile::kTerrainPointsSize), gb(C3DProjectFile::kTerrainPointsSize);
    ASSERT_TRUE(before.ReadTerrainPoints(ga.data()));
    ASSERT_TRUE(after.ReadTerrainPoints(gb.data()));
    // The whole blocks are compared: the count, the points in use and the zeros behind them.
    EXPECT_EQ(ga, gb);
}

// A 3D project's own scene text with the picture sections given (heading,
// file, width, height) and no objects.
struct PictureSection {
    // The heading is the section's name in the scene text, and file is the name of the entry in
    // the archive.
    std::string heading, file;
    // The size in units of the scene. It is independent of the picture's own size in pixels.
    int width = 0, height = 0;
};

std::string SceneText(const std::vector<PictureSection>& sections)
{
    // Builds the text in the form the editor reads: a first blank line, then one block per picture
    // section, ended by a line with a space. The object section at the end has a count of 0, so
    // the scene contains nothing but the ground, the planes and the terrain.
    std::string text = " \r\n";
    for (const PictureSection& s : sections)
        text += "[ " + s.heading + " ]\r\nPath = \"" + s.file + "\"\r\nWidth = " + std::to_string(s.width)
            + "\r\nHeight = " + std::to_string(s.height) + "\r\n \r\n";
    return text + "[ ObjectTexture ]\r\nObjectCount = 0\r\n \r\n";
}

// Gives the bytes as a string, because the entries of a project are passed as pairs of strings.
std::string PngOf(const PfImage& image)
{
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(PfEncodePng(image, bytes));
    return std::string(bytes.begin(), bytes.end());
}

// The five colours differ from one another by more than 24 in at least one channel. ExpectColour
// allows 12 either way, so a pixel cannot pass for two of them.
constexpr PfRgba kRed = PfRgba::Opaque(220, 30, 30);
constexpr PfRgba kBlue = PfRgba::Opaque(30, 30, 220);
constexpr PfRgba kYellow = PfRgba::Opaque(230, 230, 30);
constexpr PfRgba kWhite = PfRgba::Opaque(255, 255, 255);
constexpr PfRgba kBackColour = PfRgba::Opaque(200, 120, 40);

// Four quadrants: top-left, top-right, bottom-left, bottom-right.
PfImage Quadrants(int width, int height, PfRgba tl, PfRgba tr, PfRgba bl, PfRgba br)
{
    // The halves are integer halves. A picture of 40 x 30 changes colour at column 20 and row 15;
    // with an odd size the right and the lower parts are one pixel larger.
    PfImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixel(x, y, y < height / 2 ? (x < width / 2 ? tl : tr) : (x < width / 2 ? bl : br));
    return image;
}

// Adds projects with a coloured ground and back picture, and a camera that can be placed freely. A
// test can then look straight at a surface and compare the colour at a known point.
class SceneViews : public SceneWork {
protected:
    // A ground of 400 x 300 in four colours and a back picture of 400 x 250,
    // with the side sections given after them.
    std::string Garden(const std::string& name, const std::vector<PictureSection>& sides,
        std::vector<std::pair<std::string, std::string>> files = {})
    {
        // The scene sizes are ten times the pixel sizes, 400 x 300 from 40 x 30 and 400 x 250 from
        // 40 x 25, so a mix-up of the two would show in the geometry. The side sections follow in
        // the order given.
        std::vector<PictureSection> sections = {{"BottomTexture", "Garden_Bottom.png", 400, 300},
            {"BackTexture", "Garden_Back.png", 400, 250}};
        sections.insert(sections.end(), sides.begin(), sides.end());
        files.emplace_back("Garden.vew", SceneText(sections));
        files.emplace_back("Garden_Bottom.png", PngOf(Quadrants(40, 30, kRed, kBlue, kYellow, kWhite)));
        files.emplace_back("Garden_Back.png", PngOf(PfImage(40, 25, kBackColour)));
        // A side whose file the caller did not supply gets a small green picture. The check by
        // name avoids a second entry of the same name in the archive.
        for (const PictureSection& side : sides)
            if (std::none_of(files.begin(), files.end(), [&](const auto& f) { return f.first == side.file; }))
                files.emplace_back(side.file, Png(4, 3));
        return Project(name, files);
    }

    // Puts the camera at eye, looking along the orientation given (the
    // camera looks down its own -z); the rig stays where it is.
    static void PlaceCamera(C3DRenderer* renderer, const Ogre::Vector3& eye, const Ogre::Quaternion& orientation)
    {
        Ogre::Camera* camera = renderer->GetCamera();
        // The camera has to leave its rig first, as the engine refuses to attach an object that
        // already has a parent. From then on moves of the rig no longer reach it. Each call makes
        // a new unnamed node, so calls can be repeated.
        camera->detachFromParent();
        Ogre::SceneNode* node = renderer->GetSceneManager()->getRootSceneNode()->createChildSceneNode(eye, orientation);
        node->attachObject(camera);
    }

    // The colour the window shows at a world point.
    std::array<int, 3> ColourAt(C3DRenderer* renderer, const std::vector<std::uint8_t>& pixels, int w, int h,
        const Ogre::Vector3& world)
    {
        // Both start at 0 and are clamped after the check. A point outside the window is thus
        // reported as a failure, and the index into the pixels still stays inside the array.
        int x = 0, y = 0;
        EXPECT_TRUE(ToWindow(renderer, world, w, h, x, y)) << world;
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        const std::uint8_t* p = &pixels[static_cast<size_t>((y * w + x) * 4)];
        return {p[0], p[1], p[2]};
    }

    void Keep(C3DRenderer* renderer, const std::string& name)
    {
        // Does nothing unless the variable is set. It is called after Shot, so the window already
        // holds the frame that the test examines.
        if (const char* keep = std::getenv("SOLIDOR_SCREENSHOTS"))
            renderer->GetRenderWindow()->writeContentsToFile(std::string(keep) + "/" + name);
    }
};

void ExpectColour(const std::array<int, 3>& actual, PfRgba expected, const char* what)
{
    // The tolerance covers texture filtering and the rounding of colours on the way through the
    // graphics driver.
    EXPECT_NEAR(actual[0], expected.r, 12) << what;
    EXPECT_NEAR(actual[1], expected.g, 12) << what;
    EXPECT_NEAR(actual[2], expected.b, 12) << what;
}

// The box around an entity's vertices where its node puts them (the
// engine's own bounds are padded).
Ogre::AxisAlignedBox VertexBox(Ogre::Entity* entity)
{
    // The box starts out empty, and the first merge sets it. The entity must be attached to a
    // scene node, since that node's full transform places the vertices in the world.
    Ogre::AxisAlignedBox box;
    const Ogre::MeshPtr& mesh = entity->getMesh();
    const Ogre::Affine3 transform = entity->getParentSceneNode()->_getFullTransform();
    for (unsigned i = 0; i < mesh->getNumSubMeshes(); ++i) {
        const Ogre::SubMesh* sub = mesh->getSubMesh(i);
        // A part of a mesh either has vertices of its own or uses those shared by the whole mesh;
        // looking at one kind alone would miss the other.
        const Ogre::VertexData* data = sub->useSharedVertices ? mesh->sharedVertexData : sub->vertexData;
        const Ogre::VertexElement* position = data->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
        Ogre::HardwareVertexBufferSharedPtr buffer = data->vertexBufferBinding->getBuffer(position->getSource());
        // Locked for reading only, and unlocked after the loop. The buffer must not stay locked
        // when the next frame is drawn or when another part shares it.
        const auto* bytes = static_cast<const unsigned char*>(buffer->lock(Ogre::HardwareBuffer::HBL_READ_ONLY));
        for (size_t v = 0; v < data->vertexCount; ++v) {
            float* xyz = nullptr;
            // The position need not be at the start of a vertex, so the element works out the
            // pointer. Its function takes a pointer to changeable data, hence the cast, but
            // nothing is written.
            position->baseVertexPointerToElement(const_cast<unsigned char*>(bytes + (data->vertexStart + v) * buffer->getVertexSize()), &xyz);
            box.merge(transform * Ogre::Vector3(xyz[0], xyz[1], xyz[2]));
        }
        buffer->unlock();
    }
    return box;
}

bool Grass(const std::array<int, 3>& c)
{
    // Green must lead both other channels by more than 20. White (255, 255, 255) fails, and so
    // does yellow (230, 230, 30), whose green does not exceed its red. The ground's four colours
    // can therefore not pass as terrain.
    return c[1] > c[0] + 20 && c[1] > c[2] + 20;
}

// A frustum's near corners as the x and z ranges they span.
void ExpectSpan(const Ogre::Frustum& frustum, float x0, float x1, float z0, float z1)
{
    // The engine lists the eight corners with the four of the near plane first. For a projector
    // that looks straight down, these four mark the area it covers. Taking the smallest and
    // largest values makes the order of the corners and the turn about the vertical irrelevant.
    const Ogre::Vector3* corners = frustum.getWorldSpaceCorners();
    float minX = corners[0].x, maxX = corners[0].x, minZ = corners[0].z, maxZ = corners[0].z;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, corners[i].x);
        maxX = std::max(maxX, corners[i].x);
        minZ = std::min(minZ, corners[i].z);
        maxZ = std::max(maxZ, corners[i].z);
    }
    EXPECT_NEAR(minX, x0, 1e-2);
    EXPECT_NEAR(maxX, x1, 1e-2);
    EXPECT_NEAR(minZ, z0, 1e-2);
    EXPECT_NEAR(maxZ, z1, 1e-2);
}

TEST_F(SceneViews, EachDecalsProjectorStandsAndTurnsAsItsSideAsks)
{
    // The counter belongs to the class and not to one scene, so the test compares with its value
    // at the start.
    const int before = C3DScene::LiveDecalProjectors();
    CLumoraSolidorView* view = Open(Garden("decals", {{"LeftBottomTexture", "Hill_LeftBottom.png", 4, 120},
        {"LeftBackTexture", "Hill_LeftBack.png", 4, 3}, {"RightBottomTexture", "Hill_RightBottom.png", 4, 160},
        {"RightBackTexture", "Hill_RightBack.png", 4, 3}, {"RearBottomTexture", "Hill_RearBottom.png", 4, 200},
        {"RearBackTexture", "Hill_RearBack.png", 4, 3}}));
    ASSERT_NE(view, nullptr);
    C3DRenderer* renderer = view->GetRenderer();
    ASSERT_TRUE(renderer->BuildSucceeded());
    Ogre::SceneManager* manager = renderer->GetSceneManager();
    C3DScene* scene = renderer->GetScene();
    const std::string s = manager->getName();
    ASSERT_FLOAT_EQ(scene->backWidth, 400);

    // Node, place, the picture's width direction and its top's direction:
    // ground 400 x 300; the side views 400 wide and 120, 160 and 200 deep.
    struct Row {
        const char* node;
        const char* texture;
        Ogre::Vector3 at, across, top;
        float width, depth;
    };
    // Each centre follows from half the picture's depth and an overlap of 2. The left view is 120
    // deep, so its centre is at x = 2 - 60 = -58 and it covers -118 to 2. The right one is centred
    // at 80 + 400 - 2 = 478 and covers 398 to 558. The rear one lies behind the side views, which
    // are 400 long: 2 - 100 - 400 = -498.
    const Row rows[] = {
        {"DecalProjectorNode", "_bottomTexture", {200, 200, 148}, {1, 0, 0}, {0, 0, -1}, 400, 300},
        {"back_DecalProjectorNode", "_rear_bottomTexture", {200, 200, 2 - 100 - 400}, {-1, 0, 0}, {0, 0, 1}, 400, 200},
        {"left_DecalProjectorNode", "_left_bottomTexture", {2 - 60, 200, -200}, {0, 0, 1}, {1, 0, 0}, 400, 120},
        {"right_DecalProjectorNode", "_right_bottomTexture", {80 + 400 - 2, 200, -200}, {0, 0, -1}, {-1, 0, 0}, 400, 160},
    };
    ASSERT_EQ(scene->DecalProjectors().size(), std::size(rows));
    EXPECT_EQ(C3DScene::LiveDecalProjectors(), before + 4);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.node);
        ASSERT_TRUE(manager->hasSceneNode(row.node));
        Ogre::SceneNode* node = manager->getSceneNode(row.node);
        EXPECT_EQ(node->getParentSceneNode(), manager->getRootSceneNode());
        ExpectNear(node->_getDerivedPosition(), row.at);
        const Ogre::Quaternion q = node->_getDerivedOrientation();
        // A frustum looks along its own -z, so this first line says that it looks straight down.
        // The next two say where the picture's right side and its top point, which tells a correct
        // turn from a mirrored one or one that is off by 90 degrees.
        ExpectNear(q * Ogre::Vector3::NEGATIVE_UNIT_Z, Ogre::Vector3::NEGATIVE_UNIT_Y);
        ExpectNear(q * Ogre::Vector3::UNIT_X, row.across);
        ExpectNear(q * Ogre::Vector3::UNIT_Y, row.top);
        ASSERT_EQ(node->numAttachedObjects(), 1u);
        auto* projector = dynamic_cast<Ogre::Frustum*>(node->getAttachedObject(0));
        ASSERT_NE(projector, nullptr);
        EXPECT_EQ(projector->getProjectionType(), Ogre::PT_ORTHOGRAPHIC);
        EXPECT_FLOAT_EQ(projector->getNearClipDistance(), 5);
        EXPECT_EQ(projector->getQueryFlags(), 1u);
        // Each side section gives a width of 4 in the text, but the projector is 400 wide: the
        // width comes from the back picture, and only the depth comes from the section.
        EXPECT_FLOAT_EQ(projector->getOrthoWindowWidth(), row.width);
        EXPECT_FLOAT_EQ(projector->getOrthoWindowHeight(), row.depth);
        EXPECT_TRUE(Ogre::TextureManager::getSingleton().resourceExists(s + row.texture, renderer->ResourceGroupName()));
    }
    // The ground picture covers x 0 to 400 and z -2 to 298.
    ExpectSpan(*dynamic_cast<Ogre::Frustum*>(manager->getSceneNode("DecalProjectorNode")->getAttachedObject(0)), 0, 400,
        -2, 298);

    // One pass per picture after the terrain's own, in the order made.
    Ogre::MaterialPtr terrain = Ogre::MaterialManager::getSingleton().getByName(scene->TerrainMaterialName(),
        renderer->ResourceGroupName());
    ASSERT_TRUE(terrain);
    Ogre::Technique* technique = terrain->getTechnique(0);
    // Pass 0 is the terrain's own, so picture i is found in pass i + 1. The rear view comes before
    // the left and the right one, unlike the order of the sections in the project.
    ASSERT_EQ(technique->getNumPasses(), 1u + std::size(rows));
    const char* order[] = {"_bottomTexture", "_rear_bottomTexture", "_left_bottomTexture", "_right_bottomTexture"};
    for (size_t i = 0; i < std::size(order); ++i) {
        SCOPED_TRACE(order[i]);
        Ogre::Pass* pass = technique->getPass(static_cast<unsigned short>(i + 1));
        // Only texels with full alpha are drawn, so anything transparent leaves the terrain's own
        // pass visible.
        EXPECT_EQ(pass->getAlphaRejectFunction(), Ogre::CMPF_EQUAL);
        EXPECT_EQ(pass->getAlphaRejectValue(), 255);
        EXPECT_FALSE(pass->isAlphaToCoverageEnabled());
        EXPECT_EQ(pass->getSourceBlendFactor(), Ogre::SBF_SOURCE_ALPHA);
        EXPECT_EQ(pass->getDestBlendFactor(), Ogre::SBF_ONE_MINUS_SOURCE_ALPHA);
        ASSERT_GE(pass->getNumTextureUnitStates(), 1u);
        Ogre::TextureUnitState* unit = pass->getTextureUnitState(0);
        EXPECT_EQ(unit->getName(), "bottom_map");
        EXPECT_EQ(unit->getTextureName(), s + order[i]);
        EXPECT_EQ(unit->getTextureCoordSet(), 0u);
        // Outside the projector's area clamping repeats the outermost texel. That texel belongs to
        // the border of one pixel checked below, and not to the picture, whose edge would
        // otherwise be drawn on across the terrain in streaks.
        EXPECT_EQ(unit->getTextureAddressingMode().u, Ogre::TAM_CLAMP);
        EXPECT_EQ(unit->getTextureAddressingMode().v, Ogre::TAM_CLAMP);
        EXPECT_EQ(unit->getTextureFiltering(Ogre::FT_MIN), Ogre::FO_POINT);
        EXPECT_EQ(unit->getTextureFiltering(Ogre::FT_MAG), Ogre::FO_LINEAR);
        EXPECT_EQ(unit->getTextureFiltering(Ogre::FT_MIP), Ogre::FO_NONE);
        bool projective = false;
        // The unit must take its coordinates from the projector at the matching node. The pointers
        // are compared, so a unit tied to another side's projector does not pass.
        for (const auto& effect : unit->getEffects())
            projective = projective || (effect.second.type == Ogre::TextureUnitState::ET_PROJECTIVE_TEXTURE
                && effect.second.frustum == manager->getSceneNode(i == 0 ? "DecalProjectorNode"
                        : i == 1 ? "back_DecalProjectorNode" : i == 2 ? "left_DecalProjectorNode" : "right_DecalProjectorNode")
                        ->getAttachedObject(0));
        EXPECT_TRUE(projective);
    }
    // The texture holds the picture inside a border of one pixel.
    Ogre::TexturePtr ground = Ogre::TextureManager::getSingleton().getByName(s + "_bottomTexture", renderer->ResourceGroupName());
    // The picture has 40 x 30 pixels, and one more on each side makes 42 x 32.
    EXPECT_EQ(ground->getWidth(), 42u);
    EXPECT_EQ(ground->getHeight(), 32u);

    // The renderer's teardown frees every projector the scene made.
    app->GetDocManager()->CloseDocument(view->GetDocument(), true);
    Pump();
    EXPECT_EQ(C3DScene::LiveDecalProjectors(), before);
}

TEST_F(SceneViews, ABackOnlyViewProjectsItsGroundJustBehindTheBack)
{
    CLumoraSolidorView* view = Open(Garden("backonly", {{"RearOnlyBottomTexture", "Hill_RearOnlyBottom.png", 4, 200},
        {"RearOnlyBackTexture", "Hill_RearOnlyBack.png", 4, 3}}));
    ASSERT_NE(view, nullptr);
    Ogre::SceneManager* manager = view->GetRenderer()->GetSceneManager();
    ASSERT_TRUE(manager->hasSceneNode("back_DecalProjectorNode"));
    Ogre::SceneNode* node = manager->getSceneNode("back_DecalProjectorNode");
    // The section's depth is 200, so the centre lies 100 behind the back plane less an overlap of
    // 1, at z = -99. The picture covers z from -199 to 1. With no side views there are no 400
    // units to skip, as there are for the normal rear view.
    ExpectNear(node->_getDerivedPosition(), Ogre::Vector3(200, 200, 1 - 100));
    ExpectNear(node->_getDerivedOrientation() * Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_Z);
    EXPECT_FALSE(manager->hasSceneNode("left_DecalProjectorNode"));
    // The plane stands one unit behind the back plane, facing away from the scene.
    ASSERT_TRUE(manager->hasEntity(manager->getName() + "_import_back_only_texture_entity"));
    const Ogre::AxisAlignedBox box = VertexBox(manager->getEntity(manager->getName() + "_import_back_only_texture_entity"));
    // The plane is flat, so both corners have the same z. Its size of 400 x 250 is that of the
    // back picture and not the 4 x 3 in its own section.
    ExpectNear(box.getMinimum(), Ogre::Vector3(0, 0, -1));
    ExpectNear(box.getMaximum(), Ogre::Vector3(400, 250, -1));
    EXPECT_EQ(view->GetRenderer()->GetScene()->DecalProjectors().size(), 2u);
}

TEST_F(SceneViews, BackdropPlanesStandAtTheEdgesOfTheScene)
{
    // Back 1000 wide and 500 high; the rear view's picture is all key colour.
    const std::string name = "planes";
    // The back is 1000 wide and the ground only 400. The expected places below are multiples of
    // 1000, so a plane placed by the ground's width would be found out.
    std::vector<PictureSection> sections = {{"BottomTexture", "Garden_Bottom.png", 400, 300},
        {"BackTexture", "Garden_Back.png", 1000, 500}, {"LeftBottomTexture", "L_Bottom.png", 4, 100},
        {"LeftBackTexture", "L_Back.png", 4, 3}, {"RearBottomTexture", "R_Bottom.png", 4, 100},
        {"RearBackTexture", "R_Back.png", 4, 3}};
    CLumoraSolidorView* view = Open(Project(name, {{"Garden.vew", SceneText(sections)}, {"Garden_Bottom.png", Png(8, 6)},
        {"Garden_Back.png", Png(10, 5)}, {"L_Bottom.png", Png(4, 3)}, {"L_Back.png", Png(4, 3)},
        {"R_Bottom.png", Png(4, 3)}, {"R_Back.png", PngOf(PfImage(6, 4, PfRgba::Opaque(2, 1, 0)))}}));
    ASSERT_NE(view, nullptr);
    C3DRenderer* renderer = view->GetRenderer();
    Ogre::SceneManager* manager = renderer->GetSceneManager();
    C3DScene* scene = renderer->GetScene();
    const std::string s = manager->getName();
    const std::string group = renderer->ResourceGroupName();
    ASSERT_FLOAT_EQ(scene->backWidth, 1000);
    ASSERT_FLOAT_EQ(scene->backHeight, 500);

    struct Row {
        const char* entity;
        const char* node;
        const char* material;
        const char* texture;
        const char* mesh;
        Ogre::Vector3 min, max, facing;
    };
    // One coordinate is equal in min and max, since each plane is flat: the left one stands at x =
    // 0 and runs back to z = -1000, and the rear one stands at z = -1000. The last vector is the
    // side on which the picture is seen; for the left and the rear plane it points away from the
    // middle of the scene.
    const Row rows[] = {
        {"_back_texture_entity", "back_texture_node", "_back_texture", "_backTexture", "_back_mesh", {0, 0, 0},
            {1000, 500, 0}, {0, 0, 1}},
        {"_left_texture_entity", "left_texture_node", "_left_back_texture", "_leftTexture", "_left_mesh", {0, 0, -1000},
            {0, 500, 0}, {-1, 0, 0}},
        {"_import_back_texture_entity", "import_back_texture_node", "_import_back_back_texture", "_import_back_Texture",
            "_import_back_mesh", {0, 0, -1000}, {1000, 500, -1000}, {0, 0, -1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entity);
        ASSERT_TRUE(manager->hasEntity(s + row.entity));
        Ogre::Entity* entity = manager->getEntity(s + row.entity);
        ASSERT_TRUE(manager->hasSceneNode(s + row.node));
        EXPECT_EQ(entity->getParentSceneNode(), manager->getSceneNode(s + row.node));
        const Ogre::AxisAlignedBox box = VertexBox(entity);
        ExpectNear(box.getMinimum(), row.min);
        ExpectNear(box.getMaximum(), row.max);
        ExpectNear(entity->getParentSceneNode()->_getDerivedOrientation() * Ogre::Vector3::UNIT_Z, row.facing);
        EXPECT_EQ(entity->getQueryFlags(), 1u);
        EXPECT_FALSE(entity->getCastShadows());
        EXPECT_EQ(entity->getMesh()->getName(), s + row.mesh);
        // The group matters for the end of the test, since the teardown clears the view's group. A
        // mesh in another group would stay behind and block its name.
        EXPECT_EQ(entity->getMesh()->getGroup(), group);
        EXPECT_EQ(entity->getSubEntity(0)->getMaterialName(), s + row.material);
        Ogre::MaterialPtr material = entity->getSubEntity(0)->getMaterial();
        EXPECT_EQ(material->getGroup(), group);
        EXPECT_EQ(material->getTechnique(0)->getPass(0)->getTextureUnitState("back_map")->getTextureName(), s + row.texture);
        EXPECT_TRUE(Ogre::TextureManager::getSingleton().resourceExists(s + row.texture, group));
    }
    // The all-key picture still made its plane, wholly transparent.
    Ogre::TexturePtr clear = Ogre::TextureManager::getSingleton().getByName(s + "_import_back_Texture", group);
    ASSERT_TRUE(clear);
    // Filled with 0xEE beforehand, so a copy that wrote nothing would leave an alpha of 238 and
    // fail. Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4.
    std::vector<std::uint8_t> pixels(6 * 4 * 4, 0xEE);
    clear->getBuffer()->blitToMemory(Ogre::PixelBox(6, 4, 1, Ogre::PF_BYTE_RGBA, pixels.data()));
    for (size_t i = 3; i < pixels.size(); i += 4)
        ASSERT_EQ(pixels[i], 0) << i;
    // No right view here: the right plane, made now with a width of 600,
    // stands at x = backWidth all the same.
    const std::string right = PictureFile("right.png", 4, 3, kBlue);
    // The plane reaches back by its own width of 600, but its x comes from the back picture's
    // width of 1000.
    scene->CreateRightPlane(500, 600, 50, right);
    ASSERT_TRUE(manager->hasEntity(s + "_right_texture_entity"));
    const Ogre::AxisAlignedBox box = VertexBox(manager->getEntity(s + "_right_texture_entity"));
    ExpectNear(box.getMinimum(), Ogre::Vector3(1000, 0, -600));
    ExpectNear(box.getMaximum(), Ogre::Vector3(1000, 500, 0));
    ExpectNear(manager->getSceneNode(s + "right_texture_node")->_getDerivedOrientation() * Ogre::Vector3::UNIT_Z,
        Ogre::Vector3::UNIT_X);

    // The teardown releases the planes' textures, meshes and material clones.
    app->GetDocManager()->CloseDocument(view->GetDocument(), true);
    Pump();
    EXPECT_EQ(ResourcesOfGroup(group), 0u);
    for (const Row& row : rows) {
        // The search goes over all groups here, so a resource that had moved to another group
        // would be found as well.
        EXPECT_FALSE(Ogre::MaterialManager::getSingleton().resourceExists(s + row.material, Ogre::RGN_AUTODETECT)) << row.material;
        EXPECT_FALSE(Ogre::MeshManager::getSingleton().resourceExists(s + row.mesh, Ogre::RGN_AUTODETECT)) << row.mesh;
        EXPECT_FALSE(Ogre::TextureManager::getSingleton().resourceExists(s + row.texture, Ogre::RGN_AUTODETECT)) << row.texture;
    }
}

TEST_F(SceneViews, TheGroundPictureLiesOnTheTerrainAndTheBackdropHidesAndShows)
{
    // The setting must be in place before Open, as the ground texture is made during the build.
    // With 0 the white quadrant stays white.
    app->m_cached.transparentGroundBitmap = 0;
    CLumoraSolidorView* view = Open(Garden("picture", {}));
    ASSERT_NE(view, nullptr);
    C3DRenderer* renderer = view->GetRenderer();
    C3DScene* scene = renderer->GetScene();
    // The terrain is raised over the bottom-left quadrant: the picture follows it.
    for (auto& row : scene->terrainPoints)
        for (Ogre::Vector3& p : row)
            p.y = 0;
    const Ogre::Vector3 raised(100, 0, 225);
    // The grid point nearest the quadrant's middle, in the terrain node's frame.
    const Ogre::Vector3 local = raised - scene->TerrainNode()->_getDerivedPosition();
    size_t ri = 0, ci = 0;
    float best = 1e30f;
    for (size_t r = 0; r < static_cast<size_t>(scene->gridSize); ++r)
        for (size_t c = 0; c < static_cast<size_t>(scene->gridSize); ++c)
            if (const float d = scene->terrainPoints[r][c].squaredDistance(local); d < best) {
                best = d;
                ri = r;
                ci = c;
            }
    // A single point is raised by 60 above a flat terrain, and the surface is built anew because
    // changing the array alone does not change what is drawn.
    scene->terrainPoints[ri][ci].y = 60;
    scene->RebuildTerrainSurface();
    // Includes the height of 60. Seen from above and from the side, a raised point appears at
    // another pixel than the ground below it, so the projection needs its real position.
    const Ogre::Vector3 peak = scene->terrainPoints[ri][ci] + scene->TerrainNode()->_getDerivedPosition();

    // Straight down from above the ground's middle, the back at the top.
    PlaceCamera(renderer, Ogre::Vector3(200, 900, 150), Ogre::Quaternion(Ogre::Degree(-90), Ogre::Vector3::UNIT_X));
    int w = 0, h = 0;
    std::vector<std::uint8_t> shot = Shot(renderer, w, h);
    Keep(renderer, "decal-ground.png");
    ExpectColour(ColourAt(renderer, shot, w, h, {100, 0, 75}), kRed, "top left");
    ExpectColour(ColourAt(renderer, shot, w, h, {300, 0, 75}), kBlue, "top right");
    ExpectColour(ColourAt(renderer, shot, w, h, {300, 0, 225}), kWhite, "bottom right, white kept");
    // On the raised point the picture is where the terrain is.
    ExpectColour(ColourAt(renderer, shot, w, h, peak), kYellow, "bottom left, raised");
    // Beyond every edge only the terrain's own texture: no streaks.
    // (The back plane stands along the top edge.)
    for (const Ogre::Vector3& outside : {Ogre::Vector3(200, 0, 320), Ogre::Vector3(-30, 0, -10),
             Ogre::Vector3(-30, 0, 150), Ogre::Vector3(430, 0, 150), Ogre::Vector3(-30, 0, 320),
             Ogre::Vector3(430, 0, 320)})
        EXPECT_TRUE(Grass(ColourAt(renderer, shot, w, h, outside))) << outside;

    // Facing the back plane: its picture at (200, 125, 0).
    PlaceCamera(renderer, Ogre::Vector3(200, 125, 900), Ogre::Quaternion::IDENTITY);
    shot = Shot(renderer, w, h);
    Keep(renderer, "decal-back.png");
    ExpectColour(ColourAt(renderer, shot, w, h, {200, 125, 0}), kBackColour, "back plane");
    // Something hangs below the back plane: it hides with it.
    Ogre::SceneManager* manager = renderer->GetSceneManager();
    Ogre::SceneNode* back = manager->getSceneNode(manager->getName() + "back_texture_node");
    Ogre::Entity* child = manager->createEntity("below_back", "sphere.mesh");
    // Attached to a child node and not to the plane's own node, so the test shows that hiding
    // reaches further down the tree.
    back->createChildSceneNode(Ogre::Vector3(0, 0, -600))->attachObject(child);
    CLumoraSolidorDoc* document = view->GetDocument();
    ASSERT_TRUE(view->SceneFacts().hasBackTextureNode);
    // The menu row and the tool bar button run through the main window.
    CMainFrame* frame = app->GetMainFrame();
    ASSERT_EQ(app->GetActiveView(), view);
    ASSERT_TRUE(frame->IsCommandEnabled(kIdProjectBackground));
    ui.boxes.clear();
    // The command switches between the two states: this call hides the backdrop, and the same
    // command shows it again at the end.
    frame->RunCommand(kIdProjectBackground);
    EXPECT_TRUE(ui.boxes.empty()) << "no \"not built\" message";
    EXPECT_EQ(document->m_flags.backgroundShown, 0);
    EXPECT_FALSE(manager->getEntity(manager->getName() + "_back_texture_entity")->isVisible());
    EXPECT_FALSE(child->isVisible());
    shot = Shot(renderer, w, h);
    const std::array<int, 3> hidden = ColourAt(renderer, shot, w, h, {200, 125, 0});
    // The differences of the three channels are added up. More than 60 is well beyond the
    // tolerance of 12 per channel, which adds up to at most 36.
    EXPECT_GT(std::abs(hidden[0] - kBackColour.r) + std::abs(hidden[1] - kBackColour.g) + std::abs(hidden[2] - kBackColour.b), 60)
        << hidden[0] << "," << hidden[1] << "," << hidden[2];
    EXPECT_GT(hidden[2], hidden[0]) << "the sky behind";
    frame->RunCommand(kIdProjectBackground);
    EXPECT_EQ(document->m_flags.backgroundShown, 1);
    EXPECT_TRUE(child->isVisible());
    shot = Shot(renderer, w, h);
    ExpectColour(ColourAt(renderer, shot, w, h, {200, 125, 0}), kBackColour, "back plane again");
}

TEST_F(SceneViews, TheGroundPictureTakesTheShadowsOfTheScene)
{
    ASSERT_EQ(app->m_cached.showShadows, 1);
    CLumoraSolidorView* view = Open(Garden("shadow", {}));
    ASSERT_NE(view, nullptr);
    C3DRenderer* renderer = view->GetRenderer();
    Ogre::SceneManager* manager = renderer->GetSceneManager();
    // A ball of radius 15 at 60 over the red quadrant; the sun shines along
    // (0, -0.8, -0.5), so its shadow's middle lies 37.5 units towards -z.
    Ogre::Entity* ball = manager->createEntity("shadow_ball", "sphere.mesh");
    ball->setCastShadows(true);
    // The ball hangs at a height of 60. Along the sun's direction z changes by 0.5 for each 0.8 of
    // height, which is 60 x 0.5 / 0.8 = 37.5, so the middle of the shadow is at z = 62.5.
    Ogre::SceneNode* node = manager->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(100, 60, 100));
    // The resources' sphere is the handles' sphere: scaled to a radius of 15.
    const float radius = ball->getMesh()->getBoundingSphereRadius();
    ASSERT_GT(radius, 0);
    // Dividing by the mesh's own radius gives the ball a radius of 15, whatever size the mesh file
    // has.
    node->setScale(Ogre::Vector3(15 / radius));
    node->attachObject(ball);
    PlaceCamera(renderer, Ogre::Vector3(200, 900, 150), Ogre::Quaternion(Ogre::Degree(-90), Ogre::Vector3::UNIT_X));
    int w = 0, h = 0;
    const std::vector<std::uint8_t> shot = Shot(renderer, w, h);
    Keep(renderer, "decal-shadow.png");
    // The point at z = 60 is inside the shadow. Seen from the camera the ball itself covers the
    // ground around (93, 96), so it does not hide this point. The lit sample is 60 units to the
    // side, well away from both.
    const std::array<int, 3> shadowed = ColourAt(renderer, shot, w, h, {100, 0, 60});
    const std::array<int, 3> lit = ColourAt(renderer, shot, w, h, {160, 0, 40});
    ExpectColour(lit, kRed, "the red quadrant in the light");
    // In whole numbers: with a red of 220 in the light the shadow must stay below 220 x 8 / 10 =
    // 176. The next check makes sure that it is the darkened picture and not some neutral grey.
    EXPECT_LT(shadowed[0], lit[0] * 8 / 10) << "the shadow darkens the picture: " << shadowed[0] << "," << shadowed[1]
                                            << "," << shadowed[2];
    EXPECT_GT(shadowed[0], shadowed[2] + 20) << "still the red picture below";
}

TEST_F(SceneViews, WithTransparentGroundBitmapsTheWhiteOfTheGroundShowsTheTerrain)
{
    app->m_cached.transparentGroundBitmap = 1;
    CLumoraSolidorView* view = Open(Garden("white", {}));
    // Put back right after the build has used it and before the first ASSERT. An ASSERT that fails
    // leaves the test, and the shared setting would otherwise remain for the tests that follow.
    app->m_cached.transparentGroundBitmap = 0;
    ASSERT_NE(view, nullptr);
    C3DRenderer* renderer = view->GetRenderer();
    PlaceCamera(renderer, Ogre::Vector3(200, 900, 150), Ogre::Quaternion(Ogre::Degree(-90), Ogre::Vector3::UNIT_X));
    int w = 0, h = 0;
    const std::vector<std::uint8_t> shot = Shot(renderer, w, h);
    Keep(renderer, "decal-white-key.png");
    ExpectColour(ColourAt(renderer, shot, w, h, {100, 0, 75}), kRed, "top left");
    EXPECT_TRUE(Grass(ColourAt(renderer, shot, w, h, {300, 0, 225}))) << "the white quadrant shows the grass";
}

TEST_F(SceneViews, PicturesThatCannotBeReadAddNothingAndSizesOutOfRangeShowNoGround)
{
    const fs::path fifo = folder.Path() / "pipe.png";
    // Opening a pipe without a writer for reading blocks, so a reader that does not look at the
    // kind of file first would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::vector<PictureSection> sections = {{"BottomTexture", "Garden_Bottom.png", 400, 300},
        {"BackTexture", "Garden_Back.png", 400, 250}, {"LeftBottomTexture", "empty.png", 4, 100},
        {"LeftBackTexture", "text.png", 4, 3}, {"RightBottomTexture", "tiny.png", 4, 100},
        {"RightBackTexture", "missing.png", 4, 3}};
    // The ground is 1 x 1; the back is a 30,000 x 30,000 header.
    std::string huge = PngOf(PfImage(1, 1, kRed));
    // In a PNG the width is at bytes 16 to 19 and the height at 20 to 23, highest byte first. For
    // 30,000, which is 0x7530, the loop writes 0, 0, 0x75, 0x30. The file then claims a huge size
    // with hardly any data behind it.
    for (int i = 0; i < 4; ++i) {
        huge[16 + static_cast<size_t>(i)] = static_cast<char>((30000 >> (24 - 8 * i)) & 0xFF);
        huge[20 + static_cast<size_t>(i)] = static_cast<char>((30000 >> (24 - 8 * i)) & 0xFF);
    }
    CLumoraSolidorView* view = Open(Project("bad", {{"Garden.vew", SceneText(sections)},
        {"Garden_Bottom.png", PngOf(PfImage(1, 1, kRed))}, {"Garden_Back.png", huge}, {"empty.png", ""},
        {"text.png", "not a picture"}, {"tiny.png", PngOf(PfImage(1, 1, kBlue))}}));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->GetRenderer()->BuildSucceeded());
    Ogre::SceneManager* manager = view->GetRenderer()->GetSceneManager();
    const std::string s = manager->getName();
    // A 1 x 1 picture is a picture: its decals stand; the others made nothing.
    EXPECT_TRUE(manager->hasSceneNode("DecalProjectorNode"));
    EXPECT_TRUE(manager->hasSceneNode("right_DecalProjectorNode"));
    // Each missing item goes back to one file: the left decal to the empty file, the left plane to
    // the text file, the right plane to the missing one, and the back plane to the huge header.
    // The failures are independent, so the right decal stands although its plane does not.
    EXPECT_FALSE(manager->hasSceneNode("left_DecalProjectorNode"));
    EXPECT_FALSE(manager->hasSceneNode(s + "back_texture_node"));
    EXPECT_FALSE(manager->hasSceneNode(s + "left_texture_node"));
    EXPECT_FALSE(manager->hasSceneNode(s + "right_texture_node"));
    EXPECT_FALSE(view->SceneFacts().hasBackTextureNode) << "Project Background stays greyed";
    C3DScene* scene = view->GetRenderer()->GetScene();
    // A folder and a pipe as pictures: refused at once.
    fs::create_directories(folder.Path() / "folder.png");
    // These calls go to the scene directly, without the project reader in between, so the refusal
    // has to come from the scene's own loading of pictures.
    scene->CreateLeftPlane(250, 400, 0, (folder.Path() / "folder.png").string());
    scene->CreateRearPlane(250, 400, 0, fifo.string());
    scene->CreateLeftDecal(100, 400, fifo.string());
    EXPECT_FALSE(manager->hasSceneNode(s + "left_texture_node"));
    EXPECT_FALSE(manager->hasSceneNode(s + "import_back_texture_node"));
    EXPECT_FALSE(manager->hasSceneNode("left_DecalProjectorNode"));
    // Sizes of no use: nothing, not even a texture.
    for (const float bad : {0.0f, -400.0f, 2147483648.0f, std::nanf("")})
        scene->CreateBackOnlyDecal(bad, 400, (folder.Path() / "bad.parts" / "tiny.png").string());
    EXPECT_FALSE(Ogre::TextureManager::getSingleton().resourceExists(s + "_rear_bottomTexture", view->GetRenderer()->ResourceGroupName()));
    // The ground's and the right view's projectors, the same two as before the calls.
    EXPECT_EQ(scene->DecalProjectors().size(), 2u);

    // Ground sections of Width 0, Width -400 and Height 2^31: no ground
    // picture, the build goes on, the section is kept as read.
    for (const auto& [width, height] : {std::pair<int, long long>{0, 300}, {-400, 300}, {400, 2147483648LL}}) {
        const std::string text = ReplaceAll(ReplaceAll(SceneText({{"BottomTexture", "G.png", 1, 1}}), "Width = 1",
                                                "Width = " + std::to_string(width)),
            "Height = 1", "Height = " + std::to_string(height));
        CLumoraSolidorView* odd = Open(Project("odd" + std::to_string(width), {{"Odd.vew", text}, {"G.png", Png(8, 6)}}));
        ASSERT_NE(odd, nullptr) << width << "x" << height;
        ASSERT_TRUE(odd->GetRenderer()->BuildSucceeded());
        EXPECT_FALSE(odd->GetRenderer()->GetSceneManager()->hasSceneNode("DecalProjectorNode")) << width;
        // Zero in the third case too, where the width of 400 is fine by itself: one bad number
        // discards the size as a whole. The project file still holds the number from the text, so
        // a save does not have to invent one.
        EXPECT_FLOAT_EQ(odd->GetRenderer()->GetScene()->groundWidth, 0);
        EXPECT_EQ(odd->GetDocument()->ProjectFile().BottomWidth, width);
    }
}

TEST_F(SceneViews, ASavedProjectKeepsItsPicturesByteForByteAndReopensWithThem)
{
    // Pictures as a painter writes them: one JPEG, PNGs with and without alpha.
    std::vector<std::uint8_t> jpeg;
    ASSERT_TRUE(PfEncodeJpeg(Quadrants(40, 30, kRed, kBlue, kYellow, kWhite), jpeg, 80));
    PfImage soft(8, 6, PfRgba::Opaque(20, 160, 40));
    // One pixel that is half transparent. Writing the picture from a texture or without its alpha
    // channel would change the bytes.
    soft.SetPixel(0, 0, PfRgba{10, 20, 30, 128});
    // The widths of 5 to 9 pixels make the files differ from one another, so a side saved under
    // another side's name is noticed.
    const std::vector<std::pair<std::string, std::string>> pictures = {
        {"Hill_LeftBottom.png", PngOf(soft)}, {"Hill_LeftBack.png", Png(5, 3)},
        {"Hill_RightBottom.png", Png(6, 3)}, {"Hill_RightBack.png", Png(7, 3)},
        {"Hill_RearBottom.png", Png(8, 3)}, {"Hill_RearBack.png", Png(9, 3)}};
    std::vector<std::pair<std::string, std::string>> files = pictures;
    const std::string original = Garden("keep", {{"LeftBottomTexture", "Hill_LeftBottom.png", 4, 120},
        {"LeftBackTexture", "Hill_LeftBack.png", 4, 3}, {"RightBottomTexture", "Hill_RightBottom.png", 4, 160},
        {"RightBackTexture", "Hill_RightBack.png", 4, 3}, {"RearBottomTexture", "Hill_RearBottom.png", 4, 200},
        {"RearBackTexture", "Hill_RearBack.png", 4, 3}}, files);
    C3DProjectFile before;
    ASSERT_TRUE(before.Extract(original.c_str()));
    // The reference bytes come from the original archive, unpacked by an object of its own that
    // stays alive until the end of the test.
    const std::string ground = PfTestReadFile(fs::path(before.TempFolder()) / "Garden_Bottom.png");
    const std::string back = PfTestReadFile(fs::path(before.TempFolder()) / "Garden_Back.png");

    CLumoraSolidorView* view = Open(original);
    ASSERT_NE(view, nullptr);
    CLumoraSolidorDoc* document = view->GetDocument();
    const std::string saved = (folder.Path() / "kept.vd3").string();
    // Twice: no save grows a picture.
    ASSERT_TRUE(document->OnSaveDocument(wxString::FromUTF8(saved))) << document->ProjectFile().GetLastError();
    ASSERT_TRUE(document->OnSaveDocument(wxString::FromUTF8(saved))) << document->ProjectFile().GetLastError();

    C3DProjectFile after;
    ASSERT_TRUE(after.Extract(saved.c_str()));
    std::string path;
    int w = 0, h = 0;
    ASSERT_TRUE(after.ReadBottomTexture(path, w, h));
    // The sizes of the scene text have to survive too; the picture has 40 x 30 pixels, so they
    // cannot be worked out again from the file.
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(400, 300));
    EXPECT_EQ(PfTestReadFile(path), ground) << path;
    ASSERT_TRUE(after.ReadBackTexture(path, w, h));
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(400, 250));
    EXPECT_EQ(PfTestReadFile(path), back) << path;
    using Reader = bool (C3DProjectFile::*)(std::string&, int&, int&);
    // Pointers to the reading functions, in the same order as pictures above. The loop uses one
    // index for both, so a change in one list needs the same change in the other.
    const Reader sides[] = {&C3DProjectFile::ReadLeftBottomTexture, &C3DProjectFile::ReadLeftBackTexture,
        &C3DProjectFile::ReadRightBottomTexture, &C3DProjectFile::ReadRightBackTexture,
        &C3DProjectFile::ReadRearBottomTexture, &C3DProjectFile::ReadRearBackTexture};
    for (size_t i = 0; i < std::size(sides); ++i) {
        ASSERT_TRUE((after.*sides[i])(path, w, h)) << pictures[i].first;
        EXPECT_EQ(PfTestReadFile(path), pictures[i].second) << pictures[i].first << " as " << path;
    }
    // A picture whose texture a command changed is written from the texture.
    view->GetRenderer()->GetScene()->changedPictureTextures.push_back("_backTexture");
    const std::string changed = (folder.Path() / "changed.vd3").string();
    ASSERT_TRUE(document->OnSaveDocument(wxString::FromUTF8(changed))) << document->ProjectFile().GetLastError();
    C3DProjectFile third;
    ASSERT_TRUE(third.Extract(changed.c_str()));
    ASSERT_TRUE(third.ReadBackTexture(path, w, h));
    const std::string written = PfTestReadFile(path);
    PfImage decoded;
    // The bytes may differ from the original after a new encoding, so the picture is decoded and
    // compared by its size and by a pixel near its middle.
    ASSERT_EQ(PfDecodeImage(reinterpret_cast<const std::uint8_t*>(written.data()), written.size(), decoded), PfCodecStatus::Ok);
    EXPECT_EQ(decoded.Width(), 40);
    EXPECT_EQ(decoded.Height(), 25);
    const PfRgba middle = decoded.Pixel(20, 12);
    EXPECT_EQ(std::make_tuple(middle.r, middle.g, middle.b), std::make_tuple(kBackColour.r, kBackColour.g, kBackColour.b));
    ASSERT_TRUE(third.ReadBottomTexture(path, w, h));
    EXPECT_EQ(PfTestReadFile(path), ground) << "the others as they came";

    // Reopened, the decals and the backdrops stand again.
    CLumoraSolidorView* again = Open(saved);
    ASSERT_NE(again, nullptr);
    Ogre::SceneManager* manager = again->GetRenderer()->GetSceneManager();
    for (const char* node : {"DecalProjectorNode", "left_DecalProjectorNode", "right_DecalProjectorNode",
             "back_DecalProjectorNode"})
        EXPECT_TRUE(manager->hasSceneNode(node)) << node;
    for (const char* node : {"back_texture_node", "left_texture_node", "right_texture_node", "import_back_texture_node"})
        EXPECT_TRUE(manager->hasSceneNode(manager->getName() + node)) << node;
}

TEST_F(SceneWork, TheDocumentsCommandsReachTheScene)
{
    CLumoraSolidorView* view = Open(Ground("commands", 100, 100));
    ASSERT_NE(view, nullptr);
    C3DRenderer* renderer = view->GetRenderer();
    Ogre::SceneManager* manager = renderer->GetSceneManager();
    CLumoraSolidorDoc* document = view->GetDocument();
    CMainFrame* frame = app->GetMainFrame();
    // The sky keeps a new picture through hiding and showing.
    Ogre::MaterialPtr sky = Ogre::MaterialManager::getSingleton().getByName(manager->getName() + "_sky_box",
        renderer->ResourceGroupName());
    ASSERT_TRUE(sky);
    // Changed directly in the material, as a chosen sky picture would be. Hiding and showing must
    // switch the dome alone and not set the material up again with the default texture.
    sky->getTechnique(0)->getPass(0)->getTextureUnitState(0)->setTextureName("blank.png");
    frame->RunCommand(kIdSkyBackground);
    EXPECT_FALSE(manager->isSkyDomeEnabled());
    frame->RunCommand(kIdSkyBackground);
    EXPECT_TRUE(manager->isSkyDomeEnabled());
    EXPECT_EQ(sky->getTechnique(0)->getPass(0)->getTextureUnitState(0)->getTextureName(), "blank.png");
    // Terrain editing shows the handles; hiding the ground texture ends it.
    EXPECT_TRUE(frame->IsCommandEnabled(kIdTerrainEditing));
    frame->RunCommand(kIdTerrainEditing);
    Ogre::SceneNode* sphere = manager->getSceneNode("terrain_sphere_node_0_0");
    // Running a frame is not needed here: the visible flag is set by the command at once.
    EXPECT_TRUE(manager->getEntity("0_0_terrain_sphere_entity")->isVisible());
    // With the ground texture hidden the terrain is shown flat, so editing its heights makes no
    // sense. The command therefore ends the editing, hides the handles and greys the editing
    // command until the texture is shown again.
    frame->RunCommand(kIdGroundTexture);
    EXPECT_FALSE(document->m_flags.terrainEditing);
    EXPECT_FALSE(manager->getEntity("0_0_terrain_sphere_entity")->isVisible());
    EXPECT_FALSE(frame->IsCommandEnabled(kIdTerrainEditing));
    EXPECT_EQ(view->GetRenderer()->GetScene()->CurrentGroundTexture(), "blank.png");
    frame->RunCommand(kIdGroundTexture);
    EXPECT_TRUE(frame->IsCommandEnabled(kIdTerrainEditing));
    (void)sphere;
    // Later commands are greyed and refuse.
    EXPECT_FALSE(frame->IsCommandEnabled(kIdInsertHouseShell));
    EXPECT_FALSE(frame->IsCommandEnabled(kIdImportLeftView));
    EXPECT_TRUE(frame->IsCommandEnabled(kIdFileSave));
    // In print preview every document command is off.
    view->previewing = 1;
    for (const CDocCommand& command : DocCommandTable())
        EXPECT_FALSE(frame->IsCommandEnabled(command.id)) << command.id;
    EXPECT_FALSE(frame->IsCommandEnabled(kIdFileSave));
    // Put back before TearDown closes the view, so that the close runs as for a normal window.
    view->previewing = 0;
}

} // namespace
