/*
 * Makes the small picture buttons of the content bar's pages and carries out their clicks. Create
 * builds the wxButton with its picture and tip, attaches it and then creates the command control.
 * A click calls the virtual Apply, which in the browse and explore buttons asks the bar for its
 * page and calls that page, and in the hatch options button sends a command to the application.
 */
#include "core/bars/KtCtl_BitmapButton.h"

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/image.h>

#include <memory>
#include <vector>

#include "core/app/KtApp.h"
#include "core/bars/KtBar_Content.h"
#include "core/bars/KtContentPage.h"

namespace {
// Reads four bytes, lowest first: 28 00 00 00 in hex gives 40. A read past the end gives 0, so a
// buffer too short for its width or height fails the size test in CommandPicture.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at)
{
    return at + 4 <= b.size() ? uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24 : 0;
}

// The command's 16-pixel button picture (a packed 32-bit bitmap, rows from
// the bottom); an empty bitmap when it has none.
wxBitmap CommandPicture(int command)
{
    KtApp* app = KtGetApp();
    std::unique_ptr<std::vector<uint8_t>> dib = app ? app->GetButtonBitmap(command, 0) : nullptr;
    if (!dib)
        return wxBitmap();
    const std::vector<uint8_t>& b = *dib;
    const uint32_t header = Le32(b, 0);
    const int width = static_cast<int>(Le32(b, 4));
    const int rows = static_cast<int>(Le32(b, 8));
    const int height = rows < 0 ? -rows : rows;
    const int bits = b.size() >= 16 ? b[14] | b[15] << 8 : 0;
    // Only 32-bit pictures of 1 to 256 pixels a side are taken, and header plus pixels must fit in
    // the buffer. A 16 by 16 picture with a 40-byte header needs 40 + 1024 = 1064 bytes.
    if (bits != 32 || width <= 0 || width > 256 || height <= 0 || height > 256
        || header + size_t(width) * size_t(height) * 4 > b.size())
        return wxBitmap();
    wxImage image(width, height);
    // The alpha channel must exist before SetAlpha may be called on a pixel.
    image.InitAlpha();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // A positive row count means the bottom row is stored first: with 16 rows, y 0 reads
            // stored row 15. With -16 the rows run from the top and y 0 reads row 0. Rows of
            // 32-bit pixels need no padding.
            const size_t at = header + (size_t(rows > 0 ? height - 1 - y : y) * size_t(width) + size_t(x)) * 4;
            // The bytes of a pixel are blue, green, red, alpha, so red is taken from offset 2.
            image.SetRGB(x, y, b[at + 2], b[at + 1], b[at]);
            image.SetAlpha(x, y, b[at + 3]);
        }
    return wxBitmap(image);
}

// The desktop's theme pads a button for a label: a 22-pixel button keeps
// a column or two of its 16-pixel picture. The buttons of the pages are
// named so that a style of thin padding reaches them and no other button.
void MakeCompactButton(wxButton& button)
{
    GtkWidget* widget = static_cast<GtkWidget*>(button.GetHandle());
    if (!widget || !GTK_IS_BUTTON(widget))
        return;
    // The style is installed once, when the first button is made, and serves the whole screen.
    // Application priority ranks above the theme's, so this padding wins.
    static GtkCssProvider* provider = [] {
        GtkCssProvider* css = gtk_css_provider_new();
        gtk_css_provider_load_from_data(css,
            "#kt-page-button { padding: 2px; margin: 0; min-height: 0; min-width: 0; }", -1, nullptr);
        gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        return css;
    }();
    (void)provider;
    gtk_widget_set_name(widget, "kt-page-button");
}

constexpr std::uint32_t kButtonStyle = 0x2900;
constexpr int kButtonSize = 22;
constexpr int kCommandTipKind = 3;
} // namespace

KtCtl_BitmapButton::~KtCtl_BitmapButton() = default;

bool KtCtl_BitmapButton::Create(wxWindow* parent, int commandId, int pictureId)
{
    wxButton* button = nullptr;
    if (parent) {
        button = new wxButton(parent, commandId, wxString(), wxDefaultPosition, wxSize(kButtonSize, kButtonSize),
            wxBU_EXACTFIT | wxBU_NOTEXT);
        MakeCompactButton(*button);
        // A picture id of 0 means the command's own picture. If none can be read, the button stays
        // blank but still works.
        const wxBitmap picture = CommandPicture(pictureId ? pictureId : commandId);
        if (picture.IsOk())
            button->SetBitmap(picture);
        if (KtApp* app = KtGetApp()) {
            char tip[256] = {};
            if (app->GetCommandString(commandId, kCommandTipKind, tip, sizeof tip, nullptr, 5) > 0)
                button->SetToolTip(wxString::FromUTF8(tip));
        }
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Apply(); });
    }
    // Without a parent the button is null, yet the command control is still created, and Apply can
    // be called directly.
    AttachWindow(button, commandId, CRect(0, 0, kButtonSize, kButtonSize));
    if (!CreateCommand(kButtonStyle, commandId, pictureId))
        return false;
    AddFriend(nullptr, nullptr, commandId, 0);
    return true;
}

KtContentPage* KtCtl_BitmapButton::CurrentPage() const
{
    // The bar is asked at each click and the page is not remembered; with no bar the answer is
    // null and the click does nothing.
    return m_bar ? m_bar->GetPage(-1) : nullptr;
}

void KtCtl_ContentBrowse::Apply()
{
    if (KtContentPage* page = CurrentPage())
        page->Browse();
}

void KtCtl_ContentExplore::Apply()
{
    if (KtContentPage* page = CurrentPage())
        page->Explore();
}

void KtCtl_ContentHatchOptions::Apply()
{
    constexpr int kCmdHatchOptions = 353;
    constexpr int kCommandSource = 5;
    // This button needs no page or bar: command 353 goes straight to the application, or nowhere
    // if there is none.
    if (KtApp* app = KtGetApp())
        app->CommandSend(kCmdHatchOptions, kCommandSource, 0, 0);
}
