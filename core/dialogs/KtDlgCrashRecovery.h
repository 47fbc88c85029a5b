#pragma once
// Dialog 131 "Crash Recovery": the recovery copies an ended session left,
// one a line, with Recover (1), Delete (3515) and Ignore (2).
#include <functional>
#include <string>

class wxWindow;

inline constexpr int kDlgCrashRecovery = 131;
inline constexpr int kDlgCrashRecoveryFiles = 3516;
inline constexpr int kDlgCrashRecoveryDelete = 3515;

// The texts of the dialog above its list; with interrupted the warning that
// an earlier reload of the same files did not finish comes first.
std::string KtDlgCrashRecoveryText(bool interrupted);
// Dialog 130 "Application - Fatal Error" owned by owner: the recovery folder
// and, after Continue, the log that recover() gives; Continue is then
// greyed and Shut Down Now ends the dialog. 1; Shut Down Now before
// Continue skips the recovery.
int KtDlgRunFatalError(wxWindow* owner, const std::string& folder, const std::function<std::string()>& recover);
inline constexpr int kDlgFatalError = 130;

// Runs the dialog owned by owner (null: none); its answer: 1 Recover, 3515
// Delete, 2 Ignore (also when the dialog is closed).
int KtDlgRunCrashRecovery(wxWindow* owner, const std::string& files, bool interrupted);
