// The edit dialogs of the marker and the symbol insert on the display: each
// layout loads and holds exactly the fields of its entity's edit table that
// its form shows, the first as a combo box and the others as text fields.
#include <gtest/gtest.h>

#include <wx/wx.h>
#include <wx/xrc/xmlres.h>

#include <cstdlib>
#include <set>

#include "tests/support/platform/PfWxTestEnvironment.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/tests/KtAidsFakes.h"
#include "geometry/hedron/KtGeMaterial.h"
#include "platform/PfProcess.h"

namespace {

class KtSymbolDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(PfWxTestStart("kt2_entities_gui_tests")) << "no display";
        wxXmlResource::Get()->InitAllHandlers();
        ASSERT_TRUE(wxXmlResource::Get()->Load(RESOURCES "/kt2/symbol-edit-dialogs.xrc"));
    }
    static void TearDownTestSuite() { wxXmlResource::Get()->Unload(RESOURCES "/kt2/symbol-edit-dialogs.xrc"); }
};

TEST_F(KtSymbolDialogs, EveryFormHoldsTheFieldsOfItsEditTable)
{
    KtDbMarker marker;
    KtDbInsert insert;
    struct Form {
        int dialog;
        KtDbEntity* entity;
        bool in3D;
        std::set<int> shown;
    } forms[] = {
        {2193, &marker, false, {3457, 3458, 3459, 3460, 3461, 3462}},
        {2195, &insert, false, {3463, 3464, 3465, 3467, 3468, 3470}},
        {2196, &insert, true, {3463, 3464, 3465, 3466, 3467, 3468, 3469, 3470}},
    };
    for (const Form& f : forms) {
        KtFakeAidsHost host;
        host.in3d = f.in3D;
        ASSERT_EQ(f.entity->EditDlgID(), f.dialog);
        wxDialog* dlg = wxXmlResource::Get()->LoadDialog(nullptr, std::to_string(f.dialog));
        ASSERT_NE(dlg, nullptr) << f.dialog;
        const EDITDLGDATA* rows = f.entity->EditDlgDataPtr();
        std::set<int> found;
        for (int i = 0; i < f.entity->EditDlgDataCount(); ++i) {
            wxWindow* w = dlg->FindWindow(rows[i].controlId);
            if (!w)
                continue;
            if (i == 0)
                EXPECT_NE(dynamic_cast<wxComboBox*>(w), nullptr) << rows[i].controlId;
            else
                EXPECT_NE(dynamic_cast<wxTextCtrl*>(w), nullptr) << rows[i].controlId;
            found.insert(rows[i].controlId);
        }
        EXPECT_EQ(found, f.shown) << f.dialog;
        EXPECT_NE(dlg->FindWindow(wxID_OK), nullptr);
        EXPECT_NE(dlg->FindWindow(wxID_CANCEL), nullptr);
        if (f.dialog == 2196) {
            PfWxShowForPicture(dlg);
        }
        dlg->Destroy();
    }
}

} // namespace
