#pragma once
// The entity counts of the drawing summary: every entity counts for the
// first row of the entity-type table (27) whose run-time class is its own,
// the counts are summed per kind number of those rows, and each kind with
// entities is named from the entity-class table (44). The property list of
// the drawing (348) and of the selection (91) shows them.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class KtDbEntity;
class KtDwg;
struct KtDbClass;

struct KtEntityKindCount {
    int32_t kind = 0;
    std::string name;
    int64_t count = 0;
};

struct KtDrawingSummary {
    std::vector<KtEntityKindCount> kinds; // kinds with entities, by kind number
    int64_t total = 0;                    // the sum of the kinds' counts
    int64_t symbolDefinitions = 0;        // the drawing's (348 only)
};

class KtEntityKindCounter {
public:
    // Reads the entity-type table of the active tables.
    KtEntityKindCounter();

    void Count(const KtDbEntity& entity);
    // The kinds counted so far, named.
    KtDrawingSummary Result() const;

    // The kind number of a run-time class: that of the first type row of the
    // class; false for a class no row has.
    bool KindOf(const KtDbClass* cls, int32_t& kind) const;

private:
    // Each class met, with its kind (-1: no row has it).
    std::unordered_map<const KtDbClass*, int32_t> m_kindOfClass;
    std::vector<std::pair<const KtDbClass*, int32_t>> m_rows; // type rows in order
    std::vector<int64_t> m_counts;                             // by kind number
    const KtDbClass* m_lastClass = nullptr;
    int32_t m_lastKind = -1;
};

// The summary of every entity of the drawing's main list, with the number
// of its symbol definitions.
KtDrawingSummary KtSummarizeDrawing(KtDwg* dwg);
// The summary of the given entities (a selection), without symbol definitions.
KtDrawingSummary KtSummarizeEntities(const std::vector<KtDbEntity*>& entities);
