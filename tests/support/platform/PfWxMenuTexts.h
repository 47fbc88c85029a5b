#pragma once
// A menu as a window test compares it: each item's text without its mnemonic
// and accelerator, "-" for a separator.
#include <string>
#include <vector>

#include <wx/menu.h>

inline std::vector<std::string> PfWxMenuTexts(const wxMenu& menu)
{
    std::vector<std::string> texts;
    for (const wxMenuItem* item : menu.GetMenuItems())
        texts.push_back(item->IsSeparator() ? "-" : item->GetItemLabelText().utf8_string());
    return texts;
}
