/*
 * Holds the kinds of window a document can be shown in and drives window creation, activation and
 * closing by them. The kind being created is kept in m_creation, from which OnCreateView stamps a
 * position and flags on the new view. Later calls work back from a view to its kind through
 * FindVWT, to switch bars on activation and to count windows down on destruction. The pointers
 * m_main, m_active and m_creation are borrowed from m_kinds, whose entries are never removed, so
 * they hold as long as the template does.
 */
#include "core/views/KtMultiViewTemplate.h"

#include <algorithm>
#include <stdexcept>

#include "core/views/CMfcView.h"
#include "core/views/KtBars.h"
#include "core/views/KtChildFrame.h"
#include "core/views/KtDoc.h"
#include "core/views/KtViewsState.h"

KtMultiViewTemplate::KtMultiViewTemplate() : KtDocTemplate(kNoResource, std::string()) {}

KtMultiViewTemplate::KtMultiViewTemplate(uint32_t resource, const KtViewClassInfo* view, int id,
    uint32_t templateFlags, uint32_t viewFlags, int icon, PfMenu* menu, int bar, const char* name, int value)
    : KtDocTemplate(resource, view ? view->name : "")
{
    // This fills m_kinds, so front() has an entry to return. A template made by the other
    // constructor keeps m_main null even after AddView, and OpenDocumentFile then refuses to open
    // anything.
    AddView(view, id, templateFlags, viewFlags, icon, menu, bar, name, value);
    m_main = m_active = m_creation = m_kinds.front().get();
    m_viewClassNow = view;
}

KtMultiViewTemplate::~KtMultiViewTemplate()
{
    // Every document closes with its windows before the kinds their views
    // point at go.
    for (KtDoc* doc : GetDocuments()) {
        // The list is fetched again for each document because closing one may close others; a
        // pointer no longer in it is skipped without being followed.
        const std::vector<KtDoc*> open = GetDocuments();
        if (std::find(open.begin(), open.end(), doc) != open.end())
            doc->OnCloseDocument();
    }
}

void KtMultiViewTemplate::AddView(const KtViewClassInfo* view, int id, uint32_t templateFlags,
    uint32_t viewFlags, int icon, PfMenu* menu, int bar, const char* name, int value)
{
    m_kinds.push_back(
        std::make_unique<KtViewTemplate>(view, id, templateFlags, viewFlags, icon, menu, bar, name, value));
}

KtViewTemplate* KtMultiViewTemplate::FindVWT(const CMfcView* view)
{
    if (!view)
        return nullptr;
    // The first match in the order added wins, and a view of a derived class also matches its
    // base's kind, so the more derived kind has to be added first. The 3D bit must agree as well,
    // which tells apart two kinds that share a class.
    const KtViewClassInfo* cls = view->GetRuntimeClass();
    const uint32_t is3D = view->m_viewFlags & kViewFlag3D;
    for (const auto& kind : m_kinds)
        if (cls->IsKindOf(kind->m_viewClass) && (kind->m_viewFlags & kViewFlag3D) == is3D)
            return kind.get();
    return nullptr;
}

KtViewTemplate* KtMultiViewTemplate::FindVWT(const KtViewClassInfo* viewClass)
{
    // Unlike the lookup by view, this wants the very same class and ignores the 3D bit; of two
    // kinds sharing a class the one added first is returned.
    for (const auto& kind : m_kinds)
        if (kind->m_viewClass == viewClass)
            return kind.get();
    return nullptr;
}

int KtMultiViewTemplate::GetFirstVWTPosition() { return m_kinds.empty() ? -1 : 0; }

KtViewTemplate* KtMultiViewTemplate::GetNextVWT(int& pos)
{
    if (pos < 0 || pos >= int(m_kinds.size()))
        throw std::invalid_argument("GetNextVWT: no position");
    KtViewTemplate* kind = m_kinds[size_t(pos)].get();
    // With two kinds the position runs 0, 1, -1. Passing that -1 back in throws, so a loop tests
    // it before each call.
    pos = pos + 1 < int(m_kinds.size()) ? pos + 1 : -1;
    return kind;
}

void KtMultiViewTemplate::OnActivateViewTemplate(KtViewTemplate* kind)
{
    if (!kind)
        return;
    KtViews().currentKind = kind->m_id;
    // The kind's bar shows, without its close button.
    if (kind->m_bar != kNoBar)
        KtTheFrameBars().ActivateBar(kind->m_bar);
}

void KtMultiViewTemplate::OnDeactivateViewTemplate(KtViewTemplate* kind)
{
    // The kind's floating bar goes with its windows.
    if (kind && kind->m_bar != kNoBar)
        KtTheFrameBars().HideFloatingBar(kind->m_bar);
}

KtChildFrame* KtMultiViewTemplate::CreateNewView(KtDoc* doc, uint32_t mask)
{
    KtViewTemplate* kind = nullptr;
    for (const auto& candidate : m_kinds)
        if (candidate->m_viewFlags & mask) {
            kind = candidate.get();
            break;
        }
    if (!kind)
        return nullptr;
    // CreateFrame is given no kind, so the choice travels in these two members and must be set
    // before the call. The old values come back if no frame is made; after a success the new kind
    // stays chosen.
    const KtViewClassInfo* before = m_viewClassNow;
    KtViewTemplate* creationBefore = m_creation;
    m_viewClassNow = kind->m_viewClass;
    m_creation = kind;
    KtChildFrame* frame = CreateFrame(doc, true);
    if (!frame) {
        m_viewClassNow = before;
        m_creation = creationBefore;
        return nullptr;
    }
    m_active = kind;
    return frame;
}

KtChildFrame* KtMultiViewTemplate::CreateNewView(KtDoc* doc, const KtViewClassInfo* viewClass)
{
    KtViewTemplate* kind = FindVWT(viewClass);
    if (!kind)
        return nullptr;
    const KtViewClassInfo* before = m_viewClassNow;
    m_viewClassNow = kind->m_viewClass;
    KtChildFrame* frame = CreateFrame(doc, true);
    if (!frame) {
        m_viewClassNow = before;
        return nullptr;
    }
    m_active = kind;
    return frame;
}

KtDoc* KtMultiViewTemplate::OpenDocumentFile(const char* path, bool makeVisible, std::string* error)
{
    if (!m_main) {
        if (error)
            *error = "The template has no kind of window.";
        return nullptr;
    }
    // An earlier CreateNewView may have left another kind chosen, so both members return to the
    // main kind before the base opens the file.
    m_viewClassNow = m_main->m_viewClass;
    m_creation = m_main;
    return KtDocTemplate::OpenDocumentFile(path, makeVisible, error);
}

void KtMultiViewTemplate::OnCreateView(CMfcView* view)
{
    if (!view || !m_creation)
        return;
    KtDocTemplate::OnCreateView(view);
    int index = 0;
    for (const auto& kind : m_kinds) {
        if (kind.get() == m_creation)
            break;
        ++index;
    }
    view->m_viewTemplateIndex = index;
    // FindVWT reads the 3D bit from the view itself, so without this copy later lookups could
    // settle on the wrong kind.
    view->m_viewFlags = m_creation->m_viewFlags;
}

void KtMultiViewTemplate::OnActivateView(CMfcView* view)
{
    KtViewTemplate* kind = FindVWT(view);
    if (!kind || kind == m_active)
        return;
    // The old kind is left before the new one is entered: if both use the same bar, the reverse
    // order could hide the bar just shown. m_active may be null here, which the callee accepts.
    OnDeactivateViewTemplate(m_active);
    m_active = kind;
    m_viewClassNow = kind->m_viewClass;
    OnActivateViewTemplate(kind);
}

void KtMultiViewTemplate::OnDestroyView(CMfcView* view)
{
    // The kind's floating bar is hidden with the window.
    if (KtViewTemplate* kind = FindVWT(view); kind && kind->m_bar != kNoBar)
        KtTheFrameBars().HideFloatingBar(kind->m_bar);
    KtDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc)
        return;
    if (KtViewTemplate* kind = FindVWT(view)) {
        KtDoc::ViewTypeRecord& record = doc->ViewType(kind->m_id);
        // When the last window of this kind goes, the count falls from 1 to 0 and the palette is
        // released. A record already at 0 stays there.
        if (record.count > 0 && --record.count == 0)
            record.palette.reset();
    }
    // The view must leave the list before the scan below, which would otherwise meet the closing
    // window itself and keep the document open.
    doc->RemoveView(view);
    // The document closes with its last window of the main kind's class.
    if (!m_main || view->GetRuntimeClass() != m_main->m_viewClass)
        return;
    for (CMfcView* other : doc->GetViews())
        if (other->GetRuntimeClass() == m_main->m_viewClass)
            return;
    // Reached once no window of the main class is left, even if windows of other kinds still show
    // the document. Nothing touches doc after this call.
    doc->OnCloseDocument();
}


std::vector<KtDocTemplateRecord::MenuItemState> KtMultiViewTemplate::OnInitMenuPopup(
    const FrameState& frame, const std::function<bool(int)>& isDisabled, bool flag)
{
    return Kt2DDocTemplateRecord::MenuStates(frame, isDisabled, flag);
}
