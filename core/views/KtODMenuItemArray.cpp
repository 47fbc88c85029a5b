/*
 * Keeps one record per shown menu item and answers from it what the item displays, how large it
 * is, which picture it gets and which item a key picks. Prepare makes the records from a menu
 * record, keyed by a menu pointer and the item's position among the shown items. OnMeasureItem has
 * to run before OnDrawItem for the picture box to follow the real menu height, since the two share
 * m_itemHeight. System command items carry shifted ids while their popup is open, and
 * UnInitSysMenuPopup puts them back. Pictures come from one source shared by the whole program,
 * which may be unset.
 */
#include "core/views/KtODMenuItemArray.h"

#include <algorithm>
#include <utility>

#include <glib.h>

#include "base/hv/HvFile.h"
#include "core/render/KtBitmap.h"
#include "core/tables/KtColor.h"
#include "core/views/KtMenu.h"
#include "platform/PfByteOrder.h"
#include "platform/PfDib.h"
#include "platform/PfDrawTarget.h"

namespace {

KtODPictureSource& Source()
{
    // Built on first use, so a source can be installed at any point of startup. Until then both
    // functions in it are empty, which is why callers test them before calling.
    static KtODPictureSource source;
    return source;
}

// The system command of an id, given shifted or not; 0 for none.
int SystemCommand(int id)
{
    // Only the unshifted values match here. A caller holding a shifted id adds kODSystemShift
    // first, as UnInitSysMenuPopup does.
    switch (id) {
    case kScSize: case kScMove: case kScMinimize: case kScMaximize: case kScNextWindow:
    case kScPrevWindow: case kScClose: case kScRestore:
        return id;
    default: break;
    }
    return 0;
}

// One character of UTF-8 text at i: its code point, and i moved past it. A
// byte that starts no valid character stands for itself.
uint32_t NextChar(std::string_view text, size_t& i)
{
    // The caller guarantees i < text.size(). The length limit keeps GLib from reading past the end
    // of a view that need not be null-terminated; a character cut off there comes back as an error
    // value and is taken byte by byte.
    const size_t left = text.size() - i;
    const gunichar c = g_utf8_get_char_validated(text.data() + i, gssize(std::min<size_t>(left, 6)));
    if (c == gunichar(-1) || c == gunichar(-2)) {
        return uint32_t(uint8_t(text[i++]));
    }
    i = size_t(g_utf8_next_char(text.data() + i) - text.data());
    return c;
}

// The first n characters of text (whole characters, invalid bytes one each).
size_t PrefixBytes(std::string_view text, int n)
{
    // Counts characters but returns bytes: for "&1 é" and n = 4 the result is 5, as the last
    // character takes two bytes. A text shorter than n gives its full length.
    size_t i = 0;
    for (int k = 0; k < n && i < text.size(); ++k)
        NextChar(text, i);
    return i;
}

} // namespace

void KtODSetPictureSource(KtODPictureSource source) { Source() = std::move(source); }
const KtODPictureSource& KtODGetPictureSource() { return Source(); }

uint32_t KtODColours::SelectedBack(bool flat) const { return flat ? KtColor::Average(back, highlight, 0.75) : highlight; }
uint32_t KtODColours::Middle() const { return KtColor::Average(back, highlight, 0.5); }

std::vector<KtODPaintStep> KtODPaintSteps(const KtODLook& look, const KtODColours& colours)
{
    constexpr uint32_t kNone = KtBitmap::kNoColour;
    // In the flat look checked wins over disabled, and disabled over selected, so the order of
    // these tests matters. Each step's offset counts from the box of the step before, not from the
    // start.
    if (look.flat) {
        if (look.checked)
            return {{0, 0, 1360, look.selected ? colours.Middle() : colours.SelectedBack(true)}};
        if (!look.enabled)
            return {{1, 1, 1424, look.selected ? colours.back : colours.face}};
        if (look.selected)
            return {{1, 1, 1424, colours.SelectedBack(true)}, {-1, -1, 1408, kNone}};
        return {{1, 1, 1440, colours.face}};
    }
    if (look.checked)
        return {{0, 0, look.selected && look.enabled ? 1360u : 132432u, kNone}};
    return {{0, 0, look.enabled ? 1360u : 525648u, kNone}};
}

int KtODImageId(int id)
{
    // A small positive id is tried as a shifted system command, so kScClose and kScClose -
    // kODSystemShift both give 506. An id that matches nothing is returned as it came, without the
    // shift.
    const int sys = id > 0 && id < kScSize ? id + kODSystemShift : id;
    switch (sys) {
    case kScSize: return 500;
    case kScMove: return 501;
    case kScMinimize: return 502;
    case kScMaximize: return 503;
    case kScNextWindow: return 504;
    case kScRestore: return 505;
    case kScClose: return 506;
    case kScVScroll: return 507;
    case kScHScroll: return 508;
    case kScTaskList: return 509;
    default: break;
    }
    return id;
}

uint32_t KtODMnemonic(std::string_view text)
{
    size_t at = 0;
    while ((at = text.find('&', at)) != std::string_view::npos) {
        if (at + 1 >= text.size())
            return 0;
        // A doubled "&" and one before a space mark no mnemonic, and both characters are stepped
        // over. In "Save && E&xit" the pair is skipped and the result is 'x'; a lone "&" at the
        // end gives 0.
        if (text[at + 1] != '&' && text[at + 1] != ' ') {
            size_t i = at + 1;
            const uint32_t c = NextChar(text, i);
            return g_unichar_validate(c) ? uint32_t(g_unichar_tolower(c)) : c;
        }
        at += 2;
    }
    return 0;
}

// ---- KtODMenuItem ------------------------------------------------------------

std::string KtODMenuItem::GetText() const
{
    if (!IsRecentFile())
        return m_text;
    // "&1 " and the path.
    const size_t prefix = PrefixBytes(m_text, 3);
    const std::string path = m_text.substr(prefix);
    std::string shown = HvFile::Abbreviate(path.c_str(), 40);
    if (shown.empty() && !path.empty()) {
        // A path too long to take apart: its last characters.
        size_t from = path.size(), count = 0;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so only the others are counted
        // and the cut falls at the start of a character. With the three dots, 37 characters make
        // up the 40 allowed.
        while (from > 0 && count < 37) {
            --from;
            if ((uint8_t(path[from]) & 0xC0) != 0x80)
                ++count;
        }
        shown = "..." + path.substr(from);
    }
    return m_text.substr(0, prefix) + shown;
}

int KtODMenuItem::GetImageId() const { return KtODImageId(m_id); }

bool KtODMenuItem::HasImage() const
{
    // Separators (0) and popups (-2) never have a picture.
    if (m_id <= 0)
        return false;
    const KtODPictureSource& source = Source();
    return source.hasOwn && source.hasOwn(GetImageId());
}

KtODPicture KtODMenuItem::GetImage(bool checked) const
{
    const KtODPictureSource& source = Source();
    if (!source.picture || m_id <= 0)
        return {};
    // A command's own picture comes before the check mark even when the item is checked;
    // OnDrawItem then shows the state around or in the picture.
    if (HasImage())
        return source.picture(GetImageId());
    if (checked)
        return source.picture(kODCheckMarkCommand);
    return {};
}

// ---- KtODMenuItemArray -----------------------------------------------------

KtODMenuItemArray::KtODMenuItemArray() = default;

KtODMenuItemArray::~KtODMenuItemArray() { DeleteMenuItems(); }

void KtODMenuItemArray::DeleteMenuItems() { m_items.clear(); }

void KtODMenuItemArray::SetMenuOwnerDraw(PfMenu* menu, int skip)
{
    if (menu)
        Prepare(*menu, menu, menu, skip);
}

void KtODMenuItemArray::PrepareMenu(const PfMenu& record, const void* menu, int skip)
{
    // With no writable menu the record is left unchanged and its popups are not entered, so each
    // popup needs a call of its own.
    Prepare(record, nullptr, menu, skip);
}

void KtODMenuItemArray::Prepare(const PfMenu& record, PfMenu* writable, const void* menu, int skip)
{
    // A newly prepared menu starts its mnemonic cycling from the first match again.
    m_lastShortcutId = 0;
    const std::vector<int> shown = KtMenuShownPositions(record);
    for (size_t n = 0; n < shown.size(); ++n) {
        const PfMenu::Item& item = *record.ItemAt(shown[n]);
        // Positions count the shown items only. If the record shows its items 0, 2 and 3, item 2
        // gets position 1; shown[n] leads back to the record.
        const int position = int(n);
        int id = item.IsSeparator() ? 0 : item.id;
        if (item.IsPopup()) {
            // Popups are entered with skip 0, so skip holds back the items of the top menu alone.
            if (writable)
                Prepare(*item.popup, item.popup.get(), item.popup.get(), 0);
            id = kODPopupId;
        }
        // An existing record is kept with its old text and state, so preparing the same menu twice
        // adds no duplicates. A changed menu needs ForgetMenu first to have its records renewed.
        if (skip != 0 || Find(menu, position))
            continue;
        // Texts of up to 256 characters, as a menu item holds.
        std::string text = item.text.substr(0, PrefixBytes(item.text, 256));
        KtODMenuItem* made = nullptr;
        // The item takes the shifted id, in the menu too when it is writable. A record set aside
        // by UnInitSysMenuPopup, known by its negative position, is used again with the text it
        // already has, so repeated openings do not pile up records.
        if (SystemCommand(id)) {
            id -= kODSystemShift;
            if (writable)
                writable->ItemAt(shown[n])->id = id;
            for (const auto& existing : m_items)
                if (existing->Id() == id && existing->Menu() == menu && existing->Position() < 0) {
                    made = existing.get();
                    made->SetPosition(position);
                    break;
                }
        }
        if (!made) {
            m_items.push_back(std::make_unique<KtODMenuItem>(std::move(text), menu, id, position));
            made = m_items.back().get();
        }
        // Set for reused records as well, since the state may have changed since the last opening.
        made->SetState(item.flags & kMenuStateMask);
    }
}

KtODMenuItem* KtODMenuItemArray::Find(const void* menu, int position) const
{
    for (const auto& item : m_items)
        if (item->Menu() == menu && item->Position() == position)
            return item.get();
    return nullptr;
}

void KtODMenuItemArray::ForgetMenu(const void* menu)
{
    // The key is compared and never followed, so the menu may already be gone. Records left behind
    // would be taken for those of a new menu at the same address.
    std::erase_if(m_items, [menu](const std::unique_ptr<KtODMenuItem>& item) { return item->Menu() == menu; });
}

void KtODMenuItemArray::UnInitSysMenuPopup(PfMenu* menu)
{
    if (!menu)
        return;
    for (auto& item : m_items) {
        if (item->Menu() != menu || !SystemCommand(item->Id() + kODSystemShift))
            continue;
        const std::vector<int> shown = KtMenuShownPositions(*menu);
        // A negative position means the item was already restored. The id test further down leaves
        // alone an entry that no longer matches its record.
        if (item->Position() < 0 || item->Position() >= int(shown.size()))
            continue;
        PfMenu::Item& entry = *menu->ItemAt(shown[size_t(item->Position())]);
        if (entry.id != item->Id())
            continue;
        entry.id = item->Id() + kODSystemShift;
        entry.text = item->Text();
        entry.flags &= ~MF_OWNERDRAW;
        // The object stays for the next opening; the item holds no record.
        item->SetPosition(-1);
    }
}

bool KtODMenuItemArray::OnMeasureItem(const KtODMeasureContext& context, const KtODMenuItem* item, KtODSize& size)
{
    if (!item)
        return false;
    bool ours = false;
    // The pointer is looked up among the records before anything is read through it, so one to a
    // deleted record gives false.
    for (const auto& own : m_items)
        ours = ours || own.get() == item;
    if (!ours)
        return false;
    if (item->IsSeparator()) {
        size = {3, 7};
        return true;
    }
    const std::string text = item->GetText();
    const bool bold = (item->State() & MF_DEFAULT) != 0;
    int width = 0, height = 0;
    if (context.extent)
        context.extent(text, bold, width, height);
    if (text.find('\t') != std::string::npos && context.extent) {
        int tabWidth = 0, tabHeight = 0;
        context.extent("\t", bold, tabWidth, tabHeight);
        // The tab's measured width is replaced by the height of the text. A text 100 wide and 15
        // high with a tab of 40 counts as 75.
        width += height - tabWidth;
    }
    const int h = std::max(context.menuHeight, context.flat ? 22 : 19);
    // In the flat look with a menu height of 18 and a text 60 wide, h is 22 and the size 104 by
    // 22; otherwise h is 19 and the size 85 by 19.
    size.width = h + width + 22 - (context.flat ? 0 : 16);
    size.height = h;
    // This only grows, over all menus of the array, and OnDrawItem sizes every picture box by it.
    m_itemHeight = std::max(m_itemHeight, h);
    return true;
}

bool KtODMenuItemArray::OnDrawItem(PfDrawTarget& target, int top, const KtODMenuItem* item, const KtODLook& look,
                                   const KtODColours& colours)
{
    if (!item || item->IsPopup() || item->IsSeparator())
        return false;
    KtODPicture picture = item->GetImage(look.checked);
    if (!picture.dib)
        return false;
    const int h = m_itemHeight;
    if (look.flat && look.checked) {
        // The checked look: the box filled and framed.
        target.FillRect({2, top + 2, h - 4, h - 4}, look.selected ? colours.Middle() : colours.SelectedBack(true));
        // One pixel outside the fill on each side: with h = 22 the fill is 18 by 18 at x 2 and the
        // frame 20 by 20 at x 1.
        const PfRect frame{1, top + 1, h - 2, h - 2};
        target.FillRect({frame.x, frame.y, frame.width, 1}, colours.highlight);
        target.FillRect({frame.x, frame.y + frame.height - 1, frame.width, 1}, colours.highlight);
        target.FillRect({frame.x, frame.y, 1, frame.height}, colours.highlight);
        target.FillRect({frame.x + frame.width - 1, frame.y, 1, frame.height}, colours.highlight);
    }
    if (colours.clear != KtBitmap::kNoColour) {
        // The clear pixels (all zero) of a 32-bit picture in the caller's colour.
        std::vector<uint8_t>& dib = *picture.dib;
        if (dib.size() >= kPfDibInfoHeaderSize && PfGetLe16(dib.data() + 14) == 32)
            for (size_t i = kPfDibInfoHeaderSize; i + 4 <= dib.size(); i += 4)
                if (!dib[i] && !dib[i + 1] && !dib[i + 2] && !dib[i + 3]) {
                    // Pixels are stored blue, green, red, alpha, while the colour holds red in its
                    // lowest byte: 0x112233 becomes 11 22 33 FF. Opaque black has a nonzero alpha
                    // byte and is left as it is. The picture is owned by this call, so the change
                    // ends with it.
                    dib[i] = uint8_t(colours.clear >> 16);
                    dib[i + 1] = uint8_t(colours.clear >> 8);
                    dib[i + 2] = uint8_t(colours.clear);
                    dib[i + 3] = 0xFF;
                }
    }
    const uint32_t extra = picture.user ? 0u : 2u;
    bool painted = false;
    int x = 1, y = top + 1;
    // The box moves on from step to step: in the flat selected look the first pass lands at (2,
    // top + 2) and the second at (1, top + 1). DibPaint stands before the "||" so that a
    // successful first pass does not suppress the second.
    for (const KtODPaintStep& step : KtODPaintSteps(look, colours)) {
        x += step.dx;
        y += step.dy;
        // A true-colour target: no palette is made of the picture.
        painted = KtBitmap::DibPaint(target, picture.dib.get(), nullptr, {x, y, h - 2, h - 2}, step.flags | extra,
                                     nullptr, true, step.colour) || painted;
    }
    return painted;
}

bool KtODMenuItemArray::FindKeyboardShortcut(uint32_t character, unsigned /*flags*/, const void* menu, long& result)
{
    // Lowered in the same way as KtODMnemonic lowers its result, so the two compare directly.
    const uint32_t key = g_unichar_validate(character) ? uint32_t(g_unichar_tolower(character)) : character;
    struct Match {
        int id;
        int position;
    };
    std::vector<const KtODMenuItem*> rows;
    // System records set aside with position -1 are left out; popups stay in, as they have
    // mnemonics too.
    for (const auto& item : m_items)
        if (item->Menu() == menu && item->Position() >= 0 && !item->IsSeparator())
            rows.push_back(item.get());
    // Records lie in the order they were made, and a reused one may be out of place, so cycling
    // needs the sort to follow the screen.
    std::sort(rows.begin(), rows.end(),
              [](const KtODMenuItem* a, const KtODMenuItem* b) { return a->Position() < b->Position(); });
    std::vector<Match> matches;
    for (const KtODMenuItem* row : rows)
        if (key != 0 && KtODMnemonic(row->GetText()) == key)
            matches.push_back({row->Id(), row->Position()});
    if (matches.empty())
        return false;
    // A single match leaves m_lastShortcutId as it was.
    if (matches.size() == 1) {
        result = matches.front().position + 0x20000L;
        return true;
    }
    // Cycling starts after the item picked last. For ids 10 and 11 at positions 1 and 4, repeated
    // presses give 0x30001, 0x30004 and 0x30001 again. If the last id is not among the matches, as
    // after another letter, the first match is taken.
    size_t next = 0;
    for (size_t i = 0; i < matches.size(); ++i)
        if (matches[i].id == m_lastShortcutId) {
            next = (i + 1) % matches.size();
            break;
        }
    result = matches[next].position + 0x30000L;
    m_lastShortcutId = matches[next].id;
    return true;
}
