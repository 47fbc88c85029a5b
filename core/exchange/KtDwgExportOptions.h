#pragma once
// The Export Options dialog (155) without its window: one box, "Black as
// AutoCAD "White"" (3673), shown from setting 274 and stored on OK.

inline constexpr int kDlgExportOptions = 155;
inline constexpr int kExportOptionsBlackAsWhite = 3673;

class KtDwgExportOptions {
public:
    // Opens on the stored setting (non-zero: checked).
    explicit KtDwgExportOptions(int stored) : m_checked(stored != 0) {}
    bool Checked() const { return m_checked; }
    void SetChecked(bool checked) { m_checked = checked; }
    // What OK stores in setting 274.
    int Stored() const { return m_checked ? 1 : 0; }

private:
    bool m_checked;
};

// Runs the dialog over setting 274 through the dialog runner; its end code.
int DwgExportOptionsDlg(class PfWindow* owner);
