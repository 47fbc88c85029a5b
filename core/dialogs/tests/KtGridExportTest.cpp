// The grid's copy of an empty grid: the error 9187 and nothing on the
// clipboard, shown without a display.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/dialogs/CAD_Grid.h"
#include "core/dialogs/KtGridList.h"
#include "core/dialogs/tests/KtGridNoView.h"
#include "core/util/tests/KtUnitsFixture.h"

namespace {

class KtGridExportTest : public KtUnitsTest {};

TEST_F(KtGridExportTest, AnEmptyGridCopiesNothingAndSaysSo)
{
    KtGridNoView view(10, 1, 100);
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
