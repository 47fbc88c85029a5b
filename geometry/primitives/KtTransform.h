#pragma once
// A stack of accumulated transformations: each entry holds the product of
// everything below it, so the top maps the innermost object being drawn in
// one step. The base entry always exists; while the stack stands at its base
// and that base is the identity, callers may skip mapping altogether.
#include <cstddef>
#include <cstdint>

#include "geometry/primitives/KtGeMatrix.h"

class KtGeInstance;

class KtTransform {
public:
    // Kind 2 makes a 2D stack, anything else a 3D stack.
    explicit KtTransform(int kind = 3);

    // Appends top * m (converted to the stack's kind); clears the identity mark.
    void push(const KtGeMatrix3d& m);
    void push(const KtGeMatrix2d& m);
    void push(const KtGeInstance& inst);
    // Removes the top entry; the base entry is never removed.
    void pop();

    KtGeMatrix3d matrix3d() const;
    // The top of a 2D stack; a 3D stack answers the identity.
    KtGeMatrix2d matrix2d() const;

    // Makes m (converted to the stack's kind) the only entry.
    void InitializeTo(const KtTransform& other);
    void InitializeTo(const KtGeMatrix2d& m);
    void InitializeTo(const KtGeMatrix3d& m);

    bool isIdentity() const;
    // The local point mapped to world coordinates, unless isIdentity.
    void MapXYZ_LCtoWC(KtGePoint3d& p) const;
    void mapLCtoWC(KtGePoint2d& p) const;
    // The same for count points in one pass over the top matrix.
    void MapXYZ_LCtoWC(KtGePoint3d* points, std::size_t count) const;
    void mapLCtoWC(KtGePoint2d* points, std::size_t count) const;

private:
    static constexpr uint32_t k2d = 0x1;
    static constexpr uint32_t k3d = 0x2;
    static constexpr uint32_t kIdentityMark = 0x8;

    bool is2d() const { return (m_flags & k2d) != 0; }
    void markBase();

    uint32_t m_flags = k3d | kIdentityMark;
    KtGeMatrix2dArray m_2d;
    KtGeMatrix3dArray m_3d;
};
