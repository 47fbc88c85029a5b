// The planner's answers to the drawing core: its methods of the new-drawing
// wizard, symbol changes, the call-out's dimension type, its drawings,
// controls and edit bar, its dialog commands, its clipboard format, help
// name and render cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/hv/Hv.h"
#include "core/app/KtAppRoad.h"
#include "core/entities/KtCtlData.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbLine.h"
#include "core/symbols/LvLibrarian.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtWizard.h"
#include "core/util/KtDialog.h"
#include "core/views/CMfcView.h"
#include "core/views/KtDoc.h"
#include "core/views/KtMultiViewTemplate.h"
#include "planner/app/LvDbEntities.h"
#include "planner/app/LvEditBar.h"
#include "planner/app/LvPlannerApp.h"
#include "planner/app/LvPlannerDwg.h"
#include "planner/app/LvPlannerDwgHost.h"
#include "planner/app/LvRenderMap.h"
#include "platform/PfClipboard.h"
#include "platform/PfCompoundFileWriter.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// A table that takes rows until it is full.
class SmallTable : public KtTbl {
public:
    explicit SmallTable(int room) : m_room(room) {}
    int AddRow(KtRow* row) override
    {
        ++tries;
        if (m_room-- <= 0)
            return Hv::kidNotInTable;
        const int number = KtTbl::AddRow(row);
        rows.push_back(row);
        return number;
    }
    int tries = 0;
    std::vector<KtRow*> rows;

private:
    int m_room;
};

// The planner with the core's answers to symbol changes written down.
class SymbolPlanner : public LvPlannerApp {
public:
    bool SymbolLibraryChanged(const char* path) override
    {
        log.push_back(std::string("library ") + path);
        return true;
    }
    bool SymbolChanged() override
    {
        log.push_back("symbol");
        return true;
    }
    void LoadDefaults() override { log.push_back("defaults"); }
    std::vector<std::string> log;
};

class RecordingHost : public KtAppRoadHost {
public:
    int DialogCommandExec(int id, KtDialog&, uint32_t) override
    {
        dialogs.push_back(id);
        return 1;
    }
    std::vector<int> dialogs;
};

// An edit bar that builds controls for every entity it is given.
class AcceptingEditBar : public LvEditBar {
public:
    AcceptingEditBar() : LvEditBar(nullptr) {}
    bool SetEntityControls(KtDbEntity*, int) override
    {
        ++asked;
        return true;
    }
    int asked = 0;
};

// The planner whose object index knows one common name and which has no
// catalogue database.
class IndexedPlanner : public LvPlannerApp {
public:
    std::string CommonName(int objectId) const override { return objectId == 7 ? "Yew" : std::string(); }
};

using LvPlannerHooksTest = KtUtilTest;

TEST_F(LvPlannerHooksTest, WithoutANameSourceTheNameFormsAreTheCataloguesOwn)
{
    IndexedPlanner planner;
    std::vector<std::string> list;
    // No botanical name: the common name stands in for it.
    EXPECT_EQ(planner.ObjectNameForms(7, list), 4);
    EXPECT_EQ(list, (std::vector<std::string>{ "Yew", "Yew", "Yew (Yew)", "Yew (Yew)" }));
    EXPECT_EQ(planner.ObjectNameForm(7, 0), "Yew");
    EXPECT_EQ(planner.ObjectNameForm(7, 5), " (Yew)");
    EXPECT_EQ(planner.ObjectNameForms(8, list), 0);
}

TEST_F(LvPlannerHooksTest, TheWizardGainsThePlannersThreeMethods)
{
    LvPlannerApp planner;
    SmallTable table(10);
    EXPECT_EQ(planner.WizardInitialize(&table), 1);
    struct Method {
        const char* name;
        int command;
        const char* description;
        const char* preview;
    };
    const Method want[] = {
        { "Place Property Lines", 835, "Start a project based on property lines.", "WizPrvPropertyLine" },
        { "Place Walls", 840, "Start a project based on exterior walls.", "WizPrvFootprint" },
        { "Scale Plot Plan", 836, "Import a scanned plan to base the project on.", "WizPrvImportScan" },
    };
    ASSERT_EQ(table.rows.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(table.rows[i]->Name(), want[i].name);
        const auto* wizard = dynamic_cast<const KtWizard*>(table.rows[i]->GetObjectPtr());
        ASSERT_NE(wizard, nullptr);
        EXPECT_EQ(wizard->Command(), want[i].command);
        EXPECT_EQ(wizard->Description(), want[i].description);
        EXPECT_EQ(wizard->Preview(), want[i].preview);
        EXPECT_EQ(wizard->Clip(), "");
    }

    // A table that refuses a row ends the adding there.
    SmallTable full(1);
    EXPECT_EQ(planner.WizardInitialize(&full), 1);
    EXPECT_EQ(full.tries, 2);
    EXPECT_EQ(full.rows.size(), 1u);
}

TEST_F(LvPlannerHooksTest, ASymbolChangeRereadsTheLibraryAsItsKindSays)
{
    struct Case {
        int change;
        std::vector<std::string> log;
    };
    // The librarian knows no library yet, so the library's file is empty.
    const Case cases[] = {
        { 0, { "library " } },
        { 1, {} },
        { 2, { "library ", "symbol" } },
        { 3, { "library ", "symbol" } },
        { 4, { "library " } },
        { 7, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        SymbolPlanner planner;
        EXPECT_EQ(planner.OnSymbolChanged(c.change, 5, 0, "Yew"), 1);
        EXPECT_EQ(planner.log, c.log);
    }
}

TEST_F(LvPlannerHooksTest, TheCalloutIsADimensionOfTypeTen)
{
    const LvPlannerApp planner;
    EXPECT_EQ(planner.DimCmdToDMT(1831), 10);
    // Every other id is the core's: its dimension commands, else 0.
    const std::pair<int, int> core[] = {{256, 1}, {258, 9}, {260, 4}, {265, 10}, {0, 0}, {1830, 0}, {1832, 0},
                                        {201, 0}};
    for (const auto& [id, type] : core)
        EXPECT_EQ(planner.DimCmdToDMT(id), type) << id;
    const KtApp& asCore = planner;
    EXPECT_EQ(asCore.DimCmdToDMT(1831), 10) << "the planner's answer through the core's call";
}

TEST_F(LvPlannerHooksTest, DrawingsEntitiesAndControlsAreThePlanners)
{
    LvPlannerApp planner;
    KtDwg parent;
    const std::unique_ptr<KtDwg> drawing = planner.GetDrawingObject(&parent, 0);
    const auto* own = dynamic_cast<const LvPlannerDwg*>(drawing.get());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->App(), &planner);

    // The edit bar has no control of its own: every id is the core's.
    for (int id : { 3011, 2386, 99999 }) {
        std::unique_ptr<KtCtl> mine(planner.GetControlObject(id));
        std::unique_ptr<KtCtl> core(planner.KtApp::GetControlObject(id));
        EXPECT_EQ(mine == nullptr, core == nullptr) << id;
    }
    ASSERT_NE(planner.EditBar(), nullptr);
    EXPECT_EQ(planner.EditBar()->Owner(), &planner);
    EXPECT_FALSE(planner.SetCommandControls(1));
    EXPECT_FALSE(planner.SetPolyControls(2, 1813));

    // An edit bar that builds an entity's controls is asked for entities only.
    AcceptingEditBar bar;
    LvDbEntities entities(nullptr, &bar);
    entities.EditBarCreate(nullptr, 0);
    EXPECT_EQ(bar.asked, 0);
    KtDbLine line;
    entities.EditBarCreate(&line, 0);
    EXPECT_EQ(bar.asked, 1);
}

// The program's drawing host gives every document the planner's drawing,
// whose entity operations are the planner's: a drawing's edit bar is built
// by the planner's edit bar first.
TEST_F(LvPlannerHooksTest, ADocumentsDrawingIsThePlannersWithThePlannersEntityOperations)
{
    LvPlannerApp planner;
    LvPlannerDwgHost host(planner);
    KtDwgHost* before = KtDwgSetHost(&host);
    {
        KtDoc doc(nullptr);
        EXPECT_TRUE(doc.OnNewDocument());
        const auto* drawing = dynamic_cast<const LvPlannerDwg*>(doc.GetDwg());
        ASSERT_NE(drawing, nullptr);
        EXPECT_EQ(drawing->App(), &planner);
        EXPECT_NE(dynamic_cast<LvDbEntities*>(drawing->Entities()), nullptr);
        EXPECT_TRUE(KtDwgGetHost().InLandscape());
    }
    KtDwgSetHost(before);
}

// A change to a planner drawing marks its document, and only its own, as
// changed, so that closing it asks to save; a drawing no document holds
// changes nothing.
TEST_F(LvPlannerHooksTest, AChangedDrawingMarksItsDocumentChanged)
{
    LvPlannerApp planner;
    LvPlannerDwgHost host(planner);
    KtDwgHost* before = KtDwgSetHost(&host);
    {
        KtMultiViewTemplate plan(100, &CMfcView::classCMfcView, 0, 0, 0x4, 0, nullptr, kNoBar, "Plan", 0);
        KtDoc* changed = plan.CreateNewDocument();
        KtDoc* other = plan.CreateNewDocument();
        ASSERT_NE(changed, nullptr);
        ASSERT_NE(other, nullptr);
        EXPECT_FALSE(changed->IsModified());
        // What every change of an entity tells its drawing.
        changed->GetDwg()->EntityHost()->SetDrawingModifiedFlag(true);
        EXPECT_TRUE(changed->IsModified());
        EXPECT_FALSE(other->IsModified());
        KtDwg loose;
        host.SetModified(loose, true);
        EXPECT_FALSE(other->IsModified());
        changed->GetDwg()->EntityHost()->SetDrawingModifiedFlag(false);
        EXPECT_FALSE(changed->IsModified());
    }
    KtDwgSetHost(before);
}

TEST_F(LvPlannerHooksTest, TheSetUpWizardsAreThePlannersAndOtherDialogsTheCores)
{
    LvPlannerApp planner;
    RecordingHost host;
    planner.SetRoad(nullptr, &host);
    for (int id : { 1778, 1779, 835, 836, 840 })
        EXPECT_EQ(planner.CommandExec(id, 0, 0, 0), 0) << id;
    EXPECT_TRUE(host.dialogs.empty());
    // A planner dialog command that is no wizard and no row of the
    // executor, and a dialog of the core.
    EXPECT_EQ(planner.CommandExec(1813, 0, 0, 0), 1);
    KtDialog request;
    EXPECT_EQ(planner.DialogCommandExec(30, request, 0), 1);
    EXPECT_EQ(host.dialogs, (std::vector<int>{ 1813, 30 }));
    planner.SetRoad(nullptr, nullptr);
}

TEST_F(LvPlannerHooksTest, TheFinalStepsRegisterTheClipboardFormatAndSizeTheRenderCache)
{
    SymbolPlanner planner;
    EXPECT_EQ(planner.ClipboardFormat(), 0);
    planner.InitFinal();
    EXPECT_GE(planner.ClipboardFormat(), 0xC000);
    EXPECT_EQ(PfClipboardFormatName(planner.ClipboardFormat()), "Tessary.Landscape.1");
    EXPECT_EQ(PfRegisterClipboardFormat("Tessary.Landscape.1"), planner.ClipboardFormat());
    // No catalogue: no object ids, the spare places only.
    EXPECT_EQ(planner.RenderCache().GetSize(), 200);
    EXPECT_EQ(std::count(planner.log.begin(), planner.log.end(), "defaults"), 1);

    planner.InitShell();
    EXPECT_STREQ(planner.m_helpFile, "Vozuruz");
}

TEST_F(LvPlannerHooksTest, TheRenderCacheKeepsOnlyTheEntriesMade)
{
    LvRenderMapArray cache;
    // The largest ids and the spare places past them stay within an int,
    // and no place is made for an id before its entry.
    cache.SetSize(int64_t(std::numeric_limits<int32_t>::max()) + 200);
    EXPECT_EQ(cache.GetSize(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(cache.Count(), 0u);
    struct Case {
        int id;
        bool taken;
    };
    const Case cases[] = { { -1, false }, { 0, true }, { 17, true }, { std::numeric_limits<int32_t>::max() - 1, true },
        { std::numeric_limits<int32_t>::max(), false } };
    for (const Case& c : cases) {
        EXPECT_EQ(cache.SetAt(c.id, std::make_unique<LvRenderMap>()), c.taken) << c.id;
        EXPECT_EQ(cache.GetAt(c.id) != nullptr, c.taken) << c.id;
    }
    EXPECT_EQ(cache.Count(), 3u);
    cache.SetSize(18);
    EXPECT_EQ(cache.Count(), 2u);
    EXPECT_NE(cache.GetAt(17), nullptr);
    cache.SetSize(-5);
    EXPECT_EQ(cache.GetSize(), 0);
    EXPECT_EQ(cache.Count(), 0u);
}

} // namespace

// ---- The manager's libraries by number ------------------------------------------------------------

namespace {

// A symbol of a library the manager lists, by library number and index: its
// name, object id and flags as the file's directory entry holds them.
TEST_F(LvPlannerHooksTest, ALibrarySymbolIsReadFromTheManagersLibraryFile)
{
    const std::string folder = m_folder + "/Symbols";
    ASSERT_TRUE(LvApp::MakeEmptyLibraries(folder));
    LvPlannerApp planner;
    ASSERT_TRUE(planner.ValidateLibraries(folder.c_str(), nullptr));
    LvLibrarian* librarian = planner.Librarian();
    ASSERT_GT(librarian->GetLibraryCount(LvLibrarian::eWithAll), 1);
    const std::string path = HvFile::ToSystemPath(librarian->File(1).Text());
    // One entry, written by hand: name, type, description, storage, flags, id.
    std::vector<uint8_t> entry(200, 0);
    std::memcpy(entry.data(), "Red Oak", 7);
    std::memcpy(entry.data() + 160, "RedOak", 6);
    for (int k = 0; k < 4; ++k) {
        entry[192 + k] = 0xFF;
        entry[196 + k] = uint8_t(uint32_t(4242) >> (8 * k));
    }
    PfCompoundFileWriter writer;
    ASSERT_EQ(writer.Lock(path), PfStorageStatus::Ok);
    ASSERT_EQ(writer.WriteStream({"Directory"}, entry), PfStorageStatus::Ok);
    ASSERT_EQ(writer.Unlock(), PfStorageStatus::Ok);

    LvPlannerDwgHost host(planner);
    std::string name;
    int objectId = 0;
    unsigned flags = 0;
    ASSERT_TRUE(host.LibrarySymbol(1, 0, name, objectId, flags));
    EXPECT_EQ(name, "Red Oak");
    EXPECT_EQ(objectId, 4242);
    EXPECT_EQ(flags, 0x0C00000Fu);
    EXPECT_FALSE(host.LibrarySymbol(1, 1, name, objectId, flags));
    EXPECT_FALSE(host.LibrarySymbol(0, 0, name, objectId, flags)) << "an empty library";
    EXPECT_FALSE(host.LibrarySymbol(-1, 0, name, objectId, flags));
    EXPECT_FALSE(host.LibrarySymbol(librarian->GetLibraryCount(LvLibrarian::eWithAll), 0, name, objectId, flags));
}

} // namespace
