#pragma once
// The integer point, size and rectangle records that files and window code
// exchange: 32-bit fields in this order, as stored.
#include <cstdint>

struct tagPOINT {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct tagSIZE {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
};

struct tagRECT {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

static_assert(sizeof(tagPOINT) == 8 && sizeof(tagSIZE) == 8 && sizeof(tagRECT) == 16);
