/*
 * Fills a content view's list from the catalogue database and brings in its thumbnails without
 * holding up the screen. A fill enters a FillScope, reads its rows, calls ResetList to start a new
 * generation and adds entries through AddEntry, which gives each entry an image slot of the same
 * number in m_pictures and m_images. When the scope ends, FeedLoader hands waiting slots to the
 * loader, those in view first, and DeliverThumbnails later puts the results back by generation and
 * image number. Indexes given to the list methods mean the sorted order, which SortEntries makes
 * when it is next needed. The naming flags are globals, so a change made through one core shows in
 * the others.
 */
#include "photo/cataloguewx/CContentCore.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <exception>
#include <filesystem>
#include <map>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "photo/catalogue/CCatalogueReads.h"
#include "photo/catalogue/CDbLandscape_ex.h"
#include "photo/catalogue/CatalogueSettings.h"
#include "photo/cataloguewx/CThumbnailLoader.h"
#include "photo/document/CObjectData.h"
#include "platform/PfSettings.h"
#include "util/db/HvDbObject.h"
#include "util/dialogs/CHvDlgZonePicker.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"
#include "util/sql/CatalogPicture.h"

namespace pictavo {

// With both flags off the names are botanical; with both on, Spanish wins, because NameByMode
// tests it first.
bool g_bSpanishNames = false;
bool g_bCommonNames = true;
// Follows the two flags above: the constructor sets it from them after reading the settings.
int g_nResultNameCommand = 1014;
std::vector<int> g_arrSearchResultIDs;

namespace {

// Search naming commands of the context menu.
constexpr int kResultsCommon = 1014;
constexpr int kResultsBotanical = 1015;
constexpr int kResultsSpanish = 1016;
// The error line of a failed fill.
constexpr int kErrorAddingObjects = 5;
// Picture indexes run from 1 to 6 and are used directly as subscripts, which is why the path
// arrays have seven places and place 0 stays empty.
constexpr int kFirstPicture = 1;
constexpr int kLastPicture = 6;
// Pictures made ahead of the entries in view, in screens.
constexpr int kScreensAhead = 2;
// A floor for small views: with 10 entries in view two screens would be 20, so 64 are asked for;
// with 40 in view two screens are 80, and 80 is used.
constexpr int kMinimumAhead = 64;
// The columns of a subcategory fill's rows.
enum eFillColumn : int {
    // The order must match the select list in ReadFillRows, since cells are found by these numbers
    // alone. A new column goes before kFillColumns, which is the count.
    kFillCommonName,
    kFillBotanicalName,
    kFillObjectId,
    kFillZones,
    kFillSpanishName,
    kFillPictureIndex,
    kFillPictureFile,
    kFillColumns
};

// A whole decimal number of a cell; 0 for an empty cell or one that is no number.
int CellNumber(const std::string& text)
{
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are stepped over
    // first. Text after the digits is ignored: " +12 m" gives 12. A number too large for an int
    // gives 0, the same as a cell without a number.
    int value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && (*first == ' ' || *first == '\t'))
        ++first;
    if (first < last && *first == '+')
        ++first;
    const auto r = std::from_chars(first, last, value);
    return r.ec == std::errc() ? value : 0;
}

// A statement's text with its ids formatted in.
std::string WithId(const char* before, int id, const char* after = "")
{
    return std::string(before) + std::to_string(id) + after;
}

// "… %d of %d" with i and n; other conversions stay as they are.
std::string StepText(const std::string& format, int i, int n)
{
    // Only the first two %d are replaced: "Loading favorite %d of %d" with 3 and 12 gives "Loading
    // favorite 3 of 12", and a third %d would be copied as it stands. The format may come from a
    // caller, so it is not passed to a printf function.
    std::string out;
    int which = 0;
    for (size_t p = 0; p < format.size(); ++p) {
        if (format[p] == '%' && p + 1 < format.size() && format[p + 1] == 'd' && which < 2) {
            out += std::to_string(which++ == 0 ? i : n);
            ++p;
        } else {
            out += format[p];
        }
    }
    return out;
}

// Takes the zero-based step i. Dividing by n + 1 keeps the last step below 100 (i = 8 of n = 9
// gives 900 / 10 = 90), and the long long product cannot overflow for large lists.
int ProgressPosition(int i, int n) { return static_cast<int>((static_cast<long long>(i) + 1) * 100 / (n + 1)); }

// Changes A to Z only. Bytes outside ASCII, such as those of accented letters in UTF-8, pass
// unchanged, so the sort does not match accented capitals with their small letters.
std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

// Marks a fill as running for its whole length, so that a second fill asked
// for meanwhile (from a paint, say) is refused instead of running into the
// half-filled list.
class CContentCore::FillScope {
public:
    // m_entered takes the flag's old value before the body sets it, so a nested scope finds the
    // flag already on and reports that it was refused. The caller must test Entered() and return
    // before touching the list.
    explicit FillScope(CContentCore& core) : m_core(core), m_entered(!core.m_bFilling) { core.m_bFilling = true; }
    // The pictures of the new entries are asked for once the fill is over.
    ~FillScope()
    {
        // A refused scope leaves the flag alone: it belongs to the outer fill, which is still
        // running.
        if (!m_entered)
            return;
        // The flag has to be off before FeedLoader is called, because FeedLoader returns at once
        // while a fill is running.
        m_core.m_bFilling = false;
        m_core.FeedLoader();
    }
    bool Entered() const { return m_entered; }

private:
    CContentCore& m_core;
    bool m_entered;
};

const PfImage* CContentImageList::Get(int index) const
{
    // Gives null for a bad index and for a picture that is waiting, queued or failed, so a caller
    // must be ready to draw without one. The pointer leads into m_images and must not be kept
    // across ResetList or AddEntry.
    if (index < 0 || index >= GetImageCount())
        return nullptr;
    const Image& image = m_images[static_cast<size_t>(index)];
    return image.state == eState::Ready ? &image.image : nullptr;
}

// Building a core has effects beyond itself: it reads the naming flags again and empties the
// shared search results. The settings must be read first, as the naming command is derived from
// the flags.
CContentCore::CContentCore(int mode, CDbLandscape_ex* catalogue, CContentHost* host)
    : m_nMode(mode), m_pCatalogue(catalogue), m_pHost(host)
{
    ReadNamingSettings();
    g_arrSearchResultIDs.clear();
    g_nResultNameCommand = g_bSpanishNames ? kResultsSpanish : g_bCommonNames ? kResultsCommon : kResultsBotanical;
}

CContentCore::~CContentCore() { StopThumbnails(); }

void CContentCore::StopThumbnails()
{
    if (m_pLoader)
        m_pLoader->Stop();
}

// Reads the explorer's two flags, then lets the planner's choice replace them. A missing planner
// value counts as "0" and so switches to common names; the explorer's flags survive only if the
// stored text is empty or its number is not 0, 1 or 2. With null settings the planner's choice
// comes from the shared PfSettings instance.
void CContentCore::ReadNamingSettings(PfSettings* settings)
{
    g_bCommonNames = ReadShowCommonNames(settings) == 1;
    g_bSpanishNames = ReadShowSpanishNames(settings) == 1;
    // The planner's choice, "0" when it is missing, overrides the content
    // explorer's own flags; an empty text leaves them.
    PfSettings& store = settings ? *settings : PfSettings::Instance();
    std::string text = "0";
    if (store.GetType(PfSettingsRoot::CurrentUser, kPlannerPreferencesKey, "ShowSymbolNameAs") == PfSettingType::String)
        text = store.GetString(PfSettingsRoot::CurrentUser, kPlannerPreferencesKey, "ShowSymbolNameAs").value_or("0");
    if (text.empty())
        return;
    switch (LeadingNumber(text)) {
    case 0:
        g_bCommonNames = true;
        g_bSpanishNames = false;
        break;
    case 1:
        g_bCommonNames = false;
        g_bSpanishNames = false;
        break;
    case 2:
        g_bCommonNames = false;
        g_bSpanishNames = true;
        break;
    default:
        break;
    }
}

// ---- the list -------------------------------------------------------------

void CContentCore::SortEntries() const
{
    // Sorting waits until an index is used, so a fill that adds a thousand entries need not sort
    // after each of them. The method is const because reading methods such as Entry call it.
    if (m_bSorted)
        return;
    // Sorted by text without regard to case; entries of equal text keep the
    // order they were added in.
    std::vector<std::pair<std::string, size_t>> keys;
    // The lower-case text is made once for each entry instead of in every comparison, and the
    // position beside it tells which entry to move.
    keys.reserve(m_entries.size());
    for (size_t i = 0; i < m_entries.size(); ++i)
        keys.emplace_back(Lower(m_entries[i].m_strText), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<CContentEntry> sorted;
    sorted.reserve(m_entries.size());
    for (const auto& k : keys)
        sorted.push_back(std::move(m_entries[k.second]));
    m_entries.swap(sorted);
    m_bSorted = true;
}

int CContentCore::GetItemCount() const { return static_cast<int>(m_entries.size()); }

// Sorts before it looks, so index means the place on screen. The pointer leads into m_entries and
// holds only until the list is next changed or sorted.
const CContentEntry* CContentCore::Entry(int index) const
{
    SortEntries();
    if (index < 0 || index >= GetItemCount())
        return nullptr;
    return &m_entries[static_cast<size_t>(index)];
}

// Removes the entries but leaves their pictures and image slots; ResetList clears those as well.
// An empty list counts as sorted.
void CContentCore::DeleteAllItems()
{
    m_entries.clear();
    m_bSorted = true;
    m_nSelected = -1;
}

// The selection is dropped even when index is out of range. The entry's image slot stays, because
// other entries refer to their images by number and removing a slot would shift those numbers.
void CContentCore::DeleteItem(int index)
{
    if (index >= 0 && index < GetItemCount())
        m_entries.erase(m_entries.begin() + index);
    m_nSelected = -1;
}

void CContentCore::SelectItem(int index) { m_nSelected = index >= 0 && index < GetItemCount() ? index : -1; }

// Returns -1 and leaves both outputs untouched when nothing is selected. Either pointer may be
// null if the caller does not need that part.
int CContentCore::GetSelected(int* image, CContentItemData* itemData) const
{
    const CContentEntry* entry = Entry(m_nSelected);
    if (!entry)
        return -1;
    if (image)
        *image = entry->m_nImage;
    if (itemData)
        *itemData = entry->m_data;
    return m_nSelected;
}

// An item of -1 means the selected entry, and no entry gives an empty text. With common names off,
// the catalogue is asked to convert the name; a result of -1 or an empty conversion keeps the
// entry's own text.
const char* CContentCore::GetItemName(int item) const
{
    // One buffer serves all cores: the returned pointer shows the new name after the next call, so
    // a caller that needs two names must copy the first.
    static std::string name;
    const CContentEntry* entry = Entry(item == -1 ? m_nSelected : item);
    name = entry ? entry->m_strText : std::string();
    if (!g_bCommonNames && m_pCatalogue && !name.empty()) {
        std::string converted;
        if (m_pCatalogue->convertPlantName(name, &converted, false) != -1 && !converted.empty())
            name = converted;
    }
    return name.c_str();
}

const PfImage* CContentCore::Thumbnail(int image) const { return m_imgThumbnails.Get(image); }

void CContentCore::ResetList()
{
    // What the older fill made is still right for the catalogue.
    StoreCells();
    DeleteAllItems();
    m_imgThumbnails.DeleteImageList();
    m_pictures.clear();
    m_nLastImage = 0;
    m_nNextToQueue = 0;
    // Image numbers start again from 0 after a reset, so a late result for old image 3 would land
    // on the new image 3. The new generation number lets DeliverThumbnails turn such results away.
    ++m_nGeneration;
    if (m_pLoader)
        m_pLoader->StartGeneration(m_nGeneration);
}

// Appends to m_pictures and m_images together, so one number finds both the source of a picture
// and its loaded state. That number goes into the entry, which keeps it when sorting moves the
// entry. The new slot is not queued here; FeedLoader does that later.
void CContentCore::AddEntry(const std::string& text, const Picture& picture, CContentItemData data)
{
    // The first entry of a list sets the picture size for those that follow, whatever edge they
    // bring.
    if (!m_imgThumbnails.IsCreated() || GetItemCount() == 0)
        m_imgThumbnails.Create(picture.edge, picture.edge);
    Picture p = picture;
    // Every picture of a list has the list's size.
    p.edge = m_imgThumbnails.ImageWidth();
    m_pictures.push_back(std::move(p));
    m_imgThumbnails.m_images.emplace_back();
    m_nLastImage = m_imgThumbnails.GetImageCount() - 1;
    m_entries.push_back(CContentEntry{text, m_nLastImage, data});
    // One entry is in order by itself; from the second on, the list is marked for sorting the next
    // time an index is used.
    m_bSorted = m_entries.size() < 2;
}

// Erasing shifts the entries behind it, so the selection is remembered by image number and looked
// up again: with entry 5 selected and entry 2 removed, the selection becomes 4. If the selected
// entry itself goes, nothing is selected. The slot and picture stay, so other image numbers keep
// their meaning.
void CContentCore::RemoveEntriesOfImage(int image)
{
    // m_nSelected is an index into the sorted list, so the order must be settled before the loop
    // below compares positions.
    SortEntries();
    const CContentEntry* selected = Entry(m_nSelected);
    const int selectedImage = selected ? selected->m_nImage : -1;
    std::erase_if(m_entries, [image](const CContentEntry& e) { return e.m_nImage == image; });
    m_nSelected = -1;
    if (selectedImage != image)
        for (int i = 0; i < GetItemCount(); ++i)
            if (m_entries[static_cast<size_t>(i)].m_nImage == selectedImage)
                m_nSelected = i;
}

// Spanish is tried first, then common, then botanical. An empty Spanish or botanical name falls
// back to the common one, so an entry loses its text only if the common name is empty too.
std::string CContentCore::NameByMode(const std::string& common, const std::string& botanical,
                                     const std::string& spanish) const
{
    if (g_bSpanishNames)
        return spanish.empty() ? common : spanish;
    if (g_bCommonNames)
        return common;
    return botanical.empty() ? common : botanical;
}

// Appends to rows without clearing them, so a caller that reuses the vector clears it first. A
// statement that finds nothing still returns true; false means no database or a table that did not
// open. Each added row has exactly the given number of cells.
bool CContentCore::SelectRows(CHvDatabase_ex* db, const std::string& statement, int columns,
                              std::vector<std::vector<std::string>>& rows)
{
    if (!db)
        return false;
    const int handle = db->openTable(statement);
    if (handle < 0)
        return false;
    const int count = db->RecordCount(handle);
    rows.reserve(rows.size() + static_cast<size_t>(std::max(0, count)));
    for (int r = 0; r < count; ++r) {
        std::vector<std::string> row;
        row.reserve(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c)
            row.push_back(db->Value(handle, c, r, 0));
        rows.push_back(std::move(row));
    }
    // deleteLastTable takes no handle, so no other table may be opened on db between openTable and
    // this call.
    db->deleteLastTable();
    return true;
}

// ---- thumbnails -----------------------------------------------------------

void CContentCore::SetVisibleRange(int first, int last)
{
    // The range is kept as given, even if it lies outside the list; FeedLoader clamps it on use.
    m_nVisibleFirst = first;
    m_nVisibleLast = last;
    FeedLoader();
}

// Turns the waiting slots among images into jobs, in the order given, and marks them as queued.
// The mark keeps a picture from being asked for twice when overlapping ranges come in as the user
// scrolls.
void CContentCore::Queue(const std::vector<int>& images, std::vector<CThumbnailJob>& jobs)
{
    std::vector<int> wanted;
    for (int image : images) {
        CContentImageList::Image& slot = m_imgThumbnails.m_images[static_cast<size_t>(image)];
        if (slot.state != CContentImageList::eState::Waiting)
            continue;
        slot.state = CContentImageList::eState::Queued;
        wanted.push_back(image);
    }
    if (wanted.empty())
        return;
    // The stored thumbnails are read here, in one statement for the lot:
    // workers never read the catalogue.
    std::map<std::pair<int, int>, std::vector<uint8_t>> cells;
    if (m_pCatalogue && m_pCatalogue->Facade()) {
        std::string ids;
        for (int image : wanted) {
            const Picture& p = m_pictures[static_cast<size_t>(image)];
            // A picture without a file shows the placeholder, and no stored thumbnail is looked up
            // for it.
            if (p.path.empty())
                continue;
            if (!ids.empty())
                ids += ',';
            // An object with three pictures puts its id in the list three times, which does not
            // change what the statement finds. The rows cover all stored pictures of the object,
            // so they are keyed by object id and picture index.
            ids += std::to_string(p.objectId);
        }
        if (!ids.empty()) {
            try {
                std::string statement = "Select ObjectID, PictureIndex, Thumbnail from Pictures where ObjectID in (";
                statement += ids;
                statement += ") and Thumbnail is not null";
                CSqlCommand cmd(statement, m_pCatalogue->Facade()->Connection());
                CSqlDataReader r = cmd.ExecuteQuery();
                while (r.Read())
                    if (!r.IsDBNull(0) && !r.IsDBNull(1))
                        cells.emplace(std::make_pair(r.GetInt32(0), r.GetInt32(1)), r.GetBinary(2));
            } catch (const std::exception&) {
                // No stored thumbnails: the workers make them from the files.
                cells.clear();
            }
        }
    }
    for (int image : wanted) {
        const Picture& p = m_pictures[static_cast<size_t>(image)];
        CThumbnailJob job;
        // The generation and image number travel with the job and come back with its result; they
        // are all that ties the result to this slot.
        job.generation = m_nGeneration;
        job.image = image;
        job.edge = p.edge;
        job.path = p.path;
        job.listStyle = m_bListStyle;
        job.recolour = p.recolour;
        if (p.placeholder)
            job.placeholder = m_pHost->PlaceholderPath();
        // The cell is moved out of the map, so the worker gets it with the job and need not read
        // the catalogue.
        if (auto found = cells.find({p.objectId, p.pictureIndex}); found != cells.end() && !p.path.empty())
            job.storedCell = std::move(found->second);
        jobs.push_back(std::move(job));
    }
}

// Does nothing during a fill, when the list and its order are still changing; FillScope calls it
// again at the end. It is cheap to call often, since Queue passes over slots that are no longer
// waiting.
void CContentCore::FeedLoader()
{
    if (m_bFilling || m_imgThumbnails.GetImageCount() == 0)
        return;
    if (!m_pLoader) {
        // The count lies between 2 and 8: hardware_concurrency may return 0 when it cannot tell,
        // which becomes 2, and 16 becomes 8.
        const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
        m_pLoader = std::make_unique<CThumbnailLoader>([host = m_pHost] { host->ThumbnailsWaiting(); },
                                                       static_cast<int>(std::min(cores, 8u)));
        // ResetList tells the generation only to a loader that exists already, so a loader made
        // after a reset must be given the current one here.
        m_pLoader->StartGeneration(m_nGeneration);
    }
    SortEntries();
    const int count = GetItemCount();
    // For an empty list first becomes 0 and last becomes -1, so the loops below add nothing and no
    // entry is read.
    const int first = std::clamp(m_nVisibleFirst, 0, std::max(0, count - 1));
    const int last = std::clamp(m_nVisibleLast, -1, count - 1);
    std::vector<int> images;
    for (int i = first; i <= last; ++i)
        images.push_back(m_entries[static_cast<size_t>(i)].m_nImage);
    std::vector<CThumbnailJob> visible;
    Queue(images, visible);
    m_pLoader->Submit(std::move(visible), true);
    // Then the entries after the view, a few screens ahead.
    const int ahead = std::max(kMinimumAhead, (last - first + 1) * kScreensAhead);
    images.clear();
    // With entries 10 to 49 in view, ahead is 80 and this takes entries 50 to 129, or fewer at the
    // end of the list.
    for (int i = last + 1; i < count && i <= last + ahead; ++i)
        images.push_back(m_entries[static_cast<size_t>(i)].m_nImage);
    std::vector<CThumbnailJob> later;
    Queue(images, later);
    m_pLoader->Submit(std::move(later), false);
}

// Tells whether a picture between first and last is still to come. A failed picture does not count
// as pending; otherwise one unreadable file would hold back the storing of cells in
// DeliverThumbnails.
bool CContentCore::ThumbnailsPending(int first, int last) const
{
    SortEntries();
    for (int i = std::max(0, first); i <= last && i < GetItemCount(); ++i) {
        const int image = m_entries[static_cast<size_t>(i)].m_nImage;
        if (image < 0 || image >= m_imgThumbnails.GetImageCount())
            continue;
        const auto state = m_imgThumbnails.m_images[static_cast<size_t>(image)].state;
        if (state == CContentImageList::eState::Waiting || state == CContentImageList::eState::Queued)
            return true;
    }
    return false;
}

bool CContentCore::ThumbnailsBusy() const { return m_pLoader && m_pLoader->Busy() > 0; }

// Takes the loader's finished results into the list and returns how many pictures were settled,
// failed ones included. Results that bring only a cell to store are not counted, as they change
// nothing on screen.
int CContentCore::DeliverThumbnails()
{
    if (!m_pLoader)
        return 0;
    std::vector<CThumbnailResult> results = m_pLoader->Take();
    int taken = 0;
    for (CThumbnailResult& r : results) {
        // A result of an earlier generation is dropped before its image number is used, since that
        // number may now belong to another picture.
        if (r.generation != m_nGeneration || r.image < 0 || r.image >= m_imgThumbnails.GetImageCount())
            continue;
        // Such a result leaves the slot's state alone and adds only its cell to those waiting to
        // be written.
        if (r.cellOnly) {
            const Picture& p = m_pictures[static_cast<size_t>(r.image)];
            if (!r.cell.empty())
                m_cellsToStore.push_back({p.objectId, p.pictureIndex, std::move(r.cell)});
            continue;
        }
        ++taken;
        CContentImageList::Image& slot = m_imgThumbnails.m_images[static_cast<size_t>(r.image)];
        if (r.ok) {
            slot.image = std::move(r.picture);
            slot.state = CContentImageList::eState::Ready;
            const Picture& p = m_pictures[static_cast<size_t>(r.image)];
            if (r.fromPicture && !r.cell.empty())
                m_cellsToStore.push_back({p.objectId, p.pictureIndex, std::move(r.cell)});
        } else {
            // A picture that cannot be shown gives no entry; an assembly
            // keeps its entry without one.
            slot.state = CContentImageList::eState::Failed;
            if (!m_pictures[static_cast<size_t>(r.image)].keep)
                RemoveEntriesOfImage(r.image);
        }
    }
    // The cells are written once the pictures in view are all there, so
    // that writing them never holds up the screen.
    if (!m_cellsToStore.empty() && !ThumbnailsPending(m_nVisibleFirst, m_nVisibleLast))
        StoreCells();
    // Removing failed entries moves later ones up into view, and their pictures may not have been
    // asked for yet.
    FeedLoader();
    return taken;
}

// Writes the collected cells back to the Pictures table, from which Queue reads them in later
// fills.
void CContentCore::StoreCells()
{
    std::vector<StoredCell> cells;
    // The waiting list is emptied before anything can fail, so cells that cannot be written are
    // dropped instead of being tried again at each delivery.
    cells.swap(m_cellsToStore);
    if (cells.empty() || !m_pCatalogue || !m_pCatalogue->Facade())
        return;
    // The cell is a cache: a catalogue that cannot keep it (read-only,
    // locked, gone) still shows the thumbnails, made again next time.
    try {
        CSqlConnection& connection = m_pCatalogue->Facade()->Connection();
        // One transaction covers the batch, which spares a commit for each thumbnail. Commit is
        // reached only if every update has run.
        CSqlTransaction transaction(connection);
        for (const StoredCell& c : cells) {
            CSqlCommand update("Update Pictures set Thumbnail = @Thumbnail"
                               " where ObjectID = @ObjectID and PictureIndex = @PictureIndex",
                               connection);
            update.AddParameter("@Thumbnail", c.png);
            update.AddParameter("@ObjectID", c.objectId);
            update.AddParameter("@PictureIndex", c.pictureIndex);
            update.ExecuteNonQuery();
        }
        transaction.Commit();
    } catch (const std::exception&) {
    }
}

// ---- the object and assembly entries --------------------------------------

void CContentCore::ObjectPictures(int objectId, std::string (&paths)[7])
{
    for (std::string& p : paths)
        p.clear();
    if (!m_pCatalogue || objectId <= 0)
        return;
    std::vector<std::vector<std::string>> rows;
    if (!SelectRows(m_pCatalogue, WithId("Select PictureIndex, PictureFileName from Pictures where ObjectID = ", objectId),
                    2, rows))
        return;
    CSubCategoryData_ex sub;
    bool haveFolder = false;
    for (const auto& row : rows) {
        const int index = CellNumber(row[0]);
        if (index < kFirstPicture || index > kLastPicture || row[1].empty() || !paths[index].empty())
            continue;
        // The image folder is read at most once with success, and only if a file name needs it. If
        // the lookup fails, just the rows that need the folder are passed over.
        if (CatalogPictureNeedsFolder(row[1]) && !haveFolder) {
            haveFolder = m_pCatalogue->SubCategoryData(objectId, &sub);
            if (!haveFolder)
                continue;
        }
        paths[index] = CatalogPicturePath(sub.m_strImageFolder, row[1]);
    }
}

// Reads the object's pictures with a statement of its own, which suits single entries;
// FillSubcategory has the paths already and calls AddObjectPictures directly. A null name becomes
// an empty text.
void CContentCore::AddObjectItem(const char* name, int objectId, int size, int kind, int zoneMask,
                                 const char* zoneList, int pictureId)
{
    try {
        std::string paths[7];
        ObjectPictures(objectId, paths);
        AddObjectPictures(name ? name : "", objectId, size, kind, zoneMask, zoneList, pictureId, paths);
    } catch (const std::exception&) {
        // Entries added so far stay; the rest of this object is left out.
    }
}

// Adds one entry or several, depending on kind: a picture id or the all-season kind gives at most
// one, otherwise each picture file gives its own. Picture 1 gets an entry even without a file,
// through the placeholder: files at 1 and 3 give entries 1 and 3, while a single file at 4 gives
// entries 1 and 4.
void CContentCore::AddObjectPictures(const std::string& name, int objectId, int size, int kind, int zoneMask,
                                     const char* zoneList, int pictureId, const std::string (&paths)[7])
{
    CCatalogueReads reads(m_pCatalogue);
    int target = 0;
    if (kind == kAllSeasonPicture) {
        target = kFirstPicture;
        int season = -1;
        // Looks for the first picture marked for all seasons. A season of -1 ends the search
        // early, and if none is found picture 1 is used.
        for (int i = kFirstPicture; i <= kLastPicture; ++i) {
            reads.GetPictureSeasonName(objectId, i, &season);
            if (season == kAllSeasons) {
                target = i;
                break;
            }
            if (season == -1)
                break;
        }
    } else if (kind == kPictureId && objectId > 0) {
        target = reads.GetPictureIndex(objectId, pictureId);
    }
    // An index above 6 becomes 1. One below 1 is left as it is and gives no entry, since it
    // matches neither a path nor the placeholder.
    if (target > kLastPicture)
        target = kFirstPicture;
    if (size < kThumbnailSizeMin || size > kThumbnailSizeMax)
        size = kThumbnailSizeDefault;
    // The two differ for a picture id with an object id of 0 or below: there is no target to look
    // up, so the loop starts at picture 1, adds the placeholder entry and stops.
    const bool single = kind == kPictureId || kind == kAllSeasonPicture;
    const bool hasTarget = kind == kAllSeasonPicture || (kind == kPictureId && objectId > 0);
    for (int j = kFirstPicture; j <= kLastPicture; ++j) {
        // With a target the loop body runs once for that index; the returns below keep it from
        // going on.
        if (hasTarget)
            j = target;
        Picture picture;
        picture.objectId = objectId;
        picture.pictureIndex = j;
        picture.edge = size;
        picture.recolour = m_pHost->IsQuickDesign();
        const bool havePicture = j >= kFirstPicture && j <= kLastPicture && !paths[j].empty();
        if (havePicture)
            picture.path = paths[j];
        // Picture 1 falls back to the placeholder.
        picture.placeholder = j == kFirstPicture;
        if (havePicture || picture.placeholder) {
            // A null zone list skips the test, as for favorites and for subcategory rows already
            // tested by FillSubcategory.
            if (zoneList && !CHvDlgZonePicker::inZone(zoneList, zoneMask)) {
                if (single || hasTarget)
                    return;
                continue;
            }
            AddEntry(name, picture, CContentItemData::Object(j, objectId));
            if (single)
                return;
        }
        if (hasTarget)
            return;
    }
}

// Adds one entry for a whole assembly, its text being the name and then its members in order, as
// in "Patio: Chair, Chair, Table". Repeated members are repeated in the text. An assembly without
// members gets no entry.
void CContentCore::AddAssemblyItem(int assemblyId, const char* assemblyName, const CAssemblyArray& members, int size)
{
    if (members.GetSize() == 0)
        return;
    std::string memberText;
    std::unordered_map<int, std::string> names;
    for (int i = 0; i < members.GetSize(); ++i) {
        const int id = members[i].ObjectID;
        // Names are kept by object id, so an assembly with twenty of the same object reads that
        // name once.
        auto found = names.find(id);
        if (found == names.end()) {
            std::string common;
            if (m_pCatalogue)
                m_pCatalogue->ObjectName(id, &common, nullptr, nullptr);
            found = names.emplace(id, common).first;
        }
        if (i > 0)
            memberText += ", ";
        memberText += found->second;
    }
    CCatalogueReads reads(m_pCatalogue);
    // The first member's picture stands for the whole assembly.
    const CAssemblyObject& first = members[0];
    int index = reads.GetPictureIndex(first.ObjectID, first.PictureID);
    if (index < kFirstPicture || index > kLastPicture)
        index = kFirstPicture;
    std::string paths[7];
    ObjectPictures(first.ObjectID, paths);
    Picture picture;
    picture.objectId = first.ObjectID;
    picture.pictureIndex = index;
    picture.edge = size > 0 ? size : kThumbnailSizeDefault;
    picture.path = paths[index];
    picture.placeholder = true;
    // Makes DeliverThumbnails leave the entry in the list even if its picture fails to load;
    // without it the assembly could not be chosen.
    picture.keep = true;
    AddEntry(std::string(assemblyName ? assemblyName : "") + ": " + memberText, picture,
             CContentItemData::Assembly(assemblyId));
}

// ---- the fills ------------------------------------------------------------

void CContentCore::FillSubcategory(int subcategoryId)
{
    FillScope scope(*this);
    if (!scope.Entered())
        return;
    m_pHost->WaitCursor(true);
    std::vector<std::vector<std::string>> rows;
    // The rows are read before the list is reset, so a failed read or an empty subcategory leaves
    // the previous list and m_nSubcategoryID in place.
    if (!ReadFillRows(subcategoryId, rows) || rows.empty()) {
        m_pHost->WaitCursor(false);
        return;
    }
    m_nSubcategoryID = subcategoryId;
    ResetList();

    // (The empty text is written '' above: PostgreSQL reads "" as a name.)
    // Each row names its picture too, so the pictures of the whole
    // subcategory come with the rows instead of a read per object and
    // picture index; the entries are the same.
    std::unordered_map<int, std::array<std::string, 7>> pictures;
    pictures.reserve(rows.size());
    std::string folder;
    bool haveFolder = false;
    for (const std::vector<std::string>& row : rows) {
        const int objectId = CellNumber(row[kFillObjectId]);
        const int index = CellNumber(row[kFillPictureIndex]);
        const std::string& name = row[kFillPictureFile];
        if (index < kFirstPicture || index > kLastPicture || name.empty())
            continue;
        std::string& slot = pictures[objectId][static_cast<size_t>(index)];
        if (!slot.empty())
            continue;
        // One folder serves all rows because they belong to the same subcategory; it is read
        // through the first object whose file name needs it.
        if (CatalogPictureNeedsFolder(name) && !haveFolder) {
            CSubCategoryData_ex sub;
            haveFolder = m_pCatalogue->SubCategoryData(objectId, &sub);
            folder = sub.m_strImageFolder;
            if (!haveFolder)
                continue;
        }
        slot = CatalogPicturePath(folder, name);
    }

    const bool progress = m_pHost->OpenProgress("Loading Objects...");
    const int size = m_pHost->ReadThumbnailSize();
    const int zoneMask = m_pHost->ClimateZoneMask();
    m_pHost->ShowList(false);
    if (progress)
        m_pHost->CaptureMouse(true);
    try {
        std::unordered_set<int> listed;
        listed.reserve(rows.size());
        // Objects mostly share a few zone lists: each is tested once.
        std::unordered_map<std::string, bool> inZones;
        const int n = static_cast<int>(rows.size());
        for (int i = 0; i < n; ++i) {
            const std::vector<std::string>& row = rows[static_cast<size_t>(i)];
            if (progress)
                m_pHost->SetProgress(StepText("Filtering object %d of %d", i + 1, n), ProgressPosition(i, n));
            const int objectId = CellNumber(row[kFillObjectId]);
            // An object with three pictures has three rows: the first adds it with all its
            // pictures, and the other two only move the progress on.
            if (listed.insert(objectId).second) {
                // An object without a zone list (NULL or empty) lies in every zone.
                const std::string& zones = row[kFillZones];
                bool inZone = true;
                if (!zones.empty()) {
                    // try_emplace adds the zone list with a provisional false and reports whether
                    // it was new, so the real test runs the first time a list is seen.
                    auto [known, added] = inZones.try_emplace(zones, false);
                    if (added)
                        known->second = CHvDlgZonePicker::inZone(zones.c_str(), zoneMask);
                    inZone = known->second;
                }
                if (inZone) {
                    // An object's pictures are taken once: it is listed once.
                    std::string paths[7];
                    auto found = pictures.find(objectId);
                    if (found != pictures.end())
                        for (int j = kFirstPicture; j <= kLastPicture; ++j)
                            paths[j] = std::move(found->second[static_cast<size_t>(j)]);
                    AddObjectPictures(NameByMode(row[kFillCommonName], row[kFillBotanicalName], row[kFillSpanishName]),
                                      objectId, size, kAllPictures, zoneMask, nullptr, 0, paths);
                }
            }
            m_pHost->PumpPaint();
        }
    } catch (const std::exception&) {
        // An error ends the loop but not the method: entries added so far stay, and the steps
        // below still release the mouse, close the progress and show the list again.
        m_pHost->LogError(kErrorAddingObjects, nullptr);
    }
    if (progress)
        m_pHost->CaptureMouse(false);
    if (progress)
        m_pHost->CloseProgress();
    m_pHost->ShowList(true);
    SetSubcategoryTitle(subcategoryId);
    m_pHost->WaitCursor(false);
}

// Returns true with no rows for an empty subcategory and false if the read failed. An object
// without a named picture file matches no row of the join, so it is not listed at all.
bool CContentCore::ReadFillRows(int subcategoryId, std::vector<std::vector<std::string>>& rows)
{
    const std::string statement =
        WithId("Select Objects.CommonName,Objects.BotanicalName,Objects.ObjectID,Objects.ClimateZones, "
               "Objects.SpanishName, Pictures.PictureIndex, Pictures.PictureFileName from Objects,Pictures"
               " where SubcategoryID = ",
               subcategoryId, " and Pictures.ObjectID = Objects.ObjectID and Pictures.PictureFileName <> ''");
    // The rows of a large subcategory are read straight into the fill's
    // lists, the cells as the catalogue's tables read them, without a table
    // of their own to copy them from.
    if (m_pCatalogue && m_pCatalogue->IsDBOpen() && m_pCatalogue->Facade()) {
        try {
            CSqlCommand cmd(statement, m_pCatalogue->Facade()->Connection());
            CSqlDataReader r = cmd.ExecuteQuery();
            while (r.Read()) {
                // The row starts as empty texts, so NULL cells simply stay empty and later code
                // can use all the columns without a check.
                std::vector<std::string> row(kFillColumns);
                for (int c = 0; c < kFillColumns; ++c)
                    if (!r.IsDBNull(c))
                        r.GetString(c, row[static_cast<size_t>(c)]);
                rows.push_back(std::move(row));
            }
            return true;
        } catch (const std::exception& e) {
            // Told as the catalogue object tells its own failed reads, at
            // once: reading again would wait for a lock a second time.
            rows.clear();
            if (m_pCatalogue->m_bReportErrors)
                DisplaySQLError(m_pCatalogue->MessageParent(), e);
            return false;
        }
    }
    // Reached when there is no open catalogue connection to read from directly; with no catalogue
    // at all SelectRows returns false.
    return SelectRows(m_pCatalogue, statement, kFillColumns, rows);
}

// Finds the category of the subcategory and shows both names on the title button, if the host has
// one. If neither category statement can run, title and items stay as they were; if the category
// is merely not found, its name is empty.
void CContentCore::SetSubcategoryTitle(int subcategoryId)
{
    std::vector<std::vector<std::string>> rows;
    int categoryId = -1;
    if (SelectRows(m_pCatalogue, WithId("Select CategoryID from Subcategories where SubcategoryID = ", subcategoryId), 1,
                   rows)
        && !rows.empty())
        categoryId = CellNumber(rows[0][0]);
    const bool report = m_pCatalogue && m_pCatalogue->m_bReportErrors;
    // Reporting is off for the two category reads, since a failed DisplayName read is answered by
    // the Category read below and should not bring up a message.
    if (m_pCatalogue)
        m_pCatalogue->m_bReportErrors = false;
    rows.clear();
    bool ran = false;
    if (m_pCatalogue && m_pHost->HasCategoryDisplayNames())
        ran = SelectRows(m_pCatalogue, WithId("Select DisplayName from Categories where CategoryID = ", categoryId), 1,
                         rows);
    if (!ran)
        ran = SelectRows(m_pCatalogue, WithId("Select Category from Categories where CategoryID = ", categoryId), 1,
                         rows);
    // The old setting must be back before the return below, or later failures in the catalogue
    // would go unreported.
    if (m_pCatalogue)
        m_pCatalogue->m_bReportErrors = report;
    if (!ran)
        return;
    const std::string category = rows.empty() ? std::string() : rows[0][0];
    if (m_pHost->HasTitleButton()) {
        rows.clear();
        std::string subcategory;
        if (SelectRows(m_pCatalogue,
                       "Select Subcategory from Subcategories where CategoryID = " + std::to_string(categoryId)
                           + " and SubcategoryID = " + std::to_string(subcategoryId),
                       1, rows)
            && !rows.empty())
            subcategory = rows[0][0];
        // "Plants" with "Roses" gives "Plants - Roses"; a subcategory named like its category is
        // shown once.
        m_pHost->SetTitle(category != subcategory ? category + " - " + subcategory : category);
    }
    m_pHost->RedrawItems();
}

// Lists a favorites folder in place of the present list. The reset comes before the read, so an
// empty folder or a failed read shows an empty list, unlike FillSubcategory. With quiet set no
// progress is opened.
void CContentCore::FillFavorites(bool quiet, int folderId)
{
    FillScope scope(*this);
    if (!scope.Entered())
        return;
    const int size = m_pHost->ReadThumbnailSize();
    ResetList();
    m_pHost->ShowList(false);
    const bool progress = !quiet && m_pHost->OpenProgress("Loading Favorites...");
    std::vector<std::vector<std::string>> rows;
    SelectRows(m_pCatalogue, WithId("Select ObjectID,PictureID from FavoritesDetail where FolderID=", folderId), 2,
               rows);
    const int n = static_cast<int>(rows.size());
    for (int i = 0; i < n; ++i) {
        if (progress)
            m_pHost->SetProgress(StepText("Loading favorite %d of %d", i + 1, n), ProgressPosition(i, n));
        const std::vector<std::string>& row = rows[static_cast<size_t>(i)];
        // An empty cell becomes -1 instead of CellNumber's 0. An object id of -1 still gets an
        // entry, which shows the placeholder.
        const int objectId = row[0].empty() ? -1 : CellNumber(row[0]);
        const int pictureId = row[1].empty() ? -1 : CellNumber(row[1]);
        std::string name;
        if (g_bSpanishNames) {
            std::vector<std::vector<std::string>> spanish;
            if (SelectRows(m_pCatalogue, WithId("Select SpanishName from Objects where ObjectID = ", objectId), 1,
                           spanish)
                && spanish.size() == 1)
                name = spanish[0][0];
            // Without a Spanish name the entry takes the object's common name, the same fallback
            // as in NameByMode.
            if (name.empty() && m_pCatalogue)
                m_pCatalogue->ObjectName(objectId, &name, nullptr, nullptr);
        } else if (m_pCatalogue) {
            std::string common;
            std::string botanical;
            m_pCatalogue->ObjectName(objectId, &common, &botanical, nullptr);
            name = !g_bCommonNames && !botanical.empty() ? botanical : common;
        }
        // Favorites are not filtered by climate zone, hence the null zone list and the mask of 0.
        AddObjectItem(name.c_str(), objectId, size, kPictureId, 0, nullptr, pictureId);
        m_pHost->PumpPaint();
    }
    if (progress)
        m_pHost->CloseProgress();
    m_pHost->ShowList(true);
    m_pHost->RedrawItems();
}

// Runs add for 0 to n - 1 inside a fill, with the list already reset and hidden, so add only has
// to append its entries. It must not start one of the other fills, which would be refused while
// this scope is open. stepText takes the step and the total as its two %d.
void CContentCore::FillUnderProgress(const std::string& title, const std::string& stepText, int n,
                                     const std::function<void(int)>& add)
{
    FillScope scope(*this);
    if (!scope.Entered())
        return;
    const bool progress = m_pHost->OpenProgress(title);
    ResetList();
    m_pHost->ShowList(false);
    if (progress)
        m_pHost->CaptureMouse(true);
    for (int i = 0; i < n; ++i) {
        if (progress)
            m_pHost->SetProgress(StepText(stepText, i + 1, n), ProgressPosition(i, n));
        add(i);
        m_pHost->PumpPaint();
    }
    if (progress) {
        m_pHost->CaptureMouse(false);
        m_pHost->CloseProgress();
    }
    m_pHost->ShowList(true);
}

void CContentCore::ClearStoredThumbnails()
{
    // The cells not yet written are of the thumbnails discarded here.
    m_cellsToStore.clear();
    if (!m_pCatalogue || !m_pCatalogue->Facade())
        return;
    // With the cells set to NULL, Queue finds no stored thumbnail and the workers make the
    // pictures from the files again. Pictures already loaded in this list stay as they are.
    CSqlCommand clear("Update Pictures set Thumbnail = NULL", m_pCatalogue->Facade()->Connection());
    clear.ExecuteNonQuery();
}

void CContentCore::ShowUserFolder()
{
    CCatalogueReads reads(m_pCatalogue);
    // With several user subcategories nothing is filled and the list stays as it is.
    if (reads.GetSubcategoryCount(kUserCategory) > 1)
        return;
    // Set here as well as in FillSubcategory, which sets it only after finding rows; an empty user
    // folder is thus remembered too.
    m_nSubcategoryID = reads.FindSubcategoryId(kUserCategory, "user");
    FillSubcategory(m_nSubcategoryID);
}

// Lists the saved assemblies, which lie in a database file of their own and not in the catalogue.
// The list is reset first, so it ends up empty if that file gives no rows.
void CContentCore::FillAssemblies(bool quiet)
{
    FillScope scope(*this);
    if (!scope.Entered())
        return;
    ResetList();
    const std::string path = (std::filesystem::path(CRegistry().GetDatabasePath()) / CRegistry::kGreenhouseFile).string();
    CHvDatabase_ex greenhouses(path);
    std::vector<std::vector<std::string>> rows;
    if (!SelectRows(&greenhouses, "Select GreenhouseID, Name from Greenhouses where GeneratedBy = 3 order by Name", 2,
                    rows)
        || rows.empty())
        return;
    const bool progress = !quiet && m_pHost->OpenProgress("Loading Assemblies...");
    // Rows without an id are left out beforehand, so that the total shown in the progress counts
    // only assemblies that will be loaded.
    std::vector<std::pair<int, std::string>> kept;
    for (const auto& row : rows)
        if (!row[0].empty())
            kept.emplace_back(CellNumber(row[0]), row[1]);
    const int size = m_pHost->ReadThumbnailSize();
    const int n = static_cast<int>(kept.size());
    for (int j = 0; j < n; ++j) {
        if (progress)
            m_pHost->SetProgress(StepText("Loading assembly %d of %d", j + 1, n), ProgressPosition(j, n));
        CAssemblyArray members;
        // An assembly whose items are missing or cannot be read gets no entry.
        if (LoadAssemblyItems(kept[static_cast<size_t>(j)].first, members, &greenhouses) > 0)
            AddAssemblyItem(kept[static_cast<size_t>(j)].first, kept[static_cast<size_t>(j)].second.c_str(), members,
                            size);
        m_pHost->PumpPaint();
    }
    if (progress)
        m_pHost->CloseProgress();
    m_pHost->RedrawItems();
}

// Replaces entries with the assembly's items and returns their number. An id of -1, a null
// database or a table that does not open gives 0 and an empty array, so a caller cannot tell a
// failure from an assembly without items.
int CContentCore::LoadAssemblyItems(int assemblyId, CAssemblyArray& entries, CHvDatabase_ex* database)
{
    entries.RemoveAll();
    if (assemblyId == -1 || !database)
        return 0;
    const int handle = database->openTable(
        WithId("Select ObjectID, Size, PosX, PosY, PictureID from GreenhouseItems where GreenhouseID = ", assemblyId));
    if (handle < 0)
        return 0;
    const int count = database->RecordCount(handle);
    for (int r = 0; r < count; ++r) {
        // Value takes the column before the row, and the column numbers follow the select list
        // above: 0 is the object, 1 the size, 2 and 3 the position, 4 the picture. Items without
        // an object id are passed over.
        const std::string object = database->Value(handle, 0, r, 0);
        if (object.empty())
            continue;
        tagPOINT offset;
        offset.x = CellNumber(database->Value(handle, 2, r, 0));
        offset.y = CellNumber(database->Value(handle, 3, r, 0));
        entries.Add(CAssemblyObject(CellNumber(object), offset, CellNumber(database->Value(handle, 4, r, 0)),
                                    database->Value(handle, 1, r, 0)));
    }
    database->deleteLastTable();
    return entries.GetSize();
}

} // namespace pictavo
