/*
 * Chooses by the shared settings between the database file itself and a server, points the
 * connection at that choice and opens it. A missing file throws before the connection is touched.
 */
#include "util/sql/CatalogConnection.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"

void OpenCatalogConnection(CSqlConnection& connection, const std::string& databaseFile)
{
    const CRegistry settings;
    if (settings.GetConnectionType() == CSqlConnection::kServer) {
        // Only the file name counts, in lower case: data/Verdigo-Greenhouse.MDB gives the
        // greenhouse server, any other name the object server. The file itself need not exist
        // here.
        std::string name = std::filesystem::path(databaseFile).filename().string();
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        connection.SetDatabaseConnection(name == "verdigo-greenhouse.mdb" ? settings.GetGreenhouseServer()
                                                                          : settings.GetObjectServer(),
                                         CSqlConnection::kServer);
    } else if (std::error_code ec; std::filesystem::is_regular_file(databaseFile, ec)) {
        // A missing file is not created: the catalogue is only read.
        connection.SetDatabaseFile(databaseFile, false);
    } else {
        throw CSqlException("File not found: " + databaseFile, CSqlException::kLayerError, {}, databaseFile);
    }
    connection.Open();
}
