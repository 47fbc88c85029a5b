// The planner's rows of the selection's context menu by the selected
// entity's kind: text, areas of each poly group, walls, plain and planner
// polys, symbols in and out of the catalogue with their sizes, plain groups,
// clusters, symbol fills and several entities; then the facts as they are
// read from a planner drawing's selection.
#include "planner/app/LvSelectionMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/commands/KtSets.h"
#include "core/document/KtDwgHost.h"
#include "core/document/KtDwgSelection.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbText.h"
#include "core/landscape/LvFields.h"
#include "core/polys/KtDbPoly.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/views/KtDoc.h"
#include "geometry/poly/KtGePolygon.h"
#include "planner/app/LvPlannerApp.h"
#include "planner/app/LvPlannerDwgHost.h"
#include "planner/drawing/LvPlannerDwg.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// The rows as text: ids, "-" for a separator, "x96" for a row taken out,
// "*" after a checked id, a submenu as "[title: id name, ...]".
class TextSink : public LvMenuSink {
public:
    // Only the checked bit of the flags reaches the text, so a row that carries other flags reads
    // the same as one without them.
    void Append(int id, unsigned flags) override { Add(std::to_string(id) + ((flags & kLvMenuChecked) ? "*" : "")); }
    void Separator() override { Add("-"); }
    void Popup(const std::string& title, const std::vector<Row>& rows) override
    {
        std::string text = "[" + title + ":";
        for (size_t i = 0; i < rows.size(); ++i)
            text += std::string(i ? ", " : " ") + std::to_string(rows[i].id) + " " + rows[i].text +
                (rows[i].checked ? "*" : "");
        Add(text + "]");
    }
    // Nothing is taken out of the text here. The removal is logged at the place where it was asked
    // for, so the expected strings also fix the order of the calls.
    void Remove(int id) override { Add("x" + std::to_string(id)); }
    std::string text;

private:
    void Add(const std::string& item) { text += (text.empty() ? "" : " ") + item; }
};

using F = LvSelectionFacts;

// The facts of a single selected entity. Types 4 to 7 count as polys, so One(6) sets polyClass;
// everything else keeps its default until a case changes it.
F One(int type)
{
    F f;
    f.single = true;
    f.type = type;
    f.polyClass = type >= 4 && type <= 7;
    return f;
}

F PlannerPoly(int group)
{
    F f = One(6);
    f.polyGroup = group;
    f.plannerPoly = true;
    return f;
}

// The default is "15 gal" throughout. An empty current size means the symbol has none of its own,
// and the check mark then falls on the default.
LvSizeChoice Sizes(std::string current)
{
    return LvSizeChoice{{"5 gal", "15 gal", "24 in box"}, "15 gal", std::move(current)};
}

F Symbol(int objectId)
{
    F f = One(F::kInsert);
    f.objectId = objectId;
    f.linkedInsert = true;
    return f;
}

// The name and the rows are plain pointers to string literals, which outlive the vector; a built
// std::string must not be put there.
struct MenuCase {
    const char* name;
    F facts;
    const char* rows;
};

std::vector<MenuCase> Cases()
{
    std::vector<MenuCase> cases;
    cases.push_back({"a text can become outlines", One(F::kText), "158 - 172 171"});
    cases.push_back({"a grass area gets the material calculator", PlannerPoly(1), "- 172 171 - 1822 1780 700 701"});
    cases.push_back({"a mulch area too", PlannerPoly(4), "- 172 171 - 1822 1780 700 701"});
    cases.push_back({"a paver area too", PlannerPoly(2), "- 172 171 - 1822 1780 700 701"});
    // Without a calculator row the separator before it goes too, so 1780 follows 171 directly.
    cases.push_back({"an edging gets no calculator", PlannerPoly(5), "- 172 171 1780 700 701"});
    cases.push_back({"a retaining wall gets the wall calculator", PlannerPoly(6), "- 172 171 - 1795 1780 700 701"});
    {
        F f = PlannerPoly(1);
        f.instructions = true;
        f.patterned = true;
        f.existing = true;
        cases.push_back({"instructions, a pattern and the existing mark", f, "- 172 171 - 1822 1768 1780 1765 700* 701"});
    }
    {
        // The group alone brings the calculator row 1822; the rows 1780, 700 and 701 wait for
        // plannerPoly, which stays false here.
        F f = One(6);
        f.polyGroup = 1;
        cases.push_back({"a poly that is no planner poly keeps only the first rows", f, "- 172 171 - 1822"});
    }
    {
        F f = One(F::kCircle);
        cases.push_back({"a plain circle", f, "- 172 171"});
    }
    {
        F f = One(F::kEllipse);
        f.polyGroup = 3;
        f.plannerPoly = true;
        cases.push_back({"a weed-barrier ellipse", f, "- 172 171 - 1822 1780 700 701"});
    }
    {
        // An object id of -1 keeps the rows of a linked symbol, 1764 and 1787, but loses 60, 1768,
        // 700 and 701, which the same symbol with id 12 gets.
        F f = Symbol(-1);
        cases.push_back({"a symbol not in the catalogue", f, "- 172 171 - 1764 1787 1776 756"});
    }
    {
        F f = Symbol(12);
        f.sizes = Sizes("");
        cases.push_back({"a symbol without a size shows its default checked", f,
            "- 172 171 - 1764 1787 - [Select Size: 1740 5 gal, 1741 15 gal*, 1742 24 in box] - 60 1768 1776 756 700 701"});
    }
    {
        F f = Symbol(12);
        // The symbol's own size takes the check mark from the default: "24 in box" is starred and
        // "15 gal" is not. The image object adds 1781 between 1768 and 1776.
        f.sizes = Sizes("24 in box");
        f.existing = true;
        f.imageObject = true;
        cases.push_back({"a symbol's own size, an image object, marked existing", f,
            "- 172 171 - 1764 1787 - [Select Size: 1740 5 gal, 1741 15 gal, 1742 24 in box*] - 60 1768 1781 1776 756 "
            "700* 701"});
    }
    {
        F f = Symbol(12);
        // This differs from "24 in box" by its capitals only. No row matches, and the default is
        // not checked either, because the current size is not empty. The running editor removes
        // row 60.
        f.sizes = Sizes("24 In Box");
        f.glyphorRunning = true;
        cases.push_back({"sizes compare exactly; no symbol editing while the editor runs", f,
            "- 172 171 - 1764 1787 - [Select Size: 1740 5 gal, 1741 15 gal, 1742 24 in box] - 1768 1776 756 700 701"});
    }
    {
        F f = Symbol(12);
        cases.push_back({"an object without sizes gets no submenu", f, "- 172 171 - 1764 1787 - 60 1768 1776 756 700 701"});
    }
    {
        // The fill's row 1763 comes ahead of 1764 within the same block, so no second separator
        // appears between them.
        F f = Symbol(12);
        f.pictureFill = true;
        cases.push_back({"a picture fill and a linked symbol share one separator", f,
            "- 172 171 - 1763 1764 1787 - 60 1768 1776 756 700 701"});
    }
    cases.push_back({"a plain group loses the core's explode for 601", One(F::kGroup), "- 172 171 x96 601"});
    {
        // A cluster takes its sizes from the same field as a symbol, but the submenu closes
        // without a separator after it, and 701 is not offered although 700 is.
        F f = One(F::kGroup);
        f.groupKind = F::GroupKind::Cluster;
        f.imageObject = true;
        f.sizes = Sizes("");
        f.existing = true;
        cases.push_back({"a cluster", f, "- 172 171 1781 x96 769 - [Select Size: 1740 5 gal, 1741 15 gal*, 1742 24 in box] 700*"});
    }
    {
        F f = One(F::kGroup);
        f.groupKind = F::GroupKind::SymbolFill;
        cases.push_back({"a symbol fill", f, "- 172 171 1002 700"});
    }
    {
        // A default-made F has single false, which stands for several entities. One unmarked
        // entity is enough to offer 700, without a check mark.
        F f;
        f.hasUnmarked = true;
        f.hasPlannerPoly = true;
        cases.push_back({"several entities, one unmarked: the mark never checked", f, "- 172 171 1780 700"});
    }
    {
        // For several entities the submenu is filled from commonSizes, not from sizes. The order
        // of the rows is fixed as well: 759 and the sizes first, then 1002, 1781, 756 and 767.
        F f;
        f.oneSymbolName = true;
        f.commonSizes = Sizes("5 gal");
        f.hasSymbolFill = true;
        f.hasImageObject = true;
        f.anySymbol = true;
        cases.push_back({"several inserts of one symbol", f,
            "- 172 171 759 - [Select Size: 1740 5 gal*, 1741 15 gal, 1742 24 in box] 1002 1781 756 767"});
    }
    {
        // With hasUnmarked false there is nothing left to mark, so row 700 is missing altogether.
        F f;
        cases.push_back({"several marked entities", f, "- 172 171"});
    }
    return cases;
}

TEST(LvSelectionMenuTest, TheRowsFollowTheSelectedEntitysKind)
{
    // Each case gets a fresh sink, since the text only grows; the trace puts the case's name into
    // a failure message.
    for (const MenuCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        TextSink sink;
        LvAppendSelectionMenu(c.facts, sink, "Select Size");
        EXPECT_EQ(sink.text, c.rows);
    }
}

TEST(LvSelectionMenuTest, TheSizesStopAtTheLastSizeCommand)
{
    F f = Symbol(12);
    for (int i = 0; i < 30; ++i)
        f.sizes.names.push_back("size " + std::to_string(i));
    // Size 20 would need id 1760, past the last size command 1756, so this default cannot be
    // checked.
    f.sizes.defaultSize = "size 20";
    TextSink sink;
    LvAppendSelectionMenu(f, sink, "S");
    // Sizes 0 to 16 get 1740 to 1756; the default beyond them is not shown.
    EXPECT_NE(sink.text.find("1756 size 16]"), std::string::npos) << sink.text;
    // The bracket in the search above proves that size 16 ends the submenu; this one proves that
    // no later id turns up anywhere else in the rows.
    EXPECT_EQ(sink.text.find("1757"), std::string::npos);
    EXPECT_EQ(sink.text.find('*'), std::string::npos);
}

using LvSelectionFactsTest = KtUtilTest;

TEST_F(LvSelectionFactsTest, TheFactsAreReadFromTheDrawingsSelection)
{
    // The tables, the application and the host are declared before the document's block, so they
    // outlive the document and the drawing in it.
    const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    LvPlannerApp planner;
    LvPlannerDwgHost host(planner);
    // The host and the selection factory are replaced before the document is made, because the new
    // drawing has to come out as an LvPlannerDwg. The previous ones are kept to be put back at the
    // end.
    KtDwgHost* before = KtDwgSetHost(&host);
    const KtDwgSelectionFactory factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
    {
        KtDoc doc(nullptr);
        ASSERT_TRUE(doc.OnNewDocument());
        auto* drawing = dynamic_cast<LvPlannerDwg*>(doc.GetDwg());
        ASSERT_NE(drawing, nullptr);
        const KtGePoint3d corners[4] = {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}};
        auto* grass = new KtDbPoly;
        ASSERT_EQ(grass->Set(KtGePolygon(corners, 4)), KT_STATUS_OK);
        drawing->GetListMain()->Add(grass);
        ASSERT_TRUE(drawing->SetPolyGroup(grass, LvApp::kGrass));
        // Only the grass gets the mark. It gives the checked 700 for the single selection and
        // leaves the plain poly as the unmarked one later.
        drawing->Fields()->SetValue(grass, LvFields::kExistingObject, true);
        auto* plain = new KtDbPoly;
        // The first three corners make a triangle, a poly that is given neither a group nor a
        // mark.
        ASSERT_EQ(plain->Set(KtGePolygon(corners, 3)), KT_STATUS_OK);
        drawing->GetListMain()->Add(plain);

        KtDwgGetSets(drawing)->UserAdd(grass, false);
        F f = LvReadSelectionFacts(*drawing);
        EXPECT_TRUE(f.single);
        EXPECT_TRUE(f.polyClass);
        EXPECT_EQ(f.polyGroup, int(LvApp::kGrass));
        EXPECT_TRUE(f.plannerPoly);
        EXPECT_TRUE(f.existing);
        EXPECT_FALSE(f.instructions);
        TextSink sink;
        LvAppendSelectionMenu(f, sink, "Select Size");
        EXPECT_EQ(sink.text, "- 172 171 - 1822 1780 700* 701");

        // Two entities, the plain poly without the mark.
        KtDwgGetSets(drawing)->UserAdd(plain, false);
        // The second UserAdd extended the selection instead of replacing it, so the facts now
        // describe both polys and single turns false.
        f = LvReadSelectionFacts(*drawing);
        EXPECT_FALSE(f.single);
        EXPECT_TRUE(f.hasUnmarked);
        EXPECT_TRUE(f.hasPlannerPoly);
        EXPECT_FALSE(f.anySymbol);
    }
    // The block above has ended, so the document is already gone when the earlier factory and host
    // return.
    KtDwgSetSelectionFactory(factoryBefore);
    KtDwgSetHost(before);
}

} // namespace

namespace {

TEST_F(LvSelectionFactsTest, TheRowsWhoseWorkComesLaterAreGreyedAsNotBuilt)
{
    LvPlannerApp planner;
    // The calculators, the object editor, the transparency, render and
    // stipple dialogs, the assembly link, the symbol fill, the clustering,
    // the replacing of symbols and the saving as an assembly.
    for (int id : {1822, 1795, 1768, 1763, 1764, 1765, 701, 1787, 759, 756, 767, 1831}) {
        SCOPED_TRACE(id);
        // Both the result and the reason are checked: a row greyed for a different cause would
        // fail on the text.
        EXPECT_EQ(planner.IsCommandDisabled(id, 5), 1);
        EXPECT_STREQ(planner.DisabledReason(), "it is not built yet");
    }
    // The rows the planner runs itself are built: without a drawing they
    // may wait for one, never for their work.
    for (int id : {700, 1740, 1756, 60, 1776, 1002}) {
        // The result is left unchecked because there is no drawing here and a row may be disabled
        // for that. The call is still needed, as it comes before the reason is read.
        planner.IsCommandDisabled(id, 5);
        EXPECT_STRNE(planner.DisabledReason(), "it is not built yet") << id;
    }
}

} // namespace
