#pragma once
// The owner-drawn menu items of a window: a record for every command item of
// the menus the window shows, giving the item's displayed text, its button
// picture (a command's own 16-pixel picture, or command 44's check mark for
// a checked item without one), its measures and the item a mnemonic key
// picks. Menus are the records of core/views/KtMenu.h; each record of an
// item belongs to the menu it describes (a key the caller gives: the record
// for a model menu, the wx menu made of it on screen) and goes with it.
//
// GTK draws its menus itself, so nothing here paints a whole row: the wx
// menus (core/views/KtMenuWx.h) take each item's picture painted into its
// image box, its shortcut shown at the row's right, and GTK's own mnemonic
// cycling, which walks the rows of one letter in the order
// FindKeyboardShortcut gives.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PfMenu;
class PfDrawTarget;

#include "core/views/KtFrameRules.h"

// The system commands of KtFrameRules.h are shown with shifted ids while
// their popup is open; these three have pictures of their own as well.
inline constexpr int kScVScroll = 0xF070, kScHScroll = 0xF080, kScTaskList = 0xF130;
inline constexpr int kODSystemShift = kSysCommandIdOffset;
// The id of an item that opens a popup, in the item records.
inline constexpr int kODPopupId = -2;
// The command whose picture is the check mark of a checked item without a
// picture of its own.
inline constexpr int kODCheckMarkCommand = 44;

// A button picture: a packed device-independent bitmap, and whether it is
// the user's own file.
struct KtODPicture {
    std::unique_ptr<std::vector<uint8_t>> dib;
    bool user = false;
};

// Where the menus take the button pictures from. The bars install one
// (core/views does not reach the bars' pictures); without it no item has a
// picture.
struct KtODPictureSource {
    // Whether the program has a built-in picture of its own for the image id
    // (the one the item shows; a generated placeholder counts as none).
    std::function<bool(int imageId)> hasOwn;
    // The 16-pixel picture of the image id (the user's file first).
    std::function<KtODPicture(int imageId)> picture;
};
void KtODSetPictureSource(KtODPictureSource source);
const KtODPictureSource& KtODGetPictureSource();

// The measures of an item: the menu font's extent of a text (bold or not),
// the system menu height and the flat-menu flag.
struct KtODMeasureContext {
    std::function<void(std::string_view text, bool bold, int& width, int& height)> extent;
    int menuHeight = 0;
    bool flat = true;
};
struct KtODSize {
    int width = 0;
    int height = 0;
    bool operator==(const KtODSize&) const = default;
};

// The look of an item's picture: the states that choose DibPaint's modes.
struct KtODLook {
    bool flat = true;
    bool enabled = true;
    bool selected = false;
    bool checked = false;
};
// DibPaint's modes and colour for the picture of an item in a look; offset is
// where the box moves before painting (the second pass is the flat selected
// look's lifted copy).
struct KtODPaintStep {
    int dx = 0, dy = 0;
    uint32_t flags = 0;
    uint32_t colour = 0;
    bool operator==(const KtODPaintStep&) const = default;
};
// The colours of the menu look.
struct KtODColours {
    uint32_t face = 0, back = 0, highlight = 0;
    // The colour the picture's clear pixels are painted in (kNoColour: as
    // the picture holds them), for a caller that turns them clear again.
    uint32_t clear = 0x1000000;
    uint32_t SelectedBack(bool flat) const;
    uint32_t Middle() const;
};
std::vector<KtODPaintStep> KtODPaintSteps(const KtODLook& look, const KtODColours& colours);

class KtODMenuItem {
public:
    KtODMenuItem(std::string text, const void* menu, int id, int position = 0)
        : m_text(std::move(text)), m_menu(menu), m_id(id), m_position(position)
    {
    }

    const std::string& Text() const { return m_text; }
    const void* Menu() const { return m_menu; }
    int Id() const { return m_id; }
    void SetId(int id) { m_id = id; }
    int Position() const { return m_position; }
    void SetPosition(int position) { m_position = position; }
    // The MF_ state bits the item had when its popup was prepared.
    uint32_t State() const { return m_state; }
    void SetState(uint32_t state) { m_state = state; }

    bool IsPopup() const { return m_id == kODPopupId; }
    bool IsSeparator() const { return m_id == 0; }
    bool IsRecentFile() const { return m_id >= 123 && m_id <= 130; }
    // The text shown: a recent file's number prefix and its path shortened
    // to 40 characters; any other item's text.
    std::string GetText() const;
    // The id the picture is looked up under (the system commands' own
    // picture ids, shifted or not).
    int GetImageId() const;
    bool HasImage() const;
    // The picture shown: the item's own, or for a checked item without one
    // the check mark; null dib: none.
    KtODPicture GetImage(bool checked) const;

private:
    std::string m_text;
    const void* m_menu = nullptr;
    int m_id = 0;
    int m_position = 0;
    uint32_t m_state = 0;
};

// The image id of a command or system command id.
int KtODImageId(int id);
// The mnemonic of a displayed text, in lower case (0: none).
uint32_t KtODMnemonic(std::string_view text);

class KtOwnerDrawMenuInterface {
public:
    virtual ~KtOwnerDrawMenuInterface() = default;
    // Makes the records of a popup's items (its popups first); skip: only
    // the popups' items.
    virtual void SetMenuOwnerDraw(PfMenu* menu, int skip) = 0;
    // The size of an item; false for no item of ours.
    virtual bool OnMeasureItem(const KtODMeasureContext& context, const KtODMenuItem* item, KtODSize& size) = 0;
    // Paints an item's picture into its image box on target (the box's top
    // left at top); false when it shows none.
    virtual bool OnDrawItem(PfDrawTarget& target, int top, const KtODMenuItem* item, const KtODLook& look,
                            const KtODColours& colours) = 0;
    // The item a mnemonic key picks in the popup with the key menu: TRUE
    // with result position + 0x20000 (run it) or + 0x30000 (select it).
    virtual bool FindKeyboardShortcut(uint32_t character, unsigned flags, const void* menu, long& result) = 0;
    // The popup closed: its system items get back their ids and plain texts.
    virtual void UnInitSysMenuPopup(PfMenu* menu) = 0;
};

class KtODMenuItemArray : public KtOwnerDrawMenuInterface {
public:
    KtODMenuItemArray();
    ~KtODMenuItemArray() override;
    KtODMenuItemArray(const KtODMenuItemArray&) = delete;
    KtODMenuItemArray& operator=(const KtODMenuItemArray&) = delete;

    void SetMenuOwnerDraw(PfMenu* menu, int skip) override;
    bool OnMeasureItem(const KtODMeasureContext& context, const KtODMenuItem* item, KtODSize& size) override;
    bool OnDrawItem(PfDrawTarget& target, int top, const KtODMenuItem* item, const KtODLook& look,
                    const KtODColours& colours) override;
    bool FindKeyboardShortcut(uint32_t character, unsigned flags, const void* menu, long& result) override;
    void UnInitSysMenuPopup(PfMenu* menu) override;

    // Makes the records of the items record shows (KtMenuShownPositions,
    // numbered in the order shown) under the key menu, without its popups:
    // the wx menus are made popup first and keyed by themselves.
    void PrepareMenu(const PfMenu& record, const void* menu, int skip);
    // The record of the item shown at position in the key menu; null.
    KtODMenuItem* Find(const void* menu, int position) const;
    // The records of the key menu go (the menu is destroyed).
    void ForgetMenu(const void* menu);
    void DeleteMenuItems();

    int ItemCount() const { return int(m_items.size()); }
    int LastShortcutId() const { return m_lastShortcutId; }
    int ItemHeight() const { return m_itemHeight; }
    // Whether this array still exists, for menus that may outlive it.
    std::weak_ptr<const bool> Alive() const { return m_alive; }

private:
    // writable: the menu the system items' shifted ids go into (null: none).
    void Prepare(const PfMenu& record, PfMenu* writable, const void* menu, int skip);

    std::vector<std::unique_ptr<KtODMenuItem>> m_items;
    int m_lastShortcutId = 0;
    int m_itemHeight = 19;
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
};
