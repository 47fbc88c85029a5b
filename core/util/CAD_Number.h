#pragma once
// Counting the parts of a number text.

// The length of a number text into *length and the count of characters
// after its first "." or "," into *decimals (0 when there is none). Either
// pointer may be null; a null text counts as empty.
void CAD_NumberTextDecimals(const char* text, int* length, int* decimals);
