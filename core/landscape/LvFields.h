#pragma once
// The 23 planner fields of a landscape drawing: data fields of the drawing's
// field table that the landscape layer addresses by a fixed number. This
// object creates them in the drawing and reads, writes, tests and deletes
// their values on entities, turning numbers, lengths, areas and flags into
// the stored texts and back.
#include <array>
#include <cstdint>
#include <string>

#include "base/hv/HvArray.h"

class KtDbEntity;
class LvDwg;
class LvInsert;
class LvPoly;

class LvFields {
public:
    static constexpr int kFields = 23;
    // The field numbers.
    enum eField : int {
        kDepth = 0,
        kHeight,
        kInstructions,
        kIrrigationZone,
        kLandscapePolyType,
        kType,
        kLegendKey,
        kPlantSize,
        kRenderView,
        kSKU,
        kTransparency,
        kUser1,
        kUser2,
        kUser3,
        kUser4,
        kObjectID,
        kExistingObject,
        kLegendString,
        kAssembly,
        kArea,
        kGardenCell,
        kGardenKit,
        kGardenKitNumber,
    };
    // A field's definition as it is merged into the field table.
    struct Definition {
        uint8_t type;
        uint8_t width;
        uint8_t decimals;
    };
    static const Definition& FieldDefinition(int number);
    // The name of a field number without a drawing; "" for no field.
    static std::string FieldName(int number);

    explicit LvFields(LvDwg* drawing);
    ~LvFields();
    LvFields(const LvFields&) = delete;
    LvFields& operator=(const LvFields&) = delete;

    // Merges the 23 definitions into the drawing's field table. The
    // program kind is not used. Always true.
    bool InitFields(int app);

    std::string Name(int number) const;
    // Hv::kidNotInTable for no planner field or a drawing without its row.
    int Handle(int number) const;
    bool FindField(const KtDbEntity* entity, int number, std::string* text) const;
    bool Value(const KtDbEntity* entity, int number, int* value) const;
    bool Value(const KtDbEntity* entity, int number, std::string* text) const;
    // A text that does not parse gives 0.
    bool Value(const KtDbEntity* entity, int number, double* value, unsigned long numberKind) const;
    bool SetValue(KtDbEntity* entity, int number, const char* text);
    bool SetValue(KtDbEntity* entity, int number, int value);
    bool SetValue(KtDbEntity* entity, int number, bool value);
    bool SetValue(KtDbEntity* entity, int number, double value, unsigned long numberKind);
    // Present: whether the text is other than "0"; absent: whenAbsent.
    bool IsValue(const KtDbEntity* entity, int number, bool unused, bool whenAbsent) const;
    bool IsValue(const KtDbEntity* entity, int number, const char* text) const;
    bool Delete(KtDbEntity* entity, int number);
    bool UpdateVersion(LvPoly* poly, int version);
    bool UpdateVersion(LvInsert* insert, int version);

    const HvIntArray& Numbers() const { return m_numbers; }
    const HvStringArray& Names() const { return m_names; }

protected:
    int ObjectID(const KtDbEntity* entity) const;
    int PriceID(const KtDbEntity* entity) const;

private:
    LvDwg* m_drawing;
    // The handle last found for each field number, in the table it was
    // found in; checked against the row's name before it is used again.
    mutable std::array<int, kFields> m_handles{};
    mutable const void* m_handleTable = nullptr;
    HvIntArray m_numbers;
    HvStringArray m_names;
};
