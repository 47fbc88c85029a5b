#include "util/pricing/CDlgPriceItemDetails.h"

#include <vector>

#include "resources/halvernutil/HalvernUtilStringIds.h"
#include "platform/PfMessage.h"
#include "util/pricing/PriceEditorViews.h"
#include "util/shared/CHvUtilString.h"
#include "util/sql/CRegistry.h"

CDlgPriceItemDetails::CDlgPriceItemDetails(PfWindow* parent) : m_parent(parent)
{
    CRegistry settings;
    m_symbols = HvPriceSymbols::From(settings.GetDecimalSymbol(), settings.GetThousandsSymbol());
}

int CDlgPriceItemDetails::DoModal()
{
    IPriceEditorViews* views = GetPriceEditorViews();
    return views ? views->RunPriceDetails(*this) : IDCANCEL;
}

const std::string& CDlgPriceItemDetails::Text(int control) const
{
    static const std::string none;
    const auto it = m_texts.find(control);
    return it == m_texts.end() ? none : it->second;
}

bool CDlgPriceItemDetails::IsEnabled(int control) const
{
    const auto it = m_enabled.find(control);
    return it == m_enabled.end() || it->second;
}

void CDlgPriceItemDetails::OnInitDialog()
{
    m_checks[kIdcEnglish] = m_bEnglish;
    m_checks[kIdcMetric] = !m_bEnglish;
    m_checks[kIdcTaxable] = m_iTaxable != 0;
    m_checks[kIdcDefaultSize] = m_iDefaultSizeOrUnit != 0;
    m_checks[kIdcAvailable] = m_iAvailable != 0;
    m_texts[kIdcSku] = m_strSKU;
    m_texts[kIdcSize] = m_strSizeType;
    m_texts[kIdcSupplier] = m_strSupplier;
    if (m_iCostMethod == 1)
        m_dListPrice = HvPriceTimes(m_dCost, m_dMultiplier).value_or(m_dMultiplier * m_dCost);
    m_enabled[kIdcListPrice] = m_iCostMethod != 1;
    m_texts[kIdcListPrice] = Amount(m_dListPrice);
    m_enabled[kIdcNet] = false;
    ShowNet();
    m_texts[kIdcCost] = Amount(m_dCost);
    m_texts[kIdcDelivery] = Amount(m_dDeliveryCharge);
    m_texts[kIdcInstallation] = Amount(m_dInstallationCharge);
    m_texts[kIdcDiscount] = Amount(m_dDiscount);
    m_texts[kIdcGuarantee] = Amount(m_dGuaranteeCharge);
    m_texts[kIdcLaborHours] = Amount(m_dLaborHours);
    if (m_iLaborMethod != 0)
        m_dLaborCharge = HvPriceTimes(m_dLaborRate, m_dLaborHours).value_or(m_dLaborRate * m_dLaborHours);
    m_enabled[kIdcLaborHours] = m_iLaborMethod != 0;
    m_enabled[kIdcLabor] = m_iLaborMethod == 0;
    m_texts[kIdcLabor] = Amount(m_dLaborCharge);
}

void CDlgPriceItemDetails::ShowNet()
{
    m_texts[kIdcNet] = Amount(HvNetPrice(m_dListPrice, m_dDiscount).value_or(0));
}

std::string CDlgPriceItemDetails::Typed(int control, const std::string& text)
{
    // What is left of a number cleared while typing counts as 0, in the
    // edit too, so OK never meets an empty amount.
    const std::string& d = m_symbols.decimal;
    const bool cleared = text.empty() || text == "-" || text == d || text == "-" + d;
    m_texts[control] = cleared ? std::string("0") : text;
    return m_texts[control];
}

void CDlgPriceItemDetails::OnChangeCost(const std::string& typed)
{
    const std::string text = Typed(kIdcCost, typed);
    if (m_iCostMethod != 1)
        return;
    // A text that is no number yet (being typed) leaves the shown values.
    const std::optional<double> cost = HvParsePriceText(text, m_symbols);
    if (!cost)
        return;
    m_dCost = *cost;
    m_dListPrice = HvPriceTimes(m_dCost, m_dMultiplier).value_or(m_dMultiplier * m_dCost);
    m_texts[kIdcListPrice] = Amount(m_dListPrice);
    ShowNet();
}

void CDlgPriceItemDetails::OnChangeDiscount(const std::string& typed)
{
    const std::string text = Typed(kIdcDiscount, typed);
    const std::optional<double> discount = HvParsePriceText(text, m_symbols);
    if (!discount)
        return;
    m_dDiscount = *discount;
    ShowNet();
}

void CDlgPriceItemDetails::OnChangeLaborHours(const std::string& typed)
{
    const std::string text = Typed(kIdcLaborHours, typed);
    const std::optional<double> hours = HvParsePriceText(text, m_symbols);
    if (!hours)
        return;
    m_dLaborHours = *hours;
    m_dLaborCharge = HvPriceTimes(m_dLaborRate, m_dLaborHours).value_or(m_dLaborHours * m_dLaborRate);
    m_texts[kIdcLabor] = Amount(m_dLaborCharge);
}

void CDlgPriceItemDetails::OnEnglish()
{
    m_bEnglish = true;
    m_checks[kIdcEnglish] = true;
    m_checks[kIdcMetric] = false;
}

void CDlgPriceItemDetails::OnMetric()
{
    m_bEnglish = false;
    m_checks[kIdcEnglish] = false;
    m_checks[kIdcMetric] = true;
}

std::optional<int> CDlgPriceItemDetails::OnOK()
{
    struct Field {
        int control;
        double* value;
    };
    double cost = m_dCost, delivery = m_dDeliveryCharge, installation = m_dInstallationCharge,
           discount = m_dDiscount, guarantee = m_dGuaranteeCharge, hours = m_dLaborHours, labor = m_dLaborCharge,
           list = m_dListPrice;
    std::vector<Field> fields = {{kIdcCost, &cost},           {kIdcDelivery, &delivery},
                                 {kIdcInstallation, &installation}, {kIdcDiscount, &discount},
                                 {kIdcGuarantee, &guarantee}, {kIdcLaborHours, &hours}};
    if (m_iLaborMethod == 0)
        fields.push_back({kIdcLabor, &labor});
    if (m_iCostMethod == 0)
        fields.push_back({kIdcListPrice, &list});
    for (const Field& f : fields) {
        const std::optional<double> v = HvParsePriceText(Text(f.control), m_symbols);
        if (!v) {
            const std::string typed = Text(f.control);
            PfMessageRequest r;
            r.text = HvUtilString(kHvUtilIdsPriceNotANumber, &typed);
            r.caption = HvUtilString(kHvUtilIdsPriceDetails);
            r.kind = PfMessageKind::Error;
            r.parent = m_window ? m_window : m_parent;
            PfMessageBox(r);
            return std::nullopt;
        }
        *f.value = *v;
    }
    m_dCost = cost;
    m_dDeliveryCharge = delivery;
    m_dInstallationCharge = installation;
    m_dDiscount = discount;
    m_dGuaranteeCharge = guarantee;
    m_dLaborHours = hours;
    m_dLaborCharge = m_iLaborMethod != 0 ? HvPriceTimes(m_dLaborRate, hours).value_or(hours * m_dLaborRate) : labor;
    m_dListPrice = m_iCostMethod != 0 ? HvPriceTimes(cost, m_dMultiplier).value_or(m_dMultiplier * cost) : list;
    m_strSKU = Text(kIdcSku);
    m_strSizeType = Text(kIdcSize);
    m_strSupplier = Text(kIdcSupplier);
    m_iTaxable = m_checks[kIdcTaxable] ? 1 : 0;
    m_iDefaultSizeOrUnit = m_checks[kIdcDefaultSize] ? 1 : 0;
    m_iAvailable = m_checks[kIdcAvailable] ? 1 : 0;
    m_bEnglish = m_checks[kIdcEnglish];
    return IDOK;
}
