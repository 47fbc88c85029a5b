// The embedded-object entity: its item kept as opaque bytes and written back
// unchanged, the size and type the bytes name, the rectangle that never
// turns nor mirrors, the frame by item kind, erasing and printing, the
// refused verbs, the copy's own item, and its three bar controls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/entities/KtDbContainer.h"
#include "core/entities/KtDbContainerControls.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/tests/KtAidsFakes.h"
#include "core/entities/tests/KtCurveFakes.h"
#include "core/entities/tests/KtFakeEditBar.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "platform/PfFile.h"
#include "tests/support/entities/KtFakeDrawing.h"
#include "tests/support/platform/PfTestUi.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The descriptor bytes of an item, written out by hand: kind, aspect,
// cx, cy, then the type name with its one-byte length.
Bytes ItemBytes(std::uint16_t kind, std::int32_t cx, std::int32_t cy, const std::string& name, Bytes tail = {})
{
    // The kind goes out low byte first, followed by an aspect of 1 in the same order.
    Bytes b{std::uint8_t(kind), std::uint8_t(kind >> 8), 1, 0};
    // Lowest byte first again: 2540 is 0x09EC and becomes EC 09 00 00.
    for (std::int32_t v : {cx, cy})
        for (int i = 0; i < 4; ++i)
            b.push_back(std::uint8_t(std::uint32_t(v) >> (8 * i)));
    // One byte of length does for the short names used here; 0xFF in this place would announce the
    // longer form of the length.
    b.push_back(std::uint8_t(name.size()));
    b.insert(b.end(), name.begin(), name.end());
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

std::unique_ptr<KtDbContainer> Container(std::uint16_t kind, double x, double y, double sx, double sy)
{
    // 2540 x 5080 HIMETRIC: one inch by two.
    auto c = std::make_unique<KtDbContainer>(
        std::make_unique<KtCntrItem>(ItemBytes(kind, 2540, 5080, "Sheet")));
    c->SetPosition(KtGePoint2d(x, y));
    c->SetScale(AcGeScale2d(sx, sy));
    // Turns the extent held in the bytes into the item's size, 1 by 2 here, so the box of a
    // container made by this helper is sx wide and 2 * sy high.
    c->OleObject()->UpdateSizeFromExtent();
    return c;
}

void ExpectBox(const KtDbContainer& c, double x0, double y0, double x1, double y1)
{
    EXPECT_NEAR(c.Box().Min().x, x0, 1e-9);
    EXPECT_NEAR(c.Box().Min().y, y0, 1e-9);
    EXPECT_NEAR(c.Box().Max().x, x1, 1e-9);
    EXPECT_NEAR(c.Box().Max().y, y1, 1e-9);
}

TEST(KtDbContainer, CodesAndAnswers)
{
    KtDbContainer c;
    EXPECT_EQ(c.GetTYPE(), 15);
    EXPECT_EQ(c.Type(), 15);
    EXPECT_EQ(c.Class(), 8);
    EXPECT_EQ(c.IsRotateable(), 0);
    EXPECT_EQ(c.CanIsoTransform(), 0);
    EXPECT_FALSE(c.Is3D());
    EXPECT_EQ(c.DoubleClick(), 459);
    EXPECT_EQ(c.OleObject(), nullptr) << "a default entity has no item";
    EXPECT_EQ(c.ContainerType(), 0);
    for (int id : {418, 419, 420, 423, 468})
        EXPECT_EQ(c.IsSelectable(id, 0), 1) << id;
    // Filled beforehand, so the empty result shows that UserType overwrites the string even when
    // there is no item.
    std::string type = "x";
    c.UserType(type);
    EXPECT_EQ(type, "");
}

// An inch is 2540 units, so 1270 and 254 give 0.5 and 0.1. When the kind is 9, or the descriptor
// cannot be read to its end, nothing of it is used: type 0, size 0 and no name, even where cx and
// cy were readable.
TEST(KtDbContainer, TheBytesNameTheKindSizeAndType)
{
    struct Case {
        const char* name;
        Bytes bytes;
        std::int32_t type;
        double width, height;
        std::string userType;
    } cases[] = {
        {"linked", ItemBytes(1, 2540, 5080, "Sheet"), 1, 1.0, 2.0, "Sheet"},
        {"embedded", ItemBytes(2, 1270, 254, "Picture"), 2, 0.5, 0.1, "Picture"},
        {"static", ItemBytes(3, 0, 0, ""), 3, 0.0, 0.0, ""},
        {"kind out of range", ItemBytes(9, 2540, 2540, "Nine"), 0, 0.0, 0.0, ""},
        {"cut short", Bytes{2, 0, 1}, 0, 0.0, 0.0, ""},
        {"empty", Bytes{}, 0, 0.0, 0.0, ""},
        // A name of 0xFFFFFFFF bytes: the long form of the length claims
        // 2^32 - 1 bytes the item does not hold.
        {"name claims 2^32", Bytes{2, 0, 1, 0, 0, 10, 0, 0, 0, 10, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'},
         0, 0.0, 0.0, ""},
    };
    for (const Case& c : cases) {
        KtDbContainer e(std::make_unique<KtCntrItem>(c.bytes));
        KtCntrItem* item = e.OleObject();
        ASSERT_NE(item, nullptr) << c.name;
        // The constructor ties the item to its entity; nothing else in this test sets that link.
        EXPECT_EQ(item->GetEntity(), &e) << c.name;
        item->UpdateSizeFromExtent();
        EXPECT_EQ(e.ContainerType(), c.type) << c.name;
        EXPECT_DOUBLE_EQ(item->Size().width, c.width) << c.name;
        EXPECT_DOUBLE_EQ(item->Size().height, c.height) << c.name;
        std::string type;
        e.UserType(type);
        EXPECT_EQ(type, c.userType) << c.name;
        EXPECT_EQ(item->Bytes(), c.bytes) << c.name << ": the bytes are kept whatever they hold";
    }
}

TEST(KtDbContainer, UserTypeIntoABufferIsCutAndTerminated)
{
    KtDbContainer e(std::make_unique<KtCntrItem>(ItemBytes(2, 1, 1, "Worksheet")));
    char buffer[5];
    // Leaves no zero byte in the buffer, so the terminator has to come from UserType. Five bytes
    // hold the four letters of "Work" and the zero.
    std::memset(buffer, 'x', sizeof buffer);
    e.UserType(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Work");
}

TEST(KtDbContainer, TheBoxIsThePositionPlusTheSizeTimesTheScale)
{
    auto c = Container(2, 1, 1, 2, 3);
    // The size 1 x 2 times the scale (2, 3) is 2 x 6, which added to (1, 1) gives (3, 7).
    ExpectBox(*c, 1, 1, 3, 7);
    KtGePoint3d corners[4];
    // The corners run clockwise from the lower left, all at z = 0.
    EXPECT_EQ(c->GetCorners(corners), 1);
    EXPECT_EQ(corners[0], KtGePoint3d(1, 1, 0));
    EXPECT_EQ(corners[1], KtGePoint3d(1, 7, 0));
    EXPECT_EQ(corners[2], KtGePoint3d(3, 7, 0));
    EXPECT_EQ(corners[3], KtGePoint3d(3, 1, 0));
    KtGeExtent e;
    ASSERT_TRUE(c->GetExtent(e));
    EXPECT_EQ(e.Min(), KtGePoint3d(1, 1, 0));
    EXPECT_EQ(e.Max(), KtGePoint3d(3, 7, 0));
}

TEST(KtDbContainer, TransformsNeverTurnNorMirrorTheRectangle)
{
    struct Case {
        const char* name;
        KtGeMatrix3d m;
        double x0, y0, x1, y1; // the box (1, 1)-(3, 7) transformed, closed form
        double sx, sy;
    };
    // The turn is about (2, 4), the middle of the box (1, 1)-(3, 7). About another point the box
    // could move, and the expected values would no longer be the old ones.
    KtGeMatrix3d turn;
    turn = AcGeMatrix3d::rotation(KtGeAngle::kPi / 6, AcGeVector3d::kZAxis, AcGePoint3d(2, 4, 0));
    KtGeMatrix3d mirrorY;
    // A scaling of 1 is the identity; the one diagonal entry changed after it makes the mirror.
    mirrorY.setToScaling(1.0, AcGePoint3d::kOrigin);
    mirrorY(0, 0) = -1;
    KtGeMatrix3d scale;
    scale.setToScaling(1.0, AcGePoint3d::kOrigin);
    scale(0, 0) = 2;
    scale(1, 1) = -3;
    const Case cases[] = {
        // A turn about the centre leaves the rectangle where it was.
        {"30 degrees about the centre", turn, 1, 1, 3, 7, 2, 3},
        // x -> -x covers x from -3 to -1.
        {"mirror about the y axis", mirrorY, -3, 1, -1, 7, 2, 3},
        // (x, y) -> (2x, -3y): x 2..6, y -21..-3; the scale grows by (2, 3).
        {"scale (2, -3)", scale, 2, -21, 6, -3, 4, 9},
    };
    for (const Case& c : cases) {
        // A new container for each row, so that no transform builds on the one before.
        auto e = Container(2, 1, 1, 2, 3);
        EXPECT_EQ(e->TransformBy(c.m), 1) << c.name;
        SCOPED_TRACE(c.name);
        ExpectBox(*e, c.x0, c.y0, c.x1, c.y1);
        // The scale grows by the size of the factors and stays positive: 3 * |-3| = 9. The sign
        // shows in the position instead, where y = 7 becomes -21 and is now the lower edge.
        EXPECT_NEAR(e->Scale().sx, c.sx, 1e-9);
        EXPECT_NEAR(e->Scale().sy, c.sy, 1e-9);
    }
}

// Renders the entity in a drawing into the recording context; the line
// styles of the pens it chose.
std::vector<std::int32_t> PenStyles(KtFakeDrawing& dwg, KtRecordingDC& dc)
{
    std::vector<std::int32_t> styles;
    // Reads the log of a Render that has already run on dc; a caller has to render first, or the
    // list comes back empty.
    for (const std::string& line : dc.log)
        if (line.rfind("SetPen ", 0) == 0) {
            // The text after the seven characters of "SetPen " is the pen number, which the
            // drawing resolves to a style. The starting value -1 matches no expected style, so a
            // pen that stays unresolved fails the comparison.
            std::int32_t style = -1;
            dwg.GetActuals(std::stoi(line.substr(7)), nullptr, nullptr, &style);
            styles.push_back(style);
        }
    return styles;
}

TEST(KtDbContainer, ALinkedObjectIsFramedWithStyleFiveAnEmbeddedOneWithZero)
{
    KtFakeAidsHost host;
    KtFakeView view;
    for (const auto& [kind, style] : {std::pair{1, 5}, std::pair{2, 0}, std::pair{3, 0}}) {
        KtFakeDrawing dwg;
        // The drawing takes the entity over, hence release(). The raw pointer is good while dwg
        // lives, which is one pass of the loop.
        auto* c = Container(std::uint16_t(kind), 1, 1, 2, 3).release();
        c->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
        KtRecordingDC dc;
        dc.view = &view;
        EXPECT_EQ(c->Render(&dc, 0), KT_STATUS_OK);
        const std::vector<std::int32_t> styles = PenStyles(dwg, dc);
        // Stops on a wrong count, because the next checks index the first two styles.
        ASSERT_EQ(styles.size(), 2u) << kind;
        EXPECT_EQ(styles[0], 0) << kind << ": the plain pen first";
        EXPECT_EQ(styles[1], style) << kind << ": then the frame's";
        // Equal numbers of pushes and pops leave the context as Render found it.
        EXPECT_EQ(dc.Count("push"), 2) << kind;
        EXPECT_EQ(dc.Count("pop"), 2) << kind;
    }
}

TEST(KtDbContainer, TheFrameIsTheBoxInflatedByTwoPixelsAndPrintsShowNone)
{
    KtFakeDCApp app;
    // 20 by 10 units on 200 by 100 pixels: a pixel is 0.1.
    KtPlanFixture f(200, 100, KtGeBox2d(0, 0, 20, 10));
    ASSERT_TRUE(f.Attach());
    KtRecordingRenderer* r = f.Record();
    ASSERT_NE(r, nullptr);
    auto c = Container(2, 1, 1, 2, 3);
    c->Render(f.dc.get(), 0);
    std::vector<KtGePoint3d> path = r->PathPoints();
    ASSERT_FALSE(path.empty());
    // The bounds start inside out, so the first path point sets all four of them.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const KtGePoint3d& p : path) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // Two pixels of 0.1 add 0.2 on each side: 1 - 0.2 = 0.8, 3 + 0.2 = 3.2 and 7 + 0.2 = 7.2.
    EXPECT_NEAR(x0, 0.8, 1e-9);
    EXPECT_NEAR(y0, 0.8, 1e-9);
    EXPECT_NEAR(x1, 3.2, 1e-9);
    EXPECT_NEAR(y1, 7.2, 1e-9);
    EXPECT_TRUE(r->Named("DrawSolid4").empty()) << "drawing does not erase";

    KtPlanFixture printed(200, 100, KtGeBox2d(0, 0, 20, 10));
    // The fixture differs from the first in the 1 passed here, which makes it a printed one. The
    // same container is rendered again, so the missing frame comes from the target and not from
    // the entity.
    ASSERT_TRUE(printed.Attach(nullptr, 1));
    KtRecordingRenderer* pr = printed.Record();
    ASSERT_NE(pr, nullptr);
    c->Render(printed.dc.get(), 0);
    EXPECT_TRUE(pr->PathPoints().empty()) << "a printed drawing shows no frame";
}

TEST(KtDbContainer, ErasingFillsTheBoxWithTheSheetColour)
{
    KtFakeDCApp app;
    KtPlanFixture f(200, 100, KtGeBox2d(0, 0, 20, 10));
    ASSERT_TRUE(f.Attach());
    KtRecordingRenderer* r = f.Record();
    ASSERT_NE(r, nullptr);
    auto c = Container(1, 1, 1, 2, 3);
    // The flag 0x40 turns Render into an erase. The solid covers the inflated box, not the bare
    // one, so that a frame drawn earlier disappears with the object.
    c->Render(f.dc.get(), 0x40);
    const auto solids = r->Named("DrawSolid4");
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_EQ(solids[0].colour, 0xFFFFFFul) << "the sheet is white until the views answer";
    // The box (1, 1)-(3, 7) inflated by two pixels of 0.1.
    const std::vector<KtGePoint3d> corners{{0.8, 0.8, 0}, {3.2, 0.8, 0}, {3.2, 7.2, 0}, {0.8, 7.2, 0}};
    ASSERT_EQ(solids[0].points.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(solids[0].points[i].x, corners[i].x, 1e-9) << i;
        EXPECT_NEAR(solids[0].points[i].y, corners[i].y, 1e-9) << i;
    }
    EXPECT_TRUE(r->PathPoints().empty()) << "no frame while erasing";
}

TEST(KtDbContainer, VerbsPropertiesAndLinkUpdatesAreRefusedWithAMessage)
{
    // Has to exist before the calls: it collects message boxes, and the three refusals leave three
    // entries.
    PfTestUi ui;
    auto c = Container(1, 0, 0, 1, 1);
    EXPECT_EQ(c->DoVerb(459), kStatusNoEmbeddedObjects);
    EXPECT_EQ(c->RunPropertiesDialog(), kStatusNoEmbeddedObjects);
    EXPECT_EQ(KtDbContainer::UpdateLinks(), kStatusNoEmbeddedObjects);
    ASSERT_EQ(ui.boxes.size(), 3u);
    for (const PfMessageRequest& box : ui.boxes)
        EXPECT_NE(box.text.find("objects of other programs cannot be opened on this system"), std::string::npos)
            << box.text;
    // Callers that compare with KT_STATUS_OK would miss the refusal if the two values were equal.
    EXPECT_NE(kStatusNoEmbeddedObjects, KT_STATUS_OK);
}

TEST(KtDbContainer, ACopyHasItsOwnCloneWithTheSourcesPropertiesAndFields)
{
    auto c = Container(1, 4, 5, 2, 2);
    c->SetLayer(3);
    c->SetPen(7, false);
    c->SetHyperlink("http://example.org/a");
    std::unique_ptr<KtDbEntity> copied = c->Copy();
    auto* copy = dynamic_cast<KtDbContainer*>(copied.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->OleObject(), nullptr);
    EXPECT_NE(copy->OleObject(), c->OleObject()) << "its own item";
    EXPECT_EQ(copy->OleObject()->GetEntity(), copy) << "pointing at the copy";
    EXPECT_EQ(copy->OleObject()->Bytes(), c->OleObject()->Bytes());
    // The size comes along with the copy, without another UpdateSizeFromExtent. Two units high at
    // scale 2 take the box from y = 5 to y = 9.
    EXPECT_EQ(copy->OleObject()->Size().height, 2.0);
    EXPECT_EQ(copy->Layer(), 3);
    EXPECT_EQ(copy->Pen(), 7);
    EXPECT_EQ(copy->GetHyperlink(), "http://example.org/a");
    ExpectBox(*copy, 4, 5, 6, 9);
    // Taken before the reset, because copy points to the object that copied owns and dangles
    // afterwards. The handle can still be looked up and has to find nothing.
    const KtCntrItems::Handle handle = copy->ItemHandle();
    copied.reset();
    EXPECT_EQ(KtFreeCntrItems().Find(handle), nullptr) << "the item goes with its entity";
}

TEST(KtDbContainer, TheItemLivesInTheStoreOfTheEntitysDocument)
{
    // A drawing with an item store of its own, so that items can be counted apart from those of
    // entities in no drawing.
    class ItemsDrawing : public KtFakeDrawing {
    public:
        KtCntrItems* ContainerItems() override { return &items; }
        void SetPendingLinkUpdate(bool p) override { pending = p; }
        KtCntrItems items;
        bool pending = false;
    };
    ItemsDrawing dwg;
    auto* c = Container(2, 0, 0, 1, 1).release();
    // Counted after the container is made, so its item is included. The free store can hold other
    // items as well, which is why the check below works with a difference and not with a fixed
    // number.
    const std::size_t free = KtFreeCntrItems().Count();
    // Adding the entity moves its item across: one more in the drawing's store, one fewer in the
    // free one. The entity's handle has to be read after the move to be looked up in the new
    // store.
    c->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
    EXPECT_EQ(dwg.items.Count(), 1u);
    EXPECT_EQ(KtFreeCntrItems().Count(), free - 1);
    EXPECT_EQ(dwg.items.Find(c->ItemHandle()), c->OleObject());
    // The new item comes in as the old one goes out, so the count stays at 1 while the type
    // changes from 2 to 3.
    c->SetOleObject(std::make_unique<KtCntrItem>(ItemBytes(3, 1, 1, "")), true);
    EXPECT_EQ(dwg.items.Count(), 1u) << "the old item deleted, the new one kept";
    EXPECT_EQ(c->ContainerType(), 3);
    // Clearing destroys the entity and its item with it, so c dangles from here on.
    dwg.main.Clear();
    EXPECT_EQ(dwg.items.Count(), 0u);
}

TEST(KtDbContainer, AddControlsAddsTheConversionAndTheThreeControls)
{
    KtDbContainer c;
    KtRecordingBar bar;
    c.AddControls(&bar, 0);
    // Further calls may follow; just the first four and their order are fixed.
    ASSERT_GE(bar.calls.size(), 4u);
    EXPECT_EQ(bar.calls[0], "command 138 0 f");
    EXPECT_EQ(bar.calls[1], "control 2382 0 f");
    EXPECT_EQ(bar.calls[2], "control 2383 0 f");
    EXPECT_EQ(bar.calls[3], "control 2384 0 f");
}

TEST(KtDbContainer, TheContextMenusOfferTheVerbsTheConversionAndTheInfo)
{
    KtFakeCurveServices services;
    auto c = Container(2, 0, 0, 1, 1);
    c->AppendContextMenu_Edit(0, nullptr);
    // The four verbs count up from 459, followed by 138, the same command that AddControls puts
    // first on the bar.
    const std::vector<std::pair<int, unsigned>> edit{{459, 0}, {460, 0}, {461, 0}, {462, 0}, {138, 0}};
    EXPECT_EQ(services.menu, edit);
    // The fake adds to its lists, so the entries of the edit menu have to go before the property
    // menu is checked.
    services.menu.clear();
    services.menuTexts.clear();
    c->AppendContextMenu_Property(0, nullptr);
    EXPECT_EQ(services.menu, (std::vector<std::pair<int, unsigned>>{{341, 0}}));
    // Named by the object's user type, "Sheet", under "%s &Info...".
    ASSERT_EQ(services.menuTexts.size(), 1u);
    EXPECT_EQ(services.menuTexts[0], "Sheet &Info...");
}

TEST(KtDbContainer, InquiryRows)
{
    auto c = Container(2, 1.5, 2.5, 2, 3);
    KtRecordingInquiry d;
    c->Inquire(&d);
    ASSERT_GE(d.rows.size(), 3u);
    // A row begins with its own number and the values follow: here the position (1.5, 2.5) and, in
    // the next row, the scale (2, 3), both filled up with a z of 0.
    EXPECT_EQ(d.rows[0], (std::vector<double>{8913, 1.5, 2.5, 0}));
    EXPECT_EQ(d.rows[1], (std::vector<double>{9884, 2, 3, 0}));
    EXPECT_EQ(d.rows[2][0], 8948);
    EXPECT_EQ(d.propertySelection, 209u);
}

// ---- The record ---------------------------------------------------------------------------

class KtContainerRecords : public ::testing::Test {
protected:
    Bytes Write(KtDbEntity& e)
    {
        PfMemFile file;
        KtSaveContext ctx(&dwg, &file);
        e.WriteEntity(ctx);
        // Bytes may still wait in the context; without the flush GetData could return a record cut
        // short.
        ctx.Flush();
        return file.GetData();
    }
    std::unique_ptr<KtDbContainer> Read(const Bytes& bytes)
    {
        PfMemFile file(bytes);
        KtLoad load(&reader, &file);
        std::unique_ptr<KtDbEntity> e = KtDbEntity::ReadEntity(load);
        // Checked before the cast, so a record that is not read to its end fails even when the
        // entity turns out to be of another class.
        EXPECT_EQ(load.BytesLeft(), 0u);
        auto* c = dynamic_cast<KtDbContainer*>(e.get());
        if (!c)
            return nullptr;
        // Ownership passes from the base pointer to the typed one. After a failed cast e still
        // holds the entity and frees it.
        e.release();
        return std::unique_ptr<KtDbContainer>(c);
    }
    static void PutDouble(Bytes& b, double v)
    {
        std::uint8_t raw[8];
        // Takes the bytes as they lie in memory, which on a little-endian machine is the
        // lowest-first order that Put32 writes.
        std::memcpy(raw, &v, 8);
        b.insert(b.end(), raw, raw + 8);
    }
    static void Put32(Bytes& b, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back(std::uint8_t(v >> (8 * i)));
    }
    // The framed record: the common record of an entity of that UID, the
    // position, the scale, the item's byte count and bytes.
    Bytes Record(std::uint32_t uid, const Bytes& item)
    {
        // Borrows the common record from a written group. Its first 8 bytes are the frame, type
        // and size, and its last 9 belong to the group itself; what lies between is the common
        // part for this UID.
        KtDbGroup g;
        g.SetUID(uid);
        const Bytes group = Write(g);
        Bytes body(group.begin() + 8, group.end() - 9);
        for (double v : {1.5, -2.0, 2.0, 3.0})
            PutDouble(body, v);
        Put32(body, std::uint32_t(item.size()));
        body.insert(body.end(), item.begin(), item.end());
        Bytes framed;
        // The frame is the type 15 and the size of the body, which does not count these eight
        // bytes.
        Put32(framed, 15);
        Put32(framed, std::uint32_t(body.size()));
        framed.insert(framed.end(), body.begin(), body.end());
        return framed;
    }

    // Records whether a load asked for a link update. It starts at false, so a true can come from
    // the reading alone.
    struct LinkDrawing : KtFakeDrawing {
        void SetPendingLinkUpdate(bool p) override { pending = p; }
        bool pending = false;
    };
    KtFakeDrawing dwg;
    LinkDrawing reader;
};

TEST_F(KtContainerRecords, TheBodyIsPositionScaleAndTheItemsBytesUnchanged)
{
    // Bytes our layer cannot read past the descriptor come back as well.
    const Bytes item = ItemBytes(2, 2540, 5080, "Sheet", Bytes{0xDE, 0xAD, 0x00, 0xBE, 0xEF});
    KtDbContainer c(std::make_unique<KtCntrItem>(item));
    c.SetPosition(KtGePoint2d(1.5, -2));
    c.SetScale(AcGeScale2d(2, 3));
    c.SetUID(12);
    const Bytes expected = Record(12, item);
    EXPECT_EQ(Write(c), expected);
    auto back = Read(expected);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->OleObject()->Bytes(), item);
    EXPECT_EQ(back->Position(), KtGePoint2d(1.5, -2));
    // Reading sizes the item by itself, with no call to UpdateSizeFromExtent here: 1.5 + 1 * 2 =
    // 3.5 and -2 + 2 * 3 = 4.
    ExpectBox(*back, 1.5, -2, 3.5, 4);
    EXPECT_FALSE(reader.pending) << "an embedded item has no links";
    EXPECT_EQ(Write(*back), expected) << "written back byte for byte";
}

TEST_F(KtContainerRecords, ALinkedItemLeavesTheLinkUpdatePending)
{
    // Kind 1 in the first two bytes is what sets the flag; the embedded item of kind 2 in the test
    // above leaves it false.
    auto back = Read(Record(3, ItemBytes(1, 10, 10, "Link")));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ContainerType(), 1);
    EXPECT_TRUE(reader.pending);
}

TEST_F(KtContainerRecords, BytesThatDescribeNothingAreKeptAsTheyAre)
{
    // The kind reads as 0xFFFF, which is none of the known ones, so the type is 0. This is no
    // error for the record: it loads, and saving gives the same bytes.
    const Bytes junk{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1};
    auto back = Read(Record(4, junk));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->OleObject()->Bytes(), junk);
    EXPECT_EQ(back->ContainerType(), 0);
    EXPECT_EQ(Write(*back), Record(4, junk));
}

TEST_F(KtContainerRecords, AnItemClaimingTwoToTheThirtySecondBytesIsRefused)
{
    // An item without bytes makes its count the last field of the record, so the claim can be
    // written over the end without knowing any other offset.
    Bytes record = Record(5, Bytes{});
    // The item's count is the record's last four bytes: claim 2^32 - 1.
    for (std::size_t i = record.size() - 4; i < record.size(); ++i)
        record[i] = 0xFF;
    PfMemFile file(record);
    KtLoad load(&reader, &file);
    EXPECT_THROW(KtDbEntity::ReadEntity(load), KtFileException);
    // Holds after the throw too, so a caller that catches the exception can go on with the next
    // record.
    EXPECT_EQ(load.BytesLeft(), 0u) << "the reader stands at the record's end";
}

TEST_F(KtContainerRecords, ANonFinitePlacementIsADamagedRecord)
{
    Bytes record = Record(6, ItemBytes(2, 1, 1, ""));
    const double nan = std::nan("");
    // The position's x follows the common record: find 1.5 and replace it.
    Bytes onePointFive;
    PutDouble(onePointFive, 1.5);
    // Finds the first place where the eight bytes of 1.5 stand. The check after it keeps the write
    // below from going past the end if there is none.
    auto at = std::search(record.begin(), record.end(), onePointFive.begin(), onePointFive.end());
    ASSERT_NE(at, record.end());
    // Eight bytes replace eight, so the sizes in the record stay right and the load can fail on
    // the value alone.
    std::memcpy(&*at, &nan, 8);
    PfMemFile file(record);
    KtLoad load(&reader, &file);
    EXPECT_THROW(KtDbEntity::ReadEntity(load), KtFileException);
}

// ---- The bar controls -----------------------------------------------------------------------

TEST(KtCtlOle, FieldsAndMenuAreMadeAsEachControlAsks)
{
    // The ids 2383 and 2384, and 2382 for the verbs further down, are the ones AddControls puts on
    // the bar.
    KtCtl_OlePosition position;
    KtCtl_OleScale scale;
    EXPECT_EQ(position.GetControlId(), 2383);
    EXPECT_EQ(scale.GetControlId(), 2384);
    // Init comes before the field is read, since the style, count and number type below are
    // checked as it leaves them.
    ASSERT_TRUE(position.Init());
    ASSERT_TRUE(scale.Init());
    EXPECT_EQ(position.GetField().style, 0x2800u);
    EXPECT_EQ(position.GetField().count, 2);
    EXPECT_EQ(position.GetField().numberType, 0x20508);
    EXPECT_EQ(position.GetIcon(), 3203);
    // 787 is 0x313, so bit 0x10 is set in it, and the field shows two numbers.
    EXPECT_EQ(scale.GetField().count, 2) << "count flags 787 hold 0x10";
    EXPECT_EQ(scale.GetField().numberType, 0x10103);
    EXPECT_EQ(scale.GetIcon(), 3218);
    KtCtl_OleVerbs verbs;
    EXPECT_EQ(verbs.GetControlId(), 2382);
    EXPECT_TRUE(verbs.Init());
    EXPECT_EQ(verbs.GetCommand(), 459);
    EXPECT_EQ(verbs.GetStyle(), 4096u | kCtlStyleDropDown); // beside the menu button's own arrow
}

TEST(KtCtlOle, PositionAndScaleActInsideTheTransaction)
{
    auto c = Container(2, 1, 1, 2, 3);
    KtFakeEditBar bar;
    bar.entity = c.get();
    KtCtl_OlePosition position;
    position.SetBar(&bar);
    position.Init();
    // Carries the entity's values into the field. The position has no z, so the third value is 0.
    position.UpdateOnChange();
    EXPECT_EQ(position.GetField().values[0], 1.0);
    EXPECT_EQ(position.GetField().values[1], 1.0);
    EXPECT_EQ(position.GetField().values[2], 0.0);
    // The z of 9 is dropped, as the object has a position in the plane only. The whole change lies
    // between one begin and one end.
    position.ApplyXYZ(0, KtGePoint3d(5, 6, 9));
    EXPECT_EQ(c->Position(), KtGePoint2d(5, 6));
    EXPECT_EQ(bar.log, (std::vector<std::string>{"begin", "end"}));

    KtCtl_OleScale scale;
    scale.SetBar(&bar);
    scale.Init();
    scale.UpdateOnChange();
    EXPECT_EQ(scale.GetField().values[0], 2.0);
    EXPECT_EQ(scale.GetField().values[1], 3.0);
    scale.ApplyXYZ(0, KtGePoint3d(0.5, 0.25, 0));
    EXPECT_EQ(c->Scale().sx, 0.5);
    EXPECT_EQ(c->Scale().sy, 0.25);
    // The log still holds the begin and end of the position; the scale adds a pair of its own.
    EXPECT_EQ(bar.log.size(), 4u);

    // Another kind of entity on the bar: nothing changes, no transaction.
    KtDbLine line;
    bar.entity = &line;
    // Emptied so that an entry found afterwards could come from the two calls below alone. With a
    // line on the bar both controls leave before they open a transaction, so no empty one is left
    // behind.
    bar.log.clear();
    position.ApplyXYZ(0, KtGePoint3d(1, 1, 0));
    scale.ApplyXYZ(0, KtGePoint3d(1, 1, 0));
    EXPECT_TRUE(bar.log.empty());
}

TEST(KtCtlOle, TheVerbMenuListsTheFourVerbsOfAnObjectOnly)
{
    auto c = Container(2, 0, 0, 1, 1);
    KtFakeEditBar bar;
    bar.entity = c.get();
    KtCtl_OleVerbs verbs;
    verbs.SetBar(&bar);
    verbs.DropDown();
    ASSERT_EQ(verbs.ShownMenu().size(), 4u);
    // The ids run from 459 to 462, the same four as in the edit menu.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(verbs.ShownMenu()[std::size_t(i)].commandId, 459 + i);
    KtDbLine line;
    bar.entity = &line;
    // The menu is made anew on this call: the four verbs shown for the container must not remain
    // when a line is on the bar.
    verbs.DropDown();
    EXPECT_TRUE(verbs.ShownMenu().empty()) << "the empty popup";
}

} // namespace
