/*
 * Turns resource bytes linked into the program into command rows, command texts, menus and tool
 * lists, and hands them out for look-up. Each parsed catalogue is a function-local static, so it
 * is read on the first call that needs it and then stays unchanged, which lets callers hold
 * pointers and spans into it. The parsing is left to the shared readers; a catalogue that fails to
 * read is emptied as a whole rather than kept half read. The accelerators go out as raw text
 * instead.
 */
#include "planner/app/LvPlannerTables.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <set>

#include "core/util/CAD_Str.h"

extern const unsigned char g_vozuruzCommands[];
extern const unsigned long g_vozuruzCommands_size;
extern const unsigned char g_vozuruzMenus[];
extern const unsigned long g_vozuruzMenus_size;
extern const unsigned char g_vozuruzToolbars[];
extern const unsigned long g_vozuruzToolbars_size;
extern const unsigned char g_vozuruzCommandTexts[];
extern const unsigned long g_vozuruzCommandTexts_size;
extern const unsigned char g_vozuruzAccelerators[];
extern const unsigned long g_vozuruzAccelerators_size;

namespace {

// The view borrows the linked bytes without a copy and takes its length from size, so the data
// needs no terminating zero.
std::string_view Resource(const unsigned char* data, unsigned long size)
{
    return std::string_view(reinterpret_cast<const char*>(data), size_t(size));
}

} // namespace

bool LvReadPlannerCommands(std::string_view text, std::vector<LvPlannerCommandRow>& rows, std::string& error)
{
    return LvReadCommandRows(text, rows, error);
}

namespace {

// The same rows are held twice because the public list keeps the resource's order while the binary
// search needs ascending ids.
struct CommandIndex {
    std::vector<LvPlannerCommandRow> rows;   // in the resource's order
    std::vector<LvPlannerCommandRow> sorted; // by id, for the look-up
};

const CommandIndex& Commands()
{
    static const CommandIndex index = [] {
        CommandIndex read;
        std::string error;
        // The resource is the planner's own and is tested; a damaged one
        // leaves every id to the core.
        if (!LvReadPlannerCommands(Resource(g_vozuruzCommands, g_vozuruzCommands_size), read.rows, error))
            read.rows.clear();
        // Copied after the clear, so a failed read leaves both lists empty together.
        read.sorted = read.rows;
        std::sort(read.sorted.begin(), read.sorted.end(),
            [](const LvPlannerCommandRow& a, const LvPlannerCommandRow& b) { return a.id < b.id; });
        return read;
    }();
    return index;
}

} // namespace

std::span<const LvPlannerCommandRow> LvPlannerCommands()
{
    return Commands().rows;
}

const LvPlannerCommandRow* LvPlannerCommand(int id)
{
    const std::vector<LvPlannerCommandRow>& sorted = Commands().sorted;
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), id,
        [](const LvPlannerCommandRow& row, int value) { return row.id < value; });
    // The search stops at the first id not below the one asked for, so the equality test tells a
    // hit from a gap: with rows 10 and 20, asking for 15 lands on 20 and gives null.
    return at != sorted.end() && at->id == id ? &*at : nullptr;
}

bool LvReadPlannerCommandTexts(std::string_view text, std::vector<LvPlannerCommandTexts>& rows, std::string& error)
{
    return LvReadCommandTexts(text, rows, error);
}

const LvPlannerCommandTexts* LvPlannerCommandText(int id)
{
    // Sorted in place, as these rows are handed out by id and not as a list.
    static const std::vector<LvPlannerCommandTexts> sorted = [] {
        std::vector<LvPlannerCommandTexts> read;
        std::string error;
        // A damaged resource leaves every text to the core.
        if (!LvReadPlannerCommandTexts(Resource(g_vozuruzCommandTexts, g_vozuruzCommandTexts_size), read, error))
            read.clear();
        std::sort(read.begin(), read.end(),
            [](const LvPlannerCommandTexts& a, const LvPlannerCommandTexts& b) { return a.id < b.id; });
        return read;
    }();
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), id,
        [](const LvPlannerCommandTexts& row, int value) { return row.id < value; });
    return at != sorted.end() && at->id == id ? &*at : nullptr;
}

std::string_view LvPlannerAccelerators()
{
    return Resource(g_vozuruzAccelerators, g_vozuruzAccelerators_size);
}

const KtMenuDefinitions& LvPlannerMenus()
{
    static const KtMenuDefinitions definitions = [] {
        KtMenuDefinitions read;
        std::string error;
        // The reader may have filled part of the result before failing, so it is reset to empty
        // definitions.
        if (!KtMenuReadDefinitions(Resource(g_vozuruzMenus, g_vozuruzMenus_size), read, error))
            read = {};
        return read;
    }();
    return definitions;
}

bool LvReadPlannerToolLists(std::string_view text, LvPlannerToolLists& out, std::string& error)
{
    return LvReadToolLists(text, out, error);
}

const LvPlannerToolLists& LvPlannerTools()
{
    static const LvPlannerToolLists lists = [] {
        LvPlannerToolLists read;
        std::string error;
        if (!LvReadPlannerToolLists(Resource(g_vozuruzToolbars, g_vozuruzToolbars_size), read, error))
            read = {};
        return read;
    }();
    return lists;
}
