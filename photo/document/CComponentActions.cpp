// The component and page edit actions.
#include "photo/document/CComponentActions.h"

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "photo/document/CLumoraEngineDoc.h"
#include "photo/document/CLumoraProperty.h"
#include "photo/document/CLumoraShapes.h"

namespace {

// Repaints one component in every view of its document, or in the view
// when it has no document.
void Repaint(CLumoraComponent* component, CLumoraViewBase* view)
{
    if (!component)
        return;
    if (component->m_pDocument)
        component->m_pDocument->UpdateAllViews(1, component);
    else if (view)
        view->OnUpdate(1, component);
}

void RepaintList(CLumoraEngineDoc* document, CLumoraViewBase* view, const std::vector<CLumoraComponent*>& list)
{
    if (document)
        document->UpdateAllViews(2, list);
    else if (view)
        view->OnUpdateComponents(2, list);
}

// Puts a component back at a 1-based position of the list (appended when the
// list has no element there), as it was: its page number is kept.
void InsertAtPosition(CLumoraEngineDoc& document, CLumoraComponent* component, int position)
{
    CLumoraEngineDoc::ComponentList& list = document.GetComponents();
    if (position >= 1 && static_cast<std::size_t>(position - 1) < list.size())
        list.insert(list.begin() + (position - 1), component);
    else
        list.push_back(component);
    component->m_pDocument = &document;
}

} // namespace

// CAddPointAction ---------------------------------------------------------

CAddPointAction::CAddPointAction(CLumoraViewBase* view, int nameId, CLumoraPoly* polygon, int position, int x,
                                 int y)
    : CLumoraAction(view, nameId), m_pPolygon(polygon), m_nPosition(position), m_point{x, y}
{
    if (m_pPolygon)
        m_pPolygon->ToLocalPoints(&m_point, 1);
}

void CAddPointAction::ResetScaleAnchor()
{
    const int kind = m_pPolygon->m_nKind;
    if (kind != 13 && kind != 15 && kind != 16)
        m_pPolygon->m_ptPatternHeight = tagPOINT{kLumoraUnset, kLumoraUnset};
}

void CAddPointAction::Insert()
{
    Repaint(m_pPolygon, m_pView);
    m_pPolygon->InsertPoint(m_nPosition, m_point);
    Repaint(m_pPolygon, m_pView);
}

void CAddPointAction::Do()
{
    CAction::Do();
    if (!m_pPolygon)
        return;
    // The insertion puts a point outside 1..count + 1 at the nearer end; the
    // place it took is what undo takes out.
    const std::size_t count = m_pPolygon->m_points.size();
    if (m_nPosition < 1)
        m_nPosition = 1;
    else if (static_cast<std::size_t>(m_nPosition) > count + 1)
        m_nPosition = static_cast<int>(std::min<std::size_t>(count + 1, INT_MAX));
    ResetScaleAnchor();
    Insert();
    ResetScaleAnchor();
}

void CAddPointAction::Undo()
{
    CLumoraAction::Undo();
    if (!m_pPolygon)
        return;
    Repaint(m_pPolygon, m_pView);
    m_pPolygon->RemovePoint(m_nPosition);
    Repaint(m_pPolygon, m_pView);
}

void CAddPointAction::Redo()
{
    CLumoraAction::Redo();
    if (m_pPolygon)
        Insert();
}

void CAddPointAction::Finish()
{
    if (m_pPolygon)
        m_pPolygon->RecalcBounds(nullptr);
    CAction::Finish();
}

// CColorAction ------------------------------------------------------------

CColorAction::CColorAction(CLumoraViewBase* view, int nameId, const std::vector<CLumoraComponent*>& components)
    : CLumoraAction(view, nameId), m_components(components), m_colors(components.size(), 0)
{
    for (std::size_t i = 0; i < m_components.size(); ++i)
        if (m_components[i])
            ReadColor(m_components[i], m_colors[i]);
}

bool CColorAction::ReadColor(const CLumoraComponent* component, std::uint32_t& argb) const
{
    switch (m_nNameId) {
    case kActionLineColor:
        if (const CLumoraPenProperty* pen = component->GetPenProperty()) {
            argb = pen->GetColor().argb;
            return true;
        }
        return false;
    case kActionFillColor:
        if (const CLumoraBrushProperty* brush = component->GetBrushProperty()) {
            argb = brush->GetColor().argb;
            return true;
        }
        return false;
    case kActionTextColor:
        // The text's own colour with its alpha: the colour reference the
        // component answers would lose the alpha on the way back.
        if (const auto* text = dynamic_cast<const CLumoraText*>(component)) {
            argb = text->m_crText.argb;
            return true;
        }
        return false;
    default:
        return false;
    }
}

void CColorAction::WriteColor(CLumoraComponent* component, std::uint32_t argb) const
{
    switch (m_nNameId) {
    case kActionLineColor:
        if (CLumoraPenProperty* pen = component->GetPenProperty())
            pen->SetColor(PfColor(argb));
        break;
    case kActionFillColor:
        if (CLumoraBrushProperty* brush = component->GetBrushProperty())
            brush->SetColor(PfColor(argb));
        break;
    case kActionTextColor:
        if (auto* text = dynamic_cast<CLumoraText*>(component))
            text->m_crText = PfColor(argb);
        break;
    default:
        break;
    }
}

void CColorAction::Apply()
{
    RepaintList(m_pDocument, m_pView, m_components);
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        CLumoraComponent* c = m_components[i];
        std::uint32_t current = 0;
        if (!c || !ReadColor(c, current))
            continue;
        WriteColor(c, m_colors[i]);
        m_colors[i] = current;
    }
    RepaintList(m_pDocument, m_pView, m_components);
}

void CColorAction::Do()
{
    CAction::Do();
    Finish();
}

void CColorAction::Undo()
{
    CLumoraAction::Undo();
    Apply();
}

void CColorAction::Redo()
{
    CLumoraAction::Redo();
    Apply();
}

// CFontAction -------------------------------------------------------------

CFontAction::CFontAction(CLumoraViewBase* view, int nameId, const std::vector<CLumoraComponent*>& components)
    : CLumoraAction(view, nameId), m_components(components)
{
    m_formats.resize(m_components.size());
    m_rects.resize(m_components.size());
    for (std::size_t i = 0; i < m_components.size(); ++i)
        if (const CLumoraComponent* c = m_components[i]) {
            c->GetCharFormat(m_formats[i]);
            m_rects[i] = c->m_rect;
        }
}

void CFontAction::Apply()
{
    RepaintList(m_pDocument, m_pView, m_components);
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        CLumoraComponent* c = m_components[i];
        if (!c)
            continue;
        CLumoraCharFormat format;
        c->GetCharFormat(format);
        const tagRECT bounds = c->m_rect;
        c->SetCharFormat(m_formats[i], nullptr);
        c->MoveTo(m_rects[i], m_pView);
        m_formats[i] = std::move(format);
        m_rects[i] = bounds;
    }
    RepaintList(m_pDocument, m_pView, m_components);
}

void CFontAction::Do()
{
    CAction::Do();
    Finish();
}

void CFontAction::Undo()
{
    CLumoraAction::Undo();
    Apply();
}

void CFontAction::Redo()
{
    CLumoraAction::Redo();
    Apply();
}

// CDeleteAction -----------------------------------------------------------

CDeleteAction::CDeleteAction(CLumoraViewBase* view, int nameId, const std::vector<CLumoraComponent*>& components)
    : CLumoraAction(view, nameId)
{
    std::vector<CLumoraComponent*> collected;
    for (CLumoraComponent* c : components)
        if (c)
            c->CollectInto(collected);
    // A component named twice (a member given beside its group) would be
    // taken out and deleted twice.
    std::unordered_set<const CLumoraComponent*> seen;
    std::vector<CLumoraComponent*> unique;
    unique.reserve(collected.size());
    for (CLumoraComponent* c : collected)
        if (seen.insert(c).second)
            unique.push_back(c);

    // Each one's first place in the list; 0 when it is not there.
    std::unordered_map<const CLumoraComponent*, int> places;
    if (m_pDocument) {
        const CLumoraEngineDoc::ComponentList& list = m_pDocument->GetComponents();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (seen.count(list[i]))
                places.emplace(list[i], static_cast<int>(std::min<std::size_t>(i + 1, INT_MAX)));
    }
    std::vector<int> positions(unique.size());
    for (std::size_t i = 0; i < unique.size(); ++i) {
        const auto found = places.find(unique[i]);
        positions[i] = found == places.end() ? 0 : found->second;
    }
    // Ascending places; the ones outside the list keep their order among
    // themselves, as an exchange sort over all pairs leaves them, and a
    // large selection costs no time that grows with its square.
    std::vector<std::size_t> order(unique.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return positions[a] < positions[b]; });
    m_components.reserve(order.size());
    m_positions.reserve(order.size());
    for (std::size_t i : order) {
        m_components.push_back(unique[i]);
        m_positions.push_back(positions[i]);
    }
}

CDeleteAction::~CDeleteAction()
{
    if (m_bRemoved)
        for (CLumoraComponent* c : m_components)
            c->DeleteSelf();
}

void CDeleteAction::Apply()
{
    try {
        if (m_pDocument)
            for (auto it = m_components.rbegin(); it != m_components.rend(); ++it)
                m_pDocument->RemoveComponent(*it);
        if (m_pView)
            m_pView->OnUpdateComponents(3, m_components);
        m_bRemoved = true;
    } catch (...) {
    }
}

void CDeleteAction::Restore()
{
    if (!m_pDocument)
        return;
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        InsertAtPosition(*m_pDocument, m_components[i], m_positions[i]);
        m_components[i]->AttachMembers();
    }
    m_bRemoved = false;
    if (m_pView)
        m_pView->OnUpdateComponents(2, m_components);
}

void CDeleteAction::Do()
{
    try {
        CAction::Do();
        Apply();
        Finish();
    } catch (...) {
    }
}

void CDeleteAction::Undo()
{
    try {
        CLumoraAction::Undo();
        if (m_bRemoved)
            Restore();
    } catch (...) {
    }
}

void CDeleteAction::Redo()
{
    try {
        CLumoraAction::Redo();
        if (!m_bRemoved)
            Apply();
    } catch (...) {
    }
}

// CUngroupAction ----------------------------------------------------------

CUngroupAction::CUngroupAction(CLumoraViewBase* view, int nameId, CLumoraGroup* group)
    : CLumoraAction(view, nameId), m_pGroup(group),
      m_nPosition(group && group->m_pDocument
                      ? CLumoraEngineDoc::ComponentIndex(group->m_pDocument->GetComponents(), group)
                      : 0)
{
}

CUngroupAction::~CUngroupAction()
{
    if (m_bRemoved && m_pGroup)
        m_pGroup->DeleteSelf();
}

void CUngroupAction::Apply()
{
    if (!m_pGroup)
        return;
    if (CLumoraEngineDoc* document = m_pGroup->m_pDocument ? m_pGroup->m_pDocument : m_pDocument)
        document->RemoveComponent(m_pGroup);
    if (m_pView)
        m_pView->OnUpdate(1, m_pGroup);
    m_bRemoved = true;
}

void CUngroupAction::Restore()
{
    CLumoraEngineDoc* document = m_pGroup && m_pGroup->m_pDocument ? m_pGroup->m_pDocument : m_pDocument;
    if (!m_pGroup || !document)
        return;
    InsertAtPosition(*document, m_pGroup, m_nPosition);
    m_pGroup->AttachMembers();
    m_bRemoved = false;
    Repaint(m_pGroup, m_pView);
}

void CUngroupAction::Do()
{
    CAction::Do();
    Apply();
    Finish();
}

void CUngroupAction::Undo()
{
    CLumoraAction::Undo();
    if (m_bRemoved)
        Restore();
}

void CUngroupAction::Redo()
{
    CLumoraAction::Redo();
    if (!m_bRemoved)
        Apply();
}

// CEditAction -------------------------------------------------------------

namespace {

// What no record holds (the polygon's dot form and
// lit flag) and what a record cuts or rewrites: texts that are no UTF-8 come
// back with replacement characters, a text's format flags keep their low
// byte only, point lists end at 65,535 points and reading moves a kind 6
// polygon's scale anchor.
void CopyUnrecorded(CLumoraComponent& to, const CLumoraComponent& from)
{
    if (CLumoraPenProperty* pen = to.GetPenProperty())
        if (const CLumoraPenProperty* source = from.GetPenProperty())
            pen->CopyFrom(source);
    if (CLumoraBrushProperty* brush = to.GetBrushProperty())
        if (const CLumoraBrushProperty* source = from.GetBrushProperty())
            brush->CopyFrom(source);
    to.m_objectData = from.m_objectData;
    if (auto* text = dynamic_cast<CLumoraText*>(&to))
        if (const auto* source = dynamic_cast<const CLumoraText*>(&from)) {
            text->m_strText = source->m_strText;
            text->m_strFace = source->m_strFace;
            text->m_nFormatFlags = source->m_nFormatFlags;
        }
    to.m_quad[0] = from.m_quad[0];
    to.m_quad[1] = from.m_quad[1];
    to.m_quad[2] = from.m_quad[2];
    to.m_quad[3] = from.m_quad[3];
    to.m_pivot = from.m_pivot;
    to.m_bSharedPicture = from.m_bSharedPicture;
    to.SetPicture(from.GetPicture() ? from.GetPicture()->Clone() : nullptr);
    to.SetRegion(from.GetRegion());
    if (auto* light = dynamic_cast<CLumoraLight*>(&to))
        if (const auto* source = dynamic_cast<const CLumoraLight*>(&from)) {
            light->m_points = source->m_points;
            light->m_nCapacity = source->m_nCapacity;
            light->m_displayLight = source->m_displayLight;
        }
    if (auto* poly = dynamic_cast<CLumoraPoly*>(&to))
        if (const auto* source = dynamic_cast<const CLumoraPoly*>(&from)) {
            poly->m_nDotShape = source->m_nDotShape;
            poly->m_points = source->m_points;
            poly->m_nCapacity = source->m_nCapacity;
            poly->m_strLightName = source->m_strLightName;
            poly->m_ptPatternHeight = source->m_ptPatternHeight;
            poly->m_nLightingFlag = source->m_nLightingFlag;
        }
}

// The component's record, written as text-safe as the reader reads it back.
std::vector<std::uint8_t> RecordOf(const CLumoraComponent& component, bool withClass)
{
    PfArchiveWriter ar(PfTextEncoding::Utf16);
    if (withClass)
        ar.WriteObject(&component);
    else
        component.Store(ar);
    return ar.TakeBuffer();
}

} // namespace

std::unique_ptr<CLumoraComponent> CEditAction::CopyWholeState(const CLumoraComponent& component)
{
    try {
        const std::vector<std::uint8_t> record = RecordOf(component, true);
        CLumoraArchiveReader ar(record);
        LumoraAddComponentClasses(ar);
        std::unique_ptr<CLumoraComponent> copy = ar.ReadObject<CLumoraComponent>();
        if (!copy)
            return nullptr;
        copy->m_pDocument = nullptr;
        CopyUnrecorded(*copy, component);
        return copy;
    } catch (...) {
        return nullptr;
    }
}

void CEditAction::RestoreState(CLumoraComponent& component, const CLumoraComponent& state)
{
    try {
        CLumoraEngineDoc* const document = component.m_pDocument;
        CLumoraGroup* const group = component.m_pGroup;
        // A group's record names its members by position; the members it
        // has now are the ones it keeps.
        std::vector<CLumoraComponent*> members;
        if (const auto* g = dynamic_cast<const CLumoraGroup*>(&component))
            members = g->GetMembers();

        const std::vector<std::uint8_t> record = RecordOf(state, false);
        CLumoraArchiveReader ar(record, kLumoraVersionCurrent, document);
        component.Load(ar);
        component.m_pDocument = document;
        component.m_pGroup = group;
        CopyUnrecorded(component, state);
        if (auto* g = dynamic_cast<CLumoraGroup*>(&component))
            for (CLumoraComponent* member : members)
                g->AddMember(member);
    } catch (...) {
    }
}

CEditAction::CEditAction(CLumoraViewBase* view, int nameId, CLumoraComponent* component)
    : CLumoraAction(view, nameId), m_pComponent(component)
{
    if (m_pComponent)
        m_pBefore = CopyWholeState(*m_pComponent);
}

CEditAction::~CEditAction() = default;

void CEditAction::Do()
{
    CAction::Do();
    if (m_pComponent)
        m_pAfter = CopyWholeState(*m_pComponent);
    Finish();
}

void CEditAction::Undo()
{
    CLumoraAction::Undo();
    if (!m_pComponent || !m_pBefore)
        return;
    RestoreState(*m_pComponent, *m_pBefore);
    Repaint(m_pComponent, m_pView);
}

void CEditAction::Redo()
{
    CLumoraAction::Redo();
    if (!m_pComponent || !m_pAfter)
        return;
    RestoreState(*m_pComponent, *m_pAfter);
    Repaint(m_pComponent, m_pView);
}

// CAddPageAction ----------------------------------------------------------

CAddPageAction::CAddPageAction(CLumoraViewBase* view, int nameId) : CLumoraAction(view, nameId) {}

void CAddPageAction::Insert()
{
    if (!m_pDocument)
        return;
    CLumoraEngineDoc& doc = *m_pDocument;
    ++doc.m_nPageCount;
    m_nInsertedPage = doc.m_nCurrentPage + 1;
    for (CLumoraComponent* c : doc.GetComponents())
        if (c && c->m_nPage > doc.m_nCurrentPage)
            ++c->m_nPage;
    doc.m_nCurrentPage = m_nInsertedPage;
    doc.UpdateAllViews(0);
}

void CAddPageAction::Do()
{
    CAction::Do();
    Insert();
    Finish();
}

void CAddPageAction::Undo()
{
    CLumoraAction::Undo();
    if (!m_pDocument)
        return;
    CLumoraEngineDoc& doc = *m_pDocument;
    --doc.m_nPageCount;
    for (CLumoraComponent* c : doc.GetComponents())
        if (c && c->m_nPage > m_nInsertedPage)
            --c->m_nPage;
    if (doc.m_nPageCount < doc.m_nCurrentPage)
        doc.SetCurrentPage(doc.m_nPageCount);
    doc.UpdateAllViews(0);
}

void CAddPageAction::Redo()
{
    CLumoraAction::Redo();
    Insert();
}

// CDeletePageAction -------------------------------------------------------

CDeletePageAction::CDeletePageAction(CLumoraViewBase* view, int nameId) : CLumoraAction(view, nameId) {}

CDeletePageAction::~CDeletePageAction() = default;

void CDeletePageAction::ShrinkPages()
{
    CLumoraEngineDoc& doc = *m_pDocument;
    --doc.m_nPageCount;
    --doc.m_nCurrentPage;
    if (doc.m_nCurrentPage <= 0)
        doc.SetCurrentPage(1);
    doc.UpdateAllViews(0);
}

void CDeletePageAction::Do()
{
    CAction::Do();
    if (!m_pDocument)
        return;
    CLumoraEngineDoc& doc = *m_pDocument;
    m_nDeletedPage = doc.m_nCurrentPage;
    std::vector<CLumoraComponent*> onPage;
    for (CLumoraComponent* c : doc.GetComponents()) {
        if (!c)
            continue;
        if (c->m_nPage == m_nDeletedPage)
            onPage.push_back(c);
        else if (c->m_nPage > m_nDeletedPage)
            --c->m_nPage;
    }
    if (!onPage.empty()) {
        m_pInner = std::make_unique<CDeleteAction>(m_pView, kActionDelete, onPage);
        m_pInner->Apply();
        m_pInner->Finish();
    }
    ShrinkPages();
    Finish();
}

void CDeletePageAction::Undo()
{
    CLumoraAction::Undo();
    if (!m_pDocument)
        return;
    CLumoraEngineDoc& doc = *m_pDocument;
    ++doc.m_nPageCount;
    for (CLumoraComponent* c : doc.GetComponents())
        if (c && c->m_nPage >= m_nDeletedPage)
            ++c->m_nPage;
    if (m_pInner)
        m_pInner->Restore();
    doc.m_nCurrentPage = m_nDeletedPage;
    doc.UpdateAllViews(0);
}

void CDeletePageAction::Redo()
{
    CLumoraAction::Redo();
    if (!m_pDocument)
        return;
    for (CLumoraComponent* c : m_pDocument->GetComponents())
        if (c && c->m_nPage > m_nDeletedPage)
            --c->m_nPage;
    if (m_pInner)
        m_pInner->Apply();
    ShrinkPages();
}

// CPasteAction ------------------------------------------------------------

CPasteAction::CPasteAction(CLumoraViewBase* view, int nameId) : CLumoraAction(view, nameId) {}

CPasteAction::~CPasteAction()
{
    if (!m_bPasted)
        for (CLumoraComponent* c : m_components)
            c->DeleteSelf();
}

void CPasteAction::Do()
{
    CAction::Do();
    if (!m_pView || !m_pDocument)
        return;
    m_pView->OnUpdateComponents(2, {});
    m_pView->Select(nullptr, false);
    std::vector<CLumoraComponent*> read;
    try {
        read = m_pView->ReadClipboardComponents();
    } catch (...) {
        read.clear(); // a damaged clipboard record pastes nothing
    }
    const int count = m_pView->GetPasteCount();
    const int d = 10 * count + 10;
    for (CLumoraComponent* c : read) {
        if (!c)
            continue;
        c->Offset(d, d);
        m_components.push_back(c);
        m_pDocument->AddComponent(c);
    }
    CLumoraGroup::ResolveAll(m_components);
    for (CLumoraComponent* c : m_components)
        m_pView->Select(c, true);
    m_pDocument->UpdateAllViews(2, m_components);
    m_bPasted = true;
    m_pView->SetPasteCount(count + 1);
    Finish();
}

void CPasteAction::Undo()
{
    CLumoraAction::Undo();
    if (!m_pDocument || !m_bPasted)
        return;
    if (m_pView)
        m_pView->OnUpdateComponents(3, m_components);
    for (auto it = m_components.rbegin(); it != m_components.rend(); ++it)
        m_pDocument->RemoveComponent(*it);
    if (m_pView)
        m_pView->SetPasteCount(m_pView->GetPasteCount() - 1);
    m_bPasted = false;
}

void CPasteAction::Append()
{
    for (CLumoraComponent* c : m_components)
        m_pDocument->AppendComponent(c);
}

void CPasteAction::Redo()
{
    CLumoraAction::Redo();
    if (!m_pDocument || m_bPasted)
        return;
    if (m_pView)
        m_pView->OnUpdateComponents(2, {});
    Append();
    m_pDocument->UpdateAllViews(2, m_components);
    if (m_pView)
        m_pView->SetPasteCount(m_pView->GetPasteCount() + 1);
    m_bPasted = true;
}
