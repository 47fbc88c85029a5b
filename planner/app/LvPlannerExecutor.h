#pragma once
// The planner's command executor as data: one row per planner id that the
// planner takes itself, saying what the id does (push a drawing command on
// a layer kind, run a dialog or an operation, start a sibling program) and
// which target does it. A row is lit when its target is there: a command
// class in the drawing core's class registry, or a dialog or operation in
// the planner's target registry below. A row whose target is missing is
// greyed with its reason, and reached anyway it says that it is not built
// yet, answers 0 and changes nothing.
#include <cstdint>
#include <span>
#include <string_view>

class LvDwg;

enum class LvExecAction : uint8_t {
    Push,           // makes layer kind current, pushes the command class as its id
    PushPlain,      // pushes the command class as its id, layer and last command untouched
    Dialog,         // a planner dialog or operation of the target registry
    Program,        // starts a sibling program
    Own,            // an operation of the executor itself
};

struct LvExecRow {
    int32_t id;
    LvExecAction action;
    int32_t layerKind; // -1: the layer is left as it is
    // The class (Push, PushPlain) or the registered target (Dialog); null
    // for the rows whose work is the executor's own.
    const char* target;
};

// Every row, in id order, and the row of id (null when the executor passes
// id on to the landscape layer).
std::span<const LvExecRow> LvExecutorRows();
const LvExecRow* LvExecutorRow(int id);

// ---- The planner's target registry ------------------------------------------
// A planner dialog or operation started by a command id, for the active
// drawing (null when none is open); its answer is the command's result.
using LvPlannerTarget = long (*)(LvDwg* drawing, int id, long value);

// Registers (or, with null, removes) the target of name; the row that names
// it is lit from then on.
void LvRegisterPlannerTarget(std::string_view name, LvPlannerTarget target);
LvPlannerTarget LvFindPlannerTarget(std::string_view name);

// Registers a target while its folder's objects are loaded:
//     static const LvPlannerTargetRegistrar reg("LvDlg_PaverCalculator", &RunPaverCalculator);
struct LvPlannerTargetRegistrar {
    LvPlannerTargetRegistrar(std::string_view name, LvPlannerTarget target) { LvRegisterPlannerTarget(name, target); }
};

// True when the row's target is there.
bool LvExecutorRowLit(const LvExecRow& row);
