// The text's edit dialog on the display, in both forms: each layout holds
// exactly the fields of the text's edit table that its form shows, the font
// and alignment as combo boxes, the numbers as text fields and the effects
// and the border as three-state check boxes.
#include <gtest/gtest.h>

#include <wx/wx.h>
#include <wx/xrc/xmlres.h>

#include <cstdlib>
#include <set>

#include "core/entities/KtDbText.h"
#include "core/entities/tests/KtAidsFakes.h"
#include "geometry/hedron/KtGeMaterial.h"
#include "platform/PfProcess.h"
#include "tests/support/platform/PfWxTestEnvironment.h"

namespace {

class KtTextDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(PfWxTestStart("kt2_entities_gui_tests")) << "no display";
        // The handlers build the controls named in the resource, so they are registered before the
        // file is loaded and a dialog is made from it.
        wxXmlResource::Get()->InitAllHandlers();
        ASSERT_TRUE(wxXmlResource::Get()->Load(RESOURCES "/kt2/text-edit-dialogs.xrc"));
    }
    static void TearDownTestSuite() { wxXmlResource::Get()->Unload(RESOURCES "/kt2/text-edit-dialogs.xrc"); }
};

TEST_F(KtTextDialogs, BothFormsHoldTheFieldsOfTheEditTable)
{
    KtDbText text;
    // These two sets pick the control class expected of a row. An id in neither must be a text
    // field.
    const std::set<int> combos = {3471, 3472};
    const std::set<int> checks = {3480, 3481, 3482, 3483, 3429};
    // The two forms differ in one field: 3475 is expected in the 3D layout and must be absent from
    // the other.
    struct Form {
        int dialog;
        bool in3D;
        std::set<int> shown;
    } forms[] = {
        {2191, false, {3471, 3472, 3473, 3474, 3477, 3478, 3543, 3544, 3479, 3480, 3481, 3482, 3483, 3429}},
        {2192, true, {3471, 3472, 3473, 3474, 3475, 3477, 3478, 3543, 3544, 3479, 3480, 3481, 3482, 3483, 3429}},
    };
    for (const Form& f : forms) {
        KtFakeAidsHost host;
        // Set before the text is asked for anything, since the dialog id expected below depends on
        // the host being in 3D or not.
        host.in3d = f.in3D;
        ASSERT_EQ(text.EditDlgID(), f.dialog);
        wxDialog* dlg = wxXmlResource::Get()->LoadDialog(nullptr, std::to_string(f.dialog));
        ASSERT_NE(dlg, nullptr) << f.dialog;
        const EDITDLGDATA* rows = text.EditDlgDataPtr();
        std::set<int> found;
        for (int i = 0; i < text.EditDlgDataCount(); ++i) {
            wxWindow* w = dlg->FindWindow(rows[i].controlId);
            // A row without a control is not an error yet. The table serves both forms, and the
            // comparison of the sets after the loop tells whether the gap was expected.
            if (!w)
                continue;
            if (combos.count(rows[i].controlId))
                EXPECT_NE(dynamic_cast<wxComboBox*>(w), nullptr) << rows[i].controlId;
            else if (checks.count(rows[i].controlId)) {
                auto* box = dynamic_cast<wxCheckBox*>(w);
                ASSERT_NE(box, nullptr) << rows[i].controlId;
                // Three states let a box stand for a mixed value as well as on and off.
                EXPECT_TRUE(box->Is3State()) << rows[i].controlId;
            } else
                EXPECT_NE(dynamic_cast<wxTextCtrl*>(w), nullptr) << rows[i].controlId;
            found.insert(rows[i].controlId);
        }
        // Equality fails both ways: when a field the form should show has no control, and when the
        // layout holds a table field that belongs to the other form alone.
        EXPECT_EQ(found, f.shown) << f.dialog;
        EXPECT_NE(dlg->FindWindow(wxID_OK), nullptr);
        EXPECT_NE(dlg->FindWindow(wxID_CANCEL), nullptr);
        if (f.dialog == 2192) {
            PfWxShowForPicture(dlg);
        }
        // A wxWidgets top-level window is released through Destroy, not delete. It runs once per
        // form, so the first dialog is given up before the second is loaded.
        dlg->Destroy();
    }
}

} // namespace
