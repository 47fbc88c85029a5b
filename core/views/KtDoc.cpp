#include "core/views/KtDoc.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "core/app/CAD_DocFile.h"
#include "core/document/KtDwg.h"
#include "core/document/KtFilterCAD.h"
#include "core/stream/KtCFile.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblText.h"
#include "core/util/KtGrammar.h"
#include "core/views/CMfcView.h"
#include "core/views/KtChildFrame.h"
#include "core/views/KtMultiViewTemplate.h"
#include "core/views/KtViewsState.h"
#include "platform/PfAtomicFile.h"
#include "platform/PfFile.h"
#include "platform/PfUi.h"
#include "resources/kt2/Kt2StringIds.h"

namespace {

// The native reader for a program whose filter catalogue is not installed.
class NativeOnlyHost : public KtDocHost {
public:
    KtDocFilter* Filter(int32_t index) override { return index == 0 ? &m_filter : nullptr; }
    int32_t NativeFilter() override { return 0; }

private:
    KtFilter_CAD m_filter;
};

// For the time of one read or write: the installed filter catalogue when it
// has the native filter, otherwise the native reader alone.
class NativeFilterScope {
public:
    NativeFilterScope() : m_installed(KtSetDocHost(&m_native))
    {
        if (m_installed && m_installed->NativeFilter() != kNoFilter) {
            KtSetDocHost(m_installed);
            m_filter = m_installed->NativeFilter();
        }
    }
    ~NativeFilterScope() { KtSetDocHost(m_installed); }
    NativeFilterScope(const NativeFilterScope&) = delete;
    NativeFilterScope& operator=(const NativeFilterScope&) = delete;
    // The filter index the file goes through.
    int32_t Filter() const { return m_filter; }

private:
    NativeOnlyHost m_native;
    KtDocHost* m_installed;
    int32_t m_filter = 0;
};

// The base name of a path, the title of its document.
std::string TitleOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

KtDoc::KtDoc(KtMultiViewTemplate* docTemplate) : m_template(docTemplate) {}

KtDoc::~KtDoc()
{
    for (CMfcView* view : m_views)
        view->DetachDocument();
    if (KtViews().activeDrawing == m_drawing.get())
        KtViewsSetActiveDrawing(nullptr);
}

bool KtDoc::OnNewDocument()
{
    auto drawing = std::make_unique<KtDwg>();
    if (!drawing->Create())
        return false;
    m_drawing = std::move(drawing);
    m_path.clear();
    m_modified = false;
    if (m_title.empty())
        m_title = "Untitled";
    return true;
}

bool KtDoc::OnOpenDocument(const std::string& path, std::string* error)
{
    auto fail = [&](const char* why) {
        if (error)
            *error = why;
        return false;
    };
    auto drawing = std::make_unique<KtDwg>();
    if (!drawing->Create())
        return fail("The drawing cannot be made.");
    KtCFile file;
    if (!file.Open(path, PfFile::kModeRead))
        return fail("The file cannot be opened.");
    KtDwgFileInfo info;
    info.file = &file;
    info.path = path;
    info.flags = access(path.c_str(), W_OK) == 0 ? 0 : kDocReadOnly;
    int read = 0;
    {
        NativeFilterScope filter;
        info.filter = filter.Filter();
        read = drawing->Open(&info);
    }
    if (!read)
        return fail("The file is not a drawing this program can read.");
    m_drawing = std::move(drawing);
    m_path = path;
    m_title = TitleOf(path);
    m_modified = false;
    m_lastSave = std::chrono::steady_clock::now();
    return true;
}

void KtDoc::SetTitle(std::string title)
{
    m_title = std::move(title);
    for (CMfcView* view : m_views)
        if (KtChildFrame* frame = view->GetParentFrame())
            frame->OnUpdateFrameTitle(true);
}

bool KtDoc::IsModified() const { return m_modified; }

void KtDoc::SetModifiedFlag(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    for (CMfcView* view : m_views)
        if (KtChildFrame* frame = view->GetParentFrame())
            frame->OnUpdateFrameTitle(true);
}

bool KtDoc::IsReadOnly() const { return m_drawing && m_drawing->IsReadOnly() != 0; }

void KtDoc::AddView(CMfcView* view)
{
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void KtDoc::RemoveView(CMfcView* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

std::vector<KtChildFrame*> KtDoc::Frames() const
{
    std::vector<KtChildFrame*> frames;
    for (CMfcView* view : m_views)
        if (KtChildFrame* frame = view->GetParentFrame())
            if (std::find(frames.begin(), frames.end(), frame) == frames.end())
                frames.push_back(frame);
    return frames;
}

void KtDoc::UpdateFrameCounts()
{
    const std::vector<KtChildFrame*> frames = Frames();
    const bool numbered = frames.size() > 1;
    for (size_t i = 0; i < frames.size(); ++i) {
        frames[i]->m_nWindow = numbered ? int(i + 1) : 0;
        frames[i]->OnUpdateFrameTitle(true);
    }
}

void KtDoc::OnActivateDoc(int activate, KtDoc* /*activated*/, KtDoc* /*deactivated*/, int /*inPlace*/)
{
    if (activate)
        KtViewsSetActiveDrawing(m_drawing.get());
}

bool KtDoc::SaveModified()
{
    if (!m_modified || !m_drawing)
        return true;
    PfMessageRequest request;
    request.text = "Save changes to " + m_title + "?";
    request.buttons = PfMessageButtons::YesNoCancel;
    request.kind = PfMessageKind::Question;
    const PfMessageAnswer answer = PfGetUi().MessageBox(request);
    if (answer == PfMessageAnswer::Cancel)
        return false;
    if (answer == PfMessageAnswer::No)
        return true;
    std::string path = m_path;
    if (path.empty() || IsReadOnly()) {
        PfFileRequest choose;
        choose.title = "Save As";
        // A drawing opened read-only is offered under its own name, which
        // already ends in the extension.
        const bool named =
            m_title.size() > 4 && KtTblCompare(m_title.substr(m_title.size() - 4).c_str(), ".vdn", false) == 0;
        choose.fileName = named ? m_title : m_title + ".vdn";
        choose.filter = "Drawings (*.vdn)|*.vdn|All files|*";
        choose.save = true;
        choose.defaultExtension = ".vdn";
        choose.overwritePrompt = true;
        path = PfGetUi().ChooseFile(choose);
        if (path.empty())
            return false;
    }
    return DoSave(path);
}

bool KtDoc::WriteDrawing(const std::string& path)
{
    if (!m_drawing)
        return false;
    // The drawing is written whole into memory first, then over the old
    // file in one step: a failed save leaves the old file as it was.
    PfMemFile bytes;
    KtDwgFileInfo info;
    info.file = &bytes;
    info.path = path;
    int written = 0;
    {
        NativeFilterScope filter;
        info.filter = filter.Filter();
        written = m_drawing->Save(&info);
    }
    if (!written)
        return false;
    PfAtomicFile file(path);
    return file.IsOpen() && file.Write(bytes.GetData()) && file.Commit();
}

bool KtDoc::DoSave(const std::string& path)
{
    if (!WriteDrawing(path)) {
        PfMessageRequest failed;
        failed.text = "The drawing could not be saved to " + path + ". The file on disk is unchanged.";
        failed.kind = PfMessageKind::Error;
        PfGetUi().MessageBox(failed);
        return false;
    }
    m_path = path;
    m_title = TitleOf(path);
    m_lastSave = std::chrono::steady_clock::now();
    SetModifiedFlag(false);
    UpdateFrameCounts();
    return true;
}

std::string KtDoc::AutoSaveName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path;
    return path.substr(0, dot + 1) + KtCoreText(kKt2IdsAutoBackup) + path.substr(dot + 1);
}

void KtDoc::DoAutoSave()
{
    const int32_t minutes = KtIni::GetIndex(kAutoSaveTime);
    if (minutes <= 0 || !m_modified || !m_drawing || m_path.empty() || IsReadOnly())
        return;
    const auto since = std::chrono::steady_clock::now() - m_lastSave;
    if (std::chrono::duration_cast<std::chrono::minutes>(since).count() <= minutes)
        return;
    const std::string copy = AutoSaveName(m_path);
    if (copy == m_path)
        return; // the user's own file is never the auto-save copy
    // The first copy starts as the last saved file; then the drawing goes
    // to the copy. The user's file stays as it is, the document keeps its
    // path and stays modified, and a failed write leaves the copy there was.
    std::error_code error;
    std::filesystem::copy_file(m_path, copy, std::filesystem::copy_options::skip_existing, error);
    if (WriteDrawing(copy))
        m_lastSave = std::chrono::steady_clock::now();
}

void KtDoc::OnCloseDocument()
{
    if (m_closing)
        return;
    m_closing = true;
    // Every frame of the document goes; the views leave the list as they go.
    const std::vector<KtChildFrame*> frames = Frames();
    // The windows go at the toolkit's next turn, after the document: they
    // forget it now.
    for (CMfcView* view : m_views)
        view->DetachDocument();
    m_views.clear();
    for (KtChildFrame* frame : frames)
        frame->Destroy();
    if (m_template)
        m_template->RemoveDocument(this); // deletes this
}
