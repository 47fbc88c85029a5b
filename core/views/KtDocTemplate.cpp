/*
 * Builds, lists and closes the documents of one kind of drawing window. An open request makes a
 * KtDoc, hands it to Adopt so that the template owns it, and then has CreateFrame build a child
 * frame for the view class held in m_viewClassNow; a document whose frame fails is removed again.
 * Views are counted per document and type: OnCreateView must be matched by OnDestroyView, which
 * drops the shared palette with the last view of the type and closes a document left without
 * views. Each template enters itself in the list of KtViews() when constructed and leaves it when
 * destroyed.
 */
#include "core/views/KtDocTemplate.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "core/app/KtApp.h"
#include "core/document/KtDwg.h"
#include "core/settings/KtAppTemplates.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblPalette.h"
#include "core/views/CMfcView.h"
#include "core/views/KtBars.h"
#include "core/views/KtChildFrame.h"
#include "core/views/KtDoc.h"
#include "core/views/KtMDIFrame.h"
#include "core/views/KtViewsState.h"
#include "core/util/CAD_Msg.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The table of the application's solid colours.
constexpr int kTblIdSolidColorTable = 8;

// At most 255 characters, never cut inside one.
std::string CutName(const char* name)
{
    std::string out = name ? name : "";
    size_t count = 0, at = 0;
    // UTF-8 continuation bytes (10xxxxxx) are not counted, so the loop stops on the first byte of
    // the 256th character. 300 ASCII letters are cut to 255 bytes, while 255 two-byte letters keep
    // all their 510 bytes.
    for (; at < out.size(); ++at)
        if ((static_cast<unsigned char>(out[at]) & 0xC0) != 0x80 && count++ == 255)
            break;
    out.resize(at);
    return out;
}

// The same file, however it is written.
bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error))
        return true;
    // The equivalence test needs files that exist; for others the normalised paths are compared
    // instead, so "a/../b.x" still matches "b.x".
    return std::filesystem::weakly_canonical(a, error) == std::filesystem::weakly_canonical(b, error);
}

} // namespace

// Classes are told apart by the address of their info, not by name. The walk ends at the root's
// null base, so a null cls gives false.
bool KtViewClassInfo::IsKindOf(const KtViewClassInfo* cls) const
{
    for (const KtViewClassInfo* at = this; at; at = at->base)
        if (at == cls)
            return true;
    return false;
}

KtViewTemplate::KtViewTemplate(const KtViewClassInfo* viewClass, int id, uint32_t templateFlags,
    uint32_t viewFlags, int icon, PfMenu* menu, int bar, const char* name, int value)
    : m_id(id), m_templateFlags(templateFlags), m_viewClass(viewClass), m_icon(icon), m_viewFlags(viewFlags),
      m_menu(menu), m_bar(bar), m_value(value), m_name(CutName(name))
{
    // A kind without a name of its own is named by the kind table's row;
    // that table comes with the bars, so the name stays empty until then.
}

// A null viewClass is accepted: the record gets an empty class name, and CreateFrame refuses to
// make a window as long as m_viewClassNow is null.
KtDocTemplate::KtDocTemplate(uint32_t resourceId, const KtViewClassInfo* viewClass, int viewType,
    uint32_t typeFlags, uint32_t viewFlags, int icon, PfMenu* menu, int toolbox, const char* name, int extra)
    : KtDocTemplateRecord(resourceId, "KtDoc", "KtChildFrame", viewClass ? viewClass->name : ""),
      m_viewClassNow(viewClass),
      m_vwt(std::make_unique<KtViewTemplate>(viewClass, viewType, typeFlags, viewFlags, icon, menu, toolbox, name,
          extra))
{
    KtViews().templates.push_back(this);
}

// Leaves both the view kind and m_viewClassNow null. The base lookups then find no kind, so a
// derived template has to override them before views can be made.
KtDocTemplate::KtDocTemplate(uint32_t resourceId, const std::string& viewClassName)
    : KtDocTemplateRecord(resourceId, "KtDoc", "KtChildFrame", viewClassName)
{
    KtViews().templates.push_back(this);
}

KtDocTemplate::~KtDocTemplate()
{
    // Every document closes with its windows before the kinds their views
    // point at go.
    while (!m_docs.empty()) {
        KtDoc* doc = m_docs.front().get();
        doc->OnCloseDocument();
        // OnCloseDocument normally takes the document off the list itself. One that is still in
        // front is erased here, otherwise the loop would not end. Only the address is compared,
        // since doc may already be deleted.
        if (!m_docs.empty() && m_docs.front().get() == doc)
            m_docs.erase(m_docs.begin());
    }
    auto& templates = KtViews().templates;
    templates.erase(std::remove(templates.begin(), templates.end(), this), templates.end());
}

// With a single kind there is nothing to search: the argument is ignored here and in the next
// overload, so even a class of another kind, or a null view, gets this kind.
KtViewTemplate* KtDocTemplate::FindVWT(const KtViewClassInfo*) { return m_vwt.get(); }

KtViewTemplate* KtDocTemplate::FindVWT(const CMfcView*) { return m_vwt.get(); }

KtViewTemplate* KtDocTemplate::GetCreationVWT() { return m_vwt.get(); }

int KtDocTemplate::GetFirstVWTPosition() { return m_vwt ? 0 : -1; }

KtViewTemplate* KtDocTemplate::GetNextVWT(int& pos)
{
    // The one valid position is 0, as GetFirstVWTPosition returns it. Callers loop until pos is -1
    // and must not call again after that.
    if (pos != 0 || !m_vwt)
        throw std::invalid_argument("GetNextVWT: no position");
    pos = -1;
    return m_vwt.get();
}

KtChildFrame* KtDocTemplate::CreateNewView(KtDoc* doc, uint32_t viewFlags)
{
    KtViewTemplate* kind = GetCreationVWT();
    // One shared bit is enough: kind flags 0x6 match a request for 0x2. A request of 0 matches
    // nothing.
    if (!kind || !(kind->m_viewFlags & viewFlags))
        return nullptr;
    return CreateNewView(doc, kind->m_viewClass);
}

KtChildFrame* KtDocTemplate::CreateNewView(KtDoc* doc, const KtViewClassInfo* viewClass)
{
    KtViewTemplate* kind = GetCreationVWT();
    // The class must be the kind's own; a base or derived class is refused, as IsKindOf is not
    // asked.
    if (!kind || kind->m_viewClass != viewClass)
        return nullptr;
    m_viewClassNow = viewClass;
    return CreateFrame(doc, true);
}

// Callers set m_viewClassNow first, because the class is taken from there and not passed in. The
// steps are ordered: the frame is created from the context, the template may then reject it, and
// only an accepted frame gets its initial update. Both failures give the frame up through Destroy
// and return null, leaving the document to the caller.
KtChildFrame* KtDocTemplate::CreateFrame(KtDoc* doc, bool makeVisible)
{
    KtMDIFrame* main = KtViews().mainFrame;
    if (!main || !doc || !m_viewClassNow)
        return nullptr;
    CCreateContext context;
    context.m_pCurrentDoc = doc;
    context.m_pNewDocTemplate = this;
    context.m_pNewViewClass = m_viewClassNow;
    auto* frame = new KtChildFrame();
    if (!frame->Create(main, &context)) {
        frame->Destroy();
        return nullptr;
    }
    if (!OnCreateView(doc, m_viewClassNow, frame)) {
        frame->Destroy();
        return nullptr;
    }
    InitialUpdateFrame(frame, doc, makeVisible);
    return frame;
}

void KtDocTemplate::InitialUpdateFrame(KtChildFrame* frame, KtDoc* doc, bool makeVisible)
{
    if (frame)
        frame->VirtualInitialUpdateFrame(doc, makeVisible);
}

void KtDocTemplate::LoadTemplate()
{
    KtApp* app = KtGetApp();
    KtViewTemplate* kind = GetCreationVWT();
    if (!app || !kind)
        return;
    // The drawing menu; the menus of embedding and editing in place have no
    // container on this platform.
    if (PfMenu* menu = app->LoadCad2DMenu())
        kind->m_menu = menu;
}

std::shared_ptr<KtViewPalette> KtMakeViewPalette()
{
    auto palette = std::make_shared<KtViewPalette>();
    KtTables* tables = KtTables::Active();
    auto* colours = dynamic_cast<KtTbl_SOLIDCOLOR*>(tables ? tables->GetTablePtr(kTblIdSolidColorTable, nullptr) : nullptr);
    // Without the table the result is an empty palette, not a null pointer, so OnCreateView
    // regards the palette as made and does not try again for the next view.
    if (!colours)
        return palette;
    const int count = colours->GetCount();
    // A negative count cast to size_t would be a huge reservation, so it is raised to 0; the loop
    // below then does not run.
    palette->reserve(size_t(std::max(count, 0)));
    for (int row = 0; row < count; ++row)
        palette->push_back(uint32_t(colours->GetRGB(row)) & 0x00FFFFFFu);
    return palette;
}

void KtDocTemplate::OnCreateView(CMfcView* view)
{
    KtViewTemplate* kind = GetCreationVWT();
    KtDoc* doc = view ? view->GetDocument() : nullptr;
    if (!kind || !doc)
        return;
    KtDoc::ViewTypeRecord& record = doc->ViewType(kind->m_id);
    KtApp* app = KtGetApp();
    const uint32_t style = app ? app->AppFlags2() : 0;
    // A type with its own palette makes it for the first of its views in a
    // drawing; the others share it. Other views take the application's
    // shared palette, of which there is none on this display.
    if ((kind->m_templateFlags & kViewTypeOwnPalette) && !record.palette && !doc->IsChild()
        && !(style & kAppStyleNoPalettes))
        record.palette = KtMakeViewPalette();
    view->m_viewFlags = kind->m_viewFlags;
    // Counted whether or not a palette was made, since OnDestroyView counts down for each view in
    // the same way.
    ++record.count;
}

void KtDocTemplate::OnDestroyView(CMfcView* view)
{
    KtViewTemplate* kind = FindVWT(view);
    KtDoc* doc = view ? view->GetDocument() : nullptr;
    if (!kind || !doc)
        return;
    KtDoc::ViewTypeRecord& record = doc->ViewType(kind->m_id);
    // The test for a positive count keeps an unmatched call from going below zero. With counts 2,
    // 1, 0 the record lets go of its palette only at the third value.
    if (record.count > 0 && --record.count == 0)
        record.palette.reset();
    doc->RemoveView(view);
    // This comes last because closing can delete the document through RemoveDocument; neither doc
    // nor record may be used afterwards.
    if (doc->GetViews().empty())
        doc->OnCloseDocument();
}

void KtDocTemplate::ToolbarCreate(KtViewTemplate* viewTemplate)
{
    KtViewTemplate* viewType = viewTemplate;
    if (!viewType || viewType->m_bToolbarMade)
        return;
    const KtToolBarDef* definition = nullptr;
    // The conditions run left to right, so the bar is only created from a definition that was
    // found. A failure at any step stores kNoBar, and the flag below is set either way, so a
    // failed tool box is not tried again.
    if (viewType->m_bar == kNoBar || !GetToolbox(viewType->m_bar, &definition) || !definition
        || !KtTheFrameBars().CreateViewToolBox(KtViews().mainFrame, viewType->m_name.c_str(), definition))
        viewType->m_bar = kNoBar;
    viewType->m_bToolbarMade = true;
}

KtDoc* KtDocTemplate::CreateNewDocument()
{
    // Makes no frame: the caller gets a listed document without a window. Until Adopt, the
    // unique_ptr deletes it on a failed return.
    auto doc = std::make_unique<KtDoc>(this, nullptr, 0);
    if (!doc->GetDwg() || !doc->OnNewDocument())
        return nullptr;
    return Adopt(std::move(doc), "");
}

KtDoc* KtDocTemplate::Adopt(std::unique_ptr<KtDoc> doc, const std::string& path)
{
    // The pointer is taken before the move, which empties doc.
    KtDoc* raw = doc.get();
    m_docs.push_back(std::move(doc));
    AddDocument(raw, path);
    return raw;
}

KtDoc* KtDocTemplate::OpenDocumentFile(const char* path, bool makeVisible, std::string* error)
{
    // A file that is already open returns its document at once, without a second document or a new
    // frame.
    if (path)
        if (KtDoc* open = MatchDocType(path))
            return open;
    auto doc = std::make_unique<KtDoc>(this, nullptr, 0);
    const bool ok = path ? doc->OnOpenDocument(path, error) : doc->OnNewDocument();
    if (!ok)
        return nullptr;
    // The first new drawing keeps the title it has, the second becomes "Untitled2". The counter is
    // shared with OpenDocAsTemplate and does not go back when a document closes or its window
    // fails.
    if (!path && ++m_untitled > 1)
        doc->SetTitle("Untitled" + std::to_string(m_untitled));
    KtDoc* raw = Adopt(std::move(doc), path ? path : "");
    // An earlier CreateNewView may have left another class here, so the main kind is chosen again
    // before the frame is made.
    m_viewClassNow = MainVWT() ? MainVWT()->m_viewClass : m_viewClassNow;
    if (!CreateFrame(raw, makeVisible)) {
        // A message that is already in error is kept; this text only fills an empty one.
        if (error && error->empty())
            *error = "The drawing window cannot be made.";
        RemoveDocument(raw);
        return nullptr;
    }
    return raw;
}

KtDoc* KtDocTemplate::OpenDocAsTemplate(const char* path)
{
    auto doc = std::make_unique<KtDoc>(this, nullptr, 0);
    if (!doc->GetDwg() || !path)
        return nullptr;
    if (!doc->OnOpenDocAsTemplate(path))
        return nullptr;
    ++m_untitled;
    doc->SetTitle(m_untitled > 1 ? "Untitled" + std::to_string(m_untitled) : "Untitled");
    // Listed with an empty path, because the result is a new drawing and not the template file
    // itself.
    KtDoc* raw = Adopt(std::move(doc), "");
    m_viewClassNow = MainVWT() ? MainVWT()->m_viewClass : m_viewClassNow;
    if (!CreateFrame(raw, true)) {
        CAD_MsgDispatch(kMsgErrorBox, int(kIdsCantCreateWindows));
        RemoveDocument(raw);
        return nullptr;
    }
    return raw;
}

void KtDocTemplate::CloseAllDocuments(bool)
{
    // A close may open or close other documents: the scan starts again from
    // the first after every close, and a document that will not close ends it.
    while (!m_docs.empty()) {
        KtDoc* first = m_docs.front().get();
        first->OnCloseDocument();
        // A document that refuses to close stays listed, unlike in the destructor, which erases
        // it.
        if (!m_docs.empty() && m_docs.front().get() == first)
            break;
    }
}

KtDoc* KtDocTemplate::MatchDocType(const std::string& path)
{
    // A remote file is open under the name of its local copy.
    std::string local;
    KtApp* app = KtGetApp();
    const std::string& match = app && app->GetLocalNameFromRemoteName(path.c_str(), local) ? local : path;
    for (const auto& doc : m_docs) {
        // Documents without a path, such as new drawings, are passed over before the file system
        // is asked.
        if (doc->GetPathName().empty() || !SameFile(doc->GetPathName(), match))
            continue;
        if (KtDwg* drawing = doc->GetDwg())
            drawing->FileInfo().flags |= kFileAlreadyOpen;
        return doc.get();
    }
    return nullptr;
}

std::vector<KtDoc*> KtDocTemplate::GetDocuments() const
{
    std::vector<KtDoc*> docs;
    for (const auto& doc : m_docs)
        docs.push_back(doc.get());
    return docs;
}

void KtDocTemplate::RemoveDocument(KtDoc* doc)
{
    // The record is told first, while the document still exists; erasing the list entry deletes
    // it, and the caller's pointer is then dead. A document not on the list is not deleted.
    KtDocTemplateRecord::RemoveDocument(doc);
    auto at = std::find_if(m_docs.begin(), m_docs.end(), [doc](const auto& held) { return held.get() == doc; });
    if (at != m_docs.end())
        m_docs.erase(at);
}

std::string KtDocTemplate::GetDocString(int index)
{
    KtAppTemplates* app = KtGetAppTemplates();
    if (index == 5)
        return app ? app->GetTypeID() : std::string();
    if (index == 6)
        return app ? app->GetTypeName() : std::string();
    return {};
}

std::vector<KtDocTemplateRecord::MenuItemState> Kt2DDocTemplate::OnInitMenuPopup(
    const FrameState& frame, const std::function<bool(int)>& isDisabled, bool flag)
{
    return Kt2DDocTemplateRecord::MenuStates(frame, isDisabled, flag);
}
