/*
 * Shows the active drawing's hatch patterns as rendered previews and hands the chosen one back to
 * the drawing as its fill pattern. UpdateList paints each listed hatch into off-screen targets,
 * copies them into two image lists and stores the hatch index as item data; picks, tooltips and
 * the fill command read that index back. The base page calls the overridden methods while it
 * creates its controls, which fixes the order inside Create. No drawing or application pointer is
 * kept; the methods look them up when they need them and give up or do less when there is none.
 */
#include "core/controls/KtHatchPage.h"

#include <algorithm>
#include <memory>

#include "core/app/KtApp.h"
#include "core/bars/KtBar_Content.h"
#include "core/controls/KtFillPageRules.h"
#include "core/controls/KtFillPages.h"
#include "core/document/KtDwg.h"
#include "core/render/KtBitmap.h"
#include "core/render/KtDC.h"
#include "core/render/KtHatchPattern.h"
#include "core/render/KtRenderer.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblComboSample.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblStyle.h"
#include "core/util/KtSysColors.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGePoly.h"
#include "platform/PfDrawTarget.h"
#include "platform/PfImage.h"

namespace {
constexpr int kPatternHatch = 2;
constexpr int kCmdFillOptions = 353;
constexpr int kLargeSize = 35;
constexpr int kSmallSize = 23;
constexpr int kLowHeight = 115;
constexpr int kLowBottom = 84;
constexpr int kBottomGap = 31;
constexpr int kFillButtonSize = 22;
constexpr int kOptionsLeft = 26;
constexpr size_t kNameBytes = 255;
constexpr PfColorRef kBlack = 0x000000;



PfImage ToImage(const PfDrawTarget& target)
{
    PfImage image(target.Width(), target.Height());
    for (int y = 0; y < target.Height(); ++y)
        for (int x = 0; x < target.Width(); ++x) {
            const PfColorRef c = target.GetPixel(x, y);
            // PfColorRef keeps red in its lowest byte, then green, then blue: 0x0080FF gives r
            // 255, g 128, b 0.
            const auto r = uint8_t(c & 0xFF), g = uint8_t((c >> 8) & 0xFF), b = uint8_t((c >> 16) & 0xFF);
            image.SetPixel(x, y, PfRgba::Opaque(r, g, b));
        }
    return image;
}

// The frame of a preview: a rectangle around it in pen over the window colour.
void Frame(PfDrawTarget& dc, int size, PfColorRef pen)
{
    // The fill also wipes the previous hatch, since UpdateList draws one preview after another
    // into the same two targets.
    dc.FillRect({0, 0, size, size}, KtGetSysColor(kSysColorWindow));
    dc.SetPen(PfDrawTarget::kSolid, 1, pen);
    const PfPoint corners[] = {{0, 0}, {size - 1, 0}, {size - 1, size - 1}, {0, size - 1}};
    dc.Polygon(corners, 4, 0, false);
}

// A picture hatch stretched letterboxed into a preview of size pixels.
void DrawPicture(PfDrawTarget& dc, int size, const KtBitmap& bitmap, PfColorRef framePen)
{
    Frame(dc, size, framePen);
    const CRect r = KtHatchLetterbox(size, bitmap.Width(), bitmap.Height());
    bitmap.StretchDraw(&dc, {r.left, r.top, r.Width(), r.Height()});
}

// A line hatch drawn as the drawing fills an outline with it, over a square
// of the world size its scale rule gives.
void DrawLines(PfDrawTarget& dc, int hatch, double world)
{
    // The square from 0 to world is mapped onto the whole preview. The hatch scale is fixed at 1.0
    // below, so world alone decides how dense the lines look: a larger value shows more repeats,
    // drawn smaller.
    KtTblComboSample sample(dc, tagRECT{0, 0, kLargeSize - 1, kLargeSize - 1}, KtGeBox2d(0, 0, world, world));
    KtDC* context = sample.DC();
    if (!context)
        return;
    context->SetGlobalColor(KtGetSysColor(kSysColorMenuText));
    context->SetPen(KtDC::kPenBlack, 0, 0);
    context->SetHatchRotation(KtGeAngle(0.0));
    context->SetHatchScale(1.0);
    context->SetPattern(kPatternHatch, hatch);
    KtGePoint3d square[] = {{0, 0, 0}, {0, world, 0}, {world, world, 0}, {world, 0, 0}};
    KtGePoly poly;
    poly.m_flags = KtGePoly::kClosed;
    poly.m_count = 4;
    poly.m_points = square;
    context->DrawPattern(poly, 0, kRqExactColour);
}
// The large preview stretched into the small one, pixel for pixel.
void ShrinkInto(PfDrawTarget& small, const PfDrawTarget& large)
{
    // Integer division rounds down, so no index leaves the large target: from 35 to 23 pixels, x =
    // 10 reads column 10 * 35 / 23 = 15 and the last, x = 22, reads column 33.
    for (int y = 0; y < small.Height(); ++y)
        for (int x = 0; x < small.Width(); ++x)
            small.SetPixel(x, y,
                large.GetPixel(x * large.Width() / small.Width(), y * large.Height() / small.Height()));
}
} // namespace

KtHatchPage::KtHatchPage()
{
    SetPageID(kContentPageHatch);
    m_currentLibrarySetting = kDefaultHatchLibrary;
    m_libraryFolderSetting = kPathHatch;
    m_libraryExtension = "pat";
    m_browseFilter = -1;
    m_groupId = kHatchGroupId;
    m_browseId = kHatchBrowseId;
    m_exploreId = kHatchExploreId;
    m_listId = kHatchListId;
    // An unsorted list appends, which keeps the order UpdateList inserts in. Item n then matches
    // m_itemNames[n], and the switch to list view depends on that when it puts the names back.
    m_sorted = false;
    m_labelsAlways = false;
}

KtHatchPage::~KtHatchPage() = default;

int KtHatchPage::Create(wxWindow* parent)
{
    m_fill.SetBar(ParentWindow());
    m_options.SetBar(ParentWindow());
    // Both buttons must exist before the base Create: it calls UpdateList, which ends in
    // UpdateControls, and that enables or greys these two.
    if (!m_fill.Create(parent, kCmdHatchFill, kCmdHatchFill)
        || !m_options.Create(parent, kCmdFillOptions, kCmdFillOptions))
        return 0;
    return KtImagePage::Create(parent);
}

bool KtHatchPage::ShowPage(bool show)
{
    ShowControl(&m_fill, show ? kPageSwShow : kPageSwHide);
    ShowControl(&m_options, show ? kPageSwShow : kPageSwHide);
    EnableControl(&m_fill, !KtFillPageCommandDisabled(kCmdHatchFill));
    EnableControl(&m_options, !KtFillPageCommandDisabled(kCmdFillOptions));
    // The base class creates these three, but this page offers no choice of library, so they stay
    // hidden even while it is shown.
    ShowControl(&m_group, kPageSwHide);
    ShowControl(&m_browse, kPageSwHide);
    ShowControl(&m_explore, kPageSwHide);
    ShowControl(&m_list, show ? kPageSwShowNA : kPageSwHide);
    // The drawing's hatch may have changed while the page was hidden, so the selection is matched
    // again.
    if (show)
        UpdateState(0);
    return true;
}

bool KtHatchPage::SizeControls(int width, int height)
{
    // The list ends 31 above the bottom to leave room for the buttons: height 200 gives bottom 169
    // and buttons from 173 to 195. Below height 115 the bottom stays at 84, the value that 115 -
    // 31 gives, so the layout does not jump at the limit.
    const int bottom = height >= kLowHeight ? height - kBottomGap : kLowBottom;
    MoveControl(&m_list, CRect(1, kContentPageTop, 1 + width - 2, bottom));
    MoveControl(&m_fill, CRect(1, bottom + 4, 1 + kFillButtonSize, bottom + 4 + kFillButtonSize));
    MoveControl(&m_options,
        CRect(kOptionsLeft, bottom + 4, kOptionsLeft + kFillButtonSize, bottom + 4 + kFillButtonSize));
    return true;
}

bool KtHatchPage::UpdateControls(int /*change*/, int /*change2*/)
{
    EnableControl(&m_fill, !KtFillPageCommandDisabled(kCmdHatchFill));
    EnableControl(&m_options, !KtFillPageCommandDisabled(kCmdFillOptions));
    return true;
}

bool KtHatchPage::UpdateState(unsigned long /*flags*/)
{
    UpdateControls(kPageStateChanged, kPageStateChanged);
    UpdateListViewSelection();
    return true;
}

bool KtHatchPage::UpdateListViewSelection()
{
    KtDwg* drawing = KtFillPageDrawing();
    if (!drawing || m_list.GetItemCount() == 0)
        return false;
    // Cleared first, so that nothing stays selected when the drawing's hatch is not in the list.
    m_list.Deselect();
    const int hatch = drawing->HatchStyle();
    for (int item = 0; item < m_list.GetItemCount(); ++item)
        if (m_list.GetItemData(item) == hatch) {
            m_list.Select(item);
            break;
        }
    return true;
}

void KtHatchPage::UpdateDrawing(KtDwg* drawing)
{
    EnableControl(&m_list, drawing != nullptr);
    // UpdateList does nothing without a drawing, so a list created before one was active is still
    // empty and gets filled here.
    if (drawing && m_list.GetItemCount() == 0)
        UpdateList();
}

bool KtHatchPage::DrawHatch(int command)
{
    const int item = m_list.GetSelected();
    if (item < 0)
        return false;
    const int hatch = m_list.GetItemData(item);
    KtApp* app = KtGetApp();
    if (!app)
        return false;
    // The pattern is set before the command is sent, so the command starts with it already
    // current. Without a drawing this step is skipped and the command is still sent.
    if (KtDwg* drawing = KtFillPageDrawing())
        app->SetPattern(drawing, kPatternHatch, hatch);
    // Hatch 3, for example, is sent as 5 | 0x10000000 = 0x10000005.
    app->CommandSend(command, kFillPageSource, (long(hatch) + 2) | kHatchFillBit, 0);
    return true;
}

// The list calls this when a click or key move lands on an item. Unlike DrawHatch it only sets the
// pattern and reports the change; no command starts.
bool KtHatchPage::CurrentChanged(int item)
{
    KtDwg* drawing = KtFillPageDrawing();
    KtApp* app = KtGetApp();
    if (!drawing || !app || item < 0 || item >= m_list.GetItemCount())
        return false;
    app->SetPattern(drawing, kPatternHatch, m_list.GetItemData(item));
    app->PropertyChanged();
    return true;
}

bool KtHatchPage::addToList(KtTbl* /*table*/, int /*hatch*/)
{
    return true;
}

std::string KtHatchPage::GetTooltip(int item)
{
    KtDwg* drawing = KtFillPageDrawing();
    auto* table = drawing ? dynamic_cast<KtTbl_HATCH*>(drawing->GetHatchPtr()) : nullptr;
    if (!table || item < 0 || item >= m_list.GetItemCount())
        return {};
    // The item's position is not its hatch index once the table is listed in its sort order, so
    // the lookup goes through the item data.
    const int hatch = m_list.GetItemData(item);
    if (const KtHatchPattern* pattern = table->Pattern(hatch))
        return pattern->name() + " - " + pattern->description();
    return table->GetRowName(hatch);
}

bool KtHatchPage::UpdateList()
{
    KtDwg* drawing = KtFillPageDrawing();
    if (!drawing)
        return false;
    // Emptied before the steps that can fail, so a false return below leaves an empty list rather
    // than items of an earlier table.
    m_list.DeleteAllItems();
    m_itemNames.clear();
    auto* table = dynamic_cast<KtTbl_HATCH*>(drawing->GetHatchPtr());
    int first = 0;
    unsigned count = 0;
    if (table)
        table->GetRange(&first, &count);
    // The extra one keeps the count at 1 or more when the table is empty or there is none.
    if (!m_largeImages.Create(kLargeSize, kLargeSize, int(count) + 1, 1)
        || !m_smallImages.Create(kSmallSize, kSmallSize, int(count) + 1, 1))
        return false;
    m_list.SetImageLists(&m_largeImages, &m_smallImages);
    const std::unique_ptr<PfDrawTarget> large = PfDrawTarget::Image(kLargeSize, kLargeSize);
    const std::unique_ptr<PfDrawTarget> small = PfDrawTarget::Image(kSmallSize, kSmallSize);
    if (!large || !small)
        return false;
    const PfColorRef highlight = KtGetSysColor(kSysColorBtnHighlight);
    // Either branch yields a temporary vector, which the const reference keeps alive until the
    // method returns.
    const std::vector<int>& order = table ? table->SortOrder() : std::vector<int>();
    int i = 0;
    for (unsigned j = 0; table && j < count; ++j) {
        // The sort order holds offsets from first: with first 1 and order[0] 4, the top item is
        // hatch 5. Rows beyond the end of a shorter order follow in table order.
        const int k = first + (j < order.size() ? order[j] : int(j));
        // Skipped before anything is drawn or added, so i still equals the number of images added
        // by this loop.
        if (!addToList(table, k))
            continue;
        Frame(*large, kLargeSize, kBlack);
        KtHatchPattern* pattern = table->Pattern(k);
        if (pattern && pattern->isBitmap()) {
            // DrawPicture frames the target again, which replaces the black frame above with one
            // in the highlight colour. The small preview is letterboxed from the bitmap itself,
            // not shrunk from the large one.
            DrawPicture(*large, kLargeSize, pattern->bitmap(), highlight);
            DrawPicture(*small, kSmallSize, pattern->bitmap(), kBlack);
        } else {
            // DrawLines works at the large size only, so the small preview is sampled from its
            // result. A row without a pattern object is drawn over a square of 1.0.
            DrawLines(*large, k, pattern ? KtHatchPreviewSize(*pattern) : 1.0);
            ShrinkInto(*small, *large);
        }
        // The lists are of colour without a mask, so the black of the
        // lines and frames stays as drawn.
        m_largeImages.Add(ToImage(*large));
        m_smallImages.Add(ToImage(*small));
        std::string name = pattern ? pattern->name() : table->GetRowName(k);
        if (name.size() > kNameBytes)
            name.resize(kNameBytes);
        m_itemNames.push_back(name);
        // In icon view the text stays empty and the name waits in m_itemNames for a switch to list
        // view. i is the image's position, k the hatch index that the other methods read back.
        m_list.InsertItem(m_list.ViewMode() == kListViewList ? name : std::string(), i, k);
        ++i;
    }
    return KtImagePage::UpdateList();
}

KtHatchExPage::KtHatchExPage(int pageId)
{
    // Replaces the hatch page id that the base constructor has stored. It has to happen before
    // Create, which passes the id on to the list.
    SetPageID(pageId);
    m_bottomKind = 0;
}
