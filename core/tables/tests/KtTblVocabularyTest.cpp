// The vocabulary tables after start-up: every row's name and keywords as
// the lists give them (capitals, typos and trailing blanks included), their
// row numbers, and the keywords that select rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDefaults.h"
#include "core/tables/tests/KtTblStartupFixture.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// The fixture adds nothing of its own; Table and Parse come from the start-up base class. The
// tests share one expectation, kLists: the first compares the tables with it in full, and the
// others probe keyword choice, numbering and the separately kept texts.
class KtTblVocabularyTest : public KtTblStartupTest {};

// What one table row must hold, as plain text. The keyword is the stored pattern, not something a
// user types. The lookups further down show how it reads: '|' separates alternatives, so
// "yLL|ymin" answers to both, and '*' follows the part that suffices, so "len*gth" answers to
// "len" and "dec*ember" to the whole "december".
struct Row {
    // Compared character for character, so blanks, capitals and ampersands count: "[] " keeps its
    // trailing blank and "&Yes" its ampersand. Tidying the spelling here would make the test fail
    // unless the table changes too.
    const char* name;
    // Write "" for a row without a keyword and not a null pointer, because the test compares this
    // text with the stored one.
    const char* parse; // empty: the row has no keyword
};

// One table's expected content. Row numbers are not written down but follow from position: first
// plus the index in rows. Inserting or moving an entry therefore renumbers the ones after it, and
// the row numbers written out in the later tests have to follow.
struct List {
    int table;
    // This is 1 for the message buttons and the months and 0 for the other lists. With 1, the
    // twelfth month, at index 11, becomes row 12.
    int first; // the row number of the first row
    // The length doubles as the expected row count, so a row added to a table must be added here
    // as well.
    std::vector<Row> rows;
};

// Written out from the lists of the tables, row by row.
const List kLists[] = {
    {kTblIdDBStringOperators, 0, {
        {"Layer", "layer"},
        {"Width", "width"},
        {"Style", "style"},
        {"Color", "color"},
        {"db", "db"},
        {"Owner polygon field", "owner"},
        {"Date", "date"},
        {"Time", "time"},
        {"GetData", "getdata"},
        {"GetIni", "getini"},
        {"DDE", "dde"},
        {"Scale", "scale"},
        {"Hyperlink", "url"},
    }},
    {kTblIdDBNumericOperators, 0, {
        {"Level", "level"},
        {"sx", "sx"},
        {"sy", "sy"},
        {"sz", "sz"},
        {"color", "color"},
        {"width", "width"},
        {"db", "db"},
        {"length", "len*gth"},
        {"x", "x"},
        {"y", "y"},
        {"z", "z"},
        {"radius", "radius"},
        {"xRadius", "xradius"},
        {"yRadius", "yradius"},
        {"xStart", "xstart"},
        {"ystart", "ystart"},
        {"zstart", "zstart"},
        {"xend", "xend"},
        {"yend", "yend"},
        {"zend", "zend"},
        {"x Minimum", "xll|xmin"},
        {"y Minimum", "yLL|ymin"},
        {"x Maximum", "xUR|xmax"},
        {"y Maximum", "yUR|ymax"},
        {"height", "height"},
        {"angle", "angle"},
        {"rx", "rx"},
        {"ry", "ry"},
        {"rz", "rz"},
        {"skew", "skew"},
        {"alpha", "alpha"},
        {"delta", "delta"},
        {"area", "area"},
        {"factor length", "faclen*gth"},
        {"factor angle", "facang*le"},
        {"factor area", "facarea"},
    }},
    {kTblIdBuiltinFunctions, 0, {
        {"Sine", "sin"},
        {"Cosine", "cos"},
        {"Tangent", "tan"},
        {"Arc Cosine", "acos"},
        {"Arc Sine", "asin"},
        {"Arc Tangent", "atan"},
        {"Hyperbolic Sine", "sinh"},
        {"Hyperbolic Cosine", "cosh"},
        {"Hyperbolic Tangent", "tanh"},
        {"Log", "log"},
        {"Log 10", "log10"},
        {"Exponentiation", "exp"},
        {"Square Root", "sqrt"},
        {"Truncate", "int"},
        {"Absolute Value", "abs"},
        {"Ceiling Value", "ceil"},
        {"Floor Value", "floor"},
    }},
    {kTblIdEntityClassProperties, 0, {
        {"Layer", "layer"},
        {"Color", "color"},
        {"Style", "style"},
        {"Width", "width"},
        {"Start X", "xstart"},
        {"Start Y", "ystart"},
        {"End X", "xend"},
        {"End Y", "yend"},
        {"Center X", "xcenter"},
        {"Center Y", "ycenter"},
        {"Radius", "radius"},
        {"Alpha", "alpha"},
        {"Delta", "delta"},
        {"Type", "type"},
        {"Pattern Mode", "pattern"},
        {"Solid Color", "solid"},
        {"Hatch Style", "hatch"},
        {"Start Width", "startw*idth"},
        {"End Width", "endw*idth"},
        {"Bulge", "bulge"},
        {"Type", "marker"},
        {"Origin X", "xorigin"},
        {"Origin Y", "yorigin"},
        {"Width", "width"},
        {"Height", "height"},
        {"Angle", "angle"},
        {"Font", "font"},
        {"Justification", "justify"},
        {"Start X", "xstart"},
        {"Start Y", "ystart"},
        {"Width", "width"},
        {"Height", "height"},
        {"Aspect", "aspect"},
        {"Angle", "angle"},
        {"Name", "name"},
        {"Origin X", "xorigin"},
        {"Origin Y", "yorigin"},
        {"Scale X", "xscale"},
        {"Scale Y", "yscale"},
        {"Angle", "angle"},
        {"Label", "label"},
        {"Terminator Type", "termmarker"},
        {"Terminator Size", "termsize"},
        {"Leader Length", "leader"},
        {"Break Length", "break"},
        {"Overrun Length", "overrun"},
        {"Text Font", "textfont"},
        {"Text Height", "textheight"},
        {"Text Aspect", "textaspect"},
        {"Text Alignment", "textali*gnment"},
        {"Display Units", "display"},
        {"Tolerancing Method", "tolerancing"},
        {"Plus Tolerance", "plus"},
        {"Minus Tolerance", "minus"},
        {"Tol. Size Factor", "tolerancetextsize*factor|toltextsize*factor"},
        {"Extension Line 1", "noext1|noextension1"},
        {"Extension Line 2", "noext2|noextension1"},
        {"Angle Units", "angunit|angularunits"},
        {"Precision", "angprec*ision|angularprec*ision"},
        {"Linear Units", "linunits|linearunits"},
        {"Decimal Precision", "linprec*ision|linearprec*ision"},
        {"Fraction Precision", "linfrac|linearfrac*tional"},
    }},
    {kTblIdMessageButtons, 1, {
        {"OK", "ok"},
        {"Cancel", "cancel"},
        {"Abort", "abort"},
        {"Retry", "retry"},
        {"Ignore", "ignore"},
        {"Yes", "yes"},
        {"No", "no"},
        {"Close", "close"},
        {"Help", "help"},
        {"User-Defined Base", "userbase"},
        {"User-Defined 1", "user1"},
        {"User-Defined 2", "user2"},
        {"User-Defined 3", "user3"},
        {"User-Defined 4", "user4"},
        {"User-Defined 5", "user5"},
        {"User-Defined 6", "user6"},
        {"User-Defined 7", "user7"},
        {"User-Defined 8", "user8"},
        {"User-Defined 9", "user9"},
        {"User-Defined 10", "user10"},
        {"User-Defined 11", "user11"},
        {"User-Defined 12", "user12"},
        {"User-Defined 13", "user13"},
        {"User-Defined 14", "user14"},
        {"User-Defined 15", "user15"},
        {"User-Defined 16", "user16"},
    }},
    {kTblIdMonth, 1, {
        {"January", "jan*uary"},
        {"February", "feb*uary"},
        {"March", "mar*ch"},
        {"April", "apr*il"},
        {"May", "may"},
        {"June", "jun*e"},
        {"July", "jul*y"},
        {"August", "aug*ust"},
        {"September", "sep*tember"},
        {"October", "oct*ober"},
        {"November", "nov*ember"},
        {"December", "dec*ember"},
    }},
    {kTblIdDayOfTheWeek, 0, {
        {"Sunday", "sun*day"},
        {"Monday", "mon*day"},
        {"Tuesday", "tue*sday"},
        {"Wednesday", "wed*nesday"},
        {"Thursday", "thu*rsday"},
        {"Friday", "fri*day"},
        {"Saturday", "sat*urday"},
    }},
    {kTblIdReportFieldTypes, 0, {
        {"UID", "UID"},
        {"SymName", "SymName"},
        {"SymDescription", "SymDesc"},
        {"SymType", "SymType"},
        {"SymQuantity", "SymQuan"},
        {"Hyperlink", "Hyperlink"},
        {"DBA", "DBA"},
    }},
    {kTblIdDialogButtons, 0, {
        {"OK", ""},
        {"&Yes", ""},
        {"&Abort", ""},
        {"&Retry", ""},
        {"&Ignore", ""},
        {"&No", ""},
        {"Cancel", ""},
        {"Close", ""},
        {"&Help", ""},
        {"Add", ""},
    }},
    {kTblIdMessageLevel95, 0, {
        {"[] ", ""},
        {"[Clear] ", ""},
        {"[Agent] ", ""},
        {"[Print] ", ""},
        {"[Debug] ", ""},
        {"[Info] ", ""},
        {"[Warning] ", ""},
        {"[Question] ", ""},
        {"[Error] ", ""},
        {"[Fatal] ", ""},
    }},
    {kTblIdVozuruzLayer, 0, {
        {"Annotation", ""},
        {"DeckFence", ""},
        {"Edging", ""},
        {"Electrical", ""},
        {"Elevation", ""},
        {"Flower", ""},
        {"Foundation", ""},
        {"Grass", ""},
        {"GroundCover", ""},
        {"Import", ""},
        {"Irrigation", ""},
        {"Legend", ""},
        {"Miscellaneous", ""},
        {"Mulch", ""},
        {"Paver", ""},
        {"Picture", ""},
        {"PropertyLine", ""},
        {"Recreation", ""},
        {"RetainingWall", ""},
        {"Roof", ""},
        {"Shadow", ""},
        {"Shrub", ""},
        {"TitleBlock", ""},
        {"Tree", ""},
        {"Water Features", ""},
        {"Linkable", ""},
        {"WeedBarrier", ""},
        {"GreenRoof", ""},
        {"Drainage", ""},
        {"Plotkeeper", ""},
        {"Base Material", ""},
        {"Irrigation Coverage", ""},
    }},
    {kTblIdVozuruzField, 0, {
        {"Depth", ""},
        {"Height", ""},
        {"Instructions", ""},
        {"IrrigationZone", ""},
        {"Landscape Poly Type", ""},
        {"Type", ""},
        {"LegendKey", ""},
        {"PlantSize", ""},
        {"Render View", ""},
        {"SKU", ""},
        {"Transparency", ""},
        {"User1", ""},
        {"User2", ""},
        {"User3", ""},
        {"User4", ""},
        {"ObjectID", ""},
        {"ExistingObject", ""},
        {"LegendString", ""},
        {"Assembly", ""},
        {"Area", ""},
        {"Garden Cell", ""},
        {"Garden Kit", ""},
        {"Garden Kit Number", ""},
    }},
    {kTblIdVozuruzSLB, 0, {
        {"Tree - Deciduous.slb", ""},
        {"Tree - Evergreen.slb", ""},
        {"Shrub - Cacti.slb", ""},
        {"Shrub - Deciduous.slb", ""},
        {"Shrub - Evergreen - Broadleaf.slb", ""},
        {"Shrub - Evergreen - Conifer.slb", ""},
        {"Flower - Annual.slb", ""},
        {"Flower - Aquatic.slb", ""},
        {"Flower - Bulbs.slb", ""},
        {"Flower - Edible.slb", ""},
        {"Flower - Ferns.slb", ""},
        {"Flower - Perennial.slb", ""},
        {"Groundcover.slb", ""},
        {"Groundcover - Plants.slb", ""},
        {"Groundcover - Grass.slb", ""},
        {"Groundcover - Vines.slb", ""},
        {"Deck.slb", ""},
        {"Door.slb", ""},
        {"Elevation.slb", ""},
        {"Interior Plants.slb", ""},
        {"Japanese Garden.slb", ""},
        {"Miscellaneous.slb", ""},
        {"Other.slb", ""},
        {"Pavers.slb", ""},
        {"Pool.slb", ""},
        {"Recreation.slb", ""},
        {"Rosetta.slb", ""},
        {"Speakers.slb", ""},
        {"Utility.slb", ""},
        {"Water Features.slb", ""},
        {"Window.slb", ""},
        {"Lighting.slb", ""},
        {"Irrigation.slb", ""},
        {"Favorites.slb", ""},
        {"User.slb", ""},
        {"Search.slb", ""},
        {"Assemblies.slb", ""},
    }},
    {kTblIdDbName, 0, {
        {"Common", ""},
        {"Botanical", ""},
        {"Common (Botanical)", ""},
        {"Botanical (Common)", ""},
        {"Spanish", ""},
        {"Spanish (Common)", ""},
    }},
    {kTblIdPolyGroup, 0, {
        {"Annotation", ""},
        {"Grass", ""},
        {"Paver", ""},
        {"Weed Barrier", ""},
        {"Mulch", ""},
        {"Edging", ""},
        {"Retaining Wall", ""},
        {"Irrigation Pipe", ""},
        {"Electrical Wire", ""},
        {"Light Strings", ""},
        {"Linkable", ""},
        {"Drainage Pipe", ""},
        {"Base Material", ""},
    }},
    {kTblIdLegendKey, 0, {
        {"Display at Center", ""},
        {"Display to Right", ""},
    }},
    {kTblIdImageSize, 0, {
        {"Small Image", ""},
        {"Large Image", ""},
    }},
    {kTblIdOpenPolyType, 0, {
        {"Line", ""},
        {"Polyline", ""},
        {"SemiCircle", ""},
        {"Spline", ""},
        {"Fitted", ""},
    }},
    {kTblIdGradientType, 0, {
        {"Up", ""},
        {"Down", ""},
        {"Left", ""},
        {"Right", ""},
        {"Up Left", ""},
        {"Up Right", ""},
        {"Down Left", ""},
        {"Down Right", ""},
        {"Radial In", ""},
        {"Radial Out", ""},
    }},
    {kTblIdPaintOrder, 0, {
        {"1 Background", ""},
        {"2 Building", ""},
        {"3 Area", ""},
        {"4 Edging", ""},
        {"5 Symbol", ""},
        {"6 Miscellaneous", ""},
    }},
    {kTblIdSides, 0, {
        {"None", ""},
        {"Both Sides", ""},
        {"Left Side Only", ""},
        {"Right Side Only", ""},
    }},
    {kTblIdAllOrNone, 0, {
        {"None", ""},
        {"All Sides", ""},
    }},
    {kTblIdSnapState, 0, {
        {"Snap Off", ""},
        {"Snap On", ""},
    }},
    {kTblIdLockState, 0, {
        {"No Locking", ""},
        {"Locked to last point", ""},
    }},
};

// Walks kLists and checks each table from the outside in: that it exists, how many rows it has,
// where its numbering starts, and then each row's name, keyword pattern and lack of data. Tables
// missing from kLists are not covered by this test.
TEST_F(KtTblVocabularyTest, EveryRowAsTheListsWriteIt)
{
    for (const List& list : kLists) {
        KtTbl* table = Table(list.table);
        // The checks below dereference the table, so a missing one must stop here. An ASSERT ends
        // the whole test, which leaves the lists after this one unchecked in that run.
        ASSERT_NE(table, nullptr) << list.table;
        // The loop visits only the rows listed here, so this count is what exposes surplus rows in
        // the table. The cast keeps the comparison between signed integers.
        EXPECT_EQ(table->GetCount(), int(list.rows.size())) << list.table;
        // A wrong base would shift every lookup below, so checking it separately tells a numbering
        // error from a wrong text.
        EXPECT_EQ(table->GetBase(), list.first) << list.table;
        for (size_t k = 0; k < list.rows.size(); ++k) {
            // Turns the position in the list into the table's own row number. For the message
            // buttons, index 0 is row 1, "OK", and index 25 is row 26, "User-Defined 16".
            const int row = list.first + int(k);
            const Row& want = list.rows[k];
            const KtRow* got = table->GetRowPtr(row);
            // A gap in the numbering gives a null row, and reading its name would crash, so this
            // too ends the test.
            ASSERT_NE(got, nullptr) << list.table << " row " << row;
            EXPECT_EQ(got->Name(), want.name) << list.table << " row " << row;
            // The whole stored pattern is compared, stars and bars included. A pattern that
            // accepts the same words but is written differently still fails.
            EXPECT_EQ(got->Parse(), want.parse) << list.table << " row " << row;
            // These rows are names and keywords only. In the unit tables a row can also carry a
            // value such as a factor, so data appearing here would mean a row was filled in the
            // wrong way.
            EXPECT_EQ(got->GetDataCount(), 0u) << list.table << " row " << row;
        }
    }
}

// A keyword may stand in several rows of one table, and the lookup must then settle on the lowest
// row number. The order of rows is thus part of the behaviour: moving row 23 or 30 of the entity
// properties ahead of row 3 would change what "width" selects.
TEST_F(KtTblVocabularyTest, KeywordsSelectTheFirstRowThatCarriesThem)
{
    // The cases mix repeated keywords, alternatives, short and full forms, and the first and last
    // rows of tables. "log10" must reach row 10 although row 9 has the keyword "log", which is its
    // beginning. "symdesc" finds the row whose keyword is stored as "SymDesc", so a difference in
    // capitals does not prevent a match.
    const struct {
        int table;
        const char* text;
        // The table's own row number, not a position in the list. "jan" is row 1 because months
        // count from 1, while "sun" is row 0.
        int row;
    } cases[] = {
        {kTblIdEntityClassProperties, "width", 3}, // also rows 23 and 30
        {kTblIdEntityClassProperties, "type", 13}, // also row 20
        {kTblIdEntityClassProperties, "noextension1", 55}, // row 56 has it too
        {kTblIdEntityClassProperties, "noext2", 56},
        {kTblIdEntityClassProperties, "noext1", 55},
        {kTblIdEntityClassProperties, "startw", 17},
        {kTblIdDBNumericOperators, "ymin", 21},
        {kTblIdDBNumericOperators, "yLL", 21},
        {kTblIdDBNumericOperators, "len", 7},
        {kTblIdDBNumericOperators, "ystart", 15},
        {kTblIdDBStringOperators, "width", 1},
        {kTblIdDBStringOperators, "url", 12},
        {kTblIdBuiltinFunctions, "log10", 10},
        {kTblIdMessageButtons, "ok", 1},
        {kTblIdMessageButtons, "user16", 26},
        {kTblIdMonth, "jan", 1},
        {kTblIdMonth, "december", 12},
        {kTblIdDayOfTheWeek, "sun", 0},
        {kTblIdReportFieldTypes, "DBA", 6},
        {kTblIdReportFieldTypes, "symdesc", 2},
    };
    // The failure text gives the table id and the keyword, since the row numbers alone would not
    // tell which case went wrong.
    for (const auto& c : cases)
        EXPECT_EQ(Parse(c.table, c.text), c.row) << c.table << " " << c.text;
}

// Checks the edges of the numbering directly, without kLists, so that a wrong first number entered
// there and in the tables alike would still be noticed for these tables.
TEST_F(KtTblVocabularyTest, RowNumbersStartWhereTheListsStart)
{
    // The message buttons and the months count from 1: no row 0.
    EXPECT_EQ(Table(kTblIdMessageButtons)->GetRowPtr(0), nullptr);
    // The other side of the edge: the number after the missing row 0 already holds the first
    // button.
    EXPECT_EQ(Table(kTblIdMessageButtons)->GetRowName(1), "OK");
    EXPECT_EQ(Table(kTblIdMonth)->GetRowPtr(0), nullptr);
    // With twelve rows from 1, the last valid number is 12. Both neighbours of the range, 0 and
    // 13, must give a null row and not the nearest month.
    EXPECT_EQ(Table(kTblIdMonth)->GetRowPtr(13), nullptr);
    // Weekdays count from 0, unlike months, so code that handles both cannot share one offset.
    EXPECT_EQ(Table(kTblIdDayOfTheWeek)->GetRowName(0), "Sunday");
    // The symbol list gets no rows at start-up.
    EXPECT_EQ(Table(kTblIdSymbolList)->GetCount(), 0);
}

// Some row texts are also kept in a separate array, each entry with its table id, row number, name
// and keyword. This test ties that array to the live tables, so a renumbered row or a text changed
// on one side only is caught. Where the table is in kLists, the first test then links the same
// texts to the list.
TEST_F(KtTblVocabularyTest, RowsOfTheirOwnAreRowsOfTheLists)
{
    // A row whose texts are its own is a row its list gives, by number.
    size_t count = 0;
    // The function returns the first entry and reports the length through its argument; the array
    // is read only up to that length.
    const KtTblOwnTextRow* own = KtTblOwnTextRows(&count);
    // Without this, an empty array would skip the loop and the test would pass having compared
    // nothing.
    ASSERT_GT(count, 0u);
    for (size_t i = 0; i < count; ++i) {
        // The stored row is a table row number, so it goes to GetRowPtr as it is. Adding the
        // table's base again would be off by one for months and buttons.
        KtRow* row = Table(own[i].table)->GetRowPtr(own[i].row);
        // An entry pointing past the end of its table stops the test here, before the null row is
        // read; the message gives the table and row to look up.
        ASSERT_NE(row, nullptr) << own[i].table << " row " << own[i].row;
        EXPECT_EQ(row->Name(), own[i].name);
        // The keyword is compared as its stored pattern, so both places must write the stars and
        // bars alike.
        EXPECT_EQ(row->Parse(), own[i].parse);
    }
}

} // namespace
