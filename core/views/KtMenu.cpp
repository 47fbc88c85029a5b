/*
 * Turns flat tables of level-numbered entries into trees of menu records and makes them ready to
 * show. Load picks the table for a menu kind, filters its entries, has Create nest them (or
 * CreateFallback when that fails) and passes the result through FinishLoaded, which adds the mail
 * row, the recent files and the macro popup. One program-wide map ties a popup to the command id
 * of its table entry: the two builders fill it and the PfMenu destructor clears it. Load also
 * keeps a copy of the unfiltered table, and Format reads that copy, so it finds nothing before a
 * definition is set.
 */
#include "core/views/KtMenu.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <unordered_map>
#include <utility>

#include "core/app/KtApp.h"
#include "core/app/KtAppRoad.h"
#include "core/settings/CAD_Doc.h"
#include "core/settings/CAD_Mnu.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/KtAppCommands.h"
#include "core/views/KtLastMenu.h"
#include "platform/PfTextCodec.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

constexpr size_t kPopupBuckets = 1021;

// The send-mail command and where it goes in the first popup.
constexpr int kMailCommand = kCmdCommand133;
constexpr int kMailBefore = kCmdCommand123;
// The recent-file commands beyond the fourth, left out while four files are
// recalled.
constexpr int kRecallAll = 4;
constexpr int kRecallBeyondFour[] = {kCmdCommand127, kCmdCommand128, kCmdCommand129, kCmdCommand130,
    kCmdRecentSymbolLibrary5, kCmdRecentSymbolLibrary6, kCmdRecentSymbolLibrary7, kCmdRecentSymbolLibrary8};

// The groups of in-place menu merging: the container's are the 1st, 3rd
// and 5th, the server's the 2nd, 4th and 6th.
constexpr int kMergeGroups = 6;

// The popup map of the whole program. Never destroyed, so that a menu
// destroyed late in the process's exit still finds it.
std::unordered_map<const PfMenu*, int>& popupMap()
{
    static auto* map = [] {
        auto* m = new std::unordered_map<const PfMenu*, int>();
        m->reserve(kPopupBuckets);
        return m;
    }();
    return *map;
}

uint32_t menuFlags(int id)
{
    KtAppCommands* commands = KtGetAppCommands();
    // Without a command engine there are no flags, so no entry is filtered out.
    return commands && id != 0 ? commands->GetMenuFlags(id) : 0;
}

// The index of the level-0 entry that ends a definition; -1 when none
// stands within its length.
int terminatorOf(const KtMenuItem* definition, int length)
{
    if (!definition)
        return -1;
    // The index found is also the number of usable entries; whatever stands behind the first
    // level-0 entry is ignored.
    for (int i = 0; i < length; ++i)
        if (definition[i].level == 0)
            return i;
    return -1;
}

bool isTopSeparator(const KtMenuItem& entry)
{
    return entry.level == 1 && entry.id == 0;
}

// Appends the entries of [from, end) but those left out by the menu flags;
// a left-out popup takes its items with it.
void takeEntries(const KtMenuItem* definition, int from, int end, uint32_t leaveOut, bool topSeparators,
    std::vector<KtMenuItem>& taken)
{
    for (int i = from; i < end; ++i) {
        const KtMenuItem& entry = definition[i];
        if (!topSeparators && isTopSeparator(entry))
            continue;
        // One shared bit is enough to leave an entry out; a mask of 0 keeps them all. Separators
        // have id 0 and are not looked up.
        if (entry.id != 0 && leaveOut && (menuFlags(entry.id) & leaveOut)) {
            // With levels 1, 2, 2, 1 and the first entry left out, i stops at index 2 and the loop
            // goes on at 3, the next entry of the same level.
            while (i + 1 < end && definition[i + 1].level > entry.level)
                ++i;
            continue;
        }
        taken.push_back(entry);
    }
}

} // namespace

// ---- PfMenu ------------------------------------------------------------------

PfMenu::~PfMenu()
{
    // A later popup may be allocated at the same address and would otherwise inherit this one's
    // command id. For a menu that was never entered, such as a bar, this does nothing.
    popupMap().erase(this);
}

const PfMenu::Item* PfMenu::ItemAt(int position) const
{
    return position >= 0 && position < GetItemCount() ? &m_items[size_t(position)] : nullptr;
}

PfMenu::Item* PfMenu::ItemAt(int position)
{
    return position >= 0 && position < GetItemCount() ? &m_items[size_t(position)] : nullptr;
}

PfMenu* PfMenu::GetSubMenu(int position) const
{
    const Item* item = ItemAt(position);
    // Null both for a position out of range and for a row that is no popup. The row keeps
    // ownership.
    return item ? item->popup.get() : nullptr;
}

int PfMenu::FindPosition(int id) const
{
    // Looks at this menu's own rows only. Popups and separators are passed over, so an id of 0
    // does not match a separator.
    for (int i = 0; i < GetItemCount(); ++i)
        if (!m_items[size_t(i)].IsPopup() && !m_items[size_t(i)].IsSeparator() && m_items[size_t(i)].id == id)
            return i;
    return -1;
}

PfMenu::Item* PfMenu::FindItem(int id)
{
    return const_cast<Item*>(std::as_const(*this).FindItem(id));
}

const PfMenu::Item* PfMenu::FindItem(int id) const
{
    // Searches depth first in row order: when an id occurs twice, the one met first wins, even if
    // it lies deeper than the other.
    for (const Item& item : m_items) {
        if (item.IsPopup()) {
            if (const Item* found = item.popup->FindItem(id))
                return found;
        } else if (!item.IsSeparator() && item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

void PfMenu::Append(uint32_t flags, int id, std::string_view text)
{
    Item item;
    // A row made here has no submenu. With MF_POPUP left on, FindItem and Delete would follow a
    // null popup.
    item.flags = flags & ~MF_POPUP;
    if (!item.IsSeparator()) {
        item.id = id;
        item.text = std::string(text);
    }
    m_items.push_back(std::move(item));
}

bool PfMenu::AppendPopup(std::unique_ptr<PfMenu> popup, std::string_view text, uint32_t flags)
{
    return InsertPopup(GetItemCount(), std::move(popup), text, flags);
}

bool PfMenu::Insert(unsigned where, uint32_t flags, int id, std::string_view text)
{
    Item item;
    // MF_BYPOSITION tells how to read where; it is no state of the row and is not stored.
    item.flags = flags & ~(MF_POPUP | MF_BYPOSITION);
    if (!item.IsSeparator()) {
        item.id = id;
        item.text = std::string(text);
    }
    if (flags & MF_BYPOSITION) {
        // A position past the end appends: with 5 rows, 9 becomes 5.
        const size_t at = std::min<size_t>(where, m_items.size());
        m_items.insert(m_items.begin() + long(at), std::move(item));
        return true;
    }
    // By command, where is the id of the row to insert before. This level is tried first, then the
    // popups.
    const int here = FindPosition(int(where));
    if (here >= 0) {
        m_items.insert(m_items.begin() + here, std::move(item));
        return true;
    }
    // FindItem is asked first so that the recursive call is made only in a branch that holds the
    // id. If none does, the menu stays unchanged.
    for (Item& entry : m_items)
        if (entry.IsPopup() && entry.popup->FindItem(int(where)))
            return entry.popup->Insert(where, flags, id, text);
    return false;
}

bool PfMenu::InsertPopup(int position, std::unique_ptr<PfMenu> popup, std::string_view text, uint32_t flags)
{
    if (!popup)
        return false;
    Item item;
    item.flags = (flags & ~(MF_SEPARATOR | MF_BYPOSITION)) | MF_POPUP;
    item.text = std::string(text);
    item.popup = std::move(popup);
    // Both a negative position and one past the end append.
    const size_t at = position < 0 ? m_items.size() : std::min<size_t>(size_t(position), m_items.size());
    m_items.insert(m_items.begin() + long(at), std::move(item));
    return true;
}

bool PfMenu::Delete(unsigned where, uint32_t flags)
{
    if (flags & MF_BYPOSITION) {
        // Unlike Insert, a position past the end is refused, not moved to the last row.
        if (where >= m_items.size())
            return false;
        // Erasing a popup row destroys its whole submenu, and the destructors take its popups out
        // of the map.
        m_items.erase(m_items.begin() + long(where));
        return true;
    }
    const int here = FindPosition(int(where));
    if (here >= 0) {
        m_items.erase(m_items.begin() + here);
        return true;
    }
    // Stops at the first match, so a second row with the same id stays.
    for (Item& entry : m_items)
        if (entry.IsPopup() && entry.popup->Delete(where, flags))
            return true;
    return false;
}

std::unique_ptr<PfMenu> PfMenu::Remove(int position)
{
    Item* item = ItemAt(position);
    if (!item)
        return nullptr;
    // The popup must be taken out before the row is erased, or it would be destroyed with it. A
    // plain row is removed too and gives null, so null does not prove that nothing was removed.
    std::unique_ptr<PfMenu> popup = std::move(item->popup);
    m_items.erase(m_items.begin() + position);
    return popup;
}

int PfMenu::FindPopupPosition(const PfMenu* popup) const
{
    // Plain rows hold a null popup, so a null argument would match the first of them.
    if (!popup)
        return -1;
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_items[size_t(i)].popup.get() == popup)
            return i;
    return -1;
}

bool PfMenu::SetItemText(int id, std::string_view text)
{
    Item* item = FindItem(id);
    if (!item)
        return false;
    item->text = std::string(text);
    return true;
}

// ---- KtMenu ------------------------------------------------------------------

KtMenu::KtMenu()
{
    popupMap();
}

KtMenu::~KtMenu() = default;

PfMenu* KtMenu::GetMenu()
{
    return m_menu;
}

void KtMenu::SetMenu(PfMenu* menu)
{
    // Load does not call this: whoever loads a menu must also set it here for GetMenu to return
    // it.
    m_menu = menu;
}

void KtMenu::SetDefinition(const KtMenuItem* definition, int length)
{
    // The entries are copied, so the caller's table need not outlive the call. Null or an empty
    // length clears the copy, and Format then answers 0.
    if (definition && length > 0)
        m_definition.assign(definition, definition + length);
    else
        m_definition.clear();
}

int KtMenu::PopupId(const PfMenu* popup)
{
    if (!popup)
        return 0;
    const auto& map = popupMap();
    const auto it = map.find(popup);
    // 0 also stands for a popup that was not made from a table entry.
    return it == map.end() ? 0 : it->second;
}

PfMenu* KtMenu::Create(const KtMenuItem* definition, int length)
{
    const int end = terminatorOf(definition, length);
    if (end < 0)
        return nullptr;
    // A definition whose levels cannot nest (a first entry below the bar, a
    // level beyond those that can be open, a level that skips one) builds
    // no menu: the caller falls back to the fixed one.
    for (int i = 0; i < end; ++i) {
        // Checking the whole table first lets the building loop index the open popups without
        // checks. Level 3 after level 1 fails because 3 > 1 + 1; a first entry of level 2 fails
        // because 2 > 0 + 1.
        const int level = definition[i].level;
        const int before = i == 0 ? 0 : definition[i - 1].level;
        if (level > kMenuMaxLevels || level > before + 1)
            return nullptr;
    }

    struct Open {
        std::unique_ptr<PfMenu> menu;
        std::string text;
    };
    auto bar = std::make_unique<PfMenu>(true);
    std::vector<Open> open; // open[k]: the popup opened by an entry of level k + 1
    // A popup joins its parent only when it is closed, after its last row, and the innermost
    // closes first. With levels 1, 2, 3, 1 the last entry closes the level-2 popup into the
    // level-1 popup, and that one into the bar.
    auto closeFrom = [&](size_t depth) {
        while (open.size() > depth) {
            // Moved out and popped before the parent is looked up, so that open.back() is then the
            // parent and not the popup itself.
            Open finished = std::move(open.back());
            open.pop_back();
            PfMenu* parent = open.empty() ? bar.get() : open.back().menu.get();
            parent->AppendPopup(std::move(finished.menu), finished.text);
        }
    };

    for (int i = 0; i < end; ++i) {
        const KtMenuItem& entry = definition[i];
        const std::string text = KtMenuCommandText(entry.id);
        // Leaves level - 1 popups open, so the innermost open one, or the bar for level 1, is this
        // entry's parent.
        closeFrom(size_t(entry.level - 1));
        // Reading i + 1 stays in range because the terminator stands at end. Only a deeper
        // follower makes an entry a popup; one whose items were all left out becomes a plain row.
        if (definition[i + 1].level > entry.level) {
            auto popup = std::make_unique<PfMenu>();
            popupMap()[popup.get()] = entry.id;
            open.push_back({std::move(popup), text});
            continue;
        }
        PfMenu* parent = open.empty() ? bar.get() : open.back().menu.get();
        if (entry.id == 0)
            parent->Append(MF_SEPARATOR, 0, {});
        else
            parent->Append(MF_STRING, entry.id, text);
    }
    closeFrom(0);
    // The caller owns the bar from here on; Load hands it on in the same way.
    return bar.release();
}

PfMenu* KtMenu::CreateFallback()
{
    const std::span<const KtMenuFallbackItem> items = KtCoreFallbackMenu();
    auto bar = std::make_unique<PfMenu>(true);
    std::unique_ptr<PfMenu> popup;
    std::string title;
    // Does nothing before the first title. Moving the popup leaves it null, so it cannot be added
    // twice.
    auto close = [&] {
        if (popup)
            bar->AppendPopup(std::move(popup), title);
    };
    // Only two levels are built: level 1 opens a popup, any other non-zero level adds to the open
    // one, and rows before the first title are dropped. The texts come from the table, so no
    // command engine is needed.
    for (const KtMenuFallbackItem& item : items) {
        if (item.level == 0)
            break;
        if (item.level == 1) {
            close();
            popup = std::make_unique<PfMenu>();
            popupMap()[popup.get()] = item.id;
            title = item.text;
        } else if (popup) {
            popup->Append(MF_STRING, item.id, item.text);
        }
    }
    close();
    return bar.release();
}

PfMenu* KtMenu::Load(int kind)
{
    const KtMenuItem* definition = nullptr;
    int length = 0;
    KtApp* app = KtGetApp();
    switch (kind) {
    case kMenuKindBase:
    case kMenuKindBaseNoDocument:
        if (app) {
            length = app->GetBaseMenu(&definition);
        } else {
            definition = KtCoreBaseMenu().data();
            length = int(KtCoreBaseMenu().size());
        }
        break;
    case kMenuKindCad2D:
    case kMenuKindOleEmbedded:
    case kMenuKindOleInPlace:
    case kMenuKindOleIPCntr:
        if (app) {
            length = app->GetFullMenu(&definition);
        } else {
            definition = KtCoreFullMenu().data();
            length = int(KtCoreFullMenu().size());
        }
        break;
    default:
        // An unknown kind returns before SetDefinition, so the definition of the last load stays
        // in use.
        return nullptr;
    }
    // The unfiltered table is kept, so Format can name the path of a command that this kind of
    // menu leaves out.
    SetDefinition(definition, length);

    PfMenu* menu = nullptr;
    const int end = terminatorOf(definition, length);
    if (end >= 0) {
        std::vector<KtMenuItem> taken;
        taken.reserve(size_t(end) + 1);
        switch (kind) {
        // Level-1 separators only mark the merge groups, so these kinds drop them.
        case kMenuKindCad2D: takeEntries(definition, 0, end, kMenuOutOfCad2D, false, taken); break;
        case kMenuKindOleEmbedded: takeEntries(definition, 0, end, kMenuOutOfEmbedded, false, taken); break;
        case kMenuKindOleInPlace:
        case kMenuKindOleIPCntr: {
            // The group boundaries: the level-1 separators.
            std::vector<int> starts{0};
            // With separators at 4 and 9 and end at 12, starts is 0, 5, 10 and the groups are [0,
            // 4), [5, 9) and [10, 12). The - 1 below keeps the separator itself out of its group.
            for (int i = 0; i < end; ++i)
                if (isTopSeparator(definition[i]))
                    starts.push_back(i + 1);
            const int groups = std::min(int(starts.size()), kMergeGroups);
            const bool server = kind == kMenuKindOleInPlace;
            bool first = true;
            // Counting from 0, the server takes groups 1, 3 and 5 and the container 0, 2 and 4.
            // Groups beyond the sixth are ignored.
            for (int g = server ? 1 : 0; g < groups; g += 2) {
                if (!first)
                    taken.push_back({1, 0});
                // From the second group taken on, a separator goes in front, so the borders
                // between groups survive in the finished bar.
                first = false;
                const int from = starts[size_t(g)];
                const int to = size_t(g) + 1 < starts.size() ? starts[size_t(g) + 1] - 1 : end;
                takeEntries(definition, from, to, server ? kMenuOutOfInPlace : 0, false, taken);
            }
            break;
        }
        default: taken.assign(definition, definition + end); break;
        }
        // The copied ranges end before the table's own terminator, and Create refuses a list
        // without one.
        taken.push_back({0, 0});
        menu = Create(taken.data(), int(taken.size()));
    }
    // Reached when the table has no terminator or its levels cannot nest. A selection that merely
    // came out empty gives an empty bar and no fallback.
    if (!menu)
        menu = CreateFallback();
    FinishLoaded(menu, kind);
    return menu;
}

void KtMenu::FinishLoaded(PfMenu* menu, int kind)
{
    const bool mailKind = kind == kMenuKindBase || kind == kMenuKindCad2D || kind == kMenuKindBaseNoDocument
        || kind == kMenuKindOleEmbedded;
    if (mailKind && MailConfigured() && !IsSymbolEditor()) {
        // Only the first popup gets the mail row; the break ends the search there.
        for (int i = 0; i < menu->GetItemCount(); ++i) {
            PfMenu* popup = menu->GetSubMenu(i);
            if (!popup)
                continue;
            // If kMailBefore stands at 7, the mail command goes to 7 and its separator to 8, and
            // kMailBefore moves to 9. Without it both go to the end.
            int at = popup->FindPosition(kMailBefore);
            if (at < 0)
                at = popup->GetItemCount();
            popup->Insert(unsigned(at), MF_BYPOSITION | MF_STRING, kMailCommand, KtMenuCommandText(kMailCommand));
            popup->Insert(unsigned(at + 1), MF_BYPOSITION | MF_SEPARATOR, 0, {});
            break;
        }
    }
    if (kind != kMenuKindOleInPlace) {
        CAD_MnuUpdateRecentFiles(menu);
        KtMenuHideEmptyRecentFiles(menu);
        CAD_MnuSetRecentFiles(menu);
        // The ids are looked up through all popups; one that is not in the menu is simply passed
        // over.
        if (KtIni::GetIndex(kMaxFileRecall) == kRecallAll)
            for (int id : kRecallBeyondFour)
                menu->Delete(unsigned(id), MF_BYCOMMAND);
    }
    // The macro popup goes into the menu being made, which replaces the
    // shown one.
    KtTheLastMenu().ReplaceMenuIn(menu);
}

int KtMenu::Format(int id, char* buffer, unsigned size)
{
    // Emptied first, so that each later failure leaves an empty string and not the caller's old
    // bytes.
    if (buffer && size > 0)
        buffer[0] = '\0';
    if (!buffer || size == 0 || m_definition.empty())
        return 0;
    // The index of the last entry seen at each level.
    int last[kMenuMaxLevels + 1] = {};
    int found = -1;
    for (int i = 0; i < int(m_definition.size()); ++i) {
        const KtMenuItem& entry = m_definition[i];
        if (entry.level == 0 || entry.level > kMenuMaxLevels)
            break;
        // When the entry is found, last[] holds its ancestors. For A (level 1), B (2), C (1), D
        // (2) a search for D ends with last[1] at C and last[2] at D, giving "C>D". Deeper slots
        // may be stale but are not read.
        last[entry.level] = i;
        // Separators carry id 0, so 0 must not count as a match.
        if (entry.id == id && id != 0) {
            found = i;
            break;
        }
    }
    if (found < 0)
        return 0;
    std::string path;
    const int depth = m_definition[found].level;
    for (int level = 1; level <= depth; ++level) {
        if (level > 1)
            path += '>';
        path += KtMenuCleanText(KtMenuCommandText(m_definition[last[level]].id));
    }
    // The terminating zero needs a byte too: a path of 10 characters needs a size of 11. A longer
    // path is refused whole, never cut.
    if (path.size() >= size)
        return 0;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return 1;
}

std::string KtMenuCommandText(int id)
{
    KtAppCommands* commands = KtGetAppCommands();
    if (!commands || id == 0)
        return {};
    char buffer[kMenuTextSize] = {};
    if (!commands->GetCommandString(id, 1, buffer, sizeof buffer, nullptr, kCmdCodeProgram))
        return {};
    // Ends the text even if the engine filled the buffer to its last byte.
    buffer[sizeof buffer - 1] = '\0';
    return PfTextCodec::MakeValidUtf8(buffer);
}

std::string KtMenuCleanText(std::string_view text)
{
    std::string clean;
    for (size_t at = 0; at < text.size();) {
        // Going by whole characters keeps the bytes of a longer character from being compared with
        // the separators below.
        const size_t length = PfTextCodec::CharLength(text, at);
        const char c = text[at];
        // What follows the tab, normally the shortcut, is dropped: "&Save As...\tCtrl+S" becomes
        // "SaveAs".
        if (c == '\t')
            break;
        // strchr also finds the string's own terminating zero, so a zero byte has to be excluded
        // by hand.
        if (length == 1 && c != '\0' && std::strchr("\n\f\r &-./>_", c)) {
            at += 1;
            continue;
        }
        clean.append(text.substr(at, length));
        at += length;
    }
    return clean;
}

// ---- The application's menu object ---------------------------------------------

namespace {

// The menu object as the application object sees it.
class KtMenuAppBuilder : public KtMenuBuilder {
public:
    // Loads through the one shared KtMenu, so its Format afterwards describes the table of the
    // latest load.
    PfMenu* MakeMenu(int kind) override { return KtTheMenu().Load(kind); }
    int PopupCommandId(PfMenu* menu) override { return KtMenu::PopupId(menu); }
};

} // namespace

KtMenu& KtTheMenu()
{
    static KtMenu menu;
    return menu;
}

int KtMenuPopupId(PfMenu* popup)
{
    return KtMenu::PopupId(popup);
}

KtMenuBuilder& KtTheMenuBuilder()
{
    static KtMenuAppBuilder builder;
    return builder;
}

std::vector<int> KtMenuShownPositions(const PfMenu& record)
{
    std::vector<int> shown;
    bool afterSeparator = true; // the top counts as one
    for (int i = 0; i < record.GetItemCount(); ++i) {
        const PfMenu::Item& item = *record.ItemAt(i);
        // Tested before the separators, and afterSeparator stays as it is, so two separators with
        // only hidden rows between them show as one.
        if (item.flags & kMenuItemHidden)
            continue;
        if (item.IsSeparator() && afterSeparator)
            continue;
        afterSeparator = item.IsSeparator();
        shown.push_back(i);
    }
    // Two separators are never taken in a row, so at most one can trail. For separator, A,
    // separator, separator, B, separator the result is 1, 2, 4.
    if (!shown.empty() && record.ItemAt(shown.back())->IsSeparator())
        shown.pop_back();
    return shown;
}

bool KtMenuHideEmptyRecentFiles(PfMenu* menu)
{
    if (!menu)
        return false;
    bool changed = false;
    // Row i and setting i belong together, so both the command ids and the settings must run on
    // without gaps.
    for (int i = 0; i < kRecentCount; ++i) {
        PfMenu::Item* row = menu->FindItem(kIdRecentFile1 + i);
        if (!row)
            continue;
        // The flag is set or cleared each time, so a row hidden while its setting was empty comes
        // back once a file is stored there. The row itself is not deleted.
        const uint32_t flags =
            KtIni::GetString(kFile1 + i).empty() ? row->flags | kMenuItemHidden : row->flags & ~kMenuItemHidden;
        changed = changed || flags != row->flags;
        row->flags = flags;
    }
    // True only if some row's flags really changed, so a caller can tell whether what is shown is
    // out of date.
    return changed;
}
