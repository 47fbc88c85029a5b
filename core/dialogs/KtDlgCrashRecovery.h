#pragma once
// Dialog 131 "Crash Recovery": the recovery copies an ended session left,
// one a line, with Recover (1), Delete (3515) and Ignore (2).
#include <string>

class wxWindow;

inline constexpr int kDlgCrashRecovery = 131;
inline constexpr int kDlgCrashRecoveryFiles = 3516;
inline constexpr int kDlgCrashRecoveryDelete = 3515;

// The texts of the dialog above its list; with interrupted the warning that
// an earlier reload of the same files did not finish comes first.
std::string KtDlgCrashRecoveryText(bool interrupted);
// Runs the dialog owned by owner (null: none); its answer: 1 Recover, 3515
// Delete, 2 Ignore (also when the dialog is closed).
int KtDlgRunCrashRecovery(wxWindow* owner, const std::string& files, bool interrupted);
