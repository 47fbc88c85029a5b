// A user's symbol library, as any bytes, brought up to date from a newer
// starter catalogue whose new object has its symbol in that library. Nothing
// may crash or hang; a run that fails leaves the user's library and database
// byte for byte as they were and no second copy of the library behind; a run
// that succeeds leaves a library whose directory holds whole entries and a
// database that holds the new object.
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/FuzzSeeds.h"
#include "fuzz/support/FuzzSymbolLibrary.h"
#include "fuzz/support/QuietUi.h"
#include "platform/PfCompoundFile.h"
#include "util/db/HvDbSchema.h"
#include "util/db/HvStarterCatalogue.h"
#include "util/sql/CSql.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using HvDbSchema::eDatabase;

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

void Catalogue(const fs::path& file, bool newer)
{
    CSqlConnection c;
    c.SetDatabaseFile(file.string(), true);
    c.Open();
    HvDbSchema::Create(c, eDatabase::Object);
    CSqlCommand cmd(c);
    cmd.ExecuteNonQuery("insert into Objects (ObjectID, SubcategoryID, CommonName) values (101, 1, 'Red Maple')");
    cmd.ExecuteNonQuery("insert into Symbols (ObjectID, SymbolImageIndex) values (101, 0)");
    if (newer) {
        cmd.ExecuteNonQuery("insert into Objects (ObjectID, SubcategoryID, CommonName) values (103, 1, 'Swamp Maple')");
        cmd.ExecuteNonQuery("insert into Symbols (ObjectID, SymbolImageIndex) values (103, 1)");
    }
}

fuzz_slb::Symbol Tree(const char* name, int32_t id)
{
    return {name, name, id, fuzz_slb::Preview(23, 1), std::nullopt};
}

struct Fixture {
    HvStarterCatalogue::Places places;
    fs::path library;
    fs::path objects;
    std::string userObjects;
};

const Fixture& Setup()
{
    static const Fixture fixture = [] {
        FuzzInstallQuietUi();
        Fixture f;
        const fs::path root = FuzzFolder() / "starter";
        const fs::path installed = root / "share/verdigo/catalogue";
        const fs::path data = root / "data";
        fs::create_directories(installed / "Database");
        fs::create_directories(installed / "Symbols");
        fs::create_directories(data / "Database");
        fs::create_directories(data / "Symbols");
        Catalogue(installed / "Database" / HvDbSchema::FileName(eDatabase::Object), true);
        WriteBytes(installed / "Symbols/Tree - Deciduous.slb",
                   fuzz_slb::Library({Tree("Red Maple", 101), Tree("Swamp Maple", 103)}, fuzz_slb::CurrentVersion()));
        f.objects = data / "Database" / HvDbSchema::FileName(eDatabase::Object);
        Catalogue(f.objects, false);
        f.userObjects = ReadBytes(f.objects);
        f.library = data / "Symbols/Tree - Deciduous.slb";
        f.places = {installed.string(), (data / "Database").string(), (data / "Database/Images").string(),
                    (data / "Database/User").string(), (data / "Database/Render").string(), (data / "Symbols").string()};
        return f;
    }();
    return fixture;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    Setup();
    using fuzz_slb::Library;
    const std::string current = fuzz_slb::CurrentVersion();
    std::vector<std::string> seeds;
    const std::string mine = Library({Tree("Red Maple", 101)}, current);
    seeds.push_back(mine);
    seeds.push_back(Library({}, current));
    // The new symbol's name and storage taken by a symbol of the user's own.
    seeds.push_back(Library({Tree("Red Maple", 101), Tree("Swamp Maple", -1)}, current));
    // The new object's symbol there already, under another name.
    seeds.push_back(Library({Tree("Red Maple", 101), Tree("My Maple", 103)}, current));
    // An older layout, a directory of a broken entry, a directory naming a
    // storage that is missing, half a file, no compound file at all.
    seeds.push_back(Library({Tree("Red Maple", 101)}, std::string("\x00\x02", 2) + std::string(60, '\0')));
    std::vector<fuzz_slb::Symbol> ghost = {Tree("Red Maple", 101), Tree("Ghost", 7)};
    seeds.push_back(Library({Tree("Red Maple", 101)}, current, &ghost));
    std::string broken = mine;
    seeds.push_back(broken.substr(0, broken.size() / 2));
    seeds.push_back(std::string(4096, 'x'));
    seeds.push_back({});
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Fixture& f = Setup();
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::error_code error;
    fs::remove(f.objects.string() + "-journal", error);
    WriteBytes(f.objects, f.userObjects);
    WriteBytes(f.library, input);
    const HvStarterCatalogue::Result result = HvStarterCatalogue::Install(f.places);
    const fs::path kept = f.library.parent_path() / ("." + f.library.filename().string() + ".starter-old");
    if (fs::exists(kept, error))
        std::abort(); // the old library's second name outlived the run
    switch (result.outcome) {
    case HvStarterCatalogue::eOutcome::Failed:
        if (ReadBytes(f.library) != input || ReadBytes(f.objects) != f.userObjects)
            std::abort(); // a failed run changed the user's files
        break;
    case HvStarterCatalogue::eOutcome::Updated: {
        PfCompoundFile library;
        PfStream stream;
        std::vector<uint8_t> directory;
        if (library.Open(f.library.string()) != PfStorageStatus::Ok ||
            library.Root().OpenStream("Directory", stream) != PfStorageStatus::Ok ||
            stream.ReadAll(directory, 1 << 24) != PfStorageStatus::Ok || directory.size() % 200 != 0)
            std::abort(); // the library written is no library
        CSqlConnection c;
        c.SetDatabaseFile(f.objects.string());
        c.Open();
        CSqlDataReader r = CSqlCommand("select count(*) from Objects where ObjectID = 103", c).ExecuteQuery();
        if (!r.Read() || r.GetInt32(0) != 1)
            std::abort(); // the new object did not come
        break;
    }
    default:
        std::abort(); // the user's catalogue is older than the installed one
    }
    return 0;
}
