#pragma once
// What the dimensions read of their drawing above the entity database: its
// unit settings, its dimension variables and the marker shape table (fonts
// come through the text entities' host). The drawing library installs the real services at start-up;
// until then each call gives the answer written beside it.
#include <cstdint>
#include <string>

class KtDbDrawing;
class KtDwgUnits;
class KtGeDMF;

class KtDimServices {
public:
    virtual ~KtDimServices() = default;

    // The drawing's unit settings: the application's current drawing's
    // (null when there is none).
    virtual const KtDwgUnits* Units(KtDbDrawing* drawing);
    // Fills format with the drawing's dimension defaults for the type: false
    // (format unchanged).
    virtual bool InitDMF(KtDbDrawing* drawing, KtGeDMF& format, unsigned dmt);
    // The width of a marker table row's shape: 0.
    virtual double TerminatorWidth(int row);
    // The drawing's label templates by type (1 linear, 4 angular, 5 radial,
    // 6 diameter, 8 ordinate): "<>".
    virtual std::string LabelTemplate(KtDbDrawing* drawing, unsigned dmt);
};

// Installs the services (null: none) and returns the ones installed before.
KtDimServices* KtSetDimServices(KtDimServices* services);
// The installed services, else the answers above.
KtDimServices& KtGetDimServices();

// The drawing's dimension defaults for the type (see KtDimServices::InitDMF).
int CAD_DimInitDMF(KtDbDrawing* drawing, KtGeDMF& format, unsigned dmt);
