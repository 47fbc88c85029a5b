#include "core/views/KtDocManager.h"

#include <strings.h>
#include <sys/stat.h>

#include "core/app/KtApp.h"
#include "core/app/KtAppFront.h"
#include "core/dialogs/CAD_DlgFile.h"
#include "core/document/KtDwg.h"
#include "core/settings/CAD_File.h"
#include "core/settings/KtFileServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtFilterObject.h"
#include "core/util/CAD_Msg.h"
#include "core/views/CAD_Print.h"
#include "core/views/KtDdeCommand.h"
#include "core/views/KtDoc.h"
#include "core/views/KtDocTemplate.h"
#include "core/views/KtViewsState.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The file dialogs' requests of the document manager.
constexpr uint32_t kOpenRequest = kFileDlgOpen | kFileDlgMustExist; // 0x11
constexpr uint32_t kSaveRequest = kFileDlgSave;                      // 0x2
constexpr uint32_t kManagerDialogFlags = 0x4000;
// The print command without its dialog.
constexpr int kPrintWithoutDialog = 3;
constexpr unsigned kFlagsStatus = 0x500;

KtDocTemplate* FirstTemplate()
{
    const auto& templates = KtViews().templates;
    return templates.empty() ? nullptr : templates.front();
}

// The main window comes forward as the desktop asks.
void ShowMainWindow(KtApp& app)
{
    KtAppFront* front = app.Front();
    if (!front)
        return;
    int show = app.m_pendingShow;
    if (show == -1 || show == kShowNormal) {
        // Restored when minimised, shown when visible, and when hidden
        // shown maximised if the user keeps the program so.
        show = !front->IsMainWindowVisible() && KtIni::GetBool(kAppMaximized) ? kShowMaximized : kShowNormal;
    }
    front->ShowMainWindow(show);
}

} // namespace

KtDocManager::KtDocManager() : m_before(KtViews().docManager) { KtViews().docManager = this; }

KtDocManager::~KtDocManager()
{
    if (KtViews().docManager == this)
        KtViews().docManager = m_before;
}

bool KtDocManager::DoPromptFileName(std::string& name, bool openDialog, KtDoc* doc)
{
    KtFileInfo info;
    KtFileDlgRequest request;
    request.fileInfo = &info;
    request.fileKind = kFileKindDrawing;
    request.dialogFlags = kManagerDialogFlags;
    int chosen = 0;
    if (openDialog) {
        request.requestFlags = kOpenRequest;
        request.titleId = int32_t(kIdsOpenDrawingFile);
        request.templateId = kFileDlgDrawingTemplate;
        chosen = CAD_DlgFileOpen(&request, name.c_str());
    } else {
        KtDwg* drawing = doc ? doc->GetDwg() : KtViews().activeDrawing;
        if (drawing) {
            const KtDwgFileInfo& own = drawing->FileInfo();
            info.path = own.path;
            info.flags = own.flags;
            info.filter = own.filter;
        }
        if (info.path.empty())
            info.path = name;
        request.requestFlags = kSaveRequest;
        request.titleId = int32_t(kIdsSaveDrawingFile);
        request.templateId = kFileDlgOtherTemplate;
        chosen = CAD_DlgFileSave(&request);
    }
    if (!chosen)
        return false;
    name = info.path;
    KtViews().readOnlyOpen = (info.flags & kDocReadOnly) != 0;
    KtApp* app = KtGetApp();
    if (app)
        app->m_filterIndex = info.filter;
    else
        KtViews().currentFilter = info.filter;
    MapToCurrentRemote(name);
    return true;
}

void KtDocManager::MapToCurrentRemote(const std::string& path)
{
    KtApp* app = KtGetApp();
    std::string remote;
    if (app && app->m_remoteWork && !app->m_currentRemoteName.empty() && !path.empty()
        && !app->GetRemoteNameFromLocalName(path.c_str(), remote))
        app->MapRemoteToLocalFile(app->m_currentRemoteName.c_str(), path.c_str());
}

bool KtDocManager::IsOpenableDrawing(const std::string& path)
{
    // A NUL would end the name the system sees before the extension this
    // test reads: "notes\0.vdn" must not open "notes".
    struct stat st {};
    return !path.empty() && path.find('\0') == std::string::npos && ::stat(path.c_str(), &st) == 0
        && S_ISREG(st.st_mode) && IsDrawingType(path);
}

bool KtDocManager::IsDrawingType(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    const std::string extension = path.substr(dot + 1);
    // Without a filter catalogue the program reads its native drawings only.
    if (KtGetFileServices().FilterCount() == 0)
        return strcasecmp(extension.c_str(), "vdn") == 0;
    return CAD_FileFilterFromExtension(kFileKindDrawing, extension.c_str()) != kNoFilter;
}

bool KtDocManager::OnDDECommand(const char* text)
{
    if (!text)
        return false;
    const KtDdeCommand command = KtParseDdeCommand(text);
    if (command.kind == KtDdeCommand::Kind::None)
        return false;
    KtApp* app = KtGetApp();
    // Another program names the file: only a drawing file is opened, never
    // a pipe, a device or a folder that would stop or confuse the reader.
    if (!IsOpenableDrawing(command.path)) {
        CAD_MsgDispatch(kFlagsStatus, int(kIdsCantOpenFile8704), "drawing", command.path.c_str());
        return true;
    }
    auto open = [&]() {
        return app ? app->OpenDocumentFile(command.path.c_str()) : OpenDocumentFile(command.path.c_str()) != nullptr;
    };
    if (command.kind == KtDdeCommand::Kind::Open) {
        if (app)
            ShowMainWindow(*app);
        open();
        if (app) {
            app->m_userControl = true;
            app->m_pendingShow = -1;
        }
        return true;
    }
    const int before = GetOpenDocumentCount();
    const std::vector<KtDoc*> was = FirstTemplate() ? FirstTemplate()->GetDocuments() : std::vector<KtDoc*>();
    if (!open())
        return true;
    // The request's printer is the print's only while it runs.
    KtApp::PrintTarget kept;
    if (app) {
        kept = app->m_printTo;
        app->m_printTo = {command.printer, command.driver, command.port};
    }
    // What ID_FILE_PRINT_DIRECT runs in the drawing's window.
    CAD_PrintCommand(kPrintWithoutDialog);
    if (app)
        app->m_printTo = kept;
    if (GetOpenDocumentCount() > before)
        if (KtDocTemplate* first = FirstTemplate())
            for (KtDoc* doc : first->GetDocuments())
                if (std::find(was.begin(), was.end(), doc) == was.end()) {
                    doc->OnCloseDocument();
                    break;
                }
    // A program started only to print ends when it has printed.
    if (app && !app->m_userControl)
        if (KtAppFront* front = app->Front())
            front->CloseMainWindow();
    return true;
}

KtDoc* KtDocManager::OpenDocAsTemplate(const char* path)
{
    KtDocTemplate* first = FirstTemplate();
    return first ? first->OpenDocAsTemplate(path) : nullptr;
}

KtDoc* KtDocManager::OpenDocumentFile(const char* path)
{
    KtDocTemplate* first = FirstTemplate();
    if (!first || !path)
        return nullptr;
    for (KtDocTemplate* docTemplate : KtViews().templates)
        if (KtDoc* open = docTemplate->MatchDocType(path))
            return open;
    std::string error;
    KtDoc* doc = first->OpenDocumentFile(path, true, &error);
    if (!doc && !error.empty())
        CAD_MsgDispatchText(kMsgErrorBox, (error + "\n" + path).c_str());
    return doc;
}

int KtDocManager::GetOpenDocumentCount() const
{
    int count = 0;
    for (KtDocTemplate* docTemplate : KtViews().templates)
        count += docTemplate->GetDocCount();
    return count;
}

void KtDocManager::CloseAllDocuments(bool ending)
{
    for (KtDocTemplate* docTemplate : KtViews().templates)
        docTemplate->CloseAllDocuments(ending);
}
