#pragma once
// The two stores of report definitions. Global reports live in the
// settings under "Reports\Custom", one numbered key per report (its "Name"
// is its identity, letter case counting) with one "Field_<i>" key per
// column; drawing reports are the rows of the drawing's report table (the
// title matched without regard to case).
//
// A save changes a report's values and all its column keys in one write of
// the settings store, and every column key of an older, longer version
// goes. A rename or a re-titled save stores the new report before the old
// one is deleted, so a failed store leaves the old report.
#include <string>

class KtDwg;
class KtRpt;

inline constexpr int kRptGlobalSlots = 1024;
// The characters a footer keeps as the editor enters it.
inline constexpr std::size_t kRptFooterChars = 47;
inline constexpr std::size_t kRptSelectionChars = 255;

// Global store. Save: false (nothing written) for an empty name, a
// definition without columns or of more columns than it holds, or when all
// slots are taken.
bool KtRptSaveGlobal(KtDwg* drawing, const std::string& name, const KtRpt& report);
// Read: false when no report has the name or its column count is 0 or past
// the capacity. A column that cannot be resolved (no type, a kind outside
// 0-6, a field the drawing lacks) stops the read with its index in
// badColumn when that is given; else it is told (9682 or 9478) and marked
// unused.
bool KtRptLoadGlobal(KtDwg* drawing, const std::string& name, KtRpt& report, int* badColumn = nullptr);
bool KtRptDeleteGlobal(const std::string& name);
bool KtRptGlobalExists(const std::string& name);
// Refused with message 9883 when a report of the new name exists.
bool KtRptRenameGlobal(KtDwg* drawing, const std::string& oldName, const std::string& newName);

// Drawing store: a copy of report replaces the row of oldTitle (none:
// report's own title), added before the old row goes.
bool KtRptReplaceInDrawing(KtDwg& drawing, const KtRpt& report, const std::string& oldTitle = {});
bool KtRptLoadFromDrawing(KtDwg& drawing, const std::string& name, KtRpt& report);
bool KtRptRenameInDrawing(KtDwg& drawing, const std::string& oldName, const std::string& newName);
