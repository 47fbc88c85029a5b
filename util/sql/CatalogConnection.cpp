#include "util/sql/CatalogConnection.h"

#include <filesystem>
#include <system_error>

#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"

void OpenCatalogConnection(CSqlConnection& connection, const std::string& databaseFile)
{
    const CRegistry settings;
    if (settings.GetConnectionType() == CSqlConnection::kServer) {
        connection.SetDatabaseConnection(settings.GetObjectServer(), CSqlConnection::kServer);
    } else if (std::error_code ec; std::filesystem::is_regular_file(databaseFile, ec)) {
        // A missing file is not created: the catalogue is only read.
        connection.SetDatabaseFile(databaseFile, false);
    } else {
        throw CSqlException("File not found: " + databaseFile, CSqlException::kLayerError, {}, databaseFile);
    }
    connection.Open();
}
