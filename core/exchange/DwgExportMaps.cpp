#include "core/exchange/DwgExportMaps.h"

#include <map>
#include <memory>

#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntity.h"
#include "core/exchange/DwgExport.h"
#include "core/tables/KtAcadColor.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblSort.h"

namespace {

std::unique_ptr<std::map<std::string, std::string>>& LayerMap()
{
    static std::unique_ptr<std::map<std::string, std::string>> map;
    return map;
}

constexpr unsigned kNameBytes = 1024;

std::string LayerNameOf(KtDwg& drawing, std::int32_t handle, bool& found)
{
    found = false;
    KtTblSort* layers = drawing.GetLayerPtr();
    char name[kNameBytes] = {};
    if (!layers || !layers->GetHandleName(handle, name, sizeof name))
        return {};
    found = true;
    return name;
}

} // namespace

void DwgExportInitColors(int isAcad)
{
    CAD_InitAcadColorCache(isAcad);
}

int DwgExportColorIndex(KtDwg& drawing, std::int32_t colour)
{
    return CAD_DwgColorToAcadIndex(&drawing, colour);
}

void DwgExportLayerMapCreate()
{
    LayerMap() = std::make_unique<std::map<std::string, std::string>>();
}

void DwgExportLayerMapDestroy()
{
    LayerMap().reset();
}

bool DwgExportLayerMapLookup(const std::string& name, std::string& out)
{
    out.clear();
    if (!LayerMap())
        return false;
    auto it = LayerMap()->find(name);
    if (it == LayerMap()->end())
        return false;
    out = it->second;
    return true;
}

bool DwgExportLayerMapAdd(const std::string& name, const std::string& value, bool replace)
{
    if (!LayerMap())
        return false;
    auto [it, added] = LayerMap()->emplace(name, value);
    if (!added && !replace)
        return false;
    it->second = value;
    return true;
}

std::string DwgExportCleanName(const std::string& name)
{
    std::string out;
    out.reserve(name.size());
    for (unsigned char c : name)
        if (c >= 0x20 && c != 0x7F)
            out.push_back(char(c));
    return out;
}

void DwgExportEntityProperties(KtDwg& drawing, const KtDbEntity& entity, DwgEntityAcadProperties& out)
{
    bool found = false;
    const std::string name = LayerNameOf(drawing, entity.Layer(), found);
    out.layer = "0";
    if (found) {
        std::string mapped;
        if (DwgExportLayerMapLookup(name, mapped) && !mapped.empty())
            out.layer = mapped;
        else if (!DwgExportCleanName(name).empty())
            out.layer = DwgExportCleanName(name);
    }
    const std::int32_t style = entity.PenStyle();
    if (style == -1) {
        out.linetype = "BYLAYER";
    } else if (style == -2) {
        out.linetype = "BYBLOCK";
    } else if (style >= 0 && style <= 8) {
        out.linetype = DwgExportBuiltInLinetypeName(style);
    } else {
        KtTbl* styles = drawing.GetTablePtr(kTblIdStyle);
        out.linetype = styles ? styles->GetRowName(style) : std::string();
        if (out.linetype.empty())
            out.linetype = "BYLAYER";
    }
    out.colorIndex = DwgExportColorIndex(drawing, entity.PenColor());
}

int DwgExportLayerPasses(KtDwg& drawing)
{
    KtTblSort* layers = drawing.GetLayerPtr();
    if (!layers)
        return 0;
    const int count = layers->GetCount();
    char name[kNameBytes] = {};
    for (int row = 0; row < count; ++row)
        if (layers->GetRowName(row, name, sizeof name) && std::string(name) == "0")
            return count;
    return count + 1;
}

bool DwgExportIsFieldReference(KtDwg& /*drawing*/, const std::string& /*formula*/)
{
    // The formula language's field-reference operators are not part of this
    // build: no formula names a field.
    return false;
}
