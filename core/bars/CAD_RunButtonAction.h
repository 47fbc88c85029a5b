#pragma once
// What a user button or a user popup command does: send a command named by
// text, queue a macro, or show a popup menu described by a definition.
//
// A popup definition is a sequence of items, each a label, a separator, a
// command name and a separator; a separator is "|" or a line feed. The
// definition is read whole, however long. UTF-8 continuation bytes are
// never a separator, so a label's characters are kept whole.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/KtStatus.h"

// The action kinds of a button.
inline constexpr int kButtonActionCommand = 0;
inline constexpr int kButtonActionMacro = 1;
inline constexpr int kButtonActionPopup = 2;

struct KtPopupItem {
    std::string label;
    int command = 0;
};

struct KtPopupDefinition {
    std::vector<KtPopupItem> items;
    // Where parsing stopped: the definition's end, or the start of the
    // first item that is incomplete or names an unknown command.
    std::size_t stoppedAt = 0;
};

// The command id of a command name; 0 for an unknown name.
using KtCommandByName = int (*)(const char* name);

// Reads definition into its items, stopping at the first item whose label
// or command name has no closing separator, or whose command name find
// does not know. Labels are made valid UTF-8 (a stray byte becomes U+FFFD).
KtPopupDefinition KtPopupParse(std::string_view definition, KtCommandByName find);

// Shows items as a popup menu at the cursor, owned by the main window, and
// answers the command chosen (0: none). Installed by the bars' window layer;
// tests install their own. Answers the one before.
using KtPopupMenuShow = int (*)(const std::vector<KtPopupItem>& items);
KtPopupMenuShow KtSetPopupMenuShow(KtPopupMenuShow show);

// Carries out a button's action: kind 0 sends the command of that name (an
// unknown name does nothing), kind 1 queues the text as a macro for the
// idle turn, kind 2 shows the popup menu of the definition (message 8553
// when it gives no item; the chosen command reaches the main window as a
// menu command), other kinds show message 8552. Always KT_STATUS_OK.
KtStatus CAD_RunButtonAction(int kind, const char* action, const char* label);
