#pragma once
// The application's menu object and the menu record it builds.
//
// A menu here is a plain record (PfMenu): a menu bar or a popup holding
// string items, separators and popups, each item with its command id, its
// text and its type and state bits. The wx layer turns a record into a
// wxMenuBar or wxMenu (core/views/KtMenuWx.h); the model code and the tests
// see only the record.
//
// KtMenu builds menu bars from definitions (core/app/KtMenuDefinition.h),
// loads the menu of each kind, keeps the map from every popup it built to
// the popup's id, and formats the menu path of a command ("File>Open").
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/KtMenuDefinition.h"

// Type and state bits of a menu item, and how an item is addressed.
inline constexpr uint32_t MF_STRING = 0x0;
inline constexpr uint32_t MF_BYCOMMAND = 0x0;
inline constexpr uint32_t MF_ENABLED = 0x0;
inline constexpr uint32_t MF_GRAYED = 0x1;
inline constexpr uint32_t MF_DISABLED = 0x2;
inline constexpr uint32_t MF_BITMAP = 0x4;
inline constexpr uint32_t MF_CHECKED = 0x8;
inline constexpr uint32_t MF_POPUP = 0x10;
inline constexpr uint32_t MF_MENUBARBREAK = 0x20;
inline constexpr uint32_t MF_MENUBREAK = 0x40;
inline constexpr uint32_t MF_HILITE = 0x80;
inline constexpr uint32_t MF_OWNERDRAW = 0x100;
inline constexpr uint32_t MFT_RADIOCHECK = 0x200;
inline constexpr uint32_t MF_BYPOSITION = 0x400;
inline constexpr uint32_t MF_SEPARATOR = 0x800;
inline constexpr uint32_t MF_DEFAULT = 0x1000;
inline constexpr uint32_t MFT_RIGHTORDER = 0x2000;
inline constexpr uint32_t MF_RIGHTJUSTIFY = 0x4000;
// An item the menu keeps but does not show: a recent-file row while its
// slot holds no file.
inline constexpr uint32_t kMenuItemHidden = 0x80000000;
// The type bits an added command item keeps (right justification, radio
// check, separator, right order, owner draw, breaks, bitmap) and its state
// bits (default, highlight, checked, disabled, grayed).
inline constexpr uint32_t kMenuTypeMask = 0x6B64;
inline constexpr uint32_t kMenuStateMask = 0x108B;

// Menu kinds of KtMenu::Load.
inline constexpr int kMenuKindBase = 2;
inline constexpr int kMenuKindCad2D = 3;
inline constexpr int kMenuKindBaseNoDocument = 4;
inline constexpr int kMenuKindOleEmbedded = 7;
inline constexpr int kMenuKindOleInPlace = 8;
inline constexpr int kMenuKindOleIPCntr = 9;

// Menu flags (KtAppCommands::GetMenuFlags) that leave a command out of a
// loaded menu.
inline constexpr uint32_t kMenuOutOfCad2D = 0x800000;
inline constexpr uint32_t kMenuOutOfEmbedded = 0x1000000;
inline constexpr uint32_t kMenuOutOfInPlace = 0x100000;

// Sizes, in bytes with the terminator, of a command's menu text and of a
// popup's prompt.
inline constexpr unsigned kMenuTextSize = 64;
inline constexpr unsigned kMenuPromptSize = 256;

// A menu bar or popup. A popup item owns its popup; a menu that stands on
// its own (just made, or taken out of its parent) belongs to whoever holds
// it and is destroyed with CAD_MnuDestroy or delete.
class PfMenu {
public:
    struct Item {
        int id = 0;         // command id; 0 for a separator and a popup item
        std::string text;   // UTF-8, "&" before a mnemonic, a tab before the shortcut
        uint32_t flags = 0; // MF_ type and state bits (MF_POPUP for a popup item)
        std::unique_ptr<PfMenu> popup;

        bool IsSeparator() const { return (flags & MF_SEPARATOR) != 0; }
        bool IsPopup() const { return popup != nullptr; }
    };

    explicit PfMenu(bool bar = false) : m_bar(bar) {}
    ~PfMenu();
    PfMenu(const PfMenu&) = delete;
    PfMenu& operator=(const PfMenu&) = delete;

    bool IsBar() const { return m_bar; }
    int GetItemCount() const { return int(m_items.size()); }
    // The item at a position; null outside 0 .. count - 1.
    const Item* ItemAt(int position) const;
    Item* ItemAt(int position);
    // The popup at a position; null for a position without one.
    PfMenu* GetSubMenu(int position) const;
    // The position of the item with the command id in this menu alone; -1.
    int FindPosition(int id) const;
    // The item with the command id, here or in a popup (depth first); null.
    Item* FindItem(int id);
    const Item* FindItem(int id) const;

    // Appends an item (a separator when flags hold MF_SEPARATOR).
    void Append(uint32_t flags, int id, std::string_view text);
    // Appends a popup under a title; false (nothing kept) for a null popup.
    bool AppendPopup(std::unique_ptr<PfMenu> popup, std::string_view text, uint32_t flags = 0);
    // Inserts an item before the one addressed: with MF_BYPOSITION by its
    // position (a position past the end appends), otherwise by its command
    // id, here or in a popup. False when the addressed item is not found.
    bool Insert(unsigned where, uint32_t flags, int id, std::string_view text);
    // Inserts a popup under a title at a position (past the end appends).
    bool InsertPopup(int position, std::unique_ptr<PfMenu> popup, std::string_view text, uint32_t flags = 0);
    // Deletes the item addressed (MF_BYPOSITION or by command, here or in a
    // popup) and destroys its popup; false when not found.
    bool Delete(unsigned where, uint32_t flags);
    // Takes the item at a position out and hands back its popup (null for
    // an item without one, or a position outside the menu).
    std::unique_ptr<PfMenu> Remove(int position);
    // The position of an item whose popup is the given menu; -1.
    int FindPopupPosition(const PfMenu* popup) const;
    // Changes the text of the item with the command id (here or in a popup).
    bool SetItemText(int id, std::string_view text);

private:
    bool m_bar = false;
    std::vector<Item> m_items;
};

// The positions of the items of record that a menu shows, in order: none
// that is hidden, and no separator at the top, at the end or after another
// separator, which a hidden run of items would leave.
std::vector<int> KtMenuShownPositions(const PfMenu& record);
// Hides each recent-file row (123 to 130) of menu, here or in its popups,
// whose slot ("File1".."File8") holds no file and shows the others; whether
// any row changed.
bool KtMenuHideEmptyRecentFiles(PfMenu* menu);

class KtMenu {
public:
    KtMenu();
    virtual ~KtMenu();
    KtMenu(const KtMenu&) = delete;
    KtMenu& operator=(const KtMenu&) = delete;

    // The menu of the active document window, stored by the child frame on
    // activation; not owned.
    virtual PfMenu* GetMenu();
    virtual void SetMenu(PfMenu* menu);
    // A new menu bar from a definition of length entries (the last, a
    // level-0 entry, is the terminator). Null for a definition that cannot
    // be built: no terminator within its length, a first entry that is not
    // of level 1, a level above kMenuMaxLevels, or a level more than one
    // deeper than the entry before it. The caller owns the menu.
    virtual PfMenu* Create(const KtMenuItem* definition, int length);
    // Writes the menu path of the command into buffer ("File>Open"): the
    // cleaned texts of its popups and of itself joined by ">". FALSE (0)
    // and an empty buffer when there is no definition, the command is not
    // in it, or the path does not fit in size bytes.
    virtual int Format(int id, char* buffer, unsigned size);
    // The menu of a kind (2 and 4 base, 3 plan drawing, 7 embedded object,
    // 8 in-place server, 9 in-place container); null for any other kind.
    // The caller owns the menu.
    virtual PfMenu* Load(int kind);

    // The definition that Format walks (null: none, Format answers FALSE),
    // kept as a copy of its length entries. Load stores the definition of
    // the application that it built from.
    void SetDefinition(const KtMenuItem* definition, int length);

    // The id of a popup that Create built (the map is one for the whole
    // program); 0 for null or any other menu.
    static int PopupId(const PfMenu* popup);

protected:
    // Mail is set up, so the first popup gets the send-mail item. There is
    // no system-wide mail profile here to ask: an application that sends
    // mail says so by answering true.
    virtual bool MailConfigured() { return false; }
    // The program is the symbol editor (which never shows the mail item).
    virtual bool IsSymbolEditor() { return false; }

private:
    PfMenu* CreateFallback();
    void FinishLoaded(PfMenu* menu, int kind);

    PfMenu* m_menu = nullptr;
    std::vector<KtMenuItem> m_definition; // empty: none
};

class KtMenuBuilder;

// The application's one menu object (made on first use, lives as long as
// the process).
KtMenu& KtTheMenu();
// The application's menu builder over that object, for
// KtApp::SetMenuBuilder: menus by kind and the ids of their popups.
KtMenuBuilder& KtTheMenuBuilder();
// The id of a popup built by the application's menu object; 0 otherwise.
int KtMenuPopupId(PfMenu* popup);

// The menu text of a command (the command strings' kind 1, 64 bytes with
// the terminator); empty when it has none or no application is installed.
std::string KtMenuCommandText(int id);

// Cleans one menu text for a menu path: the text up to its first tab,
// without line feeds, form feeds, carriage returns, spaces and the
// characters "&", "-", ".", "/", ">" and "_"; characters are kept whole.
std::string KtMenuCleanText(std::string_view text);
