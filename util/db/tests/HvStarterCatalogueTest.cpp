// The starter catalogue put into a user's data folder: the whole of it into
// an empty one, the new rows and files of a later one into a user's
// catalogue that keeps all it has, and a failure that leaves everything of
// the user's as it was.
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PfCompoundFile.h"
#include "platform/PfCompoundFileWriter.h"
#include "platform/PfSettings.h"
#include "tests/support/halvern/StarterCatalogueChecks.h"
#include "tests/support/platform/PfOleDump.h"
#include "tests/support/platform/PfTestFileSizeLimit.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestUi.h"
#include "util/db/HvDbSchema.h"
#include "util/db/HvStarterCatalogue.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"

namespace fs = std::filesystem;
using HvDbSchema::eDatabase;
using HvStarterCatalogue::eOutcome;

namespace {

// ---- Independent readers ---------------------------------------------------------

std::vector<std::string> Lines(const std::string& text)
{
    // The line ends are dropped, and a final one adds no empty line: "a\nb\n" gives two lines, and
    // an empty text gives none.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Every regular file below folder by its path relative to it, with its bytes.
std::map<std::string, std::string> Files(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    // With the error code in place of exceptions, a folder that does not exist gives an empty map.
    // The tests that expect nothing in the data folder rely on this. Folders themselves are not
    // listed, only regular files.
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        if (it->is_regular_file())
            files[it->path().lexically_relative(folder).string()] = PfTestReadFile(it->path());
    return files;
}

// The directory stream of a library, read with the platform's reader.
std::vector<uint8_t> Directory(const fs::path& library)
{
    // The expectations do not stop the function, so a library that cannot be read gives an empty
    // directory along with a failed test.
    PfCompoundFile file;
    PfStream stream;
    std::vector<uint8_t> directory;
    EXPECT_EQ(file.Open(library.string()), PfStorageStatus::Ok) << library;
    EXPECT_EQ(file.Root().OpenStream("Directory", stream), PfStorageStatus::Ok) << library;
    EXPECT_EQ(stream.ReadAll(directory, 1 << 20), PfStorageStatus::Ok) << library;
    return directory;
}

// The dump is text, and the tests pick its lines by how they begin, such as "F Directory " or "D
// Spot Light". That compares libraries by their content and not by the layout of their bytes.
std::string OleDump(const fs::path& library)
{
    std::string out;
    EXPECT_TRUE(PfOleDump(library.string(), out)) << library << ": " << out;
    return out;
}

// ---- The installed catalogue, written here -------------------------------------------

struct Symbol {
    std::string name;
    int objectId;
    // The storage need not bear the symbol's name: one test puts "My Oak" into the storage "Swamp
    // Maple" to provoke a clash.
    std::string storage;
};

// One directory record of 200 bytes: the name at 0, a fixed text at 64, the storage at 160 and the
// object's key in the last four bytes. The rest stays zero. Nothing checks the lengths, so a name
// has to fit into 64 bytes and a storage into 36.
std::vector<uint8_t> Entry(const Symbol& s)
{
    std::vector<uint8_t> e(200, 0);
    std::memcpy(e.data(), s.name.data(), s.name.size());
    std::memcpy(e.data() + 64, "Tree", 4);
    std::memcpy(e.data() + 160, s.storage.data(), s.storage.size());
    // The lowest byte comes first: 3001 is 0x0BB9 and is written as B9 0B 00 00. The cast to
    // unsigned keeps the shift well defined for -1, which becomes four bytes of FF.
    for (int k = 0; k < 4; ++k)
        e[196 + k] = uint8_t(uint32_t(s.objectId) >> (8 * k));
    return e;
}

// A library of version 514 whose symbols' streams are made of their names.
void WriteLibrary(const fs::path& path, const std::vector<Symbol>& symbols)
{
    PfCompoundFileWriter file;
    // The library is created anew, so callers clear the path first. A failed assertion leaves only
    // this helper; the calling test goes on with its failure recorded.
    ASSERT_EQ(file.Lock(path.string(), PfLockMode::CreateNew), PfStorageStatus::Ok) << path;
    std::vector<uint8_t> version(62, 0);
    // 514 is 0x0202, so both bytes are 2; the other 60 bytes of the stream stay zero.
    version[0] = 514 & 0xFF;
    version[1] = 514 >> 8;
    std::vector<uint8_t> directory;
    for (const Symbol& s : symbols) {
        const std::vector<uint8_t> e = Entry(s);
        directory.insert(directory.end(), e.begin(), e.end());
        // The content follows the name and not the storage. Two symbols that share a storage name
        // in different libraries can thus still be told apart in a dump.
        const std::string drawing = "definition of " + s.name;
        const std::string small = "small preview of " + s.name;
        ASSERT_EQ(file.CreateStorage({s.storage}), PfStorageStatus::Ok);
        ASSERT_EQ(file.WriteStream({s.storage, "Halvern2D"},
                                   std::span(reinterpret_cast<const uint8_t*>(drawing.data()), drawing.size())),
                  PfStorageStatus::Ok);
        ASSERT_EQ(file.CreateStorage({s.storage, "Bitmaps"}), PfStorageStatus::Ok);
        ASSERT_EQ(file.WriteStream({s.storage, "Bitmaps", "Small"},
                                   std::span(reinterpret_cast<const uint8_t*>(small.data()), small.size())),
                  PfStorageStatus::Ok);
    }
    ASSERT_EQ(file.WriteStream({"Version"}, version), PfStorageStatus::Ok);
    // Written even when there are no symbols: the stream then exists with no bytes, as in the User
    // and Favorites libraries.
    ASSERT_EQ(file.WriteStream({"Directory"}, directory), PfStorageStatus::Ok);
    ASSERT_EQ(file.Unlock(), PfStorageStatus::Ok);
}

// The statement runs as it is, with nothing quoted or bound, so the names joined into it below
// must not contain a single quote.
void Exec(CSqlConnection& c, const std::string& sql)
{
    CSqlCommand(sql, c).ExecuteNonQuery();
}

// The starter catalogue of the given generation: the second one adds a tree
// to a library the first had, and a lighting subcategory with two lights in
// a library of its own.
void WriteInstalled(const fs::path& root, int generation)
{
    // A second generation replaces the first completely. Libraries left from before would also
    // stand in the way of WriteLibrary, which creates its files anew.
    fs::remove_all(root);
    const fs::path db = root / "Database";
    fs::create_directories(db);
    for (eDatabase which : {eDatabase::Object, eDatabase::Quote, eDatabase::Greenhouse}) {
        CSqlConnection c;
        c.SetDatabaseFile((db / HvDbSchema::FileName(which)).string(), true);
        c.Open();
        HvDbSchema::Create(c, which);
        // The quote and greenhouse databases hold no more than what Create puts there; the
        // catalogue's own rows go into the object database.
        if (which != eDatabase::Object)
            continue;
        // Rows that Create may have put into these tables would mix with the catalogue's; emptied,
        // they hold exactly the rows below, with the keys the tests name.
        for (const char* table : {"Categories", "Subcategories", "PolyType", "LaborRate"})
            Exec(c, std::string("delete from ") + table);
        Exec(c, "insert into Categories (CategoryID, Category, Updateable) values (1, 'Trees', 0)");
        Exec(c, "insert into Categories (CategoryID, Category, Updateable) values (4, 'Materials', 0)");
        // The name serves as Subcategory and as PlannerSLB alike, and the libraries written below
        // are called the same: "Pavers" goes with Symbols/Pavers.slb.
        auto sub = [&](int id, int category, const char* name, const char* path) {
            Exec(c, "insert into Subcategories (SubcategoryID, CategoryID, Subcategory, SubcategoryDiscount, PlannerSLB,"
                    " ImagePath, Updateable, RateID, Multiplier) values (" +
                        std::to_string(id) + ", " + std::to_string(category) + ", '" + name + "', 0, '" + name +
                        "', '" + path + "', 0, 1, 1)");
        };
        sub(1, 1, "Tree - Deciduous", "C:\\Verdigo Library\\Images\\Trees\\");
        sub(2, 4, "User", "C:\\Verdigo Library\\Images\\User\\");
        // Lower case and no backslash at the end, unlike its neighbours: the installation has to
        // turn this spelling into the user's Images/Pavers/ folder too.
        sub(3, 4, "Pavers", "c:\\verdigo library\\images\\Pavers");
        Exec(c, "insert into LaborRate (RateID, Description, Rate) values (1, 'Planting', 45)");
        Exec(c, "insert into PolyType (PolyID, PolyGroup, SubcategoryIDList) values (2, 'Paver', '3')");
        // Everything that hangs on an object follows from its key. Object 101 at 120 gets the
        // prices S101 at 120 and L101 at 240, the picture p101.png and the render image h101.png.
        auto object = [&](int id, int subcategory, const char* name, double price) {
            Exec(c, "insert into Objects (ObjectID, SubcategoryID, CommonName, Updateable) values (" +
                        std::to_string(id) + ", " + std::to_string(subcategory) + ", '" + name + "', 0)");
            Exec(c, "insert into Prices (ObjectID, SKU, SizeOrUnit, DefaultSizeOrUnit, ListPrice) values (" +
                        std::to_string(id) + ", 'S" + std::to_string(id) + "', 'Each', 1, " + std::to_string(price) + ")");
            Exec(c, "insert into Prices (ObjectID, SKU, SizeOrUnit, DefaultSizeOrUnit, ListPrice) values (" +
                        std::to_string(id) + ", 'L" + std::to_string(id) + "', 'Large', 0, " + std::to_string(2 * price) + ")");
            // Default is a reserved word in SQL, so the column's name has to stand in double
            // quotes.
            Exec(c, "insert into Pictures (ObjectID, PictureFileName, PictureIndex, \"Default\") values (" +
                        std::to_string(id) + ", 'p" + std::to_string(id) + ".png', 1, 1)");
            Exec(c, "insert into Render (ObjectID, HandImage) values (" + std::to_string(id) + ", 'h" +
                        std::to_string(id) + ".png')");
        };
        // The index is the symbol's place in the library of its subcategory, counted from 0. It
        // has to agree with the order of the lists given to WriteLibrary below: 101, 102 and 103
        // are at 0, 1 and 2.
        auto symbol = [&](int id, int index) {
            Exec(c, "insert into Symbols (ObjectID, SymbolImageIndex, SymbolImported) values (" + std::to_string(id) +
                        ", " + std::to_string(index) + ", 0)");
        };
        object(101, 1, "Red Maple", 120);
        object(102, 1, "Sugar Maple", 140);
        object(3001, 3, "Concrete Paver", 4);
        symbol(101, 0);
        symbol(102, 1);
        symbol(3001, 0);
        // The new keys are chosen to collide. A user's first own object after 3001 gets 3002, the
        // key of Path Light, and a user's own subcategory can take 4.
        if (generation >= 2) {
            sub(4, 4, "Lighting", "C:\\Verdigo Library\\Images\\Lighting\\");
            Exec(c, "insert into PolyType (PolyID, PolyGroup, SubcategoryIDList) values (5, 'Edging', '4')");
            object(103, 1, "Swamp Maple", 130);
            object(3002, 4, "Path Light", 60);
            object(3003, 4, "Spot Light", 80);
            symbol(103, 2);
            symbol(3002, 0);
            symbol(3003, 1);
            Exec(c, "insert into Lighting (ObjectID) values (3002)");
            Exec(c, "insert into Lighting (ObjectID) values (3003)");
        }
    }
    // The bytes are made of the file name, so a file that went to the wrong place or was swapped
    // with another shows in a comparison. They are also few enough to pass the size limit of the
    // full disk test.
    auto file = [&](const fs::path& path) {
        fs::create_directories((root / path).parent_path());
        PfTestWriteFile(root / path, "bytes of " + path.filename().string());
    };
    for (int id : {101, 102})
        file("Database/Images/Trees/p" + std::to_string(id) + ".png");
    file("Database/Images/Pavers/p3001.png");
    // The one picture under User: the installation puts it into the user's own picture folder and
    // not under Images.
    file("Database/Images/User/readme.png");
    for (int id : {101, 102, 3001})
        file("Database/Render/h" + std::to_string(id) + ".png");
    fs::create_directories(root / "Symbols");
    std::vector<Symbol> trees = {{"Red Maple", 101, "Red Maple"}, {"Sugar Maple", 102, "Sugar Maple"}};
    if (generation >= 2) {
        trees.push_back({"Swamp Maple", 103, "Swamp Maple"});
        file("Database/Images/Trees/p103.png");
        file("Database/Images/Lighting/p3002.png");
        file("Database/Images/Lighting/p3003.png");
        // The Render rows of the two lights name h3002.png and h3003.png, but no such files are
        // written. An update therefore has to manage with rows whose image is not there.
        file("Database/Render/h103.png");
        WriteLibrary(root / "Symbols/Lighting.slb", {{"Path Light", 3002, "Path Light"}, {"Spot Light", 3003, "Spot Light"}});
    }
    WriteLibrary(root / "Symbols/Tree - Deciduous.slb", trees);
    WriteLibrary(root / "Symbols/Pavers.slb", {{"Concrete Paver", 3001, "Concrete Paver"}});
    WriteLibrary(root / "Symbols/User.slb", {});
    WriteLibrary(root / "Symbols/Favorites.slb", {});
}

// Lets root's writes meet the folders' and files' permissions, as a user's
// do: the thread's override of them is dropped while this lives.
class AsUser {
public:
    AsUser()
    {
        // Without root the permissions apply anyway, so nothing is dropped and nothing has to be
        // put back.
        if (::geteuid() != 0)
            return;
        // The sets as they are now are kept in m_before, from which the destructor restores them.
        if (::syscall(SYS_capget, &m_header, m_before) != 0)
            return;
        __user_cap_data_struct now[2];
        std::memcpy(now, m_before, sizeof now);
        // Both capabilities have numbers below 32 and so lie in the first of the two structures.
        // Only the effective set is cut; the permitted set keeps them, and this is what lets the
        // destructor raise them again.
        now[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_dropped = ::syscall(SYS_capset, &m_header, now) == 0;
    }
    ~AsUser()
    {
        // Runs only after a successful drop; otherwise m_before may never have been filled.
        if (m_dropped)
            ::syscall(SYS_capset, &m_header, m_before);
    }
    // False for a root whose capabilities could not be changed. The permissions would not bind it,
    // so the tests skip in that case.
    bool Works() const { return ::geteuid() != 0 || m_dropped; }

private:
    // Version 3 of the interface spreads 64 capability bits over two data structures, hence the
    // arrays of two. The process id 0 stands for the calling thread.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_before[2]{};
    bool m_dropped = false;
};

class StarterCatalogue : public testing::Test {
protected:
    void SetUp() override
    {
        // The variables are kept before the private folders replace them. One that was not set
        // gets no entry, and TearDown takes the missing entry as the sign to unset it again.
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"})
            if (const char* value = std::getenv(name))
                m_environment[name] = value;
        PfTestUsePrivateUserFolders(m_root.Path());
        m_settings = std::make_unique<PfSettings>(m_root.String() + "/settings", m_root.String() + "/machine");
        // The registry has to read from the test's settings before the places are asked for below,
        // since the user's folders follow from them.
        CRegistry::UseStore(m_settings.get());
        // Only the path is worked out here, from the program folder bin to share/verdigo/catalogue
        // beside it. Nothing lies there until a test calls WriteInstalled.
        m_installed = HvStarterCatalogue::InstalledFolder(m_root.String() + "/bin");
        m_places = HvStarterCatalogue::UserPlaces(m_installed);
    }
    void TearDown() override
    {
        // The registry holds a bare pointer to m_settings, so it has to let go before the
        // fixture's members are destroyed.
        CRegistry::UseStore(nullptr);
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
            if (m_environment.count(name))
                ::setenv(name, m_environment[name].c_str(), 1);
            else
                ::unsetenv(name);
        }
    }

    fs::path Data() const { return m_root.Path() / "data/Halvern/Verdigo"; }
    fs::path UserObjects() const { return Data() / "Database" / HvDbSchema::FileName(eDatabase::Object); }
    fs::path InstalledObjects() const
    {
        return fs::path(m_installed) / "Database" / HvDbSchema::FileName(eDatabase::Object);
    }
    // Copies straight to the given places and reports through the result. InstallOnStart, used for
    // the failures below, also looks at the settings and shows a message box.
    HvStarterCatalogue::Result Install() { return HvStarterCatalogue::Install(m_places); }
    // The connection lives for this one statement, so the test has none of its own open on the
    // database when Install runs.
    void UserExec(const std::string& sql)
    {
        CSqlConnection c;
        c.SetDatabaseFile(UserObjects().string());
        c.Open();
        Exec(c, sql);
    }

    // Declared first and so destroyed last, after the settings whose files lie in it.
    PfTestFolder m_root{"starter"};
    PfTestUi m_ui;
    std::map<std::string, std::string> m_environment;
    std::unique_ptr<PfSettings> m_settings;
    std::string m_installed;
    HvStarterCatalogue::Places m_places;
};

TEST_F(StarterCatalogue, TheUsersFoldersFollowTheSettings)
{
    // Spelled out here and not taken from a helper, so a change of the folder layout shows in this
    // test first.
    EXPECT_EQ(m_installed, m_root.String() + "/share/verdigo/catalogue");
    EXPECT_EQ(m_places.database, Data() / "Database");
    EXPECT_EQ(m_places.images, Data() / "Database/Images");
    EXPECT_EQ(m_places.user, Data() / "Database/User");
    EXPECT_EQ(m_places.render, Data() / "Database/Render");
    EXPECT_EQ(m_places.symbols, Data() / "Symbols");
}

TEST_F(StarterCatalogue, DeliveredFoldersBecomeTheUsers)
{
    struct Case {
        const char* path;
        const char* folder;
    };
    // The delivered root is matched without regard to case and replaced, backslashes turn into
    // slashes and the result ends in one. A part called User or Users Own sends the path to the
    // user's folder with its subfolders kept. The root must end at a folder boundary, so ImagesOld
    // is no match. Paths outside it stay as they are, which makes a second pass harmless to
    // folders already turned.
    const Case cases[] = {
        {"C:\\Verdigo Library\\Images\\Trees\\", "/img/Trees/"},
        {"C:\\Verdigo Library\\Images\\Shrub\\Evergreen", "/img/Shrub/Evergreen/"},
        {"c:\\VERDIGO LIBRARY\\images\\User\\", "/home/me/User/"},
        {"C:\\Verdigo Library\\Images\\Trees\\Users Own\\", "/home/me/Trees/Users Own/"},
        {"C:\\Verdigo Library\\Images", "/img/"},
        {"C:\\Verdigo Library\\Images\\", "/img/"},
        {"/img/Trees/", "/img/Trees/"},
        {"/home/me/.local/share/Halvern/Verdigo/Database/Images/Trees/",
         "/home/me/.local/share/Halvern/Verdigo/Database/Images/Trees/"},
        {"C:\\Verdigo Library\\ImagesOld\\", "C:\\Verdigo Library\\ImagesOld\\"},
        {"C:\\Verdigo", "C:\\Verdigo"},
        {"", ""},
    };
    // The picture folder is given with a slash at its end and the user's without one; the results
    // join correctly for both.
    for (const Case& k : cases)
        EXPECT_EQ(HvStarterCatalogue::UserImageFolder(k.path, "/img/", "/home/me"), k.folder) << k.path;
}

TEST_F(StarterCatalogue, WithoutAnInstalledCatalogueNothingHappens)
{
    // None is not a failure: there is no message, and not even the data folder is created.
    EXPECT_EQ(Install().outcome, eOutcome::None);
    EXPECT_FALSE(fs::exists(Data()));
    EXPECT_TRUE(m_ui.boxes.empty());
}

TEST_F(StarterCatalogue, AnEmptyHomeGetsTheWholeCatalogue)
{
    WriteInstalled(m_installed, 1);
    const HvStarterCatalogue::Result result = Install();
    ASSERT_EQ(result.outcome, eOutcome::Installed) << result.message;
    // The objects 101, 102 and 3001 of the first generation.
    EXPECT_EQ(result.objectsAdded, 3);

    // Where each installed file goes, and that each is the installed one.
    const std::map<std::string, std::string> expected = {
        {"Database/Images/Trees/p101.png", "Database/Images/Trees/p101.png"},
        {"Database/Images/Trees/p102.png", "Database/Images/Trees/p102.png"},
        {"Database/Images/Pavers/p3001.png", "Database/Images/Pavers/p3001.png"},
        {"Database/Images/User/readme.png", "Database/User/User/readme.png"},
        {"Database/Render/h101.png", "Database/Render/h101.png"},
        {"Database/Render/h102.png", "Database/Render/h102.png"},
        {"Database/Render/h3001.png", "Database/Render/h3001.png"},
        {"Database/Verdigo-Quote.mdb", "Database/Verdigo-Quote.mdb"},
        {"Database/Verdigo-Greenhouse.mdb", "Database/Verdigo-Greenhouse.mdb"},
        {"Database/Verdigo-Object.mdb", "Database/Verdigo-Object.mdb"},
        {"Symbols/Tree - Deciduous.slb", "Symbols/Tree - Deciduous.slb"},
        {"Symbols/Pavers.slb", "Symbols/Pavers.slb"},
        {"Symbols/User.slb", "Symbols/User.slb"},
        {"Symbols/Favorites.slb", "Symbols/Favorites.slb"},
    };
    const std::map<std::string, std::string> installed = Files(m_installed);
    const std::map<std::string, std::string> home = Files(Data());
    // Equal sizes, together with each listed target being found below, leave no room for a file
    // that is not in the list.
    ASSERT_EQ(installed.size(), expected.size());
    ASSERT_EQ(home.size(), expected.size());
    for (const auto& [from, to] : expected) {
        ASSERT_TRUE(home.count(to)) << to;
        // The object database cannot be the same byte for byte, because its picture folders and
        // its mark are written for this user. Its tables are compared one by one further down.
        if (from != "Database/Verdigo-Object.mdb") {
            EXPECT_EQ(home.at(to), installed.at(from)) << to;
        }
        struct stat st {};
        ASSERT_EQ(::stat((Data() / to).c_str(), &st), 0);
        // The files belong to the user alone, 0600, and so do the folders around them, 0700. The
        // mask takes the file type out of the mode.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << to;
        EXPECT_EQ(::stat((Data() / to).parent_path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << to;
    }

    // The object database: the installed one but for the subcategories'
    // folders and the mark of the catalogue it came from.
    const std::string user = UserObjects().string(), starter = InstalledObjects().string();
    // Ordering by the first column gives both databases the same order of rows, so the texts can
    // be compared whole. Subcategories and Info are left out, as they differ on purpose.
    for (const char* table : {"Categories", "Objects", "Prices", "Pictures", "Symbols", "Render", "Lighting", "PolyType",
                              "LaborRate", "Translation", "Favorites"}) {
        const std::string sql = std::string("select * from ") + table + " order by 1";
        EXPECT_EQ(Sqlite3Query(user, sql), Sqlite3Query(starter, sql)) << table;
    }
    const std::string sql = "select * from Subcategories order by 1";
    const std::vector<std::string> mine = Lines(Sqlite3Query(user, sql)), theirs = Lines(Sqlite3Query(starter, sql));
    ASSERT_EQ(mine.size(), 3u);
    const std::string images = Data() / "Database/Images", users = Data() / "Database/User";
    // In the order of the subcategory keys 1, 2 and 3, like the delivered paths after it. The
    // second one ends in User/User: the user's folder, with the delivered subfolder of that name
    // kept inside.
    const std::string folders[] = {images + "/Trees/", users + "/User/", images + "/Pavers/"};
    const std::string delivered[] = {"C:\\Verdigo Library\\Images\\Trees\\", "C:\\Verdigo Library\\Images\\User\\",
                                     "c:\\verdigo library\\images\\Pavers"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Sqlite3Query(user, "select ImagePath from Subcategories where SubcategoryID = " + std::to_string(i + 1)),
                  folders[i] + "\n");
        // The installed row with its path exchanged for the expected folder has to equal the
        // user's row. This shows that no other column was touched.
        std::string line = theirs[i];
        line.replace(line.find(delivered[i]), delivered[i].size(), folders[i]);
        EXPECT_EQ(mine[i], line) << "only the folder differs";
    }
    // The mark is one row of Info under type 90. The next check leaves it out, and all other rows
    // must match the installed ones.
    EXPECT_EQ(Sqlite3Query(user, "select InfoType, InfoName from Info where InfoType = 90"), "90|StarterCatalogue\n");
    EXPECT_EQ(Sqlite3Query(user, "select * from Info where InfoType <> 90 order by 1"),
              Sqlite3Query(starter, "select * from Info order by 1"));
    for (const char* library : {"Tree - Deciduous.slb", "Pavers.slb"})
        EXPECT_EQ(OleDump(Data() / "Symbols" / library), OleDump(fs::path(m_installed) / "Symbols" / library));

    // The next start finds nothing new and changes nothing.
    EXPECT_EQ(Install().outcome, eOutcome::None);
    // Compared by bytes, the databases included: a start without news must not write to them at
    // all.
    EXPECT_EQ(Files(Data()), home);
    EXPECT_TRUE(m_ui.boxes.empty());
}

TEST_F(StarterCatalogue, AUsersCatalogueKeepsWhatItHasAndGainsWhatIsNew)
{
    WriteInstalled(m_installed, 1);
    ASSERT_EQ(Install().outcome, eOutcome::Installed);
    // The user's own changes: a price of an installed object, an object of
    // their own with its own price (whose ids a later catalogue uses too),
    // and a symbol of their own whose storage name a later symbol has.
    UserExec("update Prices set ListPrice = 99.5 where SKU = 'S101'");
    // The database gives the key itself, the next after 3001. The check that follows is an
    // assertion because the collision with Path Light under 3002 is what the rest of this test
    // rests on.
    UserExec("insert into Objects (SubcategoryID, CommonName, Updateable) values (3, 'My Bench', 1)");
    ASSERT_EQ(Sqlite3Query(UserObjects(), "select ObjectID from Objects where CommonName = 'My Bench'"), "3002\n");
    UserExec("insert into Prices (ObjectID, SKU, SizeOrUnit, ListPrice) values (3002, 'MB', 'Each', 300)");
    const fs::path trees = Data() / "Symbols/Tree - Deciduous.slb";
    // Removed first because WriteLibrary only creates new files.
    fs::remove(trees);
    // My Oak has the object key -1 and takes the third place. It thereby holds both the index 2
    // and the storage name that the catalogue's Swamp Maple would want.
    WriteLibrary(trees, {{"Red Maple", 101, "Red Maple"}, {"Sugar Maple", 102, "Sugar Maple"}, {"My Oak", -1, "Swamp Maple"}});
    // The user's choices; a newer catalogue brings them back.
    fs::remove(Data() / "Database/Render/h101.png");
    fs::remove(Data() / "Symbols/Pavers.slb");
    const std::string user = UserObjects().string();
    const char* const tables[] = {"Categories", "Subcategories", "Objects", "Prices", "Pictures", "Symbols", "Render",
                                  "Lighting", "PolyType", "LaborRate", "Translation", "Favorites"};
    std::map<std::string, std::vector<std::string>> before;
    // Taken after the user's changes and before the newer catalogue comes, so these rows and files
    // are the state that has to survive.
    for (const char* table : tables)
        before[table] = Lines(Sqlite3Query(user, std::string("select * from ") + table + " order by 1"));
    const std::map<std::string, std::string> filesBefore = Files(Data());
    const std::string treesBefore = OleDump(trees);

    WriteInstalled(m_installed, 2);
    const HvStarterCatalogue::Result result = Install();
    ASSERT_EQ(result.outcome, eOutcome::Updated) << result.message;
    EXPECT_EQ(result.objectsAdded, 2) << "103 and 3003; 3002 is the user's";
    EXPECT_TRUE(m_ui.boxes.empty());

    // Every row the user had is there as it was.
    for (const char* table : tables) {
        // Only the old rows are looked for among the new ones; rows that were added do not disturb
        // this check.
        const std::vector<std::string> after = Lines(Sqlite3Query(user, std::string("select * from ") + table + " order by 1"));
        const std::set<std::string> now(after.begin(), after.end());
        for (const std::string& row : before[table])
            EXPECT_TRUE(now.count(row)) << table << ": " << row;
    }
    // The installed price is 120 in both generations, so 99.5 shows that the update did not write
    // it back.
    EXPECT_EQ(Sqlite3Query(user, "select ListPrice from Prices where SKU = 'S101'"), "99.5\n");
    EXPECT_EQ(Sqlite3Query(user, "select CommonName from Objects where ObjectID = 3002"), "My Bench\n");
    // An object that is skipped takes its dependent rows with it. Without that, the prices S3002
    // and L3002 and a Lighting row would now hang on the user's bench.
    EXPECT_EQ(Sqlite3Query(user, "select SKU, ListPrice from Prices where ObjectID = 3002"), "MB|300.0\n");
    EXPECT_EQ(Sqlite3Query(user, "select count(*) from Lighting where ObjectID = 3002"), "0\n");
    // The new rows, as the installed catalogue has them.
    const std::string starter = InstalledObjects().string();
    EXPECT_EQ(Sqlite3Query(user, "select ObjectID, CommonName from Objects where ObjectID in (103, 3003) order by 1"),
              "103|Swamp Maple\n3003|Spot Light\n");
    // ImagePath is not among the columns asked of Subcategories, since it is rewritten for the
    // user and checked on its own below.
    for (const char* sql : {"select SKU, SizeOrUnit, DefaultSizeOrUnit, ListPrice from Prices where ObjectID in (103, 3003) order by SKU",
                            "select ObjectID, PictureFileName, PictureIndex from Pictures where ObjectID in (103, 3003) order by 1",
                            "select * from Render where ObjectID in (103, 3003) order by 1",
                            "select * from Lighting where ObjectID = 3003",
                            "select * from PolyType where PolyID = 5",
                            "select CategoryID, Subcategory, PlannerSLB from Subcategories where SubcategoryID = 4"}) {
        EXPECT_EQ(Sqlite3Query(user, sql), Sqlite3Query(starter, sql)) << sql;
        // Two empty answers would be equal as well, so the rows have to be there.
        EXPECT_FALSE(Sqlite3Query(user, sql).empty()) << sql;
    }
    EXPECT_EQ(Sqlite3Query(user, "select ImagePath from Subcategories where SubcategoryID = 4"),
              (Data() / "Database/Images/Lighting/").string() + "\n");
    // The new tree's symbol went behind the user's own: its row says where.
    EXPECT_EQ(Sqlite3Query(user, "select SymbolImageIndex from Symbols where ObjectID = 103"), "3\n");
    // The installed row says 1, behind Path Light. As that symbol did not come, Spot Light moves
    // up to 0 in the user's library, and the row has to follow.
    EXPECT_EQ(Sqlite3Query(user, "select SymbolImageIndex from Symbols where ObjectID = 3003"), "0\n")
        << "the first of the lighting library the user lacked";

    // Every file the user had is there byte for byte; the new ones came.
    const std::map<std::string, std::string> after = Files(Data());
    for (const auto& [path, bytes] : filesBefore) {
        // The two files an update may rewrite: one gains rows, the other a symbol. Their old
        // content is checked piece by piece elsewhere in this test.
        if (path == "Database/Verdigo-Object.mdb" || path == "Symbols/Tree - Deciduous.slb")
            continue;
        ASSERT_TRUE(after.count(path)) << path;
        EXPECT_EQ(after.at(path), bytes) << path;
    }
    // The last of these, h101.png, is the one the user had deleted; the others are new with the
    // second generation.
    for (const char* path : {"Database/Images/Trees/p103.png", "Database/Images/Lighting/p3002.png",
                             "Database/Images/Lighting/p3003.png", "Database/Render/h103.png",
                             "Database/Render/h101.png"})
        EXPECT_EQ(PfTestReadFile(Data() / path), PfTestReadFile(fs::path(m_installed) / path)) << path;
    // The library the user lacked holds the symbols of the objects that
    // came, not the one of the installed object whose key is the user's.
    std::string lights;
    // The find at position 0 means "begins with". Directory and Version are dropped, so what
    // remains is the storages and streams of the symbols.
    for (const std::string& line : Lines(OleDump(Data() / "Symbols/Lighting.slb")))
        if (line.rfind("F Directory ", 0) != 0 && line.rfind("F Version ", 0) != 0)
            lights += line + "\n";
    std::string spot;
    // The same selection from the installed library, cut down to Spot Light. Equality then means
    // that nothing of Path Light was copied, neither a storage nor a stream.
    for (const std::string& line : Lines(OleDump(fs::path(m_installed) / "Symbols/Lighting.slb")))
        if (line.rfind("F Spot Light", 0) == 0 || line.rfind("D Spot Light", 0) == 0 || line.rfind("D  ", 0) == 0)
            spot += line + "\n";
    EXPECT_EQ(lights, spot);
    // Seven files more: the pictures p103, p3002 and p3003, the render images h103 and h101, and
    // the libraries Pavers and Lighting.
    EXPECT_EQ(after.size(), filesBefore.size() + 7) << "and nothing else, no copy of an old library left behind";
    // The library the user lacked, of objects the user has, is the installed one.
    EXPECT_EQ(OleDump(Data() / "Symbols/Pavers.slb"), OleDump(fs::path(m_installed) / "Symbols/Pavers.slb"));

    // The library: the user's streams as they were, the new symbol's under a
    // name of its own, and one more entry in the directory.
    std::set<std::string> now;
    for (const std::string& line : Lines(OleDump(trees)))
        now.insert(line);
    // The Directory line is left out because that stream grew by one record, from 600 to 800
    // bytes.
    for (const std::string& line : Lines(treesBefore))
        if (line.rfind("F Directory ", 0) != 0) {
            EXPECT_TRUE(now.count(line)) << line;
        }
    for (const std::string& line : Lines(OleDump(fs::path(m_installed) / "Symbols/Tree - Deciduous.slb")))
        if (line.rfind("F Swamp Maple/", 0) == 0) {
            // The user's My Oak holds the storage "Swamp Maple", so the catalogue's symbol gets
            // "Swamp Maple0001". Its streams keep their content, and only the name at the start of
            // each line differs.
            std::string renamed = line;
            renamed.replace(0, std::strlen("F Swamp Maple"), "F Swamp Maple0001");
            EXPECT_TRUE(now.count(renamed)) << renamed;
        }
    // The four new lines are the storage, its Bitmaps storage and the streams Halvern2D and Small.
    // The changed Directory line replaces its old one and adds nothing.
    EXPECT_EQ(now.size(), Lines(treesBefore).size() + 4) << "a storage, its streams and its bitmaps' storage";
    PfCompoundFile library;
    ASSERT_EQ(library.Open(trees.string()), PfStorageStatus::Ok);
    PfStream stream;
    std::vector<uint8_t> directory;
    ASSERT_EQ(library.Root().OpenStream("Directory", stream), PfStorageStatus::Ok);
    ASSERT_EQ(stream.ReadAll(directory, 1 << 20), PfStorageStatus::Ok);
    // Four records of 200 bytes. The size has to be certain before the fourth record, which begins
    // at 600, is read.
    ASSERT_EQ(directory.size(), 4 * 200u);
    // Only the storage is renamed; the name in the record stays Swamp Maple, as the user sees it.
    std::vector<uint8_t> last = Entry({"Swamp Maple", 103, "Swamp Maple0001"});
    EXPECT_TRUE(std::equal(last.begin(), last.end(), directory.begin() + 600));
    EXPECT_EQ(Directory(Data() / "Symbols/Lighting.slb"), Entry({"Spot Light", 3003, "Spot Light"}));

    // The next start finds nothing new.
    const std::map<std::string, std::string> updated = Files(Data());
    // Path Light is still not in the user's catalogue, yet it does not count as new again: an
    // object that was passed over must not start another update each time.
    EXPECT_EQ(Install().outcome, eOutcome::None);
    EXPECT_EQ(Files(Data()), updated);
}

// A subcategory the user made took the key a later catalogue gives one of
// its own: the user's stays as it is, and no installed object goes into it.
TEST_F(StarterCatalogue, AUsersSubcategoryUnderAnInstalledKeyStaysTheUsers)
{
    WriteInstalled(m_installed, 1);
    ASSERT_EQ(Install().outcome, eOutcome::Installed);
    UserExec("insert into Subcategories (SubcategoryID, CategoryID, Subcategory, ImagePath, Updateable)"
             " values (4, 4, 'My Benches', '/mine/', 1)");
    const std::string user = UserObjects().string();
    const std::string mine = Sqlite3Query(user, "select * from Subcategories where SubcategoryID = 4");
    // Makes sure that the user's row is really there. Were the text empty, the comparison after
    // the update would prove nothing.
    ASSERT_NE(mine.find("|My Benches|"), std::string::npos) << mine;
    WriteInstalled(m_installed, 2);
    const HvStarterCatalogue::Result result = Install();
    ASSERT_EQ(result.outcome, eOutcome::Updated) << result.message;
    // Only 103 comes. Both lights belong to the installed subcategory 4, and that key now means
    // the user's benches.
    EXPECT_EQ(result.objectsAdded, 1);
    EXPECT_EQ(Sqlite3Query(user, "select * from Subcategories where SubcategoryID = 4"), mine);
    // The user has no objects of their own here, so any row in subcategory 4 or with a key above
    // 3001 would be one of the lights.
    EXPECT_EQ(Sqlite3Query(user, "select ObjectID from Objects where SubcategoryID = 4 or ObjectID > 3001 order by 1"), "");
    EXPECT_EQ(Sqlite3Query(user, "select count(*) from Lighting"), "0\n");
    EXPECT_EQ(Sqlite3Query(user, "select count(*) from Prices where ObjectID in (3002, 3003)"), "0\n");
    EXPECT_EQ(Sqlite3Query(user, "select CommonName from Objects where ObjectID = 103"), "Swamp Maple\n");
    // The library itself is still created, but without an entry.
    EXPECT_TRUE(Directory(Data() / "Symbols/Lighting.slb").empty()) << "no symbol of an object that did not come";
    std::string dump = OleDump(Data() / "Symbols/Lighting.slb");
    // Streams are listed with their storage in front, so "Light/" would betray one of either
    // light.
    EXPECT_EQ(dump.find("Light/"), std::string::npos) << dump;
}

// ---- Failures: one message, nothing of the user's changed ----------------------------

TEST_F(StarterCatalogue, AReadOnlyDataFolderGetsNothingAndOneMessage)
{
    WriteInstalled(m_installed, 1);
    const fs::path data = m_root.Path() / "data";
    // The folder can be read and entered but not written to. The catalogue is written before this
    // and lies outside the folder, so it stays readable.
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
    // Lives to the end of the test, so the installation runs under it.
    AsUser user;
    if (!user.Works())
        GTEST_SKIP() << "root's writes cannot be held to the permissions here";
    const HvStarterCatalogue::Result result = HvStarterCatalogue::InstallOnStart(m_root.String() + "/bin");
    EXPECT_EQ(result.outcome, eOutcome::Failed);
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    // The message names the first folder that could not be made and gives the system's own reason.
    EXPECT_NE(m_ui.boxes[0].text.find((data / "Halvern").string() + ": " + std::strerror(EACCES)), std::string::npos)
        << m_ui.boxes[0].text;
    EXPECT_NE(m_ui.boxes[0].text.find("The starter catalogue could not be copied"), std::string::npos);
    EXPECT_TRUE(PfTestFolderNames(data).empty());
}

TEST_F(StarterCatalogue, AFullDiskLeavesNoHalfCatalogue)
{
    WriteInstalled(m_installed, 1);
    // Declared outside the block so that the size limit is lifted again before the result is
    // checked.
    HvStarterCatalogue::Result result;
    {
        // The pictures fit, a database does not.
        PfTestFileSizeLimit full(4096);
        result = HvStarterCatalogue::InstallOnStart(m_root.String() + "/bin");
    }
    EXPECT_EQ(result.outcome, eOutcome::Failed);
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    // The failure is that of the first file too large for the limit, named with the system's text
    // for it.
    EXPECT_NE(m_ui.boxes[0].text.find("Verdigo-Greenhouse.mdb: " + std::string(std::strerror(EFBIG))), std::string::npos)
        << m_ui.boxes[0].text;
    // Files lists regular files only, so this speaks of files and not of folders.
    EXPECT_TRUE(Files(m_root.Path() / "data").empty()) << "the pictures copied before are gone again";
    // With room again, the next start installs it.
    EXPECT_EQ(Install().outcome, eOutcome::Installed);
}

TEST_F(StarterCatalogue, ADamagedDatabaseStaysAsItIs)
{
    WriteInstalled(m_installed, 1);
    fs::create_directories(Data() / "Database");
    // Bytes that are no SQLite header. A file at this place counts as the user's catalogue even if
    // it cannot be read, so it must not be taken for an empty home and replaced.
    const std::string damaged(8192, 'x');
    PfTestWriteFile(UserObjects(), damaged);
    const HvStarterCatalogue::Result result = HvStarterCatalogue::InstallOnStart(m_root.String() + "/bin");
    EXPECT_EQ(result.outcome, eOutcome::Failed);
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_NE(m_ui.boxes[0].text.find(UserObjects().string() + ": "), std::string::npos) << m_ui.boxes[0].text;
    // Part of SQLite's own text for a file without its header.
    EXPECT_NE(m_ui.boxes[0].text.find("not a database"), std::string::npos) << m_ui.boxes[0].text;
    // The whole data folder is compared, so the damaged file keeps its bytes and no picture or
    // library was put beside it.
    EXPECT_EQ(Files(m_root.Path() / "data"), (std::map<std::string, std::string>{
                                                  {"Halvern/Verdigo/Database/Verdigo-Object.mdb", damaged}}));
}

TEST_F(StarterCatalogue, AnUpdateThatCannotWriteTheDatabaseTakesBackTheLibraries)
{
    WriteInstalled(m_installed, 1);
    ASSERT_EQ(Install().outcome, eOutcome::Installed);
    const std::map<std::string, std::string> before = Files(Data());
    WriteInstalled(m_installed, 2);
    // Set only now, after the first installation had to write the database. The libraries and
    // folders stay writable, so the update gets some way before it fails.
    fs::permissions(UserObjects(), fs::perms::owner_read);
    HvStarterCatalogue::Result result;
    {
        // The inner block puts the capabilities back before the checks; result stands outside it
        // for that reason.
        AsUser user;
        if (!user.Works())
            GTEST_SKIP() << "root's writes cannot be held to the permissions here";
        result = HvStarterCatalogue::InstallOnStart(m_root.String() + "/bin");
    }
    EXPECT_EQ(result.outcome, eOutcome::Failed);
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    // Another text than for a first installation, so the user learns that the catalogue they have
    // is still there.
    EXPECT_NE(m_ui.boxes[0].text.find("The new objects of the starter catalogue could not be added"), std::string::npos);
    EXPECT_NE(m_ui.boxes[0].text.find(UserObjects().string() + ": "), std::string::npos) << m_ui.boxes[0].text;
    EXPECT_EQ(Files(Data()), before) << "the tree library had its new symbol already: it is back as it was";
    // The new picture p103.png is not left in the folder either.
    EXPECT_TRUE(PfTestFolderNames(Data() / "Database/Images/Trees") ==
                (std::vector<std::string>{"p101.png", "p102.png"}));
}

TEST_F(StarterCatalogue, OnlyTheEmbeddedDefaultFolderIsFilled)
{
    WriteInstalled(m_installed, 1);
    CRegistry reg;
    // With a server the database is not a file in the user's folder, so there is nothing to fill.
    reg.SetConnectionType(CSqlConnection::kServer);
    EXPECT_EQ(HvStarterCatalogue::InstallOnStart(m_root.String() + "/bin").outcome, eOutcome::None);
    // Back to files, so that in the next call the other folder alone is the reason for doing
    // nothing.
    reg.SetConnectionType(CSqlConnection::kFile);
    reg.SetDatabasePath(m_root.String() + "/elsewhere");
    EXPECT_EQ(HvStarterCatalogue::InstallOnStart(m_root.String() + "/bin").outcome, eOutcome::None);
    EXPECT_FALSE(fs::exists(Data()));
    EXPECT_FALSE(fs::exists(m_root.Path() / "elsewhere"));
    // A slash at the end does not make it another folder: the path still counts as the default,
    // and the installation runs.
    reg.SetDatabasePath(CRegistry::DefaultDatabasePath() + "/");
    EXPECT_EQ(HvStarterCatalogue::InstallOnStart(m_root.String() + "/bin").outcome, eOutcome::Installed);
    EXPECT_TRUE(m_ui.boxes.empty());
}

} // namespace
