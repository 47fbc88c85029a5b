// Rectangular and circular arrays of the selection: the dialogs' rows read
// into offsets with their refusals, the copies at the offsets (worked out by
// hand) in one undo step, the group, keep upright, Escape, the total that is
// too large, the angular row's opening and the commands' performers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtAppRoad.h"
#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtSets.h"
#include "core/commands/tests/KtCmdDrawingTest.h"
#include "core/edit/CAD_Array.h"
#include "core/edit/CADGET.h"
#include "core/edit/KtCmd_CircleArray.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/util/CAD_Buf.h"
#include "core/util/KtDlgRunner.h"
#include "core/util/KtDwgUnits.h"
#include "tests/support/platform/PfTestUi.h"

namespace {

// A full-precision value, since the angles checked against it allow errors of only 1e-12 to 1e-9.
constexpr double kPi = 3.14159265358979323846;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Seg {
    double x0, y0, x1, y1;
};

// Compares end by end, so a line with its ends swapped does not match. The tolerance absorbs the
// rounding of turned coordinates. A NaN in either segment makes every comparison on it false,
// which is how SegOf reports an entity that is not a line.
bool Near(const Seg& a, const Seg& b)
{
    return std::fabs(a.x0 - b.x0) < 1e-9 && std::fabs(a.y0 - b.y0) < 1e-9 && std::fabs(a.x1 - b.x1) < 1e-9
        && std::fabs(a.y1 - b.y1) < 1e-9;
}

// Lets a failed expectation print the coordinates; gtest finds it through the namespace of Seg.
std::ostream& operator<<(std::ostream& os, const Seg& s)
{
    return os << "(" << s.x0 << "," << s.y0 << ")-(" << s.x1 << "," << s.y1 << ")";
}

// The controls of an open dialog as data: every control the dialogs name,
// reached by id through the window bridge, with the focus and the boxes.
class DialogUi : public PfTestUi {
public:
    // One record serves every kind of control: edit text, check box, enabled state and list. An
    // index of -1 means that no list entry is chosen.
    struct Control {
        std::string text;
        bool checked = false;
        bool enabled = true;
        std::vector<std::string> entries;
        int index = -1;
    };
    // Creates the controls up front, because GetDlgItem answers null for an id that is not in the
    // map and Type and Radio throw on one. The loop relies on the ids from kArrayCentreTyped to
    // kArrayKeepUpright being consecutive; an id outside that range needs its own line, as the two
    // extents have.
    DialogUi()
    {
        for (int id = kArrayCentreTyped; id <= kArrayKeepUpright; ++id)
            controls[id];
        controls[kArrayExtentMin];
        controls[kArrayExtentMax];
    }
    // The handle handed out is the address of the map's own Control. Nodes of a std::map do not
    // move when others are added, so a handle stays valid as long as its entry is not erased.
    PfWindow* GetDlgItem(PfWindow*, int id) override
    {
        auto found = controls.find(id);
        return found == controls.end() ? nullptr : reinterpret_cast<PfWindow*>(&found->second);
    }
    // Reverses the cast in GetDlgItem, so it may only be given handles that came from there.
    // kDialog is not one of them.
    static Control& Of(PfWindow* w) { return *reinterpret_cast<Control*>(w); }
    std::string GetWindowText(PfWindow* w) override { return Of(w).text; }
    void SetWindowText(PfWindow* w, const std::string& text) override { Of(w).text = text; }
    std::string GetWindowClass(PfWindow*) override { return "Edit"; }
    bool GetCheck(PfWindow* w) override { return Of(w).checked; }
    void SetCheck(PfWindow* w, bool on) override { Of(w).checked = on; }
    void EnableWindow(PfWindow* w, bool on) override { Of(w).enabled = on; }
    bool IsWindowEnabled(PfWindow* w) override { return Of(w).enabled; }
    // Drops the choice with the entries, so that no index outlives the list it pointed into.
    void ClearList(PfWindow* w) override
    {
        Of(w).entries.clear();
        Of(w).index = -1;
    }
    int AddListEntry(PfWindow* w, const std::string& text) override
    {
        Of(w).entries.push_back(text);
        return int(Of(w).entries.size()) - 1;
    }
    int GetListIndex(PfWindow* w) override { return Of(w).index; }
    void SetListIndex(PfWindow* w, int index) override { Of(w).index = index; }
    // Finds the id by comparing addresses, as a Control does not know its own id. The tests read
    // it from focused to see which field a refusal pointed at.
    void SetFocus(PfWindow* w) override
    {
        for (auto& [id, c] : controls)
            if (&c == &Of(w))
                focused = id;
    }

    // The user's actions.
    void Type(int id, const std::string& text) { controls.at(id).text = text; }
    // Changes the two check marks only. The enabled state of the rows does not follow until
    // KtArrayEnableRows is called.
    void Radio(int on, int off)
    {
        controls.at(on).checked = true;
        controls.at(off).checked = false;
    }
    // Empty when no message was shown, so a test that expects a text fails cleanly instead of
    // reading from an empty list.
    std::string LastBox() const { return boxes.empty() ? std::string() : boxes.back().text; }

    std::map<int, Control> controls;
    // Stays 0 until the code under test sets the focus.
    int focused = 0;
};

// Only has to be a non-null handle: GetDlgItem ignores its window argument, and nothing in
// DialogUi turns this one into a Control.
PfWindow* const kDialog = reinterpret_cast<PfWindow*>(0x1);

// Gives each test a drawing with an empty selection, the dialog controls and default settings. The
// tests either go through RectDialog and CircDialog or write CAD_ArraySettings directly, then
// build the array and compare the drawing's main list.
class CAD_ArrayTest : public KtCmdDrawingTest {
protected:
    void SetUp() override
    {
        // The selection factory and the buffer are set up before the base class runs its own
        // SetUp; the drawing is used only after it. TearDown goes through the same steps in
        // reverse, so a new step here needs its counterpart at the mirrored place there.
        m_factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        ASSERT_EQ(CAD_BufInit(), KT_STATUS_OK);
        KtCmdDrawingTest::SetUp();
        host.drawing = dwg.get();
        KtSetCurrentDrawingUnits(&units);
        ui = std::make_unique<DialogUi>();
        sets = KtDwgGetSets(dwg.get());
        ASSERT_NE(sets, nullptr);
        // The settings are shared by all tests through one reference and remember the last
        // accepted dialog. Resetting them here and in TearDown keeps one test's choices from
        // opening the next test's dialog.
        CAD_ArraySettings() = KtArraySettings();
    }
    void TearDown() override
    {
        CAD_ArraySettings() = KtArraySettings();
        ui.reset();
        KtSetCurrentDrawingUnits(nullptr);
        host.drawing = nullptr;
        KtCmdDrawingTest::TearDown();
        CAD_BufTerm();
        KtDwgSetSelectionFactory(m_factoryBefore);
    }
    // Adds a line to the drawing and to the current selection; further calls extend that
    // selection. The line goes in without an undo record, so undoing the array leaves it in place.
    // The returned pointer is not for the caller to delete.
    KtDbLine* Select(const Seg& s)
    {
        auto* line = new KtDbLine(KtGePoint3d(s.x0, s.y0, 0), KtGePoint3d(s.x1, s.y1, 0));
        line->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        EXPECT_TRUE(sets->UserAdd(line, false));
        return line;
    }
    // Anything but a line, a null pointer included, becomes NaN and so matches no expected
    // segment. The z values are left out of the comparison.
    static Seg SegOf(KtDbEntity* e)
    {
        auto* line = dynamic_cast<KtDbLine*>(e);
        if (!line)
            return {kNaN, kNaN, kNaN, kNaN};
        return {line->startPoint().x, line->startPoint().y, line->endPoint().x, line->endPoint().y};
    }
    // Keeps the order of the main list, which lets the tests check the order in which copies are
    // made as well as their places. A group counts as one entry.
    std::vector<Seg> Lines()
    {
        std::vector<Seg> out;
        for (KtDbEntity* e : *dwg->GetListMain())
            out.push_back(SegOf(e));
        return out;
    }
    // The size is asserted first so that the loop cannot index past the end of either list. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    void ExpectLines(const std::vector<Seg>& want)
    {
        const std::vector<Seg> got = Lines();
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_TRUE(Near(got[i], want[i])) << "line " << i << ": " << got[i] << ", want " << want[i];
    }
    // Opens the rectangular dialog, lets the user act, then presses OK.
    bool RectDialog(const std::function<void(DialogUi&)>& user)
    {
        // The user's entries must come after Init, which fills the controls with opening values.
        // Fields the callback does not touch go into OK as they opened. The result tells whether
        // OK accepted them; no array is built yet.
        KtArrayRectInit(kDialog, dwg.get());
        user(*ui);
        return KtArrayRectOk(kDialog, dwg.get());
    }
    // Same sequence for the circular dialog. It only stores the settings; the test builds the
    // array with a separate call.
    bool CircDialog(const std::function<void(DialogUi&)>& user)
    {
        KtArrayCircInit(kDialog, dwg.get());
        user(*ui);
        return KtArrayCircOk(kDialog, dwg.get());
    }

    std::unique_ptr<DialogUi> ui;
    // Belongs to the drawing and is fetched anew for each test.
    KtSets* sets = nullptr;
    // The units numbers are written in: inches.
    KtDwgUnitValues units;

private:
    // The factory that was installed before the test, put back by TearDown.
    KtDwgSelectionFactory m_factoryBefore = nullptr;
};

// ---- The rectangular array ----------------------------------------------------------------

TEST_F(CAD_ArrayTest, TwoCopiesAtTenAcrossAndNoneUpLeaveTheSelectionAndAddTwo)
{
    Select({0, 0, 0, 5});
    // Starts from an empty undo history, so that a single Undo that removes every copy proves they
    // were made as one step.
    dwg->UndoClear();
    ASSERT_TRUE(RectDialog([](DialogUi& u) {
        u.Type(kArrayFirstCount, "2");
        u.Type(kArrayFirstSpacing, "10");
        u.Type(kArraySecondCount, "0");
    }));
    // The count is the number of copies beyond the selection, so a row holds one value more: 2
    // copies at 10 give 0, 10 and 20, and a count of 0 leaves just the 0.
    EXPECT_EQ(CAD_ArraySettings().first, (std::vector<double>{0, 10, 20}));
    EXPECT_EQ(CAD_ArraySettings().second, (std::vector<double>{0}));
    ASSERT_EQ(CAD_ArrayRectangular(dwg.get()), 1);
    // Of the 3 x 1 offset pairs, (0, 0) falls on the selection itself and makes no copy here,
    // which leaves two new lines.
    ExpectLines({{0, 0, 0, 5}, {10, 0, 10, 5}, {20, 0, 20, 5}});
    EXPECT_EQ(sets->GetSet(0)->Entities().size(), 1u) << "the copies are not selected";
    ASSERT_EQ(dwg->Undo(), 1);
    ExpectLines({{0, 0, 0, 5}});
}

TEST_F(CAD_ArrayTest, WithCreateGroupTheGroupHoldsThreeCopiesOneOnTheSelection)
{
    Select({0, 0, 0, 5});
    dwg->UndoClear();
    ASSERT_TRUE(RectDialog([](DialogUi& u) {
        u.Type(kArrayFirstCount, "2");
        u.Type(kArrayFirstSpacing, "10");
        u.Type(kArraySecondCount, "0");
        u.controls.at(kArrayCreateGroup).checked = true;
    }));
    // With a group, the pair (0, 0) is copied too, so the group is complete without the selected
    // line. That makes three copies instead of two, while the selected line stays outside the
    // group.
    ASSERT_EQ(CAD_ArrayRectangular(dwg.get()), 1);
    std::vector<KtDbEntity*> main;
    for (KtDbEntity* e : *dwg->GetListMain())
        main.push_back(e);
    // The selected line and the group, with the copies only inside the group. Asserted before
    // main[1] is read.
    ASSERT_EQ(main.size(), 2u);
    auto* group = dynamic_cast<KtDbGroup*>(main[1]);
    ASSERT_NE(group, nullptr);
    std::vector<Seg> inGroup;
    for (KtDbEntity* e : *group->GetEntList())
        inGroup.push_back(SegOf(e));
    ASSERT_EQ(inGroup.size(), 3u);
    EXPECT_TRUE(Near(inGroup[0], {0, 0, 0, 5}));
    EXPECT_TRUE(Near(inGroup[1], {10, 0, 10, 5}));
    EXPECT_TRUE(Near(inGroup[2], {20, 0, 20, 5}));
    EXPECT_TRUE(CAD_ArraySettings().createGroup) << "the choice is remembered";
    ASSERT_EQ(dwg->Undo(), 1);
    ExpectLines({{0, 0, 0, 5}});
}

TEST_F(CAD_ArrayTest, TheRectangularDialogOpensOnTheSelectionsSize)
{
    Select({0, 0, 36, 24});
    KtArrayRectInit(kDialog, dwg.get());
    EXPECT_EQ(ui->controls[kArrayFirstCount].text, "1");
    EXPECT_EQ(ui->controls[kArraySecondCount].text, "1");
    // Only checked for being filled, since the text depends on how the units are written; the
    // values are checked after OK below.
    EXPECT_FALSE(ui->controls[kArrayFirstSpacing].text.empty());
    EXPECT_TRUE(ui->controls[kArrayFirstRegular].checked);
    EXPECT_FALSE(ui->controls[kArrayFirstList].enabled) << "Regular enables the count and spacing only";
    EXPECT_TRUE(ui->controls[kArrayFirstSpacing].enabled);
    // The spacing opens at the width and the height; OK takes them as they are.
    ASSERT_TRUE(KtArrayRectOk(kDialog, dwg.get()));
    // The opening count of 1 with the width of 36 as spacing gives 0 and 36; the height gives 0
    // and 24 in the same way.
    EXPECT_EQ(CAD_ArraySettings().first, (std::vector<double>{0, 36}));
    EXPECT_EQ(CAD_ArraySettings().second, (std::vector<double>{0, 24}));
    // The lists open as 0 to the width by the width and read back the same.
    ui->Radio(kArrayFirstIrregular, kArrayFirstRegular);
    ui->Radio(kArraySecondIrregular, kArraySecondRegular);
    // Radio has changed only the check marks, so the rows must be enabled again before the lists
    // and counts show their new state.
    KtArrayEnableRows(kDialog, false);
    EXPECT_TRUE(ui->controls[kArrayFirstList].enabled);
    EXPECT_FALSE(ui->controls[kArrayFirstCount].enabled);
    ASSERT_TRUE(KtArrayRectOk(kDialog, dwg.get())) << ui->controls[kArrayFirstList].text << ": " << ui->LastBox();
    EXPECT_EQ(CAD_ArraySettings().first, (std::vector<double>{0, 36}));
    EXPECT_EQ(CAD_ArraySettings().second, (std::vector<double>{0, 24}));
}

// The Rectangular Array dialog with 2 copies at 36 across and 1 at 24 up:
// five copies beside the selection at the offsets of the grid.
TEST_F(CAD_ArrayTest, TwoAcrossAndOneUpMakeFiveCopies)
{
    Select({0, 0, 6, 0});
    ASSERT_TRUE(RectDialog([](DialogUi& u) {
        u.Type(kArrayFirstCount, "2");
        u.Type(kArrayFirstSpacing, "36");
        u.Type(kArraySecondCount, "1");
        u.Type(kArraySecondSpacing, "24");
    }));
    ASSERT_EQ(CAD_ArrayRectangular(dwg.get()), 1);
    // The first row is the outer loop and the second the inner one: (0, 24) comes before (36, 0).
    // The 3 x 2 pairs less the one on the selection give the five copies.
    ExpectLines({{0, 0, 6, 0}, {0, 24, 6, 24}, {36, 0, 42, 0}, {36, 24, 42, 24}, {72, 0, 78, 0}, {72, 24, 78, 24}});
}

// A count typed into the first row that OK must refuse.
struct CountCase {
    const char* name;
    const char* count;
    const char* box; // the message shown
};

class CAD_ArrayCounts : public CAD_ArrayTest, public testing::WithParamInterface<CountCase> {};

TEST_P(CAD_ArrayCounts, ARefusedCountKeepsTheDialogOnItsField)
{
    Select({0, 0, 1, 0});
    // A copy, not a reference: CAD_ArraySettings returns the live object, which would otherwise be
    // compared with itself.
    const KtArraySettings before = CAD_ArraySettings();
    // Only the count is changed. The other fields keep their valid opening values, so the refusal
    // can come from nothing else.
    EXPECT_FALSE(RectDialog([](DialogUi& u) { u.Type(kArrayFirstCount, GetParam().count); }));
    EXPECT_EQ(ui->LastBox(), GetParam().box);
    EXPECT_EQ(ui->focused, kArrayFirstCount);
    EXPECT_EQ(CAD_ArraySettings().first, before.first) << "nothing is kept from a refused OK";
    EXPECT_EQ(dwg->GetListMain()->GetCount(), 1u);
}

// A row holds at most 511 values including the leading 0, so a count of 511 would need 512 and is
// refused. 1e308 does not fit an integer and must still end in the same message. The case names
// become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CAD_ArrayCounts,
    testing::Values(CountCase{"Max", "511", "Maximum number of items in list (511) exceeded."},
        CountCase{"Huge", "1e308", "Maximum number of items in list (511) exceeded."},
        CountCase{"Negative", "-1", "Count must be greater or equal to 0."},
        CountCase{"Letters", "abc", "The numeric value 'abc' is invalid, i.e. it is not a number."}),
    [](const testing::TestParamInfo<CountCase>& i) { return std::string(i.param.name); });

TEST_F(CAD_ArrayTest, FiveHundredTenCopiesAreTheMostARowTakes)
{
    Select({0, 0, 1, 0});
    ASSERT_TRUE(RectDialog([](DialogUi& u) {
        u.Type(kArrayFirstCount, "510");
        u.Type(kArrayFirstSpacing, "2");
        u.Type(kArraySecondCount, "0");
    }));
    // 510 copies and the leading 0 fill the row exactly; the last value is 510 x 2 = 1020.
    ASSERT_EQ(CAD_ArraySettings().first.size(), 511u);
    EXPECT_EQ(CAD_ArraySettings().first.back(), 1020.0);
}

struct ListCase {
    const char* name;
    const char* list;
    bool accepted;
    std::vector<double> first; // the first values read (all of them when short)
    // The number of values the row must hold after OK; not looked at for a refused list.
    size_t count;
};

class CAD_ArrayLists : public CAD_ArrayTest, public testing::WithParamInterface<ListCase> {};

// The list grammar reads at most 128 values, fewer than a row holds.
TEST_P(CAD_ArrayLists, IrregularListsAreReadOrRefused)
{
    Select({0, 0, 1, 0});
    // Switches the check marks without enabling the list field. OK reads the list all the same, so
    // it goes by the radio button and not by the enabled state.
    const bool ok = RectDialog([](DialogUi& u) {
        u.Radio(kArrayFirstIrregular, kArrayFirstRegular);
        u.Type(kArrayFirstList, GetParam().list);
    });
    ASSERT_EQ(ok, GetParam().accepted) << ui->LastBox();
    // A refusal must both show a message and put the focus on the list; the stored row is not
    // compared in that case.
    if (!ok) {
        EXPECT_FALSE(ui->boxes.empty()) << "a refused list says why";
        EXPECT_EQ(ui->focused, kArrayFirstList);
        return;
    }
    const std::vector<double>& got = CAD_ArraySettings().first;
    EXPECT_EQ(got.size(), GetParam().count);
    for (size_t i = 0; i < GetParam().first.size() && i < got.size(); ++i)
        EXPECT_DOUBLE_EQ(got[i], GetParam().first[i]) << i;
}

// The numbers 0 to 599 separated by single spaces, with none after the last.
std::string SixHundredValues()
{
    std::string s;
    for (int i = 0; i < 600; ++i)
        s += std::to_string(i) + (i + 1 < 600 ? " " : "");
    return s;
}
// Kept for the whole run because ListCase stores only a pointer; the text of a temporary string
// would be gone before the test reads it.
const std::string kSixHundred = SixHundredValues();

// Lists that are too long are cut at 128 values and accepted, whether written as a range or number
// by number. A step of zero, which would never reach its end, an empty list and a lone keyword are
// refused.
INSTANTIATE_TEST_SUITE_P(Cases, CAD_ArrayLists,
    testing::Values(ListCase{"Plain", "0 5 12", true, {0, 5, 12}, 3},
        ListCase{"Range", "0 to 10 by 5", true, {0, 5, 10}, 3},
        ListCase{"StepZero", "0 to 10 by 0", false, {}, 0},
        ListCase{"LongRange", "1 to 1e9 by 1", true, {1, 2, 3}, 128},
        ListCase{"SixHundred", kSixHundred.c_str(), true, {0, 1, 2}, 128},
        ListCase{"Empty", "", false, {}, 0},
        ListCase{"LoneTo", "to", false, {}, 0}),
    [](const testing::TestParamInfo<ListCase>& i) { return std::string(i.param.name); });

TEST_F(CAD_ArrayTest, MoreThanAHundredThousandCopiesAreRefusedNamingTheProduct)
{
    for (const Seg& s : {Seg{0, 0, 1, 0}, Seg{0, 1, 1, 1}, Seg{0, 2, 1, 2}})
        Select(s);
    EXPECT_FALSE(RectDialog([](DialogUi& u) {
        u.Type(kArrayFirstCount, "200");
        u.Type(kArraySecondCount, "200");
    }));
    // The product counts every offset pair, the one on the selection included: 201 x 201 x 3 =
    // 121203.
    EXPECT_EQ(ui->LastBox(), "An array of 201 by 201 offsets of 3 selected entities would make 121203 copies; at most "
                             "100000 copies are made at once.");
    // The same settings handed over directly build nothing either.
    KtArraySettings& s = CAD_ArraySettings();
    // Bypasses the dialog to show that the build makes the same check itself. It must leave
    // neither entities nor an undo step behind.
    s.first.assign(201, 1.0);
    s.second.assign(201, 1.0);
    dwg->UndoClear();
    EXPECT_EQ(CAD_ArrayRectangular(dwg.get()), 0);
    EXPECT_EQ(dwg->GetListMain()->GetCount(), 3u);
    EXPECT_EQ(dwg->UndoIsValid(), 0);
    // At the limit itself the array is made: 100 x 100 offsets of 10 entities.
    EXPECT_EQ(KtArrayCopyCount(s, 3), 121203.0);
    s.first.assign(100, 0.0);
    s.second.assign(100, 0.0);
    // 100 x 100 x 10 is exactly 100000 and passes; with 11 entities it is 110000 and does not.
    EXPECT_TRUE(KtArrayCheckCopyCount(s, 10));
    EXPECT_FALSE(KtArrayCheckCopyCount(s, 11));
}

// The application side on which Escape is held from the given check on.
class EscapeFrom : public KtAppRoadHost {
public:
    explicit EscapeFrom(int from) : m_from(from) {}
    // Counts the calls and answers yes from call number m_from on: with 4, the first three checks
    // say no and all later ones yes.
    bool IsEscapeDown() override { return ++m_calls >= m_from; }

private:
    int m_from;
    int m_calls = 0;
};

TEST_F(CAD_ArrayTest, CopiesMadeBeforeAConfirmedEscapeStayInTheUndoStep)
{
    Select({0, 0, 1, 0});
    Select({0, 1, 1, 1});
    dwg->UndoClear();
    KtArraySettings& s = CAD_ArraySettings();
    // Three offsets beside the selection with two entities each would make six copies. Checks 1
    // and 2 let the pair at 10 through, check 3 the first line at 20, and check 4 stops the walk
    // before the second, so three copies exist.
    s.first = {0, 10, 20, 30};
    s.second = {0};
    KtApp app;
    EscapeFrom escape(4); // the fourth entity of the walk: after the first offset's pair and one more
    app.SetRoad(nullptr, &escape);
    // The app and the escape host live on the stack, so the previous commands are put back before
    // the test ends. The call between is checked with EXPECT, not ASSERT, because an early return
    // would skip that.
    KtAppCommands* before = KtSetAppCommands(&app);
    // Confirms the question asked on Escape; the copies already made are kept and the call still
    // returns 1.
    ui->PfTestUi::answer = PfMessageAnswer::Yes;
    EXPECT_EQ(CAD_ArrayRectangular(dwg.get()), 1);
    KtSetAppCommands(before);
    app.SetRoad(nullptr, nullptr);
    ExpectLines({{0, 0, 1, 0}, {0, 1, 1, 1}, {10, 0, 11, 0}, {10, 1, 11, 1}, {20, 0, 21, 0}});
    ASSERT_EQ(dwg->Undo(), 1);
    ExpectLines({{0, 0, 1, 0}, {0, 1, 1, 1}});
}

// ---- The circular array --------------------------------------------------------------------

struct CircleCase {
    const char* name;
    bool upright;
    // The copies alone, in the order they are made; the test puts the selected line in front.
    std::vector<Seg> copies;
};

class CAD_ArrayCircle : public CAD_ArrayTest, public testing::WithParamInterface<CircleCase> {};

TEST_P(CAD_ArrayCircle, ThreeCopiesAtNinetyDegreesAboutATypedCentre)
{
    Select({10, 0, 12, 0});
    dwg->UndoClear();
    // A radial count of 0 leaves the single offset 0. Three angular copies at 90 give 0, 90, 180
    // and 270 degrees, which the settings hold in radians.
    ASSERT_TRUE(CircDialog([](DialogUi& u) {
        u.Radio(kArrayCentreTyped, kArrayCentrePicked);
        u.Type(kArrayCentreX, "0");
        u.Type(kArrayCentreY, "0");
        u.Type(kArrayFirstCount, "0");
        u.Type(kArraySecondCount, "3");
        u.Type(kArraySecondSpacing, "90");
        u.controls.at(kArrayKeepUpright).checked = GetParam().upright;
        // The list index starts at 0 and the base choices at 1, hence the difference of one.
        u.controls.at(kArrayBaseChoice).index = kArrayBaseLowerLeft - 1;
    }));
    const KtArraySettings& s = CAD_ArraySettings();
    EXPECT_EQ(s.centreMode, kArrayCentreTyped);
    ASSERT_EQ(s.second.size(), 4u);
    EXPECT_NEAR(s.second[1], kPi / 2, 1e-12);
    // The lower-left corner of the line's box is (10, 0).
    ASSERT_EQ(CAD_ArrayCircularFromBase(view.get()), 1);
    EXPECT_EQ(s.basePoint, KtGePoint3d(10, 0, 0));
    std::vector<Seg> want{{10, 0, 12, 0}};
    want.insert(want.end(), GetParam().copies.begin(), GetParam().copies.end());
    ExpectLines(want);
    ASSERT_EQ(dwg->Undo(), 1);
    ExpectLines({{10, 0, 12, 0}});
}

// Turned takes the whole line round the centre: at 90 degrees (10, 0)-(12, 0) becomes (0, 10)-(0,
// 12). Keep upright turns only the base point, (10, 0) to (0, 10), and shifts the line by that
// same move of (-10, 10), which gives (0, 10)-(2, 10).
INSTANTIATE_TEST_SUITE_P(Cases, CAD_ArrayCircle,
    testing::Values(CircleCase{"Turned", false, {{0, 10, 0, 12}, {-10, 0, -12, 0}, {0, -10, 0, -12}}},
        CircleCase{"KeepUpright", true, {{0, 10, 2, 10}, {-10, 0, -8, 0}, {0, -10, 2, -10}}}),
    [](const testing::TestParamInfo<CircleCase>& i) { return std::string(i.param.name); });

TEST_F(CAD_ArrayTest, RadialOffsetsMoveOutAlongTheLineThroughTheBasePoint)
{
    Select({10, 0, 12, 0});
    KtArraySettings& s = CAD_ArraySettings();
    s.centre = KtGePoint3d(0, 0, 0);
    // The radial direction comes from the centre and this point, not from the entity: the line
    // lies along x, yet its offset of 5 moves it in y.
    s.basePoint = KtGePoint3d(0, 10, 0); // straight up from the centre
    s.first = {0, 5};
    s.second = {0, kPi};
    ASSERT_EQ(CAD_ArrayCircular(dwg.get()), 1);
    // (0, 5) up by 5; (0, pi) turned half round; (5, pi) turned and 5 out
    // along the turned direction (down).
    ExpectLines({{10, 0, 12, 0}, {-10, 0, -12, 0}, {10, 5, 12, 5}, {-10, -5, -12, -5}});
}

TEST_F(CAD_ArrayTest, AlignHorizontallyPutsTheCentreLevelWithTheBasePoint)
{
    Select({10, 0, 12, 0});
    KtArraySettings& s = CAD_ArraySettings();
    s.centre = KtGePoint3d(0, -7, 0);
    s.basePoint = KtGePoint3d(10, 0, 0);
    // Lifts the centre from y = -7 to the base point's y = 0, so half a turn lands on (-10,
    // 0)-(-12, 0). About the centre as given it would land at y = -14.
    s.alignHorizontally = true;
    s.first = {0};
    s.second = {0, kPi};
    ASSERT_EQ(CAD_ArrayCircular(dwg.get()), 1);
    ExpectLines({{10, 0, 12, 0}, {-10, 0, -12, 0}});
}

TEST_F(CAD_ArrayTest, TheAngularListOpensAsTheWholeTurnInPlusMinusAngleSteps)
{
    Select({10, 0, 12, 0});
    Select({0, 0, 1, 1});
    // PlusMinusAngle of 45 degrees: 0 to 315 by 45, read back as eight angles.
    ASSERT_TRUE(CircDialog([](DialogUi& u) { u.Radio(kArraySecondIrregular, kArraySecondRegular); }));
    // The list stops at 315 because 360 would fall on the 0 again. It is written in degrees and
    // read back in radians.
    const std::vector<double>& angles = CAD_ArraySettings().second;
    ASSERT_EQ(angles.size(), 8u) << ui->controls[kArraySecondList].text;
    for (int k = 0; k < 8; ++k)
        EXPECT_NEAR(angles[size_t(k)], k * kPi / 4, 1e-9) << k;
}

TEST_F(CAD_ArrayTest, TheAngularRowRefusesNoCopiesWithItsMinimumOfOne)
{
    Select({10, 0, 12, 0});
    // Unlike the rows of the rectangular dialog and the radial row, which accept 0, this row needs
    // at least one copy.
    EXPECT_FALSE(CircDialog([](DialogUi& u) { u.Type(kArraySecondCount, "0"); }));
    EXPECT_EQ(ui->LastBox(), "Count must be greater or equal to 1.");
    EXPECT_EQ(ui->focused, kArraySecondCount);
}

TEST_F(CAD_ArrayTest, ATypedCentreThatIsNoNumberIsRefused)
{
    Select({10, 0, 12, 0});
    EXPECT_FALSE(CircDialog([](DialogUi& u) {
        u.Radio(kArrayCentreTyped, kArrayCentrePicked);
        // Some number parsers take this text for a floating-point value, so the refusal has to
        // cover it as well as plain letters.
        u.Type(kArrayCentreX, "nan");
    }));
    EXPECT_FALSE(ui->boxes.empty());
    EXPECT_EQ(ui->focused, kArrayCentreX);
    // The picked mode is what the settings held before the dialog. The typed mode was chosen in
    // the controls but must not be stored by a refused OK.
    EXPECT_EQ(CAD_ArraySettings().centreMode, kArrayCentrePicked) << "nothing is kept";
}

struct AngleCase {
    const char* name;
    double angle;
    int count;
    double spacing;
};

// Needs no drawing or dialog, as the defaults depend on the angle alone.
class CAD_ArrayAngles : public testing::TestWithParam<AngleCase> {};

TEST_P(CAD_ArrayAngles, TheAngularRowOpensFromPlusMinusAngle)
{
    // Starting values that no case expects, so a branch that leaves an output unset is noticed.
    int count = -5;
    double spacing = -5;
    KtArrayAngularDefaults(GetParam().angle, count, spacing);
    EXPECT_EQ(count, GetParam().count);
    EXPECT_NEAR(spacing, GetParam().spacing, 1e-12);
}

// The expected count is the number of whole steps in a turn less one: 360 / 50 is 7.2, so 6, and
// 360 / 45 is 8, so 7. At 0.01 it would be 627 and is held to the row's 510; at 200 degrees it
// would be 0 and is raised to 1. Angles that are zero, negative, not finite or below the tolerance
// fall back to one copy at 90 degrees.
INSTANTIATE_TEST_SUITE_P(Cases, CAD_ArrayAngles,
    testing::Values(AngleCase{"Fifty", 50 * kPi / 180, 6, 50 * kPi / 180},
        AngleCase{"FortyFive", kPi / 4, 7, kPi / 4}, AngleCase{"Zero", 0.0, 1, kPi / 2},
        AngleCase{"NaN", kNaN, 1, kPi / 2}, AngleCase{"Negative", -kPi / 4, 1, kPi / 2},
        AngleCase{"Infinite", std::numeric_limits<double>::infinity(), 1, kPi / 2},
        AngleCase{"BelowTheZeroTolerance", 1e-9, 1, kPi / 2}, AngleCase{"Small", 0.01, 510, 0.01}, AngleCase{"MoreThanAHalfTurn", 200 * kPi / 180, 1, 200 * kPi / 180}),
    [](const testing::TestParamInfo<AngleCase>& i) { return std::string(i.param.name); });

TEST_F(CAD_ArrayTest, TheCircularDialogOffersTheEntityBasepointForOneEntityOnly)
{
    Select({10, 0, 12, 0});
    KtGePoint3d about;
    // The reference point is taken from the entity itself, so that the test does not assume where
    // a line has it.
    ASSERT_NE(dwg->Entities()->GetAbout(sets->GetSet(0)->Entities().front(), &about), 0);
    KtArrayCircInit(kDialog, dwg.get());
    EXPECT_EQ(ui->controls[kArrayBaseChoice].entries,
        (std::vector<std::string>{"Lower Left Corner", "Center", "Select After OK", "Entity Basepoint"}));
    EXPECT_EQ(ui->controls[kArrayBaseChoice].index, 3);
    // Init already stores the base point, before OK is pressed.
    EXPECT_EQ(CAD_ArraySettings().basePoint, about);
    EXPECT_TRUE(ui->controls[kArrayCentrePicked].checked);
    EXPECT_FALSE(ui->controls[kArrayCentreX].enabled);
    EXPECT_EQ(ui->controls[kArrayFirstCount].text, "0");
    EXPECT_EQ(ui->controls[kArraySecondCount].text, "7") << "PlusMinusAngle opens at 45 degrees";
    // Two entities: the remembered entity choice falls back to Center.
    Select({0, 0, 1, 1});
    // Opening on the same controls again also shows that the list is cleared first; otherwise it
    // would hold 4 + 3 entries.
    KtArrayCircInit(kDialog, dwg.get());
    EXPECT_EQ(ui->controls[kArrayBaseChoice].entries.size(), 3u);
    EXPECT_EQ(CAD_ArraySettings().baseChoice, kArrayBaseCentre);
    EXPECT_EQ(ui->controls[kArrayBaseChoice].index, 1);
}

TEST_F(CAD_ArrayTest, ThePlusMinusAngleOfTheDrawingOpensTheAngularRow)
{
    Select({10, 0, 12, 0});
    Select({0, 0, 1, 1});
    // Neither value can serve as a step, so the row must open on the fallback of one copy at 90
    // degrees, and OK must accept it untouched.
    for (double angle : {0.0, kNaN}) {
        dwg->SetPlusMinusAngle(KtGeAngle(angle));
        KtArrayCircInit(kDialog, dwg.get());
        EXPECT_EQ(ui->controls[kArraySecondCount].text, "1");
        ASSERT_TRUE(KtArrayCircOk(kDialog, dwg.get()));
        ASSERT_EQ(CAD_ArraySettings().second.size(), 2u);
        // The looser tolerance allows for the angle having gone through the text of the spacing
        // field.
        EXPECT_NEAR(CAD_ArraySettings().second[1], kPi / 2, 1e-9);
    }
}

TEST_F(CAD_ArrayTest, ThePickedCentreAndBasePointBuildTheArray)
{
    Select({10, 0, 12, 0});
    KtArraySettings& s = CAD_ArraySettings();
    s.first = {0};
    s.second = {0, kPi / 2};
    KtCmd_CircleArrayOriginBaseGetXYZ both;
    both.SetDwg(dwg.get());
    CADGET request;
    // This command takes the base point first and the centre second. The one further down takes
    // the centre alone, as its first point.
    request.points[0] = KtGePoint3d(10, 0, 0);
    request.points[1] = KtGePoint3d(0, 0, 0);
    EXPECT_EQ(both.OnInputDone(&request), 1);
    EXPECT_EQ(s.basePoint, KtGePoint3d(10, 0, 0));
    EXPECT_EQ(s.centre, KtGePoint3d(0, 0, 0));
    ExpectLines({{10, 0, 12, 0}, {0, 10, 0, 12}});
    // The centre alone with the base point at the box's centre (11, 0).
    s.baseChoice = kArrayBaseCentre;
    // Without a 0 in the row no pair falls on the selection, so the one pair makes one copy and
    // the list grows from two to three. The copy made before is not selected, which keeps the
    // box's centre at (11, 0).
    s.second = {kPi};
    KtCmd_CircleArrayOriginGetXYZ origin;
    origin.SetView(view.get());
    request.points[0] = KtGePoint3d(11, 5, 0);
    EXPECT_EQ(origin.OnInputDone(&request), 1);
    EXPECT_EQ(s.basePoint, KtGePoint3d(11, 0, 0));
    // Half a turn about (11, 5): the line goes to y = 10, x from 12 to 10.
    const std::vector<Seg> got = Lines();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_TRUE(Near(got[2], {12, 10, 10, 10})) << got[2];
}

// ---- The commands ----------------------------------------------------------------------------

intptr_t NoProc(PfWindow*, KtDlgMsg, intptr_t, intptr_t) { return 0; }

// Runs the dialog's logic on the test's controls as the user confirms it.
class ConfirmingRunner : public KtDlgRunner {
public:
    // Does what an open dialog would: Init, the user's entries, OK. A refused OK is returned as a
    // cancel, since nobody is there to correct the field and try again. Any template other than
    // the rectangular one is treated as the circular one.
    int RunModal(KtDialog& request) override
    {
        templates.push_back(request.idTemplate);
        // The command passes its drawing to the dialog as an integer in userData.
        auto* drawing = reinterpret_cast<KtDwg*>(request.userData);
        if (request.idTemplate == kDlgRectangularArray) {
            KtArrayRectInit(kDialog, drawing);
            if (user)
                user();
            return KtArrayRectOk(kDialog, drawing) ? kDlgIdOk : kDlgIdCancel;
        }
        KtArrayCircInit(kDialog, drawing);
        if (user)
            user();
        return KtArrayCircOk(kDialog, drawing) ? kDlgIdOk : kDlgIdCancel;
    }
    std::vector<int> templates;
    // May be left empty, which confirms the dialog as it opened.
    std::function<void()> user;
};

TEST_F(CAD_ArrayTest, TheCommandsRunTheirDialogsThroughTheirPerformers)
{
    // Holds only if no earlier test leaves the commands installed, which is why this one removes
    // them at the end.
    EXPECT_EQ(KtFindCommandPerformer(168), nullptr) << "greyed until installed";
    KtInstallArrayCommands({&NoProc, &NoProc});
    ASSERT_NE(KtFindCommandPerformer(168), nullptr);
    ASSERT_NE(KtFindCommandPerformer(169), nullptr);
    EXPECT_TRUE(KtHasCommandAction(168));
    ConfirmingRunner runner;
    // The runner is a local object, so the previous one is put back before the test returns.
    KtDlgRunner* before = KtDlgSetRunner(&runner);
    Select({0, 0, 6, 0});
    runner.user = [this] {
        ui->Type(kArrayFirstCount, "2");
        ui->Type(kArrayFirstSpacing, "36");
        ui->Type(kArraySecondCount, "1");
        ui->Type(kArraySecondSpacing, "24");
    };
    // The performer is given no drawing, unlike CAD_ArrayCommand below, and has to find the
    // current one by itself.
    EXPECT_EQ(KtFindCommandPerformer(168)(168, 0, 0), 1);
    EXPECT_EQ(runner.templates, std::vector<int>{kDlgRectangularArray});
    // The selected line and five copies from the 3 x 2 offsets.
    EXPECT_EQ(dwg->GetListMain()->GetCount(), 6u);
    // A cancelled dialog builds nothing.
    runner.user = [this] { ui->Type(kArrayFirstCount, "511"); };
    // A count of 511 is refused, which the runner reports as a cancel.
    EXPECT_EQ(CAD_ArrayCommand(nullptr, dwg.get(), 168), 0);
    EXPECT_EQ(dwg->GetListMain()->GetCount(), 6u);
    // The circular one with a typed centre builds at once.
    runner.user = [this] {
        ui->Radio(kArrayCentreTyped, kArrayCentrePicked);
        ui->Type(kArraySecondCount, "1");
        ui->Type(kArraySecondSpacing, "180");
    };
    // The radial row opens with no copies and the angular row holds 0 and 180 degrees, so one copy
    // is added. The five earlier copies are not selected and do not take part; with a typed centre
    // there is no point left to pick.
    EXPECT_EQ(CAD_ArrayCommand(nullptr, dwg.get(), 169), 1);
    EXPECT_EQ(runner.templates.back(), kDlgCircularArray);
    EXPECT_EQ(dwg->GetListMain()->GetCount(), 7u);
    KtDlgSetRunner(before);
    KtRemoveArrayCommands();
    EXPECT_EQ(KtFindCommandPerformer(168), nullptr);
    EXPECT_EQ(KtFindCommandPerformer(169), nullptr);
}

} // namespace
