#pragma once
// Throwing the drawing core's file exception with a message of the string
// library: how readers report a damaged file (cause 1, generic; system error
// -1) and writers a failed one.
#include "core/stream/KtFileException.h"

// Formats message id (at most 255 characters after formatting, cut at a
// character boundary) with the arguments and throws a KtFileException with
// the cause, system error and file name.
[[noreturn]] void CAD_FileErrorThrow(int cause, long osError, const char* fileName, unsigned id, ...);
// Throws a KtFileException with these values.
[[noreturn]] void CAD_FileExceptionThrow(int cause, long osError, const char* fileName, const char* reason);
