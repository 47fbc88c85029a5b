/*
 * Parses the tab-separated menu text into a MenuTable once and builds wx menus, menu bars and
 * accelerator tables from it on request. FindMenu and AcceleratorRows are the lookups the builders
 * go through, and BuildPopup and AppendNodes call each other to follow nested popups. Menu items
 * and accelerator entries both pass their command through WxId, so a key and its item raise the
 * same wx id, while the table and its lookups work with the unmapped numbers.
 */
#include "photo/shell/PictavoMenus.h"

#include <charconv>
#include <functional>

#include <gtk/gtk.h>

#include <wx/accel.h>
#include <wx/defs.h>
#include <wx/menu.h>

#include "photo/shell/LoadResString.h"
#include "resources/pictavo/PictavoStringIds.h"

namespace pictavo {

extern const char* const kPictavoMenuTableText;

namespace {

// Empty fields are kept, so n tabs give n + 1 fields and ParseMenuTable can test exact counts. The
// views point into line and are good only as long as its text.
std::vector<std::string_view> SplitTabs(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

// The whole field has to be a number: from_chars stops at the first foreign character, so "12x"
// leaves ptr short of end and is refused. By then 12 is already in *out, so *out counts only after
// true.
bool ToInt(std::string_view text, int* out)
{
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, *out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// "\t" in the table is the separator of the shortcut shown.
std::string Unescape(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 't') {
            out += '\t';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Takes modifiers off the front at each '+', then matches the rest as a named key or one
// upper-case letter. "Ctrl+Shift+Z" gives flags 1 | 2 = 3 and key 'Z'. Digits, lower-case letters
// and function keys are refused. The flags may already be changed when it returns false.
bool ParseKey(std::string_view text, AccelRow* row)
{
    row->flags = kAccelNormal;
    std::string_view rest = text;
    for (;;) {
        const size_t plus = rest.find('+');
        if (plus == std::string_view::npos)
            break;
        const std::string_view modifier = rest.substr(0, plus);
        if (modifier == "Ctrl")
            row->flags |= kAccelCtrl;
        else if (modifier == "Shift")
            row->flags |= kAccelShift;
        else if (modifier == "Alt")
            row->flags |= kAccelAlt;
        else
            return false;
        rest = rest.substr(plus + 1);
    }
    struct Named {
        const char* name;
        int key;
    };
    static const Named kNamed[] = {{"Backspace", kKeyBackspace}, {"Delete", kKeyDelete}, {"Del", kKeyDelete},
        {"Esc", kKeyEscape}, {"Insert", kKeyInsert}, {"Enter", kKeyEnter}};
    for (const Named& named : kNamed)
        if (rest == named.name) {
            row->key = named.key;
            return true;
        }
    if (rest.size() == 1 && rest[0] >= 'A' && rest[0] <= 'Z') {
        row->key = rest[0];
        return true;
    }
    return false;
}

} // namespace

MenuTable ParseMenuTable(std::string_view text)
{
    MenuTable table;
    MenuResource* menu = nullptr;
    std::vector<MenuNode*> open; // the popups being filled, innermost last
    int number = 0;
    // The table returned with an error still holds the menus and keys read before the bad line.
    auto fail = [&](const char* why) {
        table.error = "line " + std::to_string(number) + ": " + why;
        return table;
    };
    // Where the next node goes: into the innermost open popup, else to the menu's top level. It is
    // null outside a menu, which the callers rule out first.
    auto container = [&]() -> std::vector<MenuNode>* {
        if (!open.empty())
            return &open.back()->children;
        return menu ? &menu->popups : nullptr;
    };
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Blank and comment lines count too, so the number in an error matches the line in the
        // text.
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string_view> f = SplitTabs(line);
        const std::string_view what = f[0];
        if (what == "menu") {
            int id = 0;
            if (menu || f.size() != 2 || !ToInt(f[1], &id))
                return fail("bad menu");
            // menu is null at this point, as a menu inside a menu is refused above, so growing the
            // vector leaves no stale pointer behind.
            table.menus.push_back(MenuResource{id, {}});
            menu = &table.menus.back();
        } else if (what == "endmenu") {
            if (!menu || !open.empty())
                return fail("endmenu without its menu");
            menu = nullptr;
        } else if (what == "popup") {
            if (!menu || f.size() != 2)
                return fail("bad popup");
            std::vector<MenuNode>* into = container();
            into->push_back(MenuNode{eMenuNode::Popup, 0, Unescape(f[1]), false, false, {}});
            // This pointer stays good because new nodes go only into the innermost open popup. The
            // vector that holds an open popup does not grow until that popup is closed, so no
            // reallocation moves a node that open still points to.
            open.push_back(&into->back());
        } else if (what == "end") {
            if (open.empty())
                return fail("end without a popup");
            open.pop_back();
        } else if (what == "separator") {
            // A menu that is only ever a popup (the pattern menu) holds
            // items and separators beside its popups.
            if (!menu)
                return fail("separator outside a menu");
            container()->push_back(MenuNode{eMenuNode::Separator, 0, {}, false, false, {}});
        } else if (what == "item") {
            MenuNode node;
            if (!menu || f.size() < 3 || f.size() > 4 || !ToInt(f[1], &node.id))
                return fail("bad item");
            node.text = Unescape(f[2]);
            if (f.size() == 4) {
                if (f[3] == "grayed")
                    node.grayed = true;
                else if (f[3] == "checked")
                    node.checked = true;
                else
                    return fail("bad item state");
            }
            container()->push_back(std::move(node));
        } else if (what == "accel") {
            AccelRow row;
            if (menu || f.size() != 4 || !ToInt(f[1], &row.table) || !ParseKey(f[2], &row) || !ToInt(f[3], &row.command))
                return fail("bad accelerator");
            row.keyText = std::string(f[2]);
            table.accelerators.push_back(row);
        } else {
            return fail("unknown line");
        }
    }
    // An unclosed popup ends up here as well, since endmenu is refused while one is open.
    if (menu)
        return fail("menu without endmenu");
    return table;
}

const MenuTable& PictavoMenuTable()
{
    // A function-local static is initialised once, even with several threads, and lives until the
    // program exits, so the pointers FindMenu returns stay valid.
    static const MenuTable table = ParseMenuTable(kPictavoMenuTableText);
    return table;
}

const MenuResource* FindMenu(int id)
{
    for (const MenuResource& menu : PictavoMenuTable().menus)
        if (menu.id == id)
            return &menu;
    return nullptr;
}

std::vector<AccelRow> AcceleratorRows(int table)
{
    std::vector<AccelRow> rows;
    for (const AccelRow& row : PictavoMenuTable().accelerators)
        if (row.table == table)
            rows.push_back(row);
    return rows;
}

namespace {

void AppendNodes(wxMenu* menu, const std::vector<MenuNode>& nodes);

// Takes only the items of the first popup of menu 130; separators and nested popups are left out.
void AppendToolbarList(wxMenu* menu)
{
    const MenuResource* toolbars = FindMenu(kIdrMenuToolbars);
    if (toolbars && !toolbars->popups.empty())
        for (const MenuNode& node : toolbars->popups.front().children)
            if (node.kind == eMenuNode::Item) {
                std::string text = node.text;
                if (IsToolbarNotBuilt(node.id))
                    text += " (" + LoadResString(kIdsToolbarNotBuiltYet) + ")";
                menu->AppendCheckItem(WxId(node.id), wxString::FromUTF8(text));
            }
}

// Items whose command carries a tick while its bar shows: the toolbar list
// and the status bar. wx ticks only items made checkable.
bool IsTickCommand(int id)
{
    if (id == 59393)
        return true;
    const MenuResource* toolbars = FindMenu(kIdrMenuToolbars);
    if (!toolbars || toolbars->popups.empty())
        return false;
    for (const MenuNode& node : toolbars->popups.front().children)
        if (node.id == id)
            return true;
    return false;
}

// A menu text is its label, then after "\t" the key the item shows at its
// right. Given to the toolkit whole, that key would become a live shortcut
// of the window, whatever its accelerator table says (Ctrl+Y would redo,
// Ctrl+N open a project from the bare main window): the label goes alone,
// and the key is only drawn beside it.
std::string_view LabelOf(std::string_view text)
{
    return text.substr(0, text.find('\t'));
}

void ShowShortcut(wxMenuItem* item, std::string_view text)
{
    const size_t tab = text.find('\t');
    AccelRow row;
    if (!item || tab == std::string_view::npos || !ParseKey(text.substr(tab + 1), &row))
        return;
    guint key = 0;
    switch (row.key) {
    case kKeyBackspace: key = GDK_KEY_BackSpace; break;
    case kKeyDelete: key = GDK_KEY_Delete; break;
    case kKeyEscape: key = GDK_KEY_Escape; break;
    case kKeyInsert: key = GDK_KEY_Insert; break;
    case kKeyEnter: key = GDK_KEY_Return; break;
    // GDK knows a letter key by its lower-case form: 'Z' becomes 90 - 65 + 97 = 122, which is 'z'.
    // Shift is told by the modifier mask alone.
    default: key = gdk_unicode_to_keyval(static_cast<guint32>(row.key - 'A' + 'a')); break;
    }
    int modifiers = 0;
    if (row.flags & kAccelCtrl)
        modifiers |= GDK_CONTROL_MASK;
    if (row.flags & kAccelShift)
        modifiers |= GDK_SHIFT_MASK;
    if (row.flags & kAccelAlt)
        modifiers |= GDK_MOD1_MASK;
    GtkWidget* widget = item->GetMenuItem();
    GtkWidget* label = widget ? gtk_bin_get_child(GTK_BIN(widget)) : nullptr;
    if (label && GTK_IS_ACCEL_LABEL(label))
        gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), key, static_cast<GdkModifierType>(modifiers));
}

void AppendNodes(wxMenu* menu, const std::vector<MenuNode>& nodes)
{
    for (const MenuNode& node : nodes) {
        switch (node.kind) {
        case eMenuNode::Separator:
            menu->AppendSeparator();
            break;
        case eMenuNode::Popup:
            menu->AppendSubMenu(BuildPopup(node), wxString::FromUTF8(node.text));
            break;
        case eMenuNode::Item:
            // The placeholder expands into the whole toolbar list; its own text and state are
            // ignored.
            if (node.id == kIdToolbarsPlaceholder) {
                AppendToolbarList(menu);
                break;
            }
            // These locals are allowed because this is the last case. A case added below would
            // need braces around them, as a jump may not skip their initialisation.
            const wxString label = wxString::FromUTF8(std::string(LabelOf(node.text)));
            wxMenuItem* item = node.checked || IsTickCommand(node.id) ? menu->AppendCheckItem(WxId(node.id), label)
                                                                      : menu->Append(WxId(node.id), label);
            // wx asserts when Check is called on an item that is not checkable.
            if (item->IsCheckable())
                item->Check(node.checked);
            if (node.grayed)
                item->Enable(false);
            ShowShortcut(item, node.text);
            break;
        }
    }
}

} // namespace

// The menu belongs to the caller until it is attached to a menu bar or a parent menu, which then
// deletes it.
wxMenu* BuildPopup(const MenuNode& popup)
{
    auto* menu = new wxMenu;
    AppendNodes(menu, popup.children);
    return menu;
}

// An id without a menu gives an empty bar, not null. Only popups are taken, as a menu bar holds no
// bare items or separators.
wxMenuBar* BuildMenuBar(int menuId)
{
    auto* bar = new wxMenuBar;
    if (const MenuResource* menu = FindMenu(menuId))
        for (const MenuNode& popup : menu->popups)
            if (popup.kind == eMenuNode::Popup)
                bar->Append(BuildPopup(popup), wxString::FromUTF8(popup.text));
    return bar;
}

// Expects the table's own command number. The wx id of 59392, which is 23000, would match nothing
// here; CommandOf turns it back.
bool IsToolbarNotBuilt(int id)
{
    // Standard, Draw Tools, Text, Layout, Edit Tools, Plotwise Tools and
    // Slope Tools: their buttons' pictures are drawn, the bars themselves
    // are not built yet.
    switch (id) {
    case 59392: case 32802: case 59396: case 33038: case 33056: case 33024: case 33070:
        return true;
    default:
        return false;
    }
}

// The result is never null: an unknown or empty menu gives an empty wx menu. Menu 130 goes through
// AppendToolbarList for the "not built yet" note, which BuildPopup would leave out.
wxMenu* BuildFirstSubmenu(int menuId)
{
    const MenuResource* menu = FindMenu(menuId);
    if (!menu || menu->popups.empty())
        return new wxMenu;
    if (menuId == kIdrMenuToolbars) {
        auto* list = new wxMenu;
        AppendToolbarList(list);
        return list;
    }
    return BuildPopup(menu->popups.front());
}

std::vector<wxAcceleratorEntry> AcceleratorEntries(int table)
{
    std::vector<wxAcceleratorEntry> entries;
    for (const AccelRow& row : AcceleratorRows(table)) {
        int flags = wxACCEL_NORMAL;
        if (row.flags & kAccelCtrl)
            flags |= wxACCEL_CTRL;
        if (row.flags & kAccelShift)
            flags |= wxACCEL_SHIFT;
        if (row.flags & kAccelAlt)
            flags |= wxACCEL_ALT;
        int key = row.key;
        // Letters pass unchanged, as wx takes their upper-case codes; the special keys start at
        // 0x1000 and have to be translated.
        switch (row.key) {
        case kKeyBackspace: key = WXK_BACK; break;
        case kKeyDelete: key = WXK_DELETE; break;
        case kKeyEscape: key = WXK_ESCAPE; break;
        case kKeyInsert: key = WXK_INSERT; break;
        case kKeyEnter: key = WXK_RETURN; break;
        default: break;
        }
        // Mapped as for the menu items, so 59393 becomes 23000 + 1 = 23001 in both.
        entries.emplace_back(flags, key, WxId(row.command));
    }
    return entries;
}

wxAcceleratorTable BuildAcceleratorTable(int table)
{
    const std::vector<wxAcceleratorEntry> entries = AcceleratorEntries(table);
    return wxAcceleratorTable(static_cast<int>(entries.size()), entries.data());
}

std::string CommandName(int id)
{
    std::string found;
    // A std::function, because the lambda has to call itself for nested popups. The search goes
    // depth first and stops at the first item with this id and a text, so among duplicates the
    // earliest in table order names the command.
    std::function<bool(const std::vector<MenuNode>&)> search = [&](const std::vector<MenuNode>& nodes) {
        for (const MenuNode& node : nodes) {
            if (node.kind == eMenuNode::Popup && search(node.children))
                return true;
            if (node.kind == eMenuNode::Item && node.id == id && !node.text.empty()) {
                found = node.text;
                return true;
            }
        }
        return false;
    };
    for (const MenuResource& menu : PictavoMenuTable().menus)
        if (search(menu.popups))
            break;
    std::string name;
    // From "&Undo", a tab and "Ctrl+Z" only "Undo" is left. A doubled '&' disappears as well.
    for (char c : found.substr(0, found.find('\t')))
        if (c != '&')
            name += c;
    return name;
}

} // namespace pictavo
