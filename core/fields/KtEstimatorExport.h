#pragma once
// The take-off of a selection as an estimator file: one line per measured
// entity (lines, arcs, circles, polylines and regions) with its length or
// area in the drawing's unit, and one line per distinct symbol among the
// selected inserts with their count, each with the entity's EstimateID and
// EstimateUnit fields:
//
//     /900, <quantity>, <unit>, <estimate id>, <description>, <type>\r\n
//
// Commas and control characters of every value become blanks, so a value
// never shifts the later columns. The file is Windows-1252 text.
#include <string>
#include <vector>

class KtDbEntity;
class KtDwg;

// The file's text (UTF-8) for the entities in selection order.
std::string KtEstimatorLines(KtDwg& drawing, const std::vector<KtDbEntity*>& entities);
// The file at path, written whole or left as it was; false with the reason
// in error (message 8696 with the file name and the system's words).
bool KtWriteEstimatorFile(KtDwg& drawing, const std::vector<KtDbEntity*>& entities, const std::string& path,
                          std::string& error);
