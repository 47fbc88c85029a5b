/*
 * Joins folder and name by plain concatenation, so a folder without its closing separator would
 * run into the name.
 */
#include "util/sql/CatalogPicture.h"

bool CatalogPictureNeedsFolder(const std::string& fileName)
{
    return !fileName.empty() && fileName.find('\\') == std::string::npos && fileName[0] != '/';
}

std::string CatalogPicturePath(const std::string& imageFolder, const std::string& fileName)
{
    if (fileName.empty())
        return {};
    return CatalogPictureNeedsFolder(fileName) ? imageFolder + fileName : fileName;
}
