// The export's side of the colour and name maps: the writers ask here, the
// maps of the exchange (core/exchange/KtAcadNames.h) and the colour cache
// (core/tables/KtAcadColor.h) answer.
#include "core/exchange/DwgExportMaps.h"

#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntity.h"
#include "core/exchange/KtAcadNames.h"
#include "core/tables/KtAcadColor.h"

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
    CAD_AcadLayerMapCreate();
}

void DwgExportLayerMapDestroy()
{
    CAD_AcadLayerMapDestroy();
}

bool DwgExportLayerMapLookup(const std::string& name, std::string& out)
{
    return CAD_AcadLayerMapLookup(name, out) != 0;
}

bool DwgExportLayerMapAdd(const std::string& name, const std::string& value, bool replace)
{
    return CAD_AcadLayerMapAdd(name, value, replace ? 1 : 0) != 0;
}

std::string DwgExportCleanName(const std::string& name)
{
    return CAD_AcadRemoveControls(name);
}

void DwgExportEntityProperties(KtDwg& drawing, const KtDbEntity& entity, DwgEntityAcadProperties& out)
{
    KtAcadEntityProperties props;
    CAD_AcadEntityProperties(&drawing, &entity, true, props);
    // A layer the layer pass could not write (its name unknown to the map)
    // leaves the entity on layer "0": a file has no layer without a name.
    out.layer = props.layer.empty() ? std::string("0") : props.layer;
    out.linetype = props.lineType.empty() ? std::string("BYLAYER") : props.lineType;
    out.colorIndex = props.aci;
}

int DwgExportLayerPasses(KtDwg& drawing)
{
    return CAD_AcadLayerCount(&drawing, nullptr, nullptr);
}

bool DwgExportIsFieldReference(KtDwg& drawing, const std::string& formula)
{
    return CAD_AcadTextHasFieldTag(&drawing, formula, nullptr);
}
