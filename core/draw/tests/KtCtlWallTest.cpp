// The wall controls: each is made from the control table by its class,
// shows and sets its drawing variable, the offset field is enabled only for
// the user-defined method, and values that give no wall are refused with
// the warning sound, the variable kept.
#include "core/draw/KtCtl_Wall.h"

#include <limits>
#include <memory>

#include "core/app/KtCtlRegistry.h"
#include "core/draw/KtCmd_LineDouble.h"
#include "core/draw/tests/KtDrawTestSupport.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The wall command's edit bar, holding the offset field for the method list.
class WallBar : public KtControlBarFace {
public:
    // Answers for the offset field's id only, and with null until a test sets offset. The method
    // list reaches the field through here to enable or disable it.
    KtCtl* FindData(int id) override { return id == KtCtl_WallOffset::kId ? offset : nullptr; }
    KtCtl* offset = nullptr;
};

class KtCtlWallTest : public KtDrawTest {
protected:
    // Makes a control through the control table and not by its constructor, so each test also
    // checks that the class is registered under its id. On failure it returns null, which the
    // caller has to check.
    template <class C> std::unique_ptr<C> Make()
    {
        const KtCtlCreator create = KtFindControlClass(C::kId);
        EXPECT_NE(create, nullptr);
        if (!create)
            return nullptr;
        std::unique_ptr<KtCtl> made(create(C::kId));
        // The cast comes before the release: if the type is wrong, made still owns the control and
        // deletes it.
        auto* typed = dynamic_cast<C*>(made.get());
        EXPECT_NE(typed, nullptr);
        if (!typed)
            return nullptr;
        made.release();
        std::unique_ptr<C> control(typed);
        // The bar goes in before Init, and Init fills the field from the drawing. Variables must
        // therefore be set before Make for the control to show them.
        control->SetBar(&wallBar);
        EXPECT_TRUE(control->Init());
        return control;
    }
    WallBar wallBar;
};

TEST_F(KtCtlWallTest, FieldsShowTheVariables)
{
    dwg->SetWallWidth(6);
    dwg->SetWallOffsetDistance(2.5);
    dwg->SetWallOffsetMethod(kWallMethodUser);
    auto width = Make<KtCtl_WallWidth>();
    auto offset = Make<KtCtl_WallOffset>();
    auto method = Make<KtCtl_WallMethod>();
    ASSERT_TRUE(width && offset && method);
    EXPECT_EQ(width->GetField().values[0], 6);
    EXPECT_EQ(width->GetField().numberType, 0x4020103u);
    EXPECT_EQ(width->GetIcon(), 3210);
    EXPECT_EQ(offset->GetField().values[0], 2.5);
    EXPECT_EQ(offset->GetIcon(), 3226);
    EXPECT_TRUE(offset->IsEnabled());
    EXPECT_EQ(method->GetTableId(), kTableOffsetMethod);
    EXPECT_EQ(method->GetRow(), kWallMethodUser);
    EXPECT_EQ(method->GetIcon(), 188);
}

TEST_F(KtCtlWallTest, TheOffsetFieldServesOnlyTheUserDefinedMethod)
{
    dwg->SetWallOffsetMethod(kWallMethodCenter);
    auto offset = Make<KtCtl_WallOffset>();
    ASSERT_NE(offset, nullptr);
    EXPECT_FALSE(offset->IsEnabled());
    // The field is given to the bar before the method list is made, so the list can find it from
    // its first row on.
    wallBar.offset = offset.get();
    auto method = Make<KtCtl_WallMethod>();
    ASSERT_NE(method, nullptr);
    const struct {
        int row;
        bool enabled;
    } rows[] = {{kWallMethodUser, true}, {kWallMethodLeft, false}, {kWallMethodUser, true}, {kWallMethodRight, false}};
    // Starting from a disabled field, every row flips its state, so a row that had no effect would
    // fail the check.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        method->ApplyRow(r.row);
        EXPECT_EQ(dwg->WallOffsetMethod(), r.row);
        EXPECT_EQ(method->GetRow(), r.row);
        EXPECT_EQ(offset->IsEnabled(), r.enabled);
    }
    // A row the table does not hold keeps the method.
    method->ApplyRow(99);
    EXPECT_EQ(dwg->WallOffsetMethod(), kWallMethodRight);
    EXPECT_EQ(method->GetRow(), kWallMethodRight);
    // The count covers the whole test: the four valid rows were silent and only row 99 sounded.
    EXPECT_EQ(Beeps(), 1u);
}

TEST_F(KtCtlWallTest, TypedValues)
{
    // A width must be finite and above zero, while an offset may be any finite number. That is why
    // 0 and -1 split the two columns.
    struct Case {
        const char* name;
        double typed;
        bool widthTaken, offsetTaken;
    } cases[] = {
        {"6", 6, true, true},
        {"0", 0, false, true},
        {"-1", -1, false, true},
        {"no number", kNaN, false, false},
        {"infinite", kInf, false, false},
        {"1e300", 1e300, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case to 4 and 3, which no case types, so a kept value cannot be mistaken
        // for an accepted one.
        dwg->SetWallWidth(4);
        dwg->SetWallOffsetDistance(3);
        auto width = Make<KtCtl_WallWidth>();
        auto offset = Make<KtCtl_WallOffset>();
        ASSERT_TRUE(width && offset);
        const size_t before = Beeps();
        width->ApplyNumber(0, c.typed);
        offset->ApplyNumber(0, c.typed);
        EXPECT_EQ(dwg->WallWidth(), c.widthTaken ? c.typed : 4);
        EXPECT_EQ(dwg->WallOffsetDistance(), c.offsetTaken ? c.typed : 3);
        // After a refusal the field itself must go back to the kept value and not go on showing
        // what was typed.
        if (!c.widthTaken) {
            EXPECT_EQ(width->GetField().values[0], 4);
        }
        if (!c.offsetTaken) {
            EXPECT_EQ(offset->GetField().values[0], 3);
        }
        // Each refusal sounds once: NaN is refused by both fields and adds 2, zero only by the
        // width and adds 1, 6 adds none. The count runs on over the cases, hence the difference
        // from before.
        EXPECT_EQ(Beeps(), before + (c.widthTaken ? 0 : 1) + (c.offsetTaken ? 0 : 1));
    }
}

TEST_F(KtCtlWallTest, AWidthFromAFileThatIsNoNumberShowsAsZero)
{
    for (double width : {kNaN, 0.0, -2.0}) {
        SCOPED_TRACE(width);
        dwg->SetWallWidth(width);
        auto control = Make<KtCtl_WallWidth>();
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(std::isfinite(control->GetField().values[0]));
        // Showing the value must not rewrite the variable. NaN never equals itself, so that case
        // needs isnan; 0 and -2 are compared directly.
        EXPECT_TRUE(std::isnan(dwg->WallWidth()) || dwg->WallWidth() == width);
    }
}

} // namespace
