/*
 * Answers catalogue lookups with parameterised selects on one connection that is opened at
 * construction. The public lookups run their queries inside Guard, directly or through another
 * lookup, which turns a closed connection or a thrown std::exception into a fallback value and
 * keeps the message for GetError. The private helpers Subcategory, Picture and ObjectID let
 * exceptions through, so they have to be called from within a Guard body. Callers get an instance
 * from C3DOpenCatalogue, which goes through a replaceable function pointer.
 */
#include "viewer3d/projectfile/CDbLandscape_ex.h"

#include "util/sql/CatalogConnection.h"
#include "util/sql/CSql.h"
#include "util/sql/CatalogPicture.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <set>

namespace {

// The few catalogue reads of the 3D project reader, straight on the
// connection classes with bound parameters. Picture names resolve by the
// catalogue's one rule, so the 3D editor finds the files the planner does.
class LandscapeCatalogue final : public CDbLandscape_ex {
public:
    // A failed open does not throw: the object exists with its connection closed and the reason in
    // m_error, so callers test IsOpen after creating one.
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

    // Gives the category id, not the subcategory. A missing object leaves category at 0, and the
    // -1 that Subcategory sets for a null CategoryID is raised to 0.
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
        // The name is first resolved to an id. A name shared by several objects gives -1 and so an
        // empty path, not the picture of one of them.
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

    // Counts the rows Subcategories delivers, so a row without an id is left out of both and the
    // two agree.
    int SubcategoryCount(int categoryId) override
    {
        std::vector<C3DSubcategoryRow> rows;
        return Subcategories(categoryId, rows) ? static_cast<int>(rows.size()) : 0;
    }
    bool Subcategories(int categoryId, std::vector<C3DSubcategoryRow>& rows) override
    {
        rows.clear();
        // A category without subcategories answers true with no rows; false stands for a closed
        // catalogue or a failed read.
        return Guard(false, [&] {
            CSqlCommand cmd("Select SubcategoryID, Subcategory, SubcategoryPathName from Subcategories"
                            " where CategoryID = @CategoryID order by SubcategoryID",
                            m_db);
            cmd.AddParameter("@CategoryID", categoryId);
            CSqlDataReader r = cmd.ExecuteQuery();
            while (r.Read()) {
                if (r.IsDBNull("SubcategoryID"))
                    continue;
                rows.push_back({r.GetInt32("SubcategoryID"), r.GetString("Subcategory"), r.GetString("SubcategoryPathName")});
            }
            return true;
        });
    }
    std::string CategoryName(int categoryId) override
    {
        return Guard(std::string(), [&] {
            CSqlCommand cmd("Select Category from Categories where CategoryID = @CategoryID", m_db);
            cmd.AddParameter("@CategoryID", categoryId);
            CSqlDataReader r = cmd.ExecuteQuery();
            return r.Read() ? r.GetString("Category") : std::string();
        });
    }
    int CategoryOfSubcategory(int subcategoryId) override
    {
        return Guard(0, [&] {
            CSqlCommand cmd("Select CategoryID from Subcategories where SubcategoryID = @SubcategoryID", m_db);
            cmd.AddParameter("@SubcategoryID", subcategoryId);
            CSqlDataReader r = cmd.ExecuteQuery();
            // A missing subcategory and one with a null category both give 0.
            return r.Read() && !r.IsDBNull("CategoryID") ? r.GetInt32("CategoryID") : 0;
        });
    }
    // The join repeats an object for each of its named pictures: one with three picture files
    // gives three equal rows, next to each other because of the order by. Pictures with an empty
    // or null file name drop out.
    bool ObjectsWithPictures(int subcategoryId, std::vector<C3DCatalogueObjectRow>& rows) override
    {
        rows.clear();
        const bool read = Guard(false, [&] {
            CSqlCommand cmd("Select Objects.CommonName, Objects.BotanicalName, Objects.ObjectID, Objects.ClimateZones,"
                            " Objects.SpanishName from Objects, Pictures where Objects.SubcategoryID = @SubcategoryID"
                            " and Pictures.ObjectID = Objects.ObjectID and Pictures.PictureFileName <> ''"
                            " order by Objects.ObjectID, Pictures.PictureIndex",
                            m_db);
            cmd.AddParameter("@SubcategoryID", subcategoryId);
            CSqlDataReader r = cmd.ExecuteQuery();
            while (r.Read()) {
                if (r.IsDBNull("ObjectID"))
                    continue;
                rows.push_back({r.GetString("CommonName"), r.GetString("BotanicalName"), r.GetInt32("ObjectID"),
                                r.GetString("ClimateZones"), r.GetString("SpanishName")});
            }
            return true;
        });
        // Rows read before a failure are dropped, so false comes with an empty list.
        if (!read)
            rows.clear();
        return read;
    }
    int FavoritesRootFolder() override
    {
        return Guard(0, [&] {
            // Every folder with its parent; the root is the lowest folder
            // without one. A parent that is not there also ends the walk up,
            // and the visited set stops a cycle of parents.
            std::map<int, int> parents; // folder -> parent (0: none)
            {
                CSqlCommand cmd("Select FolderID, ParentID from Favorites order by FolderID", m_db);
                CSqlDataReader r = cmd.ExecuteQuery();
                while (r.Read()) {
                    if (r.IsDBNull("FolderID"))
                        continue;
                    // A null parent is stored as 0, the mark for a folder without one. Should a
                    // FolderID come twice, the later row wins.
                    parents[r.GetInt32("FolderID")] = r.IsDBNull("ParentID") ? 0 : r.GetInt32("ParentID");
                }
            }
            // The map runs in ascending order, so the first hit is the lowest id.
            for (const auto& [folder, parent] : parents)
                if (parent == 0)
                    return folder;
            // Reached when no folder has parent 0. With 2 under 8 and 8 under an absent 9, the
            // walk from 2 goes to 8 and returns 8. With 3 and 4 under each other and 6 under an
            // absent 9, the walks from 3 and 4 stop at a folder already visited, and the one from
            // 6 returns 6.
            for (const auto& entry : parents) {
                std::set<int> visited;
                int folder = entry.first;
                while (visited.insert(folder).second) {
                    const auto it = parents.find(folder);
                    if (it == parents.end())
                        break;
                    if (parents.find(it->second) == parents.end())
                        return folder;
                    folder = it->second;
                }
            }
            return 0;
        });
    }
    // Rows keep the ItemID order. An entry without an object is skipped, while one without a
    // picture stays with pictureId 0.
    bool Favorites(int folderId, std::vector<C3DFavoriteRow>& rows) override
    {
        rows.clear();
        const bool read = Guard(false, [&] {
            CSqlCommand cmd("Select ObjectID, PictureID from FavoritesDetail where FolderID = @FolderID order by ItemID", m_db);
            cmd.AddParameter("@FolderID", folderId);
            CSqlDataReader r = cmd.ExecuteQuery();
            while (r.Read()) {
                if (r.IsDBNull("ObjectID"))
                    continue;
                rows.push_back({r.GetInt32("ObjectID"), r.IsDBNull("PictureID") ? 0 : r.GetInt32("PictureID")});
            }
            return true;
        });
        if (!read)
            rows.clear();
        return read;
    }
    std::string SpanishName(int objectId) override { return ObjectText("SpanishName", objectId); }
    std::string BotanicalName(int objectId) override { return ObjectText("BotanicalName", objectId); }
    std::string TypicalHeight(int objectId) override { return ObjectText("TypicalHeight", objectId); }
    // Both ids have to match, so a picture id that belongs to another object gives 0.
    int FavoritePictureIndex(int objectId, int pictureId) override
    {
        return Guard(0, [&] {
            CSqlCommand cmd("Select PictureIndex from Pictures where ObjectID = @ObjectID and PictureID = @PictureID", m_db);
            cmd.AddParameter("@ObjectID", objectId);
            cmd.AddParameter("@PictureID", pictureId);
            CSqlDataReader r = cmd.ExecuteQuery();
            return r.Read() && !r.IsDBNull("PictureIndex") ? r.GetInt32("PictureIndex") : 0;
        });
    }
    std::vector<std::uint8_t> Thumbnail(int objectId, int pictureIndex) override
    {
        return Guard(std::vector<std::uint8_t>(), [&] {
            CSqlCommand cmd("Select Thumbnail from Pictures where ObjectID = @ObjectID and PictureIndex = @PictureIndex", m_db);
            cmd.AddParameter("@ObjectID", objectId);
            cmd.AddParameter("@PictureIndex", pictureIndex);
            CSqlDataReader r = cmd.ExecuteQuery();
            // Both returns of the lambda need the same type for it to be deduced, so the empty
            // vector is spelled out.
            if (!r.Read() || r.IsDBNull("Thumbnail"))
                return std::vector<std::uint8_t>();
            return r.GetBinary("Thumbnail");
        });
    }
    int ObjectIdByName(const std::string& name) override
    {
        return Guard(0, [&] { return std::max(0, ObjectID(name)); });
    }

private:
    // One text column of an object's row (the column is one of ours, never the caller's text).
    std::string ObjectText(const char* column, int objectId)
    {
        return Guard(std::string(), [&] {
            // A column name cannot be a bound parameter, which is why it is joined into the text;
            // the object id is still bound.
            CSqlCommand cmd(std::string("Select ") + column + " from Objects where ObjectID = @ObjectID", m_db);
            cmd.AddParameter("@ObjectID", objectId);
            CSqlDataReader r = cmd.ExecuteQuery();
            return r.Read() ? r.GetString(column) : std::string();
        });
    }

    // The category and image folder of the object's subcategory; false when
    // the object or its subcategory is not there.
    bool Subcategory(int objectId, int* category, std::string* imageFolder)
    {
        if (objectId == -1)
            return false;
        // Opened before the first of the two selects and held until the method returns, so it
        // spans both.
        CSqlReadTransaction read(m_db);
        int sub = -1;
        {
            // The block ends this command and its reader before the second select starts on the
            // same connection.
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
        // A null category is written as -1 and the method still answers true; false is kept for a
        // missing object or subcategory. Picture passes null here because it needs just the
        // folder.
        if (category)
            *category = r.IsDBNull(0) ? -1 : r.GetInt32(0);
        if (imageFolder)
            *imageFolder = r.GetString(1);
        return true;
    }

    // A stored name that needs no folder is returned as it is; another is joined to the image
    // folder of the object's subcategory. When that subcategory is not there the answer is empty,
    // not the bare name.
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
        // The id is taken before the second Read moves the reader on. A second row means the name
        // is ambiguous: two objects called "Rose" give -1.
        const int id = r.IsDBNull(0) ? -1 : r.GetInt32(0);
        return r.Read() ? -1 : id;
    }

    // A failed lookup answers nothing and keeps its words; the reader goes on
    // with the values the file holds.
    template <typename T, typename Body>
    T Guard(T fallback, Body&& body)
    {
        // A closed connection answers the fallback without touching m_error, so the reason a
        // failed open left there can still be read.
        if (!m_db.IsOpen())
            return fallback;
        try {
            // The fallback's type fixes the return type, which is why callers pass std::string()
            // and not a literal.
            return body();
        } catch (const std::exception& e) {
            m_error = e.what();
            return fallback;
        }
    }

    CSqlConnection m_db;
    // Holds the latest failure and is not cleared by a later success, so it says something about a
    // lookup only right after that lookup has failed.
    std::string m_error;
};

// Gives an object even when the database did not open; null is not its sign of failure.
std::unique_ptr<CDbLandscape_ex> OpenLandscapeCatalogue(const std::string& databaseFile)
{
    return std::make_unique<LandscapeCatalogue>(databaseFile);
}

// The static is set up on the first call, so the opener is in place however early that comes. The
// reference lets C3DSetCatalogueOpener assign to it; the whole process shares the one value.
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

// Affects later calls of C3DOpenCatalogue; a catalogue already handed out stays as it is.
void C3DSetCatalogueOpener(C3DCatalogueOpener opener)
{
    CatalogueOpener() = opener;
}

// Callers have two cases to test: null when no opener is set, and an object whose IsOpen is false.
std::unique_ptr<CDbLandscape_ex> C3DOpenCatalogue(const std::string& databaseFile)
{
    const C3DCatalogueOpener opener = CatalogueOpener();
    return opener ? opener(databaseFile) : nullptr;
}
