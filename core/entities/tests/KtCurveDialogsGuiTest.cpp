// The edit dialogs of the line, ellipse, arc and circle on the display: each
// layout loads, has the size of its 252 x 218 dialog units and holds the
// fields of its entity's edit table, and only those its form shows.
#include <gtest/gtest.h>

#include <wx/wx.h>
#include <wx/xrc/xmlres.h>

#include <cstdlib>
#include <set>

#include "tests/support/platform/PfWxTestEnvironment.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/tests/KtAidsFakes.h"
#include "geometry/hedron/KtGeMaterial.h"
#include "platform/PfProcess.h"
#include "tests/support/platform/PfLibraryCaches.h"

namespace {

class KtCurveDialogs : public ::testing::Test {
protected:
    // The toolkit and the layout file are set up once for the whole suite. The handlers must be in
    // place before a dialog is loaded, since they build the controls from the XML.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(PfWxTestStart("kt2_entities_gui_tests")) << "no display";
        wxXmlResource::Get()->InitAllHandlers();
        ASSERT_TRUE(wxXmlResource::Get()->Load(RESOURCES "/kt2/curve-edit-dialogs.xrc"));
    }
    static void TearDownTestSuite()
    {
        // The layout is unloaded while the toolkit is still running; the cleanup on the next line
        // ends it.
        wxXmlResource::Get()->Unload(RESOURCES "/kt2/curve-edit-dialogs.xrc");
        wxEntryCleanup();
    }
};

// The dialog number serves twice, as the id the entity must report and, in decimal, as the name of
// the layout. The entity is borrowed from the test.
struct Form {
    int dialog;
    KtDbEntity* entity;
    bool in3D;
    std::set<int> shown; // the fields the form has, as its layout lists them
};

TEST_F(KtCurveDialogs, EveryFormHoldsTheFieldsOfItsEditTable)
{
    KtDbLine line;
    KtDbEllipse ellipse;
    KtDbArc arc;
    KtDbCircle circle;
    // Each entity appears twice, flat and in 3D. The line's 3D form adds 3432 and 3435, while the
    // ellipse's drops 3550, 3551 and 3441 and gains 3438.
    const Form forms[] = {
        {2181, &line, false, {3430, 3431, 3433, 3434}},
        {2182, &line, true, {3430, 3431, 3432, 3433, 3434, 3435}},
        {2175, &ellipse, false, {3436, 3437, 3550, 3551, 3441, 3439, 3440}},
        {2176, &ellipse, true, {3436, 3437, 3438, 3439, 3440}},
        {2183, &arc, false, {3451, 3452, 3454, 3455, 3456}},
        {2184, &arc, true, {3451, 3452, 3453, 3454, 3455, 3456}},
        {2185, &circle, false, {3447, 3448, 3450}},
        {2186, &circle, true, {3447, 3448, 3449, 3450}},
    };
    for (const Form& f : forms) {
        KtFakeAidsHost host;
        // The mode must be set before the entity is asked: the same line answers 2181 when flat
        // and 2182 in 3D.
        host.in3d = f.in3D;
        ASSERT_EQ(f.entity->EditDlgID(), f.dialog);
        wxDialog* dlg = wxXmlResource::Get()->LoadDialog(nullptr, std::to_string(f.dialog));
        ASSERT_NE(dlg, nullptr) << f.dialog;
        // Dialog units depend on the font, so the expected pixels come from the dialog's own
        // conversion and not from fixed numbers.
        EXPECT_EQ(dlg->GetSize(), dlg->ConvertDialogToPixels(wxSize(252, 218))) << f.dialog;
        const EDITDLGDATA* rows = f.entity->EditDlgDataPtr();
        std::set<int> found;
        for (int i = 0; i < f.entity->EditDlgDataCount(); ++i) {
            // A table row without a control in this form gives null and is passed over, because
            // one table serves both forms. Comparing the sets afterwards catches a missing field
            // as well as one too many.
            wxWindow* w = dlg->FindWindow(rows[i].controlId);
            if (w) {
                EXPECT_NE(dynamic_cast<wxTextCtrl*>(w), nullptr) << rows[i].controlId;
                found.insert(rows[i].controlId);
            }
        }
        EXPECT_EQ(found, f.shown) << f.dialog;
        EXPECT_NE(dlg->FindWindow(wxID_OK), nullptr);
        EXPECT_NE(dlg->FindWindow(wxID_CANCEL), nullptr);
        // Top-level windows are given back to the toolkit with Destroy and not with delete.
        dlg->Destroy();
    }
}

TEST_F(KtCurveDialogs, TheEllipseFormShowsItsLabels)
{
    wxDialog* dlg = wxXmlResource::Get()->LoadDialog(nullptr, "2175");
    ASSERT_NE(dlg, nullptr);
    std::set<std::string> labels;
    // Only direct children are visited, so the labels have to sit on the dialog itself.
    for (wxWindow* w : dlg->GetChildren())
        if (auto* t = dynamic_cast<wxStaticText*>(w))
            labels.insert(t->GetLabel().ToStdString());
    // GetLabel keeps the ampersands that mark the access keys, so they are part of the expected
    // texts.
    for (const char* l : {"Center &X:", "Center &Y:", "Radius X:", "Radius Y:", "X &Axis Angle:", "&Start Angle:",
                          "&Included Angle:"})
        EXPECT_EQ(labels.count(l), 1u) << l;
    PfWxShowForPicture(dlg);
    dlg->Destroy();
}

} // namespace
