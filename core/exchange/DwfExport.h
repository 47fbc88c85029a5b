#pragma once
// The DWF export: the active drawing as a classic stand-alone 2D DWF file.
// The exporter maps drawing inches into the file's integer space (the longer
// side of the grown extent spans 0 to the coordinate range), writes the
// header (drawing information, named views, view, units, background, colour
// map) and then every entity with its layer, colour, line pattern and
// hyperlink, through the writers of each kind. Custom line styles are cut
// into dashes by a DwfPattern.
#include <cstdint>
#include <string>
#include <vector>

#include "core/dwf/WT_File.h"
#include "core/exchange/KtLinePattern.h"
#include "core/render/KtDCHosts.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtTransform.h"

class KtGeFacelist2d;
struct KtPictureDibLayout;
class KtLineStyle;
class KtTbl_PEN;
class KtTbl_STYLE;

class KtDbEntity;
class KtDbList;
class KtDbPoly;
class KtDwg;
class KtSaveContext;
class PfWindow;

// Settings the export reads.
inline constexpr int kIniEnlargePercentage = 77;
inline constexpr int kIniInvertPenColor = 102;
inline constexpr int kIniInvertPatternColor = 103;
inline constexpr int kIniDwfWriteBinary = 291;
inline constexpr int kIniDwfWriteCompressed = 292;
inline constexpr int kIniDwfUseCoordSpace = 308;
inline constexpr int kIniDwfWriteHiddenLayers = 341;

// Dialog 137 and its radio buttons.
inline constexpr int kDlgDwfExportOptions = 137;
inline constexpr int kDwfOptionsAscii = 3628;
inline constexpr int kDwfOptionsBinary = 3629;
inline constexpr int kDwfOptionsCompressed = 3630;

// The coordinate range: the whole 31-bit space, or 65535 with
// DWFUseCoordSpace. Set by every export before the scale is computed.
inline constexpr double kDwfRangeFull = 536870912.0;
inline constexpr double kDwfRangeSmall = 65535.0;
double DwfCoordinateRange();

// The DWF line pattern of a built-in line style (0 to 8); Solid for any
// other.
int DwfLinePatternOfStyle(int style);

class DwfExport : public WT_File {
public:
    static constexpr std::int32_t kNoLayer = std::int32_t(0x80000000u);

    explicit DwfExport(KtDwg* dwg);
    ~DwfExport() override;

    // Header, then entities; 0 when the header could not be written.
    int WriteHeader(KtSaveContext* context);
    int WriteEntities(KtDbList* list);
    int WriteEntity(KtDbEntity* entity);

    // ---- Mapping into DWF integer space (truncated toward zero) ----------------
    // A value outside 32 bits marks the mapping out of range (OutOfRange):
    // the writers then skip the drawable.
    WT_Logical_Point MapPoint(const KtGePoint3d& p);
    WT_Logical_Point MapPoint2d(const KtGePoint2d& p);
    std::int32_t MapLength(double length);
    std::uint16_t MapAngle(double radians) const;
    WT_Logical_Box MapBox(const KtGeBox2d& box);
    bool OutOfRange() const { return m_outOfRange; }
    void ClearOutOfRange() { m_outOfRange = false; }

    // Colour-map entry index; with invert on, an entry equal to the
    // background becomes the entry closest to the inverted sheet colour.
    void SetColor(int index, bool invert);

    // ---- The writers of each kind --------------------------------------------------
    void WriteLine(KtDbEntity* entity);
    // Arcs and circles as the outline points of their arc (36 to the turn),
    // a circle repeating its first point; never as DWF ellipses.
    void WriteArc(KtDbEntity* entity);
    void WriteCircle(KtDbEntity* entity);
    void WriteArcPoints(KtDbEntity* entity, const KtGePoint3d& centre, double radius, double start, double end,
        bool closed);
    void WriteEllipse(KtDbEntity* entity);
    // Each run in its font and colour at its insertion point, with the four
    // corners of its bounds; an empty run sets font and colour only.
    void WriteText(KtDbEntity* entity);
    // The shape of the marker's type through its placement: a polygon
    // (filled between fill on and off), a filled circle, a point, or its
    // lines and arcs one by one; 0 for a type without a shape.
    int WriteMarker(KtDbEntity* entity);
    // A picture's bitmap as an image, top row first, mirrors applied.
    // Unturned: between its mapped corners 0 and 2, palette bitmaps (1 to 8
    // bits) through their own colour map, 24- and 32-bit ones as RGB.
    // Turned: the bitmap turned into an RGBA image with transparent corners
    // over the picture's extent. 16-bit bitmaps write nothing here.
    void WritePicture(KtDbEntity* entity);
    // The RGB pixels (top row first) turned by angle into an RGBA buffer of
    // outWidth x outHeight, transparent where no pixel lands; false past the
    // imaging layer's size limit.
    static bool RotateDib(const std::vector<std::uint8_t>& rgb, int width, int height, double angle, int& outWidth,
        int& outHeight, std::vector<std::uint8_t>& rgba);
    // The pixels of a checked DIB without row padding, top row first (a
    // vertical mirror turns that round), a horizontal mirror reversing each
    // row: 8-bit palette indices when mapped, else red, green, blue. False
    // for a pixel format the export does not write.
    static bool PackDib(const std::vector<std::uint8_t>& dib, const KtPictureDibLayout& layout, bool mapped,
        bool mirrorH, bool mirrorV, std::vector<std::uint8_t>& data);
    // A DIB palette (blue, green, red, reserved) as an image colour map, at
    // most 256 entries, alpha 255.
    static WT_Color_Map PaletteToColorMap(const std::uint8_t* table, std::uint32_t colours);
    // Source pixel (sx, sy) of the RGB pixels into destination (dx, dy) of
    // the RGBA buffer, opaque; a pixel outside either is left.
    static void PlotPixel(const std::vector<std::uint8_t>& rgb, int width, int height, int sx, int sy,
        std::vector<std::uint8_t>& rgba, int outWidth, int outHeight, int dx, int dy);
    void WritePoly(KtDbEntity* entity);
    void WriteOpenPoly(KtDbEntity* entity, const std::vector<KtGePoint3d>& points);
    void WriteClosedPoly(KtDbEntity* entity, const std::vector<KtGePoint3d>& points, bool outline);
    void WriteRegion(KtDbPoly* poly);
    // A closed boundary's fill by its property's pattern method: 1 solid, a
    // polygon in the pattern colour; 2 hatch, the hatch lines of the
    // boundary (given unmapped); others nothing.
    void WriteFill(KtDbEntity* entity, const std::vector<WT_Logical_Point>& mapped,
        const std::vector<KtGePoint3d>& boundary);
    // The hatch lines of rings of points (counts per ring) in the entity's
    // hatch, the scale and angle taken back by the current transform.
    void WriteHatch(KtDbEntity* entity, const std::vector<KtGePoint3d>& points, const std::vector<std::int32_t>& counts);
    // One hatch line: both ends mapped, the pen resolved with the inserts
    // giving colour and line pattern, a two-point polyline.
    void WriteHatchLine(const KtGePoint3d& from, const KtGePoint3d& to, std::int32_t pen, std::int32_t layer);
    // A wide polyline's outlines or faces: an outline as one polyline (or
    // walked by an active pattern), an edge face as a line, a triangle or
    // four-cornered face as a polygon.
    void WriteFaceList(const KtGeFacelist2d& faces, KtLinePattern* pattern);
    // Vertices first..last (last -1: to the end) as points, bulges sampled
    // every 5 degrees, a closed range repeating its first point.
    static void FlattenPoly(const KtDbPoly& poly, std::vector<KtGePoint3d>& points, bool closed, int first, int last);

    // Points through the transform and the mapping as one polyline, or
    // segment by segment through pattern; nothing for fewer than 2 points or
    // a point out of range.
    void WritePoints(const std::vector<KtGePoint3d>& points, KtLinePattern* pattern);

    KtDwg* Drawing() const { return m_dwg; }
    const KtTransform& Transform() const { return m_transform; }
    // The placement of an insert entered (pushed) and left (popped).
    void PushTransform(const KtGeInstance& placement);
    void PopTransform();
    // The scale factor and the rotation of the current transform.
    double TransformScale() const { return m_transformScale; }
    double TransformRotation() const { return m_transformRotation; }
    const KtDCParentList& Inserts() const { return m_inserts; }
    const KtGePoint2d& Origin() const { return m_origin; }
    double MapScale() const { return m_scale; }
    const WT_RGBA32& Background() const { return m_background; }
    // The line style of entity's pen resolved without the inserts (what the
    // pattern walker cuts by); false when the pen cannot be resolved. The
    // walk's own resolution of a top-level entity is taken again.
    bool PatternStyle(KtDbEntity* entity, int& style);
    // The row of a user style in the drawing's style table; null without.
    const KtLineStyle* UserStyle(int style);

private:
    void WriteEntitiesOf(KtDbList* list, bool topLevel);
    void SetPenColor(KtDbEntity* entity);
    KtGeBox2d Extent(bool withScenes) const;
    bool GrowAndMap(KtGeBox2d& box) const;

    KtDwg* m_dwg;
    KtTransform m_transform{3};
    double m_transformScale = 1;
    double m_transformRotation = 0;
    // Placements pushed and not popped yet.
    int m_transformDepth = 0;
    KtGePoint2d m_origin;
    double m_scale = 1;
    KtDCParentList m_inserts;
    WT_RGBA32 m_background;
    std::int32_t m_defaultLayer = kNoLayer;
    bool m_outOfRange = false;
    bool m_invertPen = true;
    bool m_invertPattern = true;
    // The colour index SetColor chose last, for its index and inversion;
    // the file's colour map and background stay as the header set them.
    struct LastColour {
        bool valid = false;
        int index = 0;
        bool invert = false;
        int chosen = 0;
    } m_lastColour;
    bool m_hiddenLayers = false;
    // The drawing's pen and style tables, looked up once.
    KtTbl_PEN* m_pens = nullptr;
    KtTbl_STYLE* m_styles = nullptr;
    // The entity whose pen the walk resolved last at depth 0, and its style.
    KtDbEntity* m_penEntity = nullptr;
    int m_penStyle = 0;
    bool m_penResolved = false;
    // The last pen resolved outside inserts, by its index and layer.
    struct LastPen {
        bool valid = false;
        std::int32_t pen = 0, layer = 0;
        bool resolved = false;
        int colour = 0, style = 0;
    };
    LastPen m_lastPen;
};

// The walker of the DWF export: dashes as polylines, points and arcs.
class DwfPattern : public KtLinePattern {
public:
    int Init(KtDwg* dwg, KtDbEntity* entity, DwfExport* exporter);
    int EmitArc(const KtGeCircArc2d& arc) override;
    int EmitLine(const KtGePoint3d& from, const KtGePoint3d& to) override;
    // How many dashes went to the file.
    int Emitted() const { return m_emitted; }

private:
    using KtLinePattern::Init;
    DwfExport* m_exporter = nullptr;
    int m_emitted = 0;
};

// One line of a hatch fill into the exporter whose fill is being hatched.
void DwfHatchLine(const KtGePoint3d& from, const KtGePoint3d& to, std::int32_t pen, std::int32_t layer);

// Writes the save context's drawing as DWF into the context's file: 1
// written, 0 failed. A failure of the writer (memory, a usage error, a write
// the file refused) is caught: the file error tells it once, and the save
// that called leaves the old file in place.
int DwfWriteDrawing(KtSaveContext* context);

// Dialog 137, "Export Options": the file format (ASCII, binary
// uncompressed, binary compressed); OK stores DWFWriteBinary and
// DWFWriteCompressed.
void DwfExportOptionsDlg(PfWindow* parent);

// Installs the export into the DWF filter (KtFilterSetDwfExport).
void DwfExportInstall();
void DwfExportRemove();
