// Symbol creation: the wizard's page flow by page id, the checks of the name
// and of the library path, and the definition built from the selection with
// its base point, stored in a library that an independent reader opens.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "core/commands/KtSets.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/symbols/KtSlb.h"
#include "core/symbols/KtSymCreate.h"
#include "core/symbols/tests/KtSlbDirectoryDump.h"
#include "core/symbols/tests/KtSlbFixture.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// ---- Page flow ----------------------------------------------------------------------------

struct FlowCase {
    const char* name;
    int method;
    bool save;
    KtSymCreateFacts facts;
    std::vector<int> pages;    // from 2013 by Next to the end (0)
    std::vector<bool> offers;  // whether each page offers Next
};

class KtSymCreateFlow : public ::testing::TestWithParam<FlowCase> {};

TEST_P(KtSymCreateFlow, NextWalksThePagesByIdAndBackRetracesThem)
{
    // One state serves the walk forward and the later checks of Back, so what Next writes into it
    // on the way is still there when Back is asked.
    const FlowCase& c = GetParam();
    KtSymCreateState state;
    state.basepointMethod = c.method;
    state.saveInLibrary = c.save;
    // The start page is recorded before the loop and the finish is pushed but never asked whether
    // it offers Next, so offers ends up one entry shorter than pages: {2013, 2014, 0} goes with
    // {true, false}.
    std::vector<int> pages{kSymCreatePageName};
    std::vector<bool> offers;
    // The bound of 10 ends the walk if the pages ever run in a circle, so such a mistake shows as
    // a wrong page list and not as a test that hangs.
    for (int page = kSymCreatePageName; page != kSymCreateFinish && pages.size() < 10;) {
        offers.push_back(KtSymCreateOffersNext(page, c.facts, state));
        page = KtSymCreateNextPage(page, c.facts, state);
        pages.push_back(page);
    }
    EXPECT_EQ(pages, c.pages);
    EXPECT_EQ(offers, c.offers);
    // Back from each page returns to the one before it (2016 to 2013).
    for (size_t i = 1; i + 1 < pages.size(); ++i) {
        // Page 2016 is reached by Next from 2014, yet its Back skips 2014 and lands on 2013. From
        // 2017 Back goes to 2016 as usual. The loop leaves out the first page and the finish,
        // which have no Back to check.
        const int before = pages[i] == kSymCreatePageOnly3D ? kSymCreatePageName : pages[i - 1];
        EXPECT_EQ(KtSymCreateBackPage(pages[i], state), before) << pages[i];
    }
}

// The arguments stand in the order the table below uses: name in the drawing, 2D in the drawing,
// name in the library, automatic fields differ.
KtSymCreateFacts Facts(bool inDrawing, bool has2D, bool inLibrary, bool differ)
{
    KtSymCreateFacts f;
    f.nameInDrawing = inDrawing;
    f.drawingHas2D = has2D;
    f.libraryHasName = inLibrary;
    f.autoFieldsDiffer = differ;
    return f;
}

// Each fact adds its own page. A name in the drawing leads to 2015 when the drawing has 2D for it
// and to 2016 when it has not, differing fields add 2017 after 2016, a name in the library adds
// 2018 when saving there, and method 3 adds 2019 at the end. InDrawingAndLibrary thus walks 2015,
// 2018, 2019. Page 2016 offers Next even where the finish follows directly, as in
// Only3DWithTheSameFieldsSkipsTheComparison.
INSTANTIATE_TEST_SUITE_P(Cases, KtSymCreateFlow,
    ::testing::Values(
        FlowCase{"NewNameLowerLeft", 1, false, Facts(false, false, false, false), {2013, 2014, 0}, {true, false}},
        FlowCase{"SelectAfterOkPassesTheReminder", 3, false, Facts(false, false, false, false),
            {2013, 2014, 2019, 0}, {true, true, false}},
        FlowCase{"Only3DWithOtherFieldsCompares", 1, false, Facts(true, false, false, true),
            {2013, 2014, 2016, 2017, 0}, {true, true, true, false}},
        FlowCase{"Only3DWithTheSameFieldsSkipsTheComparison", 1, false, Facts(true, false, false, false),
            {2013, 2014, 2016, 0}, {true, true, true}},
        FlowCase{"Only3DSelectAfterOk", 3, false, Facts(true, false, false, true),
            {2013, 2014, 2016, 2017, 2019, 0}, {true, true, true, true, false}},
        FlowCase{"InDrawingAndLibrary", 3, true, Facts(true, true, true, false),
            {2013, 2014, 2015, 2018, 2019, 0}, {true, true, true, true, false}},
        FlowCase{"InLibraryOnly", 2, true, Facts(false, false, true, false), {2013, 2014, 2018, 0},
            {true, true, false}},
        FlowCase{"InDrawingCentre", 2, false, Facts(true, true, false, false), {2013, 2014, 2015, 0},
            {true, true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KtSymCreateFlowState, ThePageOfAnExistingDefinitionMarksTheReplacement)
{
    KtSymCreateState state;
    state.basepointMethod = 1;
    // Next is more than a lookup here: leaving this page also records in the state that the old
    // definition is to be replaced. Method 1 needs no pick afterwards, so the finish follows at
    // once.
    EXPECT_EQ(KtSymCreateNextPage(kSymCreatePageInDrawing, Facts(true, true, false, false), state), kSymCreateFinish);
    EXPECT_TRUE(state.replaceExisting);
}

// ---- Checks and creation --------------------------------------------------------------------

class KtSymCreateDrawing : public KtSlbFixture {
protected:
    void SetUp() override
    {
        // The factory is set before any drawing is made, so that the drawing's selection comes
        // from KtSetsMake. The previous factory is kept for TearDown.
        m_factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        KtSlbFixture::SetUp();
        m_dwg = NewDrawing();
        // Library names typed without a folder resolve against this path, so it must point at the
        // test's own folder.
        KtIni::SetString(kPathSymbol, m_folder.c_str(), false);
        // The recent libraries are eight consecutive setting ids counted up from kSymbolLibrary1.
        // Clearing them keeps entries of an earlier test from standing at the head of the list.
        for (int i = 0; i < 8; ++i)
            KtIni::SetString(kSymbolLibrary1 + i, "", false);
        // KtSymCreate hands out one state shared by all callers, which outlives a single test. A
        // library left open in it is closed first, then the values the tests rely on are set
        // again.
        KtSymCreateState& state = KtSymCreate();
        state.CloseLibrary();
        state.BeginRun();
        state.fields.clear();
        state.saveInLibrary = false;
        state.basepointMethod = kSymBasepointSelect;
    }
    void TearDown() override
    {
        // TearDown undoes SetUp in reverse: the shared state lets go of its library before the
        // fixture is torn down, and the selection factory goes back last.
        KtSymCreate().CloseLibrary();
        KtSlbFixture::TearDown();
        KtDwgSetSelectionFactory(m_factoryBefore);
    }
    KtDbLine* AddSelectedLine(double x0, double y0, double x1, double y1)
    {
        auto* line = new KtDbLine(KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y1, 0));
        // A line has to be in the drawing before it can join the drawing's selection, and the
        // selection is what the new symbol is built from.
        line->AddToDwg(m_dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        EXPECT_TRUE(KtDwgGetSets(m_dwg.get())->UserAdd(line, false));
        return line;
    }
    static std::string Dump(const std::string& path)
    {
        // On failure the same string is printed as the message. On success it holds one line per
        // symbol with tabs between index, name, type, description, flags and object id.
        std::string out;
        EXPECT_TRUE(KtSlbDirectoryDump(path, out)) << out;
        return out;
    }
    KtDwgSelectionFactory m_factoryBefore = nullptr;
};

TEST_F(KtSymCreateDrawing, LowerLeftCornerAtTwoThreeStoresTheEntitiesMovedByMinusTwoMinusThree)
{
    // The extents of both lines together start at x = 2 and y = 3. Moved by (-2, -3), the first
    // line runs from (0, 0) to (3, 4) and the second from (2, 0) to (0, 6), so each line keeps its
    // direction.
    AddSelectedLine(2, 3, 5, 7);
    AddSelectedLine(4, 3, 2, 9);
    const std::string path = Path("User.slb");
    // The blanks around the name are there on purpose: the definition, the current symbol and the
    // library entry must all read "Gate".
    ASSERT_TRUE(AddSymbolToSLB(*m_dwg, "  Gate ", "Fence", "A garden gate", path.c_str(), kSymBasepointLowerLeft,
        false));
    auto* gate = dynamic_cast<KtDbSymbol*>(m_dwg->FindSymbol("Gate"));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->SymbolType(), "Fence");
    std::vector<std::array<double, 4>> lines;
    for (KtDbEntity* e : *gate->GetEntList(kSymList2D)) {
        auto* line = dynamic_cast<KtDbLine*>(e);
        ASSERT_NE(line, nullptr);
        lines.push_back({line->startPoint().x, line->startPoint().y, line->endPoint().x, line->endPoint().y});
        EXPECT_EQ(line->Layer(), int32_t(0x80000000u));
    }
    EXPECT_EQ(lines, (std::vector<std::array<double, 4>>{{0, 0, 3, 4}, {2, 0, 0, 6}}));
    EXPECT_EQ(std::string(m_dwg->Variables().SymbolName.text), "Gate");
    // The library, read by another reader, holds it; it heads the recent list.
    EXPECT_EQ(Dump(path), "0\tGate\tFence\tA garden gate\t0\t-1\n");
    EXPECT_EQ(KtIni::GetString(kSymbolLibrary1), path);
}

TEST_F(KtSymCreateDrawing, CentreIsTheExtentsCentreAndTheOriginForAnyOtherMethod)
{
    // The extents run from (2, 4) to (6, 8), so their centre is (4, 6) and the start point becomes
    // (2 - 4, 4 - 6) = (-2, -2). Method 7 is none of the named methods, so the base point is the
    // origin and the start stays at (2, 4).
    AddSelectedLine(2, 4, 6, 8);
    ASSERT_TRUE(AddSymbolToSLB(*m_dwg, "Mid", "", "", Path("A.slb").c_str(), kSymBasepointCentre, false));
    // The second call needs no new selection: making a symbol leaves the selected line both
    // selected and unmoved.
    ASSERT_TRUE(AddSymbolToSLB(*m_dwg, "Origin", "", "", Path("A.slb").c_str(), 7, false));
    // A missing definition or line gives (-1, -1), which matches neither expected point, so the
    // test fails without following a null pointer.
    auto first = [&](const char* name) {
        auto* s = dynamic_cast<KtDbSymbol*>(m_dwg->FindSymbol(name));
        auto* line = s ? dynamic_cast<KtDbLine*>(*s->GetEntList(kSymList2D)->begin()) : nullptr;
        return line ? std::array<double, 2>{line->startPoint().x, line->startPoint().y} : std::array<double, 2>{-1, -1};
    };
    EXPECT_EQ(first("Mid"), (std::array<double, 2>{-2, -2}));
    EXPECT_EQ(first("Origin"), (std::array<double, 2>{2, 4}));
}

TEST_F(KtSymCreateDrawing, AMacrosLibraryPathMustBeAnSlbFileThatIsAbsentOrRegular)
{
    AddSelectedLine(0, 0, 1, 1);
    std::filesystem::create_directory(Path("Folder.slb"));
    // Opening a pipe for reading blocks until a writer appears, so the kind of file has to be
    // checked before the path is opened.
    ASSERT_EQ(::mkfifo(Path("Pipe.slb").c_str(), 0600), 0);
    for (const std::string& path : {Path("Folder.slb"), Path("Pipe.slb"), Path("Notes.txt"), std::string()}) {
        EXPECT_FALSE(AddSymbolToSLB(*m_dwg, "Gate", "", "", path.c_str(), kSymBasepointLowerLeft, false)) << path;
        // Each pass expects exactly one message, which works because Boxes forgets the messages it
        // returns.
        EXPECT_EQ(Boxes(), (std::vector<std::string>{"Symbol Library name is needed to save the symbol"})) << path;
    }
    EXPECT_FALSE(std::filesystem::exists(Path("Notes.txt")));
    EXPECT_EQ(m_dwg->FindSymbol("Gate"), nullptr);
}

TEST_F(KtSymCreateDrawing, NamesWithSlashesDotsAndSixtyFiveCharactersAreStoredReadably)
{
    AddSelectedLine(0, 0, 1, 1);
    const std::string path = Path("Names.slb");
    const std::string longName(65, 'n');
    // The three names go into one library, so their indexes follow the order of the calls. None of
    // them is taken as a path: the slash and the two dots are stored as they stand, while the name
    // of 65 characters is cut to 63 in the directory.
    for (const std::string& name : {std::string("Gate/Post"), std::string(".."), longName})
        ASSERT_TRUE(AddSymbolToSLB(*m_dwg, name.c_str(), "", "", path.c_str(), kSymBasepointLowerLeft, false)) << name;
    EXPECT_EQ(Dump(path),
        "0\tGate/Post\t\t\t0\t-1\n"
        "1\t..\t\t\t0\t-1\n"
        "2\t" + std::string(63, 'n') + "\t\t\t0\t-1\n");
}

TEST_F(KtSymCreateDrawing, ALibraryTypedWithoutExtensionGetsSlbInTheLibrariesFolderAfterYes)
{
    KtSymCreateState& state = KtSymCreate();
    m_out.answer = PfMessageAnswer::Yes;
    // The check completes "User" to a full path in the libraries folder, asks because no such file
    // exists, and on Yes creates it and leaves it open in the state. That is why the state is
    // closed before the next check.
    ASSERT_TRUE(KtSymCreateCheckLibrary("User", state));
    EXPECT_EQ(state.libraryPath, Path("User.slb"));
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Symbol library " + Path("User.slb") + " does not exist. OK to create?"}));
    EXPECT_TRUE(std::filesystem::is_regular_file(Path("User.slb")));
    state.CloseLibrary();
    // Typed again in another case of extension, it is that library: no question.
    ASSERT_TRUE(KtSymCreateCheckLibrary(Path("User.SLB"), state));
    // The path kept is the one on disk, not the one typed.
    EXPECT_EQ(state.libraryPath, Path("User.slb"));
    EXPECT_TRUE(Boxes().empty());
    state.CloseLibrary();
    std::error_code error;
    EXPECT_FALSE(std::filesystem::exists(Path("User.SLB"), error) && Path("User.SLB") != Path("User.slb"));
}

TEST_F(KtSymCreateDrawing, AnExistingLibraryWhoseExtensionDiffersInCaseIsThatLibrary)
{
    ASSERT_TRUE(KtSlb::CreateEmpty(Path("Old.SLB").c_str()));
    KtSymCreateState& state = KtSymCreate();
    // The search for "Old" ignores the case of the extension, so Old.SLB counts as found and
    // neither the question nor a second file Old.slb comes up.
    ASSERT_TRUE(KtSymCreateCheckLibrary(Path("Old"), state));
    EXPECT_EQ(state.libraryPath, Path("Old.SLB"));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(std::filesystem::exists(Path("Old.slb")));
}

TEST_F(KtSymCreateDrawing, TheLibraryCheckRefusesWhatCannotBeALibrary)
{
    KtSymCreateState& state = KtSymCreate();
    std::filesystem::create_directory(Path("Dir.slb"));
    const std::string refused = "Symbol Library name is needed to save the symbol";
    // Blanks alone count as no name, a folder is refused even with the right extension, and so is
    // a file of another extension. All three give the same message.
    for (const std::string& typed : {std::string("  "), Path("Dir.slb"), Path("Plan.txt")}) {
        EXPECT_FALSE(KtSymCreateCheckLibrary(typed, state)) << typed;
        EXPECT_EQ(Boxes(), (std::vector<std::string>{refused})) << typed;
    }
    // A missing library answered No is not made.
    m_out.answer = PfMessageAnswer::No;
    EXPECT_FALSE(KtSymCreateCheckLibrary(Path("New.slb"), state));
    // The question about creating the file comes before the refusal, so only the last message is
    // compared.
    EXPECT_EQ(Boxes().back(), refused);
    EXPECT_FALSE(std::filesystem::exists(Path("New.slb")));
    EXPECT_EQ(state.library, nullptr);
}

TEST_F(KtSymCreateDrawing, TheNameIsTrimmedRequiredAndMayNotBeInsertedInItsOwnSelection)
{
    std::string name;
    // The result is 0 for an accepted name, otherwise the id of the message to show. The trimmed
    // name comes back through the last argument.
    EXPECT_EQ(KtSymCreateCheckName(*m_dwg, "   ", name), int(kIdsSymbolNameRequired));
    EXPECT_EQ(KtSymCreateCheckName(*m_dwg, "  Gate  ", name), 0);
    EXPECT_EQ(name, "Gate");
    KtDbSymbol* post = Define("Post");
    auto* insert = new KtDbInsert;
    insert->SetDefinition(post);
    insert->AddToDwg(m_dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    ASSERT_TRUE(KtDwgGetSets(m_dwg.get())->UserAdd(insert, false));
    // The selection holds an insert of Post, so a symbol of that name would contain itself. The
    // comparison ignores case, which is why "post" is refused too.
    EXPECT_EQ(KtSymCreateCheckName(*m_dwg, "post", name), int(kIdsASymbolCannotContainAnInstanceOf));
    EXPECT_EQ(KtSymCreateCheckName(*m_dwg, "Rail", name), 0);
}

TEST_F(KtSymCreateDrawing, WithoutASelectionNothingIsMadeAndTheCurrentSymbolStays)
{
    // The current symbol is set beforehand to show that a failed creation does not change it.
    m_dwg->SetCurrentSymbolFromEntity("Oak", -1);
    EXPECT_FALSE(AddSymbolToSLB(*m_dwg, "Gate", "", "", Path("Empty.slb").c_str(), kSymBasepointLowerLeft, false));
    EXPECT_EQ(std::string(m_dwg->Variables().SymbolName.text), "Oak");
    EXPECT_EQ(m_dwg->FindSymbol("Gate"), nullptr);
}

TEST_F(KtSymCreateDrawing, AReplacedDefinitionTakesOverTheInsertsOfTheOldOne)
{
    KtDbSymbol* old = Define("Gate");
    auto* insert = new KtDbInsert;
    insert->SetDefinition(old);
    // The insert is added to the drawing but not selected, so it stays outside the new definition
    // and can be handed over to it.
    insert->AddToDwg(m_dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    AddSelectedLine(10, 10, 12, 15);
    KtSymCreateState& state = KtSymCreate();
    // These are the values the wizard's pages would have set. Create itself receives just the
    // drawing and the base point, so the name is taken from the current symbol, set below.
    state.replaceExisting = true;
    state.type = "Fence";
    m_dwg->SetCurrentSymbolFromEntity("Gate", -1);
    KtCmd_SymbolCreateGetXYZ command;
    ASSERT_TRUE(command.Create(*m_dwg, KtGePoint3d(10, 10, 0)));
    EXPECT_EQ(command.Created(), 1);
    auto* gate = dynamic_cast<KtDbSymbol*>(m_dwg->FindSymbol("Gate"));
    ASSERT_NE(gate, nullptr);
    // Only the addresses are compared. The old definition must not be used through this pointer
    // once it has been replaced.
    EXPECT_NE(gate, old);
    EXPECT_EQ(gate->SymbolType(), "Fence");
    EXPECT_EQ(insert->GetDefinition(), gate);
    auto* line = dynamic_cast<KtDbLine*>(*gate->GetEntList(kSymList2D)->begin());
    ASSERT_NE(line, nullptr);
    // The picked base point (10, 10) moves the line's end from (12, 15) to (2, 5).
    EXPECT_DOUBLE_EQ(line->endPoint().x, 2);
    EXPECT_DOUBLE_EQ(line->endPoint().y, 5);
    // The state is shared and SetUp does not assign these two itself, so the test puts them back.
    state.replaceExisting = false;
    state.type.clear();
}

TEST_F(KtSymCreateDrawing, AReadOnlyLibraryIsRefusedWith9505)
{
    const std::string path = Path("Locked.slb");
    ASSERT_TRUE(KtSlb::CreateEmpty(path.c_str()));
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    if (!HvFile::IsReadOnly(path.c_str()))
        GTEST_SKIP() << "the file system does not keep the file read-only";
    KtSymCreateState& state = KtSymCreate();
    EXPECT_FALSE(KtSymCreateCheckLibrary(path, state));
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Cannot save symbol to library " + path + ". This library is Read-Only."}));
    // A refused library is not left open in the state.
    EXPECT_EQ(state.library, nullptr);
}

} // namespace
