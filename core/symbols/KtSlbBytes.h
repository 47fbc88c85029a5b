/*
 * Splits integers by shifts, so 0x1234 is stored as 34 12 whatever the host's byte order.
 */
#pragma once
// Little-endian stores into the library's records.
#include <cstdint>

inline void KtSlbPutLe16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

inline void KtSlbPutLe32(uint8_t* p, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        p[k] = static_cast<uint8_t>(v >> (8 * k));
}
