/*
 * Draws a kit grid over the plants of a dragged rectangle and records where each of those plants
 * sits in it. The command takes two corners and opens the dialog; the dialog stores its options
 * and, after OK, passes the corners and the chosen kit type to LayoutKits. LayoutKits makes its
 * refusals first, then erases the old kits, draws the new ones, writes the plants' fields and the
 * clipboard list, and has the legend subclass lay the table. Grid, labels and pictures share one
 * layer, by which the next run finds and erases them. Column choices travel through the
 * process-wide LegendOptions.
 */
#include "planner/app/LvKitLayout.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/app/KtApp.h"
#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwgSelection.h"
#include "core/entities/KtCtlData.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtProperty.h"
#include "core/landscape/LvFields.h"
#include "core/landscape/LvLayers.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPicture.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblCodedLists.h"
#include "core/tables/KtVar.h"
#include "core/text/KtTextFragment.h"
#include "core/util/CAD_Dlg.h"
#include "core/util/CAD_Msg.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeInstance.h"
#include "planner/app/LvDlg_Annotate.h"
#include "planner/app/LvPlannerCommandIds.h"
#include "planner/drawing/LvPlannerDwg.h"
#include "platform/PfUi.h"

namespace {

// The first two are pen colours for lines and text; the next two are pen widths, thin for cell
// lines and thick for kit borders.
constexpr int kPenLine = 15;
constexpr int kPenText = 0;
constexpr int kThinPen = 5;
constexpr int kThickPen = 7;
// Text alignment rows.
constexpr int kAlignCenterBottom = 1;
constexpr int kAlignRightBottom = 2;
constexpr int kAlignLeftCenter = 3;
constexpr int kAlignRightCenter = 5;
constexpr int kAlignCenterTop = 7;
// The planner's selection command, posted once the dialog closed.
constexpr int kCmdPlannerSelect = 101;
constexpr int kCmdCodePostedHere = 2;
// View Selection, posted once the kits are laid out: the grid and its table
// come into view.
constexpr int kCmdViewSelection = 318;
// The box's normalising tolerance.
constexpr double kBoxTolerance = 1e-6;

} // namespace

// The grid is kept by reference, so it must outlive the legend; LayoutKits passes the one inside
// its caller's result.
LvKitLegend::LvKitLegend(
    LvPlannerDwg* drawing, LvLegendCatalogue* catalogue, const LvKitGrid& grid, const std::string& kitName)
    : LvLegend(drawing, catalogue, false), m_grid(grid), m_kitName(kitName)
{
}

// With one kit the bare name is enough; the second of four reads "Kit (10x5) (2 of 4)".
std::string LvKitLegend::KitGroupName(int kitNumber) const
{
    if (m_grid.kits <= 1)
        return m_kitName;
    return m_kitName + " (" + std::to_string(kitNumber) + " of " + std::to_string(m_grid.kits) + ")";
}

std::string LvKitLegend::TableTitle() const
{
    return "Garden Kits";
}

// Starts at the grid's left edge, four row heights under the lowest kit. With top 60, one kit 60
// high and rows of 5, y is 60 - 60 - 20 = -20.
KtGePoint3d LvKitLegend::TableOrigin(double rowHeight, double /*gap*/) const
{
    return KtGePoint3d(m_grid.left, m_grid.top - m_grid.kitsY * m_grid.kitHeight - 4 * rowHeight, 0);
}

// Needs the column order, the text height and all rows set beforehand. Sorting comes before the
// texts are made, so that these follow the kit and cell order.
bool LvKitLegend::PlaceKitTable()
{
    if (m_rows.IsEmpty())
        return false;
    SortRows();
    if (!MakeTexts())
        return false;
    if (!PlaceTable())
        return false;
    return true;
}

// Column 7 is left out even when its option is on. With 1, 3, 7 and 8 shown, the order is the key
// column, 1, 3, 8.
std::vector<int> LvKitColumnOrder(const LegendOptions& options)
{
    std::vector<int> order = {LvLegend::kColumnNumber};
    for (int id : {1, 2, 3, 4, 5, 6, 8})
        if (options.showColumn[size_t(id)])
            order.push_back(id);
    return order;
}

bool LayoutKits(LvPlannerDwg& drawing, const KtGePoint3d& p1, const KtGePoint3d& p2, const LvKitType& type,
    LvKitResult& result, std::string* why)
{
    // Clears what an earlier call left, so a refused layout shows no old list, group or table.
    result = LvKitResult();
    auto fail = [&](const std::string& text) {
        if (why)
            *why = text;
        return false;
    };
    KtDbDrawing* host = drawing.EntityHost();
    LvLayers* layers = drawing.Layers();
    LvFields* fields = drawing.Fields();
    if (!host || !layers || !fields)
        return fail("The drawing is not a planner drawing.");
    LvKitGrid& grid = result.grid;
    // The drag code needs the corners in the order they were dragged, since it decides how the kit
    // is turned and labelled; only the containment test below uses the normalised box.
    if (!LvKitFit(type, LvKitDragCode(p1, p2), grid))
        return fail("The kit has no cells.");
    KtGeBox3d box(p1, p2);
    box.Normalize(kBoxTolerance);

    // Every plant, then those whose insertion point lies in the box; the
    // drawing is looked into before anything changes.
    LvInsertArray plants;
    drawing.GetPlants(plants, LvDwg::kSourceDrawing);
    std::vector<KtDbInsert*> kept;
    std::vector<KtGePoint3d> points;
    for (const LvInsert& plant : plants) {
        auto* insert = dynamic_cast<KtDbInsert*>(plant.Entity());
        if (!insert)
            continue;
        const KtGePoint3d p = insert->position();
        // Only x and y count, and a plant exactly on the border is inside.
        if (box.Min().x <= p.x && p.x <= box.Max().x && box.Min().y <= p.y && p.y <= box.Max().y) {
            kept.push_back(insert);
            points.push_back(p);
        }
    }
    if (kept.empty())
        return fail("There are no plants inside the rectangle; nothing was changed.");
    std::string reason;
    // The last check that can refuse the layout. Any new refusal belongs above the undo step, or
    // the promise that nothing was changed no longer holds.
    if (!LvKitLayoutGrid(points, grid, &reason))
        return fail(reason + " Nothing was changed.");
    result.plants = int(kept.size());

    // One step: the old kits' removal, the fields cleared and written, the
    // new grid and its pictures.
    drawing.UndoOpen(kLvCmdGardenRectangle);
    KtDbEntityArray old;
    layers->EntitiesOnLayer(LvLegend::kKindPlotkeeper, old, false);
    // The list is complete before anything is erased, and each entity leaves the selection while
    // it is still in the drawing.
    for (KtDbEntity* entity : old) {
        if (KtDwgSelection* selection = drawing.Selection())
            selection->UserDelete(entity, false);
        entity->Erase();
        entity->Delete(0);
    }
    // Goes through every plant of the drawing, not just those in the box, because a plant outside
    // the new rectangle may still carry a cell of the removed kits. Plants without any of the
    // three fields get no undo record.
    for (const LvInsert& plant : plants) {
        KtDbEntity* entity = plant.Entity();
        const bool has = fields->FindField(entity, LvFields::kGardenCell, nullptr) ||
            fields->FindField(entity, LvFields::kGardenKit, nullptr) ||
            fields->FindField(entity, LvFields::kGardenKitNumber, nullptr);
        if (!has)
            continue;
        // The change is recorded before the fields go, so that undo can bring the old values back.
        drawing.UndoRecordChange(entity);
        fields->Delete(entity, LvFields::kGardenCell);
        fields->Delete(entity, LvFields::kGardenKit);
        fields->Delete(entity, LvFields::kGardenKitNumber);
    }

    KtProperty property;
    property.SetToDefault(&drawing);
    // Whatever is drawn below takes this property. Its layer is the one emptied above, so an
    // entity put on another layer would survive the next layout.
    property.SetLayer(layers->Handle(LvLegend::kKindPlotkeeper));
    auto* group = new KtDbGroup;
    group->SetProperty(property);
    group->AddToDwg(host, nullptr, 0);
    result.group = group;
    KtDbList* members = group->GetEntList();
    const double h = grid.cell;
    // Half a cell: a 6 inch cell gets 3 inch text, which the kit table uses as well.
    const double textHeight = h / 2;
    auto line = [&](double x1, double y1, double x2, double y2, int pen) {
        if (x1 == x2 && y1 == y2)
            return;
        auto* l = new KtDbLine(KtGePoint3d(x1, y1, 0), KtGePoint3d(x2, y2, 0), &property);
        l->SetPenColor(kPenLine);
        l->SetPenWidth(pen);
        l->AddToDwg(host, members, 0);
    };
    auto text = [&](const std::string& string, int align, double x, double y) {
        auto* t = new KtDbText;
        t->SetProperty(property);
        t->SetPenColor(kPenText);
        t->setAlignment(align);
        t->setWidthFactor(drawing.Variables().TextAspect);
        t->setPosition(KtGePoint3d(x, y, 0));
        KtTextFragment run;
        run.SetHeight(textHeight);
        run.SetFont(std::uint32_t(std::max(0, drawing.DefaultFont())));
        run.SetText(string.c_str());
        t->SetFragments(run);
        t->AddToDwg(host, members, 0);
    };
    // cols and rows are already rounded up to whole kits, so these edges may lie well beyond the
    // last plant.
    const double right = grid.left + grid.cols * h;
    const double bottom = grid.top - grid.rows * h;
    // Column labels above the grid for codes 5, 6 and 7, below it for 4;
    // row labels at the left for 7, at the right for the others.
    const bool columnsBelow = grid.code == kLvKitDragLeftUp;
    const bool rowsLeft = grid.code == kLvKitDragRightDown;
    // One line more than there are columns closes the right side, hence the test before labelling.
    // The modulo restarts the labels in each kit: with 20 cells per kit, column 20 is labelled
    // like column 0.
    for (int l = 0; l <= grid.cols; ++l) {
        const double x = grid.left + l * h;
        line(x, grid.top, x, bottom, kThinPen);
        if (l < grid.cols) {
            const std::string label = grid.ColumnLabel(l % grid.cellsX);
            if (columnsBelow)
                text(label, kAlignCenterTop, x + h / 2, bottom - kLvKitLabelOffset);
            else
                text(label, kAlignCenterBottom, x + h / 2, grid.top + kLvKitLabelOffset);
        }
    }
    for (int m = 0; m <= grid.rows; ++m) {
        const double y = grid.top - m * h;
        line(grid.left, y, right, y, kThinPen);
        if (m < grid.rows) {
            const std::string label = grid.RowLabel(m % grid.cellsY);
            if (rowsLeft)
                text(label, kAlignRightCenter, grid.left - kLvKitLabelOffset, y - h / 2);
            else
                text(label, kAlignLeftCenter, right + kLvKitLabelOffset, y - h / 2);
        }
    }
    for (int n = 0; n <= grid.kitsX; ++n) {
        const double x = grid.left + n * grid.kitWidth;
        line(x, grid.top, x, grid.top - grid.kitsY * grid.kitHeight, kThickPen);
    }
    for (int k = 0; k <= grid.kitsY; ++k) {
        const double y = grid.top - k * grid.kitHeight;
        line(grid.left, y, grid.left + grid.kitsX * grid.kitWidth, y, kThickPen);
    }
    // Kits count row by row from the top left, as KitNumber does: with two kits across, p = 3 is
    // row 1, column 1 and reads "4 of 4" when there are four. The text sits inside the kit's lower
    // right corner.
    for (int p = 0; p < grid.kits; ++p) {
        const int q = p / grid.kitsX, k = p % grid.kitsX;
        text(grid.KitText(p), kAlignRightBottom, grid.left + (k + 1) * grid.kitWidth - kLvKitLabelOffset,
            grid.top - (q + 1) * grid.kitHeight + kLvKitLabelOffset);
    }

    // Each plant: its cell, kit, list lines, picture and fields.
    std::unique_ptr<LvLegendCatalogue> catalogue = LvMakeAppLegendCatalogue(drawing.App());
    LvKitLegend rows(&drawing, catalogue.get(), grid, type.name);
    rows.SetColumnOrder(LvKitColumnOrder(rows.Options()));
    rows.SetTextHeight(textHeight);
    std::vector<LvKitLine> lines;
    KtDwgAddDrawing adder(drawing);
    // Each plant yields one list line in the order the drawing gave them. The size stored on the
    // plant wins; the catalogue's default fills in only when it is empty and the plant has an id
    // other than -1.
    for (KtDbInsert* insert : kept) {
        int s = 0, r = 0;
        grid.CellOf(insert->position(), s, r);
        const int kit = grid.KitNumber(s, r);
        const int id = insert->ObjectID();
        std::string size;
        fields->Value(insert, LvFields::kPlantSize, &size);
        if (size.empty() && id != -1 && catalogue)
            size = catalogue->DefaultPlantSize(id);
        const std::string name = id != -1 && catalogue ? catalogue->CommonName(id) : insert->Name();
        // The list names the cell across the whole grid, so no two cells share a label there. The
        // field and the table use the label within the kit, which repeats from kit to kit and
        // needs the kit number beside it.
        lines.push_back({grid.GridCellLabel(s, r), name, size});
        const std::string image = id != -1 && catalogue ? catalogue->ImageFilename(id) : std::string();
        if (!image.empty()) {
            // The cell's lower left corner and its size. With left 0, top 60 and cell 6, the cell
            // s = 2, r = 3 starts at (12, 36).
            const KtGeInstance placement(grid.left + s * h, grid.top - (r + 1) * h, h, h, KtGeAngle(0.0));
            KtDbEntity* picture = nullptr;
            // A picture that cannot be added is passed over; the plant still gets its list line,
            // fields and table row.
            if (CAD_EntAddPicture(&adder, image.c_str(), 0, 0, 0, &placement, nullptr, &property, &picture) ==
                    KT_STATUS_OK &&
                picture)
                if (auto* own = dynamic_cast<KtDbPicture*>(picture))
                    own->EmbedImage();
        }
        // Every plant of the box gets its cell and kit, whether or not the
        // table lists it.
        const std::string cell = grid.CellLabel(s % grid.cellsX, r % grid.cellsY);
        drawing.UndoRecordChange(insert);
        fields->SetValue(insert, LvFields::kGardenCell, cell.c_str());
        fields->SetValue(insert, LvFields::kGardenKitNumber, kit);
        rows.AddInsert(insert, kit, cell);
    }
    result.text = LvKitListText(lines);
    result.csv = LvKitListCsv(lines);
    PfGetUi().SetClipboardForms(result.text, result.csv);

    // The table is optional: without rows or columns result.table stays null and the layout still
    // succeeds.
    if (rows.PlaceKitTable())
        result.table = rows.Table();
    // The new group and table replace the selection before View Selection is posted, since that
    // command works on what is selected.
    if (KtDwgSelection* selection = drawing.Selection()) {
        selection->UserClear(true, false);
        selection->UserAdd(group, false);
        if (result.table)
            selection->UserAdd(result.table, false);
    }
    drawing.AutoRedraw();
    if (drawing.App())
        drawing.App()->PostCommand(kCmdViewSelection, kCmdCodePostedHere, kPostToMainFrame);
    return true;
}

// ---- LvDlg_Plotkeeper ----------------------------------------------------------------------

namespace {

// The column check boxes the kit dialog has, by column id 1-6 and 8.
constexpr std::pair<int, int> kKitColumnBoxes[] = {
    {1, 4115}, {2, 4118}, {3, 4119}, {4, 4120}, {5, 4121}, {6, 4117}, {8, 4166}};

// Rows whose record has another size are skipped. Unusable measures are not sorted out here;
// LvKitFit refuses them once such a kit is chosen.
std::vector<LvKitType> KitTypesOf(LvPlannerDwg& drawing)
{
    // The drawing's table 130, else the rows the tables start with.
    std::vector<LvKitType> types;
    if (KtTbl* table = drawing.GetTablePtr(kTblIdGardenKit)) {
        int first = 0;
        unsigned count = 0;
        table->GetRange(&first, &count);
        for (unsigned k = 0; k < count; ++k) {
            KtGardenKitRecord record{};
            if (table->GetRowData(first + int(k), &record, sizeof record) != sizeof record)
                continue;
            types.push_back({table->GetRowName(first + int(k)), record.width, record.depth, record.cellSize});
        }
    }
    return types.empty() ? LvKitTypes() : types;
}

} // namespace

LvDlg_Plotkeeper::LvDlg_Plotkeeper(LvPlannerDwg& drawing, const KtGePoint3d& p1, const KtGePoint3d& p2)
    : LvDlg_Legend(&drawing, nullptr, kDialogId), m_p1(p1), m_p2(p2), m_types(KitTypesOf(drawing))
{
}

// Without symbols the dialog ends as cancelled, so DoModal never reaches the layout.
bool LvDlg_Plotkeeper::OnInitDialog()
{
    KtTbl* symbols = m_drawing->GetSymbolPtr();
    if (!symbols || symbols->GetCount() == 0) {
        CAD_MsgDispatchText(0, "There are no symbols in the drawing");
        End(kDlgIdCancel);
        return false;
    }
    // Calls KtDlg directly, as OnOK and DoModal do, passing over the legend dialog's own version,
    // so whatever this dialog needs has to be set up here.
    KtDlg::OnInitDialog();
    if (PfWindow* list = Item(kKitList)) {
        PfUi& ui = PfGetUi();
        ui.ClearList(list);
        // Entries go in as m_types is ordered, because StoreOptions uses the selected row as an
        // index into it.
        for (const LvKitType& type : m_types)
            ui.AddListEntry(list, type.name);
        ui.SetListIndex(list, 0);
    }
    Enable(kKitList, true);
    m_fonts.Attach(Item(kFont));
    m_fonts.Fill(m_drawing->GetTablePtr(kTblIdFont));
    m_fonts.SelectByData(m_drawing->DefaultFont());
    // The lower limit keeps a drawing scale of 0 from dividing by zero. A scale of 0.5 shows 0.25.
    CAD_DlgFmtNumber(GetWindow(), kHeight, kCtlClassDistanceXY, 0, 0.125 / std::max(1e-9, m_drawing->DrawingScale()));
    const LegendOptions& options = LegendOptions::Process();
    for (const auto& [column, id] : kKitColumnBoxes)
        SetCheckBox(id, options.showColumn[size_t(column)]);
    return true;
}

void LvDlg_Plotkeeper::StoreOptions()
{
    // No selected font gives -1 and leaves the drawing's default font alone.
    if (const int font = m_fonts.GetSelectedData(-1); font >= 0)
        m_drawing->SetDefaultFont(font);
    LegendOptions& options = LegendOptions::Process();
    for (const auto& [column, id] : kKitColumnBoxes)
        options.showColumn[size_t(column)] = GetCheckBox(id);
    // The boxes the kit dialog lacks read as checked.
    options.showColumn[7] = GetCheckBox(4116, true);
    options.groupByPlantType = GetCheckBox(4122, true);
    options.showNonPlants = GetCheckBox(4123, true);
    options.selectedOnly = GetCheckBox(4198, true);
    // The key style's bits the kit dialog has no box for read as checked:
    // the kit table's key column shows the cell labels.
    m_drawing->SetDisplayKeyAsLetter(7);
    if (PfWindow* list = Item(kKitList)) {
        const int row = PfGetUi().GetListIndex(list);
        // Without a valid row m_type keeps its value, at first 0, so it stays a usable index for
        // DoModal.
        if (row >= 0 && size_t(row) < m_types.size())
            m_type = row;
    }
    // Has to come last, as it reads the options written above.
    StoreColumnOrder();
}

void LvDlg_Plotkeeper::StoreColumnOrder()
{
    // The key column first, then the shown ones in the fixed order; the
    // quantity is no column of a kit's order.
    m_columnOrder = LvKitColumnOrder(LegendOptions::Process());
}

void LvDlg_Plotkeeper::OnOK()
{
    StoreOptions();
    KtDlg::OnOK();
}

// The layout runs after the dialog has closed. A refusal is shown as a message, but the return
// value is still OK, so callers must look at Result() to learn whether a grid was made.
int LvDlg_Plotkeeper::DoModal()
{
    const int result = KtDlg::DoModal();
    if (result != kDlgIdOk || m_types.empty())
        return result;
    std::string why;
    if (!LayoutKits(*m_drawing, m_p1, m_p2, m_types[size_t(m_type)], m_result, &why))
        CAD_MsgDispatchText(0, why.c_str());
    return result;
}

// ---- LvCmd_GardenRectangle -----------------------------------------------------------------

void LvCmd_GardenRectangle::Start()
{
    // The widths set here stay in force until End restores them, so the two calls must remain a
    // pair.
    KtCmd_PolygonRectangle::Start();
    if (auto* drawing = dynamic_cast<LvPlannerDwg*>(GetDwg()))
        drawing->SetSegmentWidths(0);
    SetCommandID(kLvCmdGardenRectangle);
}

// Returns null in every case, so no rectangle is handed back as an entity. The two points go on in
// the order they were entered, which the drag code depends on.
KtDbEntity* LvCmd_GardenRectangle::AddEntity(KtEvent* /*event*/, unsigned /*flags*/)
{
    auto* drawing = dynamic_cast<LvPlannerDwg*>(GetDwg());
    if (!drawing || NumPointsEntered() < 2)
        return nullptr;
    LvDlg_Plotkeeper dialog(*drawing, GetSave(0).world, GetSave(1).world);
    dialog.DoModal();
    if (KtApp* app = KtGetApp())
        app->PostCommand(kCmdPlannerSelect, kCmdCodePostedHere, kPostToMainFrame);
    return nullptr;
}

void LvCmd_GardenRectangle::End(unsigned wParam, long lParam)
{
    if (auto* drawing = dynamic_cast<LvPlannerDwg*>(GetDwg()))
        drawing->RestoreSegmentWidths();
    KtCmd::End(wParam, lParam);
}

void LvInstallKits()
{
    KtRegisterCommandClass("LvCmd_GardenRectangle", [] { return static_cast<KtCmd*>(new LvCmd_GardenRectangle); });
}
