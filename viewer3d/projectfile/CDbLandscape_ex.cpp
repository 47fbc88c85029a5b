#include "viewer3d/projectfile/CDbLandscape_ex.h"

#include "util/db/CRegistry.h"
#include "util/db/CSql.h"
#include "util/db/HvDbObject.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>

namespace {

// The catalogue facade of the data layer, which holds the picture rule every
// program shares; the 3D editor only reads through it.
class SolidorCatalogue final : public HvDbObject {
public:
    using HvDbObject::HvDbObject;
    std::string CommonName(int objectId) override { return Name(objectId, Hv::eDbName::kCommonName); }
    PfWindow* GetFrame() override { return nullptr; }
};

class LandscapeCatalogue final : public CDbLandscape_ex {
public:
    explicit LandscapeCatalogue(const std::string& databaseFile)
    {
        try {
            const CRegistry settings;
            if (settings.GetConnectionType() == CSqlConnection::kServer) {
                m_db = std::make_unique<SolidorCatalogue>(settings.GetObjectServer(), CSqlConnection::kServer);
            } else if (std::error_code ec; std::filesystem::is_regular_file(databaseFile, ec)) {
                // A missing file is not created: the catalogue is only read.
                m_db = std::make_unique<SolidorCatalogue>(databaseFile);
            } else {
                m_error = "File not found: " + databaseFile;
            }
        } catch (const std::exception& e) {
            m_error = e.what();
            m_db.reset();
        }
    }

    bool IsOpen() const override { return m_db != nullptr; }
    std::string GetError() const override { return m_error; }
    void Close() override { m_db.reset(); }

    int SubCategoryData(int objectId) override
    {
        return Guard(0, [&] {
            CSubCategoryData data;
            return m_db->SubCategoryData(objectId, &data) ? std::max(0, data.m_categoryID) : 0;
        });
    }
    std::string ImageFilenameByIndex(int objectId, int pictureIndex) override
    {
        return Guard(std::string(), [&] { return m_db->ImageFilenameByIndex(objectId, pictureIndex, true, false, nullptr, 75, 75); });
    }
    std::string ImageFilenameByIndex(const std::string& objectName, int pictureIndex) override
    {
        return Guard(std::string(), [&] {
            const int id = m_db->ObjectID(objectName, Hv::eDbName::kCommonName);
            return id > 0 ? m_db->ImageFilenameByIndex(id, pictureIndex, true, false, nullptr, 75, 75) : std::string();
        });
    }
    std::string ObjectName(int objectId) override
    {
        return Guard(std::string(), [&] {
            std::string common;
            return m_db->ObjectName(objectId, &common, nullptr, nullptr) ? common : std::string();
        });
    }

private:
    // A failed lookup answers nothing and keeps its words; the reader goes on
    // with the values the file holds.
    template <typename T, typename Body>
    T Guard(T fallback, Body&& body)
    {
        if (!m_db)
            return fallback;
        try {
            return body();
        } catch (const std::exception& e) {
            m_error = e.what();
            return fallback;
        }
    }

    std::unique_ptr<SolidorCatalogue> m_db;
    std::string m_error;
};

std::unique_ptr<CDbLandscape_ex> OpenLandscapeCatalogue(const std::string& databaseFile)
{
    return std::make_unique<LandscapeCatalogue>(databaseFile);
}

C3DCatalogueOpener& CatalogueOpener()
{
    static C3DCatalogueOpener opener = &OpenLandscapeCatalogue;
    return opener;
}

} // namespace

C3DCatalogueOpener C3DDefaultCatalogueOpener()
{
    return &OpenLandscapeCatalogue;
}

void C3DSetCatalogueOpener(C3DCatalogueOpener opener)
{
    CatalogueOpener() = opener;
}

std::unique_ptr<CDbLandscape_ex> C3DOpenCatalogue(const std::string& databaseFile)
{
    const C3DCatalogueOpener opener = CatalogueOpener();
    return opener ? opener(databaseFile) : nullptr;
}
