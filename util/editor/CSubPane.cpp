#include "util/editor/CSubPane.h"

#include "util/editor/COEIds.h"

CSubPane::CSubPane(int templateId, COECommandTarget* parent) : m_templateId(templateId), m_parent(parent) {}
CSubPane::~CSubPane() = default;

bool CSubPane::CreateSubPane(COECommandTarget* parent, int templateId, PfRect rect, bool show)
{
    m_parent = parent;
    m_templateId = templateId;
    m_place = {rect.x, rect.y};
    m_created = true;
    m_visible = show;
    Changed();
    return true;
}

bool CSubPane::CreateSubPane(COECommandTarget* parent, PfRect rect, bool show)
{
    return CreateSubPane(parent, m_templateId, rect, show);
}

void CSubPane::Hide()
{
    m_visible = false;
    Changed();
}

void CSubPane::Show()
{
    m_visible = true;
    Changed();
}

void CSubPane::OnCommand(int id)
{
    if (id == oe::kIdOk && m_parent)
        m_parent->OnCommand(id);
    HandleCommand(id);
}

void CSubPane::SetShownText(const std::string& text)
{
    m_shownText = text;
    Changed();
}
