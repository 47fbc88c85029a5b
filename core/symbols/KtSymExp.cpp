/*
 * Holds the decisions, layout arithmetic and stored settings of the symbol explorer, without
 * calling a window itself. Most functions take plain facts or rectangles and return a result for
 * the caller to carry out; KtSymExp() holds the state that lives on between runs. Layout functions
 * compute the tree and list edges first and the splitter last, because its rectangle is derived
 * from them. Settings are read as text and checked strictly, and a value that fails gives way to a
 * default or to none.
 */
#include "core/symbols/KtSymExp.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "resources/kt2/Kt2StringIds.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kKeyDialogs = "Dialogs";
constexpr const char* kKeyExplorer = "Symbol Explorer";

// Folds only the letters A to Z, independent of the locale; bytes of other UTF-8 characters have
// to match exactly.
bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]);
        const unsigned char y = static_cast<unsigned char>(b[i]);
        const unsigned char lx = (x >= 'A' && x <= 'Z') ? static_cast<unsigned char>(x + 32) : x;
        const unsigned char ly = (y >= 'A' && y <= 'Z') ? static_cast<unsigned char>(y + 32) : y;
        if (lx != ly)
            return false;
    }
    return true;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The integers of a settings text, separated by white space; none when any
// word is not a whole integer within 64 bits.
std::optional<std::vector<long long>> ParseIntegers(std::string_view text, size_t most)
{
    // Empty or blank text gives an empty list and not a failure, so callers also check the count.
    std::vector<long long> values;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsSpace(text[i]))
            ++i;
        if (i == text.size())
            break;
        // One number too many spoils the whole text: "1 2 3 4 5" with most 4 gives none, rather
        // than the first four.
        if (values.size() == most)
            return std::nullopt;
        long long value = 0;
        const char* first = text.data() + i;
        const char* last = text.data() + text.size();
        // from_chars skips no white space and accepts no plus sign, so "+5" fails, as does a
        // number beyond 64 bits. It needs no terminating zero, which a string_view doesn't
        // promise.
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end == first)
            return std::nullopt;
        i += size_t(end - first);
        // Rejects a number that runs into other characters, such as "12x" or "3.5".
        if (i < text.size() && !IsSpace(text[i]))
            return std::nullopt;
        values.push_back(value);
    }
    return values;
}

std::optional<long long> ParseOne(std::string_view text)
{
    const auto values = ParseIntegers(text, 1);
    if (!values || values->size() != 1)
        return std::nullopt;
    return values->front();
}

std::string ReadValue(const char* name)
{
    char buffer[256] = {};
    // Every result other than 1 counts as a missing value. The empty text returned then fails the
    // parsers, which leads to their defaults.
    if (CAD_RegReadValue(nullptr, buffer, sizeof buffer, KT_INI_TEXT, 3, kKeyDialogs, kKeyExplorer, name) != 1)
        return {};
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

void WriteNumber(const char* name, int value)
{
    // The writer gets an address, so the number is put into a variable of exactly 32 bits first.
    const int32_t number = value;
    CAD_RegWriteValue(KT_INI_INT, 4, kKeyDialogs, kKeyExplorer, name, &number);
}

// Mount table fields escape space, tab, newline and backslash as \ooo.
std::string UnescapeMountField(std::string_view field)
{
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        // A backslash with fewer than three characters behind it, or without valid octal digits,
        // is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const char a = field[i + 1], b = field[i + 2], c = field[i + 3];
            // A first digit of at most 3 keeps the value within one byte: \377 is 3*64 + 7*8 + 7 =
            // 255. A space comes as \040, which is 0*64 + 4*8 + 0 = 32.
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                out += static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// mountPoint holds path when it is path or a leading run of its elements.
bool MountHolds(const std::string& mountPoint, const std::string& path)
{
    // The root needs its own case, because the test below looks for a slash right behind the mount
    // point, and in "/home" that place holds an "h".
    if (mountPoint == "/")
        return !path.empty() && path.front() == '/';
    if (path.compare(0, mountPoint.size(), mountPoint) != 0)
        return false;
    // Stops a match in the middle of a name: "/mnt/cd" holds "/mnt/cd/a.slb" but not
    // "/mnt/cdrom/a.slb". The comparison above has made sure that path is at least as long as
    // mountPoint.
    return path.size() == mountPoint.size() || path[mountPoint.size()] == '/';
}

// Reads the mounts as this process sees them. If the table can't be opened the text is empty, and
// KtSymExpMountType then finds no type.
std::string ReadOwnMounts()
{
    std::ifstream in("/proc/self/mounts");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// ---- State ----------------------------------------------------------------------------

void KtSymExpState::BeginRun()
{
    for (SymExpTab& tab : tabs) {
        tab.currentTreeItem = 0;
        tab.savedImage = -1;
        tab.currentListItem = -1;
    }
    libraryChanged = false;
    currentLibraryModified = false;
    labelEdit = false;
    refresh = false;
    menuHelp = false;
    dragging = false;
}

KtSymExpState& KtSymExp()
{
    // The order of the rows is the tab number used throughout: 0 for the libraries, 1 for the
    // drawings. The second row has an empty extension, which KtSymExpIsLibraryName never matches.
    static KtSymExpState state{
        {
            {int(kKt2IdsSymExpTabSymbol), kSymExpSymbolTree, kSymExpList, kPathSymbol, kDefaultSymbolLibrary, "slb"},
            {int(kKt2IdsSymExpTabDrawings), kSymExpDrawingsTree, kSymExpList, kPathDrawing, kDefaultSymbolLibrary, ""},
        },
    };
    return state;
}

extern "C" void CAD_SymExpSetMode(int tab)
{
    KtSymExpState& state = KtSymExp();
    // Every value other than 1 selects tab 0, which keeps the number a valid index into the two
    // rows.
    state.selectedTab = tab == 1 ? 1 : 0;
    state.activeRow = state.selectedTab;
}

// ---- Rules ------------------------------------------------------------------------------

bool KtSymExpIsLibraryName(std::string_view name, std::string_view extension)
{
    // The length test also guards the unsigned subtraction below, which would wrap around for a
    // shorter name. For "a.SLB" and "slb" the dot is expected at 5 - 3 - 1 = 1.
    if (extension.empty() || name.size() < extension.size() + 1)
        return false;
    const size_t dot = name.size() - extension.size() - 1;
    return name[dot] == '.' && EqualNoCase(name.substr(dot + 1), extension);
}

KtSymExpButtons KtSymExpButtonStates(int selectedItems, int tab, bool treeSelectionIsLibrary)
{
    KtSymExpButtons buttons;
    buttons.remove = selectedItems >= 1;
    buttons.editFields = selectedItems >= 1;
    // One selected symbol is enough on either tab. With none selected, the library chosen in the
    // tree can itself be made current, but only on tab 0; with two or more it's unclear which one
    // is meant, so the button is off.
    buttons.setCurrent = selectedItems == 1 || (selectedItems == 0 && tab == 0 && treeSelectionIsLibrary);
    buttons.import = tab == 0 && treeSelectionIsLibrary;
    return buttons;
}

// Relies on KtSymExpButtonStates having allowed the action: it isn't told whether the tree
// selection is a library, and answers LibraryOnly for an empty selection on tab 0 regardless.
KtSymExpSetCurrentAction KtSymExpDecideSetCurrent(int selectedItems, int tab)
{
    if (selectedItems == 1)
        return tab == 1 ? KtSymExpSetCurrentAction::DrawingSymbol : KtSymExpSetCurrentAction::LibraryAndSymbol;
    if (selectedItems == 0 && tab != 1)
        return KtSymExpSetCurrentAction::LibraryOnly;
    return KtSymExpSetCurrentAction::Nothing;
}

// Finds the file system type of the longest mount point that holds path. With "/" as ext4 and
// "/media/cd" as iso9660, "/media/cd/a.slb" matches both, and the longer one gives iso9660. The
// result is empty when no line matches.
std::string KtSymExpMountType(std::string_view mounts, const std::string& path)
{
    std::string best, type;
    size_t start = 0;
    while (start < mounts.size()) {
        size_t end = mounts.find('\n', start);
        // The last line may lack its newline; it then runs to the end of the text.
        if (end == std::string_view::npos)
            end = mounts.size();
        const std::string_view line = mounts.substr(start, end - start);
        start = end + 1;
        // device, mount point, type, ...
        std::string_view fields[3];
        size_t at = 0;
        for (std::string_view& field : fields) {
            while (at < line.size() && line[at] == ' ')
                ++at;
            // find gives npos for the last field of a line, and min turns that into the line's
            // length. Missing fields come out empty and the line is skipped below.
            const size_t stop = std::min(line.find(' ', at), line.size());
            field = line.substr(at, stop - at);
            at = stop;
        }
        if (fields[1].empty() || fields[2].empty())
            continue;
        const std::string point = UnescapeMountField(fields[1]);
        // The last of equally long mount points is the one on top.
        if (MountHolds(point, path) && point.size() >= best.size()) {
            // Point and type are kept together, so that the length compared next belongs to the
            // type returned.
            best = point;
            type = std::string(fields[2]);
        }
    }
    return type;
}

int KtSymExpCheckLibraryFile(const std::string& path, uint32_t appFlags, std::string_view mounts)
{
    std::error_code error;
    // The overload with an error code doesn't throw; a missing or unreachable file simply counts
    // as unreadable here. Links are followed.
    if (path.empty() || !fs::is_regular_file(fs::path(path), error))
        return int(kKt2IdsSymExpLibraryReadError);
    if (appFlags & kSymExpAppFlagNoOptical) {
        // Resolves links first, so a link in a home folder that leads to a disc is judged by the
        // disc. If this fails, the path as given is used.
        const fs::path real = fs::canonical(fs::path(path), error);
        // Kept in a named string because the view passed on points into it. A caller can supply a
        // mount table of its own; an empty one means the one of this process.
        const std::string own = mounts.empty() ? ReadOwnMounts() : std::string();
        const std::string type = KtSymExpMountType(mounts.empty() ? std::string_view(own) : mounts,
            error ? path : real.string());
        // These are the file systems of optical discs. An unknown or empty type lets the library
        // through.
        if (type == "iso9660" || type == "udf")
            return int(kKt2IdsSymExpUnableToReadSymbol);
    }
    return 0;
}

std::string KtSymExpLibraryFolder(const std::string& path)
{
    // Works on the text alone, without looking at the disk: "/lib/a/../User.slb" gives "/lib". A
    // bare file name gives an empty folder.
    const fs::path folder = fs::path(path).lexically_normal().parent_path();
    std::string text = folder.string();
    // Strips trailing slashes but leaves the root "/" intact.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

// Stores the library and its folder as a pair: either both settings hold the new values
// afterwards, or both are written back to what they were.
bool KtSymExpStoreCurrentLibrary(const std::string& path, int folderSetting)
{
    const std::string folder = KtSymExpLibraryFolder(path);
    // Both old values are read before the first write, which the way back depends on.
    const std::string libraryBefore = KtIni::GetString(kDefaultSymbolLibrary);
    const std::string folderBefore = KtIni::GetString(folderSetting);
    KtIni::SetString(kDefaultSymbolLibrary, path.c_str(), true);
    KtIni::SetString(folderSetting, folder.c_str(), true);
    // Success is judged by reading the settings back, as the result of SetString isn't used.
    if (KtIni::GetString(kDefaultSymbolLibrary) == path && KtIni::GetString(folderSetting) == folder)
        return true;
    KtIni::SetString(kDefaultSymbolLibrary, libraryBefore.c_str(), true);
    KtIni::SetString(folderSetting, folderBefore.c_str(), true);
    return false;
}

// Combinations not handled by a case return the decision as it was default-constructed, among them
// Ctrl+Delete, A or Tab without Ctrl, and F5 on tab 1.
KtSymExpKeyDecision KtSymExpDecideKey(KtSymExpKey key, bool ctrl, KtSymExpFocus focus, int tab, bool refreshing)
{
    KtSymExpKeyDecision decision;
    switch (key) {
    case KtSymExpKey::A:
        if (ctrl)
            decision = {KtSymExpKeyAction::SelectAll, false};
        break;
    case KtSymExpKey::Delete:
        if (ctrl)
            break;
        // The focus decides what Delete means: a library in the symbol tree, symbols in the list.
        // On tab 1 the list answers with None, so nothing is removed there.
        if (focus == KtSymExpFocus::SymbolTree)
            decision = {KtSymExpKeyAction::DeleteLibrary, false};
        else if (focus == KtSymExpFocus::List)
            decision = {tab == 0 ? KtSymExpKeyAction::DeleteSymbols : KtSymExpKeyAction::None, false};
        else if (focus == KtSymExpFocus::DrawingsTree)
            decision = {KtSymExpKeyAction::None, false};
        break;
    case KtSymExpKey::Tab:
        if (ctrl)
            decision = {KtSymExpKeyAction::NextTab, true};
        break;
    case KtSymExpKey::F5:
        // A rebuild isn't started again while one is still running.
        if (!ctrl && tab == 0 && !refreshing)
            decision = {KtSymExpKeyAction::RebuildTree, true};
        break;
    case KtSymExpKey::Other: break;
    }
    return decision;
}

// The order of the tests is the rule. Closing by kSymExpClose is checked first for label editing
// and then for a missing library; other commands end one thing at a time. With a label edit and a
// drag both active, such a command discards the edit, and the drag is left for a later call.
KtSymExpEnd KtSymExpDecideEnd(const KtSymExpEndFacts& facts)
{
    if (facts.command == kSymExpClose) {
        if (facts.fromLabelEditor)
            return KtSymExpEnd::Ignore;
        if (facts.labelEditing)
            return KtSymExpEnd::KeepLabelEdit;
        if (!facts.libraryExists)
            return KtSymExpEnd::NoLibrary;
    }
    // Only commands other than kSymExpClose get here with a label being edited, since that one has
    // already returned KeepLabelEdit.
    if (facts.labelEditing)
        return KtSymExpEnd::DiscardLabelEdit;
    if (facts.dragging)
        return KtSymExpEnd::CancelDrag;
    return KtSymExpEnd::End;
}

// ---- Layout -----------------------------------------------------------------------------

KtSymExpRect KtSymExpSplitterRect(const KtSymExpLayout& layout)
{
    // The splitter fills the gap between tree and list at the list's height, so it has to be
    // computed again whenever one of these edges moves.
    return {layout.tree.right, layout.list.top, layout.list.left, layout.list.bottom};
}

int KtSymExpSplitterBarLeft(int mouseX, int listRight)
{
    // Computed in 64 bits, as the subtractions could overflow an int for extreme coordinates.
    const long long upper = static_cast<long long>(listRight) - kSymExpSplitterRightGap;
    long long left = static_cast<long long>(mouseX) - 1;
    left = std::min(left, upper);
    // The left limit is applied last and so wins when the window is too narrow for both limits.
    left = std::max<long long>(left, kSymExpSplitterMinLeft);
    return static_cast<int>(left);
}

void KtSymExpApplySplitter(KtSymExpLayout& layout, int position)
{
    // Within what a drag can reach at the right, and above 25 at the left.
    const long long upper = static_cast<long long>(layout.list.right) - kSymExpSplitterRightGap + 2;
    long long at = std::min<long long>(position, upper);
    at = std::max<long long>(at, kSymExpSplitterMinLeft);
    // The position is the middle of a gap 4 wide: within the limits, 200 puts the tree's right
    // edge at 198 and the list's left edge at 202. The tree's width can shrink to 0 but doesn't
    // become negative.
    layout.tree.right = std::max(layout.tree.left, static_cast<int>(at - 2));
    layout.list.left = static_cast<int>(at + 2);
    layout.splitter = KtSymExpSplitterRect(layout);
}

KtSymExpLayout KtSymExpLayOut(const KtSymExpLayout& resource, int resourceWidth, int clientWidth, int statusTop,
    int toolButtonWidth, int toolButtonHeight, const KtSymExpLayout& current)
{
    // Starting from the current layout keeps the edges that aren't assigned below, such as the
    // left edge of the list, which a moved splitter may have changed.
    KtSymExpLayout out = current;
    const int gap = resource.buttons[0].left - resource.list.right;
    const int rightMargin = resourceWidth - resource.buttons[0].right;
    for (int i = 0; i < 5; ++i) {
        const KtSymExpRect& from = resource.buttons[i];
        KtSymExpRect& to = out.buttons[i];
        to.top = from.top;
        to.bottom = from.bottom;
        // Keeps each button's distance from the right side: with a resource width of 400 and a
        // right edge at 390, a client width of 600 puts that edge at 590.
        to.right = clientWidth - (resourceWidth - from.right);
        to.left = to.right - from.Width();
    }
    // The column starts where the first button was just placed; the list ends the resource's gap
    // before it.
    const int buttonsLeft = clientWidth - rightMargin - resource.buttons[0].Width();
    const int bottomGap = resource.tab.bottom - resource.list.bottom;

    out.list.top = current.list.top;
    out.list.right = buttonsLeft - gap;
    out.list.bottom = statusTop - bottomGap;
    int shift = 0;
    // When the list gets too narrow, its left edge moves into the tree's space. If it's 30 short,
    // both the list's left edge and the tree's right edge go 30 to the left, so the gap between
    // them stays the same.
    if (out.list.right - out.list.left < kSymExpMinListWidth) {
        shift = kSymExpMinListWidth - (out.list.right - out.list.left);
        out.list.left -= shift;
    }
    // A tree with no room left to give ends at width 0.
    out.tree.right = std::max(current.tree.left, current.tree.right - shift);
    out.tree.bottom = out.list.bottom;

    // Repeats the margin between tab and tree on the right side of the list.
    out.tab.right = out.list.right + (current.tree.left - current.tab.left);
    out.tab.bottom = statusTop;

    out.toolbar.right = out.list.right;
    // Room for five buttons, aligned with the list's right edge: with the edge at 500 and buttons
    // 24 wide, the bar starts at 380. It sits above the list, so the list's edges have to be final
    // by now.
    out.toolbar.left = out.list.right - 5 * toolButtonWidth;
    out.toolbar.bottom = out.list.top - 8;
    out.toolbar.top = out.toolbar.bottom - (toolButtonHeight + 2);

    // Comes last, because it reads the tree and list edges set above.
    out.splitter = KtSymExpSplitterRect(out);
    return out;
}

// ---- Stored settings ---------------------------------------------------------------------

std::optional<KtSymExpRect> KtSymExpParseRectangle(std::string_view text)
{
    const auto values = ParseIntegers(text, 4);
    if (!values || values->size() != 4)
        return std::nullopt;
    const long long left = (*values)[0], top = (*values)[1], right = (*values)[2], bottom = (*values)[3];
    // Limiting the four values to int first means that the 64-bit subtractions below can't
    // overflow.
    for (long long v : *values)
        if (v < INT_MIN || v > INT_MAX)
            return std::nullopt;
    // Rejects empty and reversed rectangles, and also those whose size doesn't fit an int: from
    // -2000000000 to 2000000000 both edges are valid, but the width of 4000000000 isn't.
    if (right <= left || bottom <= top || right - left > INT_MAX || bottom - top > INT_MAX)
        return std::nullopt;
    return KtSymExpRect{int(left), int(top), int(right), int(bottom)};
}

std::optional<int> KtSymExpSplitterToApply(std::string_view text)
{
    const std::optional<long long> value = ParseOne(text);
    // 25 is refused and 26 accepted. No value means that the caller has no stored position to
    // apply.
    if (!value || *value <= 25 || *value > INT_MAX)
        return std::nullopt;
    return int(*value);
}

int KtSymExpParseStyle(std::string_view text)
{
    const std::optional<long long> value = ParseOne(text);
    // Works as a range test only while the icon and list view constants are the lowest and the
    // highest of the styles.
    if (!value || *value < kSymExpStyleIconView || *value > kSymExpStyleListView)
        return kSymExpStyleIconView;
    return int(*value);
}

// The counterpart of KtSymExpStyleOfButton; a new style needs a case in both. An unknown style
// gives 0 here, and an unknown button gives -1 there.
int KtSymExpStyleButton(int style)
{
    switch (style) {
    case kSymExpStyleIconView: return kSymExpStyleIcons;
    case kSymExpStyleListView: return kSymExpStyleList;
    case kSymExpStyleDetailsView: return kSymExpStyleDetails;
    default: return 0;
    }
}

int KtSymExpStyleOfButton(int buttonId)
{
    switch (buttonId) {
    case kSymExpStyleIcons: return kSymExpStyleIconView;
    case kSymExpStyleList: return kSymExpStyleListView;
    case kSymExpStyleDetails: return kSymExpStyleDetailsView;
    default: return -1;
    }
}

KtSymExpSettings KtSymExpReadSettings()
{
    KtSymExpSettings settings;
    settings.rectangle = KtSymExpParseRectangle(ReadValue("Rectangle"));
    settings.splitter = KtSymExpSplitterToApply(ReadValue("Splitter"));
    settings.style = KtSymExpParseStyle(ReadValue("Style"));
    // Each name is paired with the address of the member it fills, so the loop writes straight
    // into settings.
    for (auto [name, width] : {std::pair{"SizeName", &settings.sizeName}, std::pair{"SizeType", &settings.sizeType}}) {
        const std::optional<long long> value = ParseOne(ReadValue(name));
        // A width of 0, a negative one or one above 32767 leaves the member at its default. Each
        // setting is judged by itself, so one bad value doesn't affect the others.
        if (value && *value > 0 && *value <= 32767)
            *width = int(*value);
    }
    return settings;
}

void KtSymExpWriteSettings(const KtSymExpRect& rectangle, int splitter, int sizeName, int sizeType, int style)
{
    // The order left, top, right, bottom is the one KtSymExpParseRectangle expects when the value
    // is read back as text.
    const int32_t rect[4] = {rectangle.left, rectangle.top, rectangle.right, rectangle.bottom};
    CAD_RegWriteValue(KT_INI_RECT, 4, kKeyDialogs, kKeyExplorer, "Rectangle", rect);
    WriteNumber("Splitter", splitter);
    WriteNumber("SizeName", sizeName);
    WriteNumber("SizeType", sizeType);
    WriteNumber("Style", style);
}
