#pragma once
// The "Price Details" dialog (dialog 8114) over one price row of a catalogue
// object, run by the price grids' Add and Edit. The caller fills the values,
// runs it, and reads them after OK; it writes to no database. The window is
// shown by the installed pricing views and calls the handlers below with
// the texts of its edits; the logic has no toolkit.
#include <map>
#include <optional>
#include <string>

#include "platform/PfWindow.h"
#include "util/pricing/PriceNumbers.h"

class CDlgPriceItemDetails {
public:
    enum : int { IDD = 8114, IDOK = 1, IDCANCEL = 2 };
    enum eControl : int {
        kIdcSku = 7013,
        kIdcSize = 7153,
        kIdcListPrice = 7015,
        kIdcCost = 7156,
        kIdcNet = 7157,
        kIdcDelivery = 7158,
        kIdcInstallation = 7159,
        kIdcGuarantee = 7160,
        kIdcLabor = 7161,
        kIdcTaxable = 7162,
        kIdcAvailable = 7163,
        kIdcSupplier = 7164,
        kIdcDefaultSize = 7165,
        kIdcLaborHours = 7167,
        kIdcEnglish = 7154,
        kIdcMetric = 7155,
        kIdcDiscount = 7106,
    };

    explicit CDlgPriceItemDetails(PfWindow* parent);

    // The values, public as the callers set and read them.
    std::string m_strSKU;
    std::string m_strSizeType;
    double m_dListPrice = 0;
    double m_dCost = 0;
    double m_dDeliveryCharge = 0;
    double m_dInstallationCharge = 0;
    double m_dGuaranteeCharge = 0;
    double m_dLaborCharge = 0;
    double m_dLaborHours = 0;
    double m_dDiscount = 0;
    int m_iTaxable = 0;
    int m_iDefaultSizeOrUnit = 0;
    bool m_bEnglish = false;
    int m_iAvailable = 0;
    std::string m_strSupplier;

    void SetCostMethod(int method) { m_iCostMethod = method; }
    int GetCostMethod() const { return m_iCostMethod; }
    void SetMultiplier(double multiplier) { m_dMultiplier = multiplier; }
    double GetMultiplier() const { return m_dMultiplier; }
    void SetLaborMethod(int method) { m_iLaborMethod = method; }
    int GetLaborMethod() const { return m_iLaborMethod; }
    void SetLaborRate(double rate) { m_dLaborRate = rate; }
    double GetLaborRate() const { return m_dLaborRate; }

    // Runs the dialog through the installed views; IDCANCEL when none is.
    int DoModal();

    // ---- What the window shows, kept by control id ---------------------------
    std::map<int, std::string> m_texts;
    std::map<int, bool> m_enabled;
    std::map<int, bool> m_checks;
    const std::string& Text(int control) const;
    bool IsEnabled(int control) const;

    // ---- Handlers the window calls --------------------------------------------
    void OnInitDialog();
    // A change of an edit's text (cost, discount, labour hours). An empty
    // text, a lone sign, decimal symbol or both become "0" in the edit.
    void OnChangeCost(const std::string& text);
    void OnChangeDiscount(const std::string& text);
    void OnChangeLaborHours(const std::string& text);
    void OnEnglish();
    void OnMetric();
    // OK with the edits' texts in m_texts and the boxes in m_checks: IDOK,
    // or none when an amount is no number (a box says which; the dialog
    // stays and the values keep what they had).
    std::optional<int> OnOK();

    PfWindow* m_parent;
    PfWindow* m_window = nullptr; // while shown: the owner of its boxes

private:
    std::string Amount(double value) const { return HvPriceText(value, m_symbols); }
    void ShowNet();
    std::string Typed(int control, const std::string& text);
    HvPriceSymbols m_symbols;
    double m_dMultiplier = 1;
    double m_dLaborRate = 0;
    int m_iCostMethod = 0;
    int m_iLaborMethod = 0;
};
