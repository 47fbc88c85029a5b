/*
 * Answers object, size, price and picture queries by pairing the base class's connection and table
 * stack with a facade built on the same database. The facade takes its source and type from the
 * open connection, so it is made after the base opens and dropped before the base closes. A
 * picture lookup reads its row over the base's connection, then asks the facade for the
 * subcategory folder that completes the stored name. While there is no facade, the calls that need
 * it do nothing or return an empty result, 0, -1 or false.
 */
#include "photo/catalogue/CDbLandscape_ex.h"

#include <exception>
#include <string_view>

#include "photo/catalogue/ThumbnailCache.h"
#include "util/db/HvDbObject.h"
#include "util/shared/CHvUIBmp.h"
#include "util/sql/CSql.h"
#include "util/sql/CatalogPicture.h"

namespace pictavo {

namespace {

// The facade over the catalogue's database, its errors shown over the
// catalogue's message window.
class CatalogueFacade : public HvDbObject {
public:
    // The owner is held by reference, so the facade must not outlive it; the catalogue owns the
    // facade and resets it in its destructor.
    CatalogueFacade(const std::string& source, int type, const CHvDatabase_ex& owner)
        : HvDbObject(source, type), m_owner(owner) {}
    std::string CommonName(int objectId) override { return Name(objectId, Hv::kCommonName); }
    PfWindow* GetFrame() override { return m_owner.MessageParent(); }

private:
    const CHvDatabase_ex& m_owner;
};

// Compares whole parts between separators of either kind: "a/../b.jpg" splits into "a", ".." and
// "b.jpg" and gives true, while "rose..jpg" is one part and gives false.
bool HasParentStep(const std::string& name)
{
    size_t start = 0;
    // Equality is allowed so that an empty name, or one ending in a separator, still yields its
    // last, empty part; the search then finds no separator and the loop ends.
    while (start <= name.size()) {
        const size_t end = name.find_first_of("/\\", start);
        const std::string_view part =
            std::string_view(name).substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..")
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

} // namespace

CDbLandscape_ex::CDbLandscape_ex(const std::string& objectDatabase)
    : CHvDatabase_ex(objectDatabase)
{
    // The base constructor has already tried to open the file, but during it the override of
    // OpenDB below is not reached, so the facade has to be made here.
    if (IsDBOpen())
        MakeFacade();
}

CDbLandscape_ex::~CDbLandscape_ex()
{
    m_facade.reset();
}

bool CDbLandscape_ex::OpenDB()
{
    // The base closes and replaces its connection, so the facade over the old one goes first. A
    // new one is tried only when the base has opened.
    m_facade.reset();
    return CHvDatabase_ex::OpenDB() && MakeFacade();
}

bool CDbLandscape_ex::MakeFacade()
{
    // Connection and facade stand or fall together: if the facade throws, the base is closed too,
    // so IsDBOpen does not stay true beside a null facade.
    try {
        m_facade = std::make_unique<CatalogueFacade>(Connection().GetSource(), Connection().GetConnectionType(), *this);
        return true;
    } catch (const std::exception&) {
        // The opener names the catalogue that does not open.
        CHvDatabase_ex::CloseDB();
        return false;
    }
}

void CDbLandscape_ex::CloseDB()
{
    m_facade.reset();
    CHvDatabase_ex::CloseDB();
}

// A name that needs no folder comes back as stored; any other is joined to the image folder of the
// object's subcategory. An object without a subcategory gives an empty path.
std::string CDbLandscape_ex::PicturePath(int objectId, const std::string& storedName)
{
    // A stored name that climbs out of its folder ("..\..\x.jpg") names no
    // picture of the catalogue's.
    if (HasParentStep(storedName))
        return {};
    if (!CatalogPictureNeedsFolder(storedName))
        return storedName;
    CSubCategoryData_ex sub;
    if (!SubCategoryData(objectId, &sub))
        return {};
    return CatalogPicturePath(sub.m_strImageFolder, storedName);
}

std::string CDbLandscape_ex::ImageFilenameByIndex(int objectId, int pictureIndex, bool, bool useThumbnail,
                                                  CHvUIBmp_ex* bitmap, int width, int height)
{
    // Cleared before the first early return, so no failure leaves the previous picture in the
    // caller's bitmap.
    if (bitmap)
        bitmap->zap();
    if (!IsDBOpen())
        return {};
    int pictureId = 0;
    std::string stored;
    std::vector<std::uint8_t> cell;
    // Command and reader live only inside this block, so the read is finished before the update
    // further down uses the same connection.
    try {
        CSqlCommand cmd("Select PictureID, PictureFileName, Thumbnail from Pictures"
                        " where ObjectID = @ObjectID and PictureIndex = @PictureIndex",
                        Connection());
        cmd.AddParameter("@ObjectID", objectId);
        cmd.AddParameter("@PictureIndex", pictureIndex);
        CSqlDataReader r = cmd.ExecuteQuery();
        if (!r.Read())
            return {};
        pictureId = r.GetInt32(0);
        stored = r.GetString(1);
        if (bitmap && useThumbnail)
            cell = r.GetBinary(2);
    } catch (const std::exception& e) {
        Report(e);
        return {};
    }
    const std::string path = PicturePath(objectId, stored);
    if (!bitmap || path.empty())
        return path;
    if (!useThumbnail) {
        bitmap->load(path, false);
        return path;
    }
    PfImage thumbnail;
    // A cell that yields no thumbnail, as when the column is still empty, falls through to the
    // picture file.
    if (ThumbnailFromCell(cell.data(), cell.size(), width, height, thumbnail)) {
        bitmap->SetImage(std::move(thumbnail));
        return path;
    }
    if (!ThumbnailFromFile(path, width, height, thumbnail))
        return path;
    // Encoded before the image is moved into the bitmap, because the move may leave nothing here
    // to encode.
    const std::vector<std::uint8_t> png = ThumbnailCell(thumbnail);
    bitmap->SetImage(std::move(thumbnail));
    if (!png.empty()) {
        // The cell is a cache: a catalogue that cannot keep it (read-only,
        // locked) still shows the thumbnail, made again next time.
        try {
            CSqlCommand update("Update Pictures set Thumbnail = @Thumbnail where PictureID = @PictureID", Connection());
            update.AddParameter("@Thumbnail", png);
            update.AddParameter("@PictureID", pictureId);
            update.ExecuteNonQuery();
        } catch (const std::exception&) {
        }
    }
    return path;
}

std::string CDbLandscape_ex::ImageFilenameByIndex(const std::string& commonName, int pictureIndex, bool unused,
                                                  bool useThumbnail, CHvUIBmp_ex* bitmap, int width, int height)
{
    // Cleared here as well, since an unknown name returns before the overload by id is reached.
    if (bitmap)
        bitmap->zap();
    if (!m_facade)
        return {};
    const int id = m_facade->ObjectID(commonName, Hv::kCommonName);
    if (id <= 0)
        return {};
    return ImageFilenameByIndex(id, pictureIndex, unused, useThumbnail, bitmap, width, height);
}

void CDbLandscape_ex::InfoData(int kind, PfArray<std::string>* names, PfArray<std::string>* displayNames,
                               PfArray<int>* ids)
{
    if (m_facade)
        m_facade->InfoData(kind, names, displayNames, ids);
}

bool CDbLandscape_ex::ObjectName(int objectId, std::string* common, std::string* botanical, std::string* spanish)
{
    if (!m_facade)
        return false;
    try {
        // Common and botanical names come from one facade call, the Spanish one from a second. If
        // the second throws, the first two may already be filled, so the outputs count only when
        // the result is true.
        if (!m_facade->ObjectName(objectId, common, botanical, nullptr))
            return false;
        if (spanish)
            *spanish = m_facade->Name(objectId, Hv::kSpanishName);
        return true;
    } catch (const std::exception& e) {
        Report(e);
        return false;
    }
}

int CDbLandscape_ex::PlantSizes(int objectId, PfArray<std::string>* sizes, std::string* defaultSize)
{
    return m_facade ? m_facade->PlantSizes(objectId, sizes, defaultSize) : 0;
}

int CDbLandscape_ex::PriceID(int objectId, const std::string& size)
{
    return m_facade ? m_facade->PriceID(objectId, size) : -1;
}

bool CDbLandscape_ex::SubCategoryData(int objectId, CSubCategoryData_ex* record)
{
    if (!m_facade)
        return false;
    // Filled locally and copied at the end, which leaves the caller's record untouched on failure.
    // A null record turns the call into a plain test for a subcategory.
    CSubCategoryData data;
    try {
        if (!m_facade->SubCategoryData(objectId, &data))
            return false;
    } catch (const std::exception& e) {
        Report(e);
        return false;
    }
    if (record) {
        record->m_nSubcategoryID = data.m_subcategoryID;
        record->m_nCategoryID = data.m_categoryID;
        record->m_strName = data.m_name;
        record->m_strImageFolder = data.m_imageFolder;
    }
    return true;
}

int CDbLandscape_ex::convertPlantName(const std::string& name, std::string* converted, bool fromCommon)
{
    if (!m_facade)
        return -1;
    // An exception is reported and returned as -1, the same answer as for a closed catalogue.
    try {
        return m_facade->convertPlantName(name, converted, fromCommon);
    } catch (const std::exception& e) {
        Report(e);
        return -1;
    }
}

void CDbLandscape_ex::initImagePathFromSetupRegistry(const std::string&)
{
    // The shared settings name the folders; the key the set-up wrote them
    // under is theirs.
    if (m_facade)
        m_facade->initImagePathFromSetupRegistry();
}

} // namespace pictavo
