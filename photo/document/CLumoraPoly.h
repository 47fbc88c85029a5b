#pragma once
// A point-list component: polygons, lines, curves, brush strokes, cut-out
// outlines and light strings.
#include <cstdint>
#include <string>
#include <vector>

#include "photo/document/CLumoraComponent.h"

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

    // The point array at a 1-based position: inserted before the point there
    // (at the end past the last), removed from it (nothing outside 1..count).
    // The capacity grows with the count.
    void InsertPoint(int position, tagPOINT point);
    void RemovePoint(int position);
    // The rectangle becomes the points' bounding box (kept without points);
    // the view repaints, every view without one.
    void RecalcBounds(CLumoraViewBase* view);

    std::uint8_t m_nStartArrowSize = 4;
    std::uint8_t m_nEndArrowSize = 4;
    std::uint8_t m_nStartArrow = 241;
    std::uint8_t m_nEndArrow = 19;
    // The points: m_points.size() is the count, m_nCapacity the array's size.
    std::vector<tagPOINT> m_points;
    std::uint16_t m_nCapacity = 0;
    std::uint8_t m_nOutlineForm = 0; // above 1: a curve through the points
    tagPOINT m_ptPatternOrigin{kLumoraUnset, kLumoraUnset};
    tagPOINT m_ptScaleAnchor{kLumoraUnset, kLumoraUnset};
    tagRECT m_rectCreation; // the tracking rectangle the polygon was made in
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
    std::int32_t m_nStringSetting = 0;
    std::int32_t m_nStringLength = 1;
    std::string m_strLightName;
    // Dots, colorizing and pattern edges.
    std::int32_t m_nDotStyle = 0; // 100 or 200 draw dots
    std::int32_t m_bColorize = 0;
    PfColorRef m_crColorize = PfRgb(255, 255, 255);
    std::int32_t m_nColorLevel = 50; // 0..200
    PfColorRef m_crPatternEdge = 0;
    std::int32_t m_nPatternEdgeSize = 0; // 0..40
    // Set by the polygon tool for its lit shapes; their handles are hidden.
    std::int32_t m_nLightingFlag = 0;
    // 300 square dots, otherwise round ones; not in the file.
    std::int32_t m_nDotShape = 0;
};
