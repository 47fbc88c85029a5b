#pragma once
// The application-wide tables of content items by file name (textures 82,
// 3D bitmaps 110, decals 111), the material table (79) whose rows own
// materials, and the pattern-kind table (36) with its drop-down answers.
#include "core/tables/KtMaterial.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTexture.h"

class KtDbEntity;
class KtView;

// The row name of a content item: the text after the last backslash when
// that backslash stands after the first character, else the whole path.
std::string KtTblContentRowName(const char* path);

class KtTbl_TEXTURE : public KtTbl {
public:
    // 1 when a row was added, 0 when an item of that name exists.
    int AddTexture(const char* path);
    KtTexture* GetTexture(int row);
    KtTexture* GetTexture(const char* name);
    int RemoveTexture(const char* name);
    // One column up to 3 rows, else the whole square root of the count.
    int GetNumColumns() override;
    int ComboHasIcons() override { return 1; }
    KtTblSize GetComboIconSize(unsigned /*kind*/) override { return {32, 32}; }
    // A sunken edge inside the cell, and in it the picture of the row's file
    // from its top-left corner, unscaled; the file is read on every drawing.
    int DrawComboIcon(PfDrawTarget& target, int row, tagRECT& cell, KtTblDrawItem* item, unsigned mode) override;
};

class KtTbl_3DBITMAP : public KtTbl {
public:
    int Add3DBitmap(const char* path);
    Kt3DBitmap* Get3DBitmap(int row);
    Kt3DBitmap* Get3DBitmap(const char* name);
    int Remove3DBitmap(const char* name);
};

class KtTbl_DECAL : public KtTbl {
public:
    int AddDecal(const char* path);
    KtDecal* GetDecal(int row);
    KtDecal* GetDecal(const char* name);
    int RemoveDecal(const char* name);
};

class KtTbl_MTL : public KtTbl {
public:
    // 1 when the row exists and owns a material; nothing changes.
    int RenderRow(int row, KtView* view, KtDbEntity* entity);
    int SelectRow(int row);
    // The row's material takes both colours (only a full material keeps
    // them); 1 when the row and its material exist.
    int SetRowColor(int row, PfColorRef ambient, PfColorRef diffuse);

private:
    KtMaterial* RowMaterial(int row);
};

class KtTbl_PAT : public KtTbl {
public:
    int ComboHasIcons() override { return 1; }
    // Rows 0 to 6 give the commands 3300 to 3306 whose buttons are their
    // icons; other rows none.
    int MapRowToID(int row) override;
    // None and Solid always; Hatch and Gradient in 2D, Texture in 3D.
    int IsComboRowVisible(int row) override;
};
