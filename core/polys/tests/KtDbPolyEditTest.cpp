// What a polyline offers the editing machinery: one width for every
// segment, its match groups, its double-click command, context-menu and
// edit-bar entries, its inquiry rows and its edit dialog, all checked
// against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbEntity.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtPolyEditHooks.h"
#include "core/polys/KtPolyServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/KtCmdFlags.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"

namespace {

// The default z of 0 keeps points in the world plane; the dialog test passes a z of its own to get
// a poly that is not planar.
KtGePoint3d P(double x, double y, double z = 0) { return KtGePoint3d(x, y, z); }

// Widths come first and the bulge last, so W(1, 2, 0.5) tapers from 1 to 2 along an arc. The
// record's other fields keep the defaults of KtGeVertex.
KtGeVertex W(double start, double end, double bulge = 0)
{
    KtGeVertex v;
    v.startWidth = start;
    v.endWidth = end;
    v.bulge = bulge;
    return v;
}

// Builds a KtGePoly record on the stack and hands it to SetPOLY. The record only points into the
// two by-value vectors, which end with this call. A failed ASSERT returns from this helper alone:
// the calling test goes on with the poly as SetPOLY left it.
void Set(KtDbPoly& poly, std::vector<KtGePoint3d> points, std::uint32_t flags, std::vector<KtGeVertex> vertices = {},
         double width = 0)
{
    KtGePoly p;
    // The flag and the m_vertices pointer must agree: either both announce records or the flag is
    // clear and the pointer null.
    p.m_flags = flags | (vertices.empty() ? 0u : KtGePoly::kHasVertexData);
    // The one count covers points and records alike, so a caller gives either no records or
    // exactly one for each point.
    p.m_count = static_cast<std::uint32_t>(points.size());
    p.m_points = points.data();
    p.m_vertices = vertices.empty() ? nullptr : vertices.data();
    p.m_width = width;
    ASSERT_EQ(poly.SetPOLY(p), KT_STATUS_OK);
}

// Anticlockwise, with the first corner not repeated at the end: left open it has three sides and
// length 30, closed it gains the side from (0, 10) back to (0, 0) and has length 40.
std::vector<KtGePoint3d> Square() { return {P(0, 0), P(10, 0), P(10, 10), P(0, 10)}; }

// ---- One width for every segment -------------------------------------------------

TEST(KtDbPolyEdit, ConstantWidthByTheRecords)
{
    // The expected width is compared only where constant is true; in the other rows it is a
    // filler.
    struct Case {
        const char* name;
        std::uint32_t flags;
        std::vector<KtGeVertex> vertices;
        double overall;
        bool constant;
        double width;
    };
    // Without records only a curve answers by its overall width, and only when that width is not
    // 0. With records the first one sets the value, and the others up to the last but one must
    // repeat it without a taper: W(1, 1) three times gives 1 whatever the fourth record holds.
    const Case cases[] = {
        {"no records", 0, {}, 0.5, false, 0},
        {"no records, closed", KtDbPoly::kClosed, {}, 0.5, false, 0},
        {"a curve by its overall width", KtDbPoly::kSpline, {}, 0.5, true, 0.5},
        {"a curve without width", KtDbPoly::kSpline, {}, 0.0, false, 0.0},
        {"all records alike", 0, {W(1, 1), W(1, 1), W(1, 1), W(1, 1)}, 0, true, 1},
        {"the first record tapers", 0, {W(1, 2), W(2, 2), W(2, 2), W(2, 2)}, 0, false, 0},
        {"a middle record differs", 0, {W(1, 1), W(2, 2), W(1, 1), W(1, 1)}, 0, false, 0},
        {"a middle record tapers", 0, {W(1, 1), W(1, 1), W(1, 2), W(1, 1)}, 0, false, 0},
        // The last record starts no segment of an open poly and is the
        // closing one of a closed poly: neither counts.
        {"the last record differs", 0, {W(1, 1), W(1, 1), W(1, 1), W(3, 4)}, 0, true, 1},
        {"the last record differs, closed", KtDbPoly::kClosed, {W(2, 2), W(2, 2), W(2, 2), W(5, 5)}, 0, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtDbPoly poly;
        Set(poly, Square(), c.flags, c.vertices, c.overall);
        // A width that no case expects, so an output left unwritten by a call that returns true
        // shows up as -7.
        double width = -7;
        EXPECT_EQ(poly.IsConstantWC(&width), c.constant);
        if (c.constant) {
            EXPECT_EQ(width, c.width);
        }
        // The output is optional, and leaving it out must not change the answer.
        EXPECT_EQ(poly.IsConstantWC(), c.constant) << "without an output";
    }
}

TEST(KtDbPolyEdit, MatchGroupsFollowTheWidthAndTheFill)
{
    // Layer, colour, style and flags always; the poly width (8) with one
    // width, the pen width (4) otherwise; the fill (0x20) when closed.
    struct Case {
        std::uint32_t flags;
        std::vector<KtGeVertex> vertices;
        std::uint32_t mpf;
    };
    // The groups that are always there add up to 147. One width gives 147 + 8 = 155, a taper or
    // missing records give 147 + 4 = 151, and closing adds 0x20 to either. The widths of 1 to 2 in
    // the third case already make the first record taper.
    const Case cases[] = {
        {0, {W(1, 1), W(1, 1), W(1, 1), W(1, 1)}, 155},
        {KtDbPoly::kClosed, {W(1, 1), W(1, 1), W(1, 1), W(1, 1)}, 155 | 0x20},
        {0, {W(1, 2), W(1, 1), W(1, 1), W(1, 1)}, 151},
        {KtDbPoly::kClosed, {}, 151 | 0x20},
    };
    for (const Case& c : cases) {
        KtDbPoly poly;
        Set(poly, Square(), c.flags, c.vertices);
        EXPECT_EQ(poly.MPF(), c.mpf) << "flags 0x" << std::hex << c.flags;
    }
}

TEST(KtDbPolyEdit, DoubleClickStartsGripEditing)
{
    KtDbPoly poly;
    Set(poly, Square(), KtDbPoly::kClosed);
    // The same 157 heads each menu in EditMenuByKind and appears negated, as a command, in each
    // bar of EditBarByKind.
    EXPECT_EQ(poly.DoubleClick(), 157);
}

// ---- Context menu and edit bar ---------------------------------------------------------

// The curve services of the library, keeping the menu items appended.
class MenuRecorder : public KtPolyServices {
public:
    // Only the id is kept, in the order of the calls, so the comparison with the expected list
    // checks the order as well.
    void AppendMenu(KtCmd*, int id, unsigned) override { ids.push_back(id); }
    std::vector<int> ids;
};

// Puts the recorder and the test's application flags in place of the global services for one test.
// Both setters return what was installed before, which TearDown needs to put it back.
class KtDbPolyMenuTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_before = KtSetCurveServices(&m_menu);
        m_previousApp = KtSetAppCommands(&m_app);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp and before the base class tears down. The recorder
        // and the flags are members of the fixture, so the globals must stop pointing at them
        // before it is destroyed.
        KtSetAppCommands(m_previousApp);
        KtSetCurveServices(m_before);
        KtUtilTest::TearDown();
    }
    MenuRecorder m_menu;
    KtCurveServices* m_before = nullptr;
    KtTestAppFlags m_app;
    KtAppCommands* m_previousApp = nullptr;
};

TEST_F(KtDbPolyMenuTest, EditMenuByKind)
{
    struct Case {
        const char* name;
        std::uint32_t flags;
        std::uint32_t appFlags2;
        std::vector<int> ids;
    };
    // 157 is in every menu. 207 needs a poly that is not a curve, and 199 also needs it to be open
    // and the planner flag to be clear, so an open poly loses 199 in the planner but keeps 207.
    const Case cases[] = {
        {"open", 0, 0, {157, 207, 199}},
        {"closed", KtDbPoly::kClosed, 0, {157, 207}},
        {"open curve", KtDbPoly::kSpline, 0, {157}},
        {"open, in the planner", 0, kAppFlags2Planner, {157, 207}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One recorder serves all cases; without this the ids of the case before would lead the
        // list. The application flags are set afresh for each case for the same reason.
        m_menu.ids.clear();
        m_app.flags2 = c.appFlags2;
        KtDbPoly poly;
        Set(poly, Square(), c.flags);
        poly.AppendContextMenu_Edit(0, nullptr);
        EXPECT_EQ(m_menu.ids, c.ids);
    }
}

// A bar that keeps what is appended at its end (the base entity's entries
// go to the front).
class BarRecorder : public KtControlBarFace {
public:
    // Reports success even for an entry at the front, which is dropped, so the caller sees a bar
    // that takes everything.
    bool AddControl(int id, unsigned style, bool atFront) override
    {
        if (!atFront)
            added.emplace_back(id, style);
        return true;
    }
    bool AddCommand(int id, unsigned style, bool atFront) override
    {
        // The negated id keeps commands and controls apart in one ordered list: command 157 with
        // style 0x80 is recorded as {-157, 0x80}.
        if (!atFront)
            added.emplace_back(-id, style);
        return true;
    }
    // Controls by id, commands by negated id, each with its style.
    std::vector<std::pair<int, unsigned>> added;
};

// The answer of the isPlannerPoly hook. The hook's lambda captures nothing, so each case passes
// its value through this global before it asks for the controls.
bool g_planner = false;

TEST(KtDbPolyEdit, EditBarByKind)
{
    using Row = std::pair<int, unsigned>;
    struct Case {
        const char* name;
        std::uint32_t flags;
        bool planner;
        std::vector<Row> added;
    };
    // The planner takes away 2385 and nothing else. A curve gets the further command 279 behind
    // 157. A regular polygon has no 2385 either, but gets five controls of its own between 2386
    // and the command.
    const Case cases[] = {
        {"open", 0, false, {{2385, 0}, {2386, 0}, {-157, 0x80}}},
        {"open planner poly", 0, true, {{2386, 0}, {-157, 0x80}}},
        {"closed", KtDbPoly::kClosed, false, {{2385, 0}, {2386, 0}, {-157, 0x80}}},
        {"curve", KtDbPoly::kSpline, false, {{2385, 0}, {2386, 0}, {-157, 0x80}, {-279, 0}}},
        {"regular polygon", KtDbPoly::kClosed | KtDbPoly::kInscribed, false,
         {{2386, 0}, {2388, 0x80}, {2392, 0}, {2390, 0x80}, {2391, 0}, {2387, 0}, {-157, 0x80}}},
    };
    KtPolyEditHooks& hooks = KtGetPolyEditHooks();
    // KtGetPolyEditHooks returns a reference to the shared hooks, so a full copy is taken here and
    // assigned back after the loop; otherwise later tests would still ask g_planner.
    const KtPolyEditHooks before = hooks;
    hooks.isPlannerPoly = [](const KtDbEntity*) { return g_planner; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_planner = c.planner;
        KtDbPoly poly;
        Set(poly, Square(), c.flags);
        BarRecorder bar;
        poly.AddControls(&bar, 0);
        EXPECT_EQ(bar.added, c.added);
    }
    hooks = before;
}

// ---- Inquiry ---------------------------------------------------------------------------

class InquiryRecorder : public KtDlg_InquireProperties {
public:
    // Add returns nothing, so the comma operator runs it first and then yields row + 1. Each row
    // method hands back the next free row in this way, which lets the caller thread the number
    // through its calls.
    int AddPointRow(int label, const KtGePoint3d&, std::uint32_t, int row) override { return Add(label, ""), row + 1; }
    // A number is stored three ways: value and type in two lists of equal length, and an entry
    // with empty text in rows, so that rows still shows every line in its order.
    int AddNumberRow(int label, double value, std::uint32_t type, int row) override
    {
        numbers.emplace_back(label, value);
        types.push_back(type);
        return Add(label, ""), row + 1;
    }
    int AddIntegerRow(int label, std::int32_t value, int row) override
    {
        return Add(label, std::to_string(value)), row + 1;
    }
    int AddLabelRow(int label, const std::string& text, int row) override { return Add(label, text), row + 1; }
    // A blank line is kept as label 0 with no text, which is how the landscape test recognises it.
    int AddBlankRow(int row) override { return Add(0, ""), row + 1; }
    // Notes where the property rows would start and which were asked for, but adds nothing to
    // rows; rows.size() therefore counts only the poly's own lines.
    int AddPropertyRows(KtDbEntity*, int row, std::uint32_t selection) override
    {
        propertyRow = row;
        propertyMask = selection;
        return row + 1;
    }
    void Add(int label, const std::string& text) { rows.emplace_back(label, text); }

    std::vector<std::pair<int, std::string>> rows;
    std::vector<std::pair<int, double>> numbers;
    std::vector<std::uint32_t> types;
    int propertyRow = -1;
    std::uint32_t propertyMask = 0;
};

TEST(KtDbPolyEdit, InquiryOfAClosedPoly)
{
    // The square 10 by 10: area 100, perimeter 40.
    KtDbPoly poly;
    Set(poly, Square(), KtDbPoly::kClosed);
    InquiryRecorder d;
    poly.Inquire(&d);
    // The vertex count, the area and the perimeter, in that order.
    ASSERT_EQ(d.rows.size(), 3u);
    EXPECT_EQ(d.rows[0], std::make_pair(8920, std::string("4")));
    ASSERT_EQ(d.numbers.size(), 2u);
    EXPECT_EQ(d.numbers[0].first, 8863);
    EXPECT_NEAR(d.numbers[0].second, 100.0, 1e-9);
    EXPECT_EQ(d.types[0], 0x00040103u) << "an area";
    EXPECT_EQ(d.numbers[1].first, 8925);
    EXPECT_NEAR(d.numbers[1].second, 40.0, 1e-9);
    EXPECT_EQ(d.types[1], 0x04020103u) << "a length";
    // Three lines at rows 0, 1 and 2 leave row 3 as the next free one.
    EXPECT_EQ(d.propertyRow, 3);
    EXPECT_EQ(d.propertyMask, 0xFFu);
}

TEST(KtDbPolyEdit, InquiryOfAnOpenPolyAndAnArc)
{
    // Three sides of the square: length 30; clockwise or not, a closed
    // half circle of radius 5 on its chord of 10 has area 25 pi / 2.
    KtDbPoly open;
    Set(open, Square(), 0);
    InquiryRecorder d;
    open.Inquire(&d);
    // An open poly has no area row, and its length carries another label, 8905, than the perimeter
    // 8925 of a closed one.
    ASSERT_EQ(d.numbers.size(), 1u);
    EXPECT_EQ(d.numbers[0].first, 8905);
    EXPECT_NEAR(d.numbers[0].second, 30.0, 1e-9);
    // 0xFF without 0x20, the bit that the match groups above have only for closed polys.
    EXPECT_EQ(d.propertyMask, 0xDFu);

    KtDbPoly half;
    // A bulge is the tangent of a quarter of the arc's angle, so -1 is 180 degrees and its sign is
    // the turning direction. The second record has bulge 0, which makes the closing side the
    // straight chord. That gives an area of about 39.27, positive despite the negative bulge, and
    // a perimeter of 15.71 + 10 = 25.71.
    Set(half, {P(0, 0), P(10, 0)}, KtDbPoly::kClosed, {W(0, 0, -1), W(0, 0)});
    InquiryRecorder h;
    half.Inquire(&h);
    ASSERT_EQ(h.numbers.size(), 2u);
    EXPECT_NEAR(h.numbers[0].second, 25 * M_PI / 2, 1e-6);
    EXPECT_NEAR(h.numbers[1].second, 5 * M_PI + 10, 1e-6);
}

TEST(KtDbPolyEdit, InquiryNamesTheCurveKind)
{
    struct Case {
        std::uint32_t flags;
        const char* type;
    };
    // Spline or fitted and open or closed are combined into one text, shown in a row of its own
    // before the vertex count.
    const Case cases[] = {
        {KtDbPoly::kSpline | KtDbPoly::kClosed, "Closed Spline"},
        {KtDbPoly::kFitted | KtDbPoly::kClosed, "Closed Fitted"},
        {KtDbPoly::kSpline, "Open Spline"},
        {KtDbPoly::kFitted, "Open Fitted"},
    };
    for (const Case& c : cases) {
        KtDbPoly poly;
        Set(poly, Square(), c.flags);
        InquiryRecorder d;
        poly.Inquire(&d);
        ASSERT_GE(d.rows.size(), 2u);
        EXPECT_EQ(d.rows[0], std::make_pair(8948, std::string(c.type)));
        EXPECT_EQ(d.rows[1], std::make_pair(8920, std::string("4")));
    }
}

// The curve services of a landscape program.
class LandscapeServices : public KtPolyServices {
public:
    bool InLandscape() override { return true; }
};

TEST(KtDbPolyEdit, ALandscapeProgramsRowsComeFirst)
{
    KtPolyEditHooks& hooks = KtGetPolyEditHooks();
    const KtPolyEditHooks before = hooks;
    // Two lines are added and the row is passed on through both calls, so the poly's own rows must
    // go on from the number returned here.
    hooks.inquireRows = [](KtDbEntity*, KtDlg_InquireProperties* d, int row) {
        row = d->AddLabelRow(10363, "Paver", row);
        return d->AddBlankRow(row);
    };
    KtDbPoly poly;
    Set(poly, Square(), KtDbPoly::kClosed);
    InquiryRecorder plain;
    // The hook is already installed, but the services in use do not report a landscape program:
    // the hook alone must add nothing.
    poly.Inquire(&plain);
    ASSERT_FALSE(plain.rows.empty());
    EXPECT_EQ(plain.rows[0].first, 8920) << "not in a landscape program";

    LandscapeServices landscape;
    KtCurveServices* was = KtSetCurveServices(&landscape);
    InquiryRecorder d;
    poly.Inquire(&d);
    // The services and the hooks are put back before the assertion that follows, since a failing
    // ASSERT returns at once and would leave a global pointing at the local landscape object.
    KtSetCurveServices(was);
    hooks = before;
    ASSERT_GE(d.rows.size(), 3u);
    EXPECT_EQ(d.rows[0], std::make_pair(10363, std::string("Paver")));
    EXPECT_EQ(d.rows[1].first, 0) << "a blank row";
    EXPECT_EQ(d.rows[2], std::make_pair(8920, std::string("4")));
    // Two rows from the hook, then the count, the area and the perimeter: rows 0 to 4 are taken.
    EXPECT_EQ(d.propertyRow, 5);
}

// ---- The edit dialog -----------------------------------------------------------------

class KtDbPolyDialogTest : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    // Starts a new selection: the next poly to call EditDlgSetData loads its values, those after
    // it are compared with them. The rows stay in use after this local poly is gone and are filled
    // by others, so the table belongs to the class and not to one poly.
    void Clear()
    {
        KtDbPoly any;
        any.EditDlgDataClear();
        rows = any.EditDlgDataPtr();
    }
    // In these tests 0x1 marks a loaded item, 0x2 one whose values differ, and 0x4 one the user
    // has changed.
    std::uint32_t State(int item) const { return rows[item].state; }
    // For items 1 to 3 only, the start width, the end width and the bulge. Item 0 holds a 32-bit
    // integer and must be read with Type().
    double Value(int item) const { return *static_cast<const double*>(rows[item].value); }
    std::int32_t Type() const { return *static_cast<const std::int32_t*>(rows[0].value); }
    // Does what typing into the dialog does: stores the value and sets 0x4, without which
    // EditDlgApply would pass the item over. The other state bits are kept.
    void Change(int item, double value)
    {
        *static_cast<double*>(rows[item].value) = value;
        rows[item].state |= 0x4;
    }
    EDITDLGDATA* rows = nullptr;
};

TEST_F(KtDbPolyDialogTest, ItemsOfTheDialog)
{
    KtDbPoly poly;
    ASSERT_EQ(poly.EditDlgDataCount(), 4);
    const int controls[] = {3484, 3488, 3489, 3490};
    const std::int32_t formats[] = {0xC0101, 0x4020103, 0x4020103, 0x10103};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].controlId, controls[i]);
        EXPECT_EQ(rows[i].numberType, formats[i]);
    }
    EXPECT_EQ(rows[0].kind, 4);
    EXPECT_EQ(rows[0].reserved, 29) << "the poly-type table";

    Set(poly, Square(), KtDbPoly::kClosed);
    EXPECT_EQ(poly.EditDlgID(), 2187);
    KtDbPoly bent;
    // Three corners lie at z 0 and the fourth at z 5, so no plane holds them all and the poly gets
    // the other dialog.
    Set(bent, {P(0, 0), P(10, 0), P(10, 10), P(0, 10, 5)}, KtDbPoly::kClosed);
    EXPECT_EQ(bent.EditDlgID(), 2188) << "not planar";
}

TEST_F(KtDbPolyDialogTest, FirstPolyLoadsItsRecords)
{
    // The middle records differ in start width only: the end width and the
    // bulge are shared.
    KtDbPoly poly;
    // Of an open poly's four records the first three count. Their start widths 1, 3, 1 differ,
    // while the end width 2 and the bulge 0.5 agree. The 9s of the last record would make every
    // item differ if it were compared.
    Set(poly, Square(), 0, {W(1, 2, 0.5), W(3, 2, 0.5), W(1, 2, 0.5), W(9, 9, 9)});
    poly.EditDlgSetData();
    EXPECT_EQ(Type(), poly.PolyType());
    // Differing values still show the first one met, here 1.
    EXPECT_EQ(Value(1), 1);
    EXPECT_EQ(Value(2), 2);
    EXPECT_EQ(Value(3), 0.5);
    EXPECT_EQ(State(0) & 0x3, 0x1u);
    EXPECT_EQ(State(1) & 0x3, 0x3u) << "the start widths differ";
    EXPECT_EQ(State(2) & 0x3, 0x1u) << "the last record does not count";
    EXPECT_EQ(State(3) & 0x3, 0x1u);
}

TEST_F(KtDbPolyDialogTest, CurveAndLaterPolys)
{
    KtDbPoly curve;
    Set(curve, Square(), KtDbPoly::kSpline, {}, 0.25);
    curve.EditDlgSetData();
    EXPECT_EQ(Value(1), 0.25);
    EXPECT_EQ(Value(2), 0.25);
    EXPECT_EQ(Value(3), 0.0);
    EXPECT_EQ(State(2) & 0x80, 0x80u) << "a curve's end width";

    // A closed poly of other widths and type: the type and start width
    // differ; its closing record is not compared.
    KtDbPoly later;
    // The rows still hold the curve's start width 0.25, which the first record matches and the
    // second, 0.5, does not. The end width of a curve does not count as loaded: otherwise 0.25
    // against 0.5 would set 0x2 here. The bulges are all 0, as the curve's was.
    Set(later, Square(), KtDbPoly::kClosed, {W(0.25, 0.5), W(0.5, 0.5), W(0.5, 0.5), W(7, 7)});
    later.EditDlgSetData();
    EXPECT_EQ(State(0) & 0x2, 0x2u);
    EXPECT_EQ(State(1) & 0x2, 0x2u);
    EXPECT_EQ(Value(2), 0.5) << "the end width loads the first value it meets";
    EXPECT_EQ(State(2) & 0x2, 0x0u);
    EXPECT_EQ(State(3) & 0x2, 0x0u);

    // Polys without records are compared by their overall width, which stands for start and end
    // alike. 0.75 twice agrees, while 1.5 marks both items as differing.
    Clear();
    KtDbPoly plain;
    Set(plain, Square(), 0, {}, 0.75);
    plain.EditDlgSetData();
    EXPECT_EQ(Value(1), 0.75);
    EXPECT_EQ(Value(2), 0.75);
    KtDbPoly other;
    Set(other, Square(), 0, {}, 0.75);
    other.EditDlgSetData();
    EXPECT_EQ(State(1) & 0x2, 0x0u);
    EXPECT_EQ(State(2) & 0x2, 0x0u);
    KtDbPoly wider;
    Set(wider, Square(), 0, {}, 1.5);
    wider.EditDlgSetData();
    EXPECT_EQ(State(1) & 0x2, 0x2u);
    EXPECT_EQ(State(2) & 0x2, 0x2u);
}

TEST_F(KtDbPolyDialogTest, ApplyChangesOnlyTheChangedItems)
{
    KtDbPoly poly;
    Set(poly, Square(), 0, {W(1, 2, 0.5), W(3, 4), W(5, 6), W(7, 8)}, 0.1);
    poly.EditDlgSetData();
    // Only the start width is marked as changed. It goes into all four records, the last one
    // included, although loading ignores that record.
    Change(1, 2.5);
    poly.EditDlgApply();
    ASSERT_TRUE(poly.HasVertexData());
    const double ends[] = {2, 4, 6, 8};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(poly.Vertices()[i].startWidth, 2.5) << i;
        EXPECT_EQ(poly.Vertices()[i].endWidth, ends[i]) << i;
    }
    EXPECT_EQ(poly.Vertices()[0].bulge, 0.5) << "the bulge was not changed";
    EXPECT_EQ(poly.Width(), 0.1) << "the overall width stays";

    // Without records every record starts from the overall width.
    Clear();
    KtDbPoly plain;
    Set(plain, Square(), KtDbPoly::kClosed, {}, 0.75);
    plain.EditDlgSetData();
    // The start width is left alone here, so the records that EditDlgApply has to create take it
    // from the overall 0.75, and only the end width and the bulge from the dialog.
    Change(2, 2);
    Change(3, 0.25);
    plain.EditDlgApply();
    ASSERT_TRUE(plain.HasVertexData());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(plain.Vertices()[i].startWidth, 0.75) << i;
        EXPECT_EQ(plain.Vertices()[i].endWidth, 2) << i;
        EXPECT_EQ(plain.Vertices()[i].bulge, 0.25) << i;
    }
}

TEST_F(KtDbPolyDialogTest, ABulgeBeyondTheLimitOrNoNumberIsRefused)
{
    KtIni::SetNumber(kMaxBulge, 0, 100.0);
    KtDbPoly poly;
    Set(poly, Square(), 0, {W(1, 1, 0.5), W(1, 1, 0.5), W(1, 1, 0.5), W(1, 1)});
    poly.EditDlgSetData();
    // The last record's bulge 0 is not compared, so the item counts as one value and the limit
    // applies to it.
    ASSERT_EQ(State(3) & 0x2, 0u) << "one bulge";
    struct Case {
        double bulge;
        int valid;
    };
    // The limit itself is allowed with either sign. A NaN is neither above nor below 100, so a
    // plain comparison with the limit would not catch it.
    const Case cases[] = {{100, 1}, {-100, 1}, {100.5, 0}, {-1e300, 0}, {std::nan(""), 0}, {INFINITY, 0}};
    for (const Case& c : cases) {
        *static_cast<double*>(rows[3].value) = c.bulge;
        EXPECT_EQ(poly.EditDlgDataValidate(nullptr, &rows[3]), c.valid) << c.bulge;
    }
    // Nothing that is no number reaches the poly, even unvalidated.
    Change(3, std::nan(""));
    Change(1, INFINITY);
    // Both items carry the changed mark, and yet the poly must keep 0.5 and 1: applying does not
    // rely on a validation before it.
    poly.EditDlgApply();
    EXPECT_EQ(poly.Vertices()[0].bulge, 0.5);
    EXPECT_EQ(poly.Vertices()[0].startWidth, 1);

    // Polys of different bulges with nothing typed keep theirs, whatever
    // the first one holds.
    Clear();
    KtDbPoly wild;
    Set(wild, Square(), 0, {W(1, 1, 500), W(1, 1, 0), W(1, 1, 0), W(1, 1)});
    wild.EditDlgSetData();
    // The bulges 500, 0 and 0 differ, so the item is accepted although it shows 500, far above the
    // limit of 100. The call goes through another poly than the one loaded, as the answer depends
    // on the row.
    EXPECT_EQ(poly.EditDlgDataValidate(nullptr, &rows[3]), 1);
}

// Filled by the setPolyType hook, whose lambda captures nothing. The entity pointers are only
// compared.
std::vector<std::pair<int, KtDbEntity*>> g_typeChanges;

TEST_F(KtDbPolyDialogTest, ApplyHandsTheTypeToTheTypeChange)
{
    KtPolyEditHooks& hooks = KtGetPolyEditHooks();
    const KtPolyEditHooks before = hooks;
    g_typeChanges.clear();
    hooks.setPolyType = [](KtView*, int type, KtDbEntity* entity) {
        g_typeChanges.emplace_back(type, entity);
        return true;
    };
    KtDbPoly poly;
    Set(poly, Square(), 0);
    poly.EditDlgSetData();
    *static_cast<std::int32_t*>(rows[0].value) = 2;
    // Set by hand because Change() writes a double, while the value of row 0 is a 32-bit integer.
    rows[0].state |= 0x4;
    poly.EditDlgApply();
    ASSERT_EQ(g_typeChanges.size(), 1u);
    EXPECT_EQ(g_typeChanges[0].first, 2);
    EXPECT_EQ(g_typeChanges[0].second, &poly);
    EXPECT_FALSE(poly.HasVertexData()) << "no width or bulge was changed";
    hooks = before;

    // Without the drawing commands nothing takes the type.
    hooks.setPolyType = nullptr;
    // Called directly and not through the dialog: with no hook installed the change is reported as
    // failed.
    EXPECT_FALSE(CAD_EntSetPolyType(nullptr, 2, &poly, 0));
    hooks = before;
}

// ---- Hatch line pieces ----------------------------------------------------------------

TEST(KtDbPolyEdit, HatchPiecesAgainstAWindowAndAFence)
{
    // The test objects below keep just the address of the window or the fence, so both must
    // outlive them.
    const KtGeBox2d window(0, 0, 10, 10);
    KtDbPoly::_HatchLineTest box;
    box.kind = KtDbPoly::_HatchLineTest::kWindow;
    box.window = &window;
    EXPECT_TRUE(box.TestSegment(P(-5, 5), P(5, 5))) << "into the window";
    // Neither end lies in the window, so looking at the end points alone would miss this piece.
    EXPECT_TRUE(box.TestSegment(P(-5, 5), P(15, 5))) << "across it";
    EXPECT_FALSE(box.TestSegment(P(-5, 12), P(15, 12))) << "above it";
    EXPECT_TRUE(box.TestSegment(P(3, 3), P(3, 3))) << "a point piece inside";
    EXPECT_FALSE(box.TestSegment(P(13, 3), P(13, 3))) << "a point piece outside";

    std::vector<KtGePoint3d> legs{P(0, 0), P(10, 0), P(10, 10)};
    // Flags are left at their default, which makes the fence two open legs and not a triangle.
    KtGePoly fence;
    fence.m_count = 3;
    fence.m_points = legs.data();
    KtDbPoly::_HatchLineTest line;
    line.kind = KtDbPoly::_HatchLineTest::kFence;
    line.fence = &fence;
    EXPECT_TRUE(line.TestSegment(P(5, -1), P(5, 1))) << "across the first leg";
    EXPECT_TRUE(line.TestSegment(P(9, 5), P(11, 5))) << "across the second leg";
    // This piece lies exactly on the line from (10, 10) back to (0, 0): it would count as a hit if
    // the fence were closed.
    EXPECT_FALSE(line.TestSegment(P(1, 1), P(8, 8))) << "inside the bend, touching nothing";
    EXPECT_TRUE(line.TestPoint(P(10, 4))) << "on a leg";
    EXPECT_FALSE(line.TestPoint(P(4, 4)));

    // With no kind set nothing is hit, and neither the window nor the fence needs to be there.
    KtDbPoly::_HatchLineTest none;
    EXPECT_FALSE(none.TestSegment(P(0, 0), P(1, 1))) << "no target";
}

} // namespace
