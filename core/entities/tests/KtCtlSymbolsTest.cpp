// The insert's and the marker's bar controls, driven through an edit bar
// that records its transactions: each shows its entity's value, changes it
// inside one transaction, refuses what the entity refuses, and leaves other
// kinds of entity alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/entities/KtCtlSymbols.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/tests/KtAidsFakes.h"
#include "core/entities/tests/KtFakeEditBar.h"
#include "core/entities/tests/KtSymbolTestAids.h"

namespace {

constexpr double kPi = KtGeAngle::kPi;

// The bar's log is compared whole with this list, so a second begin, a missing end or a swapped
// order fails the check.
const std::vector<std::string> kOneTransaction{"begin", "end"};

TEST(KtCtlSymbols, FieldsAndListsAreMadeAsEachControlAsks)
{
    // Each row owns its control through the unique_ptr. The number type is compared as one whole
    // word, so a change of any bit in it fails the row.
    const struct {
        std::unique_ptr<KtCtlData> control;
        int id, count;
        std::int32_t type;
    } fields[] = {
        {std::make_unique<KtCtl_SymOrigin>(), 2399, 2, 0x00020508},
        {std::make_unique<KtCtl_SymScale>(), 2400, 3, 0x00010103},
        {std::make_unique<KtCtl_SymAngleZ>(), 2396, 1, 0x00030103},
        {std::make_unique<KtCtl_MkrOrigin>(), 2378, 2, 0x00020508},
        {std::make_unique<KtCtl_MkrSize>(), 2379, 2, 0x24020103},
        {std::make_unique<KtCtl_MkrAngleZ>(), 2375, 1, 0x00030103},
    };
    for (const auto& c : fields) {
        // The id is read before Init, so it must not depend on the field having been made. Init is
        // asserted because the field checks after it mean nothing without a field.
        EXPECT_EQ(c.control->GetControlId(), c.id);
        ASSERT_TRUE(c.control->Init());
        EXPECT_TRUE(c.control->GetField().created) << c.id;
        EXPECT_EQ(c.control->GetField().count, c.count) << c.id;
        EXPECT_EQ(c.control->GetField().numberType, c.type) << c.id;
    }
    // The two list controls stay out of the table above, because they are told apart by the table
    // that fills their list and not by a value count and number type.
    KtCtl_SymName name;
    KtCtl_MkrType type;
    EXPECT_EQ(name.GetControlId(), 2401);
    EXPECT_EQ(type.GetControlId(), 2380);
    ASSERT_TRUE(name.Init());
    ASSERT_TRUE(type.Init());
    EXPECT_EQ(name.GetTableId(), 31) << "the symbol table";
    EXPECT_EQ(type.GetTableId(), 28) << "the marker table";
}

// Members are destroyed in reverse order, so the bar goes before the drawing that holds its
// entity. The insert is a plain pointer, and the fixture does not delete it.
class KtCtlInsert : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order of the two Define calls matters: the name test expects Oak at row 0 and Elm at
        // row 1.
        KtDbSymbol* oak = dwg.Define("Oak");
        oak->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)), true);
        KtDbSymbol* elm = dwg.Define("Elm");
        elm->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(0, 1, 0)), true);
        insert = dwg.Place("Oak", 2, 3);
        bar.entity = insert;
    }

    KtSymbolDrawing dwg;
    KtDbInsert* insert = nullptr;
    KtFakeEditBar bar;
};

TEST_F(KtCtlInsert, TheNameRebindsToAnotherDefinitionByRowOrText)
{
    KtCtl_SymName name;
    name.SetBar(&bar);
    name.Init();
    name.UpdateOnChange();
    EXPECT_EQ(name.GetString(), "Oak");
    EXPECT_EQ(name.GetRow(), 0);
    // Both definitions are fetched before the change, since after it the insert no longer leads to
    // Oak and the reference counts of both are still to be checked.
    KtDbSymbol* oak = insert->GetDefinition();
    KtDbSymbol* elm = static_cast<KtDbSymbol*>(dwg.FindSymbolDefinition("Elm"));
    name.ApplyRow(1);
    EXPECT_EQ(insert->GetDefinition(), elm);
    // The insert held the only counted reference to Oak, so the rebind takes Oak to 0 and Elm to
    // 1. A definition with no references stays in the drawing, as the lookup of "OAK" further down
    // shows.
    EXPECT_EQ(oak->RefCount(), 0);
    EXPECT_EQ(elm->RefCount(), 1);
    // The log is not cleared in this test, so it must be compared here, before the next accepted
    // name adds its own entries.
    EXPECT_EQ(bar.log, kOneTransaction);
    EXPECT_EQ(name.GetString(), "Elm");
    EXPECT_EQ(name.GetRow(), 1);
    name.ApplyString("OAK");
    EXPECT_EQ(insert->GetDefinition(), oak) << "names are found in any letter case";
    // A name no definition carries leaves the insert bound as it was.
    name.ApplyString("Birch");
    EXPECT_EQ(insert->GetDefinition(), oak);
    // The control has dropped the refused text and shows the bound definition's name again.
    EXPECT_EQ(name.GetString(), "Oak");
}

TEST_F(KtCtlInsert, OriginScaleAndAngle)
{
    KtCtl_SymOrigin origin;
    KtCtl_SymScale scale;
    KtCtl_SymAngleZ angle;
    // The casts give the braced list one element type; without them the loop could not deduce it
    // from three different control classes.
    for (KtCtlData* c : {static_cast<KtCtlData*>(&origin), static_cast<KtCtlData*>(&scale),
                         static_cast<KtCtlData*>(&angle)}) {
        c->SetBar(&bar);
        c->Init();
        c->UpdateOnChange();
    }
    EXPECT_EQ(origin.GetField().values[0], 2.0);
    EXPECT_EQ(origin.GetField().values[1], 3.0);
    EXPECT_EQ(scale.GetField().values[2], 1.0);
    // The origin field has only two values, so z is first set to 4. The applied point carries z 0,
    // and the result (7, 8, 4) shows that x and y come from the point and z from the insert.
    insert->setPosition(KtGePoint3d(2, 3, 4));
    origin.ApplyXYZ(0, KtGePoint3d(7, 8, 0));
    EXPECT_EQ(insert->position(), KtGePoint3d(7, 8, 4)) << "z stays";
    EXPECT_EQ(bar.log, kOneTransaction);

    scale.ApplyXYZ(0, KtGePoint3d(2, 3, 4));
    EXPECT_EQ(insert->scaleFactors().sx, 2.0);
    EXPECT_EQ(insert->scaleFactors().sz, 4.0);
    // Only x differs from the present scale of (2, 3, 4), so a single zero factor is enough to
    // have the change refused.
    scale.ApplyXYZ(0, KtGePoint3d(0, 3, 4));
    EXPECT_EQ(insert->scaleFactors().sx, 2.0) << "a zero scale is refused";
    EXPECT_EQ(scale.GetField().values[0], 2.0) << "and the field shows the insert's again";

    angle.ApplyNumber(0, kPi / 2);
    EXPECT_DOUBLE_EQ(double(insert->rotation()), kPi / 2);
    // The angle is read back from the insert into the field, so the check covers the way from
    // entity to field and not just the number that was applied.
    angle.UpdateOnChange();
    EXPECT_DOUBLE_EQ(angle.GetField().values[0], kPi / 2);

    KtDbLine line;
    bar.entity = &line;
    // Earlier accepted changes left entries in the log. Once it is cleared, an empty log proves
    // that no transaction was even begun for the line.
    bar.log.clear();
    origin.ApplyXYZ(0, KtGePoint3d(1, 1, 0));
    scale.ApplyXYZ(0, KtGePoint3d(1, 1, 1));
    angle.ApplyNumber(0, 1);
    EXPECT_TRUE(bar.log.empty()) << "another kind of entity is left alone";
}

// A marker table of row 3 "Cross" and row 5 "Box".
class TwoMarkers : public KtFakeAidsHost {
public:
    // Either output may be null, and a type other than 3 or 5 returns before anything is written.
    // Both rows share one box of side 1 centred on the origin.
    bool MarkerRow(std::int32_t type, std::string* name, KtGeBox2d* box) override
    {
        if (type != 3 && type != 5)
            return false;
        if (name)
            *name = type == 3 ? "Cross" : "Box";
        if (box)
            *box = KtGeBox2d(-0.5, -0.5, 0.5, 0.5);
        return true;
    }
    // The match is exact in letter case, and an unknown name leaves the caller's type as it was.
    bool ParseMarker(const std::string& name, std::int32_t& type) override
    {
        if (name == "Cross")
            type = 3;
        else if (name == "Box")
            type = 5;
        else
            return false;
        return true;
    }
};

TEST(KtCtlMarker, TypeOriginSizeAndAngle)
{
    // No control is handed this host, yet the names Cross and Box checked below are its rows. It
    // is declared first so that it outlives the marker and the controls.
    TwoMarkers host;
    KtDbMarker m;
    KtGeMarker r;
    r.SetPosition(1, 2, 3);
    // The x and y scale factors are the marker's width and height: 4 and 2 here come back as the
    // two values of the size field.
    r.SetScaleFactors(4, 2, 1);
    r.m_type = 3;
    m.SetMKR(r);
    KtFakeEditBar bar;
    bar.entity = &m;

    KtCtl_MkrType type;
    type.SetBar(&bar);
    type.Init();
    type.UpdateOnChange();
    // The row is the marker type itself and not a position in the list, where "Cross" would come
    // first.
    EXPECT_EQ(type.GetRow(), 3);
    EXPECT_EQ(type.GetString(), "Cross");
    type.ApplyRow(5);
    EXPECT_EQ(m.MarkerType(), 5);
    EXPECT_EQ(type.GetString(), "Box");
    type.ApplyString("Cross");
    EXPECT_EQ(m.MarkerType(), 3);
    // Two accepted changes, one by row and one by text, leave a begin and an end each, which makes
    // four entries.
    EXPECT_EQ(bar.log.size(), 4u);

    KtCtl_MkrOrigin origin;
    origin.SetBar(&bar);
    origin.Init();
    // The field was not filled from the marker beforehand, so the z of 3 in the result can only
    // come from the marker itself.
    origin.ApplyXYZ(0, KtGePoint3d(9, 8, 0));
    EXPECT_EQ(m.position(), KtGePoint3d(9, 8, 3));

    KtCtl_MkrSize size;
    size.SetBar(&bar);
    size.Init();
    size.UpdateOnChange();
    EXPECT_EQ(size.GetField().values[0], 4.0);
    EXPECT_EQ(size.GetField().values[1], 2.0);
    // The size has two values, so the point's z of 0 does not count as a zero size. The 0 in y of
    // the next call does, and that call is refused whole.
    size.ApplyXYZ(0, KtGePoint3d(6, 1, 0));
    EXPECT_EQ(m.size().width, 6.0);
    EXPECT_EQ(m.size().height, 1.0);
    size.ApplyXYZ(0, KtGePoint3d(6, 0, 0));
    EXPECT_EQ(m.size().height, 1.0) << "a zero size is refused";
    EXPECT_EQ(size.GetField().values[1], 1.0);

    KtCtl_MkrAngleZ angle;
    angle.SetBar(&bar);
    angle.Init();
    angle.ApplyNumber(0, kPi / 4);
    EXPECT_DOUBLE_EQ(double(m.rotation()), kPi / 4);

    // The four controls keep their bar and only its entity changes, so each has to look at the
    // kind of entity at the time of the change.
    KtDbLine line;
    bar.entity = &line;
    bar.log.clear();
    type.ApplyRow(5);
    origin.ApplyXYZ(0, KtGePoint3d(1, 1, 0));
    size.ApplyXYZ(0, KtGePoint3d(1, 1, 0));
    angle.ApplyNumber(0, 1);
    EXPECT_TRUE(bar.log.empty());
}

} // namespace
