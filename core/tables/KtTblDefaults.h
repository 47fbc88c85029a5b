#pragma once
// The default rows of the application's option tables, built once at start-up
// in a fixed order, and the coordinate-system rows of every new drawing.
#include <cstddef>
#include <cstdint>

class KtTables;
class KtTbl;

// One row of a general option list.
struct KtTblOptionRow {
    int table;
    int row;
    unsigned nameId;  // the row's name among the drawing core's texts
    unsigned parseId; // its keywords
    const char* name;
    const char* parse;
    bool hasData; // the row carries value as a 4-byte integer
    int32_t value;
};

// The rows of every general option list, table by table in row order.
const KtTblOptionRow* KtTblOptionRows(size_t* count);

// A row of a vocabulary table whose texts are its own: the texts its list
// would take it from say something else.
struct KtTblOwnTextRow {
    int table;
    int row;
    const char* name;
    const char* parse;
};
// Those rows, table by table in row order.
const KtTblOwnTextRow* KtTblOwnTextRows(size_t* count);

// A text of the drawing core into buffer (size with the terminator): 1, or 0
// with an empty text when there is none.
int CAD_LoadText(unsigned id, char* buffer, size_t size);
// Fills the application-wide tables in their order; 1 when every builder
// succeeded, 0 at the first that did not (the later ones are not run).
int CAD_TblInitDefaults(KtTables& tables);
// The line styles, hatch patterns and pictures of the property folder into
// the application-wide tables, for a table set made before the program's
// settings named that folder; what the tables already hold stays once.
void KtTblReadPropertyFolder(KtTables& tables);
// count rows named by the texts from firstId upward, without keywords; a
// row of its own takes its own name.
int CAD_TblInitNamedRows(KtTbl* table, int count, unsigned firstId);
// The eight rows of a drawing's coordinate-system table.
int CAD_TblInitUCS(KtTbl* table);
