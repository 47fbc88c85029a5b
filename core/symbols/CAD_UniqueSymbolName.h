#pragma once
// A name for a symbol definition a command makes for itself (the rubber
// stamp's, a converted marker's): the prefix and a number not yet taken in
// the drawing, with the description "Anonymous <prefix>" and the type
// "_<prefix>".
#include <cstdint>

class KtDwg;
class KtGeSymbol;

// 1 with the record's name, description and type set. The number 0 (a
// start at midnight exactly, or a count that came round) is skipped for 1.
// 0, the record left as it was, when the prefix leaves no room for a number.
extern "C" int CAD_UniqueSymbolName(KtDwg* drawing, KtGeSymbol* symbol, const char* prefix);
// The same from a given start number instead of the time of day.
int CAD_UniqueSymbolNameFrom(KtDwg* drawing, KtGeSymbol* symbol, const char* prefix, uint32_t start);
