/*
 * Gives dialog tests a ready environment, a scriptable dialog and a way to check what was drawn.
 * The fixture installs its own app context, units, UI and dialog host as globals before a test and
 * takes them out afterwards. RunTestDialog passes a TestDialog's address through the request's
 * user data, and the dialog procedure reads it back to reach the test's hooks. The screen grab
 * helpers run external X11 and image tools and reduce the picture to a small colour count.
 */
#include "core/dialogs/tests/DlgTestSupport.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <set>

#include "core/dialogs/KtDlgWindow.h"
#include "core/util/CAD_Msg.h"
#include "platform/PfProcess.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfWxTestEnvironment.h"

namespace {

// Registered during static initialisation, before the tests run; googletest takes ownership of the
// object.
const testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new PfWxTestEnvironment("kt2_dialogs_tests"));

// The default procedure goes first, so a message it handles never reaches the test's hooks.
intptr_t testProc(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    if (CAD_DlgDefProc(dialog, message, wParam, lParam))
        return 1;
    auto* t = reinterpret_cast<TestDialog*>(CAD_DlgGetInfo(dialog, kDlgInfoUserData));
    if (!t)
        return 0;
    switch (message) {
    case KtDlgMsg::InitDialog:
        if (t->initialize)
            CAD_DlgInitialize(dialog, t->centring);
        // Deferred to the event loop, so onInit runs after this handler has returned. The lambda
        // holds raw pointers: the TestDialog and the dialog must both still exist then.
        if (t->onInit)
            wxTheApp->CallAfter([t, dialog] { t->onInit(dialog); });
        return 1;
    case KtDlgMsg::Command: {
        const int id = int(wParam & 0xFFFF);
        // A hook that returns true consumes even OK and Cancel, so the dialog then stays open
        // unless the hook ends it.
        if (t->onCommand && t->onCommand(dialog, id))
            return 1;
        if (id == kDlgIdOk || id == kDlgIdCancel) {
            CAD_DlgEnd(dialog, id);
            return 1;
        }
        return 0;
    }
    default: return 0;
    }
}

} // namespace

void DlgTestYield()
{
    // Handling one event can queue another, hence several passes. The true argument makes a nested
    // call return quietly instead of asserting.
    for (int i = 0; i < 5; ++i)
        wxTheApp->Yield(true);
}

void FakeDlgHost::FitRectToMonitor(const int in[4], int out[4])
{
    // The area's extent for a larger rectangle; one sticking out moved in.
    for (int axis = 0; axis < 2; ++axis) {
        const int low = area[axis], high = area[axis + 2];
        // Both edges are copied before out is written, so in and out may be the same array. With
        // an area of 0 to 100, 80 to 130 becomes 50 to 100, and -20 to 30 becomes 0 to 50.
        int a = in[axis], b = in[axis + 2];
        if (b - a > high - low) {
            a = low;
            b = high;
        }
        if (b > high) {
            a -= b - high;
            b = high;
        }
        if (a < low) {
            b += low - a;
            a = low;
        }
        out[axis] = a;
        out[axis + 2] = b;
    }
}

void DlgTest::SetUp()
{
    m_folder = std::make_unique<PfTestFolder>("kt2dlg");
    m_app = std::make_unique<KtTestApp>(m_folder->String() + "/Halvern");
    KtSetAppContext(m_app.get());
    KtSetCurrentDrawingUnits(&m_units);
    m_previousUi = PfSetUi(&m_ui);
    KtSetDlgHost(&m_host);
    KtDlgRegisterLayout(nullptr, kTestTemplate, TestLayout);
}

void DlgTest::TearDown()
{
    // The globals let go of the fixture's objects before those are destroyed. The folder goes last
    // because the app's path lies inside it.
    KtSetDlgHost(nullptr);
    PfSetUi(m_previousUi);
    KtSetCurrentDrawingUnits(nullptr);
    KtSetAppContext(nullptr);
    m_app.reset();
    m_folder.reset();
}

std::string DlgTest::Text(unsigned id)
{
    char buffer[1024];
    CAD_MsgLoadString(nullptr, id, buffer, sizeof buffer);
    return buffer;
}

std::vector<std::string> DlgTest::BoxTexts() const
{
    std::vector<std::string> texts;
    for (const auto& b : m_ui.boxes)
        texts.push_back(b.text);
    return texts;
}

int RunTestDialog(KtDialog& request, TestDialog& t)
{
    request.dlgProc = testProc;
    // Only the address is stored, so t must outlive the modal run.
    request.userData = reinterpret_cast<intptr_t>(&t);
    return CAD_DlgRunModal(&request);
}

bool TestLayout(PfWindow* dialog)
{
    wxWindow* w = KtWx(dialog);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(w, wxID_ANY, "Length:"), 0, wxALL, 4);
    row->Add(new wxTextCtrl(w, 1500, wxString(), wxDefaultPosition, wxSize(160, -1)), 0, wxALL, 4);
    top->Add(row);
    top->Add(new wxTextCtrl(w, 1100, wxString()), 0, wxALL, 4);
    top->Add(new wxCheckBox(w, 1600, "Check"), 0, wxALL, 4);
    // wxRB_GROUP starts a new group, which the next radio button joins, making the two exclusive.
    top->Add(new wxRadioButton(w, 1700, "One", wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0, wxALL, 4);
    top->Add(new wxRadioButton(w, 1701, "Two"), 0, wxALL, 4);
    const wxString entries[] = {"a", "b", "c"};
    top->Add(new wxChoice(w, 1800, wxDefaultPosition, wxDefaultSize, 3, entries), 0, wxALL, 4);
    top->Add(new wxListBox(w, 1900, wxDefaultPosition, wxSize(100, 80), 3, entries, wxLB_EXTENDED), 0, wxALL, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(w, kDlgIdOk, "OK"), 0, wxALL, 4);
    buttons->Add(new wxButton(w, kDlgIdCancel, "Cancel"), 0, wxALL, 4);
    top->Add(buttons);
    // The window now owns the sizers; the controls already belong to it as their parent.
    w->SetSizer(top);
    return true;
}

bool GrabScreen(const std::string& folder, const std::string& name, wxImage& image)
{
    const std::string dump = folder + "/" + name + ".xwd";
    const std::string shot = folder + "/" + name + ".png";
    const std::optional<int> grabbed = PfRunProgram({"xwd", "-root", "-silent", "-out", dump});
    if (!grabbed || *grabbed != 0)
        return false;
    const std::optional<int> converted = PfRunProgram({"convert", "xwd:" + dump, "png:" + shot});
    if (!converted || *converted != 0)
        return false;
    // Kept for a person to look at when KT2_DIALOG_SHOTS names a folder.
    if (const char* keep = std::getenv("KT2_DIALOG_SHOTS"))
        PfRunProgram({"cp", shot, std::string(keep) + "/" + name + ".png"});
    image.LoadFile(wxString::FromUTF8(shot));
    return image.IsOk();
}

int CountColours(const wxImage& image)
{
    // Counting stops at three, so a result of 3 means three or more.
    std::set<uint32_t> colours;
    const unsigned char* p = image.GetData();
    for (int i = 0; i < image.GetWidth() * image.GetHeight() && colours.size() < 3; ++i, p += 3)
        colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
    return int(colours.size());
}

int GrabScreenColours(const std::string& folder, const std::string& name)
{
    wxImage image;
    // -1 marks a failed grab, distinct from any real count.
    return GrabScreen(folder, name, image) ? CountColours(image) : -1;
}
