/*
 * Keeps content items (textures, 3D bitmaps, decals) as objects owned by table rows, and answers
 * for materials and pattern kinds. The typed add, get and remove methods are thin fronts for four
 * shared templates and helpers, which find a row by number or name and cast its object to the
 * wanted type. Adding derives the row name from the path, so later lookups by name need that short
 * name and not the path. The texture table also draws its own drop-down icons, and the pattern
 * table maps rows to commands and hides those that do not suit the current 2D or 3D mode.
 */
#include "core/tables/KtTblContent.h"

#include <cmath>
#include <memory>
#include <new>

#include "core/render/KtBitmap.h"
#include "core/tables/KtTblComboPaint.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppCommands.h"

namespace {

constexpr int kPatternCommandFirst = 3300;
constexpr int kPatternRows = 7;

template <class Item>
Item* ItemOfRow(KtTbl& table, int row)
{
    // Null for a row that does not exist and equally for a row whose object is of another type, so
    // callers need one test.
    KtRow* r = table.GetRowPtr(row);
    return r ? dynamic_cast<Item*>(r->GetObjectPtr()) : nullptr;
}

template <class Item>
Item* ItemNamed(KtTbl& table, const char* name)
{
    int row = 0;
    if (!name || !table.ParseName(name, &row))
        return nullptr;
    return dynamic_cast<Item*>(table.GetRowObjectPtr(row));
}

template <class Item, class Make>
int AddItem(KtTbl& table, const char* path, Make make)
{
    // Items are told apart by row name, not by path: C:\a\wood.bmp and D:\b\wood.bmp both look for
    // wood.bmp, so the second is not added while the first is there.
    const std::string name = KtTblContentRowName(path);
    if (ItemNamed<Item>(table, name.c_str()))
        return 0;
    std::unique_ptr<Item> item;
    try {
        item = make();
    } catch (const std::bad_alloc&) {
        CAD_MsgOutOfMemory();
        return 0;
    }
    return table.AddRow(new KtRow(name.c_str(), nullptr, nullptr, 0, 0, item.release())) != Hv::kidNotInTable ? 1 : 0;
}

int RemoveItem(KtTbl& table, const char* name)
{
    // A null or unknown name leaves the table as it is and answers 0.
    int row = 0;
    if (!name || !table.ParseName(name, &row))
        return 0;
    table.DeleteRow(row);
    return 1;
}

} // namespace

std::string KtTblContentRowName(const char* path)
{
    const std::string text = path ? path : "";
    // Only backslashes separate: maps\oak.bmp gives oak.bmp, maps/oak.bmp stays whole, and so does
    // \oak.bmp, whose backslash is the first character. A path that ends in a later backslash
    // gives an empty name.
    const size_t slash = text.rfind('\\');
    if (slash == std::string::npos || slash == 0)
        return text;
    return text.substr(slash + 1);
}

// ---- Textures ---------------------------------------------------------------------

int KtTbl_TEXTURE::AddTexture(const char* path)
{
    return AddItem<KtTexture>(*this, path, [path] {
        // The colours are set before the row takes the item over, so a texture in the table has
        // both from the start.
        auto item = std::make_unique<KtTexture>(path);
        item->SetAmbient(KtTexture::kDefaultColor);
        item->SetDiffuse(KtTexture::kDefaultColor);
        return item;
    });
}

KtTexture* KtTbl_TEXTURE::GetTexture(int row)
{
    return ItemOfRow<KtTexture>(*this, row);
}

KtTexture* KtTbl_TEXTURE::GetTexture(const char* name)
{
    return ItemNamed<KtTexture>(*this, name);
}

int KtTbl_TEXTURE::RemoveTexture(const char* name)
{
    return RemoveItem(*this, name);
}

int KtTbl_TEXTURE::GetNumColumns()
{
    const int count = GetCount();
    // The root is cut to a whole number: 3 rows give 1 column, 4 give 2, 10 give 3.
    if (count <= 3)
        return 1;
    return static_cast<int>(std::sqrt(static_cast<double>(count)));
}

int KtTbl_TEXTURE::DrawComboIcon(PfDrawTarget& target, int row, tagRECT& cell, KtTblDrawItem*, unsigned)
{
    // A cell a target cannot address is not shrunk either: its sides could
    // not move by a pixel.
    if (!KtTblComboRectOk(cell))
        return 1;
    // Each frame steps in by one pixel and is tested again, since a small cell can run out of
    // room: a cell from 0 to 32 has its edge from 1 to 31 and its picture from 2 to 30.
    const tagRECT edge{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
    if (!KtTblComboRectOk(edge))
        return 1;
    KtTblTargetSwatch dc(target);
    dc.SunkenEdge(edge);
    KtTexture* texture = GetTexture(row);
    // The edge is already drawn here, so a row without a texture or file name shows an empty
    // frame. The answer is still 1, as it is for a file that does not load.
    if (!texture || texture->FileName().empty())
        return 1;
    KtBitmap picture;
    if (picture.Load(texture->FileName())) {
        const tagRECT inner{edge.left + 1, edge.top + 1, edge.right - 1, edge.bottom - 1};
        if (KtTblComboRectOk(inner))
            picture.Draw(&target, PfRect{inner.left, inner.top, inner.right - inner.left, inner.bottom - inner.top});
    }
    return 1;
}

// ---- 3D bitmaps and decals ------------------------------------------------------------

int KtTbl_3DBITMAP::Add3DBitmap(const char* path)
{
    return AddItem<Kt3DBitmap>(*this, path, [path] { return std::make_unique<Kt3DBitmap>(path); });
}

Kt3DBitmap* KtTbl_3DBITMAP::Get3DBitmap(int row)
{
    return ItemOfRow<Kt3DBitmap>(*this, row);
}

Kt3DBitmap* KtTbl_3DBITMAP::Get3DBitmap(const char* name)
{
    return ItemNamed<Kt3DBitmap>(*this, name);
}

int KtTbl_3DBITMAP::Remove3DBitmap(const char* name)
{
    return RemoveItem(*this, name);
}

int KtTbl_DECAL::AddDecal(const char* path)
{
    return AddItem<KtDecal>(*this, path, [path] { return std::make_unique<KtDecal>(path); });
}

KtDecal* KtTbl_DECAL::GetDecal(int row)
{
    return ItemOfRow<KtDecal>(*this, row);
}

KtDecal* KtTbl_DECAL::GetDecal(const char* name)
{
    return ItemNamed<KtDecal>(*this, name);
}

int KtTbl_DECAL::RemoveDecal(const char* name)
{
    return RemoveItem(*this, name);
}

// ---- Materials ------------------------------------------------------------------------

KtMaterial* KtTbl_MTL::RowMaterial(int row)
{
    int first = 0;
    unsigned count = 0;
    GetRange(&first, &count);
    // The end is exclusive: with first row 0 and two materials, rows 0 and 1 pass and row 2 gives
    // null.
    if (row < first || row >= first + GetCount())
        return nullptr;
    return dynamic_cast<KtMaterial*>(GetRowObjectPtr(row));
}

int KtTbl_MTL::RenderRow(int row, KtView*, KtDbEntity*)
{
    return RowMaterial(row) ? 1 : 0;
}

int KtTbl_MTL::SelectRow(int row)
{
    return RowMaterial(row) ? 1 : 0;
}

int KtTbl_MTL::SetRowColor(int row, PfColorRef ambient, PfColorRef diffuse)
{
    KtMaterial* material = RowMaterial(row);
    // The test comes before both setters, so a row without a material changes neither colour.
    if (!material)
        return 0;
    material->SetAmbient(KtColor(ambient));
    material->SetDiffuse(KtColor(diffuse));
    return 1;
}

// ---- Pattern kinds ---------------------------------------------------------------------

int KtTbl_PAT::MapRowToID(int row)
{
    // Row 4 gives 3300 + 4 = 3304. Outside 0 to 6 the answer is 0, which KtTblDrawCommandIcon
    // takes as no icon.
    return row >= 0 && row < kPatternRows ? kPatternCommandFirst + row : 0;
}

int KtTbl_PAT::IsComboRowVisible(int row)
{
    KtAppCommands* app = KtGetAppCommands();
    // Without an application object the rows are those of 2D. Rows 4 and 5 have commands in
    // MapRowToID but stay hidden in both modes.
    const bool is3d = app && app->Is3D();
    switch (row) {
    case 0:
    case 1:
        return 1;
    case 2:
    case 6:
        return is3d ? 0 : 1;
    case 3:
        return is3d ? 1 : 0;
    default:
        return 0;
    }
}
