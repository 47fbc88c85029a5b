#pragma once
// One accepted input of a command: a point, with the snap flags and the
// points before a lock of the snap that produced it, or a picked entity.
#include <cstdint>

#include "geometry/primitives/KtGePoint.h"

class KtDbEntity;

// Kinds of an accepted input.
inline constexpr int kSaveNone = 0;
inline constexpr int kSavePoint = 1;
inline constexpr int kSaveEntity = 2;

struct KtSave {
    int kind = kSaveNone;
    uint32_t snapFlags = 0;
    int x = 0;
    int y = 0;
    KtGePoint3d reference1;
    KtGePoint3d reference2;
    KtGePoint3d world;
    KtDbEntity* entity = nullptr;
};
