#pragma once
// The shape of one marker type (0 to 23) owned by its row of the marker
// table ("Marker Types", id 28): markers are drawn from it, measured by its
// type's fixed box, and shown by it in drop-down icons. Built once with its
// row and never changed.
#include <cstdint>

#include "core/render/KtMkrShape.h"
#include "core/tables/KtTblObject.h"
#include "geometry/primitives/KtGeBox.h"

class KtGeExtent;

class KtMkrGeometry : public KtTblObject {
public:
    // The shape of type, its own flag bits added to flags; a type outside 0
    // to 23 is empty.
    KtMkrGeometry(int type, uint32_t flags);

    const KtMkrShape& Shape() const { return m_shape; }
    int32_t OutlineCount() const { return m_shape.outlineCount; }
    int32_t Type() const { return m_shape.type; }
    uint32_t Flags() const { return m_shape.flags; }
    int EntityCount() const { return int(m_shape.curves.size()); }

    // The fixed box of the type; empty for another type.
    KtGeBox2d GetBox() const;
    // Adds the shape's extent in unit coordinates; false (nothing added) for
    // a polygon shape without corners.
    bool GetExtent(KtGeExtent& extent) const;

private:
    KtMkrShape m_shape;
};

// The marker table's maker of row objects: a new geometry of type.
KtTblObject* KtMkrGeometryMake(int type, uint32_t flags);
