#pragma once
// The user coordinate systems of a drawing (table 88): rows 0 to 7 are the
// presets, which own no object; the user's named systems follow, each row
// owning its KtUCS. The file record lists the named rows not marked hidden
// by name, a reserved word and the matrix, and ends with an empty name;
// without such a row it is empty.
#include "core/tables/KtTbl.h"
#include "core/tables/KtUCS.h"

class KtTbl_UCS : public KtTbl {
public:
    // The row's matrix; the identity for a preset row or one outside the table.
    virtual KtGeMatrix3d GetRowMatrix(int row);
    // Assigns into the row's system, giving it one when it has none.
    virtual void SetRowMatrix(int row, const KtGeMatrix3d& matrix);

    void Save_CAD3D(KtSaveContext& context) override;
    // Appends the named systems of new names (a name the table holds keeps
    // its row); a system whose matrix is no frame is left out, and the user
    // hears once per record that the file held such ones. -1.
    int Load_CAD3D(KtLoad& load) override;
    // The preset ids 3370 to 3377 for rows 0 to 7, else 0.
    int MapRowToID(int row) override;

private:
    KtRow* RowAt(int row);
};
