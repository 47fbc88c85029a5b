/*
 * Adds rows to the object database with parameterised SQL and reads them back for comparison. Each
 * Add function returns the identity of its new row, and the ids chain: a subcategory or rate id
 * goes into an object, an object id into a price, a price id into Stored. These functions share
 * the fixture's connection, so SetUp must have opened it first. TypeIntoCell takes the other
 * route, changing a price through the editor's dataset and events, after which Stored can show
 * what reached the table.
 */
#include "util/pricing/tests/PriceGridFixture.h"

// The category and name are fixed, so two subcategories made here differ by the returned identity
// and their methods. An absent option is stored as NULL, which is distinct from a given 0.
int PriceGridTest::AddSubcategory(std::optional<int> costMethod, std::optional<double> multiplier,
                                  std::optional<int> laborType, std::optional<int> rateID)
{
    CSqlCommand cmd(object);
    cmd.SetStatement("insert into Subcategories (CategoryID, Subcategory, CostMethod, Multiplier, LaborType, RateID)"
                     " values (1, 'Priced', @CostMethod, @Multiplier, @LaborType, @RateID)");
    // The statement names all four parameters, so each one has to be bound on both branches, with
    // a value or with NULL.
    costMethod ? cmd.AddParameter("@CostMethod", *costMethod) : cmd.AddNullParameter("@CostMethod");
    multiplier ? cmd.AddParameter("@Multiplier", *multiplier) : cmd.AddNullParameter("@Multiplier");
    laborType ? cmd.AddParameter("@LaborType", *laborType) : cmd.AddNullParameter("@LaborType");
    rateID ? cmd.AddParameter("@RateID", *rateID) : cmd.AddNullParameter("@RateID");
    cmd.ExecuteNonQuery();
    return cmd.GetIdentity();
}

int PriceGridTest::AddRate(double rate)
{
    CSqlCommand cmd(object);
    cmd.SetStatement("insert into LaborRate (Description, Rate) values ('Crew', @Rate)");
    cmd.AddParameter("@Rate", rate);
    cmd.ExecuteNonQuery();
    return cmd.GetIdentity();
}

// The four method columns follow the same NULL rule as in AddSubcategory, but here they belong to
// the object itself.
int PriceGridTest::AddObject(const std::string& common, int subcategory, std::optional<int> costMethod,
                             std::optional<double> multiplier, std::optional<int> laborType,
                             std::optional<int> rateID, const std::string& botanical)
{
    CSqlCommand cmd(object);
    cmd.SetStatement("insert into Objects (SubcategoryID, CommonName, BotanicalName, SpanishName, CostMethod,"
                     " Multiplier, LaborType, RateID)"
                     " values (@SubcategoryID, @CommonName, @BotanicalName, '', @CostMethod, @Multiplier,"
                     " @LaborType, @RateID)");
    cmd.AddParameter("@SubcategoryID", subcategory);
    cmd.AddParameter("@CommonName", common);
    cmd.AddParameter("@BotanicalName", botanical);
    costMethod ? cmd.AddParameter("@CostMethod", *costMethod) : cmd.AddNullParameter("@CostMethod");
    multiplier ? cmd.AddParameter("@Multiplier", *multiplier) : cmd.AddNullParameter("@Multiplier");
    laborType ? cmd.AddParameter("@LaborType", *laborType) : cmd.AddNullParameter("@LaborType");
    rateID ? cmd.AddParameter("@RateID", *rateID) : cmd.AddNullParameter("@RateID");
    cmd.ExecuteNonQuery();
    return cmd.GetIdentity();
}

// NetPrice and the delivery, installation and guarantee charges go in as 0 whatever the row says.
// A list of 20 with discount 10 is therefore stored with net 0, not 18, and a test that later
// reads 18 knows the code under test worked it out.
int PriceGridTest::AddPrice(int objectID, const PriceRow& row)
{
    CSqlCommand cmd(object);
    cmd.SetStatement("insert into Prices (ObjectID, SKU, SizeOrUnit, DefaultSizeOrUnit, EnglishOrMetric, ListPrice,"
                     " NetPrice, Cost, DeliveryCharge, InstallationCharge, GuaranteeCharge, LaborCharge, Discount,"
                     " Taxable, Supplier, Availability, LaborHours)"
                     " values (@ObjectID, @SKU, @Size, @Default, @English, @List, 0, @Cost, 0, 0, 0, @Labor,"
                     " @Discount, @Taxable, 'Grower', @Available, @Hours)");
    cmd.AddParameter("@ObjectID", objectID);
    cmd.AddParameter("@SKU", row.sku);
    cmd.AddParameter("@Size", row.size);
    cmd.AddParameter("@Default", row.isDefault);
    cmd.AddParameter("@English", true);
    cmd.AddParameter("@List", row.list);
    cmd.AddParameter("@Cost", row.cost);
    cmd.AddParameter("@Labor", row.labor);
    cmd.AddParameter("@Discount", row.discount);
    cmd.AddParameter("@Taxable", false);
    cmd.AddParameter("@Available", true);
    cmd.AddParameter("@Hours", row.hours);
    cmd.ExecuteNonQuery();
    return cmd.GetIdentity();
}

StoredPrice PriceGridTest::Stored(int priceID)
{
    StoredPrice p;
    CSqlCommand cmd(object);
    cmd.SetStatement("select SKU, SizeOrUnit, Supplier, ListPrice, NetPrice, Cost, Discount, DeliveryCharge,"
                     " InstallationCharge, GuaranteeCharge, LaborCharge, LaborHours, DefaultSizeOrUnit, Taxable,"
                     " Availability, EnglishOrMetric from Prices where PriceID = @PriceID");
    cmd.AddParameter("@PriceID", priceID);
    CSqlDataReader r = cmd.ExecuteQuery();
    // For an unknown id the defaults are returned with found still false; check found before
    // trusting the zeros.
    if (!r.Read())
        return p;
    p.found = true;
    // Columns are read by position, so the numbers 0 to 15 must keep step with the select list
    // above.
    p.sku = r.GetString(0);
    p.size = r.GetString(1);
    p.supplier = r.GetString(2);
    p.list = r.GetDouble(3);
    p.net = r.GetDouble(4);
    p.cost = r.GetDouble(5);
    p.discount = r.GetDouble(6);
    p.delivery = r.GetDouble(7);
    p.install = r.GetDouble(8);
    p.guarantee = r.GetDouble(9);
    p.labor = r.GetDouble(10);
    p.hours = r.GetDouble(11);
    p.isDefault = r.GetBoolean(12);
    p.taxable = r.GetBoolean(13);
    p.available = r.GetBoolean(14);
    p.english = r.GetBoolean(15);
    return p;
}

// An object without prices gives 0, since a count query still returns one row; -1 means that no
// row could be read.
int PriceGridTest::PriceCount(int objectID)
{
    CSqlCommand cmd(object);
    cmd.SetStatement("select count(PriceID) from Prices where ObjectID = @ObjectID");
    cmd.AddParameter("@ObjectID", objectID);
    CSqlDataReader r = cmd.ExecuteQuery();
    return r.Read() ? r.GetInt32(0) : -1;
}

void PriceGridTest::TypeIntoCell(CPriceGridEditor& editor, int row, int column, const HvVariant& value)
{
    CHvDataset& set = editor.Dataset();
    // Edit and FieldByNo work on the current record, so the move to the row comes first.
    set.RecNo(row);
    // A record already being edited is left as it is, and the edit action is not announced a
    // second time.
    if (!set.IsEditing()) {
        set.Edit();
        editor.OnAfterDatasetAction(CPriceGridEditor::kActionEdit);
    }
    set.FieldByNo(column, value);
    editor.OnCellEdited(row);
    // The cell-edited event may already have posted or ended the edit, so Post is called only if
    // the edit is still open. The post action is announced in both cases.
    if (set.IsEditing())
        set.Post();
    editor.OnAfterDatasetAction(CPriceGridEditor::kActionPost);
}

// The type tag and the member that holds the value must agree: R8 goes with r8 here, as Bstr goes
// with bstr in Text.
HvVariant PriceGridTest::Number(double v)
{
    HvVariant x;
    x.type = HvVariant::Type::R8;
    x.r8 = v;
    return x;
}

HvVariant PriceGridTest::Text(const std::string& v)
{
    HvVariant x;
    x.type = HvVariant::Type::Bstr;
    x.bstr = v;
    return x;
}
