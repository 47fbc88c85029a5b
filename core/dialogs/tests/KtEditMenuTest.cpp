// The shared edit-field menu's entries by the field's state: what a person
// can do to the field at that moment, and nothing else.
#include "core/dialogs/CAD_EditMenu.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The entries offered, as letters in menu order: U undo, T cut, C copy,
// P paste, D delete, A select all; "-" for one not offered.
std::string Offered(const KtEditFieldState& state)
{
    const char letters[kEditMenuItems + 1] = "UTCPDA";
    const std::array<bool, kEditMenuItems> on = KtEditMenuEnabled(state);
    std::string out;
    for (int k = 0; k < kEditMenuItems; ++k)
        out += on[size_t(k)] ? letters[k] : '-';
    return out;
}

TEST(EditMenu, EntriesFollowTheFieldsState)
{
    const struct {
        const char* what;
        KtEditFieldState state;
        const char* offered;
    } rows[] = {
        // editable, canUndo, hasSelection, allSelected, empty, clipboardHasText
        {"an empty field", {true, false, false, false, true, false}, "------"},
        {"an empty field, text on the clipboard", {true, false, false, false, true, true}, "---P--"},
        {"text, nothing selected", {true, false, false, false, false, false}, "-----A"},
        {"text, part selected", {true, false, true, false, false, false}, "-TC-DA"},
        {"text, all selected (a new editor)", {true, false, true, true, false, false}, "-TC-D-"},
        {"typed into, all selected, clipboard text", {true, true, true, true, false, true}, "UTCPD-"},
        {"read-only, part selected", {false, true, true, false, false, true}, "--C--A"},
        {"read-only, nothing selected", {false, false, false, false, false, true}, "-----A"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Offered(r.state), r.offered) << r.what;
}

} // namespace
