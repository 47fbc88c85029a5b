/*
 * Turns catalogue rows into subcategory menus, lists of picture items and the data of a dropped
 * object. The menus carry subcategory ids, a listing reads one subcategory or favourites folder
 * and makes items named by the user's settings, and ContentDropObject resolves an item's object id
 * and picture index to a file, a description and a size. The program folder is state shared by the
 * listings and the drop; until it is set, the placeholder is a bare file name.
 */
#include "viewer3d/panels/ContentRules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <set>

#include "base/hv/HvData.h"
#include "platform/CRegistryKey.h"
#include "platform/PfSettings.h"
#include "resources/solidor/SolidorStringIds.h"
#include "util/shared/CHvUIBmp.h"
#include "viewer3d/projectfile/CDbLandscape_ex.h"
#include "viewer3d/shell/LoadResString.h"

namespace solidor {

const char* const kContentExplorerKey = "Software\\Halvern\\HalvernUtil\\18.0\\Settings\\ContentExplorer";

namespace {

std::string& ProgramFolder()
{
    // A function-local static is built on first use, so it does not depend on the order in which
    // static objects are initialised.
    static std::string folder;
    return folder;
}

std::string Lower(std::string text)
{
    // The parameter is unsigned because std::tolower is undefined for negative values other than
    // EOF, which a plain char above 127 can become.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// "%d" replaced in turn by each number.
std::string Format(unsigned id, int first, int second)
{
    // Each search starts at the front, but the first "%d" has turned into digits by the second
    // round. "%d of %d" with 3 and 12 becomes "3 of %d", then "3 of 12". A text with fewer places
    // ignores the remaining numbers.
    std::string text = LoadResString(id);
    for (const int value : {first, second})
        if (const size_t at = text.find("%d"); at != std::string::npos)
            text.replace(at, 2, std::to_string(value));
    return text;
}

std::string CategoryNameOnce(CDbLandscape_ex& catalogue, int categoryId)
{
    // Asked again once when the first answer is empty (a failed read answers empty too).
    std::string name = catalogue.CategoryName(categoryId);
    if (name.empty())
        name = catalogue.CategoryName(categoryId);
    return name;
}

// The text before the first "/" and the text after it.
std::string Prefix(const std::string& name) { return name.substr(0, name.find('/')); }
std::string AfterPrefix(const std::string& name)
{
    // Only the first slash splits the name: "A/B/C" gives "B/C".
    const size_t slash = name.find('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The prefixes of the grouped names in order; a prefix that a collected one
// already contains is left out.
std::vector<std::string> Prefixes(const std::vector<std::string>& names)
{
    std::vector<std::string> prefixes;
    for (const std::string& name : names) {
        if (!Contains(name, "/"))
            continue;
        const std::string prefix = Prefix(name);
        // A text contains itself, so this test also drops repeats: several names under one prefix
        // give a single entry.
        const bool known = std::any_of(prefixes.begin(), prefixes.end(),
                                       [&](const std::string& p) { return Contains(p, prefix); });
        if (!known)
            prefixes.push_back(prefix);
    }
    return prefixes;
}

std::string UserName(const C3DSubcategoryRow& row) { return row.pathName.empty() ? row.name : row.pathName; }

// The picture scaled to exactly size x size.
PfImage Scaled(CHvUIBmp& bitmap, int size, bool fit)
{
    if (!bitmap.isImage())
        return {};
    // A picture that already has the wanted size skips the rescaling unless fit is set, which goes
    // through setSize in every case.
    if (fit || bitmap.Width() != size || bitmap.Height() != size)
        bitmap.setSize(size, size, fit);
    return bitmap.Image();
}

void AddObjectItems(CDbLandscape_ex& catalogue, const std::string& name, int objectId, int thumbSize, bool listView,
                    int favoriteIndex, std::vector<ContentItem>& items)
{
    const int size = listView ? kContentListThumbSize : ContentThumbSize(thumbSize);
    // A favourite is limited to its one picture. Otherwise indices 1 to 6 are tried and the first
    // missing file name ends the walk, so pictures are expected to be numbered without gaps: files
    // at 1, 2 and 3 give three items, and no files give one item with the placeholder.
    const int first = favoriteIndex > 0 ? favoriteIndex : 1;
    const int last = favoriteIndex > 0 ? favoriteIndex : 6;
    for (int index = first; index <= last; ++index) {
        const std::string file = catalogue.ImageFilenameByIndex(objectId, index);
        // The first picture always gives an item, with the placeholder when
        // the catalogue has no picture for it.
        if (file.empty() && index != first)
            break;
        ContentItem item{name, objectId, index, ContentThumbnail(catalogue, objectId, index, size)};
        if (item.thumbnail.IsEmpty() && index == first) {
            CHvUIBmp placeholder;
            if (placeholder.load(ContentPlaceholderPicture().c_str(), false))
                item.thumbnail = Scaled(placeholder, size, false);
        }
        // A later picture that has a file name but cannot be read is still listed, with an empty
        // thumbnail.
        items.push_back(std::move(item));
        if (file.empty())
            break;
    }
}

} // namespace

unsigned ContentPageCaptionId(int kind)
{
    // The table is indexed by page kind, so its order must follow the kContent page constants.
    static const unsigned ids[kContentPageCount] = {kIdsFavorites, kIdsPlants, kIdsGroundCover, kIdsPaver,
                                                    kIdsMicsellaneous, kIdsOutdoorLiving, kIdsUser};
    return kind >= 0 && kind < kContentPageCount ? ids[kind] : 0;
}

std::string ContentPageCaption(int kind) { return LoadResString(ContentPageCaptionId(kind)); }

std::vector<int> ContentPageCategories(int kind)
{
    // Kinds 4 and 5 share category 6. ContentOutdoorLivingMenu narrows it to the names that hold a
    // "/".
    switch (kind) {
    case 1: return {1, 2, 3};
    case 2: return {4};
    case 3: return {5};
    case 4: return {6};
    case 5: return {6};
    case 6: return {kContentUserCategory};
    default: return {};
    }
}

ContentNameSettings ReadContentNameSettings() { return ReadContentNameSettings(PfSettings::Instance()); }

ContentNameSettings ReadContentNameSettings(PfSettings& store)
{
    CRegistryKey key(store);
    key.Open(kContentExplorerKey, true);
    ContentNameSettings settings;
    // Missing values mean common names on and Spanish off. Only exactly 1 counts as on, so a
    // stored 2 reads as off.
    settings.common = key.ReadDword("Common", 1) == 1;
    settings.spanish = key.ReadDword("Spanish", 0) == 1;
    return settings;
}

std::string ContentObjectName(const std::string& common, const std::string& botanical, const std::string& spanish,
                              const ContentNameSettings& settings)
{
    // Spanish takes precedence over the common setting, and botanical names appear only with both
    // off. An empty Spanish or botanical name falls back to the common one, so a row is not left
    // blank while it has a common name.
    if (settings.spanish)
        return spanish.empty() ? common : spanish;
    if (settings.common)
        return common;
    return botanical.empty() ? common : botanical;
}

// Sizes out of range are not moved to the nearest limit: 81 gives 50, not 80, while 25 and 80
// themselves are kept.
int ContentThumbSize(int size) { return size < 25 || size > 80 ? 50 : size; }

void SetContentProgramFolder(const std::string& folder) { ProgramFolder() = folder; }

std::string ContentPlaceholderPicture()
{
    const std::string& folder = ProgramFolder();
    if (folder.empty())
        return "INA.BMP";
    return folder.back() == '/' ? folder + "INA.BMP" : folder + "/INA.BMP";
}

PfImage ContentThumbnail(CDbLandscape_ex& catalogue, int objectId, int pictureIndex, int size)
{
    if (size <= 0)
        return {};
    CHvUIBmp bitmap;
    const std::vector<std::uint8_t> stored = catalogue.Thumbnail(objectId, pictureIndex);
    // Stored bytes that do not decode fall through to the picture file, just as if there were
    // none.
    if (!stored.empty() && bitmap.load(stored.data(), static_cast<unsigned>(stored.size())))
        return Scaled(bitmap, size, false);
    const std::string file = catalogue.ImageFilenameByIndex(objectId, pictureIndex);
    if (!file.empty() && bitmap.load(file.c_str(), false))
        return Scaled(bitmap, size, true);
    return {};
}

bool ContentListSubcategory(CDbLandscape_ex& catalogue, int subcategoryId, const ContentNameSettings& settings,
                            int thumbSize, bool listView, std::vector<ContentItem>& items,
                            const ContentProgress& progress)
{
    std::vector<C3DCatalogueObjectRow> rows;
    if (!catalogue.ObjectsWithPictures(subcategoryId, rows) || rows.empty())
        return false;
    // The new items are gathered apart and replace the old ones in one move, so a progress
    // callback during the loop still finds the previous list intact.
    std::vector<ContentItem> listed;
    std::set<int> seen;
    const int n = static_cast<int>(rows.size());
    for (int r = 0; r < n; ++r) {
        // Dividing by n + 1 keeps the bar below 100 while objects are still being read: four rows
        // give 20, 40, 60 and 80. The product is computed in long long so that a large row count
        // cannot overflow int.
        if (progress)
            progress(Format(kIdsFilteringObject, r + 1, n), static_cast<int>((static_cast<long long>(r) + 1) * 100 / (n + 1)));
        const C3DCatalogueObjectRow& row = rows[static_cast<size_t>(r)];
        // AddObjectItems already walks through an object's pictures, so a second row for the same
        // object would list them all again.
        if (!seen.insert(row.objectId).second)
            continue;
        const std::string name = ContentObjectName(row.commonName, row.botanicalName, row.spanishName, settings);
        AddObjectItems(catalogue, name, row.objectId, thumbSize, listView, 0, listed);
    }
    items = std::move(listed);
    return true;
}

bool ContentListFavorites(CDbLandscape_ex& catalogue, int folderId, const ContentNameSettings& settings,
                          int thumbSize, bool listView, std::vector<ContentItem>& items,
                          const ContentProgress& progress)
{
    // Unlike ContentListSubcategory, this empties the list even when it then fails. A folder that
    // reads correctly but holds nothing returns true with no items.
    items.clear();
    std::vector<C3DFavoriteRow> rows;
    if (folderId <= 0 || !catalogue.Favorites(folderId, rows))
        return false;
    const int n = static_cast<int>(rows.size());
    for (int r = 0; r < n; ++r) {
        if (progress)
            progress(Format(kIdsLoadingFavorite, r + 1, n), static_cast<int>((static_cast<long long>(r) + 1) * 100 / (n + 1)));
        const C3DFavoriteRow& row = rows[static_cast<size_t>(r)];
        // The order of preference is that of ContentObjectName, but each name is a separate
        // catalogue query, made only when the settings or an empty answer call for it.
        std::string name;
        if (settings.spanish)
            name = catalogue.SpanishName(row.objectId);
        if (name.empty())
            name = catalogue.ObjectName(row.objectId);
        if (!settings.spanish && !settings.common) {
            const std::string botanical = catalogue.BotanicalName(row.objectId);
            if (!botanical.empty())
                name = botanical;
        }
        int index = 1;
        // A favourite stores a picture id, while AddObjectItems needs an index from 1 to 6.
        // Anything outside that range becomes 1, and since the index is never 0, each favourite
        // gives exactly one item. Objects are not merged here: two favourites of one object stay
        // two items.
        if (row.objectId > 0 && row.pictureId > 0) {
            index = catalogue.FavoritePictureIndex(row.objectId, row.pictureId);
            if (index < 1 || index > 6)
                index = 1;
        }
        AddObjectItems(catalogue, name, row.objectId, thumbSize, listView, index, items);
    }
    return true;
}

bool ContentMenuHidden(const std::string& text)
{
    const std::string lower = Lower(text);
    return Contains(lower, "light strings") || Contains(lower, "linkable");
}

std::vector<CUIMenuItem> ContentCategoryMenu(CDbLandscape_ex& catalogue, const std::vector<int>& categories)
{
    // Categories without a name drop out first, and the number left decides the layout: one gives
    // a flat menu, several give a heading with indented rows for each category that has
    // subcategories.
    std::vector<std::pair<int, std::string>> named;
    for (const int category : categories)
        if (std::string name = CategoryNameOnce(catalogue, category); !name.empty())
            named.emplace_back(category, std::move(name));
    std::vector<CUIMenuItem> items;
    std::vector<C3DSubcategoryRow> rows;
    if (named.size() == 1) {
        // One named category: the subcategories of the list's first one.
        if (!categories.empty() && catalogue.Subcategories(categories.front(), rows))
            for (size_t i = 0; i < rows.size(); ++i)
                items.push_back({static_cast<int>(i) + 1, rows[i].name, 0, rows[i].id, 0});
    } else {
        for (const auto& [category, name] : named) {
            if (!catalogue.Subcategories(category, rows) || rows.empty())
                continue;
            // The heading's position, counted from 1, spaces the ids so that groups cannot clash.
            // The first heading is at 1, so its three rows get 11, 12 and 13; the next heading is
            // at 5, and its rows start at 51.
            const int before = static_cast<int>(items.size()) + 1;
            items.push_back({0, name, 0, 0, 0});
            for (size_t i = 0; i < rows.size(); ++i)
                items.push_back({static_cast<int>(i) + 1 + 10 * before, rows[i].name, 1, rows[i].id, 0});
        }
    }
    // Filtering comes after numbering, so the remaining items keep their ids and gaps may appear
    // between them.
    items.erase(std::remove_if(items.begin(), items.end(),
                               [](const CUIMenuItem& item) { return ContentMenuHidden(item.text); }),
                items.end());
    return items;
}

std::vector<CUIMenuItem> ContentOutdoorLivingMenu(CDbLandscape_ex& catalogue)
{
    std::vector<C3DSubcategoryRow> rows;
    std::vector<CUIMenuItem> items;
    if (!catalogue.Subcategories(6, rows))
        return items;
    std::vector<std::string> names;
    for (const C3DSubcategoryRow& row : rows)
        names.push_back(row.name);
    // Items are grouped by prefix, without headings, and numbered from 1 across all groups.
    // "Pools/Round" shows as "Round"; ContentSubcategoryName finds the full name again from the
    // row id.
    for (const std::string& prefix : Prefixes(names))
        for (const C3DSubcategoryRow& row : rows)
            if (Contains(row.name, "/") && Contains(row.name, prefix))
                items.push_back({static_cast<int>(items.size()) + 1, AfterPrefix(row.name), 0, row.id, 1});
    return items;
}

std::vector<CUIMenuItem> ContentUserMenu(CDbLandscape_ex& catalogue)
{
    std::vector<C3DSubcategoryRow> rows;
    std::vector<CUIMenuItem> items;
    if (!catalogue.Subcategories(kContentUserCategory, rows))
        return items;
    std::vector<std::string> names;
    for (const C3DSubcategoryRow& row : rows)
        names.push_back(UserName(row));
    int id = 0;
    // Names without a group come first. The id grows only when an item is added, so hidden names
    // leave no gap, and the grouped items below continue the same count.
    for (size_t i = 0; i < rows.size(); ++i)
        if (!Contains(names[i], "/") && !ContentMenuHidden(names[i]))
            items.push_back({++id, names[i], 0, rows[i].id, 0});
    const std::vector<std::string> prefixes = Prefixes(names);
    // The separator is added only when there is something on both sides of it.
    if (!prefixes.empty() && !items.empty())
        items.push_back({0, std::string(), 0, 0, 0});
    for (const std::string& prefix : prefixes) {
        items.push_back({0, prefix, 0, 0, 0});
        for (size_t i = 0; i < rows.size(); ++i)
            if (Contains(names[i], "/") && Contains(names[i], prefix))
                items.push_back({++id, AfterPrefix(names[i]), 1, rows[i].id, 1});
    }
    return items;
}

std::string ContentSubcategoryName(CDbLandscape_ex& catalogue, int categoryId, int subcategoryId)
{
    std::vector<C3DSubcategoryRow> rows;
    if (!catalogue.Subcategories(categoryId, rows))
        return {};
    for (const C3DSubcategoryRow& row : rows)
        if (row.id == subcategoryId)
            return categoryId == kContentUserCategory ? UserName(row) : row.name;
    return {};
}

int ContentUserSubcategory(CDbLandscape_ex& catalogue)
{
    std::vector<C3DSubcategoryRow> rows;
    // With several subcategories there is no single obvious one, so the answer is 0, the same as
    // for a failed read.
    if (!catalogue.Subcategories(kContentUserCategory, rows) || rows.size() > 1)
        return 0;
    int found = 0;
    for (const C3DSubcategoryRow& row : rows) {
        const std::string name = Lower(UserName(row));
        // The name is in lower case by now: "User Objects" is accepted, while "User/Chairs" is a
        // grouped name and is refused.
        if (Contains(name, "user") && !Contains(name, "user/"))
            found = row.id;
    }
    return found;
}

std::string ContentButtonCaption(const std::string& categoryName, const std::string& name)
{
    // Equal names are not doubled: "Plants" with "Shrubs" gives "Plants - Shrubs", but "Plants"
    // with "Plants" gives just "Plants".
    return categoryName != name ? categoryName + " - " + name : categoryName;
}

std::string ContentNameFromCaption(const std::string& caption)
{
    // Cutting at the first separator keeps later ones in the name: "Plants - Trees - Large" gives
    // "Trees - Large". The 3 is the separator's length.
    const size_t at = caption.find(" - ");
    return at == std::string::npos ? caption : caption.substr(at + 3);
}

double ContentHeightFeet(const std::string& heightText)
{
    double feet = HvData::LeadingDouble(heightText.c_str());
    if (!std::isfinite(feet))
        feet = 0;
    // A height of 72" becomes 6 feet, while 30" becomes 2.5 and is then raised to the minimum of
    // 4.
    if (Contains(heightText, "\""))
        feet /= 12.0;
    return std::max(feet, 4.0);
}

ContentDropSize ContentDropSizeRule(const std::string& heightText, double backHeight, double groundHeight, int width,
                                    int height)
{
    // The sides are held in 64 bits so that scaling and doubling cannot overflow; negative sides
    // become 0.
    std::int64_t w = std::max(width, 0);
    std::int64_t h = std::max(height, 0);
    // Without a height text the picture keeps its own size, subject only to the upper limit at the
    // end.
    if (!heightText.empty()) {
        // A back height below 1 counts as no back picture. Because s cancels out below, it matters
        // only that it is finite and positive.
        const double s = backHeight < 1 ? groundHeight : backHeight;
        if (std::isfinite(s) && s > 0 && w > 0 && h > 0) {
            const double feet = ContentHeightFeet(heightText);
            // The scene's picture height cancels: the target is the height in
            // feet at 0.055 scene units a foot, seen at 1.25 units a pixel.
            const double target = (s / 1.25) * feet / (s * 0.055);
            // Ten feet give a target of about 145.45 pixels. A 200 x 300 picture is scaled by
            // about 0.485 to 96 x 145; a 10 x 40 one would need 3.64, is held to 3 and becomes 30
            // x 120.
            const double factor = std::min(target / static_cast<double>(h), 3.0);
            // A side that the factor would make vanish keeps one pixel.
            w = std::max<std::int64_t>(1, static_cast<std::int64_t>(static_cast<double>(w) * factor));
            h = std::max<std::int64_t>(1, static_cast<std::int64_t>(static_cast<double>(h) * factor));
        }
        // The doubling stops at the largest side a picture may have, so a
        // long thin picture cannot grow without end.
        while ((w < 30 || h < 30) && w > 0 && h > 0 && std::max(w, h) * 2 <= kContentMaxDropSide) {
            // Both sides double together to keep the proportions. A 10 x 100 picture at 4 feet
            // shrinks to 5 x 58, then grows to 10 x 116, 20 x 232 and 40 x 464.
            w *= 2;
            h *= 2;
        }
    }
    return {static_cast<int>(std::min(w, kContentMaxDropSide)), static_cast<int>(std::min(h, kContentMaxDropSide))};
}

ContentDrop ContentDropObject(CDbLandscape_ex& catalogue, const std::string& itemText, int objectId,
                              int pictureIndex, const ContentNameSettings& settings, double backHeight,
                              double groundHeight)
{
    ContentDrop drop;
    drop.pictureIndex = pictureIndex < 1 ? 1 : pictureIndex;
    // An id below 1 means the item carries no object, so its text is looked up instead; that
    // search may also find nothing, and the steps below allow for it.
    drop.objectId = objectId >= 1 ? objectId : catalogue.ObjectIdByName(itemText);
    drop.description = itemText;
    // With common names switched off, the item's text gives way to the catalogue's object name, if
    // there is one.
    if (!settings.common && drop.objectId >= 1)
        if (std::string common = catalogue.ObjectName(drop.objectId); !common.empty())
            drop.description = std::move(common);
    drop.picture = drop.objectId >= 1 ? catalogue.ImageFilenameByIndex(drop.objectId, drop.pictureIndex)
                                      : catalogue.ImageFilenameByIndex(itemText, drop.pictureIndex);
    int w = 0;
    int h = 0;
    CHvUIBmp bitmap;
    if (!drop.picture.empty() && bitmap.load(drop.picture.c_str(), false)) {
        w = bitmap.Width();
        h = bitmap.Height();
    } else {
        // The sides stay 0 here, and the size rule leaves zeros alone, so a drop with the
        // placeholder reports 0 x 0.
        drop.picture = ContentPlaceholderPicture();
    }
    const ContentDropSize size =
        ContentDropSizeRule(drop.objectId >= 1 ? catalogue.TypicalHeight(drop.objectId) : std::string(), backHeight,
                            groundHeight, w, h);
    drop.width = size.width;
    drop.height = size.height;
    return drop;
}

std::vector<ContentMenuRow> ContentContextMenu(bool listView, bool itemSelected)
{
    std::vector<ContentMenuRow> rows;
    // List view uses a fixed thumbnail size, so only the icon view offers to change it.
    if (listView) {
        rows.push_back({kContentFlipView, kIdsIconView, true, {}});
    } else {
        rows.push_back({kContentSetThumbnailSize, kIdsSetThumbnailSize, true, {}});
        rows.push_back({kContentFlipView, kIdsListView, true, {}});
    }
    if (itemSelected) {
        rows.push_back({0, 0, true, {}});
        // Ground-plane objects come with the house and roof editing.
        rows.push_back({kContentPlaceGroundCover, kIdsPlaceAsGroundCoverObject, false,
                        NotBuiltText(LoadResString(kIdsPlaceAsGroundCoverObject))});
    }
    return rows;
}

} // namespace solidor
