// The project document's commands as data: the table against the menu it
// sits in, the update rules, print preview, the greyed later commands, and
// what the built commands do to the flags and ask of the scene.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "tests/support/platform/PfTestUi.h"
#include "viewer3d/shell/CLumoraSolidorDoc.h"
#include "viewer3d/shell/SolidorDocCommands.h"
#include "viewer3d/shell/SolidorIds.h"
#include "viewer3d/shell/SolidorMenus.h"

using namespace solidor;

namespace {

// Searches the menu tree depth first and stops at the first item with the id. Nodes with children
// are popups and never match themselves, only through their items. When nothing is found, text is
// left as it was. Separators carry id 0 and no children, so a search for 0 would stop at one;
// callers pass real command ids.
bool FindInMenu(const std::vector<MenuNode>& nodes, int id, std::string& text)
{
    for (const MenuNode& node : nodes) {
        if (node.id == id && node.children.empty()) {
            text = node.text;
            return true;
        }
        if (FindInMenu(node.children, id, text))
            return true;
    }
    return false;
}

// Ties the command table to the menu of an open project in one direction: each row must have a
// menu item with the same text, while menu items without a row are allowed. File Open is such a
// command, as the frame and not the document answers for it.
TEST(DocCommands, EveryRowIsAnItemOfTheProjectMenuUnderItsText)
{
    std::set<int> ids;
    for (const CDocCommand& command : DocCommandTable()) {
        // insert reports false in second when the id is already in the set, which is how a
        // duplicate row shows up.
        EXPECT_TRUE(ids.insert(command.id).second) << "twice: " << command.id;
        std::string text;
        ASSERT_TRUE(FindInMenu(MenuTable(kIdrSolidorTypeRes), command.id, text)) << command.id;
        EXPECT_EQ(text, command.menuText) << command.id;
    }
    EXPECT_EQ(FindDocCommand(kIdFileOpen), nullptr);
    // Stops the test before the pointer is used when the row is gone.
    ASSERT_NE(FindDocCommand(3165), nullptr);
    EXPECT_STREQ(FindDocCommand(3165)->menuText, "&Left View");
    EXPECT_STREQ(FindDocCommand(3168)->menuText, "Back View &Only");
}

// The common starting point of the rule tests: a view and a scene exist, and everything else has
// its default, so the flags are those of a new document. Tests change single fields from here,
// which keeps the cause of a changed answer visible.
CDocCommandState BuiltState()
{
    CDocCommandState s;
    s.scene.hasView = true;
    s.scene.hasScene = true;
    return s;
}

// False for an id without a row as well as for a greyed one. A test that expects false and means a
// greyed row has to check separately that the row exists.
bool Enabled(int id, const CDocCommandState& s)
{
    const CDocCommand* command = FindDocCommand(id);
    return command && IsDocCommandEnabled(*command, s);
}

bool Checked(int id, const CDocCommandState& s)
{
    const CDocCommand* command = FindDocCommand(id);
    return command && IsDocCommandChecked(*command, s);
}

// The roof and the selection are set so that commands depending on them would have their condition
// met; preview must still win over each row's own rule.
TEST(DocCommands, PrintPreviewDisablesEveryCommand)
{
    CDocCommandState s = BuiltState();
    s.scene.previewing = true;
    s.flags.hasRoof = 1;
    s.scene.hasSelection = true;
    for (const CDocCommand& command : DocCommandTable())
        EXPECT_FALSE(IsDocCommandEnabled(command, s)) << command.id;
}

// Each case names a command, a change to the starting state and the expected answer. Default
// ground is the one case that loses all scene facts and still stays enabled. Terrain editing and
// the terrain reset appear twice, since they depend on the ground texture being shown: enabled
// with it, greyed without it.
TEST(DocCommands, UpdateRulesOfTheBuiltCommands)
{
    const struct {
        int id;
        std::function<void(CDocCommandState&)> change;
        bool enabled;
    } cases[] = {
        {kIdSkyBackground, [](CDocCommandState&) {}, true},
        {kIdGroundTexture, [](CDocCommandState& s) { s.flags.groundTextureShown = 0; }, true},
        {kIdLockObjects, [](CDocCommandState&) {}, true},
        {kIdDefaultGround, [](CDocCommandState& s) { s.scene = CDocSceneFacts(); }, true},
        {kIdShadows, [](CDocCommandState&) {}, true},
        {kIdResetCamera, [](CDocCommandState&) {}, true},
        {kIdTransparentGround, [](CDocCommandState&) {}, true},
        {kIdTerrainEditing, [](CDocCommandState&) {}, true},
        {kIdTerrainEditing, [](CDocCommandState& s) { s.flags.groundTextureShown = 0; }, false},
        {kIdResetTerrain, [](CDocCommandState&) {}, true},
        {kIdResetTerrain, [](CDocCommandState& s) { s.flags.groundTextureShown = 0; }, false},
    };
    for (const auto& c : cases) {
        // A fresh state for each case, so that no change leaks into the next one.
        CDocCommandState s = BuiltState();
        c.change(s);
        EXPECT_EQ(Enabled(c.id, s), c.enabled) << c.id;
    }
}

// The state grants what these rows could ask for, such as a roof, a selected image plane and a
// back texture node. What keeps them greyed is then the built mark of the row. When the work of
// one of them is added, its id has to leave this list.
TEST(DocCommands, LaterCommandsStayGreyedWhenTheirRuleHolds)
{
    CDocCommandState s = BuiltState();
    s.flags.hasRoof = 1;
    s.scene.hasGroundPlaneObject = true;
    s.scene.hasBackTextureNode = true;
    s.scene.hasSelection = true;
    s.scene.selectedIsImagePlane = true;
    s.scene.selectedRenderType = 0;
    for (const int id : {kIdGroundPlaneEditing, kIdDefaultSky, kIdDefaultRoof, kIdRoof,
             kIdImportLeftView, kIdImportRightView, kIdImportBackView, kIdImportBackOnly, kIdImportImagePlane,
             kIdImportSketchUp, kIdInsertHouseShell, kIdEditImagePlane,
             kIdImagePlaneFromBackground, kIdToEditablePlane, kIdHouseFront, kIdHouseRight}) {
        // Without this check a missing row would pass the last expectation, because Enabled
        // answers false for unknown ids too.
        ASSERT_NE(FindDocCommand(id), nullptr) << id;
        EXPECT_FALSE(FindDocCommand(id)->built) << id;
        EXPECT_FALSE(Enabled(id, s)) << id;
    }
}

// Follows the check marks from the new document through single flag changes. The marks are
// computed from the state on each call, so the same s can be altered and asked again.
TEST(DocCommands, ChecksFollowTheFlags)
{
    CDocCommandState s = BuiltState();
    // A new document: sky, background and ground texture shown, the rest off.
    EXPECT_TRUE(Checked(kIdSkyBackground, s));
    EXPECT_TRUE(Checked(kIdProjectBackground, s));
    EXPECT_TRUE(Checked(kIdGroundTexture, s));
    EXPECT_FALSE(Checked(kIdTerrainEditing, s));
    EXPECT_FALSE(Checked(kIdLockObjects, s));
    EXPECT_FALSE(Checked(kIdImportBackOnly, s));
    // One imported view is enough to check two rows: its own and the back-only one.
    s.flags.rightImported = 1;
    EXPECT_TRUE(Checked(kIdImportBackOnly, s)) << "shown checked once any view is imported";
    EXPECT_TRUE(Checked(kIdImportRightView, s));
    // The shadows mark follows a field of the state itself, not one of the document's flags.
    s.cachedShadows = true;
    EXPECT_TRUE(Checked(kIdShadows, s));
    EXPECT_FALSE(Checked(kIdTransparentGround, s));
    EXPECT_FALSE(Checked(kIdResetCamera, s));
    // Without a ground-plane object the ground-plane flag is cleared.
    s.flags.groundPlaneEditing = 1;
    // Unlike the enabled and checked questions, this call may write to the state it is given, so
    // the order of calls matters to whoever reads the flag afterwards.
    ApplyUpdateSideEffects(*FindDocCommand(kIdGroundPlaneEditing), s);
    EXPECT_EQ(s.flags.groundPlaneEditing, 0);
}

// A scene that records what the commands ask of it.
class RecordingLink : public CSolidorSceneLink {
public:
    // Tests set these to decide what the document learns about the scene; reading them is a query
    // and leaves no entry in calls.
    CDocSceneFacts facts;
    // One short text for each request, in the order of arrival. Comparing the whole vector
    // therefore pins the order and the number of requests, and an unexpected extra one fails the
    // test.
    std::vector<std::string> calls;
    CDocSceneFacts SceneFacts() const override { return facts; }
    void SetSkyDome(bool shown) override { calls.push_back(shown ? "sky on" : "sky off"); }
    void ShowGroundTexture(bool shown) override { calls.push_back(shown ? "ground on" : "ground off"); }
    void ShowTerrainWidget(bool shown) override { calls.push_back(shown ? "widget on" : "widget off"); }
    void FlattenTerrain() override { calls.push_back("flatten"); }
    void ResetCamera() override { calls.push_back("camera"); }
    void LockObjectMovement(bool locked) override { calls.push_back(locked ? "lock" : "unlock"); }
    void SetGroundTextureFile(const std::string& path) override { calls.push_back("texture " + path); }
    void ShowBackdrops(bool shown) override { calls.push_back(shown ? "backdrops on" : "backdrops off"); }
    void ShowRoof(bool shown) override { calls.push_back(shown ? "roof on" : "roof off"); }
    void Redraw() override { calls.push_back("redraw"); }
    bool DeleteSelectedObject() override
    {
        // The request is recorded even when there is nothing to delete, so an empty list proves
        // that the document refused before it asked the scene.
        calls.push_back("delete");
        return facts.hasSelection;
    }
    // Saving is not exercised by these tests, so this only satisfies the interface and reports
    // failure.
    bool CollectForSave(C3DProjectFile&, C3DObjectInfoArray&, std::string&) override { return false; }
};

// Terrain editing depends on the visible ground texture, so hiding the texture must also clear the
// editing flag and take the widget away. The way back is not symmetrical: showing the texture
// restores neither.
TEST(DocCommands, HidingTheGroundTextureEndsTerrainEditing)
{
    PfTestUi ui;
    CLumoraSolidorDoc doc;
    RecordingLink link;
    link.facts = BuiltState().scene;
    ASSERT_TRUE(doc.RunCommand(kIdTerrainEditing, &link));
    EXPECT_EQ(doc.m_flags.terrainEditing, 1);
    // Drops what switching terrain editing on has recorded, so that the next comparison holds only
    // the effects of hiding the texture.
    link.calls.clear();
    ASSERT_TRUE(doc.RunCommand(kIdGroundTexture, &link));
    EXPECT_EQ(doc.m_flags.groundTextureShown, 0);
    EXPECT_EQ(doc.m_flags.terrainEditing, 0);
    // Two redraws are expected here, against one when the texture is shown again below, where no
    // terrain editing has to end.
    EXPECT_EQ(link.calls, (std::vector<std::string>{"ground off", "widget off", "redraw", "redraw"}));
    // Now terrain editing and the reset refuse.
    link.calls.clear();
    EXPECT_FALSE(doc.RunCommand(kIdTerrainEditing, &link));
    EXPECT_FALSE(doc.RunCommand(kIdResetTerrain, &link));
    EXPECT_TRUE(link.calls.empty());
    // Showing it again leaves terrain editing off.
    ASSERT_TRUE(doc.RunCommand(kIdGroundTexture, &link));
    EXPECT_EQ(doc.m_flags.groundTextureShown, 1);
    EXPECT_EQ(doc.m_flags.terrainEditing, 0);
    EXPECT_EQ(link.calls, (std::vector<std::string>{"ground on", "redraw"}));
}

// Runs several commands on one document and compares the scene's requests once near the end, so
// each step adds to the same list. The sky goes from shown to hidden and back, giving the flag
// values 0 and 1.
TEST(DocCommands, SkyLockCameraAndReset)
{
    PfTestUi ui;
    CLumoraSolidorDoc doc;
    RecordingLink link;
    link.facts = BuiltState().scene;
    ASSERT_TRUE(doc.RunCommand(kIdSkyBackground, &link));
    EXPECT_EQ(doc.m_flags.skyShown, 0);
    ASSERT_TRUE(doc.RunCommand(kIdSkyBackground, &link));
    EXPECT_EQ(doc.m_flags.skyShown, 1);
    ASSERT_TRUE(doc.RunCommand(kIdLockObjects, &link));
    EXPECT_EQ(doc.m_flags.movementLocked, 1);
    ASSERT_TRUE(doc.RunCommand(kIdResetCamera, &link));
    // The reset asks first; No keeps the terrain.
    ui.answer = PfMessageAnswer::No;
    // Answering No still returns true: the command was handled, it just changed nothing.
    ASSERT_TRUE(doc.RunCommand(kIdResetTerrain, &link));
    // Guards the indexing of the first box.
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text,
        "Are you sure you want to reset the terrain to flat?\nOnce reset, the action cannot be undone.");
    EXPECT_EQ(ui.boxes[0].buttons, PfMessageButtons::YesNo);
    EXPECT_EQ(ui.boxes[0].kind, PfMessageKind::Question);
    ui.answer = PfMessageAnswer::Yes;
    ASSERT_TRUE(doc.RunCommand(kIdResetTerrain, &link));
    // The list shows that locking asks for no redraw, while the sky, the camera and the reset do.
    // A single "flatten" stands for two runs of the reset, because the one answered No left no
    // trace.
    EXPECT_EQ(link.calls, (std::vector<std::string>{"sky off", "redraw", "sky on", "redraw", "lock", "camera",
                              "redraw", "flatten", "redraw"}));
    // A later command refuses and asks nothing of the scene.
    link.calls.clear();
    // Two different refusals with the same result: the first id has a row whose work is not built,
    // the second has no row in the document's table.
    EXPECT_FALSE(doc.RunCommand(kIdInsertHouseShell, &link));
    EXPECT_FALSE(doc.RunCommand(kIdFileOpen, &link));
    EXPECT_TRUE(link.calls.empty());
    // In print preview nothing runs.
    link.facts.previewing = true;
    // The same link now reports preview, and the document refuses at once, so it reads the scene's
    // facts afresh instead of keeping those of earlier runs. The sky flag keeps its value of 1.
    EXPECT_FALSE(doc.RunCommand(kIdSkyBackground, &link));
    EXPECT_EQ(doc.m_flags.skyShown, 1);
}

// The background command depends on a scene node and moves the roof along with the backdrops.
// roofRemembered carries the roof's visibility across the hidden phase, so that showing the
// backdrops again can tell a roof hidden by this command from one hidden by the user.
TEST(DocCommands, ProjectBackgroundNeedsTheBackPlaneAndTakesTheRoofAlong)
{
    PfTestUi ui;
    CLumoraSolidorDoc doc;
    RecordingLink link;
    link.facts = BuiltState().scene;
    // Without the back plane's node the row is greyed and does nothing.
    link.facts.hasBackTextureNode = false;
    // Both start with the opposite of the expected answer, so the call has to write them for the
    // test to pass.
    bool enabled = true, checked = false;
    ASSERT_TRUE(doc.UpdateCommand(kIdProjectBackground, &link, enabled, checked));
    EXPECT_FALSE(enabled);
    // The mark follows the flag and not the availability: a greyed row can be checked.
    EXPECT_TRUE(checked);
    EXPECT_FALSE(doc.RunCommand(kIdProjectBackground, &link));
    EXPECT_TRUE(link.calls.empty());
    link.facts.hasBackTextureNode = true;
    ASSERT_TRUE(doc.UpdateCommand(kIdProjectBackground, &link, enabled, checked));
    EXPECT_TRUE(enabled);

    // No roof: only the backdrops.
    ASSERT_TRUE(doc.RunCommand(kIdProjectBackground, &link));
    EXPECT_EQ(doc.m_flags.backgroundShown, 0);
    ASSERT_TRUE(doc.RunCommand(kIdProjectBackground, &link));
    EXPECT_EQ(doc.m_flags.backgroundShown, 1);
    EXPECT_EQ(link.calls, (std::vector<std::string>{"backdrops off", "redraw", "backdrops on", "redraw"}));

    // A shown roof is hidden with the backdrops and comes back with them.
    doc.m_flags.hasRoof = 1;
    doc.m_flags.roofShown = 1;
    link.calls.clear();
    ASSERT_TRUE(doc.RunCommand(kIdProjectBackground, &link));
    EXPECT_EQ(doc.m_flags.roofShown, 0);
    // Visible before hiding, so 1 is remembered and the next run puts roofShown back to 1.
    EXPECT_EQ(doc.m_flags.roofRemembered, 1);
    ASSERT_TRUE(doc.RunCommand(kIdProjectBackground, &link));
    EXPECT_EQ(doc.m_flags.roofShown, 1);
    EXPECT_EQ(link.calls,
        (std::vector<std::string>{"backdrops off", "roof off", "redraw", "backdrops on", "roof on", "redraw"}));

    // A roof the user hid stays hidden.
    doc.m_flags.roofShown = 0;
    // Clears what the round before may have left, as a remembered 1 would bring the roof back.
    doc.m_flags.roofRemembered = 0;
    link.calls.clear();
    ASSERT_TRUE(doc.RunCommand(kIdProjectBackground, &link));
    ASSERT_TRUE(doc.RunCommand(kIdProjectBackground, &link));
    EXPECT_EQ(doc.m_flags.roofShown, 0);
    // hasRoof is still 1 here, yet no roof request appears in either direction.
    EXPECT_EQ(link.calls, (std::vector<std::string>{"backdrops off", "redraw", "backdrops on", "redraw"}));
}

// The return value says whether the id belongs to the document; the two references carry the
// answer itself. False for File Open lets a caller tell a foreign command from a greyed one.
TEST(DocCommands, UpdateCommandAnswersForTheDocumentsIdsOnly)
{
    CLumoraSolidorDoc doc;
    RecordingLink link;
    link.facts = BuiltState().scene;
    bool enabled = false, checked = false;
    ASSERT_TRUE(doc.UpdateCommand(kIdGroundTexture, &link, enabled, checked));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(doc.UpdateCommand(kIdFileOpen, &link, enabled, checked));
}

// Checks the rule first on a bare state and then through a document. Preview overrides a present
// selection, and without a selection the scene is not even asked. A deletion that succeeds is
// followed by a redraw and leaves the document modified.
TEST(DocCommands, DeleteObjectNeedsASelectionAndMarksTheDocumentModified)
{
    PfTestUi ui;
    CDocCommandState s = BuiltState();
    EXPECT_FALSE(Enabled(kIdDeleteObject, s));
    s.scene.hasSelection = true;
    EXPECT_TRUE(Enabled(kIdDeleteObject, s));
    s.scene.previewing = true;
    EXPECT_FALSE(Enabled(kIdDeleteObject, s));

    CLumoraSolidorDoc doc;
    RecordingLink link;
    link.facts = BuiltState().scene;
    EXPECT_FALSE(doc.RunCommand(kIdDeleteObject, &link));
    EXPECT_TRUE(link.calls.empty());
    link.facts.hasSelection = true;
    ASSERT_TRUE(doc.RunCommand(kIdDeleteObject, &link));
    EXPECT_EQ(link.calls, (std::vector<std::string>{"delete", "redraw"}));
    EXPECT_TRUE(doc.IsModified());
}

} // namespace
