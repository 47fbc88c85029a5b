#pragma once
// The pane the catalogue editor shows for an object. Its five tabs are a
// later work: it shows the node's text.
#include <string>

#include "util/editor/COEIds.h"
#include "util/editor/CSubPane.h"

class CategoryNodeInfo;

class COEObjectTab : public CSubPane {
public:
    COEObjectTab() : CSubPane(oe::kTemplateObjectTab) {}
    using CSubPane::CreateSubPane;
    bool CreateSubPane(COECommandTarget* parent, PfRect rect, bool show) override
    {
        return CSubPane::CreateSubPane(parent, oe::kTemplateObjectTab, rect, show);
    }
    void SetObject(CategoryNodeInfo* node) { m_node = node; }
    void SetCommonName(const std::string& /*text*/) {}
    bool IsUpdateable() const;
    CategoryNodeInfo* GetNode() const { return m_node; }

private:
    CategoryNodeInfo* m_node = nullptr;
};
