// A drawing's report definitions: the report table's record against one
// written by hand from the layout, the record's edge cases (an empty table,
// titles equal but for case, a hyperlink column with a field name, a
// selection-only save, a renamed field, a copy by a title of other case),
// definitions of more columns than a definition holds, damaged records, and
// a drawing saved by an earlier build that kept the record's bytes as read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtRpt.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/tests/KtTblHexRecord.h"
#include "core/util/CAD_Str.h"
#include "platform/PfArchive.h"
#include "tests/support/kt2/KtTestRecords.h"

namespace {

class ModifiedHost : public KtDwgHost {
public:
    void SetModified(KtDwg&, bool modified) override { marks += modified ? 1 : 0; }
    int marks = 0;
};

class KtDwgFileReportTest : public KtDwgTestSettings<ModifiedHost> {
protected:
    using Bytes = std::vector<uint8_t>;
    void SetUp() override
    {
        KtDwgTestSettings::SetUp();
        m_maxFields = KtIni::GetIndex(kMaxFields);
        m_dwg = NewDrawing();
    }
    void TearDown() override
    {
        m_dwg.reset();
        KtIni::SetIndex(kMaxFields, m_maxFields);
        KtDwgTestSettings::TearDown();
    }
    static std::unique_ptr<KtDwg> NewDrawing()
    {
        auto dwg = std::make_unique<KtDwg>();
        EXPECT_TRUE(dwg->Create());
        KtField text;
        text.type[0] = 1;
        text.type[1] = 40;
        auto* fields = static_cast<KtTbl_FIELD*>(dwg->GetFieldPtr());
        EXPECT_NE(fields->AddFLD("Bed", &text), Hv::kidNotInTable);
        EXPECT_NE(fields->AddFLD("Species", &text), Hv::kidNotInTable);
        return dwg;
    }
    static KtTbl_REPORT& Reports(KtDwg& dwg) { return *dynamic_cast<KtTbl_REPORT*>(dwg.GetTablePtr(kTblIdReport)); }
    static int Field(KtDwg& dwg, const char* name)
    {
        int handle = -1;
        EXPECT_TRUE(dwg.GetFieldPtr()->Search(kStrCmpCase, name, &handle)) << name;
        return handle;
    }
    static Bytes Record(KtDwg& dwg, uint32_t flags = 0)
    {
        KtMemFile file;
        {
            KtSaveContext context(dwg.EntityHost(), &file, flags);
            Reports(dwg).Save_CAD3D(context);
            context.Flush();
        }
        return file.GetData();
    }
    // Reads bytes as the report record into dwg's table; false when the
    // reader raised the stream's exception.
    static bool Read(KtDwg& dwg, const Bytes& bytes)
    {
        KtMemFile file(bytes);
        KtLoad load(dwg.EntityHost(), &file, 0);
        try {
            EXPECT_EQ(Reports(dwg).Load_CAD3D(load), -1);
        } catch (const PfArchiveError&) {
            return false;
        }
        return true;
    }
    struct Col {
        int32_t kind;
        int32_t field;
        const char* title;
        int32_t width;
        int32_t edit;
    };
    static KtRpt* Make(const std::string& title, const std::string& footer, const std::string& selection, int type,
        const std::vector<Col>& columns)
    {
        auto* r = new KtRpt;
        r->Init();
        r->SetTitle(title);
        r->m_footer = footer;
        r->m_selection = selection;
        r->m_type = type;
        r->m_columnCount = int32_t(columns.size());
        for (size_t j = 0; j < columns.size(); ++j) {
            KtRptColumn& c = *r->Column(int32_t(j));
            c.kind = columns[j].kind;
            c.field = columns[j].field;
            KtRpt::SetColumnText(c.title, columns[j].title);
            c.width = columns[j].width;
            c.edit = columns[j].edit;
        }
        return r;
    }
    // The two definitions of the hand-written record.
    void AddTheTwo(KtDwg& dwg)
    {
        ASSERT_EQ(Reports(dwg).AddReport(Make("Plants", "Spring", "type=shrub", 0,
                      {{kRptSymName, 0, "Name", 120, 0}, {kRptField, Field(dwg, "Species"), "Species", 80, 1}})),
            1);
        ASSERT_EQ(Reports(dwg).AddReport(Make("Kosten f\xC3\xBCr Beete", "", "", 1,
                      {{kRptHyperlink, 0, "Link", 50, 0}, {kRptSymQuantity, 0, "Qty", 30, 1}})),
            1);
    }
    static std::string Columns(const KtRpt& r)
    {
        std::string s;
        for (int32_t j = 0; j < r.m_columnCount; ++j) {
            const KtRptColumn& c = *r.Column(j);
            s += std::to_string(c.kind) + "/" + std::to_string(c.field) + "/" + c.title + "/" + std::to_string(c.width)
                + "/" + std::to_string(c.edit) + ";";
        }
        return s;
    }

    int32_t m_maxFields = 0;
    std::unique_ptr<KtDwg> m_dwg;
};

TEST_F(KtDwgFileReportTest, TheRecordIsTheOneWrittenByHandAndReadsBackToTheSameDefinitions)
{
    AddTheTwo(*m_dwg);
    EXPECT_EQ(m_host.marks, 2); // each addition marks the document changed
    const Bytes hand = KtTblHexRecord("report-two.hex");
    EXPECT_EQ(Record(*m_dwg), hand);

    auto again = NewDrawing();
    ASSERT_TRUE(Read(*again, hand));
    KtTbl_REPORT& reports = Reports(*again);
    ASSERT_EQ(reports.GetCount(), 2);
    EXPECT_EQ(reports.GetRowName(0), "Plants");
    EXPECT_EQ(reports.GetRowName(1), "Kosten f\xC3\xBCr Beete");
    char parse[64] = "";
    ASSERT_TRUE(reports.GetRowParse(1, parse, sizeof parse));
    EXPECT_STREQ(parse, "Kosten f\xC3\xBCr Beete");
    const KtRpt* plants = reports.GetRpt(0);
    ASSERT_NE(plants, nullptr);
    EXPECT_EQ(plants->m_footer, "Spring");
    EXPECT_EQ(plants->m_selection, "type=shrub");
    EXPECT_EQ(plants->m_type, 0);
    EXPECT_EQ(plants->Capacity(), KtIni::GetIndex(kMaxFields) + 7);
    EXPECT_EQ(Columns(*plants), "1/0/Name/120/0;6/" + std::to_string(Field(*again, "Species")) + "/Species/80/1;");
    EXPECT_EQ(plants->Column(2)->kind, kRptUnused); // the records past the count stay unused
    const KtRpt* costs = reports.GetRpt(1);
    ASSERT_NE(costs, nullptr);
    EXPECT_EQ(costs->m_type, 1);
    EXPECT_EQ(Columns(*costs), "5/0/Link/50/0;4/0/Qty/30/1;");
    EXPECT_EQ(Record(*again), hand);
}

TEST_F(KtDwgFileReportTest, EdgeCasesOfTheRecord)
{
    // A drawing without definitions writes the count 0; read back, nothing
    // is added.
    EXPECT_EQ(Record(*m_dwg), (Bytes{0, 0, 0, 0}));
    ASSERT_TRUE(Read(*m_dwg, Bytes{0, 0, 0, 0}));
    EXPECT_EQ(Reports(*m_dwg).GetCount(), 0);

    AddTheTwo(*m_dwg);
    // A selection-only save writes the count 0 alone.
    EXPECT_EQ(Record(*m_dwg, KtSaveContext::kSaveSelectionOnly), (Bytes{0, 0, 0, 0}));

    // A title equal to one there but for case is dropped: the drawing keeps
    // its own.
    KtTestBytes upper;
    upper.u32(2).str("PLANTS").str("Other").str("").u32(1).u32(0);
    upper.str("Trees").str("").str("").u32(0).u32(0);
    ASSERT_TRUE(Read(*m_dwg, upper.data));
    ASSERT_EQ(Reports(*m_dwg).GetCount(), 3);
    EXPECT_EQ(Reports(*m_dwg).GetRpt(0)->m_footer, "Spring");
    EXPECT_EQ(Reports(*m_dwg).GetRowName(2), "Trees");

    // Kind 5 with a field name reads as a kind-6 column on that field; kind
    // 5 without one stays kind 5; a name no field has leaves the column
    // without a field, so that it is not taken for the field of handle 0
    // and is written with an empty name.
    KtTestBytes links;
    links.u32(1).str("Links").str("").str("").u32(0).u32(3);
    links.u32(5).str("Bed").str("Bed").u32(10).u32(0);
    links.u32(5).str("").str("Url").u32(11).u32(0);
    links.u32(6).str("Gone").str("Gone").u32(12).u32(0);
    ASSERT_TRUE(Read(*m_dwg, links.data));
    const KtRpt* read = Reports(*m_dwg).GetRpt(3);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Columns(*read), "6/" + std::to_string(Field(*m_dwg, "Bed")) + "/Bed/10/0;5/0/Url/11/0;6/" +
        std::to_string(Hv::kidNotInTable) + "/Gone/12/0;");
    {
        auto alone = NewDrawing();
        ASSERT_TRUE(Read(*alone, links.data));
        KtTestBytes back;
        back.u32(1).str("Links").str("").str("").u32(0).u32(3);
        back.u32(6).str("Bed").str("Bed").u32(10).u32(0);
        back.u32(5).str("").str("Url").u32(11).u32(0);
        back.u32(6).str("").str("Gone").u32(12).u32(0);
        EXPECT_EQ(Record(*alone), back.data);
    }

    // A data-field column goes out under its field's current name.
    KtTblSort* fields = m_dwg->GetFieldPtr();
    const int species = fields->FindHandle(Field(*m_dwg, "Species"));
    ASSERT_EQ(fields->SetRowName(species, "Cultivar"), 1);
    const Bytes saved = Record(*m_dwg);
    KtTestBytes plants;
    plants.str("Plants").str("Spring").str("type=shrub").u32(0).u32(2);
    plants.u32(1).str("").str("Name").u32(120).u32(0);
    plants.u32(6).str("Cultivar").str("Species").u32(80).u32(1);
    ASSERT_GE(saved.size(), 4 + plants.data.size());
    EXPECT_EQ(Bytes(saved.begin() + 4, saved.begin() + 4 + long(plants.data.size())), plants.data);

    // A copy by a title of other case takes everything but the title.
    KtRpt copy;
    copy.Init();
    copy.SetTitle("pLaNtS");
    ASSERT_EQ(Reports(*m_dwg).GetReport(&copy), 1);
    EXPECT_EQ(copy.Title(), "pLaNtS");
    EXPECT_EQ(copy.m_footer, "Spring");
    EXPECT_EQ(copy.m_selection, "type=shrub");
    EXPECT_EQ(Columns(copy), Columns(*Reports(*m_dwg).GetRpt(0)));
    KtRpt none;
    none.Init();
    none.SetTitle("Lawns");
    none.m_footer = "mine";
    EXPECT_EQ(Reports(*m_dwg).GetReport(&none), 0);
    EXPECT_EQ(none.m_footer, "mine");
}

TEST_F(KtDwgFileReportTest, AddReportChecksNoTitleAndACopyTakesTheCapacityOfNow)
{
    AddTheTwo(*m_dwg);
    EXPECT_EQ(Reports(*m_dwg).AddReport(Make("PLANTS", "", "", 0, {})), 1);
    EXPECT_EQ(Reports(*m_dwg).GetCount(), 3);
    EXPECT_EQ(Reports(*m_dwg).AddReport(nullptr), 0);

    KtIni::SetIndex(kMaxFields, 2);
    const KtRpt copy(*Reports(*m_dwg).GetRpt(0));
    EXPECT_EQ(copy.Capacity(), 9);
    EXPECT_EQ(copy.Title(), "Plants");
    EXPECT_EQ(Columns(copy), Columns(*Reports(*m_dwg).GetRpt(0)));
}

TEST_F(KtDwgFileReportTest, ColumnsPastTheCapacityAreReadAndLeftOutWithOneWord)
{
    // With MaxFields 2 a definition holds 9 columns. Two definitions of 12
    // and 10 columns keep their first 9, the one after them reads whole,
    // and one warning names both.
    KtIni::SetIndex(kMaxFields, 2);
    m_out.hasStatusPane = true;
    KtTestBytes b;
    b.u32(3);
    for (const auto& [title, count] : std::vector<std::pair<std::string, int>>{{"Wide", 12}, {"Wider", 10}, {"Next", 1}}) {
        b.str(title).str("f").str("s").u32(0).u32(uint32_t(count));
        for (int j = 0; j < count; ++j)
            b.u32(1).str("").str("c" + std::to_string(j)).u32(uint32_t(j)).u32(0);
    }
    ASSERT_TRUE(Read(*m_dwg, b.data));
    KtTbl_REPORT& reports = Reports(*m_dwg);
    ASSERT_EQ(reports.GetCount(), 3);
    EXPECT_EQ(reports.GetRpt(0)->m_columnCount, 9);
    EXPECT_STREQ(reports.GetRpt(0)->Column(0)->title, "c0");
    EXPECT_STREQ(reports.GetRpt(0)->Column(8)->title, "c8");
    EXPECT_EQ(reports.GetRpt(1)->m_columnCount, 9);
    EXPECT_EQ(Columns(*reports.GetRpt(2)), "1/0/c0/0/0;");
    ASSERT_EQ(m_out.status.size(), 1u);
    EXPECT_NE(m_out.status[0].find("\"Wide\", \"Wider\""), std::string::npos) << m_out.status[0];
    EXPECT_NE(m_out.status[0].find("9"), std::string::npos) << m_out.status[0];

    // A copy into a definition of smaller capacity takes as many columns as
    // it holds.
    KtIni::SetIndex(kMaxFields, 60);
    auto* wide = new KtRpt;
    wide->Init();
    wide->SetTitle("Broad");
    wide->m_columnCount = 40;
    for (int j = 0; j < 40; ++j)
        wide->Column(j)->width = j;
    ASSERT_EQ(reports.AddReport(wide), 1);
    KtIni::SetIndex(kMaxFields, 2);
    KtRpt narrow;
    narrow.Init();
    narrow.SetTitle("broad");
    ASSERT_EQ(reports.GetReport(&narrow), 1);
    EXPECT_EQ(narrow.m_columnCount, 9);
    EXPECT_EQ(narrow.Column(8)->width, 8);
    EXPECT_EQ(narrow.Column(9), nullptr);
}

TEST_F(KtDwgFileReportTest, TextsAreCutAtACharacter)
{
    // A column title of 30 letters, an "ö" (one byte in the file's code
    // page, two in the program) across byte 31 and a letter keeps the
    // letters only; a field name of 1,000 characters finds no field; a
    // title of 300 "ä" keeps 127 of them (254 bytes).
    const std::string title = std::string(30, 'a') + "\xF6" + "z";
    std::string longTitle;
    for (int i = 0; i < 300; ++i)
        longTitle += "\xC3\xA4";
    KtTestBytes b;
    b.u32(1).str("x").str("").str("").u32(0).u32(2);
    b.u32(1).str("").str(title).u32(1).u32(0);
    b.u32(6).str(std::string(1000, 'F')).str("t").u32(1).u32(0);
    ASSERT_TRUE(Read(*m_dwg, b.data));
    const KtRpt* r = Reports(*m_dwg).GetRpt(0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::string(r->Column(0)->title), std::string(30, 'a'));
    EXPECT_EQ(r->Column(1)->field, Hv::kidNotInTable);

    KtRpt t;
    t.Init();
    t.SetTitle(longTitle);
    EXPECT_EQ(t.Title(), longTitle.substr(0, 254));
}

TEST_F(KtDwgFileReportTest, DamagedRecordsRaiseTheStreamsExceptionAndKeepWhatWasRead)
{
    const struct {
        const char* what;
        Bytes bytes;
        int added;
    } cases[] = {
        {"a count of 300 definitions past the record", KtTestBytes().u32(300).str("A").data, 0},
        {"a column count of 2^31 - 1", KtTestBytes().u32(1).str("A").str("").str("").u32(0).u32(0x7FFFFFFF).data, 0},
        {"a column count of 300 past the record",
            KtTestBytes().u32(1).str("A").str("").str("").u32(0).u32(300).u32(1).str("").str("t").data, 0},
        {"a second definition cut short",
            KtTestBytes().u32(2).str("A").str("").str("").u32(0).u32(0).str("B").str("footer of B").data, 1},
    };
    for (const auto& c : cases) {
        auto dwg = NewDrawing();
        EXPECT_FALSE(Read(*dwg, c.bytes)) << c.what;
        EXPECT_EQ(Reports(*dwg).GetCount(), c.added) << c.what;
    }
    // Kinds outside the list are kept as they were stored.
    KtTestBytes odd;
    odd.u32(1).str("Odd").str("").str("").u32(7).u32(2);
    odd.u32(0xFFFFFFFF).str("").str("a").u32(0xFFFFFFFF).u32(2);
    odd.u32(99).str("").str("b").u32(0).u32(0);
    ASSERT_TRUE(Read(*m_dwg, odd.data));
    EXPECT_EQ(Columns(*Reports(*m_dwg).GetRpt(0)), "-1/0/a/-1/2;99/0/b/0/0;");
    EXPECT_EQ(Record(*m_dwg), odd.data);
}

TEST_F(KtDwgFileReportTest, ADrawingSavedByAnEarlierBuildOpensWithItsReports)
{
    // The earlier build kept the record's bytes as read and wrote them back;
    // this one reads the definitions and writes them field by field, to the
    // same record.
    std::ifstream in(std::string(KT_DOCUMENT_TEST_DATA) + "/reports-saved-earlier.vdn", std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(file.empty());
    auto dwg = std::make_unique<KtDwg>();
    ASSERT_TRUE(dwg->Create());
    // Read as a drawing (not merged), the file's definitions replace those
    // the drawing had.
    ASSERT_EQ(Reports(*dwg).AddReport(Make("Plants", "mine", "", 0, {})), 1);
    ASSERT_EQ(Reports(*dwg).AddReport(Make("Lawns", "mine", "", 0, {})), 1);
    {
        KtMemFile mem(file);
        KtLoad load(dwg->EntityHost(), &mem, 0);
        ASSERT_TRUE(dwg->Load_CAD3D(load));
    }
    KtTbl_REPORT& reports = Reports(*dwg);
    ASSERT_EQ(reports.GetCount(), 2);
    EXPECT_EQ(reports.GetRowName(0), "Plants");
    EXPECT_EQ(reports.GetRowName(1), "Kosten f\xC3\xBCr Beete");
    const KtRpt* plants = reports.GetRpt(0);
    EXPECT_EQ(plants->m_footer, "Spring planting");
    EXPECT_EQ(Columns(*plants),
        "1/0/Name/120/0;6/" + std::to_string(Field(*dwg, "Species")) + "/Species/80/1;4/0/Quantity/40/0;");
    // The earlier build wrote this column's title as the bytes it was given,
    // which were UTF-8; the file's texts are in its code page, so they read
    // as four characters, and write back to the same bytes.
    EXPECT_EQ(Columns(*reports.GetRpt(1)), "0/0/UID/30/0;3/0/Gr\xC3\x83\xC2\xB6\xC3\x83\xC5\xB8" "e/60/1;");

    // The report record of the earlier file, framed as length and class.
    const std::string cls = "\x06Report";
    auto at = std::search(file.begin(), file.end(), cls.begin(), cls.end());
    ASSERT_NE(at, file.end());
    const size_t start = size_t(at - file.begin());
    const uint32_t length = uint32_t(file[start - 4]) | uint32_t(file[start - 3]) << 8
        | uint32_t(file[start - 2]) << 16 | uint32_t(file[start - 1]) << 24;
    const Bytes body(file.begin() + long(start + cls.size()), file.begin() + long(start + cls.size() + length));
    EXPECT_EQ(Record(*dwg), body);
}

} // namespace
