// The picture commands: the proportional corner of the insert command, the
// 4- and 5-pixel drags, Shift from the event, degenerate rectangles refused
// with the beep, the flip box reaching the new picture and showing a
// selected one; the align command's fit, in the picture's own axes when it
// is rotated, and its refusals; the proportions commands on exactly one
// picture.
#include "core/draw/KtCmd_Picture.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/app/KtControlIds.h"
#include "core/app/KtCtlRegistry.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/edit/KtEditHost.h"
#include "core/polys/KtDbPicture.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

// A 24-bit BMP of W x H pixels written byte by byte from the file layout.
std::string WriteBmp(const std::filesystem::path& path, int W, int H)
{
    // Each BMP row is padded to a multiple of 4 bytes. A width of 200 gives 600 bytes and needs no
    // padding; a width of 201 would give 603, rounded up to 604.
    const int stride = (W * 3 + 3) / 4 * 4;
    // The 54 bytes are the 14-byte file header plus the 40-byte info header. The 0x80 fill makes
    // the pixels grey but also lands in the headers, so each header field has to be written below,
    // the zero ones included.
    std::vector<unsigned char> b(54 + std::size_t(stride) * H, 0x80);
    // Stores the value low byte first, as the BMP format requires, whatever the byte order of the
    // machine.
    auto put32 = [&b](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    b[0] = 'B', b[1] = 'M';
    put32(2, std::uint32_t(b.size()));
    put32(6, 0);
    put32(10, 54);
    put32(14, 40);
    put32(18, std::uint32_t(W));
    put32(22, std::uint32_t(H));
    b[26] = 1, b[27] = 0;  // planes
    b[28] = 24, b[29] = 0; // bits
    put32(30, 0);
    put32(34, std::uint32_t(stride * H));
    put32(38, 2835), put32(42, 2835), put32(46, 0), put32(50, 0);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a caller can open the returned path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    return path.string();
}

// The property bar the controls talk to. A test chooses the entity it shows, and the bar keeps the
// controls alive and counts transactions.
class PictureBar : public KtRecordingBar {
public:
    KtDbEntity* GetEntity() const override { return entity; }
    KtCtl* FindData(int id) override
    {
        // The first control made with this id wins; an id the test made no control for gives null.
        for (const auto& c : made)
            if (c->GetControlID() == id)
                return c.get();
        return nullptr;
    }
    void BeginTransaction(KtDbEntity*, KtDbDrawing*) override { ++begins; }
    void EndTransaction(KtDbEntity*, KtDbDrawing*) override { ++endings; }
    KtDbEntity* entity = nullptr;
    std::vector<std::unique_ptr<KtCtl>> made;
    int begins = 0, endings = 0;
};

// Reports whatever the test puts in the vector as the selection, without looking at the drawing
// passed in.
class SelectionHost : public KtEditHost {
public:
    unsigned SelectedCount(KtDwg*) override { return unsigned(selected.size()); }
    KtDbEntity* FirstSelected(KtDwg*) override { return selected.empty() ? nullptr : selected[0]; }
    std::vector<KtDbEntity*> selected;
};

class ActiveHost : public KtCmdTestHost {
public:
    KtCmd* ActiveCommand() override { return active; }
    // Not owned. It has to be cleared before a command is destroyed if the test goes on
    // afterwards.
    KtCmd* active = nullptr;
};

// Swaps the edit and command hosts for test ones and gives each test a real image file on disk.
// The hosts and the picture file name are set through free functions and outlive the fixture, so
// TearDown has to put them back.
class KtCmdPictureTest : public KtDrawTest {
protected:
    void SetUp() override
    {
        KtDrawTest::SetUp();
        UseGrid(-1);
        m_editBefore = KtSetEditHost(&selection);
        active.drawing = dwg.get();
        active.activeView = view.get();
        m_hostBefore = KtSetCmdHost(&active);
        aids.bar = &pbar;
        // The process id keeps test processes running side by side out of each other's folder.
        // Tests within one process can reuse the name because TearDown removes the folder.
        m_folder = std::filesystem::temp_directory_path() / ("kt_picture_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        // The 2 : 1 image is behind most expected sizes below: a drag 10 wide and 1 high becomes
        // 10 by 5.
        bmp = WriteBmp(m_folder / "plant.bmp", 200, 100);
        KtSetPictureFileName(bmp);
    }
    void TearDown() override
    {
        KtSetPictureFileName("");
        std::filesystem::remove_all(m_folder);
        // Both hosts must be restored here, while the members active and selection still exist;
        // otherwise the registered pointers would outlast them.
        KtSetCmdHost(m_hostBefore);
        KtSetEditHost(m_editBefore);
        KtDrawTest::TearDown();
    }
    // The control of id made by its registered class, on the bar.
    template <class C> C* Control(int id, const char* className)
    {
        // Going through the registry by name makes the test fail as well when the class is not
        // registered.
        const KtCtlCreator create = KtFindControlClass(className);
        EXPECT_NE(create, nullptr) << className;
        // EXPECT_NE only records the failure, and ASSERT_NE cannot be used in a function that
        // returns a value. Hence the explicit return, and callers that use the result check it for
        // null.
        if (!create)
            return nullptr;
        std::unique_ptr<KtCtl> made(create(id));
        auto* typed = dynamic_cast<C*>(made.get());
        EXPECT_NE(typed, nullptr) << className;
        if (!typed)
            return nullptr;
        made->SetBar(&pbar);
        EXPECT_TRUE(made->Init()) << className;
        // The bar takes ownership. The returned pointer stays valid when the vector grows, since
        // only the unique_ptr moves and not the control.
        pbar.made.push_back(std::move(made));
        return typed;
    }
    // Returns a started insert command that is also the host's active command. The caller owns it
    // and must keep it alive while commands or controls may ask the host for it.
    std::unique_ptr<KtCmd_Picture> Insert()
    {
        auto cmd = std::make_unique<KtCmd_Picture>();
        cmd->SetCommandID(kCmdPicture);
        cmd->SetView(view.get());
        cmd->SetDwg(dwg.get());
        cmd->SetCommandFlags(kCmdFlagDrawing);
        cmd->SetCommandStyle(kCmdStyleRestartStarts);
        active.active = cmd.get();
        EXPECT_EQ(cmd->Init(0, 0), 1);
        cmd->Start();
        return cmd;
    }
    void Press(KtCmd& cmd, double x, double y)
    {
        KtEvent down = Click(x, y);
        cmd.SendLBDown(&down);
    }
    // The modifier keys travel in the release event itself, so a test can hold Shift for one
    // corner only. The first two SetMouse arguments are the same for every call; the drawing point
    // comes from Click.
    void Up(KtCmd& cmd, double x, double y, unsigned keys = 0)
    {
        KtEvent up = Click(x, y);
        up.SetMouse(10, 10, keys);
        cmd.LBUp(&up);
    }
    // Collects the pictures in list order and skips other entities. Calling it again is how a test
    // sees pictures added since.
    std::vector<KtDbPicture*> Pictures()
    {
        std::vector<KtDbPicture*> out;
        for (KtDbEntity* e : KtDbList::Range(*dwg->GetListMain()))
            if (auto* p = dynamic_cast<KtDbPicture*>(e))
                out.push_back(p);
        return out;
    }
    KtDbPicture* AddPicture(const KtGeInstance& placement)
    {
        auto* p = new KtDbPicture(bmp.c_str(), placement);
        p->AddToDwg(dwg->EntityHost(), nullptr, 0);
        return p;
    }
    SelectionHost selection;
    ActiveHost active;
    PictureBar pbar;
    std::string bmp;

private:
    KtEditHost* m_editBefore = nullptr;
    KtCmdHost* m_hostBefore = nullptr;
    std::filesystem::path m_folder;
};

// ---- The proportional corner ----

struct CornerCase {
    const char* name;
    double px, py; // the cursor, from the first corner (0, 0)
    double cx, cy; // the corner on a 200 x 100 image
};

TEST(KtPictureCorner, GrowsToTheImagesProportions)
{
    // The shorter side grows and neither side shrinks. At 2 : 1, a drag of 10 by 1 needs height 5,
    // while 1 by 10 needs width 20. Each axis keeps its own sign, so -1, 10 gives -20, 10.
    const CornerCase cases[] = {
        {"flat drag grows the height", 10, 1, 10, 5},
        {"tall drag grows the width", 1, 10, 20, 10},
        {"down and left", -10, -1, -10, -5},
        {"left and up", -1, 10, -20, 10},
        {"exact", 20, 10, 20, 10},
    };
    for (const CornerCase& c : cases) {
        const KtGePoint3d got = KtPictureProportionalCorner(KtGePoint3d(0, 0, 0), KtGePoint3d(c.px, c.py, 0), 200, 100);
        EXPECT_NEAR(got.x, c.cx, 1e-12) << c.name;
        EXPECT_NEAR(got.y, c.cy, 1e-12) << c.name;
    }
    // An image without size leaves the cursor as it is.
    for (double W : {0.0, -5.0, std::nan("")}) {
        // NaN needs its own case because every ordered comparison with it is false, so a check for
        // W <= 0 alone would let it through.
        const KtGePoint3d got = KtPictureProportionalCorner(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 1, 0), W, 100);
        EXPECT_EQ(got.x, 10);
        EXPECT_EQ(got.y, 1);
    }
}

// ---- The align fit ----

TEST(KtPictureAlign, MovesByTheFirstPairAndScalesByTheSecond)
{
    KtGeInstance placed;
    placed.SetPosition(KtGePoint3d(0, 0, 0));
    placed.SetScaleFactors(4, 3, 1);
    // The order is image point, drawing point, image point, drawing point. The first pair moves
    // the picture by 10, 10. In x the image points are 2 apart and the drawing points 4, so the
    // width goes from 4 to 8. In y neither pair differs, so the height stays 3.
    const KtGePoint3d s[4] = {{0, 0, 0}, {10, 10, 0}, {2, 0, 0}, {14, 10, 0}};
    KtGeInstance fitted;
    ASSERT_TRUE(KtPictureAlignFit(placed, s, fitted));
    EXPECT_NEAR(fitted.Position().x, 10, 1e-12);
    EXPECT_NEAR(fitted.Position().y, 10, 1e-12);
    EXPECT_NEAR(fitted.ScaleFactors().sx, 8, 1e-12);
    EXPECT_NEAR(fitted.ScaleFactors().sy, 3, 1e-12);
}

TEST(KtPictureAlign, RotatedPictureIsFittedInItsOwnAxes)
{
    // A quarter turn: the picture's width runs up the drawing. Image points
    // 2 apart upwards and drawing points 4 apart upwards double the width.
    KtGeInstance placed;
    placed.SetPosition(KtGePoint3d(5, 5, 0));
    placed.SetScaleFactors(4, 3, 1);
    placed.SetRotation(KtGeAngle(std::acos(-1.0) / 2));
    const KtGePoint3d s[4] = {{5, 5, 0}, {10, 10, 0}, {5, 7, 0}, {10, 14, 0}};
    KtGeInstance fitted;
    ASSERT_TRUE(KtPictureAlignFit(placed, s, fitted));
    EXPECT_NEAR(fitted.ScaleFactors().sx, 8, 1e-9);
    // The cosine of this angle is about 1e-16 rather than 0, so the points can seem to differ
    // slightly across the height. A ratio of two such remainders would double the height too; it
    // must stay 3.
    EXPECT_NEAR(fitted.ScaleFactors().sy, 3, 1e-9);
    EXPECT_NEAR(fitted.Position().x, 10, 1e-12);
    EXPECT_NEAR(fitted.Position().y, 10, 1e-12);
    EXPECT_NEAR(double(fitted.Rotation()), std::acos(-1.0) / 2, 1e-12);
}

TEST(KtPictureAlign, DisagreeingPairsAndNoNumbersAreRefused)
{
    KtGeInstance placed;
    placed.SetScaleFactors(4, 3, 1);
    // The image points share x while the drawing points are 4 apart, so no factor can map one
    // distance to the other.
    const KtGePoint3d sharedX[4] = {{0, 0, 0}, {10, 10, 0}, {0, 2, 0}, {14, 12, 0}};
    // In x the image points run +2 and the drawing points -4, which would need a negative width
    // factor.
    const KtGePoint3d opposite[4] = {{0, 0, 0}, {10, 10, 0}, {2, 2, 0}, {6, 14, 0}};
    const double nan = std::nan("");
    const KtGePoint3d noNumber[4] = {{0, 0, 0}, {nan, 10, 0}, {2, 0, 0}, {14, 10, 0}};
    for (const KtGePoint3d* s : {sharedX, opposite, noNumber}) {
        // Starting from the placed instance shows that a refusal leaves the output alone: the
        // width is still 4 afterwards.
        KtGeInstance fitted = placed;
        EXPECT_FALSE(KtPictureAlignFit(placed, s, fitted));
        EXPECT_EQ(fitted.ScaleFactors().sx, 4);
    }
}

// ---- The insert command ----

TEST_F(KtCmdPictureTest, CornersKeepTheImagesProportionsUnlessShift)
{
    Control<KtCtl_PictureFilename>(kCtl_PictureFilename, "KtCtl_PictureFilename");
    auto cmd = Insert();
    Press(*cmd, 0, 0);
    Up(*cmd, 0, 0);
    Press(*cmd, 10, 1);
    Up(*cmd, 10, 1);
    std::vector<KtDbPicture*> made = Pictures();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NEAR(made[0]->Instance().ScaleFactors().sx, 10, 1e-9);
    EXPECT_NEAR(made[0]->Instance().ScaleFactors().sy, 5, 1e-9);
    // Shift in the event: the corner follows the cursor.
    Press(*cmd, 20, 20);
    // The same command takes a first corner again after placing a picture, with no new Insert().
    Up(*cmd, 20, 20);
    Press(*cmd, 30, 21);
    Up(*cmd, 30, 21, kEvtKeyShift);
    made = Pictures();
    ASSERT_EQ(made.size(), 2u);
    // The first picture sits at x = 0 and the second at 20, so comparing with 15 finds the second
    // without relying on list order.
    const KtGeInstance& second =
        made[0]->Instance().Position().x > 15 ? made[0]->Instance() : made[1]->Instance();
    EXPECT_NEAR(second.Position().x, 20, 1e-9);
    EXPECT_NEAR(second.ScaleFactors().sx, 10, 1e-9);
    // Without Shift this 10 by 1 rectangle would have become 10 by 5.
    EXPECT_NEAR(second.ScaleFactors().sy, 1, 1e-9);
}

TEST_F(KtCmdPictureTest, FivePixelDragTakesTheFirstCornerFourDoesNot)
{
    auto cmd = Insert();
    // Too short to count as a drag, so no point is entered and the next drag starts from the same
    // state.
    PressAndDrag(*cmd, 4, 0);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    PressAndDrag(*cmd, 5, 0);
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
}

TEST_F(KtCmdPictureTest, DegenerateRectangleBeepsAndWaits)
{
    auto cmd = Insert();
    Press(*cmd, 0, 0);
    Up(*cmd, 0, 0);
    const size_t before = Beeps();
    // Shift keeps the corner at the cursor, so the width stays 0. The proportional corner could
    // widen the rectangle and hide the case.
    Up(*cmd, 0, 10, kEvtKeyShift);
    EXPECT_GT(Beeps(), before);
    EXPECT_TRUE(Pictures().empty());
    // The first corner survives the refusal, so another second corner can still be given.
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
}

TEST_F(KtCmdPictureTest, FlipBoxReachesThePictureAndShowsIt)
{
    auto* flip = Control<KtCtl_PictureFlipH>(kCtl_PictureFlipH, "KtCtl_PictureFlipH");
    ASSERT_NE(flip, nullptr);
    flip->SetCheckState(1);
    auto cmd = Insert();
    Press(*cmd, 0, 0);
    Up(*cmd, 0, 0);
    Up(*cmd, 20, 10);
    ASSERT_EQ(Pictures().size(), 1u);
    KtDbPicture* p = Pictures()[0];
    EXPECT_EQ(p->IsFlippedH(), 1);
    EXPECT_EQ(p->IsFlippedV(), 0);
    // Selected, with the insert command gone: the box shows the picture's flip.
    active.active = nullptr;
    // The host's pointer is cleared before the command is destroyed, so the controls cannot reach
    // a dead command.
    cmd.reset();
    pbar.entity = p;
    // Set to the opposite of the picture's flag, so a 1 after the update can only have come from
    // the picture.
    flip->SetCheckState(0);
    flip->UpdateOnChange();
    EXPECT_EQ(flip->GetCheckState(), 1);
    // Clearing it changes the picture inside one bar transaction.
    flip->ApplyState(0);
    EXPECT_EQ(p->IsFlippedH(), 0);
    // The count covers the whole test, so neither the insertion nor the update of the box may open
    // a transaction on the bar.
    EXPECT_EQ(pbar.begins, 1);
    EXPECT_EQ(pbar.endings, 1);
}

TEST_F(KtCmdPictureTest, LongNamesAreCutAtACharacter)
{
    std::string name;
    for (int i = 0; i < 5000; ++i)
        name += "\xC3\xA9"; // 10,000 bytes of "é"
    KtSetPictureFileName(name);
    // 520 bytes hold 260 whole two-byte characters.
    EXPECT_EQ(KtPictureFileName().size(), 520u);
    // A directory has no image size: the corner is the cursor's.
    KtSetPictureFileName(std::filesystem::temp_directory_path().string());
    auto cmd = Insert();
    Press(*cmd, 0, 0);
    Up(*cmd, 0, 0);
    Up(*cmd, 10, 1);
    ASSERT_EQ(Pictures().size(), 1u);
    // The drag is made without Shift, yet the height stays 1 instead of growing to 5.
    EXPECT_NEAR(Pictures()[0]->Instance().ScaleFactors().sy, 1, 1e-9);
}

// ---- Align and proportions on the selection ----

TEST_F(KtCmdPictureTest, AlignNeedsOnePictureAndFitsIt)
{
    KtGeInstance placed;
    placed.SetScaleFactors(4, 3, 1);
    KtDbPicture* p = AddPicture(placed);
    {
        auto cmd = std::make_unique<KtCmd_PictureAlign>();
        cmd->SetCommandID(kCmdPictureAlign);
        cmd->SetDwg(dwg.get());
        cmd->SetView(view.get());
        EXPECT_EQ(cmd->Init(0, 0), 0); // nothing selected
    }
    selection.selected = {p};
    auto cmd = std::make_unique<KtCmd_PictureAlign>();
    cmd->SetCommandID(kCmdPictureAlign);
    cmd->SetDwg(dwg.get());
    cmd->SetView(view.get());
    active.active = cmd.get();
    ASSERT_EQ(cmd->Init(0, 0), 1);
    cmd->Start();
    // These are the points of the unrotated fit test in the same order; the picture is changed
    // through the command once all four are given.
    for (const KtGePoint2d& q : {KtGePoint2d(0, 0), KtGePoint2d(10, 10), KtGePoint2d(2, 0), KtGePoint2d(14, 10)})
        LeftClick(*cmd, q.x, q.y);
    EXPECT_NEAR(p->Instance().Position().x, 10, 1e-9);
    EXPECT_NEAR(p->Instance().ScaleFactors().sx, 8, 1e-9);
    EXPECT_NEAR(p->Instance().ScaleFactors().sy, 3, 1e-9);
    EXPECT_EQ(pbar.messages.size(), 4u);
}

TEST_F(KtCmdPictureTest, ProportionsActOnExactlyOnePicture)
{
    KtGeInstance placed;
    placed.SetScaleFactors(50, 10, 1);
    KtDbPicture* p = AddPicture(placed);
    KtDbPicture* q = AddPicture(placed);
    const KtCmdPerformer byHeight = KtFindCommandPerformer(kCmdCommand457);
    const KtCmdPerformer byWidth = KtFindCommandPerformer(kCmdCommand458);
    ASSERT_NE(byHeight, nullptr);
    ASSERT_NE(byWidth, nullptr);
    selection.selected = {p, q};
    // With two pictures selected the command returns 0 and must leave the width at 50.
    EXPECT_EQ(byHeight(kCmdCommand457, 0, 0), 0);
    EXPECT_NEAR(p->Instance().ScaleFactors().sx, 50, 1e-9);
    selection.selected = {p};
    // By height: the height 10 stays, the width becomes 20 (200 x 100).
    EXPECT_EQ(byHeight(kCmdCommand457, 0, 0), 1);
    EXPECT_NEAR(p->Instance().ScaleFactors().sx, 20, 1e-9);
    EXPECT_NEAR(p->Instance().ScaleFactors().sy, 10, 1e-9);
    // By width: the width 20 stays, the height becomes 10.
    p->SetInstance(KtGeInstance(0, 0, 30, 7, KtGeAngle(0.0)));
    // The placement was just replaced by one 30 wide and 7 high, so the height comes out as 30 *
    // 100 / 200 = 15.
    EXPECT_EQ(byWidth(kCmdCommand458, 0, 0), 1);
    EXPECT_NEAR(p->Instance().ScaleFactors().sx, 30, 1e-9);
    EXPECT_NEAR(p->Instance().ScaleFactors().sy, 15, 1e-9);
}

TEST_F(KtCmdPictureTest, EmbedCommandEmbedsTheSelectedLinkedImage)
{
    KtDbPicture* p = AddPicture(KtGeInstance(0, 0, 20, 10, KtGeAngle(0.0)));
    const KtCmdPerformer embed = KtFindCommandPerformer(994);
    ASSERT_NE(embed, nullptr);
    EXPECT_EQ(embed(994, 0, 0), 0); // nothing selected
    selection.selected = {p};
    // Also shows that the refused call above left the picture linked.
    EXPECT_FALSE(p->IsImageEmbedded());
    EXPECT_EQ(embed(994, 0, 0), 1);
    EXPECT_TRUE(p->IsImageEmbedded());
    EXPECT_EQ(p->Filename(), "** Embedded **");
    // The bar's button is greyed once the image is embedded.
    pbar.entity = p;
    // The bar's entity is set first, because Control() runs Init() on the button and the picture
    // should already be showing by then.
    auto* button = Control<KtCtl_PictureEmbedCmd>(kCtl_PictureEmbedCmd, "KtCtl_PictureEmbedCmd");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsState(kCtlStateDisabled));
}

} // namespace
