#pragma once
// Opening the object catalogue (or the greenhouse database beside it) to
// read it: the file given, or the server's database of that file when the
// shared settings connect to a server. Every program that only reads the
// catalogue opens it by this one rule.
#include <string>

class CSqlConnection;

// Throws CSqlException when it cannot be opened; a missing file is not
// made ("File not found: " and the path).
void OpenCatalogConnection(CSqlConnection& connection, const std::string& databaseFile);
