#pragma once
// The variable table (id 1): one row per catalogued variable, numbered by
// the variable's id (1 to 340), named and keyed by the variable's name; its
// record in drawing files is the drawing's variables stream.
#include "core/tables/KtTbl.h"

class KtLoad;

// Skips the body of the table record the reader stands in (its length is
// the reader's record length), checked against the bytes left.
void KtTblSkipRecord(KtLoad& load);

class KtTbl_VAR : public KtTbl {
public:
    int GetCount() override;
    using KtTbl::GetRowName;
    // The name of the variable with id row; 0 for a row that selects none.
    int GetRowName(int row, char* buf, unsigned size) override;
    // The same text as the row's keyword; a row outside the table is reported.
    int GetRowParse(int row, char* buf, unsigned size) override;
    void Save_CAD3D(KtSaveContext& context) override;
    // Merging into a drawing skips the record; otherwise the minor version of
    // a version-401 file, then the variables stream. -1.
    int Load_CAD3D(KtLoad& load) override;
};
