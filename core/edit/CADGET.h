#pragma once
// The request record of the input commands: what is asked (the flags), what
// came back (kind, points, entity, value) and how a waiting request ended.
#include <cstdint>

#include "core/util/KtStatus.h"
#include "geometry/primitives/KtGePoint.h"

class KtDbEntity;
class KtView;

// Request flags.
inline constexpr uint32_t kGetSnap = 0x1;
inline constexpr uint32_t kGetLock = 0x2;
inline constexpr uint32_t kGetOnce = 0x8;
inline constexpr uint32_t kGetSaveLast = 0x20;
inline constexpr uint32_t kGetDrag = 0x40;
inline constexpr uint32_t kGetWait = 0x80;
inline constexpr uint32_t kGetConstruction = 0x100;
inline constexpr uint32_t kGetBox = 0x200;
inline constexpr uint32_t kGetLine = 0x400;
inline constexpr uint32_t kGetCapture = 0x1000;
inline constexpr uint32_t kGetHighlight = 0x2000;
inline constexpr uint32_t kGetSelection = 0x4000;
inline constexpr uint32_t kGetQuiet = 0x8000;
inline constexpr uint32_t kGetAnyView = 0x10000;
inline constexpr uint32_t kGetNoRepeat = 0x20000;
inline constexpr uint32_t kGetFromStart = 0x40000;
inline constexpr uint32_t kGetXorDevice = 0x80000;
inline constexpr uint32_t kGetSnapOff = 0x100000;

// What was delivered (the ids the input commands are pushed under).
inline constexpr int kGetKindDistance = 20;
inline constexpr int kGetKindAngle = 21;
inline constexpr int kGetKindScalar = 22;
inline constexpr int kGetKindPoints = 23;
inline constexpr int kGetKindEntity = 24;
inline constexpr int kGetKindArea = 26;

// The most points a request holds, and the most a point command can ask.
inline constexpr int kGetPointRoom = 64;
inline constexpr int kGetMostPoints = 8;

struct CADGET {
    struct DevicePoint {
        int32_t x = 0;
        int32_t y = 0;
    };
    uint32_t flags = 0;
    int32_t kind = 0;
    int32_t mode = 0;
    int32_t callerId = 0;
    KtDbEntity* entity = nullptr;
    KtGePoint3d firstPoint;
    uint32_t numberType = 0;
    double value = 0.0;
    KtGePoint3d* vertices = nullptr;
    int32_t vertexCount = 0;
    KtGePoint3d points[kGetPointRoom];
    DevicePoint devicePoints[kGetPointRoom];
    KtView* view = nullptr;
    KtStatus status = KT_STATUS_OK;
    int32_t useSelection = 0;
    int32_t scalarPhase = 0;
    double fromDistance = 0.0;
    double toDistance = 0.0;
    int32_t buttonSeen = 0;
};
