#include "util/editor/CategoryNodeInfo.h"

CategoryNodeInfo::CategoryNodeInfo(bool updateable, int categoryID, int subCategoryID, int objectID)
    : m_categoryID(categoryID), m_subCategoryID(subCategoryID), m_objectID(objectID), m_updateable(updateable)
{
}

CategoryNodeInfo::~CategoryNodeInfo() = default;
