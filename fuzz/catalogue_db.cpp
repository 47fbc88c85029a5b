// A catalogue database opened from a damaged SQLite file: the bytes become
// the object database of a private catalogue folder beside sound quote and
// greenhouse databases, which are then opened and brought up to the current
// schema as at every start. Nothing may crash or hang; an upgrade that shows
// no error leaves every table and column of the current schema in place,
// and a second run over it shows nothing and changes nothing.
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/FuzzSeeds.h"
#include "fuzz/support/QuietUi.h"
#include "platform/PfSettings.h"
#include "platform/PfUi.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"
#include "util/db/CheckDatabaseFields.h"
#include "util/db/HvDb.h"
#include "util/db/HvDbSchema.h"

#include <strings.h>

#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <set>

namespace {

namespace fs = std::filesystem;
using HvDbSchema::eDatabase;

const fs::path& DatabaseFolder()
{
    static const fs::path folder = [] {
        FuzzInstallQuietUi();
        const fs::path f = FuzzFolder() / "db";
        fs::create_directories(f);
        static PfSettings settings((FuzzFolder() / "user").string(), (FuzzFolder() / "machine").string());
        CRegistry::UseStore(&settings);
        CRegistry reg;
        reg.SetDatabasePath(f.string());
        reg.SetConnectionType(CSqlConnection::kFile);
        return f;
    }();
    return folder;
}

fs::path File(eDatabase db)
{
    return DatabaseFolder() / HvDbSchema::FileName(db);
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void RemoveDatabase(eDatabase db)
{
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        fs::remove(File(db).string() + suffix, ec);
}

// A database of one kind as an older version left it (current false) or as
// this one makes it, as file bytes.
std::string MakeDatabase(eDatabase db, bool current)
{
    RemoveDatabase(db);
    {
        CSqlConnection c;
        c.SetDatabaseFile(File(db).string(), true);
        c.Open();
        if (current) {
            HvDbSchema::Create(c, db);
        } else {
            CSqlCommand cmd(c);
            for (const HvDbSchema::Table& t : HvDbSchema::Tables(db))
                if (!t.upgrade)
                    cmd.ExecuteNonQuery(HvDbSchema::CreateStatement(t, false));
        }
    }
    std::string bytes = ReadBytes(File(db));
    RemoveDatabase(db);
    return bytes;
}

// The quote and greenhouse databases every run starts from: made by an
// older version and brought up to the current schema once, beside a sound
// object database, as a program finds them at every start after its first.
// Holding no rows, their own upgrade reads nothing of the object database,
// so it is done once, not for every input.
const std::string& Sound(eDatabase db)
{
    static const std::pair<std::string, std::string> upgraded = [] {
        FuzzQuietUi& ui = FuzzInstallQuietUi();
        const std::string quote = MakeDatabase(eDatabase::Quote, false);
        const std::string greenhouse = MakeDatabase(eDatabase::Greenhouse, false);
        const std::string object = MakeDatabase(eDatabase::Object, true);
        FuzzWriteFile(File(eDatabase::Quote), quote);
        FuzzWriteFile(File(eDatabase::Greenhouse), greenhouse);
        FuzzWriteFile(File(eDatabase::Object), object);
        const int before = ui.boxes;
        CheckDatabaseFields();
        if (ui.boxes != before)
            std::abort(); // sound databases upgrade without a word
        std::pair<std::string, std::string> both(ReadBytes(File(eDatabase::Quote)), ReadBytes(File(eDatabase::Greenhouse)));
        for (eDatabase d : {eDatabase::Quote, eDatabase::Greenhouse, eDatabase::Object})
            RemoveDatabase(d);
        return both;
    }();
    return db == eDatabase::Quote ? upgraded.first : upgraded.second;
}

std::string Lower(std::string name)
{
    for (char& ch : name)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return name;
}

std::set<std::string> Columns(CSqlConnection& c, const std::string& table)
{
    std::set<std::string> out;
    CSqlDataReader k = CSqlCommand(c).QueryColumns(table);
    while (k.Read())
        out.insert(Lower(k.GetString(0)));
    return out;
}

// The tables a file holds before the upgrade, in lower case; none when its
// list cannot be read.
std::set<std::string> Tables(const fs::path& file)
{
    std::set<std::string> out;
    try {
        CSqlConnection c;
        c.SetDatabaseFile(file.string());
        c.Open();
        CSqlDataReader k = CSqlCommand(c).QueryTables();
        while (k.Read())
            out.insert(Lower(k.GetString(0)));
    } catch (const CSqlException&) {
    }
    return out;
}

// Everything the upgrade adds is in the object database: the tables it
// makes whole, and its columns of the tables it finds. The columns of a
// table the file already held are the file's; a damaged file may lack one
// (its reads then fail with the database's message), and the upgrade does
// not remake them.
bool Current(CSqlConnection& object, const std::set<std::string>& held)
{
    for (const HvDbSchema::Table& t : HvDbSchema::Tables(eDatabase::Object)) {
        const std::set<std::string> have = Columns(object, t.name);
        // A table the upgrade makes is made whole and never widened later.
        const bool made = t.upgrade && !held.count(Lower(t.name));
        for (const HvDbSchema::Column& col : t.columns) {
            if (t.upgrade ? !made : !col.upgrade)
                continue;
            std::string name = col.name; // "[Index]": a name the statements quote
            if (name.size() > 2 && name.front() == '[' && name.back() == ']')
                name = name.substr(1, name.size() - 2);
            if (!have.count(Lower(name)))
                return false;
        }
    }
    return true;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    DatabaseFolder();
    std::vector<std::string> seeds;
    const std::string old = MakeDatabase(eDatabase::Object, false);
    const std::string current = MakeDatabase(eDatabase::Object, true);
    seeds.push_back(old);
    seeds.push_back(current);
    seeds.push_back(old.substr(0, old.size() / 2)); // cut off mid-file
    std::string pageSize = old;
    if (pageSize.size() > 17)
        pageSize[16] = '\x03', pageSize[17] = '\x00'; // a page size of 768 bytes
    seeds.push_back(pageSize);
    std::string flipped = current;
    for (size_t i = 100; i < flipped.size(); i += 997)
        flipped[i] = static_cast<char>(~flipped[i]);
    seeds.push_back(flipped);
    std::string newerWriter = old; // an upgrade to do, on a file it cannot write
    if (newerWriter.size() > 18)
        newerWriter[18] = '\x05'; // a write version the engine only reads
    seeds.push_back(newerWriter);
    seeds.push_back(std::string("SQLite format 3\0", 16) + std::string(84, '\xff'));
    seeds.push_back("");
    seeds.push_back("not a database at all");
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzQuietUi& ui = FuzzInstallQuietUi();
    DatabaseFolder();
    // Every input is a start of its own. A read-only or locked file is told
    // once per user action, and a run of the fuzzer is one action: without
    // this, an input after another whose catalogue could not be written
    // would fail as quietly as the later steps of that one action do.
    PfEndUserAction();
    for (eDatabase db : {eDatabase::Quote, eDatabase::Greenhouse}) {
        RemoveDatabase(db);
        FuzzWriteFile(File(db), Sound(db));
    }
    RemoveDatabase(eDatabase::Object);
    FuzzWriteFile(File(eDatabase::Object), std::string_view(reinterpret_cast<const char*>(data), size));

    const std::set<std::string> held = Tables(File(eDatabase::Object));
    const int before = ui.boxes;
    bool finished = false;
    try {
        HvDb db(File(eDatabase::Object).string());
        CheckDatabaseFields();
        finished = true;
    } catch (const CSqlException&) {
        // A file that cannot be opened at all is reported by the caller.
    } catch (const std::bad_alloc&) {
        std::abort(); // a small file must not ask for gigabytes
    }
    if (!finished || ui.boxes != before)
        return 0;

    // Nothing was shown: the upgrade went through.
    try {
        CSqlConnection object;
        object.SetDatabaseFile(File(eDatabase::Object).string());
        object.Open();
        if (!Current(object, held))
            std::abort();
    } catch (const CSqlException&) {
        std::abort(); // it opened for the upgrade, so it opens now
    }
    CheckDatabaseFields();
    if (ui.boxes != before)
        std::abort(); // a second run has nothing to say
    return 0;
}
