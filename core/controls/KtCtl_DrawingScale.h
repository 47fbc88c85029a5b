#pragma once
// The drawing-scale and sheet-size drop-downs of the page set-up bar. The
// scale control works on one row space: row 0 stands for a scale in no list
// ("Custom Scale"), rows 1 to N are the user's custom scales (N as the
// application counted them), rows above N the built-in rows of the
// drawing-scale table, row N + j being its row j. A chosen scale becomes the
// drawing's DrawingScale, a chosen paper its SheetSize; the sheet is laid
// out again and the view zoomed to the page.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/bars/KtToolBar.h"
#include "core/entities/KtCtlTable.h"

class KtDwg;
class KtGePoint2d;

inline constexpr int kCtlIdSheetSize = 3738;
inline constexpr int kCtlIdDrawingScale = 3739;
// A drop-down with its row's name as label, the bar's tips.
inline constexpr std::uint32_t kCtlScaleStyle = 0x3001400;
inline constexpr std::uint32_t kCtlScaleOptions = 0x14;
// The argument of the command that zooms the view to the page: its source,
// a bar control. A view command's parameter names the view it works on,
// so none is given and the active view is zoomed.
inline constexpr int kCmdZoomPageArgument = 5;

// The scale row space as data: the custom scales' factors in the order the
// list shows them (none for one without a usable factor), their count N as
// the application counted them, and the built-in table's factors from its
// row 0 on.
struct KtScaleRowSpace {
    std::vector<std::optional<double>> custom;
    int customCount = 0;
    std::vector<double> standard;
};
// The factor row stands for: none for row 0, a row past both lists, a
// custom scale without a usable factor, or a factor that is no finite
// number within the custom scales' usable range.
std::optional<double> KtScaleRowFactor(const KtScaleRowSpace& space, int row);
// The row space of the running application: its custom scales and count,
// and the rows of the active drawing's scale table.
KtScaleRowSpace KtScaleRowSpaceOfApp();

// What the drop-downs ask of the printing layer above them, which installs
// its answers at start-up: the row of a drawing scale (0 for none), the
// paper-size row of a sheet size (0x80000000 for none) and the sheet laid
// out again from size, origin and scale. Without them the scale shows row
// 0, the paper row 0, and the sheet box is left as it was.
struct KtCtlSheetCalls {
    int (*findScale)(double factor) = nullptr;
    int32_t (*findPaper)(const KtGePoint2d& size, int* orientation) = nullptr;
    int (*updateSheet)(KtDwg& drawing) = nullptr;
};
// Installs calls; answers those installed before.
KtCtlSheetCalls KtCtlSetSheetCalls(KtCtlSheetCalls calls);

// What both drop-downs share on a tool box bar.
class KtCtlPaperTable : public KtCtlTable, public KtToolControl {
public:
    using KtCtlTable::KtCtlTable;

    int GetControlKind() const override { return kCtlTypeTable; }
    bool CreateOnBar(void* parent, int windowId) override;
    void InitOnBar() override { Init(); }
    using KtCtlTable::SetSideDock;
    void SetSideDock(bool side) override { KtCtlTable::SetSideDock(side ? 1 : 0); }
    using KtCtlTable::SetControlRect;
    void SetControlRect(int left, int top, int right, int bottom) override;
    int GetControlWidth() const override { return GetControlRect().Width(); }
    void ShowControl(bool show) override { ShowHide(show); }
    void UpdateOnChange() override { UpdateState(); }
    void UpdateState() override;
    void UpdateDrawing() override { UpdateState(); }

protected:
    // The row the drawing's value stands at.
    virtual int CurrentRow(KtDwg& drawing) = 0;
    // The sheet laid out again and the view zoomed to the page.
    static void SheetChanged(KtDwg& drawing);
};

class KtCtl_DrawingScale : public KtCtlPaperTable {
public:
    KtCtl_DrawingScale() : KtCtlPaperTable(kCtlIdDrawingScale) {}
    bool Init() override;
    void ApplyRow(int row) override;

protected:
    int CurrentRow(KtDwg& drawing) override;
};

class KtCtl_SheetSize : public KtCtlPaperTable {
public:
    KtCtl_SheetSize() : KtCtlPaperTable(kCtlIdSheetSize) {}
    bool Init() override;
    void ApplyRow(int row) override;

protected:
    int CurrentRow(KtDwg& drawing) override;
};
