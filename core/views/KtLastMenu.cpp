/*
 * Keeps a fixed-size table of macro labels and texts and mirrors it as a popup in the main menu
 * bar. Init empties the table and places a popup, Add extends both, and Execute and GetMacro read
 * texts back by item number. The table is the lasting copy: when the bar has been replaced,
 * ReplaceMenu builds a new popup from it. The bar owns the popup, so m_popup is just an identity
 * to look up.
 */
#include "core/views/KtLastMenu.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "core/app/KtAppMacroHost.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtCmdFlags.h"
#include "core/views/KtMenu.h"
#include "platform/PfTextCodec.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The first chars characters of a text, made valid UTF-8.
std::string firstChars(const char* text, int chars)
{
    // The repair comes first, since the cut below counts characters and needs well-formed
    // sequences to turn that count into bytes.
    const std::string valid = PfTextCodec::MakeValidUtf8(text ? text : "");
    return valid.substr(0, PfTextCodec::CharsToBytes(valid, size_t(chars)));
}

// Copies text into buffer, cut at a character boundary to size bytes.
void copyCut(std::string_view text, char* buffer, unsigned size)
{
    if (!buffer || size == 0)
        return;
    // One byte is held back for the terminator: a size of 8 leaves room for at most 7 bytes of
    // text.
    const std::string_view cut = PfTextCodec::CutToBytes(text, size - 1);
    std::memcpy(buffer, cut.data(), cut.size());
    buffer[cut.size()] = '\0';
}

PfMenu* mainMenu()
{
    return PfGetUi().MainMenu();
}

} // namespace

KtLastMenu::KtLastMenu() = default;
KtLastMenu::~KtLastMenu() = default;

int KtLastMenu::Delete()
{
    if (!m_shown)
        return 1;
    if (PfMenu* bar = mainMenu()) {
        const int at = bar->FindPopupPosition(m_popup);
        if (at >= 0)
            bar->Remove(at);
        PfGetUi().RedrawMenuBar();
    }
    m_shown = false;
    m_popup = nullptr;
    return 1;
}

int KtLastMenu::Init(const char* title)
{
    // The old popup has to leave the bar before m_popup is cleared below, or it could no longer be
    // found there.
    if (m_shown)
        Delete();
    // The caller's title stays as it is: only the copy is cut.
    m_title = firstChars(title, kLastMenuTitleChars);
    m_count = 0;
    m_used = 0;
    m_offsets.fill(0);
    for (std::string& label : m_labels)
        label.clear();
    m_texts.fill('\0');
    // Set even without a menu bar, so that Add still records items.
    m_shown = true;
    m_popup = nullptr;
    if (PfMenu* bar = mainMenu()) {
        Place(bar, MakePopup());
        PfGetUi().RedrawMenuBar();
    }
    return 1;
}

int KtLastMenu::Add(const char* label, const char* text)
{
    if (!m_shown || m_count >= kLastMenuItems)
        return 0;
    // A null text counts as empty and still uses one byte for its zero. With 2040 bytes used, a
    // text of 7 bytes just fits and one of 8 is refused.
    const std::string_view macro = text ? std::string_view(text) : std::string_view();
    // A text that does not fit whole in what is left is refused: a cut
    // macro would run something else than what was defined.
    if (int(macro.size()) + 1 > kLastMenuTextBytes - m_used)
        return 0;
    const int n = m_count;
    std::memcpy(m_texts.data() + m_used, macro.data(), macro.size());
    m_texts[size_t(m_used) + macro.size()] = '\0';
    m_offsets[size_t(n)] = m_used;
    m_used += int(macro.size()) + 1;
    // A separator takes an item number too, so the third item has the id 1540 even when the second
    // is a separator.
    m_labels[size_t(n)] = firstChars(label, kLastMenuLabelChars);
    m_count = n + 1;
    if (PfMenu* bar = mainMenu()) {
        // If the bar no longer holds the popup, the item goes into the table alone and appears
        // once the popup is rebuilt.
        const int at = bar->FindPopupPosition(m_popup);
        if (PfMenu* popup = at >= 0 ? bar->GetSubMenu(at) : nullptr) {
            if (m_labels[size_t(n)].empty())
                popup->Append(MF_SEPARATOR, 0, {});
            else
                popup->Append(MF_STRING, kLastMenuFirstId + n, m_labels[size_t(n)]);
        }
        PfGetUi().RedrawMenuBar();
    }
    return 1;
}

int KtLastMenu::Execute(int n)
{
    KtAppCommands* commands = KtGetAppCommands();
    if (commands && (commands->AppFlags() & CAF_NOMACRORUN))
        return 0;
    std::string text;
    if (!m_shown || !TextOf(n, text))
        return 0;
    KtAppMacroHost* host = KtGetAppMacroHost();
    if (!host)
        return 0;
    return host->SetPending(kLastMenuQueueFlags, text.c_str(), nullptr) == 1 ? 1 : 0;
}

int KtLastMenu::ReplaceMenu()
{
    if (!m_shown) {
        if (mainMenu())
            PfGetUi().RedrawMenuBar();
        return 1;
    }
    if (PfMenu* bar = mainMenu()) {
        ReplaceMenuIn(bar);
        PfGetUi().RedrawMenuBar();
    }
    return 1;
}

int KtLastMenu::ReplaceMenuIn(PfMenu* bar)
{
    if (!bar || !m_shown)
        return 0;
    // A bar that holds the popup already keeps it.
    if (bar->FindPopupPosition(m_popup) >= 0)
        return 1;
    Place(bar, MakePopup());
    return 1;
}

int KtLastMenu::GetMacro(int n, char* buffer, unsigned size)
{
    std::string text;
    if (m_shown && TextOf(n, text)) {
        copyCut(text, buffer, size);
        return 1;
    }
    char undefined[64] = {};
    CAD_MsgLoadString(nullptr, kIdsUndefined9293, undefined, sizeof undefined);
    copyCut(undefined, buffer, size);
    return 0;
}

std::string KtLastMenu::GetLabel(int n) const
{
    return n >= 1 && n <= m_count ? m_labels[size_t(n - 1)] : std::string();
}

bool KtLastMenu::TextOf(int n, std::string& text) const
{
    if (n < 1 || n > m_count)
        return false;
    const int offset = m_offsets[size_t(n - 1)];
    const char* start = m_texts.data() + offset;
    // The scan is bounded by the bytes left after offset, so it cannot run past m_texts.
    text.assign(start, ::strnlen(start, size_t(kLastMenuTextBytes - offset)));
    return true;
}

std::unique_ptr<PfMenu> KtLastMenu::MakePopup() const
{
    auto popup = std::make_unique<PfMenu>();
    for (int i = 0; i < m_count; ++i) {
        if (m_labels[size_t(i)].empty())
            popup->Append(MF_SEPARATOR, 0, {});
        else
            popup->Append(MF_STRING, kLastMenuFirstId + i, m_labels[size_t(i)]);
    }
    return popup;
}

// With 5 entries in the bar the popup goes in at position 4; an empty bar gives -1, which is
// raised to 0.
void KtLastMenu::Place(PfMenu* bar, std::unique_ptr<PfMenu> popup)
{
    // Just before the last menu of the bar. A maximised child window adds
    // no buttons to a menu bar here, so no position is kept for them.
    const int at = std::max(bar->GetItemCount() - 1, 0);
    // Taken before the move below, which leaves popup null.
    m_popup = popup.get();
    bar->InsertPopup(at, std::move(popup), m_title);
}

KtLastMenu& KtTheLastMenu()
{
    static KtLastMenu menu;
    return menu;
}
