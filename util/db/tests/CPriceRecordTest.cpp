// The grid records: typed cells of their arrays, unset cells, flags stored as 1, private arrays.
#include <gtest/gtest.h>

#include "util/db/CPriceRecord.h"

namespace {

TEST(PriceRecords, UnsetCellsReadAsZeroFalseOrEmpty)
{
    CPriceRecord r;
    EXPECT_EQ(r.GetRowNumber(), 0);
    EXPECT_EQ(r.GetSKU(), "");
    EXPECT_DOUBLE_EQ(r.GetListPrice(), 0.0);
    EXPECT_FALSE(r.GetIncludeInPlantList());
    EXPECT_EQ(r.GetRecordID(), 0);
    EXPECT_EQ(r.GetQuoteID(), 0);
    CPriceDetailRecord d(7);
    EXPECT_EQ(d.GetObjectID(), 7);
    EXPECT_EQ(d.GetSupplier(), "");
    CAssemblyRecord a(3, 4);
    EXPECT_EQ(a.GetObjectID(), 3);
    EXPECT_EQ(a.GetPriceID(), 4);
    // An assembly record's array has its full nine cells from the start, although only the two ids
    // were given.
    EXPECT_EQ(a.get_Data()->size(), 9u);
}

TEST(PriceRecords, CellsKeepTheirTypes)
{
    CPriceRecord r(11, 5);
    r.SetRowNumber(3);
    r.SetSKU("AB-1");
    // The cast picks the const char* overload. A null pointer replaces "AB-1" with an empty text,
    // and the cell stays a string cell, as the type check on cell 1 below shows.
    r.SetSKU(static_cast<const char*>(nullptr));
    r.SetDescription(std::string("Rose"));
    r.SetQuantity(2.5);
    // A flag may come in as any non-zero number: 5 reads back as true and is stored as 1.
    r.SetIncludeInPlantList(5);
    r.SetTaxStatusMaterial(0);
    r.SetLaborType("FLAT");
    EXPECT_EQ(r.GetRecordID(), 11);
    EXPECT_EQ(r.GetQuoteID(), 5);
    EXPECT_EQ(r.GetRowNumber(), 3);
    EXPECT_EQ(r.GetSKU(), "");
    EXPECT_EQ(r.GetDescription(), "Rose");
    EXPECT_DOUBLE_EQ(r.GetQuantity(), 2.5);
    EXPECT_TRUE(r.GetIncludeInPlantList());
    EXPECT_TRUE(r.IsFlatRateLabor());
    const HvVariantArray& cells = *r.get_Data();
    // An assertion and not an expectation, because the lines below index up to cell 24.
    ASSERT_EQ(cells.size(), 25u);
    EXPECT_EQ(cells[22].type, HvVariant::Type::Bool);
    EXPECT_EQ(cells[22].boolVal, 1) << "true is stored as 1";
    EXPECT_EQ(cells[24].boolVal, 0);
    EXPECT_EQ(cells[1].type, HvVariant::Type::Bstr);
    EXPECT_EQ(cells[7].type, HvVariant::Type::R8);
}

TEST(PriceRecords, RecordsNeverShareAnArray)
{
    auto first = std::make_unique<CPriceRecord>();
    first->SetDescription("first");
    // The copy must get an array of its own, or the next line would also rename the first record.
    CPriceRecord second(*first);
    second.SetDescription("second");
    EXPECT_EQ(first->GetDescription(), "first");
    EXPECT_NE(first->get_Data(), second.get_Data());
    // The first record goes before the second is read again, so a copy that merely pointed at its
    // array would now read freed memory.
    first.reset();
    EXPECT_EQ(second.GetDescription(), "second");
}

TEST(PriceRecords, ItemRecord)
{
    CItemRecord item(9, 12);
    item.SetCommonName("Maple");
    item.SetListPrice(19.95);
    EXPECT_EQ(item.GetObjectID(), 9);
    EXPECT_EQ(item.GetPriceID(), 12);
    EXPECT_EQ(item.GetCommonName(), "Maple");
    EXPECT_DOUBLE_EQ(item.GetListPrice(), 19.95);
}

} // namespace
