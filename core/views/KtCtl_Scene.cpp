/*
 * Fills the edit bar's scene fields from the current drawing or the program's settings and writes
 * the user's changes back. Each change follows the same path: the control's Apply method stores
 * the value, refreshes its own field where needed, and sends the redraw command. The projection
 * list stores nothing and sends the chosen row's own command instead. The picture switch is the
 * one state the controls share: the colour and height fields read it when they are created, and
 * changing it turns those fields on or off. KtSceneControlObject makes the controls, and the
 * registrar ties it to their class names.
 */
#include "core/views/KtCtl_Scene.h"

#include <cmath>

#include "core/app/KtCtlRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/dialogs/CAD_DlgFile.h"
#include "core/document/KtDwg.h"
#include "core/render/CAD_Background.h"
#include "core/settings/KtFileServices.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTbl.h"
#include "core/views/KtCtl_Camera.h"

namespace {

// The projection list.
constexpr std::uint32_t kProjectionStyle = 0x2000;
constexpr std::uint32_t kProjectionFlags = 36;
constexpr int kNoRow = -1;
// A command sent from a bar control.
constexpr int kSendFromControl = 5;
// The colour fields carry their switch.
constexpr std::uint32_t kColorStyle = 0x202400;
// The ground's height: a length.
constexpr std::uint32_t kGroundZStyle = 0x1800;
constexpr std::uint32_t kGroundZFlags = 8;
constexpr std::int32_t kFormatHeight = 0x2020103;
// The picture's name: a text with its switch beside it.
constexpr std::uint32_t kFileStyle = 0x201811;
constexpr std::int32_t kFormatFileName = 0x204;
// The open dialog for the picture: a file that exists, of the picture kind.
constexpr std::uint32_t kPictureRequest = 0x11;
constexpr std::int32_t kFileKindPicture = 4;
constexpr std::int32_t kTitleOpenPicture = 9402;
// The filter row that marks the picture dialog as running.
constexpr int kPictureFilterRow = 38;
constexpr std::uint32_t kPictureDialogRunning = 0x1;

// Looked up afresh on each call, since the active view can change while the bar stays. The answer
// can be null, so callers test it before use.
KtDwg* CurrentDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    return host.DrawingOf(host.ActiveView());
}

void RedrawAll() { KtGetCmdHost().CommandSend(kCmdRedrawAllViews, kSendFromControl, 0, 0); }

// Returned by reference so that SetChooser can write through it; null stands for the program's
// open dialog.
KtCtl_BackgroundFile::Chooser& TheChooser()
{
    static KtCtl_BackgroundFile::Chooser chooser = nullptr;
    return chooser;
}

// The background picture's name or switch changed: nothing listens for it
// beyond the views, which are redrawn by the caller.
void NotifyBackgroundChanged() {}

// The row of the drawing's filter table the picture dialog marks, or null.
KtRow* PictureFilterRow(KtDwg* dwg)
{
    KtTbl* filters = dwg ? dwg->GetTablePtr(kTblIdFilterType) : nullptr;
    if (!filters)
        return nullptr;
    int first = 0;
    unsigned count = 0;
    filters->GetRange(&first, &count);
    // The rows run from first up to, but not including, first + count: with first 0 and count 38
    // the last row is 37, so row 38 is refused; with count 39 it is found.
    if (kPictureFilterRow < first || kPictureFilterRow >= first + int(count))
        return nullptr;
    return filters->GetRowPtr(kPictureFilterRow);
}

// Asks for the picture file; false when the user cancels.
bool ChoosePicture(std::string& name)
{
    KtFileInfo info;
    KtFileDlgRequest request;
    request.fileInfo = &info;
    request.requestFlags = kPictureRequest;
    request.fileKind = kFileKindPicture;
    request.titleId = kTitleOpenPicture;
    // The row is marked only while the dialog runs, however it ends.
    struct RowMark {
        KtRow* row;
        std::uint32_t before;
        // Keeps the whole flag word, so a running bit that was already set is still set
        // afterwards. A null row makes both ends do nothing.
        explicit RowMark(KtRow* r) : row(r), before(r ? r->GetFlags() : 0)
        {
            if (row)
                row->SetFlags(before | kPictureDialogRunning);
        }
        ~RowMark()
        {
            if (row)
                row->SetFlags(before);
        }
        // A copy's destructor would put the flags back while the dialog is still running.
        RowMark(const RowMark&) = delete;
        RowMark& operator=(const RowMark&) = delete;
    };
    int chosen = 0;
    {
        // The inner block ends the mark as soon as the chooser returns, before its answer is
        // looked at.
        const RowMark mark(PictureFilterRow(CurrentDrawing()));
        const KtCtl_BackgroundFile::Chooser chooser = TheChooser() ? TheChooser() : CAD_DlgFileOpen;
        chosen = chooser(&request, "");
    }
    // Needs both a nonzero answer and a path; otherwise name keeps what the caller had in it.
    if (!chosen || info.path.empty())
        return false;
    name = info.path;
    return true;
}

// Turns a control of the edit bar on or off.
void EnableOnBar(KtControlBarFace* bar, int id, bool on)
{
    // A missing bar or control gives null, both casts then fail, and nothing happens. The colour
    // type is tried first, then the general data control.
    KtCtl* control = bar ? bar->FindData(id) : nullptr;
    if (auto* colour = dynamic_cast<KtCtlColor*>(control))
        colour->OnEnable(on);
    else if (auto* data = dynamic_cast<KtCtlData*>(control))
        data->OnEnable(on);
}

const char* const kSceneControlClasses[] = {"KtCtl_ViewProjection", "KtCtl_ColorGround",
    "KtCtl_ColorSky", "KtCtl_GroundZ", "KtCtl_BackgroundFile"};
// A new scene control needs its class name in this list and a case in KtSceneControlObject.
const KtCtlClassRegistrar kRegistration(kSceneControlClasses, KtSceneControlObject);

} // namespace

// ---- Projection ------------------------------------------------------------------

bool KtCtl_ViewProjection::Init()
{
    return CreateTable(kProjectionStyle, kProjectionFlags, kTblIdProjectionTypes, kNoRow, 0);
}

void KtCtl_ViewProjection::ApplyRow(int row)
{
    KtDwg* dwg = CurrentDrawing();
    KtTbl* projections = dwg ? dwg->GetTablePtr(kTblIdProjectionTypes) : nullptr;
    if (!projections)
        return;
    int first = 0;
    unsigned count = 0;
    projections->GetRange(&first, &count);
    // Also turns away kNoRow: with first 0, row -1 fails the first test.
    if (row < first || row >= first + int(count))
        return;
    // A row whose id is 0 has no command, so nothing is sent.
    if (const int command = projections->MapRowToID(row))
        KtGetCmdHost().CommandSend(command, kSendFromControl, 0, 0);
}

// ---- Ground and sky colours ------------------------------------------------------

bool KtCtl_SceneColor::Init()
{
    KtDwg* dwg = CurrentDrawing();
    // Without a drawing the field is still created, with colour 0 and its switch off.
    const std::uint32_t colour = dwg ? (m_ground ? dwg->crGround() : dwg->crSky()) : 0;
    const int shown = dwg ? (m_ground ? dwg->ShowGround() : dwg->ShowSky()) : 0;
    if (!CreateColor(kColorStyle, nullptr, colour, GetControlId(), shown))
        return false;
    // The bar may be built while the picture is already on; ApplyCheck only reaches fields that
    // exist when the switch changes.
    OnEnable(!CAD_IsBackgroundFileOn());
    return true;
}

void KtCtl_SceneColor::UpdateOnChange()
{
    if (KtDwg* dwg = CurrentDrawing()) {
        SetColor(m_ground ? dwg->crGround() : dwg->crSky());
        SetCheck(m_ground ? dwg->ShowGround() : dwg->ShowSky());
    }
}

void KtCtl_SceneColor::Apply()
{
    KtDwg* dwg = CurrentDrawing();
    if (!dwg)
        return;
    if (m_ground)
        dwg->SetcrGround(GetColor());
    else
        dwg->SetcrSky(GetColor());
    RedrawAll();
}

void KtCtl_SceneColor::ApplyState(int state)
{
    KtDwg* dwg = CurrentDrawing();
    if (!dwg)
        return;
    // Any nonzero state is stored as 1, so a state of 2 also means on.
    const int on = state ? 1 : 0;
    if (m_ground)
        dwg->SetShowGround(on);
    else
        dwg->SetShowSky(on);
    SetCheck(on);
    RedrawAll();
}

// ---- Ground height ---------------------------------------------------------------

bool KtCtl_GroundZ::Init()
{
    KtDwg* dwg = CurrentDrawing();
    if (!CreateNumber(kGroundZStyle, kGroundZFlags, kFormatHeight, 0, dwg ? dwg->zGround() : 0, 0, 0, false))
        return false;
    OnEnable(!CAD_IsBackgroundFileOn());
    return true;
}

void KtCtl_GroundZ::UpdateOnChange()
{
    if (KtDwg* dwg = CurrentDrawing())
        SetNumber(dwg->zGround(), 0, 0, true);
}

void KtCtl_GroundZ::ApplyNumber(std::uint32_t, double value)
{
    KtDwg* dwg = CurrentDrawing();
    // The ground is drawn at its height: one that is no number has no plane.
    if (!dwg || !std::isfinite(value)) {
        // Puts the drawing's height back over the refused entry; without a drawing the field stays
        // as it is.
        UpdateOnChange();
        return;
    }
    dwg->SetzGround(value);
    SetNumber(value, 0, 0, true);
    RedrawAll();
}

// ---- Background picture ----------------------------------------------------------

KtCtl_BackgroundFile::Chooser KtCtl_BackgroundFile::SetChooser(Chooser chooser)
{
    // The earlier chooser is handed back so that a caller can restore it later; it is null if none
    // was set.
    const Chooser before = TheChooser();
    TheChooser() = chooser;
    return before;
}

bool KtCtl_BackgroundFile::Init()
{
    if (!CreateString(kFileStyle, 0, kFormatFileName, CAD_GetBackgroundFile().c_str(), 0))
        return false;
    SetCheck(CAD_IsBackgroundFileOn());
    return true;
}

void KtCtl_BackgroundFile::UpdateOnChange()
{
    SetString(CAD_GetBackgroundFile());
    SetCheck(CAD_IsBackgroundFileOn());
}

void KtCtl_BackgroundFile::ApplyString(const char* name)
{
    // A null name counts as empty and clears the stored one. The switch is left alone.
    const std::string text = name ? name : "";
    CAD_SetBackgroundFile(text);
    SetString(text);
    NotifyBackgroundChanged();
    // While the picture is off its name does not show in the views, so no redraw is needed.
    if (CAD_IsBackgroundFileOn())
        RedrawAll();
}

void KtCtl_BackgroundFile::ApplyCheck(int on)
{
    KtControlBarFace* bar = KtEditBarFace();
    // The file is asked for only when this control is on the edit bar; otherwise the switch is
    // stored without a question.
    if (on && CAD_GetBackgroundFile().empty() && bar && bar->FindData(kId)) {
        std::string name;
        if (!ChoosePicture(name)) {
            // Sets the check back to the stored state; the return then skips storing, redrawing
            // and the other fields.
            SetCheck(CAD_IsBackgroundFileOn());
            return;
        }
        // Stored before the switch goes on, so the redraw already finds the name.
        CAD_SetBackgroundFile(name);
        SetString(name);
    }
    CAD_SetBackgroundFileOn(on);
    SetCheck(on);
    NotifyBackgroundChanged();
    RedrawAll();
    // Read back from the setting after it was stored, so the fields follow the same state that
    // their Init methods read.
    const bool sceneFields = !CAD_IsBackgroundFileOn();
    EnableOnBar(bar, KtCtl_ColorSky::kId, sceneFields);
    EnableOnBar(bar, KtCtl_ColorGround::kId, sceneFields);
    EnableOnBar(bar, KtCtl_GroundZ::kId, sceneFields);
}

// Each call makes a new control and keeps no pointer to it, so it belongs to the caller.
KtCtl* KtSceneControlObject(int id)
{
    switch (id) {
    case KtCtl_ViewProjection::kId:
        return new KtCtl_ViewProjection;
    case KtCtl_ColorGround::kId:
        return new KtCtl_ColorGround;
    case KtCtl_ColorSky::kId:
        return new KtCtl_ColorSky;
    case KtCtl_GroundZ::kId:
        return new KtCtl_GroundZ;
    case KtCtl_BackgroundFile::kId:
        return new KtCtl_BackgroundFile;
    default:
        return nullptr;
    }
}
