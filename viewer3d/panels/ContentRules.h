#pragma once
// The catalogue browser's rules without a window: the pages and their
// categories, the names shown, the thumbnail sizes, the subcategory menus
// and their filters, the items of a listing and the size an object gets
// when it is dropped into the scene.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/PfImage.h"
#include "viewer3d/shell/CUIMenu.h"

class CDbLandscape_ex;
class PfSettings;

namespace solidor {

// The seven pages, in tab order (the kind is the index).
inline constexpr int kContentPageCount = 7;
inline constexpr int kContentFavorites = 0;
inline constexpr int kContentPlants = 1;
inline constexpr int kContentOutdoorLiving = 5;
inline constexpr int kContentUser = 6;
inline constexpr int kContentUserCategory = 7;
// The size of every thumbnail in list view.
inline constexpr int kContentListThumbSize = 33;

// The caption's string id of a page; 0 outside 0-6.
unsigned ContentPageCaptionId(int kind);
std::string ContentPageCaption(int kind);
// The categories a page's menu lists (none for Favorites).
std::vector<int> ContentPageCategories(int kind);

// Which name an object shows, from the user's "Common" and "Spanish" settings.
struct ContentNameSettings {
    bool common = true;
    bool spanish = false;
};
// The settings under the catalogue browser's key (the key is made when missing).
ContentNameSettings ReadContentNameSettings();
ContentNameSettings ReadContentNameSettings(PfSettings& store);
// The key path of the two settings.
extern const char* const kContentExplorerKey;

std::string ContentObjectName(const std::string& common, const std::string& botanical, const std::string& spanish,
                              const ContentNameSettings& settings);
// A thumbnail size below 25 or above 80 is 50.
int ContentThumbSize(int size);

// One list item: one picture of one catalogue object, with the whole object
// id and the picture index.
struct ContentItem {
    std::string name;
    int objectId = 0;
    int pictureIndex = 1;
    PfImage thumbnail;
};

// The folder of the program file, where "INA.BMP" stands; set once at start
// (tests set their own).
void SetContentProgramFolder(const std::string& folder);
std::string ContentPlaceholderPicture();

// Progress of a listing: the text and the bar's position (0-100).
using ContentProgress = std::function<void(const std::string& text, int position)>;

// The items of a subcategory (one per picture, each object once); false,
// with items untouched, when the read fails or finds nothing.
bool ContentListSubcategory(CDbLandscape_ex& catalogue, int subcategoryId, const ContentNameSettings& settings,
                            int thumbSize, bool listView, std::vector<ContentItem>& items,
                            const ContentProgress& progress = {});
// The items of a favourites folder: one per favourite, for its picture.
bool ContentListFavorites(CDbLandscape_ex& catalogue, int folderId, const ContentNameSettings& settings,
                          int thumbSize, bool listView, std::vector<ContentItem>& items,
                          const ContentProgress& progress = {});
// The thumbnail of one picture scaled in memory to size x size: from the
// stored thumbnail, else from the picture file; empty when neither reads.
PfImage ContentThumbnail(CDbLandscape_ex& catalogue, int objectId, int pictureIndex, int size);

// Whether a menu text is one the menus leave out ("light strings", "linkable").
bool ContentMenuHidden(const std::string& text);
// The subcategory menu of the Plants to Micsellaneous pages.
std::vector<CUIMenuItem> ContentCategoryMenu(CDbLandscape_ex& catalogue, const std::vector<int>& categories);
// The Outdoor Living menu: the grouped subcategories of category 6. The
// items' data1 is the subcategory id; data2 is 1 for items shown under a
// prefix (their text is the part after "/").
std::vector<CUIMenuItem> ContentOutdoorLivingMenu(CDbLandscape_ex& catalogue);
std::vector<CUIMenuItem> ContentUserMenu(CDbLandscape_ex& catalogue);
// The full name of a chosen subcategory of a category ("" when not there).
std::string ContentSubcategoryName(CDbLandscape_ex& catalogue, int categoryId, int subcategoryId);
// The user objects' subcategory when category 7 has at most one; 0 otherwise.
int ContentUserSubcategory(CDbLandscape_ex& catalogue);

// The menu button's caption after a listing, and the name it holds.
std::string ContentButtonCaption(const std::string& categoryName, const std::string& name);
std::string ContentNameFromCaption(const std::string& caption);

// The size of a dropped picture (pixels w x h) by its catalogue height text
// and the scene's back and ground picture heights.
// The largest side a dropped picture gets (the largest picture side the
// codecs read, times the largest factor).
inline constexpr std::int64_t kContentMaxDropSide = std::int64_t{3} << 26;
struct ContentDropSize {
    int width = 0;
    int height = 0;
};
// The height text in feet: the leading number, in inches when the text holds
// a double quote, at least 4.
double ContentHeightFeet(const std::string& heightText);
ContentDropSize ContentDropSizeRule(const std::string& heightText, double backHeight, double groundHeight, int width,
                                    int height);

// What a dropped item becomes in the scene: the picture, the description,
// the size by the drop rule and the catalogue's object id and picture index.
struct ContentDrop {
    std::string picture;
    std::string description;
    int width = 0;
    int height = 0;
    int objectId = 0;
    int pictureIndex = 1;
};
ContentDrop ContentDropObject(CDbLandscape_ex& catalogue, const std::string& itemText, int objectId,
                              int pictureIndex, const ContentNameSettings& settings, double backHeight,
                              double groundHeight);
// A drop lands only on the active 3D view.
inline bool ContentDropAccepted(const void* viewUnderCursor, const void* activeView)
{
    return viewUnderCursor && viewUnderCursor == activeView;
}

// The page's command ids and its context menu.
inline constexpr int kContentSetThumbnailSize = 1000;
inline constexpr int kContentFlipView = 1001;
inline constexpr int kContentPlaceGroundCover = 1002;
inline constexpr int kContentMenuButton = 4000;
inline constexpr int kContentListUser = 4001;
struct ContentMenuRow {
    int id = 0;            // 0: a separator
    unsigned textId = 0;
    bool enabled = true;
    std::string reason;    // why a greyed row is greyed
};
std::vector<ContentMenuRow> ContentContextMenu(bool listView, bool itemSelected);

} // namespace solidor
