#pragma once
// The messages of the C-callable layer that name table rows.
class KtTblDrawing;

// Reports that the operation of a table's row is not carried out by this
// program: an error box also echoed to the macro output. drawing may be
// none (a per-drawing table then names no row).
void CAD_MsgBadTableRow(KtTblDrawing* drawing, int table, int row);
