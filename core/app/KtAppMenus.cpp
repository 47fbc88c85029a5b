// The application's menus and accelerators, texts and boxes, notices to the
// planner and the symbol pages, the views' rubber-band modes, the filter
// switches, the program folder, the frame managers and hover tracking.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

#include "base/hv/HvFile.h"
#include "base/lexifile/Lexifile.h"
#include "core/app/KtApp.h"
#include "core/app/KtAppFront.h"
#include "core/app/KtAppRoad.h"
#include "core/app/KtAppServices.h"
#include "core/app/KtIpc.h"
#include "core/app/KtMenuDefinition.h"
#include "core/entities/KtDbEntity.h"
#include "core/settings/KtFileServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

extern const unsigned char g_kt2CadLogo[];
extern const unsigned long g_kt2CadLogo_size;

namespace {

// Menu kinds of the menu builder.
constexpr int kMenuBase = 2;
constexpr int kMenuCad2D = 3;
constexpr int kMenuOleEmbedded = 7;
constexpr int kMenuOleInPlace = 8;
constexpr int kMenuOleContainer = 9;

constexpr unsigned kFlagsMissingText = 0x9820;
constexpr unsigned kFlagsException = 0x0500;
constexpr size_t kMaxLoadedText = 1024;

// Rubber-band parts of the views.
constexpr uint32_t kBandAll = 31;
constexpr uint32_t kBandFullScreen = 1;
constexpr uint32_t kBandCursor = 8;

// The symbol pages' kind for a changed library.
constexpr int kSymbolPagesLibrary = 17;

// The planner, whose socket hears symbol notices.
constexpr const char* kPlannerProgram = "Vozuruz";

PfMessageRequest BoxRequest(const std::string& text, unsigned style)
{
    PfMessageRequest request;
    request.text = text;
    const unsigned buttons = style & 0xF;
    request.buttons = buttons <= 5 ? static_cast<PfMessageButtons>(buttons) : PfMessageButtons::Ok;
    switch (style & 0xF0) {
    case 0x10: request.kind = PfMessageKind::Error; break;
    case 0x20: request.kind = PfMessageKind::Question; break;
    case 0x30: request.kind = PfMessageKind::Warning; break;
    case 0x40: request.kind = PfMessageKind::Information; break;
    default: request.kind = PfMessageKind::None; break;
    }
    request.systemModal = (style & 0x1000) != 0;
    return request;
}

int ShowBox(const std::string& text, unsigned style)
{
    const PfMessageRequest request = BoxRequest(text, style);
    if (KtApp* app = KtGetApp())
        return static_cast<int>(app->DoMessageBox(request));
    return static_cast<int>(PfGetUi().MessageBox(request));
}

} // namespace

// ---- Menus -----------------------------------------------------------------

PfMenu* KtApp::LoadBaseMenu()
{
    return m_menuBuilder ? m_menuBuilder->MakeMenu(kMenuBase) : nullptr;
}

PfMenu* KtApp::LoadOleInPlaceMenu()
{
    return m_menuBuilder ? m_menuBuilder->MakeMenu(kMenuOleInPlace) : nullptr;
}

PfMenu* KtApp::LoadOleIPCntrMenu()
{
    return m_menuBuilder ? m_menuBuilder->MakeMenu(kMenuOleContainer) : nullptr;
}

PfMenu* KtApp::LoadOleEmbeddedMenu()
{
    return m_menuBuilder ? m_menuBuilder->MakeMenu(kMenuOleEmbedded) : nullptr;
}

PfMenu* KtApp::LoadCad2DMenu()
{
    return m_menuBuilder ? m_menuBuilder->MakeMenu(kMenuCad2D) : nullptr;
}

int KtApp::GetFullMenu(const KtMenuItem** definition)
{
    const std::span<const KtMenuItem> menu = KtCoreFullMenu();
    if (definition)
        *definition = menu.data();
    return int(menu.size());
}

int KtApp::GetBaseMenu(const KtMenuItem** definition)
{
    const std::span<const KtMenuItem> menu = KtCoreBaseMenu();
    if (definition)
        *definition = menu.data();
    return int(menu.size());
}

int KtApp::GetPopupID(PfMenu* menu)
{
    return m_menuBuilder && menu ? m_menuBuilder->PopupCommandId(menu) : 0;
}

// ---- Texts and boxes -------------------------------------------------------

bool KtApp::LoadStringA(unsigned id, char* buffer, unsigned size, PfInstance module)
{
    if (buffer && size > 0 && Kt_LoadString(module, id, buffer, size) > 0)
        return true;
    if (buffer && size > 0)
        buffer[0] = '\0';
    CAD_MsgDispatch(kFlagsMissingText, kIdsMissingText, id);
    return false;
}

std::string KtApp::LoadStringA(unsigned id, PfInstance module)
{
    char buffer[kMaxLoadedText + 1];
    if (Kt_LoadString(module, id, buffer, sizeof buffer) > 0)
        return buffer;
    CAD_MsgDispatch(kFlagsMissingText, kIdsMissingText, id);
    return {};
}

std::string KtApp::LoadStringA(PfMenu* menu, PfInstance module)
{
    const int id = GetPopupID(menu);
    if (id == 0)
        return {};
    char buffer[256];
    if (!GetCommandString(id, 2, buffer, sizeof buffer, module, kCmdCodeProgram))
        return {};
    return buffer;
}

int KtApp::MessageBoxA(unsigned id, unsigned style, unsigned /*flag*/)
{
    return ShowBox(LoadStringA(id, nullptr), style);
}

int KtApp::MessageBoxA(const char* text, unsigned style, unsigned /*flag*/)
{
    return ShowBox(text ? text : "", style);
}

void KtApp::Message(KtStatus status, const char* text)
{
    CAD_MsgDispatchText(KtStatusFlags(status), text ? text : "");
}

// ---- Notices ---------------------------------------------------------------

int KtApp::SendSymbolChanged(int change, uint32_t param, int number, const char* text)
{
    const std::string notice = KtSymbolNoticeText(change, number, text ? text : "");
    if (notice.empty())
        return 0;
    // A planner that listens has its socket in place: without one, no
    // notice could reach it, and the process list need not be searched.
    const std::string socket = KtIpcSocketPath(kPlannerProgram);
    struct stat placed {};
    if (socket.empty() || ::stat(socket.c_str(), &placed) != 0 || !S_ISSOCK(placed.st_mode))
        return 0;
    if (FindProcessByExeName(kPlannerProgram, true) == 0)
        return 0;
    // A typed message of its own on the planner's socket, only the user's
    // own programs listen there.
    return KtIpcSend(kPlannerProgram, KtIpcSymbolLine(param, notice)) ? 1 : 0;
}

bool KtApp::SymbolLibraryChanged(const char* path)
{
    if (!path || !*path)
        return false;
    // The library's name in the symbol folder.
    std::string folder = KtIni::GetString(kPathSymbol);
    std::string name(path);
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return UpdateSymbolPages(kSymbolPagesLibrary, (folder + name).c_str());
}

namespace {
KtSymbolPagesCall g_symbolPagesCall = nullptr;
} // namespace

KtSymbolPagesCall KtSetSymbolPagesCall(KtSymbolPagesCall call)
{
    KtSymbolPagesCall before = g_symbolPagesCall;
    g_symbolPagesCall = call;
    return before;
}

bool KtApp::UpdateSymbolPages(int kind, const char* path)
{
    // The content bar's symbol pages first, then whatever the frame adds.
    const bool pages = g_symbolPagesCall && g_symbolPagesCall(kind, path ? path : "");
    const bool road = m_roadHost && m_roadHost->UpdateSymbolPages(kind, path ? path : "");
    return pages || road;
}

void KtApp::SendTableChange(int a, int b, void* /*drawing*/)
{
    if (m_roadHost)
        m_roadHost->SendTableChange(a, b);
}

// ---- Modes of the views ----------------------------------------------------

void KtApp::SetRubberbandMode(bool draw)
{
    if (m_roadHost)
        m_roadHost->RubberbandAllViews(kBandAll, draw);
}

void KtApp::EnableFullScreenCursor(bool on)
{
    if (!(KtIni::GetBool(kFullScreenCursor) || KtIni::GetBool(kAutoSnap)) || on == m_fullScreenCursor)
        return;
    if (m_roadHost && m_roadHost->HasActiveView()) {
        if (on) {
            m_roadHost->ActiveViewRubberband(kBandFullScreen, true);
        } else {
            m_roadHost->ActiveViewRubberband(kBandFullScreen, false);
            m_roadHost->ActiveViewRubberband(kBandCursor, true);
        }
    }
    m_fullScreenCursor = on;
}

void KtApp::EnableFileFilter(int filter, bool import, bool exportOn)
{
    KtFileServices& files = KtGetFileServices();
    KtFilter row;
    if (!files.GetFilter(filter, row))
        return;
    uint32_t flags = row.flags;
    if (import && row.SupportImport())
        flags |= kFilterReads;
    else
        flags &= ~kFilterReads;
    if (exportOn && row.SupportExport())
        flags |= kFilterWrites;
    else
        flags &= ~kFilterWrites;
    files.SetFilterFlags(filter, flags);
}

void KtApp::SetFileFilterFlags(int filter, uint32_t flags)
{
    KtFilter row;
    if (KtGetFileServices().GetFilter(filter, row))
        KtGetFileServices().SetFilterFlags(filter, flags);
}

// ---- Program folder and frames ---------------------------------------------

HvFile KtApp::AppPath(bool trailingSeparator)
{
    char link[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", link, sizeof link - 1);
    if (n <= 0)
        return HvFile();
    std::string path(link, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    path.resize(slash == std::string::npos ? 0 : (slash == 0 ? 1 : slash));
    if (trailingSeparator && (path.empty() || path.back() != '/'))
        path += '/';
    return HvFile(path);
}

KtFrameMgr* KtApp::GetFrameMgr()
{
    return m_roadHost ? m_roadHost->FrameManager() : nullptr;
}

KtFrameMgr* KtApp::CreateFrameMgr(PfWindow* frame)
{
    return m_roadHost && frame ? m_roadHost->CreateFrameManager(frame) : nullptr;
}

void KtApp::PropertyChanged()
{
    if (m_roadHost && m_roadHost->HasDrawing())
        m_roadHost->PropertyChanged();
}

void KtApp::SetPropertyGroup(int group)
{
    if (m_roadHost && m_roadHost->HasDrawing())
        m_roadHost->SetPropertyGroup(group);
}

// ---- Hover tracking and pictures -------------------------------------------

void KtApp::HoverRegister(PfWindow* window)
{
    if (m_hoverWindow && m_hoverWindow != window)
        HoverClear(nullptr);
    m_hoverWindow = window;
    if (window && m_front)
        m_front->TrackMouseLeave(window, true);
}

void KtApp::HoverClear(PfWindow* window)
{
    if (!m_hoverWindow || (window && window != m_hoverWindow))
        return;
    PfWindow* registered = m_hoverWindow;
    m_hoverWindow = nullptr;
    if (m_front) {
        m_front->TrackMouseLeave(registered, false);
        m_front->SendMouseLeave(registered);
    }
}

std::string_view KtApp::FindBitmap(const char* name)
{
    if (name && std::strcmp(name, "CadLogo") == 0)
        return std::string_view(reinterpret_cast<const char*>(g_kt2CadLogo), g_kt2CadLogo_size);
    return {};
}

bool KtApp::MFCHelp(uint32_t /*data*/, unsigned /*command*/)
{
    // One manual serves every topic here.
    char file[kAppHelpFileSize];
    if (!GetCommandHelpFile(0, file, sizeof file) || !file[0] || file[std::strlen(file) - 1] == '?')
        return false;
    return ShellOpen(file);
}

std::string KtApp::GetEntityName(const KtDbEntity* entity)
{
    return entity ? entity->TypeName() : std::string();
}

void KtApp::ReportException(const std::exception& exception, const char* /*text*/)
{
    // At most 255 characters: the bytes up to the 256th character's lead byte.
    std::string what = exception.what();
    size_t characters = 0;
    for (size_t i = 0; i < what.size(); ++i) {
        if ((static_cast<unsigned char>(what[i]) & 0xC0) != 0x80 && ++characters > 255) {
            what.resize(i);
            break;
        }
    }
    CAD_MsgDispatchText(kFlagsException, what.c_str());
}
