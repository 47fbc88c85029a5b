// The export filters' options: each DXF and DWG export filter runs the
// Export Options dialog of the installed export through the dialog runner,
// and what the dialog stores in setting 274 decides black in the next
// export.
#include "core/exchange/KtDwgExportOptions.h"

#include <gtest/gtest.h>

#include "core/document/KtFilters.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/document/KtDwg.h"
#include "core/dxf/AcDbDatabase.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/exchange/DwgExport.h"
#include "core/exchange/KtExchange.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/KtDlgRunner.h"

namespace {

// A runner that keeps what it was asked to run and ends it with a code of
// the test's choice; no dialog procedure is called.
class RecordingRunner : public KtDlgRunner {
public:
    int RunModal(KtDialog& request) override
    {
        ++runs;
        templateId = request.idTemplate;
        owner = request.hwndOwner;
        return endCode;
    }
    int runs = 0;
    int templateId = 0;
    PfWindow* owner = nullptr;
    int endCode = kDlgIdCancel;
};

class DwgExportOptionsTest : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        m_before = KtDlgSetRunner(&m_runner);
    }
    void TearDown() override
    {
        KtDlgSetRunner(m_before);
        KtIni::SetBoolean(kExportBlackAsAutoCADWhite, 1);
        KtDwgFileFixture::TearDown();
    }
    // The AutoCAD colour a black line of a fresh drawing goes out with.
    int ExportedBlack()
    {
        std::unique_ptr<KtDwg> dwg = NewDrawing();
        auto* line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
        line->SetPenColor(0);
        line->AddToDwg(dwg->EntityHost(), dwg->GetListMain(), 0);
        AcDbDatabase db;
        if (!DwgExportToDatabase(*dwg, 43, db))
            return -1;
        const auto ids = db.modelSpace()->entityIds();
        if (ids.size() != 1)
            return -1;
        auto* out = db.getObject<AcDbEntity>(ids[0]);
        return out ? out->colorIndex() : -1;
    }

    RecordingRunner m_runner;
    KtDlgRunner* m_before = nullptr;
};

TEST_F(DwgExportOptionsTest, TheStoredBoxDecidesBlackInTheNextExport)
{
    // What OK stores for the box -> AutoCAD colour of black: 7 ("white"),
    // else 250.
    const struct {
        bool box;
        int black;
    } rows[] = {{false, 250}, {true, 7}, {false, 250}};
    for (const auto& row : rows) {
        KtDwgExportOptions options(!row.box);
        options.SetChecked(row.box);
        KtIni::SetBoolean(kExportBlackAsAutoCADWhite, options.Stored(), false);
        EXPECT_EQ(ExportedBlack(), row.black) << row.box;
    }
}

TEST_F(DwgExportOptionsTest, CancelStoresNothing)
{
    KtIni::SetBoolean(kExportBlackAsAutoCADWhite, 0);
    m_runner.endCode = kDlgIdCancel;
    EXPECT_EQ(DwgExportOptionsDlg(nullptr), kDlgIdCancel);
    EXPECT_EQ(m_runner.templateId, kDlgExportOptions);
    EXPECT_EQ(KtIni::GetBoolean(kExportBlackAsAutoCADWhite), 0);
    EXPECT_EQ(ExportedBlack(), 250);
}

TEST_F(DwgExportOptionsTest, ExportFiltersRunTheInstalledDialog)
{
    KtFilter_DXFR12Export r12(41);
    KtFilter_DXFR15Export r2000(43);
    KtFilter_DXFR16Export r2004(42);
    KtFilter_DXFR17Export r2010(59);
    KtFilter_DWGR17Export dwg(58);
    KtFilterObject* filters[] = {&r12, &r2000, &r2004, &r2010, &dwg};
    // Without the exchange the filters have no dialog to show.
    for (KtFilterObject* filter : filters) {
        EXPECT_EQ(filter->SupportOptions(0), 1);
        filter->OptionsDlg(nullptr, 0);
    }
    EXPECT_EQ(m_runner.runs, 0);
    KtExchangeInstall();
    for (KtFilterObject* filter : filters)
        filter->OptionsDlg(nullptr, 0);
    KtExchangeRemove();
    EXPECT_EQ(m_runner.runs, int(std::size(filters)));
    EXPECT_EQ(m_runner.templateId, kDlgExportOptions);
}

} // namespace
