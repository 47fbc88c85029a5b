// The registry: ids in order, slots of per-drawing tables, texts defaulting
// to the name, growth past the first allocation, and the bound on slots.
#include "core/tables/KtTables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/app/KtApp.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTblFonts.h"
#include "core/tables/tests/KtTblFixture.h"

namespace {

using KtTablesTest = KtTblTest;

// The fixture's registry already holds one table under id 0, so the two registrations here get ids
// 1 and 2 and the count reaches 3.
TEST_F(KtTablesTest, RegistrationRecordsAndTexts)
{
    const int pen = m_tables->Register("Pen", "KtPenTable", "pen*s", kTblPerDrawing, 0, 3, 12);
    // No class or parse text is given, so the class text falls back to the name, as the
    // GetTableClass check below shows.
    const int colour = m_tables->Register("Colour", nullptr, nullptr, kTblAppWide, -1, -1, 0);
    EXPECT_EQ(pen, 1);
    EXPECT_EQ(colour, 2);
    EXPECT_EQ(m_tables->GetCount(), 3);
    // This is capacity rather than use: 131 entries are allocated while 3 are registered.
    EXPECT_EQ(m_tables->GetAlloc(), 131);
    const KtTableMeta* meta = m_tables->GetMetaPtr(pen);
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->slot, 0);
    EXPECT_EQ(meta->defaultRow, 3);
    EXPECT_EQ(meta->variable, 12);
    // Only per-drawing tables take a slot in the drawing's array; an application-wide one reports
    // the "not in table" value.
    EXPECT_EQ(m_tables->GetMetaPtr(colour)->slot, Hv::kidNotInTable);
    char buf[16];
    EXPECT_EQ(m_tables->GetTableClass(colour, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "Colour");
    EXPECT_EQ(m_tables->GetTableParse(pen, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "pen*s");
    // A size of 3 leaves room for two letters and the terminator, so "Pen" is cut to "Pe" and the
    // call still reports success.
    EXPECT_EQ(m_tables->GetTableName(pen, buf, 3), 1);
    EXPECT_STREQ(buf, "Pe");
    EXPECT_EQ(m_tables->GetTableName(50, buf, sizeof buf), 0); // not registered: empty
    EXPECT_EQ(m_tables->GetTableBase(colour), -1);
    // An id past the allocation answers 0, which is also the real base of "Pen", so the result
    // alone does not tell whether the id exists.
    EXPECT_EQ(m_tables->GetTableBase(500), 0);
    EXPECT_EQ(m_tables->GetTableFlags(pen), kTblPerDrawing);
    EXPECT_EQ(m_tables->GetTableFlags(500), 0u);
    // Entries run from 0 to 130, so 131 is the first id outside the allocation.
    EXPECT_EQ(m_tables->GetMetaPtr(131), nullptr);
}

TEST_F(KtTablesTest, TablesAreFoundByKind)
{
    const int pen = m_tables->Register("Pen", nullptr, nullptr, kTblPerDrawing, 0, 0, 0);
    const int colour = m_tables->Register("Colour", nullptr, nullptr, kTblAppWide, -1, 0, 0);
    // An application-wide table exists as soon as it is registered and is looked up without a
    // drawing.
    KtTbl* app = m_tables->GetTablePtr(colour, nullptr);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->GetTable(), colour);
    EXPECT_EQ(app->GetBase(), -1);
    EXPECT_EQ(app->GetDrawing(), nullptr);
    // A per-drawing table belongs to a drawing, so asking for it without one gives null.
    EXPECT_EQ(m_tables->GetTablePtr(pen, nullptr), nullptr);
    m_drawing = std::make_unique<KtTblDrawing>();
    // The result counts the tables made: only "Pen" is per-drawing, hence 1.
    EXPECT_EQ(m_tables->CreateDrawingTables(*m_drawing), 1);
    KtTbl* per = m_tables->GetTablePtr(pen, m_drawing.get());
    ASSERT_NE(per, nullptr);
    EXPECT_EQ(per->GetDrawing(), m_drawing.get());
    EXPECT_EQ(m_drawing->TableInSlot(0), per);
    EXPECT_EQ(m_tables->GetSortPtr(pen, m_drawing.get()), nullptr); // a plain table
    EXPECT_EQ(m_tables->GetTablePtr(99, nullptr), nullptr);
    EXPECT_EQ(m_tables->Create(pen, nullptr, m_drawing.get()), 0);
    // The spare table lives on the stack, so the refused Create must neither keep nor delete it.
    KtTbl spare;
    EXPECT_EQ(m_tables->Create(40, &spare, nullptr), 0); // above the count
}

TEST_F(KtTablesTest, GrowsPastTheFirstAllocationOneByOne)
{
    // GCC 12's bug 105329 at -O2: it sees std::string copy over itself; a literal or another string is copied.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    // Id 0 is taken, so these 130 registrations use ids 1 to 130 and fill the 131 entries exactly,
    // without growth.
    for (int i = 1; i < 131; ++i)
        ASSERT_EQ(m_tables->Register(("T" + std::to_string(i)).c_str(), nullptr, nullptr, 0, 0, 0, 0), i);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    EXPECT_EQ(m_tables->GetAlloc(), 131);
    EXPECT_EQ(m_tables->Register("Macro", nullptr, nullptr, kTblAppWide, 0, 0, 0), 131);
    // Past the first allocation, capacity grows by one entry per registration: 132, then 133.
    EXPECT_EQ(m_tables->GetAlloc(), 132);
    EXPECT_EQ(m_tables->Register("Macro2", nullptr, nullptr, 0, 0, 0, 0), 132);
    EXPECT_EQ(m_tables->GetAlloc(), 133);
    // Table 131 was made before the second growth, so it must still be found after the entries
    // grew again.
    EXPECT_NE(m_tables->GetTablePtr(131, nullptr), nullptr);
}

TEST_F(KtTablesTest, PerDrawingSlotsEndAtTheArray)
{
    // Each registration uses one of the 128 slots. The repeated name "P" is accepted, since names
    // need not be unique.
    for (int i = 0; i < KtTblDrawing::kTableSlots; ++i)
        ASSERT_NE(m_tables->Register("P", nullptr, nullptr, kTblPerDrawing, 0, 0, 0), Hv::kidNotInTable);
    const int count = m_tables->GetCount();
    EXPECT_EQ(m_tables->Register("One too many", nullptr, nullptr, kTblPerDrawing, 0, 0, 0), Hv::kidNotInTable);
    // A refused registration leaves no entry behind, so its id stays free for the next table.
    EXPECT_EQ(m_tables->GetCount(), count);
    EXPECT_EQ(m_tables->PerDrawingCount(), 128);
    m_drawing = std::make_unique<KtTblDrawing>();
    EXPECT_EQ(m_tables->CreateDrawingTables(*m_drawing), 128);
    // With all slots used an application-wide table still registers, as it needs none, and it
    // takes the id the refused one would have had.
    EXPECT_EQ(m_tables->Register("App", nullptr, nullptr, kTblAppWide, 0, 0, 0), count);
}

TEST_F(KtTablesTest, FactoryMakesTheApplicationWideTables)
{
    std::vector<int> asked;
    // The new registry is built while the fixture's one still exists, and the assignment then
    // destroys the older one. The Active check at the end relies on the newer registry staying the
    // running one.
    m_tables = std::make_unique<KtTables>([&asked](int id) -> KtTbl* {
        asked.push_back(id);
        return id == 1 ? new KtTblSort : new KtTbl;
    });
    m_tables->Register("Tables", nullptr, nullptr, kTblAppWide, 0, 0, 0);
    m_tables->Register("Sorted", nullptr, nullptr, kTblAppWide, 0, 0, 0);
    m_tables->Register("Per", nullptr, nullptr, kTblPerDrawing, 0, 0, 0);
    // The factory is asked at registration for ids 0 and 1 only; the per-drawing table with id 2
    // does not go through it here.
    EXPECT_EQ(asked, (std::vector<int>{0, 1}));
    // GetSortPtr answers only for a sorted table, which the factory made for id 1.
    EXPECT_NE(m_tables->GetSortPtr(1, nullptr), nullptr);
    EXPECT_EQ(KtTables::Active(), m_tables.get());
}

TEST_F(KtTablesTest, DataPoolBlocks)
{
    void* a = m_tables->AllocateData(24);
    void* b = m_tables->AllocateData(24);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    m_tables->FreeData(a);
    m_tables->FreeData(b);
}

// A registry that goes before one made after it leaves the running one
// and those before it as they were, and never becomes the running one.
TEST(KtTablesOrder, RegistriesMayGoInAnyOrder)
{
    // Whatever ran before the test, possibly nothing, must be running again once its own
    // registries are gone.
    KtTables* const before = KtTables::Active();
    auto a = std::make_unique<KtTables>();
    auto b = std::make_unique<KtTables>();
    auto c = std::make_unique<KtTables>();
    b.reset();
    EXPECT_EQ(KtTables::Active(), c.get());
    // When c goes, the running registry must fall back to a, skipping b, which was destroyed
    // earlier.
    c.reset();
    EXPECT_EQ(KtTables::Active(), a.get());
    a.reset();
    EXPECT_EQ(KtTables::Active(), before);

    a = std::make_unique<KtTables>();
    b = std::make_unique<KtTables>();
    // Here the older registry goes first, so b's end must lead back to the one before both and not
    // to the destroyed a.
    a.reset();
    EXPECT_EQ(KtTables::Active(), b.get());
    b.reset();
    EXPECT_EQ(KtTables::Active(), before);
}

// The application's font table is the font table of whichever registry
// runs, and none without one.
TEST(KtAppFontTable, TheApplicationReadsTheFontTableOfTheRunningRegistry)
{
    KtApp app;
    KtTables* const before = KtTables::Active();
    // Making the registry also makes it the running one, which is why the application finds its
    // font table without being told.
    std::unique_ptr<KtTables> outer = KtTablesInitTables();
    KtTbl* outerFonts = outer->GetTablePtr(kTblIdFont, nullptr);
    ASSERT_NE(outerFonts, nullptr);
    EXPECT_NE(dynamic_cast<KtTbl_FONT*>(outerFonts), nullptr);
    EXPECT_EQ(app.GetFontPtr(), outerFonts);
    {
        // The inner registry takes over for this block only; its destruction at the closing brace
        // makes the outer one run again.
        std::unique_ptr<KtTables> inner = KtTablesInitTables();
        ASSERT_NE(inner->GetTablePtr(kTblIdFont, nullptr), outerFonts);
        EXPECT_EQ(app.GetFontPtr(), inner->GetTablePtr(kTblIdFont, nullptr));
    }
    EXPECT_EQ(app.GetFontPtr(), outerFonts);
    outer.reset();
    ASSERT_EQ(KtTables::Active(), before);
    // The expected value depends on what ran before the test: that registry's font table, or null
    // if there was none.
    EXPECT_EQ(app.GetFontPtr(), before ? before->GetTablePtr(kTblIdFont, nullptr) : nullptr);
}

} // namespace
