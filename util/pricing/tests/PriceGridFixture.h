#pragma once
// The price grids' test fixture: private databases on both engines, objects
// and price rows made in code, the Price Details dialog answered in code,
// and cells typed the way the data grid types them.
#include <functional>
#include <optional>
#include <string>

#include "tests/support/halvern/DbFixture.h"
#include "util/pricing/CDlgPriceItemDetails.h"
#include "util/pricing/CPriceGridEditor.h"
#include "util/pricing/PriceEditorViews.h"

// Answers the Price Details dialog with a function; the grids are not shown.
class FakePriceViews : public IPriceEditorViews {
public:
    FakePriceViews() { m_previous = SetPriceEditorViews(this); }
    ~FakePriceViews() override { SetPriceEditorViews(m_previous); }
    int RunPriceEditor(CPriceGridEditor&) override { return CPriceGridEditor::IDCANCEL; }
    int RunPriceDetails(CDlgPriceItemDetails& dialog) override
    {
        ++detailsRuns;
        if (!details)
            return CDlgPriceItemDetails::IDCANCEL;
        dialog.OnInitDialog();
        return details(dialog) ? CDlgPriceItemDetails::IDOK : CDlgPriceItemDetails::IDCANCEL;
    }
    std::function<bool(CDlgPriceItemDetails&)> details;
    int detailsRuns = 0;

private:
    IPriceEditorViews* m_previous = nullptr;
};

// One Prices row as stored.
struct StoredPrice {
    bool found = false;
    std::string sku, size, supplier;
    double list = 0, net = 0, cost = 0, discount = 0, delivery = 0, install = 0, guarantee = 0, labor = 0,
           hours = 0;
    bool isDefault = false, taxable = false, available = false, english = false;
};

class PriceGridTest : public DbTest {
protected:
    void SetUp() override
    {
        if (!SetUpWithDatabases(true))
            return;
        object = Open(HvDbSchema::eDatabase::Object);
        ready = true;
    }
    // A subcategory of the seed's first category with its methods; NULL
    // methods where none are given.
    int AddSubcategory(std::optional<int> costMethod, std::optional<double> multiplier,
                       std::optional<int> laborType = std::nullopt, std::optional<int> rateID = std::nullopt);
    int AddRate(double rate);
    // An object of subcategory; its own methods NULL unless given.
    int AddObject(const std::string& common, int subcategory, std::optional<int> costMethod = std::nullopt,
                  std::optional<double> multiplier = std::nullopt, std::optional<int> laborType = std::nullopt,
                  std::optional<int> rateID = std::nullopt, const std::string& botanical = {});
    struct PriceRow {
        std::string sku, size;
        double list = 0, cost = 0, discount = 0;
        bool isDefault = false;
        double hours = 0, labor = 0;
    };
    int AddPrice(int objectID, const PriceRow& row);
    StoredPrice Stored(int priceID);
    int PriceCount(int objectID);

    // The data grid's way with a typed cell: the record's edit begins, the
    // field takes the value, the cell-edited event runs, and what is left
    // unposted is posted.
    static void TypeIntoCell(CPriceGridEditor& editor, int row, int column, const HvVariant& value);
    static HvVariant Number(double v);
    static HvVariant Text(const std::string& v);

    CSqlConnection object;
    bool ready = false;
    FakePriceViews views;
};
