// The Price Details dialog without its window: what it shows for a row, the
// values it recomputes while the user types, and what OK reads back.
#include <gtest/gtest.h>

#include "platform/PfSettings.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestUi.h"
#include "util/pricing/CDlgPriceItemDetails.h"
#include "util/sql/CRegistry.h"

namespace {

using D = CDlgPriceItemDetails;

// Every test gets its own temporary folder and settings store, so a symbol set in one test doesn't
// reach the next. The dialogs are driven through their handlers and public members alone; no
// window is made.
class PriceDetails : public testing::Test {
protected:
    void SetUp() override { CRegistry::UseStore(&store); }
    // CRegistry was given the address of store, so it has to let go here, before the fixture's
    // members are destroyed.
    void TearDown() override { CRegistry::UseStore(nullptr); }
    PfTestFolder folder{"price-details"};
    // Built from folder.Path(), so folder must stay declared above it.
    PfSettings store{folder.Path().string() + "/user", folder.Path().string() + "/machine"};
    PfTestUi ui;
};

// Both cost methods arrive at a list price of 20.00, so the enabled flags are what tell them
// apart: the list price is open for typing only when it isn't computed from the cost. Labour works
// the same way, with either the charge or the hours open.
TEST_F(PriceDetails, ShowsTheRowWithComputedListNetAndLabour)
{
    struct Case {
        const char* name;
        int costMethod, laborMethod;
        const char *list, *net, *labor;
        bool listEnabled, hoursEnabled, laborEnabled;
    } cases[] = {
        // list 20, cost 8 x 2.5 = 20 under cost plus; discount 10: net 18; hours 3 x rate 15 = 45 hourly.
        {"list price, flat", 0, 0, "20.00", "18.00", "7.00", true, false, true},
        {"cost plus, flat", 1, 0, "20.00", "18.00", "7.00", false, false, true},
        {"list price, hourly", 0, 1, "20.00", "18.00", "45.00", true, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        D d(nullptr);
        d.m_dListPrice = 20;
        d.m_dCost = 8;
        d.m_dDiscount = 10;
        // Shown as it is under flat labour; the hourly case shows 45.00 in its place.
        d.m_dLaborCharge = 7;
        d.m_dLaborHours = 3;
        d.SetMultiplier(2.5);
        d.SetLaborRate(15);
        d.SetCostMethod(k.costMethod);
        d.SetLaborMethod(k.laborMethod);
        // Comes after all the setters, because the first texts and enabled flags are worked out
        // here from the values set so far.
        d.OnInitDialog();
        EXPECT_EQ(d.Text(D::kIdcListPrice), k.list);
        EXPECT_EQ(d.Text(D::kIdcNet), k.net);
        EXPECT_EQ(d.Text(D::kIdcLabor), k.labor);
        EXPECT_EQ(d.Text(D::kIdcCost), "8.00");
        EXPECT_EQ(d.IsEnabled(D::kIdcListPrice), k.listEnabled);
        EXPECT_FALSE(d.IsEnabled(D::kIdcNet));
        EXPECT_EQ(d.IsEnabled(D::kIdcLaborHours), k.hoursEnabled);
        EXPECT_EQ(d.IsEnabled(D::kIdcLabor), k.laborEnabled);
    }
}

// The steps build on each other in one dialog, so their order matters: each expected value uses
// the edits made before it.
TEST_F(PriceDetails, TypingRecomputesWhatDependsOnIt)
{
    D d(nullptr);
    d.m_dListPrice = 100;
    d.SetMultiplier(3);
    d.SetCostMethod(1);
    d.SetLaborMethod(1);
    d.SetLaborRate(20);
    d.OnInitDialog();
    // 10 x multiplier 3 = 30 takes the place of the stored list price of 100; with no discount
    // yet, net equals list.
    d.OnChangeCost("10");
    EXPECT_EQ(d.Text(D::kIdcListPrice), "30.00");
    EXPECT_EQ(d.Text(D::kIdcNet), "30.00");
    // 30 less 50 percent is 15; the discount acts on the computed list price.
    d.OnChangeDiscount("50");
    EXPECT_EQ(d.Text(D::kIdcNet), "15.00");
    // 2.5 hours x rate 20 = 50.
    d.OnChangeLaborHours("2.5");
    EXPECT_EQ(d.Text(D::kIdcLabor), "50.00");
    // Half typed: the shown values stay.
    d.OnChangeCost("1e");
    EXPECT_EQ(d.Text(D::kIdcListPrice), "30.00");

    D listPrice(nullptr);
    listPrice.m_dListPrice = 40;
    listPrice.OnInitDialog();
    listPrice.OnChangeCost("99");
    EXPECT_EQ(listPrice.Text(D::kIdcListPrice), "40.00") << "a cost under the list-price method changes nothing shown";
}

TEST_F(PriceDetails, ACommaDecimalSymbolReadsAndShowsWithAComma)
{
    // Written through a temporary CRegistry into the fixture's store, before the dialog exists, so
    // that its first texts use the comma too. The thousands symbol moves to the point to keep the
    // two distinct.
    CRegistry().SetDecimalSymbol(",");
    CRegistry().SetThousandsSymbol(".");
    D d(nullptr);
    d.SetLaborMethod(1);
    d.SetLaborRate(2);
    d.SetCostMethod(1);
    d.SetMultiplier(2);
    d.OnInitDialog();
    // 12,5 x 2 = 25,00. Were the comma not taken as the decimal symbol, the amount would be
    // refused or come out as 125.
    d.OnChangeCost("12,5");
    EXPECT_EQ(d.Text(D::kIdcListPrice), "25,00");
    d.OnChangeLaborHours("1,25");
    EXPECT_EQ(d.Text(D::kIdcLabor), "2,50");
    // OK reads back the computed texts as well: "25,00" and "2,50" have to come through the same
    // symbol they were written with.
    ASSERT_EQ(d.OnOK(), D::IDOK);
    EXPECT_DOUBLE_EQ(d.m_dCost, 12.5);
    EXPECT_DOUBLE_EQ(d.m_dListPrice, 25.0);
    EXPECT_DOUBLE_EQ(d.m_dLaborCharge, 2.5);
}

TEST_F(PriceDetails, OkReadsTheEditsAndTheBoxes)
{
    D d(nullptr);
    // Flat labour and list price leave both amounts to the user, so OK has to take them from the
    // edits.
    d.SetLaborMethod(0);
    d.SetCostMethod(0);
    d.OnInitDialog();
    // The texts and checks are set directly, without the change handlers, so only what OnOK itself
    // reads can reach the values.
    d.m_texts[D::kIdcSku] = "R-1";
    d.m_texts[D::kIdcSize] = "5 gal";
    d.m_texts[D::kIdcListPrice] = "12.3456";
    d.m_texts[D::kIdcLabor] = "4";
    d.m_texts[D::kIdcSupplier] = "Nursery";
    d.m_checks[D::kIdcTaxable] = true;
    d.m_checks[D::kIdcDefaultSize] = true;
    d.OnEnglish();
    ASSERT_EQ(d.OnOK(), D::IDOK);
    EXPECT_EQ(d.m_strSKU, "R-1");
    EXPECT_EQ(d.m_strSizeType, "5 gal");
    EXPECT_DOUBLE_EQ(d.m_dListPrice, 12.3456) << "the dialog keeps what was typed; the grid's store rounds";
    EXPECT_DOUBLE_EQ(d.m_dLaborCharge, 4.0);
    EXPECT_EQ(d.m_strSupplier, "Nursery");
    EXPECT_EQ(d.m_iTaxable, 1);
    EXPECT_EQ(d.m_iDefaultSizeOrUnit, 1);
    EXPECT_TRUE(d.m_bEnglish);
    // The two unit boxes act as a pair: choosing one clears the other.
    d.OnMetric();
    EXPECT_FALSE(d.m_checks[D::kIdcEnglish]);
    EXPECT_TRUE(d.m_checks[D::kIdcMetric]);
}

TEST_F(PriceDetails, AnAmountThatIsNoNumberIsRefusedWithABox)
{
    // One has no digits, one is beyond the range of a double, one is a word that common number
    // parsers accept, and one has its thousands and decimal symbols the wrong way round for the
    // settings in force.
    for (const char* typed : {"abc", "1e400", "NaN", "1.234,5"}) {
        SCOPED_TRACE(typed);
        ui.boxes.clear();
        D d(nullptr);
        d.m_dCost = 3;
        d.OnInitDialog();
        d.m_texts[D::kIdcCost] = typed;
        // An empty result means the dialog stays open for the user to correct the amount.
        EXPECT_FALSE(d.OnOK().has_value());
        ASSERT_EQ(ui.boxes.size(), 1u);
        // The box quotes the refused text.
        EXPECT_NE(ui.boxes[0].text.find(typed), std::string::npos);
        EXPECT_DOUBLE_EQ(d.m_dCost, 3.0) << "the values keep what they had";
    }
}

TEST_F(PriceDetails, AnAmountClearedWhileTypingBecomesZero)
{
    CRegistry().SetDecimalSymbol(",");
    struct Case {
        const char* typed;
        const char* shown;
    };
    // Text with no digit in it, only a sign or the decimal symbol or both, is replaced by "0". As
    // soon as there is a digit the text stays exactly as typed, so "7," isn't rewritten under the
    // user's hands.
    const Case cases[] = {{"", "0"}, {"-", "0"}, {",", "0"}, {"-,", "0"}, {"-5", "-5"}, {"7,", "7,"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        ui.boxes.clear();
        D d(nullptr);
        d.SetCostMethod(1);
        d.SetMultiplier(2);
        d.SetLaborMethod(1);
        d.SetLaborRate(10);
        d.m_dCost = 3;
        d.m_dDiscount = 20;
        d.m_dLaborHours = 4;
        d.OnInitDialog();
        d.OnChangeCost(k.typed);
        d.OnChangeDiscount(k.typed);
        d.OnChangeLaborHours(k.typed);
        EXPECT_EQ(d.Text(D::kIdcCost), k.shown);
        EXPECT_EQ(d.Text(D::kIdcDiscount), k.shown);
        EXPECT_EQ(d.Text(D::kIdcLaborHours), k.shown);
        // "7," must pass here too: a trailing decimal symbol is still an amount.
        ASSERT_TRUE(d.OnOK().has_value()) << "OK takes the edits as they show";
        EXPECT_TRUE(ui.boxes.empty());
    }
    // A cleared cost is a cost of 0: list 0 under cost plus, hours 0, no labour.
    D d(nullptr);
    d.SetCostMethod(1);
    d.SetMultiplier(2);
    d.SetLaborMethod(1);
    d.SetLaborRate(10);
    d.m_dCost = 3;
    d.m_dLaborHours = 4;
    d.OnInitDialog();
    // Before this the list price was 3 x 2 = 6 and the labour 4 x 10 = 40, so the zeros below show
    // that clearing an edit recomputes what depends on it, unlike the half-typed "1e", which
    // leaves it alone.
    d.OnChangeCost("");
    d.OnChangeLaborHours("-");
    EXPECT_EQ(d.Text(D::kIdcListPrice), "0,00");
    EXPECT_EQ(d.Text(D::kIdcLabor), "0,00");
    ASSERT_TRUE(d.OnOK().has_value());
    EXPECT_DOUBLE_EQ(d.m_dCost, 0);
    EXPECT_DOUBLE_EQ(d.m_dListPrice, 0);
    EXPECT_DOUBLE_EQ(d.m_dLaborHours, 0);
    EXPECT_DOUBLE_EQ(d.m_dLaborCharge, 0);
}

// This fixture installs no views, so DoModal has nothing to show the dialog with and answers as if
// the user had cancelled.
TEST_F(PriceDetails, WithoutViewsTheDialogIsCancelled)
{
    D d(nullptr);
    EXPECT_EQ(d.DoModal(), D::IDCANCEL);
}

} // namespace
