// The estimator file: lengths and areas in the drawing's units, one EA line
// per distinct symbol with the count of the selection's inserts, commas and
// line breaks of every value as blanks, entities that measure nothing left
// out, and a file written whole or left as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/fields/KtEstimatorExport.h"
#include "core/fields/tests/KtFieldsFixture.h"
#include "core/util/CAD_Fmt.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Fixture for the estimator tests: a drawing made active, with the two fields the export reads for
// its item and its unit. The tests compare whole lines with KtEstimatorLines, so a changed
// separator or blank shows up at once.
class KtEstimatorExportTest : public KtFieldsFixture {
protected:
    void SetUp() override
    {
        // The base makes dwg and its field dictionary, so it has to run before the drawing is made
        // active and before AddField.
        KtFieldsFixture::SetUp();
        KtTblDrawing::SetActive(dwg.get());
        dwg->Variables().DBAutoFields = 0;
        id = AddField("EstimateID", KtTbl_FIELD::kString, 31, 0);
        unit = AddField("EstimateUnit", KtTbl_FIELD::kString, 2, 0);
    }
    void TearDown() override
    {
        // Cleared before the base destroys dwg; otherwise the active drawing would point to freed
        // memory.
        KtTblDrawing::SetActive(nullptr);
        KtFieldsFixture::TearDown();
    }
    // Expected numbers go through CAD_FmtNumber like any other text of the program, so the tests
    // state a value and not one fixed spelling of it.
    static std::string Scalar(double v)
    {
        char buffer[64] = "";
        EXPECT_TRUE(CAD_FmtNumber(kTypeNumber, kFmtFixed, v, buffer, sizeof buffer));
        return buffer;
    }
    KtDbEntity* Rectangle(double w, double h)
    {
        std::vector<KtGePoint3d> points = {{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}};
        KtGePoly poly;
        poly.m_flags = KtGePoly::kClosed;
        poly.m_count = 4;
        // The polygon borrows the vector's memory, so points has to live until CAD_EntAddPoly has
        // returned.
        poly.m_points = points.data();
        KtDwgAddDrawing add(*dwg);
        KtDbEntity* e = nullptr;
        EXPECT_EQ(CAD_EntAddPoly(&add, &poly, nullptr, nullptr, &e), KT_STATUS_OK);
        return e;
    }
    // With both types at 1 the tests expect drawing units as inches: 120 long gives 10, and an
    // area is divided by 144.
    void InFeet()
    {
        dwg->Variables().UnitLinearType = 1;
        dwg->Variables().UnitAreaType = 1;
    }
    int id = 0;
    int unit = 0;
};

TEST_F(KtEstimatorExportTest, ALineInFeetWritesItsLengthInFeet)
{
    InFeet();
    KtDbEntity* line = Line(0, 0, 120, 0);
    Give(*line, {{id, "EDGE-1"}});
    EXPECT_EQ(KtEstimatorLines(*dwg, {line}), "/900, " + Scalar(10) + ", LF, EDGE-1, , \r\n");
}

TEST_F(KtEstimatorExportTest, ARegionWritesItsAreaOnlyForSquareFeet)
{
    InFeet();
    KtDbEntity* paver = Rectangle(120, 96);
    Give(*paver, {{id, "PAV-1"}, {unit, "sf"}});
    // 120 x 96 = 11520 square units, and 11520 / 144 = 80. The unit was given in small letters; it
    // is matched without case and written as given.
    EXPECT_EQ(KtEstimatorLines(*dwg, {paver}), "/900, " + Scalar(80) + ", sf, PAV-1, , \r\n");
    Give(*paver, {{id, "PAV-1"}, {unit, "EA"}});
    // Any other unit falls back to the length: the perimeter 2 x (120 + 96) = 432, divided by 12,
    // is 36. The line then says LF, not the EA of the field.
    EXPECT_EQ(KtEstimatorLines(*dwg, {paver}), "/900, " + Scalar(36) + ", LF, PAV-1, , \r\n");
}

TEST_F(KtEstimatorExportTest, ArcsAndCirclesByLengthOrArea)
{
    // A quarter circle of radius 2 is pi long and a circle of radius 1 has the area pi, so both
    // lines carry the same number. A circle measured by length would give 2 pi.
    auto* arc = new KtDbArc(KtGePoint3d(0, 0, 0), 2.0, KtGeAngle(0.0), KtGeAngle(kPi / 2));
    arc->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    auto* circle = new KtDbCircle(KtGePoint3d(0, 0, 0), 1.0);
    circle->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    Give(*circle, {{unit, "SF"}});
    EXPECT_EQ(KtEstimatorLines(*dwg, {arc, circle}),
              "/900, " + Scalar(kPi) + ", LF, , , \r\n/900, " + Scalar(kPi) + ", SF, , , \r\n");
}

TEST_F(KtEstimatorExportTest, OneLinePerSymbolWithTheSelectionsCountAtItsFirstInsert)
{
    Symbol("Maple", "Deciduous, tree", "Red, large");
    Symbol("Boxwood", "Shrub", "Evergreen");
    std::vector<KtDbEntity*> selection;
    for (int i = 0; i < 5; ++i) {
        selection.push_back(Insert("Maple", i, 0));
        // A Boxwood between the Maples checks that inserts are counted over the whole selection
        // and not by runs of neighbours.
        if (i == 1)
            selection.push_back(Insert("Boxwood", 0, 9));
    }
    selection.push_back(Insert("Boxwood", 1, 9));
    Give(*selection[0], {{id, "TREE"}});
    // The comma turns into a blank beside the blank already there, hence two blanks in "Red
    // large". Of the type, the first 11 characters are expected: "Deciduous" and two blanks.
    EXPECT_EQ(KtEstimatorLines(*dwg, selection),
              "/900, 5, EA, TREE, Red  large, Deciduous  \r\n/900, 2, EA, , Evergreen, Shrub\r\n");
}

TEST_F(KtEstimatorExportTest, CommasAndLineBreaksOfEveryValueBecomeBlanks)
{
    KtDbEntity* line = Line(0, 0, 12, 0);
    Give(*line, {{id, "A,B\r\nC"}, {unit, ",x"}});
    // CR and LF each leave a blank of their own, so "B\r\nC" becomes "B  C". The unit ",x" is not
    // square feet, so the line is measured by length.
    EXPECT_EQ(KtEstimatorLines(*dwg, {line}), "/900, " + Scalar(12) + ", LF, A B  C, , \r\n");
}

TEST_F(KtEstimatorExportTest, EntitiesThatMeasureNothingWriteNothing)
{
    EXPECT_EQ(KtEstimatorLines(*dwg, {}), "");
    EXPECT_EQ(KtEstimatorLines(*dwg, {nullptr}), "");
}

TEST_F(KtEstimatorExportTest, TheFileIsWrittenWholeOrLeftAsItWas)
{
    KtDbEntity* line = Line(0, 0, 12, 0);
    Give(*line, {{id, "Caf\xC3\xA9"}});
    const std::string path = m_folder + "/take-off.est";
    std::string error;
    ASSERT_TRUE(KtWriteEstimatorFile(*dwg, {line}, path, error)) << error;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The two UTF-8 bytes C3 A9 become the single byte E9. The stream is binary, so the CR LF is
    // compared as it stands on disk.
    EXPECT_EQ(bytes, "/900, " + Scalar(12) + ", LF, Caf\xE9, , \r\n") << "Windows-1252 on disk";
    // A folder as the target makes the write fail. The rfind at position 0 compares the start of
    // the message and leaves its remaining text open.
    EXPECT_FALSE(KtWriteEstimatorFile(*dwg, {line}, m_folder, error));
    EXPECT_EQ(error.rfind("Can't create Estimator File file " + m_folder + ".", 0), 0u) << error;
}

} // namespace
