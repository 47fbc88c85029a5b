/*
 * Holds row data in numbered cells so that a grid and typed accessors work on the same storage.
 * CVariantRecord owns the array; the records derived from it pass a cell count to its constructor
 * and tie their column accessors to constant indexes, while ids, methods and flags that are not
 * columns sit in ordinary members. A setter tags the cell with a type, and the value comes back
 * only through the getter of that same type. No amounts are calculated here: net prices and
 * subtotals are whatever was last stored. CItemRecord shares none of this and keeps plain members.
 */
#pragma once
// The records that carry rows between the databases and the grids and dialogs
// that edit them: a proposal line (CPriceRecord), a price row of an object
// (CPriceDetailRecord), an assembly item (CAssemblyRecord) and an item of the
// proposal program's lists (CItemRecord). The grid columns of the first three
// sit in an array of variants that a grid binds to directly.
#include <cstdint>
#include <string>
#include <vector>

#include "util/shared/HvVariant.h"

using HvVariantArray = std::vector<HvVariant>;

// The array part shared by the three grid records.
class CVariantRecord {
public:
    // The count fixes which indexes exist: with 13, cells 0 to 12 can be set and a write to 13 is
    // ignored. It must not be negative, since the cast would turn it into an enormous size.
    explicit CVariantRecord(int count) : m_data(static_cast<size_t>(count)) {}
    virtual ~CVariantRecord() = default;
    CVariantRecord(const CVariantRecord&) = default;
    CVariantRecord& operator=(const CVariantRecord&) = default;

    // The array itself, owned by the record; a grid binds to it.
    HvVariantArray* get_Data() { return &m_data; }
    const HvVariantArray* get_Data() const { return &m_data; }

protected:
    // Getters answer 0, false or an empty text for a cell never set or set
    // with another type.
    int GetI4(int index) const;
    // An I4 cell is not widened: a 3 that a grid stored as I4 reads as 0.0 here.
    double GetR8(int index) const;
    std::string GetBstr(int index) const;
    bool GetBool(int index) const;
    void SetI4(int index, int value);
    void SetR8(int index, double value);
    void SetBstr(int index, const char* value); // null stores an empty text
    void SetBool(int index, bool value);

private:
    // Checks against the array's present size, not the constructor's count, so the accessors stay
    // within bounds even after a holder of get_Data() has resized it.
    const HvVariant* At(int index) const;
    HvVariant* At(int index);
    // Cells are known by position only, so moving one means changing the index in its getter, its
    // setters and whatever binds to the array.
    HvVariantArray m_data;
};

// Cell 0 is I4, cells 1 to 6 and 20 are Bstr, 22 to 24 are Bool and the rest up to 21 are R8. Code
// that writes through get_Data() must keep these types, or the getters answer as if the cell were
// empty.
class CPriceRecord : public CVariantRecord {
public:
    CPriceRecord() : CVariantRecord(25) {}
    // The quote id has no setter, so a record gets one here or by assignment from another record.
    CPriceRecord(int recordID, int quoteID) : CVariantRecord(25), m_recordID(recordID), m_quoteID(quoteID) {}

    int GetRecordID() const { return m_recordID; }
    void SetRecordNumber(int id) { m_recordID = id; }
    int GetQuoteID() const { return m_quoteID; }
    int GetObjectID() const { return m_objectID; }
    void SetObjectID(int value) { m_objectID = value; }
    int GetPriceID() const { return m_priceID; }
    void SetPriceID(int value) { m_priceID = value; }
    int GetCostMethod() const { return m_costMethod; }
    void SetCostMethod(int value) { m_costMethod = value; }
    double GetMultiplier() const { return m_multiplier; }
    void SetMultiplier(double value) { m_multiplier = value; }
    // The delivery, install, guarantee and labor tax statuses are ints outside the array, so a
    // grid bound to it does not reach them; the material one is a Bool in cell 24.
    int GetDeliveryTaxStatus() const { return m_deliveryTaxStatus; }
    void SetDeliveryTaxStatus(int value) { m_deliveryTaxStatus = value; }
    int GetInstallTaxStatus() const { return m_installTaxStatus; }
    void SetInstallTaxStatus(int value) { m_installTaxStatus = value; }
    int GetGuaranteeTaxStatus() const { return m_guaranteeTaxStatus; }
    void SetGuaranteeTaxStatus(int value) { m_guaranteeTaxStatus = value; }
    int GetLaborTaxStatus() const { return m_laborTaxStatus; }
    void SetLaborTaxStatus(int value) { m_laborTaxStatus = value; }
    bool IsDiscountRecord() const { return m_discountRecord; }
    void SetDiscountRecord(bool value) { m_discountRecord = value; }

    int GetRowNumber() const { return GetI4(0); }
    void SetRowNumber(int value) { SetI4(0, value); }
    std::string GetSKU() const { return GetBstr(1); }
    void SetSKU(const char* value) { SetBstr(1, value); }
    // The text passes through c_str(), so anything after an embedded zero character is lost; the
    // other std::string overloads do the same.
    void SetSKU(const std::string& value) { SetBstr(1, value.c_str()); }
    std::string GetClassification() const { return GetBstr(2); }
    void SetClassification(const char* value) { SetBstr(2, value); }
    void SetClassification(const std::string& value) { SetBstr(2, value.c_str()); }
    std::string GetAccount() const { return GetBstr(3); }
    void SetAccount(const char* value) { SetBstr(3, value); }
    void SetAccount(const std::string& value) { SetBstr(3, value.c_str()); }
    std::string GetDescription() const { return GetBstr(4); }
    void SetDescription(const char* value) { SetBstr(4, value); }
    void SetDescription(const std::string& value) { SetBstr(4, value.c_str()); }
    std::string GetSizeType() const { return GetBstr(5); }
    void SetSizeType(const char* value) { SetBstr(5, value); }
    void SetSizeType(const std::string& value) { SetBstr(5, value.c_str()); }
    std::string GetLayer() const { return GetBstr(6); }
    void SetLayer(const char* value) { SetBstr(6, value); }
    void SetLayer(const std::string& value) { SetBstr(6, value.c_str()); }
    double GetQuantity() const { return GetR8(7); }
    void SetQuantity(double value) { SetR8(7, value); }
    double GetCost() const { return GetR8(8); }
    void SetCost(double value) { SetR8(8, value); }
    double GetListPrice() const { return GetR8(9); }
    void SetListPrice(double value) { SetR8(9, value); }
    double GetDiscount() const { return GetR8(10); }
    void SetDiscount(double value) { SetR8(10, value); }
    // Stored, not worked out: after SetListPrice(20) and SetDiscount(5) this still gives the
    // earlier value, or 0.0 if never set. The subtotals behave alike, so the caller must store
    // them again after changing what they depend on.
    double GetNet() const { return GetR8(11); }
    void SetNet(double value) { SetR8(11, value); }
    double GetMaterialSubTotal() const { return GetR8(12); }
    void SetMaterialSubTotal(double value) { SetR8(12, value); }
    double GetDeliveryCharge() const { return GetR8(13); }
    void SetDeliveryCharge(double value) { SetR8(13, value); }
    double GetInstallCharge() const { return GetR8(14); }
    void SetInstallCharge(double value) { SetR8(14, value); }
    double GetGuaranteeCharge() const { return GetR8(15); }
    void SetGuaranteeCharge(double value) { SetR8(15, value); }
    double GetLaborCharge() const { return GetR8(16); }
    void SetLaborCharge(double value) { SetR8(16, value); }
    // Flat rate, hourly rate and hours keep their own cells whatever the labor type, so switching
    // the type loses none of them.
    double GetFlatRate() const { return GetR8(17); }
    void SetFlatRate(double value) { SetR8(17, value); }
    double GetHourlyRate() const { return GetR8(18); }
    void SetHourlyRate(double value) { SetR8(18, value); }
    double GetHours() const { return GetR8(19); }
    void SetHours(double value) { SetR8(19, value); }
    std::string GetLaborType() const { return GetBstr(20); }
    void SetLaborType(const char* value) { SetBstr(20, value); }
    void SetLaborType(const std::string& value) { SetBstr(20, value.c_str()); }
    double GetSubTotal() const { return GetR8(21); }
    void SetSubTotal(double value) { SetR8(21, value); }
    bool GetIncludeInPlantList() const { return GetBool(22); }
    // Takes an int but stores a Bool: 0 becomes false and anything else, -1 included, becomes
    // true.
    void SetIncludeInPlantList(int value) { SetBool(22, value != 0); }
    bool GetIncludeInSupplyForm() const { return GetBool(23); }
    void SetIncludeInSupplyForm(int value) { SetBool(23, value != 0); }
    bool GetTaxStatusMaterial() const { return GetBool(24); }
    void SetTaxStatusMaterial(int value) { SetBool(24, value != 0); }
    // LaborType "Flat" (any case) charges the flat rate, anything else hours times the rate.
    bool IsFlatRateLabor() const;

private:
    int m_recordID = 0;
    int m_quoteID = 0;
    // Object and price ids start at -1 but record and quote ids at 0, so a test for an unset id
    // must use the right value.
    int m_objectID = -1;
    int m_priceID = -1;
    int m_costMethod = 0;
    // Starts at 1.0 so that multiplying by it changes nothing until it is set.
    double m_multiplier = 1.0;
    int m_deliveryTaxStatus = 0;
    int m_installTaxStatus = 0;
    int m_guaranteeTaxStatus = 0;
    int m_laborTaxStatus = 0;
    bool m_discountRecord = false;
};

// The cells have an order of their own: cell 2 is the size here but the classification in
// CPriceRecord, and cell 8 is the install charge here but the cost there. Values must be carried
// between the two by accessor, not by copying the array.
class CPriceDetailRecord : public CVariantRecord {
public:
    CPriceDetailRecord() : CVariantRecord(13) {}
    explicit CPriceDetailRecord(int objectID) : CVariantRecord(13), m_objectID(objectID) {}

    int GetPriceID() const { return m_priceID; }
    void SetPriceID(int value) { m_priceID = value; }
    int GetObjectID() const { return m_objectID; }
    void SetObjectID(int value) { m_objectID = value; }
    double GetMultiplier() const { return m_multiplier; }
    void SetMultiplier(double value) { m_multiplier = value; }
    // The rate is a plain member outside the array, while labor charge and hours are cells 10 and
    // 11.
    double GetLaborRate() const { return m_laborRate; }
    void SetLaborRate(double value) { m_laborRate = value; }
    int GetCostMethod() const { return m_costMethod; }
    void SetCostMethod(int value) { m_costMethod = value; }
    int GetLaborMethod() const { return m_laborMethod; }
    void SetLaborMethod(int value) { m_laborMethod = value; }
    int GetDefaultSizeOrUnit() const { return m_defaultSizeOrUnit; }
    void SetDefaultSizeOrUnit(int value) { m_defaultSizeOrUnit = value; }
    int GetEnglishOrMetric() const { return m_englishOrMetric; }
    void SetEnglishOrMetric(int value) { m_englishOrMetric = value; }
    int GetTaxable() const { return m_taxable; }
    void SetTaxable(int value) { m_taxable = value; }
    int GetChangedFlag() const { return m_changedFlag; }
    // No other setter raises this flag, and neither does a write through get_Data(), so whoever
    // edits a cell has to set it.
    void SetChangedFlag(int value) { m_changedFlag = value; }
    int GetAvailability() const { return m_availability; }
    void SetAvailability(int value) { m_availability = value; }

    int GetRowNumber() const { return GetI4(0); }
    void SetRowNumber(int value) { SetI4(0, value); }
    std::string GetSKU() const { return GetBstr(1); }
    void SetSKU(const char* value) { SetBstr(1, value); }
    void SetSKU(const std::string& value) { SetBstr(1, value.c_str()); }
    std::string GetSizeType() const { return GetBstr(2); }
    void SetSizeType(const char* value) { SetBstr(2, value); }
    void SetSizeType(const std::string& value) { SetBstr(2, value.c_str()); }
    double GetListPrice() const { return GetR8(3); }
    void SetListPrice(double value) { SetR8(3, value); }
    double GetDiscount() const { return GetR8(4); }
    void SetDiscount(double value) { SetR8(4, value); }
    double GetNet() const { return GetR8(5); }
    void SetNet(double value) { SetR8(5, value); }
    double GetCost() const { return GetR8(6); }
    void SetCost(double value) { SetR8(6, value); }
    double GetDeliveryCharge() const { return GetR8(7); }
    void SetDeliveryCharge(double value) { SetR8(7, value); }
    double GetInstallCharge() const { return GetR8(8); }
    void SetInstallCharge(double value) { SetR8(8, value); }
    double GetGuaranteeCharge() const { return GetR8(9); }
    void SetGuaranteeCharge(double value) { SetR8(9, value); }
    double GetLaborCharge() const { return GetR8(10); }
    void SetLaborCharge(double value) { SetR8(10, value); }
    double GetLaborHours() const { return GetR8(11); }
    void SetLaborHours(double value) { SetR8(11, value); }
    // This is the last cell; a further column needs a larger count in both constructors, or its
    // setter would do nothing.
    std::string GetSupplier() const { return GetBstr(12); }
    void SetSupplier(const char* value) { SetBstr(12, value); }
    void SetSupplier(const std::string& value) { SetBstr(12, value.c_str()); }

private:
    int m_priceID = -1;
    int m_objectID = -1;
    double m_multiplier = 1.0;
    double m_laborRate = 0.0;
    int m_costMethod = 0;
    int m_laborMethod = 0;
    int m_defaultSizeOrUnit = 0;
    int m_englishOrMetric = 0;
    int m_taxable = 0;
    int m_changedFlag = 0;
    int m_availability = 0;
    std::string m_unused;
};

// The common name takes cell 1, which puts SKU, size, list price, discount, net and cost one cell
// further on than in CPriceDetailRecord: the cost is cell 7 here and cell 6 there.
class CAssemblyRecord : public CVariantRecord {
public:
    CAssemblyRecord() : CVariantRecord(9) {}
    // Assembly and item ids stay at -1 until their setters are called. Both parameters are ints,
    // object first, so swapped arguments would still compile.
    CAssemblyRecord(int objectID, int priceID) : CVariantRecord(9), m_objectID(objectID), m_priceID(priceID) {}

    int GetAssemblyID() const { return m_assemblyID; }
    void SetAssemblyID(int value) { m_assemblyID = value; }
    int GetItemID() const { return m_itemID; }
    void SetItemID(int value) { m_itemID = value; }
    int GetObjectID() const { return m_objectID; }
    void SetObjectID(int value) { m_objectID = value; }
    int GetPriceID() const { return m_priceID; }
    void SetPriceID(int value) { m_priceID = value; }

    int GetRowNumber() const { return GetI4(0); }
    void SetRowNumber(int value) { SetI4(0, value); }
    // Returns a copy, so editing the result leaves the cell alone; a change has to go through the
    // setter.
    std::string GetCommonName() const { return GetBstr(1); }
    void SetCommonName(const char* value) { SetBstr(1, value); }
    void SetCommonName(const std::string& value) { SetBstr(1, value.c_str()); }
    std::string GetSKU() const { return GetBstr(2); }
    void SetSKU(const char* value) { SetBstr(2, value); }
    void SetSKU(const std::string& value) { SetBstr(2, value.c_str()); }
    std::string GetSizeType() const { return GetBstr(3); }
    void SetSizeType(const char* value) { SetBstr(3, value); }
    void SetSizeType(const std::string& value) { SetBstr(3, value.c_str()); }
    double GetListPrice() const { return GetR8(4); }
    void SetListPrice(double value) { SetR8(4, value); }
    double GetDiscount() const { return GetR8(5); }
    void SetDiscount(double value) { SetR8(5, value); }
    double GetNet() const { return GetR8(6); }
    void SetNet(double value) { SetR8(6, value); }
    double GetCost() const { return GetR8(7); }
    void SetCost(double value) { SetR8(7, value); }

private:
    int m_assemblyID = -1;
    int m_itemID = -1;
    int m_objectID = -1;
    int m_priceID = -1;
};

// There is no variant array here, so a grid cannot bind to it as to the records above, and values
// need no type tag to be read back.
class CItemRecord {
public:
    CItemRecord() = default;
    // Neither id has a setter, so a default-built record keeps -1 in both unless another record is
    // assigned to it.
    CItemRecord(int objectID, int priceID) : m_priceID(priceID), m_objectID(objectID) {}
    virtual ~CItemRecord() = default;

    int GetObjectID() const { return m_objectID; }
    int GetPriceID() const { return m_priceID; }
    double GetListPrice() const { return m_listPrice; }
    void SetListPrice(double value) { m_listPrice = value; }
    const std::string& GetCommonName() const { return m_commonName; }
    // Chosen when the record is not const. The reference points into the record and must not be
    // used after the record is gone.
    std::string& GetCommonName() { return m_commonName; } // changed in place by callers
    void SetCommonName(const std::string& value) { m_commonName = value; }
    const std::string& GetBotanicalName() const { return m_botanicalName; }
    std::string& GetBotanicalName() { return m_botanicalName; } // changed in place by callers
    void SetBotanicalName(const std::string& value) { m_botanicalName = value; }
    const std::string& GetSize() const { return m_size; }
    std::string& GetSize() { return m_size; } // changed in place by callers
    void SetSize(const std::string& value) { m_size = value; }
    const std::string& GetSKU() const { return m_sku; }
    std::string& GetSKU() { return m_sku; } // changed in place by callers
    void SetSKU(const std::string& value) { m_sku = value; }

private:
    int m_priceID = -1;
    int m_objectID = -1;
    std::string m_commonName, m_botanicalName, m_size, m_sku;
    // An unset price reads as 0.0 and cannot be told from a real price of zero.
    double m_listPrice = 0.0;
};
