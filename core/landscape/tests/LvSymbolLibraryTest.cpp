// A landscape drawing and the symbol library files: symbols loaded from a
// library when the drawing lacks them, looked for in a library, and added
// to one.
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>
#include <string>

#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbSymbol.h"
#include "core/landscape/LvSymbols.h"
#include "core/landscape/tests/LvDwgFixture.h"
#include "core/symbols/KtSlb.h"

namespace fs = std::filesystem;

namespace {

// A drawing whose library 0 is one file of the test's folder; every other
// number names none, as the manager's list would.
class LibraryDwg : public LvDwg {
public:
    explicit LibraryDwg(std::string path) : LvDwg(nullptr, nullptr, 0), m_path(std::move(path)) {}
    HvFile LibraryFile(int library) const override { return library == 0 ? HvFile(m_path) : HvFile(); }

private:
    std::string m_path;
};

class LvSymbolLibraryTest : public LvDwgTest {
protected:
    void SetUp() override
    {
        LvDwgTest::SetUp();
        char pattern[] = "/tmp/lvsymlib.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        m_path = (fs::path(m_folder) / "Shrubs.slb").string();
        // The library is written from a drawing of its own, so the tested
        // drawing starts without its symbols.
        LvDwg source(nullptr, nullptr, 0);
        ASSERT_TRUE(source.Create());
        ASSERT_TRUE(KtSlb::CreateEmpty(m_path.c_str()));
        KtSlb library;
        ASSERT_TRUE(library.Open(HvFile(m_path), false));
        ASSERT_EQ(library.AddSymbol(&source, Define(source, "Boxwood", 501), false), KT_STATUS_OK);
        ASSERT_EQ(library.AddSymbol(&source, Define(source, "Holly", -1), false), KT_STATUS_OK);
        library.Close();
        auto drawing = std::make_unique<LibraryDwg>(m_path);
        ASSERT_TRUE(drawing->Create());
        KtTblDrawing::SetActive(drawing.get());
        dwg = std::move(drawing);
    }
    void TearDown() override
    {
        LvDwgTest::TearDown();
        fs::remove_all(m_folder);
    }
    static KtDbSymbol* Define(KtDwg& drawing, const char* name, int objectId)
    {
        auto* symbol = new KtDbSymbol;
        symbol->SetName(name);
        EXPECT_GE(symbol->AddToDwg(drawing.EntityHost(), nullptr, 0), 0);
        symbol->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(12, 24, 0)), true);
        symbol->SetObjectID(objectId);
        return symbol;
    }
    std::vector<std::string> LibraryNames() const
    {
        KtSlbRO library;
        EXPECT_TRUE(library.Open(HvFile(m_path)));
        std::vector<std::string> names;
        for (int i = 0; i < library.GetCount(); ++i)
            names.push_back(library.Name(i));
        return names;
    }

    std::string m_folder;
    std::string m_path;
};

TEST_F(LvSymbolLibraryTest, ASymbolTheDrawingLacksIsLoadedFromTheLibraryOnce)
{
    ASSERT_EQ(dwg->FindSymbol(501), nullptr);
    KtDbEntity* byId = dwg->FindOrLoadSymbol(0, 501);
    ASSERT_NE(byId, nullptr);
    auto* boxwood = dynamic_cast<KtDbSymbol*>(byId);
    ASSERT_NE(boxwood, nullptr);
    EXPECT_EQ(boxwood->Name(), "Boxwood");
    EXPECT_EQ(boxwood->ObjectID(), 501);
    EXPECT_EQ(dwg->FindSymbol(501), byId) << "the loaded definition is the drawing's";
    EXPECT_EQ(dwg->FindOrLoadSymbol(0, 501), byId) << "found in the drawing the second time";
    // Without an object the name finds it, not regarding case.
    KtDbEntity* byName = dwg->FindOrLoadSymbol(0, -1, "HOLLY");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(dynamic_cast<KtDbSymbol*>(byName)->Name(), "Holly");
    EXPECT_EQ(dwg->FindOrLoadSymbol(0, 777, "Yew"), nullptr);
}

TEST_F(LvSymbolLibraryTest, LibraryNumbersTheManagerHasNotLoadNothing)
{
    for (int library : {-1, 1, INT_MAX, INT_MIN}) {
        EXPECT_EQ(dwg->FindOrLoadSymbol(library, 501), nullptr) << library;
        EXPECT_EQ(dwg->FindOrLoadSymbol(library, -1, "Holly"), nullptr) << library;
        EXPECT_FALSE(dwg->Symbols()->IsExisting(library, 501, "Boxwood")) << library;
    }
    EXPECT_EQ(dwg->FindSymbol(501), nullptr);
    // A drawing without an application has no manager at all.
    LvDwg plain(nullptr, nullptr, 0);
    EXPECT_TRUE(plain.LibraryFile(0).Text().empty());
}

TEST_F(LvSymbolLibraryTest, ALibraryIsAskedByObjectThenByName)
{
    LvSymbols& symbols = *dwg->Symbols();
    EXPECT_TRUE(symbols.IsExisting(0, 501, nullptr));
    EXPECT_TRUE(symbols.IsExisting(0, 501, "Other"));
    EXPECT_TRUE(symbols.IsExisting(0, 999, "boxWOOD"));
    EXPECT_TRUE(symbols.IsExisting(0, -1, "Holly"));
    EXPECT_FALSE(symbols.IsExisting(0, 999, "Yew"));
    EXPECT_FALSE(symbols.IsExisting(0, -1, nullptr));
    // The library's symbols are not the drawing's.
    EXPECT_FALSE(symbols.IsExisting(501, "Boxwood"));
}

TEST_F(LvSymbolLibraryTest, AddingASymbolWritesItIntoTheLibrary)
{
    KtDbSymbol* yew = Define(*dwg, "Yew", 640);
    EXPECT_TRUE(dwg->Symbols()->AddToLibrary(yew, 0, 0, false));
    EXPECT_EQ(LibraryNames(), (std::vector<std::string>{"Boxwood", "Holly", "Yew"}));
    EXPECT_TRUE(dwg->Symbols()->IsExisting(0, 640, nullptr));
    // A library the manager has not, or no symbol, changes nothing and
    // answers that nothing was written.
    KtDbSymbol* fir = Define(*dwg, "Fir", 641);
    EXPECT_FALSE(dwg->Symbols()->AddToLibrary(fir, -1, 0, false));
    EXPECT_FALSE(dwg->Symbols()->AddToLibrary(fir, INT_MAX, 0, false));
    EXPECT_FALSE(dwg->Symbols()->AddToLibrary(nullptr, 0, 0, false));
    EXPECT_EQ(LibraryNames(), (std::vector<std::string>{"Boxwood", "Holly", "Yew"}));
}

// The library's bytes, to show that a failed write left it as it was.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(LvSymbolLibraryTest, AWriteThatFailsAnswersFalseAndLeavesTheLibrary)
{
    const std::string before = FileBytes(m_path);
    KtDbSymbol* yew = Define(*dwg, "Yew", 640);

    // Read-only: the mode bits bind also a user whose rights would let it
    // write (root).
    fs::permissions(m_path, fs::perms::owner_read | fs::perms::group_read, fs::perm_options::replace);
    EXPECT_FALSE(dwg->Symbols()->AddToLibrary(yew, 0, 0, false));
    EXPECT_EQ(FileBytes(m_path), before);
    fs::permissions(m_path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);

    // A full disk: no file may grow past the library's present size, and a
    // write past it fails (EFBIG) instead of ending the process.
    {
        struct rlimit limit {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        const struct rlimit full { rlim_t(before.size()), limit.rlim_max };
        void (*signalBefore)(int) = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
        const bool written = dwg->Symbols()->AddToLibrary(yew, 0, 0, false);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, signalBefore);
        EXPECT_FALSE(written);
    }
    EXPECT_EQ(FileBytes(m_path), before);

    // Locked by another program: its exclusive advisory lock is held.
    {
        const int other = ::open(m_path.c_str(), O_RDWR);
        ASSERT_GE(other, 0);
        ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
        EXPECT_FALSE(dwg->Symbols()->AddToLibrary(yew, 0, 0, false));
        ::flock(other, LOCK_UN);
        ::close(other);
    }
    EXPECT_EQ(FileBytes(m_path), before);

    // Missing.
    const std::string moved = m_path + ".gone";
    fs::rename(m_path, moved);
    EXPECT_FALSE(dwg->Symbols()->AddToLibrary(yew, 0, 0, false));
    EXPECT_FALSE(fs::exists(m_path));
    fs::rename(moved, m_path);

    // And once it can be written, it is.
    EXPECT_TRUE(dwg->Symbols()->AddToLibrary(yew, 0, 0, false));
    EXPECT_EQ(LibraryNames(), (std::vector<std::string>{"Boxwood", "Holly", "Yew"}));
}

TEST_F(LvSymbolLibraryTest, AReplaceTheCallerAgreedToIsNotAskedAgain)
{
    // A new Boxwood of object 501: the library holds one.
    KtDbSymbol* boxwood = Define(*dwg, "Boxwood", 501);
    boxwood->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(5, 5, 0)), true);
    m_out.answer = PfMessageAnswer::No;
    // Not agreed before: the library asks, and No writes nothing.
    EXPECT_FALSE(dwg->Symbols()->AddToLibrary(boxwood, 0, 0, false));
    EXPECT_EQ(m_out.boxes.size(), 1u);
    // Agreed before: no second question, the symbol is replaced in its place.
    m_out.boxes.clear();
    EXPECT_TRUE(dwg->Symbols()->AddToLibrary(boxwood, 0, 0, true));
    EXPECT_TRUE(m_out.boxes.empty());
    EXPECT_EQ(LibraryNames(), (std::vector<std::string>{"Boxwood", "Holly"}));
    KtSlbRO library;
    ASSERT_TRUE(library.Open(HvFile(m_path)));
    EXPECT_EQ(library.ObjectID(0), 501);
}

} // namespace
