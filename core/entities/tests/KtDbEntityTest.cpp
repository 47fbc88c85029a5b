// The entity base: numbering, adding to a drawing, the change protocol with undo, copies, highlight, pen components, validity.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/tests/KtAidsFakes.h"
#include "core/entities/tests/KtCurveFakes.h"
#include "core/entities/tests/KtTestEntity.h"
#include "core/render/KtDC.h"
#include "core/render/KtRenderer.h"
#include "tests/support/entities/KtFakeDrawing.h"
#include "tests/support/render/KtRenderFakes.h"

using Undo = KtFakeDrawing::Undo;

// With lastUid at 41, the first AddToDwg hands out 42. The second list belongs to the same
// drawing, so Add moves the entity there and leaves its number alone. A copy starts with UID 0 and
// no list, which is why it draws a number of its own, 43, when it is added.
TEST(KtDbEntity, NumberedOnceWhenItFirstMeetsADrawing)
{
    KtFakeDrawing dwg;
    dwg.lastUid = 41;
    auto* e = new KtDbEntity;
    // A null list stands for the drawing's main list, as the check that main is empty after the
    // move relies on.
    e->AddToDwg(&dwg, nullptr, 0);
    EXPECT_EQ(e->GetUID(), 42u);
    EXPECT_EQ(dwg.lastUid, 42u);
    KtDbList other(&dwg, 5);
    other.Add(e);
    EXPECT_EQ(e->GetUID(), 42u) << "another list of the same drawing keeps the number";
    EXPECT_EQ(e->GetList(), &other);
    EXPECT_TRUE(dwg.main.IsEmpty());
    std::unique_ptr<KtDbEntity> copy = e->Copy();
    EXPECT_EQ(copy->GetUID(), 0u);
    EXPECT_EQ(copy->GetList(), nullptr);
    dwg.main.Add(copy.release());
    EXPECT_EQ(dwg.lastUid, 43u);
}

TEST(KtDbEntity, AddToDwgFlags)
{
    struct Row {
        const char* name;
        std::uint32_t flags;
        bool scratchList;
        bool atFront, undo, modified, selected;
    };
    const Row rows[] = {
        {"plain", 0, false, false, true, true, false},
        {"0x4 at the front", KtDbEntity::kAddAtFront, false, true, true, true, false},
        {"0x1 no undo, still modified", KtDbEntity::kAddNoUndo, false, false, false, true, false},
        {"0x2 selected", KtDbEntity::kAddSelect, false, false, true, true, true},
        {"scratch list: neither undo nor modified", 0, true, false, false, false, false},
    };
    for (const Row& row : rows) {
        KtFakeDrawing dwg;
        KtDbList scratch(&dwg, KtDbList::kKindScratch);
        KtDbList* list = row.scratchList ? &scratch : &dwg.main;
        // A neighbour has to be in the list already: with a single entity, front and back are the
        // same place and the atFront check would hold for every row.
        auto* first = new KtDbEntity;
        list->Add(first);
        // Whatever adding the neighbour left behind is wiped, so the checks below see the traces
        // of AddToDwg alone.
        dwg.journal.clear();
        dwg.modified = false;
        auto* e = new KtDbEntity;
        e->AddToDwg(&dwg, list, row.flags);
        EXPECT_EQ(list->Entities().front() == e, row.atFront) << row.name;
        // The emptiness test comes first because back() on an empty journal is undefined, and the
        // rows without undo are expected to leave it empty. Comparing the pair also ties the entry
        // to this entity's number.
        EXPECT_EQ(!dwg.journal.empty() && dwg.journal.back() == std::make_pair(Undo::Add, e->GetUID()), row.undo)
            << row.name;
        EXPECT_EQ(dwg.modified, row.modified) << row.name;
        EXPECT_EQ(dwg.lastAdded == e, row.selected) << row.name;
        EXPECT_EQ(dwg.autoSelected.size(), row.selected ? 1u : 0u) << row.name;
    }
}

TEST(KtDbEntity, AddingToAnEmptyListUpdatesTheBars)
{
    KtFakeDrawing dwg;
    (new KtDbEntity)->AddToDwg(&dwg, nullptr, 0);
    (new KtDbEntity)->AddToDwg(&dwg, nullptr, 0);
    // Two additions give one update: the first finds the list empty and refreshes the bars, the
    // second finds an entity there and does not.
    EXPECT_EQ(dwg.barUpdates, 1);
    EXPECT_EQ(dwg.main.GetCount(), 2u);
}

TEST(KtDbEntity, HighlightStates)
{
    KtDbEntity e;
    // Starting with five bits set shows what SetHighlight(0) takes away: 0x1F becomes 0x1, so 0x2,
    // 0x4, 0x8 and 0x10 go and 0x1 survives.
    e.SetMode(0x1F);
    e.SetHighlight(0);
    EXPECT_EQ(e.Mode(), 0x1u);
    // Bit 0x10 by itself already counts as highlighted, so IsHighlighted looks at more than the
    // 0x2 that Highlight(0) sets below.
    e.SetMode(0x10);
    EXPECT_NE(e.IsHighlighted(), 0u);
    e.SetMode(0);
    e.Highlight(0);
    EXPECT_EQ(e.Mode(), 0x2u);
    e.Unhighlight(0);
    EXPECT_EQ(e.Mode(), 0u);
}

TEST(KtDbEntity, RecordedChangesGoThroughTheJournalOnce)
{
    KtFakeDrawing dwg;
    auto* e = new KtDbEntity;
    // Added without undo but still marking the drawing modified, so that flag is reset before the
    // first setter; otherwise the check after SetStyleScale would prove nothing.
    e->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
    dwg.modified = false;
    e->SetStyleScale(-2.5);
    EXPECT_EQ(e->Property().StyleScale(), 2.5) << "the absolute value is stored";
    EXPECT_EQ(dwg.journal.back(), std::make_pair(Undo::Change, e->GetUID()));
    EXPECT_TRUE(dwg.modified);
    // Sizes are compared from here on. The next three setters must leave the journal as it is,
    // while SetLayer and SetHatchScale must add one entry each; a setter that recorded itself
    // twice would make the total more than before + 2.
    std::size_t before = dwg.journal.size();
    e->SetMode(0x40); // a plain store
    e->SetRNF(3);
    e->SetPen(0, false);
    EXPECT_EQ(dwg.journal.size(), before);
    e->SetLayer(2);
    e->SetHatchScale(3);
    EXPECT_EQ(dwg.journal.size(), before + 2);
    EXPECT_EQ(e->Layer(), 2);
}

TEST(KtDbEntity, AbortChangeRollsTheJournalBack)
{
    KtFakeDrawing dwg;
    auto* e = new KtDbEntity;
    e->AddToDwg(&dwg, nullptr, 0);
    // The state remembers how long the journal was before the change. Adding the entity left one
    // entry, so position is 1; BeginChange then appends a second, and AbortChange brings the
    // journal back to that one entry with a single backup.
    KtUndoState state;
    e->BeginChange(&state);
    EXPECT_EQ(state.position, 1);
    EXPECT_EQ(dwg.journal.size(), 2u);
    e->AbortChange(state);
    EXPECT_EQ(dwg.backups, 1);
    EXPECT_EQ(dwg.journal.size(), 1u);

    KtDbEntity free;
    KtUndoState none;
    // Position is preset so that the state does not look untouched; BeginChange on an entity
    // without a drawing has to invalidate it actively, and a caller can tell from IsValid that
    // there is nothing to roll back.
    none.position = 5;
    free.BeginChange(&none);
    EXPECT_FALSE(none.IsValid()) << "a free entity invalidates the state";
}

TEST(KtDbEntity, PenComponentsGoThroughThePenTable)
{
    // Pen components live in the drawing's table, not in the entity. Without a drawing there is no
    // table to search or extend, so the colour setter has no effect and the getter answers with
    // the lowest 32-bit integer instead of a colour.
    KtDbEntity free;
    free.SetPen(0, false);
    free.SetPenColor(5);
    EXPECT_EQ(free.Pen(), 0) << "a free entity's pen stays";
    EXPECT_EQ(free.PenColor(), static_cast<std::int32_t>(0x80000000u));

    KtFakeDrawing dwg;
    // A row is colour, width, style, so pen 1 is colour 3, width 2, style 1.
    dwg.pens = {{0, 0, 0}, {3, 2, 1}};
    auto* e = new KtDbEntity;
    e->AddToDwg(&dwg, nullptr, 0);
    e->SetPen(1, false);
    // Changing one component keeps the other two and looks for a pen with the result. {7, 2, 1} is
    // not in the table, so it is appended as index 2 and the entity is switched to it.
    e->SetPenColor(7);
    ASSERT_EQ(dwg.pens.size(), 3u);
    EXPECT_EQ(e->Pen(), 2);
    EXPECT_EQ(e->PenColor(), 7);
    EXPECT_EQ(e->PenWidth(), 2);
    EXPECT_EQ(e->PenStyle(), 1);
    e->SetPenWidth(0);
    e->SetPenStyle(0);
    // Each of the two setters above appended another row, {7, 0, 1} at index 3 and {7, 0, 0} at
    // index 4. The test has to stop here on a mismatch, because the following lines index pens[4].
    ASSERT_EQ(e->Pen(), 4) << "colour 7 width 2 style 1, then width 0, then style 0";
    EXPECT_EQ(dwg.pens[4].colour, 7);
    EXPECT_EQ(dwg.pens[4].width, 0);
    EXPECT_EQ(dwg.pens[4].style, 0);
}

TEST(KtDbEntity, CopyTakesDataButNotIdentity)
{
    KtFakeDrawing dwg;
    auto* e = new KtTestEntity;
    e->AddToDwg(&dwg, nullptr, 0);
    // 0x2F has the three low bits set together with 0x8 and 0x20. The copy loses the low three and
    // keeps the rest: 0x2F - 0x7 = 0x28.
    e->SetMode(0x2F);
    e->SetRNF(9);
    auto* material = new KtFakeMaterial(4);
    e->setMaterial(material);
    KtDbFieldExchangeItem items[1];
    items[0].id = 0;
    items[0].number = 1.5;
    std::strcpy(items[0].text, "oak");
    KtDbFieldsExchange x;
    x.values = items;
    x.count = 1;
    // The entity's own number is passed back so that SetFields leaves the UID as it is; a
    // different free number would be adopted.
    x.uid = e->GetUID();
    x.hyperlink = "h";
    e->SetFields(x);
    std::unique_ptr<KtDbEntity> copy = e->Copy();
    EXPECT_EQ(copy->Mode(), 0x28u) << "bits 0x1, 0x2 and 0x4 are cleared";
    EXPECT_EQ(copy->GetRNF(), 9u);
    EXPECT_EQ(copy->GetUID(), 0u);
    // A null material would be dereferenced two lines below, hence the assertion that ends the
    // test.
    ASSERT_NE(copy->GetMaterialPtr(), nullptr);
    EXPECT_NE(copy->GetMaterialPtr(), material) << "the material is cloned";
    EXPECT_EQ(static_cast<const KtFakeMaterial*>(copy->GetMaterialPtr())->value, 4);
    ASSERT_EQ(copy->GetFieldCount(), 1u);
    EXPECT_EQ(copy->Fields().values[0].text, "oak");
    EXPECT_EQ(copy->GetHyperlink(), "h");

    // The material follows a transform.
    e->TransformBy(KtGeMatrix3d());
    // One transform was applied to the original, and its material counted it once.
    EXPECT_EQ(material->transforms, 1);
}

TEST(KtDbEntity, SetFieldsNeverTakesAUidAnotherEntityHolds)
{
    KtFakeDrawing dwg;
    auto* a = new KtDbEntity;
    auto* b = new KtDbEntity;
    a->AddToDwg(&dwg, nullptr, 0);
    b->AddToDwg(&dwg, nullptr, 0);
    KtDbFieldsExchange x;
    // No value buffer is supplied; the exchange still reports the UID, which is 2 because the
    // drawing numbered a first and b second.
    b->GetFields(x);
    EXPECT_EQ(x.uid, 2u);
    // Number 1 is held by a, so SetFields has to ignore it and b stays at 2. Number 77, tried
    // next, belongs to nobody in the drawing and is accepted.
    x.uid = a->GetUID();
    b->SetFields(x);
    EXPECT_EQ(b->GetUID(), 2u) << "two entities with one UID would confuse undo";
    x.uid = 77;
    b->SetFields(x);
    EXPECT_EQ(b->GetUID(), 77u) << "a free number is taken";
    EXPECT_EQ(b->GetFieldCount(), 0u);
}

TEST(KtDbEntity, GetFieldsCutsTextsToTheExchangeBuffer)
{
    KtDbEntity e;
    KtDbFieldExchangeItem in[2];
    in[0].id = 3;
    // The text is 255 characters long, and the strlen on the way out shows that it returns at full
    // length and ends with a zero byte.
    std::memset(in[0].text, 'a', 255);
    in[1].id = 4;
    KtDbFieldsExchange x;
    x.values = in;
    x.count = 2;
    e.SetFields(x);
    KtDbFieldExchangeItem out[2];
    KtDbFieldsExchange y;
    y.values = out;
    // Going in, the count states how much room the array has; coming back, it holds the number of
    // fields.
    y.count = 2;
    e.GetFields(y);
    EXPECT_EQ(y.count, 2u);
    EXPECT_EQ(out[0].id, 3);
    EXPECT_EQ(std::strlen(out[0].text), 255u);
    EXPECT_EQ(out[1].id, 4);
    // With no array attached, GetFields just reports the count, so a caller can ask for the size
    // before providing a buffer.
    KtDbFieldsExchange countOnly;
    e.GetFields(countOnly);
    EXPECT_EQ(countOnly.count, 2u);
}

TEST(KtDbEntity, GeometryValidity)
{
    struct Row {
        const char* name;
        bool hasExtent;
        double x0, y0, x1, y1;
        std::int32_t type;
        bool valid;
    };
    // The rows isolate one rule at a time. The 2e9 wide box is centred on x = 0, so its size alone
    // condemns it; the boxes at 1.6e9 are 2 units across, so their position alone does. At 1e300
    // adding 1 is lost in a double, leaving no width in x, but the height of 1 keeps the box from
    // being zero size. An entity without an extent passes, and type 19 is excused from the zero
    // size rule.
    const Row rows[] = {
        {"no extent", false, 0, 0, 0, 0, 30, true},
        {"zero size, not a group", true, 1, 1, 1, 1, 30, false},
        {"zero size group", true, 1, 1, 1, 1, 19, true},
        {"ordinary", true, 0, 0, 10, 10, 30, true},
        {"2e9 wide", true, -1e9, 0, 1e9, 1, 30, false},
        {"centred at x = 1.6e9", true, 1.6e9 - 1, 0, 1.6e9 + 1, 1, 30, false},
        {"centred at y = -1.6e9", true, 0, -1.6e9 - 1, 1, -1.6e9 + 1, 30, false},
        {"1e300 far", true, 1e300, 0, 1e300 + 1, 1, 30, false},
    };
    for (const Row& row : rows) {
        KtTestEntity e;
        e.hasExtent = row.hasExtent;
        e.extent = KtGeExtent(AcGePoint3d(row.x0, row.y0, 0), AcGePoint3d(row.x1, row.y1, 0));
        e.type = row.type;
        EXPECT_EQ(e.IsGeometryValid(), row.valid) << row.name;
    }
}

TEST(KtDbEntity, DeleteRecordsUnlessAsked)
{
    KtFakeDrawing dwg;
    auto* a = new KtDbEntity;
    auto* b = new KtDbEntity;
    a->AddToDwg(&dwg, nullptr, 0);
    b->AddToDwg(&dwg, nullptr, 0);
    dwg.journal.clear();
    // Delete destroys the entity, so a and b are not touched after their calls. The first call
    // records an entry; the second, with kAddNoUndo, leaves the count at 1.
    a->Delete(0);
    EXPECT_EQ(dwg.journal.back().first, Undo::Delete);
    b->Delete(KtDbEntity::kAddNoUndo);
    EXPECT_EQ(dwg.journal.size(), 1u);
    EXPECT_TRUE(dwg.main.IsEmpty()) << "the destructor unlinked both";
}

TEST(KtDbEntity, NamesOfTypeAndClassCodes)
{
    // Type codes start at -1, not 0, and 19 is the last one with a name. The neighbours -2 and 20
    // lie just outside and must give an empty name rather than read past the table.
    EXPECT_EQ(KtDbEntity::TypeName(-1), "Symbol");
    EXPECT_EQ(KtDbEntity::TypeName(13), "DimensionOrdinate");
    EXPECT_EQ(KtDbEntity::TypeName(19), "Group");
    EXPECT_EQ(KtDbEntity::TypeName(20), "");
    EXPECT_EQ(KtDbEntity::TypeName(-2), "");
    EXPECT_EQ(KtDbEntity::ClassName(10), "3d");
    EXPECT_EQ(KtDbEntity::ClassName(15), "");
    KtDbEntity e;
    // GetTYPE and Type differ for a bare entity: the first gives the lowest 32-bit integer, the
    // second -1, and the name "Symbol" matches the latter.
    EXPECT_EQ(e.GetTYPE(), static_cast<std::int32_t>(0x80000000u));
    EXPECT_EQ(e.Type(), -1);
    EXPECT_EQ(e.TypeName(), "Symbol");
    EXPECT_EQ(e.Render(nullptr, 0), 0x00009820u);
    EXPECT_FALSE(e.IsDrawingEntity());
}

TEST(KtDbEntity, DrawingEntityIsOneOfTheMainList)
{
    KtFakeDrawing dwg;
    auto* e = new KtDbEntity;
    e->AddToDwg(&dwg, nullptr, 0);
    EXPECT_TRUE(e->IsDrawingEntity());
    KtDbList owned(&dwg, 3);
    // Adding to another list takes the entity out of main. The drawing is still the same, so it is
    // membership of the main list that decides the answer, not having a drawing.
    owned.Add(e);
    EXPECT_FALSE(e->IsDrawingEntity());
    // Once removed, the entity belongs to no list, so the test has to delete it itself.
    e->RemoveFromList();
    EXPECT_EQ(e->GetList(), nullptr);
    delete e;
}

TEST(KtDbEntity, EditDialogItemsAreCleared)
{
    // The base class clears dialog items it knows through these two virtual methods alone, so the
    // struct supplies one item and a count that matches the array.
    struct WithDialog : KtDbEntity {
        double value = 5;
        EDITDLGDATA items[1];
        WithDialog()
        {
            items[0].value = &value;
            items[0].valueSize = sizeof value;
            // All bits are set so that both effects show: the state bits must go and the others
            // must stay.
            items[0].state = 0xFF;
        }
        EDITDLGDATA* EditDlgDataPtr() override { return items; }
        int EditDlgDataCount() override { return 1; }
    } e;
    e.EditDlgDataClear();
    EXPECT_EQ(e.value, 0.0);
    EXPECT_EQ(e.items[0].state, 0xFFu & ~EDITDLGDATA::kStateBits);
}

TEST(KtDbEntity, ThePropertyItemNamesTheEntityKind)
{
    // Command 341 under message 9440, "%s &Info...", with the kind's name.
    struct Named : KtDbEntity {
        std::string GetEntityName() const override { return "Line"; }
    } named;
    // The fake is not passed to the entity, yet it receives the menu entries, so it has to exist
    // before the first Append call.
    KtFakeCurveServices services;
    named.AppendContextMenu_Property(101, nullptr);
    ASSERT_EQ(services.menu.size(), 1u);
    EXPECT_EQ(services.menu[0].first, 341);
    EXPECT_EQ(services.menu[0].second, 0u);
    EXPECT_EQ(services.menuTexts[0], "Line &Info...");
    // The edit items stay the kind's own: a bare entity has none.
    named.AppendContextMenu_Edit(101, nullptr);
    EXPECT_EQ(services.menu.size(), 1u);
}

// Edges are compared one by one, so a failure names the edge as well as the case. They are taken
// in CRect order, and in the calls below top is larger than bottom.
void ExpectRect(const CRect& r, int left, int top, int right, int bottom, const char* what)
{
    EXPECT_EQ(r.left, left) << what;
    EXPECT_EQ(r.top, top) << what;
    EXPECT_EQ(r.right, right) << what;
    EXPECT_EQ(r.bottom, bottom) << what;
}

TEST(KtDbEntity, ViewExtentIsTheDeviceRectangleTheExtentRendererGathers)
{
    // In the top view (10 pixels to the inch) a line between the centres of
    // pixels (26, 73) and (86, 33) covers x 26 to 86 and y 33 to 73, the
    // least y in the bottom.
    KtFakeAidsHost host;
    KtFakeDCApp app;
    KtTopViewFixture top;
    ASSERT_TRUE(top.Attach());
    KtDbLine line(KtTopViewFixture::At(26, 73), KtTopViewFixture::At(86, 33));
    KtDbLine other(KtTopViewFixture::At(100, 50), KtTopViewFixture::At(120, 60));
    // Any other renderer: nothing is gathered.
    ExpectRect(line.GetViewExtent(*top.dc), 0, 0, 0, 0, "the drawing renderer");

    // The device context takes over the renderer. From now on GetViewExtent has something that
    // gathers points; before, it answered with a zero rectangle.
    ASSERT_EQ(top.dc->InstallRenderer(std::make_unique<KtRendererExtentCalc>()), 1);
    ExpectRect(line.GetViewExtent(*top.dc), 26, 73, 86, 33, "the line");
    // Each query starts from an empty extent.
    ExpectRect(other.GetViewExtent(*top.dc), 100, 60, 120, 50, "the second line alone");
    // A bare entity draws nothing: the extent stays empty.
    KtDbEntity bare;
    ExpectRect(bare.GetViewExtent(*top.dc), 0, 0, 0, 0, "a bare entity");
    EXPECT_EQ(top.image->GetPixel(50, 50), 0xFFFFFFu) << "nothing is drawn";
}
