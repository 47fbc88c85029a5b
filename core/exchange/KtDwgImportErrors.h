#pragma once
// The Import Errors dialog (132): the log of a failed read, shown in a
// read-only field (3515) with OK and Cancel.
#include <string>

inline constexpr int kDlgImportErrors = 132;
inline constexpr int kImportErrorsText = 3515;

// The text the dialog shows: the log file's whole contents; false when
// there is no log file or it is empty.
bool DwgImportErrorsText(const std::string& logPath, std::string& text);
// Shows the dialog when the host's error log exists and holds lines: 0
// when there is none, else the dialog's end code.
int DwgShowImportErrors();
