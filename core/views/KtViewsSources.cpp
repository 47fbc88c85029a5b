#include "core/views/KtViewsSources.h"

#include "core/commands/KtCmd.h"
#include "core/document/KtDwg.h"
#include "core/views/CMfcView.h"
#include "core/views/KtChildFrame.h"
#include "core/views/KtDoc.h"
#include "core/views/KtDocManager.h"
#include "core/views/KtDocTemplate.h"
#include "core/views/KtLastMenu.h"
#include "core/views/KtMDIFrame.h"
#include "core/views/KtViewsState.h"

namespace {

// The window flags the command operations test: 2 a 3D window, 4 a 2D one.
uint32_t KindFlags(const CMfcView* view)
{
    if (!view)
        return 0;
    return (view->m_viewFlags & kViewFlag3D) ? kViewFlag3D : kViewFlag2DSetUp;
}

} // namespace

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

bool KtViewsRoadHost::HasActiveView() { return KtViews().activeView != nullptr; }

uint32_t KtViewsRoadHost::ActiveViewFlags() { return KindFlags(KtViews().activeView); }

PfWindow* KtViewsRoadHost::ActiveViewWindow()
{
    CMfcView* view = KtViews().activeView;
    return view ? reinterpret_cast<PfWindow*>(static_cast<wxWindow*>(view)) : nullptr;
}

bool KtViewsRoadHost::RunRecentMacro(int n) { return KtTheLastMenu().Execute(n) != 0; }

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
