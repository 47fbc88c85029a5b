#pragma once
// A field definition as stored with an entity's field values: three type
// bytes and a 32-bit value.
#include <cstdint>

struct KtField {
    std::uint8_t type[3] = {0, 0, 0};
    std::int32_t value = 0;

    bool operator==(const KtField& o) const
    {
        return type[0] == o.type[0] && type[1] == o.type[1] && type[2] == o.type[2] && value == o.value;
    }
};
