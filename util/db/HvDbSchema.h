#pragma once
// The schema of the three databases: every table with its columns, which of
// them the schema upgrade adds to older databases, the seed rows, and the
// making of a new database with the current schema.
#include <string>
#include <vector>

class CSqlConnection;

namespace HvDbSchema {

enum class eDatabase { Object, Quote, Greenhouse };

struct Column {
    const char* name;
    const char* type;  // as the statements write it ("COUNTER NOT NULL PRIMARY KEY", "varchar(50)", ...)
    bool upgrade;      // added to older databases by CheckDatabaseFields
};

struct Table {
    const char* name;
    bool upgrade;      // the whole table is made by CheckDatabaseFields
    std::vector<Column> columns;
};

// The tables of one database, in the order they are made.
const std::vector<Table>& Tables(eDatabase db);

// An index of one column, for the searches the programs run on every
// keystroke and the reads of an object's rows by its id.
struct Index {
    const char* name;
    const char* table;
    const char* column;
};

// The indexes of one database.
const std::vector<Index>& Indexes(eDatabase db);

// Makes the indexes of db that are missing, on the tables of db that exist
// (the schema upgrade adds some tables later). Changes nothing when all are
// there; the caller gives the transaction.
void CreateIndexes(CSqlConnection& connection, eDatabase db);

// "create table" of a table; with current false, without the columns the
// upgrade adds (the shape of a database older than the upgrade).
std::string CreateStatement(const Table& table, bool current = true);

// Makes every table of db with the current schema on an open, empty
// connection and writes the seed rows, in one transaction.
void Create(CSqlConnection& connection, eDatabase db);

// On an open connection of a server: makes the tables and seed rows when the
// database (or schema) has no tables yet. True when it made them.
bool CreateIfEmpty(CSqlConnection& connection, eDatabase db);

// Makes the missing database files of folder (which is created when missing)
// with the current schema and seed rows; each file appears complete or not at
// all. Returns false, with the reason in error, when one could not be made.
bool CreateMissingFiles(const std::string& folder, std::string* error = nullptr);

// Makes folder and the folders above it that are missing, readable by the
// user only (databases and their backups are private). False, with the
// reason in error, when one cannot be made.
bool MakeFolders(const std::string& folder, std::string* error = nullptr);

// The lookup lists of heights (InfoType 10) and growth speeds (InfoType 11)
// with their English texts, and the English texts of the delivered lookup
// values: replaces whatever Translation and the two lists held.
void SeedLookupLists(CSqlConnection& object);

// After rows were inserted with explicit counter values: makes the server's
// counters hand out numbers above them (SQLite's do so by themselves).
void SyncCounters(CSqlConnection& connection, eDatabase db);

// Gives the Info rows of the newer lookup lists (InfoType above 9) their
// English texts from Translation; rows without one keep theirs.
void CopyEnglishDisplayNames(CSqlConnection& object);

// The file name of db in the database folder.
const char* FileName(eDatabase db);

} // namespace HvDbSchema
