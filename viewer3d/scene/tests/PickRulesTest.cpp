// What a click decodes to from the picked piece's query flags and texts, the
// object context menu's rows, and the size rules of an object's resize and
// of the scene's change-all buttons, all without the engine.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "resources/solidor/SolidorStringIds.h"
#include "viewer3d/scene/C3DPickRules.h"
#include "viewer3d/scene/C3DScene.h"
#include "viewer3d/scene/CLumora3DSceneObject.h"
#include "viewer3d/shell/SolidorIds.h"

using namespace solidor;

namespace {

// The arrows' handles under the chords left (4), left + Ctrl (5) and
// left + Shift + Ctrl (7), as the arrows' table gives them.
TEST(PickRules, ArrowFlagsGiveTheirHandlePerChord)
{
    const struct {
        unsigned flags;
        int arrow, plain, ctrl, shiftCtrl;
    } rows[] = {
        {40, 32, 6, 9, 7}, {72, 64, 6, 9, 8}, {136, 128, 0, 9, 1},
        {264, 256, 0, 9, 2}, {520, 512, 3, 9, 4}, {1032, 1024, 3, 9, 5},
    };
    for (const auto& row : rows) {
        const int chords[] = {4, 5, 7};
        const int handles[] = {row.plain, row.ctrl, row.shiftCtrl};
        for (int i = 0; i < 3; ++i) {
            const C3DPickDecision d = DecodePick(row.flags, chords[i], "S_object_3", "resize_x_ent_S_object_3", 0, 77);
            EXPECT_TRUE(d.resizing) << row.flags;
            EXPECT_FALSE(d.movingObject || d.editingPoint || d.editingTerrain || d.editingGroundPlane) << row.flags;
            EXPECT_EQ(d.resizeArrow, row.arrow) << row.flags;
            EXPECT_EQ(d.resizeHandle, handles[i]) << row.flags << " chord " << chords[i];
            EXPECT_EQ(d.owner, "S_object_3");
        }
        // Another chord (left + Shift, 6) keeps the handle it had.
        const C3DPickDecision other = DecodePick(row.flags, 6, "S_object_3", "", 0, 77);
        EXPECT_TRUE(other.resizing);
        EXPECT_EQ(other.resizeArrow, row.arrow);
        EXPECT_EQ(other.resizeHandle, 77) << row.flags;
    }
}

TEST(PickRules, ObjectsHandlesAndOtherFlags)
{
    // An object's own entity: a move of its owner.
    C3DPickDecision d = DecodePick(2, 4, "S_object_1", "S_object_1.mesh", 128, 1);
    EXPECT_TRUE(d.movingObject);
    EXPECT_FALSE(d.resizing);
    EXPECT_EQ(d.owner, "S_object_1");
    EXPECT_EQ(d.resizeArrow, 128);
    EXPECT_EQ(d.resizeHandle, 1);
    // The widget without an arrow bit: resizing, arrow and handle kept.
    d = DecodePick(8, 4, "S_object_1", "", 256, 2);
    EXPECT_TRUE(d.resizing);
    EXPECT_EQ(d.resizeArrow, 256);
    EXPECT_EQ(d.resizeHandle, 2);
    // A point handle: the index before the first "_" of its engine name.
    d = DecodePick(0x800, 4, "S_object_2", "3_cww_sphere_entity_S_object_2", 0, 0);
    EXPECT_TRUE(d.editingPoint);
    EXPECT_EQ(d.pointIndex, 3);
    EXPECT_EQ(d.owner, "S_object_2");
    d = DecodePick(0x800, 4, "S_object_2", "12_cww", 0, 0);
    EXPECT_EQ(d.pointIndex, 12);
    for (const char* name : {"cww_sphere", "x3_cww", "_3", "3", "-1_cww", "99999999999_cww"})
        EXPECT_FALSE(DecodePick(0x800, 4, "S_object_2", name, 0, 0).editingPoint) << name;
    // A terrain handle: its row and column, and no owner (the selection stays).
    d = DecodePick(0x1000, 4, "12,7", "12_7_terrain_sphere_entity", 0, 0);
    EXPECT_TRUE(d.editingTerrain);
    EXPECT_EQ(d.terrainRow, 12);
    EXPECT_EQ(d.terrainCol, 7);
    EXPECT_TRUE(d.owner.empty());
    for (const char* text : {"", "12", "12,", ",7", "a,b", "12,7,1", "-1,3", "1 ,2", "2147483648,1"}) {
        const C3DPickDecision bad = DecodePick(0x1000, 4, text, "", 0, 0);
        EXPECT_FALSE(bad.editingTerrain) << text;
        EXPECT_TRUE(bad.owner.empty()) << text;
    }
    // A ground-plane point handle: the owner before the comma, the index after it.
    d = DecodePick(0x2000, 4, "S_object_4,2", "", 0, 0);
    EXPECT_TRUE(d.editingGroundPlane);
    EXPECT_EQ(d.groundPlanePointIndex, 2);
    EXPECT_EQ(d.owner, "S_object_4");
    d = DecodePick(0x2000, 4, "S_object_4", "", 0, 0);
    EXPECT_FALSE(d.editingGroundPlane);
    EXPECT_EQ(d.owner, "S_object_4");
    // The ground-plane move handle moves its owner.
    d = DecodePick(0x4000, 4, "S_object_4", "", 0, 0);
    EXPECT_TRUE(d.movingObject);
    EXPECT_EQ(d.owner, "S_object_4");
    // Anything else starts no drag but still names its owner.
    for (const unsigned flags : {1u, 3u, 0x10u, 8u | 32u | 64u, 0x800u | 2u, 0x20u}) {
        d = DecodePick(flags, 4, "S_object_9", "", 64, 8);
        EXPECT_FALSE(d.movingObject || d.resizing || d.editingPoint || d.editingTerrain || d.editingGroundPlane) << flags;
        EXPECT_EQ(d.owner, "S_object_9");
        EXPECT_EQ(d.resizeHandle, 8);
    }
}

TEST(PickRules, TheClickMaskIsTheUnionOfThePickableKinds)
{
    EXPECT_EQ(kPickClickMask, kPickObject | kPickArrow | kPickPointHandle | kPickTerrainHandle | kPickGroundPlanePoint
            | kPickGroundPlaneMove);
    EXPECT_EQ(kPickClickMask & 1u, 0u) << "the background is never picked";
}

std::vector<int> Ids(const std::vector<C3DContextRow>& rows)
{
    std::vector<int> ids;
    for (const C3DContextRow& row : rows)
        ids.push_back(row.id);
    return ids;
}

TEST(PickRules, ContextMenuRowsByTheSelectedObject)
{
    // A house shell: Delete, a separator, the four house images, a separator, Editable Plane.
    std::vector<C3DContextRow> rows = ContextMenuRows(3, 0);
    EXPECT_EQ(Ids(rows), (std::vector<int>{32802, 0, 32797, 32798, 32799, 32800, 0, 32805}));
    EXPECT_TRUE(rows[0].enabled);
    EXPECT_EQ(rows[0].stringId, 5000u);
    EXPECT_EQ(rows[2].stringId, 5010u);
    EXPECT_EQ(rows[5].stringId, 5040u);
    EXPECT_EQ(rows[7].stringId, 3510u);
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_FALSE(rows[i].enabled) << rows[i].id;
    // A house shell that is an editable plane has no last group.
    EXPECT_EQ(Ids(ContextMenuRows(3, 5)), (std::vector<int>{32802, 0, 32797, 32798, 32799, 32800}));
    // An image plane: its picture row, greyed.
    rows = ContextMenuRows(1, 0);
    EXPECT_EQ(Ids(rows), (std::vector<int>{32802, 0, 32803, 0, 32805}));
    EXPECT_EQ(rows[2].stringId, 5050u);
    EXPECT_FALSE(rows[2].enabled);
    // A picture: Delete and Editable Plane; an editable plane: Delete alone.
    EXPECT_EQ(Ids(ContextMenuRows(0, 0)), (std::vector<int>{32802, 0, 32805}));
    EXPECT_EQ(Ids(ContextMenuRows(0, 5)), (std::vector<int>{32802}));
}

// An object of the given kind and size that is in no engine scene.
std::unique_ptr<CLumora3DSceneObject> Loose(int objectType, float w, float h, float d, int renderType = 0)
{
    auto object = std::make_unique<CLumora3DSceneObject>();
    object->objectType = objectType;
    object->renderType = renderType;
    object->width = w;
    object->height = h;
    object->depth = d;
    object->size = Ogre::Vector3(w, h, d);
    return object;
}

TEST(ResizeRules, SizesByHandleAndTheMinimum)
{
    const struct {
        Ogre::Vector3 before;
        float delta;
        int handle;
        Ogre::Vector3 after;
    } cases[] = {
        {{3, 5, 7}, -5, 0, {0.1f, 5, 7}},
        {{10, 5, 7}, 2, 1, {12, 5, 7}},
        {{10, 5, 7}, 2, 2, {12, 5, 7}},
        {{10, 10, 7}, 2, 4, {10, 12, 7}},
        {{10, 10, 7}, -30, 5, {10, 0.1f, 7}},
        {{10, 10, 7}, 2.5f, 3, {10, 12.5f, 7}},
        {{4, 4, 10}, -20, 7, {4, 4, 0.1f}},
        {{4, 4, 10}, 1, 8, {4, 4, 11}},
        {{4, 4, 10}, -3, 6, {4, 4, 7}},
        {{10, 20, 30}, -15, 9, {0.1f, 0.1f, 0.1f}},
        {{10, 20, 30}, -5, 9, {5, 15, 25}},
        {{10, 20, 10}, 3, 10, {13, 23, 13}},
        {{10, 20, 10}, 3, 11, {10, 20, 10}},
        {{10, 20, 10}, 3, -1, {10, 20, 10}},
        {{10, 20, 10}, std::numeric_limits<float>::quiet_NaN(), 0, {10, 20, 10}},
        {{10, 20, 10}, std::numeric_limits<float>::infinity(), 9, {10, 20, 10}},
    };
    for (const auto& c : cases) {
        auto object = Loose(0, c.before.x, c.before.y, c.before.z);
        object->Resize(c.delta, c.handle);
        EXPECT_EQ(object->size, c.after) << c.delta << " on handle " << c.handle;
        EXPECT_EQ(Ogre::Vector3(object->width, object->height, object->depth), c.after) << c.handle;
    }
}

TEST(ResizeRules, AModelsAndAHousesAbsoluteSize)
{
    auto model = Loose(2, 40, 50, 60);
    model->Resize(3, 10);
    EXPECT_EQ(model->size, Ogre::Vector3(3, 3, 3));
    auto house = Loose(3, 40, 50, 60);
    house->Resize(3, 10);
    EXPECT_EQ(house->size, Ogre::Vector3(3, 4.5f, 3));
    house->Resize(-2, 10);
    EXPECT_EQ(house->size, Ogre::Vector3(0.1f, 0.1f, 0.1f));
}

// A house shell, an imported model, a ground-plane object, three pictures, a
// curved wall and an editable plane in one scene.
struct Mixed {
    C3DScene scene{nullptr};
    std::vector<std::unique_ptr<CLumora3DSceneObject>> kept;
    CLumora3DSceneObject* Add(std::unique_ptr<CLumora3DSceneObject> object)
    {
        scene.objects.push_back(object.get());
        kept.push_back(std::move(object));
        return scene.objects.back();
    }
    CLumora3DSceneObject* house = Add(Loose(3, 100, 150, 100));
    CLumora3DSceneObject* model = Add(Loose(2, 20, 30, 40));
    CLumora3DSceneObject* ground = Add(Loose(4, 50, 1, 50));
    CLumora3DSceneObject* a = Add(Loose(0, 10, 20, 10));
    CLumora3DSceneObject* b = Add(Loose(0, 30, 40, 30));
    CLumora3DSceneObject* c = Add(Loose(1, 5, 6, 1));
    CLumora3DSceneObject* wall = Add(Loose(0, 50, 120, 5, 3));
    CLumora3DSceneObject* plane = Add(Loose(1, 60, 40, 7, 5));
    ~Mixed() { scene.objects.clear(); }
};

TEST(SceneRules, ChangeAllWidthLeavesHousesModelsAndCurvedShapes)
{
    Mixed m;
    m.scene.objects.push_back(nullptr);
    m.scene.ChangeAllWidths(12);
    EXPECT_EQ(m.a->width, 22);
    EXPECT_EQ(m.b->width, 42);
    EXPECT_EQ(m.c->width, 17);
    EXPECT_EQ(m.house->size, Ogre::Vector3(100, 150, 100));
    EXPECT_EQ(m.model->size, Ogre::Vector3(20, 30, 40));
    EXPECT_EQ(m.ground->size, Ogre::Vector3(50, 1, 50));
    EXPECT_EQ(m.wall->width, 50);
    EXPECT_EQ(m.plane->width, 60);
}

TEST(SceneRules, ChangeAllHeightsAndSizes)
{
    Mixed m;
    m.scene.ChangeAllHeights(5);
    EXPECT_EQ(m.a->height, 25);
    EXPECT_EQ(m.wall->height, 125);
    EXPECT_EQ(m.plane->height, 45);
    EXPECT_EQ(m.house->size.y, 150);
    m.scene.ChangeAllSizes(5);
    EXPECT_EQ(m.a->size, Ogre::Vector3(15, 30, 15));
    EXPECT_EQ(m.wall->height, 130);
    EXPECT_EQ(m.wall->depth, 10);
    // The editable plane: height 45 -> 50, depth 1.
    EXPECT_EQ(m.plane->height, 50);
    EXPECT_EQ(m.plane->depth, 1);
    EXPECT_EQ(m.model->size, Ogre::Vector3(20, 30, 40));

    Mixed n;
    n.scene.ChangeAllSizes(5);
    EXPECT_EQ(n.plane->height, 45);
    EXPECT_EQ(n.plane->depth, 1);
}

TEST(SceneRules, AllToStereoAndAxisTouchOnlyFlatPictures)
{
    Mixed m;
    m.a->stereoType = 0;
    m.b->renderType = 1;
    m.b->stereoType = 0;
    for (CLumora3DSceneObject* other : {m.house, m.model, m.ground, m.c})
        other->stereoType = 3;
    m.scene.SetAllToStereo();
    EXPECT_EQ(m.a->stereoType, 8);
    EXPECT_EQ(m.a->renderType, 0);
    EXPECT_EQ(m.b->stereoType, 0) << "render type 1 stays";
    for (CLumora3DSceneObject* other : {m.house, m.model, m.ground, m.c})
        EXPECT_EQ(other->stereoType, 3) << other->objectType;
    m.scene.SetAllToAxis();
    EXPECT_EQ(m.a->stereoType, 0);
    for (CLumora3DSceneObject* other : {m.house, m.model, m.ground, m.c})
        EXPECT_EQ(other->stereoType, 3) << other->objectType;
}

TEST(SceneRules, FindingObjectsByNameAndNumber)
{
    Mixed m;
    m.a->nodeName = "S_object_3";
    m.a->number = 3;
    m.b->nodeName = "S_object_3";
    m.b->number = 3;
    m.c->number = 5;
    EXPECT_EQ(m.scene.FindObjectByName("S_object_3"), m.a) << "the first in list order";
    EXPECT_EQ(m.scene.FindObjectByNumber(3), m.a);
    EXPECT_EQ(m.scene.FindObjectByNumber(5), m.c);
    EXPECT_EQ(m.scene.FindObjectByNumber(6), nullptr);
    EXPECT_EQ(m.scene.FindObjectByName("S_object_"), nullptr);
}

} // namespace
