/*
 * Keeps five object panes in step with one current object and one selected tab. A tab choice and a
 * new object both commit pending grid edits first, then change the state, then let ShowSelected
 * switch the visible pane and report the change. The object's name is read from this pane's own
 * shown text, so that text has to be set before SetObject.
 */
#include "util/editor/COEObjectTab.h"

#include "platform/PfUi.h"
#include "resources/halvernutil/HalvernUtilStringIds.h"
#include "util/editor/CategoryNodeInfo.h"
#include "util/shared/CHvUtilFormat.h"

namespace {
// Indexed by eTab, so the order must follow the enum: index 3 gives the CAD Symbols text.
const unsigned kTabTexts[COEObjectTab::kTabCount] = {kHvUtilIdsTabGeneral, kHvUtilIdsTabInformation,
                                                     kHvUtilIdsTabImages, kHvUtilIdsTabCadSymbols,
                                                     kHvUtilIdsTabPricing};
}

COEObjectTab::COEObjectTab() : CSubPane(oe::kTemplateObjectTab) {}

bool COEObjectTab::CreateSubPane(COECommandTarget* parent, PfRect rect, bool show)
{
    const bool made = CSubPane::CreateSubPane(parent, oe::kTemplateObjectTab, rect, show);
    OnInitDialog();
    return made;
}

std::string COEObjectTab::TabText(int index)
{
    return index >= 0 && index < kTabCount ? std::string(CHvUtilVString(kTabTexts[index], nullptr)) : std::string();
}

bool COEObjectTab::OnInitDialog()
{
    // A repeated CreateSubPane comes here again; the flag keeps the panes from being created twice
    // and the selection from falling back to General.
    if (m_initialised)
        return false;
    m_initialised = true;
    const PfRect place{kPanesLeft, kPanesTop, 0, 0};
    for (int i = 0; i < kTabCount; ++i)
        Pane(i).CreateSubPane(this, place, i == kTabGeneral);
    m_selected = kTabGeneral;
    return false;
}

CSubPane& COEObjectTab::Pane(int index)
{
    switch (index) {
    case kTabInformation:
        return m_information;
    case kTabImages:
        return m_images;
    case kTabCADSymbols:
        return m_cadSymbols;
    case kTabPricing:
        return m_prices;
    default:
        return m_general;
    }
}

void COEObjectTab::CommitGrid()
{
    // Once cleared, further commits do nothing until SetGridStatus(true) is called again.
    if (m_gridStatus) {
        m_prices.UpdateGrid();
        m_gridStatus = false;
    }
}

void COEObjectTab::ShowSelected()
{
    for (int i = 0; i < kTabCount; ++i) {
        if (i != m_selected)
            Pane(i).Hide();
    }
    Pane(m_selected).Show();
    Changed();
}

void COEObjectTab::OnSelChange(int index)
{
    if (index < 0 || index >= kTabCount)
        return;
    CommitGrid();
    m_selected = index;
    ShowSelected();
}

void COEObjectTab::SetObject(CategoryNodeInfo* node)
{
    PfWaitCursor wait;
    // Must run before the panes get the new node, while the Pricing pane still holds the old one.
    CommitGrid();
    m_node = node;
    const std::string& name = GetShownText();
    m_general.SetObject(node, name);
    m_information.SetObject(node);
    m_images.SetObject(node);
    m_cadSymbols.SetObject(node, name);
    m_prices.SetObject(node, name);
    ShowSelected();
}

void COEObjectTab::OnDestroy() { CommitGrid(); }

bool COEObjectTab::IsUpdateable() const { return m_node && m_node->IsUpdateable(); }
