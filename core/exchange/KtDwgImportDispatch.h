#pragma once
// Which reader an imported entity goes to, by its class name: the table the
// dispatcher (DwgImportEntity) looks names up in.
#include <span>

class AcDbEntity;
class AcDbDatabase;
class KtDwg;
class KtProperty;

enum class KtDwgImportHandling {
    Reader,   // a reader of the simple kinds creates it
    NotBuilt, // its reader (polylines, texts, dimensions, hatches, inserts) is not built yet: nothing
    Dropped,  // read and dropped (a 3D face: its corners are collected, nothing is made)
    Accepted, // accepted, nothing created (solids, bodies, regions, vertices, viewports ...)
};

// A reader: (entity, property, database, drawing) -> 1 created, 0 not.
using KtDwgImportReader = int (*)(const AcDbEntity& entity, KtProperty& property, AcDbDatabase& db, KtDwg& dwg);

struct KtDwgImportRoute {
    const char* className;
    KtDwgImportHandling handling;
    KtDwgImportReader reader; // for Reader; null otherwise
};

// Every name the dispatcher knows, in table order.
std::span<const KtDwgImportRoute> DwgImportRoutes();
// The route of an exact class name; null for a name the import does not take.
const KtDwgImportRoute* DwgImportRouteOf(const char* className);
