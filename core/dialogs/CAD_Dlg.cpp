// The dialog toolkit: the open-dialog table, modal runs, property sheets,
// entering and leaving dialogs run by others, the common procedure,
// positions and centring.
#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/display.h>
#include <wx/propdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/lexifile/Lexifile.h"
#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIni.h"
#include "core/util/CAD_Dlg.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Par.h"
#include "platform/PfTextCodec.h"
#include "platform/PfUi.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtStatus.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The help key, held while a dialog goes idle.
constexpr int kVkF1 = 0x70;

// The window of the sheets' page description.
constexpr int kPageDescriptionId = 2681;
constexpr unsigned kCommandTextName = 1;
constexpr unsigned kCommandTextTip = 3;
// Counted in characters, not bytes: CAD_DlgRunPropSheet sizes its name buffer at four bytes a
// character plus the terminator, 4 * 32 + 1 = 129.
constexpr unsigned kPageTitleChars = 32;
constexpr uint32_t kAppFlagHelpOff = 0x2000;
// The registry value types of two and four integers.
constexpr uint32_t kRegTwoIntegers = 9;
constexpr uint32_t kRegFourIntegers = 7;
constexpr uint32_t kRegText = 4;
constexpr size_t kValueChars = 32;
constexpr uint32_t kParInteger = 1;
constexpr uint32_t kParShowBadNumber = 0x100;
// A setting's description row: integer values are kept within the range.
constexpr int32_t kMetaRangeChecked = 1;
constexpr unsigned kCommandTextDescription = 2;

// State shared by the run functions and the calls a dialog procedure makes. A run fills pending
// before its window exists, the window's first claim copies it into a slot, CAD_DlgEnd names that
// slot in current, and the run reads the outcome there and frees the slot.
struct Toolkit {
    // An entry is free exactly when its hwnd is null, so clearing an entry is what releases it.
    KtDialog slots[kDlgSlots];
    KtDialog pending;
    // The slot of the dialog that has just ended. A run sets it to kDlgNone at its start and takes
    // kDlgNone at the end to mean that the dialog closed without the toolkit being told.
    int current = kDlgNone;
    // What CAD_DlgRunPropSheet returns: 1 unless a page sets another value through
    // CAD_DlgSetSheetResult.
    int sheetResult = 1;
    // The command id that was active before kDlgCommandId took its place, put back when the dialog
    // ends.
    int savedCommandId = 0;
    // Tells CAD_DlgLeave which of the two steps of CAD_DlgEnter to undo: the pushed command or the
    // replaced id.
    bool enterPushed = false;
    unsigned sheetCentring = 0;
    // Keyed by module and the low 16 bits of the template id.
    std::map<std::pair<PfInstance, int>, KtDlgLayout> layouts;
};

// The table is built on the first call, so code that registers layouts during static
// initialisation already finds it constructed.
Toolkit& toolkit()
{
    static Toolkit t;
    return t;
}

KtDlgHost g_defaultHost;
KtDlgHost* g_host = nullptr;
KtDlgDrawingCalls g_drawingCalls;

int findSlot(PfWindow* window)
{
    // Free slots hold a null hwnd, so without this test a null window would match the first free
    // slot.
    if (!window)
        return kDlgNone;
    Toolkit& t = toolkit();
    for (int i = 0; i < kDlgSlots; ++i)
        if (t.slots[i].hwnd == window)
            return i;
    return kDlgNone;
}

int freeSlot()
{
    Toolkit& t = toolkit();
    for (int i = 0; i < kDlgSlots; ++i)
        if (!t.slots[i].hwnd)
            return i;
    return kDlgNone;
}

// The slot of a window: its own, its parent's for a child, else a free one
// that takes the pending request.
int claim(PfWindow* window)
{
    if (!window)
        return kDlgNone;
    int slot = findSlot(window);
    if (slot != kDlgNone)
        return slot;
    wxWindow* w = KtWx(window);
    // A control or page speaks for the dialog it sits in. Top-level windows skip this step, so a
    // nested dialog gets a slot of its own instead of sharing its owner's.
    if (!w->IsTopLevel() && w->GetParent()) {
        slot = findSlot(KtPf(w->GetParent()));
        if (slot != kDlgNone)
            return slot;
    }
    slot = freeSlot();
    if (slot == kDlgNone)
        return kDlgNone;
    Toolkit& t = toolkit();
    // The whole request is copied first and the window set after it, as the copy would overwrite
    // hwnd.
    t.slots[slot] = t.pending;
    t.slots[slot].hwnd = window;
    KtGetDlgHost().SetCurrentHelpId(t.pending.helpId);
    return slot;
}

void release(int slot)
{
    // An index outside the table is ignored, so the failure paths can pass on kDlgNone without a
    // test.
    if (slot >= 0 && slot < kDlgSlots)
        toolkit().slots[slot] = KtDialog();
}

void showError(unsigned id)
{
    CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(id));
}

wxRect screenRect()
{
    return wxRect(wxPoint(0, 0), wxGetDisplaySize());
}

// The dialog command of a run: pushed, or the active command's id saved and
// set to the dialog command's.
bool beginCommand(const KtDialog& request, bool& pushed)
{
    // There are two ways in, and endCommand must undo the same one. A dialog outside a command
    // pushes its own, if there is a stack at all; a dialog inside a command borrows the active one
    // by changing its id. False means that the stack refused and nothing needs undoing.
    KtDlgHost& host = KtGetDlgHost();
    Toolkit& t = toolkit();
    pushed = false;
    if (!(request.flags & kDlgInsideCommand)) {
        if (host.HasCommandStack()) {
            if (!host.PushDialogCommand(request.commandId, request.command))
                return false;
            pushed = true;
        }
        return true;
    }
    t.savedCommandId = host.ActiveCommandId();
    host.SetActiveCommandId(kDlgCommandId);
    return true;
}

// Takes the flags and the pushed answer that beginCommand worked with. With neither a push nor
// kDlgInsideCommand there was no stack, and nothing is restored.
void endCommand(uint32_t flags, bool pushed)
{
    KtDlgHost& host = KtGetDlgHost();
    if (pushed)
        host.EndDialogCommand();
    else if (flags & kDlgInsideCommand)
        host.SetActiveCommandId(toolkit().savedCommandId);
}

// Steps after a successful run: the drawing marked and the follow-up posted
// after OK, and the follow-up handed to the dialog that opened this one.
void finishRun(const KtDialog& slot, int result)
{
    KtDlgHost& host = KtGetDlgHost();
    Toolkit& t = toolkit();
    if (result == kDlgIdOk) {
        if (slot.modifiesDrawing)
            host.SetDrawingModified(slot.dwg);
        if (slot.followUpFlags)
            host.PostCommand(slot.followUpCommand);
    }
    // The hand-over below does not depend on the result, unlike the steps above. A dialog without
    // an owner in the table ends here, since findSlot answers kDlgNone for a null window.
    const int owner = findSlot(slot.hwndOwnerDlg);
    if (owner == kDlgNone)
        return;
    // The nested dialog had made its own help id current; help requests now belong to the owner
    // again.
    host.SetCurrentHelpId(t.slots[owner].helpId);
    // Flags add up over several nested dialogs: an owner holding 0x1 that receives 0x4 ends with
    // 0x5. The command is replaced instead, and a nested dialog without one leaves the owner's in
    // place.
    t.slots[owner].followUpFlags |= slot.followUpFlags;
    if (slot.followUpCommand != kDlgNoFollowUp)
        t.slots[owner].followUpCommand = slot.followUpCommand;
}

KtDlgLayout layoutOf(const KtDialog& request)
{
    // A layout given directly wins over the registered one, so a dialog built at run time needs no
    // template id.
    return request.hTemplate ? request.hTemplate : KtDlgFindLayout(request.hInstance, request.idTemplate);
}

// "a b" or "a b c d" as exactly that many integers.
bool parseIntegers(const char* text, int count, long long* out)
{
    const char* p = text;
    const char* end = text + std::char_traits<char>::length(text);
    for (int i = 0; i < count; ++i) {
        while (p < end && *p == ' ')
            ++p;
        // from_chars does not skip blanks itself, which is why the loop above does. A number too
        // large for long long comes back as an error and refuses the whole text.
        auto [next, error] = std::from_chars(p, end, out[i]);
        if (error != std::errc() || next == p)
            return false;
        p = next;
    }
    while (p < end && *p == ' ')
        ++p;
    // Anything left after the last number refuses the text: "10 20 x" fails when two integers are
    // asked for, and so does "10 20 30".
    return p == end;
}

// Half the range keeps the later subtraction of two edges within int: the widest case, 1073741823
// - (-1073741824), is 2147483647, exactly INT_MAX.
int clampInt(long long v)
{
    return int(std::clamp<long long>(v, INT_MIN / 2, INT_MAX / 2));
}

std::string dialogKey(int id)
{
    // The registry key of a dialog's stored position: id 120 gives "Dialog120". Saving and
    // restoring both go through here, so they meet at the same key.
    return "Dialog" + std::to_string(id);
}

// Keeps a dialog on the screen that holds most of it.
void reposition(wxWindow* window)
{
    const int display = wxDisplay::GetFromWindow(window);
    const wxRect area = display == wxNOT_FOUND ? wxGetClientDisplayRect()
                                               : wxDisplay(unsigned(display)).GetClientArea();
    wxRect r = window->GetScreenRect();
    // GetRight and GetBottom name the last pixel inside, hence the + 1. With an area ending at
    // 1919 and a width of 400, x becomes 1519 + 1 = 1520 and the dialog's last pixel is 1919.
    if (r.GetRight() > area.GetRight())
        r.x = area.GetRight() - r.width + 1;
    if (r.GetBottom() > area.GetBottom())
        r.y = area.GetBottom() - r.height + 1;
    // The left and top edges are corrected last, so a dialog larger than the area keeps its title
    // bar and top-left corner in view and runs over at the right and bottom.
    r.x = std::max(r.x, area.x);
    r.y = std::max(r.y, area.y);
    window->Move(r.GetPosition());
}

wxWindow* topOf(PfWindow* page)
{
    return page ? wxGetTopLevelParent(KtWx(page)) : nullptr;
}

// ---- The property sheet window ----

class KtSheetWindow : public wxPropertySheetDialog {
public:
    // Keeps a reference to the caller's header and writes window handles into its page records, so
    // the header and its pages must outlive the sheet.
    KtSheetWindow(wxWindow* owner, KtPropSheetHeader& header, bool sizable)
        : m_header(header)
    {
        // The style has to be set before Create, because Create makes the book control that the
        // style selects. That is why the window is built in two steps.
        SetSheetStyle(wxPROPSHEET_NOTEBOOK);
        wxPropertySheetDialog::Create(owner, wxID_ANY, wxString::FromUTF8(header.caption ? header.caption : ""),
            wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | (sizable ? wxRESIZE_BORDER : 0));
        CreateButtons(wxOK | wxCANCEL | wxHELP);
        Bind(wxEVT_BUTTON, &KtSheetWindow::OnButton, this);
        // The close box counts as Cancel. The event is not skipped, so the default close handling
        // does not run as well.
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndSheet(wxID_CANCEL); });
        Bind(wxEVT_SIZE, &KtSheetWindow::OnSize, this);
        GetBookCtrl()->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, &KtSheetWindow::OnPageChanged, this);
    }

    bool AddPages()
    {
        for (int i = 0; i < m_header.pageCount; ++i) {
            KtPropSheetPage& record = m_header.pages[i];
            auto* page = new KtDlgPage(GetBookCtrl(), record);
            if (!page->Build())
                return false;
            // The record now leads to its window; InitPages and the OK button find the pages
            // through it.
            record.hwnd = KtPf(page);
            GetBookCtrl()->AddPage(page, wxString::FromUTF8(record.title ? record.title : ""));
        }
        // Sizes the sheet around its pages, so it has to wait until they are all in the book.
        LayoutDialog();
        return true;
    }

    // Sends InitDialog to the pages in order before the sheet is shown, not when a page is first
    // opened. OK asks all of them to apply, including pages the user never looked at, so they must
    // hold their values by then.
    void InitPages()
    {
        for (int i = 0; i < m_header.pageCount; ++i)
            if (auto* page = dynamic_cast<KtDlgPage*>(KtWx(m_header.pages[i].hwnd)))
                page->Send(KtDlgMsg::InitDialog, 0, reinterpret_cast<intptr_t>(&m_header.pages[i]));
        // A start page out of range goes to the nearest one: 7 of 3 pages gives index 2. The inner
        // max keeps the upper bound from falling below the lower when there are no pages, which
        // std::clamp does not allow.
        const int start = std::clamp(m_header.startPage, 0, std::max(0, m_header.pageCount - 1));
        if (m_header.pageCount > 0) {
            GetBookCtrl()->SetSelection(size_t(start));
            // Selecting the page that is already selected changes nothing in the book, so the
            // start page is told directly.
            NotifyActive();
        }
    }

    void EndSheet(int wxResult)
    {
        // The slot becomes current as the sheet goes, so that leaving finds it.
        const int slot = findSlot(KtPf(this));
        if (slot != kDlgNone)
            toolkit().current = slot;
        // The records belong to the caller and live longer than the page windows, so they must not
        // keep pointers to them.
        for (int i = 0; i < m_header.pageCount; ++i)
            m_header.pages[i].hwnd = nullptr;
        EndModal(wxResult);
    }

private:
    // Null when the book is empty or the current page is of another class; the callers test for
    // it.
    KtDlgPage* CurrentPage()
    {
        return dynamic_cast<KtDlgPage*>(GetBookCtrl()->GetCurrentPage());
    }

    void NotifyActive()
    {
        if (KtDlgPage* page = CurrentPage())
            page->Send(KtDlgMsg::Notify, 0, kDlgNotifySetActive);
    }

    void OnButton(wxCommandEvent& event)
    {
        if (event.GetId() == wxID_OK) {
            // Pages are asked in order and the first nonzero answer stops the round. Pages before
            // it have already handled their apply by then, and will be asked again at the next OK.
            for (int i = 0; i < m_header.pageCount; ++i)
                if (auto* page = dynamic_cast<KtDlgPage*>(KtWx(m_header.pages[i].hwnd)))
                    if (page->Send(KtDlgMsg::Notify, 0, kDlgNotifyApply) != 0)
                        return; // the page refused its values: the sheet stays
            EndSheet(wxID_OK);
        } else if (event.GetId() == wxID_CANCEL) {
            EndSheet(wxID_CANCEL);
        } else if (event.GetId() == wxID_HELP) {
            if (KtDlgPage* page = CurrentPage())
                page->Send(KtDlgMsg::Notify, 0, kDlgNotifyHelp);
        } else {
            // Command events travel up from child windows, so clicks on a page's own buttons can
            // arrive here as well; they are passed on.
            event.Skip();
        }
    }

    void OnPageChanged(wxBookCtrlEvent& event)
    {
        NotifyActive();
        event.Skip();
    }

    void OnSize(wxSizeEvent& event)
    {
        // The current page lays itself out again once the size is applied.
        if (KtDlgPage* page = CurrentPage())
            page->GetEventHandler()->QueueEvent(new wxCommandEvent(KT_EVT_DLG_RELAYOUT));
        // Without Skip the sheet's own size handling would not run and the book would keep its old
        // size.
        event.Skip();
    }

    KtPropSheetHeader& m_header;
};

} // namespace

void KtDlgHost::HideTip()
{
    if (g_drawingCalls.hideTip)
        g_drawingCalls.hideTip();
}

void KtDlgHost::GripsOff()
{
    if (g_drawingCalls.gripsOff)
        g_drawingCalls.gripsOff();
}

KtDlgDrawingCalls KtDlgSetDrawingCalls(KtDlgDrawingCalls calls)
{
    const KtDlgDrawingCalls before = g_drawingCalls;
    g_drawingCalls = calls;
    return before;
}

KtDlgHost* KtSetDlgHost(KtDlgHost* host)
{
    KtDlgHost* previous = g_host;
    g_host = host;
    return previous;
}

KtDlgHost& KtGetDlgHost()
{
    return g_host ? *g_host : g_defaultHost;
}

void KtDlgRegisterLayout(PfInstance module, int templateId, KtDlgLayout layout)
{
    // A second registration under the same key replaces the first. The mask drops the high bits,
    // so 0x10078 and 0x78 name the same template.
    toolkit().layouts[{module, templateId & 0xFFFF}] = layout;
}

bool KtDlgParsePosition(const char* text, bool rectangle, int width, int height, int out[4])
{
    long long v[4] = {};
    if (!text || !parseIntegers(text, rectangle ? 4 : 2, v))
        return false;
    const long long left = v[0], top = v[1];
    // A position carries no size, so the window's present one completes it: "100 80" with 400 by
    // 300 gives 100, 80, 500, 380. As a rectangle the same text is refused, for want of two
    // numbers.
    const long long right = rectangle ? v[2] : v[0] + width;
    const long long bottom = rectangle ? v[3] : v[1] + height;
    if (right <= left || bottom <= top)
        return false;
    out[0] = clampInt(left);
    out[1] = clampInt(top);
    out[2] = clampInt(right);
    out[3] = clampInt(bottom);
    // Tested again because clamping can flatten a rectangle that lies far outside the range: left
    // 3000000000 with width 400 turns both edges into 1073741823, and the text is refused.
    return out[2] > out[0] && out[3] > out[1];
}

KtDlgLayout KtDlgFindLayout(PfInstance module, int templateId)
{
    const auto& layouts = toolkit().layouts;
    // Three tries, from the most specific: the module's own layout, one registered with a null
    // module, then one registered under the host's core module handle. A module can thus replace a
    // core dialog by registering the same id.
    auto it = layouts.find({module, templateId & 0xFFFF});
    if (it == layouts.end())
        it = layouts.find({nullptr, templateId & 0xFFFF});
    if (it == layouts.end())
        it = layouts.find({KtGetDlgHost().CoreModule(), templateId & 0xFFFF});
    return it == layouts.end() ? nullptr : it->second;
}

int KtDlgSlotOf(PfWindow* window)
{
    return findSlot(window);
}

// Opens a dialog and returns the result given to CAD_DlgEnd, or kDlgFailed. The call blocks until
// the dialog closes. What was changed for the run, such as the command, the coordinate entry and
// the slot, is put back on the failure path too.
extern "C" int CAD_DlgRunModal(KtDialog* request)
{
    if (!request)
        return kDlgFailed;
    KtDlgHost& host = KtGetDlgHost();
    Toolkit& t = toolkit();
    host.HideTip();
    bool pushed = false;
    if (!beginCommand(*request, pushed))
        return kDlgFailed;
    // The order matters: the main window fills in for a missing owner first, and kDlgNoOwner
    // clears it afterwards. The other way round, a dialog that asked for no owner would get the
    // main window.
    if (!request->hwndOwner)
        request->hwndOwner = host.MainWindow();
    if (request->flags & kDlgNoOwner)
        request->hwndOwner = nullptr;
    if (!request->hInstance)
        request->hInstance = host.CoreModule();

    // Copied after the owner and module are filled in, so the slot claimed later holds the final
    // values.
    t.pending = *request;
    // Results left in the request by an earlier run must not count for this one.
    t.pending.followUpFlags = 0;
    t.pending.followUpCommand = kDlgNoFollowUp;
    t.pending.ended = 0;
    t.pending.dwg = host.ActiveDrawing();
    // With help off, clearing the id in the copy is enough to silence the dialog: the prompt below
    // is skipped and CAD_DlgDefProc no longer answers the help buttons. The caller's request keeps
    // its id.
    if (host.AppFlags() & kAppFlagHelpOff)
        t.pending.helpId = 0;
    else
        host.SetCurrentHelpId(request->helpId);
    t.current = kDlgNone;
    if (t.pending.helpId && !(request->flags & kDlgInsideCommand))
        host.SetMsgPrompt(kIdsForHelpOnDialogSettingsPressF1);

    // Remembered so that an entry window the user had hidden is not brought up after the dialog.
    const bool hideEntry = host.CoordinateEntryVisible();
    if (hideEntry)
        host.ShowCoordinateEntry(false);

    int result = 0;
    PfWindow* window = nullptr;
    const KtDlgLayout layout = layoutOf(*request);
    // Checked before a window is made, as a dialog without a slot could not be tracked. The zero
    // result leads into the common failure path below.
    if (freeSlot() == kDlgNone) {
        result = 0; // a full table: the dialog is not opened at all
    } else if (!layout || !wxTheApp) {
        // Without a layout, or without the toolkit (a process with no
        // display), no window can be made: the dialog fails with a message.
        const std::string what = request->hTemplate ? Kt_LoadString(nullptr, kIdsDynamicallyCreatedDialogBox) : " ";
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsCantOpenDialogBoxProcedure), what.c_str());
    } else {
        auto* dialog = new KtDlgWindow(request->hwndOwner ? KtWx(request->hwndOwner) : nullptr, request->dlgProc,
            request->userData);
        window = KtPf(dialog);
        if (dialog->Create(layout)) {
            result = dialog->ShowModal();
        } else {
            const std::string what = " ";
            CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsCantOpenDialogBoxProcedure), what.c_str());
        }
        dialog->SendDestroy();
        delete dialog;
    }
    if (hideEntry)
        host.ShowCoordinateEntry(true);

    // The window is gone by now and its address serves only as the key to its slot, which stays
    // taken until release.
    const int slot = window ? findSlot(window) : kDlgNone;
    // A run counts only with a positive result and with CAD_DlgEnd called for this very dialog. If
    // the window closed some other way, current is still kDlgNone; if it names another slot, the
    // result is not this dialog's.
    if (result <= 0 || t.current == kDlgNone || t.current != slot) {
        release(slot);
        showError(kIdsInvalidDialogBoxProcedureReturnCode);
        endCommand(request->flags, pushed);
        return kDlgFailed;
    }
    // A copy, because the flags are still needed after the slot has been cleared.
    const KtDialog finished = t.slots[slot];
    finishRun(finished, result);
    release(slot);
    t.current = kDlgNone;
    // Uses the request's flags, not the slot's: CAD_DlgSetInfo can change the slot's during the
    // run, and the undo must match what beginCommand did.
    endCommand(request->flags, pushed);
    // Read from the slot's copy, where CAD_DlgSetInfo puts this flag during the run. It comes
    // after endCommand, so the dialog's own command is already off the stack.
    if (finished.flags & kDlgEndCommands)
        host.EndCommandsToBase();
    return result;
}

// Prepares the toolkit for a dialog that the caller runs itself. A return of 1 must be matched by
// one CAD_DlgLeave; after kDlgFailed nothing was pushed or replaced, so there is nothing to leave.
extern "C" int CAD_DlgEnter(KtDialog* request)
{
    if (!request)
        return kDlgFailed;
    KtDlgHost& host = KtGetDlgHost();
    Toolkit& t = toolkit();
    t.pending = *request;
    t.current = kDlgNone;
    t.enterPushed = false;
    if (host.HasCommandStack()) {
        // A property sheet outside a command gets a command of its own; other dialogs entered here
        // borrow the active one by its id.
        if ((request->flags & kDlgPropertySheet) && !(request->flags & kDlgInsideCommand)) {
            if (!host.PushDialogCommand(request->commandId, request->command))
                return kDlgFailed;
            t.enterPushed = true;
        } else {
            t.savedCommandId = host.ActiveCommandId();
            host.SetActiveCommandId(kDlgCommandId);
        }
    }
    if (t.pending.helpId) {
        host.SetCurrentHelpId(t.pending.helpId);
        host.SetMsgPrompt(kIdsForHelpOnDialogSettingsPressF1);
    }
    return 1;
}

// Closes what CAD_DlgEnter opened. It relies on current, which CAD_DlgEnd, CAD_DlgSetSheetResult
// or the closing sheet must have set before.
extern "C" int CAD_DlgLeave(int result)
{
    KtDlgHost& host = KtGetDlgHost();
    Toolkit& t = toolkit();
    const int slot = t.current;
    // Undoes the one step CAD_DlgEnter took; without a command stack it took none. Clearing the
    // flag keeps a push from being ended twice.
    auto endEntered = [&] {
        if (t.enterPushed)
            host.EndDialogCommand();
        else if (host.HasCommandStack())
            host.SetActiveCommandId(t.savedCommandId);
        t.enterPushed = false;
    };
    if (result == 0 || result == -1 || slot == kDlgNone) {
        release(slot);
        t.current = kDlgNone;
        showError(kIdsInvalidDialogBoxProcedureReturnCode);
        endEntered();
        return kDlgFailed;
    }
    const KtDialog finished = t.slots[slot];
    finishRun(finished, result);
    release(slot);
    t.current = kDlgNone;
    endEntered();
    return result;
}

extern "C" intptr_t CAD_DlgDefProc(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    // The first message of a new window is what takes the pending request into the table, so
    // procedures must pass messages here from the start.
    const int slot = claim(dialog);
    if (slot == kDlgNone)
        return 0;
    // A copy: the hook may run a nested dialog that changes the table.
    const KtDialog d = toolkit().slots[slot];
    if (d.hookProc && d.hookProc(dialog, message, wParam, lParam))
        return 1;
    switch (message) {
    case KtDlgMsg::InitDialog:
        // Restored before the procedure's own initialisation goes on, so CAD_DlgInitialize at its
        // end finds the window in place and does not centre it.
        if (d.flags & (kDlgRememberPosition | kDlgRememberRectangle))
            CAD_DlgRestorePosition(dialog, d.idTemplate, (d.flags & kDlgRememberRectangle) != 0);
        return 0;
    case KtDlgMsg::EnterIdle: return PfGetUi().IsKeyDown(kVkF1) ? 1 : 0;
    case KtDlgMsg::QueryEndSession: return 0;
    case KtDlgMsg::SysColorChange:
    case KtDlgMsg::QueryNewPalette:
    case KtDlgMsg::PaletteChanged:
        for (wxWindow* child : KtWx(dialog)->GetChildren()) {
            PfWindow* target = KtPf(child);
            wxTheApp->CallAfter([target, message, wParam, lParam] { KtDlgSend(target, message, wParam, lParam); });
        }
        return 0;
    case KtDlgMsg::Command: {
        // The control id is in the low 16 bits; the high ones carry the notification code.
        const int id = int(wParam & 0xFFFF);
        // A dialog without a help id gets 0 back and can handle its help button itself.
        if ((id == kDlgIdHelp || id == kDlgIdCommonHelp) && d.helpId) {
            KtGetDlgHost().HelpShow(d.helpId, 1, 1);
            return 1;
        }
        return 0;
    }
    case KtDlgMsg::Help:
        return CAD_HelpContext(dialog, reinterpret_cast<PfWindow*>(lParam), kHelpWmHelp, 0, 0, nullptr);
    case KtDlgMsg::ContextMenu:
        return CAD_HelpContext(dialog, reinterpret_cast<PfWindow*>(wParam), kHelpContextMenu, 0, 0, nullptr);
    default: return 0;
    }
}

extern "C" int CAD_DlgInitialize(PfWindow* dialog, unsigned centring)
{
    const int slot = claim(dialog);
    if (slot == kDlgNone)
        return 0;
    const KtDialog d = toolkit().slots[slot];
    // A remembered position was already restored at InitDialog, and centring would overwrite it.
    // Only the low byte of centring counts as a request to centre.
    if ((centring & 0xFF) && !(d.flags & (kDlgRememberPosition | kDlgRememberRectangle)))
        CAD_DlgCenter(dialog, d.hwndOwner, centring);
    if (!(d.flags & kDlgPropertySheet))
        reposition(KtWx(dialog));
    // Lets a running macro answer the dialog. The number is taken off the macro's stack only if
    // the dialog asked for it with macroAnswer, and it is cut to an integer: 1.7 also means OK,
    // 0.9 does not.
    double answer = 0.0;
    if (d.macroAnswer && KtGetDlgHost().PopNumber(answer) && static_cast<long long>(answer) == 1) {
        // Posted rather than sent, so OK arrives after the initialisation has finished. The dialog
        // may have closed by then, hence the search in the table.
        wxTheApp->CallAfter([dialog] {
            if (findSlot(dialog) != kDlgNone)
                KtDlgSend(dialog, KtDlgMsg::Command, kDlgIdOk, 0);
        });
    }
    return 1;
}

extern "C" int CAD_DlgEnd(PfWindow* dialog, int result)
{
    // Looks up without claiming: a closing window must not take a free slot and the pending
    // request with it.
    const int slot = findSlot(dialog);
    KtDlgWindow* window = KtDlgWindow::Of(dialog);
    if (slot == kDlgNone) {
        // Not a toolkit dialog (the table was full): it still closes, and its
        // run reports the failure.
        if (window && window->IsModal())
            window->EndModal(result);
        return 0;
    }
    Toolkit& t = toolkit();
    KtDialog& d = t.slots[slot];
    // Saved while the window still stands where the user left it, before the modal loop is told to
    // end.
    if (d.flags & (kDlgRememberPosition | kDlgRememberRectangle))
        CAD_DlgSavePosition(dialog, d.idTemplate, (d.flags & kDlgRememberRectangle) != 0);
    // Takes the dialog out of CAD_DlgBroadcast while it closes. The slot itself stays until the
    // run has read it.
    d.ended = 1;
    t.current = slot;
    // A dialog marked kDlgEndedByOthers is only recorded as ended; closing its window is left to
    // whoever runs it.
    if (!(d.flags & kDlgEndedByOthers) && window && window->IsModal())
        window->EndModal(result);
    if (KtGetDlgHost().WantsFocusBack())
        KtGetDlgHost().RestoreFocus();
    return 1;
}

extern "C" int CAD_DlgSetInfo(PfWindow* dialog, unsigned selector, intptr_t value)
{
    const int slot = claim(dialog);
    if (slot == kDlgNone)
        return 0;
    KtDialog& d = toolkit().slots[slot];
    // These selectors are compared as whole values and set one field. The ones below are tested as
    // bits, so several can be combined in one call and all receive the same value.
    switch (selector) {
    case kDlgInfoCommandId: d.commandId = int32_t(value); return 1;
    case kDlgInfoDrawing: d.dwg = reinterpret_cast<KtDwg*>(value); return 1;
    case kDlgInfoFlags: d.flags = uint32_t(value); return 1;
    case kDlgInfoUserData: d.userData = value; return 1;
    default: break;
    }
    if (selector & kDlgInfoFollowUpFlags)
        d.followUpFlags = int32_t(value);
    if (selector & kDlgInfoFollowUpCommand)
        d.followUpCommand = int32_t(value);
    if (selector & kDlgInfoModifiesDrawing)
        d.modifiesDrawing = int32_t(value);
    // With no command beneath the active one there is nothing to end, so the request is ignored
    // and the call still answers 1.
    if ((selector & kDlgInfoEndCommands) && KtGetDlgHost().HasCommandBeneath()) {
        if (value)
            d.flags |= kDlgEndCommands;
        else
            d.flags &= ~kDlgEndCommands;
    }
    return 1;
}

// Selectors are compared whole here, so bits combined as for CAD_DlgSetInfo match nothing. An
// answer of 0 can be a real value, an unknown selector or a window without a slot.
extern "C" intptr_t CAD_DlgGetInfo(PfWindow* dialog, unsigned selector)
{
    const int slot = claim(dialog);
    if (slot == kDlgNone)
        return 0;
    const KtDialog& d = toolkit().slots[slot];
    if (selector == kDlgInfoCommandId)
        return d.commandId;
    if (selector == kDlgInfoFlags)
        return intptr_t(d.flags);
    if (selector == kDlgInfoUserData)
        return d.userData;
    if (selector == kDlgInfoFollowUpFlags)
        return d.followUpFlags;
    if (selector == kDlgInfoFollowUpCommand)
        return d.followUpCommand;
    if (selector == kDlgInfoModifiesDrawing)
        return d.modifiesDrawing;
    if (selector == kDlgInfoHasOwnerDialog)
        return d.hwndOwnerDlg ? 1 : 0;
    return 0;
}

extern "C" int CAD_DlgSetSheetResult(PfWindow* page, KtPropSheetPage* /*record*/, int value)
{
    const int slot = findSlot(KtPf(topOf(page)));
    if (slot == kDlgNone)
        return 0;
    // Also marks the sheet as the dialog that ended, which CAD_DlgLeave requires. A value of 0 or
    // -1 makes it report failure.
    toolkit().current = slot;
    toolkit().sheetResult = value;
    return 1;
}

extern "C" intptr_t CAD_PropSheetSubclass(PfWindow* page, KtPropSheetPage* record, KtDlgMsg message, intptr_t wParam,
    intptr_t lParam)
{
    // The slot belongs to the sheet, not to the page, so the lookup goes through the top-level
    // window. Positions are saved and restored for the sheet as well.
    wxWindow* sheet = topOf(page);
    const int slot = findSlot(KtPf(sheet));
    if (slot == kDlgNone)
        return 0;
    KtDialog& d = toolkit().slots[slot];
    if (d.hookProc && d.hookProc(page, message, wParam, lParam))
        return 1;
    const bool wizard = d.sheetHeader && (d.sheetHeader->flags & kPropSheetWizard);
    const bool remembers = d.flags & (kDlgRememberPosition | kDlgRememberRectangle);
    KtDlgHost& host = KtGetDlgHost();
    switch (message) {
    case KtDlgMsg::QueryEndSession: return 0;
    case KtDlgMsg::InitDialog:
        d.currentPage = reinterpret_cast<KtPropSheetPage*>(lParam);
        // Pages are initialised before the sheet appears; one initialised later must not move a
        // sheet the user is already looking at.
        if (remembers && !sheet->IsShown())
            CAD_DlgRestorePosition(KtPf(sheet), d.idTemplate, (d.flags & kDlgRememberRectangle) != 0);
        return 0;
    case KtDlgMsg::Destroy:
        if (remembers)
            CAD_DlgSavePosition(KtPf(sheet), d.idTemplate, (d.flags & kDlgRememberRectangle) != 0);
        return 0;
    case KtDlgMsg::Notify:
        if (lParam == kDlgNotifyHelp) {
            // The record's lParam serves two purposes: a help id here, and below the command id
            // whose text describes the page. Zero means the page has neither.
            if (record && record->lParam) {
                host.HelpShow(int(record->lParam), 1, 1);
                return 1;
            }
            return 0;
        }
        if (lParam == kDlgNotifySetActive) {
            d.currentPage = record;
            wxWindow* description = KtWx(page)->FindWindow(kPageDescriptionId);
            char text[256] = {};
            // When the host has no text for the command, the label from the layout stays.
            if (description && !wizard && record
                && host.GetCommandString(int(record->lParam), kCommandTextTip, text, sizeof text))
                description->SetLabel(wxString::FromUTF8(text));
        }
        return 0;
    case KtDlgMsg::Help:
        // A wizard swallows the request: 1 tells the sender it was handled, and no help appears.
        if (wizard)
            return 1;
        return CAD_HelpContext(page, reinterpret_cast<PfWindow*>(lParam), kHelpWmHelp, 0, 0, nullptr);
    case KtDlgMsg::ContextMenu:
        return CAD_HelpContext(page, reinterpret_cast<PfWindow*>(wParam), kHelpContextMenu, 0, 0, nullptr);
    default: return 0;
    }
}

extern "C" int CAD_DlgRunPropSheet(KtDialog* request, KtPropSheetHeader* header, unsigned centring)
{
    if (!request || !header || header->pageCount < 0 || (header->pageCount > 0 && !header->pages))
        return kDlgFailed;
    KtDlgHost& host = KtGetDlgHost();
    Toolkit& t = toolkit();
    // A sheet that remembers its whole rectangle is one the user may resize; one that remembers
    // just its corner has a fixed size.
    const bool sizable = (request->flags & kDlgRememberRectangle) != 0;
    t.sheetCentring = centring;
    request->dwg = host.ActiveDrawing();
    request->followUpCommand = kDlgNoFollowUp;
    request->flags |= kDlgPropertySheet;
    request->sheetHeader = header;
    t.sheetResult = 1;
    // The page records point into these strings, so the vector gets its full size at once and is
    // not resized after that: growing it could move the strings and break the pointers. It has to
    // last until the sheet is closed.
    std::vector<std::string> titles(size_t(header->pageCount));
    for (int i = 0; i < header->pageCount; ++i) {
        KtPropSheetPage& page = header->pages[i];
        if (page.lParam) {
            if (header->flags & kPropSheetWizard) {
                page.title = header->caption;
            } else {
                char name[4 * kPageTitleChars + 1] = {};
                // If the host has no name for the command, the title the caller gave stays.
                if (host.GetCommandString(int(page.lParam), kCommandTextName, name, sizeof name)) {
                    titles[size_t(i)] = name;
                    page.title = titles[size_t(i)].c_str();
                }
            }
        }
        if (!page.hInstance)
            page.hInstance = request->hInstance;
    }
    // Called after the request is complete, because CAD_DlgEnter copies it into pending and the
    // sheet's slot is filled from there.
    if (CAD_DlgEnter(request) != 1)
        return kDlgFailed;
    if (!request->hwndOwner)
        request->hwndOwner = host.MainWindow();
    {
        // The inner block destroys the sheet and its pages before CAD_DlgLeave frees the slot, so
        // messages sent while they go can still find it.
        KtSheetWindow sheet(request->hwndOwner ? KtWx(request->hwndOwner) : nullptr, *header, sizable);
        // Claimed before the pages are made, as a page finds its settings through the sheet's
        // slot.
        const int slot = claim(KtPf(&sheet));
        if (slot == kDlgNone || !sheet.AddPages()) {
            release(slot);
            t.current = kDlgNone;
        } else {
            t.slots[slot].sheetHeader = header;
            sheet.InitPages();
            // Needs the laid-out pages: centring works from the sheet's final size.
            CAD_DlgInitialize(KtPf(&sheet), t.sheetCentring);
            sheet.ShowModal();
        }
    }
    const int result = t.sheetResult;
    // Without a current slot the sheet never ran or its end was not recorded, and the 0 passed on
    // makes CAD_DlgLeave show the error. Otherwise the value set by the pages is returned.
    return CAD_DlgLeave(t.current == kDlgNone ? 0 : result) == kDlgFailed ? kDlgFailed : result;
}

extern "C" void CAD_DlgSavePosition(PfWindow* window, int id, int rectangle)
{
    if (!window)
        return;
    const wxRect r = KtWx(window)->GetScreenRect();
    const std::string key = dialogKey(id);
    if (rectangle) {
        // Stores edges, not a size: a window at 100, 80 of 400 by 300 is written as 100, 80, 500,
        // 380, the order KtDlgParsePosition reads back.
        const int32_t value[4] = {r.x, r.y, r.x + r.width, r.y + r.height};
        CAD_RegWriteValue(kRegFourIntegers, 4, "Dialogs", key.c_str(), "Rectangle", value);
    } else {
        const int32_t value[2] = {r.x, r.y};
        CAD_RegWriteValue(kRegTwoIntegers, 4, "Dialogs", key.c_str(), "Position", value);
    }
}

extern "C" void CAD_DlgRestorePosition(PfWindow* window, int id, int rectangle)
{
    if (!window)
        return;
    wxWindow* w = KtWx(window);
    const std::string key = dialogKey(id);
    char text[128] = {};
    const wxRect now = w->GetScreenRect();
    int in[4] = {};
    // Written as integers but read as text, so that one parser checks both forms. Parsing runs
    // only when the read succeeded.
    const bool read = CAD_RegReadValue(nullptr, text, sizeof text, kRegText, 3, "Dialogs", key.c_str(),
                          rectangle ? "Rectangle" : "Position")
        && KtDlgParsePosition(text, rectangle != 0, now.width, now.height, in);
    // A missing, unreadable or empty rectangle: centred on the parent.
    if (!read) {
        CAD_DlgCenter(window, nullptr, kDlgCenterOnParent);
        return;
    }
    // Starts as a copy because a host may leave out untouched, as the default one does; the stored
    // rectangle is then used as it is.
    int out[4] = {in[0], in[1], in[2], in[3]};
    KtGetDlgHost().FitRectToMonitor(in, out);
    w->SetSize(out[0], out[1], out[2] - out[0], out[3] - out[1]);
}

extern "C" uint32_t CAD_DlgCenter(PfWindow* window, PfWindow* reference, unsigned flags)
{
    if (!window)
        return KtStatusMake(kIdsBadWindowDialogHandle, kMsgErrorBox);
    wxWindow* w = KtWx(window);
    const wxRect screen = screenRect();
    wxWindow* ref = nullptr;
    // With several flags set the first match wins: screen, parent, reference, main window. With
    // none of them the window is not moved and the answer is 0.
    if (flags & kDlgCenterOnScreen)
        ref = nullptr;
    else if (flags & kDlgCenterOnParent)
        ref = w->GetParent();
    else if (flags & kDlgCenterOnReference)
        ref = reference ? KtWx(reference) : nullptr;
    else if (flags & kDlgCenterOnMainWindow)
        ref = KtGetDlgHost().MainWindow() ? KtWx(KtGetDlgHost().MainWindow()) : nullptr;
    else
        return 0;
    wxRect area = screen;
    // A minimised window has no useful place to centre on, so the screen is used, as it is when
    // the reference is missing.
    if (ref && !(ref->IsTopLevel() && static_cast<wxTopLevelWindow*>(ref)->IsIconized()))
        area = ref->GetScreenRect();
    const wxSize size = w->GetSize();
    // The middles are aligned: on a 1920 by 1080 screen a 400 by 300 dialog gets left 960 - 200 =
    // 760 and top 540 - 150 = 390.
    int left = area.x + area.width / 2 - size.x / 2;
    int top = area.y + area.height / 2 - size.y / 2;
    left = std::max(left, 0);
    top = std::max(top, 0);
    // Applies only to a dialog narrower than the screen; for a wider one, screen.width - size.x
    // would be negative and push the left edge out of view.
    if (size.x < screen.width && left + size.x > screen.width)
        left = screen.width - size.x;
    if (size.y < screen.height && top + size.y > screen.height)
        top = screen.height - size.y;
    w->Move(left, top);
    return KT_STATUS_OK;
}

extern "C" void CAD_DlgBroadcast(KtDlgMsg message, intptr_t wParam, intptr_t lParam, int post)
{
    // Collected first, because a dialog receiving the message may open or close others and change
    // the table during the loop.
    std::vector<PfWindow*> targets;
    for (const KtDialog& d : toolkit().slots)
        if (d.hwnd && !d.ended)
            targets.push_back(d.hwnd);
    for (PfWindow* target : targets) {
        if (post)
            wxTheApp->CallAfter([target, message, wParam, lParam] {
                // Between posting and delivery the dialog may have closed; the table tells whether
                // it is still there.
                if (findSlot(target) != kDlgNone)
                    KtDlgSend(target, message, wParam, lParam);
            });
        else
            KtDlgSend(target, message, wParam, lParam);
    }
}

extern "C" int CAD_DlgGetValue(PfWindow* dialog, int item, int setting, int* value)
{
    PfUi& ui = PfGetUi();
    PfWindow* control = dialog ? ui.GetDlgItem(dialog, item) : nullptr;
    if (!control)
        return 1;
    std::string text = ui.GetWindowText(control);
    // Cut after 32 characters, with the byte length worked out from the text, so a character of
    // several bytes is not split.
    text.resize(PfTextCodec::CharsToBytes(text, kValueChars));
    int32_t parsed = 0;
    if (!CAD_ParValue(kParInteger, kParShowBadNumber, text.c_str(), &parsed))
        return 0;
    KtMetaReg row;
    if (KtIni::GetMetaByIndex(setting, &row)) {
        // The low byte of the type holds the data kind; the higher bits are left out of the
        // comparison.
        const uint32_t kind = row.type & 0xFF;
        const bool integer = kind == uint32_t(KtDataKind::Integer) || kind == uint32_t(KtDataKind::Unsigned);
        if (integer && row.checkOrSize == kMetaRangeChecked
            && CAD_DlgIsOutOfRange(dialog, item, parsed, row.minimum, row.maximum, nullptr))
            return 0;
    }
    // Written after all checks have passed, so a refused entry leaves the caller's value as it
    // was.
    if (value)
        *value = parsed;
    return 1;
}

extern "C" void CAD_DlgShowCommand(const char* commandName, PfWindow* dialog, int buttonItem, int textItem)
{
    KtDlgHost& host = KtGetDlgHost();
    // A missing or unknown name gives id 0, and the text stays empty, so the description of the
    // command shown before is cleared.
    const int id = commandName && *commandName ? host.FindCommand(commandName) : 0;
    char text[256] = {};
    if (id)
        host.GetCommandString(id, kCommandTextDescription, text, sizeof text);
    if (textItem)
        CAD_DlgSetText(dialog, textItem, text, 0, 0x1);
    if (!buttonItem)
        return;
    PfUi& ui = PfGetUi();
    if (PfWindow* button = ui.GetDlgItem(dialog, buttonItem)) {
        // The button shows the command by its id; it is hidden without a name.
        KtWx(button)->SetClientData(reinterpret_cast<void*>(intptr_t(id)));
        // The name decides, not the id: a command that is not in the catalogue still shows its
        // button, with id 0.
        ui.ShowWindow(button, commandName && *commandName);
        ui.Invalidate(button);
    }
}
