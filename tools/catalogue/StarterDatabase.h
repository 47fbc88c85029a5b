#pragma once
// The starter catalogue's rows in the three databases: made as new SQLite
// files by the schema code, and copied from those files into a PostgreSQL
// server's databases for an office that shares one catalogue.
#include <string>
#include <vector>

#include "tools/catalogue/StarterTables.h"

class CSqlConnection;

namespace StarterCatalogue {

// Where the delivered subcategories keep their pictures; the programs' first
// start puts the user's image folder in place of this head.
inline constexpr const char* kDeliveredImagePath = "C:\\Verdigo Library\\Images\\";
// The ImageContributor of every starter object.
inline constexpr const char* kImageContributor = "Verdigo starter catalogue";

// Makes the three database files in databaseFolder (made when missing; the
// files must not exist yet) with the schema's tables and lookup lists, the
// tables' catalogue tree in place of the schema's small one, and a row for
// every object, price, picture, symbol, render image and light. The same
// input gives the same bytes. False, with the reason in error, when a file
// could not be made or an input row names an object the tables lack.
bool WriteDatabases(const Tables& tables, const std::vector<SymbolPlace>& symbols,
                    const std::vector<Picture>& pictures, const std::vector<Render>& renders,
                    const std::string& databaseFolder, std::string& error);

// Fills the databases of a server from the object database file that
// WriteDatabases made: makes the tables of each server database that has
// none, then copies the catalogue's rows (categories, subcategories, objects,
// prices, pictures, symbols, render images, lights, poly types, labour rates)
// into the object database. Refuses an object database that holds objects
// already, changing nothing. The copy is one transaction: all or nothing.
bool FillServer(const std::string& objectFile, CSqlConnection& object, CSqlConnection& quote,
                CSqlConnection& greenhouse, std::string& error);

} // namespace StarterCatalogue
