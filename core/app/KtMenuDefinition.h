#pragma once
// Menu definitions: the (level, command id) entries from which the menu
// object builds every menu bar of the drawing programs, and the drawing
// core's own definitions, read from the core's menu resource
// (resources/kt2/menus.txt). The texts are the command strings of the ids.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One entry. Level 1 is an entry of the menu bar, 2 an item of a level-1
// popup, and so on; level 0 ends a definition and is counted in its length.
// The id is the command id, 0 for a separator; a popup entry (one followed
// by a deeper entry) carries the popup's own id, which names it among the
// command strings.
struct KtMenuItem {
    uint8_t level = 0;
    int32_t id = 0;
};

// Levels that can be open at once.
inline constexpr int kMenuMaxLevels = 32;

// One entry of the fallback menu ("CadMenu"), with its own text.
struct KtMenuFallbackItem {
    uint8_t level = 0;
    int32_t id = 0;
    std::string text;
};

// The definitions of a menu resource: the full one (a drawing window; its
// level-1 separators divide it into the six groups of in-place menu
// merging), the base one (no document open) and the fallback menu. Each
// ends with its level-0 entry.
struct KtMenuDefinitions {
    std::vector<KtMenuItem> full;
    std::vector<KtMenuItem> base;
    std::vector<KtMenuFallbackItem> fallback;
};

// Reads a menu resource: sections "[Full]", "[Base]" and "[CadMenu]", each a
// list of lines "level<TAB>id" ("level<TAB>id<TAB>text" in "[CadMenu]", the
// text with "\t" for a tab and "\\" for a backslash) ended by the line
// "0<TAB>0"; "#" starts a comment line. False, with the line and the reason
// in error, for a text that is not such a resource (a level above
// kMenuMaxLevels, a section without its end, an unknown section, a number
// that does not read whole, more than kMenuMaxEntries entries in a section).
inline constexpr size_t kMenuMaxEntries = 4096;
bool KtMenuReadDefinitions(std::string_view text, KtMenuDefinitions& out, std::string& error);

// The core's definitions, read once from its resource.
std::span<const KtMenuItem> KtCoreFullMenu();
std::span<const KtMenuItem> KtCoreBaseMenu();
std::span<const KtMenuFallbackItem> KtCoreFallbackMenu();
