#pragma once
// The drawing core's command texts by id and kind (0 name, 1 menu text,
// 2 prompt, 3 tip), from the command data table, and the one way a family's
// format or a command's own text takes the values it expects.
#include <string>
#include <string_view>

#include "platform/PfStringTable.h"

// The text of kind for id into buffer (at most size bytes, terminated when
// size > 0, cut at a character boundary); nonzero when the table has a
// non-empty text. An id of a numbered family without a row of its own gets
// its family's format filled with its number. The module is the caller's
// and not needed: the texts are the core's own. An empty text is written
// when there is none.
int Kt_CmdLoadString(PfInstance module, int id, int kind, char* buffer, unsigned size);

// The row's own text of kind, unformatted (a family's format stays as it is);
// empty when there is none.
std::string_view Kt_CmdRawString(int id, int kind);

// format with its placeholders filled: the first integer conversion (%d, %i,
// %u, with any flags, width or length) takes number, the first %s takes text,
// "%%" is a percent sign; every other conversion (a second number, %n, %x,
// %p ...) is copied as it stands, so that no text ever reads an argument it
// was not given.
std::string Kt_CmdFormat(std::string_view format, long number, std::string_view text);
