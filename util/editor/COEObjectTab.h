#pragma once
// The pane the catalogue editor shows for an object: five tabs (General,
// Information, Images, CAD Symbols, Pricing) over the five object panes. It
// hands every pane the current object and makes the Pricing pane write its
// pending grid edits before another tab or another object shows and when the
// pane goes.
#include <string>

#include "util/editor/COEIds.h"
#include "util/editor/COEImages.h"
#include "util/editor/COEInformation.h"
#include "util/editor/COEObjectPanes.h"
#include "util/editor/CSubPane.h"

class CategoryNodeInfo;

class COEObjectTab : public CSubPane {
public:
    enum eTab : int { kTabGeneral = 0, kTabInformation = 1, kTabImages = 2, kTabCADSymbols = 3, kTabPricing = 4 };
    static constexpr int kTabCount = 5;
    // Where the object panes sit in the tab pane, in pixels.
    static constexpr int kPanesLeft = 14;
    static constexpr int kPanesTop = 40;

    COEObjectTab();
    using CSubPane::CreateSubPane;
    bool CreateSubPane(COECommandTarget* parent, PfRect rect, bool show) override;
    // Creates the five panes: General shown, the others hidden.
    bool OnInitDialog();
    // The text of tab index (strings 3310 to 3314).
    static std::string TabText(int index);

    // The object to show; the name is what the stand-in tabs show.
    void SetObject(CategoryNodeInfo* node);
    void SetCommonName(const std::string& name) { m_general.SetCommonName(name); }
    void SetGridStatus(bool pending) { m_gridStatus = pending; }
    bool GetGridStatus() const { return m_gridStatus; }
    void SetAssemblyGridStatus(bool pending) { m_assemblyGridStatus = pending; }
    bool GetAssemblyGridStatus() const { return m_assemblyGridStatus; }

    // The user chose tab index.
    void OnSelChange(int index);
    // The window goes: pending price edits are written.
    void OnDestroy();

    int GetSelectedTab() const { return m_selected; }
    bool IsUpdateable() const;
    CategoryNodeInfo* GetNode() const { return m_node; }
    // The pane of tab index.
    CSubPane& Pane(int index);
    COEGeneral& General() { return m_general; }
    COEInformation& Information() { return m_information; }
    COEImages& Images() { return m_images; }
    COECADSymbols& CADSymbols() { return m_cadSymbols; }
    COEPrices& Prices() { return m_prices; }

private:
    void CommitGrid();
    void ShowSelected();

    CategoryNodeInfo* m_node = nullptr;
    COEGeneral m_general;
    COEInformation m_information;
    COEImages m_images;
    COECADSymbols m_cadSymbols;
    COEPrices m_prices;
    bool m_gridStatus = false;
    bool m_assemblyGridStatus = false;
    bool m_initialised = false;
    int m_selected = kTabGeneral;
};
