#include "util/editor/COEObjectTab.h"

#include "util/editor/CategoryNodeInfo.h"

bool COEObjectTab::IsUpdateable() const { return m_node && m_node->IsUpdateable(); }
