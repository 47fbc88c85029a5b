// Solidor: picking on a 3D view of 5,000 picture objects on a 60 x 60
// terrain. A thousand clicks at fixed pixels are first checked to pick the
// objects that a plain loop of ray and box tests over the objects' world
// boxes (nearest visible first) picks, then the renderer's pick is timed
// against that loop. Runs on a display (xvfb-run -a), with the program's
// engine set up as its scene tests set it up.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/init.h>
#include <wx/stopwatch.h>

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreEntity.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>

#include "bench/BenchRatio.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "tests/support/platform/PfEngineLeaks.h"
#include "tests/support/platform/PfTestFolder.h"
#include "viewer3d/projectfile/C3DZip.h"
#include "viewer3d/scene/C3DRenderer.h"
#include "viewer3d/scene/C3DScene.h"
#include "viewer3d/scene/CLumora3DSceneObject.h"
#include "viewer3d/scene/CLumoraSolidorView.h"
#include "viewer3d/shell/CLumoraSolidorApp.h"

using namespace solidor;
namespace fs = std::filesystem;

namespace {

constexpr int kObjects = 5000;
// 40 columns by 25 rows make the 1,000 clicks.
constexpr int kClicksX = 40, kClicksY = 25;

// Runs the events that are queued at the moment, because this program never enters the wx main
// loop. The argument true makes Yield return quietly when a yield is already in progress.
void Pump()
{
    wxTheApp->ProcessPendingEvents();
    wxTheApp->Yield(true);
}

// A project of kObjects pictures on a grid over a ground of 1000 x 1000.
std::string MakeProject(const fs::path& folder)
{
    // Only the files in this subfolder go into the archive. The plant picture stays beside it and
    // is referred to by its full path.
    const fs::path parts = folder / "parts";
    fs::create_directories(parts);
    std::vector<std::uint8_t> png;
    PfEncodePng(PfImage(8, 8, PfRgba::Opaque(200, 40, 40)), png);
    PfTestWriteFile(folder / "plant.png", std::string(png.begin(), png.end()));
    PfEncodePng(PfImage(8, 6, PfRgba::Opaque(20, 160, 40)), png);
    PfTestWriteFile(parts / "ground.png", std::string(png.begin(), png.end()));
    std::string text = "[ BottomTexture ]\r\nPath = \"ground.png\"\r\nWidth = 1000\r\nHeight = 1000\r\n\r\n"
                       "[ ObjectTexture ]\r\nObjectCount = " + std::to_string(kObjects) + "\r\n";
    const std::string picture = (folder / "plant.png").string();
    for (int i = 0; i < kObjects; ++i) {
        // Lays the objects out in rows of 71, 14 units apart and starting at 10. Object 4999 falls
        // in column 29 of row 70, so x = 416 and z = 990, still inside the ground of 1000. With a
        // width of 10, neighbours in a row keep a gap of 4.
        const int x = 10 + (i % 71) * 14, z = 10 + (i / 71) * 14;
        text += "\r\nPath = \"" + picture + "\"\r\nCenterX = " + std::to_string(x) + "\r\nCenterY = " + std::to_string(z)
            + "\r\nWidth = 10\r\nHeight = " + std::to_string(10 + i % 13) + "\r\nDescription = \"P\"\r\nObjectID = 0\r\n"
            + "PictureIndex = 1\r\nStereoType = 0\r\n";
    }
    PfTestWriteFile(parts / "pick.vew", text);
    const std::string archive = (folder / "pick.vd3").string();
    std::string error;
    // Each pair gives the file on disk and the name it gets inside the archive. The scene text
    // names the ground picture by that bare name.
    if (!C3DZipCreate(archive, {{(parts / "pick.vew").string(), "pick.vew"}, {(parts / "ground.png").string(), "ground.png"}}, error)) {
        std::fprintf(stderr, "cannot write the project: %s\n", error.c_str());
        std::exit(1);
    }
    return archive;
}

// The objects' entities, looked up once.
using Pieces = std::vector<std::pair<const CLumora3DSceneObject*, const Ogre::Entity*>>;

// Objects without an entity are left out, so the result can be shorter than the scene's list. The
// pointers are borrowed from the scene and its manager and must not be used after the document is
// closed.
Pieces EntitiesOf(const C3DScene& scene, Ogre::SceneManager* manager)
{
    Pieces pieces;
    for (const CLumora3DSceneObject* object : scene.objects)
        if (manager->hasEntity(object->nodeName + ".mesh"))
            pieces.emplace_back(object, manager->getEntity(object->nodeName + ".mesh"));
    return pieces;
}

// The plain loop: the object whose visible entity's world box the ray meets
// nearest; null for none.
const CLumora3DSceneObject* PlainPick(const Pieces& pieces, const Ogre::Ray& ray)
{
    const CLumora3DSceneObject* best = nullptr;
    // This start value is never compared, because the test below accepts the first hit while best
    // is still null.
    Ogre::Real nearest = 0;
    for (const auto& [object, entity] : pieces) {
        if (!entity->isVisible())
            continue;
        const std::pair<bool, Ogre::Real> hit = ray.intersects(entity->getWorldBoundingBox());
        // The strict comparison keeps the earlier object on a tie: with hits at 120, 80 and 80,
        // the second one stays the best.
        if (hit.first && (!best || hit.second < nearest)) {
            best = object;
            nearest = hit.second;
        }
    }
    return best;
}

// Turns what the renderer picked into a scene object, so that it can be compared with the result
// of PlainPick. The link is the object name stored in the user data of the picked item.
const CLumora3DSceneObject* OwnerOf(const C3DScene& scene, const Ogre::MovableObject* picked)
{
    if (!picked)
        return nullptr;
    // The pointer form of any_cast gives null when the user data holds no string, where the
    // reference form would throw. Such an item counts as no object.
    const std::string* text = Ogre::any_cast<std::string>(&picked->getUserObjectBindings().getUserAny());
    return text ? scene.FindObjectByName(*text) : nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    PfTestFolder home("solidor-pick-bench");
    // These folders and the variables that point to them must be in place before wxEntryStart,
    // since GTK and the graphics driver read their environment as they start. They also keep the
    // run apart from the user's own settings and caches.
    for (const char* sub : {"home", "data", "config", "run", "mesa"})
        fs::create_directories(home.Path() / sub);
    // The XDG rules require the runtime folder to be accessible to its owner only, so the
    // permissions are replaced and not added to.
    fs::permissions(home.Path() / "run", fs::perms::owner_all, fs::perm_options::replace);
    ::setenv("HOME", (home.Path() / "home").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home.Path() / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home.Path() / "config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home.Path() / "run").c_str(), 1);
    ::setenv("MESA_SHADER_CACHE_DIR", (home.Path() / "mesa").c_str(), 1);
    ::setenv("GDK_BACKEND", "x11", 1);
    DriverAllocations driver;
    // The instance has to be set before wxEntryStart, which otherwise creates an application
    // object itself. From here on wx owns it.
    wxApp::SetInstance(new CLumoraSolidorApp);
    // wx gets an argument list of its own, so the options meant for the benchmark library do not
    // reach it. The count leaves out the closing null.
    int wxArgc = 1;
    char name[] = "SolidorPick_bench";
    char* wxArgv[] = {name, nullptr};
    // CallOnInit may run only after wxEntryStart has succeeded, which the short circuit ensures.
    if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "no display or no engine: run under xvfb-run -a\n");
        return 1;
    }
    CLumoraSolidorApp* app = SolidorApp();
    int status = 0;
    {
        // This block ends before the application is shut down, so its pointers to the view, the
        // scene and the entities are out of scope by then.
        const std::string project = MakeProject(home.Path());
        app->OpenDocumentFile(project);
        wxDocManager* docs = app->GetDocManager();
        // The view stays null unless exactly one document is open and its first view has the
        // expected type. The wait below is then skipped and the run ends with the message about
        // the project.
        CLumoraSolidorView* view = docs->GetDocuments().GetCount() == 1
            ? dynamic_cast<CLumoraSolidorView*>(static_cast<wxDocument*>(docs->GetDocuments().GetFirst()->GetData())->GetFirstView())
            : nullptr;
        wxStopWatch watch;
        // Waits up to 300,000 ms, or five minutes, for the renderer and its scene to exist.
        // Refresh followed by Update forces a paint on each pass, and Pump lets queued work go on.
        while (view && watch.Time() < 300000 && !(view->GetRenderer() && view->GetRenderer()->GetScene())) {
            if (view->Canvas()) {
                view->Canvas()->Refresh();
                view->Canvas()->Update();
            }
            Pump();
        }
        C3DRenderer* renderer = view ? view->GetRenderer() : nullptr;
        C3DScene* scene = renderer ? renderer->GetScene() : nullptr;
        if (!scene || scene->GetObjectCount() != kObjects) {
            std::fprintf(stderr, "the project of %d objects was not built\n", kObjects);
            return 1;
        }
        // Look down across the garden, so that most clicks meet an object.
        renderer->GetPitchNode()->pitch(Ogre::Degree(-15));
        // A frame is rendered after the camera is tilted so that the transforms and the cached
        // world boxes are current. PlainPick reads those cached boxes.
        app->GetOgreRoot()->renderOneFrame();
        Ogre::SceneManager* manager = renderer->GetSceneManager();
        int width = 1, height = 1;
        renderer->ClientSize(width, height);
        // One click on the sky sets up the view's query.
        renderer->OnLButtonDown(1, width / 2, 1);
        // Clicks sit at the centres of equal cells, so none lands on the window's edge. In a
        // window 800 wide the columns run from 10 to 790, and in one 600 high the rows run from 12
        // to 588.
        std::vector<std::pair<int, int>> clicks;
        for (int j = 0; j < kClicksY; ++j)
            for (int i = 0; i < kClicksX; ++i)
                clicks.emplace_back((2 * i + 1) * width / (2 * kClicksX), (2 * j + 1) * height / (2 * kClicksY));

        // Collected before the timing, so the plain loop pays for no lookups by name.
        const Pieces pieces = EntitiesOf(*scene, manager);
        // They agree.
        int hits = 0;
        for (const auto& [x, y] : clicks) {
            // Moving the mouse sets the position that both picks start from: PickObject works from
            // it, and GetMouseRay hands the same ray to the plain loop.
            renderer->OnMouseMove(0, x, y);
            Ogre::Vector3 point;
            Ogre::MovableObject* picked = nullptr;
            renderer->PickObject(point, picked);
            const CLumora3DSceneObject* ours = OwnerOf(*scene, picked);
            const CLumora3DSceneObject* plain = PlainPick(pieces, renderer->GetMouseRay());
            if (ours != plain) {
                std::fprintf(stderr, "the click at %d,%d picks %s, the plain loop %s\n", x, y,
                    ours ? ours->nodeName.c_str() : "nothing", plain ? plain->nodeName.c_str() : "nothing");
                return 1;
            }
            hits += ours ? 1 : 0;
        }
        std::printf("%d of %zu clicks meet an object\n", hits, clicks.size());
        // At least 250 of the 1,000 clicks must hit something. With fewer, the timing would mostly
        // measure misses.
        if (hits < static_cast<int>(clicks.size()) / 4) {
            std::fprintf(stderr, "too few clicks meet an object to time the pick\n");
            return 1;
        }
        double oursMs = 0, plainMs = 0;
        // Both sides repeat the mouse move for each click, so its cost weighs on them equally. The
        // lookup by OwnerOf is left out of the timed pick.
        bench::alternateMs(
            [&] {
                for (const auto& [x, y] : clicks) {
                    renderer->OnMouseMove(0, x, y);
                    Ogre::Vector3 point;
                    Ogre::MovableObject* picked = nullptr;
                    benchmark::DoNotOptimize(renderer->PickObject(point, picked));
                }
            },
            [&] {
                for (const auto& [x, y] : clicks) {
                    renderer->OnMouseMove(0, x, y);
                    benchmark::DoNotOptimize(PlainPick(pieces, renderer->GetMouseRay()));
                }
            },
            oursMs, plainMs);
        // A missed target only sets the status, so the documents and the engine are still closed
        // in order below.
        if (!bench::reportRatio("pick, 1,000 clicks over 5,000 objects", oursMs, "plain ray-box loop", plainMs, 1.5))
            status = 1;
        // Clearing the modified flag keeps the closing documents from asking whether to save.
        for (wxObject* document : docs->GetDocuments())
            static_cast<wxDocument*>(document)->Modify(false);
        docs->CloseDocuments(true);
        // wx puts off the destruction of closed frames until events are processed, so a few rounds
        // are run before the application goes down.
        for (int i = 0; i < 5; ++i)
            Pump();
    }
    // No benchmark is registered here; the timing was done above. These calls only let the library
    // take its usual command line options.
    benchmark::Initialize(&argc, argv);
    benchmark::Shutdown();
    if (wxWindow* frame = app->GetTopWindow())
        frame->Destroy();
    // OnExit is called by hand because the program does not go through wxEntry, which would call
    // it. It has to precede wxEntryCleanup, which deletes the application; app must not be used
    // after that.
    app->OnExit();
    wxEntryCleanup();
    return status;
}
