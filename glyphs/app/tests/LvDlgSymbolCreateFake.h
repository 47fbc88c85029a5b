#pragma once
// Dialog 190 "Save Symbol" as the headless stand-in of its window holds it:
// its controls by id, as the dialog's window layout makes them, for tests
// that run the dialog's logic without a display (its own and SaveSymbol's).
#include <map>

#include "glyphs/app/LvDlg_SymbolCreate.h"
#include "tests/support/dialogs/KtDlgFake.h"

namespace glyphor_tests {

inline std::map<int, dlg_fake::Control> SymbolCreateControls()
{
    using dlg_fake::Kind;
    using Dlg = LvDlg_SymbolCreate;
    auto control = [](Kind kind, const char* text) {
        dlg_fake::Control made;
        made.kind = kind;
        made.text = text;
        return made;
    };
    return {
        {Dlg::kName, control(Kind::Edit, "")},
        {Dlg::kLibraryList, control(Kind::List, "")},
        {Dlg::kCategoryLabel, control(Kind::Static, "Category:")},
        {Dlg::kCategoryList, control(Kind::List, "")},
        {Dlg::kDescription, control(Kind::Edit, "")},
        {Dlg::kLink, control(Kind::Check, "&Link to Database ")},
        {Dlg::kOk, control(Kind::Button, "OK")},
        {Dlg::kCancel, control(Kind::Button, "Cancel")},
    };
}

} // namespace glyphor_tests
