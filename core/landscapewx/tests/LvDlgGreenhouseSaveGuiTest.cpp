// The greenhouse save check (dialog 91) as a person uses it: the lists
// name what the save leaves out, a click on "Ignore Entities on Annotation
// Layer" stores the setting and drops the annotation layer's entities from
// the lists, and "Cancel Save" ends the check so that nothing is written.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/timer.h>

#include <string>
#include <vector>

#include "core/dialogs/KtDlgBridge.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbSymbol.h"
#include "core/landscape/LvDlg_GreenhouseSave.h"
#include "core/landscape/LvFields.h"
#include "core/landscape/tests/LvDwgFixture.h"
#include "core/landscapewx/LvDlgLayouts.h"
#include "core/polys/KtDbPoly.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/poly/KtGePolygon.h"
#include "tests/support/dialogs/KtDlgGuiHarness.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

// Registered while the program's statics are set up, before the tests start; gtest owns the
// environment, and the variable exists to make the call happen.
const testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new PfWxTestEnvironment("kt2_landscapewx_gui_tests"));

using dlg_gui::Centre;
using dlg_gui::Entries;
using dlg_gui::QuietBridge;
using dlg_gui::Shown;

// The check box's own box, at its left end.
wxPoint BoxPoint(wxWindow* control)
{
    const wxRect r = control->GetScreenRect();
    // Screen coordinates, because the click is sent to the root window. A control at (100, 200)
    // with height 20 is hit at (108, 210), on the box and not on its label.
    return wxPoint(r.x + 8, r.y + r.height / 2);
}

// Prepares a drawing with one unlinked symbol on the miscellaneous layer, one on the annotation
// layer, and a paver poly that gets a poly type value but is still reported without a type. The
// check box should make a difference to the annotation symbol alone.
class LvDlgGreenhouseSaveGui : public LvDwgTest {
protected:
    void SetUp() override
    {
        LvDwgTest::SetUp();
        LvInstallDialogLayouts();
        // The previous user interface is kept, since m_ui lives no longer than this fixture and
        // must not stay installed after it.
        m_uiBefore = PfSetUi(&m_ui);
        PlannerTables();
        // The setting starts switched off, so that the first filling shows both symbols and the
        // later click has something to change.
        KtIni::SetBoolean(kIgnoreAnnotationEntities, 0, true);
        Insert("Mystery", LvLayers::kMiscellaneous);
        Insert("Sketch", LvLayers::kAnnotation);
        const KtGePoint3d corners[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
        auto* poly = Add(new KtDbPoly);
        ASSERT_EQ(poly->Set(KtGePolygon(corners, 4)), KT_STATUS_OK);
        ASSERT_TRUE(dwg->Fields()->SetValue(poly, LvFields::kLandscapePolyType, "Paver"));
        dwg->Layers()->MoveToLayer(poly, LvLayers::kPaver);
    }
    void TearDown() override
    {
        // Put back before the base class takes the drawing down and before m_ui is destroyed.
        PfSetUi(m_uiBefore);
        LvDwgTest::TearDown();
    }
    // An insert of a new, unlinked symbol of that name on the kind's layer.
    void Insert(const char* name, int kind)
    {
        auto* symbol = new KtDbSymbol;
        symbol->SetName(name);
        // A negative result means that the drawing did not take the symbol; the insert below needs
        // it there as its definition.
        ASSERT_GE(symbol->AddToDwg(dwg->EntityHost(), nullptr, 0), 0);
        symbol->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(-1, 0, 0), KtGePoint3d(1, 0, 0)));
        auto* insert = new KtDbInsert;
        ASSERT_TRUE(insert->SetDefinition(symbol));
        Add(insert);
        dwg->Layers()->MoveToLayer(insert, kind);
    }

    QuietBridge m_ui;

private:
    PfUi* m_uiBefore = nullptr;
};

// The dialog is modal, so the test cannot go on by itself while it is open: a timer plays the
// clicks from within the dialog's event loop, one step at a time, and the values it collects are
// compared after the dialog has closed.
TEST_F(LvDlgGreenhouseSaveGui, TheIgnoreBoxFillsTheListsAnewAndCancelSaveEndsTheCheck)
{
    int result = 0;
    dlg_gui::Harness harness("Greenhouse harness", "Save...", [&] {
        LvDlg_GreenhouseSave check(*dwg, LvDlg_GreenhouseSave::kIdSave, nullptr);
        result = check.DoModal();
    });

    PfXInput input;
    ASSERT_TRUE(input.Ok()) << input.Error();
    input.SetPump([] { PfWxPump(1); });
    ASSERT_NE(input.WaitForWindow("Greenhouse harness", 5000), 0u) << input.Error();
    PfWxPump(10, 20);

    // The timer's handler captures these by reference; they are declared ahead of it and outlive
    // the run.
    std::vector<std::string> symbolsFirst, polysFirst, symbolsIgnoring;
    bool checkedAfterClick = false, rescued = false;
    std::string failure;
    int step = 0, ticks = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxWindow* dialog = Shown("Greenhouse Save");
        // Ticks that come before the dialog is on the screen do nothing.
        if (!dialog)
            return;
        if (!dlg_gui::ScriptTick(input, dialog, ticks, rescued))
            return;
        switch (step) {
        case 0: {
            symbolsFirst = Entries(dialog, LvDlg_GreenhouseSave::kSymbolList);
            polysFirst = Entries(dialog, LvDlg_GreenhouseSave::kPolyList);
            if (const PfXWindow top = input.WaitForWindow("Greenhouse Save", 1000))
                input.KeepScreenshot(top, "greenhouse-save-unlinked.png");
            const wxPoint c = BoxPoint(dialog->FindWindow(LvDlg_GreenhouseSave::kIgnoreAnnotation));
            if (!input.Click(input.Root(), c.x, c.y))
                failure = "the ignore box cannot be clicked";
            // The click takes effect after this handler has returned to the event loop, so its
            // result is looked at in a later tick.
            ++step;
            break;
        }
        case 1: {
            auto* box = dynamic_cast<wxCheckBox*>(dialog->FindWindow(LvDlg_GreenhouseSave::kIgnoreAnnotation));
            // Waits until the list differs from its first filling, but gives up at tick 100, so
            // that an ignored click ends in failed expectations instead of an endless wait.
            if (Entries(dialog, LvDlg_GreenhouseSave::kSymbolList) == symbolsFirst && ticks < 100)
                return;
            checkedAfterClick = box && box->GetValue();
            symbolsIgnoring = Entries(dialog, LvDlg_GreenhouseSave::kSymbolList);
            if (const PfXWindow top = input.WaitForWindow("Greenhouse Save", 1000))
                input.KeepScreenshot(top, "greenhouse-save-ignoring-annotation.png");
            const wxPoint c = Centre(dialog->FindWindow(kDlgIdCancel));
            if (!input.Click(input.Root(), c.x, c.y))
                failure = "Cancel Save cannot be clicked";
            ++step;
            break;
        }
        default:
            break;
        }
    });
    // A fatal failure inside Run would merely return from Run; the macro makes it end this test as
    // well.
    ASSERT_NO_FATAL_FAILURE(harness.Run(input, timer));

    // Checked first, as the collected values say little about a dialog that did not close.
    ASSERT_TRUE(harness.closed) << "the check did not close";
    ASSERT_EQ(failure, "");
    EXPECT_FALSE(rescued) << "the check ignored the clicks";
    EXPECT_EQ(symbolsFirst, (std::vector<std::string>{"Mystery", "Sketch"}));
    EXPECT_EQ(polysFirst, (std::vector<std::string>{"Paver has no type specified"}));
    EXPECT_TRUE(checkedAfterClick);
    EXPECT_EQ(symbolsIgnoring, (std::vector<std::string>{"Mystery"}));
    EXPECT_EQ(KtIni::GetBoolean(kIgnoreAnnotationEntities), 1) << "the click is stored in the setting";
    EXPECT_EQ(result, kDlgIdCancel) << "Cancel Save ends the check";
}

} // namespace
