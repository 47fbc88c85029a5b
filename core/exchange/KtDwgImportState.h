#pragma once
// The state of one import, shared by the driver and the entity readers:
// the import scale, the block base point, the name maps and the counts.
// One import runs at a time, on the user-interface thread.
#include <map>
#include <string>

#include "core/exchange/KtAcadNames.h"
#include "core/exchange/KtDwgImport.h"
#include "geometry/ge/AcGePoint.h"

// A file's names to the drawing's through the exchange's import map
// (KtNameMap_ACADtoPenmark: the last limit - 1 characters, numbered on a
// clash); the file's names compare without case, as the file format's do.
class KtDwgImportNameMap {
public:
    explicit KtDwgImportNameMap(int limit) : m_limit(limit) {}
    void Clear();
    // Enters name (when new) and answers its translation.
    std::string Map(const std::string& name);
    // The translation, or the name itself when it is not in the map.
    std::string Find(const std::string& name) const;

private:
    static std::string Key(const std::string& name);
    int m_limit;
    KtNameMap_ACADtoPenmark m_names;
    std::map<std::string, std::string> m_byKey; // key: the file's name in upper case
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
