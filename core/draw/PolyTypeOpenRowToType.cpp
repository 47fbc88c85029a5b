/*
 * Translates a list row to its poly type; row 1 shares the default.
 */
#include "core/draw/KtPolyControls.h"

int PolyTypeOpenRowToType(int row)
{
    switch (row) {
    case 0:
        return 0;
    case 2:
        return 3;
    case 3:
        return 5;
    case 4:
        return 7;
    default:
        return 1;
    }
}
