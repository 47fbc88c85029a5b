#pragma once
// Reading a file-mode keyword (a row of the file-mode table) and an
// optional "read*only".
#include "core/settings/KtFileServices.h"

// True when text starts with a file mode: its row into result->filter and
// kFileInfoReadOnly into result->flags when "read*only" follows (else 0).
// False, result unchanged, when no row matches.
bool CAD_ParFileMode(const char* text, KtFileInfo* result);
