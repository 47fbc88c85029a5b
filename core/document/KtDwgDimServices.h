#pragma once
// What the dimensions read of a drawing: its unit settings and dimension
// variables, the marker table's shapes and the font table. Installed at the
// program's start.
#include "core/entities/KtDimServices.h"
#include "core/util/KtDwgUnits.h"

class KtDwg;
class KtVar;

class KtDwgDimServices : public KtDimServices {
public:
    // The unit settings of the drawing (read from its variables as they
    // stand, valid until the next call), else of the current drawing.
    const KtDwgUnits* Units(KtDbDrawing* drawing) override;
    bool InitDMF(KtDbDrawing* drawing, KtGeDMF& format, unsigned dmt) override;
    // The width of the shape's extent in the application's marker table.
    double TerminatorWidth(int row) override;
    bool ChangeFont(KtDbDrawing* drawing) override;
    std::int32_t MapVectorFont(KtDbDrawing* drawing, const std::string& faceName, std::int32_t faceRow,
                               const std::string& label, std::uint32_t& flags, double& scale) override;
    std::string LabelTemplate(KtDbDrawing* drawing, unsigned dmt) override;

    // The drawing behind an entity host, or null.
    static KtDwg* DrawingOf(KtDbDrawing* drawing);

private:
    // A drawing's variables seen as unit settings.
    class VarUnits : public KtDwgUnits {
    public:
        const KtVar* var = nullptr;
        int32_t UnitLinearType() const override;
        int32_t UnitAngularType() const override;
        int32_t UnitAreaType() const override;
        int32_t UnitVolumeType() const override;
        int32_t UnitLinearDecPrec() const override;
        int32_t UnitLinearFracPrec() const override;
        int32_t UnitAngularDecPrec() const override;
        int32_t UnitAreaDecPrec() const override;
        int32_t UnitScalarDecPrec() const override;
        int32_t UnitVolumeDecPrec() const override;
        bool UnitNoLabels() const override;
        bool UnitAnglesCompass() const override;
        double DrawingScale() const override;
        double SheetOriginX() const override;
        double SheetOriginY() const override;
        double DrawingTolerance() const override;
    };
    VarUnits m_units;
};

// The services the program installs.
KtDwgDimServices& KtTheDwgDimServices();
