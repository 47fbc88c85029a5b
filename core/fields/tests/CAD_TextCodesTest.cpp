// The codes of texts: field values, literal brackets, codes that do not
// expand, unclosed and overlong codes, named values (settings, drawing
// variables, system values, secrets never), and the answers entities and
// texts receive through the installed field answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/commands/CAD_CompileSelectionSet.h"
#include "core/commands/KtSets.h"
#include "core/commands/KtStatementSet.h"
#include "core/document/KtDwgSelection.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtFieldAnswers.h"
#include "core/fields/CAD_DBFields.h"
#include "core/fields/CAD_TextCodes.h"
#include "core/fields/KtFieldsAnswers.h"
#include "core/fields/tests/KtFieldsFixture.h"
#include "core/util/CAD_Buf.h"
#include "core/util/CAD_Fmt.h"

namespace {

// Every test here has a line that carries price as a plain number and bed as a formula, so it can
// tell a stored text from an evaluated one.
class CAD_TextCodesTest : public KtFieldsFixture {
protected:
    void SetUp() override
    {
        KtFieldsFixture::SetUp();
        KtTblDrawing::SetActive(dwg.get());
        line = Line(0, 0, 1, 0);
        Give(*line, {{price, "12"}, {bed, "=2*3"}});
    }
    void TearDown() override
    {
        // The active drawing is cleared first, because the base TearDown then takes down the
        // drawing it points to.
        KtTblDrawing::SetActive(nullptr);
        KtFieldsFixture::TearDown();
    }
    // Expands for the fixture's line, without asking for messages about unknown words.
    std::string Expand(const std::string& text) { return CAD_TextExpand(dwg.get(), line, text); }
    KtDbEntity* line = nullptr;
};

struct CodeCase {
    const char* name;
    const char* text;
    const char* expanded;
};

class CAD_TextCodeCases : public CAD_TextCodesTest, public ::testing::WithParamInterface<CodeCase> {};

// Each row runs twice: once for the text itself and once with a null buffer of size 0, which only
// measures. For Cost: 12 the size is 8 characters plus the terminator, 9.
TEST_P(CAD_TextCodeCases, Expands)
{
    const CodeCase& c = GetParam();
    EXPECT_EQ(Expand(c.text), c.expanded);
    // The measured size is the written length plus one.
    EXPECT_EQ(CAD_TextExpandCodes(dwg.get(), line, c.text, nullptr, 0, false), int(std::string(c.expanded).size()) + 1);
}

// A closed code that does not expand loses its brackets and keeps its content, so <%db(NoSuch)>
// becomes %db(NoSuch), while an unclosed one keeps its bracket. A known field that the entity
// lacks expands to nothing, which is not the same as an unknown field. A backslash makes the
// bracket literal. Field names count their case; the names of getdata do not, as maxfields and
// MaxFields both give 256.
const CodeCase kCodeCases[] = {
    {"FieldValue", "Cost: <%db(Price)>", "Cost: 12"},
    {"FieldValueUnevaluated", "<%db(Bed)>", "=2*3"},
    {"FieldTheEntityLacks", "[<%db(Species)>]", "[]"},
    {"UnknownField", "<%db(NoSuch)>", "%db(NoSuch)"},
    {"FieldNameCaseCounts", "<%db(price)>", "%db(price)"},
    {"LiteralBracket", "\\<x>", "<x>"},
    {"PlainCode", "<hello>", "hello"},
    {"Unclosed", "a<b", "a<b"},
    {"UnclosedAfterACode", "<a>b<c", "ab<c"},
    {"EmptyCode", "x<>y", "xy"},
    {"SystemValueTooShort", "<%getdata(maxve)>", "%getdata(maxve)"},
    {"UnknownName", "<%getdata(nosuchname)>", "%getdata(nosuchname)"},
    {"GetDataUnclosed", "<%getdata(maxver>", "%getdata(maxver"},
    {"NotBuiltNames", "<%getdata(docview)>", "%getdata(docview)"},
    {"ASettingByName", "<%getdata(maxfields)>", "256"},
    {"ADrawingVariable", "<%getdata(DBAutoFields)>", "255"},
    {"TextFormulaOperatorsDoNotExpand", "<%layer>", "%layer"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CAD_TextCodeCases, ::testing::ValuesIn(kCodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CAD_TextCodesTest, ACodeOfMoreThan255CharactersLeavesTheRestAsWritten)
{
    // 256 characters are one more than a code may hold. Expansion stops there for good: <b> before
    // it is already expanded, but <c> after it stays as written. The 255 characters below still
    // fit.
    const std::string code = "<" + std::string(256, 'x') + ">";
    EXPECT_EQ(Expand("a<b>" + code + "<c>"), "ab" + code + "<c>");
    const std::string fits = "<" + std::string(255, 'x') + ">";
    EXPECT_EQ(Expand(fits), std::string(255, 'x'));
}

TEST_F(CAD_TextCodesTest, TheOutputIsBoundedAndTheSizeStillWhole)
{
    char out[5] = "zzzz";
    // The buffer takes four characters and the terminator, yet the answer is 9, the size for the
    // whole of Cost: 12. A caller can thus see that the text was cut and how much room it needs.
    EXPECT_EQ(CAD_TextExpandCodes(dwg.get(), line, "Cost: <%db(Price)>", out, sizeof out, false), 9);
    EXPECT_STREQ(out, "Cost");
}

TEST_F(CAD_TextCodesTest, UnknownCodeWordsAreToldOnlyWhenAsked)
{
    EXPECT_EQ(Expand("<%nosuch>"), "%nosuch");
    EXPECT_TRUE(m_out.boxes.empty());
    // The last argument asks for messages. It changes only whether the box appears; the expanded
    // text is the same as in the quiet call.
    EXPECT_EQ(CAD_TextExpand(dwg.get(), line, "<%nosuch>", true), "%nosuch");
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "Bad 'DB String Operators' table row name: 'nosuch'.");
}

TEST_F(CAD_TextCodesTest, DateTimeAndScaleExpand)
{
    char date[64] = "";
    ASSERT_TRUE(CAD_FmtCurrentDateTime(0x5, 0, date, sizeof date));
    const std::string expanded = Expand("<%date>");
    // The day may turn between the two readings; the form stays.
    EXPECT_EQ(expanded.size(), std::string(date).size());
    EXPECT_FALSE(Expand("<%time>").empty());
    // The time depends on the clock, so the test checks just that something other than the bare
    // code came out.
    EXPECT_NE(Expand("<%time>"), "%time");
    EXPECT_NE(Expand("<%scale>"), "%scale");
    EXPECT_FALSE(Expand("<%scale>").empty());
}

TEST_F(CAD_TextCodesTest, SecretsAreNeverGiven)
{
    // The buffer starts filled, so the empty string below proves that a refusal clears it. Within
    // a text a secret name looks like an unknown one: the code is left unexpanded.
    char out[64] = "x";
    EXPECT_EQ(CAD_GetDataValue(dwg.get(), "ProxyPassword", out, sizeof out), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(Expand("<%getdata(MailPassword)>"), "%getdata(MailPassword)");
    EXPECT_EQ(CAD_GetDataValue(dwg.get(), "MaxFields", out, sizeof out), 1);
    EXPECT_STREQ(out, "256");
}

TEST_F(CAD_TextCodesTest, SystemValuesOfTheProgram)
{
    char out[4096] = "";
    char limit[64] = "";
    ASSERT_TRUE(CAD_FmtNumber(kTypeNumber, kFmtFixed, 32.0, limit, sizeof limit));
    // A name matches by its beginning: maxver is enough, and whatever follows is ignored, even in
    // maxverabc. One letter less, maxve, matches nothing and answers 0. Case does not count.
    for (const char* name : {"maxver", "MAXVERTICES", "maxverabc", "maxfor", "maxformatnumber"}) {
        EXPECT_EQ(CAD_SystemValue(dwg.get(), name, out, sizeof out), 1) << name;
        EXPECT_STREQ(out, limit) << name;
    }
    EXPECT_EQ(CAD_SystemValue(dwg.get(), "maxve", out, sizeof out), 0);
    EXPECT_EQ(CAD_SystemValue(dwg.get(), "maxinp", out, sizeof out), 1);
    ASSERT_TRUE(CAD_FmtNumber(kTypeNumber, kFmtFixed, 256.0, limit, sizeof limit));
    EXPECT_STREQ(out, limit);
    EXPECT_EQ(CAD_SystemValue(dwg.get(), "apptitle", out, sizeof out), 1);
    EXPECT_STREQ(out, "Verdigo Test");
    EXPECT_EQ(CAD_SystemValue(dwg.get(), "pathexe", out, sizeof out), 1);
    EXPECT_NE(std::string(out).find("/bin"), std::string::npos) << out;
    EXPECT_EQ(CAD_SystemValue(dwg.get(), "pathcurrent", out, sizeof out), 1);
    // The current path must be absolute, so it starts with a slash.
    EXPECT_EQ(out[0], '/');
    for (const char* none : {"docview", "docflag", "docfilter", "doccount", "codepage", "screensize", "drawingfile"})
        EXPECT_EQ(CAD_SystemValue(dwg.get(), none, out, sizeof out), 0) << none;
}

TEST_F(CAD_TextCodesTest, CheckingATextTellsCodesThatDoNotExpand)
{
    // Both codes expand, so this must add no box; the count of 1 further down covers this call as
    // well as the next.
    EXPECT_EQ(CAD_TextCheckCodes(dwg.get(), "Cost: <%db(Price)> on <%date>"), 1);
    EXPECT_EQ(CAD_TextCheckCodes(dwg.get(), "<%nosuch>"), 0);
    EXPECT_EQ(m_out.boxes.size(), 1u);
    // An escaped bracket starts no code, and a plain word in brackets is not looked up, so neither
    // counts as a failure.
    EXPECT_EQ(CAD_TextCheckCodes(dwg.get(), "\\<%nosuch> <plain>"), 1);
}

// ---- The installed answers ---------------------------------------------------------------

class KtFieldsAnswersTest : public CAD_TextCodesTest {
protected:
    void SetUp() override
    {
        CAD_TextCodesTest::SetUp();
        // The installed answers are global to the process. The earlier pointer is kept so that
        // TearDown can put it back and later tests do not run with these answers.
        m_before = KtSetFieldAnswers(&KtTheFieldsAnswers());
    }
    void TearDown() override
    {
        KtSetFieldAnswers(m_before);
        CAD_TextCodesTest::TearDown();
    }
    KtFieldAnswers* m_before = nullptr;
};

TEST_F(KtFieldsAnswersTest, EveryEntityHostGivesTheRealAnswers)
{
    // A plain host with nothing overridden: the results below have to come from the installed
    // answers, reached through the drawing handed in.
    KtEntityAidsHost base;
    KtDbDrawing* host = dwg->EntityHost();
    dwg->Variables().DBAutoFields = 0x08;
    dwg->Variables().DBVisibleColor = 5;
    const KtDbaVariables vars = base.DbaVariables(host);
    EXPECT_TRUE(vars.DBAutoFields);
    EXPECT_EQ(vars.DBVisibleColor, 5);
    EXPECT_EQ(vars.DBVisibleHeight, dwg->Variables().DBVisibleHeight);

    // The 77 is the entity's unique number; it comes back below as the text of the kUID item.
    Give(*line, {{price, "=2*3"}}, 77);
    std::vector<KtDbFieldExchangeItem> items(1);
    KtDbFieldsExchange exchange;
    // The exchange points into the vector's storage, so GetFields has to run before
    // CompleteEntityFields. That call appends an item, which can move the storage and leave this
    // pointer stale.
    exchange.values = items.data();
    exchange.count = 1;
    line->GetFields(exchange);
    base.CompleteEntityFields(host, line, items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].id, KtTbl_FIELD::kUID);
    EXPECT_STREQ(items[1].text, "77");

    char six[64] = "";
    ASSERT_TRUE(CAD_FmtNumber(kTypeNumber, kFmtFixed, 6.0, six, sizeof six));
    // The two hosts treat the same value differently: formatting a field evaluates =2*3 to 6,
    // while a code in a text inserts the stored formula as it is. The size of 6 for =2*3! is five
    // characters and the terminator.
    EXPECT_EQ(base.FormatFieldValue(host, items[0], line), six);

    KtTextEntityHost texts;
    EXPECT_EQ(texts.FormulaValue(host, line, "<%db(Price)>!"), "=2*3!");
    EXPECT_EQ(texts.FormulaSize(host, line, "<%db(Price)>!"), 6u);
    EXPECT_EQ(texts.FormulaCheck(host, "<%db(Price)>"), 1);
}

// The selection language compares a field's value as it shows: a formula
// evaluated for the entity, a number typed as text.
TEST_F(KtFieldsAnswersTest, SelectionsCompareTheEvaluatedValue)
{
    // The factory is installed before the second drawing is created, as that drawing has to have
    // selection sets; the fixture's own drawing was made before this point.
    KtDwgSelectionFactory before = KtDwgSetSelectionFactory(&KtSetsMake);
    ASSERT_EQ(CAD_BufInit(), KT_STATUS_OK);
    auto dwgWithSets = std::make_unique<KtDwg>();
    ASSERT_TRUE(dwgWithSets->Create());
    KtTblDrawing::SetActive(dwgWithSets.get());
    KtField number;
    number.type[0] = KtTbl_FIELD::kNumber;
    const int cost = static_cast<KtTbl_FIELD*>(dwgWithSets->GetFieldPtr())->AddFLD("Cost", &number);
    std::vector<KtDbEntity*> lines;
    // The shown values are 6, 4.5, a failed formula that counts as 0, and 12, so the limit of 5
    // separates both the evaluated and the typed ones.
    for (const char* value : {"=2*3", "4.5", "=1/0", "12"}) {
        KtDwgAddDrawing add(*dwgWithSets);
        const AcGeLineSeg3d segment(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
        KtDbEntity* e = nullptr;
        ASSERT_EQ(CAD_EntAddLine(&add, &segment, nullptr, nullptr, &e), KT_STATUS_OK);
        Give(*e, {{cost, value}});
        lines.push_back(e);
    }
    int slot = KtSets::kNoSlot;
    ASSERT_TRUE(CAD_CompileSelectionSet(0x8000, "db Cost > 5", dwgWithSets.get(), 3, nullptr, &slot));
    // The cast gives null if the slot holds a set of another kind, so the check below also
    // confirms that the text was compiled to a statement set.
    auto* set = dynamic_cast<KtStatementSet*>(KtDwgGetSets(dwgWithSets.get())->GetSet(slot));
    ASSERT_NE(set, nullptr);
    std::string members;
    // Writes the line's position for a member and a dash otherwise, so 1--4 shows at once which
    // lines passed.
    for (std::size_t i = 0; i < lines.size(); ++i)
        members += set->TestEntity(lines[i], false) ? char('1' + i) : '-';
    EXPECT_EQ(members, "1--4") << "6 and 12 pass, 4.5 and the failed formula (0) do not";
    // The order matters: the set goes while its drawing still exists, the active pointer returns
    // to the fixture's drawing before the second one is destroyed, and the buffers are closed
    // after that.
    KtDwgGetSets(dwgWithSets.get())->Destroy(slot);
    KtTblDrawing::SetActive(dwg.get());
    dwgWithSets.reset();
    CAD_BufTerm();
    KtDwgSetSelectionFactory(before);
    m_out.Clear();
}

TEST_F(KtFieldsAnswersTest, WithoutAnswersTheDefaultsStand)
{
    // Null takes the answers away for this test; TearDown still restores the earlier pointer.
    KtSetFieldAnswers(nullptr);
    KtEntityAidsHost base;
    KtDbFieldExchangeItem item;
    std::snprintf(item.text, sizeof item.text, "=2*3");
    item.id = price;
    EXPECT_EQ(base.FormatFieldValue(dwg->EntityHost(), item, line), "=2*3");
    EXPECT_FALSE(base.DbaVariables(dwg->EntityHost()).DBAutoFields);
    KtTextEntityHost texts;
    EXPECT_EQ(texts.FormulaValue(dwg->EntityHost(), line, "<%db(Price)>"), "<%db(Price)>");
    // -1 means that nobody could check the text, which differs from 1 for codes that expand and 0
    // for codes that do not.
    EXPECT_EQ(texts.FormulaCheck(dwg->EntityHost(), "<x>"), -1);
}

} // namespace
