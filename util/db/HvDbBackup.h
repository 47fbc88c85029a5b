#pragma once
// The database folder check and the scheduled and immediate backups of the
// three databases.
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

// Generations of backups kept: a run copies the three databases into one
// generation, complete when every copy succeeded. After a run the newest this
// many complete generations stay, and at most this many incomplete ones made
// since the last complete one; older generations are removed.
constexpr int kBackupGenerations = 5;
