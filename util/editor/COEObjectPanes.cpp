/*
 * Turns an object's node and name into the line of text an unbuilt tab shows, and gives each pane
 * its template and tab text.
 */
#include "util/editor/COEObjectPanes.h"

#include "resources/halvernutil/HalvernUtilStringIds.h"
#include "util/shared/CHvUtilFormat.h"

void COEObjectStandIn::SetObject(CategoryNodeInfo* node, const std::string& name)
{
    m_node = node;
    const std::string tab = CHvUtilVString(m_tabTextId, nullptr);
    SetShownText(node ? CHvUtilVString(kHvUtilIdsTabNotBuilt, nullptr, name, tab) : std::string());
}

COEGeneral::COEGeneral() : COEObjectStandIn(oe::kTemplateGeneral, kHvUtilIdsTabGeneral) {}

// Reuses the node from the last SetObject; while that is null the text stays empty, whatever the
// name.
void COEGeneral::SetCommonName(const std::string& name) { SetObject(GetNode(), name); }

COECADSymbols::COECADSymbols() : COEObjectStandIn(oe::kTemplateCADSymbols, kHvUtilIdsTabCadSymbols) {}

COEPrices::COEPrices() : COEObjectStandIn(oe::kTemplatePrices, kHvUtilIdsTabPricing) {}
