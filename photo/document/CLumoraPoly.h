#pragma once
// A point-list component: polygons, lines, curves, brush strokes, cut-out
// outlines and light strings.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "photo/document/CLumoraComponent.h"
#include "photo/document/CObjectData.h"

// The pattern a pattern command left for the next polygon: its file ("TEMP"
// names the temporary picture), the temporary picture, the catalogue record
// and the rectangle of the object it was made from (empty when none).
struct CLumoraPendingPattern {
    std::string file;
    std::unique_ptr<PfBitmap> picture;
    CObjectData record;
    tagRECT rect{0, 0, 0, 0};
};
// The one pending pattern of the program.
CLumoraPendingPattern& LumoraPendingPattern();

class CLumoraPoly : public CLumoraComponent {
public:
    static const PfSerialClass kClass;

    CLumoraPoly();
    explicit CLumoraPoly(const tagRECT& rect);

    const PfSerialClass& GetSerialClass() const override { return kClass; }
    void Store(PfArchiveWriter& ar) const override;
    void Load(PfArchiveReader& ar) override;

    int GetStartArrowSize() const override { return m_nStartArrowSize; }
    int GetEndArrowSize() const override { return m_nEndArrowSize; }
    int GetStartArrow() const override { return m_nStartArrow; }
    int GetEndArrow() const override { return m_nEndArrow; }
    void SetStartArrowSize(int v) override { m_nStartArrowSize = static_cast<std::uint8_t>(v); }
    void SetEndArrowSize(int v) override { m_nEndArrowSize = static_cast<std::uint8_t>(v); }
    void SetStartArrow(int v) override { m_nStartArrow = static_cast<std::uint8_t>(v); }
    void SetEndArrow(int v) override { m_nEndArrow = static_cast<std::uint8_t>(v); }

    // Point styles: how the points are joined.
    static constexpr int kStylePolygon = 0, kStyleLine = 1, kStyleCurve = 2, kStyleClosedCurve = 3,
                         kStylePerspective = 6, kStyleCutOut = 7, kStyleOutline = 9, kStyleCurveUp = 13,
                         kStyleMeasured = 14, kStyleCurveDown = 15, kStyleLineDown = 16, kStyleMeasured2 = 17;
    // The file holds the count and the capacity in 16 bits.
    static constexpr int kMaxPoints = 0xFFFF;
    static constexpr int kGrowBy = 10;

    // Appends a point (a point equal to the last is skipped), growing the
    // array by 10 when it is full; the rectangle follows the points and the
    // view repaints when it did not change. False when the point was
    // skipped or the list holds kMaxPoints already (it stays unchanged).
    bool AddPoint(tagPOINT point, CLumoraViewBase* view);
    // The point at a 1-based position (the end past the last), even when it
    // equals its neighbour; false, nothing changed, at kMaxPoints.
    bool InsertPoint(int index, tagPOINT point);
    // Takes the point at a 1-based position out; nothing outside 1..count.
    void RemovePoint(int index);
    // The rectangle from the points (the bounds of the curve for curves);
    // the old and new areas repaint. False when it stays as it was.
    bool RecalcBounds(CLumoraViewBase* view);
    // Where a new point goes: i + 1 when (x, y) lies on segment i -> i + 1,
    // 1 on the closing segment of a closed shape, else 0.
    using CLumoraComponent::HitTestSegment;
    int HitTestSegment(int x, int y) const;

    int GetHandleCount() const override;
    // Points 1..count, then (select tool, closed shape of 3 points or more)
    // the pattern origin, height point and quad corners, each given its
    // default when first asked for.
    tagPOINT GetHandle(int handle) const override;
    int GetHandleCursor(int handle) const override;
    // How many pattern handles the hit test adds to the points.
    int GetPatternHandleCount() const;
    void AddToPath(PfPath& path) const override;
    void IntersectRegion(PfRegion& region) const override;
    bool Intersects(const tagRECT& rect, CLumoraViewBase* view = nullptr, int plain = 0) const override;
    CLumoraComponent* Clone(CLumoraEngineDoc* document) const override;
    // Translates points, pattern points, the shadow tip and the pattern
    // rectangle with the rectangle's top-left corner; never scales.
    void MoveTo(const tagRECT& rect, CLumoraViewBase* view = nullptr) override;
    // The rectangle and every point; the pattern handles stay.
    void Offset(int dx, int dy) override;
    void MoveHandleTo(int handle, tagPOINT point, CLumoraViewBase* view, unsigned keyFlags,
                      int mirrorDelta = 0) override;
    void ApplyArrows(PfPen* pen, int type) override;
    // The properties dialog as one undo step; unless the fill is a masked
    // texture, the pattern rectangle becomes the shape's rectangle first.
    void OnEditProperties(CDocView* view) override;

    // The shape test by style: the filled polygon, the band a line or curve
    // covers, or the picture's outline. False on any failure.
    virtual bool IntersectsShape(const tagRECT& rect, CLumoraViewBase* view) const;
    // 0 unless selected; else the first point whose handle box holds (x, y).
    virtual int HitTestPoints(int x, int y, CLumoraViewBase* view, bool selected) const;
    // A 1-based point through the drawing transform.
    virtual tagPOINT GetPoint(int index) const;
    virtual void MovePoint(int index, tagPOINT point, CLumoraViewBase* view);
    // Takes the pending pattern picture (CLumoraPendingPattern).
    virtual void TakePatternPicture(CLumoraViewBase* view, bool keepOwnPicture);

    bool IsClosedStyle() const { return m_nStyle == kStylePolygon || m_nStyle == kStyleClosedCurve; }
    // The code of the current tool: pattern handles show only to the select
    // tool (0), and the dimension-linkables tool (34) sees every handle of a
    // closed shape as a north-south size. The editing view's tools install
    // the question; without it the select tool counts as current.
    static int (*s_pCurrentToolCode)();
    static constexpr int kToolSelect = 0, kToolDimensionLinkables = 34;

    std::uint8_t m_nStartArrowSize = 4;
    std::uint8_t m_nEndArrowSize = 4;
    std::uint8_t m_nStartArrow = 241;
    std::uint8_t m_nEndArrow = 19;
    // The points: m_points.size() is the count, m_nCapacity the array's size.
    std::vector<tagPOINT> m_points;
    std::uint16_t m_nCapacity = 0;
    std::uint8_t m_nStyle = 0; // above 1: a curve through the points
    tagPOINT m_ptPatternOrigin{kLumoraUnset, kLumoraUnset};
    tagPOINT m_ptPatternHeight{kLumoraUnset, kLumoraUnset};
    tagRECT m_rectPattern; // the tracking rectangle the polygon was made in
    // Light-string settings.
    std::int32_t m_bStringBrightSpot = 0;
    std::int32_t m_nStringBrightSpotSize = 1;
    std::int32_t m_nStringLightType = 0; // 1000..1042
    std::int32_t m_nStringSize = 3;      // -30..30
    std::int32_t m_nStringGlow = 5;      // -30..30
    float m_fCurve = 0;
    std::int32_t m_nSpacing = 11;
    std::int32_t m_nBulbs = 5;
    std::int32_t m_nLightObjectId = 0;
    PfColorRef m_crStringLight = PfRgb(255, 255, 154);
    std::int32_t m_nStringDepth = 5;
    std::int32_t m_nStrokeMode1 = 0;
    std::int32_t m_nStringLength = 1;
    std::string m_strLightName;
    // Dots, colorizing and pattern edges.
    std::int32_t m_nStrokeMode2 = 0; // 100 or 200 draw dots
    std::int32_t m_bTint = 0;
    PfColorRef m_crTint = PfRgb(255, 255, 255);
    std::int32_t m_nTintAlpha = 50; // 0..200
    PfColorRef m_crEdge = 0;
    std::int32_t m_nEdgeWidth = 0; // 0..40
    // Set by the polygon tool for its lit shapes; their handles are hidden.
    std::int32_t m_nLightingFlag = 0;
    // 300 square dots, otherwise round ones; not in the file.
    std::int32_t m_nDotShape = 0;
};
