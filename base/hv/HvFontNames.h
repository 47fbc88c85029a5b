#pragma once
// The font lookup a stream carries, so that records below the drawing (text
// styles of the geometry records) can store a font by name and find its row
// again on reading. The drawing's font table answers it; a stream without
// one stores no font names.
#include <cstdint>
#include <string>

class HvFontNames {
public:
    virtual ~HvFontNames() = default;
    // The name of font row, "" when there is no such row.
    virtual std::string GetRowName(std::int32_t row) const = 0;
    // The row of the font named name; false when no row has that name.
    virtual bool ParseName(const std::string& name, std::int32_t& row) const = 0;
    virtual std::int32_t GetCount() const = 0;
    virtual std::int32_t GetDefaultFont() const = 0;
};
