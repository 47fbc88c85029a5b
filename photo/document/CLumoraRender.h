#pragma once
// Painting one component of an image project into a bitmap: shadows, the
// picture with its soft edges and colour adjustments, pattern fills (tiled,
// scaled, warped) with their edge and colour overlay, perspective and
// deformed pictures, strokes by kind (cardinal curves, dots, textured pens)
// and plain fills.
//
// The painter knows the concrete component classes only through what their
// drawing hands it (CLumoraPaintSubject): the class, the point list and
// pattern settings of a polygon, the beam of a light. What it needs of the
// view and of the application's preferences comes in CLumoraPaintContext.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "photo/document/CLumoraComponent.h"
#include "platform/PfGraphics.h"

// ---- Pattern scale factor ----------------------------------------------------
// A scale anchor becomes a factor s through a distance d, a divisor k and a
// lower bound m: s = max(m, 1 − |d| / k) for d < −1, min(10, d / 6.5) for
// d > 6.5, else 1. Each variant takes d its own way.
enum class CLumoraScaleVariant { Tiling, Texture, Perspective, Line };

struct CLumoraScaleRow {
    CLumoraScaleVariant variant;
    const char* name;
    double divisor;
    double lowerBound;
};
std::span<const CLumoraScaleRow> LumoraScaleTable();

// The factor of a variant for the anchor's y and the component's top y.
// Tiling: d = anchorY − (y + 31) in floating point; texture: the same in
// whole numbers (each truncated); perspective: d = −anchorY, 1 unless anchorY > 0; line: d =
// anchorY − 31, 1 when the anchor is unset.
double LumoraPatternScale(CLumoraScaleVariant variant, double anchorY, double y);

// ---- Cardinal curves ------------------------------------------------------------
// The Bézier control points of the cardinal curve through the points: for
// n points an open curve has 3(n − 1) + 1 points, a closed one 3n + 1 (back
// to the first). Segment i from p[i] to p[i+1] has the inner points
// p[i] + t/3 (p[i+1] − p[i−1]) and p[i+1] − t/3 (p[i+2] − p[i]); an open
// curve repeats its end points beyond its ends. Fewer than two points give
// the points as they are.
std::vector<PfPointF> LumoraCardinalBeziers(std::span<const PfPointF> points, bool closed, float tension);
// The curve flattened into a polyline (each Bézier cut into even steps).
std::vector<PfPointF> LumoraFlattenBeziers(std::span<const PfPointF> beziers, int stepsPerSegment = 16);
// The flattened cardinal curve of tension 0.6 that strokes and areas use.
constexpr float kLumoraCurveTension = 0.6f;
std::vector<PfPointF> LumoraCardinalCurve(std::span<const PfPointF> points, bool closed,
                                          float tension = kLumoraCurveTension);

// ---- Cast shadows ------------------------------------------------------------------
// The application's shadow point, in percent of the width from the left and
// of the height from the bottom; kLumoraUnset when no shadow was cast yet.
struct CLumoraShadowPoint {
    int x = kLumoraUnset;
    int y = kLumoraUnset;
};

// Where the tip of a cast shadow goes for a component of rectangle rect
// (r is the rectangle as x, y, width, height made non-negative). Without a
// shadow point the tip sits at three quarters of r across and down, and the
// point becomes (75, 25).
tagPOINT LumoraPlaceShadowTip(const tagRECT& rect, const PfRect& r, CLumoraShadowPoint& shadowPoint);

// The top-left, top-right and bottom-left corners the shadow image is
// mapped onto: the shadow stands on r's bottom edge and leans to the tip.
void LumoraShadowParallelogram(const PfRect& r, tagPOINT tip, PfPointF out[3]);

// ---- What the painter is given -------------------------------------------------------
enum class CLumoraPaintClass { Other, Rect, Image, Light, Text, Poly };

struct CLumoraPolyPaint {
    std::vector<tagPOINT> points;
    tagPOINT patternOrigin{kLumoraUnset, kLumoraUnset}; // 0: the centre of the area
    tagPOINT scaleAnchor{kLumoraUnset, kLumoraUnset};
    tagPOINT patternQuad[4]{{kLumoraUnset, kLumoraUnset}, {}, {}, {}};
    tagRECT maskRect{};
    int dotStyle = 0;  // 100, 200: dotted
    int dotShape = 0;  // 300: square dots
    bool colorize = false;
    PfColorRef colorizeColor = 0;
    int colorLevel = 0; // 0..200
    PfColorRef edgeColor = 0;
    int edgeSize = 0;   // 0..40
};

struct CLumoraLightPaint {
    int lightType = 0;    // 503: drawn as a plain rectangle
    int level = 0;        // of the display-light record
    // The light's own pool and bright spot; a light with a pool but no
    // pool points gets its default pool written back.
    std::vector<tagPOINT>* pool = nullptr;
    std::uint16_t* poolCapacity = nullptr;
    tagPOINT* brightSpot = nullptr;
    bool hasPool = false;
};

struct CLumoraPaintSubject {
    CLumoraPaintClass cls = CLumoraPaintClass::Other;
    int rectShape = 0;    // of a rectangle; 6 is the cut-out rectangle
    const CLumoraPolyPaint* poly = nullptr;
    CLumoraLightPaint* light = nullptr;
};

struct CLumoraPaintContext {
    // Cached preferences of the application.
    bool hqObject = false;
    bool draftMode = false;
    bool showOrnament = true;
    int* aliasObject = nullptr; // set to 0 while a fade runs, restored after
    CLumoraShadowPoint* shadowPoint = nullptr;
    int maxTextureSize = 2048;

    // The view.
    std::function<int(const CLumoraComponent&)> isSelected; // 0, 1, 2; null: 0
    bool sharedPictures = false;
    CLumoraPictureSource* pictureCache = nullptr;
    bool lightingMode = false;
    bool nightView = false;
    int lightingLevel = 175;
    int fade = 100; // 0..99 while a layer fade runs
    std::string fadedLayer = "Global";
    int currentTool = 0;
    // Layer visibility by category name; null: every layer is visible.
    std::function<bool(const std::string&)> isLayerVisible;
    // The view's brush colour: the label boxes of texts.
    PfColor brushColor = PfColor::Rgb(255, 255, 255);
    // Page units to the target's pixels (a zoomed window's back buffer);
    // the component's own transforms go before it.
    PfMatrix pageTransform;
};

// The tool code that picks the clone brush's origin.
constexpr int kLumoraCloneOriginTool = 29;

class CLumoraRender {
public:
    // Paints the component into the target. Drawing changes the component
    // only as the painting needs: a borrowed shared picture is given back,
    // the shadow tip is placed, a light without a beam gets its default
    // beam, plain fills and pens take the opacity as their alpha.
    static void Draw(CLumoraComponent& component, const CLumoraPaintSubject& subject, PfBitmap& target,
                     CLumoraPaintContext& context);

    // The whole image into dest with the attributes; pictures of the soft-
    // edged categories (1, 2, 3, 6, 7) with a region first get two fading
    // rings at their edge while "AliasObject" is on. within, when given, is
    // the clip the caller set (a colour band): the rings' clips stay inside it.
    static void DrawPicture(PfGraphics& g, const CLumoraComponent& component, const PfBitmap& image,
                            const PfRectF& dest, const PfPath* outline, const PfImageAttributes& attributes,
                            const CLumoraPaintContext& context, const PfRegion* within = nullptr);

    // The drawing settings: bicubic and antialiased, or nearest and plain.
    static void SetQuality(PfGraphics& g, bool high);

    // The opacity (alpha in row 4, column 4) and the colour adjustments of
    // the component, in the order the pictures take them.
    static PfColorMatrix OpacityMatrix(float alpha);
    static PfColorMatrix AdjustedMatrix(const CLumoraComponent& component, const PfColorMatrix& start);

    // The two shadow alphas of a catalogue picture (both equal).
    static float ShadowAlpha(const CLumoraComponent& component, const CLumoraPaintContext& context);
    // The alpha of a pattern polygon's wide edge pen (185 at full opacity);
    // the fade counts only on the component's own category.
    static int PatternEdgeAlpha(const CLumoraComponent& component, const CLumoraPaintContext& context);
    // The alpha of the pens of kinds 1 and 2; the fade counts on every layer.
    static int StrokeAlpha(const CLumoraComponent& component, const CLumoraPaintContext& context);
    // Whether the layer of the category is shown; every layer is while the
    // context has no visibility test.
    static bool IsLayerVisible(const CLumoraPaintContext& context, const std::string& category);
    // Whether the fade applies to a component of this category.
    static bool LayerRule(const std::string& category, const CLumoraPaintContext& context);
};

// The silhouette of the picture (black on white) that shadows are painted
// from: from the region, reduced by the divisor, when one is given.
std::unique_ptr<PfBitmap> CreateShadowMask(const PfBitmap* picture, const PfRegion* region, int divisor);

// The line a wall's band is built along: the points, the last one dropped
// when it lies less than 20 from the one before.
std::vector<tagPOINT> LumoraWallLine(std::span<const tagPOINT> points);

// The band along a line that walls are deformed onto: its points, the count
// on its first edge and its length. No band is computed here yet: the
// result is empty and walls paint only their guide.
struct CLumoraCurveBand {
    std::vector<tagPOINT> points;
    int firstEdgeCount = 0;
    int length = 0;
};
CLumoraCurveBand ComputeCurveBand(std::span<const tagPOINT> points, int penWidth);

// The deformations of the deformation library; none is installed here, so
// each answers null and the painting of the deformed picture is left out.
struct CLumoraDeform {
    static PfBitmapHandle DeformLinearPolygon(const PfBitmap* bitmap, std::span<const tagPOINT> band, int firstEdge);
    static PfBitmapHandle DeformLinear(const PfBitmap* bitmap, std::span<const tagPOINT> points, int bandWidth);
    static PfBitmapHandle DeformBezierHull(const PfBitmap* bitmap, std::span<const tagPOINT> points);
    static PfBitmapHandle DeformLinearPatch(const PfBitmap* bitmap, std::span<const tagPOINT> points);
};
