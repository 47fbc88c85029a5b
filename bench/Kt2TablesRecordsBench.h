#pragma once
// The table records part of the tables benchmark.

// Save, open and save give identical bytes, and every user row is used.
bool tableRecordsAgree();
// Times the records against the plain entity loop; prints the ratio.
bool tableRecordRatios();
