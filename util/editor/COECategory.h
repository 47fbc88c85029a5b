#pragma once
// The pane the catalogue editor shows for a category or a top-level
// favourites folder. Its controls are a later work: it shows the node's
// text and answers that nothing is selected.
#include <string>

#include "util/editor/COEIds.h"
#include "util/editor/CSubPane.h"

class CategoryNodeInfo;

class COECategory : public CSubPane {
public:
    COECategory() : CSubPane(oe::kTemplateCategory) {}
    using CSubPane::CreateSubPane;
    bool CreateSubPane(COECommandTarget* parent, PfRect rect, bool show) override
    {
        return CSubPane::CreateSubPane(parent, oe::kTemplateCategory, rect, show);
    }
    // The node shown (none: nothing selected) and its text.
    void SetObject(CategoryNodeInfo* node, const std::string& text);
    void SetCategoryName(const std::string& /*text*/) {}
    int GetSelectedSubcategory() const { return -1; }
    void DeleteSubcategory(int /*id*/) {}
    bool IsUpdateable() const;
    CategoryNodeInfo* GetNode() const { return m_node; }

private:
    CategoryNodeInfo* m_node = nullptr;
};
