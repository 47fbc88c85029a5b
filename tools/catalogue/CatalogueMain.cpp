// verdigo-catalogue: makes the starter catalogue from its tables.
//
//   verdigo-catalogue <tables folder> <output folder>
//       reads the tables and writes <out>/Database/ (the three databases,
//       Images/<folder>/ the pictures, Render/ the render images) and
//       <out>/Symbols/ (the symbol libraries), the layout of a user's data
//       folder. Everything is made in a folder beside <out> and put in place
//       when complete; on a fault <out> stays as it was.
//   verdigo-catalogue --server <catalogue folder>
//       fills the PostgreSQL databases the shared settings connect to from
//       the object database of a catalogue made as above.
//
// Exits 0 on success; 1 with the fault (file, line and column for a fault of
// a table) on the error output.
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tools/catalogue/StarterDatabase.h"
#include "tools/catalogue/StarterTables.h"
#include "util/db/HvDbSchema.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"
#ifdef VERDIGO_STARTER_SYMBOLS
#include "tools/catalogue/StarterSymbols.h"
#endif
#ifdef VERDIGO_STARTER_PICTURES
#include "tools/catalogue/StarterPictures.h"
#endif

namespace fs = std::filesystem;
using namespace StarterCatalogue;

// Fontconfig and FreeType keep their caches until the process ends; the
// symbol and picture drawing that look fonts up leave them so.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libfreetype\n";
}

// Whose output the build shows: quiet when nothing is wrong.
extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}

namespace {

int fail(const std::string& message)
{
    std::fprintf(stderr, "verdigo-catalogue: %s\n", message.c_str());
    return 1;
}

// A new private folder beside target, named after it.
bool makeTemporaryFolder(const fs::path& target, fs::path& out, std::string& error)
{
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".new-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
        error = "Cannot create a folder beside " + target.string() + ": " + std::strerror(errno);
        return false;
    }
    out = pattern;
    // The made catalogue is read by every user of the machine.
    chmod(out.c_str(), 0755);
    return true;
}

bool makeCatalogue(const std::string& tablesFolder, const fs::path& work, std::string& error)
{
    Tables tables;
    if (!ReadTables(tablesFolder, tables, error))
        return false;
#ifdef VERDIGO_STARTER_PICTURES
    if (!CheckPictureSizes(tables, error))
        return false;
#endif
    const fs::path database = work / "Database";
    const fs::path images = database / "Images";
    const fs::path render = database / "Render";
    const fs::path symbols = work / "Symbols";
    std::error_code ec;
    for (const fs::path& folder : {database, images, render, symbols}) {
        if (!fs::create_directories(folder, ec) && ec) {
            error = "Cannot create the folder " + folder.string() + ": " + ec.message();
            return false;
        }
    }
    std::vector<SymbolPlace> places;
    std::vector<Picture> pictures;
    std::vector<Render> renders;
#ifdef VERDIGO_STARTER_SYMBOLS
    if (!WriteLibraries(tables, symbols.string(), places, error))
        return false;
#endif
#ifdef VERDIGO_STARTER_PICTURES
    if (!WritePictures(tables, images.string(), render.string(), pictures, renders, error))
        return false;
#endif
    return WriteDatabases(tables, places, pictures, renders, database.string(), error);
}

// The folders an interrupted run left beside target (a build stopped with
// Ctrl+C ends the generator where it stands): each holds a whole catalogue's
// worth of pictures.
void removeLeftovers(const fs::path& target)
{
    const std::string name = target.filename().string();
    const std::string made = "." + name + ".new-";
    const std::string aside = "." + name + ".old-";
    std::error_code ec;
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry.size() == made.size() + 6 && (entry.rfind(made, 0) == 0 || entry.rfind(aside, 0) == 0)) {
            std::error_code gone;
            fs::remove_all(it->path(), gone);
        }
    }
}

// Puts the complete folder work in the place of target: an older target is
// moved aside first and removed once work is in its place.
bool putInPlace(const fs::path& work, const fs::path& target, std::string& error)
{
    std::error_code ec;
    fs::path old;
    if (fs::exists(fs::symlink_status(target, ec))) {
        std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".old-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) {
            error = "Cannot create a folder beside " + target.string() + ": " + std::strerror(errno);
            return false;
        }
        old = pattern;
        fs::rename(target, old / "catalogue", ec);
        if (ec) {
            fs::remove(old);
            error = "Cannot move " + target.string() + " aside: " + ec.message();
            return false;
        }
    }
    fs::rename(work, target, ec);
    if (ec) {
        error = "Cannot put the catalogue in " + target.string() + ": " + ec.message();
        if (!old.empty()) {
            std::error_code back;
            fs::rename(old / "catalogue", target, back);
            fs::remove(old, back);
        }
        return false;
    }
    if (!old.empty())
        fs::remove_all(old, ec);
    return true;
}

int generate(const std::string& tablesFolder, const std::string& output)
{
    const fs::path target = fs::absolute(fs::path(output)).lexically_normal();
    const fs::path parent = target.parent_path();
    std::error_code ec;
    if (!fs::create_directories(parent, ec) && ec)
        return fail("Cannot create the folder " + parent.string() + ": " + ec.message());
    removeLeftovers(target);
    fs::path work;
    std::string error;
    if (!makeTemporaryFolder(target, work, error))
        return fail(error);
    if (!makeCatalogue(tablesFolder, work, error) || !putInPlace(work, target, error)) {
        fs::remove_all(work, ec);
        return fail(error);
    }
    return 0;
}

int fillServer(const std::string& catalogueFolder)
{
    using HvDbSchema::eDatabase;
    const CRegistry settings;
    if (settings.GetConnectionType() != CSqlConnection::kServer)
        return fail("The settings connect the programs to database files, not to a server: set ConnectionType to 1"
                    " and ObjectServer, QuoteServer and GreenhouseServer first.");
    const std::string objectFile =
        (fs::path(catalogueFolder) / "Database" / HvDbSchema::FileName(eDatabase::Object)).string();
    std::string error;
    try {
        CSqlConnection object;
        CSqlConnection quote;
        CSqlConnection greenhouse;
        object.SetDatabaseConnection(settings.GetObjectServer(), CSqlConnection::kServer);
        quote.SetDatabaseConnection(settings.GetQuoteServer(), CSqlConnection::kServer);
        greenhouse.SetDatabaseConnection(settings.GetGreenhouseServer(), CSqlConnection::kServer);
        object.Open();
        quote.Open();
        greenhouse.Open();
        if (!FillServer(objectFile, object, quote, greenhouse, error))
            return fail(error);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--server")
        return fillServer(args[1]);
    if (args.size() == 2 && args[0].rfind("--", 0) != 0)
        return generate(args[0], args[1]);
    std::fprintf(stderr, "usage: verdigo-catalogue <tables folder> <output folder>\n"
                         "       verdigo-catalogue --server <catalogue folder>\n");
    return 1;
}
