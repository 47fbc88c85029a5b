// The planner drawing's greenhouse follows its file: a save through the
// document writes the greenhouse only once the drawing's file is in place
// under its name, and a save refused before its rename writes none; on SQLite
// and on PostgreSQL.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "core/app/KtApp.h"
#include "core/landscape/tests/LvGreenhouseFixture.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtFilterObject.h"
#include "core/views/KtDoc.h"
#include "core/views/KtViewsState.h"
#include "planner/drawing/LvPlannerDwg.h"
#include "tests/support/platform/PfTestFolder.h"

namespace {

// The native drawing type the document saves with.
KtFilterObject* NativeFilterFactory(int id)
{
    if (id != 0)
        return nullptr;
    static const KtFilterRow row{0, "KtFilter_Test", "Test drawing", kFileClassDrawing,
        kFilterCanImport | kFilterCanExport, "VDN", true, true, "test"};
    return new KtFilterObject(0, row);
}

// A planner drawing that notes what its file held when the greenhouse was
// written, and that can have another program take its target's lock once it
// is written (the other program opening the drawing meanwhile).
class LvWatchedDwg : public LvPlannerDwg {
public:
    using LvPlannerDwg::LvPlannerDwg;
    int Save(KtDwgFileInfo* info) override
    {
        const int saved = LvPlannerDwg::Save(info);
        if (lockTargetAfterWriting && info) {
            otherProgram = ::open(info->path.c_str(), O_RDWR | O_CLOEXEC);
            EXPECT_EQ(::flock(otherProgram, LOCK_EX | LOCK_NB), 0);
        }
        return saved;
    }
    int SaveToGreenhouse(bool quick) override
    {
        fileAtGreenhouse.push_back(PfTestReadFile(PathName()));
        return LvPlannerDwg::SaveToGreenhouse(quick);
    }
    ~LvWatchedDwg() override
    {
        if (otherProgram >= 0)
            ::close(otherProgram);
    }

    bool lockTargetAfterWriting = false;
    int otherProgram = -1;
    std::vector<std::string> fileAtGreenhouse;
};

class LvWatchedHost : public KtDwgHost {
public:
    std::unique_ptr<KtDwg> GetDrawingObject(KtDwg* parent, uint32_t flags) override
    {
        auto drawing = std::make_unique<LvWatchedDwg>(app, parent, flags);
        made = drawing.get();
        return drawing;
    }
    LvApp* app = nullptr;
    LvWatchedDwg* made = nullptr;
};

class LvPlannerSaveGreenhouseTest : public LvGreenhouseTest {
protected:
    void SetUp() override
    {
        m_factoryBefore = KtApp::SetFilterFactory(&NativeFilterFactory);
        LvGreenhouseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Category(1, "Ground");
        Subcategory(20, 1, "Trees", "Trees");
        Object(31, "Red Maple", 20, "3,4");
        Price(503, 31, "15 Gal.", true);
        KtIni::SetBoolean(kIgnoreAnnotationEntities, 0, true); // the tree stands on layer 0
        ASSERT_TRUE(Index().Update());
        KtViews().readOnlyOpen = false;
        KtViews().currentFilter = kNoFilter;
        m_host.app = app.get();
        m_hostBefore = KtDwgSetHost(&m_host);
    }
    void TearDown() override
    {
        if (m_hostBefore)
            KtDwgSetHost(m_hostBefore);
        KtViews().currentFilter = kNoFilter;
        LvGreenhouseTest::TearDown();
        KtApp::SetFilterFactory(m_factoryBefore);
    }

    LvWatchedHost m_host;

private:
    KtDwgHost* m_hostBefore = nullptr;
    KtApp::FilterFactory m_factoryBefore = nullptr;
};

TEST_P(LvPlannerSaveGreenhouseTest, TheGreenhouseIsWrittenOnlyOnceTheDrawingsFileIsInPlace)
{
    const struct {
        const char* name;
        bool refusedBeforeTheRename;
    } cases[] = {{"the save completes", false}, {"the save is refused before its rename", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExecGreenhouse("delete from GreenhouseItems");
        ExecGreenhouse("delete from Greenhouses");
        const std::string path = Folder() + "/Orchard.vdn";
        const std::string before = "the drawing that was there";
        std::ofstream(path, std::ios::binary) << before;
        KtDoc doc(nullptr);
        ASSERT_TRUE(doc.OnNewDocument());
        LvWatchedDwg* drawing = m_host.made;
        ASSERT_NE(drawing, nullptr);
        ASSERT_EQ(doc.GetDwg(), drawing);
        Insert(*drawing, "Red Maple", 31, 10, 20);
        doc.SetModifiedFlag(true);
        drawing->lockTargetAfterWriting = c.refusedBeforeTheRename;
        m_messages.clear();
        const bool saved = doc.DoSave(path);
        EXPECT_EQ(saved, !c.refusedBeforeTheRename);
        if (c.refusedBeforeTheRename) {
            EXPECT_EQ(PfTestReadFile(path), before);
            EXPECT_TRUE(drawing->fileAtGreenhouse.empty()) << "a greenhouse for a file that was not written";
            EXPECT_TRUE(Greenhouses().empty());
            continue;
        }
        // The greenhouse step saw the new drawing in place, and wrote the
        // drawing's greenhouse with its one tree.
        const std::string written = PfTestReadFile(path);
        EXPECT_NE(written, before);
        ASSERT_EQ(drawing->fileAtGreenhouse.size(), 1u);
        EXPECT_EQ(drawing->fileAtGreenhouse[0], written);
        const std::vector<Stored> greenhouses = Greenhouses();
        ASSERT_EQ(greenhouses.size(), 1u);
        EXPECT_EQ(greenhouses[0].name, "Orchard");
        const std::vector<Item> items = Items(greenhouses[0].id);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].objectId, 31);
    }
}

DB_TEST_ENGINES(LvPlannerSaveGreenhouseTest);

} // namespace
