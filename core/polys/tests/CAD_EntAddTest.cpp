// The creation layer: the status table, the records each Add call refuses
// (nothing added, nothing recorded), the property rules, Get answering what
// Set stored, the poly's own Set rules, and the add context: groups and
// symbol definitions opened, nested and closed, with entities landing in
// the list that was the target, checked by walking the lists.
#include "core/polys/CAD_EntAdd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbDimDia.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbFields.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtProperty.h"
#include "core/polys/CAD_GeoDim.h"
#include "core/polys/KtDbPoly.h"
#include "core/util/CAD_Str.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/records/KtGeDimension.h"
#include "geometry/records/KtGeInsert.h"
#include "tests/support/entities/KtFakeDrawing.h"

namespace {

// The test drawing with a symbol table (rows own their definitions, names
// found without regard to letter case) and an add context with its stack.
class AddDrawing : public KtFakeDrawing, public KtAddDrawing {
public:
    // The name is a copy taken when the row is made, and the definition is owned through a
    // pointer, so the vector may grow without moving any definition that others point to.
    struct Row {
        std::string name;
        std::unique_ptr<KtDbEntity> symbol;
    };

    // Until a group or symbol is opened, new entities go to the main list, and that is the state
    // the outermost End call must return to.
    AddDrawing() { context.list = &main; }
    // Members are destroyed before the base class, so the rows would go before the base's main
    // list with its inserts. The lists are therefore emptied here, while every definition still
    // exists.
    ~AddDrawing() override
    {
        // Inserts give up their uses before the definitions go.
        main.Clear();
        // Definitions can hold inserts of one another. All lists are emptied before the first row
        // is destroyed, so no insert is left pointing at a definition that went earlier.
        for (Row& r : rows)
            if (auto* s = dynamic_cast<KtDbSymbol*>(r.symbol.get())) {
                s->GetEntList(kSymList2D)->Clear();
                s->GetEntList(kSymList3D)->Clear();
            }
    }

    // ---- The symbol table ------------------------------------------------------------
    KtDbEntity* FindSymbolDefinition(const std::string& name) override
    {
        // The first match wins. With two rows of one name this is the older definition, which is
        // why replacing works with pointers and not with names.
        for (Row& r : rows)
            if (CAD_StrCompare(r.name.c_str(), kStrCmpEq, name.c_str()))
                return r.symbol.get();
        return nullptr;
    }
    int AddSymbolRow(KtDbEntity* symbol) override
    {
        // Refuses before the unique_ptr is made, so on -1 the symbol still belongs to the caller.
        if (!tableExists)
            return -1;
        rows.push_back({static_cast<KtDbSymbol*>(symbol)->Name(), std::unique_ptr<KtDbEntity>(symbol)});
        // The index of the new row: 0 for the first, so a caller tests for a negative result and
        // not for zero.
        return static_cast<int>(rows.size()) - 1;
    }
    // Compares the pointer, not the name, so a second definition of the same name survives.
    bool DeleteSymbolRow(KtDbEntity* symbol) override
    {
        for (auto it = rows.begin(); it != rows.end(); ++it)
            if (it->symbol.get() == symbol) {
                // Destroys the definition along with its row and makes the iterator invalid, hence
                // the return straight after it.
                rows.erase(it);
                return true;
            }
        return false;
    }
    std::vector<KtDbEntity*> SymbolDefinitions() override
    {
        std::vector<KtDbEntity*> all;
        for (Row& r : rows)
            all.push_back(r.symbol.get());
        return all;
    }

    // ---- The add context ---------------------------------------------------------------
    KtDbDrawing* EntityHost() override { return this; }
    KtDbList* GetListMain() override { return &main; }
    Context GetAddContext() const override { return context; }
    // The fake drawing's own addList moves with the context, so both name the same target after
    // each change. Assigning context alone would leave them apart.
    void SetAddContext(const Context& c) override
    {
        context = c;
        addList = c.list;
    }
    // Saves a copy, so steering the current context afterwards does not alter what is restored.
    void SaveAddContext() override { stack.push_back(context); }
    // Takes back the latest saved context through SetAddContext, so that addList follows. With
    // nothing saved it does nothing, and the current context stays.
    void RestoreAddContext() override
    {
        if (stack.empty())
            return;
        SetAddContext(stack.back());
        stack.pop_back();
    }
    KtProperty CurrentProperty() override { return current; }
    void CurrentPen(std::int32_t& colour, std::int32_t& width, std::int32_t& style) override
    {
        colour = penColour, width = penWidth, style = penStyle;
    }

    // A definition of that name entered into the table, holding one line
    // from (0, 0) to (size, size).
    KtDbSymbol* Define(const std::string& name, double size = 1.0)
    {
        // The name is set before AddToDwg because the row copies it at that moment. The table must
        // exist, or there is no row to own the symbol.
        auto* s = new KtDbSymbol;
        s->SetName(name.c_str());
        s->AddToDwg(this, nullptr, 0);
        auto* line = new KtDbLine;
        line->SetLINE(AcGeLineSeg3d(AcGePoint3d(0, 0, 0), AcGePoint3d(size, size, 0)));
        // The list is named outright, so the line goes into the definition whatever context is
        // open. The 3D list stays empty.
        line->AddToDwg(this, s->GetEntList(kSymList2D), 0);
        return s;
    }

    std::vector<KtDbEntity*> Entities(const KtDbList* list) const
    {
        std::vector<KtDbEntity*> all;
        for (KtDbEntity* e : list->Entities())
            all.push_back(e);
        return all;
    }
    // Counts the added entities only; a Change record in the journal does not raise it.
    int JournalAdds() const
    {
        int n = 0;
        for (const auto& j : journal)
            n += j.first == Undo::Add;
        return n;
    }

    std::vector<Row> rows;
    // Set to false to make AddSymbolRow refuse, as in a drawing without a symbol table.
    bool tableExists = true;
    Context context;
    // One entry for each Begin not yet ended; a refused Begin must leave its size alone.
    std::vector<Context> stack;
    KtProperty current;
    // The pen as its three variables and not as a row number; the layer finds or makes the row.
    std::int32_t penColour = 0, penWidth = 0, penStyle = 0;
};

AcGeLineSeg3d Seg(double x1, double y1, double x2, double y2)
{
    return AcGeLineSeg3d(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0));
}

KtGeCircArc2d Arc(double cx, double cy, double r, double start, double end)
{
    return KtGeCircArc2d(AcGePoint2d(cx, cy), r, KtGeAngle(start), KtGeAngle(end), AcGeVector2d(1, 0), false);
}

// An upright line of length 1 at the given x, so that lines of one test differ by x. The segment
// is local, so the entity must keep its own copy. A null out is allowed.
KtStatus AddLineAt(AddDrawing& dwg, double x, KtDbEntity** out = nullptr)
{
    const AcGeLineSeg3d seg = Seg(x, 0, x, 1);
    return CAD_EntAddLine(&dwg, &seg, nullptr, nullptr, out);
}

// ---- The status table ---------------------------------------------------------------------

TEST(CAD_EntStatus, TableHoldsTheLayersStatusesWithTheirMessages)
{
    // Status words and message ids as the layer's table gives them.
    const KtEntStatusRow expected[] = {
        {0x0FFFFF0F, 0},    {0x26A91610, 9897}, {0x21C31610, 8643}, {0x21C41610, 8644},
        {0x21C51610, 8645}, {0x21C61610, 8646}, {0x21C71610, 8647}, {0x21C81610, 8648},
        {0x21D19820, 8657}, {0x21D69820, 8662}, {0x21EA9820, 8682},
    };
    // Fatal on a difference in size, since the loop would otherwise read past the end of the
    // shorter table.
    ASSERT_EQ(std::size(kEntStatusTable), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(kEntStatusTable[i].status, expected[i].status) << i;
        EXPECT_EQ(kEntStatusTable[i].messageId, expected[i].messageId) << i;
        if (expected[i].messageId) {
            // The upper half of a status word is its message id: 0x21C5 is 8645. The first row has
            // no message, and its upper half, 0x0FFF, is not 0, so it is left out of the rule.
            EXPECT_EQ(kEntStatusTable[i].status >> 16, expected[i].messageId) << i;
        }
    }
    // Geometry rejections carry 0x1610, allocation and definition errors 0x9820.
    EXPECT_EQ(kEntStatusZeroLengthLine & 0xFFFF, 0x1610u);
    EXPECT_EQ(kEntStatusDuplicateSymbol & 0xFFFF, 0x9820u);
}

// ---- Refused records ----------------------------------------------------------------------

struct RefusalCase {
    // Becomes part of the gtest name, so it has to be unique and made of letters and digits only.
    const char* name;
    KtStatus status;
    // Builds its own record and makes the call, which lets one test body serve Add functions with
    // different record types.
    std::function<KtStatus(AddDrawing&, KtDbEntity**)> add;
};

class CAD_EntAddRefuses : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CAD_EntAddRefuses, WithItsStatusAndLeavesTheDrawingAlone)
{
    AddDrawing dwg;
    // A non-null value that is never followed. A refused call has to overwrite it with null; a
    // call that merely returned early would leave it standing.
    KtDbEntity* sentinel = reinterpret_cast<KtDbEntity*>(&dwg);
    KtDbEntity* out = sentinel;
    EXPECT_EQ(GetParam().add(dwg, &out), GetParam().status);
    EXPECT_EQ(out, nullptr);
    // Four traces an entity could leave: the list, the undo journal, the modified mark and the id
    // counter. The counter at 0 shows that a refusal does not even use up an id.
    EXPECT_TRUE(dwg.main.IsEmpty());
    EXPECT_TRUE(dwg.journal.empty());
    EXPECT_FALSE(dwg.modified);
    EXPECT_EQ(dwg.lastUid, 0u);
}

// Kept at file scope because the records made from these only point at them; the points must still
// be there when a case runs.
std::vector<KtGePoint3d> g_twoEqual{{1, 1, 0}, {1, 1, 0}};
std::vector<KtGePoint3d> g_one{{1, 1, 0}};
std::vector<KtGePoint3d> g_two{{0, 0, 0}, {4, 0, 0}};

// The record borrows the vector's storage. The vector must outlive it and must not grow while it
// is in use.
KtGePoly PolyOf(std::vector<KtGePoint3d>& points, std::uint32_t flags = 0)
{
    KtGePoly poly;
    poly.m_flags = flags;
    poly.m_count = static_cast<std::uint32_t>(points.size());
    poly.m_points = points.data();
    return poly;
}

// Each row pairs a bad record with the status expected for its kind of geometry. Properties and
// fields are null throughout, so the geometry is the only reason left to refuse.
const RefusalCase kRefusals[] = {
    {"LineOfEqualEnds", 0x21C51610,
        [](AddDrawing& d, KtDbEntity** o) {
            const AcGeLineSeg3d s = Seg(2, 3, 2, 3);
            return CAD_EntAddLine(&d, &s, nullptr, nullptr, o);
        }},
    {"NullLine", 0x21C51610, [](AddDrawing& d, KtDbEntity** o) { return CAD_EntAddLine(&d, nullptr, nullptr, nullptr, o); }},
    {"ArcOfZeroRadius", 0x21C31610,
        [](AddDrawing& d, KtDbEntity** o) {
            const KtGeCircArc2d a = Arc(0, 0, 0.0, 0, 1);
            return CAD_EntAddArc(&d, &a, nullptr, nullptr, o);
        }},
    {"ArcOfZeroAngle", 0x21C31610,
        [](AddDrawing& d, KtDbEntity** o) {
            // The sweep is 1e-7 and not exactly 0: an arc this short counts as having no angle.
            const KtGeCircArc2d a = Arc(0, 0, 2.0, 1, 1 + 1e-7);
            return CAD_EntAddArc(&d, &a, nullptr, nullptr, o);
        }},
    {"NullArc", 0x21C31610, [](AddDrawing& d, KtDbEntity** o) { return CAD_EntAddArc(&d, nullptr, nullptr, nullptr, o); }},
    {"CircleOfZeroRadius", 0x21C41610,
        [](AddDrawing& d, KtDbEntity** o) {
            // A radius of 5e-7 is refused like 0, so the check works with a tolerance and does not
            // compare with 0 itself.
            const KtGeCircArc2d c = Arc(5, 5, 5e-7, 0, 6.283185307179586);
            return CAD_EntAddCircle(&d, &c, nullptr, nullptr, o);
        }},
    {"FlatEllipse", 0x26A91610,
        [](AddDrawing& d, KtDbEntity** o) {
            // A minor radius of 0 flattens the ellipse into a segment, even though the major
            // radius of 3 is good.
            const AcGeEllipArc3d e(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), 3.0, 0.0);
            return CAD_EntAddEllipse(&d, &e, nullptr, nullptr, o);
        }},
    {"NullEllipse", 0x26A91610,
        [](AddDrawing& d, KtDbEntity** o) { return CAD_EntAddEllipse(&d, nullptr, nullptr, nullptr, o); }},
    {"MarkerOfZeroScale", 0x21C61610,
        [](AddDrawing& d, KtDbEntity** o) {
            KtGeMarker m;
            // One zero factor among three is enough for refusal.
            m.SetScaleFactors(1.0, 0.0, 1.0);
            return CAD_EntAddMarker(&d, &m, nullptr, nullptr, o);
        }},
    {"InsertOfZeroScale", 0x21C71610,
        [](AddDrawing& d, KtDbEntity** o) {
            KtGeInsert i;
            i.m_name = "Tree";
            // Tiny and negative, on the z axis alone: the size of the factor is what counts, not
            // its sign, and all three axes are looked at. No symbol called Tree is defined, yet
            // the status is the one for the scale.
            i.SetScaleFactors(1.0, 1.0, -5e-7);
            return CAD_EntAddInsert(&d, &i, nullptr, nullptr, o);
        }},
    {"NullInsert", 0x21C71610,
        [](AddDrawing& d, KtDbEntity** o) { return CAD_EntAddInsert(&d, nullptr, nullptr, nullptr, o); }},
    {"PolyOfOnePoint", 0x21C81610,
        [](AddDrawing& d, KtDbEntity** o) {
            const KtGePoly p = PolyOf(g_one);
            return CAD_EntAddPoly(&d, &p, nullptr, nullptr, o);
        }},
    {"PolyOfTwoEqualPoints", 0x21C81610,
        [](AddDrawing& d, KtDbEntity** o) {
            const KtGePoly p = PolyOf(g_twoEqual);
            return CAD_EntAddPoly(&d, &p, nullptr, nullptr, o);
        }},
    {"SplineOfTwoPoints", 0x21C81610,
        [](AddDrawing& d, KtDbEntity** o) {
            // The same two distinct points are enough for a plain poly; the spline flag is what
            // makes them too few.
            const KtGePoly p = PolyOf(g_two, 0x8);
            return CAD_EntAddPoly(&d, &p, nullptr, nullptr, o);
        }},
    {"NullPoly", 0x21C81610, [](AddDrawing& d, KtDbEntity** o) { return CAD_EntAddPoly(&d, nullptr, nullptr, nullptr, o); }},
    {"AngularDimensionWhoseArcPointIsTheVertex", 0x21C31610,
        [](AddDrawing& d, KtDbEntity** o) {
            KtGeDMA a;
            // Both lines start at (0, 0), so they cross there, and the arc point in m_points[4] is
            // the same point. That leaves an arc of radius 0 and explains why the arc's status is
            // returned.
            a.m_points[0] = KtGePoint3d(0, 0, 0), a.m_points[1] = KtGePoint3d(4, 0, 0);
            a.m_points[2] = KtGePoint3d(0, 0, 0), a.m_points[3] = KtGePoint3d(0, 4, 0);
            a.m_points[4] = KtGePoint3d(0, 0, 0);
            return CAD_EntAddDimAng(&d, &a, nullptr, o);
        }},
    {"NullAngularDimension", 0x21C31610,
        [](AddDrawing& d, KtDbEntity** o) { return CAD_EntAddDimAng(&d, nullptr, nullptr, o); }},
    // The dimension and picture entities do not exist yet: the status of
    // an entity that cannot be made.
    // A linear or ordinate record with a point no drawing holds: the
    // dimension's own refusal, a warning.
    {"LinearDimensionWithANaNPoint", 0x4D131610,
        [](AddDrawing& d, KtDbEntity** o) {
            KtGeDML l;
            // NaN answers false to every comparison, so a check written as "too large" would let
            // it through; it needs a test of its own or one written the other way round.
            l.m_points[1] = KtGePoint3d(std::nan(""), 0, 0);
            return CAD_EntAddDimLin(&d, &l, nullptr, o);
        }},
    {"LinearDimensionWithAPointAt1e300", 0x4D131610,
        [](AddDrawing& d, KtDbEntity** o) {
            KtGeDML l;
            // A finite number, so a test for NaN and infinity alone would accept it; coordinates
            // need a limit on size as well.
            l.m_points[2] = KtGePoint3d(0, 1e300, 0);
            return CAD_EntAddDimLin(&d, &l, nullptr, o);
        }},
    {"LinearDimensionWithANaNRotation", 0x4D131610,
        [](AddDrawing& d, KtDbEntity** o) {
            KtGeDML l;
            // The points are good here; the rotation has to be checked apart from them.
            l.m_rotation = KtGeAngle(std::nan(""));
            return CAD_EntAddDimLin(&d, &l, nullptr, o);
        }},
    {"NullLinearDimension", 0x4D131610,
        [](AddDrawing& d, KtDbEntity** o) { return CAD_EntAddDimLin(&d, nullptr, nullptr, o); }},
    // A diameter record the drawing cannot hold.
    {"DiameterDimensionOfNegativeRadius", 0x21C41610,
        [](AddDrawing& d, KtDbEntity** o) {
            KtGeDMD m;
            // The value is the radius, and a negative one gets the same status as a circle of zero
            // radius.
            m.m_value = -1.0;
            return CAD_EntAddDimDia(&d, &m, nullptr, o);
        }},
    {"DiameterDimensionOfRadiusNaN", 0x21C41610,
        [](AddDrawing& d, KtDbEntity** o) {
            KtGeDMD m;
            m.m_value = std::nan("");
            return CAD_EntAddDimDia(&d, &m, nullptr, o);
        }},
    {"DiameterDimensionWithACentreAt1e300", 0x21C41610,
        [](AddDrawing& d, KtDbEntity** o) {
            KtGeDMD m;
            m.m_value = 1.0;
            m.m_points[0] = KtGePoint3d(1e300, 0, 0);
            return CAD_EntAddDimDia(&d, &m, nullptr, o);
        }},
    {"DiameterDimensionWithATextPositionNaN", 0x21C41610,
        [](AddDrawing& d, KtDbEntity** o) {
            KtGeDMD m;
            m.m_value = 1.0;
            // Radius and centre are valid, so only a check that reaches the second point can
            // refuse this record.
            m.m_points[1] = KtGePoint3d(0, std::nan(""), 0);
            return CAD_EntAddDimDia(&d, &m, nullptr, o);
        }},
    {"NullDiameterDimension", 0x21C41610,
        [](AddDrawing& d, KtDbEntity** o) { return CAD_EntAddDimDia(&d, nullptr, nullptr, o); }},
    {"OrdinateDimensionWithAnInfiniteOrigin", 0x4D131610,
        [](AddDrawing& d, KtDbEntity** o) {
            KtGeDMO m;
            // HUGE_VAL is infinity in IEEE arithmetic, the third kind of unusable coordinate next
            // to NaN and numbers out of range.
            m.m_points[0] = KtGePoint3d(HUGE_VAL, 0, 0);
            return CAD_EntAddDimOrd(&d, &m, nullptr, o);
        }},
};

// Names each case after its row; gtest would otherwise number them, and a failure would not say
// which record was accepted.
INSTANTIATE_TEST_SUITE_P(Records, CAD_EntAddRefuses, ::testing::ValuesIn(kRefusals),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(CAD_GeoIsValidDimAng, ArcPointAgainstTheCrossingOfTheLines)
{
    struct {
        double ax, ay;
        int valid;
    } cases[] = {{0, 0, 0}, {1e-12, 0, 0}, {2, 2, 1}, {0.01, 0, 1}};
    // Offsets from the crossing point: 0 and 1e-12 both count as lying on it, 0.01 already counts
    // as a usable radius.
    for (const auto& c : cases) {
        KtGeDMA a;
        // Lines along y = 1 and x = 1 meet at (1, 1) beyond both segments'
        // ends; the arc point is measured from there.
        a.m_points[0] = KtGePoint3d(2, 1, 0), a.m_points[1] = KtGePoint3d(5, 1, 0);
        a.m_points[2] = KtGePoint3d(1, 2, 0), a.m_points[3] = KtGePoint3d(1, 5, 0);
        // For the last case this is (1.01, 1). It lies on neither segment, since the first starts
        // at x = 2, so the crossing has to be found on the lines prolonged.
        a.m_points[4] = KtGePoint3d(1 + c.ax, 1 + c.ay, 0);
        EXPECT_EQ(CAD_GeoIsValidDimAng(a), c.valid) << c.ax;
    }
    // Parallel lines have no crossing from which to measure the arc point, and the record passes
    // as valid.
    KtGeDMA parallel;
    parallel.m_points[0] = KtGePoint3d(0, 0, 0), parallel.m_points[1] = KtGePoint3d(1, 0, 0);
    parallel.m_points[2] = KtGePoint3d(0, 1, 0), parallel.m_points[3] = KtGePoint3d(1, 1, 0);
    EXPECT_EQ(CAD_GeoIsValidDimAng(parallel), 1);
}

TEST(CAD_EntAdd, NullDrawingAddsNothing)
{
    const AcGeLineSeg3d seg = Seg(0, 0, 1, 0);
    // Filled with its own address to be non-null; the value is only compared, never followed.
    KtDbEntity* out = reinterpret_cast<KtDbEntity*>(&out);
    EXPECT_EQ(CAD_EntAddLine(nullptr, &seg, nullptr, nullptr, &out), 0x21D69820u);
    EXPECT_EQ(out, nullptr);
}

// ---- What an accepted Add makes -----------------------------------------------------------

TEST(CAD_EntAdd, LineLandsInTheMainListWithItsGeometryPropertyFieldsAndUndoRecord)
{
    AddDrawing dwg;
    KtProperty given;
    // Values unlike the defaults in every group of the property, so that a part left out of the
    // copy would show.
    given.SetPen(4), given.SetLayer(2), given.SetMode(0x8), given.SetFlags(0x1C);
    given.SetPattern(1, 7), given.SetStyleScale(2.5), given.SetHatchScale(3.0);
    KtDbFieldsExchange fields;
    fields.objectID = 4711;
    fields.priceID = 12;
    const AcGeLineSeg3d seg(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 6, 3));
    KtDbEntity* out = nullptr;
    ASSERT_EQ(CAD_EntAddLine(&dwg, &seg, &fields, &given, &out), KT_STATUS_OK);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(dwg.Entities(&dwg.main), std::vector<KtDbEntity*>{out});
    // The first id handed out is 1; in these checks 0 stands for an entity that has none.
    EXPECT_EQ(out->GetUID(), 1u);
    ASSERT_EQ(dwg.journal.size(), 1u);
    EXPECT_EQ(dwg.journal[0].first, KtFakeDrawing::Undo::Add);
    EXPECT_TRUE(dwg.modified);
    // Whole copy of the property.
    EXPECT_EQ(out->Pen(), 4);
    EXPECT_EQ(out->Layer(), 2);
    EXPECT_EQ(out->Mode(), 0x8u);
    EXPECT_EQ(out->Flags(), 0x1C);
    EXPECT_EQ(out->Property().PatternMethod(), 1);
    EXPECT_EQ(out->Property().PatternIndex(), 7);
    EXPECT_DOUBLE_EQ(out->Property().StyleScale(), 2.5);
    EXPECT_EQ(out->ObjectID(), 4711);
    EXPECT_EQ(out->PriceID(), 12);
    // Read back through the Get call, so storing and reading are both checked. The z of 3 shows
    // that the height is carried along and not flattened to 0.
    AcGeLineSeg3d back;
    ASSERT_EQ(CAD_EntGetLine(&dwg, out, &back), KT_STATUS_OK);
    EXPECT_DOUBLE_EQ(back.startPoint().x, 1);
    EXPECT_DOUBLE_EQ(back.startPoint().y, 2);
    EXPECT_DOUBLE_EQ(back.endPoint().x, 4);
    EXPECT_DOUBLE_EQ(back.endPoint().y, 6);
    EXPECT_DOUBLE_EQ(back.endPoint().z, 3);
}

TEST(CAD_EntAdd, WithoutPropertyTheCurrentPenVariablesChooseThePenRow)
{
    AddDrawing dwg;
    dwg.current.SetLayer(2);
    // The current property's pen row is 0, yet the pen variables 5, 2, 1 decide: row 0 holds (0,
    // 0, 0), so taking the property's pen as it stands would give the wrong row.
    dwg.current.SetPen(0);
    dwg.penColour = 5, dwg.penWidth = 2, dwg.penStyle = 1;
    KtDbEntity* out = nullptr;
    ASSERT_EQ(AddLineAt(dwg, 0, &out), KT_STATUS_OK);
    // The fake pen table holds row 0 (0, 0, 0): the new combination is row 1.
    ASSERT_EQ(dwg.pens.size(), 2u);
    EXPECT_EQ(dwg.pens[1].colour, 5);
    EXPECT_EQ(out->Pen(), 1);
    EXPECT_EQ(out->Layer(), 2);
    // The same variables again find that row.
    ASSERT_EQ(AddLineAt(dwg, 1, &out), KT_STATUS_OK);
    // An equal combination must be searched for before a row is made, or each new entity would
    // lengthen the pen table.
    EXPECT_EQ(out->Pen(), 1);
    EXPECT_EQ(dwg.pens.size(), 2u);
}

// Unlike the 2D calls, which refuse a radius of 0 with a status, the 3D calls accept it, and both
// entities land in the list in the order of the calls.
TEST(CAD_EntAdd, ThreeDArcAndCircleTakeAZeroRadius)
{
    AddDrawing dwg;
    const AcGeCircArc3d zero(AcGePoint3d(1, 1, 0), AcGeVector3d(0, 0, 1), 0.0);
    KtDbEntity* arc = nullptr;
    KtDbEntity* circle = nullptr;
    EXPECT_EQ(CAD_EntAddArc3d(&dwg, &zero, nullptr, nullptr, &arc), KT_STATUS_OK);
    EXPECT_EQ(CAD_EntAddCircle3d(&dwg, &zero, nullptr, nullptr, &circle), KT_STATUS_OK);
    ASSERT_NE(dynamic_cast<KtDbArc*>(arc), nullptr);
    ASSERT_NE(dynamic_cast<KtDbCircle*>(circle), nullptr);
    EXPECT_EQ(dwg.Entities(&dwg.main), (std::vector<KtDbEntity*>{arc, circle}));
}

TEST(CAD_EntAdd, MarkerTakesOnlyPenLayerAndModeOfTheProperty)
{
    AddDrawing dwg;
    // The current values differ from the given ones in flags, pattern and style scale, so each
    // check below shows from which side the value came.
    dwg.current.SetPattern(0, 0);
    dwg.current.SetFlags(0x40);
    dwg.current.SetStyleScale(1.0);
    KtProperty given;
    given.SetPen(3), given.SetLayer(1), given.SetMode(0x8), given.SetFlags(0x10);
    given.SetPattern(2, 9), given.SetStyleScale(4.0);
    KtGeMarker marker;
    marker.SetPosition(3, 4, 0);
    KtDbEntity* out = nullptr;
    ASSERT_EQ(CAD_EntAddMarker(&dwg, &marker, nullptr, &given, &out), KT_STATUS_OK);
    EXPECT_EQ(out->Pen(), 3);
    EXPECT_EQ(out->Layer(), 1);
    EXPECT_EQ(out->Mode(), 0x8u);
    // Flags, pattern and style scale are the drawing's current ones.
    EXPECT_EQ(out->Flags(), 0x40);
    EXPECT_EQ(out->Property().PatternMethod(), 0);
    EXPECT_EQ(out->Property().PatternIndex(), 0);
    EXPECT_DOUBLE_EQ(out->Property().StyleScale(), 1.0);
}

TEST(CAD_EntAdd, PropertyRulesForDimensionsCopyFlagsToo)
{
    // Calls the rule directly and adds no entity, so the two rules can be compared on the same
    // pair of properties.
    AddDrawing dwg;
    dwg.current.SetPattern(6, 2);
    KtProperty given;
    given.SetPen(3), given.SetLayer(1), given.SetMode(0x8), given.SetFlags(0x10);
    given.SetPattern(2, 9);
    const KtProperty dim = CAD_EntNewProperty(dwg, &given, KtEntPropertyRule::PenLayerModeFlags);
    EXPECT_EQ(dim.Pen(), 3);
    EXPECT_EQ(dim.Layer(), 1);
    EXPECT_EQ(dim.Mode(), 0x8u);
    EXPECT_EQ(dim.Flags(), 0x10);
    // The pattern still comes from the drawing, (6, 2) and not the given (2, 9): this rule adds
    // the flags to what a marker takes and nothing more.
    EXPECT_EQ(dim.PatternMethod(), 6);
    EXPECT_EQ(dim.PatternIndex(), 2);
    const KtProperty marker = CAD_EntNewProperty(dwg, &given, KtEntPropertyRule::PenLayerMode);
    // The given flags 0x10 are ignored under the narrower rule, and the drawing's current flags
    // were never set.
    EXPECT_EQ(marker.Flags(), 0);
}

TEST(CAD_EntAdd, PolyUnderThreePointsDropsTheCurveFlagsOfItsPropertyOnly)
{
    AddDrawing dwg;
    KtProperty given;
    // All five low bits. The curve flags are 0x1C, so a poly of two points keeps 0x1F without
    // 0x1C, which is 0x03.
    given.SetFlags(0x1F);
    std::vector<KtGePoint3d> two{{0, 0, 0}, {4, 0, 0}};
    KtGePoly record = PolyOf(two, 0x4);
    KtDbEntity* out = nullptr;
    ASSERT_EQ(CAD_EntAddPoly(&dwg, &record, nullptr, &given, &out), KT_STATUS_OK);
    EXPECT_EQ(out->Flags(), 0x03);
    EXPECT_EQ(record.m_flags, 0x4u); // the caller's record is unchanged
    // Two points span no plane, so the direction cannot be worked out from them; the entity has to
    // come out with the z axis as its normal.
    const AcGeVector3d n = out->normal();
    EXPECT_DOUBLE_EQ(n.x, 0.0);
    EXPECT_DOUBLE_EQ(n.y, 0.0);
    EXPECT_DOUBLE_EQ(n.z, 1.0);

    std::vector<KtGePoint3d> three{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}};
    const KtGePoly threeRecord = PolyOf(three);
    ASSERT_EQ(CAD_EntAddPoly(&dwg, &threeRecord, nullptr, &given, &out), KT_STATUS_OK);
    // With three points nothing is dropped: the same given property arrives whole.
    EXPECT_EQ(out->Flags(), 0x1F);
    KtGePoly back;
    ASSERT_TRUE(out->GetPOLY(back));
    ASSERT_EQ(back.m_count, 3u);
    EXPECT_DOUBLE_EQ(back.m_points[2].y, 4.0);
}

// ---- Set and Get --------------------------------------------------------------------------

TEST(CAD_EntSetGet, GetAnswersWhatSetStored)
{
    AddDrawing dwg;
    KtDbEntity* arc = nullptr;
    // Each kind is added with one geometry and then set to another that differs in every value
    // read back, so a Set that did nothing could not pass.
    const KtGeCircArc2d first = Arc(0, 0, 1, 0, 1);
    ASSERT_EQ(CAD_EntAddArc(&dwg, &first, nullptr, nullptr, &arc), KT_STATUS_OK);
    const KtGeCircArc2d second = Arc(1, 2, 3, 0.5, 2.0);
    ASSERT_EQ(CAD_EntSetArc(&dwg, arc, &second), KT_STATUS_OK);
    KtGeCircArc2d arcBack;
    ASSERT_EQ(CAD_EntGetArc(&dwg, arc, &arcBack), KT_STATUS_OK);
    EXPECT_DOUBLE_EQ(arcBack.Center().x, 1);
    EXPECT_DOUBLE_EQ(arcBack.Center().y, 2);
    EXPECT_DOUBLE_EQ(arcBack.Radius(), 3);
    // Angles are compared within 1e-12, while centre and radius must come back equal to the usual
    // rounding of a double.
    EXPECT_NEAR(double(arcBack.StartAng()), 0.5, 1e-12);
    EXPECT_NEAR(double(arcBack.EndAng()), 2.0, 1e-12);

    KtDbEntity* circle = nullptr;
    const KtGeCircArc2d c1 = Arc(0, 0, 1, 0, 6.283185307179586);
    ASSERT_EQ(CAD_EntAddCircle(&dwg, &c1, nullptr, nullptr, &circle), KT_STATUS_OK);
    const KtGeCircArc2d c2 = Arc(-3, 7, 0.25, 0, 6.283185307179586);
    ASSERT_EQ(CAD_EntSetCircle(&dwg, circle, &c2), KT_STATUS_OK);
    KtGeCircArc2d circleBack;
    ASSERT_EQ(CAD_EntGetCircle(&dwg, circle, &circleBack), KT_STATUS_OK);
    EXPECT_DOUBLE_EQ(circleBack.Center().x, -3);
    EXPECT_DOUBLE_EQ(circleBack.Center().y, 7);
    EXPECT_DOUBLE_EQ(circleBack.Radius(), 0.25);

    KtDbEntity* line = nullptr;
    ASSERT_EQ(AddLineAt(dwg, 0, &line), KT_STATUS_OK);
    const AcGeLineSeg3d seg(AcGePoint3d(-1, -2, 0), AcGePoint3d(8, 9, 1));
    ASSERT_EQ(CAD_EntSetLine(&dwg, line, &seg), KT_STATUS_OK);
    AcGeLineSeg3d lineBack;
    ASSERT_EQ(CAD_EntGetLine(&dwg, line, &lineBack), KT_STATUS_OK);
    EXPECT_DOUBLE_EQ(lineBack.startPoint().y, -2);
    EXPECT_DOUBLE_EQ(lineBack.endPoint().x, 8);
    EXPECT_DOUBLE_EQ(lineBack.endPoint().z, 1);

    KtDbEntity* ellipse = nullptr;
    const AcGeEllipArc3d e1(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), 2.0, 1.0);
    ASSERT_EQ(CAD_EntAddEllipse(&dwg, &e1, nullptr, nullptr, &ellipse), KT_STATUS_OK);
    // The major axis points along y this time. Reading back 1.0 for its y shows that the direction
    // is stored and not just the two radii.
    const AcGeEllipArc3d e2(AcGePoint3d(5, 6, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0), 4.0, 3.0);
    ASSERT_EQ(CAD_EntSetEllipse(&dwg, ellipse, &e2), KT_STATUS_OK);
    KtGeEllipArc3d ellipseBack;
    ASSERT_EQ(CAD_EntGetEllipse(&dwg, ellipse, &ellipseBack), KT_STATUS_OK);
    EXPECT_DOUBLE_EQ(ellipseBack.center().x, 5);
    EXPECT_DOUBLE_EQ(ellipseBack.center().y, 6);
    EXPECT_NEAR(ellipseBack.majorRadius(), 4.0, 1e-12);
    EXPECT_NEAR(ellipseBack.minorRadius(), 3.0, 1e-12);
    EXPECT_NEAR(ellipseBack.majorAxis().y, 1.0, 1e-12);

    KtDbEntity* marker = nullptr;
    KtGeMarker m1;
    ASSERT_EQ(CAD_EntAddMarker(&dwg, &m1, nullptr, nullptr, &marker), KT_STATUS_OK);
    KtGeMarker m2;
    m2.SetPosition(7, -8, 2);
    // Different factors for x and y, so that reading sy as 3 also shows that they were not swapped
    // or merged into one.
    m2.SetScaleFactors(2.0, 3.0, 1.0);
    ASSERT_EQ(CAD_EntSetMarker(&dwg, marker, &m2), KT_STATUS_OK);
    KtGeMarker markerBack;
    ASSERT_EQ(CAD_EntGetMarker(&dwg, marker, &markerBack), KT_STATUS_OK);
    EXPECT_DOUBLE_EQ(markerBack.Position().x, 7);
    EXPECT_DOUBLE_EQ(markerBack.Position().y, -8);
    EXPECT_DOUBLE_EQ(markerBack.ScaleFactors().sy, 3.0);
}

TEST(CAD_EntSetGet, InsertRecordsRoundTrip)
{
    AddDrawing dwg;
    // The definition has to exist before the insert is added for the insert to bind to it by name.
    dwg.Define("Oak");
    KtGeInsert record;
    record.m_name = "Oak";
    record.SetPosition(10, 20, 0);
    record.SetScaleFactors(2.0, 2.0, 1.0);
    KtDbEntity* insert = nullptr;
    ASSERT_EQ(CAD_EntAddInsert(&dwg, &record, nullptr, nullptr, &insert), KT_STATUS_OK);
    KtGeInsert back;
    ASSERT_EQ(CAD_EntGetInsert(&dwg, insert, &back), KT_STATUS_OK);
    EXPECT_EQ(back.m_name, "Oak");
    EXPECT_DOUBLE_EQ(back.Position().x, 10);
    EXPECT_DOUBLE_EQ(back.Position().y, 20);
    EXPECT_DOUBLE_EQ(back.ScaleFactors().sx, 2.0);
    // Looked up as "oak" while the row says "Oak": the table ignores letter case, and the insert
    // points at the very same definition.
    EXPECT_EQ(static_cast<KtDbInsert*>(insert)->GetDefinition(), dwg.FindSymbolDefinition("oak"));

    KtGeInsert moved = record;
    // A copy with only the position changed, so the name and scale handed to Set are the ones
    // already stored.
    moved.SetPosition(-1, -2, 0);
    ASSERT_EQ(CAD_EntSetInsert(&dwg, insert, &moved), KT_STATUS_OK);
    ASSERT_EQ(CAD_EntGetInsert(&dwg, insert, &back), KT_STATUS_OK);
    EXPECT_DOUBLE_EQ(back.Position().x, -1);
    EXPECT_DOUBLE_EQ(back.Position().y, -2);
}

// A failing Set must check first and store afterwards. The old geometry is read back after each
// refusal to show that no half of the new record got in.
TEST(CAD_EntSetGet, RefusedRecordsLeaveTheEntityAsItWas)
{
    AddDrawing dwg;
    KtDbEntity* line = nullptr;
    ASSERT_EQ(AddLineAt(dwg, 3, &line), KT_STATUS_OK);
    const AcGeLineSeg3d flat = Seg(5, 5, 5, 5);
    EXPECT_EQ(CAD_EntSetLine(&dwg, line, &flat), 0x21C51610u);
    EXPECT_EQ(CAD_EntSetLine(&dwg, line, nullptr), 0x21C51610u);
    AcGeLineSeg3d back;
    CAD_EntGetLine(&dwg, line, &back);
    // AddLineAt at 3 runs from (3, 0) to (3, 1); the refused record would have left 5 in both
    // places.
    EXPECT_DOUBLE_EQ(back.startPoint().x, 3);
    EXPECT_DOUBLE_EQ(back.endPoint().y, 1);

    KtDbEntity* arc = nullptr;
    const KtGeCircArc2d a = Arc(0, 0, 1, 0, 1);
    ASSERT_EQ(CAD_EntAddArc(&dwg, &a, nullptr, nullptr, &arc), KT_STATUS_OK);
    const KtGeCircArc2d zero = Arc(0, 0, 0, 0, 1);
    EXPECT_EQ(CAD_EntSetArc(&dwg, arc, &zero), 0x21C31610u);
    KtGeCircArc2d arcBack;
    CAD_EntGetArc(&dwg, arc, &arcBack);
    EXPECT_DOUBLE_EQ(arcBack.Radius(), 1);

    KtDbEntity* marker = nullptr;
    KtGeMarker m;
    m.SetPosition(1, 1, 0);
    ASSERT_EQ(CAD_EntAddMarker(&dwg, &m, nullptr, nullptr, &marker), KT_STATUS_OK);
    KtGeMarker squashed;
    squashed.SetScaleFactors(0, 1, 1);
    EXPECT_EQ(CAD_EntSetMarker(&dwg, marker, &squashed), 0x21C61610u);
    KtGeMarker markerBack;
    CAD_EntGetMarker(&dwg, marker, &markerBack);
    EXPECT_DOUBLE_EQ(markerBack.ScaleFactors().sx, 1.0);

    // A call for another kind leaves the entity and says so.
    const KtGeCircArc2d c = Arc(0, 0, 1, 0, 6.283185307179586);
    // The record itself is a good circle, so only the kind of the entity can be the reason for
    // refusing. Reading with the wrong kind, or with no entity, gives the same status.
    EXPECT_EQ(CAD_EntSetCircle(&dwg, line, &c), kEntStatusWrongEntity);
    KtGeCircArc2d none;
    EXPECT_EQ(CAD_EntGetCircle(&dwg, line, &none), kEntStatusWrongEntity);
    EXPECT_EQ(CAD_EntGetLine(&dwg, nullptr, &back), kEntStatusWrongEntity);
    // The line, the arc and the marker: the refused calls neither removed nor added anything.
    EXPECT_EQ(dwg.Entities(&dwg.main).size(), 3u);
}

TEST(CAD_EntSetPoly, TwoPointsClearTheCurveFlagsOfTheCallersRecord)
{
    AddDrawing dwg;
    std::vector<KtGePoint3d> three{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}};
    const KtGePoly start = PolyOf(three, 0x1);
    KtDbEntity* poly = nullptr;
    ASSERT_EQ(CAD_EntAddPoly(&dwg, &start, nullptr, nullptr, &poly), KT_STATUS_OK);
    std::vector<KtGePoint3d> two{{1, 1, 0}, {2, 5, 0}};
    // The flags add up to 0x105. Clearing the curve flags 0x1C takes away the 0x4 and leaves
    // 0x101, so closed and the high bit survive.
    KtGePoly record = PolyOf(two, 0x4 | 0x1 | 0x100);
    ASSERT_EQ(CAD_EntSetPoly(&dwg, poly, &record), KT_STATUS_OK);
    // Set writes into the caller's record, whereas Add leaves it untouched. A caller that uses the
    // record again after Set has to expect the changed flags.
    EXPECT_EQ(record.m_flags, 0x101u);
    KtGePoly back;
    ASSERT_TRUE(poly->GetPOLY(back));
    ASSERT_EQ(back.m_count, 2u);
    EXPECT_DOUBLE_EQ(back.m_points[1].y, 5.0);
    EXPECT_EQ(back.m_flags & 0x1C, 0u);
}

TEST(CAD_EntSetPoly, AnInvalidRecordLeavesThePolyAsItWas)
{
    AddDrawing dwg;
    std::vector<KtGePoint3d> three{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}};
    const KtGePoly start = PolyOf(three);
    KtDbEntity* poly = nullptr;
    ASSERT_EQ(CAD_EntAddPoly(&dwg, &start, nullptr, nullptr, &poly), KT_STATUS_OK);
    // A second entity behind the poly, so that a poly removed and added again would show as a
    // change of order.
    KtDbEntity* keep = nullptr;
    ASSERT_EQ(AddLineAt(dwg, 9, &keep), KT_STATUS_OK);
    // Taken after both Adds, so each record beyond this number would come from a refused Set.
    const std::size_t journal = dwg.journal.size();
    // One point, two equal points, no record at all: each refused.
    std::vector<KtGePoint3d> one{{1, 1, 0}};
    std::vector<KtGePoint3d> same{{2, 2, 0}, {2, 2, 0}};
    KtGePoly single = PolyOf(one);
    KtGePoly doubled = PolyOf(same);
    // The cast is needed because all elements of the braced list must have one type; a bare
    // nullptr would not compile here.
    for (KtGePoly* record : {&single, &doubled, static_cast<KtGePoly*>(nullptr)}) {
        EXPECT_EQ(CAD_EntSetPoly(&dwg, poly, record), 0x21C81610u);
        EXPECT_EQ(dwg.Entities(&dwg.main), (std::vector<KtDbEntity*>{poly, keep}));
        KtGePoly back;
        ASSERT_TRUE(poly->GetPOLY(back));
        ASSERT_EQ(back.m_count, 3u);
        // Two of the three points are read, since a refused record of one or two points could have
        // overwritten only the beginning.
        EXPECT_DOUBLE_EQ(back.m_points[1].x, 4.0);
        EXPECT_DOUBLE_EQ(back.m_points[2].y, 4.0);
    }
    // Nothing was recorded for undo: nothing changed.
    EXPECT_EQ(dwg.journal.size(), journal);
    // Another kind is left alone too.
    EXPECT_EQ(CAD_EntSetPoly(&dwg, keep, &single), kEntStatusWrongEntity);
    EXPECT_EQ(dwg.Entities(&dwg.main), (std::vector<KtDbEntity*>{poly, keep}));
}

TEST(CAD_EntAdd, DiameterDimensionLandsWithItsRecordTypeAndUndoRecord)
{
    AddDrawing dwg;
    KtGeDMD record;
    // The first point is the centre and the second the position of the text; the third differs in
    // every coordinate, so a mix-up among them would show.
    record.m_points[0] = KtGePoint3d(360, 240, 0);
    record.m_points[1] = KtGePoint3d(500, 240, 0);
    record.m_points[2] = KtGePoint3d(1, 2, 3);
    record.m_value = 72;
    record.m_angle = KtGeAngle(0.5);
    record.m_format.m_flags = 0x1800;
    record.m_format.m_label = "R <>";
    KtProperty given;
    // The low bits of these flags carry the dimension's type, which is why DMT answers 5 below.
    given.SetPen(3), given.SetLayer(1), given.SetMode(0x8), given.SetFlags(5);
    KtDbEntity* out = nullptr;
    ASSERT_EQ(CAD_EntAddDimDia(&dwg, &record, &given, &out), KT_STATUS_OK);
    auto* dim = dynamic_cast<KtDbDimDia*>(out);
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dwg.Entities(&dwg.main), (std::vector<KtDbEntity*>{dim}));
    EXPECT_EQ(dim->DMT(), 5u) << "the flags word carries the type";
    EXPECT_EQ(dim->Pen(), 3);
    EXPECT_EQ(dim->Layer(), 1);
    ASSERT_EQ(dwg.journal.size(), 1u);
    EXPECT_EQ(dwg.journal[0].first, KtFakeDrawing::Undo::Add);

    KtGeDMD back;
    ASSERT_EQ(CAD_EntGetDimDia(&dwg, dim, &back), KT_STATUS_OK);
    EXPECT_EQ(back.m_points[0], KtGePoint3d(360, 240, 0));
    EXPECT_EQ(back.m_points[1], KtGePoint3d(500, 240, 0));
    EXPECT_EQ(back.m_points[2], KtGePoint3d(1, 2, 3));
    EXPECT_EQ(back.m_value, 72.0);
    // Compared for equality: the angle is stored as given and not worked out again from the
    // points.
    EXPECT_EQ(double(back.m_angle), 0.5);
    EXPECT_EQ(back.m_format.m_flags, 0x1800u);
    EXPECT_EQ(back.m_format.m_label, "R <>");

    // Set is one recorded change; a refused record changes nothing.
    back.m_value = 36;
    ASSERT_EQ(CAD_EntSetDimDia(&dwg, dim, &back), KT_STATUS_OK);
    EXPECT_EQ(dim->Radius(), 36.0);
    ASSERT_EQ(dwg.journal.size(), 2u);
    EXPECT_EQ(dwg.journal[1].first, KtFakeDrawing::Undo::Change);
    back.m_value = -1;
    // The refused calls add no journal record, and the radius stays at the 36 set just before and
    // does not fall back to the first value of 72.
    EXPECT_EQ(CAD_EntSetDimDia(&dwg, dim, &back), kEntStatusZeroRadiusCircle);
    EXPECT_EQ(CAD_EntSetDimDia(&dwg, dim, nullptr), kEntStatusZeroRadiusCircle);
    EXPECT_EQ(dim->Radius(), 36.0);
    EXPECT_EQ(dwg.journal.size(), 2u);
    // A null target gives the same status as an entity of the wrong kind, so the status alone does
    // not tell the two apart.
    EXPECT_EQ(CAD_EntGetDimDia(&dwg, dim, nullptr), kEntStatusWrongEntity);
}

TEST(CAD_EntSetGet, DimensionCallsAnswerThatNoDimensionExists)
{
    AddDrawing dwg;
    KtDbEntity* line = nullptr;
    ASSERT_EQ(AddLineAt(dwg, 0, &line), KT_STATUS_OK);
    // The records stay unfilled: the line is the wrong kind for all eight calls, and that answer
    // has to come whatever a record holds.
    KtGeDMA a;
    KtGeDMD d;
    KtGeDML l;
    KtGeDMO o;
    EXPECT_EQ(CAD_EntSetDimAng(&dwg, line, &a), kEntStatusWrongEntity);
    EXPECT_EQ(CAD_EntSetDimDia(&dwg, line, &d), kEntStatusWrongEntity);
    EXPECT_EQ(CAD_EntSetDimLin(&dwg, line, &l), kEntStatusWrongEntity);
    EXPECT_EQ(CAD_EntSetDimOrd(&dwg, line, &o), kEntStatusWrongEntity);
    EXPECT_EQ(CAD_EntGetDimAng(&dwg, line, &a), kEntStatusWrongEntity);
    EXPECT_EQ(CAD_EntGetDimDia(&dwg, line, &d), kEntStatusWrongEntity);
    EXPECT_EQ(CAD_EntGetDimLin(&dwg, line, &l), kEntStatusWrongEntity);
    EXPECT_EQ(CAD_EntGetDimOrd(&dwg, line, &o), kEntStatusWrongEntity);
}

TEST(CAD_EntSetGet, LinearAndOrdinateDimensionsAreAddedReadAndReplaced)
{
    AddDrawing dwg;
    KtProperty given;
    given.SetLayer(2);
    given.SetFlags(0x40000 | 2); // a vertical dimension, another flag kept
    // Measures from (0, 0) to (0, 10) with the dimension line at x = -3; the rotation of a quarter
    // turn goes with the vertical type in the flags.
    KtGeDML l;
    l.m_points[0] = KtGePoint3d(0, 0, 0), l.m_points[1] = KtGePoint3d(0, 10, 0);
    l.m_points[2] = KtGePoint3d(-3, 5, 0), l.m_points[3] = KtGePoint3d(-3, 5, 0);
    l.m_rotation = KtGeAngle(KtGeAngle::kDirectionHalfPi);
    l.m_format.m_label = "<> ft";
    KtDbEntity* lin = nullptr;
    ASSERT_EQ(CAD_EntAddDimLin(&dwg, &l, &given, &lin), KT_STATUS_OK);
    ASSERT_NE(lin, nullptr);
    EXPECT_EQ(lin->Type(), 10);
    EXPECT_EQ(lin->Layer(), 2);
    // The flags arrive whole: the type in the low bits and the high bit beside it, which a copy of
    // the type alone would lose.
    EXPECT_EQ(lin->Flags(), 0x40000 | 2);
    EXPECT_EQ(dwg.Entities(&dwg.main), (std::vector<KtDbEntity*>{lin}));

    KtGeDML back;
    ASSERT_EQ(CAD_EntGetDimLin(&dwg, lin, &back), KT_STATUS_OK);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(back.m_points[i], l.m_points[i]) << i;
    EXPECT_EQ(double(back.m_rotation), KtGeAngle::kDirectionHalfPi);
    EXPECT_EQ(back.m_format.m_label, "<> ft");

    // A replacement is one recorded change; a refused one changes nothing.
    const std::size_t journal = dwg.journal.size();
    back.m_points[1] = KtGePoint3d(0, 12, 0);
    EXPECT_EQ(CAD_EntSetDimLin(&dwg, lin, &back), KT_STATUS_OK);
    EXPECT_EQ(dwg.journal.size(), journal + 1);
    // A copy of the accepted record with one point spoiled, so that one coordinate is the only
    // possible reason for refusal.
    KtGeDML bad = back;
    bad.m_points[0] = KtGePoint3d(1e300, 0, 0);
    EXPECT_EQ(CAD_EntSetDimLin(&dwg, lin, &bad), 0x4D131610);
    EXPECT_EQ(dwg.journal.size(), journal + 1);
    // Reads into back again: the change to 12 must still be there and the 1e300 must not, so a
    // refusal keeps the latest accepted state.
    ASSERT_EQ(CAD_EntGetDimLin(&dwg, lin, &back), KT_STATUS_OK);
    EXPECT_EQ(back.m_points[1], KtGePoint3d(0, 12, 0));
    EXPECT_EQ(back.m_points[0], KtGePoint3d(0, 0, 0));

    KtGeDMO o;
    o.m_points[1] = KtGePoint3d(3, 2, 0), o.m_points[2] = KtGePoint3d(3, 6, 0);
    KtDbEntity* ord = nullptr;
    // The same property is used, with type 2 in its flags, yet the entity made is of type 13: the
    // call decides the kind of entity, not the flags.
    ASSERT_EQ(CAD_EntAddDimOrd(&dwg, &o, &given, &ord), KT_STATUS_OK);
    EXPECT_EQ(ord->Type(), 13);
    KtGeDMO ordBack;
    EXPECT_EQ(CAD_EntGetDimLin(&dwg, ord, &back), kEntStatusWrongEntity) << "an ordinate is not linear";
    ASSERT_EQ(CAD_EntGetDimOrd(&dwg, ord, &ordBack), KT_STATUS_OK);
    // Read before the next Set, so the point shown here comes from the Add.
    EXPECT_EQ(ordBack.m_points[2], KtGePoint3d(3, 6, 0));
    ordBack.m_points[0] = KtGePoint3d(1, 1, 0);
    EXPECT_EQ(CAD_EntSetDimOrd(&dwg, ord, &ordBack), KT_STATUS_OK);
    ASSERT_EQ(CAD_EntGetDimOrd(&dwg, ord, &o), KT_STATUS_OK);
    EXPECT_EQ(o.m_points[0], KtGePoint3d(1, 1, 0));
    // Refused in this direction as well: neither kind of dimension takes the other's record,
    // although both are dimensions.
    EXPECT_EQ(CAD_EntSetDimOrd(&dwg, lin, &o), kEntStatusWrongEntity);
    EXPECT_EQ(dwg.Entities(&dwg.main), (std::vector<KtDbEntity*>{lin, ord}));
}

// ---- Groups and symbol definitions ------------------------------------------------------

TEST(CAD_EntGroup, MembersGoIntoTheGroupWhichSitsInTheTargetList)
{
    AddDrawing dwg;
    // A line before the group and one after it, so the order of the main list shows that the group
    // took its place when it was opened and not when it was closed.
    KtDbEntity* before = nullptr;
    ASSERT_EQ(AddLineAt(dwg, 0, &before), KT_STATUS_OK);
    KtDbGroup* group = nullptr;
    ASSERT_EQ(CAD_EntBeginGroup(&dwg, &group), KT_STATUS_OK);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(dwg.GetAddContext().open, 1);
    EXPECT_EQ(dwg.GetAddContext().owner, group);
    // Taken after the group's own record; equality further down then means that the members added
    // none.
    const std::size_t recordsWithGroup = dwg.journal.size();
    EXPECT_EQ(dwg.JournalAdds(), 2); // the first line and the group
    KtDbEntity* member1 = nullptr;
    KtDbEntity* member2 = nullptr;
    ASSERT_EQ(AddLineAt(dwg, 1, &member1), KT_STATUS_OK);
    ASSERT_EQ(AddLineAt(dwg, 2, &member2), KT_STATUS_OK);
    // Members make no undo record of their own.
    EXPECT_EQ(dwg.journal.size(), recordsWithGroup);
    ASSERT_EQ(CAD_EntEndGroup(&dwg), KT_STATUS_OK);
    KtDbEntity* after = nullptr;
    ASSERT_EQ(AddLineAt(dwg, 3, &after), KT_STATUS_OK);

    EXPECT_EQ(dwg.Entities(&dwg.main), (std::vector<KtDbEntity*>{before, group, after}));
    EXPECT_EQ(dwg.Entities(group->GetEntList()), (std::vector<KtDbEntity*>{member1, member2}));
    EXPECT_EQ(dwg.GetAddContext().open, 0);
    EXPECT_EQ(dwg.GetAddContext().list, &dwg.main);
    // Each Begin saves one context and the matching End takes it back; an entry left over would
    // send a later End to the wrong list.
    EXPECT_TRUE(dwg.stack.empty());
}

TEST(CAD_EntSymbol, NestedContextsReturnToTheListThatWasTheTarget)
{
    AddDrawing dwg;
    KtGeSymbol record;
    record.m_name = "Bench";
    record.m_description = "Garden bench";
    KtDbFieldsExchange fields;
    fields.objectID = 77;
    KtDbSymbol* symbol = nullptr;
    // The last two arguments are 0: no second definition when the name is taken, and the 2D list
    // as the target.
    ASSERT_EQ(CAD_EntBeginSymbol(&dwg, &record, &fields, &symbol, 0, 0), KT_STATUS_OK);
    EXPECT_EQ(symbol->ObjectID(), 77);
    ASSERT_NE(symbol, nullptr);
    ASSERT_EQ(dwg.rows.size(), 1u);
    EXPECT_EQ(dwg.rows[0].name, "Bench");
    EXPECT_EQ(symbol->SymbolDescription(), "Garden bench");

    KtDbEntity* seat = nullptr;
    ASSERT_EQ(AddLineAt(dwg, 0, &seat), KT_STATUS_OK);
    KtDbGroup* outer = nullptr;
    // From here the target moves from the symbol to outer, to inner, back to outer, back to the
    // symbol and at last to the main list. One line is added at each stop, so each wrong return
    // would put a line into the wrong list.
    ASSERT_EQ(CAD_EntBeginGroup(&dwg, &outer), KT_STATUS_OK);
    KtDbGroup* inner = nullptr;
    ASSERT_EQ(CAD_EntBeginGroup(&dwg, &inner), KT_STATUS_OK);
    KtDbEntity* leg = nullptr;
    ASSERT_EQ(AddLineAt(dwg, 1, &leg), KT_STATUS_OK);
    ASSERT_EQ(CAD_EntEndGroup(&dwg), KT_STATUS_OK);
    KtDbEntity* rail = nullptr;
    ASSERT_EQ(AddLineAt(dwg, 2, &rail), KT_STATUS_OK);
    ASSERT_EQ(CAD_EntEndGroup(&dwg), KT_STATUS_OK);
    KtDbEntity* back = nullptr;
    ASSERT_EQ(AddLineAt(dwg, 3, &back), KT_STATUS_OK);
    ASSERT_EQ(CAD_EntEndSymbol(&dwg), KT_STATUS_OK);
    KtDbEntity* outside = nullptr;
    ASSERT_EQ(AddLineAt(dwg, 4, &outside), KT_STATUS_OK);

    // outer stands between seat and back because it joined the symbol's list when it was opened,
    // between those two lines.
    EXPECT_EQ(dwg.Entities(symbol->GetEntList(kSymList2D)), (std::vector<KtDbEntity*>{seat, outer, back}));
    EXPECT_EQ(dwg.Entities(outer->GetEntList()), (std::vector<KtDbEntity*>{inner, rail}));
    EXPECT_EQ(dwg.Entities(inner->GetEntList()), std::vector<KtDbEntity*>{leg});
    EXPECT_EQ(dwg.Entities(&dwg.main), std::vector<KtDbEntity*>{outside});
    EXPECT_TRUE(symbol->GetEntList(kSymList3D)->IsEmpty());
    // Nothing inside the definition made an undo record.
    EXPECT_EQ(dwg.JournalAdds(), 1);
    EXPECT_EQ(dwg.GetAddContext().open, 0);
    EXPECT_EQ(dwg.GetAddContext().owner, nullptr);
}

TEST(CAD_EntSymbol, EndSymbolInsideAGroupReturnsToTheMainList)
{
    AddDrawing dwg;
    KtGeSymbol record;
    record.m_name = "Gate";
    KtDbSymbol* symbol = nullptr;
    ASSERT_EQ(CAD_EntBeginSymbol(&dwg, &record, nullptr, &symbol, 0, 0), KT_STATUS_OK);
    KtDbGroup* group = nullptr;
    ASSERT_EQ(CAD_EntBeginGroup(&dwg, &group), KT_STATUS_OK);
    // Ends the symbol with the group still open. One call has to leave both levels: going back by
    // one saved context would only reach the symbol's list.
    ASSERT_EQ(CAD_EntEndSymbol(&dwg), KT_STATUS_OK);
    EXPECT_EQ(dwg.GetAddContext().open, 0);
    EXPECT_EQ(dwg.GetAddContext().list, &dwg.main);
    EXPECT_EQ(dwg.GetAddContext().owner, nullptr);
    KtDbEntity* line = nullptr;
    ASSERT_EQ(AddLineAt(dwg, 0, &line), KT_STATUS_OK);
    EXPECT_EQ(dwg.Entities(&dwg.main), std::vector<KtDbEntity*>{line});
    // The line added afterwards did not slip into the group that was never ended.
    EXPECT_TRUE(group->GetEntList()->IsEmpty());
}

TEST(CAD_EntSymbol, ASecondBeginIsADuplicateAndChangesNothing)
{
    AddDrawing dwg;
    KtGeSymbol first;
    first.m_name = "Pond";
    KtDbSymbol* symbol = nullptr;
    ASSERT_EQ(CAD_EntBeginSymbol(&dwg, &first, nullptr, &symbol, 0, 0), KT_STATUS_OK);
    // A copy of the context, so the target can be compared after the refused call.
    const KtAddDrawing::Context open = dwg.GetAddContext();
    KtGeSymbol second;
    second.m_name = "Fountain";
    // Starts non-null, so the null below must have been written by the refused call.
    KtDbSymbol* again = symbol;
    EXPECT_EQ(CAD_EntBeginSymbol(&dwg, &second, nullptr, &again, 0, 0), 0x21D19820u);
    EXPECT_EQ(again, nullptr);
    EXPECT_EQ(dwg.rows.size(), 1u);
    // Only the first Begin is on the stack. Had the refused one saved a context too, the single
    // EndSymbol below would not bring the target back to the main list.
    EXPECT_EQ(dwg.stack.size(), 1u);
    EXPECT_EQ(dwg.GetAddContext().list, open.list);
    // So does a begin while a group is open.
    ASSERT_EQ(CAD_EntEndSymbol(&dwg), KT_STATUS_OK);
    KtDbGroup* group = nullptr;
    ASSERT_EQ(CAD_EntBeginGroup(&dwg, &group), KT_STATUS_OK);
    // Refused although the name is new and no symbol is open: an open group is reason enough, and
    // the status is the one for duplicates.
    EXPECT_EQ(CAD_EntBeginSymbol(&dwg, &second, nullptr, &again, 0, 0), 0x21D19820u);
    ASSERT_EQ(CAD_EntEndGroup(&dwg), KT_STATUS_OK);
    EXPECT_EQ(dwg.rows.size(), 1u);
}

TEST(CAD_EntSymbol, ExistingNameIsReusedWhenEmptyAndDuplicatedOnlyWhenAskedTo)
{
    AddDrawing dwg;
    // A definition without entities, entered as a row directly and not through Begin, so both of
    // its lists are empty.
    auto* empty = new KtDbSymbol;
    empty->SetName("Shed");
    empty->AddToDwg(&dwg, nullptr, 0);
    KtGeSymbol record;
    // Written in capitals while the row says Shed; the match ignores case, so no second row may
    // come about.
    record.m_name = "SHED";
    KtDbSymbol* symbol = nullptr;
    ASSERT_EQ(CAD_EntBeginSymbol(&dwg, &record, nullptr, &symbol, 0, 1), KT_STATUS_OK);
    EXPECT_EQ(symbol, empty);
    EXPECT_EQ(dwg.rows.size(), 1u);
    KtDbEntity* wall = nullptr;
    ASSERT_EQ(AddLineAt(dwg, 0, &wall), KT_STATUS_OK);
    // List kind 1: the 3D list.
    EXPECT_EQ(dwg.Entities(symbol->GetEntList(kSymList3D)), std::vector<KtDbEntity*>{wall});
    ASSERT_EQ(CAD_EntEndSymbol(&dwg), KT_STATUS_OK);

    // This definition holds a line. That is the difference from Shed: a filled definition is never
    // taken over silently.
    KtDbSymbol* full = dwg.Define("Arbor");
    record.m_name = "Arbor";
    EXPECT_EQ(CAD_EntBeginSymbol(&dwg, &record, nullptr, &symbol, 0, 0), 0x21D19820u);
    EXPECT_EQ(symbol, nullptr);
    EXPECT_EQ(dwg.GetAddContext().open, 0);
    // The same record with the fifth argument at 1: a second row of the same name is made, and the
    // filled definition stays as it is.
    ASSERT_EQ(CAD_EntBeginSymbol(&dwg, &record, nullptr, &symbol, 1, 0), KT_STATUS_OK);
    EXPECT_NE(symbol, full);
    // Shed, the filled Arbor and the new Arbor, in the order in which they were entered.
    ASSERT_EQ(dwg.rows.size(), 3u);
    EXPECT_EQ(dwg.rows[1].name, "Arbor");
    EXPECT_EQ(dwg.rows[2].name, "Arbor");
    EXPECT_EQ(dwg.rows[2].symbol.get(), symbol);
    ASSERT_EQ(CAD_EntEndSymbol(&dwg), KT_STATUS_OK);
}

TEST(CAD_EntSymbol, NoSymbolTableRefusesTheNewDefinition)
{
    AddDrawing dwg;
    dwg.tableExists = false;
    KtGeSymbol record;
    record.m_name = "Rock";
    KtDbSymbol* symbol = reinterpret_cast<KtDbSymbol*>(&dwg);
    // The new symbol finds no row, so the call must give it up, write null and leave no context
    // open or saved.
    EXPECT_EQ(CAD_EntBeginSymbol(&dwg, &record, nullptr, &symbol, 0, 0), 0x21D69820u);
    EXPECT_EQ(symbol, nullptr);
    EXPECT_EQ(dwg.GetAddContext().open, 0);
    EXPECT_TRUE(dwg.stack.empty());
    EXPECT_EQ(CAD_EntBeginSymbol(&dwg, nullptr, nullptr, &symbol, 0, 0), kEntStatusNoSymbol);
}

TEST(CAD_EntSymbol, EditRefillsTheDefinitionAndRefreshesItsInserts)
{
    AddDrawing dwg;
    // One line from (0, 0) to (1, 1). Placed at (10, 10), the insert reaches to x = 11.
    KtDbSymbol* symbol = dwg.Define("Bed", 1.0);
    KtGeInsert record;
    record.m_name = "Bed";
    record.SetPosition(10, 10, 0);
    KtDbEntity* insert = nullptr;
    ASSERT_EQ(CAD_EntAddInsert(&dwg, &record, nullptr, nullptr, &insert), KT_STATUS_OK);
    EXPECT_EQ(symbol->RefCount(), 1);
    KtGeExtent box;
    ASSERT_TRUE(insert->GetExtent(box));
    EXPECT_DOUBLE_EQ(box.Max().x, 11.0);

    // With 0 as the last argument the definition is emptied at once, before the first new entity
    // comes in.
    ASSERT_EQ(CAD_EntBeginSymbolEdit(&dwg, symbol, 0), KT_STATUS_OK);
    EXPECT_TRUE(symbol->GetEntList(kSymList2D)->IsEmpty());
    const AcGeLineSeg3d big = Seg(0, 0, 5, 5);
    ASSERT_EQ(CAD_EntAddLine(&dwg, &big, nullptr, nullptr, nullptr), KT_STATUS_OK);
    EXPECT_EQ(symbol->GetEntList(kSymList2D)->GetCount(), 1u);
    ASSERT_EQ(CAD_EntEndSymbolEdit(&dwg), KT_STATUS_OK);
    EXPECT_EQ(dwg.GetAddContext().list, &dwg.main);
    ASSERT_TRUE(insert->GetExtent(box));
    // The new line ends at (5, 5), so 10 + 5 = 15. An extent of 11 would mean that the insert
    // still answered from the old contents.
    EXPECT_DOUBLE_EQ(box.Max().x, 15.0);
    EXPECT_DOUBLE_EQ(box.Max().y, 15.0);

    // keep: the list stays and grows.
    ASSERT_EQ(CAD_EntBeginSymbolEdit(&dwg, symbol, 1), KT_STATUS_OK);
    ASSERT_EQ(AddLineAt(dwg, 2), KT_STATUS_OK);
    ASSERT_EQ(CAD_EntEndSymbolEdit(&dwg), KT_STATUS_OK);
    // The line from the first edit and the one just added. This time the list was not emptied at
    // the beginning.
    EXPECT_EQ(symbol->GetEntList(kSymList2D)->GetCount(), 2u);
}

TEST(CAD_EntSymbol, DeleteWithCheckRefusesADefinitionStillPlaced)
{
    AddDrawing dwg;
    KtDbSymbol* symbol = dwg.Define("Hedge");
    KtGeInsert record;
    record.m_name = "Hedge";
    KtDbEntity* insert = nullptr;
    ASSERT_EQ(CAD_EntAddInsert(&dwg, &record, nullptr, nullptr, &insert), KT_STATUS_OK);
    // The last argument asks for the check. One insert still uses the definition, so the row and
    // the insert's pointer both stay.
    EXPECT_EQ(CAD_EntDeleteSymbol(&dwg, symbol, 1), 0x21EA9820u);
    EXPECT_EQ(dwg.rows.size(), 1u);
    EXPECT_EQ(static_cast<KtDbInsert*>(insert)->GetDefinition(), symbol);
    // Unchecked: the row goes and the insert no longer points at it.
    EXPECT_EQ(CAD_EntDeleteSymbol(&dwg, symbol, 0), KT_STATUS_OK);
    EXPECT_TRUE(dwg.rows.empty());
    // The definition is destroyed with its row, so a pointer left in the insert would dangle. The
    // name is kept, which leaves the insert knowing what it used to show.
    EXPECT_EQ(static_cast<KtDbInsert*>(insert)->GetDefinition(), nullptr);
    EXPECT_EQ(static_cast<KtDbInsert*>(insert)->Name(), "Hedge");

    KtDbSymbol* unused = dwg.Define("Path");
    // With the check on but nothing placed, the deletion goes through.
    EXPECT_EQ(CAD_EntDeleteSymbol(&dwg, unused, 1), KT_STATUS_OK);
    EXPECT_TRUE(dwg.rows.empty());
}

TEST(CAD_EntSymbol, ReplaceMovesEveryInsertToTheNewDefinitionAndDeletesTheOld)
{
    AddDrawing dwg;
    KtDbSymbol* old = dwg.Define("Lamp", 1.0);
    // Serves only to hold an insert of Lamp, so the replacement also has to look inside other
    // definitions.
    KtDbSymbol* holder = dwg.Define("Terrace", 1.0);
    KtGeInsert record;
    record.m_name = "Lamp";
    // One insert in the main list, one in a group, one in another definition.
    KtDbEntity* plain = nullptr;
    ASSERT_EQ(CAD_EntAddInsert(&dwg, &record, nullptr, nullptr, &plain), KT_STATUS_OK);
    KtDbGroup* group = nullptr;
    ASSERT_EQ(CAD_EntBeginGroup(&dwg, &group), KT_STATUS_OK);
    KtDbEntity* grouped = nullptr;
    ASSERT_EQ(CAD_EntAddInsert(&dwg, &record, nullptr, nullptr, &grouped), KT_STATUS_OK);
    ASSERT_EQ(CAD_EntEndGroup(&dwg), KT_STATUS_OK);
    // Opened with keep, so the line Define put into Terrace stays and the insert is added beside
    // it.
    ASSERT_EQ(CAD_EntBeginSymbolEdit(&dwg, holder, 1), KT_STATUS_OK);
    KtDbEntity* nested = nullptr;
    ASSERT_EQ(CAD_EntAddInsert(&dwg, &record, nullptr, nullptr, &nested), KT_STATUS_OK);
    ASSERT_EQ(CAD_EntEndSymbolEdit(&dwg), KT_STATUS_OK);
    // Three uses: the main list, the group and Terrace. The count makes sure that all three
    // inserts were bound before the replacement begins.
    ASSERT_EQ(old->RefCount(), 3);

    // A second definition of the same name, as always_new makes it.
    KtGeSymbol symbolRecord;
    symbolRecord.m_name = "Lamp";
    KtDbSymbol* fresh = nullptr;
    ASSERT_EQ(CAD_EntBeginSymbol(&dwg, &symbolRecord, nullptr, &fresh, 1, 0), KT_STATUS_OK);
    const AcGeLineSeg3d post = Seg(0, 0, 0, 3);
    ASSERT_EQ(CAD_EntAddLine(&dwg, &post, nullptr, nullptr, nullptr), KT_STATUS_OK);
    ASSERT_EQ(CAD_EntEndSymbol(&dwg), KT_STATUS_OK);
    ASSERT_EQ(dwg.rows.size(), 3u);

    // The new definition comes before the old one in the arguments. Both are named by pointer,
    // which is needed here because their names are equal; the text passed along has no influence.
    ASSERT_EQ(CAD_EntReplaceSymbol(&dwg, "ignored", fresh, old), KT_STATUS_OK);
    for (KtDbEntity* insert : {plain, grouped, nested})
        EXPECT_EQ(static_cast<KtDbInsert*>(insert)->GetDefinition(), fresh);
    // All uses have moved, which must be done before the old definition is deleted, since its
    // inserts would otherwise lose their definition.
    EXPECT_EQ(fresh->RefCount(), 3);
    // The old row went; the new one of the same name stayed.
    ASSERT_EQ(dwg.rows.size(), 2u);
    EXPECT_EQ(dwg.rows[0].symbol.get(), holder);
    EXPECT_EQ(dwg.rows[1].symbol.get(), fresh);
}

TEST(CAD_EntGroup, DeeplyNestedGroupsOpenAndCloseInOrder)
{
    AddDrawing dwg;
    // Deep enough to check that contexts are saved and restored one for one over many levels.
    constexpr int kDepth = 1000;
    std::vector<KtDbGroup*> groups;
    for (int i = 0; i < kDepth; ++i) {
        KtDbGroup* g = nullptr;
        ASSERT_EQ(CAD_EntBeginGroup(&dwg, &g), KT_STATUS_OK);
        groups.push_back(g);
    }
    KtGeInsert record;
    record.m_name = "Stone";
    // Called with all groups open. The definition goes to the table and its line to a list named
    // outright, so neither ends up in the deepest group.
    dwg.Define("Stone");
    KtDbEntity* deepest = nullptr;
    ASSERT_EQ(CAD_EntAddInsert(&dwg, &record, nullptr, nullptr, &deepest), KT_STATUS_OK);
    for (int i = 0; i < kDepth; ++i)
        ASSERT_EQ(CAD_EntEndGroup(&dwg), KT_STATUS_OK);
    EXPECT_EQ(dwg.GetAddContext().list, &dwg.main);
    // Just the outermost group: each further one went into the group opened before it.
    EXPECT_EQ(dwg.Entities(&dwg.main), std::vector<KtDbEntity*>{groups[0]});
    // Stops one short, since the last group holds the insert and not another group; that makes 999
    // links between 1,000 groups.
    for (int i = 0; i + 1 < kDepth; ++i)
        ASSERT_EQ(dwg.Entities(groups[size_t(i)]->GetEntList()), std::vector<KtDbEntity*>{groups[size_t(i) + 1]});
    EXPECT_EQ(dwg.Entities(groups.back()->GetEntList()), std::vector<KtDbEntity*>{deepest});
    // The walks over every insert reach the deepest one.
    KtGeSymbol symbolRecord;
    symbolRecord.m_name = "Stone";
    KtDbSymbol* fresh = nullptr;
    ASSERT_EQ(CAD_EntBeginSymbol(&dwg, &symbolRecord, nullptr, &fresh, 1, 0), KT_STATUS_OK);
    ASSERT_EQ(CAD_EntEndSymbol(&dwg), KT_STATUS_OK);
    KtDbSymbol* old = static_cast<KtDbInsert*>(deepest)->GetDefinition();
    // Passing null for the name is accepted. The only insert sits 1,000 groups down, so a walk
    // with a limit on depth would leave it at the old definition.
    ASSERT_EQ(CAD_EntReplaceSymbol(&dwg, nullptr, fresh, old), KT_STATUS_OK);
    EXPECT_EQ(static_cast<KtDbInsert*>(deepest)->GetDefinition(), fresh);
}

} // namespace

namespace {

TEST(CAD_EntAddDimAng, AddsAnAngularDimensionOfTypeFourThatGetAndSetReach)
{
    AddDrawing dwg;
    KtGeDMA a;
    a.m_points[0] = KtGePoint3d(0, 0, 0), a.m_points[1] = KtGePoint3d(4, 0, 0);
    a.m_points[2] = KtGePoint3d(0, 0, 0), a.m_points[3] = KtGePoint3d(0, 4, 0);
    // The arc point (2, 2) lies away from the corner at (0, 0) where the two lines meet; a point
    // on the corner would be refused.
    a.m_points[4] = KtGePoint3d(2, 2, 0), a.m_points[5] = KtGePoint3d(3, 3, 0);
    a.m_format.m_label = "<> angle";
    KtProperty given;
    given.SetFlags(0x100 | 9); // another type in the low bits is replaced
    KtDbEntity* made = nullptr;
    ASSERT_EQ(CAD_EntAddDimAng(&dwg, &a, &given, &made), KT_STATUS_OK);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(dwg.Entities(&dwg.main), (std::vector<KtDbEntity*>{made}));
    EXPECT_EQ(made->GetTYPE(), 11);
    // The given 9 in the low seven bits gives way to 4, while 0x100 lies outside that mask and is
    // kept. Copying the flags unchanged would give an angular dimension another type.
    EXPECT_EQ(made->Flags() & 0x7F, 4);
    EXPECT_EQ(made->Flags() & 0x100, 0x100);

    KtGeDMA got;
    ASSERT_EQ(CAD_EntGetDimAng(&dwg, made, &got), KT_STATUS_OK);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(got.m_points[i].isEqualTo(a.m_points[i])) << i;
    EXPECT_EQ(got.m_format.m_label, "<> angle");

    // Moves the arc point to the other side of the y axis, still away from the corner, so Set
    // accepts it.
    got.m_points[4] = KtGePoint3d(-2, 2, 0);
    ASSERT_EQ(CAD_EntSetDimAng(&dwg, made, &got), KT_STATUS_OK);
    KtGeDMA again;
    ASSERT_EQ(CAD_EntGetDimAng(&dwg, made, &again), KT_STATUS_OK);
    EXPECT_TRUE(again.m_points[4].isEqualTo(KtGePoint3d(-2, 2, 0)));

    // A null record, and a line that is no angular dimension, are refused.
    EXPECT_EQ(CAD_EntSetDimAng(&dwg, made, nullptr), kEntStatusWrongEntity);
    EXPECT_EQ(CAD_EntGetDimAng(&dwg, made, nullptr), kEntStatusWrongEntity);
    KtDbEntity* line = nullptr;
    ASSERT_EQ(AddLineAt(dwg, 0, &line), KT_STATUS_OK);
    EXPECT_EQ(CAD_EntGetDimAng(&dwg, line, &again), kEntStatusWrongEntity);
    // Nothing is added without a drawing.
    EXPECT_EQ(CAD_EntAddDimAng(nullptr, &a, nullptr, &made), kEntStatusNoMemory);
    EXPECT_EQ(made, nullptr);
}

} // namespace
