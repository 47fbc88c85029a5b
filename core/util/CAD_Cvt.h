#pragma once
// The clock as texts: the time and date of day. Buffers are UTF-8 with their
// size in bytes; characters are never split. The number and text shapes of
// the same group (CAD_StrFromInt, CAD_StrConvert, ...) are in CAD_Str.h.
#include <cstddef>
#include <cstdint>

#include "core/util/KtStatus.h"

// The local time of day in seconds since midnight.
int32_t CAD_TimeOfDaySeconds();
// The current local time in the user's format; seconds when withSeconds.
bool CAD_TimeText(char* buffer, int withSeconds, size_t size);
// Today's local date in the user's short format.
bool CAD_DateText(char* buffer, size_t size);
