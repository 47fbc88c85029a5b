#pragma once
// The menu of recently defined macros: a popup that the macro language puts
// into the menu bar, just before its last menu. Item n (from 1) runs its
// macro text as the command 1537 + n.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

class PfMenu;

inline constexpr int kLastMenuItems = 32;
inline constexpr int kLastMenuFirstId = 1538;
inline constexpr int kLastMenuTitleChars = 16;
inline constexpr int kLastMenuLabelChars = 31;
// Bytes of the macro texts, each with its terminating zero.
inline constexpr int kLastMenuTextBytes = 2048;
// Queue flags of a menu macro: run from the queue, post the run command.
inline constexpr uint32_t kLastMenuQueueFlags = 21;

class KtLastMenu {
public:
    KtLastMenu();
    virtual ~KtLastMenu();
    KtLastMenu(const KtLastMenu&) = delete;
    KtLastMenu& operator=(const KtLastMenu&) = delete;

    // Takes the popup out of the menu bar when it is shown. TRUE.
    virtual int Delete();
    // A new empty popup with the title (its first 16 characters; the
    // caller's text is left as it is) just before the last menu of the
    // main menu bar. TRUE.
    virtual int Init(const char* title);
    // Appends an item with the label (31 characters; an empty label is a
    // separator) running the macro text. FALSE, adding nothing, when the
    // popup is not shown, already has 32 items, or the text does not fit in
    // what is left of the 2048 bytes of macro texts.
    virtual int Add(const char* label, const char* text);
    // Queues the macro text of item n (from 1) with the program's macro
    // host. FALSE while macros are locked out, for an item that does not
    // exist, without a host, or when the host refuses.
    virtual int Execute(int n);
    // Puts the popup with its items into the current menu bar again (after
    // the bar was replaced); only redraws the bar when not shown. TRUE.
    virtual int ReplaceMenu();
    // The same into a given menu bar (a menu just loaded that is about to
    // replace the shown one); nothing for a null bar or when not shown.
    int ReplaceMenuIn(PfMenu* bar);
    // Copies the macro text of item n (from 1) into buffer, cut at a
    // character boundary to size bytes. Without a shown popup or for an
    // item that does not exist, copies "Undefined" and returns FALSE.
    virtual int GetMacro(int n, char* buffer, unsigned size);

    bool IsShown() const { return m_shown; }
    int GetCount() const { return m_count; }
    const std::string& GetTitle() const { return m_title; }
    // The label of item n (from 1); "" outside.
    std::string GetLabel(int n) const;
    // Bytes of the macro texts in use.
    int GetUsed() const { return m_used; }

private:
    // The macro text of item n (from 1); false for an item that is not there.
    bool TextOf(int n, std::string& text) const;
    std::unique_ptr<PfMenu> MakePopup() const;
    void Place(PfMenu* bar, std::unique_ptr<PfMenu> popup);

    std::array<int, kLastMenuItems> m_offsets{};
    std::string m_title;
    std::array<std::string, kLastMenuItems> m_labels;
    int m_count = 0;
    bool m_shown = false;
    int m_used = 0;
    std::array<char, kLastMenuTextBytes> m_texts{};
    // The popup in the menu bar, owned by the bar; only compared, never
    // followed, as the bar may have been replaced since.
    const PfMenu* m_popup = nullptr;
};

// The application's one macro menu (made on first use).
KtLastMenu& KtTheLastMenu();
