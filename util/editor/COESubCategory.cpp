#include "util/editor/COESubCategory.h"

#include "util/editor/CategoryNodeInfo.h"

bool COESubCategory::IsUpdateable() const { return m_node && m_node->IsUpdateable(); }
