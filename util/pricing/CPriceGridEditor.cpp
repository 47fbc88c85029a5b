/*
 * Loads the Prices rows of one object into m_aRecords, shows them through an unbound dataset and
 * writes changes back. A selection runs from OnStateChanged through SetObject to ReloadGrid.
 * Edits, typed in a cell or made in the details dialog, reach OnUnboundSetRecord by the dataset's
 * post, and price changes go on to StoreNetPrice in the same transaction. The save and delete
 * callbacks return nothing, so m_bStoreFailed carries their failure to the code that posted. After
 * most failures ReloadObject rebuilds the records from the database, which ends every reference
 * into m_aRecords.
 */
#include "util/pricing/CPriceGridEditor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "platform/PfMessage.h"
#include "resources/halvernutil/HalvernUtilStringIds.h"
#include "util/db/HvDbLookups.h"
#include "util/pricing/CDlgPriceItemDetails.h"
#include "util/pricing/PriceEditorViews.h"
#include "util/shared/CHvUtilString.h"

namespace {

// One line of the column table below. The mask is looked at only for number columns, where it
// picks one of the two display formats prepared in OnInitDialog.
struct ColumnRow {
    unsigned caption;
    int width;
    bool number;
    enum Mask { None, Currency, Plain } mask;
};

// The grid's columns in order: caption, initial width, kind and mask.
const std::array<ColumnRow, CPriceGridEditor::kColumnCount> kColumnRows = {{
    {kHvUtilIdsColumnRow, 20, false, ColumnRow::None},
    {kHvUtilIdsColumnSku, 65, false, ColumnRow::None},
    {kHvUtilIdsColumnSize, 60, false, ColumnRow::None},
    {kHvUtilIdsColumnList, 52, true, ColumnRow::Currency},
    {kHvUtilIdsColumnDiscount, 66, true, ColumnRow::Plain},
    {kHvUtilIdsColumnNetPrice, 60, true, ColumnRow::Currency},
    {kHvUtilIdsColumnCost, 60, true, ColumnRow::Currency},
    {kHvUtilIdsColumnDelivery, 64, true, ColumnRow::Currency},
    {kHvUtilIdsColumnInstall, 64, true, ColumnRow::Currency},
    {kHvUtilIdsColumnGuarantee, 64, true, ColumnRow::Currency},
    {kHvUtilIdsColumnLaborFlat, 64, true, ColumnRow::Currency},
    {kHvUtilIdsColumnLaborHours, 64, true, ColumnRow::Plain},
    {kHvUtilIdsColumnSupplier, 80, false, ColumnRow::None},
}};

// Widths of columns 1 to 12 in widths of "m".
constexpr std::array<int, 12> kColumnEms = {7, 6, 6, 7, 6, 6, 6, 6, 6, 6, 6, 15};

// Folds case byte by byte for the ordering of the size combo. The cast to unsigned char is needed
// because std::tolower is undefined for negative values other than EOF, which a plain char may
// hold.
std::string lowered(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A grid value as the store compares it: a number at two decimals (none
// when empty or not finite), a text as it is.
std::optional<double> gridNumber(const HvVariantArray& values, int column, const HvPriceSymbols& symbols)
{
    // A row shorter than the column asks for counts as having no value there, and the store then
    // leaves that column alone.
    if (column >= static_cast<int>(values.size()))
        return std::nullopt;
    const HvVariant& v = values[static_cast<size_t>(column)];
    switch (v.type) {
    case HvVariant::Type::R8: return HvPriceRound(v.r8);
    // A whole number has no decimals to round.
    case HvVariant::Type::I4: return static_cast<double>(v.i4);
    case HvVariant::Type::Bstr: {
        // Typed text is read with the user's decimal and thousands symbols. Text that does not
        // parse gives no value, so the store treats the cell as unchanged and not as zero.
        const std::optional<double> typed = HvParsePriceText(v.bstr, symbols);
        return typed ? HvPriceRound(*typed) : std::nullopt;
    }
    default: return std::nullopt;
    }
}

// An Empty value gives nothing and leaves the column as it is, while an empty string is a text
// like any other: clearing a supplier cell stores an empty supplier. A floating-point value gives
// nothing either.
std::optional<std::string> gridText(const HvVariantArray& values, int column)
{
    if (column >= static_cast<int>(values.size()))
        return std::nullopt;
    const HvVariant& v = values[static_cast<size_t>(column)];
    if (v.type == HvVariant::Type::Empty)
        return std::nullopt;
    if (v.type == HvVariant::Type::Bstr)
        return v.bstr;
    if (v.type == HvVariant::Type::I4)
        return std::to_string(v.i4);
    return std::nullopt;
}

HvVariant number(double value)
{
    HvVariant v;
    v.type = HvVariant::Type::R8;
    v.r8 = value;
    return v;
}

HvVariant text(const std::string& value)
{
    HvVariant v;
    v.type = HvVariant::Type::Bstr;
    v.bstr = value;
    return v;
}

HvVariant integer(int value)
{
    HvVariant v;
    v.type = HvVariant::Type::I4;
    v.i4 = value;
    return v;
}

// A change of one Prices column waiting for the row's update.
struct Change {
    // Goes into the SQL text as it stands, and after "@" as the parameter's name, so it must be a
    // fixed column name from this code and not something typed.
    std::string column;
    bool isText = false;
    std::string textValue;
    double numberValue = 0;
};

} // namespace

CPriceGridEditor::CPriceGridEditor(PfWindow* parent, eKind kind) : m_parent(parent), m_kind(kind)
{
    m_symbols = HvPriceSymbols::From(m_Settings.GetDecimalSymbol(), m_Settings.GetThousandsSymbol());
    // Brings a stored font size from outside the allowed range back to the nearest limit.
    m_iGridFontSize = std::clamp(m_Settings.GetGridFontSize(), kMinFontSize, kMaxFontSize);
    try {
        m_ObjectConnection.SetDatabaseConnection(m_Settings.GetObjectServer(), m_Settings.GetConnectionType());
        m_ObjectConnection.Open();
    } catch (const std::exception& e) {
        // The editor is still built without a connection; SetObject asks IsOpen before it looks up
        // the labor rate.
        ShowError(e);
    }
    CHvDataset& set = Dataset();
    // The callbacks hold a bare this, so they must not be called after the editor has gone; the
    // destructor takes them out of an attached dataset.
    set.OnGetRowData = [this](int n) { return OnUnboundGetRecord(n); };
    set.OnSaveRow = [this](int n, const HvVariantArray& values) { OnUnboundSetRecord(n, values); };
    set.OnDeleteRow = [this](int n) { OnUnboundDeleteRecord(n); };
}

CPriceGridEditor::~CPriceGridEditor()
{
    // An attached dataset belongs to someone else and may live longer than the editor, so its
    // callbacks are cleared here, before the connection closes.
    AttachDataset(nullptr);
    m_ObjectConnection.Close();
}

std::string CPriceGridEditor::Caption() const
{
    return HvUtilString(m_kind == eKind::ByProject ? kHvUtilIdsObjectPricesByProject : kHvUtilIdsObjectPrices);
}

int CPriceGridEditor::DoModal()
{
    IPriceEditorViews* views = GetPriceEditorViews();
    // With no views registered the caller gets the same answer as for a cancelled dialog.
    return views ? views->RunPriceEditor(*this) : IDCANCEL;
}

void CPriceGridEditor::AttachDataset(CHvDataset* dataset)
{
    // The old dataset is released before the new one is bound. In this order, attaching the same
    // dataset twice still ends with its callbacks set.
    if (m_pDataset) {
        m_pDataset->OnGetRowData = nullptr;
        m_pDataset->OnSaveRow = nullptr;
        m_pDataset->OnDeleteRow = nullptr;
    }
    m_pDataset = dataset;
    CHvDataset& set = Dataset();
    set.OnGetRowData = [this](int n) { return OnUnboundGetRecord(n); };
    set.OnSaveRow = [this](int n, const HvVariantArray& values) { OnUnboundSetRecord(n, values); };
    set.OnDeleteRow = [this](int n) { OnUnboundDeleteRecord(n); };
}

void CPriceGridEditor::ShowError(const std::exception& error) const
{
    DisplaySQLError(Owner(), error);
}

void CPriceGridEditor::OnInitDialog()
{
    // Both masks must exist before the loop, which copies one of them into every number column.
    m_currencyMask = HvPriceCurrencyMask(m_Settings.GetCurrencySymbol(), m_Settings.GetCurrencyIndicator());
    m_plainMask = HvPricePlainMask();
    // Emptied first, so a second initialisation does not append the columns again.
    m_columns.clear();
    for (int i = 0; i < kColumnCount; ++i) {
        const ColumnRow& row = kColumnRows[static_cast<size_t>(i)];
        CHvGridColumn c;
        c.Caption = HvUtilString(row.caption);
        c.Width = row.width;
        c.Alignment = CHvGridColumn::kLeft;
        if (row.number) {
            c.kind = CHvGridColumn::Kind::Number;
            c.DecimalPlaces = 2;
            c.Alignment = CHvGridColumn::kRight;
            c.HeaderAlignment = CHvGridColumn::kRight;
            c.DisplayFormat = row.mask == ColumnRow::Currency ? m_currencyMask : m_plainMask;
        }
        // The hidden row number carries the grid's sort setting. OnToolbarDelete closes the gap in
        // these numbers after a deletion, so the order on screen rests on them.
        if (i == kColRow) {
            c.Visible = false;
            c.ObjectName = "Row";
            c.FieldName = "Row";
            c.Sorted = 2;
            c.ReadOnly = true;
        }
        // The net price follows from list price and discount, so it has no cell editor; the code
        // itself still writes the cell through the dataset.
        if (i == kColNet)
            c.DisableEditor = true;
        m_columns.push_back(std::move(c));
    }
    CHvDataset& set = Dataset();
    // The dataset stays closed until ReloadGrid has a record count to give it.
    set.Close();
}

void CPriceGridEditor::OnStateChanged(int item, bool selected)
{
    // A deselection is ignored, so the prices of the last object stay in the grid until another
    // one is selected.
    if (item < 0 || item >= static_cast<int>(m_objects.size()) || !selected)
        return;
    // Marks the chosen row and unmarks the rest, which keeps at most one row selected;
    // GetSelectedObject returns the first marked one it meets.
    for (size_t i = 0; i < m_objects.size(); ++i)
        m_objects[i].selected = static_cast<int>(i) == item;
    SetObject(m_objects[static_cast<size_t>(item)].objectID);
}

int CPriceGridEditor::GetSelectedObject() const
{
    for (const ObjectRow& row : m_objects)
        if (row.selected)
            return row.objectID;
    // -1 stands for "no object" throughout the editor.
    return -1;
}

void CPriceGridEditor::ClearRecords()
{
    m_aRecords.clear();
}

void CPriceGridEditor::ReloadGrid()
{
    CHvDataset& set = Dataset();
    // The new count is set while the dataset is closed and its controls are disabled, so the grid
    // does not ask for rows by the old count after m_aRecords has changed.
    set.Close();
    set.DisableControls();
    m_iRecordCount = static_cast<int>(m_aRecords.size());
    set.UserRecordCount(m_iRecordCount);
    set.EnableControls();
    set.Open();
}

void CPriceGridEditor::ReloadObject()
{
    const int objectID = m_iCurrentObject;
    // The edit that failed must not be posted once more, which SetObject would do while this flag
    // is set.
    m_bEditing = false;
    // A value that differs from real IDs and from -1, so SetObject does not take the object for
    // the current one and return early.
    m_iCurrentObject = -2;
    SetObject(objectID);
}

// Replaces the records, the size combo and the labor texts by those of the given object; -1 leaves
// them empty. The object that is already current is not read again, so a forced refresh has to go
// through ReloadObject.
void CPriceGridEditor::SetObject(int objectID)
{
    if (objectID == m_iCurrentObject)
        return;
    m_bListLocked = false;
    // A pending edit belongs to the old records. It has to be posted before they are cleared,
    // because the save callback finds its record by index in m_aRecords.
    if (m_bEditing) {
        Dataset().Post();
        m_bEditing = false;
    }
    int laborType = 0;
    double rate = 0;
    if (m_ObjectConnection.IsOpen() && objectID != -1)
        GetRateAndType(m_ObjectConnection, objectID, laborType, rate);
    // Types 0 and -1 both count as flat labor and are carried on as 0, so the records built below
    // hold a nonzero type only for labor by the hour.
    if (laborType != 0 && laborType != -1) {
        m_strMethodText = HvUtilString(kHvUtilIdsLaborHourly);
        m_strRateText = HvPriceText(rate, m_symbols);
    } else {
        laborType = 0;
        m_strMethodText = HvUtilString(kHvUtilIdsLaborFlat);
        m_strRateText = HvUtilString(kHvUtilIdsNotApplicable);
    }
    ClearRecords();
    m_comboSizes.clear();
    m_iComboSelection = -1;
    m_iCurrentObject = objectID;
    std::string defaultSize;
    bool haveDefault = false;
    if (objectID != -1) {
        try {
            CSqlCommand cmd(m_ObjectConnection);
            cmd.SetStatement("select PriceID, SKU, SizeOrUnit, DefaultSizeOrUnit, EnglishOrMetric, ListPrice, NetPrice,"
                             " Cost, DeliveryCharge, InstallationCharge, GuaranteeCharge, LaborCharge, Taxable,"
                             " Supplier, Discount, P.ChangedFlag, Availability, LaborHours,"
                             " O.CostMethod as ObjectCostMethod, O.Multiplier as ObjectMultiplier,"
                             " S.CostMethod as SubcategoryCostMethod, S.Multiplier as SubcategoryMultiplier"
                             "  from (Prices as P"
                             "  inner join Objects as O on O.ObjectID = P.ObjectID)"
                             "  inner join Subcategories as S on S.SubcategoryID = O.SubcategoryID"
                             " where P.ObjectID = @ObjectID"
                             " order by SKU");
            cmd.AddParameter("@ObjectID", objectID);
            CSqlDataReader r = cmd.ExecuteQuery();
            // The ordinals are looked up once by name, so the loop does not depend on the order of
            // the selected columns.
            const int cPriceID = r.GetOrdinal("PriceID"), cSku = r.GetOrdinal("SKU"),
                      cSize = r.GetOrdinal("SizeOrUnit"), cDefault = r.GetOrdinal("DefaultSizeOrUnit"),
                      cEnglish = r.GetOrdinal("EnglishOrMetric"), cList = r.GetOrdinal("ListPrice"),
                      cCost = r.GetOrdinal("Cost"), cDelivery = r.GetOrdinal("DeliveryCharge"),
                      cInstall = r.GetOrdinal("InstallationCharge"), cGuarantee = r.GetOrdinal("GuaranteeCharge"),
                      cLabor = r.GetOrdinal("LaborCharge"), cTaxable = r.GetOrdinal("Taxable"),
                      cSupplier = r.GetOrdinal("Supplier"), cDiscount = r.GetOrdinal("Discount"),
                      cChanged = r.GetOrdinal("ChangedFlag"), cAvailability = r.GetOrdinal("Availability"),
                      cHours = r.GetOrdinal("LaborHours"), cObjectMethod = r.GetOrdinal("ObjectCostMethod"),
                      cObjectMultiplier = r.GetOrdinal("ObjectMultiplier"),
                      cSubMethod = r.GetOrdinal("SubcategoryCostMethod"),
                      cSubMultiplier = r.GetOrdinal("SubcategoryMultiplier");
            std::string scratch;
            for (int i = 0; r.Read(); ++i) {
                // The object's cost method decides for the multiplier too: if it is null, both
                // values come from the subcategory, and an object's multiplier without a method of
                // its own is not used.
                const bool own = !r.IsDBNull(cObjectMethod);
                const int method = own ? r.GetInt32(cObjectMethod) : r.GetInt32(cSubMethod);
                const double multiplier = own ? r.GetDouble(cObjectMultiplier) : r.GetDouble(cSubMultiplier);
                const bool costPlus = method != 0;
                // The rows all belong to one object and so share one method, which lets the last
                // row decide for the whole column. An object without prices keeps the list price
                // unlocked.
                m_bListLocked = costPlus;
                const double cost = r.GetDouble(cCost);
                // For a cost-plus object the stored list price is passed over: a cost of 40 and a
                // multiplier of 1.5 give 60. If HvPriceTimes has no result, the plain product is
                // shown.
                const double list =
                    costPlus ? HvPriceTimes(cost, multiplier).value_or(cost * multiplier) : r.GetDouble(cList);
                const double discount = r.GetDouble(cDiscount);
                auto record = std::make_unique<CPriceDetailRecord>(objectID);
                // Row numbers start at 0 and follow the SKU order of the query.
                record->SetRowNumber(i);
                record->SetPriceID(r.GetInt32(cPriceID));
                r.GetString(cSku, scratch);
                record->SetSKU(scratch);
                r.GetString(cSize, scratch);
                record->SetSizeType(scratch);
                record->SetDefaultSizeOrUnit(r.GetBoolean(cDefault) ? 1 : 0);
                record->SetEnglishOrMetric(r.GetBoolean(cEnglish) ? 1 : 0);
                record->SetListPrice(list);
                record->SetCost(cost);
                record->SetDeliveryCharge(r.GetDouble(cDelivery));
                record->SetInstallCharge(r.GetDouble(cInstall));
                record->SetGuaranteeCharge(r.GetDouble(cGuarantee));
                record->SetLaborCharge(r.GetDouble(cLabor));
                record->SetLaborHours(r.GetDouble(cHours));
                record->SetTaxable(r.GetBoolean(cTaxable) ? 1 : 0);
                r.GetString(cSupplier, scratch);
                record->SetSupplier(scratch);
                record->SetDiscount(discount);
                record->SetChangedFlag(r.GetBoolean(cChanged) ? 1 : 0);
                record->SetAvailability(r.GetBoolean(cAvailability) ? 1 : 0);
                // The discount is a percentage. A list price of 80 with a discount of 25 gives a
                // net price of 60, whatever NetPrice the row has stored.
                record->SetNet(HvNetPrice(list, discount).value_or(list - list * discount / 100));
                record->SetLaborRate(rate);
                record->SetLaborMethod(laborType);
                // Rows priced by list carry a neutral multiplier of 1, not the one that was read.
                record->SetMultiplier(costPlus ? multiplier : 1.0);
                record->SetCostMethod(costPlus ? 1 : 0);
                // With hourly labor the charge read above is replaced by rate times hours, so a
                // rate of 30 and 1.5 hours show 45. This changes the record and not the database.
                if (laborType == 1)
                    record->SetLaborCharge(
                        HvPriceTimes(rate, record->GetLaborHours()).value_or(record->GetLaborHours() * rate));
                m_comboSizes.push_back(record->GetSizeType());
                // If several rows carry the default flag, the first in SKU order is the one the
                // combo selects.
                if (record->GetDefaultSizeOrUnit() && !haveDefault) {
                    defaultSize = record->GetSizeType();
                    haveDefault = true;
                }
                m_aRecords.push_back(std::move(record));
            }
        } catch (const std::exception& e) {
            // Records read before the error stay and are shown; the steps below still run, so
            // combo and grid match them.
            ShowError(e);
        }
    }
    // The columns do not exist before OnInitDialog. The lock is written in both directions,
    // because the object shown before may have had the other cost method.
    if (m_columns.size() > kColList) {
        m_columns[kColList].DisableEditor = m_bListLocked;
        m_columns[kColList].ReadOnly = m_bListLocked;
    }
    // AddComboSize finds its place by binary search, so the list must be sorted by this same
    // comparison.
    std::stable_sort(m_comboSizes.begin(), m_comboSizes.end(),
                     [](const std::string& a, const std::string& b) { return lowered(a) < lowered(b); });
    // The selection is an index, so it can be set only after the sort.
    if (haveDefault)
        SelectComboSize(defaultSize);
    ReloadGrid();
}

// The comparison is exact, case included. Of several equal sizes the first is selected, and -1
// remains if none matches.
void CPriceGridEditor::SelectComboSize(const std::string& size)
{
    m_iComboSelection = -1;
    for (size_t i = 0; i < m_comboSizes.size(); ++i)
        if (m_comboSizes[i] == size) {
            m_iComboSelection = static_cast<int>(i);
            return;
        }
}

void CPriceGridEditor::AddComboSize(const std::string& size)
{
    const std::string key = lowered(size);
    // The upper bound puts a new size behind the ones equal to it; OnToolbarAdd relies on this
    // when it looks for the new entry from the end.
    auto at = std::upper_bound(m_comboSizes.begin(), m_comboSizes.end(), key,
                               [](const std::string& k, const std::string& s) { return k < lowered(s); });
    // Taken before the insertion, which can invalidate the iterator.
    const int index = static_cast<int>(at - m_comboSizes.begin());
    m_comboSizes.insert(at, size);
    // Keeps the same text selected: with entry 1 of two selected, a size inserted at 1 moves the
    // selection to 2. Without a selection, -1 is below any index and stays.
    if (m_iComboSelection >= index)
        ++m_iComboSelection;
}

// The ems add up to 83, so with an "m" of 8 pixels the columns need 664. A grid 700 wide holds
// them and the column widths are left alone; one 600 wide does not, and the computed widths are
// set.
void CPriceGridEditor::CalculateColumnWidths(int m, int gridClientWidth)
{
    m_iColumnWidthSum = 0;
    for (size_t i = 0; i < kColumnEms.size(); ++i) {
        m_aiColumnWidths[i] = kColumnEms[i] * m;
        m_iColumnWidthSum += m_aiColumnWidths[i];
    }
    m_bFitColumns = m_iColumnWidthSum <= gridClientWidth;
    // Column 0 is the hidden row number, hence the offset of one between the two arrays.
    if (!m_bFitColumns)
        for (size_t i = 0; i < kColumnEms.size() && i + 1 < m_columns.size(); ++i)
            m_columns[i + 1].Width = m_aiColumnWidths[i];
}

const HvVariantArray* CPriceGridEditor::OnUnboundGetRecord(int record) const
{
    // The argument is an index into m_aRecords, not a row number; null tells the dataset there is
    // no such record.
    if (record < 0 || record >= static_cast<int>(m_aRecords.size()))
        return nullptr;
    return m_aRecords[static_cast<size_t>(record)]->get_Data();
}

// Compares the posted row with its record and takes over what differs, first into the record and
// then as one update of Prices. The record is therefore ahead of the database until the commit,
// and each failure path has to reload the object.
void CPriceGridEditor::OnUnboundSetRecord(int n, const HvVariantArray& values)
{
    if (n < 0 || n >= static_cast<int>(m_aRecords.size()))
        return;
    CPriceDetailRecord& rec = *m_aRecords[static_cast<size_t>(n)];
    // Under this method the list price is cost times multiplier and is not itself an input.
    const bool costPlus = rec.GetCostMethod() == 1;
    std::vector<Change> changes;
    bool refused = false;
    auto addText = [&](const char* column, const std::string& value) {
        Change c;
        c.column = column;
        c.isText = true;
        c.textValue = value;
        changes.push_back(std::move(c));
    };
    auto addNumber = [&](const char* column, double value) {
        // One amount that cannot be rounded refuses the whole row, since the flag is checked
        // before any SQL runs.
        const std::optional<double> rounded = HvPriceRound(value);
        if (!rounded) {
            refused = true;
            return;
        }
        Change c;
        c.column = column;
        c.numberValue = *rounded;
        changes.push_back(std::move(c));
    };
    // The row number follows the grid (renumbering after a delete); it is
    // not a column of Prices.
    if (!values.empty() && values[0].type == HvVariant::Type::I4 && values[0].i4 != rec.GetRowNumber())
        rec.SetRowNumber(values[0].i4);
    bool sizeChanged = false, newNet = false;
    if (const auto v = gridText(values, kColSku); v && *v != rec.GetSKU()) {
        rec.SetSKU(*v);
        addText("SKU", *v);
    }
    if (const auto v = gridText(values, kColSize); v && *v != rec.GetSizeType()) {
        rec.SetSizeType(*v);
        addText("SizeOrUnit", *v);
        sizeChanged = true;
    }
    if (const auto v = gridText(values, kColSupplier); v && *v != rec.GetSupplier()) {
        rec.SetSupplier(*v);
        addText("Supplier", *v);
    }
    if (const auto v = gridNumber(values, kColList, m_symbols); v && *v != rec.GetListPrice()) {
        // A typed list price for a cost-plus row is not taken over. It still asks for a new net
        // price below, and that step puts the computed list price back into the record.
        if (!costPlus) {
            rec.SetListPrice(*v);
            addNumber("ListPrice", *v);
        }
        newNet = true;
    }
    if (const auto v = gridNumber(values, kColCost, m_symbols); v && *v != rec.GetCost()) {
        rec.SetCost(*v);
        addNumber("Cost", *v);
        // The cost bears on the net price only where the list price is made from it.
        if (costPlus)
            newNet = true;
    }
    if (const auto v = gridNumber(values, kColDiscount, m_symbols); v && *v != rec.GetDiscount()) {
        rec.SetDiscount(*v);
        addNumber("Discount", *v);
        newNet = true;
    }
    if (newNet) {
        // What the grid shows until the store has worked the net price out
        // from the row as stored.
        const std::optional<double> list =
            costPlus ? HvPriceTimes(rec.GetCost(), rec.GetMultiplier()) : std::optional<double>(rec.GetListPrice());
        // Without a list price there is no net price, and the row is refused. For example, cost
        // 50, multiplier 2 and discount 10 give a list price of 100 and a net price of 90.
        const std::optional<double> net = list ? HvNetPrice(*list, rec.GetDiscount()) : std::nullopt;
        if (!net)
            refused = true;
        else {
            if (costPlus)
                rec.SetListPrice(*list);
            rec.SetNet(*net);
        }
    }
    if (const auto v = gridNumber(values, kColDelivery, m_symbols); v && *v != rec.GetDeliveryCharge()) {
        rec.SetDeliveryCharge(*v);
        addNumber("DeliveryCharge", *v);
    }
    if (const auto v = gridNumber(values, kColInstall, m_symbols); v && *v != rec.GetInstallCharge()) {
        rec.SetInstallCharge(*v);
        addNumber("InstallationCharge", *v);
    }
    if (const auto v = gridNumber(values, kColGuarantee, m_symbols); v && *v != rec.GetGuaranteeCharge()) {
        rec.SetGuaranteeCharge(*v);
        addNumber("GuaranteeCharge", *v);
    }
    // For hourly labor the hours are the input and the flat charge in the posted row is not looked
    // at: 2 hours at a rate of 30 store LaborHours 2 and LaborCharge 60. Otherwise the charge
    // itself is the input and the hours are left alone.
    if (rec.GetLaborMethod() != 0) {
        if (const auto v = gridNumber(values, kColLaborHours, m_symbols); v && *v != rec.GetLaborHours()) {
            rec.SetLaborHours(*v);
            addNumber("LaborHours", *v);
            rec.SetLaborCharge(HvPriceTimes(rec.GetLaborRate(), *v).value_or(*v * rec.GetLaborRate()));
            addNumber("LaborCharge", rec.GetLaborCharge());
        }
    } else if (const auto v = gridNumber(values, kColLaborFlat, m_symbols); v && *v != rec.GetLaborCharge()) {
        rec.SetLaborCharge(*v);
        addNumber("LaborCharge", *v);
    }
    // Nothing has reached the database yet, but the record may already hold some of the new
    // values, so it is read again.
    if (refused) {
        ShowMessage(kHvUtilIdsPriceNotStored, PfMessageKind::Error);
        m_bStoreFailed = true;
        ReloadObject();
        return;
    }
    // A net price can be due without any changed column, as after a typed list price on a
    // cost-plus row.
    if (!changes.empty() || newNet) {
        try {
            CSqlTransaction transaction(m_ObjectConnection);
            CSqlCommand cmd(m_ObjectConnection);
            bool touched = true;
            if (!changes.empty()) {
                std::string sql = "update Prices set ";
                // Builds, for a changed SKU and cost, "update Prices set SKU = @SKU, Cost = @Cost
                // where PriceID = @PriceID". Columns that did not change are left out, so another
                // user's values in them are not overwritten.
                for (size_t i = 0; i < changes.size(); ++i)
                    sql += (i ? ", " : "") + changes[i].column + " = @" + changes[i].column;
                cmd.SetStatement(sql + " where PriceID = @PriceID");
                for (const Change& c : changes) {
                    if (c.isText)
                        cmd.AddParameter("@" + c.column, c.textValue);
                    else
                        cmd.AddParameter("@" + c.column, c.numberValue);
                }
                cmd.AddParameter("@PriceID", rec.GetPriceID());
                // No row updated means that the price row no longer exists.
                touched = cmd.ExecuteNonQuery() > 0;
            }
            // The net price from the row as it is stored now, other users'
            // changes included, in the transaction that holds the row.
            if (touched && newNet)
                touched = StoreNetPrice(cmd, rec);
            if (!touched) {
                transaction.Rollback();
                ShowRowGone();
                // Set before the reload, because this is how WriteField and OnCellEdited learn
                // that their post has failed.
                m_bStoreFailed = true;
                // Destroys the record that rec refers to, so the function must return without
                // touching it again.
                ReloadObject();
                return;
            }
            transaction.Commit();
        } catch (const std::exception& e) {
            // The transaction object has already left its scope here, without a Commit.
            ShowError(e);
            m_bStoreFailed = true;
            ReloadObject();
            return;
        }
    }
    // Runs after the commit, because the combo is read back from the stored rows.
    if (sizeChanged)
        LoadSizeCombo(rec.GetObjectID());
}

// Works out the net price inside the caller's transaction and does not commit. False means the row
// is gone, an exception that no net price can be formed; after either, the caller must not commit
// the column changes made before.
bool CPriceGridEditor::StoreNetPrice(CSqlCommand& cmd, CPriceDetailRecord& rec)
{
    // The row is held by the transaction before it is read: another user's
    // store of it waits until this one has ended, on a server as on SQLite.
    cmd.SetStatement("update Prices set NetPrice = NetPrice where PriceID = @PriceID");
    cmd.AddParameter("@PriceID", rec.GetPriceID());
    if (cmd.ExecuteNonQuery() == 0)
        return false;
    cmd.SetStatement("select P.ListPrice, P.Cost, P.Discount, O.CostMethod, O.Multiplier, S.CostMethod, S.Multiplier"
                     "  from (Prices as P"
                     "  inner join Objects as O on O.ObjectID = P.ObjectID)"
                     "  inner join Subcategories as S on S.SubcategoryID = O.SubcategoryID"
                     " where PriceID = @PriceID");
    cmd.AddParameter("@PriceID", rec.GetPriceID());
    CSqlDataReader r = cmd.ExecuteQuery();
    if (!r.Read())
        return false;
    // Missing amounts count as 0, a missing method as pricing by list and a missing multiplier as
    // 1, so a sparsely filled row still gets a net price.
    const double storedList = r.IsDBNull(0) ? 0 : r.GetDouble(0);
    const double cost = r.IsDBNull(1) ? 0 : r.GetDouble(1);
    const double discount = r.IsDBNull(2) ? 0 : r.GetDouble(2);
    // The same choice as in SetObject: the object's own method brings its own multiplier,
    // otherwise both come from the subcategory.
    const bool own = !r.IsDBNull(3);
    const int method = own ? r.GetInt32(3) : (r.IsDBNull(5) ? 0 : r.GetInt32(5));
    const double multiplier = own ? (r.IsDBNull(4) ? 1 : r.GetDouble(4)) : (r.IsDBNull(6) ? 1 : r.GetDouble(6));
    // The command is used again for the update below, so its reader is closed first.
    r.Close();
    const std::optional<double> list =
        method != 0 ? HvPriceTimes(cost, multiplier) : std::optional<double>(storedList);
    const std::optional<double> net = list ? HvNetPrice(*list, discount) : std::nullopt;
    // Ends in the catch block of OnUnboundSetRecord, which shows the text and reloads the rows.
    if (!net)
        throw CSqlException(HvUtilString(kHvUtilIdsPriceNotStored), CSqlException::kLayerError);
    // The net price alone is written. A computed list price goes into the record but not into
    // Prices, as SetObject derives it on each load.
    cmd.SetStatement("update Prices set NetPrice = @NetPrice where PriceID = @PriceID");
    cmd.AddParameter("@NetPrice", *net);
    cmd.AddParameter("@PriceID", rec.GetPriceID());
    if (cmd.ExecuteNonQuery() == 0)
        return false;
    // The row shows what it holds now.
    rec.SetListPrice(*list);
    rec.SetCost(cost);
    rec.SetDiscount(discount);
    rec.SetNet(*net);
    return true;
}

void CPriceGridEditor::ShowMessage(unsigned id, PfMessageKind kind) const
{
    PfMessageRequest r;
    r.text = HvUtilString(id);
    r.caption = Caption();
    r.kind = kind;
    r.parent = Owner();
    PfMessageBox(r);
}

void CPriceGridEditor::ShowRowGone() const
{
    ShowMessage(kHvUtilIdsPriceRowGone, PfMessageKind::Warning);
}

// Deletes the row in the database and then its record. If the deleted row was the default size and
// others remain, another row becomes the default in the same transaction.
void CPriceGridEditor::OnUnboundDeleteRecord(int n)
{
    if (n < 0 || n >= static_cast<int>(m_aRecords.size()))
        return;
    const CPriceDetailRecord& rec = *m_aRecords[static_cast<size_t>(n)];
    const bool wasDefault = rec.GetDefaultSizeOrUnit() != 0;
    // Copied out because the combo is reloaded after the record has been erased.
    const int objectID = rec.GetObjectID();
    // The first record left after the deletion.
    const int heir = m_aRecords.size() > 1 ? (n == 0 ? 1 : 0) : -1;
    try {
        CSqlTransaction transaction(m_ObjectConnection);
        CSqlCommand cmd(m_ObjectConnection);
        cmd.SetStatement("delete from Prices where PriceID = @PriceID");
        cmd.AddParameter("@PriceID", rec.GetPriceID());
        cmd.ExecuteNonQuery();
        // The heir's index still counts the row being deleted: deleting record 0 of 3 makes record
        // 1 the default, deleting record 2 makes it record 0. A sole record has no heir.
        if (wasDefault && heir >= 0) {
            cmd.SetStatement("update Prices Set DefaultSizeOrUnit = 1 where PriceID = @PriceID");
            cmd.AddParameter("@PriceID", m_aRecords[static_cast<size_t>(heir)]->GetPriceID());
            cmd.ExecuteNonQuery();
        }
        transaction.Commit();
    } catch (const std::exception& e) {
        ShowError(e);
        m_bStoreFailed = true;
        ReloadObject();
        return;
    }
    // Follows the commit, so a failed deletion leaves the records alone until the reload, and
    // comes before the erase, which would shift the index.
    if (wasDefault && heir >= 0)
        m_aRecords[static_cast<size_t>(heir)]->SetDefaultSizeOrUnit(1);
    m_aRecords.erase(m_aRecords.begin() + n);
    // The dataset must learn the new count at once, or it would ask for a record past the end.
    m_iRecordCount = static_cast<int>(m_aRecords.size());
    Dataset().UserRecordCount(m_iRecordCount);
    LoadSizeCombo(objectID);
}

// Keeps track of whether a row has unposted changes. SetObject and the toolbar commands post such
// a row before they replace, edit or delete records.
void CPriceGridEditor::OnAfterDatasetAction(int action)
{
    if (action == kActionEdit)
        m_bEditing = true;
    else if (action == kActionPost || action == kActionCancel)
        m_bEditing = false;
}

bool CPriceGridEditor::OnGridError(int, const std::string&)
{
    return true;
}

// Brings the cells that depend on an edited one into line: the labor charge after the hours, list
// and net price after a price input, the combo after a size. The record serves as the state before
// the edit.
void CPriceGridEditor::OnCellEdited(int n)
{
    if (n < 0 || n >= static_cast<int>(m_aRecords.size()))
        return;
    CPriceDetailRecord& rec = *m_aRecords[static_cast<size_t>(n)];
    CHvDataset& set = Dataset();
    auto field = [&](int column) {
        // Wraps the one cell in an array just long enough for gridNumber, so it is parsed and
        // rounded as in the store. An empty or unreadable cell counts as 0.
        HvVariantArray one(static_cast<size_t>(column) + 1);
        one[static_cast<size_t>(column)] = set.FieldByNo(column);
        return gridNumber(one, column, m_symbols).value_or(0.0);
    };
    const double cost = field(kColCost), list = field(kColList), discount = field(kColDiscount),
                 hours = field(kColLaborHours);
    const HvVariant sizeValue = set.FieldByNo(kColSize);
    // A size cell without text counts as unchanged.
    const std::string size = sizeValue.type == HvVariant::Type::Bstr ? sizeValue.bstr : rec.GetSizeType();
    const std::string oldSize = rec.GetSizeType();
    // These comparisons and copies are made before the first Post, which runs OnUnboundSetRecord
    // and so changes the record, or replaces it if the store fails.
    const bool hoursChanged = hours != rec.GetLaborHours() && rec.GetLaborMethod() == 1;
    const bool priceChanged = list != rec.GetListPrice() || cost != rec.GetCost() || discount != rec.GetDiscount();
    const double rate = rec.GetLaborRate();
    const int priceID = rec.GetPriceID();
    if (hoursChanged) {
        set.FieldByNo(kColLaborFlat, number(HvPriceTimes(rate, hours).value_or(hours * rate)));
        set.Post();
    }
    // After a failed store the grid already shows the reloaded rows, and the values read above
    // must not be written over them.
    if (priceChanged && !m_bStoreFailed) {
        double shownList = list;
        try {
            CSqlCommand cmd(m_ObjectConnection);
            // The cost method is asked of the database and not of the record, so a change made
            // since the object was loaded is followed.
            cmd.SetStatement("select O.CostMethod, O.Multiplier, S.CostMethod, S.Multiplier"
                             "  from (Prices as P"
                             "  inner join Objects as O on O.ObjectID = P.ObjectID)"
                             "  inner join Subcategories as S on S.SubcategoryID = O.SubcategoryID"
                             " where PriceID = @PriceID");
            cmd.AddParameter("@PriceID", priceID);
            CSqlDataReader r = cmd.ExecuteQuery();
            if (r.Read()) {
                const bool own = !r.IsDBNull(0);
                const int method = own ? r.GetInt32(0) : r.GetInt32(2);
                const double multiplier = own ? r.GetDouble(1) : r.GetDouble(3);
                if (method != 0) {
                    // A cost-plus row shows the list price made from the cost, in place of the one
                    // typed.
                    shownList = HvPriceTimes(cost, multiplier).value_or(cost * multiplier);
                    set.FieldByNo(kColList, number(shownList));
                }
            }
        } catch (const std::exception&) {
            // A cell's recomputation keeps quiet about the database.
        }
        // Uses the list price as it is now shown, typed or computed; 0 stands in when no net price
        // can be formed.
        set.FieldByNo(kColNet, number(HvNetPrice(shownList, discount).value_or(0)));
        set.Post();
    }
    // The flag is tested before rec is used again, because a failed store has replaced the
    // records.
    if (size != oldSize && !m_bStoreFailed)
        ReplaceComboSize(rec.GetObjectID(), oldSize, size);
}

CHvGridCellLook CPriceGridEditor::OnCustomDrawCell(int row, int column, bool selected) const
{
    CHvGridCellLook look;
    // The selection colour goes before the stripes, which alternate from row 0. A cell outside the
    // records or columns gets this background and nothing else.
    look.background = selected ? kSelectedColor : (row % 2 == 0 ? kEvenRowColor : kOddRowColor);
    if (row < 0 || row >= static_cast<int>(m_aRecords.size()) || column < 0 || column >= kColumnCount)
        return look;
    const HvVariantArray& values = *m_aRecords[static_cast<size_t>(row)]->get_Data();
    const std::optional<double> value = gridNumber(values, column, m_symbols);
    // A cell without a readable number is not negative.
    const bool negative = value && *value < 0;
    // The net price is locked in every row, the list price only for cost-plus objects. Locked
    // cells return early in bold italic, with the negative colour taking the place of the locked
    // one.
    const bool locked = column == kColNet || (column == kColList && m_bListLocked);
    if (locked) {
        look.boldItalic = true;
        look.text = negative ? kNegativeColor : kLockedColor;
        return look;
    }
    switch (column) {
    case kColList:
    case kColDiscount:
    case kColDelivery:
    case kColInstall:
    case kColGuarantee:
    case kColLaborFlat:
    case kColLaborHours:
        if (negative)
            look.text = kNegativeColor;
        break;
    default: break;
    }
    return look;
}

// Writes one cell the way typing does, so the value passes OnUnboundSetRecord with its checks and
// its transaction. The result reads m_bStoreFailed, which the caller must have cleared beforehand.
// After false the records may have been rebuilt, and references to them must not be used.
bool CPriceGridEditor::WriteField(int record, int column, const HvVariant& value)
{
    CHvDataset& set = Dataset();
    set.RecNo(record);
    set.Edit();
    set.FieldByNo(column, value);
    set.Post();
    return !m_bStoreFailed;
}

void CPriceGridEditor::OnToolbarAdd()
{
    // The new price needs an object to belong to; without a selection nothing opens.
    const int objectID = GetSelectedObject();
    if (objectID == -1)
        return;
    m_bStoreFailed = false;
    CDlgPriceItemDetails dialog(Owner());
    try {
        CSqlCommand cmd(m_ObjectConnection);
        // The outer joins keep the object in the result when it or its subcategory has no labor
        // rate.
        cmd.SetStatement("select S.LaborType as SLaborType,"
                         "       L.Rate as SLaborRate,"
                         "       S.CostMethod as SCostMethod,"
                         "       S.Multiplier as SMultiplier,"
                         "       O.LaborType as OLaborType,"
                         "       X.Rate as OLaborRate,"
                         "       O.CostMethod as OCostMethod,"
                         "       O.Multiplier as OMultiplier"
                         "  from (( Objects as O"
                         "  inner join Subcategories as S on S.SubcategoryID = O.SubcategoryID )"
                         "  left outer join LaborRate as L on L.RateID = S.RateID )"
                         "  left outer join LaborRate as X on X.RateID = O.RateID"
                         " where ObjectID = @ObjectID");
        cmd.AddParameter("@ObjectID", objectID);
        CSqlDataReader r = cmd.ExecuteQuery();
        if (r.Read()) {
            // Each of the four values falls back to the subcategory's by itself when the object
            // has none.
            dialog.SetMultiplier(r.IsDBNull("OMultiplier") ? r.GetDouble("SMultiplier") : r.GetDouble("OMultiplier"));
            dialog.SetCostMethod(r.IsDBNull("OCostMethod") ? r.GetInt32("SCostMethod") : r.GetInt32("OCostMethod"));
            dialog.SetLaborRate(r.IsDBNull("OLaborRate") ? r.GetDouble("SLaborRate") : r.GetDouble("OLaborRate"));
            dialog.SetLaborMethod(r.IsDBNull("OLaborType") ? r.GetInt32("SLaborType") : r.GetInt32("OLaborType"));
        }
    } catch (const std::exception& e) {
        ShowError(e);
        // Without the pricing rules the dialog is not opened at all.
        return;
    }
    if (dialog.DoModal() != IDOK)
        return;
    // Held apart from m_aRecords until the insert has been committed, so an early return drops it
    // and leaves the grid untouched.
    auto record = std::make_unique<CPriceDetailRecord>(objectID);
    record->SetSKU(dialog.m_strSKU);
    record->SetSizeType(dialog.m_strSizeType);
    record->SetDefaultSizeOrUnit(dialog.m_iDefaultSizeOrUnit ? 1 : 0);
    record->SetEnglishOrMetric(dialog.m_bEnglish ? 1 : 0);
    record->SetTaxable(dialog.m_iTaxable ? 1 : 0);
    record->SetSupplier(dialog.m_strSupplier);
    record->SetAvailability(dialog.m_iAvailable ? 1 : 0);
    record->SetLaborMethod(dialog.GetLaborMethod());
    record->SetCostMethod(dialog.GetCostMethod());
    record->SetLaborRate(dialog.GetLaborRate());
    record->SetMultiplier(dialog.GetMultiplier());
    // Every amount by the one rule the grid's store uses.
    struct Amount {
        // The amount as entered and the setter that takes it once rounded; a further amount needs
        // just one more line in the table below.
        double in;
        void (CPriceDetailRecord::*set)(double);
    };
    // The net price from the stored list price and discount, as the store
    // computes it.
    const double list = HvPriceRound(dialog.m_dListPrice).value_or(dialog.m_dListPrice);
    const double discount = HvPriceRound(dialog.m_dDiscount).value_or(dialog.m_dDiscount);
    // List price and discount are rounded before the net price is formed from them, so it agrees
    // with what the row will hold: 120 less 10 percent gives 108.
    const Amount amounts[] = {
        {list, &CPriceDetailRecord::SetListPrice},
        {HvNetPrice(list, discount).value_or(list - list * discount / 100), &CPriceDetailRecord::SetNet},
        {dialog.m_dCost, &CPriceDetailRecord::SetCost},
        {dialog.m_dDeliveryCharge, &CPriceDetailRecord::SetDeliveryCharge},
        {dialog.m_dInstallationCharge, &CPriceDetailRecord::SetInstallCharge},
        {dialog.m_dGuaranteeCharge, &CPriceDetailRecord::SetGuaranteeCharge},
        {dialog.m_dLaborCharge, &CPriceDetailRecord::SetLaborCharge},
        {dialog.m_dLaborHours, &CPriceDetailRecord::SetLaborHours},
        {dialog.m_dDiscount, &CPriceDetailRecord::SetDiscount},
    };
    for (const Amount& a : amounts) {
        const std::optional<double> rounded = HvPriceRound(a.in);
        // One unusable amount gives up the whole new price, before anything has been written.
        if (!rounded) {
            ShowMessage(kHvUtilIdsPriceNotStored, PfMessageKind::Error);
            return;
        }
        ((*record).*(a.set))(*rounded);
    }
    try {
        CSqlTransaction transaction(m_ObjectConnection);
        CSqlCommand cmd(m_ObjectConnection);
        cmd.SetStatement("select count(PriceID) from Prices where ObjectID = @ObjectID");
        cmd.AddParameter("@ObjectID", objectID);
        CSqlDataReader count = cmd.ExecuteQuery();
        // Row numbers start at 0, so the count of stored rows is the next free one: three rows
        // hold 0 to 2 and the new one gets 3.
        record->SetRowNumber(count.Read() ? count.GetInt32(0) : 0);
        count.Close();
        // The old default is cleared before the insert; done afterwards, this update would clear
        // the new row's flag as well.
        if (record->GetDefaultSizeOrUnit()) {
            cmd.SetStatement("update Prices set DefaultSizeOrUnit = 0 where ObjectID = @ObjectID");
            cmd.AddParameter("@ObjectID", objectID);
            cmd.ExecuteNonQuery();
        }
        cmd.SetStatement("insert into Prices (ObjectID, SKU, SizeOrUnit, DefaultSizeOrUnit, EnglishOrMetric,"
                         " ListPrice, NetPrice, Cost, DeliveryCharge, InstallationCharge, GuaranteeCharge,"
                         " LaborCharge, Discount, Taxable, Supplier, Availability, LaborHours)"
                         " values (@ObjectID, @SKU, @SizeOrUnit, @DefaultSizeOrUnit, @EnglishOrMetric,"
                         " @ListPrice, @NetPrice, @Cost, @DeliveryCharge, @InstallationCharge, @GuaranteeCharge,"
                         " @LaborCharge, @Discount, @Taxable, @Supplier, @Availability, @LaborHours)");
        cmd.AddParameter("@ObjectID", objectID);
        cmd.AddParameter("@SKU", record->GetSKU());
        cmd.AddParameter("@SizeOrUnit", record->GetSizeType());
        cmd.AddParameter("@DefaultSizeOrUnit", record->GetDefaultSizeOrUnit() != 0);
        cmd.AddParameter("@EnglishOrMetric", record->GetEnglishOrMetric() != 0);
        cmd.AddParameter("@ListPrice", record->GetListPrice());
        cmd.AddParameter("@NetPrice", record->GetNet());
        cmd.AddParameter("@Cost", record->GetCost());
        cmd.AddParameter("@DeliveryCharge", record->GetDeliveryCharge());
        cmd.AddParameter("@InstallationCharge", record->GetInstallCharge());
        cmd.AddParameter("@GuaranteeCharge", record->GetGuaranteeCharge());
        cmd.AddParameter("@LaborCharge", record->GetLaborCharge());
        cmd.AddParameter("@Discount", record->GetDiscount());
        cmd.AddParameter("@Taxable", record->GetTaxable() != 0);
        cmd.AddParameter("@Supplier", record->GetSupplier());
        cmd.AddParameter("@Availability", record->GetAvailability() != 0);
        cmd.AddParameter("@LaborHours", record->GetLaborHours());
        cmd.ExecuteNonQuery();
        // Read right after the insert, before another statement can change it. Later updates and
        // deletions find the row by this ID.
        record->SetPriceID(cmd.GetIdentity());
        transaction.Commit();
    } catch (const std::exception& e) {
        ShowError(e);
        ReloadObject();
        return;
    }
    // Combo and records change only after the commit, so they do not show a price that was not
    // stored.
    AddComboSize(record->GetSizeType());
    if (record->GetDefaultSizeOrUnit()) {
        for (auto& other : m_aRecords)
            other->SetDefaultSizeOrUnit(0);
        // The new entry: the last of the equal texts, where the combo put it.
        for (size_t i = m_comboSizes.size(); i-- > 0;)
            if (m_comboSizes[i] == record->GetSizeType()) {
                m_iComboSelection = static_cast<int>(i);
                break;
            }
    }
    // The move leaves record null, so the combo steps that read it have to come first.
    m_aRecords.push_back(std::move(record));
    ReloadGrid();
}

// Opens the details dialog on the current row and writes back what was changed, cell by cell. Each
// cell is a store of its own, so a failure part way keeps the cells already written.
void CPriceGridEditor::OnToolbarEdit()
{
    CHvDataset& set = Dataset();
    // A pending edit is stored first, so the dialog starts from its values. The post can rebuild
    // the records, which is why rec is fetched only afterwards.
    if (m_bEditing) {
        set.Post();
        m_bEditing = false;
    }
    if (set.RecordCount() == 0)
        return;
    const int row = set.RecNo();
    if (row < 0 || row >= static_cast<int>(m_aRecords.size()))
        return;
    // WriteField would otherwise report the failure of an earlier command as its own.
    m_bStoreFailed = false;
    CPriceDetailRecord& rec = *m_aRecords[static_cast<size_t>(row)];
    CDlgPriceItemDetails dialog(Owner());
    dialog.m_strSKU = rec.GetSKU();
    dialog.m_strSizeType = rec.GetSizeType();
    dialog.m_iDefaultSizeOrUnit = rec.GetDefaultSizeOrUnit();
    dialog.m_dListPrice = rec.GetListPrice();
    dialog.m_dCost = rec.GetCost();
    dialog.m_dDeliveryCharge = rec.GetDeliveryCharge();
    dialog.m_dInstallationCharge = rec.GetInstallCharge();
    dialog.m_dGuaranteeCharge = rec.GetGuaranteeCharge();
    dialog.m_dLaborCharge = rec.GetLaborCharge();
    dialog.m_dDiscount = rec.GetDiscount();
    dialog.m_iTaxable = rec.GetTaxable();
    dialog.m_bEnglish = rec.GetEnglishOrMetric() != 0;
    dialog.m_iAvailable = rec.GetAvailability();
    dialog.m_dLaborHours = rec.GetLaborHours();
    dialog.m_strSupplier = rec.GetSupplier();
    dialog.SetCostMethod(rec.GetCostMethod());
    dialog.SetMultiplier(rec.GetMultiplier());
    dialog.SetLaborMethod(rec.GetLaborMethod());
    dialog.SetLaborRate(rec.GetLaborRate());
    if (dialog.DoModal() != IDOK)
        return;
    // Taken before the writes, which bring the record up to the dialog's values and would make
    // both comparisons come out equal.
    const bool listChanged = dialog.m_dListPrice != rec.GetListPrice();
    const bool discountChanged = dialog.m_dDiscount != rec.GetDiscount();
    // Each changed value through the grid's row, as typed there.
    auto writeText = [&](int column, const std::string& now, const std::string& before) {
        // An unchanged value counts as success and causes no post.
        return now == before || WriteField(row, column, text(now));
    };
    auto writeNumber = [&](int column, double now, double before) {
        return now == before || WriteField(row, column, number(now));
    };
    auto writeLabor = [&] {
        // For the list of all objects both labor cells are written if changed. On an hourly row
        // the store passes over the charge and works it out again from the hours.
        if (m_kind != eKind::ByProject)
            return writeNumber(kColLaborFlat, dialog.m_dLaborCharge, rec.GetLaborCharge()) &&
                   writeNumber(kColLaborHours, dialog.m_dLaborHours, rec.GetLaborHours());
        if (rec.GetLaborMethod() == 0)
            return writeNumber(kColLaborFlat, dialog.m_dLaborCharge, rec.GetLaborCharge());
        if (dialog.m_dLaborHours == rec.GetLaborHours())
            return true;
        // The hours go first, as their store sets the record's charge; the second write puts the
        // same product into the visible cell.
        return WriteField(row, kColLaborHours, number(dialog.m_dLaborHours)) &&
               WriteField(row, kColLaborFlat,
                          number(HvPriceTimes(rec.GetLaborRate(), dialog.m_dLaborHours)
                                     .value_or(dialog.m_dLaborHours * rec.GetLaborRate())));
    };
    // The chain of && is more than a shortcut: after a failed write rec may refer to a destroyed
    // record, and the later arguments that read it must not be evaluated.
    bool ok = writeText(kColSku, dialog.m_strSKU, rec.GetSKU()) &&
              writeText(kColSize, dialog.m_strSizeType, rec.GetSizeType());
    if (ok && m_kind == eKind::ByProject)
        ok = writeLabor();
    ok = ok && writeNumber(kColList, dialog.m_dListPrice, rec.GetListPrice()) &&
         writeNumber(kColDiscount, dialog.m_dDiscount, rec.GetDiscount()) &&
         writeNumber(kColCost, dialog.m_dCost, rec.GetCost()) &&
         writeNumber(kColDelivery, dialog.m_dDeliveryCharge, rec.GetDeliveryCharge()) &&
         writeNumber(kColInstall, dialog.m_dInstallationCharge, rec.GetInstallCharge()) &&
         writeNumber(kColGuarantee, dialog.m_dGuaranteeCharge, rec.GetGuaranteeCharge());
    if (ok && m_kind != eKind::ByProject)
        ok = writeLabor();
    if (ok && (listChanged || discountChanged)) {
        const double list = dialog.m_dListPrice;
        // The store does not read the net price from the grid, so this brings the cell alone up to
        // date; StoreNetPrice has handled the stored value.
        ok = WriteField(row, kColNet, number(HvNetPrice(list, dialog.m_dDiscount).value_or(0)));
    }
    ok = ok && writeText(kColSupplier, dialog.m_strSupplier, rec.GetSupplier());
    if (!ok)
        return;
    // These four have no grid column, so they cannot go through WriteField and are stored
    // directly.
    StoreFlags(rec, dialog.m_iTaxable ? 1 : 0, dialog.m_iAvailable ? 1 : 0, dialog.m_iDefaultSizeOrUnit ? 1 : 0,
               dialog.m_bEnglish ? 1 : 0);
}

void CPriceGridEditor::StoreFlags(CPriceDetailRecord& rec, int taxable, int availability, int defaultSize,
                                  int english)
{
    struct Flag {
        // Used both as the column's name and, after "@", as the parameter's name in the update
        // built below.
        const char* column;
        int now, before;
    };
    // Old values are brought to 0 or 1 before the comparison, so any nonzero flag counts as the
    // same "on".
    const Flag flags[] = {{"Taxable", taxable, rec.GetTaxable() ? 1 : 0},
                          {"Availability", availability, rec.GetAvailability() ? 1 : 0},
                          {"DefaultSizeOrUnit", defaultSize, rec.GetDefaultSizeOrUnit() ? 1 : 0},
                          {"EnglishOrMetric", english, rec.GetEnglishOrMetric() ? 1 : 0}};
    // Points into the flags array, which lives to the end of the function.
    std::vector<const Flag*> changed;
    for (const Flag& f : flags)
        if (f.now != f.before)
            changed.push_back(&f);
    if (changed.empty())
        return;
    const bool defaultChanged = defaultSize != (rec.GetDefaultSizeOrUnit() ? 1 : 0);
    try {
        CSqlTransaction transaction(m_ObjectConnection);
        CSqlCommand cmd(m_ObjectConnection);
        // The flag is cleared on all of the object's rows first, and the update below then writes
        // this row's own value. In the other order a new default would be wiped out. Switching the
        // default off leaves the object without one.
        if (defaultChanged) {
            cmd.SetStatement("update Prices set DefaultSizeOrUnit = 0 where ObjectID = @ObjectID");
            cmd.AddParameter("@ObjectID", rec.GetObjectID());
            cmd.ExecuteNonQuery();
        }
        std::string sql = "update Prices set ";
        for (size_t i = 0; i < changed.size(); ++i)
            sql += std::string(i ? ", " : "") + changed[i]->column + " = @" + changed[i]->column;
        cmd.SetStatement(sql + " where PriceID = @PriceID");
        for (const Flag* f : changed)
            cmd.AddParameter(std::string("@") + f->column, f->now != 0);
        cmd.AddParameter("@PriceID", rec.GetPriceID());
        if (cmd.ExecuteNonQuery() == 0) {
            // Takes back the clearing of the other rows' default as well, so a vanished row does
            // not cost the object its default size.
            transaction.Rollback();
            ShowRowGone();
            ReloadObject();
            return;
        }
        transaction.Commit();
    } catch (const std::exception& e) {
        ShowError(e);
        ReloadObject();
        return;
    }
    // Repeats in memory what the two updates did: every record loses the flag, then rec gets its
    // own value.
    if (defaultChanged)
        for (auto& other : m_aRecords)
            other->SetDefaultSizeOrUnit(0);
    rec.SetTaxable(taxable);
    rec.SetAvailability(availability);
    rec.SetDefaultSizeOrUnit(defaultSize);
    rec.SetEnglishOrMetric(english);
    if (defaultChanged)
        LoadSizeCombo(rec.GetObjectID());
}

void CPriceGridEditor::OnToolbarDelete()
{
    CHvDataset& set = Dataset();
    // An open edit is posted before the question, so it is stored even if the answer is no.
    if (m_bEditing) {
        set.Post();
        m_bEditing = false;
    }
    PfMessageRequest ask;
    ask.text = HvUtilString(kHvUtilIdsDeletePriceItemQuestion);
    ask.caption = HvUtilString(kHvUtilIdsDeletePriceItem);
    ask.kind = PfMessageKind::Question;
    ask.buttons = PfMessageButtons::YesNo;
    ask.parent = Owner();
    if (PfMessageBox(ask) != PfMessageAnswer::Yes)
        return;
    if (set.RecordCount() == 0)
        return;
    // Read after the question and the post, either of which may come before a change of the
    // current row.
    const int current = set.RecNo();
    if (current < 0 || current >= static_cast<int>(m_aRecords.size()))
        return;
    // Kept because the record itself is gone after Delete, while the renumbering below needs its
    // row number.
    const int d = m_aRecords[static_cast<size_t>(current)]->GetRowNumber();
    m_bStoreFailed = false;
    // Runs OnUnboundDeleteRecord, which reports a failure through the flag cleared just above.
    set.Delete();
    if (m_bStoreFailed)
        return;
    // These are indexes into m_aRecords. With rows 0 to 3 and row 1 deleted, row 0 is the previous
    // one and row 2 the next, and rows 2 and 3 then become 1 and 2.
    int previous = -1, next = -1;
    for (size_t i = 0; i < m_aRecords.size(); ++i) {
        // Read before WriteField lowers it, so the comparisons below all use the old numbering.
        const int number = m_aRecords[i]->GetRowNumber();
        if (number == d - 1)
            previous = static_cast<int>(i);
        if (number == d + 1)
            next = static_cast<int>(i);
        // Written through the grid so that its sort column follows. The store takes the number
        // into the record without any SQL, because Prices has no such column.
        if (number > d && !WriteField(static_cast<int>(i), kColRow, integer(number - 1)))
            return;
    }
    // The row that moved up into the gap becomes current; after deleting the last row it is the
    // one before.
    if (next >= 0)
        set.RecNo(next);
    else if (previous >= 0)
        set.RecNo(previous);
}

void CPriceGridEditor::OnIncreaseFont()
{
    // At the limit the size stays as it is, but it is still saved and marked as changed.
    m_iGridFontSize = std::min(m_iGridFontSize + 1, kMaxFontSize);
    m_Settings.SetGridFontSize(m_iGridFontSize);
    m_bFontChanged = true;
}

void CPriceGridEditor::OnDecreaseFont()
{
    m_iGridFontSize = std::max(m_iGridFontSize - 1, kMinFontSize);
    m_Settings.SetGridFontSize(m_iGridFontSize);
    m_bFontChanged = true;
}

// Two empty texts mean "replace nothing", which makes this a plain reload of the sizes.
void CPriceGridEditor::LoadSizeCombo(int objectID)
{
    ReplaceComboSize(objectID, std::string(), std::string());
}

// Rebuilds the combo from the stored rows, showing newSize wherever oldSize is still stored. The
// combo thus has the new text even if the database does not hold it yet.
void CPriceGridEditor::ReplaceComboSize(int objectID, const std::string& oldSize, const std::string& newSize)
{
    // One empty text is a real replacement, as when a blank size gets a name or a size is cleared.
    const bool replacing = !(oldSize.empty() && newSize.empty());
    m_comboSizes.clear();
    m_iComboSelection = -1;
    std::string defaultSize;
    bool haveDefault = false;
    try {
        CSqlCommand cmd(m_ObjectConnection);
        cmd.SetStatement("select SizeOrUnit, DefaultSizeOrUnit from Prices where ObjectID = @ObjectID");
        cmd.AddParameter("@ObjectID", objectID);
        CSqlDataReader r = cmd.ExecuteQuery();
        while (r.Read()) {
            if (r.IsDBNull(0))
                continue;
            std::string size = r.GetString(0);
            if (replacing && size == oldSize)
                size = newSize;
            m_comboSizes.push_back(size);
            // Remembers the default after the replacement, so that the search below finds its text
            // in the list.
            if (r.GetBoolean(1) && !haveDefault) {
                defaultSize = size;
                haveDefault = true;
            }
        }
    } catch (const std::exception& e) {
        ShowError(e);
    }
    // The query has no order of its own, and AddComboSize needs this one.
    std::stable_sort(m_comboSizes.begin(), m_comboSizes.end(),
                     [](const std::string& a, const std::string& b) { return lowered(a) < lowered(b); });
    if (haveDefault)
        SelectComboSize(defaultSize);
}

// By project, an ID of 0 or below names no object; in the list of all objects only -1, the sign
// for no selection, is turned away.
bool CPriceGridEditor::ObjectIsSelectable(int objectID) const
{
    return m_kind == eKind::ByProject ? objectID > 0 : objectID != -1;
}

void CPriceGridEditor::OnCbnSelchangeDefaultSize(int index)
{
    const int objectID = GetSelectedObject();
    if (!ObjectIsSelectable(objectID) || index < 0 || index >= static_cast<int>(m_comboSizes.size()))
        return;
    const std::string size = m_comboSizes[static_cast<size_t>(index)];
    try {
        CSqlTransaction transaction(m_ObjectConnection);
        CSqlCommand cmd(m_ObjectConnection);
        // Clearing and setting share one transaction, so a failure between them does not leave the
        // object without a default.
        cmd.SetStatement("update Prices set DefaultSizeOrUnit = 0 where ObjectID = @ObjectID");
        cmd.AddParameter("@ObjectID", objectID);
        cmd.ExecuteNonQuery();
        // The choice is made by text, so two rows with the same size both become default. The loop
        // at the end marks the records by the same rule.
        cmd.SetStatement("update Prices set DefaultSizeOrUnit = 1 where ObjectID = @ObjectID and SizeOrUnit = @SizeOrUnit");
        cmd.AddParameter("@ObjectID", objectID);
        cmd.AddParameter("@SizeOrUnit", size);
        // The size's rows gone (another user deleted them): no default is
        // left without one, and the rows show as stored.
        if (cmd.ExecuteNonQuery() == 0) {
            transaction.Rollback();
            ShowRowGone();
            ReloadObject();
            return;
        }
        transaction.Commit();
    } catch (const std::exception& e) {
        ShowError(e);
        ReloadObject();
        return;
    }
    // Set after the commit; on a failure the reload restores the selection from the stored
    // default.
    m_iComboSelection = index;
    for (auto& record : m_aRecords)
        record->SetDefaultSizeOrUnit(record->GetSizeType() == size ? 1 : 0);
}

// Each kind of editor remembers a rectangle of its own, so moving one does not shift the other.
void CPriceGridEditor::OnMove(const PfRect& window)
{
    if (m_kind == eKind::ByProject)
        m_Settings.SetPriceProjectRect(window);
    else
        m_Settings.SetPriceAllRect(window);
}

void CPriceGridEditor::OnSize(const PfRect& window)
{
    // The rectangle holds position and size together, so a resize is saved the same way as a move.
    OnMove(window);
}

PfRect CPriceGridEditor::GetStoredRect() const
{
    return m_kind == eKind::ByProject ? m_Settings.GetPriceProjectRect() : m_Settings.GetPriceAllRect();
}
