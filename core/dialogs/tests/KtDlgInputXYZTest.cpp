// The typed-point dialogs: what Change Coordinate and Change Values make of
// the values typed (the cases worked out by hand), the values Change
// Coordinate shows for a point in each system (typed back, they give the
// point), and the keyboard-entry window made modeless: its tabs, its
// fields' types and labels, and which fields take the snap letters.
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <wx/app.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/commands/CAD_InputXYZ.h"
#include "core/dialogs/KtDlgChangeXYZ.h"
#include "core/dialogs/KtDlgInputXYZ.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/dialogs/tests/DlgTestSupport.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtCtlData.h"
#include "core/util/CAD_Fmt.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

KtInputXYZFrame WorldFrame()
{
    KtInputXYZFrame frame;
    frame.ucs.setToIdentity();
    return frame;
}

// A grid turned a quarter turn about (5, 0), its origin at (100, 50) and
// its angle 30 degrees.
KtInputXYZFrame TurnedFrame()
{
    KtInputXYZFrame frame;
    frame.ucs = KtGeMatrix3d(0, -1, 0, 5, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    frame.gridOrigin = KtGePoint2d(100, 50);
    frame.gridAngle = 30 * kPi / 180;
    return frame;
}

bool Same(const KtGePoint3d& a, const KtGePoint3d& b, double tol = 1e-9)
{
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

std::string Str(const KtGePoint3d& p)
{
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

struct CoordinateCase {
    const char* what;
    int system;
    bool absolute;
    KtGePoint3d typed;
    KtGePoint3d edited;
    KtGePoint3d want;
};

TEST(KtChangeCoordinate, OkMakesThePointTypedOrMovesTheFieldsPointByTheChange)
{
    const CoordinateCase cases[] = {
        {"a relative change of (5, 0) in XY moves 5 along X", kInputXY, false, {5, 0, 0}, {2, 3, 0}, {7, 3, 0}},
        {"an absolute XY entry is the point typed", kInputXY, true, {5, 0, 0}, {2, 3, 0}, {5, 0, 0}},
        {"the 3D dialog's absolute XYZ entry of (1, 2, 3)", kInputXYZ, true, {1, 2, 3}, {9, 9, 9}, {1, 2, 3}},
        {"the 2D dialog's XYZ entry has Z 0", kInputXYZ, true, {1, 2, 0}, {9, 9, 9}, {1, 2, 0}},
        {"polar: an absolute distance 10 at angle 0", kInputPolar, true, {10, 0, 0}, {4, 4, 0}, {10, 0, 0}},
        {"polar: a relative 10 at 90 degrees from the field's point", kInputPolar, false, {10, kPi / 2, 0},
            {4, 4, 0}, {4, 14, 0}},
        {"isometric top: (1, 0) from the origin", kInputIsoTop, true, {1, 0, 0}, {0, 0, 0},
            {std::cos(kPi / 6), 0.5, 0}},
    };
    for (const CoordinateCase& c : cases) {
        KtGePoint3d got(-1, -1, -1);
        ASSERT_TRUE(KtChangeCoordinateResult(WorldFrame(), c.system, c.absolute, c.typed, c.edited, &got)) << c.what;
        EXPECT_TRUE(Same(got, c.want)) << c.what << ": " << Str(got);
    }
}

TEST(KtChangeCoordinate, ASystemOutsideTheTableChangesNothing)
{
    for (int system : {-1, kInputSystemCount, 99}) {
        KtGePoint3d got(7, 7, 7);
        EXPECT_FALSE(KtChangeCoordinateResult(WorldFrame(), system, true, {1, 2, 3}, {0, 0, 0}, &got)) << system;
        EXPECT_TRUE(Same(got, {7, 7, 7})) << system;
        EXPECT_FALSE(KtChangeCoordinateShown(WorldFrame(), system, {1, 2, 3}, &got)) << system;
    }
}

// The values shown for a point in every system, typed back absolutely in
// the same system, give the point: in the world and in a turned grid. The
// flat systems keep the base's Z (0), so the point lies at Z 0.
TEST(KtChangeCoordinate, TheValuesShownInEachSystemTypedBackGiveThePoint)
{
    const KtGePoint3d points[] = {{120, 96, 0}, {-37.5, 12.25, 0}, {0, 0, 0}, {1e4, -2e3, 0}};
    for (const KtInputXYZFrame& frame : {WorldFrame(), TurnedFrame()})
        for (int system = 0; system < kInputSystemCount; ++system)
            for (const KtGePoint3d& point : points) {
                KtGePoint3d shown;
                ASSERT_TRUE(KtChangeCoordinateShown(frame, system, point, &shown)) << system;
                KtGePoint3d back;
                ASSERT_TRUE(KtChangeCoordinateResult(frame, system, true, shown, {0, 0, 0}, &back)) << system;
                EXPECT_TRUE(Same(back, point, 1e-7)) << "system " << system << " shows " << Str(shown)
                                                     << " for " << Str(point) << ", back " << Str(back);
            }
}

TEST(KtChangeCoordinate, XYAndXYZShowThePointsOwnCoordinates)
{
    const KtGePoint3d point(120, 96, 0);
    for (int system : {kInputXY, kInputPageXY, kInputXYZ}) {
        KtGePoint3d shown;
        ASSERT_TRUE(KtChangeCoordinateShown(WorldFrame(), system, point, &shown));
        EXPECT_TRUE(Same(shown, point)) << system << ": " << Str(shown);
    }
    // Polar: the distance and the angle of (3, 4).
    KtGePoint3d polar;
    ASSERT_TRUE(KtChangeCoordinateShown(WorldFrame(), kInputPolar, {3, 4, 0}, &polar));
    EXPECT_NEAR(polar.x, 5, 1e-12);
    EXPECT_NEAR(polar.y, std::atan2(4.0, 3.0), 1e-12);
}

struct ValuesCase {
    const char* what;
    bool absolute;
    bool threeFields;
    KtGePoint3d values;
    KtGePoint3d typed;
    KtGePoint3d want;
};

TEST(KtChangeValues, OkTakesTheValuesTypedOrAddsTheChange)
{
    const ValuesCase cases[] = {
        {"a relative change of (5, 0)", false, false, {10, 20, 30}, {5, 0, 0}, {15, 20, 30}},
        {"a relative change in three fields", false, true, {10, 20, 30}, {1, -2, 3}, {11, 18, 33}},
        {"absolute (1, 2, 3) in three fields", true, true, {10, 20, 30}, {1, 2, 3}, {1, 2, 3}},
        {"absolute in two fields keeps the third", true, false, {10, 20, 30}, {1, 2, 0}, {1, 2, 30}},
    };
    for (const ValuesCase& c : cases)
        EXPECT_TRUE(Same(KtChangeValuesResult(c.absolute, c.threeFields, c.values, c.typed), c.want))
            << c.what << ": " << Str(KtChangeValuesResult(c.absolute, c.threeFields, c.values, c.typed));
}

class KtDlgInputXYZTest : public DlgTest {
protected:
    template <class T>
    static T* Control(KtDlg& dialog, int id)
    {
        wxWindow* w = KtWx(dialog.GetWindow());
        return w ? dynamic_cast<T*>(w->FindWindow(id)) : nullptr;
    }
};

// Made modeless over no drawing: hidden until shown, with the tabs Basic
// and Advanced. Basic asks for a distance and an angle (the polar system):
// the angle field keeps its letters for compass directions, the distance
// field takes the snap letters. Advanced takes the XY system.
TEST_F(KtDlgInputXYZTest, TheWindowIsMadeHiddenAndItsTabsChooseTheFields)
{
    KtDlg_InputXYZ dialog(false);
    ASSERT_TRUE(dialog.CreateModeless(nullptr));
    EXPECT_TRUE(dialog.IsModeless());
    EXPECT_FALSE(dialog.IsModelessShown());
    EXPECT_EQ(dialog.IsShown(), 0);
    auto* tabs = Control<wxNotebook>(dialog, kInputTabs);
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetPageCount(), 2u);
    EXPECT_EQ(tabs->GetPageText(0).ToStdString(), "Basic");
    EXPECT_EQ(tabs->GetPageText(1).ToStdString(), "Advanced");
    EXPECT_FALSE(dialog.Is3D());
    ASSERT_NE(Control<wxTextCtrl>(dialog, kInputEditX), nullptr);
    ASSERT_NE(Control<wxTextCtrl>(dialog, kInputEditY), nullptr);

    dialog.SelectTab(0);
    EXPECT_EQ(KtDlg_InputXYZ::RememberedTab(), 0);
    EXPECT_EQ(dialog.System(), kInputPolar);
    EXPECT_EQ(KtTypeKind(dialog.FieldType(0)), uint32_t(KtKind_Length));
    EXPECT_EQ(KtTypeKind(dialog.FieldType(1)), uint32_t(KtKind_Angle));
    EXPECT_EQ(dialog.AcceptsSnapKeys(kInputEditX), 1);
    EXPECT_EQ(dialog.AcceptsSnapKeys(kInputEditY), 0);
    ASSERT_NE(Control<wxStaticText>(dialog, kInputLabelX), nullptr);
    EXPECT_EQ(Control<wxStaticText>(dialog, kInputLabelX)->GetLabel().ToStdString(), "Distance:");
    EXPECT_EQ(Control<wxStaticText>(dialog, kInputLabelY)->GetLabel().ToStdString(), "Angle:");

    dialog.SelectTab(1);
    EXPECT_EQ(KtDlg_InputXYZ::RememberedTab(), 1);
    EXPECT_EQ(dialog.System(), kInputXY);
    EXPECT_EQ(KtTypeKind(dialog.FieldType(1)), uint32_t(KtKind_Length));
    EXPECT_EQ(dialog.AcceptsSnapKeys(kInputEditY), 1);
    EXPECT_EQ(Control<wxStaticText>(dialog, kInputLabelX)->GetLabel().ToStdString(), "X:");
    // The XY system's button is the one pressed.
    ASSERT_NE(Control<wxToggleButton>(dialog, 620), nullptr);
    EXPECT_TRUE(Control<wxToggleButton>(dialog, 620)->GetValue());
    EXPECT_FALSE(Control<wxToggleButton>(dialog, 621)->GetValue());

    // The system buttons choose the system and its fields.
    dialog.OnCommand(621, 0);
    EXPECT_EQ(dialog.System(), kInputPolar);
    EXPECT_TRUE(Control<wxToggleButton>(dialog, 621)->GetValue());
    EXPECT_FALSE(Control<wxToggleButton>(dialog, 620)->GetValue());
    EXPECT_EQ(Control<wxStaticText>(dialog, kInputLabelX)->GetLabel().ToStdString(), "R:");

    dialog.DestroyModeless();
    EXPECT_EQ(dialog.GetWindow(), nullptr);
}

// Delete Last stays enabled whatever the command stack tells the window.
TEST_F(KtDlgInputXYZTest, DeleteLastStaysEnabled)
{
    KtDlg_InputXYZ dialog(false);
    ASSERT_TRUE(dialog.CreateModeless(nullptr));
    ASSERT_NE(dialog.Item(kInputDeleteLast), nullptr);
    for (int on : {0, 1, 0}) {
        dialog.EnableDeleteLast(on);
        EXPECT_TRUE(dialog.IsEnabled(kInputDeleteLast)) << on;
    }
}

// The three-field form shows the Z field; the two-field form hides it.
TEST_F(KtDlgInputXYZTest, TheThreeFieldFormShowsItsZField)
{
    KtDlg_InputXYZ flat(false);
    KtDlg_InputXYZ solid(true);
    ASSERT_TRUE(flat.CreateModeless(nullptr));
    ASSERT_TRUE(solid.CreateModeless(nullptr));
    EXPECT_TRUE(solid.Is3D());
    ASSERT_NE(Control<wxTextCtrl>(solid, kInputEditZ), nullptr);
    ASSERT_NE(Control<wxTextCtrl>(flat, kInputEditZ), nullptr);
    EXPECT_TRUE(Control<wxTextCtrl>(solid, kInputEditZ)->IsShown());
    EXPECT_FALSE(Control<wxTextCtrl>(flat, kInputEditZ)->IsShown());
}

// A field of the edit bar: two scalars, or a point.
class Field : public KtCtlData {
public:
    Field(std::uint32_t dataClass, KtGePoint3d value) : KtCtlData(2334), m_class(dataClass), m_value(value) {}
    bool Init() override { return CreateNumber(0x2800, kCtlDataTwo, m_class, 0, m_value.x, m_value.y, 0, false); }

private:
    std::uint32_t m_class;
    KtGePoint3d m_value;
};

class Bar : public KtControlBarFace {
public:
    int GetCurrentControlID() const override { return field ? 2334 : 0; }
    KtCtl* FindData(int id) override { return field && id == 2334 ? field.get() : nullptr; }
    std::unique_ptr<Field> field;
};

// The change dialogs run by their commands over the edit bar's current
// field, the fields filled and OK pressed through the dialog's procedure.
class KtChangeDialogTest : public DlgTest {
protected:
    void SetUp() override
    {
        DlgTest::SetUp();
        KtInstallChangeDialogs();
        m_before = KtSetEditBarFace(&bar);
    }
    void TearDown() override
    {
        KtSetEditBarFace(m_before);
        DlgTest::TearDown();
    }
    // Runs command with steps acting on the open dialog; its result.
    int Run(int command, const std::function<void(PfWindow*)>& steps)
    {
        wxTheApp->CallAfter([steps] {
            wxWindow* top = wxGetActiveWindow();
            for (wxWindow* w : wxTopLevelWindows)
                if (dynamic_cast<KtDlgWindow*>(w) && w->IsShown())
                    top = w;
            steps(KtPf(top));
        });
        KtDialog request;
        return KtChangeDialogCommand(command, request, 0);
    }
    static void Type(PfWindow* dialog, int item, const std::string& text)
    {
        PfGetUi().SetWindowText(PfGetUi().GetDlgItem(dialog, item), text);
    }
    static void Press(PfWindow* dialog, int id) { KtDlgSend(dialog, KtDlgMsg::Command, id, 0); }
    KtGePoint3d Value() const
    {
        KtGePoint3d p;
        bar.field->GetXYZ(p);
        return p;
    }

    Bar bar;

private:
    KtControlBarFace* m_before = nullptr;
};

TEST_F(KtChangeDialogTest, WithoutAFieldNothingOpens)
{
    KtDialog request;
    EXPECT_EQ(KtChangeDialogCommand(kCmdChangeValues, request, 0), 0);
    EXPECT_EQ(KtChangeDialogCommand(kCmdChangeCoordinate, request, 0), 0);
}

TEST_F(KtChangeDialogTest, ChangeValuesAddsARelativeChangeOf5And0)
{
    bar.field = std::make_unique<Field>(kCtlClassScalar, KtGePoint3d(10, 20, 0));
    ASSERT_TRUE(bar.field->Init());
    std::string shown;
    const int result = Run(kCmdChangeValues, [&](PfWindow* d) {
        shown = PfGetUi().GetWindowText(PfGetUi().GetDlgItem(d, kInputEditX));
        Press(d, kCmdKeyboardRelative);
        Type(d, kChangeRelativeX, "5");
        Type(d, kChangeRelativeY, "0");
        Press(d, kDlgIdOk);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(shown, "10");
    EXPECT_TRUE(Same(Value(), {15, 20, 0})) << Str(Value());
}

TEST_F(KtChangeDialogTest, ChangeCoordinateTakesPolar10At0)
{
    bar.field = std::make_unique<Field>(kCtlClassPoint, KtGePoint3d(3, 4, 0));
    ASSERT_TRUE(bar.field->Init());
    const int result = Run(kCmdChangeCoordinate, [&](PfWindow* d) {
        Press(d, 621);
        Type(d, kInputEditX, "10");
        Type(d, kInputEditY, "0");
        Press(d, kDlgIdOk);
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(Same(Value(), {10, 0, 0}, 1e-9)) << Str(Value());
    // The angle field is an angle of the polar system: 10 at 90 degrees.
    const int again = Run(kCmdChangeCoordinate, [&](PfWindow* d) {
        Press(d, 621);
        Type(d, kInputEditX, "10");
        Type(d, kInputEditY, "90");
        Press(d, kDlgIdOk);
    });
    EXPECT_EQ(again, 1);
    EXPECT_TRUE(Same(Value(), {0, 10, 0}, 1e-9)) << Str(Value());
}

TEST_F(KtChangeDialogTest, ChangeCoordinateMovesThePointByARelativeChange)
{
    bar.field = std::make_unique<Field>(kCtlClassPoint, KtGePoint3d(3, 4, 0));
    ASSERT_TRUE(bar.field->Init());
    const int result = Run(kCmdChangeCoordinate, [&](PfWindow* d) {
        Press(d, 620);
        Press(d, kCmdKeyboardRelative);
        Type(d, kChangeRelativeX, "5");
        Type(d, kChangeRelativeY, "0");
        Press(d, kDlgIdOk);
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(Same(Value(), {8, 4, 0})) << Str(Value());
}

TEST_F(KtChangeDialogTest, CancelChangesNothing)
{
    bar.field = std::make_unique<Field>(kCtlClassPoint, KtGePoint3d(3, 4, 0));
    ASSERT_TRUE(bar.field->Init());
    const int result = Run(kCmdChangeCoordinate, [&](PfWindow* d) {
        Type(d, kInputEditX, "99");
        Press(d, kDlgIdCancel);
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(Same(Value(), {3, 4, 0})) << Str(Value());
}

} // namespace
