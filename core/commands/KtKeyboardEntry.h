#pragma once
// The keyboard-entry window, shown while a command waits for a point and a
// keyboard snap mode is on: the user types the point instead of clicking it.
// The command stack owns one and only shows and hides it; the window itself
// lives above this layer, and each drawing program installs the maker of
// its real one at start-up.
#include <memory>

class KtKeyboardEntryDlg {
public:
    virtual ~KtKeyboardEntryDlg() = default;
    // Shows (1) or hides (0) the window; nothing when it already is so.
    virtual void ShowInput(int show) = 0;
    virtual int IsShown() const = 0;
    // Told whether the running command has a point to delete; "Delete Last"
    // stays enabled whatever it is told.
    virtual void EnableDeleteLast(int on) = 0;
    // Leaves the keyboard snap mode: the command's snap word becomes the
    // one saved before keyboard entry.
    virtual void RestoreSnap() = 0;
    // The last point entered changed under the window (the command ended or
    // took a point by a click).
    virtual void Refresh() {}
};

class KtKeyboardEntryMaker {
public:
    virtual ~KtKeyboardEntryMaker() = default;
    // A new window in the two-field form (three with threeFields), created
    // modeless over the main window; null when it cannot be made.
    virtual std::unique_ptr<KtKeyboardEntryDlg> Make(bool threeFields) = 0;
};

// Installs the maker (null: none); answers the one before.
KtKeyboardEntryMaker* KtSetKeyboardEntryMaker(KtKeyboardEntryMaker* maker);
KtKeyboardEntryMaker* KtGetKeyboardEntryMaker();
