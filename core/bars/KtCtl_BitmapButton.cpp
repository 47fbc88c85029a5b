#include "core/bars/KtCtl_BitmapButton.h"

#include <wx/button.h>

#include "core/app/KtApp.h"
#include "core/bars/KtBar_Content.h"
#include "core/bars/KtContentPage.h"

namespace {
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
        if (KtApp* app = KtGetApp()) {
            char tip[256] = {};
            if (app->GetCommandString(commandId, kCommandTipKind, tip, sizeof tip, nullptr, 5) > 0)
                button->SetToolTip(wxString::FromUTF8(tip));
        }
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Apply(); });
    }
    AttachWindow(button, commandId, CRect(0, 0, kButtonSize, kButtonSize));
    if (!CreateCommand(kButtonStyle, commandId, pictureId))
        return false;
    AddFriend(nullptr, nullptr, commandId, 0);
    return true;
}

KtContentPage* KtCtl_BitmapButton::CurrentPage() const
{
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
    if (KtApp* app = KtGetApp())
        app->CommandSend(kCmdHatchOptions, kCommandSource, 0, 0);
}
