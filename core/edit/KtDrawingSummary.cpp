/*
 * Counts entities by kind for the drawing and selection summaries. A counter first loads the pairs
 * of class and kind from the type table, is then fed one entity at a time, and finally turns its
 * nonzero counts into named rows. Entities whose class has no usable row are left out of both the
 * rows and the total.
 */
#include "core/edit/KtDrawingSummary.h"

#include "core/document/KtDwg.h"
#include "core/entities/KtDbClass.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblCodedLists.h"

namespace {

// The kind numbers the entity-class table names; a row's kind outside them
// (the symbol and the unused rows carry none) is not counted.
constexpr int32_t kMostKinds = 64;

// Null when no tables are active; the counter then has no rows and counts nothing.
KtTbl* Table(int id)
{
    KtTables* tables = KtTables::Active();
    return tables ? tables->GetTablePtr(id, nullptr) : nullptr;
}

} // namespace

KtEntityKindCounter::KtEntityKindCounter()
{
    KtTbl* types = Table(kTblIdEntityTypes);
    for (int32_t type = kEntityTypeFirst; type <= kEntityTypeLast; ++type) {
        const KtDbClass* cls = KtEntityTypeClass(type);
        int32_t words[3] = {};
        // A row is used only if it fills all three words, 12 bytes; the first word is the kind
        // number.
        if (!cls || !types || types->GetRowData(type, words, sizeof words) != sizeof words)
            continue;
        // This range test is what makes the kind a valid index into m_counts later.
        if (words[0] < 0 || words[0] >= kMostKinds)
            continue;
        m_rows.emplace_back(cls, words[0]);
    }
    m_counts.assign(size_t(kMostKinds), 0);
}

bool KtEntityKindCounter::KindOf(const KtDbClass* cls, int32_t& kind) const
{
    // Classes are registered once each, so the first row of a class is
    // found by its address.
    for (const auto& [rowClass, rowKind] : m_rows)
        if (rowClass == cls) {
            kind = rowKind;
            return true;
        }
    return false;
}

void KtEntityKindCounter::Count(const KtDbEntity& entity)
{
    const KtDbClass* cls = &entity.GetRuntimeClass();
    // Runs of one class are answered from the last result, other classes from the map, and only a
    // class not met before searches the rows. A thousand lines in a row cost one lookup.
    if (cls != m_lastClass) {
        auto it = m_kindOfClass.find(cls);
        if (it == m_kindOfClass.end()) {
            int32_t kind = -1;
            if (!KindOf(cls, kind))
                kind = -1;
            // A failed search is stored too, as -1, so it is not repeated for the next entity of
            // that class.
            it = m_kindOfClass.emplace(cls, kind).first;
        }
        m_lastClass = cls;
        m_lastKind = it->second;
    }
    if (m_lastKind >= 0)
        ++m_counts[size_t(m_lastKind)];
}

// Changes nothing in the counter, so counting can go on afterwards. With 3 entities of kind 2 and
// 5 of kind 7 it gives two rows, in that order, and a total of 8.
KtDrawingSummary KtEntityKindCounter::Result() const
{
    KtDrawingSummary summary;
    KtTbl* names = Table(kTblIdEntityClass);
    for (int32_t kind = 0; kind < kMostKinds; ++kind) {
        const int64_t count = m_counts[size_t(kind)];
        if (!count)
            continue;
        KtEntityKindCount row;
        row.kind = kind;
        row.count = count;
        // A kind beyond the end of the name table keeps an empty name but is still listed.
        if (names && kind < names->GetCount())
            row.name = names->GetRowName(kind);
        summary.kinds.push_back(row);
        summary.total += count;
    }
    return summary;
}

KtDrawingSummary KtSummarizeDrawing(KtDwg* dwg)
{
    KtEntityKindCounter counter;
    // A null drawing gives an empty summary with zero totals.
    if (!dwg)
        return counter.Result();
    if (KtDbList* main = dwg->GetListMain())
        for (KtDbEntity* entity : *main)
            counter.Count(*entity);
    // Result builds a fresh summary, so the symbol count has to be added after it.
    KtDrawingSummary summary = counter.Result();
    if (KtTbl* symbols = dwg->GetSymbolPtr())
        summary.symbolDefinitions = symbols->GetCount();
    return summary;
}

// Null pointers are skipped; an entity listed twice counts twice.
KtDrawingSummary KtSummarizeEntities(const std::vector<KtDbEntity*>& entities)
{
    KtEntityKindCounter counter;
    for (const KtDbEntity* entity : entities)
        if (entity)
            counter.Count(*entity);
    return counter.Result();
}
