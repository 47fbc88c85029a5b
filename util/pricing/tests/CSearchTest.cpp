// The catalogue search without its window: heights and zone lists read from
// the catalogue, the statement it builds, the rows it finds and refines on
// both engines, the saved criteria, the checks of OK and a failing database.
#include <algorithm>
#include <cmath>

#include "tests/support/halvern/DbFixture.h"
#include "util/pricing/CSearch.h"
#include "util/pricing/tests/SearchFixture.h"
#include "util/sql/CRegistry.h"

using HvDbSchema::eDatabase;
using S = CSearch;

namespace {

// Pairs a text for ParseLength with the inches it must give. Unreadable text is expected as 0, so
// the table needs no separate failure field, and a real zero cannot be told apart from a bad
// length.
struct LengthCase {
    const char* text;
    double inches;
};

} // namespace

// ParseLength reads a leading number and looks up the whole rest as a unit, ignoring case. An
// unknown rest leaves the bare number as inches: "3 ft." gives 3, because "ft." with its dot is
// not in the table, while "3 FT" gives 36. Text without a leading number gives 0.
TEST(SearchParseLength, UnitsOfTheTableAndWhatIsNotInIt)
{
    const LengthCase cases[] = {
        {"5'", 60},
        {"2 m", 2 / 0.0254},
        {"6 feet 3 in", 6}, // the unit is the whole rest, which is no unit
        {"3 ft", 36},
        {"36in", 36},
        {"1 yd", 36},
        {"91.44 cm", 36},
        {"3 FT", 36},
        {"3 ft.", 3},
        {"914.4 mm", 36},
        {"1 yards", 36},
        {"2 Feet", 24},
        {"12\"", 12},
        {"18 inches", 18},
        {"1.5 meters", 1.5 / 0.0254},
        {"7", 7},
        {"", 0},
        {"abc", 0},
        {"tall", 0},
        {"-2 ft", -24},
        {"  4 ft", 48},
        {".5 ft", 6},
        {"1e309 ft", 1}, // no exponent: the number is 1, the unit "e309 ft" unknown
        {"NaN in", 0},
        {"inf ft", 0},
    };
    for (const LengthCase& k : cases) {
        SCOPED_TRACE(k.text);
        // The metric rows divide by 0.0254, which has no exact binary form, so the results are
        // compared within a small tolerance rather than for equality.
        EXPECT_NEAR(S::ParseLength(k.text), k.inches, 1e-9);
    }
    // Digits beyond any double, or a number whose feet or metres are, give 0.
    EXPECT_EQ(S::ParseLength(std::string(400, '9') + " ft"), 0);
    // Writes 1e308 as 309 plain digits, since the parser takes no exponent. The value still fits a
    // double, but twelve times it does not, so feet give 0 while inches, which need no scaling,
    // keep it exactly.
    const std::string nearMax = "1" + std::string(308, '0');
    EXPECT_EQ(S::ParseLength(nearMax + " ft"), 0);
    EXPECT_EQ(S::ParseLength(nearMax + " in"), 1e308);
}

TEST(SearchParseZones, WholeNumbersBetweenBracesAndCommas)
{
    using V = std::vector<int>;
    // Items that are empty, not numeric or too large for an int are skipped one by one, and the
    // rest keep their order. A negative number is kept, although it can match no zone box.
    EXPECT_EQ(S::Parse("{1,,abc,99999999999,-5}"), (V{1, -5}));
    EXPECT_EQ(S::Parse("1,2,10"), (V{1, 2, 10}));
    EXPECT_EQ(S::Parse("{12}"), (V{12}));
    EXPECT_EQ(S::Parse("3, 5"), (V{3, 5}));
    EXPECT_EQ(S::Parse(""), V{});
    EXPECT_EQ(S::Parse("{,}"), V{});
    // An item must be a number to its end: "1x" is dropped whole instead of being read as 1, which
    // would put the row into zone 1.
    EXPECT_EQ(S::Parse("1x,2"), (V{2}));
    // A list longer than any catalogue writes keeps every number: the zone
    // named last still counts.
    std::string many = "{";
    V expected;
    for (int i = 0; i < 30; ++i) {
        many += std::to_string(20 + i) + ",";
        expected.push_back(20 + i);
    }
    // The loop has left a comma after 49, so the last number follows directly. Zone 1 comes last
    // on purpose: a reader that stopped after a fixed count would lose it.
    many += "1}";
    expected.push_back(1);
    EXPECT_EQ(S::Parse(many), expected);
}

TEST(SearchNamePattern, WildcardsOfTheTextAreTakenLiterally)
{
    // The escape character is "!", put before a percent sign, an underscore and itself. If "Hi!"
    // were not doubled, its "!" would join the closing wildcard and turn it into a literal percent
    // sign. Quotes and backslashes pass unchanged.
    ExpectTextCases({{"O'Brien", "%O'Brien%"}, {"50%", "%50!%%"}, {"a_b", "%a!_b%"}, {"Hi!", "%Hi!!%"}, {"a\\b", "%a\\b%"}},
                    [](const char* t) { return S::NamePattern(t, S::kContains); });
    EXPECT_EQ(S::NamePattern("Ro_", S::kBeginsWith), "Ro!_%");
    EXPECT_EQ(S::NamePattern("sa%", S::kEndsWith), "%sa!%");
    EXPECT_EQ(S::NamePattern("Rosa", S::kMatchExact), "Rosa");
    // An unknown comparison acts as an exact match. The dialog falls back the same way when 99 has
    // been saved as the comparison type.
    EXPECT_EQ(S::NamePattern("Rosa", 99), "Rosa");
}

// The first two arguments are a row's typical and maximum height, the last two the range, in
// inches. Both heights must lie inside it: 12 to 60 fails against 6 to 48 because 60 is above the
// end, 5 to 36 because 5 is below the start. The range 6 to 600 is the exception that admits even
// 0 and 0.
TEST(SearchHeightRange, FullRangeLetsEveryRowThrough)
{
    EXPECT_TRUE(S::InHeightRange(0, 0, 6, 600));
    EXPECT_FALSE(S::InHeightRange(0, 0, 6, 360));
    EXPECT_TRUE(S::InHeightRange(12, 36, 6, 48));
    EXPECT_FALSE(S::InHeightRange(12, 60, 6, 48));
    EXPECT_FALSE(S::InHeightRange(5, 36, 6, 48));
    // Other tests pick heights by position in this list, for instance 5 for 48 inches and 6 for
    // 60. Inserting an entry shifts those positions and the saved selections, which are stored as
    // positions too.
    EXPECT_EQ(S::HeightList().size(), 14u);
    EXPECT_EQ(S::HeightList()[6].inches, 60);
    EXPECT_STREQ(S::HeightList()[13].label, "50+'");
}

namespace {

// Drives the dialog through its handlers and public state, with no window. The holders are fixture
// members because the dialog writes through pointers to them, so they must outlive it; two dialogs
// made in one test write into the same holders.
class Search : public SearchDbTest {
protected:
    std::vector<std::string> common, botanical, spanish;
    std::string statement;
    HvIntArray ids;

    // OnInitDialog restores the criteria saved in the registry, so a test that wants particular
    // saved values, or an extra category in the list, must store them before calling this.
    std::unique_ptr<S> Make()
    {
        common.clear();
        botanical.clear();
        spanish.clear();
        ids.RemoveAll();
        auto s = std::make_unique<S>(nullptr, 4, 1, &common, &botanical, &spanish, &statement, &ids);
        s->OnInitDialog();
        return s;
    }
    // Everything "All", then the name and the comparison.
    std::unique_ptr<S> AllWithName(const std::string& name, int comparisonControl)
    {
        auto s = Make();
        s->OnClicked(S::kIdcSelectAll);
        s->m_name = name;
        // The comparison is set, not toggled with Click: one that is already ticked would be
        // cleared by a toggle.
        s->At(comparisonControl).checked = true;
        s->OnClicked(comparisonControl);
        return s;
    }
    // Clicks an auto box as the window does: the tick changes, then the handler runs.
    static void Click(S& s, int control)
    {
        // Because this toggles, the effect depends on the state before. After kIdcSelectAll, a
        // Click on an "All" box unticks it and frees the single boxes; after kIdcClearAll, the
        // same Click ticks it.
        s.At(control).checked = !s.At(control).checked;
        s.OnClicked(control);
    }
    std::vector<int> Ids() const
    {
        std::vector<int> out;
        for (int i = 0; i < ids.GetSize(); ++i)
            out.push_back(ids[i]);
        // The statement has no "order by", so rows may come in whatever order the engine likes.
        // Expected lists must therefore be in ascending id order, which the tests get by naming
        // plants in the order they were added.
        std::sort(out.begin(), out.end());
        return out;
    }
    // One search; the holders emptied first, since a search appends to them.
    std::vector<int> Run(S& s)
    {
        common.clear();
        botanical.clear();
        spanish.clear();
        ids.RemoveAll();
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // method that returns a list. After a failed search the caller still compares whatever ids
        // were stored.
        EXPECT_EQ(s.OnOK(), std::optional<int>(S::IDOK));
        return Ids();
    }
};

} // namespace

// A row is found when one of its three names matches: "CANINA" hits the botanical name and
// "silvestre" the Spanish one. Several rows are there to be missed, so that a wildcard taken as
// such shows up as an extra id.
TEST_P(Search, NameMatchesIgnoreCaseAndTakeWildcardsLiterally)
{
    const int dogRose = AddPlant({.common = "Dog Rose", .botanical = "Rosa canina", .spanish = "Rosa silvestre"});
    const int rosalind = AddPlant({.common = "ROSALIND", .botanical = "Other"});
    const int obrien = AddPlant({.common = "O'Brien Fern", .botanical = "Filix"});
    const int mix = AddPlant({.common = "50% Shade Mix", .botanical = "Mixtura"});
    // If the percent sign in "50%" worked as a wildcard, this row would be found beside the shade
    // mix.
    const int fiveHundred = AddPlant({.common = "500 Shade", .botanical = "Quingenti"});
    const int underscore = AddPlant({.common = "a_b", .botanical = "x"});
    // Would match "a_b" if the underscore stood for any character, so it appears in no expected
    // list.
    const int axb = AddPlant({.common = "axb", .botanical = "y"});
    const int bang = AddPlant({.common = "Wow! Lily", .botanical = "z"});
    const int slash = AddPlant({.common = "Back\\slash", .botanical = "w"});

    using V = std::vector<int>;
    struct Case {
        const char* name;
        int comparison;
        V found;
    };
    const Case cases[] = {
        {"rosa", S::kIdcContains, {dogRose, rosalind}},
        {"ROSA CANINA", S::kIdcMatchExact, {dogRose}},
        {"dog rose", S::kIdcMatchExact, {dogRose}},
        {"Dog", S::kIdcBeginsWith, {dogRose}},
        {"CANINA", S::kIdcEndsWith, {dogRose}},
        {"silvestre", S::kIdcEndsWith, {dogRose}},
        {"Rosa", S::kIdcMatchExact, {}},
        {"o'brien", S::kIdcContains, {obrien}},
        {"50%", S::kIdcContains, {mix}},
        {"a_b", S::kIdcContains, {underscore}},
        {"w!", S::kIdcContains, {bang}},
        {"k\\s", S::kIdcContains, {slash}},
        {"500", S::kIdcBeginsWith, {fiveHundred}},
    };
    (void)axb;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto s = AllWithName(k.name, k.comparison);
        EXPECT_EQ(Run(*s), k.found);
        // The names are compared as the rows are read: the statement never
        // holds the name.
        EXPECT_EQ(statement.find("Name like"), std::string::npos) << statement;
        // A new case must not use a name that occurs in the fixed SQL text: "Name" would fail
        // here, because the select list holds CommonName, however well the search worked.
        EXPECT_EQ(statement.find(k.name), std::string::npos) << statement;
    }
}

// Case and accents fold by Unicode rules, the same on both engines (the
// test server is made with --locale=C, where ILIKE folds ASCII alone).
TEST_P(Search, NamesFoldCaseAndAccentsByUnicodeRules)
{
    const int erable = AddPlant({.common = "\xc3\x89rable rouge", .botanical = "Acer rubrum"}); // É
    const int creme = AddPlant({.common = "Cr\xc3\xa8me Rose", .botanical = "Rosa"});             // è
    // The literal is split because a hex escape takes in all hex digits that follow, and the "e"
    // of "enbaum" would be read as part of it.
    const int strasse = AddPlant({.common = "Stra\xc3\x9f" "enbaum", .botanical = "Tilia"});      // ß
    const int yolka = AddPlant({.common = "\xd0\x81\xd0\xbb\xd0\xba\xd0\xb0", .botanical = "Picea"}); // Ёлка
    const int plain = AddPlant({.common = "Erable", .botanical = "Acer"});
    using V = std::vector<int>;
    struct Case {
        const char* name;
        int comparison;
        V found;
    };
    // Both sides are folded before comparing. Accented and plain E are equal, so "ERABLE" finds
    // two rows; sharp s becomes "ss", so "strassenbaum" is an exact match. Folding removes the
    // accent but not the letter: the last case becomes "rougee", which no name holds.
    const Case cases[] = {
        {"\xc3\xa9rable", S::kIdcContains, {erable, plain}}, // érable
        {"ERABLE", S::kIdcBeginsWith, {erable, plain}},
        {"\xc3\x89RABLE ROUGE", S::kIdcMatchExact, {erable}},
        {"rable rouge", S::kIdcEndsWith, {erable}},
        {"creme", S::kIdcContains, {creme}},
        {"CR\xc3\x88ME ROSE", S::kIdcMatchExact, {creme}},
        {"strassenbaum", S::kIdcMatchExact, {strasse}},
        {"STRA\xc3\x9f" "E", S::kIdcBeginsWith, {strasse}},
        {"\xd0\xb5\xd0\xbb\xd0\xba\xd0\xb0", S::kIdcMatchExact, {yolka}}, // елка
        {"\xd0\x81\xd0\x9b", S::kIdcBeginsWith, {yolka}},                      // ЁЛ
        {"rouge\xc3\xa9", S::kIdcContains, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto s = AllWithName(k.name, k.comparison);
        EXPECT_EQ(Run(*s), k.found);
    }
}

TEST_P(Search, ResultsComeInEveryHolderWithEmptyTextsForNull)
{
    const int id = AddPlant({.common = "Dog Rose", .botanical = "Rosa canina"});
    auto s = AllWithName("dog", S::kIdcContains);
    EXPECT_EQ(Run(*s), std::vector<int>{id});
    EXPECT_EQ(common, std::vector<std::string>{"Dog Rose"});
    EXPECT_EQ(botanical, std::vector<std::string>{"Rosa canina"});
    // The plant has no Spanish name, yet an empty text is appended, which keeps the holders
    // equally long and one position pointing to one plant in all three.
    EXPECT_EQ(spanish, std::vector<std::string>{""});
    // Holders are appended to: a second search adds to what is there.
    auto again = std::make_unique<S>(nullptr, 4, 1, &common, nullptr, nullptr, nullptr, nullptr);
    // This dialog is given no criteria: it restores "dog" and the rest as the first search saved
    // them, and so finds the same plant. Its other holders are null, which the search must accept.
    again->OnInitDialog();
    EXPECT_EQ(again->OnOK(), std::optional<int>(S::IDOK));
    EXPECT_EQ(common.size(), 2u);
}

TEST_P(Search, StatementFollowsTheCriteriaInOrder)
{
    auto s = AllWithName("x", S::kIdcContains);
    Click(*s, S::kIdcAllCategories); // the four plant entries stay as "All Plants" had them: none
    s->m_categories[2].checked = true; // Materials: one subcategory
    Click(*s, S::kIdcSunAll);
    s->At(S::kIdcFullSun).checked = true;
    s->At(S::kIdcFullShade).checked = true;
    Click(*s, S::kIdcZoneAll);
    // The zone boxes have consecutive control numbers, with zone n at kIdcZone1 + n - 1, so this
    // is zone 10.
    s->At(S::kIdcZone1 + 9).checked = true;
    EXPECT_EQ(s->OnOK(), std::optional<int>(S::IDOK));
    // Choices inside a group are joined with "or", the groups with "and". Season and colour are
    // still at "All" and add no condition. A single subcategory is compared with "=", several go
    // into an "in" list with numbered parameters.
    EXPECT_EQ(statement, "select CommonName, BotanicalName, SpanishName, TypicalHeight, MaximumHeight, ClimateZones,"
                         " ObjectID from Objects where SubcategoryID = @SubcategoryID and"
                         " ( (Sun like @Sun30) or (Sun like @Sun31)) and ( (ClimateZones like @Zone10))");

    s->m_categories[1].checked = true; // Hardscape: three more
    EXPECT_EQ(s->OnOK(), std::optional<int>(S::IDOK));
    EXPECT_NE(statement.find(" SubcategoryID in (@SubcategoryID0, @SubcategoryID1, @SubcategoryID2, @SubcategoryID3)"),
              std::string::npos)
        << statement;
}

// The criteria stay on the dialog between runs, so the steps on the first one add up: categories
// leave the paver and the mulch, shade leaves the paver, and red leaves nothing, since the paver's
// colour code is 25.
TEST_P(Search, CategoriesSunSeasonAndColourNarrowTheRows)
{
    const int tree = AddPlant({.subcategory = 1, .common = "Oak", .sun = "30,32", .season = "12", .color = "21"});
    const int paver = AddPlant({.subcategory = 5, .common = "Oak Paver", .sun = "31", .season = "18", .color = "25"});
    const int mulch = AddPlant({.subcategory = 8, .common = "Oak Mulch", .sun = "33", .season = "", .color = "28"});
    auto s = AllWithName("oak", S::kIdcContains);
    EXPECT_EQ(Run(*s), (std::vector<int>{tree, paver, mulch}));

    Click(*s, S::kIdcAllCategories);
    s->m_categories[1].checked = true; // Hardscape
    s->m_categories[2].checked = true; // Materials
    EXPECT_EQ(Run(*s), (std::vector<int>{paver, mulch}));

    Click(*s, S::kIdcSunAll);
    s->At(S::kIdcFullShade).checked = true;
    EXPECT_EQ(Run(*s), (std::vector<int>{paver}));

    Click(*s, S::kIdcColorAll);
    s->At(S::kIdcRed).checked = true;
    EXPECT_EQ(Run(*s), std::vector<int>{});

    // Starts again with everything at "All". On the old dialog the category, shade and colour
    // choices would still hold and would keep the oak out whatever the season.
    auto t = AllWithName("oak", S::kIdcContains);
    Click(*t, S::kIdcSeasonAll);
    s = std::move(t);
    s->At(S::kIdcSpring).checked = true;
    EXPECT_EQ(Run(*s), (std::vector<int>{tree}));
}

namespace {

// Adds a category with that many subcategories.
void addCategory(CSqlConnection c, int categoryID, int subcategories)
{
    // The category and its subcategories are committed together at the end, so even the thousand
    // and one rows of the limit test need a single commit.
    CSqlTransaction tx(c);
    CSqlCommand cmd("insert into Categories (CategoryID, Category, Updateable) values (@CategoryID, 'Extra', 1)", c);
    cmd.AddParameter("@CategoryID", categoryID);
    cmd.ExecuteNonQuery();
    for (int i = 0; i < subcategories; ++i) {
        cmd.SetStatement("insert into Subcategories (CategoryID, Subcategory, SubcategoryDiscount, ImagePath, PlannerSLB,"
                         " Updateable, LaborType, CostMethod, Multiplier)"
                         " values (@CategoryID, @Subcategory, 0, '', '', 1, 0, 0, 1)");
        cmd.AddParameter("@CategoryID", categoryID);
        cmd.AddParameter("@Subcategory", "Extra " + std::to_string(i));
        cmd.ExecuteNonQuery();
    }
    tx.Commit();
}

// Gives the position of a category in the dialog's list, which differs from its id: Materials has
// id 3 but stands at position 2 in the tests above. The result is -1 when the id is not listed and
// must not be used as an index then.
int entryOf(const S& s, int categoryID)
{
    for (size_t i = 0; i < s.m_categories.size(); ++i)
        if (s.m_categories[i].categoryID == categoryID)
            return static_cast<int>(i);
    return -1;
}

} // namespace

TEST_P(Search, CategoriesWithoutSubcategoriesFindNothing)
{
    addCategory(Open(eDatabase::Object), 4, 0);
    const int oak = AddPlant({.subcategory = 1, .common = "Oak"});
    const int mulch = AddPlant({.subcategory = 8, .common = "Oak Mulch"});
    auto s = AllWithName("oak", S::kIdcContains);
    Click(*s, S::kIdcAllCategories);
    const int empty = entryOf(*s, 4);
    ASSERT_GE(empty, 0);
    s->m_categories[empty].checked = true;
    // The checked category holds no subcategory, so no object: not every object.
    EXPECT_EQ(Run(*s), std::vector<int>{});
    // With both checked, the empty category adds nothing and takes nothing away: the mulch is
    // found, the oak in subcategory 1 is not.
    s->m_categories[entryOf(*s, 3)].checked = true; // Materials beside it
    EXPECT_EQ(Run(*s), std::vector<int>{mulch});
    (void)oak;
}

TEST_P(Search, SubcategoriesStopAtAThousand)
{
    addCategory(Open(eDatabase::Object), 4, 1001);
    // The name matches no plant on purpose; what counts here is the statement, and that the engine
    // accepts one with so many parameters.
    auto s = AllWithName("zzz", S::kIdcContains);
    Click(*s, S::kIdcAllCategories);
    s->m_categories[entryOf(*s, 4)].checked = true;
    s->m_categories[entryOf(*s, 3)].checked = true; // 1002 subcategories in all
    EXPECT_EQ(Run(*s), std::vector<int>{});
    // Counts by the leading "@", so the column name SubcategoryID itself is not counted and a
    // numbered parameter counts once. Of the 1001 + 1 subcategories, those above the limit are
    // left out without an error.
    size_t placeholders = 0;
    for (size_t at = statement.find("@SubcategoryID"); at != std::string::npos;
         at = statement.find("@SubcategoryID", at + 1))
        ++placeholders;
    EXPECT_EQ(placeholders, S::kSubcategoryLimit) << statement.size();
}

// The search works in two stages. The statement compares zones as substrings, so zone 1 also
// fetches "10" and "12". When zone 1 or 10 is checked, the rows are then read with Parse and kept
// only if a checked zone is among their numbers. For zones 2 and 10 the first stage fetches "10",
// "1,2" and "12", and the second drops "12".
TEST_P(Search, ZoneOneOrTenRefinesBySubstringHits)
{
    const int onlyTen = AddPlant({.common = "Z ten", .zones = "10"});
    const int oneTwo = AddPlant({.common = "Z one two", .zones = "1,2"});
    const int twelve = AddPlant({.common = "Z twelve", .zones = "12"});
    const int braces = AddPlant({.common = "Z braces", .zones = "{1,,abc,99999999999,-5}"});
    const int none = AddPlant({.common = "Z none", .zones = "abc"});
    struct Case {
        std::vector<int> zones;
        std::vector<int> found;
    };
    const Case cases[] = {
        {{1}, {oneTwo, braces}},           // "10" and "12" hold a 1 but not the zone
        {{10}, {onlyTen}},
        {{2}, {oneTwo, twelve}},           // no refinement without zone 1 or 10
        {{2, 10}, {onlyTen, oneTwo}}, // zones 2 and 10: refined, 12 goes
    };
    for (const Case& k : cases) {
        auto s = AllWithName("Z ", S::kIdcBeginsWith);
        // Unticking "All" also clears the single zone boxes, so just the zones set below count for
        // this case.
        Click(*s, S::kIdcZoneAll);
        for (int z : k.zones)
            s->At(S::kIdcZone1 + z - 1).checked = true;
        EXPECT_EQ(Run(*s), k.found);
    }
    // Zone "All" checks every box, so the refinement drops rows without a
    // zone number: 12 and "abc" go.
    auto all = AllWithName("Z ", S::kIdcBeginsWith);
    EXPECT_EQ(Run(*all), (std::vector<int>{onlyTen, oneTwo, braces}));
    (void)none;
}

// Rows pass through ParseLength and InHeightRange: small is 12 to 36 inches, tall 24 to 60. Blank
// reads as 0 and 0, odd as 1 and 0, so both lie below the start of the range and come through only
// while the range is the full one.
TEST_P(Search, HeightRangeOutsideTheFullRangeDropsUnreadableHeights)
{
    const int small = AddPlant({.common = "H small", .typical = "12in", .maximum = "3 ft"});
    const int tall = AddPlant({.common = "H tall", .typical = "2 ft", .maximum = "5'"});
    const int blank = AddPlant({.common = "H blank"});
    const int odd = AddPlant({.common = "H odd", .typical = "1e309 ft", .maximum = "NaN in"});
    auto s = AllWithName("H ", S::kIdcBeginsWith);
    Click(*s, S::kIdcAllSizes);
    ASSERT_TRUE(s->m_heightsEnabled);
    EXPECT_EQ(Run(*s), (std::vector<int>{small, tall, blank, odd})); // 0 to 13: everything
    s->m_heightTo = 5; // 48"
    EXPECT_EQ(Run(*s), (std::vector<int>{small}));
    // The end of the range is included: tall has a maximum of exactly 60 inches.
    s->m_heightTo = 6; // 5'
    EXPECT_EQ(Run(*s), (std::vector<int>{small, tall}));
    // The start is included as well, since small has a typical height of exactly 12 inches.
    s->m_heightFrom = 1; // 12"
    s->m_heightTo = -1;  // none selected: the end of the range
    EXPECT_EQ(Run(*s), (std::vector<int>{small, tall}));
}

TEST_P(Search, SavedSelectionsRoundTripAndBadOnesStaySafe)
{
    {
        auto s = AllWithName("", S::kIdcContains);
        Click(*s, S::kIdcAllCategories);
        s->m_categories[1].checked = true;
        Click(*s, S::kIdcColorAll);
        s->At(S::kIdcPink).checked = true;
        Click(*s, S::kIdcZoneAll);
        s->At(S::kIdcZone1 + 2).checked = true;
        s->At(S::kIdcEndsWith).checked = true;
        s->OnClicked(S::kIdcEndsWith);
        Click(*s, S::kIdcAllSizes);
        s->m_heightFrom = 2;
        s->m_heightTo = 7;
        s->m_name = "fern";
        // Cancel saves the criteria just as OK does, though it runs no search.
        EXPECT_EQ(s->OnCancel(), S::IDCANCEL);
    }
    CRegistry reg;
    // The bit is the entry's position in the list, not its category id: the second entry gives bit
    // 1.
    EXPECT_EQ(reg.GetCategoriesSelection(), 1u << 1);
    EXPECT_EQ(reg.GetFlowerColorSelection(), 1u << 4); // Pink is the fifth box
    EXPECT_EQ(reg.GetClimateZoneSelection(), 1u << 2);
    // Sun was left at "All", which is stored as the top bit together with the four single boxes in
    // the low bits. Colour and zone, whose "All" was unticked, are saved without the top bit.
    EXPECT_EQ(reg.GetSunSelection(), 0x8000000Fu);
    EXPECT_EQ(reg.GetNameComparisonType(), 2);
    EXPECT_EQ(reg.GetAllSizesSelection(), 0);
    EXPECT_EQ(reg.GetHeightFromSelection(), 2);
    EXPECT_EQ(reg.GetHeightToSelection(), 7);
    EXPECT_EQ(reg.GetNameSelection(), "fern");
    {
        auto s = Make();
        EXPECT_FALSE(s->m_categories[0].checked);
        EXPECT_TRUE(s->m_categories[1].checked);
        EXPECT_TRUE(s->m_categoriesEnabled);
        EXPECT_TRUE(s->Checked(S::kIdcPink));
        EXPECT_TRUE(s->At(S::kIdcPink).enabled);
        EXPECT_TRUE(s->Checked(S::kIdcZone1 + 2));
        EXPECT_TRUE(s->Checked(S::kIdcEndsWith));
        EXPECT_FALSE(s->Checked(S::kIdcContains));
        EXPECT_EQ(s->m_heightFrom, 2);
        EXPECT_EQ(s->m_name, "fern");
    }

    // Every bit set, comparison 99, indexes outside the list.
    reg.SetCategoriesSelection(0xFFFFFFFFu);
    reg.SetSunSelection(0xFFFFFFFFu);
    reg.SetFlowerColorSelection(0xFFFFFFFFu);
    reg.SetFlowerSeasonSelection(0xFFFFFFFFu);
    reg.SetClimateZoneSelection(0xFFFFFFFFu);
    reg.SetNameComparisonType(99);
    reg.SetAllSizesSelection(0);
    reg.SetHeightFromSelection(-1);
    // The list ends at position 13, so 14 is the first value outside it. It is restored as -1, no
    // selection, instead of being used as an index.
    reg.SetHeightToSelection(14);
    const int fern = AddPlant({.common = "Fern", .zones = "3", .typical = "", .maximum = ""});
    auto s = Make();
    EXPECT_TRUE(s->Checked(S::kIdcAllCategories));
    EXPECT_TRUE(s->Checked(S::kIdcAllPlants));
    // With "All Categories" ticked, the "All Plants" box is restored as ticked but locked.
    EXPECT_FALSE(s->At(S::kIdcAllPlants).enabled);
    EXPECT_FALSE(s->m_categoriesEnabled);
    EXPECT_TRUE(std::all_of(s->m_categories.begin(), s->m_categories.end(), [](auto& e) { return e.checked; }));
    EXPECT_TRUE(s->Checked(S::kIdcMatchExact));
    EXPECT_FALSE(s->At(S::kIdcZone1).enabled);
    EXPECT_EQ(s->m_heightFrom, -1);
    EXPECT_EQ(s->m_heightTo, -1);
    s->m_name = "fern";
    // No box selected in either height list: the full range; the zone list
    // "3" survives zone refinement because zone 3 is checked.
    EXPECT_EQ(Run(*s), std::vector<int>{fern});
}

TEST_P(Search, AllPlantsRestoredLeavesTheListDisabled)
{
    // Bit 30 alone stands for "All Plants", apart from the top bit, which means "All Categories".
    CRegistry().SetCategoriesSelection(1u << 30);
    auto s = Make();
    ASSERT_GE(s->m_categories.size(), 3u);
    EXPECT_TRUE(s->Checked(S::kIdcAllPlants));
    EXPECT_FALSE(s->m_categoriesEnabled);
    EXPECT_TRUE(s->m_categories[0].checked && s->m_categories[1].checked && s->m_categories[2].checked);
    // Unticking "All Plants" clears the entries but does not unlock the list; only the change of
    // "All Categories" from ticked to unticked does that, hence the two clicks below.
    Click(*s, S::kIdcAllPlants);
    EXPECT_FALSE(s->m_categories[0].checked);
    EXPECT_FALSE(s->m_categoriesEnabled); // until All Categories is checked and unchecked
    Click(*s, S::kIdcAllCategories);
    Click(*s, S::kIdcAllCategories);
    EXPECT_TRUE(s->m_categoriesEnabled);
}

TEST_P(Search, ZoneBoxesFollowAllAndCurrentSettings)
{
    // The zone setting uses bit n for zone n, while the saved search selection uses bit n - 1.
    // Here bits 3 and 10 mean zones 3 and 10; mixing up the two layouts shifts the zones by one.
    CRegistry().SetClimateZone((1u << 3) | (1u << 10));
    auto s = Make();
    s->OnClicked(S::kIdcClearAll);
    Click(*s, S::kIdcCurrentSettings);
    for (int z = 1; z <= 10; ++z) {
        SCOPED_TRACE(z);
        EXPECT_EQ(s->Checked(S::kIdcZone1 + z - 1), z == 3 || z == 10);
        EXPECT_FALSE(s->At(S::kIdcZone1 + z - 1).enabled);
    }
    // "All" and the current settings exclude each other: ticking "All" clears the other box and
    // checks every zone. Unticking it then leaves the zones empty and free to be changed.
    Click(*s, S::kIdcZoneAll);
    EXPECT_FALSE(s->Checked(S::kIdcCurrentSettings));
    EXPECT_TRUE(s->Checked(S::kIdcZone1 + 4));
    Click(*s, S::kIdcZoneAll);
    EXPECT_FALSE(s->Checked(S::kIdcZone1 + 4));
    EXPECT_TRUE(s->At(S::kIdcZone1 + 4).enabled);
}

TEST_P(Search, OkChecksTheCriteriaInOrderAndAsksWithoutAName)
{
    auto s = Make();
    s->OnClicked(S::kIdcClearAll);
    // A name is filled in so that the question about a missing name does not come up while the
    // other checks are tested.
    s->m_name = "x";
    struct Step {
        const char* message;
        int fix;
    };
    // The order of the steps is the order of the checks. OnOK stops at the first group with
    // nothing chosen, and a step's fix satisfies just that group, so the next OnOK gets as far as
    // the next message.
    const Step steps[] = {
        {"No category selected. You must select a category, or select all.", S::kIdcAllCategories},
        {"No Sunlight selected. You must select a Sunlight, or select all.", S::kIdcFullSun},
        {"No flower season selected. You must select a flower season, or select all.", S::kIdcFall},
        {"No flower color selected. You must select a flower color, or select all.", S::kIdcBlue},
        {"No zone selected. You must select a zone, or select all.", S::kIdcZone1 + 4},
    };
    for (const Step& k : steps) {
        m_messages.clear();
        EXPECT_EQ(s->OnOK(), std::nullopt);
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages[0].text, k.message);
        EXPECT_EQ(m_messages[0].caption, "Invalid Search Criteria");
        Click(*s, k.fix);
    }
    m_messages.clear();
    EXPECT_EQ(s->OnOK(), std::optional<int>(S::IDOK));
    EXPECT_TRUE(m_messages.empty());

    s->m_name.clear();
    // The answer must be set before OnOK, because the question is asked and answered inside that
    // call. "No" keeps the dialog open, which shows as an empty result.
    m_ui.answer = PfMessageAnswer::No;
    EXPECT_EQ(s->OnOK(), std::nullopt);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].caption, "Search");
    EXPECT_EQ(m_messages[0].buttons, PfMessageButtons::YesNo);
    EXPECT_EQ(CRegistry().GetNameSelection(), ""); // saved before the question
    m_ui.answer = PfMessageAnswer::Yes;
    EXPECT_EQ(s->OnOK(), std::optional<int>(S::IDOK));
}

TEST_P(Search, FailingDatabaseIsShownAndTheDialogStays)
{
    AddPlant({.common = "Dog Rose"});
    auto s = AllWithName("rose", S::kIdcContains);
    // The table is dropped after the dialog has loaded its lists, so the failure hits the search
    // and not OnInitDialog.
    Exec(eDatabase::Object, "drop table Objects");
    m_messages.clear();
    EXPECT_EQ(s->OnOK(), std::nullopt);
    EXPECT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(common.empty());
    EXPECT_EQ(ids.GetSize(), 0);
    // No search in this test has succeeded before, so an empty statement shows that a failed one
    // leaves its text unwritten, like the other holders.
    EXPECT_TRUE(statement.empty());
}

TEST_P(Search, LongAndBrokenNamesAreSearchedSafely)
{
    // The three bytes are the UTF-8 form of U+FFFD, the replacement character, so a name with a
    // broken byte can be checked against a row that really holds that character.
    const int id = AddPlant({.common = "Rose \xef\xbf\xbd"});
    auto s = AllWithName(std::string("\xef\xbf\xbd"), S::kIdcContains);
    EXPECT_EQ(Run(*s), std::vector<int>{id});
    s->m_name = std::string("Rose \xff"); // not UTF-8: read as the replacement character
    EXPECT_EQ(Run(*s), std::vector<int>{id});
    s->m_name = std::string(10000, 'r');
    EXPECT_EQ(Run(*s), std::vector<int>{});
    // The search itself takes the long name, but the registry gets no more than kNameLimit
    // characters of it.
    EXPECT_EQ(CRegistry().GetNameSelection().size(), S::kNameLimit);
}

TEST_P(Search, NoHoldersStillSearchesAndSaves)
{
    AddPlant({.common = "Dog Rose"});
    // Built without any holder, the dialog has nowhere to put rows, ids or statement. OK must
    // still run through and save the criteria.
    S s(nullptr);
    s.OnInitDialog();
    s.OnClicked(S::kIdcSelectAll);
    s.m_name = "dog";
    EXPECT_EQ(s.OnOK(), std::optional<int>(S::IDOK));
    EXPECT_EQ(CRegistry().GetNameSelection(), "dog");
}

// A TEST_P body runs only when its fixture is instantiated, which this line does for the Search
// tests with the engines as parameter. The plain TEST cases at the top use no database and run
// once.
DB_TEST_ENGINES(Search);
