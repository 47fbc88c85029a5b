#pragma once
// The three object panes whose controls are a later work: General, CAD
// Symbols and Pricing. Each shows the object's name and says that its tab
// is not built yet; the Pricing pane holds no grid, so it has no edits to
// write.
#include <string>

#include "util/editor/COEIds.h"
#include "util/editor/CSubPane.h"

class CategoryNodeInfo;

class COEObjectStandIn : public CSubPane {
public:
    // tabTextId: the string id of the tab's text.
    COEObjectStandIn(int templateId, unsigned tabTextId) : CSubPane(templateId), m_tabTextId(tabTextId) {}
    using CSubPane::CreateSubPane;
    bool CreateSubPane(COECommandTarget* parent, PfRect rect, bool show) override
    {
        return CSubPane::CreateSubPane(parent, GetTemplateId(), rect, show);
    }
    // The object and the name it shows.
    void SetObject(CategoryNodeInfo* node, const std::string& name);
    CategoryNodeInfo* GetNode() const { return m_node; }

private:
    unsigned m_tabTextId;
    CategoryNodeInfo* m_node = nullptr;
};

class COEGeneral : public COEObjectStandIn {
public:
    COEGeneral();
    // The name shown for the object; stored by the General tab when it is built.
    void SetCommonName(const std::string& name);
};

class COECADSymbols : public COEObjectStandIn {
public:
    COECADSymbols();
};

class COEPrices : public COEObjectStandIn {
public:
    COEPrices();
    // Writes the grid's pending edits: there is no grid yet, so none.
    void UpdateGrid() {}
};
