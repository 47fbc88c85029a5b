#pragma once
// The starter catalogue the build installs beside the programs
// (<program folder>/../share/verdigo/catalogue, laid out as a user's data
// folder: Database/ with the three databases, Images/ and Render/, and
// Symbols/ with the symbol libraries), put into a user's data folder on a
// program's start:
// - a data folder without an object database gets the whole of it;
// - a data folder whose catalogue came from an older starter catalogue gets
//   the rows whose keys it lacks (the objects with their prices, pictures,
//   symbols, render and lighting rows) and the files it lacks, its own rows
//   and files left as they are.
// Every file appears complete or not at all, and a run that fails takes back
// what it did: the user's folder is as it was before the start.
#include <string>
#include <vector>

namespace HvStarterCatalogue {

// Where the starter catalogue goes in the user's data folder.
struct Places {
    std::string installed; // the installed catalogue's folder
    std::string database;  // the database folder
    std::string images;    // the picture folder of the subcategories
    std::string user;      // the picture folder of the user's subcategories
    std::string render;    // the render image folder
    std::string symbols;   // the symbol library folder
};

enum class eOutcome {
    None,      // nothing installed, nothing new, or nothing to install from
    Installed, // the whole catalogue copied into a data folder without one
    Updated,   // new rows and files added to the user's catalogue
    Failed,    // nothing changed; message says what and why
};

struct Result {
    eOutcome outcome = eOutcome::None;
    std::string message; // for Failed: the file or folder and the reason
    int objectsAdded = 0;
};

// The InfoType and InfoName of the object database's row that names the
// starter catalogue its rows came from (its counts and highest keys).
constexpr int kInfoType = 90;
constexpr const char* kInfoName = "StarterCatalogue";

// The folder of subcategory pictures as the delivered catalogue writes it.
constexpr const char* kDeliveredImageFolder = "C:\\Verdigo Library\\Images";

// The installed catalogue of the programs in programFolder.
std::string InstalledFolder(const std::string& programFolder);
// The folder of the running program.
std::string ProgramFolder();
// The libraries' folder beside the default database folder.
std::string DefaultSymbolFolder();
// The places of the shared settings: their database, picture, user and
// render folders, and the libraries beside the default database folder.
Places UserPlaces(const std::string& installed);

// A delivered ImagePath ("C:\Verdigo Library\Images\Trees\", the prefix in
// any case) in the user's folders: the prefix becomes userPath when the
// path names a user folder ("user" in any case), else imagePath; the rest's
// backslashes become '/', and the result ends in '/'. Any other path is
// given back as it is.
std::string UserImageFolder(const std::string& path, const std::string& imagePath, const std::string& userPath);

// The installed catalogue's mark: its tables' row counts and highest keys;
// empty when it has no object database.
std::string Stamp(const std::string& installed);

// Installs into or brings up to date the catalogue at places. Shows nothing.
Result Install(const Places& places);

// A program's start: with the embedded databases in the default data
// folder, Install from the programs' installed catalogue; a failure is shown
// once. The start goes on whatever the result.
Result InstallOnStart(const std::string& programFolder = ProgramFolder());

} // namespace HvStarterCatalogue
