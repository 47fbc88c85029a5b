#pragma once
// Plant and area call-outs: the texts that label a plan. Plants of one name
// that lie close together get one text at the lower right of the group, led
// by their count ("3 - "), optionally with the plant's size and its
// catalogue picture below; areas get one centred text each with their poly
// type and catalogue name and/or their values. The grouping is worked out
// over plain records here, without the drawing; the drawing half reads the
// plants into those records and adds the texts as one undo step of the
// command that asked for them. Call-outs are ordinary texts and pictures:
// nothing links them to their plants, and a second run makes a second set.
#include <functional>
#include <string>
#include <vector>

#include "base/hv/HvArray.h"
#include "core/landscape/LvPoly.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGePoint.h"

class LvPlannerDwg;

// The call-out options, kept for the program run and shared by every
// drawing; each command starts from what the last one left.
struct LvCalloutOptions {
    bool includeName = true;
    bool includeSize = false;
    int nameForm = 0; // row of drawing table 118
    bool includeImage = false;
    bool largeImage = false; // row 1 of drawing table 121
    bool includeGroupType = true;
    bool includeValues = false;
};
LvCalloutOptions& LvCallouts();

// The room a small and a large catalogue picture take beside and below a
// plant's call-out, in inches.
inline constexpr double kLvCalloutSmallImage = 100.0;
inline constexpr double kLvCalloutLargeImage = 200.0;

// One plant insert as the grouping sees it.
struct LvCalloutSymbol {
    std::string symbolName; // compared case-sensitively
    bool hasExtent = false;
    KtGeBox3d extent;
    std::string size;  // its plant size, empty when it has none
    std::string label; // the name its call-out shows (custom, catalogue or symbol name)
    double textWidth = 0;  // the extent of the label as a trial text
    double textHeight = 0;
    int cluster = -1; // the cluster number from the drawing, -1 when free
};

// One call-out: the first plant of the group, the union of the extents of
// its plants and how many of them have an extent.
struct LvCalloutGroup {
    int first = -1;
    KtGeBox3d extent;
    int count = 0;
};

// The mean of the extents' centres of the plants named as plant j.
KtGePoint3d NameCentre(const std::vector<LvCalloutSymbol>& plants, int j);
// The box plant j reserves for its call-out around centre c.
KtGeBox3d CalloutReserveBox(const LvCalloutSymbol& plant, const KtGePoint3d& c, const LvCalloutOptions& options);
// Whether a plant of size k may not join a group of size: only with the
// size shown, and only when both have one and they differ (letter case
// ignored).
bool SizesDiffer(bool includeSize, const std::string& size, const std::string& k);
// Gives every free plant its group (plants' cluster numbers are set) and
// answers the call-outs in group order; a group whose plants have no extent
// has nowhere to go and gets none.
std::vector<LvCalloutGroup> LvGroupSymbolCallouts(std::vector<LvCalloutSymbol>& plants, const LvCalloutOptions& options);
// The call-out's text: the count when more than one, the label, then the
// size when asked for and known.
std::string LvCalloutText(int count, const std::string& label, const std::string& size, const LvCalloutOptions& options);
// The text of an area's call-out: poly type and catalogue name, values
// below them or alone; empty for an area with neither type nor object.
std::string LvPolyCalloutText(const std::string& polyType, bool hasObject, const std::string& objectName,
    const std::string& values, const LvCalloutOptions& options);
// A call-out height the user typed: true, with height set, for a finite
// length above zero; anything else leaves the height as it was.
bool LvCalloutHeightValid(double height);

// ---- The drawing half -------------------------------------------------------------------------
// The four commands: 1781 the selected plants, 1887 all plants, 1780 the
// selected areas, 1888 all areas, each one undo step under its id. The
// dialogs have run before; customText is the edited name of the symbol
// mode (used when useCustom). The number of call-outs made.
int LvAnnotateSymbols(LvPlannerDwg& drawing, int command, bool useCustom, const std::string& customText);
// The grouping and placement of the plant call-outs: inserts with their
// cluster numbers (-1 free), as one undo step of command.
int PlaceSymbolCallouts(LvPlannerDwg& drawing, const LvInsertArray& inserts, const HvIntArray& ids, int command,
    bool useCustom, const std::string& customText);
// The four commands with their dialogs; the number of entities made.
long AnnotateSelectedSymbols(LvPlannerDwg& drawing);
long AnnotateAllSymbols(LvPlannerDwg& drawing);
long AnnotateSelectedPolys(LvPlannerDwg& drawing);
long AnnotateAllPolys(LvPlannerDwg& drawing);
int LvAnnotatePolys(LvPlannerDwg& drawing, int command);
// Registers the four commands' targets with the planner's executor.
void LvInstallCallouts();
