#include "viewer3d/projectfile/CDbLandscape_ex.h"

#include "util/sql/CatalogConnection.h"
#include "util/sql/CSql.h"
#include "util/sql/CatalogPicture.h"

#include <algorithm>
#include <exception>
#include <memory>

namespace {

// The few catalogue reads of the 3D project reader, straight on the
// connection classes with bound parameters. Picture names resolve by the
// catalogue's one rule, so the 3D editor finds the files the planner does.
class LandscapeCatalogue final : public CDbLandscape_ex {
public:
    explicit LandscapeCatalogue(const std::string& databaseFile)
    {
        try {
            OpenCatalogConnection(m_db, databaseFile);
        } catch (const std::exception& e) {
            m_error = e.what();
            m_db.Close();
        }
    }

    bool IsOpen() const override { return m_db.IsOpen(); }
    std::string GetError() const override { return m_error; }
    void Close() override { m_db.Close(); }

    int SubCategoryData(int objectId) override
    {
        return Guard(0, [&] {
            int category = 0;
            Subcategory(objectId, &category, nullptr);
            return std::max(0, category);
        });
    }
    std::string ImageFilenameByIndex(int objectId, int pictureIndex) override
    {
        return Guard(std::string(), [&] { return Picture(objectId, pictureIndex); });
    }
    std::string ImageFilenameByIndex(const std::string& objectName, int pictureIndex) override
    {
        return Guard(std::string(), [&] {
            const int id = ObjectID(objectName);
            return id > 0 ? Picture(id, pictureIndex) : std::string();
        });
    }
    std::string ObjectName(int objectId) override
    {
        return Guard(std::string(), [&] {
            CSqlCommand cmd("Select CommonName from Objects where ObjectID = @ObjectID", m_db);
            cmd.AddParameter("@ObjectID", objectId);
            CSqlDataReader r = cmd.ExecuteQuery();
            return r.Read() ? r.GetString(0) : std::string();
        });
    }

private:
    // The category and image folder of the object's subcategory; false when
    // the object or its subcategory is not there.
    bool Subcategory(int objectId, int* category, std::string* imageFolder)
    {
        if (objectId == -1)
            return false;
        CSqlReadTransaction read(m_db);
        int sub = -1;
        {
            CSqlCommand cmd("Select SubcategoryID from Objects where ObjectID = @ObjectID", m_db);
            cmd.AddParameter("@ObjectID", objectId);
            CSqlDataReader r = cmd.ExecuteQuery();
            if (!r.Read() || r.IsDBNull(0))
                return false;
            sub = r.GetInt32(0);
        }
        if (sub == -1)
            return false;
        CSqlCommand cmd("Select CategoryID, ImagePath from Subcategories where SubcategoryID = @SubcategoryID", m_db);
        cmd.AddParameter("@SubcategoryID", sub);
        CSqlDataReader r = cmd.ExecuteQuery();
        if (!r.Read())
            return false;
        if (category)
            *category = r.IsDBNull(0) ? -1 : r.GetInt32(0);
        if (imageFolder)
            *imageFolder = r.GetString(1);
        return true;
    }

    std::string Picture(int objectId, int pictureIndex)
    {
        std::string name;
        {
            CSqlCommand cmd("Select PictureFileName from Pictures where ObjectID = @ObjectID and PictureIndex = @PictureIndex", m_db);
            cmd.AddParameter("@ObjectID", objectId);
            cmd.AddParameter("@PictureIndex", pictureIndex);
            CSqlDataReader r = cmd.ExecuteQuery();
            if (!r.Read())
                return {};
            name = r.GetString(0);
        }
        if (!CatalogPictureNeedsFolder(name))
            return name;
        std::string folder;
        return Subcategory(objectId, nullptr, &folder) ? CatalogPicturePath(folder, name) : std::string();
    }

    // The one object of that common name; -1 for none or several.
    int ObjectID(const std::string& name)
    {
        CSqlCommand cmd("Select ObjectID from Objects where CommonName = @Name", m_db);
        cmd.AddParameter("@Name", name);
        CSqlDataReader r = cmd.ExecuteQuery();
        if (!r.Read())
            return -1;
        const int id = r.IsDBNull(0) ? -1 : r.GetInt32(0);
        return r.Read() ? -1 : id;
    }

    // A failed lookup answers nothing and keeps its words; the reader goes on
    // with the values the file holds.
    template <typename T, typename Body>
    T Guard(T fallback, Body&& body)
    {
        if (!m_db.IsOpen())
            return fallback;
        try {
            return body();
        } catch (const std::exception& e) {
            m_error = e.what();
            return fallback;
        }
    }

    CSqlConnection m_db;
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
