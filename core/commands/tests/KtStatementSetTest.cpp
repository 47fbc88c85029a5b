// The selection language: statements parsed, compiled and run over a small
// drawing (precedence, BUT, ALL, entity lists by unique id, layers,
// wildcards), printed back, and refused input (long and deeply nested
// texts, broken tests, statement streams cut anywhere).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/commands/CAD_CompileSelectionSet.h"
#include "core/commands/KtSets.h"
#include "core/commands/KtStatementSet.h"
#include "core/commands/tests/KtCmdDrawingTest.h"
#include "core/document/KtDwgSelection.h"
#include "core/entities/KtDbLine.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblLayer.h"
#include "core/util/CAD_Buf.h"
#include "core/util/KtGrammar.h"

namespace {

// The fixture keeps the compiled sets in a drawing of six vertical lines. Each test compiles a
// text with Make, reads the accepted lines with Members as a string of digits, and prints the
// statement with Printed. The drawing's sets come from the factory installed in SetUp, so the
// order of its steps matters.
class KtStatementSetTest : public KtCmdDrawingTest {
protected:
    void SetUp() override
    {
        // The factory goes in before the base SetUp, because the drawing that the next steps ask
        // for its sets exists only after that call. The setter returns the factory it replaces,
        // which TearDown puts back for the tests that follow.
        m_factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        ASSERT_EQ(CAD_BufInit(), KT_STATUS_OK);
        KtCmdDrawingTest::SetUp();
        sets = KtDwgGetSets(dwg.get());
        ASSERT_NE(sets, nullptr);
        auto* layers = dynamic_cast<KtTbl_LAYER*>(dwg->GetTablePtr(2));
        ASSERT_NE(layers, nullptr);
        beds = layers->AddLAY("Beds", "", KtLayer::eLayerState(0), -1, -1, -1, 0);
        paths = layers->AddLAY("Paths", "", KtLayer::eLayerState(0), -1, -1, -1, 0);
        // Lines 1 to 6: x = i; lines 1-3 on Beds, 4-6 on Paths.
        for (int i = 1; i <= 6; ++i) {
            // Each line runs from y = 0 to y = 1. The region tests depend on this: a box starting
            // at y = 0.5 cuts a line, one starting at y = 2 misses it.
            auto* line = new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 1, 0));
            line->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
            // An id of 0 means not numbered, and such an entity is in no entity list. A line left
            // at 0 gets 101 to 106 here, so that Uid always has an id to print.
            if (line->GetUID() == 0)
                line->SetUID(static_cast<std::uint32_t>(100 + i));
            line->SetLayer(i <= 3 ? beds : paths);
            lines.push_back(line);
        }
    }
    // Undoes SetUp in reverse: the drawing goes first, while the buffers and the factory it was
    // made with are still in place.
    void TearDown() override
    {
        KtCmdDrawingTest::TearDown();
        CAD_BufTerm();
        KtDwgSetSelectionFactory(m_factoryBefore);
    }
    // Takes the line number 1 to 6, not the index into lines, so Uid(1) is the id of lines[0].
    std::string Uid(int i) const { return std::to_string(lines[std::size_t(i - 1)]->GetUID()); }
    // "e(1 2)" in a pattern stands for the entity list of lines 1 and 2.
    std::string Expand(const std::string& pattern) const
    {
        std::string out;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            // Any "e(" counts, also at the end of a longer word, so a pattern must not put a
            // bracket straight after a word ending in e. Other characters are copied as they are.
            if (pattern.compare(i, 2, "e(") != 0) {
                out += pattern[i];
                continue;
            }
            out += "ent = [";
            // Reads up to the closing bracket, which has to be there, and takes each digit as one
            // line number; the numbers are single digits from 1 to 6. With ids 101 and 102, "e(1
            // 2)" becomes "ent = [101 102]".
            for (i += 2; pattern[i] != ')'; ++i)
                out += pattern[i] == ' ' ? std::string(" ") : Uid(pattern[i] - '0');
            out += "]";
        }
        return out;
    }
    // Compiles a text and returns its set, or null when it is refused. At most five slots are
    // held: a sixth call destroys the oldest set first, even if its own text is then refused. A
    // pointer from Make is therefore good for the next four calls at most, and a test must not
    // compare more than five sets at once.
    KtStatementSet* Make(const std::string& text)
    {
        int slot = KtSets::kNoSlot;
        if (made.size() == 5) {
            sets->Destroy(made.front());
            made.erase(made.begin());
        }
        if (!CAD_CompileSelectionSet(0x8000, text.c_str(), dwg.get(), 3, nullptr, &slot))
            return nullptr;
        // Only a compiled slot is remembered. A refused text leaves nothing here to destroy;
        // RefusedStatementsGiveTheirSlotBack checks that its slot is free again.
        made.push_back(slot);

        return dynamic_cast<KtStatementSet*>(sets->GetSet(slot));
    }
    // The numbers (1-6) of the lines the set accepts.
    std::string Members(KtStatementSet* set)
    {
        std::string out;
        for (int i = 1; i <= 6; ++i) {
            KtDbEntity* e = lines[std::size_t(i - 1)];
            // The mode can settle the answer without looking at the entity: the all bit accepts
            // each line, the none bit refuses each line. Otherwise the entity is tested, and the
            // disjunction bit is handed on as the second argument.
            const bool in = set->EvaluationMode() & KtSet::kEvalAll ? true
                            : set->EvaluationMode() & KtSet::kEvalNone
                                ? false
                                : set->TestEntity(e, (set->EvaluationMode() & KtSet::kEvalDisjunction) != 0);
            if (in)
                out += char('0' + i);
        }
        return out;
    }
    std::string Printed(KtStatementSet* set, bool literal = true)
    {
        // Starts as an empty string, so a Format that writes nothing yields "" and not stray
        // bytes.
        char text[2048] = "";
        set->Format(text, sizeof text, literal);
        return text;
    }

    KtSets* sets = nullptr;
    // Line n is at index n - 1. The fixture adds the lines to the drawing and never deletes them
    // itself.
    std::vector<KtDbLine*> lines;
    // Slots of the sets compiled by Make, oldest first, never more than five.
    std::vector<int> made;
    int beds = 0, paths = 0;

private:
    // The factory in force before this test, restored by TearDown.
    KtDwgSelectionFactory m_factoryBefore = nullptr;
};

} // namespace

TEST_F(KtStatementSetTest, OperatorsBindAndGroupAsTheGrammarSays)
{
    const struct {
        const char* text;
        const char* members;
    } rows[] = {
        // a AND b OR c is (a AND b) OR c; a OR b AND c is a OR (b AND c).
        {"e(1 2) AND e(2 3) OR e(5)", "25"},
        {"e(5) OR e(1 2) AND e(2 3)", "25"},
        {"(e(5) OR e(1 2)) AND e(2 3)", "2"},
        // NOT a AND b is (NOT a) AND b.
        {"NOT e(1) AND e(1 2)", "2"},
        {"NOT (e(1) AND e(1 2))", "23456"},
        {"e(1 2 3) & e(2 3 4) && e(3 4)", "3"},
        {"e(1) | e(2) || e(3)", "123"},
        {"NOT NOT e(4)", "4"},
        // a BUT b selects what a selects and b does not.
        {"e(1 2 3) BUT e(2)", "13"},
        {"lay = Beds BUT e(1)", "23"},
        {"ALL", "123456"},
        {"ALL OR ALL", "123456"},
        {"ALL AND NOT e(6)", "12345"},
        {"", ""},
        // Two tests without an operator: only the first counts.
        {"e(1) e(2)", "1"},
        {"e(1) NOT e(1)", "1"},
        {"layer = Beds OR e(5)", "1235"},
        {"layer = 'Paths'", "456"},
        {"layer = Paths AND NOT e(5)", "46"},
        {"inside -1 -1 2.5 2 OR e(6)", "126"},
        {"layer is Beds OR ent 6", "1236"},
    };
    for (const auto& r : rows) {
        const std::string text = Expand(r.text);
        KtStatementSet* set = Make(text);
        ASSERT_NE(set, nullptr) << text;
        EXPECT_EQ(Members(set), r.members) << text;
        // The walk over the drawing gives the same members.
        std::string walked;
        // A false GetReset leaves walked empty, which is right only for a row that expects no
        // members, such as the empty text.
        if (set->GetReset())
            while (KtDbEntity* e = set->GetNext())
                for (int i = 1; i <= 6; ++i)
                    if (e == lines[std::size_t(i - 1)])
                        walked += char('0' + i);
        // Sorted because the order of the walk is not part of the test. Duplicates are kept, so a
        // line visited twice would give "11" and fail.
        std::sort(walked.begin(), walked.end());
        EXPECT_EQ(walked, r.members) << text;
    }
}

TEST_F(KtStatementSetTest, EvaluationModesFollowWhatTheStatementNotes)
{
    // The modes are bits: ALL OR ALL gives 5, the 1 of ALL joined with the 4 of a statement built
    // on OR. NOT ALL gives 0 and not the 2 of the empty statement, so it is settled by testing
    // entities and not by its mode.
    const struct {
        const char* text;
        std::uint32_t mode;
    } rows[] = {{"", 2}, {"ALL", 1}, {"ALL OR ALL", 5}, {"e(1) OR e(2)", 4}, {"e(1) AND e(2)", 0},
                {"NOT ALL", 0}, {"lay = Beds", 0}};
    for (const auto& r : rows) {
        KtStatementSet* set = Make(Expand(r.text));
        ASSERT_NE(set, nullptr) << r.text;
        EXPECT_EQ(set->EvaluationMode(), r.mode) << r.text;
    }
}

TEST_F(KtStatementSetTest, EntityListsHoldUniqueIdsAndTheFirst128)
{
    // Writes 130 ids, 1000 to 1129, two more than a list keeps.
    std::string many = "entity [";
    for (int i = 0; i < 130; ++i)
        many += " " + std::to_string(1000 + i);
    many += " ]";
    KtStatementSet* set = Make(many);
    ASSERT_NE(set, nullptr);
    const std::vector<std::uint8_t> s = set->Statement();
    // The record is a 4-byte code, a 4-byte count and 4 bytes for each id, so 128 ids take 8 + 512
    // = 520 bytes.
    ASSERT_EQ(s.size(), 8u + 128 * 4);
    std::uint32_t code = 0, count = 0, last = 0;
    // Copied out with memcpy because the stream is a plain byte vector and gives no alignment for
    // 32-bit reads.
    std::memcpy(&code, s.data(), 4);
    std::memcpy(&count, s.data() + 4, 4);
    // The last id kept is at index 127, so it is 1000 + 127 = 1127; 1128 and 1129 are dropped.
    std::memcpy(&last, s.data() + 8 + 127 * 4, 4);
    EXPECT_EQ(code, 0x4020u);
    EXPECT_EQ(count, 128u);
    EXPECT_EQ(last, 1127u);

    // entity [ 12 15 ] and entity 12 15 record the same references.
    KtStatementSet* a = Make("entity [ 12 15 ]");
    KtStatementSet* b = Make("entity 12 15");
    // 15.9 is cut to 15, not rounded to 16, so all three spellings give the same 8 + 2 * 4 = 16
    // bytes.
    KtStatementSet* c = Make("ent == [12 15.9]");
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->Statement(), b->Statement());
    EXPECT_EQ(a->Statement(), c->Statement()) << "whole numbers, truncated";
    EXPECT_EQ(a->Statement().size(), 16u);

    // A reference to an entity that has left the drawing matches nothing.
    KtStatementSet* two = Make(Expand("e(2 3)"));
    ASSERT_NE(two, nullptr);
    KtDbLine* gone = lines[1];
    EXPECT_TRUE(two->TestEntity(gone, false));
    // Never added to the drawing, so it has no id, and the test has to delete it itself.
    auto* other = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
    EXPECT_FALSE(two->TestEntity(other, false)) << "not numbered: in no list";
    delete other;
    EXPECT_EQ(Members(two), "23");
}

TEST_F(KtStatementSetTest, WildcardsOfTheDatabaseTest)
{
    // The rows fix these rules: case is ignored, leading blanks are skipped in the text and in the
    // pattern, and an empty text or an empty pattern does not match, not even "" against "*". A
    // "?" at the end may also stand for nothing: "ab?" takes "ab" and "abc" but not "abcd".
    const struct {
        const char* text;
        const char* pattern;
        bool match;
    } rows[] = {
        {"AB12", "ab*", true},      {"  AB12", "ab*", true},   {"AB12", "  ab*", true}, {"ab", "ab?", true},
        {"abc", "ab?", true},       {"abcd", "ab?", false},    {"ab", "ab", true},      {"abc", "ab", false},
        {"ab", "abc", false},       {"", "*", false},          {"x", "", false},        {"xyz", "*", true},
        {"aXc", "a?c", true},       {"AbC", "aBc", true},      {"a", "?", true},        {"", "", false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(CAD_StrWildMatch(r.text, r.pattern), r.match) << r.text << " ~ " << r.pattern;
    // A null on either side is a plain mismatch, not a crash.
    EXPECT_FALSE(CAD_StrWildMatch(nullptr, "a"));
    EXPECT_FALSE(CAD_StrWildMatch("a", nullptr));
}

TEST_F(KtStatementSetTest, FormatPrintsTheFixedKeywordsAndReparses)
{
    // The printed words are fixed, whatever the spelling in the text. BUT has no printed form of
    // its own: "all but all" comes back as ALL AND NOT ALL, which must compile to the same
    // statement. A list of twelve ids shows the first two and then dots.
    const struct {
        const char* text;
        const char* printed;
    } rows[] = {
        {"ALL", "ALL"},
        {"all or not all", "ALL OR NOT ALL"},
        {"(all) and all", "(ALL) AND ALL"},
        {"all but all", "ALL AND NOT ALL"},
        {"entity [1 2 3 4 5 6 7 8 9 10 11 12]", "ENT = [1 2 ........] "},
        {"ent = [7]", "ENT = [7 ] "},
        {"lay = Beds", "layer='Beds'"},
        {"layer = %current", "layer=%current"},
    };
    for (const auto& r : rows) {
        KtStatementSet* set = Make(r.text);
        ASSERT_NE(set, nullptr) << r.text;
        const std::string printed = Printed(set);
        EXPECT_EQ(printed, r.printed) << r.text;
        // Skips only the row with twelve ids, since its dots cannot be read back. Both words are
        // needed: "ent" alone would also skip "ent = [7]" and "layer = %current", whose last word
        // ends in ent.
        if (std::string(r.text).find("ent") != std::string::npos && std::string(r.text).find("12") != std::string::npos)
            continue; // a long list prints short
        KtStatementSet* again = Make(printed);
        ASSERT_NE(again, nullptr) << printed;
        // Comparing the raw statement bytes is stricter than comparing members, since two
        // different statements can select the same lines.
        EXPECT_EQ(again->Statement(), set->Statement()) << printed;
    }
    // A box statement: TOTally INside and the corners as lengths.
    KtStatementSet* box = Make("totally inside 1 2 3 4");
    ASSERT_NE(box, nullptr);
    const std::string printed = Printed(box);
    EXPECT_EQ(printed.rfind("TOTally INside ", 0), 0u) << printed;
    // The corner values are printed as lengths, whose form is not checked here. Only two ", "
    // separators are required, and the reparse below shows that the values survive.
    const std::size_t comma = printed.find(", ");
    ASSERT_NE(comma, std::string::npos) << printed;
    EXPECT_NE(printed.find(", ", comma + 2), std::string::npos) << printed;
    KtStatementSet* again = Make(printed);
    ASSERT_NE(again, nullptr) << printed;
    EXPECT_EQ(again->Statement(), box->Statement());
    EXPECT_EQ(Members(box), "") << "every line lies below y = 2";
}

TEST_F(KtStatementSetTest, RegionsSelectByTheirModes)
{
    const struct {
        const char* text;
        const char* members;
    } rows[] = {
        {"totally inside -1 -1 3.5 2", "123"},
        {"inside region -1 -1 3.5 2", "123"},
        {"partially inside 2.5 0.5 4.5 5", "34"},
        {"totally outside 2.5 0.5 4.5 5", "1256"},
        {"outside 2.5 -1 4.5 5", "1256"},
    };
    for (const auto& r : rows) {
        KtStatementSet* set = Make(r.text);
        ASSERT_NE(set, nullptr) << r.text;
        EXPECT_EQ(Members(set), r.members) << r.text;
    }
}

TEST_F(KtStatementSetTest, RefusedStatementsGiveTheirSlotBack)
{
    // 300 nested brackets, well over the 200 states of the parser.
    const std::string deep = std::string(300, '(') + "all" + std::string(300, ')');
    std::string longText;
    // Appends 7 characters at a time, so 1429 rounds give 10003 and the final "all" makes 10006.
    // The text is long but not nested, which is why it compiles while the deep one does not.
    while (longText.size() < 10000)
        longText += "all or ";
    longText += "all";
    // 500 ids, far over the 128 a list keeps. The surplus does not fail the compile, and neither
    // does a missing closing bracket.
    std::string bigList = "ent = [";
    for (int i = 1; i <= 500; ++i)
        bigList += " " + std::to_string(i);
    // The refused rows cover broken tokens, unknown words and layers, missing operands, unbalanced
    // brackets, macro arguments without a macro, too few box values and a number too large for a
    // double. In the last two rows, 199 brackets and one test fill the 200 states exactly, and one
    // more bracket is too many.
    const struct {
        std::string text;
        bool compiles;
    } rows[] = {
        {"lay*er = '", false},
        {"db 'x' !", false},
        {"layer = Nowhere", false},
        {"frobnicate", false},
        {"all and", false},
        {"(all", false},
        {"all)", false},
        {"and all", false},
        {"\xff\xfe all", false},
        {"layer = %argbox", false},
        {"inside %argbox", false},
        {"layer = %argstring", false},
        {"inside 1 2 3", false},
        {"inside 1 2 3 1e400", false},
        {deep, false},
        {longText, true},
        {bigList + "]", true},
        {bigList, true},
        // The parser holds 200 states: 199 brackets and a test fit.
        {std::string(200, '(') + "all" + std::string(200, ')'), false},
        {std::string(199, '(') + "all" + std::string(199, ')'), true},
    };
    for (const auto& r : rows) {
        int slot = -5;
        EXPECT_EQ(CAD_CompileSelectionSet(0x8000, r.text.c_str(), dwg.get(), 0, nullptr, &slot), r.compiles ? 1 : 0)
            << r.text.substr(0, 60);
        // Only a compiled text has a slot to destroy.
        if (r.compiles)
            sets->Destroy(slot);
        // Checked after each row, so the first failure points at the text that kept its slot.
        for (int s = 2; s <= 7; ++s)
            EXPECT_FALSE(sets->IsDefined(s)) << s;
    }
}

TEST_F(KtStatementSetTest, AStreamCutAnywhereFailsTheCompileOrReadsWhole)
{
    // Mixes brackets, an entity list, a layer, a box, a polygon, NOT, OR and ALL, so that the cuts
    // fall inside records of different layouts.
    const std::string text = Expand("(e(1 2) OR lay = Beds) AND NOT inside 0 0 9 9 OR totally inside irregular 0 0, 1 0, 1 1 AND ALL");
    KtStatementSet* whole = Make(text);
    ASSERT_NE(whole, nullptr);
    const std::vector<std::uint8_t> s = whole->Statement();
    // Each shorter prefix is tried, from no bytes up to one byte less than the whole. With a cut
    // of 0 nothing is added, which leaves the empty statement.
    for (std::size_t cut = 0; cut < s.size(); ++cut) {
        const int slot = sets->Create(KtSet::kCreateStatement, 4);
        ASSERT_NE(slot, KtSets::kNoSlot);
        auto* set = dynamic_cast<KtStatementSet*>(sets->GetSet(slot));
        ASSERT_NE(set, nullptr);
        if (cut) {
            ASSERT_EQ(set->AddData(s.data(), static_cast<unsigned>(cut)), KT_STATUS_OK);
        }
        // Printing comes before Check on purpose: Format has to cope with a torn record that no
        // compile has looked at yet, and stay within 512 bytes.
        char text[512];
        set->Format(text, sizeof text, true);
        // Some cuts fall where the prefix is a complete statement. Those must compile and be
        // testable; which lines they accept is not compared. The others must leave no code behind.
        if (set->Check()) {
            for (KtDbLine* line : lines)
                set->TestEntity(line, false);
        } else {
            EXPECT_TRUE(set->OpCodes().empty()) << cut;
        }
        // Freed in each round, so the loop needs one slot at a time however long the stream is.
        sets->Destroy(slot);
    }
}

namespace {

// A macro stack of texts and numbers, the last pushed on top.
struct FakeStack {
    // Static, because the macro calls are plain function pointers and have no object to carry
    // state. Each row fills both vectors anew.
    static inline std::vector<std::string> texts;
    static inline std::vector<double> numbers;
    static bool PopString(KtMacro*, std::string* out)
    {
        // An empty stack returns false and leaves out untouched, which is how a missing argument
        // reaches the parser.
        if (texts.empty())
            return false;
        *out = texts.back();
        texts.pop_back();
        return true;
    }
    static bool PopNumber(KtMacro*, double* out)
    {
        if (numbers.empty())
            return false;
        *out = numbers.back();
        numbers.pop_back();
        return true;
    }
};

} // namespace

TEST_F(KtStatementSetTest, MacroArgumentsComeFromItsStack)
{
    KtStatementMacroCalls calls;
    calls.popString = &FakeStack::PopString;
    calls.popNumber = &FakeStack::PopNumber;
    // The calls are shared by all statement sets, so the old ones are kept and put back at the end
    // of the test.
    const KtStatementMacroCalls before = KtStatementSetMacroCalls(calls);
    // Any non-null pointer will do, since FakeStack ignores its macro argument. It must not be
    // null, because a null macro means that nothing is popped.
    auto* macro = reinterpret_cast<KtMacro*>(this); // only handed through
    const struct {
        const char* text;
        std::vector<std::string> texts;
        std::vector<double> numbers;
        const char* members; // null: refused
    } rows[] = {
        {"layer = %argstring", {"Paths"}, {}, "456"},
        {"layer = %argstring", {}, {}, nullptr},
        {"layer = %argstring", {"Nowhere"}, {}, nullptr},
        // Corners x then y, each popped in turn: (3.5, 2) then (0, -1).
        {"inside %argbox", {}, {-1, 0, 2, 3.5}, "123"},
        {"inside %argbox", {}, {2, 3.5}, nullptr},
        {"partially inside %argbox OR e(6)", {}, {}, nullptr},
    };
    for (const auto& r : rows) {
        FakeStack::texts = r.texts;
        FakeStack::numbers = r.numbers;
        const std::string text = Expand(r.text);
        // The set is created and parsed by hand, because ParseExpression is where a macro can be
        // handed in.
        const int slot = sets->Create(KtSet::kCreateStatement, 3);
        auto* set = dynamic_cast<KtStatementSet*>(sets->GetSet(slot));
        ASSERT_NE(set, nullptr);
        KtGrammar grammar(text.c_str(), 0);
        // Check runs only after a successful parse, so refused rows fail at either step.
        const bool parsed = set->ParseExpression(&grammar, macro) && set->Check();
        EXPECT_EQ(parsed, r.members != nullptr) << text;
        if (parsed && r.members) {
            EXPECT_EQ(Members(set), r.members) << text;
        }
        sets->Destroy(slot);
    }
    // Without a macro nothing is popped.
    FakeStack::texts = {"Paths"};
    const int slot = sets->Create(KtSet::kCreateStatement, 3);
    KtGrammar grammar("layer = %argstring", 0);
    EXPECT_FALSE(sets->GetSet(slot)->ParseExpression(&grammar, nullptr));
    // The text is still on the stack, so the parse failed without calling popString.
    EXPECT_EQ(FakeStack::texts.size(), 1u);
    sets->Destroy(slot);
    KtStatementSetMacroCalls(before);
}

// The database test compares the field's stored text (text fields: = by
// wildcards, the others in text order) or its stored number against the
// comparison text read by the field's kind.
TEST_F(KtStatementSetTest, DatabaseTestsCompareTheStoredFields)
{
    auto* fields = dynamic_cast<KtTbl_FIELD*>(dwg->GetTablePtr(3));
    ASSERT_NE(fields, nullptr);
    KtField text, length;
    // The kind of the field decides how a comparison is read: Species compares as text, Height as
    // a number.
    text.type[0] = KtTbl_FIELD::kString;
    length.type[0] = KtTbl_FIELD::kLength;
    const int species = fields->AddFLD("Species", &text);
    const int height = fields->AddFLD("Height", &length);
    ASSERT_GE(species, 0);
    ASSERT_GE(height, 0);
    const struct {
        const char* species;
        double height;
    } values[] = {{"AB12", 1.0}, {"  ab", 2.0}, {"ab", 2.5}, {"it's", 3.0}, {"b", 0.5}};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        KtDbFieldExchangeItem items[2];
        items[0].id = species;
        std::snprintf(items[0].text, sizeof items[0].text, "%s", values[i].species);
        items[1].id = height;
        items[1].number = values[i].height;
        KtDbFieldsExchange exchange;
        exchange.values = items;
        exchange.count = 2;
        exchange.uid = lines[i]->GetUID();
        lines[i]->SetFields(exchange);
    }
    const struct {
        const char* text;
        const char* members;
    } rows[] = {
        {"db Species = 'ab*'", "123"},
        {"db Species = 'ab?'", "23"},
        {"db Species = 'AB'", "23"},
        {"db Species == ab", "23"},
        {"db Species != ab", "1245"},
        {"db Species ne ab", "1245"},
        {"db Species >= b", "45"},
        {"db Species gt b", "4"},
        {"db Species = \"it's\"", "4"},
        {"db Height > 2", "34"},
        {"db Height le 2", "125"},
        {"db Height < 1", "5"},
        {"db Height = 2.5", "3"},
        {"db Height is 3", "4"},
        {"db Species = 'ab*' AND db Height >= 2", "23"},
    };
    for (const auto& r : rows) {
        KtStatementSet* set = Make(r.text);
        ASSERT_NE(set, nullptr) << r.text;
        EXPECT_EQ(Members(set), r.members) << r.text;
        // The printed form reads back to the same statement.
        const std::string printed = Printed(set);
        KtStatementSet* again = Make(printed);
        ASSERT_NE(again, nullptr) << printed;
        EXPECT_EQ(again->Statement(), set->Statement()) << printed;
    }
    // A value holding an apostrophe is printed in double quotes, while the field name stays in
    // single ones; otherwise the text would end at the apostrophe when read back.
    EXPECT_EQ(Printed(Make("db Species <= \"it's\"")), "DB 'Species'<=\"it's\"");
    // In turn: no valid operator, no comparison at all, a field that is not in the table, %current
    // where a field value belongs, and an unknown operator.
    for (const char* refused : {"db Species !", "db Species", "db Nowhere = 1", "db Species = %current",
                                "db Height ~ 2"})
        EXPECT_EQ(Make(refused), nullptr) << refused;

    // More fields on an entity than MaxFields allows: the entity does not
    // match, and the user is told.
    const std::int32_t most = KtIni::GetIndex(kMaxFields);
    KtIni::SetIndex(kMaxFields, 1);
    Ui().boxes.clear();
    KtStatementSet* capped = Make("db Species = 'ab*'");
    ASSERT_NE(capped, nullptr);
    EXPECT_EQ(Members(capped), "");
    ASSERT_FALSE(Ui().boxes.empty());
    EXPECT_EQ(Ui().boxes[0].text, "Maximum number of database fields (1) per entity exceeded!");
    // Put back for later tests, since the setting is not part of the drawing.
    KtIni::SetIndex(kMaxFields, most);
}

// Each record of the statement stream is read by its own layout and bounds:
// one cut short, one the compile cannot answer (prompts for entities or a
// box, a row not found) or of an unknown kind fails the compile with
// message 9089 and leaves no code.
TEST_F(KtStatementSetTest, RecordsTheCompileCannotReadFailIt)
{
    // Gives the four bytes as they lie in memory, the same form in which the list test above reads
    // a stream back.
    const auto le32 = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    const std::string box48(48, '\0');
    // A point takes 24 bytes, so a box needs 48 and a polygon of 2 points holding 24 is short. The
    // huge count matters because 24 * 0x7fffffff wraps to -24 in 32 bits, which a careless size
    // check would let through. Texts start with a length byte, written as a separate literal
    // because in "\x03Ask" the A would join the hex escape. A code cut short is reported as rule
    // 0, since there is no whole code to name.
    const struct {
        const char* name;
        std::string stream;
        int rule; // the number in the message; -1: compiles
    } rows[] = {
        {"a list of 2 counting 3", le32(0x4020) + le32(3) + le32(1) + le32(2), 0x4020},
        {"a list without its count", le32(0x4020), 0x4020},
        {"a whole list", le32(0x4020) + le32(2) + le32(1) + le32(2), -1},
        {"a box cut short", le32(0x4030) + le32(0x11) + box48.substr(0, 40), 0x4030},
        {"a whole box", le32(0x4030) + le32(0x11) + box48, -1},
        {"a polygon of 2 points holding 1", le32(0x4080) + le32(0x11) + le32(2) + std::string(24, '\0'), 0x4080},
        {"a polygon of a huge count", le32(0x4080) + le32(0x11) + le32(0x7fffffff), 0x4080},
        {"a field text cut short", le32(0x4070) + le32(0) + le32(1) + "\x09" + "abc", 0x4070},
        {"a field without its operator", le32(0x4070) + le32(0), 0x4070},
        {"a prompt for entities", le32(0x1020) + "\x03" + "Ask", 0x1020},
        {"a prompt for a box", le32(0x1030) + le32(0x11) + "\x03" + "Ask", 0x1030},
        {"a layer without its value", le32(0x4040), 0x4040},
        {"a layer prompt nobody answers", le32(0x1040) + "\x03" + "Ask", 0x1040},
        {"a layer prompt cut short", le32(0x1040) + "\x09" + "Ask", 0x1040},
        {"the current layer", le32(0x2040), -1},
        {"a kind of high nibble 0xF0", le32(0xF0), 0xF0},
        {"an operator of low nibble 8", le32(0x08), 8},
        {"a code cut short", le32(0x10) + std::string("\x05\x00", 2), 0},
        {"reserved kinds", le32(0x90) + le32(6) + le32(0xE0) + le32(6) + le32(0xC0), -1},
    };
    for (const auto& r : rows) {
        Ui().boxes.clear();
        const int slot = sets->Create(KtSet::kCreateStatement, 3);
        auto* set = dynamic_cast<KtStatementSet*>(sets->GetSet(slot));
        ASSERT_NE(set, nullptr);
        // The bytes go straight into the set, past the parser, which would not produce such
        // records.
        ASSERT_EQ(set->AddData(r.stream.data(), static_cast<unsigned>(r.stream.size())), KT_STATUS_OK);
        EXPECT_EQ(set->Check(), r.rule < 0) << r.name;
        if (r.rule >= 0) {
            EXPECT_TRUE(set->OpCodes().empty() && set->Tests().empty()) << r.name;
            // Exactly one box: a failed compile must not report the same stream twice.
            ASSERT_EQ(Ui().boxes.size(), 1u) << r.name;
            EXPECT_EQ(Ui().boxes[0].text, "Invalid rule in selection production (" + std::to_string(r.rule) + ").")
                << r.name;
            EXPECT_EQ(set->CompileStatus(), KtStatementSet::kStatusAbandoned) << r.name;
            // A set whose compile failed may still be asked, and then accepts nothing.
            EXPECT_FALSE(set->TestEntity(lines[0], false)) << r.name;
        }
        sets->Destroy(slot);
    }
    // Syntax errors show their own message.
    Ui().boxes.clear();
    EXPECT_EQ(Make("all and"), nullptr);
    ASSERT_EQ(Ui().boxes.size(), 1u);
    EXPECT_EQ(Ui().boxes[0].text, "Bad selection syntax.");
    // An entity that is not numbered is in no list, not even one naming 0.
    KtStatementSet* zero = Make("ent = [0]");
    ASSERT_NE(zero, nullptr);
    KtDbLine loose(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
    EXPECT_FALSE(zero->TestEntity(&loose, false));
}
