#pragma once
// The selection handles of the macro language: walker numbers 2 to 7 of a
// drawing, each naming both its entity walker and its selection-set slot.
#include <cstdint>

#include "core/util/KtStatus.h"

class KtDwg;

inline constexpr std::uint32_t kFirstSelectionHandle = 2;
inline constexpr std::uint32_t kLastSelectionHandle = 7;

// Takes the first free handle, resetting its walker, into *handle; when all
// six are in use, message 9029 and its status.
KtStatus CAD_GetAllocate(KtDwg* drawing, std::uint32_t* handle);
// Destroys the handle's set slot and frees its walker; handle 0 frees every
// handle in use. Always OK.
KtStatus CAD_GetFree(KtDwg* drawing, std::uint32_t handle);
// *out = handle for a handle from 2 to 7; else message 8985 and its status.
KtStatus CAD_GetCheckSlot(KtDwg* drawing, std::uint32_t handle, std::uint32_t* out);
