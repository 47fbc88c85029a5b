#pragma once
// The readers of the catalogues the two landscape programs build into
// themselves from their resources (resources/vozuruz, resources/glyphor):
// command rows with the drawing core's descriptor words, command texts and
// the tool lists of their bars.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// One row of a command table: the three descriptor words of id, with the
// drawing core's bits.
struct LvCommandRow {
    int32_t id = 0;
    uint32_t flags = 0;
    uint32_t style = 0;
    uint32_t menuFlags = 0;
};

// Reads a command table: lines "id<TAB>flags<TAB>style<TAB>menu flags", the
// words in hexadecimal with "0x" or the single digit 0; "#" starts a
// comment. False, with the line and the reason in error, for any other line
// or an id given twice.
bool LvReadCommandRows(std::string_view text, std::vector<LvCommandRow>& rows, std::string& error);

// The texts of one command id: its name, menu text, prompt and tip, in the
// order of the drawing core's text kinds 0 to 3.
struct LvCommandTexts {
    int32_t id = 0;
    std::string texts[4];
};
// Reads command texts: lines "id<TAB>name<TAB>menu<TAB>prompt<TAB>tip", the
// texts with the string tables' escapes; "#" starts a comment. False, with
// the line and the reason in error, for any other line, an empty or spaced
// name, or an id or a name given twice.
bool LvReadCommandTexts(std::string_view text, std::vector<LvCommandTexts>& rows, std::string& error);

// One tool of a bar's tool list: the command, the set and its place in the
// set, and the tool's flags.
struct LvTool {
    int32_t command = 0;
    int32_t set = 0;
    int32_t position = 0;
    uint32_t flags = 0;
};
// One button of the standard bar: the command, its bitmap word and flags.
struct LvButton {
    int32_t command = 0;
    int32_t bitmap = 0;
    uint32_t flags = 0;
};
struct LvToolLists {
    std::map<std::string, std::vector<LvTool>> bars; // by bar name
    std::vector<LvButton> standard;
};

// Reads tool lists: sections "[name]" of lines
// "command<TAB>set<TAB>position<TAB>flags", and "[Standard]" of lines
// "command<TAB>bitmap<TAB>flags", all decimal. False, with the line and the
// reason in error, for anything else.
bool LvReadToolLists(std::string_view text, LvToolLists& out, std::string& error);
