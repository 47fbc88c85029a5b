#pragma once
// Building a statement set from a selection statement's text.
#include <cstdint>

class KtDwg;
class KtMacro;

// Creates a slot of the drawing's sets (KtSets::Create with flags and
// walker), appends the statement text and compiles it; on success *slot is
// the slot and the answer 1, on any failure the slot is destroyed again and
// the answer 0 (a null text or drawing, a slot that cannot be had, a text
// that does not parse or compile).
int CAD_CompileSelectionSet(std::uint32_t flags, const char* text, KtDwg* drawing, int walker, KtMacro* macro,
                            int* slot);
