#pragma once
// The suite's shared string library: texts by numeric id.
#include <string>

#include "platform/PfStringTable.h"

// The module of the shared string library itself.
PfInstance Lexifile_Module();

// Copies the text of id from module's table (null: the shared string library)
// into buffer, at most size - 1 bytes and always terminated, cut at a character
// boundary; returns the bytes copied, 0 when the id has no text (or when there
// is no buffer to copy into).
int Kt_LoadString(PfInstance module, unsigned id, char* buffer, unsigned size);

// The same through a buffer of 1024 bytes: a text is cut to 1023 bytes.
std::string Kt_LoadString(PfInstance module, unsigned id);
