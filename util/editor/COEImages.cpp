/*
 * Shows an object's pictures in numbered slots and stores the user's changes to them in the
 * Pictures table. SetObject resolves each stored name to a file and fills the slots; SetImage,
 * MakeDefault and AddToFavorites then act on one slot of that node and do nothing while there is
 * no node. Slot numbers start at 1 while m_slots starts at 0, hence the "slot - 1" throughout. The
 * statements share the pane's one connection, so a reader is ended before the next piece of work
 * starts on it. The handlers catch exceptions and show them instead of passing them on.
 */
#include "util/editor/COEImages.h"

#include <cctype>

#include "platform/PfMessage.h"
#include "platform/PfTextCodec.h"
#include "platform/PfUi.h"
#include "resources/halvernutil/HalvernUtilStringIds.h"
#include "util/editor/COEMainDialog.h"
#include "util/editor/CategoryNodeInfo.h"
#include "util/pricing/CFavorites.h"
#include "util/shared/CHvUIBmp.h"
#include "util/shared/CHvUtilFormat.h"
#include "util/sql/CRegistry.h"

namespace {

// An empty folder stays empty: turned into "/", it would make a relative name appended to it
// absolute.
std::string withSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

bool loadPicture(CHvUIBmp& bitmap, const std::string& path) { return !path.empty() && bitmap.load(path.c_str(), false); }

// Returns an empty image when the path is empty or the file does not load, so the caller can still
// enable a slot whose file is missing.
PfImage slotPicture(const std::string& path)
{
    CHvUIBmp bitmap;
    if (!loadPicture(bitmap, path))
        return {};
    bitmap.createThumbnail(COEImages::kPictureWidth, COEImages::kPictureHeight);
    return bitmap.Image();
}

} // namespace

COEImages::COEImages() : CSubPane(oe::kTemplateImages)
{
    CRegistry settings;
    m_connection.SetDatabaseConnection(settings.GetObjectServer(), settings.GetConnectionType());
    try {
        m_connection.Open();
    } catch (const std::exception&) {
        // Not reported here: each later statement fails and reports itself.
    }
}

COEImages::~COEImages() { m_connection.Close(); }

bool COEImages::CreateSubPane(COECommandTarget* parent, PfRect rect, bool show)
{
    return CSubPane::CreateSubPane(parent, oe::kTemplateImages, rect, show);
}

std::string COEImages::StoredToPath(const std::string& stored)
{
    std::string path = stored;
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    return path;
}

// Accepts both slash directions, so it also works on text that has not been through StoredToPath.
// Only the first two characters decide: "C:/a.png" and "/a.png" are absolute, "Trees/a.png" is
// not. The cast to unsigned char is needed because isalpha is undefined for negative values, which
// non-ASCII bytes can give.
bool COEImages::IsAbsolutePath(const std::string& path)
{
    if (!path.empty() && (path[0] == '/' || path[0] == '\\'))
        return true;
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

// With library "C:\Img", a stored "Trees\Oak" gives "C:/Img/Trees/Oak/", and an empty stored
// folder gives the library itself, "C:/Img/". The closing slash matters to SetImage, which
// compares this result with the folder part of a chosen path and appends file names to it
// directly.
std::string COEImages::ImageFolder(const std::string& stored, const std::string& library)
{
    std::string folder = StoredToPath(stored);
    if (!IsAbsolutePath(folder))
        folder = withSlash(StoredToPath(library)) + folder;
    return withSlash(folder);
}

// The slash test has to come before the other two: "oak.png" goes to the subcategory's folder,
// "Trees/oak.png" to the library, and "C:/Pics/oak.png" is returned as it is. An empty name gives
// an empty path, which loadPicture turns down.
std::string COEImages::PicturePath(const std::string& stored, const std::string& folder, const std::string& library)
{
    const std::string name = StoredToPath(stored);
    if (name.empty())
        return {};
    if (name.find('/') == std::string::npos)
        return withSlash(folder) + name;
    if (IsAbsolutePath(name))
        return name;
    return withSlash(StoredToPath(library)) + name;
}

// Takes a slot from 1 to 6 without checking it, and leaves the call to Changed to the caller, so
// that SetObject can clear all slots before one redraw.
void COEImages::ClearSlot(int slot)
{
    Slot& s = m_slots[slot - 1];
    s = Slot();
}

void COEImages::SetObject(CategoryNodeInfo* node)
{
    // The node is kept as a plain pointer and read again by each later handler, so it must stay
    // valid until SetObject is called with another node or null.
    m_node = node;
    for (int i = 1; i <= kSlots; ++i)
        ClearSlot(i);
    if (!node) {
        Changed();
        return;
    }
    try {
        const std::string library = CRegistry().GetImagePath();
        CSqlCommand cmd("select P.PictureIndex, P.PictureFileName, P.Favorites, S.ImagePath, P.[Default]"
                        "  from ( Objects as O"
                        "  inner join Subcategories as S on O.SubcategoryId = S.SubcategoryID )"
                        "  inner join Pictures as P on P.ObjectID = O.ObjectID"
                        " where O.ObjectID = @ObjectID",
                        m_connection);
        cmd.AddParameter("@ObjectID", node->GetObjectID());
        CSqlDataReader r = cmd.ExecuteQuery();
        while (r.Read()) {
            if (r.IsDBNull(0) || r.IsDBNull(1))
                continue;
            const int index = r.GetInt32(0);
            const std::string name = r.GetString(1);
            // A row with an index outside 1 to 6 would write past m_slots, so it is passed over,
            // as is a row without a file name.
            if (name.empty() || index < 1 || index > kSlots)
                continue;
            const std::string folder = ImageFolder(r.IsDBNull(3) ? std::string() : r.GetString(3), library);
            Slot& s = m_slots[index - 1];
            s.picture = slotPicture(PicturePath(name, folder, library));
            // Set even when the picture came back empty: the row exists, so it can still be made
            // the default or filed as a favourite.
            s.enabled = true;
            s.isDefault = !r.IsDBNull(4) && r.GetBoolean(4);
        }
    } catch (const std::exception& e) {
        ShowError(e);
    }
    Changed();
}

// Sets the mark on one row and takes it off the object's others, so for slot 3 index 3 gets 1 and
// the rest get 0. An exception leaves before Commit, which keeps the pair together. The caller
// must have checked m_node and the slot, and has to update m_slots itself.
void COEImages::WriteDefault(int slot)
{
    CSqlTransaction transaction(m_connection);
    const std::string digit = std::to_string(slot);
    CSqlCommand on("update Pictures"
                   "   set Default = 1"
                   " where ObjectID = @ObjectID"
                   "   and PictureIndex = " +
                       digit,
                   m_connection);
    on.AddParameter("@ObjectID", m_node->GetObjectID());
    on.ExecuteNonQuery();
    CSqlCommand off("update Pictures"
                    "   set Default = 0"
                    " where ObjectID = @ObjectID"
                    "   and PictureIndex <> " +
                        digit,
                    m_connection);
    off.AddParameter("@ObjectID", m_node->GetObjectID());
    off.ExecuteNonQuery();
    transaction.Commit();
}

void COEImages::MakeDefault(int slot)
{
    if (!m_node || slot < 1 || slot > kSlots)
        return;
    // The marks change on screen before the database is written, so the old ones are kept for the
    // way back. The initializer names six elements by hand and has to follow any change of kSlots.
    const Slot before[kSlots] = {m_slots[0], m_slots[1], m_slots[2], m_slots[3], m_slots[4], m_slots[5]};
    for (int i = 1; i <= kSlots; ++i)
        m_slots[i - 1].isDefault = i == slot;
    Changed();
    try {
        WriteDefault(slot);
    } catch (const std::exception& e) {
        // Nothing was stored: the boxes show what is.
        for (int i = 0; i < kSlots; ++i)
            m_slots[i].isDefault = before[i].isDefault;
        ShowError(e);
        Changed();
    }
}

// An installed chooser gets the whole request. The plain file dialog has no season list, so the
// request's own season index is handed back and the stored season survives the change of file.
std::optional<COEImages::PictureChoice> COEImages::Choose(const PictureRequest& request)
{
    if (m_chooser)
        return m_chooser(request);
    PfFileRequest file;
    file.parent = request.parent;
    file.title = request.title;
    file.startFolder = request.folder;
    file.fileName = request.fileName;
    file.filter = request.filter;
    const std::string path = PfGetUi().ChooseFile(file);
    if (path.empty())
        return std::nullopt;
    return PictureChoice{path, request.season};
}

// Scales the picture in place, so the caller's bitmap is small afterwards; callers that need the
// full picture again pass a copy. The Pictures row must already exist, since a missing row is
// passed over silently. The column name goes into the statement as text and must therefore be a
// fixed name from the code, as it is in the calls here.
void COEImages::StoreThumbnail(int slot, const char* column, CHvUIBmp& picture, int edge)
{
    picture.createThumbnail(edge, edge);
    const std::string name = column;
    CSqlCommand cmd("select " + name + " from Pictures where ObjectID = @ObjectID and PictureIndex = @PictureIndex",
                    m_connection);
    cmd.AddParameter("@ObjectID", m_node->GetObjectID());
    cmd.AddParameter("@PictureIndex", slot);
    CSqlDataReader r = cmd.ExecuteUpdateableQuery();
    if (r.Read() && r.SetBitmap(name, picture))
        r.Update();
}

// Works in a fixed order: read the folder, the slot's row and the seasons, offer removal, ask for
// a file, store it, then see whether the object needs its default set. Each query sits in its own
// block so that its reader is gone before the next statement. An exception at any step ends the
// whole run and is shown once.
void COEImages::SetImage(int slot)
{
    if (!m_node || slot < 1 || slot > kSlots)
        return;
    try {
        CRegistry settings;
        const std::string library = settings.GetImagePath();
        std::string folder;
        {
            CSqlCommand cmd("select S.ImagePath"
                            "  from Objects as O"
                            "  inner join Subcategories as S on O.SubcategoryId = S.SubcategoryID"
                            " where O.ObjectID = @ObjectID",
                            m_connection);
            cmd.AddParameter("@ObjectID", m_node->GetObjectID());
            CSqlDataReader r = cmd.ExecuteQuery();
            folder = ImageFolder(r.Read() && !r.IsDBNull(0) ? r.GetString(0) : std::string(), library);
        }
        bool hasRow = false;
        std::string stored;
        // -1 stands for no season, whether the row is missing or its column is null.
        int storedSeason = -1;
        {
            CSqlCommand cmd("select PictureFileName, PictureSeason"
                            "  from Pictures"
                            " where ObjectID = @ObjectID"
                            "   and PictureIndex = @PictureIndex",
                            m_connection);
            cmd.AddParameter("@ObjectID", m_node->GetObjectID());
            cmd.AddParameter("@PictureIndex", slot);
            CSqlDataReader r = cmd.ExecuteQuery();
            if (r.Read()) {
                hasRow = true;
                stored = r.IsDBNull(0) ? std::string() : r.GetString(0);
                storedSeason = r.IsDBNull(1) ? -1 : r.GetInt32(1);
            }
        }
        m_seasons.clear();
        {
            CSqlCommand cmd("select DisplayValue, Info.InfoID"
                            "  from Info"
                            " inner join Translation on Translation.InfoID = Info.InfoID"
                            " where InfoType = 5"
                            "   and LocaleID = @LocaleID",
                            m_connection);
            cmd.AddParameter("@LocaleID", settings.GetLocale());
            CSqlDataReader r = cmd.ExecuteQuery();
            while (r.Read())
                m_seasons.push_back({r.IsDBNull(0) ? std::string() : r.GetString(0), r.GetInt32(1)});
        }

        // The file the slot names now, and where the dialog starts.
        const std::string name = StoredToPath(stored);
        PictureRequest request;
        request.parent = m_window;
        const size_t slash = name.rfind('/');
        if (slash == std::string::npos) {
            request.folder = folder;
            request.fileName = name;
        } else {
            const std::string part = name.substr(0, slash + 1);
            // A stored name with a folder part is resolved as in PicturePath, so "Trees/oak.png"
            // opens the dialog in the library's "Trees/" folder with "oak.png" as the file name.
            request.folder = IsAbsolutePath(part) ? part : withSlash(StoredToPath(library)) + part;
            request.fileName = name.substr(slash + 1);
        }
        const std::string current = request.folder + request.fileName;

        // Slot 1, the main picture, can only be replaced. For the others a Yes deletes the row and
        // ends here, while a No goes on to the chooser to pick a replacement. A row without a file
        // name is deleted without asking, and the chooser still opens.
        if (hasRow && slot >= 2) {
            bool removed = stored.empty();
            if (!removed) {
                PfMessageRequest box;
                box.parent = m_window;
                box.kind = PfMessageKind::Question;
                box.buttons = PfMessageButtons::YesNo;
                box.text = CHvUtilVString(kHvUtilIdsRemoveAdditionalPicture, nullptr, stored);
                box.caption = CHvUtilVString(kHvUtilIdsRemoveAdditionalPictureCaption, nullptr);
                removed = PfMessageBox(box) == PfMessageAnswer::Yes;
            }
            if (removed) {
                CSqlCommand cmd("DELETE FROM Pictures WHERE ObjectID = @ObjectID AND PictureIndex = @PictureIndex",
                                m_connection);
                cmd.AddParameter("@ObjectID", m_node->GetObjectID());
                cmd.AddParameter("@PictureIndex", slot);
                cmd.ExecuteNonQuery();
                ClearSlot(slot);
                Changed();
                // The row is gone, so a file chosen below has to be inserted; an update would
                // match nothing.
                hasRow = false;
                if (!stored.empty())
                    return;
            }
        }

        request.title = CHvUtilVString(kHvUtilIdsSelectPictureFile, nullptr);
        // Description and patterns alternate between the bars. The patterns come in both cases for
        // file systems where "*.png" does not match "OAK.PNG".
        request.filter = std::string(CHvUtilVString(kHvUtilIdsPictureFilter, nullptr)) +
                         "|*.vdi;*.png;*.jpg;*.jpeg;*.bmp;*.VDI;*.PNG;*.JPG;*.JPEG;*.BMP|" +
                         std::string(CHvUtilVString(kHvUtilIdsAllFilesFilter, nullptr)) + "|*";
        request.seasons = m_seasons;
        for (size_t i = 0; i < m_seasons.size(); ++i) {
            if (m_seasons[i].infoID == storedSeason && storedSeason != -1)
                request.season = static_cast<int>(i);
        }
        const std::optional<PictureChoice> choice = Choose(request);
        if (!choice) {
            // Cancelling keeps the row, but its large thumbnail is made afresh from the current
            // file if that still loads.
            CHvUIBmp picture;
            if (hasRow && loadPicture(picture, current))
                StoreThumbnail(slot, "BigThumbnail", picture, kBigThumbnail);
            return;
        }
        const std::string chosen = StoredToPath(choice->path);
        // Choosing the file the slot already names skips the store and goes straight to the count
        // below.
        if (chosen != current) {
            // The choice holds an index into m_seasons, while the table stores the InfoID; an
            // index out of range, including -1, is stored as -1.
            const int season = choice->season >= 0 && choice->season < static_cast<int>(m_seasons.size())
                                   ? m_seasons[choice->season].infoID
                                   : -1;
            const size_t cut = chosen.rfind('/');
            // A file directly in the subcategory's folder is stored by its bare name, which
            // PicturePath later resolves against that folder; a file elsewhere keeps its full
            // path. With folder "C:/Img/Trees/", "c:/img/trees/oak.png" is stored as "oak.png"
            // because the comparison ignores case.
            const std::string chosenFolder = cut == std::string::npos ? std::string() : chosen.substr(0, cut + 1);
            const std::string storedName =
                PfTextCodec::CompareNoCase(chosenFolder, folder) == 0 ? chosen.substr(cut + 1) : chosen;
            CHvUIBmp picture;
            // Loaded before the transaction opens. A file that does not load is still stored by
            // name, only without thumbnails and with an empty slot picture.
            const bool loads = loadPicture(picture, chosen);
            {
                CSqlTransaction transaction(m_connection);
                CSqlCommand cmd(m_connection);
                if (hasRow)
                    cmd.SetStatement("update Pictures set PictureFileName = @PictureFileName, Thumbnail = NULL,"
                                     " PictureSeason = @PictureSeason"
                                     " where ObjectID = @ObjectID and PictureIndex = @PictureIndex");
                else
                    cmd.SetStatement("insert into Pictures (ObjectID, PictureFileName, PictureIndex, PictureSeason,"
                                     " Favorites) values (@ObjectID, @PictureFileName, @PictureIndex, @PictureSeason,"
                                     " 0)");
                cmd.AddParameter("@PictureFileName", storedName);
                cmd.AddParameter("@PictureSeason", season);
                cmd.AddParameter("@ObjectID", m_node->GetObjectID());
                cmd.AddParameter("@PictureIndex", slot);
                cmd.ExecuteNonQuery();
                if (loads) {
                    // Each size starts from the full picture in a bitmap of its own, because
                    // StoreThumbnail shrinks what it is given. The row has to be written first, as
                    // StoreThumbnail only updates an existing one, and Commit comes last so that
                    // name and thumbnails are stored together.
                    CHvUIBmp square;
                    square.SetImage(picture.Image());
                    StoreThumbnail(slot, "Thumbnail", square, settings.GetThumbsize());
                    CHvUIBmp big;
                    big.SetImage(picture.Image());
                    StoreThumbnail(slot, "BigThumbnail", big, kBigThumbnail);
                }
                transaction.Commit();
            }
            Slot& s = m_slots[slot - 1];
            // isDefault is left alone here, since replacing the file does not touch the row's
            // default mark.
            s.enabled = true;
            s.picture = PfImage();
            if (loads) {
                CHvUIBmp shown;
                shown.SetImage(picture.Image());
                shown.createThumbnail(kPictureWidth, kPictureHeight);
                s.picture = shown.Image();
            }
            Changed();
            if (slot == 1 && loads) {
                // The editor is two parents up, with the tab pane in between. If either cast
                // fails, the editor's picture is simply not refreshed; the stored data is already
                // complete.
                auto* tab = dynamic_cast<CSubPane*>(GetParent());
                auto* editor = tab ? dynamic_cast<COEMainDialog*>(tab->GetParent()) : nullptr;
                if (editor) {
                    CHvUIBmp small;
                    small.SetImage(picture.Image());
                    small.createThumbnail(kListPicture, kListPicture);
                    const uint8_t* bytes = nullptr;
                    const size_t size = small.FileData(&bytes, CHvUIBmp::kPng);
                    editor->AddImage(m_node->GetObjectID(), bytes, static_cast<int>(size));
                }
            }
        }
        // After a choice this slot has a row, so a count of 1 means it is the object's only
        // picture, and it becomes the default without being asked for. With two or more rows the
        // marks stay as they are.
        CSqlCommand count("select count(PictureIndex) from Pictures where ObjectID = @ObjectID", m_connection);
        count.AddParameter("@ObjectID", m_node->GetObjectID());
        CSqlDataReader r = count.ExecuteQuery();
        const int pictures = r.Read() ? r.GetInt32(0) : 0;
        // Closed by hand because this reader's scope runs on past WriteDefault, which starts a
        // transaction on the same connection.
        r.Close();
        if (pictures == 1) {
            WriteDefault(slot);
            for (int i = 1; i <= kSlots; ++i)
                m_slots[i - 1].isDefault = i == slot;
            Changed();
        }
    } catch (const std::exception& e) {
        ShowError(e);
        // The slots may have changed before the failure, so they are drawn again as they now
        // stand.
        Changed();
    }
}

void COEImages::AddToFavorites(int slot)
{
    if (!m_node || slot < 1 || slot > kSlots)
        return;
    try {
        int pictureID = -1;
        {
            CSqlCommand cmd("select PictureID from Pictures where ObjectID = @ObjectID and PictureIndex = " +
                                std::to_string(slot),
                            m_connection);
            cmd.AddParameter("@ObjectID", m_node->GetObjectID());
            CSqlDataReader r = cmd.ExecuteQuery();
            // Favourites refer to the row's PictureID rather than the slot number, so a slot
            // without a row has nothing to file and no dialog opens. The block also ends the
            // reader before the modal dialog runs.
            if (!r.Read())
                return;
            pictureID = r.GetInt32(0);
        }
        CAddToFavorites dialog(m_window);
        dialog.SetObjectID(m_node->GetObjectID());
        dialog.SetPictureID(pictureID);
        dialog.DoModal();
    } catch (const std::exception& e) {
        ShowError(e);
    }
}
