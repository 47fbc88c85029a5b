#pragma once
// The content explorer's choices in placing catalogue objects and in its
// information tip, without a window: the drawing method the quick-design
// defaults give, the tip's text read from the catalogue, and where the
// members of an assembly go.
#include <functional>
#include <string>
#include <vector>

#include "platform/PfGdiTypes.h"

namespace pictavo {

class CCatalogueReads;

// The content bar's pages of the quick-design tools.
inline constexpr int kQuickDesignGroundcoverPage = 2;
inline constexpr int kQuickDesignPaverPage = 3;

// The drawing method a quick-design bar gives an object of its page and
// category text (compared with case): the first matching row of its table,
// read through the preference of that row; matched is false (and the
// method 0) when no row matches. readPreference answers a preference's
// number by its value name.
int QuickDesignMethod(int page, const std::string& toolName,
                      const std::function<int(const std::string&)>& readPreference, bool& matched);

// What the information tip shows of one object.
struct CInfoTipFields {
    std::string common, botanical, spanish;
    std::string climateZones;
    std::string defaultSize;
    std::string price;
    std::string contributor, website;
    int objectId = 0;
    int pictureIndex = 0;
};

// The tip's lines, each ended by "\r\n"; commonLabel is the label of the
// common name ("Common").
std::string InfoTipText(const CInfoTipFields& fields, const std::string& commonLabel);
// The fields of an object from the catalogue: its names, climate zones,
// default size, the list price of its default size (empty unless exactly
// one price row answers) and its picture's contributor.
CInfoTipFields ReadInfoTipFields(CCatalogueReads& reads, int objectId, int pictureIndex);

// Where each member of an assembly goes: the base plus its offset; when the
// first member's offsets are both non-zero the offsets are not used and
// the members stand side by side across the view, at a quarter of its
// height, in member order. Sums are cut at the int range.
std::vector<tagPOINT> AssemblyMemberPositions(const std::vector<tagPOINT>& offsets, tagPOINT base, tagSIZE view);

} // namespace pictavo
