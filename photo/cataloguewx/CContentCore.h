#pragma once
// The content view's list without its window: the entries a fill makes from
// the catalogue, kept sorted by their text, the thumbnails behind them, and
// the fills of a subcategory, a favourites folder, the user folder and the
// assemblies. Thumbnails are made by worker threads from picture files the
// user-interface thread names to them, the visible entries first; the workers
// never read the catalogue, and what they make for an older fill is dropped.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "photo/cataloguewx/CContentItemData.h"
#include "platform/PfImage.h"

class CAssemblyArray;
class PfSettings;

namespace pictavo {

class CDbLandscape_ex;
class CHvDatabase_ex;
class CThumbnailLoader;
struct CThumbnailJob;

// The naming of entries, shared by every content view of the process.
extern bool g_bSpanishNames;
extern bool g_bCommonNames;
// The context-menu command that names the search results (1014 common,
// 1015 botanical, 1016 Spanish).
extern int g_nResultNameCommand;
extern std::vector<int> g_arrSearchResultIDs;

// One list entry: its text, its thumbnail's index and what it stands for.
struct CContentEntry {
    std::string m_strText;
    int m_nImage = -1;
    CContentItemData m_data;
};

// The thumbnails of one fill, by image index. An index is handed out when its
// entry is added; its picture arrives when a worker has made it.
class CContentImageList {
public:
    enum class eState : uint8_t { Waiting, Queued, Ready, Failed };
    bool IsCreated() const { return m_width > 0; }
    void Create(int width, int height)
    {
        m_width = width;
        m_height = height;
    }
    void DeleteImageList()
    {
        m_width = m_height = 0;
        m_images.clear();
    }
    int ImageWidth() const { return m_width; }
    int ImageHeight() const { return m_height; }
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    // Null while the picture is being made or when it failed.
    const PfImage* Get(int index) const;

private:
    friend class CContentCore;
    struct Image {
        eState state = eState::Waiting;
        PfImage image;
    };
    int m_width = 0;
    int m_height = 0;
    std::vector<Image> m_images;
};

// What the fills ask of the window and the program around them.
class CContentHost {
public:
    virtual ~CContentHost() = default;
    virtual void ShowList(bool show) = 0;
    // Opens the progress window with its title; false when none can be made.
    virtual bool OpenProgress(const std::string& title) = 0;
    virtual void SetProgress(const std::string& text, int position) = 0;
    virtual void CloseProgress() = 0;
    virtual void CaptureMouse(bool capture) = 0;
    // Lets waiting paints happen; nothing else runs meanwhile.
    virtual void PumpPaint() = 0;
    virtual bool HasTitleButton() const = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void RedrawItems() = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    // New thumbnails wait for DeliverThumbnails (called from any thread).
    virtual void ThumbnailsWaiting() = 0;
    virtual void WaitCursor(bool on) = 0;

    // The thumbnail edge of the settings (25 to 80, else 50).
    virtual int ReadThumbnailSize() = 0;
    // The user's climate zones as a mask.
    virtual int ClimateZoneMask() = 0;
    // The categories carry display names (found at start-up).
    virtual bool HasCategoryDisplayNames() = 0;
    // The application log's error line (code 5: a fill failed).
    virtual void LogError(int code, const char* detail) = 0;
    // The placeholder "INA.BMP" in the program's folder.
    virtual std::string PlaceholderPath() = 0;
    // The view serves the quick-design bar.
    virtual bool IsQuickDesign() const = 0;
};

class CContentCore {
public:
    // Modes: the tab each view serves.
    enum eMode : int {
        kFavorites = 0,
        kPlants,
        kGroundcover,
        kPaver,
        kMiscellaneous,
        kLighting,
        kOutdoorLiving,
        kUser,
        kSearch,
        kGreenhouse,
        kAssemblies
    };
    // Object item kinds.
    enum eKind : int { kAllPictures = 0, kPictureId = 1, kAllSeasonPicture = 3 };
    // Quick-design colour as a colour reference (red lowest) and the season code of all seasons.
    static constexpr uint32_t kQuickDesignColor = 0xBCDFDC;
    static constexpr int kAllSeasons = 38;

    CContentCore(int mode, CDbLandscape_ex* catalogue, CContentHost* host);
    virtual ~CContentCore();
    CContentCore(const CContentCore&) = delete;
    CContentCore& operator=(const CContentCore&) = delete;

    // Reads the naming settings for every content view of the process (from
    // the program's settings store unless one is given).
    static void ReadNamingSettings(PfSettings* store = nullptr);

    // Fills (each refused while another fill of this view runs).
    void FillSubcategory(int subcategoryId);
    void FillFavorites(bool quiet, int folderId);
    void ShowUserFolder();
    void FillAssemblies(bool quiet);
    static int LoadAssemblyItems(int assemblyId, CAssemblyArray& entries, CHvDatabase_ex* database);
    void AddObjectItem(const char* name, int objectId, int size, int kind, int zoneMask, const char* zoneList,
                       int pictureId);
    void AddAssemblyItem(int assemblyId, const char* assemblyName, const CAssemblyArray& members, int size);
    bool IsFilling() const { return m_bFilling; }
    // A fill of n entries in the progress window's steps: the list emptied and
    // hidden, add(i) for each entry, then shown again.
    void FillUnderProgress(const std::string& title, const std::string& stepText, int n,
                           const std::function<void(int)>& add);
    // Empties the catalogue's stored thumbnails, which are made again at the
    // next fill.
    void ClearStoredThumbnails();

    // The list.
    int GetItemCount() const;
    const CContentEntry* Entry(int index) const;
    void DeleteAllItems();
    // Takes one entry out of the list; nothing stays selected.
    void DeleteItem(int index);
    int GetSelected(int* image, CContentItemData* itemData) const;
    const char* GetItemName(int item) const;
    void SelectItem(int index);
    // The thumbnail of an image index; null while it is being made.
    const PfImage* Thumbnail(int image) const;
    // The window tells which entries it shows, so that their pictures come first.
    void SetVisibleRange(int first, int last);
    // Takes the thumbnails the workers made for this fill (user-interface thread).
    // The number taken.
    int DeliverThumbnails();
    // Whether a thumbnail of an entry in [first, last] is still being made.
    bool ThumbnailsPending(int first, int last) const;
    // Whether the workers still make pictures or their cells for the catalogue.
    bool ThumbnailsBusy() const;
    int ThumbnailEdge() const { return m_imgThumbnails.IsCreated() ? m_imgThumbnails.ImageWidth() : m_nEdge; }
    // Counts the fills; a thumbnail belongs to the fill it was asked for in.
    uint32_t Generation() const { return m_nGeneration; }
    // Ends the workers (the window calls it before it goes).
    void StopThumbnails();

    int m_nMode;
    CContentImageList m_imgThumbnails;
    int m_nLastImage = 0;
    int m_nSubcategoryID = 0;
    CDbLandscape_ex* m_pCatalogue; // borrowed: the application's for its life
    bool m_bListStyle = false;
    int m_nFolderID = 1;

protected:
    CContentHost* m_pHost;

private:
    // What a worker needs to make one thumbnail, kept per image index.
    struct Picture {
        int objectId = 0;
        int pictureIndex = 0;
        int edge = 50;
        std::string path;        // the picture file; empty: the placeholder at once
        bool placeholder = false; // falls back to the placeholder (picture index 1, assemblies)
        bool recolour = false;    // quick-design: white becomes kQuickDesignColor
        bool keep = false;        // the entry stays without a picture (assemblies)
    };
    class FillScope;

    void ResetList();
    void SortEntries() const;
    // Hands out the image index of a picture and inserts its entry.
    void AddEntry(const std::string& text, const Picture& picture, CContentItemData data);
    void FeedLoader();
    // Marks the waiting pictures of these images as queued and makes their jobs.
    void Queue(const std::vector<int>& images, std::vector<CThumbnailJob>& jobs);
    void RemoveEntriesOfImage(int image);
    std::string NameByMode(const std::string& common, const std::string& botanical, const std::string& spanish) const;
    // The pictures 1 to 6 of an object: their full paths, empty where none.
    void ObjectPictures(int objectId, std::string (&paths)[7]);
    void AddObjectPictures(const std::string& name, int objectId, int size, int kind, int zoneMask,
                           const char* zoneList, int pictureId, const std::string (&paths)[7]);
    void SetSubcategoryTitle(int subcategoryId);
    // The rows of a subcategory fill: one per picture with a file; false
    // when they cannot be read.
    bool ReadFillRows(int subcategoryId, std::vector<std::vector<std::string>>& rows);
    // Rows of a catalogue statement, read whole; false when it cannot run.
    bool SelectRows(CHvDatabase_ex* db, const std::string& statement, int columns,
                    std::vector<std::vector<std::string>>& rows);

    mutable std::vector<CContentEntry> m_entries;
    mutable bool m_bSorted = true;
    int m_nSelected = -1;
    std::vector<Picture> m_pictures; // by image index
    // Thumbnails made from picture files, for the catalogue to keep.
    struct StoredCell {
        int objectId = 0;
        int pictureIndex = 0;
        std::vector<uint8_t> png;
    };
    std::vector<StoredCell> m_cellsToStore;
    // Writes the cells waiting in one transaction.
    void StoreCells();
    int m_nEdge = 50;
    uint32_t m_nGeneration = 0;
    int m_nVisibleFirst = 0;
    int m_nVisibleLast = -1;
    int m_nNextToQueue = 0;
    bool m_bFilling = false;
    std::unique_ptr<CThumbnailLoader> m_pLoader;
};

} // namespace pictavo
