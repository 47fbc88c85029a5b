#pragma once
// The user's snap choice, which new drawing commands take over.
#include <cstdint>

class KtDwg;

// The active command's stack keeps word as the user snap; without a
// keyboard-entry mode in it keyboard entry is switched off, and the pointer's
// move is sent again so that the hover snap follows at once (not for the
// command 106).
void CAD_SetUserSnap(KtDwg* drawing, uint32_t word);
