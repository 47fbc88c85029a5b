#pragma once
// Drawing onto bitmaps, in place of the drawing platform's graphics objects:
// matrices, paths, pens (with custom line caps), solid and texture brushes,
// image attributes (colour key, 5 × 5 colour matrix, remap table, gamma) and
// the drawing context whose quality numbers map onto the drawing library's
// filters, antialiasing and operators through one table (PfQualityTable).
// The headers carry no drawing library: the sources alone see it.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/PfBitmap.h"
#include "platform/PfGdiTypes.h"

class PfRegion;
struct _cairo;

// ---- Quality numbers -----------------------------------------------------
// The numbers are those of the drawing platform's enumerations; what each
// becomes here is the one table below.
enum class PfQualityKind { Interpolation, Smoothing, CompositingQuality, CompositingMode, PixelOffset };
enum class PfFilter { Fast, Good, Best, Nearest, Bilinear };
enum class PfAntialias { None, Gray, Good, Best };
enum class PfOperator { Over, Source };

struct PfQualityEntry {
    PfQualityKind kind;
    int value;
    const char* name;
    // What the value selects; only the field of its kind is read.
    PfFilter filter = PfFilter::Bilinear;
    PfAntialias antialias = PfAntialias::None;
    PfOperator op = PfOperator::Over;
};

// Every value the drawing context knows, by kind. A value that is not listed
// acts as the value 0 (default) of its kind.
std::span<const PfQualityEntry> PfQualityTable();
const PfQualityEntry& PfQualityLookup(PfQualityKind kind, int value);

// ---- Matrices and paths ----------------------------------------------------
// An affine matrix for row vectors: (x, y, 1) × [[m11 m12 0] [m21 m22 0] [dx dy 1]].
class PfMatrix {
public:
    PfMatrix() = default;
    PfMatrix(float m11, float m12, float m21, float m22, float dx, float dy);

    void Multiply(const PfMatrix& other, PfMatrixOrder order = PfMatrixOrder::Prepend);
    void Rotate(float degrees, PfMatrixOrder order = PfMatrixOrder::Prepend);
    void Scale(float sx, float sy, PfMatrixOrder order = PfMatrixOrder::Prepend);
    void Translate(float dx, float dy, PfMatrixOrder order = PfMatrixOrder::Prepend);
    PfPointF Transform(PfPointF p) const;
    // m11, m12, m21, m22, dx, dy.
    void GetElements(float out[6]) const;
    bool IsIdentity() const;

private:
    double m_m[6] = {1, 0, 0, 1, 0, 0};
};

// Closed figures (rectangles, ellipses, polygons) as polygons.
class PfPath {
public:
    void AddRectangle(const PfRectF& rect);
    // Flattened to 64 sides; an empty rectangle adds nothing.
    void AddEllipse(const PfRectF& rect);
    void AddPolygon(std::span<const PfPointF> points);
    void Transform(const PfMatrix& matrix);

    const std::vector<std::vector<PfPointF>>& Figures() const { return m_figures; }
    bool IsEmpty() const { return m_figures.empty(); }
    // The smallest rectangle holding every point; empty for an empty path.
    PfRectF Bounds() const;

private:
    std::vector<std::vector<PfPointF>> m_figures;
};

// ---- Pens and line caps ------------------------------------------------------
// Line-cap numbers of the drawing platform.
enum class PfLineCap : int {
    Flat = 0,
    Square = 1,
    Round = 2,
    Triangle = 3,
    NoAnchor = 0x10,
    SquareAnchor = 0x11,
    RoundAnchor = 0x12,
    DiamondAnchor = 0x13,
    ArrowAnchor = 0x14,
    Custom = 0xFF,
};

// A cap drawn at a line end from a fill path in units of the pen's width:
// y runs along the line, outward from its end (0 at the end, negative back
// along it), x across it. The line itself stops BaseInset() widths short of
// its end, so that the cap covers its tip.
class PfCustomLineCap {
public:
    PfCustomLineCap(const PfPath& fillPath, PfLineCap baseCap = PfLineCap::Flat, float baseInset = 0);

    const PfPath& FillPath() const { return m_fill; }
    PfLineCap BaseCap() const { return m_baseCap; }
    float BaseInset() const { return m_baseInset; }
    void SetBaseInset(float inset) { m_baseInset = inset; }
    float WidthScale() const { return m_widthScale; }
    void SetWidthScale(float scale) { m_widthScale = scale; }

private:
    PfPath m_fill;
    PfLineCap m_baseCap;
    float m_baseInset;
    float m_widthScale = 1;
};

class PfBrush;

class PfPen {
public:
    explicit PfPen(PfColor colour, float width = 1) : m_colour(colour), m_width(width) {}

    // A brush the pen paints with in place of its colour.
    void SetBrush(const PfBrush& brush);
    const PfBrush* Brush() const { return m_brush.get(); }
    // The platform's dash styles: 0 solid, 1 dash, 2 dot, 3 dash-dot,
    // 4 dash-dot-dot; any other style draws solid.
    int DashStyle() const { return m_dashStyle; }
    void SetDashStyle(int style) { m_dashStyle = style; }

    PfColor Color() const { return m_colour; }
    float Width() const { return m_width; }

    PfLineCap StartCap() const { return m_startCap; }
    PfLineCap EndCap() const { return m_endCap; }
    void SetStartCap(PfLineCap cap);
    void SetEndCap(PfLineCap cap);
    // Joins are mitred up to this multiple of half the width, beveled beyond.
    float MiterLimit() const { return m_miterLimit; }
    void SetMiterLimit(float limit) { m_miterLimit = limit; }
    PfLineCap DashCap() const { return m_dashCap; }
    void SetDashCap(PfLineCap cap) { m_dashCap = cap; }
    // Copies the cap; the end's cap becomes Custom.
    void SetCustomStartCap(const PfCustomLineCap& cap);
    void SetCustomEndCap(const PfCustomLineCap& cap);
    // The custom cap of an end, null unless that end's cap is Custom.
    const PfCustomLineCap* CustomStartCap() const { return m_startCap == PfLineCap::Custom ? m_customStart.get() : nullptr; }
    const PfCustomLineCap* CustomEndCap() const { return m_endCap == PfLineCap::Custom ? m_customEnd.get() : nullptr; }

private:
    PfColor m_colour;
    float m_width;
    PfLineCap m_startCap = PfLineCap::Flat;
    PfLineCap m_endCap = PfLineCap::Flat;
    PfLineCap m_dashCap = PfLineCap::Flat;
    std::shared_ptr<const PfCustomLineCap> m_customStart;
    std::shared_ptr<const PfCustomLineCap> m_customEnd;
    std::shared_ptr<const PfBrush> m_brush;
    int m_dashStyle = 0;
    float m_miterLimit = 10;
};

// ---- Brushes -------------------------------------------------------------------
// Wrap modes of a texture brush, by the platform's numbers.
enum class PfWrapMode : int { Tile = 0, Clamp = 4 };

enum class PfBrushKind { Solid, Texture, Hatch, LinearGradient, PathGradient };

// The hatch patterns by the platform's style numbers: 8 × 8 tiles, one byte
// a row from the top, the leftmost pixel in bit 7; set bits take the
// foreground colour, clear bits the background. The tiles repeat from the
// page's origin.
struct PfHatchTile {
    int style;
    const char* name;
    uint8_t rows[8];
};
std::span<const PfHatchTile> PfHatchTable();
// The tile of a style; a style not in the table is drawn as style 0.
const PfHatchTile& PfHatchLookup(int style);

class PfBrush {
public:
    static PfBrush Solid(PfColor colour);
    // The texture is copied; the brush is empty (draws nothing) when it
    // cannot be. The texture's top-left lies at the origin, moved by the
    // brush's transform.
    static PfBrush Texture(const PfBitmap& texture, PfWrapMode mode = PfWrapMode::Tile);
    static PfBrush Hatch(int style, PfColor foreground, PfColor background);
    // From the first colour to the second over rect: mode 0 left to right,
    // 1 top to bottom, 2 top-left to bottom-right, 3 top-right to
    // bottom-left; the diagonal modes keep lines of one colour parallel to
    // the rectangle's other diagonal. Beyond rect the pattern repeats.
    static PfBrush LinearGradient(const PfRectF& rect, PfColor first, PfColor second, int mode);
    // The centre colour at the area centroid of the path, the surround
    // colour on its outline, blended along the straight lines between them;
    // nothing is painted outside the path.
    static PfBrush PathGradient(const PfPath& path, PfColor centre, PfColor surround);

    PfBrushKind Kind() const { return m_kind; }
    PfColor SolidColor() const { return m_colour; }
    // Hatch background, gradient end and path-gradient surround.
    PfColor SecondColor() const { return m_colour2; }
    const PfBitmap* TextureBitmap() const { return m_texture.get(); }
    PfWrapMode WrapMode() const { return m_wrap; }
    void SetWrapMode(PfWrapMode mode) { m_wrap = mode; }
    bool IsTexture() const { return m_kind == PfBrushKind::Texture; }
    int HatchStyle() const { return m_hatch; }
    int GradientMode() const { return m_gradientMode; }
    const PfRectF& GradientRect() const { return m_rect; }
    const PfPath& GradientPath() const { return m_path; }
    PfPointF CentrePoint() const { return m_centre; }

    // Texture and gradient space to page space.
    const PfMatrix& Transform() const { return m_transform; }
    void SetTransform(const PfMatrix& matrix) { m_transform = matrix; }
    // Gradients blend in linear light (gamma 2.2) rather than in the stored
    // colour values.
    bool GammaCorrection() const { return m_gamma; }
    void SetGammaCorrection(bool on) { m_gamma = on; }

private:
    PfBrushKind m_kind = PfBrushKind::Solid;
    PfColor m_colour{};
    PfColor m_colour2{};
    std::shared_ptr<const PfBitmap> m_texture;
    PfWrapMode m_wrap = PfWrapMode::Tile;
    int m_hatch = 0;
    int m_gradientMode = 0;
    PfRectF m_rect{};
    PfPath m_path;
    PfPointF m_centre{};
    PfMatrix m_transform;
    bool m_gamma = false;
};

// ---- Image attributes ------------------------------------------------------------
// A colour is the row vector (r, g, b, a, 1) with components 0..1; the drawn
// colour is that vector times the matrix, each result clamped to 0..1.
struct PfColorMatrix {
    float m[5][5] = {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}};
};

struct PfColorMap {
    PfColor oldColor;
    PfColor newColor;
};

// How the source colours of a drawn image change, applied by our own pass
// over the pixels before they are drawn. For each source pixel, in order:
// a pixel whose red, green and blue all lie in the colour key's range is not
// drawn; a pixel equal to an entry of the remap table takes its new colour
// as it stands; every other pixel goes through the colour matrix and then
// the gamma. (So a remapped colour is never recoloured by the matrix.)
class PfImageAttributes {
public:
    void SetColorKey(PfColor low, PfColor high);
    void ClearColorKey() { m_key.reset(); }
    void SetColorMatrix(const PfColorMatrix& matrix) { m_matrix = matrix; }
    void ClearColorMatrix() { m_matrix.reset(); }
    void SetRemapTable(std::span<const PfColorMap> map) { m_remap.assign(map.begin(), map.end()); }
    void ClearRemapTable() { m_remap.clear(); }
    // Each colour component c becomes c^gamma; gamma must be positive.
    bool SetGamma(float gamma);
    void ClearGamma() { m_gamma.reset(); }

    bool IsEmpty() const { return !m_key && !m_matrix && m_remap.empty() && !m_gamma; }
    // The colour drawn for a source colour; alpha 0 where nothing is drawn.
    PfColor Apply(PfColor colour) const;
    // A 32-bit copy of rect of source (cut to it) with Apply on every pixel;
    // null when it cannot be made.
    std::unique_ptr<PfBitmap> ApplyTo(const PfBitmap& source, const PfRect& rect) const;

private:
    std::optional<std::pair<PfColor, PfColor>> m_key;
    std::optional<PfColorMatrix> m_matrix;
    std::vector<PfColorMap> m_remap;
    std::optional<float> m_gamma;
};

struct PfStringFont;
struct PfStringFormat;

// ---- The drawing context -------------------------------------------------------------
class PfGraphics {
public:
    explicit PfGraphics(PfBitmap& target);
    ~PfGraphics();
    PfGraphics(const PfGraphics&) = delete;
    PfGraphics& operator=(const PfGraphics&) = delete;

    // False when the drawing library could not make its context.
    bool IsOk() const { return m_cr != nullptr; }
    // The bitmap this context paints into.
    PfBitmap& Target() const { return m_target; }

    // The platform's quality numbers; unknown numbers act as their default.
    void SetInterpolationMode(int mode) { m_interpolation = mode; }
    void SetSmoothingMode(int mode) { m_smoothing = mode; }
    void SetCompositingQuality(int quality) { m_compositingQuality = quality; }
    void SetCompositingMode(int mode) { m_compositingMode = mode; }
    void SetPixelOffsetMode(int mode) { m_pixelOffset = mode; }
    int InterpolationMode() const { return m_interpolation; }
    int SmoothingMode() const { return m_smoothing; }
    int CompositingQuality() const { return m_compositingQuality; }
    int CompositingMode() const { return m_compositingMode; }
    int PixelOffsetMode() const { return m_pixelOffset; }
    // While on, fills and outlines combine with what lies beneath by the
    // difference of their colours, so white inverts: the inverting raster
    // operations of the platform (an inverted destination, a not-xor pen of
    // black), which show the same figure twice as nothing.
    void SetDifference(bool on) { m_difference = on; }
    bool Difference() const { return m_difference; }

    // Every pixel becomes colour (alpha included).
    void Clear(PfColor colour);

    // The world transform: what is drawn goes through it onto the page.
    void SetTransform(const PfMatrix& matrix);
    void ResetTransform();
    PfMatrix GetTransform() const;
    // Drawing is limited to the region or the path (winding), given in
    // world coordinates; a new clip replaces the old one.
    void SetClip(const PfRegion& region);
    void SetClip(const PfPath& path);
    void ResetClip();
    bool IsClipped() const { return m_clipped; }

    // srcRect of source (in its pixels) stretched over dest, through the
    // attributes when given. Drawing a bitmap onto itself draws from a copy.
    void DrawImage(const PfBitmap& source, const PfRectF& dest, const PfRect& srcRect,
        const PfImageAttributes* attributes = nullptr);
    // srcRect of source onto the parallelogram whose top-left, top-right and
    // bottom-left corners are points[0], points[1] and points[2].
    void DrawImage(const PfBitmap& source, const PfPointF points[3], const PfRect& srcRect,
        const PfImageAttributes* attributes = nullptr);

    void FillRectangle(const PfBrush& brush, const PfRectF& rect);
    void FillPath(const PfBrush& brush, const PfPath& path);
    void FillRegion(const PfBrush& brush, const PfRegion& region);
    void DrawRectangle(const PfPen& pen, const PfRectF& rect);
    // An open line through the points, with the pen's caps at its two ends.
    void DrawLines(const PfPen& pen, std::span<const PfPointF> points);
    void DrawLine(const PfPen& pen, PfPointF from, PfPointF to);
    // The outline of every closed figure of the path.
    void DrawPath(const PfPen& pen, const PfPath& path);
    // The string laid out in the rectangle as PfMeasureString lays it out
    // (PfStringDraw.h), filled in the colour, clipped to the rectangle
    // unless the format says not to.
    void DrawString(const std::string& text, const PfStringFont& font, const PfRectF& layout,
        const PfStringFormat& format, PfColor colour);

private:
    void ApplyQuality(bool forImage);
    void SetBrush(const PfBrush& brush);
    bool DrawNearestThroughPixman(const PfBitmap& source, const PfRect& srcRect, const PfImageAttributes* attributes,
        const double toSource[6]);
    void DrawImageThrough(const PfBitmap& source, const PfRect& srcRect, const PfImageAttributes* attributes,
        const double toSource[6], const PfPointF* outline, int outlineCount, bool pad);

    PfBitmap& m_target;
    _cairo* m_cr = nullptr;
    int m_interpolation = 0;
    int m_smoothing = 0;
    int m_compositingQuality = 0;
    int m_compositingMode = 0;
    int m_pixelOffset = 0;
    bool m_difference = false;
    bool m_clipped = false;
};
