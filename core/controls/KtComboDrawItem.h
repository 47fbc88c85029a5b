#pragma once
// The drawing item of a drop-down row is the tables' own: the list window
// fills one for every row it paints and hands it to the table.
#include "core/tables/KtTblDrawItem.h"

using KtComboDrawItem = KtTblDrawItem;
