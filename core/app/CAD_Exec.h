#pragma once
// Program-start error texts and the platform answers of the process layer.
#include <cstdint>

#include "core/util/KtStatus.h"

// The status every shown start error answers.
inline constexpr KtStatus kExecErrorShown = 0x9860;

// Shows the text for a program-start error code with the program as its
// argument (flags 0x9820) and answers kExecErrorShown; codes above 32 are no
// error: nothing is shown and the answer is KT_STATUS_OK.
KtStatus CAD_ExecErrorReport(uint32_t code, const char* program);

// The Windows platform id the callers test: 2, the NT platform (a fixed answer).
int CAD_GetWindowsPlatform();
