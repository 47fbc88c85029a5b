// The greenhouse a drawing writes for the proposal program: which entities
// give which rows with which measures, the key by the drawing's path, one
// transaction whose failure keeps the old greenhouse, the quick mode, the
// unlinked-objects lists, and deleting; on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/entities/KtDbGroup.h"
#include "core/render/KtView.h"
#include "core/tables/KtTblScene.h"
#include "geometry/primitives/KtGeBox.h"
#include "core/landscape/LvDlg_GreenhouseSave.h"
#include "core/landscape/LvGreenhouse.h"
#include "core/landscape/LvPoly.h"
#include "core/landscape/tests/LvGreenhouseFixture.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "platform/PfProcess.h"
#include "tests/support/platform/PfTestFolder.h"

namespace {

// Draws entities into a drawing, saves it as a greenhouse and reads the stored rows back to
// compare them. SetUp fills the catalogue with a few objects and prices, and the cases below rely
// on those numbers, such as object 31 with prices 502 and 503. A case then adds entities with
// Rectangle or Insert, links them, sets fields or layers, and saves through SaveToGreenhouse or,
// past its check for unlinked objects, through a writer of its own. The id that comes back, or -1
// for no save, leads to the rows through Items and Greenhouses.
class LvGreenhouseSaveTest : public LvGreenhouseTest {
protected:
    void SetUp() override
    {
        // The base goes first: app, dwg and the database used below come from it.
        LvGreenhouseTest::SetUp();
        // A skip or fatal failure in the base returns from the base's SetUp alone, so it has to be
        // asked for here. Without this the inserts below would run with no database behind them.
        if (IsSkipped() || HasFatalFailure())
            return;
        Category(1, "Ground");
        Subcategory(10, 1, "Paving", "");
        Subcategory(20, 1, "Trees", "Trees");
        // The last text is the zone, which the area case expects back unchanged as "5,6".
        Object(21, "Brick Paver", 10, "5,6");
        Object(22, "Bark Mulch", 10, "");
        Object(23, "Block Wall", 10, "");
        Object(31, "Red Maple", 20, "3,4");
        Price(501, 21, "Sq Ft", true);
        // The maple has two sizes, so that the cases can tell them apart: one that names no size
        // is expected to come out with 503, "15 Gal.", and one that names "5 Gal." with 502.
        Price(502, 31, "5 Gal.", false);
        Price(503, 31, "15 Gal.", true);
        // Off for every case at its start. The setting outlives a case, and the one on the
        // unlinked lists leaves it on, which would drop annotation entities from whatever ran
        // next.
        KtIni::SetBoolean(kIgnoreAnnotationEntities, 0, true);
        // Has to follow the inserts above, so that the index is brought up to date with rows that
        // are already there.
        ASSERT_TRUE(Index().Update());
    }
    // The writer of a drawing, which the case deletes.
    std::unique_ptr<LvGreenhouse> Writer(LvDwg& drawing)
    {
        // The caller owns what Create returns, and it can be null, so the cases assert on it
        // before use. Save() takes no drawing of its own: the writer works on the one given here,
        // which must outlive it.
        return std::unique_ptr<LvGreenhouse>(LvGreenhouse::Create(app.get(), &drawing));
    }
};

// A 120 x 96 paver area: 11,520 square inches, 432 inches round; a 12 x 12
// mulch area 3 inches deep: 144 and 432 cubic inches.
TEST_P(LvGreenhouseSaveTest, AreasGiveTheirMeasuresInDrawingUnits)
{
    // The numbers are a corner, then width and height, so 120 and 96 are lengths and not the
    // opposite corner.
    KtDbPoly* patio = Rectangle(*dwg, 0, 0, 120, 96, "Paver");
    dwg->Layers()->MoveToLayer(patio, LvLayers::kPaver);
    patio->SetObjectID(21);
    patio->SetPriceID(501);
    KtDbPoly* mulch = Rectangle(*dwg, 200, 0, 12, 12, "Mulch");
    mulch->SetObjectID(22);
    // The depth is set as text, like the other measures in these cases, and the save has to turn
    // it into a number: 144 x 3 = 432.
    ASSERT_TRUE(dwg->Fields()->SetValue(mulch, LvFields::kDepth, "3"));
    dwg->Layers()->MoveToLayer(mulch, LvLayers::kMulch);
    // The argument is the quick mode, off here. An id of -1 means that no greenhouse was written.
    const int id = dwg->SaveToGreenhouse(false);
    ASSERT_NE(id, -1);
    const std::vector<Item> items = Items(id);
    ASSERT_EQ(items.size(), 2u);
    // The rows are compared by position, so the case also expects them in the order in which the
    // entities were drawn.
    EXPECT_EQ(items[0].objectId, 21);
    EXPECT_EQ(items[0].priceId, 501);
    EXPECT_NEAR(items[0].area, 11520.0, 1e-6);
    EXPECT_NEAR(items[0].perimeter, 432.0, 1e-6);
    // The patio has no depth, and that gives a volume of zero rather than a failed save.
    EXPECT_NEAR(items[0].volume, 0.0, 1e-9);
    // The type comes from the linked object's name in the catalogue, not from the "Paver" that the
    // rectangle was drawn with.
    EXPECT_EQ(items[0].type, "Brick Paver");
    EXPECT_EQ(items[0].zone, "5,6");
    EXPECT_EQ(items[0].layer, "Paver");
    EXPECT_NEAR(items[1].area, 144.0, 1e-6);
    EXPECT_NEAR(items[1].perimeter, 48.0, 1e-6);
    EXPECT_NEAR(items[1].volume, 432.0, 1e-6);
    EXPECT_EQ(items[1].layer, "Mulch");
}

// A retaining wall 100 x 10 (220 inches round) 24 inches high and 12 deep:
// its face area 220 x (24 + 12) / 2 = 3,960 square inches, and no volume
// although it has a depth.
TEST_P(LvGreenhouseSaveTest, ARetainingWallGivesItsFaceAreaAndNoVolume)
{
    KtDbPoly* wall = Rectangle(*dwg, 0, 0, 100, 10, "Block Wall");
    wall->SetObjectID(23);
    LvPoly(wall).SetGroup(LvApp::kRetainingWall);
    // Asked before the save, because the group is what selects the face area. As a plain area the
    // same outline would give 100 x 10 = 1,000, and the failure would show far from its cause.
    ASSERT_EQ(LvPoly(wall).Group(), LvApp::kRetainingWall);
    ASSERT_TRUE(dwg->Fields()->SetValue(wall, LvFields::kHeight, "24"));
    ASSERT_TRUE(dwg->Fields()->SetValue(wall, LvFields::kDepth, "12"));
    const int id = dwg->SaveToGreenhouse(false);
    ASSERT_NE(id, -1);
    const std::vector<Item> items = Items(id);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].objectId, 23);
    EXPECT_NEAR(items[0].perimeter, 220.0, 1e-6);
    EXPECT_NEAR(items[0].area, 3960.0, 1e-6);
    // Compared exactly, because no volume is to be worked out at all: the outline times the depth
    // would have been 1,000 x 12 = 12,000.
    EXPECT_EQ(items[0].volume, 0.0);
    EXPECT_EQ(items[0].type, "Block Wall");
}

// A symbol fill of three linked maples with the group's size "5 Gal.": a row
// for each member at its own place, on the group's layer, priced by the
// group's size; a fill whose insert has no object gives none.
TEST_P(LvGreenhouseSaveTest, ASymbolFillGivesARowForEachMember)
{
    auto* fill = new KtDbGroup;
    // The flag makes the group a symbol fill; without it the group would be a plain one.
    fill->SetFlags(LvDwg::kGroupSymbolFill);
    const double places[3][2] = {{5, 6}, {15, 16}, {25, 26}};
    for (const auto& at : places) {
        KtDbInsert* member = Insert(*dwg, "Red Maple", 31, at[0], at[1]);
        // Insert has already put the member in the drawing's main list. It must leave that list
        // before the fill takes it, or it would stand in two lists and could be counted twice.
        dwg->GetListMain()->Remove(member);
        fill->GetEntList()->Add(member);
    }
    dwg->GetListMain()->Add(fill);
    dwg->Layers()->MoveToLayer(fill, LvLayers::kTree);
    // The size is set on the group and not on its members. A maple without a size gets price 503,
    // so the 502 expected below can come only from the group.
    ASSERT_TRUE(dwg->Fields()->SetValue(fill, LvFields::kPlantSize, "5 Gal."));

    auto* unlinked = new KtDbGroup;
    unlinked->SetFlags(LvDwg::kGroupSymbolFill);
    // An object id of -1 means that the insert is not linked to the catalogue.
    KtDbInsert* stranger = Insert(*dwg, "Stranger", -1, 40, 40);
    dwg->GetListMain()->Remove(stranger);
    unlinked->GetEntList()->Add(stranger);
    dwg->GetListMain()->Add(unlinked);

    // Saves through the writer itself, because SaveToGreenhouse first puts up the check for
    // unlinked symbols, which cannot be answered in a test.
    auto writer = Writer(*dwg);
    ASSERT_NE(writer, nullptr);
    const int id = writer->Save();
    ASSERT_NE(id, -1);
    const std::vector<Item> items = Items(id);
    // Four inserts stand in two fills, but the stranger adds no row.
    ASSERT_EQ(items.size(), 3u);
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].objectId, 31);
        EXPECT_EQ(items[i].size, "5 Gal.");
        EXPECT_EQ(items[i].priceId, 502);
        // The places are small whole numbers, which a double holds exactly, so they can be
        // compared without a tolerance.
        EXPECT_EQ(items[i].posX, places[i][0]);
        EXPECT_EQ(items[i].posY, places[i][1]);
        EXPECT_EQ(items[i].layer, dwg->Layers()->Name(LvLayers::kTree));
        EXPECT_FALSE(items[i].hasArea);
    }
}

// With "Ignore Entities on Annotation Layer" on, a linked plant on the
// annotation layer is not written; with it off it is.
TEST_P(LvGreenhouseSaveTest, IgnoringTheAnnotationLayerLeavesItsEntitiesOut)
{
    // The two plants differ in x, 1 and 3, which is how the rows are told apart below.
    KtDbInsert* noted = Insert(*dwg, "Red Maple", 31, 1, 2);
    dwg->Layers()->MoveToLayer(noted, LvLayers::kAnnotation);
    KtDbInsert* planted = Insert(*dwg, "Red Maple", 31, 3, 4);
    dwg->Layers()->MoveToLayer(planted, LvLayers::kTree);
    for (const bool ignore : {true, false}) {
        SCOPED_TRACE(ignore);
        KtIni::SetBoolean(kIgnoreAnnotationEntities, ignore ? 1 : 0, true);
        // A new writer is made after the setting has changed, so the result does not depend on
        // when a writer reads it.
        auto writer = Writer(*dwg);
        ASSERT_NE(writer, nullptr);
        const int id = writer->Save();
        ASSERT_NE(id, -1);
        const std::vector<Item> items = Items(id);
        ASSERT_EQ(items.size(), ignore ? 1u : 2u);
        // The last row is the planted maple in both rounds: it is the single row when the noted
        // one is ignored, and the second of two when it is not.
        EXPECT_EQ(items.back().posX, 3.0);
        if (!ignore) {
            EXPECT_EQ(items.front().posX, 1.0);
        }
    }
}

// "NaN" and "1e400" are the awkward texts: common conversions accept the first as a not-a-number
// value and overflow on the second, and either could reach the database as a volume. A bad depth
// may cost the row its volume, but not its area.
TEST_P(LvGreenhouseSaveTest, ADepthThatIsNoNumberGivesNoVolume)
{
    for (const char* depth : {"NaN", "abc", "1e400", ""}) {
        SCOPED_TRACE(depth);
        // others grows by one a round, so each depth gets a drawing with a path of its own and no
        // round replaces the greenhouse of another.
        auto drawing = NewDrawing(Folder() + "/depth/" + std::to_string(others.size()) + ".vdn");
        KtDbPoly* mulch = Rectangle(*drawing, 0, 0, 12, 12, "Mulch");
        mulch->SetObjectID(22);
        // The empty text stands for a mulch area whose depth was never set.
        if (*depth) {
            ASSERT_TRUE(drawing->Fields()->SetValue(mulch, LvFields::kDepth, depth));
        }
        const int id = drawing->SaveToGreenhouse(false);
        ASSERT_NE(id, -1);
        const std::vector<Item> items = Items(id);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_NEAR(items[0].area, 144.0, 1e-6);
        EXPECT_EQ(items[0].volume, 0.0);
        others.push_back(std::move(drawing));
    }
}

TEST_P(LvGreenhouseSaveTest, PlantsTakeTheirSizeAndPriceAndExistingObjectsAndUntypedPolysGiveNoRow)
{
    // Names no size, so the row is expected to take "15 Gal." and price 503.
    Insert(*dwg, "Red Maple", 31, 10, 20);
    KtDbInsert* sized = Insert(*dwg, "Red Maple", 31, 30, 40);
    ASSERT_TRUE(dwg->Fields()->SetValue(sized, LvFields::kPlantSize, "5 Gal."));
    KtDbInsert* existing = Insert(*dwg, "Red Maple", 31, 50, 60);
    // Marks a plant that is already in the ground. It is linked and would otherwise give a third
    // row.
    ASSERT_TRUE(dwg->Fields()->SetValue(existing, LvFields::kExistingObject, true));
    Rectangle(*dwg, 0, 0, 10, 10, nullptr); // neither object nor group
    const int id = dwg->SaveToGreenhouse(false);
    ASSERT_NE(id, -1);
    const std::vector<Item> items = Items(id);
    // Four entities, two rows: the existing maple and the rectangle without a type are left out,
    // and neither stops the save.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].objectId, 31);
    EXPECT_EQ(items[0].size, "15 Gal.");
    EXPECT_EQ(items[0].priceId, 503);
    EXPECT_EQ(items[0].posX, 10.0);
    EXPECT_EQ(items[0].posY, 20.0);
    EXPECT_FALSE(items[0].hasArea);
    EXPECT_EQ(items[1].size, "5 Gal.");
    EXPECT_EQ(items[1].priceId, 502);
    EXPECT_EQ(items[1].posX, 30.0);
}

// Same-named drawings of two folders keep a greenhouse each; a second save
// of one path replaces only its own.
TEST_P(LvGreenhouseSaveTest, GreenhousesAreKeyedByTheDrawingsPath)
{
    Insert(*dwg, "Red Maple", 31, 1, 1);
    // The same file name as the fixture's drawing, which lies in the folder "one", so the path is
    // all that tells the two apart.
    auto second = NewDrawing(Folder() + "/two/Backyard.vdn");
    Insert(*second, "Red Maple", 31, 2, 2);
    Insert(*second, "Red Maple", 31, 3, 3);
    const int first = dwg->SaveToGreenhouse(false);
    const int other = second->SaveToGreenhouse(false);
    ASSERT_NE(first, -1);
    ASSERT_NE(other, -1);
    EXPECT_NE(first, other);
    EXPECT_EQ(Items(first).size(), 1u);
    EXPECT_EQ(Items(other).size(), 2u);
    std::vector<Stored> stored = Greenhouses();
    ASSERT_EQ(stored.size(), 2u);
    // The stored name is the file name without its folder and extension.
    EXPECT_EQ(stored[0].name, "Backyard");
    EXPECT_EQ(stored[1].name, "Backyard");
    EXPECT_EQ(stored[0].path, Folder() + "/one/Backyard.vdn");
    EXPECT_EQ(stored[1].path, Folder() + "/two/Backyard.vdn");

    // Saves the first drawing again while the greenhouse of the second is stored, to see that the
    // shared name does not get that one replaced.
    const int again = dwg->SaveToGreenhouse(false);
    ASSERT_NE(again, -1);
    stored = Greenhouses();
    ASSERT_EQ(stored.size(), 2u);
    // A save does not update in place: it takes the old greenhouse away and adds one with a new
    // id. That is why the second drawing's now comes first, and why the old id has no items left.
    EXPECT_EQ(stored[0].id, other);
    EXPECT_EQ(stored[1].id, again);
    EXPECT_TRUE(Items(first).empty());
    EXPECT_EQ(Items(other).size(), 2u);
    EXPECT_EQ(Items(again).size(), 1u);
    others.push_back(std::move(second));
}

// A greenhouse saved before greenhouses had paths is found by its name and
// replaced by the drawing's first save.
TEST_P(LvGreenhouseSaveTest, AnOlderGreenhouseWithoutPathIsFoundAndReplacedByName)
{
    // Neither row has a path. GeneratedBy 0 is the drawing's own kind and 1 the image editor's, so
    // a lookup by name alone would also hit the second row.
    ExecGreenhouse("insert into Greenhouses (Name, GeneratedBy, ProjectTime) values ('Backyard', 0, 77)");
    ExecGreenhouse("insert into Greenhouses (Name, GeneratedBy, ProjectTime) values ('Backyard', 1, 5)");
    const int old = Greenhouses()[0].id;
    auto writer = Writer(*dwg);
    ASSERT_NE(writer, nullptr);
    // No stored row has this path, so the lookup falls back to the name together with the kind.
    EXPECT_EQ(writer->ExistingID("Backyard", CHvGreenhouse::kVozuruz, dwg->PathName()), old);
    const int id = dwg->SaveToGreenhouse(false);
    ASSERT_NE(id, -1);
    const std::vector<Stored> stored = Greenhouses();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].by, 1); // the image editor's stays
    EXPECT_EQ(stored[1].id, id);
    // The same writer now finds the new id, so it must ask the database again and not repeat its
    // earlier answer.
    EXPECT_EQ(writer->ExistingID("Backyard", CHvGreenhouse::kVozuruz, dwg->PathName()), id);
}

TEST_P(LvGreenhouseSaveTest, AFailedSaveKeepsTheOldGreenhouseAndShowsTheError)
{
    Insert(*dwg, "Red Maple", 31, 1, 1);
    const int first = dwg->SaveToGreenhouse(false);
    ASSERT_NE(first, -1);
    // Items can no longer be written: the second save fails on its first item.
    ExecGreenhouse("alter table GreenhouseItems rename to GreenhouseItemsGone");
    // Counted before the failing save, so that an earlier message box cannot pass for the error
    // expected here.
    const size_t boxes = m_messages.size();
    EXPECT_EQ(dwg->SaveToGreenhouse(false), -1);
    EXPECT_GT(m_messages.size(), boxes);
    // The table must have its name back before Items reads it below.
    ExecGreenhouse("alter table GreenhouseItemsGone rename to GreenhouseItems");
    const std::vector<Stored> stored = Greenhouses();
    ASSERT_EQ(stored.size(), 1u);
    // The same id, not just the same number of rows: the greenhouse was kept or rolled back, not
    // written anew.
    EXPECT_EQ(stored[0].id, first);
    EXPECT_EQ(Items(first).size(), 1u);
}

TEST_P(LvGreenhouseSaveTest, NamesWithQuotesAndPercentSignsAreStoredAndFoundAsTheyAre)
{
    // A quote would end a text pasted into SQL, and a percent sign is a wildcard in a LIKE
    // comparison, so this name goes wrong with either way of building the query.
    auto drawing = NewDrawing(Folder() + "/q/O'Brien's 100% yard.vdn");
    Insert(*drawing, "Red Maple", 31, 1, 1);
    const int id = drawing->SaveToGreenhouse(false);
    ASSERT_NE(id, -1);
    auto writer = Writer(*drawing);
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->ExistingID("O'Brien's 100% yard", CHvGreenhouse::kVozuruz), id);
    EXPECT_EQ(writer->ExistingID("O'Brien's 100% yard", CHvGreenhouse::kVozuruz, drawing->PathName()), id);
    EXPECT_TRUE(writer->IsExisting("O'Brien's 100% yard", CHvGreenhouse::kVozuruz));
    // A part of the stored name is not a match.
    EXPECT_EQ(writer->ExistingID("O'Brien", CHvGreenhouse::kVozuruz), -1);
    EXPECT_EQ(Greenhouses()[0].name, "O'Brien's 100% yard");
    others.push_back(std::move(drawing));
}

TEST_P(LvGreenhouseSaveTest, QuickModeNeedsASavedFileAndWritesNothingForAnUnchangedDrawing)
{
    Insert(*dwg, "Red Maple", 31, 1, 1);
    // An empty path is a drawing that has not been saved to a file, so the quick mode has no path
    // to key a greenhouse by and gives -1.
    auto unsaved = NewDrawing("");
    Insert(*unsaved, "Red Maple", 31, 1, 1);
    EXPECT_EQ(unsaved->SaveToGreenhouse(true), -1);
    EXPECT_TRUE(Greenhouses().empty());

    // The first quick save has no earlier greenhouse to give back, so it must write one.
    const int id = dwg->SaveToGreenhouse(true);
    ASSERT_NE(id, -1);
    // Stands in for saving the drawing to its file, after which it counts as unchanged.
    dwg->modified = false;
    Insert(*dwg, "Red Maple", 31, 2, 2); // not written: the drawing counts as unchanged
    // The id of the stored greenhouse comes back, not -1: for the caller an unchanged drawing is a
    // success.
    EXPECT_EQ(dwg->SaveToGreenhouse(true), id);
    EXPECT_EQ(Items(id).size(), 1u);
    dwg->modified = true;
    const int next = dwg->SaveToGreenhouse(true);
    ASSERT_NE(next, -1);
    // Once the drawing counts as modified, the quick mode writes it in full, and the maple passed
    // over before is now included.
    EXPECT_EQ(Items(next).size(), 2u);
    others.push_back(std::move(unsaved));
}

TEST_P(LvGreenhouseSaveTest, TheSaveLeavesTheDocumentsModifiedMarkAlone)
{
    Insert(*dwg, "Red Maple", 31, 1, 1);
    // Emptied after the insert, so that what is checked below comes from the save alone.
    host.marks.clear();
    ASSERT_NE(dwg->SaveToGreenhouse(false), -1);
    // An empty list passes as well. What is ruled out is a false mark, with which the save would
    // make a changed document look unchanged.
    for (bool mark : host.marks)
        EXPECT_TRUE(mark);
}

TEST_P(LvGreenhouseSaveTest, AnUnlinkedSymbolShowsTheCheckWhoseCancelWritesNothing)
{
    // One unlinked symbol is enough to bring up the check, and the check comes before anything is
    // written.
    Insert(*dwg, "Mystery", -1, 1, 1);
    // The dialog cannot be shown here: it ends as "Cancel Save" would.
    EXPECT_EQ(dwg->SaveToGreenhouse(false), -1);
    EXPECT_TRUE(Greenhouses().empty());
}

TEST_P(LvGreenhouseSaveTest, TheUnlinkedListsNameSymbolsClustersAndUntypedPolys)
{
    Insert(*dwg, "Mystery", -1, 1, 1);
    Insert(*dwg, "Red Maple", 31, 2, 2);
    auto* cluster = new KtDbGroup;
    cluster->SetFlags(LvDwg::kGroupCluster);
    KtDbInsert* member = Insert(*dwg, "Stranger", -1, 3, 3);
    dwg->GetListMain()->Remove(member);
    // The member is masked, as the group stands for it, yet the list is still expected to take the
    // cluster's name from it.
    member->SetFlags(member->Flags() | KtDbEntity::kFlagMasked);
    cluster->GetEntList()->Add(member);
    dwg->GetListMain()->Add(cluster);
    Rectangle(*dwg, 0, 0, 10, 10, "Paver"); // a type, no object
    // Runs before the two annotation entities below are added, as it would otherwise take them off
    // their layer. It reaches the entities of the main list, not the member inside the cluster.
    for (KtDbEntity* entity : *dwg->GetListMain())
        dwg->Layers()->MoveToLayer(entity, LvLayers::kMiscellaneous);
    KtDbPoly* note = Rectangle(*dwg, 0, 0, 10, 10, "Mulch");
    dwg->Layers()->MoveToLayer(note, LvLayers::kAnnotation);
    KtDbInsert* noted = Insert(*dwg, "Sketch", -1, 4, 4);
    dwg->Layers()->MoveToLayer(noted, LvLayers::kAnnotation);

    LvDlg_GreenhouseSave check(*dwg, LvDlg_GreenhouseSave::kIdSave, nullptr);
    // Fills the lists without showing the dialog; true means that there is something to list.
    EXPECT_TRUE(check.Fill());
    // The linked maple is missing from the list, and the cluster counts once, under its member's
    // name.
    EXPECT_EQ(check.Symbols(), (std::vector<std::string>{"Mystery", "Cluster of Stranger", "Sketch"}));
    EXPECT_EQ(check.Polys(), (std::vector<std::string>{"Paver has no type specified", "Mulch has no type specified"}));
    // Stores the setting and refills both lists at once, with no second call of Fill. "Sketch" and
    // "Mulch" drop out because they are on the annotation layer.
    check.SetIgnoreAnnotation(true);
    EXPECT_EQ(KtIni::GetBoolean(kIgnoreAnnotationEntities), 1);
    EXPECT_EQ(check.Symbols(), (std::vector<std::string>{"Mystery", "Cluster of Stranger"}));
    EXPECT_EQ(check.Polys(), (std::vector<std::string>{"Paver has no type specified"}));
}

TEST_P(LvGreenhouseSaveTest, WithEverythingLinkedTheCheckIsNotShown)
{
    Insert(*dwg, "Red Maple", 31, 2, 2);
    LvDlg_GreenhouseSave check(*dwg, LvDlg_GreenhouseSave::kIdUnlinked, nullptr);
    // A dialog that cannot be shown ends as a cancel, so OK can come only from the check finding
    // nothing and closing by itself.
    EXPECT_EQ(check.DoModal(), kDlgIdOk);
    EXPECT_TRUE(check.ClosedAtOnce());
}

TEST_P(LvGreenhouseSaveTest, DeletingAGreenhouseTakesItsItemsAndNothingElse)
{
    Insert(*dwg, "Red Maple", 31, 1, 1);
    auto second = NewDrawing(Folder() + "/two/Front.vdn");
    Insert(*second, "Red Maple", 31, 2, 2);
    const int first = dwg->SaveToGreenhouse(false);
    const int other = second->SaveToGreenhouse(false);
    // Deletes by id through the application, with no drawing or writer involved.
    app->DeleteGreenhouse(first);
    const std::vector<Stored> stored = Greenhouses();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].id, other);
    // Items are looked up by the id of their greenhouse, so rows left behind would still be found
    // here.
    EXPECT_TRUE(Items(first).empty());
    EXPECT_EQ(Items(other).size(), 1u);
    others.push_back(std::move(second));
}

TEST_P(LvGreenhouseSaveTest, TheProjectTimeIsReadAsANumberOrZero)
{
    ExecGreenhouse("insert into Greenhouses (Name, GeneratedBy, ProjectTime) values ('Timed', 0, 345)");
    auto writer = Writer(*dwg);
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->AccumulatedTime("Timed", CHvGreenhouse::kVozuruz), 345);
    // The name exists, but under another kind, and that counts as not found: zero, as for the
    // unknown name below.
    EXPECT_EQ(writer->AccumulatedTime("Timed", CHvGreenhouse::kImageEditor), 0);
    EXPECT_EQ(writer->AccumulatedTime("None", CHvGreenhouse::kVozuruz), 0);
    // PostgreSQL would refuse a text in an integer column, so this part can run on SQLite alone.
    if (!IsServer()) {
        // SQLite keeps a text in an integer column as it came.
        ExecGreenhouse("update Greenhouses set ProjectTime = 'abc'");
        EXPECT_EQ(writer->AccumulatedTime("Timed", CHvGreenhouse::kVozuruz), 0);
    }
}

TEST_P(LvGreenhouseSaveTest, AssembliesAreListedByName)
{
    // GeneratedBy 3 marks an assembly. Zed goes in before Arbor, so the order of insertion cannot
    // pass for the order by name.
    ExecGreenhouse("insert into Greenhouses (Name, GeneratedBy, ProjectTime) values ('Zed', 3, 0)");
    ExecGreenhouse("insert into Greenhouses (Name, GeneratedBy, ProjectTime) values ('Arbor', 3, 0)");
    // A drawing's greenhouse, which must not be listed: hence the count of two below.
    ExecGreenhouse("insert into Greenhouses (Name, GeneratedBy, ProjectTime) values ('Backyard', 0, 0)");
    auto writer = Writer(*dwg);
    ASSERT_NE(writer, nullptr);
    HvIntArray ids;
    HvStringArray names;
    ASSERT_EQ(writer->Assemblies(ids, names), 2);
    EXPECT_EQ(names[0], "Arbor");
    EXPECT_EQ(names[1], "Zed");
}

// Backyard with the views Front and Back: three greenhouses of one project
// time, each view's with the entities inside or crossing its box.
TEST_P(LvGreenhouseSaveTest, EachNamedViewGetsAGreenhouseOfItsOwn)
{
    Insert(*dwg, "Red Maple", 31, 10, 10);   // in Front
    Insert(*dwg, "Red Maple", 31, 110, 110); // in Back
    // Reaches from 40 to 80 both ways, so it overlaps Front up to 50 and Back from 60 on, and lies
    // wholly inside neither.
    KtDbPoly* across = Rectangle(*dwg, 40, 40, 40, 40, "Mulch"); // crosses both boxes
    across->SetObjectID(22);
    // A time other than zero, so that the comparison of the project times below cannot pass merely
    // because nothing was stored.
    dwg->ResetTime(600);
    auto* scenes = dynamic_cast<KtTbl_SCENE*>(dwg->GetScenePtr());
    ASSERT_NE(scenes, nullptr);
    const KtGeBox2d front(0, 0, 50, 50);
    const KtGeBox2d back(60, 60, 150, 150);
    scenes->AddScene("Front", std::make_unique<KtScene>(1, &front, nullptr));
    scenes->AddScene("Back", std::make_unique<KtScene>(1, &back, nullptr));
    const int id = dwg->SaveToGreenhouse(false);
    ASSERT_NE(id, -1);
    const std::vector<Stored> stored = Greenhouses();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].name, "Backyard");
    EXPECT_EQ(stored[0].by, 0);
    // A view's greenhouse is named after the view with the drawing's name in brackets, and has the
    // kind 2 instead of the drawing's 0.
    EXPECT_EQ(stored[1].name, "Front (Backyard)");
    EXPECT_EQ(stored[1].by, 2);
    EXPECT_EQ(stored[2].name, "Back (Backyard)");
    EXPECT_EQ(stored[2].by, 2);
    for (const Stored& s : stored) {
        EXPECT_EQ(s.time, dwg->AccumulatedTime());
        EXPECT_EQ(s.path, dwg->PathName());
    }
    // The drawing's own greenhouse has all three entities. The two views have four rows together,
    // because the mulch area counts in both.
    EXPECT_EQ(Items(stored[0].id).size(), 3u);
    const std::vector<Item> inFront = Items(stored[1].id);
    ASSERT_EQ(inFront.size(), 2u);
    EXPECT_EQ(inFront[0].posX, 10.0);
    // The full 40 x 40 = 1,600, not the 10 x 10 = 100 that lie inside Front: a view selects
    // entities but does not cut them.
    EXPECT_NEAR(inFront[1].area, 1600.0, 1e-6);
    const std::vector<Item> inBack = Items(stored[2].id);
    ASSERT_EQ(inBack.size(), 2u);
    EXPECT_EQ(inBack[0].posX, 110.0);
    // A second save replaces all three.
    ASSERT_NE(dwg->SaveToGreenhouse(false), -1);
    // Views that were not replaced along with the drawing would leave five greenhouses here.
    EXPECT_EQ(Greenhouses().size(), 3u);
}

// The greenhouse holds the 350-pixel JPEG thumbnail of the drawing's
// picture, which is made in a private temporary file and removed.
TEST_P(LvGreenhouseSaveTest, TheGreenhouseHoldsAPictureOfTheDrawing)
{
    KtDbPoly* patio = Rectangle(*dwg, 0, 0, 200, 100, "Paver");
    dwg->Layers()->MoveToLayer(patio, LvLayers::kPaver);
    patio->SetObjectID(21);
    patio->SetPriceID(501);
    // The settings outlive the case, so the old values are kept here and put back straight after
    // the save, before its result is checked.
    const int saved[] = {KtIni::GetIndex(kImageSaveWidth), KtIni::GetIndex(kImageSaveHeight),
        KtIni::GetIndex(kImageSaveViewType)};
    KtIni::SetIndex(kImageSaveWidth, 400);
    KtIni::SetIndex(kImageSaveHeight, 200);
    KtIni::SetIndex(kImageSaveViewType, 1);
    // The case's own temporary folder, where the picture is made: what else
    // runs beside it (its twin on the other database, say) makes its
    // temporary files elsewhere.
    PfTestFolder temporary("greenhouse-temporary");
    const char* tmpBefore = std::getenv("TMPDIR");
    // Copied at once, because the setenv below may invalidate the text that getenv points to.
    // After that tmpBefore serves only to tell whether the variable was set.
    const std::string tmpSaved = tmpBefore ? tmpBefore : "";
    ASSERT_EQ(::setenv("TMPDIR", temporary.String().c_str(), 1), 0);
    // Lists the temporary folder at the time of the call, which has to be after the save.
    auto entries = [&] {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(temporary.Path(), ec))
            names.push_back(e.path().filename().string());
        return names;
    };
    const int id = dwg->SaveToGreenhouse(false);
    // A variable that was not set before is removed again, not left as an empty text.
    if (tmpBefore)
        ::setenv("TMPDIR", tmpSaved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    KtIni::SetIndex(kImageSaveWidth, saved[0]);
    KtIni::SetIndex(kImageSaveHeight, saved[1]);
    KtIni::SetIndex(kImageSaveViewType, saved[2]);
    ASSERT_NE(id, -1);
    EXPECT_EQ(entries(), std::vector<std::string>()) << "the temporary picture stays";
    // Reads the picture's column straight from the database, since the thumbnail is to be checked
    // as stored bytes.
    CSqlConnection db = Open(HvDbSchema::eDatabase::Greenhouse);
    CSqlCommand cmd("select ProjectThumbnail from Greenhouses where GreenhouseID = @Id", db);
    cmd.AddParameter("@Id", id);
    CSqlDataReader r = cmd.ExecuteQuery();
    ASSERT_TRUE(r.Read());
    ASSERT_FALSE(r.IsDBNull(0));
    const std::vector<uint8_t> bytes = r.GetBinary(0);
    PfTestFolder out("greenhouse-thumbnail");
    // The bytes go to a file because the program below reads one. The stream is a temporary that
    // ends with its statement, so the file is closed before it is read.
    const std::string file = (out.Path() / "thumbnail.jpg").string();
    { std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size())); }
    std::string identified;
    // ImageMagick's identify prints the format and the width. The case needs that program
    // installed: it must both start and end with 0.
    const auto rc = PfRunProgram({"identify", "-format", "%m %w", file}, &identified);
    ASSERT_TRUE(rc && *rc == 0);
    // The picture was set to 400 wide, so 350 shows that it was scaled down for the thumbnail.
    EXPECT_EQ(identified, "JPEG 350");
}

// Cases written with TEST_P do not run until the suite is instantiated, which this does for the
// database engines.
DB_TEST_ENGINES(LvGreenhouseSaveTest);

} // namespace
