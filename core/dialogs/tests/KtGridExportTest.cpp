// The grid's copy of an empty grid: the error 9187 and nothing on the
// clipboard, shown without a display.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/dialogs/CAD_Grid.h"
#include "core/dialogs/KtGridList.h"
#include "core/util/tests/KtUnitsFixture.h"

namespace {

class NoView : public KtGridView {
public:
    void OpenEditor(const tagRECT&, bool, const std::string&, bool) override {}
    void CloseEditor() override {}
    std::string EditorText() override { return {}; }
    bool EditorModified() override { return false; }
    bool EditorTicked() override { return false; }
    void ResetEditorText(const std::string&) override {}
    void SelectEditorText() override {}
    void FocusEditor() override {}
    void FocusList() override {}
    void FocusNextControl(bool) override {}
    void SendCancel() override {}
    void Repaint(int) override {}
    void ScrollIntoView(int, int) override {}
    int PageRows() override { return 10; }
    int RowHeight() override { return 18; }
    int ScrollX() override { return 0; }
    int FirstVisibleRow() override { return 0; }
    void Warn(int, const std::string&) override {}
    PfWindow* Window() override { return reinterpret_cast<PfWindow*>(this); }
    bool FocusInGrid() override { return false; }
    int TextWidth(const std::string& t) override { return int(t.size()); }
    int ClientWidth() override { return 100; }
};

class KtGridExportTest : public KtUnitsTest {};

TEST_F(KtGridExportTest, AnEmptyGridCopiesNothingAndSaysSo)
{
    NoView view;
    KtGridList list(view);
    KtGridRegister(view.Window(), &list);
    const KtGridColumnDesc d{0, 50, "Name"};
    list.InsertColumn(0, d);
    for (const int format : {kGridExportText, kGridExportCsv}) {
        SCOPED_TRACE(format);
        m_out.boxes.clear();
        CAD_GridExport(view.Window(), nullptr, format, true, false);
        ASSERT_EQ(m_out.boxes.size(), 1u);
        EXPECT_EQ(m_out.boxes[0].text, "Could not lock memory, Copy failed");
    }
    KtGridUnregister(view.Window());
}

} // namespace
