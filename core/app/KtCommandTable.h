#pragma once
// The command data table of the drawing core (resources/kt2/commands.txt,
// generated into constant-time tables): for each id of 20-1892 its flag
// words, style, help context, interactive command class and four texts, and
// the numbered families around them. The ids by name are in
// "resources/kt2/Kt2CommandIds.h".
#include <cstdint>
#include <span>

inline constexpr int kCmdTableFirst = 20;
inline constexpr int kCmdTableLast = 1892;

// When CMF_EXPOSE of a row's flags holds.
enum class KtExposeRule : uint8_t {
    Always,
    With3D,             // only in an application with CAF_3D
    Without3D,          // only without CAF_3D
    WithoutNoMacroEdit, // only without CAF_NOMACROEDIT
    WithoutNoMacroRun,  // only without CAF_NOMACRORUN
};

struct KtCommandRow {
    int32_t id;
    uint32_t flags; // with CMF_EXPOSE where the rule may grant it
    KtExposeRule expose;
    uint32_t menuFlags;
    uint32_t style;
    uint32_t helpContext;
    const char* className; // null: no interactive command object
    const char* texts[4];  // name, menu text, prompt, tip
};

struct KtCommandFamily {
    int32_t first;
    int32_t last;
    const char* name;
    bool hasFlags;       // the flag word below is the family's (else computed or none)
    uint32_t flags;
    int32_t helpContext; // -1: none of its own
    int32_t formatId;    // the id whose texts are the family's formats; 0 none
};

// The row of id; null for an id without one.
const KtCommandRow* KtCommandTableRow(int id);
// Every row, in id order.
std::span<const KtCommandRow> KtCommandTableRows();
// The families, in the table's order.
std::span<const KtCommandFamily> KtCommandTableFamilies();
// The family holding id; null when none does.
const KtCommandFamily* KtCommandTableFamily(int id);
