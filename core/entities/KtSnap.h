#pragma once
// One point being snapped: where the cursor is, the device and world point
// found, the points before a lock moved it, and the snap mode that produced
// it. The entities' snap routines fill it, so it lives below them.
#include <cstdint>

#include "geometry/primitives/KtGePoint.h"
#include "platform/PfGdiTypes.h"

// Snap record flags of the command's snapping.
inline constexpr std::uint32_t kSnapDevice = 0x1;
inline constexpr std::uint32_t kSnapWorld = 0x2;
inline constexpr std::uint32_t kSnapLocked = 0x4;
inline constexpr std::uint32_t kSnapLockedTwice = 0x8;
// No snap kind.
inline constexpr int kSnapKindNone = static_cast<int>(0x80000000u);

// The snap record: where the cursor is, and what a snap found there.
class KtSnap {
public:
    // Kinds of snap; bit n of a snap-mode word enables kind n.
    static constexpr int kGrid = 0;
    static constexpr int kEndpoint = 1;
    static constexpr int kNearest = 2;
    static constexpr int kMidpoint = 3;
    static constexpr int kPerpendicular = 6;
    static constexpr int kCenter = 7;
    static constexpr int kTangent = 8;
    static constexpr int kQuadrant = 9;
    static constexpr int kJump = 13;
    static constexpr int kFace = 14;
    // The flags of a record that holds a snapped point.
    static constexpr std::uint32_t kSnapped = 0x6;

    static constexpr std::uint32_t ModeBit(int kind) { return 1u << kind; }

    KtSnap() = default;
    // A fresh record at the cursor.
    explicit KtSnap(const PfPoint& cursorPoint) : cursor(cursorPoint), device(cursorPoint) {}

    // The squared device distance of p from the cursor. Points a whole
    // 32-bit range apart saturate each difference, so the sum cannot wrap.
    std::int64_t DistanceSquared(const PfPoint& p) const
    {
        constexpr std::int64_t kLimit = 0x7FFFFFFF;
        auto cut = [](std::int64_t d) { return d > kLimit ? kLimit : d < -kLimit ? -kLimit : d; };
        const std::int64_t dx = cut(std::int64_t(p.x) - cursor.x), dy = cut(std::int64_t(p.y) - cursor.y);
        return dx * dx + dy * dy;
    }

    // A record of the command's snapping at device point (x, y): flags 0x1
    // and no kind; with a world point flags 0x3.
    KtSnap(int x, int y) : cursor{x, y}, device{x, y}, flags(kSnapDevice), kind(kSnapKindNone) {}
    KtSnap(int x, int y, const KtGePoint3d& world)
        : cursor{x, y}, device{x, y}, flags(kSnapDevice | kSnapWorld), kind(kSnapKindNone), snapped(world)
    {
    }
    // Sets the world point; the lock marks go.
    void SetXYZ(const KtGePoint3d& point)
    {
        snapped = point;
        flags = (flags & ~(kSnapLocked | kSnapLockedTwice)) | kSnapWorld;
    }
    void Clear()
    {
        flags = 0;
        cursor = device = PfPoint{};
        kind = kSnapKindNone;
        reference1 = reference2 = current = snapped = KtGePoint3d();
    }

    PfPoint cursor;       // device point of the cursor
    PfPoint device;       // device point found
    std::uint32_t flags = 0;
    int kind = kGrid;
    KtGePoint3d current;  // the current world point
    KtGePoint3d snapped;  // the world point found
    KtGePoint3d reference1; // the point before a lock moved it (flag 0x4)
    KtGePoint3d reference2; // the point before a second lock (flag 0x8)
};

