#include "util/editor/COECategory.h"

#include "util/editor/CategoryNodeInfo.h"

void COECategory::SetObject(CategoryNodeInfo* node, const std::string& text)
{
    m_node = node;
    SetShownText(node ? text : std::string());
}

bool COECategory::IsUpdateable() const { return m_node && m_node->IsUpdateable(); }
