/*
 * Builds steps as closures that are called again until they return true. TypeInto remembers how
 * far it got between calls, while Until only asks its condition each time.
 */
#include "tests/support/dialogs/KtDlgGuiSteps.h"

#include <wx/textctrl.h>

#include <memory>
#include <utility>

#include "tests/support/dialogs/KtDlgGuiHarness.h"

namespace dlg_gui {

std::string Text(wxWindow* dialog, int id)
{
    auto* field = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
    return field ? field->GetValue().utf8_string() : std::string("(none)");
}

bool Enabled(wxWindow* dialog, int id)
{
    wxWindow* w = dialog->FindWindow(id);
    return w && w->IsEnabled();
}

Step TypeInto(int id, std::string text, Condition cond)
{
    // Shared, so that copies of the returned Step advance together; a plain int captured by value
    // would be const in the lambda.
    auto stage = std::make_shared<int>(0);
    return [=](wxWindow* dialog, PfXInput& input) {
        if (*stage == 0) {
            const wxPoint c = Centre(dialog->FindWindow(id));
            input.Click(input.Root(), c.x, c.y);
            ++*stage;
            // Returning lets the toolkit handle the click before the next call sends keys.
            return false;
        }
        if (*stage == 1) {
            input.Key("ctrl+a");
            input.Type(text);
            ++*stage;
            return false;
        }
        return cond ? cond(dialog) : Text(dialog, id) == text;
    };
}

Step Until(Condition cond)
{
    return [cond = std::move(cond)](wxWindow* dialog, PfXInput&) { return cond(dialog); };
}

} // namespace dlg_gui
