/*
 * Stores greenhouses and their items in one database and reads them back, taking object names and
 * pictures from a second one. createGreenhouse puts a new row in place of the earlier ones it
 * matches, inside a transaction, and returns the new id, under which the add overloads then write
 * items. ObjectIDs and GreenhouseData instead read the greenhouse selected by m_current, where -1
 * means none. The constructor opens both connections and the methods share them. Pictures are
 * encoded as JPEG in memory and reach their rows through writeBlob.
 */
#include "util/db/CHvGreenhouse.h"

#include <charconv>
#include <cstdio>

#include "util/sql/CRegistry.h"
#include "util/shared/CHvUIBmp.h"
#include "util/shared/CHvUtilString.h"

namespace {

// "%12.4f" in the C locale without the leading blanks: 12.5 becomes "12.5000".
std::string measure(const CSqlDataReader& r, int column)
{
    // A null measure becomes an empty text, which addMeasure turns back into null, so "no value"
    // is not confused with 0.
    if (r.IsDBNull(column))
        return {};
    char buf[400]; // the largest double has 309 integer digits
    // Four decimals are also what remains when an item is read and added again: 1.23456 comes back
    // as "1.2346".
    std::string s(buf, std::to_chars(buf, buf + sizeof buf, r.GetDouble(column), std::chars_format::fixed, 4).ptr);
    const size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first);
}

std::string text(const CSqlDataReader& r, int column)
{
    // After this, a null and an empty text can no longer be told apart.
    return r.IsDBNull(column) ? std::string() : r.GetString(column);
}

// A measure given as text: an empty one is stored as no value, so that an
// item read back without a position can be written again.
void addMeasure(CSqlCommand& cmd, const char* name, const std::string& value)
{
    if (value.empty())
        cmd.AddNullParameter(name);
    else
        cmd.AddParameter(name, value);
}

// Writes bytes into the one blob column that select (one row, picked by
// @<key>) reads; nothing when that row is gone.
void writeBlob(CSqlCommand& cmd, const char* select, const char* key, int id, const uint8_t* bytes, size_t size)
{
    // Replaces the statement of the caller's command, so anything still needed from the earlier
    // one must be fetched before the call. The blob has to be the first column of select, because
    // SetBinary addresses column 0, and key must be the parameter named in its where clause.
    cmd.SetStatement(select);
    cmd.AddParameter(key, id);
    CSqlDataReader row = cmd.ExecuteUpdateableQuery();
    if (row.Read()) {
        row.SetBinary(0, bytes, size);
        row.Update();
    }
}

} // namespace

// Takes both server names from the registry settings and uses one connection type for the two
// databases, so they cannot be of different types.
CHvGreenhouse::CHvGreenhouse()
{
    CRegistry reg;
    m_greenhouse.SetDatabaseConnection(reg.GetGreenhouseServer(), reg.GetConnectionType());
    m_greenhouse.Open();
    m_object.SetDatabaseConnection(reg.GetObjectServer(), reg.GetConnectionType());
    m_object.Open();
}

CHvGreenhouse::~CHvGreenhouse() = default;

// Among several greenhouses of the same name the lowest id decides; without a match the result is
// 0. generatedBy is compared as it is, so kAny is no wildcard here as it is in deleteGreenhouse.
int CHvGreenhouse::AccumulatedTime(const std::string& name, GeneratedBy generatedBy)
{
    CSqlCommand cmd("Select ProjectTime"
                    "  from Greenhouses"
                    " where Name = @Name"
                    "   and GeneratedBy = @GeneratedBy"
                    " order by GreenhouseID",
                    m_greenhouse);
    cmd.AddParameter("@Name", name);
    cmd.AddParameter("@GeneratedBy", static_cast<int>(generatedBy));
    CSqlDataReader r = cmd.ExecuteQuery();
    return r.Read() ? r.GetInt32(0) : 0;
}

namespace {

// The 350 x 350 JPEG thumbnail of a picture file; empty without one.
std::vector<uint8_t> Thumbnail(const char* picture)
{
    std::vector<uint8_t> thumbnail;
    // No path, an empty path or a file that does not load all give an empty vector, on which
    // insertGreenhouse leaves the thumbnail column alone.
    if (picture && *picture) {
        CHvUIBmp bmp;
        if (bmp.load(picture, false)) {
            bmp.setSize(350, 350, true);
            const uint8_t* bytes = nullptr;
            const size_t size = bmp.FileData(&bytes, CHvUIBmp::kJpeg);
            // Copied, because the result has to outlive bmp, which ends with this block.
            thumbnail.assign(bytes, bytes + size);
        }
    }
    return thumbnail;
}

} // namespace

// Opens no transaction itself; both createGreenhouse overloads call it inside theirs, so the row
// and its thumbnail are committed together. A null sourcePath leaves the column out, while a
// pointer to an empty string still writes it.
int CHvGreenhouse::insertGreenhouse(const std::string& title, GeneratedBy generatedBy, int projectTime,
                                    const std::vector<uint8_t>& thumbnail, const std::string* sourcePath)
{
    // Without a path the column is not named: a program that does not
    // upgrade the schema (the image editor) may write to a database
    // without it.
    CSqlCommand cmd(sourcePath ? "insert into Greenhouses"
                                 "  (Name, GeneratedBy, ProjectTime, SourcePath)"
                                 "  values (@Name, @GeneratedBy, @ProjectTime, @SourcePath)"
                               : "insert into Greenhouses"
                                 "  (Name, GeneratedBy, ProjectTime)"
                                 "  values (@Name, @GeneratedBy, @ProjectTime)",
                    m_greenhouse);
    cmd.AddParameter("@Name", title);
    cmd.AddParameter("@GeneratedBy", static_cast<int>(generatedBy));
    cmd.AddParameter("@ProjectTime", projectTime);
    if (sourcePath)
        cmd.AddParameter("@SourcePath", *sourcePath);
    cmd.ExecuteNonQuery();
    // The id must be read before writeBlob puts another statement on cmd.
    const int id = cmd.GetIdentity();
    if (!thumbnail.empty())
        writeBlob(cmd,
                  "select ProjectThumbnail"
                  "  from Greenhouses"
                  " where GreenhouseID = @GreenhouseID",
                  "@GreenhouseID", id, thumbnail.data(), thumbnail.size());
    return id;
}

// Replaces by name, program and path. With rows of one name under "a", "b" and no path, saving for
// "a" removes the first and the last and keeps "b", so projects of the same name in different
// places stay apart.
int CHvGreenhouse::createGreenhouse(const char* name, const char* picture, GeneratedBy generatedBy, const int* projectTime,
                                    const std::string& sourcePath)
{
    const std::string title = name ? name : "";
    const std::vector<uint8_t> thumbnail = Thumbnail(picture);
    CSqlTransaction tx(m_greenhouse);
    // The greenhouses this one replaces: the path's, and those of its name
    // saved without a path; the time spent carries over from the first.
    CSqlCommand cmd("select GreenhouseID, ProjectTime"
                    "  from Greenhouses"
                    " where Name = @Name"
                    "   and GeneratedBy = @GeneratedBy"
                    "   and ( SourcePath = @SourcePath or SourcePath is null )"
                    " order by GreenhouseID",
                    m_greenhouse);
    cmd.AddParameter("@Name", title);
    cmd.AddParameter("@GeneratedBy", static_cast<int>(generatedBy));
    cmd.AddParameter("@SourcePath", sourcePath);
    std::vector<int> replaced;
    int time = 0;
    {
        // The ids are collected first and the reader ends with this block, so no result set is
        // open on the connection while the rows are deleted.
        CSqlDataReader r = cmd.ExecuteQuery();
        while (r.Read()) {
            // Looks at the first row alone: if its time is null, the time stays 0 even when later
            // rows have one.
            if (replaced.empty() && !r.IsDBNull(1))
                time = r.GetInt32(1);
            replaced.push_back(r.GetInt32(0));
        }
    }
    for (int id : replaced)
        deleteGreenhouse(id);
    // A null projectTime carries the old time over; a pointer to 0 sets it back to 0.
    const int id = insertGreenhouse(title, generatedBy, projectTime ? *projectTime : time, thumbnail, &sourcePath);
    tx.Commit();
    return id;
}

// Replaces by name and program, whatever path the old rows were saved with. None of its statements
// names SourcePath, so it also works on a database without that column.
int CHvGreenhouse::createGreenhouse(const char* name, const char* picture, GeneratedBy generatedBy, const int* projectTime)
{
    const std::string title = name ? name : "";
    // Made before the transaction: loading and encoding the picture takes a
    // while and needs no database.
    const std::vector<uint8_t> thumbnail = Thumbnail(picture);

    // The old greenhouse goes only when the new one is in: a failure on the
    // way leaves the old one as it was.
    CSqlTransaction tx(m_greenhouse);
    // Must come before the delete, which removes the row holding the time.
    const int time = AccumulatedTime(title, generatedBy);
    deleteGreenhouse(title, generatedBy);
    const int id = insertGreenhouse(title, generatedBy, projectTime ? *projectTime : time, thumbnail, nullptr);
    tx.Commit();
    return id;
}

// Adds an item with a position and a picture, then makes sure the picture has its big thumbnail.
// That thumbnail goes to the object database, so rolling back a transaction on m_greenhouse does
// not take it out again.
void CHvGreenhouse::add(int greenhouseID, int objectID, const std::string& size, int priceID, const std::string& layer,
                        double posX, double posY, double perimeter, int pictureID)
{
    CSqlCommand cmd("insert into GreenhouseItems"
                    "  ( GreenhouseID, ObjectID, Size, PriceID, PosX, PosY, Perimeter, Layer, PictureID )"
                    "  values ( @GreenhouseID, @ObjectID, @Size, @PriceID, @PosX, @PosY, @Perimeter, @Layer, @PictureID )",
                    m_greenhouse);
    cmd.AddParameter("@GreenhouseID", greenhouseID);
    cmd.AddParameter("@ObjectID", objectID);
    cmd.AddParameter("@Size", size);
    cmd.AddParameter("@PriceID", priceID);
    cmd.AddParameter("@PosX", posX);
    cmd.AddParameter("@PosY", posY);
    cmd.AddParameter("@Perimeter", perimeter);
    cmd.AddParameter("@Layer", layer);
    cmd.AddParameter("@PictureID", pictureID);
    cmd.ExecuteNonQuery();
    FillBigThumbnail(pictureID);
}

void CHvGreenhouse::FillBigThumbnail(int pictureID)
{
    // Picture ids start at 1: an item without a picture has none to fill.
    if (pictureID <= 0)
        return;
    CSqlCommand cmd("select PictureID, ImagePath, PictureFileName, BigThumbnail"
                    "  from ( Pictures"
                    " inner join Objects on Objects.ObjectID = Pictures.ObjectID )"
                    " inner join Subcategories on Subcategories.SubcategoryID = Objects.SubcategoryID"
                    " where PictureID = @PictureID",
                    m_object);
    cmd.AddParameter("@PictureID", pictureID);
    CSqlDataReader r = cmd.ExecuteQuery();
    // An existing thumbnail is kept, so adding the same picture many times does not load its file
    // again. A changed file is therefore not picked up while the column is filled.
    if (!r.Read() || !r.IsDBNull(3))
        return;
    const std::string file = AppendPathEx(r.GetString(1), r.GetString(2));
    CHvUIBmp bmp;
    // A file that does not load leaves the column null, so the next item with this picture tries
    // again.
    if (!bmp.load(file.c_str(), false))
        return;
    const uint8_t* bytes = nullptr;
    // Encoded without setSize, so unlike the greenhouse thumbnail it is not reduced to 350 x 350.
    const size_t size = bmp.FileData(&bytes, CHvUIBmp::kJpeg);
    if (size == 0)
        return;
    writeBlob(cmd,
              "select BigThumbnail"
              "  from Pictures"
              " where PictureID = @PictureID",
              "@PictureID", pictureID, bytes, size);
}

// Adds an item by its measures, without size, position or picture. The measures are numbers here,
// so a 0 is stored as 0 and not as null.
void CHvGreenhouse::add(int greenhouseID, int objectID, const std::string& layer, int priceID, double perimeter,
                        double area, double volume, const std::string& type, const std::string& zone)
{
    CSqlCommand cmd("insert into GreenhouseItems"
                    "  ( GreenhouseID, ObjectID, PriceID, Area, Volume, Perimeter, Layer, Type, Zone )"
                    "  values ( @GreenhouseID, @ObjectID, @PriceID, @Area, @Volume, @Perimeter, @Layer, @Type, @Zone )",
                    m_greenhouse);
    cmd.AddParameter("@GreenhouseID", greenhouseID);
    cmd.AddParameter("@ObjectID", objectID);
    cmd.AddParameter("@PriceID", priceID);
    cmd.AddParameter("@Area", area);
    cmd.AddParameter("@Volume", volume);
    cmd.AddParameter("@Perimeter", perimeter);
    cmd.AddParameter("@Layer", layer);
    cmd.AddParameter("@Type", type);
    cmd.AddParameter("@Zone", zone);
    cmd.ExecuteNonQuery();
}

// Takes an item in the form GreenhouseData returns, which allows copying items to another
// greenhouse. m_commonName is not stored, since reading looks it up by object id.
void CHvGreenhouse::add(int greenhouseID, const CHvGreenhouseData& item)
{
    CSqlCommand cmd("insert into GreenhouseItems"
                    "  ( GreenhouseID, ObjectID, Size, PosX, PosY, Layer, Perimeter, Area, Volume, Type, Zone, PriceID )"
                    "  values ( @GreenhouseID, @ObjectID, @Size, @PosX, @PosY, @Layer, @Perimeter, @Area, @Volume, @Type, "
                    "@Zone, @PriceID )",
                    m_greenhouse);
    cmd.AddParameter("@GreenhouseID", greenhouseID);
    cmd.AddParameter("@ObjectID", item.m_objectID);
    cmd.AddParameter("@Size", item.m_size);
    addMeasure(cmd, "@PosX", item.m_posX);
    addMeasure(cmd, "@PosY", item.m_posY);
    cmd.AddParameter("@Layer", item.m_layer);
    addMeasure(cmd, "@Perimeter", item.m_perimeter);
    addMeasure(cmd, "@Area", item.m_area);
    addMeasure(cmd, "@Volume", item.m_volume);
    cmd.AddParameter("@Type", item.m_type);
    cmd.AddParameter("@Zone", item.m_zone);
    cmd.AddParameter("@PriceID", item.m_priceID);
    cmd.ExecuteNonQuery();
}

// Either array may be null; given both, equal indexes belong to the same item. They are emptied
// before the test of m_current, so no old entries remain when no greenhouse is selected. With both
// null the rows are just counted.
int CHvGreenhouse::ObjectIDs(PfArray<unsigned int>* ids, PfArray<std::string>* sizes)
{
    if (ids)
        ids->RemoveAll();
    if (sizes)
        sizes->RemoveAll();
    if (m_current == -1)
        return 0;
    // Items come back in the order they were added, on every engine.
    CSqlCommand cmd("Select ObjectID, Size"
                    "  from GreenhouseItems"
                    " where GreenhouseID = @GreenhouseID"
                    " order by GreenhouseItemID",
                    m_greenhouse);
    cmd.AddParameter("@GreenhouseID", m_current);
    CSqlDataReader r = cmd.ExecuteQuery();
    int count = 0;
    while (r.Read()) {
        if (ids)
            ids->Add(static_cast<unsigned int>(r.GetInt32(0)));
        if (sizes)
            sizes->Add(text(r, 1));
        ++count;
    }
    return ids ? ids->GetCount() : count;
}

int CHvGreenhouse::GreenhouseData(std::vector<CHvGreenhouseData>& items)
{
    items.clear();
    if (m_current == -1)
        return 0;
    CSqlCommand cmd("Select ObjectID, Size, PosX, PosY, Layer, Perimeter, Area, Volume, Type, Zone, PriceID"
                    "  from GreenhouseItems"
                    " where GreenhouseID = @GreenhouseID"
                    " order by GreenhouseItemID",
                    m_greenhouse);
    cmd.AddParameter("@GreenhouseID", m_current);
    CSqlDataReader r = cmd.ExecuteQuery();
    // Names come over the object connection, separate from the one whose reader stays open during
    // the loop. The command is reused, with one query per item.
    CSqlCommand name(m_object);
    while (r.Read()) {
        CHvGreenhouseData d;
        // A null id is reported as -1, here and for the price.
        d.m_objectID = r.IsDBNull(0) ? -1 : r.GetInt32(0);
        d.m_size = text(r, 1);
        d.m_posX = measure(r, 2);
        d.m_posY = measure(r, 3);
        d.m_layer = text(r, 4);
        d.m_perimeter = measure(r, 5);
        d.m_area = measure(r, 6);
        d.m_volume = measure(r, 7);
        d.m_type = text(r, 8);
        d.m_zone = text(r, 9);
        d.m_priceID = r.IsDBNull(10) ? -1 : r.GetInt32(10);
        name.SetStatement("select CommonName"
                          "  from Objects"
                          " where ObjectID = @ObjectID");
        name.AddParameter("@ObjectID", d.m_objectID);
        CSqlDataReader n = name.ExecuteQuery();
        // An object that is no longer found does not drop the item; it is returned with
        // m_commonName unset.
        if (n.Read())
            d.m_commonName = text(n, 0);
        items.push_back(std::move(d));
    }
    return static_cast<int>(items.size());
}

// Deletes every greenhouse of that name; kAny leaves out the test of the program that made it.
void CHvGreenhouse::deleteGreenhouse(const std::string& name, GeneratedBy generatedBy)
{
    std::string sql = "select GreenhouseID"
                      "  from Greenhouses"
                      " where Name = @Name";
    if (generatedBy != kAny)
        sql += "   and GeneratedBy = @GeneratedBy";
    CSqlCommand cmd(sql, m_greenhouse);
    cmd.AddParameter("@Name", name);
    // Must follow the same condition as the text above, so that parameter and placeholder go
    // together.
    if (generatedBy != kAny)
        cmd.AddParameter("@GeneratedBy", static_cast<int>(generatedBy));
    std::vector<int> ids;
    {
        CSqlDataReader r = cmd.ExecuteQuery();
        while (r.Read())
            ids.push_back(r.GetInt32(0));
    }
    if (ids.empty())
        return;
    // Items and greenhouses go together or not at all.
    CSqlTransaction tx(m_greenhouse);
    // Items go before their greenhouse, so at no step does an item point to a missing one.
    for (int id : ids) {
        cmd.SetStatement("delete from GreenhouseItems"
                         " where GreenhouseID = @GreenhouseID");
        cmd.AddParameter("@GreenhouseID", id);
        cmd.ExecuteNonQuery();
        cmd.SetStatement("delete from Greenhouses"
                         " where GreenhouseID = @GreenhouseID");
        cmd.AddParameter("@GreenhouseID", id);
        cmd.ExecuteNonQuery();
    }
    tx.Commit();
}

// Deletes one greenhouse in the same order, items first. An id that does not exist matches no rows
// and is no error here.
void CHvGreenhouse::deleteGreenhouse(int greenhouseID)
{
    CSqlTransaction tx(m_greenhouse);
    CSqlCommand cmd("delete from GreenhouseItems"
                    " where GreenhouseID = @GreenhouseID",
                    m_greenhouse);
    cmd.AddParameter("@GreenhouseID", greenhouseID);
    cmd.ExecuteNonQuery();
    cmd.SetStatement("delete from Greenhouses"
                     " where GreenhouseID = @GreenhouseID");
    cmd.AddParameter("@GreenhouseID", greenhouseID);
    cmd.ExecuteNonQuery();
    tx.Commit();
}
