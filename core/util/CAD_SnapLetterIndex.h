#pragma once
// The command cursors show a snap kind by its letter: the letter's place
// among the snap letters of the core's texts is the cursor's index.

// Writes to index the position (0 to 35) of letter's low byte among the
// first 36 snap letters; a letter that is not one leaves index unchanged.
void CAD_SnapLetterIndex(int letter, int* index);
