#pragma once
// A drawing target of our own in place of a device context: an RGB image
// surface for panes, bitmaps and previews, a PDF surface for prints and an
// SVG surface for metafiles, each with its resolution, kind, client and clip
// rectangles, a current pen (style, width, colour), the current position
// and the background mode. Lines are drawn as the window system draws pen
// lines: without antialiasing, through pixel centres, the last pixel left
// out; a thin solid line on an image is one pixel for each pixel step along
// its main axis, so a sloped line keeps an even weight. The drawing library stays in the source; callers that need it for
// text and gradients take the opaque handle.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/PfGdiTypes.h"

struct _cairo;

enum class PfTargetKind { Screen = 0, Printer = 1, Metafile = 2 };

class PfDrawTarget {
public:
    // Pen styles, by the window system's numbers.
    static constexpr int kSolid = 0;
    static constexpr int kDash = 1;
    static constexpr int kDot = 2;
    static constexpr int kDashDot = 3;
    static constexpr int kDashDotDot = 4;
    static constexpr int kNull = 5;

    // An image of width × height pixels at dpi, filled white; null when the
    // size is not positive, above 32767 or the surface cannot be made.
    static std::unique_ptr<PfDrawTarget> Image(int width, int height, int dpi = 96);
    // A clear target of width × height pixels that keeps what is drawn as
    // the drawing library's operations instead of pixels (an overlay figure:
    // its ink is painted onto images later); null as for Image.
    static std::unique_ptr<PfDrawTarget> Recording(int width, int height, int dpi = 96);
    // A print into a PDF file (or a metafile into an SVG file) of width ×
    // height device pixels at dpi; null when the file cannot be made.
    static std::unique_ptr<PfDrawTarget> Pdf(const std::string& path, int width, int height, int dpi);
    static std::unique_ptr<PfDrawTarget> Svg(const std::string& path, int width, int height, int dpi);
    ~PfDrawTarget();
    PfDrawTarget(const PfDrawTarget&) = delete;
    PfDrawTarget& operator=(const PfDrawTarget&) = delete;

    PfTargetKind Kind() const { return m_kind; }
    int LogPixelsX() const { return m_dpi; }
    int LogPixelsY() const { return m_dpi; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    PfRect ClientRect() const { return {0, 0, m_width, m_height}; }
    // Drawing is limited to the clip rectangle (cut to the client area).
    PfRect ClipBox() const { return m_clip; }
    void SetClipRect(const PfRect& rect);
    // The drawing library's context, for the text and gradient code.
    // Code that changes the context's source, line or dash settings calls
    // Touched afterwards.
    _cairo* Cairo() const
    {
        StrokeBatch();
        m_clipKnown = false;
        m_inkKnown = false;
        return m_cr;
    }
    void Touched()
    {
        m_penApplied = false;
        m_clipKnown = false;
        m_inkKnown = false;
    }
    // While batching, the axis-parallel lines of a solid one-pixel pen
    // (LineTo) are gathered and stroked as one path: when the pen changes,
    // before anything else is drawn or read, and when batching ends. Without
    // antialiasing (image targets) the pixels are those of stroking each
    // line on its own.
    void SetBatchLines(bool on);
    // Room for this many gathered lines before the gathering grows.
    void ReserveBatchLines(std::size_t lines) { m_batch.reserve(4 * lines); }

    // ---- Pen lines ------------------------------------------------------
    // A width below 1 draws one pixel wide; widths are capped at 32767.
    void SetPen(int style, int width, PfColorRef colour);
    int PenStyle() const { return m_penStyle; }
    int PenWidth() const { return m_penWidth; }
    PfColorRef PenColor() const { return m_penColour; }
    // Transparent: the gaps of a styled pen are left; opaque: filled with
    // the background colour.
    void SetTransparent(bool on) { m_transparent = on; }
    bool IsTransparent() const { return m_transparent; }
    void SetBkColor(PfColorRef colour) { m_bkColour = colour; }
    void SetTextColor(PfColorRef colour) { m_textColour = colour; }
    PfColorRef TextColor() const { return m_textColour; }

    void MoveTo(int x, int y) { m_pos = {x, y}; }
    PfPoint CurrentPosition() const { return m_pos; }
    // From the current position to (x, y), which becomes the current one.
    void LineTo(int x, int y);
    // MoveTo(x, y) then LineTo(x, y + 1): the one pixel at (x, y) in a thin
    // pen; the current position ends at (x, y + 1).
    void PixelLine(int x, int y);
    // runs point chains of counts[i] points each, as one path stroked once.
    void PolyPolyline(const PfPoint* points, const int* counts, int runs);

    // ---- Fills -------------------------------------------------------------
    // Even-odd filled polygons outlined with the pen (no outline for the
    // null pen), filled when fill is set.
    void Polygon(const PfPoint* points, int count, PfColorRef fillColour, bool fill);
    void PolyPolygon(const PfPoint* points, const int* counts, int loops, PfColorRef fillColour, bool fill);
    void SetPixel(int x, int y, PfColorRef colour);
    void FillRect(const PfRect& rect, PfColorRef colour);
    // A 24-bit target shows every colour as it is.
    PfColorRef GetNearestColor(PfColorRef colour) const { return colour; }

    // ---- Overlays (image targets) ---------------------------------------------
    // The pixel box of what a recording holds; false when it holds nothing.
    bool InkBounds(PfRect& out) const;
    // Paints a recording's ink inside clip with the difference of the
    // colours: white inverts, black leaves the pixels as they are.
    void PaintDifference(const PfDrawTarget& recording, const PfRect& clip);
    // Paints a recording's ink inside clip in its own colours, over what is
    // there (opaque feedback such as grip handles).
    void PaintOver(const PfDrawTarget& recording, const PfRect& clip);
    // Whether two recordings ink the same pixels alike inside area.
    bool SameInk(const PfDrawTarget& other, const PfRect& area) const;
    // The boxes of a recording that hold all its ink, on a grid of kInkTile
    // pixels from the target's corner, cut to the target, in rows; empty
    // when it holds none (a band's box gives its four sides). Wiping these
    // boxes wipes all its ink.
    static constexpr int kInkTile = 16;
    std::vector<PfRect> InkTiles() const;
    // Copies area of another image to this one, moved by (dx, dy).
    void CopyArea(const PfDrawTarget& from, const PfRect& area, int dx = 0, int dy = 0);
    // Paints image with its top-left corner at (x, y), leaving out its
    // pixels of the colour transparent.
    void PaintKeyed(const PfDrawTarget& image, int x, int y, PfColorRef transparent);
    bool IsRecording() const { return m_recording; }
    // The image's rows for setting pixels straight (0x00RRGGBB words,
    // Stride() bytes a row), null on other kinds; EndPixels marks them
    // changed. The picture painter's raster loops use them.
    uint8_t* BeginPixels();
    void EndPixels();

    // ---- Results -------------------------------------------------------------
    // The pixel of an image target (0 outside or on other kinds).
    PfColorRef GetPixel(int x, int y) const;
    // The image rows (RGB24 in 32-bit words), null on other kinds.
    const uint8_t* Data() const;
    int Stride() const;
    bool WritePng(const std::string& path) const;
    // Ends the page and closes a print or metafile; drawing afterwards does
    // nothing. False when the file could not be written.
    bool Finish();

private:
    PfDrawTarget(PfTargetKind kind, int width, int height, int dpi);
    bool Make(void* surface, bool paintWhite = true);
    void ApplyPen();
    void Ends(int ax, int ay, int bx, int by, double& x0, double& y0, double& x1, double& y1) const;
    void Stroke();
    // Strokes one line between device points, or keeps it for the batch.
    void StrokeLine(double x0, double y0, double x1, double y1);
    // Strokes the lines gathered while batching, if any.
    void StrokeBatch() const;
    // The image's rows handed over by the drawing library for direct
    // setting, and the pen's pixel; a caller setting several lines opens
    // them once and marks the image changed after the last.
    struct Pixels {
        uint8_t* data = nullptr;
        std::size_t stride = 0;
        uint32_t pixel = 0;
    };
    Pixels OpenPixels();
    // Sets a thin solid pen line straight into the image's pixels, as runs
    // along its main axis; false (nothing drawn) where the target is not an
    // image drawn on without a transform and whole-pixel clip boxes. With
    // open pixels the caller has made sure of that and marks the image.
    bool PixelRuns(int ax, int ay, int bx, int by, const Pixels* open = nullptr);
    bool PixelRunsPossible();
    // Whether the drawing library draws straight onto the image through
    // whole-pixel clip boxes (then in m_clipBoxes), asked of the library
    // only after anyone else had the context.
    bool PlainClip() const;
    // Sets the inside of a small triangle or convex quadrilateral into open
    // pixels; false (nothing set) for other polygons.
    bool FillConvexInside(const PfPoint* points, int count, PfColorRef colour, const Pixels& px);
    bool ThinSolidPen() const { return m_penStyle == kSolid && m_penWidth == 1; }
    // A box of a recording's ink and its premultiplied pixels, row by row.
    struct InkTile {
        PfRect box;
        std::vector<uint32_t> pixels;
    };
    // The recording's ink tiles, rastered once after it was last drawn on;
    // null when they cannot be rastered.
    const std::vector<InkTile>* Ink() const;

    PfTargetKind m_kind;
    int m_width, m_height, m_dpi;
    void* m_surface = nullptr;
    _cairo* m_cr = nullptr;
    PfRect m_clip;
    int m_penStyle = kSolid;
    int m_penWidth = 1;
    PfColorRef m_penColour = 0;
    PfColorRef m_bkColour = 0xFFFFFF;
    PfColorRef m_textColour = 0;
    bool m_transparent = false;
    bool m_finished = false;
    bool m_recording = false;
    // The drawing library holds the current pen's width, caps, dashes and colour.
    bool m_penApplied = false;
    bool m_batching = false;
    // The ends (x0, y0, x1, y1) of the lines not stroked yet; the accessors
    // that hand out the drawing library's context or the pixels stroke them
    // first.
    mutable std::vector<double> m_batch;
    PfPoint m_pos;
    // The drawing library's clip as whole-pixel boxes cut to the image, and
    // whether the context draws straight onto the image; asked again after
    // anyone else had the context.
    mutable bool m_clipKnown = false;
    mutable bool m_clipPlain = false;
    mutable std::vector<PfRect> m_clipBoxes;
    // The ink tiles of a recording and whether they are those of what it holds.
    mutable std::vector<InkTile> m_ink;
    mutable bool m_inkKnown = false;
};
