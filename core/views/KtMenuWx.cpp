#include "core/views/KtMenuWx.h"

#include <memory>
#include <string>

#include <gtk/gtk.h>
#include <wx/bitmap.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include "core/views/KtMenu.h"
#include "core/views/KtODMenuItemArray.h"
#include "platform/PfDrawTarget.h"

namespace {

// A wx menu made of a menu record: its items' records live in the owning
// window's array under this menu and go with it.
class OwnedMenu : public wxMenu {
public:
    explicit OwnedMenu(KtODMenuItemArray* items) : m_items(items), m_alive(items->Alive()) {}
    ~OwnedMenu() override
    {
        if (KtODMenuItemArray* items = Items())
            items->ForgetMenu(this);
    }
    KtODMenuItemArray* Items() const { return m_alive.expired() ? nullptr : m_items; }

private:
    KtODMenuItemArray* m_items;
    std::weak_ptr<const bool> m_alive;
};

// The picture bitmaps' background, turned clear again: a colour no picture uses.
constexpr uint32_t kClearKey = 0x03FE01;

uint32_t Ref(const wxColour& c) { return uint32_t(c.Red()) | uint32_t(c.Green()) << 8 | uint32_t(c.Blue()) << 16; }

// The item height of the menus: the flat look's measure of a row.
int ItemHeight(KtODMenuItemArray& items, const KtODMenuItem& item)
{
    KtODMeasureContext context;
    context.flat = true;
    context.menuHeight = std::max(0, wxSystemSettings::GetMetric(wxSYS_MENU_Y));
    context.extent = [](std::string_view text, bool bold, int& width, int& height) {
        wxScreenDC dc;
        wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        if (bold)
            font.MakeBold();
        dc.SetFont(font);
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(wxString::FromUTF8(std::string(text)), &w, &h);
        width = w;
        height = h;
    };
    KtODSize size;
    items.OnMeasureItem(context, &item, size);
    return items.ItemHeight();
}

// The item's picture in its look, painted into its image box shrunk by one
// pixel; an empty bitmap when it shows none.
wxBitmap PictureOf(KtODMenuItemArray& items, const KtODMenuItem& item, bool enabled, bool checked)
{
    const int h = items.ItemHeight();
    auto target = PfDrawTarget::Image(h, h);
    if (!target || h < 3)
        return {};
    target->FillRect({0, 0, h, h}, kClearKey);
    KtODColours colours;
    colours.face = Ref(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    colours.back = Ref(wxSystemSettings::GetColour(wxSYS_COLOUR_MENU));
    colours.highlight = Ref(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    colours.clear = kClearKey;
    if (!items.OnDrawItem(*target, 0, &item, {true, enabled, false, checked}, colours))
        return {};
    const int side = h - 2;
    wxImage image(side, side);
    image.InitAlpha();
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const uint32_t c = target->GetPixel(x + 1, y + 1);
            image.SetRGB(x, y, uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16));
            image.SetAlpha(x, y, c == kClearKey ? 0 : 255);
        }
    return wxBitmap(image);
}

// The key and modifiers of a shortcut text ("Ctrl+Z", "Ctrl-F4", "Del");
// false for a text that names no key.
bool ParseShortcut(const std::string& text, guint& key, GdkModifierType& mods)
{
    key = 0;
    mods = GdkModifierType(0);
    size_t start = 0;
    std::string name;
    while (start < text.size()) {
        size_t end = text.find_first_of("+-", start + 1);
        if (end == std::string::npos) {
            name = text.substr(start);
            break;
        }
        const std::string part = text.substr(start, end - start);
        if (part == "Ctrl")
            mods = GdkModifierType(mods | GDK_CONTROL_MASK);
        else if (part == "Shift")
            mods = GdkModifierType(mods | GDK_SHIFT_MASK);
        else if (part == "Alt")
            mods = GdkModifierType(mods | GDK_MOD1_MASK);
        else
            return false;
        start = end + 1;
    }
    if (name.empty())
        return false;
    static const std::pair<const char*, guint> kNames[] = {
        {"Del", GDK_KEY_Delete}, {"Delete", GDK_KEY_Delete}, {"Ins", GDK_KEY_Insert}, {"Insert", GDK_KEY_Insert},
        {"Home", GDK_KEY_Home}, {"End", GDK_KEY_End}, {"PgUp", GDK_KEY_Page_Up}, {"PgDn", GDK_KEY_Page_Down},
        {"Esc", GDK_KEY_Escape}, {"Enter", GDK_KEY_Return}, {"Tab", GDK_KEY_Tab}, {"BkSp", GDK_KEY_BackSpace},
        {"Backspace", GDK_KEY_BackSpace}, {"Space", GDK_KEY_space},
    };
    for (const auto& [shown, value] : kNames)
        if (name == shown)
            key = value;
    if (!key && name.size() == 1)
        key = gdk_unicode_to_keyval(gunichar(g_ascii_tolower(name[0])));
    if (!key && name.size() >= 2 && name[0] == 'F' && name.find_first_not_of("0123456789", 1) == std::string::npos) {
        const int n = std::stoi(name.substr(1, 3));
        if (n >= 1 && n <= 24)
            key = GDK_KEY_F1 + guint(n - 1);
    }
    return key != 0;
}

// Shows the shortcut of a record text at the row's right, as GTK shows an
// accelerator, without installing one: the program's own tables keep the keys.
void ShowShortcut(wxMenuItem& item, const std::string& text)
{
    const size_t tab = text.find('\t');
    guint key = 0;
    GdkModifierType mods;
    if (tab == std::string::npos || !ParseShortcut(text.substr(tab + 1), key, mods))
        return;
    GtkWidget* widget = item.GetMenuItem();
    GtkWidget* label = widget && GTK_IS_BIN(widget) ? gtk_bin_get_child(GTK_BIN(widget)) : nullptr;
    if (label && GTK_IS_ACCEL_LABEL(label))
        gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), key, mods);
}

// Puts the item's bitmap into its row. GTK shows a menu row's image only
// when the desktop's settings ask for menu images, unless the row says so:
// a command's picture is shown always.
void ShowPicture(wxMenuItem& item)
{
    GtkWidget* widget = item.GetMenuItem();
    const wxBitmap bitmap = item.GetBitmap();
    if (!widget || !bitmap.IsOk())
        return;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    if (!GTK_IS_IMAGE_MENU_ITEM(widget))
        return;
    GtkWidget* image = gtk_image_new_from_pixbuf(bitmap.GetPixbuf());
    gtk_widget_show(image);
    gtk_image_menu_item_set_image(GTK_IMAGE_MENU_ITEM(widget), image);
    gtk_image_menu_item_set_always_show_image(GTK_IMAGE_MENU_ITEM(widget), TRUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

void fill(wxMenu& menu, const PfMenu& record, KtODMenuItemArray* items);

// A popup's items into a new wxMenu.
wxMenu* menuOf(const PfMenu& record, KtODMenuItemArray* items)
{
    wxMenu* menu = items ? new OwnedMenu(items) : new wxMenu();
    fill(*menu, record, items);
    return menu;
}

void fill(wxMenu& menu, const PfMenu& record, KtODMenuItemArray* items)
{
    auto* owned = dynamic_cast<OwnedMenu*>(&menu);
    items = owned ? owned->Items() : nullptr;
    if (items) {
        // The menu's rows are made anew: so are their records.
        items->ForgetMenu(&menu);
        items->PrepareMenu(record, &menu, 0);
    }
    int position = 0;
    for (int i : KtMenuShownPositions(record)) {
        const PfMenu::Item& item = *record.ItemAt(i);
        const KtODMenuItem* own = items ? items->Find(&menu, position) : nullptr;
        ++position;
        if (item.IsSeparator()) {
            menu.AppendSeparator();
            continue;
        }
        const std::string text = own ? own->GetText() : item.text;
        const wxString label = KtWxMenuLabel(text.c_str(), item.id);
        if (item.IsPopup()) {
            wxMenuItem* sub = menu.AppendSubMenu(menuOf(*item.popup, items), label);
            // A popup whose rows the program fills later has none to offer yet.
            if (item.popup->GetItemCount() == 0 || (item.flags & (MF_GRAYED | MF_DISABLED)))
                sub->Enable(false);
            continue;
        }
        const bool checked = (item.flags & MF_CHECKED) != 0;
        const bool enabled = !(item.flags & (MF_GRAYED | MF_DISABLED));
        // A checked item with a picture shows its checked look in the
        // picture; one without stays a check item.
        const bool picture = own && own->HasImage();
        const wxItemKind kind = (item.flags & MFT_RADIOCHECK) ? wxITEM_RADIO
            : (checked && !picture)                          ? wxITEM_CHECK
                                                             : wxITEM_NORMAL;
        auto* added = new wxMenuItem(&menu, item.id, label, wxEmptyString, kind);
        if (picture) {
            ItemHeight(*items, *own);
            if (const wxBitmap bitmap = PictureOf(*items, *own, enabled, checked); bitmap.IsOk())
                added->SetBitmap(bitmap);
        }
        menu.Append(added);
        if (picture)
            ShowPicture(*added);
        if (kind != wxITEM_NORMAL && checked)
            added->Check(true);
        if (!enabled)
            added->Enable(false);
        ShowShortcut(*added, text);
    }
}

// The record of a wx item of a menu made here; null.
KtODMenuItem* RecordOf(wxMenuItem* item, KtODMenuItemArray** array = nullptr)
{
    wxMenu* menu = item ? item->GetMenu() : nullptr;
    auto* owned = dynamic_cast<OwnedMenu*>(menu);
    KtODMenuItemArray* items = owned ? owned->Items() : nullptr;
    if (!items)
        return nullptr;
    int position = 0;
    for (wxMenuItem* each : menu->GetMenuItems()) {
        if (each == item)
            break;
        ++position;
    }
    if (array)
        *array = items;
    return items->Find(menu, position);
}

} // namespace

wxString KtWxMenuLabel(const char* text, int id)
{
    std::string shown = text ? text : "";
    const size_t tab = shown.find('\t');
    if (tab != std::string::npos)
        shown.erase(tab);
    if (shown.empty())
        shown = std::to_string(id);
    // Bytes of no character are shown as the replacement character.
    if (!g_utf8_validate(shown.c_str(), gssize(shown.size()), nullptr)) {
        gchar* valid = g_utf8_make_valid(shown.c_str(), gssize(shown.size()));
        shown = valid;
        g_free(valid);
    }
    return wxString::FromUTF8(shown.c_str());
}

void KtWxFillMenu(wxMenu& menu, const PfMenu& record)
{
    fill(menu, record, nullptr);
}

wxMenu* KtWxMenuOf(const PfMenu* record, KtODMenuItemArray* items)
{
    return record ? menuOf(*record, items) : nullptr;
}

bool KtWxMenuItemCheckable(wxMenuItem* item)
{
    if (!item)
        return false;
    if (item->IsCheckable())
        return true;
    const KtODMenuItem* own = RecordOf(item);
    return own && own->HasImage() && (own->State() & MF_CHECKED);
}

void KtWxMenuItemCheck(wxMenuItem* item, bool checked)
{
    if (!item)
        return;
    if (item->IsCheckable()) {
        item->Check(checked);
        return;
    }
    KtODMenuItemArray* items = nullptr;
    KtODMenuItem* own = RecordOf(item, &items);
    if (!own || !own->HasImage())
        return;
    own->SetState(checked ? own->State() | MF_CHECKED : own->State() & ~MF_CHECKED);
}

void KtWxRefreshMenuPictures(wxMenu* menu)
{
    if (!menu)
        return;
    for (wxMenuItem* item : menu->GetMenuItems()) {
        KtODMenuItemArray* items = nullptr;
        const KtODMenuItem* own = RecordOf(item, &items);
        if (!own || !own->HasImage() || item->GetKind() != wxITEM_NORMAL)
            continue;
        const wxBitmap bitmap = PictureOf(*items, *own, item->IsEnabled(), (own->State() & MF_CHECKED) != 0);
        if (!bitmap.IsOk())
            continue;
        item->SetBitmap(bitmap);
        ShowPicture(*item);
    }
}

wxMenuBar* KtWxMenuBarOf(const PfMenu* record, KtODMenuItemArray* items)
{
    if (!record)
        return nullptr;
    auto* bar = new wxMenuBar();
    for (int i = 0; i < record->GetItemCount(); ++i) {
        const PfMenu::Item& item = *record->ItemAt(i);
        // The bar's separators only mark the groups of in-place merging: a
        // wx menu bar shows none.
        if (item.IsSeparator())
            continue;
        const wxString label = KtWxMenuLabel(item.text.c_str(), item.id);
        if (item.IsPopup()) {
            bar->Append(menuOf(*item.popup, items), label);
            continue;
        }
        // A command of the bar itself: a wx menu bar holds only menus, so it
        // becomes a menu of its own holding the one command.
        auto* single = new wxMenu();
        single->Append(item.id, label);
        if (item.flags & (MF_GRAYED | MF_DISABLED))
            single->Enable(item.id, false);
        bar->Append(single, label);
    }
    return bar;
}
