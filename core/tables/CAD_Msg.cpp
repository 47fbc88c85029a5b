/*
 * Looks up the names of a table and a row and puts them in an error box; both buffers start empty,
 * so a name not looked up shows as blank.
 */
#include "core/tables/CAD_Msg.h"

#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/util/CAD_Msg.h"
#include "resources/lexifile/LexifileStringIds.h"

void CAD_MsgBadTableRow(KtTblDrawing* drawing, int table, int row)
{
    char tableName[32] = "";
    char rowName[32] = "";
    if (KtTables* tables = KtTables::Active()) {
        tables->GetTableName(table, tableName, sizeof tableName);
        if (KtTbl* t = tables->GetTablePtr(table, drawing))
            t->GetRowName(row, rowName, sizeof rowName);
    }
    CAD_MsgDispatch(kMsgErrorBox, kIdsOperationInTableNotOperationalReserved, rowName, tableName);
}
