/*
 * Answers the drawing contexts' questions about the application from the settings table, the
 * shared view state and the command stack. An object installs itself as the current KtDCApp when
 * it is made and puts the previous one back when it goes. It keeps no other state, so each answer
 * is worked out at the call.
 */
#include "core/views/KtViewsDCApp.h"

#include <cstring>

#include "core/app/CAD_Get.h"
#include "core/app/KtApp.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdStack.h"
#include "core/document/KtDwg.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/views/CMfcView.h"
#include "core/views/KtProcess.h"
#include "core/views/KtViewsState.h"
#include "platform/PfUi.h"

namespace {

// The cursor's snap kind when the point was not snapped; the Snap Off bit
// of the drawing's snap mode.
constexpr unsigned kNotSnapped = 10;
// A mask of value 1024, not to be mixed up with the kind 10 above, which is compared as a plain
// number.
constexpr int kSnapOffBit = 1 << 10;
// The virtual key of the space bar, which stops a long redraw while held.
constexpr int kVkSpace = 0x20;

} // namespace

// KtSetDCApp hands back the one it replaces. Objects that overlap must therefore end in the
// reverse order of their making, or a dead one is put back.
KtViewsDCApp::KtViewsDCApp() : m_before(KtSetDCApp(this)) {}

KtViewsDCApp::~KtViewsDCApp() { KtSetDCApp(m_before); }

COLORREF KtViewsDCApp::SheetColor() { return CAD_GetSheetColor(); }

int KtViewsDCApp::Setting(const char* name, int dflt)
{
    if (!name)
        return dflt;
    // Setting numbers start at 1. The names must match exactly, case included, and dflt is
    // returned only when no row in use has the name.
    for (int number = 1; number <= KtIni::kCount; ++number) {
        const KtIniRow* row = KtIniRowOf(number);
        if (row && row->type != 0 && row->name && std::strcmp(row->name, name) == 0)
            return KtIni::GetIndex(number);
    }
    return dflt;
}

bool KtViewsDCApp::Is3D()
{
    KtApp* app = KtGetApp();
    return app && app->Is3D();
}

KtView* KtViewsDCApp::CurrentView()
{
    CMfcView* window = KtViews().activeView;
    return window ? window->GetKtView() : nullptr;
}

int KtViewsDCApp::ProcessAborted()
{
    KtProcess* process = KtProcess::Current();
    // Three answers: -1 when no process runs, 0 while one may go on, 1 when it is to stop.
    return process ? (process->CheckForAbort() ? 1 : 0) : -1;
}

bool KtViewsDCApp::SpaceHeld()
{
    return PfGetUi().IsKeyDown(kVkSpace);
}

KtDCCursor KtViewsDCApp::Cursor()
{
    const KtViewsState& state = KtViews();
    KtDCCursor out;
    out.shown = state.cursor.shown != 0;
    out.window = state.cursorOwner ? static_cast<const KtDCWindow*>(state.cursorOwner) : nullptr;
    out.world = state.cursor.world;
    out.hasSnapped = state.cursor.hasSecond != 0;
    out.snapped = state.cursor.second;
    // Kind 10 becomes the smallest 32-bit integer, -2147483648; any other kind, such as 3, passes
    // unchanged.
    out.snapKind = state.cursor.snapKind == kNotSnapped ? static_cast<int32_t>(0x80000000u)
                                                       : static_cast<int32_t>(state.cursor.snapKind);
    out.snapOff = state.activeDrawing && (state.activeDrawing->SnapMode() & kSnapOffBit);
    return out;
}

bool KtViewsDCApp::CommandRubberband(KtView* view, unsigned flags)
{
    KtCmdStack* stack = KtViews().stack;
    return stack && stack->Rubberband(view, flags) != 0;
}

bool KtViewsDCApp::HasActiveCommand() { return KtViewsActiveCommand() != nullptr; }

bool KtViewsDCApp::LastPoint(KtGePoint3d& out)
{
    KtCmd* command = KtViewsActiveCommand();
    return command && command->GetLastXYZ(1, &out) != 0;
}
