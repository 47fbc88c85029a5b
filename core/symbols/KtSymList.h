#pragma once
// The Symbol Explorer's list of symbols as a model without a window toolkit:
// the items (name, type, description, image, item data), the two image lists
// of 35 and 23 pixels that the list's window shows, the fillers from a
// library file and from a drawing's symbol definitions, the thumbnails of a
// drawing's symbols and the highlighted copy of the current symbol's image.
//
// Both image lists hold one image per listed symbol in item order plus one
// last image, the marker slot. A library's images may come after its items:
// FillListFromLibrary reads the first `firstImages` previews at once; the
// others show image 0 until LoadPendingImages has read them (the dialog calls
// it while idle, so that it never waits for a large library).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/PfImage.h"

class KtDwg;
class KtSlb;
class PfDrawTarget;
struct PfRect;

// One row of the list.
struct KtSymListItem {
    std::string name;        // the symbol name (its bytes as stored)
    std::string type;        // column 1
    std::string description; // column 2
    int image = 0;           // index in both image lists
    int data = 0;            // directory position (library) or definition number (drawing)
    int objectId = -1;       // the catalogue object of a library's symbol
};

// The column headers (message ids) and the widths a list opens with.
struct KtSymListColumns {
    static constexpr int kHeaderName = 8943;        // "Symbol Name"
    static constexpr int kHeaderType = 8948;        // "Type"
    static constexpr int kHeaderDescription = 9468; // "Symbol Description"
    int width[3] = {0, 0, 0};
};

class KtSymListModel {
public:
    static constexpr int kLarge = 35;
    static constexpr int kSmall = 23;

    KtSymListModel();
    ~KtSymListModel();
    KtSymListModel(const KtSymListModel&) = delete;
    KtSymListModel& operator=(const KtSymListModel&) = delete;

    // ---- Items
    void DeleteAllItems();
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // The item at index, or nullptr outside the list.
    const KtSymListItem* Item(int index) const;
    // Inserts at position (cut to 0 .. count); its index.
    int InsertItem(int position, const KtSymListItem& item);
    bool SetItemImage(int index, int image);
    // The first item whose whole text equals name, not regarding ASCII case;
    // -1 when none.
    int FindItem(const std::string& name) const;
    // Sorts by the text of column 0, 1 or 2, ascending, not regarding case,
    // with no second key (equal texts keep their order).
    void SortByColumn(int column);

    // ---- Images
    const PfImageList& LargeImages() const { return m_large; }
    const PfImageList& SmallImages() const { return m_small; }
    PfImageList& LargeImages() { return m_large; }
    PfImageList& SmallImages() { return m_small; }
    // The marker slot: the last image of the large list (-1 when empty).
    int MarkerIndex() const { return m_large.GetImageCount() - 1; }
    // Replaces image index of list (35 or 23 pixels); false outside it.
    bool ReplaceImage(int size, int index, const PfImage& image);
    bool ReplaceImage(int size, int index, PfImage&& image);

    // The colours the images are made with: the window colour takes the
    // place of a preview's background; the highlight colours make the
    // current symbol's copy. The presenter sets the system's colours.
    void SetColours(PfRgba window, PfRgba highlight, PfRgba highlightText);
    PfRgba WindowColour() const { return m_window; }
    PfRgba HighlightColour() const { return m_highlight; }
    PfRgba HighlightTextColour() const { return m_highlightText; }

    // ---- Images that follow the items
    // Whether a library's images are still to be read.
    bool HasPendingImages() const;
    // Reads up to count more images in item order (all with count < 0);
    // the number read. A library that no longer opens ends the reading: the
    // remaining items keep image 0.
    int LoadPendingImages(int count);
    // Reads the images of item index now when they are still to come; false
    // when they cannot be read (the item keeps image 0).
    bool LoadItemImages(int index);

    // Changes whenever items or images change; the presenter redraws then.
    uint64_t Revision() const { return m_revision; }

    // The list filler's library state (internal to the fillers).
    struct Pending;

private:
    friend bool FillListFromLibrary(KtSymListModel&, const std::string&, KtSlb&, int);
    friend bool FillListFromDrawing(KtSymListModel&, KtDwg*);
    void Touch() { ++m_revision; }

    std::vector<KtSymListItem> m_items;
    PfImageList m_large;
    PfImageList m_small;
    PfRgba m_window = PfRgba::Opaque(255, 255, 255);
    PfRgba m_highlight = PfRgba::Opaque(0x33, 0x99, 0xFF);
    PfRgba m_highlightText = PfRgba::Opaque(255, 255, 255);
    std::unique_ptr<Pending> m_pending;
    uint64_t m_revision = 0;
};

// The widths of the three columns at opening: stored widths (negative when
// missing), the list's text widths of 64 and of 16 letters "r" and its
// client width. Column 2 never gets less than 0.
KtSymListColumns InitSymbolListColumns(int storedName, int storedType, int textWidth64, int textWidth16,
                                       int clientWidth);

// Whether name ends in ".slb", not regarding ASCII case.
bool KtSymIsLibraryName(const std::string& name);

// Fills the list from the library file at path (the tree item's parsing
// path) through the explorer's library object: items in ascending name
// order, each with its own previews (the first firstImages at once, the
// others by LoadPendingImages; all with firstImages < 0), image 0 for every
// item when the previews cannot be read, and the marker slot last (icon 8
// until a symbol is marked). An empty list when the name does not end in
// ".slb", the file does not open or holds no symbols; false then.
bool FillListFromLibrary(KtSymListModel& list, const std::string& path, KtSlb& library, int firstImages = -1);

// Fills the list from the drawing's symbol definitions in table order, each
// with a thumbnail drawn by DrawSymbolThumbnail in the 16 standard colours.
// The program's settings are not touched. False (empty list) without a
// drawing.
bool FillListFromDrawing(KtSymListModel& list, KtDwg* drawing);

// Draws the definition named name of drawing into the cell of target: the
// cell in light grey, the symbol fitted into it shrunk by 1 pixel at the
// left and top and 2 at the right and bottom. Nothing (false) when the
// drawing has no such symbol or its extent has no width and no height.
bool DrawSymbolThumbnail(KtDwg& drawing, PfDrawTarget& target, const std::string& name, const PfRect& cell);

// Makes the highlighted copy of image source of the list of that size (35
// or 23) into image marker: pixels of the colour of the source's top-left
// pixel in the highlight colour, all others in the highlight-text colour.
bool MakeCurrentImage(KtSymListModel& list, int marker, int source, int size);

// Shows item as the current symbol. rowItem and rowSavedImage are the
// active tab row's current list item and the image it had before: the old
// item gets its image back, the new one shows the marker.
bool MarkCurrentSymbolItem(KtSymListModel& list, int& rowItem, int& rowSavedImage, int item);

// The trees' image list: 0 the current library (icon 8), 1 a drawing (icon
// 129), 2 a library file (icon 12), 3 and up the theme's small icons named
// by KtSymTreeIconNames (the presenter adds them), each 16 pixels.
inline constexpr int kSymTreeImageCurrent = 0;
inline constexpr int kSymTreeImageDrawing = 1;
inline constexpr int kSymTreeImageLibrary = 2;
inline constexpr int kSymTreeImageFolder = 3;
inline constexpr int kSymTreeImageFolderOpen = 4;
inline constexpr int kSymTreeImageDrive = 5;
inline constexpr int kSymTreeImageRoot = 6;
inline constexpr int kSymTreeImageFile = 7;
// The theme icon names of images 3 and up, in order; null-ended.
extern const char* const KtSymTreeIconNames[];
// The drawing core's own pictures: icon 8 (current library), 12 (library
// file), the host's 129 (a drawing) as 16-pixel images, and icon 8 at the
// list sizes for the marker slot.
PfImage KtSymOwnIcon(int id, int size);
// Builds the trees' image list of the own icons at 16 pixels (theme icons
// are added by the presenter from KtSymTreeIconNames).
void BuildTreeImageList(PfImageList& list);
