#include "core/views/KtViewsSources.h"

#include "core/views/KtBars.h"

#include "core/app/KtApp.h"
#include "core/app/KtCmd_Simple.h"
#include "core/commands/CAD_SetUserSnap.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmdStack.h"
#include "core/commands/KtCmd_SimpleAction.h"
#include "core/settings/CAD_FileRemote.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/render/KtView.h"
#include "core/views/CAD_Print.h"
#include "core/util/KtCmdFlags.h"

#include <wx/app.h>

#include <string>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/document/KtDwgSelection.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtSet.h"
#include "core/views/CMfcView.h"
#include "core/views/KtChildFrame.h"
#include "core/views/KtDoc.h"
#include "core/views/KtDocManager.h"
#include "core/views/KtDocTemplate.h"
#include "core/views/KtLastMenu.h"
#include "core/views/KtMDIFrame.h"
#include "core/views/KtViewsState.h"
#include "platform/PfUi.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

// The ids of the view commands: the view operations and the 3D views.
constexpr int kFirstViewCommand = 316;
constexpr int kLastViewCommand = 1719;

// The window flags the command operations test: 2 a 3D window, 4 a 2D one.
uint32_t KindFlags(const CMfcView* view)
{
    if (!view)
        return 0;
    return (view->m_viewFlags & kViewFlag3D) ? kViewFlag3D : kViewFlag2DSetUp;
}

KtViewsScaleNamer g_scaleNamer = nullptr;

} // namespace

KtViewsScaleNamer KtViewsSetScaleNamer(KtViewsScaleNamer namer)
{
    const KtViewsScaleNamer before = g_scaleNamer;
    g_scaleNamer = namer;
    return before;
}

KtViewsScaleNamer KtViewsGetScaleNamer() { return g_scaleNamer; }

bool KtViewsDrawingSource::HasDrawing() { return KtViews().activeDrawing != nullptr; }

bool KtViewsDrawingSource::HasVisibleFrame()
{
    const KtViewsState& views = KtViews();
    if (!views.activeDrawing || !views.mainFrame || views.mainFrame->IsIconized())
        return false;
    KtChildFrame* child = views.mainFrame->MDIGetActive();
    return child && child->IsShown();
}

bool KtViewsDrawingSource::IsEmpty()
{
    KtDwg* drawing = KtViews().activeDrawing;
    return !drawing || drawing->IsEmpty();
}

namespace {

// The active drawing's selection set; null without one or when it is empty.
KtSet* ActiveSelection()
{
    KtDwgSelection* sets = KtDwgSelectionSets(KtViews().activeDrawing);
    return sets && sets->IsAny(0) ? sets->GetSet(0) : nullptr;
}

} // namespace

bool KtViewsDrawingSource::HasSelection() { return SelectionCount() > 0; }

bool KtViewsDrawingSource::HasMarquee()
{
    KtDwg* drawing = KtViews().activeDrawing;
    return drawing && drawing->HasMarquee() != 0;
}

int KtViewsDrawingSource::SelectionCount()
{
    KtSet* selection = ActiveSelection();
    return selection ? int(selection->Entities().size()) : 0;
}

uint32_t KtViewsDrawingSource::SingleSelectedType()
{
    KtSet* selection = ActiveSelection();
    const std::vector<KtDbEntity*> held = selection ? selection->Entities() : std::vector<KtDbEntity*>{};
    if (held.size() != 1 || !held.front())
        return 0x80000000u;
    return uint32_t(held.front()->GetTYPE());
}

bool KtViewsDrawingSource::SelectionSuits(int id)
{
    KtDwg* drawing = KtViews().activeDrawing;
    KtDbEntities* entities = drawing ? drawing->Entities() : nullptr;
    return entities && entities->IsMenuEnabled(nullptr, id) != 0;
}

bool KtViewsDrawingSource::UndoIsValid()
{
    KtDwg* drawing = KtViews().activeDrawing;
    return drawing && drawing->UndoIsValid() > 0;
}

bool KtViewsDrawingSource::RedoIsValid()
{
    KtDwg* drawing = KtViews().activeDrawing;
    return drawing && drawing->RedoIsValid() > 0;
}

std::string KtViewsDrawingSource::ScaleText()
{
    KtDwg* drawing = KtViews().activeDrawing;
    if (!drawing || !g_scaleNamer)
        return {};
    return g_scaleNamer(*drawing, drawing->Variables().DrawingScale);
}

bool KtViewsViewSource::HasActiveView() { return KtViews().activeView != nullptr; }

uint32_t KtViewsViewSource::WindowFlags() { return KindFlags(KtViews().activeView); }

int KtViewsStackSource::ActiveCommandId()
{
    KtCmd* command = KtViewsActiveCommand();
    return command ? command->GetCommandID() : 0;
}

uint32_t KtViewsStackSource::ActiveCommandFlags()
{
    KtCmd* command = KtViewsActiveCommand();
    return command ? command->GetCommandFlags() : 0;
}

std::optional<std::string> KtViewsHostSource::RecentMacroName(int n)
{
    char name[256] = {};
    if (!KtTheLastMenu().GetMacro(n, name, sizeof name) || !name[0])
        return std::nullopt;
    return std::string(name);
}

bool KtViewsRoadHost::HasDrawing() { return KtViews().activeDrawing != nullptr; }

void* KtViewsRoadHost::ActiveDrawing() { return KtViews().activeDrawing; }

void KtViewsRoadHost::SetCoordinateSystem(int value, bool relative)
{
    // The modes are rows 0-16 of the coordinate-system table.
    KtDwg* drawing = KtViews().activeDrawing;
    if (!drawing || value < 0 || value > 16)
        return;
    KtVar& var = drawing->Variables();
    (relative ? var.CoordinateSystemRelative : var.CoordinateSystem) = value;
}

void KtViewsRoadHost::ClearSelection()
{
    if (KtDwg* drawing = KtViews().activeDrawing)
        drawing->ClearSelection();
}

void KtViewsRoadHost::Undo(bool redo)
{
    KtDwg* drawing = KtViews().activeDrawing;
    if (!drawing || !(redo ? drawing->Redo() : drawing->Undo()))
        return;
    // The step changed entities anywhere in the drawing: every window
    // showing it is drawn again from the drawing.
    for (KtDocTemplate* docTemplate : KtViews().templates)
        for (KtDoc* doc : docTemplate ? docTemplate->GetDocuments() : std::vector<KtDoc*>())
            if (doc && doc->GetDwg() == drawing)
                for (CMfcView* pane : doc->GetViews())
                    if (pane)
                        pane->InvalidateBitmap();
}

bool KtViewsRoadHost::HasActiveView() { return KtViews().activeView != nullptr; }

uint32_t KtViewsRoadHost::ActiveViewFlags() { return KindFlags(KtViews().activeView); }

PfWindow* KtViewsRoadHost::ActiveViewWindow()
{
    CMfcView* view = KtViews().frameChanging ? nullptr : KtViews().activeView;
    return view ? reinterpret_cast<PfWindow*>(static_cast<wxWindow*>(view)) : nullptr;
}

bool KtViewsRoadHost::RunRecentMacro(int n) { return KtTheLastMenu().Execute(n) != 0; }

void KtViewsRoadHost::BarsSelectTool(int id) { CAD_BarsSelectTool(id); }

bool KtViewsRoadHost::OpenDocument(const std::string& path, bool readOnly)
{
    KtDocManager* manager = KtViews().docManager;
    if (!manager)
        return false;
    KtViewsState& views = KtViews();
    const bool before = views.readOnlyOpen;
    views.readOnlyOpen = views.readOnlyOpen || readOnly;
    const bool opened = manager->OpenDocumentFile(path.c_str()) != nullptr;
    views.readOnlyOpen = before && !opened;
    return opened;
}

bool KtViewsRoadHost::DocumentCommand(const std::string& text)
{
    KtDocManager* manager = KtViews().docManager;
    return manager && manager->OnDDECommand(text.c_str());
}

bool KtViewsRoadHost::DownloadRemote(const std::string& url, std::string& local)
{
    if (CAD_FileRemoteTransfer(url.c_str(), local, kRemoteFetch))
        return true;
    PfMessageRequest failed;
    failed.text = "The drawing could not be fetched. " + CAD_FileRemoteError();
    failed.kind = PfMessageKind::Error;
    PfGetUi().MessageBox(failed);
    return false;
}

bool KtViewsRoadHost::NewDocAsTemplate()
{
    const auto& templates = KtViews().templates;
    return !templates.empty() && templates.front()->OpenNewDocument(true) != nullptr;
}

bool KtViewsRoadHost::OpenDocAsTemplate(const std::string& path)
{
    KtDocManager* manager = KtViews().docManager;
    return manager && manager->OpenDocAsTemplate(path.c_str()) != nullptr;
}

void KtViewsRoadHost::CloseAllDocuments()
{
    if (KtDocManager* manager = KtViews().docManager)
        manager->CloseAllDocuments(false);
}

bool KtViewsRoadHost::SaveAllModified()
{
    for (KtDocTemplate* docTemplate : KtViews().templates)
        for (KtDoc* doc : docTemplate->GetDocuments())
            if (!doc->SaveModified())
                return false;
    return true;
}

void KtViewsRoadHost::SendFrameCommand(KtFrameCommand command)
{
    KtViewsState& views = KtViews();
    KtChildFrame* child = views.mainFrame ? views.mainFrame->MDIGetActive() : nullptr;
    KtDoc* doc = child ? child->GetActiveDocument() : nullptr;
    if (!doc && views.activeView)
        doc = views.activeView->GetDocument();
    switch (command) {
    case KtFrameCommand::FileNew:
        // A new drawing of the default template, as the program's first one.
        CAD_TemplateRun(KtIni::GetString(kDefaultTemplate).c_str());
        return;
    case KtFrameCommand::FileOpen:
        // The drawings' open dialog asks for the file; the application
        // opens it as a drawing of the first template.
        if (KtDocManager* manager = views.docManager) {
            std::string name;
            if (manager->DoPromptFileName(name, true, nullptr))
                if (KtApp* app = KtGetApp())
                    app->OpenDocumentFile(name.c_str());
            return;
        }
        KtWxFrameHost::SendFrameCommand(command);
        return;
    case KtFrameCommand::FileSave:
        if (doc)
            doc->DoFileSave();
        return;
    case KtFrameCommand::FileSaveAs:
        if (doc)
            doc->OnCommand(ID_FILE_SAVE_AS);
        return;
    case KtFrameCommand::FileClose:
        if (child)
            child->Close();
        return;
    case KtFrameCommand::WindowTileHorizontal:
    case KtFrameCommand::WindowTileVertical:
        // The drawing windows are tabs: tiling splits the active one off
        // into a pane of its own, beside or below the others.
        if (views.mainFrame)
            views.mainFrame->Tile(command == KtFrameCommand::WindowTileVertical ? wxVERTICAL : wxHORIZONTAL);
        return;
    default: KtWxFrameHost::SendFrameCommand(command); return;
    }
}

void KtViewsRoadHost::PostFrameCommand(KtFrameCommand command)
{
    KtMDIFrame* frame = KtViews().mainFrame;
    if (command == KtFrameCommand::FileNew && frame) {
        // Made once the command that asked for it has ended.
        frame->CallAfter([] { CAD_TemplateRun(KtIni::GetString(kDefaultTemplate).c_str()); });
        return;
    }
    if (command != KtFrameCommand::AppExit || !frame) {
        KtWxFrameHost::PostFrameCommand(command);
        return;
    }
    frame->CallAfter([frame] { frame->Close(); });
}

std::vector<int> KtViewsRoadHost::ProvidedActions()
{
    std::vector<int> ids = KtWxFrameHost::ProvidedActions();
    // Open of the File menu reaches the drawings' open dialog; Save and
    // Save As reach the active drawing's document.
    ids.push_back(kCmdFileOpen);
    ids.push_back(kCmdFileSave);
    ids.push_back(kCmdCommand115);
    // Close of the active drawing window and Exit of the program.
    ids.push_back(kCmdCommand121);
    // The drawing windows tiled side by side or one above the other.
    ids.push_back(kCmdCommand382);
    ids.push_back(kCmdCommand386);
    ids.push_back(kCmdFileExit);
    // Undo and Redo take a step of the active drawing.
    ids.push_back(kCmdUndo);
    ids.push_back(kCmdRedo);
    // Print and print direct of the active drawing.
    ids.push_back(kCmdFilePrint);
    ids.push_back(kCmdCommand283);
    KtApp* app = KtGetApp();
    if (!app)
        return ids;
    // Every view command id of the table that the road runs as a simple
    // command reaches ViewCommandExec.
    for (int id = kFirstViewCommand; id <= kLastViewCommand; ++id) {
        const uint32_t flags = app->GetCommandFlags(id);
        if ((flags & CMF_VIEW) && (flags & CMF_SIMPLECMD))
            ids.push_back(id);
    }
    return ids;
}

bool KtViewsRoadHost::SimpleAction(int id, unsigned code, long value)
{
    if (id != kCmdFilePrint && id != kCmdCommand283)
        return KtWxFrameHost::SimpleAction(id, code, value);
    // The command's code is the print mode: 0 shows the Print dialog.
    CAD_PrintCommand(int(code));
    return true;
}

long KtViewsRoadHost::ViewCommandExec(int id, long value)
{
    KtViewsState& views = KtViews();
    if (!views.activeView)
        return 1;
    KtView* view = reinterpret_cast<KtView*>(value);
    if (!view) {
        // Until the splitter lands a child frame holds one pane: its view.
        KtChildFrame* child = views.mainFrame ? views.mainFrame->MDIGetActive() : nullptr;
        CMfcView* pane = child ? child->GetActiveView() : nullptr;
        view = pane ? pane->GetKtView() : views.activeView->GetKtView();
    }
    return CAD_ViewCommandExec(id, view);
}

// ---- The road's command stack ----------------------------------------------------

namespace {

KtCmdStack* RoadStack() { return KtViews().stack; }
KtCmd* RoadActive() { return RoadStack() ? RoadStack()->GetActiveCommand() : nullptr; }

} // namespace

bool KtViewsRoadStack::HasActive() { return RoadActive() != nullptr; }
int KtViewsRoadStack::ActiveId() { return RoadActive() ? RoadActive()->GetCommandID() : 0; }
int KtViewsRoadStack::ActiveId2() { return RoadActive() ? RoadActive()->GetParentCommandID() : 0; }

uint32_t KtViewsRoadStack::ActiveFlags()
{
    KtApp* app = KtGetApp();
    return app && RoadActive() ? app->GetCommandFlags(RoadActive()->GetCommandID()) : 0;
}

bool KtViewsRoadStack::ActiveWaiting() { return RoadActive() && RoadActive()->IsWaiting(); }
bool KtViewsRoadStack::ActiveIsBottom() { return !RoadStack() || RoadStack()->GetCount() <= 1; }

void KtViewsRoadStack::EndActive(uint32_t code, long value)
{
    if (KtCmd* active = RoadActive(); active && !ActiveIsBottom())
        active->End(code, value);
}

void KtViewsRoadStack::ActiveCommand(int id, unsigned code, long value)
{
    if (KtCmd* active = RoadActive())
        active->Command(id, code, value);
}

bool KtViewsRoadStack::Create(int id, int id2, KtCmd* object, int replaceAll, int a, long b)
{
    if (!RoadStack()) {
        delete object;
        return false;
    }
    return RoadStack()->Create(id, id2, object, replaceAll, unsigned(a), b);
}

bool KtViewsRoadStack::CreateSimple(int id, int id2, std::unique_ptr<KtCmd_Simple> simple)
{
    return RoadStack() && KtCmd_SimpleAction::Push(*RoadStack(), id, id2, std::move(simple)) != nullptr;
}

int KtViewsRoadStack::LastDrawCommand() { return RoadStack() ? RoadStack()->GetLastDrawCommand() : 0; }
int KtViewsRoadStack::LastEditCommand() { return RoadStack() ? RoadStack()->GetLastEditCommand() : 0; }
void KtViewsRoadStack::SetLastDrawCommand(int id) { if (RoadStack()) RoadStack()->SetLastDrawCommand(id); }
void KtViewsRoadStack::SetLastEditCommand(int id) { if (RoadStack()) RoadStack()->SetLastEditCommand(id); }

void KtViewsRoadStack::ActiveShowMsg()
{
    if (KtCmd* active = RoadActive())
        active->ShowMsg();
}

void KtViewsRoadStack::SetSnap(int mode)
{
    KtCmd* active = RoadActive();
    if (!active)
        return;
    active->SetSnap(mode, 0);
    // As a snap key does: the choice becomes the user's.
    if (KtDwg* dwg = active->GetView() ? KtGetCmdHost().DrawingOf(active->GetView()) : nullptr)
        CAD_SetUserSnap(dwg, static_cast<uint32_t>(dwg->Variables().SnapMode));
}

void KtViewsRoadStack::SetLock(int kind, int id)
{
    if (KtCmd* active = RoadActive())
        active->SetLock(kind, id);
}

uint32_t KtViewsRoadStack::UserSnap() { return RoadStack() ? RoadStack()->GetUserSnap() : 0; }

// ---- The view commands' host -----------------------------------------------------

void KtViewsViewApp::CommandSend(int command, int, KtView* view, int)
{
    if (!view)
        return;
    if (command == KtView::kCmdFitExtent)
        CAD_ViewZoomExtents(view);
    else
        CAD_ViewCommandExec(command, view);
}

void KtViewsViewApp::PostCommand(int command)
{
    if (KtApp* app = KtGetApp())
        app->PostCommand(command, kCmdCodeProgram, kPostToMainFrame);
}

bool KtViewsCommandsHost::Activate3DView(KtView* view)
{
    auto* pane = view ? dynamic_cast<CMfcView*>(view->ViewWindow()) : nullptr;
    KtDoc* doc = pane ? pane->GetDocument() : nullptr;
    return doc && doc->ActivateView(kViewFlag3D);
}

bool KtViewsCommandsHost::ActivatePlanView(KtView* view)
{
    auto* pane = view ? dynamic_cast<CMfcView*>(view->ViewWindow()) : nullptr;
    KtDoc* doc = pane ? pane->GetDocument() : nullptr;
    return doc && doc->ActivateView(kViewFlag2DSetUp);
}

bool KtViewsCommandsHost::IsSplit(KtView* view)
{
    auto* pane = view ? dynamic_cast<CMfcView*>(view->ViewWindow()) : nullptr;
    return pane && pane->IsSplit();
}

// ---- Idle painting ---------------------------------------------------------------

KtPaintView* KtViewsPaintViews::ActiveView() { return KtViews().activeView; }

std::vector<KtPaintView*> KtViewsPaintViews::OtherViews()
{
    std::vector<KtPaintView*> views;
    CMfcView* active = KtViews().activeView;
    KtDoc* current = active ? active->GetDocument() : nullptr;
    if (current)
        for (CMfcView* pane : current->GetViews())
            if (pane != active)
                views.push_back(pane);
    for (KtDocTemplate* kind : KtViews().templates)
        for (KtDoc* doc : kind->GetDocuments())
            if (doc != current)
                for (CMfcView* pane : doc->GetViews())
                    views.push_back(pane);
    return views;
}

bool KtViewsPaintViews::IsBackgroundPaintEnabled()
{
    KtApp* app = KtGetApp();
    return app && app->IsBackgroundPaintEnabled();
}

bool KtViewsPaintViews::InputWaiting() { return wxTheApp && wxTheApp->Pending(); }
