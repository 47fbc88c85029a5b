#pragma once
// The state of one import, shared by the driver and the entity readers:
// the import scale, the block base point, the name maps and the counts.
// One import runs at a time, on the user-interface thread.
#include <map>
#include <set>
#include <string>

#include "core/exchange/KtDwgImport.h"
#include "geometry/ge/AcGePoint.h"

// A file's names to the drawing's: a translation keeps the last limit - 1
// characters of the file's name and is made unique among the values by
// "_1", "_2" ... in place of its end.
class KtDwgImportNameMap {
public:
    explicit KtDwgImportNameMap(unsigned limit) : m_limit(limit) {}
    void Clear();
    // Enters name (when new) and answers its translation.
    const std::string& Map(const std::string& name);
    // The translation, or the name itself when it is not in the map.
    std::string Find(const std::string& name) const;

private:
    static std::string Key(const std::string& name);
    unsigned m_limit;
    std::map<std::string, std::string> m_map; // key: name in upper case
    std::set<std::string> m_values;           // upper case
};

struct KtDwgImportState {
    double scale = 1.0;
    AcGePoint3d base;
    bool skipBlock = false;
    KtDwgImportNameMap linetypes{32};
    KtDwgImportNameMap layers{32};
    KtDwgImportNameMap blocks{64};
    KtDwgImportCounts counts;
};
KtDwgImportState& DwgImportState();

// ((x, y, 0) - base) * scale.
AcGePoint3d DwgImportFlatten(const AcGePoint3d& p);
