#pragma once
// The draw-method menus of the drawing tools' input bars: a drop-down of the
// methods of one family (lines, polylines, arcs, ...), opening on the method
// the family used last; choosing a row starts that method's command once the
// current message is handled. All the menus share the application's
// draw-method table, each filling it with its own family when it is made.
#include <cstdint>

#include "core/entities/KtCtlTable.h"

struct KtDrawMethodFamily;

// A drop-down without an icon, its rows listed by name.
inline constexpr std::uint32_t kCtlDrawMethodStyle = 0x2000;
inline constexpr std::uint32_t kCtlDrawMethodOptions = 0x24;

class KtCtl_DrawMethod : public KtCtlTable {
public:
    explicit KtCtl_DrawMethod(int controlId) : KtCtlTable(controlId) {}
    // Fills the draw-method table with the family's methods and shows the
    // remembered one (row 0 when it is none of them); false when the family
    // is unknown or the table cannot be made.
    bool Init() override;
    // Posts the row's command to the main window.
    void ApplyRow(int row) override;

    // The family of this menu; null for a control id of none.
    const KtDrawMethodFamily* Family() const;
    // The row the remembered method stands at; 0 when it is not listed.
    int RememberedRow() const;
    // The command of row; 0 for a row past the list.
    int RowCommand(int row) const;
};

#define KT_DRAW_METHOD_CONTROL(Name, id)                                                                             \
    class KtCtl_DrawMethod_##Name : public KtCtl_DrawMethod {                                                          \
    public:                                                                                                            \
        KtCtl_DrawMethod_##Name() : KtCtl_DrawMethod(id) {}                                                            \
    };
KT_DRAW_METHOD_CONTROL(Line, 3687)
KT_DRAW_METHOD_CONTROL(Polyline, 3690)
KT_DRAW_METHOD_CONTROL(Arc, 3680)
KT_DRAW_METHOD_CONTROL(Circle, 3682)
KT_DRAW_METHOD_CONTROL(Polygon, 3689)
KT_DRAW_METHOD_CONTROL(Curve, 3684)
KT_DRAW_METHOD_CONTROL(Dimension, 3696)
KT_DRAW_METHOD_CONTROL(Marker, 3688)
KT_DRAW_METHOD_CONTROL(Text, 3692)
KT_DRAW_METHOD_CONTROL(Box, 3681)
KT_DRAW_METHOD_CONTROL(Sphere, 3691)
KT_DRAW_METHOD_CONTROL(Cylinder, 3685)
KT_DRAW_METHOD_CONTROL(Cone, 3683)
KT_DRAW_METHOD_CONTROL(Torus, 3693)
#undef KT_DRAW_METHOD_CONTROL
