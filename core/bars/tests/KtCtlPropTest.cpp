// The property bar's controls and the painter's switches as the factory makes
// them, over a drawing with the services' real tables: each is created on its
// table with its flags and shows the drawing's value, a chosen row becomes
// current and reaches the selection, the dropper takes a value from the first
// selected entity and from nothing else, By-Layer and By-Symbol are marked in
// the control's corner.
#include "core/bars/KtCtl_Prop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtAppLandscape.h"
#include "core/app/KtCtlRegistry.h"
#include "core/bars/KtPropertyPainter.h"
#include "core/bars/tests/KtPropDrawingFixture.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtSets.h"
#include "core/controls/KtCtlBody.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtTextEditHost.h"
#include "core/text/KtTextFragment.h"
#include "core/polys/KtDbPoly.h"
#include "core/services/KtServices.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtVar.h"
#include "core/util/KtNumberSettings.h"
#include "geometry/primitives/KtGePoly.h"
#include "platform/PfDrawTarget.h"
#include "tests/support/entities/KtFakeControls.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// These ids serve twice: the factory is asked for a control by them, and the control made must
// report the same number from GetControlID. The painter's six switches, 2990 to 2995, are written
// as plain numbers in the tests.
constexpr int kLayer = 2676, kColor = 2674, kStyle = 2679, kWidth = 2680, kPattern = 2677, kSolid = 2678,
              kHatch = 2675, kGradient = 3274, kGradientType = 2861, kTexture = 3020, kHatchScale = 2859,
              kDropper = 2943, kLayerOptions = 2968, kNone = 3021, kSelSet = 2997;

// The colour control looks at the number of the running command, so a command with nothing but an
// id is enough. The editing test runs 155, 613 and 101 through the host this way.
class IdCommand : public KtCmd {
public:
    explicit IdCommand(int id) { SetCommandID(id); }
};

// The base fixture supplies the application, the drawing, the command host and Var(). Controls are
// made as locals of the test bodies, so they are gone before m_bar, which they are attached to, is
// destroyed.
class KtCtlPropTest : public KtPropDrawingTest {
protected:
    // Attaches the new control to the fake bar under its own id, as a bar would before Init. The
    // caller owns the result.
    std::unique_ptr<KtCtl> Make(int id)
    {
        std::unique_ptr<KtCtl> made(m_app->GetControlObject(id));
        // An id the factory does not know gives null, which is handed on so that the test's own
        // assertion reports it.
        if (made)
            made->AddFriend(&m_bar, nullptr, id, 0);
        return made;
    }
    // Returns null both when the factory makes nothing and when the control is of another class.
    // In the second case the control is still owned by "made" and is deleted on return.
    template <class T> std::unique_ptr<T> MakeAs(int id)
    {
        std::unique_ptr<KtCtl> made = Make(id);
        auto* typed = dynamic_cast<T*>(made.get());
        if (!typed)
            return nullptr;
        // Ownership moves only after the cast has succeeded. Without the release two pointers
        // would own the same control and delete it twice.
        made.release();
        return std::unique_ptr<T>(typed);
    }
    // Makes a horizontal line from x 0 to 10 at height y. With colour 0 the pen stays as the
    // drawing gave it; any other colour is set together with width 0 and style 0.
    KtDbEntity* AddLine(double y, int colour = 0)
    {
        // A bare pointer, because the entity belongs to the drawing once it is added. The tests
        // never delete it themselves.
        auto* line = new KtDbLine(KtGePoint3d(0, y, 0), KtGePoint3d(10, y, 0));
        line->AddToDwg(m_dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        if (colour)
            SetActuals(line, colour, 0, 0);
        return line;
    }
    // Replaces the selection rather than adding to it, so lines left over from an earlier round of
    // a loop drop out. An empty list leaves nothing selected.
    void Select(const std::vector<KtDbEntity*>& entities) { KtDwgGetSets(m_dwg.get())->MakeEntityListCurrent(entities); }
    // The fields are named so that test tables can point at one of them with a member pointer,
    // next to the drawing variable it belongs to.
    struct Actuals {
        int32_t colour = 0, width = 0, style = 0;
    };
    Actuals ActualsOf(KtDbEntity* e)
    {
        Actuals a;
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(m_dwg->EntityHost()->GetActuals(e->Pen(), &a.colour, &a.width, &a.style));
        return a;
    }

    KtFakeControlBar m_bar;
};

} // namespace

// ---- The factory -----------------------------------------------------------------------

TEST_F(KtCtlPropTest, TheFactoryMakesEachControlOfItsOwnClass)
{
    // A reference is enough: type_info objects cannot be copied and live until the program ends.
    struct Case {
        int id;
        const std::type_info& type;
    };
    const Case cases[] = {
        {kLayer, typeid(KtCtl_PropLayer)},           {kColor, typeid(KtCtl_PropColor)},
        {kStyle, typeid(KtCtl_PropStyle)},           {kWidth, typeid(KtCtl_PropWidth)},
        {kPattern, typeid(KtCtl_PropPattern)},       {kSolid, typeid(KtCtl_PropSolid)},
        {kGradient, typeid(KtCtl_PropGradient)},     {kGradientType, typeid(KtCtl_PropGradientType)},
        {kHatch, typeid(KtCtl_PropHatch)},           {kTexture, typeid(KtCtl_PropTexture)},
        {kHatchScale, typeid(KtCtl_PropHatchScale)}, {kDropper, typeid(KtCtl_PropDropper)},
        {kLayerOptions, typeid(KtCtl_PropLayerOptions)}, {kNone, typeid(KtCtl_PropNone)},
        {kSelSet, typeid(KtCtl_ChangeSelSet)},       {2990, typeid(KtCtl_ChangeLayer)},
        {2991, typeid(KtCtl_ChangeColor)},           {2992, typeid(KtCtl_ChangeWidth)},
        {2993, typeid(KtCtl_ChangeStyle)},           {2994, typeid(KtCtl_ChangePattern)},
        {2995, typeid(KtCtl_ChangeFont)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<KtCtl> made = Make(c.id);
        ASSERT_NE(made, nullptr) << c.id;
        const KtCtl& control = *made;
        // On a reference to a polymorphic object typeid gives the class it was really made as. A
        // control of a derived class fails here, where a dynamic_cast would let it pass.
        EXPECT_EQ(typeid(control), c.type) << c.id;
        EXPECT_EQ(made->GetControlID(), c.id);
    }
    // The text dialog's colour control is registered by its name.
    const KtCtlCreator text = KtFindControlClass("KtCtl_TextColor");
    ASSERT_NE(text, nullptr);
    // The creator takes the id as an argument, so the text dialog's control can carry kColor too,
    // although asking the factory for kColor gives KtCtl_PropColor.
    std::unique_ptr<KtCtl> colour(text(kColor));
    EXPECT_NE(dynamic_cast<KtCtl_TextColor*>(colour.get()), nullptr);
}

// ---- Init ------------------------------------------------------------------------------

TEST_F(KtCtlPropTest, EachTableControlIsMadeOnItsTableWithItsFlagsAndShowsTheDrawingsValue)
{
    Var().PenColor = 5;
    Var().PenStyle = 2;
    Var().PenWidth = 3;
    Var().PatternMethod = 2;
    // Solid and gradient both show table 30, so the two different values, 12 and 40, prove that
    // each reads its own variable.
    Var().FillColor = 12;
    Var().FillGradient = 40;
    Var().HatchStyle = 4;
    Var().GradientType = 1;
    struct Case {
        int id;
        uint32_t style, options;
        int table, row;
    };
    // The table of the controls: style flags, table flags, table, and the
    // variable each shows.
    const Case cases[] = {
        {kColor, 0x2C00, 8, 7, 5},          {kStyle, 0x2C00, 8, 9, 2},        {kWidth, 0x2C00, 8, 21, 3},
        {kPattern, 0x2C00, 0x28, 36, 2},    {kSolid, 0x2C00, 0x440, 30, 12},  {kGradient, 0x2C00, 0x440, 30, 40},
        {kHatch, 0x2C00, 8, 10, 4},         {kGradientType, 0x2001C00, 0x410, 123, 1},
    };
    for (const Case& c : cases) {
        auto control = MakeAs<KtCtlTable>(c.id);
        ASSERT_NE(control, nullptr) << c.id;
        ASSERT_TRUE(control->Init()) << c.id;
        EXPECT_EQ(control->GetTable(), c.table) << c.id;
        EXPECT_EQ(control->GetOptions(), c.options) << c.id;
        // Only the listed style bits must be set and others may be there as well: with 0x2C00
        // wanted, 0x2C01 would pass. The table options above are compared whole.
        EXPECT_EQ(control->GetControlStyle() & c.style, c.style) << c.id;
        EXPECT_EQ(control->GetRow(), c.row) << c.id;
    }
}

TEST_F(KtCtlPropTest, TheSampleStripsAreTheControlsOwn)
{
    struct Case {
        int id;
        CRect user;
    };
    // Left, top, right and bottom of the strip in which each control paints its sample. The
    // style's is 33 wide and 2 high, the width's is a square of 15.
    const Case cases[] = {{kStyle, CRect(0, 13, 33, 15)}, {kWidth, CRect(18, 0, 33, 15)},
                          {kSolid, CRect(1, 1, 16, 17)},  {kHatch, CRect(0, 1, 17, 17)}};
    for (const Case& c : cases) {
        auto control = MakeAs<KtCtlTable>(c.id);
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(control->Init());
        EXPECT_EQ(control->GetUserRect(), c.user) << c.id;
    }
}

TEST_F(KtCtlPropTest, TheLayerControlShowsTheCurrentLayerAndAChosenRowMakesThatLayerCurrent)
{
    auto* layers = dynamic_cast<KtTbl_LAYER*>(m_dwg->GetLayerPtr());
    ASSERT_NE(layers, nullptr);
    // Added after it, "Beds" sorts before "Paths".
    const int paths = layers->AddLAY("Paths", "", KtLayer::kCurrent, 0, 0, 0, 0);
    const int beds = layers->AddLAY("Beds", "", KtLayer::kEditable, 0, 0, 0, 0);
    ASSERT_NE(beds, paths);
    ASSERT_EQ(m_dwg->CurrentLayer(), paths);
    // AddLAY returns handles and FindHandle turns them into rows. The rows are read after both
    // layers are in, because adding "Beds" can move "Paths" to another row.
    const int bedsRow = layers->FindHandle(beds), pathsRow = layers->FindHandle(paths);
    ASSERT_TRUE(bedsRow != beds || pathsRow != paths) << "handles that are not rows tell the two apart";

    auto table = MakeAs<KtCtl_PropLayer>(kLayer);
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->Init());
    EXPECT_EQ(table->GetTable(), 2);
    EXPECT_EQ(table->GetRow(), pathsRow) << "the row of the current layer";
    // A chosen row makes the layer of that row current, not the layer
    // whose handle is the row number.
    table->ApplyRow(bedsRow);
    EXPECT_EQ(m_dwg->CurrentLayer(), beds);
    // The way back as well, so that both rows must lead to their own layers and not just one of
    // them.
    table->ApplyRow(pathsRow);
    EXPECT_EQ(m_dwg->CurrentLayer(), paths);
}

TEST_F(KtCtlPropTest, TheButtonsIssueTheirCommandsAndTheNoneButtonStaysGreyed)
{
    struct Case {
        int id, command;
    };
    // The command number is also the icon number. For the dropper and the layer options it differs
    // from the control's id; for the selection button it is the id itself, 2997.
    for (const Case& c : {Case{kDropper, 310}, Case{kLayerOptions, 355}, Case{kSelSet, 2997}}) {
        auto button = MakeAs<KtCtlCommand>(c.id);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->Init());
        EXPECT_EQ(button->GetCommand(), c.command) << c.id;
        EXPECT_EQ(button->GetControlIcon(), c.command) << c.id;
    }
    auto none = MakeAs<KtCtl_PropNone>(kNone);
    ASSERT_NE(none, nullptr);
    ASSERT_TRUE(none->Init());
    EXPECT_FALSE(none->IsEnabled());
    // A state update is where a button could be enabled again, so the greyed state is checked once
    // more after it.
    none->UpdateState();
    EXPECT_FALSE(none->IsEnabled());
}

// ---- Apply -----------------------------------------------------------------------------

TEST_F(KtCtlPropTest, AChosenPenRowBecomesCurrentAndReachesTheSelectedEntities)
{
    // Each case ties a control to the drawing variable it sets, the pen value it changes on
    // entities, and the row to choose.
    struct Case {
        int id;
        int KtVar::*variable;
        int32_t Actuals::*actual;
        int row;
    };
    const Case cases[] = {{kColor, &KtVar::PenColor, &Actuals::colour, 6},
                          {kStyle, &KtVar::PenStyle, &Actuals::style, 2},
                          {kWidth, &KtVar::PenWidth, &Actuals::width, 3}};
    for (const Case& c : cases) {
        // The lines start with colour 1, width 0 and style 0. The chosen rows 6, 2 and 3 all
        // differ from these, so an unchanged pen cannot pass as a changed one.
        KtDbEntity* a = AddLine(1, 1);
        KtDbEntity* b = AddLine(2, 1);
        KtDbEntity* unselected = AddLine(3, 1);
        // Read before the row is applied, so the comparison at the end shows whether the
        // unselected line was touched at all.
        const Actuals before = ActualsOf(unselected);
        Select({a, b});
        auto control = MakeAs<KtCtlTable>(c.id);
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(control->Init());
        control->ApplyRow(c.row);
        EXPECT_EQ(Var().*c.variable, c.row) << c.id;
        EXPECT_EQ(ActualsOf(a).*c.actual, c.row) << c.id;
        EXPECT_EQ(ActualsOf(b).*c.actual, c.row) << c.id;
        EXPECT_EQ(ActualsOf(unselected).*c.actual, before.*c.actual) << c.id;
    }
}

TEST_F(KtCtlPropTest, AChosenTextureIsOneUndoStepOfTheFillColourAndTextureCommand)
{
    KtDbEntity* line = AddLine(1);
    Select({line});
    // Empties the journal, so that the names read further down come from the texture choice alone.
    m_dwg->UndoClear();
    auto texture = MakeAs<KtCtl_PropTexture>(kTexture);
    ASSERT_NE(texture, nullptr);
    // Row 2 goes into Texture as it is, and the pattern method turns to 3 along with it. Init is
    // not called first, so this path has to work without it.
    texture->ApplyRow(2);
    EXPECT_EQ(Var().Texture, 2);
    EXPECT_EQ(Var().PatternMethod, 3);
    // The step is named after command 443 as the undo journal names it.
    auto other = std::make_unique<KtDwg>();
    other->Create();
    // A second drawing opens a step with the same command number, and its name becomes the
    // expected value. The test therefore holds no copy of the text and follows it if it is
    // reworded.
    other->UndoOpen(443);
    const std::string expected = other->UndoName();
    ASSERT_FALSE(expected.empty());
    const std::vector<std::string> names = m_dwg->UndoNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), expected);
    // Makes the fixture's drawing the active one again, whatever creating the second drawing did
    // to that setting.
    KtTblDrawing::SetActive(m_dwg.get());
}

TEST_F(KtCtlPropTest, ByLayerAndBySymbolReachTheDrawingAndTheSelectionWithTheirSign)
{
    struct Case {
        int id;
        int KtVar::*variable;
        int32_t Actuals::*actual;
    };
    const Case cases[] = {{kColor, &KtVar::PenColor, &Actuals::colour},
                          {kStyle, &KtVar::PenStyle, &Actuals::style},
                          {kWidth, &KtVar::PenWidth, &Actuals::width}};
    for (const Case& c : cases) {
        // -1 is By-Layer and -2 By-Symbol. Both must arrive in the drawing variable as negative
        // numbers, neither clipped to 0 nor turned into a row.
        for (int row : {-1, -2}) {
            // The line starts with colour 3, width 0 and style 0, so a -1 found on it afterwards
            // can only come from the control.
            KtDbEntity* line = AddLine(1, 3);
            Select({line});
            auto control = MakeAs<KtCtlTable>(c.id);
            ASSERT_NE(control, nullptr);
            ASSERT_TRUE(control->Init());
            control->ApplyRow(row);
            EXPECT_EQ(Var().*c.variable, row) << c.id;
            // (An entity outside a symbol takes By-Symbol as By-Layer.)
            if (row == -1) {
                EXPECT_EQ(ActualsOf(line).*c.actual, row) << c.id;
            }
        }
    }
}

namespace {

// The in-place editor as the controls reach it: its text, and the caret
// hidden and shown around a change.
class EditorHost : public KtTextEditHost {
public:
    KtDbText* EditorText(bool) override { return text; }
    void HideCaret() override { calls.push_back("hide"); }
    void ShowCaret(int) override { calls.push_back("show"); }
    KtDbText* text = nullptr;
    // One list for both calls, so that their order can be checked and not only that they happened.
    std::vector<std::string> calls;
};

} // namespace

// Under commands 155 and 613 a chosen colour must go to the selected characters of the edited text
// and not to the selected entities. The line is selected throughout to show the difference.
TEST_F(KtCtlPropTest, AColourChosenWhileEditingATextColoursOnlyItsSelectionInAStepOfItsOwn)
{
    KtDbEntity* line = AddLine(1, 3);
    Select({line});
    EditorHost editor;
    // The setter returns the host that was there before. The editor is a local, so the old host
    // has to be put back before the test ends.
    KtTextEditHost* before = KtSetTextEditHost(&editor);
    for (int command : {155, 613}) {
        auto* text = new KtDbText();
        text->SetTextString("Roses", KtTextFragment());
        text->AddToDwg(m_dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        // The end position is not included: 1 to 3 covers the characters at 1 and 2 of "Roses".
        ASSERT_EQ(text->SetSelection(KtTextPos(0, 1), KtTextPos(0, 3)), 1) << "\"os\" selected";
        editor.text = text;
        IdCommand typing(command);
        m_host.command = &typing;
        m_dwg->UndoClear();
        auto control = MakeAs<KtCtl_PropColor>(kColor);
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(control->Init());
        // Forgets what setting up may have recorded, so the list compared below holds just the
        // calls made by ApplyRow.
        editor.calls.clear();
        // A different colour for each command: the pen colour is still 6 from the first round, so
        // the second must really set 8 to pass.
        const int colour = command == 155 ? 6 : 8;
        control->ApplyRow(colour);
        // The selected run takes the colour; the others keep theirs.
        KtTextFragment selected;
        ASSERT_EQ(text->GetSelectionFormat(selected, KtTextFragment::kFormatColor), 1);
        EXPECT_EQ(selected.Color(), colour) << command;
        // Moves the selection to the "R" in front of the coloured run, since a format can be read
        // only for what is selected.
        ASSERT_EQ(text->SetSelection(KtTextPos(0, 0), KtTextPos(0, 1)), 1);
        KtTextFragment first;
        ASSERT_EQ(text->GetSelectionFormat(first, KtTextFragment::kFormatColor), 1);
        EXPECT_NE(first.Color(), colour) << command;
        // The colour is current; the selection's entities keep their pen.
        EXPECT_EQ(Var().PenColor, colour);
        EXPECT_EQ(ActualsOf(line).colour, 3);
        // Exactly one hide followed by one show. A caret left hidden, or shown before the change
        // is done, would give another list.
        EXPECT_EQ(editor.calls, (std::vector<std::string>{"hide", "show"}));
        // Typing goes on in a step of its own.
        EXPECT_EQ(m_dwg->UndoName(), "Typing") << command;
    }
    // Any other command colours the selection.
    IdCommand other(101);
    // The editor and its text are still in place here, so it is the command number that decides:
    // with 101 running, the line takes colour 5.
    m_host.command = &other;
    auto control = MakeAs<KtCtl_PropColor>(kColor);
    ASSERT_TRUE(control->Init());
    control->ApplyRow(5);
    EXPECT_EQ(ActualsOf(line).colour, 5);
    // The host holds a bare pointer to a local command, so it is cleared before that command goes
    // out of scope.
    m_host.command = nullptr;
    KtSetTextEditHost(before);
}

// ---- The dropper -----------------------------------------------------------------------

TEST_F(KtCtlPropTest, ThePenDroppersTakeTheFirstSelectedEntitysActualsAndApplyThemToNothing)
{
    struct Case {
        int id;
        int KtVar::*variable;
        int row;
    };
    const Case cases[] = {{kColor, &KtVar::PenColor, 4}, {kStyle, &KtVar::PenStyle, 3}, {kWidth, &KtVar::PenWidth, 2}};
    for (const Case& c : cases) {
        KtDbEntity* first = AddLine(1);
        // The order is colour, width, style. Three different numbers make a control that takes the
        // wrong one of them fail: the style control must find 3, not 2.
        SetActuals(first, 4, 2, 3);
        KtDbEntity* second = AddLine(2);
        SetActuals(second, 7, 5, 1);
        // The one entity selected gives the value; the other is not asked.
        Select({first});
        // Start values that differ from what the dropper should bring, so a dropper that does
        // nothing is noticed.
        Var().PenColor = 1, Var().PenStyle = 0, Var().PenWidth = 0;
        auto control = MakeAs<KtCtlTable>(c.id);
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(control->Init());
        // Comes after Init, so the empty undo name below speaks for the dropper alone.
        m_dwg->UndoClear();
        control->Dropper();
        EXPECT_EQ(Var().*c.variable, c.row) << c.id;
        // No property step is opened: nothing is applied.
        EXPECT_EQ(m_dwg->UndoName(), "") << c.id;
        // The control's own row has to follow too; changing the variable without it would leave
        // the bar showing the old value.
        EXPECT_EQ(control->GetRow(), c.row) << c.id;
        // Nothing else takes the value.
        const Actuals rest = ActualsOf(second);
        EXPECT_EQ(rest.colour, 7);
        EXPECT_EQ(rest.width, 5);
        EXPECT_EQ(rest.style, 1);

        // With nothing selected nothing changes.
        Select({});
        // Neither line has a 9 in its pen, so any value taken by mistake would show.
        Var().*c.variable = 9;
        control->Dropper();
        EXPECT_EQ(Var().*c.variable, 9) << c.id;
    }
}

TEST_F(KtCtlPropTest, TheLayerDropperMakesTheEntitysLayerCurrent)
{
    auto* layers = dynamic_cast<KtTbl_LAYER*>(m_dwg->GetLayerPtr());
    ASSERT_NE(layers, nullptr);
    // Added as editable and not as current, so that the drawing's current layer is still another
    // one when the dropper is used.
    const int shrub = layers->AddLAY("Shrub", "", KtLayer::kEditable, 0, 0, 0, 0);
    KtDbEntity* line = AddLine(1);
    line->SetLayer(shrub);
    Select({line});
    auto control = MakeAs<KtCtl_PropLayer>(kLayer);
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->Init());
    ASSERT_NE(m_dwg->CurrentLayer(), shrub);
    control->Dropper();
    EXPECT_EQ(m_dwg->CurrentLayer(), shrub);
    // The control shows rows while the drawing keeps handles, so the handle is looked up before
    // the two are compared.
    EXPECT_EQ(control->GetRow(), layers->FindHandle(shrub));
}

TEST_F(KtCtlPropTest, ThePatternDropperTakesTheMethodAndOnlyTheValuesOfMethodsThatHaveOne)
{
    struct Case {
        // What the polygon carries, then what the three variables must hold afterwards. With
        // method 2 and value 5 the hatch becomes 5, while the fill stays 0 and the gradient 1.
        int method, value;
        int expectFill, expectHatch, expectGradient;
    };
    // Solid sets the fill colour, hatch the hatch, gradient the gradient
    // colour; user defined (4) and none set no value.
    const Case cases[] = {{1, 9, 9, 1, 1}, {2, 5, 0, 5, 1}, {6, 33, 0, 1, 33}, {4, 7, 0, 1, 1}, {0, 8, 0, 1, 1}};
    for (const Case& c : cases) {
        // Set afresh for each case, since the dropper has changed some of them in the round
        // before. The expected values count on 0, 1 and 1 as the untouched state.
        Var().FillColor = 0, Var().HatchStyle = 1, Var().FillGradient = 1, Var().PatternMethod = 0;
        std::vector<KtGePoint3d> points = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}};
        KtGePoly header;
        header.m_count = 3;
        // The header only points into the vector, so the vector has to stay alive and unchanged
        // until SetPOLY has returned.
        header.m_points = points.data();
        // The flag closes the triangle, so the three points are given without repeating the first.
        header.m_flags = KtDbPoly::kClosed;
        auto* poly = new KtDbPoly();
        ASSERT_EQ(poly->SetPOLY(header), KT_STATUS_OK);
        poly->AddToDwg(m_dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        poly->SetPattern(c.method, c.value);
        Select({poly});
        auto control = MakeAs<KtCtl_PropPattern>(kPattern);
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(control->Init());
        control->Dropper();
        EXPECT_EQ(Var().PatternMethod, c.method) << c.method;
        EXPECT_EQ(control->GetRow(), c.method);
        EXPECT_EQ(Var().FillColor, c.expectFill) << c.method;
        EXPECT_EQ(Var().HatchStyle, c.expectHatch) << c.method;
        EXPECT_EQ(Var().FillGradient, c.expectGradient) << c.method;
    }
}

// ---- Painting --------------------------------------------------------------------------

namespace {

// The box holding every pixel that is not white; empty when none.
CRect InkBox(const PfDrawTarget& image)
{
    // Starts inside out, so the first inked pixel sets all four sides: one pixel at (3, 4) gives
    // 3, 4, 3, 4. Right and bottom are thus inclusive, and with no ink right stays -1, which the
    // tests check for.
    CRect box(10000, 10000, -1, -1);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if ((image.GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                box.left = std::min<int>(box.left, x), box.top = std::min<int>(box.top, y);
                box.right = std::max<int>(box.right, x), box.bottom = std::max<int>(box.bottom, y);
            }
    return box;
}

} // namespace

TEST_F(KtCtlPropTest, ByLayerAndBySymbolAreMarkedInTheClientsCornerAndOtherRowsAreNot)
{
    struct Case {
        int row;
        bool large;
        bool drawn;
        CRect within; // right and bottom inclusive
    };
    // The large look changes By-Layer only, which then fills 2 to 17. By-Symbol keeps its place
    // from 1 to 9 in both sizes, and rows from 0 up get no marker.
    const Case cases[] = {
        {-1, false, true, CRect(1, 1, 9, 9)},
        {-2, false, true, CRect(1, 1, 9, 9)},
        {-1, true, true, CRect(2, 2, 17, 17)},
        {-2, true, true, CRect(1, 1, 9, 9)},
        {0, false, false, CRect()},
        {5, true, false, CRect()},
    };
    for (const Case& c : cases) {
        // The new image has to be white to begin with, because InkBox counts every other colour as
        // ink. The cases without a marker confirm it.
        auto image = PfDrawTarget::Image(40, 24);
        ASSERT_NE(image, nullptr);
        const bool drawn = KtPropBarPaintMarker(*image, CRect(0, 0, 40, 24), c.row, c.large, KtPropMarkerLook::Plain);
        EXPECT_EQ(drawn, c.drawn) << c.row << c.large;
        const CRect ink = InkBox(*image);
        if (!c.drawn) {
            EXPECT_LT(ink.right, 0) << "nothing painted";
            continue;
        }
        // Four limits keep the picture inside its place; the two equalities after them make sure
        // it is not merely a smaller one somewhere within.
        EXPECT_GE(ink.left, c.within.left);
        EXPECT_GE(ink.top, c.within.top);
        EXPECT_LE(ink.right, c.within.right);
        EXPECT_LE(ink.bottom, c.within.bottom);
        // The picture fills its place: it reaches the place's left edge and
        // the top edge.
        EXPECT_EQ(ink.left, c.within.left) << c.row << c.large;
        EXPECT_EQ(ink.top, c.within.top) << c.row << c.large;
    }
}

TEST_F(KtCtlPropTest, TheColourSwatchShowsThePenColourAndByLayerTheCurrentLayersColour)
{
    auto* colours = dynamic_cast<KtTbl_COLOR*>(m_dwg->GetColorPtr());
    ASSERT_NE(colours, nullptr);
    auto* layers = dynamic_cast<KtTbl_LAYER*>(m_dwg->GetLayerPtr());
    ASSERT_NE(layers, nullptr);
    KtLayer layer;
    ASSERT_TRUE(layers->GetLayer(m_dwg->CurrentLayer(), layer));
    // Read from the layer itself, so the By-Layer case does not depend on which colour a new
    // drawing gives its layer.
    const int layerColour = layer.colour;
    struct Case {
        int penColor;
        int shownIndex; // the colour row the swatch shows
        bool marker;
    };
    const Case cases[] = {{5, 5, false}, {3, 3, false}, {-1, layerColour, true}};
    // The text dialog's control derives from the property bar's and has to paint its swatch in the
    // same way, so both go through the same cases.
    for (bool text : {false, true}) {
        for (const Case& c : cases) {
            Var().PenColor = c.penColor;
            std::unique_ptr<KtCtl_PropColor> control =
                text ? std::make_unique<KtCtl_TextColor>(kColor) : MakeAs<KtCtl_PropColor>(kColor);
            ASSERT_NE(control, nullptr);
            // The text control is built directly and not through Make, so it has to be attached to
            // the bar here before Init.
            control->AddFriend(&m_bar, nullptr, kColor, 0);
            ASSERT_TRUE(control->Init());
            auto image = PfDrawTarget::Image(40, 24);
            // Leaves twelve columns free on the left, where the By-Layer marker goes, and some
            // white to the right and below to show where the swatch ends.
            const CRect swatch(12, 4, 30, 20);
            ASSERT_EQ(control->UserPaint(*image, swatch), 1);
            const PfColorRef expected = colours->GetRGB(c.shownIndex, m_dwg.get()) & 0xFFFFFF;
            EXPECT_EQ(image->GetPixel(20, 12) & 0xFFFFFF, expected) << c.penColor << text;
            // One pixel more to the right and the bottom.
            EXPECT_EQ(image->GetPixel(30, 20) & 0xFFFFFF, expected) << c.penColor;
            // And no further.
            EXPECT_EQ(image->GetPixel(31, 12) & 0xFFFFFF, 0xFFFFFFu) << c.penColor;
            EXPECT_EQ(image->GetPixel(20, 21) & 0xFFFFFF, 0xFFFFFFu) << c.penColor;
            const CRect ink = InkBox(*image);
            // The swatch itself begins at column 12, so ink further left can only be the marker.
            EXPECT_EQ(ink.left < 12, c.marker) << "the marker in the corner: " << c.penColor;
        }
    }
}

TEST_F(KtCtlPropTest, WithoutADrawingTheSamplesPaintNothing)
{
    // The controls reach the drawing through the host, which now answers null. They must then
    // return 0 and leave the image white.
    m_host.drawing = nullptr;
    for (int id : {kColor, kStyle, kWidth, kSolid, kHatch}) {
        // Not initialised on purpose of the call below: painting is asked of the control as made,
        // with no table behind it.
        std::unique_ptr<KtCtl> control = Make(id);
        ASSERT_NE(control, nullptr);
        auto image = PfDrawTarget::Image(40, 24);
        EXPECT_EQ(control->UserPaint(*image, CRect(0, 0, 30, 20)), 0) << id;
        EXPECT_LT(InkBox(*image).right, 0) << id;
    }
}

// ---- The painter's switches ------------------------------------------------------------

TEST_F(KtCtlPropTest, EachSwitchShowsItsDrawingVariableAndWritesItBack)
{
    struct Case {
        int id;
        int KtVar::*variable;
    };
    const Case cases[] = {{2990, &KtVar::ChangeLayer}, {2991, &KtVar::ChangeColor}, {2992, &KtVar::ChangeWidth},
                          {2993, &KtVar::ChangeStyle}, {2994, &KtVar::ChangePattern}, {2995, &KtVar::ChangeFont}};
    for (const Case& c : cases) {
        // Both start values, so a box that shows the same state whatever the variable holds fails
        // one round.
        for (int start : {0, 1}) {
            Var().*c.variable = start;
            auto box = MakeAs<KtCtlCheckBox>(c.id);
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(box->Init()) << c.id;
            EXPECT_EQ(box->GetCheckState(), start) << c.id;
            // 1 - start turns 0 into 1 and 1 into 0. The state set here belongs to the box; the
            // drawing's variable is checked after Apply.
            box->SetCheckState(1 - start);
            box->Apply();
            EXPECT_EQ(Var().*c.variable, 1 - start) << c.id;
        }
    }
    // Without a drawing nothing is made.
    m_host.drawing = nullptr;
    for (const Case& c : cases) {
        // The factory still hands out the control without a drawing; it is Init that refuses.
        auto box = MakeAs<KtCtlCheckBox>(c.id);
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->Init()) << c.id;
    }
}

// The painter's six switches on the edit bar are told apart by their
// pictures: each shows a drawn picture of its own, none the user commands'
// plain face and no two the same.
TEST_F(KtCtlPropTest, ThePaintersSwitchesShowPicturesOfTheirOwn)
{
    constexpr int kUserCommandFace = 100;
    const auto face = m_app->GetButtonBitmap(kUserCommandFace, 0);
    ASSERT_TRUE(face);
    std::vector<std::vector<uint8_t>> seen;
    for (int id = 2990; id <= 2995; ++id) {
        auto box = MakeAs<KtCtlCheckBox>(id);
        ASSERT_NE(box, nullptr) << id;
        ASSERT_TRUE(box->Init()) << id;
        // Asked for after Init, with the icon the control itself reports, so the picture compared
        // is the one the switch would show.
        const auto picture = m_app->GetButtonBitmap(box->GetControlIcon(), 0);
        ASSERT_TRUE(picture) << id << " shows no picture (icon " << box->GetControlIcon() << ")";
        EXPECT_NE(*picture, *face) << id << " shows the plain face";
        // The pictures are compared by their bytes, so two different icon numbers with the same
        // drawing behind them fail as well.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), *picture), 0) << id << " shows another switch's picture";
        seen.push_back(*picture);
    }
}

// Painted in a bar, each switch shows its picture right of its box: the
// pixels there differ from a switch painted without an icon.
TEST_F(KtCtlPropTest, ThePaintersSwitchesPaintTheirPicturesBesideTheirBoxes)
{
    KtCtlInstallBodies();
    // The bodies are installed for the whole process. A failed ASSERT leaves the test at once, and
    // the destructor removes them on that way out too.
    struct Bodies {
        ~Bodies() { KtCtlRemoveBodies(); }
    } bodies;
    for (int id = 2990; id <= 2995; ++id) {
        // Paints a fresh control each time; the two runs differ in the icon alone, so differing
        // pixels must come from the picture.
        auto paint = [&](bool withIcon) {
            auto box = MakeAs<KtCtlCheckBox>(id);
            EXPECT_TRUE(box && box->Init()) << id;
            if (!withIcon)
                box->SetIcon(0);
            box->CalculateSize();
            const CRect r = box->GetControlRect();
            // Moves the control to the origin at the width it worked out and a fixed height of 22,
            // so its coordinates match those of the image.
            box->SetControlRect(CRect(0, 0, r.Width(), 22), 0);
            auto dc = PfDrawTarget::Image(r.Width(), 22);
            dc->FillRect({0, 0, r.Width(), 22}, 0xFEFEFE);
            box->OnPaint(*dc);
            std::vector<PfColorRef> pixels;
            for (int y = 0; y < 22; ++y)
                for (int x = box->BoxRect().right; x < r.Width(); ++x)
                    pixels.push_back(dc->GetPixel(x, y));
            return pixels;
        };
        const std::vector<PfColorRef> with = paint(true), without = paint(false);
        // Should the icon change the control's width, the lists would have different lengths and
        // could not be compared pixel by pixel.
        ASSERT_EQ(with.size(), without.size()) << id;
        int differing = 0;
        for (size_t i = 0; i < with.size(); ++i)
            differing += with[i] != without[i];
        // A threshold above 20 keeps a few stray pixels from passing as a picture.
        EXPECT_GT(differing, 20) << id << " paints no picture right of its box";
    }
}

// ---- The painter's selection button ----------------------------------------------------

TEST_F(KtCtlPropTest, TheSelectionButtonPaintsTheSourceOntoTheSelectionButNotOntoTheSource)
{
    // Turns on the colour switch, without which the painter would have no reason to change the
    // colours checked below.
    Var().ChangeColor = 1;
    KtDbEntity* source = AddLine(0, 4);
    KtDbEntity* a = AddLine(1, 7);
    KtDbEntity* b = AddLine(2, 8);
    KtDbEntity* left = AddLine(3, 9);
    KtPainterSourceRecord().Take(*source, m_dwg->EntityHost());
    // The source takes another colour meanwhile: the painter paints what it
    // took.
    SetActuals(source, 2, 0, 0);
    // The source is part of the selection, to show that it is skipped, and the line named "left"
    // is outside it.
    Select({source, a, b});
    auto button = MakeAs<KtCtl_ChangeSelSet>(kSelSet);
    ASSERT_NE(button, nullptr);
    m_dwg->UndoClear();
    button->Apply();
    EXPECT_EQ(ActualsOf(a).colour, 4);
    EXPECT_EQ(ActualsOf(b).colour, 4);
    // Still the 2 it was given after Take; a source painted with its own record would be back at
    // 4.
    EXPECT_EQ(ActualsOf(source).colour, 2);
    EXPECT_EQ(ActualsOf(left).colour, 9);
    // One undo takes both back.
    m_dwg->UndoOpen(static_cast<int>(0x80000000u));
    ASSERT_EQ(m_dwg->Undo(true), 1);
    EXPECT_EQ(ActualsOf(a).colour, 7);
    EXPECT_EQ(ActualsOf(b).colour, 8);
    // The record outlives the test, and its source goes away with this drawing, so it is emptied
    // for the tests that follow.
    KtPainterSourceRecord().Clear();
}

TEST_F(KtCtlPropTest, TheSelectionButtonPaintsNothingOnceTheSourceIsDeleted)
{
    Var().ChangeColor = 1;
    KtDbEntity* source = AddLine(0, 4);
    KtDbEntity* a = AddLine(1, 7);
    KtPainterSourceRecord().Take(*source, m_dwg->EntityHost());
    // Makes sure there was a record to lose; otherwise the check at the end would pass without
    // showing anything.
    ASSERT_TRUE(KtPainterSourceRecord().held);
    source->Delete(KtDbEntity::kAddNoUndo);
    Select({a});
    auto button = MakeAs<KtCtl_ChangeSelSet>(kSelSet);
    ASSERT_NE(button, nullptr);
    button->Apply();
    EXPECT_EQ(ActualsOf(a).colour, 7);
    // Looked at after both the deletion and Apply, so the test does not say which of the two lets
    // go of the source.
    EXPECT_FALSE(KtPainterSourceRecord().held);
}
