/*
 * Fills a list of symbols and its small and large image lists from a library file or from an open
 * drawing, and swaps the current symbol's picture for a highlighted one. From a library, the items
 * come in name order and their previews may follow in batches: Pending keeps the open file and
 * maps image slots to directory entries, ReadSlots fetches pictures and ShowSlots points items at
 * them. From a drawing, every symbol is rendered into one strip that is then cut into cells.
 * Emptying the list drops Pending, so batches belong to the latest library fill.
 */
#include "core/symbols/KtSymList.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <string_view>
#include <utility>

#include "base/hv/HvArray.h"
#include "base/hv/HvFile.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbSymbol.h"
#include "core/render/KtDC.h"
#include "core/render/KtDCHosts.h"
#include "core/render/KtView.h"
#include "core/symbols/KtSlb.h"
#include "core/tables/KtTblSymbol.h"
#include "core/views/KtDwgViewDrawing.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "platform/PfCompoundFile.h"
#include "platform/PfDrawTarget.h"

namespace {

// Folds ASCII letters only and compares the other bytes as unsigned values, so the result does not
// depend on the locale. When one text is the start of the other, the shorter sorts first: "Door"
// against "DOOR2" gives -1. Sorting, FindItem and the library name test all rely on this one
// ordering.
int CompareNoCase(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int ca = static_cast<unsigned char>(a[i]);
        int cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'A' && ca <= 'Z')
            ca += 'a' - 'A';
        if (cb >= 'A' && cb <= 'Z')
            cb += 'a' - 'A';
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// An image of exactly size × size pixels: source at its top-left, cut or
// padded with the fill.
PfImage Fit(const PfImage& source, int size, PfRgba fill)
{
    // A source already of this size comes back as a plain copy; the fill matters only when the
    // source leaves part of the square uncovered.
    if (source.Width() == size && source.Height() == size)
        return source;
    PfImage out(size, size, fill);
    out.Blit(source, 0, 0);
    return out;
}

// Cell k of a strip of size × size cells side by side.
PfImage Cell(const PfImage& strip, int k, int size)
{
    PfImage out(size, size);
    // With size 35, cell 2 takes the strip's columns 70 to 104. The loops also stop at the strip's
    // own edges, so a strip that is too short leaves the rest of the cell as PfImage created it.
    const int x0 = size * k;
    for (int y = 0; y < size && y < strip.Height(); ++y)
        for (int x = 0; x < size && x0 + x < strip.Width(); ++x)
            out.SetPixel(x, y, strip.Pixel(x0 + x, y));
    return out;
}

// Every pixel of the colour key (alpha ignored) becomes the window colour.
void ReplaceColour(PfImage& image, PfRgba key, PfRgba with)
{
    const std::vector<PfRgba>& pixels = image.Pixels();
    const int width = image.Width();
    for (size_t i = 0; i < pixels.size(); ++i) {
        const PfRgba p = pixels[i];
        // The match is exact, so a pixel one step away from the key stays. The index turns into a
        // position by the width: in an image 35 wide, pixel 73 is x = 3, y = 2.
        if (p.r == key.r && p.g == key.g && p.b == key.b)
            image.SetPixel(static_cast<int>(i) % width, static_cast<int>(i) / width, with);
    }
}

// The 16 standard colours of the default palette.
constexpr uint8_t kPalette16[16][3] = {
    {0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},  {255, 255, 0},
    {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
};

// Takes the palette entry with the smallest squared distance. The strict comparison lets the
// earlier entry win a tie: (64, 64, 64) is 12288 away from black and from (128, 128, 128) alike,
// and becomes black.
PfRgba NearestOf16(uint8_t r, uint8_t g, uint8_t b)
{
    int best = 0;
    long bestDistance = LONG_MAX;
    for (int i = 0; i < 16; ++i) {
        const long dr = long(r) - kPalette16[i][0];
        const long dg = long(g) - kPalette16[i][1];
        const long db = long(b) - kPalette16[i][2];
        const long d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return PfRgba::Opaque(kPalette16[best][0], kPalette16[best][1], kPalette16[best][2]);
}

// A drawn strip as an image in the 16 standard colours.
PfImage StripImage(const PfDrawTarget& target, int width, int height)
{
    PfImage out(width, height, PfRgba::Opaque(0, 0, 0));
    const uint8_t* rows = target.Data();
    const int stride = target.Stride();
    // Without pixel data the result stays black, or empty when no image could be made.
    if (!rows || out.IsEmpty())
        return out;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(rows + static_cast<size_t>(y) * size_t(stride));
        for (int x = 0; x < width; ++x) {
            // Each pixel is a 32-bit word with red in bits 16 to 23, green in 8 to 15 and blue in
            // 0 to 7; the top byte is ignored. Snapping to the palette gives the background one
            // exact value, which ReplaceColour needs, and the thumbnail grey (192, 192, 192) is
            // itself an entry, so it passes unchanged.
            const uint32_t w = row[x];
            out.SetPixel(x, y, NearestOf16(uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w)));
        }
    }
    return out;
}

// While thumbnails of a drawing's symbols are drawn, the renderer draws all
// in black against a white sheet; the program's settings never change, so
// nothing is left changed when drawing fails half-way.
class ThumbnailDCApp : public KtDCApp {
public:
    // Installs itself on construction and keeps the app it displaces, which the destructor puts
    // back on every way out of the scope. Two such objects must therefore end in the reverse order
    // of their creation.
    ThumbnailDCApp() : m_before(KtSetDCApp(this)) {}
    ~ThumbnailDCApp() override { KtSetDCApp(m_before); }
    ThumbnailDCApp(const ThumbnailDCApp&) = delete;
    ThumbnailDCApp& operator=(const ThumbnailDCApp&) = delete;

    COLORREF SheetColor() override { return PfRgb(255, 255, 255); }
    int Setting(const char* name, int dflt) override
    {
        // Compared by text, not by pointer, so any caller's spelling of the same name matches.
        // Other settings still get the answer of the displaced app.
        if (std::string_view(name) == "PrintAllBlack")
            return 1;
        return Base().Setting(name, dflt);
    }
    bool Is3D() override { return Base().Is3D(); }
    bool CancelRequested() override { return false; }
    COLORREF HighlightTextColor() override { return Base().HighlightTextColor(); }
    COLORREF HighlightColor() override { return Base().HighlightColor(); }
    KtDCDrawing* ActiveDrawing() override { return Base().ActiveDrawing(); }
    int ProcessAborted() override { return -1; }

private:
    // With no app installed before, a plain KtDCApp answers instead, so the forwarding methods
    // need no null test.
    KtDCApp& Base() { return m_before ? *m_before : m_fallback; }
    KtDCApp* m_before;
    KtDCApp m_fallback;
};

constexpr uint32_t kWindowlessView = 0x21;
constexpr int kAttachPrinting = 1;
constexpr unsigned kRenderFlagsThumbnail = 0x800;

// Simple pictures of the drawing core's own icons.
void FillRect(PfImage& image, int x0, int y0, int x1, int y1, PfRgba c)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            image.SetPixel(x, y, c);
}

// The right and bottom edges are exclusive, as in FillRect, so the same four numbers put the
// outline on the outermost pixels of a filled area. Neither function clips to the image; callers
// pass coordinates inside it.
void Frame(PfImage& image, int x0, int y0, int x1, int y1, PfRgba c)
{
    for (int x = x0; x < x1; ++x) {
        image.SetPixel(x, y0, c);
        image.SetPixel(x, y1 - 1, c);
    }
    for (int y = y0; y < y1; ++y) {
        image.SetPixel(x0, y, c);
        image.SetPixel(x1 - 1, y, c);
    }
}

} // namespace

// ---- The filler's state of a library whose images follow ---------------------------------------

struct KtSymListModel::Pending {
    std::string path;                  // the library file
    std::vector<std::string> storages; // directory index -> its storage
    bool open = true;                  // the file still gives previews
    // The file while the images follow (its shared lock with it), let go
    // when the last image is read, the reading fails or the list changes.
    std::unique_ptr<PfCompoundFile> file;
    // The library object that makes the previews a symbol lacks, opened
    // only when one lacks them.
    std::unique_ptr<KtSlb> library;
    // Three numberings meet here: image slots, directory indexes and item positions. For a
    // directory holding "Window", "Door", "Lamp", order is {1, 2, 0}: slot 0 shows Door, whose
    // storage is storages[1] and whose item carries data 1. Items may be sorted anew without
    // touching this, since they are found again by data.
    std::vector<int> order;   // directory index of image slot i
    std::vector<bool> loaded; // slot i holds its previews
    // Slots before this one have been taken into a batch; later ones may already be loaded,
    // because LoadItemImages reads out of turn.
    size_t next = 0;          // the first slot that may still be missing
    bool failed = false;
    // The background colours of the first cells read, shown in the window
    // colour in every cell.
    bool keyed = false;
    PfRgba smallKey;
    PfRgba largeKey;
};

// The constructor and destructor are defined here, after Pending, because the owning pointer to it
// can destroy only a complete type.
KtSymListModel::KtSymListModel() = default;
KtSymListModel::~KtSymListModel() = default;

void KtSymListModel::DeleteAllItems()
{
    m_items.clear();
    // Dropping the pending state also closes the library file it holds. The image lists are left
    // alone, so a filler has to rebuild them itself.
    m_pending.reset();
    Touch();
}

// The pointer leads into the item vector: inserting, sorting or emptying the list makes it
// invalid, while changing an item's image does not.
const KtSymListItem* KtSymListModel::Item(int index) const
{
    if (index < 0 || index >= GetItemCount())
        return nullptr;
    return &m_items[static_cast<size_t>(index)];
}

// A position outside the list is moved to the nearest end, and the position really used is
// returned. Items behind it shift by one, so a row number kept elsewhere, such as the marked row,
// no longer fits after an insertion before it.
int KtSymListModel::InsertItem(int position, const KtSymListItem& item)
{
    position = std::clamp(position, 0, GetItemCount());
    m_items.insert(m_items.begin() + position, item);
    Touch();
    return position;
}

// The image number is not checked against the image lists; -1 is stored for an item without a
// thumbnail.
bool KtSymListModel::SetItemImage(int index, int image)
{
    if (index < 0 || index >= GetItemCount())
        return false;
    m_items[static_cast<size_t>(index)].image = image;
    Touch();
    return true;
}

int KtSymListModel::FindItem(const std::string& name) const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (CompareNoCase(m_items[static_cast<size_t>(i)].name, name) == 0)
            return i;
    return -1;
}

// Column 1 sorts by type, column 2 by description and any other number by name. The sort is
// stable, so sorting by name and then by type leaves the names in order within each type. Images
// and data travel with their items, but row numbers held by a caller do not.
void KtSymListModel::SortByColumn(int column)
{
    auto key = [column](const KtSymListItem& item) -> const std::string& {
        return column == 1 ? item.type : column == 2 ? item.description : item.name;
    };
    std::stable_sort(m_items.begin(), m_items.end(), [&](const KtSymListItem& a, const KtSymListItem& b) {
        return CompareNoCase(key(a), key(b)) < 0;
    });
    Touch();
}

// Refuses a slot that does not exist and any size other than the two known ones. A picture of
// another size is cut or padded with the window colour, so the list keeps images of one size.
bool KtSymListModel::ReplaceImage(int size, int index, const PfImage& image)
{
    PfImageList& list = size == kSmall ? m_small : m_large;
    const PfImage* slot = list.Get(index);
    if (!slot || (size != kSmall && size != kLarge))
        return false;
    // The list owns its images as plain values; one is replaced in place,
    // kept at the list's size.
    *const_cast<PfImage*>(slot) = Fit(image, list.ImageWidth(), m_window);
    Touch();
    return true;
}

bool KtSymListModel::ReplaceImage(int size, int index, PfImage&& image)
{
    PfImageList& list = size == kSmall ? m_small : m_large;
    const PfImage* slot = list.Get(index);
    if (!slot || (size != kSmall && size != kLarge))
        return false;
    // A picture of the right size is moved in without copying its pixels, which suits the batches
    // of ReadSlots. The caller must not use the picture afterwards.
    if (image.Width() == list.ImageWidth() && image.Height() == list.ImageHeight())
        *const_cast<PfImage*>(slot) = std::move(image);
    else
        *const_cast<PfImage*>(slot) = Fit(image, list.ImageWidth(), m_window);
    Touch();
    return true;
}

void KtSymListModel::SetColours(PfRgba window, PfRgba highlight, PfRgba highlightText)
{
    m_window = window;
    m_highlight = highlight;
    m_highlightText = highlightText;
}

// Turns false after a failed batch as well as after the last slot, so a caller that loads batches
// while this holds will come to an end.
bool KtSymListModel::HasPendingImages() const
{
    return m_pending && !m_pending->failed && m_pending->next < m_pending->order.size();
}

namespace {

// The stored previews of both sizes of one symbol's storage, read through
// the open file; false when one is missing or does not decode.
bool StoredPreviews(const PfCompoundFile& file, const std::string& storage, PfImage& small, PfImage& large)
{
    constexpr uint64_t kMaxPreviewBytes = 1u << 20;
    constexpr int kS = KtSymListModel::kSmall;
    constexpr int kL = KtSymListModel::kLarge;
    PfStorage symbol, bitmaps;
    if (storage.empty() || file.Root().OpenStorage(storage, symbol) != PfStorageStatus::Ok ||
        symbol.OpenStorage("Bitmaps", bitmaps) != PfStorageStatus::Ok)
        return false;
    // One buffer serves both streams in turn. A picture must have exactly the expected size,
    // otherwise the symbol counts as having no previews; if the small one is read and the large
    // one is not, the caller replaces both.
    std::vector<uint8_t> bytes;
    auto read = [&](const char* name, int size, PfImage& image) {
        PfStream data;
        return bitmaps.OpenStream(name, data) == PfStorageStatus::Ok &&
               data.ReadAll(bytes, kMaxPreviewBytes) == PfStorageStatus::Ok &&
               image.LoadBmp(bytes) == PfBmpStatus::Ok && image.Width() == size && image.Height() == size;
    };
    return read("Small", kS, small) && read("Color", kL, large);
}

// Reads the previews of the image slots into both lists; false when the
// library no longer gives them. The stored previews are read in one pass
// over the file; a symbol without them gets what the library makes of it
// (made now, or its stock picture).
bool ReadSlots(KtSymListModel& list, KtSymListModel::Pending& pending, const std::vector<int>& slots)
{
    // Returning here also protects the colour key below, which reads the first picture of the
    // batch.
    if (slots.empty())
        return true;
    if (!pending.open)
        return false;
    constexpr int kS = KtSymListModel::kSmall;
    constexpr int kL = KtSymListModel::kLarge;
    const int count = static_cast<int>(slots.size());
    std::vector<PfImage> smalls(slots.size());
    std::vector<PfImage> larges(slots.size());
    std::vector<int> missing;
    {
        // The file stays open while the images follow the items, so that
        // every batch after the first reads on without opening it anew.
        if (!pending.file) {
            pending.file = std::make_unique<PfCompoundFile>();
            if (pending.file->Open(HvFile::ToSystemPath(pending.path)) != PfStorageStatus::Ok)
                pending.file.reset();
        }
        for (int k = 0; k < count; ++k) {
            // k counts within the batch, slots[k] is the image slot, and order turns that into the
            // directory index. With slots {4, 5} and order[4] equal to 9, k = 0 reads storages[9].
            // If the file did not open, every k goes to the library object instead.
            const int index = pending.order[static_cast<size_t>(slots[static_cast<size_t>(k)])];
            const std::string& storage = pending.storages[static_cast<size_t>(index)];
            if (!pending.file ||
                !StoredPreviews(*pending.file, storage, smalls[static_cast<size_t>(k)], larges[static_cast<size_t>(k)]))
                missing.push_back(k);
        }
    }
    if (!missing.empty()) {
        HvIntArray indexes;
        for (int k : missing)
            indexes.Add(pending.order[static_cast<size_t>(slots[static_cast<size_t>(k)])]);
        const int m = static_cast<int>(missing.size());
        PfImage small;
        PfImage large;
        if (!pending.library)
            pending.library = std::make_unique<KtSlb>(pending.path);
        // Nothing has been written to the image lists or to loaded yet, so a failure here leaves
        // the slots as they were.
        if (!pending.library->IsOpen() || !pending.library->Bitmap(kS, small, indexes, m, false) ||
            !pending.library->Bitmap(kL, large, indexes, m, false))
            return false;
        // The library returns one strip per size, with its cells in the order of the indexes asked
        // for. With missing equal to {1, 4}, cell 0 belongs to the batch's second picture and cell
        // 1 to its fifth.
        for (int j = 0; j < m; ++j) {
            smalls[static_cast<size_t>(missing[static_cast<size_t>(j)])] = Cell(small, j, kS);
            larges[static_cast<size_t>(missing[static_cast<size_t>(j)])] = Cell(large, j, kL);
        }
    }
    // The previews' background, the first cell's bottom-left pixel, shows
    // in the window colour.
    if (!pending.keyed) {
        // Must be read before the colours are replaced below, since afterwards this pixel holds
        // the window colour. The key then stays the same for every later batch, whichever symbol
        // came first.
        pending.smallKey = smalls[0].Pixel(0, kS - 1);
        pending.largeKey = larges[0].Pixel(0, kL - 1);
        pending.keyed = true;
    }
    for (int k = 0; k < count; ++k) {
        PfImage& s = smalls[static_cast<size_t>(k)];
        PfImage& l = larges[static_cast<size_t>(k)];
        ReplaceColour(s, pending.smallKey, list.WindowColour());
        ReplaceColour(l, pending.largeKey, list.WindowColour());
        // The picture is moved into the list, so s and l are spent after these two calls.
        list.ReplaceImage(kS, slots[static_cast<size_t>(k)], std::move(s));
        list.ReplaceImage(kL, slots[static_cast<size_t>(k)], std::move(l));
        pending.loaded[static_cast<size_t>(slots[static_cast<size_t>(k)])] = true;
    }
    return true;
}

// The items of image slots: an item shows its slot once the slot is read
// (unless it shows the marker).
void ShowSlots(KtSymListModel& list, const KtSymListModel::Pending& pending, const std::vector<int>& slots)
{
    // Items by their directory position, once for the whole batch.
    std::vector<int> itemOf(pending.order.size(), -1);
    for (int i = 0; i < list.GetItemCount(); ++i) {
        const int data = list.Item(i)->data;
        // Building this table once keeps a batch from searching the whole list for each slot.
        // Items whose data lies outside the directory are skipped.
        if (data >= 0 && static_cast<size_t>(data) < itemOf.size())
            itemOf[static_cast<size_t>(data)] = i;
    }
    for (int slot : slots) {
        const int i = itemOf[static_cast<size_t>(pending.order[static_cast<size_t>(slot)])];
        // Image 0 stands for "not read yet". An item showing the marker has another number and
        // keeps it, so a batch cannot wipe out the highlight.
        if (i >= 0 && list.Item(i)->image == 0)
            list.SetItemImage(i, slot);
    }
}

} // namespace

int KtSymListModel::LoadPendingImages(int count)
{
    if (!HasPendingImages())
        return 0;
    Pending& p = *m_pending;
    std::vector<int> slots;
    // A negative count takes everything left. Slots already loaded are passed over and do not
    // count: with count 16, next 0 and slot 3 loaded, the batch is slots 0 to 2 and 4 to 16, and
    // next becomes 17.
    while (p.next < p.order.size() && (count < 0 || static_cast<int>(slots.size()) < count)) {
        if (!p.loaded[p.next])
            slots.push_back(static_cast<int>(p.next));
        ++p.next;
    }
    // A failed batch is final: the file and the library are released, the items keep image 0, and
    // HasPendingImages is false from then on.
    if (!ReadSlots(*this, p, slots)) {
        p.failed = true;
        p.open = false;
        p.file.reset();
        p.library.reset();
        return 0;
    }
    ShowSlots(*this, p, slots);
    if (p.next >= p.order.size()) {
        p.open = false; // done: the file is let go
        p.file.reset();
        p.library.reset();
    }
    return static_cast<int>(slots.size());
}

// Reads one item's previews ahead of its turn and leaves next alone; the batches later skip the
// slot through loaded. Unlike a failed batch, a failure here does not end the loading. Once the
// file has been let go the answer is false, even for an item that already has its picture.
bool KtSymListModel::LoadItemImages(int index)
{
    const KtSymListItem* item = Item(index);
    if (!item || !m_pending || m_pending->failed || !m_pending->open)
        return false;
    Pending& p = *m_pending;
    for (size_t slot = 0; slot < p.order.size(); ++slot) {
        if (p.order[slot] != item->data)
            continue;
        if (p.loaded[slot])
            return true;
        const std::vector<int> slots{static_cast<int>(slot)};
        if (!ReadSlots(*this, p, slots))
            return false;
        ShowSlots(*this, p, slots);
        return true;
    }
    return false;
}

// ---- Columns and names --------------------------------------------------------------------------

KtSymListColumns InitSymbolListColumns(int storedName, int storedType, int textWidth64, int textWidth16,
                                       int clientWidth)
{
    KtSymListColumns c;
    // The widths are computed as long long so that the sums cannot overflow, then held between 0
    // and 1048576. A stored width of 0 counts as stored; a negative one means none. With nothing
    // stored, text widths 300 and 90 and a client width of 600, the columns get 323, 90 and 187; a
    // client width of 300 leaves 0 for the last.
    auto clampWidth = [](long long w) { return static_cast<int>(std::clamp<long long>(w, 0, 1 << 20)); };
    c.width[0] = clampWidth(storedName >= 0 ? storedName : (long long)textWidth64 + 23);
    c.width[1] = clampWidth(storedType >= 0 ? storedType : (long long)textWidth16);
    c.width[2] = clampWidth((long long)clientWidth - c.width[0] - c.width[1]);
    return c;
}

// Looks at the last four characters without regard to case, so "Doors.SLB" passes, and so does
// ".slb" alone.
bool KtSymIsLibraryName(const std::string& name)
{
    if (name.size() < 4)
        return false;
    return CompareNoCase(name.substr(name.size() - 4), ".slb") == 0;
}

// ---- Filling from a library ---------------------------------------------------------------------

bool FillListFromLibrary(KtSymListModel& list, const std::string& path, KtSlb& library, int firstImages)
{
    // The old contents go first, so a path that is refused or cannot be read leaves an empty list,
    // not the previous library's.
    list.DeleteAllItems();
    list.m_large.DeleteImageList();
    list.m_small.DeleteImageList();
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!KtSymIsLibraryName(name) || path.empty())
        return false;
    // The explorer's library object reads the directory, read-only.
    if (!static_cast<KtSlbRO&>(library).Open(HvFile(path.c_str())) || library.GetCount() <= 0) {
        library.KtSlbRO::Close();
        return false;
    }
    const int n = library.GetCount();
    HvStringArray names;
    HvStringArray types;
    library.Names(names, false);
    library.Types(types, false);
    // The sort and the item loop index both arrays up to n - 1, so a shorter array has to be
    // refused here.
    if (names.GetCount() < n || types.GetCount() < n) {
        library.KtSlbRO::Close();
        return false;
    }
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // Sorts directory indexes, not names, so each symbol's other data can still be found. Names
    // differing only in case keep their directory order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return CompareNoCase(names[a], names[b]) < 0; });

    // One image more than there are symbols: slots 0 to n - 1 belong to the symbols, and slot n
    // gets icon 8 and is given to no item here.
    list.m_large.Create(KtSymListModel::kLarge, KtSymListModel::kLarge, n + 1, 1);
    list.m_small.Create(KtSymListModel::kSmall, KtSymListModel::kSmall, n + 1, 1);

    // The previews are read from the file itself, each batch in one pass;
    // a file that no longer opens gives every item icon 8.
    auto pending = std::make_unique<KtSymListModel::Pending>();
    pending->path = path;
    // The previews are read through the file the directory was read from.
    pending->file = library.TakeHeldFile();
    pending->storages.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        pending->storages.push_back(library.Storage(i));
    pending->order = order;
    pending->loaded.assign(static_cast<size_t>(n), false);

    // Every slot exists from the start; an item shows image 0 until its own
    // previews are read.
    const PfImage blankLarge(KtSymListModel::kLarge, KtSymListModel::kLarge, list.WindowColour());
    const PfImage blankSmall(KtSymListModel::kSmall, KtSymListModel::kSmall, list.WindowColour());
    // The blanks must be in place before ReadSlots runs, because ReplaceImage refuses a slot that
    // does not exist.
    for (int i = 0; i < n; ++i) {
        list.m_large.Add(blankLarge);
        list.m_small.Add(blankSmall);
    }
    list.m_large.Add(KtSymOwnIcon(8, KtSymListModel::kLarge));
    list.m_small.Add(KtSymOwnIcon(8, KtSymListModel::kSmall));

    // A negative number reads all previews at once. With 20 asked for and 8 symbols, 8 are read;
    // with 0, every slot waits for a later batch.
    const int first = firstImages < 0 ? n : std::min(firstImages, n);
    std::vector<int> slots(static_cast<size_t>(first));
    std::iota(slots.begin(), slots.end(), 0);
    bool images = ReadSlots(list, *pending, slots);
    pending->next = static_cast<size_t>(first);
    if (!images) {
        // Previews that cannot be read: every item shows image 0, the
        // drawing core's icon 8.
        list.ReplaceImage(KtSymListModel::kLarge, 0, KtSymOwnIcon(8, KtSymListModel::kLarge));
        list.ReplaceImage(KtSymListModel::kSmall, 0, KtSymOwnIcon(8, KtSymListModel::kSmall));
    }

    for (int i = 0; i < n; ++i) {
        const int index = order[static_cast<size_t>(i)];
        KtSymListItem item;
        item.name = names[index];
        item.type = types[index];
        item.description = library.Description(index);
        // Items go in by sorted order, so item i owns slot i at this point. Those beyond the first
        // batch start at 0, which ShowSlots takes as the sign that they still wait.
        item.image = images && i < first ? i : 0;
        item.data = index;
        item.objectId = library.ObjectID(index);
        list.InsertItem(i, item);
    }
    library.KtSlbRO::Close();
    // With all previews read, or none to be had, there is nothing to keep the file open for.
    // Failed previews do not fail the filling: the names, types and descriptions are still listed.
    if (!images || first >= n) {
        pending->open = false;
        pending->file.reset();
        pending->library.reset();
        pending->failed = !images;
    }
    list.m_pending = std::move(pending);
    list.Touch();
    return true;
}

// ---- Filling from a drawing ---------------------------------------------------------------------

bool DrawSymbolThumbnail(KtDwg& drawing, PfDrawTarget& target, const std::string& name, const PfRect& cell)
{
    // Draws with whatever KtDCApp is installed, so a caller that wants black symbols on a white
    // sheet sets up ThumbnailDCApp first. A symbol without a usable extent returns before its cell
    // is touched; failures after the grey fill leave the cell grey.
    auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(drawing.GetSymbolPtr());
    KtDbSymbol* definition = symbols ? symbols->FindSymbol(name.c_str()) : nullptr;
    if (!definition)
        return false;
    KtGeExtent extent;
    if (!definition->GetExtent(extent) || extent.IsEmpty())
        return false;
    const double x0 = extent.Min().x, y0 = extent.Min().y, x1 = extent.Max().x, y1 = extent.Max().y;
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return false;
    // A single point gives no scale to fit. An extent flat in one direction only, such as (0, 0)
    // to (5, 0), passes this test.
    if (x1 - x0 == 0 && y1 - y0 == 0)
        return false;
    target.FillRect(cell, PfRgb(192, 192, 192));
    // The drawing is fitted inside the cell's edges, so a border of the grey remains.
    // FillListFromDrawing takes its colour key from the corner of such a border.
    const CRect inner(cell.x + 1, cell.y + 1, cell.Right() - 2, cell.Bottom() - 2);
    // The host, the view and the device context are declared in this order because each is given
    // the address of the one before; they are destroyed in reverse.
    KtDwgViewDrawing host(drawing);
    KtView view(&host, kWindowlessView, nullptr, nullptr, nullptr);
    KtGeBox2d box(x0, y0, x1, y1);
    if (!view.SetView2d(inner, box, nullptr))
        return false;
    KtDC dc;
    dc.SetView(&view);
    dc.SetBackgroundColor(PfRgb(192, 192, 192));
    if (dc.Attach(&target, kAttachPrinting, 0) != 1)
        return false;
    definition->Render(&dc, kRenderFlagsThumbnail);
    dc.Detach(0);
    return true;
}

bool FillListFromDrawing(KtSymListModel& list, KtDwg* drawing)
{
    list.DeleteAllItems();
    if (!drawing)
        return false;
    auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(drawing->GetSymbolPtr());
    std::vector<KtDbSymbol*> definitions;
    if (symbols)
        for (int row = 0; row < symbols->GetCount(); ++row)
            if (KtDbSymbol* d = symbols->SymbolAt(row))
                definitions.push_back(d);
    const int count = static_cast<int>(definitions.size());
    // The strip has one cell more than there are symbols, hence the 1 taken off. If the limit were
    // 12250 pixels, 10 cells of 35 × 35 would fit and 9 symbols would be the most.
    const long long maxCells = static_cast<long long>(PfImage::kMaxPixels / (35 * 35)) - 1;
    bool thumbnails = count <= maxCells;
    std::unique_ptr<PfDrawTarget> large = thumbnails ? PfDrawTarget::Image((count + 1) * 35, 35) : nullptr;
    if (!large) {
        // Reached when there are too many symbols or the strip cannot be made. The items are then
        // listed without pictures, and a strip of two cells is enough for the image lists.
        thumbnails = false;
        large = PfDrawTarget::Image(70, 35);
    }
    const int cells = thumbnails ? count + 1 : 2;
    std::unique_ptr<PfDrawTarget> small = PfDrawTarget::Image(cells * 23, 23);
    if (!large || !small)
        return false;
    large->FillRect(PfRect{0, 0, cells * 35, 35}, PfRgb(255, 0, 0));
    {
        // Lives only for this block, so the program's own app is back before the strips are read.
        ThumbnailDCApp app;
        for (int i = 0; i < count; ++i) {
            KtDbSymbol* d = definitions[static_cast<size_t>(i)];
            if (thumbnails) {
                DrawSymbolThumbnail(*drawing, *large, d->Name(), PfRect{35 * i, 0, 35, 35});
                DrawSymbolThumbnail(*drawing, *small, d->Name(), PfRect{23 * i, 0, 23, 23});
            }
            KtSymListItem item;
            item.name = d->Name();
            item.type = d->SymbolType();
            item.description = d->SymbolDescription();
            // The image -1 tells MarkCurrentSymbolItem that there is no picture to copy.
            item.image = thumbnails ? i : -1;
            // Counts the definitions collected above, not the rows of the symbol table: if row 2
            // holds none, the symbol of row 3 gets data 2.
            item.data = i;
            list.InsertItem(list.GetItemCount(), item);
        }
    }
    PfImage largeStrip = StripImage(*large, cells * 35, 35);
    PfImage smallStrip = StripImage(*small, cells * 23, 23);
    // The key is the bottom-left pixel of the first cell. Without thumbnails the large strip is
    // still all red, so red is the key and its cells come out in the window colour.
    ReplaceColour(largeStrip, largeStrip.Pixel(0, 34), list.WindowColour());
    ReplaceColour(smallStrip, smallStrip.Pixel(0, 22), list.WindowColour());
    list.m_large.Create(35, 35, cells, 1);
    list.m_small.Create(23, 23, cells, 1);
    for (int i = 0; i < cells; ++i) {
        list.m_large.Add(Cell(largeStrip, i, 35));
        list.m_small.Add(Cell(smallStrip, i, 23));
    }
    list.Touch();
    return true;
}

// ---- The current symbol -------------------------------------------------------------------------

bool MakeCurrentImage(KtSymListModel& list, int marker, int source, int size)
{
    const PfImageList& images = size == KtSymListModel::kSmall ? list.SmallImages() : list.LargeImages();
    const PfImage* from = images.Get(source);
    if (!from || !images.Get(marker) || (size != KtSymListModel::kSmall && size != KtSymListModel::kLarge))
        return false;
    // Works on a copy, since the result is written back into the same image list.
    const PfImage image = Fit(*from, size, list.WindowColour());
    // The top-left pixel decides what counts as background. Everything else becomes the highlight
    // text colour, so the marker is a two-coloured silhouette of the symbol, whatever colours it
    // had.
    const PfRgba key = image.Pixel(0, 0);
    PfImage out(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const PfRgba p = image.Pixel(x, y);
            const bool background = p.r == key.r && p.g == key.g && p.b == key.b;
            out.SetPixel(x, y, background ? list.HighlightColour() : list.HighlightTextColour());
        }
    return list.ReplaceImage(size, marker, out);
}

bool MarkCurrentSymbolItem(KtSymListModel& list, int& rowItem, int& rowSavedImage, int item)
{
    // Both checks come before any change, so a refused call leaves the earlier mark standing. The
    // caller keeps rowItem and rowSavedImage between calls, as they are the only record of what to
    // give back.
    const int marker = list.MarkerIndex();
    if (!list.Item(item) || marker < 0)
        return false;
    // Must come before the new item's image is read. If the same item is marked twice, its own
    // image is put back first; otherwise the marker would be saved as the item's picture and the
    // real one lost.
    if (list.Item(rowItem) && rowSavedImage >= 0)
        list.SetItemImage(rowItem, rowSavedImage);
    // An item whose previews are still to come gets them now, so that the
    // copy and the image given back later are its own.
    if (list.Item(item)->image == 0)
        list.LoadItemImages(item);
    // Read again because loading may just have changed it from 0 to the item's own slot.
    const int image = list.Item(item)->image;
    rowSavedImage = image;
    if (image >= 0) {
        MakeCurrentImage(list, marker, image, KtSymListModel::kLarge);
        MakeCurrentImage(list, marker, image, KtSymListModel::kSmall);
    }
    list.SetItemImage(item, marker);
    rowItem = item;
    return true;
}

// ---- Icons --------------------------------------------------------------------------------------

const char* const KtSymTreeIconNames[] = {"folder", "folder-open", "drive-harddisk", "computer",
                                          "text-x-generic", nullptr};

PfImage KtSymOwnIcon(int id, int size)
{
    // Sizes outside 1 to 256 and unknown ids give an empty image.
    if (size <= 0 || size > 256)
        return {};
    PfImage image(size, size, PfRgba{});
    // The unit of all the drawings below, an eighth of the size but at least one pixel: 2 for size
    // 16, 4 for size 35.
    const int m = std::max(1, size / 8);
    switch (id) {
    case 8: // the current library: a green book with a gold mark
    case 12: { // a library file: a blue book
        const PfRgba cover = id == 8 ? PfRgba::Opaque(0, 128, 0) : PfRgba::Opaque(0, 0, 128);
        // For id 8 at size 16, the cover spans 2 to 13, the white page 4 to 11, the spine columns
        // 7 and 8, and the gold mark columns 10 to 13 of rows 2 to 7. The frame comes last so that
        // the fills do not cover it.
        FillRect(image, m, m, size - m, size - m, cover);
        FillRect(image, m + m, m + m, size - 2 * m, size - 2 * m, PfRgba::Opaque(255, 255, 255));
        FillRect(image, size / 2 - m / 2, m, size / 2 + (m + 1) / 2, size - m, cover);
        if (id == 8)
            FillRect(image, size - 3 * m, m, size - m, size / 2, PfRgba::Opaque(255, 192, 0));
        Frame(image, m, m, size - m, size - m, PfRgba::Opaque(0, 0, 0));
        break;
    }
    case 129: // a drawing: a sheet with a plan
        FillRect(image, m, 0, size - m, size, PfRgba::Opaque(255, 255, 255));
        Frame(image, m, 0, size - m, size, PfRgba::Opaque(0, 0, 0));
        FillRect(image, 2 * m, size / 2, size - 2 * m, size / 2 + m, PfRgba::Opaque(0, 128, 0));
        FillRect(image, size / 2, 2 * m, size / 2 + m, size - 2 * m, PfRgba::Opaque(0, 128, 0));
        break;
    case 3: case 4: // a folder, closed and open
        FillRect(image, 0, 2 * m, size / 2, 3 * m, PfRgba::Opaque(200, 160, 40));
        // The open folder differs from the closed one only in this fill, with red 250 in place of
        // 230.
        FillRect(image, 0, 3 * m, size, size - m, PfRgba::Opaque(id == 3 ? 230 : 250, 190, 60));
        Frame(image, 0, 3 * m, size, size - m, PfRgba::Opaque(120, 90, 20));
        break;
    case 5: // a drive
        FillRect(image, 0, size / 3, size, size - size / 4, PfRgba::Opaque(160, 160, 160));
        Frame(image, 0, size / 3, size, size - size / 4, PfRgba::Opaque(64, 64, 64));
        FillRect(image, size - 3 * m, size / 2, size - 2 * m, size / 2 + m, PfRgba::Opaque(0, 255, 0));
        break;
    case 6: // the root
        FillRect(image, m, m, size - m, size - 3 * m, PfRgba::Opaque(0, 0, 128));
        Frame(image, m, m, size - m, size - 3 * m, PfRgba::Opaque(0, 0, 0));
        FillRect(image, size / 3, size - 2 * m, size - size / 3, size - m, PfRgba::Opaque(64, 64, 64));
        break;
    case 7: // another file
        FillRect(image, 2 * m, 0, size - 2 * m, size, PfRgba::Opaque(255, 255, 255));
        Frame(image, 2 * m, 0, size - 2 * m, size, PfRgba::Opaque(96, 96, 96));
        break;
    default:
        return {};
    }
    return image;
}

void BuildTreeImageList(PfImageList& list)
{
    list.Create(16, 16, 8, 1);
    // The tree's images are found by position, not by id: 8 is at index 0, 129 at 1 and 12 at 2,
    // while ids 3 to 7 sit at their own numbers. Changing the order here changes what every stored
    // index shows.
    for (int id : {8, 129, 12, 3, 4, 5, 6, 7})
        list.Add(KtSymOwnIcon(id, 16));
}
