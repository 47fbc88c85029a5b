#pragma once
// The planner's own catalogues, built into the program from its resources
// (resources/vozuruz): the command rows that override the drawing core's
// descriptor words, the menus and the tool lists of its bars.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/KtMenuDefinition.h"
#include "core/landscape/LvResourceTables.h"

// One row of the planner's command table (the landscape programs' form).
using LvPlannerCommandRow = LvCommandRow;

// Reads a command table: lines "id<TAB>flags<TAB>style<TAB>menu flags", the
// words in hexadecimal with "0x" or the single digit 0; "#" starts a
// comment. False, with the line and the reason in error, for any other line
// or an id given twice.
bool LvReadPlannerCommands(std::string_view text, std::vector<LvPlannerCommandRow>& rows, std::string& error);

// The planner's rows in the order of its resource, and the row of id (null
// when the planner leaves id to the core).
std::span<const LvPlannerCommandRow> LvPlannerCommands();
const LvPlannerCommandRow* LvPlannerCommand(int id);

// The texts of one of the planner's command ids: its name, menu text,
// prompt and tip, in the order of the drawing core's text kinds 0 to 3.
using LvPlannerCommandTexts = LvCommandTexts;
// Reads the command texts: lines "id<TAB>name<TAB>menu<TAB>prompt<TAB>tip",
// the texts with the string tables' escapes; "#" starts a comment. False,
// with the line and the reason in error, for any other line, an empty or
// spaced name, or an id or a name given twice.
bool LvReadPlannerCommandTexts(std::string_view text, std::vector<LvPlannerCommandTexts>& rows, std::string& error);
// The texts of id the planner holds (null when the core's texts stand).
const LvPlannerCommandTexts* LvPlannerCommandText(int id);

// The planner's accelerator resources, in the drawing core's form.
std::string_view LvPlannerAccelerators();

// The planner's full and base menus (a damaged resource gives none, so that
// the core's menus stand).
const KtMenuDefinitions& LvPlannerMenus();

// One tool of a bar's tool list: the command, the set and its place in the
// set, and the tool's flags.
using LvPlannerTool = LvTool;
// One button of the standard bar: the command, its bitmap word and flags.
using LvPlannerButton = LvButton;
using LvPlannerToolLists = LvToolLists;

// Reads the tool lists: sections "[name]" of lines
// "command<TAB>set<TAB>position<TAB>flags", and "[Standard]" of lines
// "command<TAB>bitmap<TAB>flags", all decimal. False, with the line and the
// reason in error, for anything else.
bool LvReadPlannerToolLists(std::string_view text, LvPlannerToolLists& out, std::string& error);
const LvPlannerToolLists& LvPlannerTools();
