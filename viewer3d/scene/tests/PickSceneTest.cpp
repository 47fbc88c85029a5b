// Picking on the 3D view of a built project: a click selects the picture
// under it and shows its arrows, a click on an arrow picks its resize
// handle by the mouse chord, drags resize and move the selected object, the
// point, terrain and ground-plane handles decode their texts, and Delete
// Object takes out only what the object made for itself. Also a mesh's
// world-space triangles and the sun's angles.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/stopwatch.h>

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreEntity.h>
#include <OGRE/OgreHardwareBufferManager.h>
#include <OGRE/OgreLight.h>
#include <OGRE/OgreLogManager.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgreMeshManager.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreSubEntity.h>
#include <OGRE/OgreSubMesh.h>
#include <OGRE/OgreTextureManager.h>

#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestUi.h"
#include "viewer3d/projectfile/C3DZip.h"
#include "viewer3d/projectfile/tests/PlannerGardenText.h"
#include "viewer3d/scene/C3DRenderer.h"
#include "viewer3d/scene/C3DScene.h"
#include "viewer3d/scene/CLumora3DSceneObject.h"
#include "viewer3d/scene/CLumoraSolidorView.h"
#include "viewer3d/shell/CLumoraSolidorApp.h"
#include "viewer3d/shell/CLumoraSolidorDoc.h"
#include "viewer3d/shell/CMainFrame.h"
#include "viewer3d/shell/SolidorIds.h"

using namespace solidor;
namespace fs = std::filesystem;

namespace {

constexpr unsigned kLeft = 1, kShift = 4, kCtrl = 8;

void Pump(int rounds = 5)
{
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

void ExpectNear(const Ogre::Vector3& actual, const Ogre::Vector3& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual << " against " << expected;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual << " against " << expected;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual << " against " << expected;
}

class PickScene : public testing::Test {
protected:
    void SetUp() override
    {
        const fs::path parts = folder.Path() / "garden.parts";
        fs::create_directories(parts);
        oak = Picture("oak.png", PfRgba::Opaque(230, 20, 200));
        rose = Picture("rose.png", PfRgba::Opaque(250, 250, 20));
        std::string text = fixtures::PlannerGardenText(
            PfTestReadFile(fs::path(VERDIGO_PROJECTFILE_DATA) / "planner-two-plants.vew"), oak, samePicture ? oak : rose);
        // A ground of 400 x 300, so that both stand inside the area a drag
        // keeps objects in; the rose beside the oak, nearer the camera, 30 wide.
        const std::string bottomSize = "Width = 100\r\nHeight = 100";
        const size_t bottom = text.find(bottomSize);
        ASSERT_NE(bottom, std::string::npos);
        text.replace(bottom, bottomSize.size(), "Width = 400\r\nHeight = 300");
        const std::string from = "CenterX = 455\r\nCenterY = 90\r\nWidth = 12\r\nHeight = 12";
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, from.size(), "CenterX = -20\r\nCenterY = 60\r\nWidth = 30\r\nHeight = 30");
        PfTestWriteFile(parts / "Garden plan.vew", text);
        std::vector<std::uint8_t> ground;
        ASSERT_TRUE(PfEncodePng(PfImage(8, 6, PfRgba::Opaque(20, 160, 40)), ground));
        PfTestWriteFile(parts / "Garden plan.png", std::string(ground.begin(), ground.end()));
        const std::string archive = (folder.Path() / "garden.vd3").string();
        std::string error;
        ASSERT_TRUE(C3DZipCreate(archive,
            {{(parts / "Garden plan.vew").string(), "Garden plan.vew"}, {(parts / "Garden plan.png").string(), "Garden plan.png"}},
            error))
            << error;
        view = Open(archive);
        ASSERT_NE(view, nullptr);
        renderer = view->GetRenderer();
        ASSERT_TRUE(renderer->BuildSucceeded());
        scene = renderer->GetScene();
        manager = renderer->GetSceneManager();
        ASSERT_EQ(scene->GetObjectCount(), 2);
        tree = scene->GetObjectAt(0);
        bush = scene->GetObjectAt(1);
        renderer->ClientSize(width, height);
        app->GetOgreRoot()->renderOneFrame();
    }

    void TearDown() override
    {
        if (wxDocManager* docs = app->GetDocManager()) {
            for (wxObject* document : docs->GetDocuments())
                static_cast<wxDocument*>(document)->Modify(false);
            docs->CloseDocuments(true);
        }
        Pump();
    }

    std::string Picture(const std::string& name, PfRgba colour)
    {
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(PfEncodePng(PfImage(16, 16, colour), bytes));
        const fs::path path = folder.Path() / name;
        PfTestWriteFile(path, std::string(bytes.begin(), bytes.end()));
        return path.string();
    }

    CLumoraSolidorView* Open(const std::string& path)
    {
        if (!app->OpenDocumentFile(path))
            return nullptr;
        auto* document = static_cast<wxDocument*>(app->GetDocManager()->GetDocuments().GetLast()->GetData());
        auto* opened = dynamic_cast<CLumoraSolidorView*>(document->GetFirstView());
        wxStopWatch watch;
        while (opened && watch.Time() < 10000) {
            if (opened->Canvas()) {
                opened->Canvas()->Refresh();
                opened->Canvas()->Update();
            }
            Pump(1);
            if (opened->GetRenderer() && opened->GetRenderer()->GetScene())
                break;
        }
        Pump();
        return opened;
    }

    // Where a world point shows in the view's client area.
    bool ToView(const Ogre::Vector3& world, int& x, int& y) const
    {
        Ogre::Camera* camera = renderer->GetCamera();
        const Ogre::Vector4 clip = camera->getProjectionMatrix() * (camera->getViewMatrix() * Ogre::Vector4(world.x, world.y, world.z, 1));
        if (clip.w <= 0)
            return false;
        x = static_cast<int>(std::lround((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width)));
        y = static_cast<int>(std::lround((0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(height)));
        return x >= 0 && y >= 0 && x < width && y < height;
    }

    // The point of the horizontal plane at height y under a client pixel.
    Ogre::Vector3 OnPlaneY(int x, int y, float planeY) const
    {
        const Ogre::Ray ray = renderer->GetCamera()->getCameraToViewportRay(
            static_cast<float>(x) / static_cast<float>(width), static_cast<float>(y) / static_cast<float>(height));
        const std::pair<bool, Ogre::Real> hit = ray.intersects(Ogre::Plane(Ogre::Vector3::UNIT_Y, -planeY));
        return hit.first ? ray.getPoint(hit.second) : Ogre::Vector3::ZERO;
    }

    // A pickable sphere of the given flags under a client pixel, nearer the
    // camera than anything of the scene.
    Ogre::Entity* PlaceHandle(const std::string& name, unsigned flags, const std::string* text, int x, int y)
    {
        const Ogre::Ray ray = renderer->GetCamera()->getCameraToViewportRay(
            static_cast<float>(x) / static_cast<float>(width), static_cast<float>(y) / static_cast<float>(height));
        Ogre::Entity* entity = manager->createEntity(name, "sphere.mesh");
        entity->setQueryFlags(flags);
        if (text)
            entity->getUserObjectBindings().setUserAny(Ogre::Any(*text));
        Ogre::SceneNode* node = manager->getRootSceneNode()->createChildSceneNode(ray.getPoint(40));
        node->setScale(0.01f, 0.01f, 0.01f);
        node->attachObject(entity);
        // The scene's query finds the piece once a frame has placed it.
        app->GetOgreRoot()->renderOneFrame();
        return entity;
    }

    // The view's pixel of an object's picture: its middle.
    void ObjectPixel(const CLumora3DSceneObject* object, int& x, int& y) const
    {
        ASSERT_TRUE(ToView(object->node->_getDerivedPosition() + Ogre::Vector3(0, object->height / 2, 0), x, y));
    }

    Ogre::SceneNode* Arrow(const CLumora3DSceneObject* object, const std::string& side) const
    {
        const std::string name = "resize_" + side + "_node_" + object->nodeName;
        return manager->hasSceneNode(name) ? manager->getSceneNode(name) : nullptr;
    }

    CLumoraSolidorApp* app = SolidorApp();
    PfTestFolder folder{"solidor-pick"};
    PfTestUi ui;
    std::string oak, rose;
    // Whether both plants show the oak's picture.
    bool samePicture = false;
    CLumoraSolidorView* view = nullptr;
    C3DRenderer* renderer = nullptr;
    C3DScene* scene = nullptr;
    Ogre::SceneManager* manager = nullptr;
    CLumora3DSceneObject* tree = nullptr;
    CLumora3DSceneObject* bush = nullptr;
    int width = 1, height = 1;
};

TEST_F(PickScene, AClickSelectsThePictureAndShowsItsSixArrows)
{
    // Before: the widget exists, detached, with its six arrows.
    const std::string n = tree->nodeName;
    ASSERT_NE(tree->scaleWidget, nullptr);
    EXPECT_EQ(tree->scaleWidget->getName(), "Scale_Widget_" + n);
    EXPECT_EQ(tree->scaleWidget->getParent(), nullptr);
    const struct {
        const char* side;
        unsigned flags;
    } arrows[] = {{"front", 0x28}, {"back", 0x48}, {"top", 0x208}, {"bottom", 0x408}, {"left", 0x88}, {"right", 0x108}};
    for (const auto& a : arrows) {
        const std::string entity = std::string("resize_") + a.side + "_ent_" + n;
        ASSERT_TRUE(manager->hasEntity(entity)) << entity;
        Ogre::Entity* e = manager->getEntity(entity);
        EXPECT_EQ(e->getQueryFlags(), a.flags) << a.side;
        EXPECT_FALSE(e->getCastShadows()) << a.side;
        EXPECT_EQ(e->getMesh()->getName(), "ScaleArrow.mesh");
        EXPECT_EQ(e->getSubEntity(0)->getMaterialName(), "scale_arrow_material");
        EXPECT_EQ(Ogre::any_cast<std::string>(e->getUserObjectBindings().getUserAny()), n);
        ASSERT_NE(Arrow(tree, a.side), nullptr) << a.side;
        EXPECT_EQ(Arrow(tree, a.side)->getParent(), tree->scaleWidget);
        ExpectNear(Arrow(tree, a.side)->getScale(), Ogre::Vector3(tree->handleScale, tree->handleScale, tree->handleScale));
    }
    // Their places: a = the arrow's length along z, s the handle scale.
    const float a = manager->getEntity("resize_top_ent_" + n)->getBoundingBox().getSize().z * tree->handleScale / 2;
    const float w = tree->width, h = tree->height, d = tree->depth;
    ExpectNear(Arrow(tree, "front")->getPosition(), Ogre::Vector3(0, h / 2, d / 2 + a));
    ExpectNear(Arrow(tree, "back")->getPosition(), Ogre::Vector3(0, h / 2, -(d / 2 + a)));
    ExpectNear(Arrow(tree, "top")->getPosition(), Ogre::Vector3(0, h + a, 0));
    ExpectNear(Arrow(tree, "bottom")->getPosition(), Ogre::Vector3(0, -a, 0));
    ExpectNear(Arrow(tree, "left")->getPosition(), Ogre::Vector3(w / 2 + a, h / 2, 0));
    ExpectNear(Arrow(tree, "right")->getPosition(), Ogre::Vector3(-(w / 2 + a), h / 2, 0));
    // The arrows point out of their sides: the left one along +x.
    ExpectNear(Arrow(tree, "left")->getOrientation() * Ogre::Vector3::UNIT_Z, Ogre::Vector3::UNIT_X);
    ExpectNear(Arrow(tree, "top")->getOrientation() * Ogre::Vector3::UNIT_Z, Ogre::Vector3::UNIT_Y);
    ExpectNear(Arrow(tree, "back")->getOrientation() * Ogre::Vector3::UNIT_Z, Ogre::Vector3::NEGATIVE_UNIT_Z);

    // A second widget call gives the first widget and makes no entity.
    const size_t entities = manager->getMovableObjects("Entity").size();
    EXPECT_EQ(tree->CreateScaleWidget(n, nullptr), tree->scaleWidget);
    EXPECT_EQ(manager->getMovableObjects("Entity").size(), entities);

    // The click: the oak is selected, its arrows stand on it, a move may start.
    int x = 0, y = 0;
    ObjectPixel(tree, x, y);
    renderer->OnLButtonDown(kLeft, x, y);
    EXPECT_EQ(renderer->GetSelectedObject(), tree);
    EXPECT_EQ(renderer->GetSelectedIds(), std::vector<int>{tree->number});
    EXPECT_TRUE(tree->selected);
    EXPECT_EQ(tree->scaleWidget->getParent(), tree->node);
    EXPECT_TRUE(renderer->MovingObject());
    EXPECT_FALSE(renderer->Resizing());
    // The other picture: it takes the selection, the oak's arrows go.
    ObjectPixel(bush, x, y);
    renderer->OnLButtonDown(kLeft, x, y);
    EXPECT_EQ(renderer->GetSelectedObject(), bush);
    EXPECT_FALSE(tree->selected);
    EXPECT_EQ(tree->scaleWidget->getParent(), nullptr);
    EXPECT_EQ(bush->scaleWidget->getParent(), bush->node);
    // The sky: nothing selected, no drag.
    renderer->OnLButtonDown(kLeft, width / 2, 3);
    EXPECT_EQ(renderer->GetSelectedObject(), nullptr);
    EXPECT_TRUE(renderer->GetSelectedIds().empty());
    EXPECT_FALSE(bush->selected);
    EXPECT_EQ(bush->scaleWidget->getParent(), nullptr);
    EXPECT_FALSE(renderer->MovingObject());
}

// The engine log's lines while it is listened to.
struct LogLines : Ogre::LogListener {
    std::vector<std::string> lines;
    LogLines() { Ogre::LogManager::getSingleton().getDefaultLog()->addListener(this); }
    ~LogLines() override { Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(this); }
    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&, bool&) override
    {
        lines.push_back(message);
    }
};

TEST_F(PickScene, EachExaminedResultIsNamedInTheEngineLog)
{
    int x = 0, y = 0;
    ObjectPixel(tree, x, y);
    LogLines log;
    renderer->OnLButtonDown(kLeft, x, y);
    ASSERT_EQ(renderer->GetSelectedObject(), tree);
    std::vector<std::string> named;
    for (const std::string& line : log.lines)
        if (line.rfind("Movable Object Name: ", 0) == 0)
            named.push_back(line.substr(21));
    // The oak's entity ends the walk: nothing after it is examined.
    ASSERT_FALSE(named.empty());
    EXPECT_EQ(named.back(), tree->nodeName + ".mesh");
    // The sky: nothing under the mouse but the background, which no click takes.
    log.lines.clear();
    renderer->OnLButtonDown(kLeft, width / 2, 3);
    for (const std::string& line : log.lines)
        EXPECT_NE(line.rfind("Movable Object Name: " + tree->nodeName, 0), 0u) << line;
}

TEST_F(PickScene, AnArrowPicksItsHandleByTheChordAndItsDragResizes)
{
    int x = 0, y = 0;
    ObjectPixel(tree, x, y);
    renderer->OnLButtonDown(kLeft, x, y);
    ASSERT_EQ(renderer->GetSelectedObject(), tree);
    app->GetOgreRoot()->renderOneFrame();
    int ax = 0, ay = 0;
    ASSERT_TRUE(ToView(Arrow(tree, "right")->_getDerivedPosition(), ax, ay));
    const struct {
        unsigned flags;
        int handle;
    } chords[] = {{kLeft, 0}, {kLeft | kCtrl, 9}, {kLeft | kShift | kCtrl, 2}};
    for (const auto& c : chords) {
        renderer->OnLButtonDown(c.flags, ax, ay);
        EXPECT_EQ(renderer->GetSelectedObject(), tree) << c.flags;
        EXPECT_TRUE(renderer->Resizing()) << c.flags;
        EXPECT_EQ(renderer->ResizeArrow(), 256) << c.flags;
        EXPECT_EQ(renderer->ResizeHandle(), c.handle) << c.flags;
    }

    // A plain drag: the width changes by half the way the mouse went on the
    // ground plane through the object, growing when it goes towards -x.
    CLumoraSolidorDoc* document = view->GetDocument();
    document->Modify(false);
    renderer->OnLButtonDown(kLeft, ax, ay);
    const float y0 = tree->node->_getDerivedPosition().y;
    const Ogre::Vector3 from = OnPlaneY(ax, ay, y0), to = OnPlaneY(ax - 30, ay + 5, y0);
    const float before = tree->width;
    const Ogre::Vector3 place = tree->node->getPosition();
    renderer->OnMouseMove(kLeft, ax, ay);
    EXPECT_FLOAT_EQ(tree->width, before) << "the first step only takes its point";
    renderer->OnMouseMove(kLeft, ax - 30, ay + 5);
    const float grown = (to.x < from.x ? 1.0f : -1.0f) * from.distance(to) / 2;
    EXPECT_NEAR(tree->width, before + grown, 1e-2);
    EXPECT_NE(tree->width, before);
    ExpectNear(tree->node->getPosition(), place);
    EXPECT_TRUE(document->IsModified());

    // A Ctrl + Shift drag on the right arrow: it grows on that side alone,
    // the left arrow stays where it stood.
    app->GetOgreRoot()->renderOneFrame();
    ASSERT_TRUE(ToView(Arrow(tree, "right")->_getDerivedPosition(), ax, ay));
    renderer->OnLButtonDown(kLeft | kShift | kCtrl, ax, ay);
    ASSERT_TRUE(renderer->Resizing());
    ASSERT_EQ(renderer->ResizeHandle(), 2);
    const Ogre::Vector3 leftBefore = Arrow(tree, "left")->_getDerivedPosition();
    const float oneSided = tree->width;
    renderer->OnMouseMove(kLeft | kShift | kCtrl, ax, ay);
    renderer->OnMouseMove(kLeft | kShift | kCtrl, ax - 30, ay);
    app->GetOgreRoot()->renderOneFrame();
    EXPECT_GT(tree->width, oneSided + 2);
    ExpectNear(Arrow(tree, "left")->_getDerivedPosition(), leftBefore, 0.5f);

    // Ctrl + Shift: one side; the object moves by half the change, so the
    // side opposite the arrow stays.
    const Ogre::Vector3 start = tree->node->getPosition();
    const float w0 = tree->width;
    tree->Resize(2, 1);
    EXPECT_FLOAT_EQ(tree->width, w0 + 2);
    ExpectNear(tree->node->getPosition(), start + Ogre::Vector3(1, 0, 0));
    tree->Resize(3, 2);
    ExpectNear(tree->node->getPosition(), start + Ogre::Vector3(-0.5f, 0, 0));
    // Held at the minimum: no move.
    tree->Resize(-1000, 1);
    EXPECT_FLOAT_EQ(tree->width, 0.1f);
    ExpectNear(tree->node->getPosition(), start + Ogre::Vector3(-0.5f, 0, 0));
    // The arrows follow: the left one stands half the width out.
    const float a = manager->getEntity("resize_top_ent_" + tree->nodeName)->getBoundingBox().getSize().z * tree->handleScale / 2;
    tree->Resize(9.9f, 0);
    EXPECT_FLOAT_EQ(tree->width, 10);
    EXPECT_NEAR(Arrow(tree, "left")->getPosition().x, 5 + a, 1e-3);
    EXPECT_NEAR(Arrow(tree, "right")->getPosition().x, -(5 + a), 1e-3);
    // Height 10 -> 12 by a one-sided top handle: the base stays.
    tree->Resize(10 - tree->height, 3);
    const Ogre::Vector3 base = tree->node->getPosition();
    tree->Resize(2, 4);
    EXPECT_FLOAT_EQ(tree->height, 12);
    ExpectNear(tree->node->getPosition(), base);
    EXPECT_NEAR(Arrow(tree, "top")->getPosition().y - Arrow(tree, "bottom")->getPosition().y, 12 + 2 * a, 1e-3);
    ExpectNear(manager->getSceneNode(tree->nodeName + "_parent")->getScale(), tree->size);
}

TEST_F(PickScene, ADragMovesTheObjectOverTheGroundAndWithCtrlUpAndDown)
{
    int x = 0, y = 0;
    ObjectPixel(tree, x, y);
    CLumoraSolidorDoc* document = view->GetDocument();
    document->Modify(false);
    renderer->OnLButtonDown(kLeft, x, y);
    ASSERT_EQ(renderer->GetSelectedObject(), tree);
    ASSERT_TRUE(renderer->MovingObject());
    const Ogre::Vector3 n0 = tree->node->_getDerivedPosition();
    // The damping of the camera's pitch.
    float pitch = std::fabs(renderer->GetPitchNode()->getOrientation().getPitch().valueDegrees());
    if (pitch > 90)
        pitch = 180 - pitch;
    const float m = std::clamp(4.0f / (90.0f / std::max(pitch, 1.0f)), 0.2f, 0.5f);
    const Ogre::Vector3 h0 = OnPlaneY(x, y, n0.y), h1 = OnPlaneY(x + 20, y + 10, n0.y);
    renderer->OnMouseMove(kLeft, x + 20, y + 10);
    const Ogre::Vector3 n1 = tree->node->_getDerivedPosition();
    EXPECT_NEAR(n1.x - n0.x, (h1.x - h0.x) * m, 0.05);
    EXPECT_NEAR(n1.z - n0.z, (h1.z - h0.z) * m, 0.05);
    EXPECT_FLOAT_EQ(n1.y, n0.y);
    EXPECT_GT((n1 - n0).length(), 0.5f);
    EXPECT_FLOAT_EQ(tree->centerX, n1.x);
    EXPECT_FLOAT_EQ(tree->centerY, n1.z);
    EXPECT_TRUE(document->IsModified());

    // Ctrl: up and down only.
    ObjectPixel(tree, x, y);
    renderer->OnLButtonDown(kLeft | kCtrl, x, y);
    ASSERT_EQ(renderer->GetSelectedObject(), tree);
    ASSERT_TRUE(renderer->MovingObject());
    renderer->OnMouseMove(kLeft | kCtrl, x, y - 30);
    const Ogre::Vector3 n2 = tree->node->_getDerivedPosition();
    EXPECT_GT(n2.y, n1.y + 0.5f);
    EXPECT_FLOAT_EQ(n2.x, n1.x);
    EXPECT_FLOAT_EQ(n2.z, n1.z);

    // Movement locked: a click selects nothing and a drag turns the camera.
    renderer->lockObjects = true;
    renderer->ResetDragState();
    renderer->ClearSelection();
    ObjectPixel(tree, x, y);
    const Ogre::Quaternion turned = renderer->GetTargetNode()->getOrientation();
    renderer->OnLButtonDown(kLeft, x, y);
    EXPECT_EQ(renderer->GetSelectedObject(), nullptr);
    renderer->OnMouseMove(kLeft, x + 10, y);
    EXPECT_FALSE(renderer->GetTargetNode()->getOrientation() == turned);
    ExpectNear(tree->node->_getDerivedPosition(), n2);
    renderer->lockObjects = false;
}

TEST_F(PickScene, HandlesDecodeTheirTextsAndPiecesWithoutOneArePassedOver)
{
    int x = 0, y = 0;
    ObjectPixel(tree, x, y);
    const std::string owner = tree->nodeName;
    // A piece with no text in front of the oak: the oak is picked behind it.
    Ogre::Entity* blank = PlaceHandle("blank_piece", 2, nullptr, x, y);
    renderer->OnLButtonDown(kLeft, x, y);
    EXPECT_EQ(renderer->GetSelectedObject(), tree);
    blank->setVisible(false);
    // A point handle: its index from its name, its owner selected.
    ObjectPixel(bush, x, y);
    const int px = x, py = y - 40;
    Ogre::Entity* point = PlaceHandle("3_cww_sphere_entity_" + owner, 0x800, &owner, px, py);
    renderer->OnLButtonDown(kLeft, px, py);
    EXPECT_TRUE(renderer->EditingPoint());
    EXPECT_EQ(renderer->PointIndex(), 3);
    EXPECT_EQ(renderer->GetSelectedObject(), tree);
    EXPECT_TRUE(renderer->SelectedPoints().empty());
    // Shift + click gathers it and shows its box.
    renderer->OnLButtonDown(kLeft | kShift, px, py);
    EXPECT_EQ(renderer->SelectedPoints(), std::vector<int>{3});
    EXPECT_TRUE(point->getParentSceneNode()->getShowBoundingBox());
    // A plain click on another point drops the set and hides the box.
    const int qx = px + 60, qy = py;
    PlaceHandle("5_cww_sphere_entity_" + owner, 0x800, &owner, qx, qy);
    renderer->OnLButtonDown(kLeft, qx, qy);
    EXPECT_EQ(renderer->PointIndex(), 5);
    EXPECT_TRUE(renderer->SelectedPoints().empty());
    EXPECT_FALSE(point->getParentSceneNode()->getShowBoundingBox());
    point->setVisible(false);

    // A terrain handle: its row and column; the selection stays.
    const std::string rc = "12,7";
    Ogre::Entity* terrain = PlaceHandle("12_7_extra_handle", 0x1000, &rc, px, py);
    renderer->OnLButtonDown(kLeft, px, py);
    EXPECT_TRUE(renderer->EditingTerrain());
    EXPECT_EQ(renderer->TerrainRow(), 12);
    EXPECT_EQ(renderer->TerrainColumn(), 7);
    EXPECT_EQ(renderer->GetSelectedObject(), tree);
    terrain->setVisible(false);

    // A ground-plane point handle: the owner before the comma, the index after it.
    const std::string groundPoint = bush->nodeName + ",2";
    Ogre::Entity* corner = PlaceHandle("ground_point", 0x2000, &groundPoint, px, py);
    renderer->OnLButtonDown(kLeft, px, py);
    EXPECT_TRUE(renderer->EditingGroundPlane());
    EXPECT_EQ(renderer->GroundPlanePointIndex(), 2);
    EXPECT_EQ(renderer->GetSelectedObject(), bush);
    corner->setVisible(false);
    // The ground-plane move handle moves its owner.
    PlaceHandle("ground_move", 0x4000, &owner, px, py);
    renderer->OnLButtonDown(kLeft, px, py);
    EXPECT_TRUE(renderer->MovingObject());
    EXPECT_EQ(renderer->GetSelectedObject(), tree);
}

TEST_F(PickScene, DeleteObjectTakesOutOnlyWhatTheObjectMade)
{
    int x = 0, y = 0;
    ObjectPixel(tree, x, y);
    renderer->OnLButtonDown(kLeft, x, y);
    ASSERT_EQ(renderer->GetSelectedObject(), tree);
    const std::string n = tree->nodeName, material = tree->materialName, texture = tree->textureName;
    const int number = tree->number;
    const std::string group = renderer->ResourceGroupName();
    ASSERT_TRUE(Ogre::MaterialManager::getSingleton().resourceExists(material, group));
    ASSERT_TRUE(Ogre::TextureManager::getSingleton().resourceExists(texture, group));
    CMainFrame* frame = app->GetMainFrame();
    CLumoraSolidorDoc* document = view->GetDocument();
    document->Modify(false);
    ASSERT_TRUE(frame->IsCommandEnabled(kIdDeleteObject));
    frame->RunCommand(kIdDeleteObject);
    // Gone from the selection, the list, the engine and the saved records.
    EXPECT_EQ(renderer->GetSelectedObject(), nullptr);
    EXPECT_EQ(scene->GetObjectCount(), 1);
    EXPECT_EQ(scene->GetObjectAt(0), bush);
    EXPECT_EQ(scene->FindObjectByNumber(number), nullptr);
    EXPECT_EQ(scene->FindObjectByName(n), nullptr);
    for (const std::string& node : {n, n + "_parent", n + "_entNode", "Scale_Widget_" + n, "resize_left_node_" + n})
        EXPECT_FALSE(manager->hasSceneNode(node)) << node;
    EXPECT_FALSE(manager->hasEntity(n + ".mesh"));
    EXPECT_FALSE(manager->hasEntity("resize_left_ent_" + n));
    EXPECT_FALSE(Ogre::MaterialManager::getSingleton().resourceExists(material, group));
    EXPECT_FALSE(Ogre::TextureManager::getSingleton().resourceExists(texture, group));
    // The shared meshes stay for the other objects.
    EXPECT_TRUE(Ogre::MeshManager::getSingleton().getByName("plane_0.mesh", Ogre::RGN_AUTODETECT));
    EXPECT_TRUE(Ogre::MeshManager::getSingleton().getByName("ScaleArrow.mesh", Ogre::RGN_AUTODETECT));
    EXPECT_TRUE(manager->hasEntity(bush->nodeName + ".mesh"));
    const C3DObjectInfoArray records = scene->SaveRecords();
    ASSERT_EQ(records.GetSize(), 1);
    EXPECT_EQ(records[0].Description, "R");
    EXPECT_TRUE(document->IsModified());
    EXPECT_FALSE(frame->IsCommandEnabled(kIdDeleteObject)) << "nothing is selected now";
    // The other picture is still picked and shown.
    ObjectPixel(bush, x, y);
    renderer->OnLButtonDown(kLeft, x, y);
    EXPECT_EQ(renderer->GetSelectedObject(), bush);
    // A delete during a drag: the drag ends with it.
    renderer->OnMouseMove(kLeft, x + 3, y);
    frame->RunCommand(kIdDeleteObject);
    EXPECT_FALSE(renderer->MovingObject());
    renderer->OnMouseMove(kLeft, x + 9, y);
    EXPECT_EQ(scene->GetObjectCount(), 0);
    EXPECT_TRUE(scene->SaveRecords().empty());
    // Deleting an object that is no longer there does nothing.
    scene->DeleteObject(nullptr);
    EXPECT_EQ(scene->GetObjectCount(), 0);
}

class PickSceneSharedPicture : public PickScene {
protected:
    void SetUp() override
    {
        samePicture = true;
        PickScene::SetUp();
    }
};

TEST_F(PickSceneSharedPicture, TwoPlantsOfOnePictureShareItsMaterialUntilTheLastGoes)
{
    ASSERT_EQ(tree->materialName, bush->materialName);
    EXPECT_EQ(tree->textureName, bush->textureName);
    const std::string material = tree->materialName, texture = tree->textureName;
    const std::string group = renderer->ResourceGroupName();
    EXPECT_EQ(manager->getEntity(tree->nodeName + ".mesh")->getSubEntity(0)->getMaterial(),
        manager->getEntity(bush->nodeName + ".mesh")->getSubEntity(0)->getMaterial());
    EXPECT_NO_THROW(app->GetOgreRoot()->renderOneFrame());
    // Turning the pictures to stereo and back rebuilds both on the one material.
    scene->SetAllToStereo();
    scene->SetAllToAxis();
    EXPECT_NO_THROW(app->GetOgreRoot()->renderOneFrame());
    int x = 0, y = 0;
    ObjectPixel(tree, x, y);
    renderer->OnLButtonDown(kLeft, x, y);
    ASSERT_EQ(renderer->GetSelectedObject(), tree);
    ASSERT_TRUE(renderer->DeleteSelectedObject());
    EXPECT_TRUE(Ogre::MaterialManager::getSingleton().resourceExists(material, group)) << "the rose still shows it";
    EXPECT_TRUE(Ogre::TextureManager::getSingleton().resourceExists(texture, group));
    EXPECT_NO_THROW(app->GetOgreRoot()->renderOneFrame());
    renderer->SelectObject(bush);
    ASSERT_TRUE(renderer->DeleteSelectedObject());
    EXPECT_FALSE(Ogre::MaterialManager::getSingleton().resourceExists(material, group));
    EXPECT_FALSE(Ogre::TextureManager::getSingleton().resourceExists(texture, group));
    EXPECT_EQ(scene->GetObjectCount(), 0);
}

TEST_F(PickScene, LockObjectMovementClearsARealSelection)
{
    int x = 0, y = 0;
    ObjectPixel(tree, x, y);
    renderer->OnLButtonDown(kLeft, x, y);
    ASSERT_EQ(renderer->GetSelectedObject(), tree);
    app->GetMainFrame()->RunCommand(kIdLockObjects);
    EXPECT_EQ(renderer->GetSelectedObject(), nullptr);
    EXPECT_FALSE(tree->selected);
    EXPECT_EQ(tree->scaleWidget->getParent(), nullptr);
    renderer->OnLButtonDown(kLeft, x, y);
    EXPECT_EQ(renderer->GetSelectedObject(), nullptr);
    app->GetMainFrame()->RunCommand(kIdLockObjects);
    renderer->OnLButtonDown(kLeft, x, y);
    EXPECT_EQ(renderer->GetSelectedObject(), tree);
}

TEST_F(PickScene, AnImagePlanesWidgetHasFourArrows)
{
    CLumora3DSceneObject plane;
    plane.sceneManager = manager;
    plane.objectType = 1;
    plane.width = 40;
    plane.height = 20;
    plane.depth = 1;
    plane.handleScale = 2;
    Ogre::SceneNode* widget = plane.CreateScaleWidget("plane_x", nullptr);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->numChildren(), 4u);
    EXPECT_FALSE(manager->hasSceneNode("resize_front_node_plane_x"));
    EXPECT_FALSE(manager->hasSceneNode("resize_back_node_plane_x"));
    for (const char* side : {"top", "bottom", "left", "right"})
        EXPECT_TRUE(manager->hasSceneNode(std::string("resize_") + side + "_node_plane_x")) << side;
    EXPECT_EQ(manager->getEntity("resize_left_ent_plane_x")->getQueryFlags(), 0x88u);
    const float a = manager->getEntity("resize_left_ent_plane_x")->getBoundingBox().getSize().z;
    ExpectNear(manager->getSceneNode("resize_left_node_plane_x")->getPosition(), Ogre::Vector3(20 + a, 10, 0));
    EXPECT_EQ(plane.CreateScaleWidget("plane_x", nullptr), widget);
    plane.DestroyChildNodes(widget);
    manager->destroySceneNode(widget);
}

// The direction the sun's node gives its light.
struct SunDirection {
    Ogre::Light* light;
    Ogre::Vector3 getDerivedDirection() const
    {
        return light->getParentSceneNode()->_getDerivedOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z;
    }
};

TEST_F(PickScene, TheSunTurnsFromItsBaseDirection)
{
    SunDirection direction{manager->getLight("sunLight")};
    SunDirection* sun = &direction;
    const Ogre::Vector3 base = Ogre::Vector3(0, -0.8f, -0.5f).normalisedCopy();
    ExpectNear(sun->getDerivedDirection(), base);
    scene->SetSunAngles(90, 0);
    // 90 degrees about the vertical: (x, z) = (-0.5, 0) / |base|.
    ExpectNear(sun->getDerivedDirection(), Ogre::Vector3(base.z, base.y, 0));
    scene->SetSunAngles(90, 0);
    ExpectNear(sun->getDerivedDirection(), Ogre::Vector3(base.z, base.y, 0));
    scene->SetSunAngles(0, 30);
    const float c = std::cos(Ogre::Math::PI / 6), s = std::sin(Ogre::Math::PI / 6);
    // 30 degrees about +x: y' = y c - z s, z' = y s + z c.
    ExpectNear(sun->getDerivedDirection(), Ogre::Vector3(0, base.y * c - base.z * s, base.y * s + base.z * c));
    scene->SetSunAngles(0, 0);
    ExpectNear(sun->getDerivedDirection(), base);
}

// A mesh of two sub-meshes: one on the shared vertex data with 16-bit
// indices, one with its own vertices and 32-bit indices; a third on the
// shared data again.
Ogre::MeshPtr TwoPartMesh(const std::string& name)
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, Ogre::RGN_DEFAULT);
    Ogre::HardwareBufferManager& buffers = Ogre::HardwareBufferManager::getSingleton();
    const auto vertexData = [&](const std::vector<float>& xyz) {
        auto* data = new Ogre::VertexData;
        data->vertexCount = xyz.size() / 3;
        data->vertexDeclaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
        Ogre::HardwareVertexBufferSharedPtr buffer = buffers.createVertexBuffer(
            12, data->vertexCount, Ogre::HardwareBuffer::HBU_STATIC, true);
        buffer->writeData(0, xyz.size() * 4, xyz.data());
        data->vertexBufferBinding->setBinding(0, buffer);
        return data;
    };
    mesh->sharedVertexData = vertexData({0, 0, 0, 1, 0, 0, 0, 1, 0});
    Ogre::SubMesh* a = mesh->createSubMesh();
    a->useSharedVertices = true;
    const std::uint16_t small[] = {0, 1, 2};
    a->indexData->indexBuffer = buffers.createIndexBuffer(Ogre::HardwareIndexBuffer::IT_16BIT, 3, Ogre::HardwareBuffer::HBU_STATIC, true);
    a->indexData->indexBuffer->writeData(0, sizeof small, small);
    a->indexData->indexCount = 3;
    Ogre::SubMesh* b = mesh->createSubMesh();
    b->useSharedVertices = false;
    b->vertexData = vertexData({0, 0, 5, 2, 0, 5, 2, 2, 5, 0, 2, 5});
    const std::uint32_t big[] = {0, 1, 2, 0, 2, 3};
    b->indexData->indexBuffer = buffers.createIndexBuffer(Ogre::HardwareIndexBuffer::IT_32BIT, 6, Ogre::HardwareBuffer::HBU_STATIC, true);
    b->indexData->indexBuffer->writeData(0, sizeof big, big);
    b->indexData->indexCount = 6;
    Ogre::SubMesh* c = mesh->createSubMesh();
    c->useSharedVertices = true;
    const std::uint16_t again[] = {2, 1, 0};
    c->indexData->indexBuffer = buffers.createIndexBuffer(Ogre::HardwareIndexBuffer::IT_16BIT, 3, Ogre::HardwareBuffer::HBU_STATIC, true);
    c->indexData->indexBuffer->writeData(0, sizeof again, again);
    c->indexData->indexCount = 3;
    mesh->_setBounds(Ogre::AxisAlignedBox(0, 0, 0, 2, 2, 5));
    mesh->load();
    return mesh;
}

TEST_F(PickScene, AMeshsWorldTrianglesCountTheSharedVerticesOnce)
{
    Ogre::MeshPtr mesh = TwoPartMesh("two_part_test.mesh");
    size_t vertexCount = 0, indexCount = 0;
    std::vector<Ogre::Vector3> vertices;
    std::vector<std::uint32_t> indices;
    // Turned 90 degrees about +y, scaled by 2, moved by (10, 0, 0).
    const Ogre::Quaternion turn(Ogre::Degree(90), Ogre::Vector3::UNIT_Y);
    GetMeshInformation(mesh.get(), vertexCount, vertices, indexCount, indices, Ogre::Vector3(10, 0, 0), turn,
        Ogre::Vector3(2, 2, 2));
    EXPECT_EQ(vertexCount, 7u);
    EXPECT_EQ(indexCount, 12u);
    ASSERT_EQ(vertices.size(), 7u);
    // (x, y, z) turned 90 degrees about +y is (z, y, -x).
    const Ogre::Vector3 expected[] = {{10, 0, 0}, {10, 0, -2}, {10, 2, 0}, {20, 0, 0}, {20, 0, -4}, {20, 4, -4}, {20, 4, 0}};
    for (size_t i = 0; i < 7; ++i)
        ExpectNear(vertices[i], expected[i]);
    EXPECT_EQ(indices, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 3, 5, 6, 2, 1, 0}));
    Ogre::MeshManager::getSingleton().remove(mesh);
    GetMeshInformation(nullptr, vertexCount, vertices, indexCount, indices, Ogre::Vector3::ZERO,
        Ogre::Quaternion::IDENTITY, Ogre::Vector3::UNIT_SCALE);
    EXPECT_EQ(vertexCount, 0u);
    EXPECT_TRUE(indices.empty());
}

} // namespace
