#pragma once
// The drawing half of the garden kits: the kit dialog "Plotkeeper" (184),
// the layout of the grid, labels, kit numbers and cell pictures on the kit
// layer, the plants' cell and kit fields and the planting list on the
// clipboard, all one undo step of the garden-rectangle command (1833); and
// that command, which takes the rectangle from a drag.
#include <string>
#include <vector>

#include "core/dialogs/KtDlg.h"
#include "planner/app/LvDlg_Legend.h"
#include "core/draw/KtCmd_PolygonRectangle.h"
#include "geometry/primitives/KtGePoint.h"
#include "planner/app/LvKits.h"
#include "planner/commands/LvLegend.h"

class LvPlannerDwg;

// The legend's rows over the kits: grouped by kit, keyed by cell label.
class LvKitLegend : public LvLegend {
public:
    LvKitLegend(LvPlannerDwg* drawing, LvLegendCatalogue* catalogue, const LvKitGrid& grid, const std::string& kitName);
    // Kit rows sort by kit and cell, and the key column shows the cells.
    std::string SortName(const CLegendRow& row) const override { return row.cellLabel; }
    std::string Abbreviation(const CLegendRow& row) const override { return row.cellLabel; }
    // Sorts the rows added and lays the kit table "Garden Kits" below the
    // grid, inside the undo step the caller opened; no keys go onto the
    // symbols. False, nothing drawn, without rows or columns.
    bool PlaceKitTable();

protected:
    std::string KitGroupName(int kitNumber) const override;
    std::string TableTitle() const override;
    KtGePoint3d TableOrigin(double rowHeight, double gap) const override;

private:
    const LvKitGrid& m_grid;
    std::string m_kitName;
};

// The kit table's column order: the key column, then the shown ones of 1-6
// and 8; the quantity is no column of a kit's order.
std::vector<int> LvKitColumnOrder(const LegendOptions& options);

// What one layout made.
struct LvKitResult {
    int plants = 0; // plants inside the rectangle
    LvKitGrid grid;
    std::string text; // the planting list as text and as CSV
    std::string csv;
    KtDbEntity* group = nullptr; // the grid's group
    KtDbEntity* table = nullptr; // the "Garden Kits" table's group, if laid
};

// Lays the kits of type over the plants whose insertion point lies in the
// rectangle p1-p2 (the drag's corners), with the kit table below the grid
// in the columns of LegendOptions::Process(). The old kits' entities and the
// fields 20-22 of every plant go in the same undo step as the new kits.
// False, with the reason and the drawing unchanged, when no plant lies in
// the rectangle or the grid cannot be laid.
bool LayoutKits(LvPlannerDwg& drawing, const KtGePoint3d& p1, const KtGePoint3d& p2, const LvKitType& type,
    LvKitResult& result, std::string* why);

// The legend dialog's options and column boxes, over dialog 184 with the
// kit list instead of the order list and the key controls.
class LvDlg_Plotkeeper : public LvDlg_Legend {
public:
    static constexpr int kDialogId = 184;
    enum eControl : int {
        kFont = 3471,
        kHeight = 4151,
        kKitList = 4197,
    };
    LvDlg_Plotkeeper(LvPlannerDwg& drawing, const KtGePoint3d& p1, const KtGePoint3d& p2);

    bool OnInitDialog() override;
    void OnOK() override;
    // The dialog, then on OK the layout; the dialog's result.
    int DoModal() override;

    const LvKitResult& Result() const { return m_result; }
    // The kit's column order: the key column, then the shown ones.
    const std::vector<int>& ColumnOrder() const { return m_columnOrder; }

private:
    // The options of the dialog's controls; those it lacks read as checked.
    void StoreOptions() override;
    void StoreColumnOrder() override;

    KtGePoint3d m_p1, m_p2;
    std::vector<LvKitType> m_types;
    int m_type = 0;
    std::vector<int> m_columnOrder;
    LvKitResult m_result;
};

// The kit garden rectangle (1833): two corners dragged, the kit dialog on
// them, then back to selection; the rectangle itself is not kept.
class LvCmd_GardenRectangle : public KtCmd_PolygonRectangle {
public:
    void Start() override;
    KtDbEntity* AddEntity(KtEvent* event, unsigned flags) override;
    void End(unsigned wParam, long lParam) override;
};

// Registers the command class with the drawing core.
void LvInstallKits();
