/*
 * Lets the user choose the unit factor for imports, or to be asked instead, and stores the choice
 * in the settings. KtDwgImportOptions holds the state and rules without touching a window;
 * OptionsProc passes each control's change to it, and Show then writes the whole state back to the
 * controls. Unit and factor follow each other, with m_guard stopping one update from setting off
 * the other. Settings are written only on OK, after the model has accepted the input.
 */
#include "core/exchange/KtDwgImportOptions.h"

#include <charconv>
#include <cmath>

#include "core/dialogs/CAD_Dlg.h"
#include "core/exchange/KtDwgImportRules.h"
#include "core/settings/KtIni.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtDlgRunner.h"
#include "platform/PfUi.h"

namespace {

constexpr int kDefaultLinearFlag = 108;
constexpr int kDefaultLinearFactor = 109;
const char* const kUnitTexts[kImportUnitCount] = {"Inches", "Feet", "Meters", "Centimeters", "Millimeters", "Custom"};

} // namespace

KtDwgImportOptions::KtDwgImportOptions(int storedFlag, double storedFactor)
{
    m_ask = storedFlag == -1;
    // Only flags from 1 up name a unit directly, for example 2 for Meters. For -1 and 0 the unit
    // is worked out from the stored factor, and a flag past the list counts as Custom.
    if (storedFlag < 1)
        m_selection = KtImportUnitIndex(storedFactor);
    else
        m_selection = storedFlag < kImportUnitCount ? storedFlag : kImportUnitCustom;
    m_factorText = FormatFactor(storedFactor);
    m_unitsEnabled = !m_ask;
    m_factorEnabled = !m_ask;
}

std::string KtDwgImportOptions::UnitText(int index)
{
    return index >= 0 && index < kImportUnitCount ? kUnitTexts[index] : "";
}

// The factor can be edited only for Custom, since the other units have a fixed one.
void KtDwgImportOptions::UpdateEnabled()
{
    m_unitsEnabled = !m_ask;
    m_factorEnabled = !m_ask && m_selection == kImportUnitCustom;
}

void KtDwgImportOptions::Select(int index)
{
    if (index < 0 || index >= kImportUnitCount)
        return;
    m_selection = index;
    // Choosing a unit replaces the factor text with that unit's value. Custom keeps the text as a
    // starting point, and a call from TypeFactor has the guard set, so what the user is typing is
    // not reformatted.
    if (!m_guard && index != kImportUnitCustom) {
        m_guard = true;
        m_factorText = FormatFactor(KtImportUnitFactor(index));
        m_guard = false;
    }
    UpdateEnabled();
}

void KtDwgImportOptions::TypeFactor(const std::string& text)
{
    m_factorText = text;
    if (m_guard)
        return;
    double value = 0.0;
    // Text that is not yet a number, such as a lone "-", is kept as typed and leaves the selected
    // unit alone.
    if (ParseFactor(text, value)) {
        m_guard = true;
        Select(KtImportUnitIndex(value));
        m_guard = false;
    }
}

void KtDwgImportOptions::SetAsk(bool checked)
{
    m_ask = checked;
    m_unitsEnabled = !checked;
    m_factorEnabled = !checked;
}

bool KtDwgImportOptions::Ok(Result& result) const
{
    result = Result();
    // The factor is left out here, so the one stored earlier survives and picks the unit when the
    // dialog opens next.
    if (m_ask) {
        result.flag = -1;
        result.storeFactor = false;
        return true;
    }
    result.flag = m_selection;
    result.storeFactor = true;
    // Only Custom depends on the typed text; a listed unit takes its factor from the unit table,
    // so its text cannot make OK fail.
    if (m_selection == kImportUnitCustom) {
        double value = 0.0;
        if (!ParseFactor(m_factorText, value)) {
            result.problem = "Please enter a number.";
            return false;
        }
        if (value <= 0.0) {
            result.problem = "Please enter a number greater than 0.";
            return false;
        }
        result.factor = value;
    } else {
        result.factor = KtImportUnitFactor(m_selection);
    }
    return true;
}

// Accepts one finite number with spaces or tabs around it. The whole rest must be used up: "2,5"
// stops at the comma and fails. On failure value keeps what it held.
bool KtDwgImportOptions::ParseFactor(const std::string& text, double& value)
{
    size_t begin = text.find_first_not_of(" \t");
    size_t end = text.find_last_not_of(" \t");
    if (begin == std::string::npos)
        return false;
    const char* first = text.data() + begin;
    const char* last = text.data() + end + 1;
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(first, last, v);
    // The isfinite test is needed because from_chars also reads "inf" and "nan" as numbers.
    if (ec != std::errc() || ptr != last || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// Without a precision, to_chars writes the shortest text that reads back as the same double, so
// 0.0254 shows as "0.0254" and ParseFactor recovers it exactly.
std::string KtDwgImportOptions::FormatFactor(double factor)
{
    char buffer[64];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, factor);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

// ---- The dialog ----------------------------------------------------------------

namespace {

void Show(PfWindow* dialog, const KtDwgImportOptions& model)
{
    PfUi& ui = PfGetUi();
    if (PfWindow* units = ui.GetDlgItem(dialog, kImportOptionsUnits)) {
        ui.SetListIndex(units, model.Selection());
        ui.EnableWindow(units, model.UnitsEnabled());
    }
    if (PfWindow* factor = ui.GetDlgItem(dialog, kImportOptionsFactor)) {
        // Written only when it differs, so the field is not reset under the user while typing.
        if (ui.GetWindowText(factor) != model.FactorText())
            ui.SetWindowText(factor, model.FactorText());
        ui.EnableWindow(factor, model.FactorEnabled());
    }
    if (PfWindow* ask = ui.GetDlgItem(dialog, kImportOptionsAsk))
        ui.SetCheck(ask, model.Ask());
}

intptr_t OptionsProc(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t /*lParam*/)
{
    auto* model = reinterpret_cast<KtDwgImportOptions*>(CAD_DlgGetInfo(dialog, kDlgInfoUserData));
    PfUi& ui = PfGetUi();
    switch (message) {
    case KtDlgMsg::InitDialog:
        // The list has to be filled before Show, which selects an entry by index.
        if (PfWindow* units = ui.GetDlgItem(dialog, kImportOptionsUnits)) {
            ui.ClearList(units);
            for (int i = 0; i < kImportUnitCount; ++i)
                ui.AddListEntry(units, KtDwgImportOptions::UnitText(i));
        }
        if (model)
            Show(dialog, *model);
        CAD_DlgInitialize(dialog, kDlgCenterOnMainWindow);
        return 1;
    case KtDlgMsg::Command: {
        if (!model)
            return 0;
        const int id = int(wParam & 0xFFFF);
        if (id == kImportOptionsUnits) {
            if (PfWindow* units = ui.GetDlgItem(dialog, kImportOptionsUnits))
                model->Select(ui.GetListIndex(units));
            Show(dialog, *model);
            return 1;
        }
        if (id == kImportOptionsFactor) {
            if (PfWindow* factor = ui.GetDlgItem(dialog, kImportOptionsFactor))
                model->TypeFactor(ui.GetWindowText(factor));
            Show(dialog, *model);
            return 1;
        }
        if (id == kImportOptionsAsk) {
            if (PfWindow* ask = ui.GetDlgItem(dialog, kImportOptionsAsk))
                model->SetAsk(ui.GetCheck(ask));
            Show(dialog, *model);
            return 1;
        }
        if (id == kDlgIdOk) {
            KtDwgImportOptions::Result result;
            if (!model->Ok(result)) {
                CAD_MsgDispatchText(0x9610, result.problem.c_str());
                return 1; // the dialog stays open
            }
            // With the ask box ticked only the flag is written, and the stored factor stays as it
            // was.
            if (result.storeFactor)
                KtIni::SetNumber(kDefaultLinearFactor, 0, result.factor, true);
            KtIni::SetIndex(kDefaultLinearFlag, result.flag, true);
            CAD_DlgEnd(dialog, kDlgIdOk);
            return 1;
        }
        if (id == kDlgIdCancel) {
            CAD_DlgEnd(dialog, kDlgIdCancel);
            return 1;
        }
        return 0;
    }
    default:
        return CAD_DlgDefProc(dialog, message, wParam, 0);
    }
}

} // namespace

int DwgImportOptionsDlg(PfWindow* parent)
{
    // The model lives on this stack frame and the dialog holds only its address, which works
    // because KtDlgRun returns after the dialog has ended.
    KtDwgImportOptions model(KtIni::GetIndex(kDefaultLinearFlag), KtIni::GetNumber(kDefaultLinearFactor));
    KtDialog request;
    request.idTemplate = kDlgImportOptions;
    request.dlgProc = &OptionsProc;
    request.hwndOwner = parent;
    request.userData = reinterpret_cast<intptr_t>(&model);
    return KtDlgRun(request);
}
