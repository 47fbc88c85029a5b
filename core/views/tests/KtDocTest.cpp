// The drawing document without windows: opening a native file, saving it
// safely, asking to save a modified drawing, and the auto-save copy beside
// the drawing's file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/document/KtDwgHost.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblDrawing.h"
#include "core/views/KtDoc.h"
#include "core/views/KtViewsState.h"
#include "tests/support/platform/PfLibraryCaches.h"

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class KtDocTest : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        KtIni::ResetToDefaults();
    }
    void TearDown() override
    {
        KtIni::ResetToDefaults();
        KtDwgFileFixture::TearDown();
    }
    // A file of n lines, written as the native file.
    std::string WriteLines(const std::string& name, int n)
    {
        auto dwg = NewDrawing();
        for (int i = 0; i < n; ++i)
            dwg->GetListMain()->Add(new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 5, 0)));
        const Bytes bytes = Save(*dwg);
        const std::string path = m_folder + "/" + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return path;
    }
};

TEST_F(KtDocTest, AnOpenedFileNamesTheDocument)
{
    const std::string path = WriteLines("garden.vdn", 3);
    KtDoc doc(nullptr);
    std::string error;
    ASSERT_TRUE(doc.OnOpenDocument(path, &error)) << error;
    EXPECT_EQ(doc.GetTitle(), "garden.vdn");
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_FALSE(doc.IsModified());
    ASSERT_NE(doc.GetDwg(), nullptr);
    EXPECT_EQ(doc.GetDwg()->GetListMain()->GetCount(), 3u);
}

// The drawing of the document that comes forward is the current drawing the
// entities, text runs and tables ask for, and none once its document is gone.
TEST_F(KtDocTest, AnActivatedDocumentsDrawingIsTheCurrentDrawing)
{
    const std::string path = WriteLines("terrace.vdn", 1);
    {
        KtDoc doc(nullptr);
        std::string error;
        ASSERT_TRUE(doc.OnOpenDocument(path, &error)) << error;
        ASSERT_NE(doc.GetDwg(), nullptr);
        doc.OnActivateDoc(1, &doc, nullptr, 0);
        EXPECT_EQ(KtTblDrawing::Active(), doc.GetDwg());
        EXPECT_EQ(KtViews().activeDrawing, doc.GetDwg());
    }
    EXPECT_EQ(KtTblDrawing::Active(), nullptr);
    EXPECT_EQ(KtViews().activeDrawing, nullptr);
}

// A program whose drawings are of a class of its own, which it counts.
class OwnDrawing : public KtDwg {
public:
    OwnDrawing(KtDwg* parent, uint32_t flags) : KtDwg(parent, flags) {}
};
class OwnDrawingHost : public KtDwgHost {
public:
    std::unique_ptr<KtDwg> GetDrawingObject(KtDwg* parent, uint32_t flags) override
    {
        ++made;
        if (refuse)
            return nullptr;
        return std::make_unique<OwnDrawing>(parent, flags);
    }
    int made = 0;
    bool refuse = false;
};

// A document's drawing, new or read from a file, is of the program's class.
TEST_F(KtDocTest, ADocumentsDrawingIsOfTheProgramsClass)
{
    const std::string path = WriteLines("pond.vdn", 2);
    OwnDrawingHost host;
    KtDwgHost* before = KtDwgSetHost(&host);
    {
        KtDoc made(nullptr, nullptr, 0);
        EXPECT_NE(dynamic_cast<OwnDrawing*>(made.GetDwg()), nullptr);
        KtDoc fresh(nullptr);
        EXPECT_TRUE(fresh.OnNewDocument());
        EXPECT_NE(dynamic_cast<OwnDrawing*>(fresh.GetDwg()), nullptr);
        KtDoc opened(nullptr);
        std::string error;
        EXPECT_TRUE(opened.OnOpenDocument(path, &error)) << error;
        EXPECT_NE(dynamic_cast<OwnDrawing*>(opened.GetDwg()), nullptr);
        ASSERT_NE(opened.GetDwg(), nullptr);
        EXPECT_EQ(opened.GetDwg()->GetListMain()->GetCount(), 2u);
        EXPECT_EQ(host.made, 3);
        // A drawing the program cannot make leaves the document without one,
        // and an open that cannot make one fails and keeps what it had.
        host.refuse = true;
        KtDoc refused(nullptr);
        EXPECT_FALSE(refused.OnNewDocument());
        EXPECT_EQ(refused.GetDwg(), nullptr);
        EXPECT_FALSE(opened.OnOpenDocument(path, &error));
        EXPECT_NE(dynamic_cast<OwnDrawing*>(opened.GetDwg()), nullptr);
    }
    KtDwgSetHost(before);
}

// A drawing that notes how the document finished it.
class PostProcessedDrawing : public KtDwg {
public:
    PostProcessedDrawing(KtDwg* parent, uint32_t flags, std::vector<int>& calls)
        : KtDwg(parent, flags), m_calls(calls) {}
    int PostProcess(int command) override
    {
        m_calls.push_back(command);
        return KtDwg::PostProcess(command);
    }

private:
    std::vector<int>& m_calls;
};
class PostProcessedHost : public KtDwgHost {
public:
    std::unique_ptr<KtDwg> GetDrawingObject(KtDwg* parent, uint32_t flags) override
    {
        return std::make_unique<PostProcessedDrawing>(parent, flags, calls);
    }
    std::vector<int> calls;
};

// A drawing read from a file is finished once, as an opened drawing (112),
// as a new one is as new (111); a file that cannot be read finishes none.
TEST_F(KtDocTest, AnOpenedDrawingIsFinishedAsOpened)
{
    const std::string path = WriteLines("bed.vdn", 1);
    PostProcessedHost host;
    KtDwgHost* before = KtDwgSetHost(&host);
    {
        KtDoc fresh(nullptr);
        ASSERT_TRUE(fresh.OnNewDocument());
        EXPECT_EQ(host.calls, std::vector<int>{111});
        host.calls.clear();
        KtDoc opened(nullptr);
        std::string error;
        ASSERT_TRUE(opened.OnOpenDocument(path, &error)) << error;
        EXPECT_EQ(host.calls, std::vector<int>{112});
        host.calls.clear();
        EXPECT_FALSE(opened.OnOpenDocument(m_folder + "/missing.vdn", &error));
        EXPECT_TRUE(host.calls.empty());
        // Opened as a template it is finished once too.
        KtDoc templated(nullptr);
        ASSERT_TRUE(templated.OnOpenDocAsTemplate(path.c_str()));
        EXPECT_EQ(host.calls, std::vector<int>{112});
    }
    KtDwgSetHost(before);
}

TEST_F(KtDocTest, AFileThatIsNoDrawingLeavesTheDocumentEmpty)
{
    const std::string path = m_folder + "/notes.vdn";
    std::ofstream(path) << "plain text, not a drawing";
    KtDoc doc(nullptr);
    std::string error;
    m_out.Clear();
    EXPECT_FALSE(doc.OnOpenDocument(path, &error));
    // The reader tells the user once; the document adds no second message.
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_NE(m_out.boxes[0].text.find(path), std::string::npos) << m_out.boxes[0].text;
    EXPECT_EQ(error, "");
    EXPECT_EQ(doc.GetDwg(), nullptr);
    EXPECT_FALSE(doc.OnOpenDocument(m_folder + "/missing.vdn", &error));
    EXPECT_EQ(error, "The file cannot be opened.");
}

TEST_F(KtDocTest, AFileCutShortOpensReadOnlyAndItsSaveAsksForAnotherName)
{
    // Three lines, the file cut inside the third: two lines, one message
    // naming the file, and the save of the changed drawing never writes
    // the two lines over the three.
    const std::string whole = WriteLines("three.vdn", 3);
    const std::string bytes = ReadAll(whole);
    const std::string path = m_folder + "/cut.vdn";
    std::ofstream(path, std::ios::binary) << bytes.substr(0, bytes.size() - 30);
    const std::string cut = ReadAll(path);
    KtDoc doc(nullptr);
    m_out.Clear();
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(doc.GetDwg()->GetListMain()->GetCount(), 2u);
    EXPECT_TRUE(doc.IsReadOnly());
    EXPECT_FALSE(doc.IsModified());
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_NE(m_out.boxes[0].text.find("cut.vdn"), std::string::npos) << m_out.boxes[0].text;

    doc.GetDwg()->GetListMain()->Add(new KtDbLine(KtGePoint3d(9, 0, 0), KtGePoint3d(9, 5, 0)));
    doc.SetModifiedFlag(true);
    m_out.Clear();
    m_out.answer = PfMessageAnswer::Yes;
    m_out.fileAnswer.clear(); // the user cancels the name
    EXPECT_FALSE(doc.SaveModified());
    ASSERT_EQ(m_out.files.size(), 1u);
    EXPECT_TRUE(m_out.files[0].save);
    EXPECT_EQ(m_out.files[0].fileName, "cut.vdn");
    EXPECT_EQ(ReadAll(path), cut);
    // A name the user gives takes the drawing; the cut file stays.
    m_out.fileAnswer = m_folder + "/kept.vdn";
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_EQ(ReadAll(path), cut);
    // Once the document has let go of its file, it opens for writing again.
    doc.OnCloseDocument();
    KtDoc again(nullptr);
    ASSERT_TRUE(again.OnOpenDocument(m_folder + "/kept.vdn"));
    EXPECT_EQ(again.GetDwg()->GetListMain()->GetCount(), 3u);
    EXPECT_FALSE(again.IsReadOnly());
}

TEST_F(KtDocTest, SavingWritesAFileThatReopensAndAFailedSaveSaysSo)
{
    KtDoc doc(nullptr);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    doc.GetDwg()->GetListMain()->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0)));
    doc.SetModifiedFlag(true);
    const std::string path = m_folder + "/bed.vdn";
    ASSERT_TRUE(doc.DoSave(path));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), "bed.vdn");
    KtDoc again(nullptr);
    ASSERT_TRUE(again.OnOpenDocument(path));
    EXPECT_EQ(again.GetDwg()->GetListMain()->GetCount(), 1u);

    // A folder that does not exist: nothing is written, the box says so and
    // the document keeps its name and state.
    doc.SetModifiedFlag(true);
    m_out.Clear();
    EXPECT_FALSE(doc.DoSave(m_folder + "/no/such/folder/bed.vdn"));
    int refusals = 0;
    for (const PfMessageRequest& box : m_out.boxes)
        refusals += box.text == "The drawing could not be saved to " + m_folder
                + "/no/such/folder/bed.vdn. The file on disk is unchanged.";
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(KtDocTest, AskingToSaveFollowsTheAnswer)
{
    const std::string path = WriteLines("plot.vdn", 1);
    const std::string before = ReadAll(path);
    KtDoc doc(nullptr);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    // Not modified: nothing is asked.
    m_out.Clear();
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(m_out.boxes.empty());

    doc.GetDwg()->GetListMain()->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(2, 2, 0)));
    doc.SetModifiedFlag(true);
    m_out.answer = PfMessageAnswer::Cancel;
    EXPECT_FALSE(doc.SaveModified());
    EXPECT_EQ(ReadAll(path), before);
    // The program's own question, with Yes, No and Cancel.
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "plot.vdn has been changed. Save file before closing?");
    EXPECT_EQ(m_out.boxes[0].buttons, PfMessageButtons::YesNoCancel);
    m_out.answer = PfMessageAnswer::No;
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_EQ(ReadAll(path), before);
    m_out.answer = PfMessageAnswer::Yes;
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_FALSE(doc.IsModified());
    doc.OnCloseDocument();
    KtDoc again(nullptr);
    ASSERT_TRUE(again.OnOpenDocument(path));
    EXPECT_EQ(again.GetDwg()->GetListMain()->GetCount(), 2u);
}

TEST(KtDocAutoSaveNameTest, TheCopyIsNamedAfterTheLastDot)
{
    const struct {
        const char* path;
        const char* copy;
    } cases[] = {
        {"/home/ann/garden.vdn", "/home/ann/garden.AutoBackup.vdn"},
        {"/home/ann/plan.v2.vdn", "/home/ann/plan.v2.AutoBackup.vdn"},
        {"/home/ann.b/garden", "/home/ann.b/garden"}, // the dot of a folder does not count
        {"garden", "garden"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KtDoc::AutoSaveName(c.path), c.copy) << c.path;
}

TEST_F(KtDocTest, TheAutoSaveCopyLeavesTheUsersFileAndStateAlone)
{
    const std::string path = WriteLines("yard.vdn", 2);
    const std::string before = ReadAll(path);
    const std::string copy = m_folder + "/yard.AutoBackup.vdn";
    KtDoc doc(nullptr);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    doc.GetDwg()->GetListMain()->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(3, 3, 0)));
    doc.SetModifiedFlag(true);
    const auto now = std::chrono::steady_clock::now();

    // Off (the default 0), or not yet due: no copy.
    doc.SetLastSaveTime(now - std::chrono::minutes(10));
    doc.DoAutoSave();
    EXPECT_FALSE(std::filesystem::exists(copy));
    KtIni::SetIndex(kAutoSaveTime, 5);
    doc.SetLastSaveTime(now - std::chrono::seconds(5 * 60 + 30)); // 5 whole minutes: not more than 5
    doc.DoAutoSave();
    EXPECT_FALSE(std::filesystem::exists(copy));

    // Due: the copy holds the drawing as it is now.
    doc.SetLastSaveTime(now - std::chrono::minutes(6));
    doc.DoAutoSave();
    ASSERT_TRUE(std::filesystem::exists(copy));
    KtDoc saved(nullptr);
    ASSERT_TRUE(saved.OnOpenDocument(copy));
    EXPECT_EQ(saved.GetDwg()->GetListMain()->GetCount(), 3u);
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_GT(doc.LastSaveTime(), now);

    // A drawing that is not modified is not copied again.
    std::filesystem::remove(copy);
    doc.SetModifiedFlag(false);
    doc.SetLastSaveTime(now - std::chrono::minutes(60));
    doc.DoAutoSave();
    EXPECT_FALSE(std::filesystem::exists(copy));
}

} // namespace
