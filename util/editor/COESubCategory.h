#pragma once
// The pane the catalogue editor shows for a subcategory, a grouping node or
// a favourites sub-folder. Its object list and loader threads are a later
// work: it shows the node's text, loads nothing and never reports a load.
#include <string>

#include "util/editor/COEIds.h"
#include "util/editor/CSubPane.h"

class CategoryNodeInfo;

class COESubCategory : public CSubPane {
public:
    COESubCategory() : CSubPane(oe::kTemplateSubCategory) {}
    using CSubPane::CreateSubPane;
    bool CreateSubPane(COECommandTarget* parent, PfRect rect, bool show) override
    {
        return CSubPane::CreateSubPane(parent, oe::kTemplateSubCategory, rect, show);
    }
    void LoadData(CategoryNodeInfo* node) { m_node = node; }
    void ClearSelection() {}
    // -1: no object is selected in the list.
    int GetSelectedObjectID(bool& updateable) const
    {
        updateable = false;
        return -1;
    }
    void SetCategoryName(const std::string& /*text*/) {}
    void LoadSizeCombo(int /*subcategoryID*/) {}
    void NotifyAddItem(int /*index*/, int /*count*/) {}
    void SetItemCount(int /*count*/) {}
    // A new thumbnail of an object (an image file's bytes); the list that
    // would show it is not there yet.
    void AddImage(int /*objectID*/, const void* /*bytes*/, int /*size*/) {}
    bool InPopulate() const { return false; }
    void SetIsEnding(bool ending) { m_ending = ending; }
    bool IsEnding() const { return m_ending; }
    int GetActiveThreadCount() const { return 0; }
    bool IsUpdateable() const;
    CategoryNodeInfo* GetNode() const { return m_node; }

private:
    CategoryNodeInfo* m_node = nullptr;
    bool m_ending = false;
};
