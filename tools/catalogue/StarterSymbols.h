#pragma once
// The starter catalogue's plan symbols: each object drawn by code at its plan
// width, in the marks plan readers know (a tree's crown, a shrub's scalloped
// outline, a paver's courses, a head's throw), and written with its previews
// into the standard library its subcategory names, linked to its object.
//
// The symbols are in the planner's drawing unit, the inch, their box centred
// on the origin. The larger side of every symbol's box is its PlanWidth,
// except for the irrigation heads with a throw, whose symbol is the circle
// they water: twice their throw (feet, 12 inches each) across. Lines, arcs,
// circles and polylines in plain colours of the 16 fixed ones.
//
// The drawing core's tables must be in place (KtTablesInitTables) or are made
// for the call; the messages the library writer would show are taken into
// the error text instead.
#include <string>
#include <vector>

#include "tools/catalogue/StarterTables.h"

namespace StarterCatalogue {

// Writes into symbolFolder (an existing, empty folder) every library a first
// start needs: the standard libraries 0-32, each with the symbols of the
// objects whose subcategory names it, in ObjectID order, and the empty user
// library "User.slb". places gets one row per symbol. A fault in the tables
// (an unknown Drawing word, a plan width not above 0, two objects of one name
// in one library) or a library that cannot be written gives false with the
// row or the library's file name and the reason in error; the libraries
// already written are removed again.
bool WriteLibraries(const Tables& tables, const std::string& symbolFolder, std::vector<SymbolPlace>& places,
    std::string& error);

// The Drawing words a symbol can be drawn for, in the README's order.
const std::vector<std::string>& SymbolDrawingWords();

} // namespace StarterCatalogue
