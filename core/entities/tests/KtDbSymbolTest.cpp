// Symbol definitions and inserts: the lists a mode selects and their
// fall-backs, reference counts as inserts bind, copy and go, renaming
// through the definition's record, the refused zero scales and unknown
// names, self-reaching definitions, the extent caches, drawing in full and
// in outline, the insert being drawn, transforms and stretches, and the
// record bodies byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtStretch.h"
#include "core/entities/tests/KtAidsFakes.h"
#include "core/entities/tests/KtCurveFakes.h"
#include "core/entities/tests/KtSymbolTestAids.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "geometry/records/KtGeInsert.h"
#include "tests/support/platform/PfTestUi.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Gives a new line that the caller must hand to a list or delete. Both ends share z, so a z other
// than 0 lifts the whole line off the plan without tilting it.
KtDbLine* Line(double x0, double y0, double x1, double y1, double z = 0)
{
    return new KtDbLine(KtGePoint3d(x0, y0, z), KtGePoint3d(x1, y1, z));
}

// Records which insert was published while it was drawn.
class WitnessEntity : public KtTestEntity {
public:
    KtStatus Render(KtDC*, unsigned flags) override
    {
        // The published insert must be noted during the call, since it is put back as soon as
        // drawing ends and a later look would find null.
        seen.push_back(CAD_EntGetRenderingInsert());
        seenFlags.push_back(flags);
        return KT_STATUS_OK;
    }
    std::unique_ptr<KtDbEntity> Copy() const override { return std::make_unique<WitnessEntity>(*this); }
    std::vector<KtDbInsert*> seen;
    std::vector<unsigned> seenFlags;
};

// Sets a boolean setting for a scope.
class SettingScope {
public:
    // The old value is read in the initialiser list, before the body overwrites it. The destructor
    // puts it back even when a failed ASSERT leaves the test early, so no later test inherits the
    // setting.
    SettingScope(int number, bool value) : m_number(number), m_before(KtIni::GetBool(number))
    {
        KtIni::SetBool(number, value);
    }
    ~SettingScope() { KtIni::SetBool(m_number, m_before); }

private:
    int m_number;
    bool m_before;
};

TEST(KtDbSymbol, ANewDefinitionAndItsCodes)
{
    KtDbSymbol s;
    EXPECT_EQ(static_cast<std::uint32_t>(s.Pen()), 0x80000000u);
    EXPECT_EQ(s.RefCount(), 0);
    EXPECT_EQ(s.GetFlag(), 0u);
    EXPECT_EQ(s.GetTYPE(), -1);
    EXPECT_EQ(s.Type(), -1);
    EXPECT_EQ(s.Class(), 7);
    EXPECT_EQ(s.GetDwg(), nullptr);
    EXPECT_EQ(s.GetList(), nullptr);
    KtGeExtent e;
    EXPECT_FALSE(s.GetExtent(e)) << "no entities, no extent";
}

TEST(KtDbSymbol, ReferenceCountStaysInItsRange)
{
    KtDbSymbol s;
    // Counting down from zero stays at zero instead of going negative, so a surplus release cannot
    // upset the count that follows.
    EXPECT_EQ(s.DecrementRefCount(), 0);
    EXPECT_EQ(s.IncrementRefCount(), 1);
    for (int i = 0; i < 5; ++i)
        s.IncrementRefCount();
    EXPECT_EQ(s.RefCount(), 6);
    // Counting to the top would take long; the copy shows the bound.
    KtDbSymbol top;
    while (top.RefCount() < 3)
        top.IncrementRefCount();
    EXPECT_EQ(top.DecrementRefCount(), 2);
}

TEST(KtDbSymbol, TheListOfTheCurrentModeAndItsFallBack)
{
    KtFakeAidsHost host;
    KtDbSymbol s;
    s.GetEntList(kSymList3D)->Add(Line(0, 0, 2, 3, 1), true);
    // The list itself is chosen by mode alone, empty or not. The fall-back belongs to the extent:
    // GetExtent goes on to the 3D list, while Is3D and EntityCount answer for the empty plan list.
    EXPECT_EQ(s.GetEntList(kSymListCurrent), s.GetEntList(kSymList2D));
    KtGeExtent e;
    ASSERT_TRUE(s.GetExtent(e)) << "an empty plan list measures the 3D list";
    EXPECT_EQ(e.Max(), KtGePoint3d(2, 3, 1));
    EXPECT_FALSE(s.Is3D()) << "the (empty) plan list is asked in a plan program";
    EXPECT_EQ(s.EntityCount(-1), 0);
    // The mode is asked anew at each call, so switching the host is enough and the definition
    // needs no notice.
    host.in3d = true;
    EXPECT_EQ(s.GetEntList(kSymListCurrent), s.GetEntList(kSymList3D));
    EXPECT_TRUE(s.Is3D());
    EXPECT_EQ(s.EntityCount(-1), 1);
    s.GetEntList(kSymList2D)->Add(Line(-1, -1, 0, 0), true);
    // This list was measured through its fall-back before. Now that it has a line of its own the
    // answer must come from it: a minimum of (-1, -1, 0), not the (0, 0, 1) of the 3D line.
    ASSERT_TRUE(s.GetExtent(e, kSymList2D));
    EXPECT_EQ(e.Min(), KtGePoint3d(-1, -1, 0));
}

TEST(KtDbSymbol, EntityCountStopsOnceItPassesTheLimit)
{
    KtDbSymbol s;
    for (int i = 0; i < 5; ++i)
        s.GetEntList(kSymList2D)->Add(Line(i, 0, i + 1, 0), true);
    EXPECT_EQ(s.EntityCount(-1), 5);
    // The count gives up at the first entity past the limit, so 5 lines with limit 2 give 3. Such
    // a result means \"more than 2\" and is not a total; -1 sets no limit.
    EXPECT_EQ(s.EntityCount(2), 3);
    EXPECT_EQ(s.EntityCount(10), 5);
}

TEST(KtDbSymbol, ACopyIsFreeStandingWithCopiesOfBothLists)
{
    KtSymbolDrawing dwg;
    KtDbSymbol* s = dwg.Define("Oak");
    s->SetFlag(0xA5);
    s->SetDescription("Quercus");
    s->GetEntList(kSymList2D)->Add(Line(0, 0, 1, 1), true);
    s->GetEntList(kSymList3D)->Add(Line(0, 0, 1, 1, 2), true);
    s->GetEntList(kSymList3D)->Add(Line(0, 0, 1, 1, 3), true);
    // The insert raises the original's count to 1, so the copy's count of 0 below shows that
    // bindings are not copied along.
    KtDbInsert* i = dwg.Place("Oak");
    ASSERT_EQ(s->RefCount(), 1);
    KtDbSymbol copy(*s);
    EXPECT_EQ(copy.RefCount(), 0);
    EXPECT_EQ(copy.GetDwg(), nullptr);
    EXPECT_EQ(copy.GetFlag(), 0xA5u);
    EXPECT_EQ(copy.SymbolDescription(), "Quercus");
    EXPECT_EQ(copy.GetEntList(kSymList2D)->GetCount(), 1u);
    EXPECT_EQ(copy.GetEntList(kSymList3D)->GetCount(), 2u);
    // Compares the entities' addresses: a copied list must hold entities of its own, or both
    // definitions would share them.
    EXPECT_NE(*copy.GetEntList(kSymList2D)->begin(), *s->GetEntList(kSymList2D)->begin());
    (void)i;
}

TEST(KtDbSymbol, IsNestedLooksAtInsertsAndAtGroupsHoldingOne)
{
    KtSymbolDrawing dwg;
    KtDbSymbol* leaf = dwg.Define("Leaf");
    leaf->GetEntList(kSymList2D)->Add(Line(0, 0, 1, 0), true);
    KtDbSymbol* tree = dwg.Define("Tree");
    EXPECT_FALSE(tree->IsNested(true));
    auto* group = new KtDbGroup;
    auto* inner = new KtDbInsert;
    group->GetEntList()->Add(inner, true);
    // setName looks the definition up through the insert's drawing, so the drawing must be set
    // first.
    inner->SetDwg(&dwg);
    inner->setName("Leaf");
    tree->GetEntList(kSymList2D)->Add(group, true);
    // The list holds a group and no insert of its own, so the answer depends on the argument: true
    // looks inside groups, false stays at the top level.
    EXPECT_FALSE(tree->IsNested(false));
    EXPECT_TRUE(tree->IsNested(true));
}

TEST(KtDbSymbol, RenamingReachesEveryInsertInAnyLetterCase)
{
    KtSymbolDrawing dwg;
    KtDbSymbol* oak = dwg.Define("Oak");
    oak->GetEntList(kSymList2D)->Add(Line(0, 0, 1, 0), true);
    KtDbSymbol* grove = dwg.Define("Grove");
    // The name is given in other letters than the definition's on purpose: the lookup ignores
    // case.
    KtDbInsert* top = dwg.Place("OAK");
    ASSERT_EQ(dwg.last, KT_STATUS_OK);
    auto* nested = new KtDbInsert;
    grove->GetEntList(kSymList2D)->Add(nested, true);
    nested->SetDwg(&dwg);
    ASSERT_EQ(nested->GetDefinition(), nullptr);
    nested->setName("oak");
    ASSERT_EQ(nested->GetDefinition(), oak);
    EXPECT_EQ(nested->Name(), "Oak") << "binding takes the definition's name";

    // A change of letter case only renames the definition.
    KtGeSymbol record;
    oak->GetSYM(record, nullptr, kSymList2D);
    record.m_name = "OAK";
    EXPECT_EQ(oak->SetSYM(record), KT_STATUS_OK);
    EXPECT_EQ(oak->Name(), "OAK");
    // The table row and the inserts keep the old spelling. Lookups ignore case, so \"Oak\" still
    // leads to the definition now called \"OAK\".
    EXPECT_EQ(dwg.rows[0].name, "Oak");
    EXPECT_EQ(top->Name(), "Oak");

    record.m_name = "Red oak";
    EXPECT_EQ(oak->SetSYM(record), KT_STATUS_OK);
    EXPECT_EQ(dwg.rows[0].name, "Red oak");
    EXPECT_EQ(top->Name(), "Red oak");
    EXPECT_EQ(nested->Name(), "Red oak");
    EXPECT_EQ(top->GetDefinition(), oak);
    // The top insert and the nested one. Following a rename must not count either of them a second
    // time.
    EXPECT_EQ(oak->RefCount(), 2);

    // The name of another definition is refused and nothing changes.
    record.m_name = "grove";
    record.m_description = "changed";
    // \"grove\" collides with \"Grove\" because the comparison ignores case. The check comes
    // before anything is stored, which is why the changed description in the same record is
    // dropped as well.
    EXPECT_EQ(oak->SetSYM(record), kStatusSymbolNameTaken);
    EXPECT_EQ(oak->Name(), "Red oak");
    EXPECT_EQ(oak->SymbolDescription(), "");
}

TEST(KtDbSymbol, RenamingADefinitionWithoutPlanEntitiesReachesItsInserts)
{
    // In a plan program the list of the current mode is the 2D list: a
    // 3D-only definition and an empty one have nothing in it.
    for (bool threeDOnly : {true, false}) {
        SCOPED_TRACE(threeDOnly ? "3D only" : "empty");
        KtSymbolDrawing dwg;
        KtDbSymbol* oak = dwg.Define("Oak");
        if (threeDOnly)
            oak->GetEntList(kSymList3D)->Add(Line(0, 0, 1, 0, 2), true);
        KtDbSymbol* grove = dwg.Define("Grove");
        grove->GetEntList(kSymList2D)->Add(Line(0, 0, 5, 0), true);
        KtDbInsert* top = dwg.Place("Oak");
        ASSERT_EQ(dwg.last, KT_STATUS_OK);
        auto* group = new KtDbGroup;
        auto* nested = new KtDbInsert;
        group->GetEntList()->Add(nested, true);
        grove->GetEntList(kSymList2D)->Add(group, true);
        nested->SetDwg(&dwg);
        // Bound by pointer and not by name, so the rename is also tried on an insert that was
        // never looked up.
        nested->setBlockTableRecord(oak);
        ASSERT_EQ(top->GetDefinition(), oak);
        ASSERT_EQ(nested->GetDefinition(), oak);
        ASSERT_EQ(oak->RefCount(), 2);

        KtGeSymbol record;
        oak->GetSYM(record, nullptr, kSymList2D);
        record.m_name = "Red oak";
        EXPECT_EQ(oak->SetSYM(record), KT_STATUS_OK);
        EXPECT_EQ(dwg.rows[0].name, "Red oak");
        EXPECT_EQ(top->Name(), "Red oak");
        EXPECT_EQ(nested->Name(), "Red oak") << "inside a group of another definition";
        EXPECT_EQ(top->GetDefinition(), oak);
        EXPECT_EQ(nested->GetDefinition(), oak);
        EXPECT_EQ(oak->RefCount(), 2) << "each insert counted once";
        KtGeInsert placed;
        // The name must be new in the insert's record too, since that is what a later SetOBJ hands
        // back and looks up.
        top->GetOBJ(placed);
        EXPECT_EQ(placed.m_name, "Red oak");
    }
}

TEST(KtDbSymbol, WithoutADrawingOnlyTheTextsChange)
{
    KtDbSymbol s;
    s.SetName("A");
    KtGeSymbol r;
    r.m_name = "B";
    r.m_type = "Tree";
    // Without a drawing there is no table to search for a clash and there are no inserts to
    // follow, so the new name is taken at once.
    EXPECT_EQ(s.SetSYM(r), KT_STATUS_OK);
    EXPECT_EQ(s.Name(), "B");
    EXPECT_EQ(s.SymbolType(), "Tree");
}

TEST(KtDbInsert, ReferenceCountsFollowBindings)
{
    KtSymbolDrawing dwg;
    KtDbSymbol* s = dwg.Define("Oak");
    s->GetEntList(kSymList2D)->Add(Line(0, 0, 1, 0), true);
    KtDbInsert* a = dwg.Place("Oak");
    KtDbInsert* b = dwg.Place("Oak", 5, 0);
    EXPECT_EQ(s->RefCount(), 2);
    // A copy is bound to the same definition and counts as an insert of its own: 2 becomes 3, and
    // destroying it brings back 2.
    std::unique_ptr<KtDbEntity> copy = a->Copy();
    EXPECT_EQ(s->RefCount(), 3);
    copy.reset();
    EXPECT_EQ(s->RefCount(), 2);
    b->Delete(0);
    EXPECT_EQ(s->RefCount(), 1) << "a deleted insert is counted out once";
    // Leaving the drawing gives up the binding and its count, but the insert keeps its name.
    // Coming back to the drawing binds it again by that name, so the count returns to 1.
    a->SetDwg(nullptr);
    EXPECT_EQ(s->RefCount(), 0);
    EXPECT_EQ(a->ObjectID(), -1);
    a->SetDwg(&dwg);
    EXPECT_EQ(s->RefCount(), 1);
}

TEST(KtDbInsert, ZeroScalesAreRefused)
{
    KtSymbolDrawing dwg;
    dwg.Define("Oak")->GetEntList(kSymList2D)->Add(Line(0, 0, 1, 0), true);
    KtDbInsert* i = dwg.Place("Oak");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The bound applies to the magnitude and lies between 5e-7 and 2e-6. NaN needs its own case
    // because comparisons such as less-than are false for it, so a plain \"smaller than the
    // bound\" test would let it pass.
    struct Case {
        double sx;
        KtStatus status;
    } cases[] = {{0.0000005, kStatusSymbolZeroScale}, {-0.0000005, kStatusSymbolZeroScale},
                 {0.0, kStatusSymbolZeroScale},       {nan, kStatusSymbolZeroScale},
                 {0.000002, KT_STATUS_OK},            {1e300, KT_STATUS_OK}};
    for (const Case& c : cases) {
        KtGeInsert r;
        // The record is fetched afresh in each round, so sx is the one value that differs from
        // what the insert already holds.
        i->GetOBJ(r);
        const double before = i->scaleFactors().sx;
        r.SetScaleFactors(c.sx, 1, 1);
        EXPECT_EQ(i->SetOBJ(r), c.status) << c.sx;
        if (c.status != KT_STATUS_OK)
            EXPECT_EQ(i->scaleFactors().sx, before) << "the placement is kept";
        else
            EXPECT_EQ(i->scaleFactors().sx, c.sx);
    }
    // One zero factor refuses all three, as in SetOBJ. The y factor stays at the 1 that the
    // records above have set.
    i->setScaleFactors(AcGeScale3d(2, 0, 1));
    EXPECT_EQ(i->scaleFactors().sy, 1.0);
    KtGeMatrix3d flat;
    flat.setToScaling(0.0, AcGePoint3d::kOrigin);
    // A scaling by 0 would flatten the insert to a point. The transform reports 0 and changes
    // nothing.
    EXPECT_EQ(i->TransformBy(flat), 0);
    EXPECT_EQ(i->scaleFactors().sy, 1.0);
}

TEST(KtDbInsert, UnknownNamesAreRefusedOrGetAPlaceholderWhileBuilding)
{
    KtSymbolDrawing dwg;
    dwg.Place("Nowhere");
    EXPECT_EQ(dwg.last, kStatusSymbolInvalid);
    EXPECT_TRUE(dwg.rows.empty());
    dwg.building = true;
    // Sets the numbering so that the order shows: the insert takes 41 first, and the placeholder
    // made for it takes 42.
    dwg.lastUid = 40;
    KtDbInsert* i = dwg.Place("Nowhere");
    EXPECT_EQ(dwg.last, KT_STATUS_OK);
    ASSERT_EQ(dwg.rows.size(), 1u);
    EXPECT_EQ(i->GetDefinition(), dwg.rows[0].symbol.get());
    EXPECT_EQ(i->GetUID(), 41u);
    EXPECT_EQ(dwg.rows[0].symbol->GetUID(), 42u) << "numbered next, explicitly";
    // An existing insert cannot move to a definition without entities.
    KtGeInsert r;
    i->GetOBJ(r);
    dwg.Define("Empty");
    r.m_name = "Empty";
    // The drawing is still building here. That helps with a name no row carries, not with an
    // existing definition that has no entities, and the refused insert keeps its old binding.
    EXPECT_EQ(i->SetOBJ(r), kStatusSymbolInvalid);
    EXPECT_EQ(i->Name(), "Nowhere");
}

TEST(KtDbInsert, ADefinitionThatWouldHoldItselfIsRefused)
{
    KtSymbolDrawing dwg;
    KtDbSymbol* a = dwg.Define("A");
    KtDbSymbol* b = dwg.Define("B");
    a->GetEntList(kSymList2D)->Add(Line(0, 0, 1, 0), true);
    b->GetEntList(kSymList2D)->Add(Line(0, 0, 1, 0), true);
    // B holds an insert of A.
    auto* aInB = new KtDbInsert;
    // The insert goes into B's list before it is named, because the check for loops has to know
    // which definition would hold it.
    b->GetEntList(kSymList2D)->Add(aInB, true);
    aInB->SetDwg(&dwg);
    aInB->setName("A");
    ASSERT_EQ(aInB->GetDefinition(), a);
    // A may not hold an insert of B, nor of itself.
    auto* bInA = new KtDbInsert;
    a->GetEntList(kSymList2D)->Add(bInA, true);
    bInA->SetDwg(&dwg);
    // A would hold B, which already holds A. Binding this would make counting, measuring and
    // drawing run in a circle, so the insert stays unbound.
    bInA->setName("B");
    EXPECT_EQ(bInA->GetDefinition(), nullptr);
    // The shortest loop, a definition that holds itself, is refused in the same way.
    bInA->setName("A");
    EXPECT_EQ(bInA->GetDefinition(), nullptr);
    EXPECT_EQ(b->RefCount(), 0);
    EXPECT_EQ(a->RefCount(), 1);
    EXPECT_EQ(a->EntityCount(-1), 1) << "the unbound insert counts nothing";
    // An insert counts as the entities of its definition: B's own line plus the 1 of A gives 2.
    EXPECT_EQ(b->EntityCount(-1), 2) << "its line and the one of A";
}

TEST(KtDbInsert, TheExtentIsTheBoxAroundThePlacedDefinitionBox)
{
    KtSymbolDrawing dwg;
    KtDbSymbol* s = dwg.Define("Square");
    s->GetEntList(kSymList2D)->Add(Line(0, 0, 1, 1), true);
    KtDbInsert* i = dwg.Place("Square", 10, 20);
    i->setRotation(KtGeAngle(KtGeAngle::kPi / 4));
    i->setScaleFactors(AcGeScale3d(2, 2, 1));
    KtGeExtent e;
    // The box is turned, not the line. The diagonal line turned by 45 degrees would be upright
    // with no width at all, but the box corners (2, 0) and (0, 2) land at x = +1.414 and -1.414,
    // so the extent is wider than what is drawn.
    ASSERT_TRUE(i->GetExtent(e));
    // The unit box scaled by 2 and turned by 45 degrees about the origin:
    // x spans from -2 sin 45 to 2 cos 45, y from 0 to 2 (sin + cos) 45.
    const double r = std::sqrt(2.0);
    EXPECT_NEAR(e.Min().x, 10 - r, 1e-9);
    EXPECT_NEAR(e.Max().x, 10 + r, 1e-9);
    EXPECT_NEAR(e.Min().y, 20, 1e-9);
    EXPECT_NEAR(e.Max().y, 20 + 2 * r, 1e-9);
    // Only the 3D list: the 2D cache falls back to the 3D one.
    KtDbSymbol* t = dwg.Define("Tall");
    t->GetEntList(kSymList3D)->Add(Line(0, 0, 1, 0, 4), true);
    KtDbInsert* j = dwg.Place("Tall", 1, 0);
    ASSERT_TRUE(j->GetExtent(e, kSymList3D));
    // The line from (0, 0, 4) to (1, 0, 4) placed at (1, 0) ends at (2, 0, 4).
    EXPECT_EQ(e.Max(), KtGePoint3d(2, 0, 4));
    ASSERT_TRUE(j->GetExtent(e, kSymList2D));
    EXPECT_EQ(e.Max(), KtGePoint3d(2, 0, 4));
    KtDbInsert unbound;
    // An insert without a definition has nothing to measure and reports that with false, not with
    // an empty box.
    EXPECT_FALSE(unbound.GetExtent(e));
}

TEST(KtDbInsert, DrawsItsDefinitionPublishingItselfAndOutlinesWhenFast)
{
    KtFakeAidsHost host;
    KtSymbolDrawing dwg;
    KtDbSymbol* s = dwg.Define("Oak");
    // The list receives the entity; the test keeps the bare pointer to read its notes and must not
    // use it after the drawing is gone.
    auto* witness = new WitnessEntity;
    s->GetEntList(kSymList2D)->Add(witness, true);
    s->GetEntList(kSymList2D)->Add(Line(0, 0, 1, 0), true);
    KtDbInsert* i = dwg.Place("Oak");
    ASSERT_EQ(i->GetDefinition(), s);
    KtRecordingDC dc;
    EXPECT_EQ(CAD_EntGetRenderingInsert(), nullptr);
    i->Render(&dc, 0);
    ASSERT_EQ(witness->seen.size(), 1u);
    EXPECT_EQ(witness->seen[0], i);
    // Masked, because other flags may be passed along. The contents must be told to ignore layers.
    EXPECT_EQ(witness->seenFlags[0] & kRenderIgnoreLayers, kRenderIgnoreLayers);
    EXPECT_EQ(dc.lines.size(), 1u);
    EXPECT_EQ(CAD_EntGetRenderingInsert(), nullptr) << "the published insert is put back";
    {
        SettingScope fast(kFastSymbol, true);
        // Cleared so that the emptiness below speaks for this pass alone. The outline box does not
        // arrive through dc.lines, so an empty list means that the definition's line was not
        // drawn.
        dc.lines.clear();
        i->Render(&dc, 0);
        EXPECT_EQ(witness->seen.size(), 1u) << "outline mode draws a box only";
        EXPECT_TRUE(dc.lines.empty());
        // Printing outranks the fast setting, which is still on in this scope.
        dc.printing = true;
        i->Render(&dc, 0);
        EXPECT_EQ(witness->seen.size(), 2u) << "printing draws in full";
    }
    // With printing off and the setting restored by its scope, flag 0x10 is the one thing left
    // that can ask for an outline.
    dc.printing = false;
    i->Render(&dc, 0x10);
    EXPECT_EQ(witness->seen.size(), 2u) << "render flag 0x10 asks for outlines";
}

TEST(KtDbInsert, NestedInsertsPublishAndRestoreInTurn)
{
    KtFakeAidsHost host;
    KtSymbolDrawing dwg;
    KtDbSymbol* leaf = dwg.Define("Leaf");
    auto* witness = new WitnessEntity;
    leaf->GetEntList(kSymList2D)->Add(witness, true);
    KtDbSymbol* tree = dwg.Define("Tree");
    auto* inner = new KtDbInsert;
    tree->GetEntList(kSymList2D)->Add(inner, true);
    inner->SetDwg(&dwg);
    inner->setName("Leaf");
    // Stands behind the nested insert in the list, so it is drawn after that insert has finished.
    // It must see the outer insert again, neither the inner one nor null.
    auto* after = new WitnessEntity;
    tree->GetEntList(kSymList2D)->Add(after, true);
    KtDbInsert* outer = dwg.Place("Tree");
    KtRecordingDC dc;
    outer->Render(&dc, 0);
    ASSERT_EQ(witness->seen.size(), 1u);
    EXPECT_EQ(witness->seen[0], inner);
    ASSERT_EQ(after->seen.size(), 1u);
    EXPECT_EQ(after->seen[0], outer);
    // One entity through the nested insert and one directly in the tree. The insert itself is not
    // counted.
    EXPECT_EQ(outer->EntityCount(-1), 2);
}

TEST(KtDbInsert, ThePublishedInsertIsPerThreadAndRestoredOnEveryExit)
{
    KtDbInsert a, b;
    {
        // The scope object publishes in its constructor and puts the previous insert back in its
        // destructor, so scopes must end in the reverse of the order they began.
        KtRenderingInsert outer(&a);
        try {
            KtRenderingInsert inner(&b);
            EXPECT_EQ(CAD_EntGetRenderingInsert(), &b);
            // Leaves the inner scope by an exception: unwinding runs its destructor, and &a must
            // be published again in the code after the handler.
            throw 1;
        } catch (int) {
        }
        EXPECT_EQ(CAD_EntGetRenderingInsert(), &a);
        // Starts out as &b so that the null checked below can come only from the thread. join
        // makes the write visible before the value is read.
        KtDbInsert* elsewhere = &b;
        std::thread([&] { elsewhere = CAD_EntGetRenderingInsert(); }).join();
        EXPECT_EQ(elsewhere, nullptr) << "another thread sees none";
    }
    EXPECT_EQ(CAD_EntGetRenderingInsert(), nullptr);
}

TEST(KtDbSymbol, DrawsItsListInFullOrItsBoxInOutline)
{
    KtFakeAidsHost host;
    KtSymbolDrawing dwg;
    KtDbSymbol* s = dwg.Define("Oak");
    auto* witness = new WitnessEntity;
    s->GetEntList(kSymList3D)->Add(witness, true);
    KtRecordingDC dc;
    EXPECT_EQ(s->Render(&dc, 0), KT_STATUS_OK);
    ASSERT_EQ(witness->seen.size(), 1u) << "an empty plan list draws the 3D list";
    EXPECT_EQ(witness->seenFlags[0] & kRenderIgnoreLayers, kRenderIgnoreLayers);
    EXPECT_EQ(s->Render(&dc, 0x10), KT_STATUS_OK);
    EXPECT_EQ(witness->seen.size(), 1u) << "outline mode draws the box only";
    SettingScope fast(kFastSymbol, true);
    // Both the setting and the print are on now, and the print wins, as it does for an insert.
    dc.printing = true;
    s->Render(&dc, 0);
    EXPECT_EQ(witness->seen.size(), 2u) << "a print draws in full";
}

TEST(KtDbInsert, StretchesMoveItOrAddAMovedCopy)
{
    KtSymbolDrawing dwg;
    dwg.Define("Oak")->GetEntList(kSymList2D)->Add(Line(0, 0, 1, 0), true);
    KtDbInsert* i = dwg.Place("Oak", 1, 2);
    KtStretch st;
    st.displacement = AcGeVector3d(3, 4, 0);
    KtSet set(&dwg);
    EXPECT_EQ(i->Stretch2D(st, set), 1);
    EXPECT_EQ(i->position(), KtGePoint3d(4, 6, 0));
    EXPECT_FALSE(set.IsAny());
    st.mode = KtStretch::kModeCopy;
    EXPECT_EQ(i->Stretch2D(st, set), 1);
    EXPECT_EQ(i->position(), KtGePoint3d(4, 6, 0));
    ASSERT_EQ(set.GetEntityCount(), 1);
    auto* copy = static_cast<KtDbInsert*>(set.Entities()[0]);
    // The copy starts from the moved position: (4, 6) + (3, 4) = (7, 10). The original stays where
    // the first stretch left it.
    EXPECT_EQ(copy->position(), KtGePoint3d(7, 10, 0));
    // The copy must come bound, or it would draw nothing once added.
    EXPECT_EQ(copy->GetDefinition(), i->GetDefinition());
    delete copy;
}

TEST(KtDbInsert, TransformsMoveThePlacementAndTheInquiryShowsIt)
{
    KtSymbolDrawing dwg;
    dwg.Define("Oak")->GetEntList(kSymList2D)->Add(Line(0, 0, 1, 0), true);
    KtDbInsert* i = dwg.Place("Oak");
    i->setScaleFactors(AcGeScale3d(4, 2, 1));
    KtGeMatrix3d m;
    m.setToTranslation(AcGeVector3d(5, 0, 0));
    EXPECT_EQ(i->TransformBy(m), 1);
    EXPECT_EQ(i->position(), KtGePoint3d(5, 0, 0));
    KtRecordingInquiry d;
    i->Inquire(&d);
    ASSERT_GE(d.rows.size(), 4u);
    EXPECT_EQ(d.rows[0][0], 8913);
    // Width over height of the scale factors, 4 / 2 = 2.
    EXPECT_EQ(d.rows[2], (std::vector<double>{8868, 2}));
    EXPECT_EQ(d.propertySelection, 223u);
}

TEST(KtDbInsert, FlatteningAFlatInsertProjectsACopy)
{
    KtSymbolDrawing dwg;
    dwg.Define("Oak")->GetEntList(kSymList2D)->Add(Line(0, 0, 1, 0), true);
    KtDbInsert* i = dwg.Place("Oak", 1, 2);
    // The insert already lies in the plane and its z factor is the one thing to flatten. It
    // becomes 1 and not 0, because a zero factor is refused.
    i->setScaleFactors(AcGeScale3d(1, 1, 3));
    std::unique_ptr<KtSet> flat(i->Flatten(AcGePlane::kXYPlane));
    ASSERT_TRUE(flat);
    ASSERT_EQ(flat->GetEntityCount(), 1);
    auto* copy = static_cast<KtDbInsert*>(flat->Entities()[0]);
    EXPECT_EQ(copy->scaleFactors().sz, 1.0);
    EXPECT_EQ(copy->position(), KtGePoint3d(1, 2, 0));
    delete copy;
}

TEST(KtDbInsert, TheEditTableChangesOnlyWhatTheUserChanged)
{
    KtFakeAidsHost host;
    KtSymbolDrawing dwg;
    dwg.Define("Oak")->GetEntList(kSymList2D)->Add(Line(0, 0, 1, 0), true);
    KtDbInsert* a = dwg.Place("Oak", 1, 2);
    KtDbInsert* b = dwg.Place("Oak", 1, 5);
    EXPECT_EQ(a->EditDlgID(), 2195);
    host.in3d = true;
    EXPECT_EQ(a->EditDlgID(), 2196);
    // The table is shared: the rows fetched through a are also the ones that b fills and applies
    // below. That is how one dialog serves several selected inserts.
    EDITDLGDATA* rows = a->EditDlgDataPtr();
    ASSERT_EQ(a->EditDlgDataCount(), 8);
    const std::int32_t controls[8] = {3463, 3464, 3465, 3466, 3467, 3468, 3469, 3470};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(rows[i].controlId, controls[i]);
        rows[i].state = 0;
    }
    // With the states cleared, the first insert fills the rows and the next one is compared with
    // them. A value that differs gets bit 0x2: the y of 2 and 5 here.
    a->EditDlgSetData();
    b->EditDlgSetData();
    EXPECT_EQ(rows[1].state & 0x2, 0u) << "x is the same";
    EXPECT_EQ(rows[2].state & 0x2, 0x2u) << "y differs";
    EXPECT_EQ(rows[0].state & 0x2, 0u) << "so does not the name";
    // Only z changes: both inserts move along z and keep their x and y.
    *static_cast<double*>(rows[3].value) = 7;
    // Bit 0x4 marks a row as changed by the user, and applying writes back such rows. Without it
    // the shared y row would give both inserts the same y.
    rows[3].state |= 0x4;
    a->EditDlgApply();
    b->EditDlgApply();
    EXPECT_EQ(a->position(), KtGePoint3d(1, 2, 7));
    EXPECT_EQ(b->position(), KtGePoint3d(1, 5, 7));
    // A name no definition carries leaves the insert bound as it was.
    for (int i = 0; i < 8; ++i)
        rows[i].state = 0;
    a->EditDlgSetData();
    // The value of the name row is a character buffer, so the text must be copied into it.
    std::strcpy(static_cast<char*>(rows[0].value), "Nowhere");
    rows[0].state |= 0x4;
    a->EditDlgApply();
    EXPECT_EQ(a->Name(), "Oak");
    EXPECT_NE(a->GetDefinition(), nullptr);
}

// What the library reader was asked, and the definition it makes.
struct KtLibraryAsked {
    static inline std::vector<std::string> asked;
    static KtDbSymbol* Read(KtDbDrawing* drawing, const std::string& library, const std::string& name)
    {
        // Noted before the name is judged, so a request that finds nothing is on record as well.
        asked.push_back(library + "|" + name);
        if (name != "Birch")
            return nullptr;
        auto* birch = new KtDbSymbol;
        birch->SetName("Birch");
        // The definition joins the drawing here, so the insert that asked can be bound to it by
        // name afterwards.
        birch->AddToDwg(drawing, nullptr, 0);
        birch->GetEntList(kSymList2D)->Add(Line(0, 0, 2, 2), true);
        return birch;
    }
};

TEST(KtDbInsert, ANameTheDrawingLacksIsAskedOfTheLibraryReader)
{
    PfTestUi ui;
    KtFakeAidsHost host;
    KtSymbolDrawing dwg;
    dwg.Define("Oak")->GetEntList(kSymList2D)->Add(Line(0, 0, 1, 0), true);
    dwg.Define("Elm")->GetEntList(kSymList2D)->Add(Line(0, 0, 0, 1), true);
    KtDbInsert* a = dwg.Place("Oak", 1, 2);
    EDITDLGDATA* rows = a->EditDlgDataPtr();
    for (int i = 0; i < a->EditDlgDataCount(); ++i)
        rows[i].state = 0;
    a->EditDlgSetData();
    // Without a reader no library is read, and nothing is shown.
    std::strcpy(static_cast<char*>(rows[0].value), "Birch");
    rows[0].state |= 0x4;
    // A missing reader is not an error for the user: no message box opens and the insert keeps its
    // definition.
    a->EditDlgApply();
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(a->Name(), "Oak") << "nothing read: the insert stays bound";

    KtIni::SetString(kDefaultSymbolLibrary, "/lib/Trees.slb", false);
    // The list is static and outlives a test, so it is emptied before use.
    KtLibraryAsked::asked.clear();
    // The reader is one setting for the whole program. The previous one is kept and put back at
    // the end, or later tests would go on asking this one.
    KtDbLibrarySymbolReader before = KtDbSetLibrarySymbolReader(&KtLibraryAsked::Read);
    // The state is not set again: the 0x4 from the first change still stands for the applies that
    // follow. \"ELM\" also shows that the drawing is searched without regard to case before the
    // library is asked.
    std::strcpy(static_cast<char*>(rows[0].value), "ELM");
    a->EditDlgApply();
    EXPECT_TRUE(KtLibraryAsked::asked.empty()) << "the drawing has it: no library";
    EXPECT_EQ(a->Name(), "Elm");
    std::strcpy(static_cast<char*>(rows[0].value), "Maple");
    a->EditDlgApply();
    EXPECT_EQ(a->Name(), "Elm") << "the library has none either";
    std::strcpy(static_cast<char*>(rows[0].value), "Birch");
    a->EditDlgApply();
    // \"Birch\" appears once, because its first try came before a reader was set, and \"ELM\" is
    // absent because the drawing had it.
    EXPECT_EQ(KtLibraryAsked::asked, (std::vector<std::string>{"/lib/Trees.slb|Maple", "/lib/Trees.slb|Birch"}));
    EXPECT_EQ(a->Name(), "Birch");
    EXPECT_NE(a->GetDefinition(), nullptr);
    KtDbSetLibrarySymbolReader(before);
    KtIni::SetString(kDefaultSymbolLibrary, "", false);
}

TEST(KtDbInsert, AddsItsBarControlsInOrder)
{
    KtSymbolDrawing dwg;
    KtDbInsert i;
    KtRecordingBar bar;
    i.AddControls(&bar, 0);
    // The first four controls are pinned in their order; others may follow them.
    ASSERT_GE(bar.calls.size(), 4u);
    EXPECT_EQ(bar.calls[0], "control 2401 0 f");
    EXPECT_EQ(bar.calls[1], "control 2399 0 f");
    EXPECT_EQ(bar.calls[2], "control 2400 0 f") << "the scale control outside the landscape layer";
    EXPECT_EQ(bar.calls[3], "control 2396 0 f");
}

// ---- Records -------------------------------------------------------------------------------------

class KtSymbolRecords : public ::testing::Test {
protected:
    Bytes Write(KtDbEntity& e)
    {
        PfMemFile file;
        KtSaveContext ctx(&dwg, &file);
        e.WriteEntity(ctx);
        ctx.Flush();
        return file.GetData();
    }
    // The target drawing is a parameter so that a record can be read where its definitions are
    // unknown. The check on the bytes left catches a reader that stops short of the record's end.
    std::unique_ptr<KtDbEntity> Read(const Bytes& bytes, KtDbDrawing* into)
    {
        PfMemFile file(bytes);
        KtLoad load(into, &file);
        std::unique_ptr<KtDbEntity> e = KtDbEntity::ReadEntity(load);
        EXPECT_EQ(load.BytesLeft(), 0u) << "the record is read to its end";
        return e;
    }
    // The base record every entity begins with, from an empty group of the
    // same UID: its body less the empty list (4), the reserved word (4) and
    // the empty text (1).
    Bytes BaseRecord(std::uint32_t uid)
    {
        KtDbGroup g;
        g.SetUID(uid);
        // The first 8 bytes are the framing, type and length, which the caller builds anew for its
        // own record.
        const Bytes b = Write(g);
        return Bytes(b.begin() + 8, b.end() - 9);
    }
    static void Put32(Bytes& b, std::uint32_t v)
    {
        // Lowest byte first: 0x12345678 becomes 78 56 34 12.
        for (int i = 0; i < 4; ++i)
            b.push_back(std::uint8_t(v >> (8 * i)));
    }
    static void PutDouble(Bytes& b, double v)
    {
        std::uint8_t raw[8];
        std::memcpy(raw, &v, 8);
        b.insert(b.end(), raw, raw + 8);
    }
    static void PutText(Bytes& b, const std::string& s)
    {
        // The length takes one byte here, so this helper fits texts shorter than 255 characters.
        // The test with the long name reads its record back instead of building it with this.
        b.push_back(std::uint8_t(s.size()));
        b.insert(b.end(), s.begin(), s.end());
    }
    static Bytes Framed(std::int32_t type, const Bytes& body)
    {
        Bytes b;
        Put32(b, static_cast<std::uint32_t>(type));
        // The length covers the body alone, without the 8 bytes of type and length.
        Put32(b, static_cast<std::uint32_t>(body.size()));
        b.insert(b.end(), body.begin(), body.end());
        return b;
    }

    KtSymbolDrawing dwg;
};

TEST_F(KtSymbolRecords, AnInsertBodyIsPlacementAndName)
{
    KtDbSymbol* s = dwg.Define("Oak");
    s->GetEntList(kSymList2D)->Add(Line(0, 0, 1, 0), true);
    KtDbInsert* i = dwg.Place("Oak", 1.5, -2);
    i->setScaleFactors(AcGeScale3d(2, 3, 1));
    i->setRotation(KtGeAngle(0.25));
    // Must match the UID given to BaseRecord below, since the base record carries it.
    i->SetUID(77);
    Bytes body = BaseRecord(77);
    // A plan record: x and y, three scale factors, the rotation.
    for (double v : {1.5, -2.0, 2.0, 3.0, 1.0, 0.25})
        PutDouble(body, v);
    PutText(body, "Oak");
    const Bytes expected = Framed(14, body);
    EXPECT_EQ(Write(*i), expected);

    // Read into a drawing without that definition: a placeholder holds it.
    KtSymbolDrawing other;
    std::unique_ptr<KtDbEntity> back = Read(expected, &other);
    ASSERT_TRUE(back);
    auto* insert = dynamic_cast<KtDbInsert*>(back.get());
    ASSERT_TRUE(insert);
    EXPECT_EQ(insert->Name(), "Oak");
    EXPECT_EQ(insert->scaleFactors().sy, 3.0);
    ASSERT_EQ(other.rows.size(), 1u);
    EXPECT_EQ(insert->GetDefinition(), other.rows[0].symbol.get());
    // The placeholder counts the insert like any other definition would.
    EXPECT_EQ(insert->GetDefinition()->RefCount(), 1);
    // The insert goes first, while the drawing still holds the definition whose count it has to
    // lower.
    back.reset();
}

TEST_F(KtSymbolRecords, ADefinitionBodyIsWrittenWholeAndReadBack)
{
    KtDbSymbol s;
    s.SetUID(5);
    s.SetName("Oak");
    s.SetDescription("Quercus robur");
    s.SetType("Tree");
    s.SetFlag(0x12345678);
    Bytes body = BaseRecord(5);
    Put32(body, 0); // empty plan list
    Put32(body, 0); // empty 3D list
    Put32(body, 0x12345678);
    PutText(body, "Oak");
    PutText(body, "Quercus robur");
    PutText(body, "Tree");
    // The type -1 is written as 0xFFFFFFFF.
    const Bytes expected = Framed(-1, body);
    EXPECT_EQ(Write(s), expected);

    s.GetEntList(kSymList2D)->Add(Line(0, 0, 1, 0), true);
    s.GetEntList(kSymList3D)->Add(Line(0, 0, 1, 0, 2), true);
    const Bytes full = Write(s);
    std::unique_ptr<KtDbEntity> back = Read(full, &dwg);
    auto* symbol = dynamic_cast<KtDbSymbol*>(back.get());
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->Name(), "Oak");
    EXPECT_EQ(symbol->SymbolDescription(), "Quercus robur");
    EXPECT_EQ(symbol->SymbolType(), "Tree");
    EXPECT_EQ(symbol->GetFlag(), 0x12345678u);
    EXPECT_EQ(symbol->GetEntList(kSymList2D)->GetCount(), 1u);
    EXPECT_EQ(symbol->GetEntList(kSymList3D)->GetCount(), 1u);
    EXPECT_TRUE(dwg.rows.empty()) << "the reader does not enter the definition";
}

TEST_F(KtSymbolRecords, AMergeDoesNotMoveADefinitionsEntities)
{
    KtDbSymbol s;
    s.GetEntList(kSymList2D)->Add(Line(0, 0, 1, 0), true);
    const Bytes bytes = Write(s);
    PfMemFile file(bytes);
    KtGeMatrix3d m;
    m.setToTranslation(AcGeVector3d(100, 0, 0));
    // A merge moves what it reads by the matrix. The contents of a definition lie in its own
    // coordinates and their inserts are moved, so moving the contents too would shift the drawing
    // twice.
    KtLoad load(&dwg, &file, KtLoad::kLoadMerge, &m);
    std::unique_ptr<KtDbEntity> back = KtDbEntity::ReadEntity(load);
    auto* symbol = dynamic_cast<KtDbSymbol*>(back.get());
    ASSERT_TRUE(symbol);
    KtGeExtent e;
    ASSERT_TRUE(symbol->GetExtent(e, kSymList2D));
    EXPECT_EQ(e.Min(), KtGePoint3d(0, 0, 0));
    // The contents are read without the move, and the merge flag must hold again afterwards for
    // the entities that follow in the file.
    EXPECT_EQ(load.GetLoadFlags(), KtLoad::kLoadMerge) << "the reader's flags are restored";
}

TEST_F(KtSymbolRecords, DefinitionsNestedBeyondWhatADrawingHoldsAreRefused)
{
    KtDbSymbol empty;
    const Bytes bytes = Write(empty);
    // Less the framing (8), the two empty lists (4 + 4), the flags (4) and
    // three empty texts (3).
    const Bytes base(bytes.begin() + 8, bytes.end() - 15);
    const std::size_t tail = 4 + 4 + 3; // the 3D list, the flags, the texts
    // Builds the bytes of depth definitions, each one the sole entry of the plan list around it.
    // The heads come first, from the outermost inwards, and then the tails. Writing such records
    // through real objects would need that nesting to exist first.
    auto nest = [&](int depth) {
        const std::size_t innerBody = base.size() + 4 + tail;
        const std::size_t perLevel = 8 + base.size() + 4 + tail;
        Bytes b;
        for (int level = depth - 1; level >= 0; --level) {
            Put32(b, 0xFFFFFFFFu);
            // Each length must cover everything inside it. For depth 2 the outer head (level 1)
            // gets innerBody + perLevel and the inner one (level 0) gets innerBody, which makes 2
            // * perLevel bytes in all.
            Put32(b, static_cast<std::uint32_t>(innerBody + std::size_t(level) * perLevel));
            b.insert(b.end(), base.begin(), base.end());
            // The number of entities in the plan list: one for each outer level and none for the
            // innermost.
            Put32(b, level > 0 ? 1 : 0);
        }
        for (int level = 0; level < depth; ++level)
            b.insert(b.end(), tail, 0);
        return b;
    };
    // A definition inside a list is read and, standing in no table, is not
    // kept; up to the depth a drawing holds the record still reads whole.
    std::unique_ptr<KtDbEntity> shallow = Read(nest(200), &dwg);
    ASSERT_TRUE(dynamic_cast<KtDbSymbol*>(shallow.get()));
    {
        PfMemFile file(nest(300));
        KtLoad load(&dwg, &file);
        EXPECT_THROW(KtDbEntity::ReadEntity(load), KtFileException) << "past 256 levels";
    }
    // A reader that recursed through all 10000 levels could run out of stack, so the refusal must
    // come from counting the depth on the way down.
    PfMemFile file(nest(10000));
    KtLoad load(&dwg, &file);
    EXPECT_THROW(KtDbEntity::ReadEntity(load), KtFileException);
}

TEST_F(KtSymbolRecords, AnInsertOfALongNameReadsWhole)
{
    // Too long for a one-byte length, so the record needs the longer form of a text.
    const std::string name(10000, 'n');
    KtDbInsert i;
    KtGeInsert r;
    r.m_name = name;
    // The insert stands in no drawing, so there is no table to look in and the unknown name is
    // accepted.
    ASSERT_EQ(i.SetOBJ(r), KT_STATUS_OK);
    const Bytes bytes = Write(i);
    KtSymbolDrawing into;
    std::unique_ptr<KtDbEntity> back = Read(bytes, &into);
    auto* insert = dynamic_cast<KtDbInsert*>(back.get());
    ASSERT_TRUE(insert);
    EXPECT_EQ(insert->Name(), name);
    ASSERT_EQ(into.rows.size(), 1u) << "an empty placeholder definition holds it";
    EXPECT_TRUE(static_cast<KtDbSymbol*>(into.rows[0].symbol.get())->GetEntList(kSymList2D)->IsEmpty());
    back.reset();
}

} // namespace
