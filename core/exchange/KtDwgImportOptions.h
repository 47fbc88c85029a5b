#pragma once
// The Import Options dialog (154) without its window: the unit list, the
// custom factor field and the "Ask when opening" box, as the dialog's
// controls change one another, and what OK stores in the settings 108
// (DefaultLinearFlag) and 109 (DefaultLinearFactor).
#include <string>

inline constexpr int kDlgImportOptions = 154;
inline constexpr int kImportOptionsUnits = 2547;  // combo box
inline constexpr int kImportOptionsFactor = 2546; // edit field
inline constexpr int kImportOptionsAsk = 3270;    // check box

class KtDwgImportOptions {
public:
    // Opens on the stored flag (-1 ask, 0 ... 5 the unit entry) and factor.
    KtDwgImportOptions(int storedFlag, double storedFactor);

    // The six entries of the unit list ("Inches" ... "Custom").
    static std::string UnitText(int index);

    int Selection() const { return m_selection; }
    const std::string& FactorText() const { return m_factorText; }
    bool Ask() const { return m_ask; }
    bool FactorEnabled() const { return m_factorEnabled; }
    bool UnitsEnabled() const { return m_unitsEnabled; }

    // The user picks an entry of the list.
    void Select(int index);
    // The user types into the factor field: text is the field's new text.
    void TypeFactor(const std::string& text);
    // The user toggles the "Ask when opening" box.
    void SetAsk(bool checked);

    // OK: true when the dialog may end, with flag and factor what it stores
    // (storeFactor false: the factor stays as stored); false keeps the
    // dialog open with problem the message to show.
    struct Result {
        int flag = -1;
        double factor = 0.0;
        bool storeFactor = false;
        std::string problem;
    };
    bool Ok(Result& result) const;

    // Parses a number as the field holds it; false for other text.
    static bool ParseFactor(const std::string& text, double& value);
    // The factor as the field shows it.
    static std::string FormatFactor(double factor);

private:
    void UpdateEnabled();
    int m_selection = 0;
    std::string m_factorText;
    bool m_ask = false;
    bool m_factorEnabled = false;
    bool m_unitsEnabled = false;
    bool m_guard = false;
};

// Runs the dialog over the stored settings through the dialog runner; the
// end code (1 OK, 2 Cancel, 0 when no runner is installed).
int DwgImportOptionsDlg(class PfWindow* parent);
