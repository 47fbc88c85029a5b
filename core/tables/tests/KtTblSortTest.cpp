// Sorted tables: name order, stable handles that are never reused, renames,
// searches by both case rules, and data blocks in the drawing's pool.
#include "core/tables/KtTblSort.h"

#include <gtest/gtest.h>
#include <strings.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/tables/tests/KtTblFixture.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtGrammar.h"
#include "core/util/KtNumberSettings.h"
#include "platform/PfSettings.h"

namespace {

// The tests work on one sorted table, in which a row has two numbers: its position, which shifts
// as names come and go, and its handle, which it keeps. Add returns handles, Names reads by
// position, and FindHandle and GetHandle convert between the two. A long random run then checks
// the same rules against a simple model.
class KtTblSortTest : public KtTblTest {
protected:
    void SetUp() override
    {
        KtTblTest::SetUp();
        // Registration has to come before CreateDrawingTables, which builds a drawing's tables
        // from the registered list; the sort flag is what lets GetSortPtr find this one.
        m_tables->Register("Layer", nullptr, nullptr, kTblPerDrawing | kTblSortClass, 0, 0, 0);
        m_drawing = std::make_unique<KtTblDrawing>();
        ASSERT_EQ(m_tables->CreateDrawingTables(*m_drawing), 1);
        m_sort = m_tables->GetSortPtr(1, m_drawing.get());
        ASSERT_NE(m_sort, nullptr);
    }
    int Add(const char* name, int32_t value = 0) { return m_sort->AddRow(name, &value, sizeof value); }
    std::vector<std::string> Names()
    {
        std::vector<std::string> out;
        for (int i = 0; i < m_sort->GetCount(); ++i)
            out.push_back(m_sort->GetRowName(i));
        return out;
    }
    // Not owned. It must be fetched again whenever m_tables or m_drawing is replaced.
    KtTblSort* m_sort = nullptr;
};

TEST_F(KtTblSortTest, HandlesSurviveInsertAndDelete)
{
    EXPECT_EQ(Add("b"), 0);
    EXPECT_EQ(Add("a"), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"}));
    // The row "a" came second but sorts first, so position 0 holds handle 1.
    EXPECT_EQ(m_sort->GetHandle(0), 1);
    EXPECT_EQ(m_sort->GetHandle(1), 0);
    EXPECT_EQ(m_sort->GetHandle(2), Hv::kidNotInTable);
    EXPECT_EQ(m_sort->GetHandle(-1), Hv::kidNotInTable);
    // Takes a position, not a handle: this removes "a", and "b" with handle 0 moves up to position
    // 0.
    m_sort->DeleteRow(0);
    EXPECT_EQ(m_sort->FindHandle(1), Hv::kidNotInTable);
    EXPECT_EQ(m_sort->FindHandle(0), 0);
    EXPECT_EQ(m_sort->FindHandle(7), Hv::kidNotInTable);
    // Handle 1 is free but not given out again, so an old reference to "a" can't end up at "c".
    EXPECT_EQ(Add("c"), 2);
    EXPECT_EQ(m_sort->GetHandleDataPtr(1), nullptr);
    EXPECT_EQ(m_sort->SetHandleData(1, "abcd", 4), 0);
    char name[32];
    EXPECT_EQ(m_sort->GetHandleName(1, name, sizeof name), 0);
    EXPECT_EQ(LastBox(), "Can't find row 1 in table 'Layer.'");
}

TEST_F(KtTblSortTest, EqualNamesGoAfterAndOrderIsByteOrder)
{
    const int first = Add("b", 1);
    const int second = Add("b", 2);
    Add("B");
    Add("a");
    // Bytes must compare as unsigned; as a signed char 0xC3 would be negative and sort before "B".
    Add("\xC3\x84"); // Ä sorts after every ASCII name
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "a", "b", "b", "\xC3\x84"}));
    EXPECT_EQ(m_sort->FindHandle(first), 2);
    EXPECT_EQ(m_sort->FindHandle(second), 3);
}

TEST_F(KtTblSortTest, RenameMovesTheEntryWithItsHandleAndData)
{
    const int a = Add("a", 11);
    Add("m", 22);
    Add("x", 33);
    // The row leaves position 0 and goes in again at 2, which also shifts "m" and "x" down by one.
    EXPECT_EQ(m_sort->SetRowName(0, "z"), 1u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"m", "x", "z"}));
    EXPECT_EQ(m_sort->FindHandle(a), 2);
    int32_t value = 0;
    EXPECT_EQ(m_sort->GetHandleData(a, &value, sizeof value), sizeof value);
    EXPECT_EQ(value, 11);
    // The rows that were merely shifted need correct entries in both directions too, not just the
    // renamed one.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_sort->FindHandle(m_sort->GetHandle(i)), i);
    EXPECT_EQ(m_sort->SetRowName(2, "b"), 1u); // back to the front
    EXPECT_EQ(Names(), (std::vector<std::string>{"b", "m", "x"}));
    EXPECT_EQ(m_sort->FindHandle(a), 0);
    EXPECT_EQ(m_sort->SetRowName(Hv::kidNotInTable, "q"), 0u);
    EXPECT_EQ(m_sort->SetRowName(0, nullptr), (8743u << 16) | 0x9820u);
}

TEST_F(KtTblSortTest, NamesAreCutToThirtyOneCharacters)
{
    const std::string longName(10000, 'n');
    const int h = Add(longName.c_str());
    char name[64];
    ASSERT_EQ(m_sort->GetHandleName(h, name, sizeof name), 1);
    EXPECT_EQ(std::string(name), std::string(31, 'n'));
    std::string umlauts;
    for (int i = 0; i < 40; ++i)
        umlauts += "\xC3\xA4"; // two bytes each
    // The limit counts characters, not bytes: 31 bytes would end in the middle of the sixteenth
    // character. The 62 bytes and their terminator still fit the buffer of 64.
    const int u = Add(umlauts.c_str());
    ASSERT_EQ(m_sort->GetHandleName(u, name, sizeof name), 1);
    EXPECT_EQ(std::string(name).size(), 62u); // 31 characters, none split
}

TEST_F(KtTblSortTest, HandleNameIsTheStoredNameOfTheHandlesRow)
{
    const int a = Add("Paths");
    const int b = Add("Beds");
    ASSERT_NE(m_sort->HandleName(a), nullptr);
    EXPECT_EQ(*m_sort->HandleName(a), "Paths");
    EXPECT_EQ(*m_sort->HandleName(b), "Beds");
    // Renaming goes by position, so the handle is converted first: Beds sorts before Paths, which
    // puts handle 0 at position 1.
    EXPECT_EQ(m_sort->SetRowName(m_sort->FindHandle(a), "Lawn"), 1u);
    EXPECT_EQ(*m_sort->HandleName(a), "Lawn");
    m_sort->DeleteRow(m_sort->FindHandle(b));
    EXPECT_EQ(m_sort->HandleName(b), nullptr);
    EXPECT_EQ(m_sort->HandleName(-1), nullptr);
    EXPECT_EQ(m_sort->HandleName(99), nullptr);
    EXPECT_EQ(LastBox(), "") << "a handle without a row is not reported";
}

TEST_F(KtTblSortTest, SearchByCaseRule)
{
    const int h = Add("Layer");
    Add("Other");
    int found = -1;
    EXPECT_EQ(m_sort->Search(0, "LAYER", &found), 1);
    // Search gives back a handle. Here handle and position are both 0; the random run further down
    // tells them apart.
    EXPECT_EQ(found, h);
    EXPECT_EQ(m_sort->Search(0x100, "LAYER", &found), 0);
    EXPECT_EQ(m_sort->Search(0x100, "Layer", &found), 1);
    // 0x800 takes MacroCaseSensitive (on by default), 0x1000 DataCaseSensitive (off).
    EXPECT_EQ(m_sort->Search(0x800, "LAYER", &found), 0);
    EXPECT_EQ(m_sort->Search(0x1000, "LAYER", &found), 1);
    EXPECT_EQ(m_sort->Search(0, nullptr, &found), 0);
}

TEST_F(KtTblSortTest, DataBlocksAndSizeZero)
{
    const int none = m_sort->AddRow("empty", nullptr, 0);
    EXPECT_EQ(none, 0); // the new handle, as every other add
    EXPECT_EQ(m_sort->GetHandleDataPtr(none), nullptr);
    int32_t v = 5;
    EXPECT_EQ(m_sort->GetHandleData(none, &v, sizeof v), 0u);
    // A row added with size 0 has no block, and setting data later doesn't create one.
    EXPECT_EQ(m_sort->SetHandleData(none, &v, sizeof v), 0);
    const int h = Add("full", 42);
    int64_t wide = 0;
    EXPECT_EQ(m_sort->GetRowData(m_sort->FindHandle(h), &wide, sizeof wide), 4u); // at most the entry's size
    // Only four of the eight bytes are filled; the upper half is still the zero it was set to, so
    // the value reads as 42.
    EXPECT_EQ(wide, 42);
    const int64_t big = 0x0000000700000009;
    // The copy is cut to the row's four bytes. The low half of the value, 9, is stored and the 7
    // above it is dropped instead of running past the block.
    EXPECT_EQ(m_sort->SetRowData(m_sort->FindHandle(h), &big, sizeof big), 1);
    EXPECT_EQ(*static_cast<int32_t*>(m_sort->GetHandleDataPtr(h)), 9);
}

TEST_F(KtTblSortTest, ParseRowTakesTheNextTokenCaseSensitively)
{
    Add("Walls");
    const int roof = Add("Roof");
    int row = -1;
    EXPECT_EQ(m_sort->ParseRow(0, nullptr, "Roof", &row), 1);
    // The result is the handle, 1; in name order Roof stands at position 0.
    EXPECT_EQ(row, roof);
    EXPECT_EQ(m_sort->ParseRow(0, nullptr, "roof", &row), 0);
    EXPECT_EQ(m_sort->ParseRow(kParseDefault, nullptr, "roof", &row), 1);
    // Not a looser match, since Roof's handle is 1: with kParseDefault a text that matches nothing
    // still succeeds and gives 0.
    EXPECT_EQ(row, 0);
    EXPECT_EQ(m_sort->SetRowParse(0, "x*yz"), 1u);
    char key[32];
    EXPECT_EQ(m_sort->GetRowKey(1, key, sizeof key), 1);
    EXPECT_STREQ(key, "Walls");
}

// The table against a plain model of its rules, each row put in its place as
// it is added (after its equals), over random runs of additions mixed with
// every other call: positions, handles, names, data, deletions, renames and
// searches by both case rules answer as the model does at every step.
TEST_F(KtTblSortTest, AdditionsBetweenOtherCallsAnswerAsImmediatePlacement)
{
    struct Row {
        std::string name;
        int handle;
    };
    std::vector<Row> model;
    // Never shrinks, so its size is also the next handle the table should issue.
    std::vector<int> positionOf; // by handle; -1 once deleted
    // Equal names are frequent, as there are only 48 to draw from, and which of them a binary
    // search hits depends on its probes. The table must therefore halve the range just as this
    // does: of three equal rows at 0 to 2, the first probe (0 + 3) / 2 answers with the middle
    // one.
    auto caseSearch = [&](const std::string& name) {
        size_t lo = 0, hi = model.size();
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            const int c = std::strcmp(model[mid].name.c_str(), name.c_str());
            if (c == 0)
                return model[mid].handle;
            if (c < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        return int(Hv::kidNotInTable);
    };
    // Touches living rows only, so a deleted handle keeps its -1.
    auto reindex = [&] {
        for (size_t p = 0; p < model.size(); ++p)
            positionOf[size_t(model[p].handle)] = int(p);
    };
    auto place = [&](Row row) {
        size_t at = 0;
        // Going on while the comparison is 0 as well puts a new row after its equals.
        while (at < model.size() && std::strcmp(model[at].name.c_str(), row.name.c_str()) <= 0)
            ++at;
        model.insert(model.begin() + std::ptrdiff_t(at), std::move(row));
        reindex();
    };
    // The fixed seed repeats the same run every time, so a failing step can be found again.
    std::mt19937 random(7110);
    const char* const stems[] = {"Walls", "walls", "Roof", "Trees", "A", "b", "Path", "path"};
    auto randomName = [&] { return std::string(stems[random() % 8]) + std::to_string(random() % 6); };
    for (int step = 0; step < 6000; ++step) {
        const unsigned op = random() % 16;
        // An empty model forces an addition, because the positions below are drawn modulo the row
        // count.
        if (op < 7 || model.empty()) {
            // Runs of additions: several before anything looks at the order.
            const std::string name = randomName();
            // Each row's data is its own handle, which lets the data check below recognise a block
            // that went to the wrong row.
            const int handle = Add(name.c_str(), int32_t(positionOf.size()));
            ASSERT_EQ(handle, int(positionOf.size()));
            // The slot must exist before place runs, since reindexing writes to it.
            positionOf.push_back(-1);
            place(Row{name, handle});
            continue;
        }
        const int count = int(model.size());
        ASSERT_EQ(m_sort->GetCount(), count);
        const int position = int(random() % unsigned(count));
        // Drawn from all handles issued so far, deleted ones included.
        const int handle = int(random() % unsigned(positionOf.size()));
        switch (op) {
        case 7: {
            // The data of a handle, without the order being asked for.
            const void* data = m_sort->GetHandleDataPtr(handle);
            if (positionOf[size_t(handle)] < 0) {
                EXPECT_EQ(data, nullptr);
            } else {
                ASSERT_NE(data, nullptr);
                int32_t value = -1;
                std::memcpy(&value, data, sizeof value);
                EXPECT_EQ(value, handle);
            }
            break;
        }
        case 8:
            ASSERT_EQ(m_sort->FindHandle(handle),
                      positionOf[size_t(handle)] < 0 ? Hv::kidNotInTable : positionOf[size_t(handle)]);
            break;
        case 9:
            ASSERT_EQ(m_sort->GetHandle(position), model[size_t(position)].handle);
            break;
        case 10:
            ASSERT_EQ(m_sort->GetRowName(position), model[size_t(position)].name);
            break;
        case 11: {
            m_sort->DeleteRow(position);
            // Has to come before the erase, while the position still leads to the deleted row's
            // handle.
            positionOf[size_t(model[size_t(position)].handle)] = -1;
            model.erase(model.begin() + position);
            reindex();
            break;
        }
        case 12: {
            const std::string name = randomName();
            ASSERT_EQ(m_sort->SetRowName(position, name.c_str()), 1);
            // Copied before the erase and put back like a new row, so even a rename to the same
            // name moves the row behind its equals.
            Row row = model[size_t(position)];
            model.erase(model.begin() + position);
            row.name = name;
            place(std::move(row));
            break;
        }
        case 13: {
            const std::string name = randomName();
            int found = Hv::kidNotInTable;
            const int hit = m_sort->Search(kStrCmpCase, name.c_str(), &found);
            const int expected = caseSearch(name);
            ASSERT_EQ(hit, expected != Hv::kidNotInTable ? 1 : 0) << name;
            ASSERT_EQ(found, expected) << name;
            break;
        }
        case 14: {
            // Whatever the case: the first row in order whose name folds alike.
            const std::string name = randomName();
            int expected = Hv::kidNotInTable;
            // Rows that differ only in case are not neighbours in byte order, so this goes through
            // them from the front. With Path2 and path2 both present, either spelling gives Path2,
            // as capitals sort first.
            for (const Row& row : model)
                if (strcasecmp(row.name.c_str(), name.c_str()) == 0) {
                    expected = row.handle;
                    break;
                }
            int found = Hv::kidNotInTable;
            ASSERT_EQ(m_sort->Search(0, name.c_str(), &found), expected != Hv::kidNotInTable ? 1 : 0) << name;
            ASSERT_EQ(found, expected) << name;
            break;
        }
        // Reached by the one remaining value, 15: the whole order is compared, names and handles.
        default: {
            std::vector<std::string> names;
            for (const Row& row : model)
                names.push_back(row.name);
            ASSERT_EQ(Names(), names);
            for (size_t p = 0; p < model.size(); ++p)
                ASSERT_EQ(m_sort->GetHandle(int(p)), model[p].handle);
            break;
        }
        }
    }
    // Deleted rows count too, since their handles stay used up.
    EXPECT_EQ(m_sort->HandlesIssued(), int(positionOf.size()));
}

TEST_F(KtTblSortTest, ZeroContentsStartsHandlesAgainAndClearsTheLayer)
{
    // The layer table is id 2 in the application's list.
    m_drawing.reset();
    m_tables = std::make_unique<KtTables>();
    m_tables->Register("Tables", nullptr, nullptr, kTblAppWide, 0, 0, 0);
    m_tables->Register("Pen", nullptr, nullptr, kTblPerDrawing, 0, 0, 0);
    // Ids follow the order of registration, so two tables have to stand before this one for it to
    // get kTblIdLayers.
    m_tables->Register("Layer", nullptr, nullptr, kTblPerDrawing | kTblSortClass, 0, 0, 0);
    m_drawing = std::make_unique<KtTblDrawing>();
    m_tables->CreateDrawingTables(*m_drawing);
    m_sort = m_tables->GetSortPtr(kTblIdLayers, m_drawing.get());
    ASSERT_NE(m_sort, nullptr);
    Add("a");
    Add("b");
    m_drawing->SetCurrentLayer(1);
    m_drawing->SetLayerNumber(1);
    // Besides emptying the table, this resets the drawing's two layer references, which would
    // otherwise go on holding handle 1 without a row.
    m_sort->ResetContents();
    EXPECT_EQ(m_sort->GetCount(), 0);
    EXPECT_EQ(m_drawing->CurrentLayer(), Hv::kidNotInTable);
    EXPECT_EQ(m_drawing->LayerNumber(), Hv::kidNotInTable);
    // Unlike single deletions, a full reset starts the numbering again at 0.
    EXPECT_EQ(Add("c"), 0);
    EXPECT_EQ(m_sort->FindHandle(1), Hv::kidNotInTable);
}

} // namespace
