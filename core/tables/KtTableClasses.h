#pragma once
// The table classes the factory makes, and the table of tables. A class whose
// behaviour comes with a later table kind acts as its base until then.
#include <functional>
#include <memory>
#include <string>

#include "core/tables/KtTbl.h"
#include "core/tables/KtTblCodedLists.h"
#include "core/tables/KtTblContent.h"
#include "core/tables/KtTblEntList.h"
#include "core/tables/KtTblFonts.h"
#include "core/tables/KtTblIconOptions.h"
#include "core/tables/KtTblWidth.h"
#include "core/tables/KtTblImage.h"
#include "core/tables/KtRpt.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblMarker.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtTblPen.h"
#include "core/tables/KtTblScene.h"
#include "core/tables/KtTblOptions.h"
#include "core/tables/KtTblSort.h"
#include "core/tables/KtTblStyle.h"
#include "core/tables/KtTblSymbol.h"
#include "core/tables/KtTblUCS.h"
#include "core/tables/KtTblVar.h"

class KtTables;

// The table of tables (id 0): its rows are the registered ids, answered from
// the registry.
class KtTbl_TBL : public KtTbl {
public:
    int GetCount() override;
    using KtTbl::GetRowName;
    int GetRowName(int row, char* buf, unsigned size) override;
    int GetRowParse(int row, char* buf, unsigned size) override;
    virtual int GetRowClass(int row, char* buf, unsigned size);
    // The first id whose class text equals name ignoring case.
    virtual int ParseClass(const char* name, int* row);

private:
    bool InTable(int row);
};

// The gap-method table (103): "No Gaps", "Middle Gaps", "All Gaps".
class KtTbl_GAP : public KtTbl {
public:
    // The picture of a row: 3290 to 3292 for rows 0 to 2, else 0.
    int MapRowToID(int row) override { return row >= 0 && row <= 2 ? 3290 + row : 0; }
};

// Where a table kind's records stand in drawing files.
enum KtTblBlock : int {
    kTblBlockNone = 0, // writes and reads no block
    kTblBlockOwn = 1,  // writes and reads its block
    kTblBlockRead = 2, // reads its block and discards it, writes none
};

// One record of the start-up list.
struct KtTableIdRecord {
    int id;
    const char* name;      // the English display name (text 13000 + id)
    const char* classText; // the block's class text in drawing files
    const char* parse;     // the English keywords (text 14000 + id)
    unsigned flags;
    int base;
    int defaultRow;
    int variable;           // the bound drawing variable's id, 0 when none
    const char* variableName;
    KtTblBlock block;
    const char* className; // the class the factory makes
};

// The 131 records in id order.
const KtTableIdRecord* KtTableIdList();

// The core's table factory: a new, empty table of the id's class (a plain
// table for ids without a class of their own), none when memory runs out.
KtTbl* KtTablesGetTableObject(int id);
// The core's row factory: a new, empty row whatever the arguments.
KtRow* KtTablesGetRowObject(int table, int row);
// Start-up registration: a registry with the 131 ids, names and keywords read
// from the drawing core's texts (none found: empty), through factory (null:
// KtTablesGetTableObject); the custom drawing scales are counted from the
// settings. Registration stops at the first id that cannot be registered.
std::unique_ptr<KtTables> KtTablesInitTables(std::function<KtTbl*(int)> factory = nullptr);
