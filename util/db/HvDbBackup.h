#pragma once
// The shared free functions of the catalogue programs: the database folder
// check, scheduled and immediate backups of the three databases, and three
// helpers over object names and labour rates.
#include <string>

// True when the database folder of the shared settings holds the three
// database files, possibly after the user chose another folder. In the
// default folder of the embedded databases, missing files are first made
// with the current schema, so a new installation works at once.
bool ValidateResetDatabasePath();

// Backs the three databases up when the backup interval has passed since the
// last backup. False when the folder check fails or a database error occurs.
bool BackupDatabasesIfNeeded();
// Backs them up now; quiet leaves out only the message of full success.
bool BackupDatabases(bool quiet);

// Copies one database file, consistently even while others have it open, into
// the backup folder of the shared settings; true on success.
bool BackupDatabase(const std::string& path);
// The same for a database of a server (connection kind 1), by the server's
// own dump program; name is the file name the copy is made under.
bool BackupServerDatabase(const std::string& connection, const std::string& name);

// The name with white space trimmed, or empty when it holds nothing but
// punctuation and blanks.
std::string NormalizeName(std::string name);
// The name of an object to show, by kind and the ShowSymbolAs setting.
std::string GetObjectName(int kind, const std::string& common, const std::string& botanical, const std::string& spanish);
// The labour type and hourly rate of an object, its own or else its
// subcategory's; false after a database error.
bool GetRateAndType(int objectID, int& laborType, double& rate);

// Backups kept of each database; older copies are removed after a new one is made.
constexpr int kBackupGenerations = 5;
