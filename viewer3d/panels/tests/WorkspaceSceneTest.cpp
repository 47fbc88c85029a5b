// The program's workspace target without a display: a scene object's size
// change on each resize handle, held at 0.1, and the target's answers when
// no view is active; the panes' install and their content bar's state.
#include <gtest/gtest.h>

#include "viewer3d/panels/CSolidorPanels.h"
#include "viewer3d/panels/CSolidorWorkspaceScene.h"
#include "viewer3d/scene/CLumora3DSceneObject.h"
#include "viewer3d/shell/SolidorServices.h"

using namespace solidor;

namespace {

struct ResizeCase {
    int objectType;
    int handle;
    float delta;
    float width, height, depth; // after, from 10 x 20 x 4
};

TEST(WorkspaceScene, ResizeHandlesChangeTheirSizesAndHoldThemAtATenth)
{
    const ResizeCase cases[] = {
        {0, 0, 2, 12, 20, 4},
        {0, 0, -15, 0.1f, 20, 4},
        {0, 3, -5, 10, 15, 4},
        {0, 3, -25, 10, 0.1f, 4},
        {0, 6, 3, 10, 20, 7},
        {0, 6, -20, 10, 20, 0.1f},
        {0, 9, 5, 15, 25, 9},
        {0, 9, -12, 0.1f, 0.1f, 0.1f},
        {0, 10, 1, 11, 21, 5},
        {1, 0, 2, 12, 20, 4},
        {0, 42, 5, 10, 20, 4},
    };
    for (const ResizeCase& c : cases) {
        CLumora3DSceneObject object;
        object.objectType = c.objectType;
        object.width = 10;
        object.height = 20;
        object.depth = 4;
        object.size = Ogre::Vector3(10, 20, 4); // as a built object holds its sizes
        CSolidorWorkspaceScene::ResizeObject(object, c.delta, c.handle);
        EXPECT_FLOAT_EQ(object.width, c.width) << "handle " << c.handle << " by " << c.delta;
        EXPECT_FLOAT_EQ(object.height, c.height) << "handle " << c.handle << " by " << c.delta;
        EXPECT_FLOAT_EQ(object.depth, c.depth) << "handle " << c.handle << " by " << c.delta;
    }
}

TEST(WorkspaceScene, AModelsRecordedSizesStayWhenItsScaleChanges)
{
    // Imported models and house shells keep their extents in the records
    // (the engine's boxes give them): only their node's scale changes.
    CLumora3DSceneObject model;
    model.objectType = 2;
    model.width = 30;
    model.height = 40;
    model.depth = 50;
    model.size = Ogre::Vector3(30, 40, 50);
    CSolidorWorkspaceScene::ResizeObject(model, 2, 10);
    EXPECT_FLOAT_EQ(model.width, 30);
    EXPECT_FLOAT_EQ(model.height, 40);
}

TEST(WorkspaceScene, WithoutAProgramNothingIsActiveAndNothingChanges)
{
    CSolidorWorkspaceScene target;
    EXPECT_FALSE(target.HasView());
    EXPECT_FALSE(target.Previewing());
    EXPECT_FALSE(target.Selected().has_value());
    EXPECT_TRUE(target.Objects().empty());
    EXPECT_FALSE(target.SelectNumber(0));
    // None of these may reach for a view that is not there.
    target.Translate(1, 2, 3);
    target.Resize(5, 0);
    target.SetSides(8);
    target.SetRenderType(3, 50);
    target.SetRotation(90);
    target.ChangeAllWidths(2);
    target.ChangeAllHeights(2);
    target.ChangeAllSizes(2);
    target.SetAllToAxis();
    target.SetAllToStereo();
    target.SetSunAngles(90, 0);
    target.SetShadowBrightness(50);
    target.SetObjectBrightness(0.5);
    target.SetVisibleAt(0, false);
    target.Repaint();
    target.MarkModified();
    EXPECT_EQ(target.StoredBrightness(), 5);
}

} // namespace

namespace {

class FakeContentBar : public CContentPaneLink {
public:
    wxWindow* CreateWindow(wxWindow*) override { return nullptr; }
    int UpdateDocumentState() override { return ++calls == 1 ? 7 : 0; }
    int calls = 0;
};

TEST(SolidorPanels, TheInstallFillsTheShellsSlotAndTheStateComesFromTheContentBar)
{
    CSolidorPanes* before = SetSolidorPanes(nullptr);
    CSolidorPanels& panels = InstallSolidorPanels();
    EXPECT_EQ(SolidorPanes(), &panels);
    EXPECT_EQ(&InstallSolidorPanels(), &panels);
    // Without a content bar: whether a document is active (none here).
    EXPECT_EQ(panels.UpdateDocumentState(), 0);
    FakeContentBar content;
    panels.SetContentBar(&content);
    EXPECT_EQ(panels.UpdateDocumentState(), 7);
    EXPECT_EQ(content.calls, 1);
    panels.SetContentBar(nullptr);
    // Without windows a refresh reaches nothing.
    panels.RefreshPanel(0);
    panels.FillObjectList();
    EXPECT_EQ(panels.WorkspaceWindow(), nullptr);
    EXPECT_FALSE(panels.CreateWindows(nullptr));
    SetSolidorPanes(before);
}

} // namespace
