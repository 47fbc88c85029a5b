#pragma once
// The concrete components of an image project: rectangles (with the images,
// lights and texts built on them), polygons and groups. Each adds its fields
// to the component record; their drawing and editing are added separately.
//
// Reading: a record that ends early or holds a bad value throws the archive's
// error; the object being read is then discarded by the reader of the list.
#include <cstdint>
#include <string>
#include <vector>

#include "photo/document/CLumoraComponent.h"

class CLumoraRect : public CLumoraComponent {
public:
    static const PfSerialClass kClass;
    // Shapes; 6 is the cut-out rectangle of the area tool. A line or an
    // arrow runs from the stored first corner to the stored second one.
    static constexpr int kRectangle = 0, kRoundRect = 1, kEllipse = 2, kLine = 3, kArrow = 4, kCutOut = 6;
    // The corner-size handle of a rounded rectangle.
    static constexpr int kCornerHandle = 9;

    CLumoraRect() = default;
    explicit CLumoraRect(const tagRECT& rect) : CLumoraComponent(rect) {}

    const PfSerialClass& GetSerialClass() const override { return kClass; }
    void Store(PfArchiveWriter& ar) const override;
    void Load(PfArchiveReader& ar) override;

    // A line or an arrow has 2 handles (the second is the base's 5); a
    // rounded rectangle one more, its corner size.
    int GetHandleCount() const override;
    tagPOINT GetHandle(int handle) const override;
    int GetHandleCursor(int handle) const override;
    // The outline: rectangle, rounded rectangle or ellipse of the normalised
    // rectangle; lines, arrows and cut-out areas add nothing.
    void AddToPath(PfPath& path) const override;
    // The region cut down to that outline (pixels whose centres lie inside);
    // a shape without an outline leaves nothing.
    void IntersectRegion(PfRegion& region) const override;
    // Whether the shape meets the rectangle: the picture's outline (shape 0,
    // with a view and not plain), the rounded rectangle, the ellipse or the
    // band around a line, through the drawing transforms.
    bool Intersects(const tagRECT& rect, CLumoraViewBase* view = nullptr, int plain = 0) const override;
    CLumoraComponent* Clone(CLumoraEngineDoc* document) const override;
    void MoveHandleTo(int handle, tagPOINT point, CLumoraViewBase* view, unsigned keyFlags,
                      int mirrorDelta = 0) override;

    bool IsLine() const { return m_nShape == kLine || m_nShape == kArrow; }

    std::int32_t m_nShape = kRectangle; // a byte in the record
    tagPOINT m_ptCorner{16, 16};        // the rounded corners' width and height

protected:
    void CopyRectFields(const CLumoraRect& other);
};

// What placing a picture on the page takes from its view.
struct CLumoraPlacementSettings {
    bool autoScale = false;  // "AutoScale": plants drawn at their real size
    int projectDimension = 0; // how many feet the page is high
    int pageHeight = 0;       // page pixels
    bool sizeImport = false;  // "SizeImport": pictures larger than the screen are fitted without asking
    tagSIZE screen{0, 0};     // the desktop's client area
    tagSIZE frameClient{0, 0}; // the client area of the view's frame
};

// A picture on the page; its record is exactly the rectangle's. Its brush
// is a masked texture pattern whose file is the picture's file.
class CLumoraImage : public CLumoraRect {
public:
    static const PfSerialClass kClass;
    // The picture is not doubled past this width and height, nor fitted
    // below it.
    static constexpr int kMinimumSide = 30;
    // Real-size factors above this are cut to it.
    static constexpr float kMaximumFactor = 3.0f;

    CLumoraImage() = default;
    explicit CLumoraImage(const tagRECT& rect) : CLumoraRect(rect) {}
    const PfSerialClass& GetSerialClass() const override { return kClass; }

    // A copy set up as a picture (masked texture, pen width 1, no outline)
    // with a copy of the picture and its outline; the caller adds it.
    CLumoraComponent* Clone(CLumoraEngineDoc* document) const override;
    // The properties dialog over the picture, as one undo step.
    void OnEditProperties(CDocView* view) override;

    // Loads the brush's pattern file, fits and crops the picture and gives
    // the component its size (real size, doubling, fitting) and place (the
    // drop point at the bottom centre unless keepPosition). A file that does
    // not load leaves the component without a picture and its rectangle as
    // it was. False in that case.
    bool LoadPicture(CLumoraViewBase* view, const tagPOINT* drop, bool fit, bool keepRealSize, bool keepPosition);
    // The same from a picture already decoded (null: as a file that did not
    // load).
    bool PlacePicture(std::unique_ptr<PfBitmap> picture, CLumoraViewBase* view, const tagPOINT* drop, bool fit,
                      bool keepRealSize, bool keepPosition);
    // The natural pixel size of the picture, at the same top-left corner.
    void ResetSize(CLumoraViewBase* view);

    // The size a w x h picture of this component gets on the page (steps 5
    // to 7 of placing it): real size from the plant-size text, doubling of
    // small pictures, the fit size when fitting. Sides never end at 0.
    tagSIZE PlacedSize(int width, int height, const CLumoraPlacementSettings& settings, bool keepRealSize, bool fit,
                       tagSIZE fitSize) const;
    // The plant-size text in feet: a number, in inches when the text holds a
    // double quote; never below 4.
    static float PlantSizeFeet(const std::string& text);
};

class CLumoraLight : public CLumoraRect {
public:
    static const PfSerialClass kClass;
    static constexpr int kTypeRound = 500, kTypePlain = 503, kTypeBeam = 505;

    CLumoraLight() = default;
    explicit CLumoraLight(const tagRECT& rect) : CLumoraRect(rect) {}

    const PfSerialClass& GetSerialClass() const override { return kClass; }
    void Store(PfArchiveWriter& ar) const override;
    void Load(PfArchiveReader& ar) override;

    // The outline points: m_points.size() is the count, m_nCapacity the size
    // of the point array (never below the count).
    std::vector<tagPOINT> m_points;
    std::uint16_t m_nCapacity = 0;
    tagPOINT m_ptRef1{kLumoraUnset, kLumoraUnset};
    tagPOINT m_ptRef2{kLumoraUnset, kLumoraUnset};
    std::int32_t m_bBrightSpot = 0;
    std::int32_t m_nLightSetting1 = 1;
    std::int32_t m_nLightSetting2 = 0;
    std::int32_t m_nBrightSpotSize = 1;
    PfColorRef m_crLight = PfRgb(255, 255, 220);
    std::int32_t m_nDepth = 3;
    std::int32_t m_nLightType = kTypeBeam;
    CDisplayLightData m_displayLight;
    // The beam: its point count and four points (x unset in the first when
    // none were placed). Drawing places a default beam; not in the file.
    std::int32_t m_nBeamCount = 0;
    tagPOINT m_beam[4]{{kLumoraUnset, kLumoraUnset}, {}, {}, {}};

protected:
    bool HasRectangularRegion() const override { return m_nLightType == kTypePlain; }
    bool HasBeamHandles() const override { return m_nLightType != kTypeRound && m_nLightType != kTypePlain; }
    const tagPOINT* BeamPoints() const override { return m_nBeamCount >= 1 ? m_beam : nullptr; }
    // The aim point is the bright spot's centre (m_ptRef1).
    const tagPOINT* AimPoint() const override { return m_nBeamCount >= 1 ? &m_ptRef1 : nullptr; }
};

class CLumoraText : public CLumoraRect {
public:
    static const PfSerialClass kClass;

    CLumoraText() = default;
    explicit CLumoraText(const tagRECT& rect) : CLumoraRect(rect) {}

    const PfSerialClass& GetSerialClass() const override { return kClass; }
    void Store(PfArchiveWriter& ar) const override;
    void Load(PfArchiveReader& ar) override;
    PfColorRef GetTextColor() const override;
    // The text's own colour (its alpha kept), apart from the pen.
    void SetTextColor(PfColorRef colour) override;

    std::int32_t m_nBoxStyle = 0; // 0..2 draw the rectangle under the text
    std::string m_strText = "Text";
    PfColor m_crText = PfColor(255, 247, 255, 255);
    std::string m_strFace = "Arial";
    std::uint8_t m_nPointSize = 12;
    std::uint8_t m_nEffect = 0;
    std::uint8_t m_nTrimming = 0;
    std::uint32_t m_nFormatFlags = 0x400; // only the low byte is stored
    std::uint8_t m_nAlignment = 1;        // 0 near, 1 centre, 2 far
};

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

// Components moved and edited as one. The members stay in the document's
// list; the group points to them and each member points back.
class CLumoraGroup : public CLumoraComponent {
public:
    static const PfSerialClass kClass;

    CLumoraGroup() = default;
    explicit CLumoraGroup(const tagRECT& rect) : CLumoraComponent(rect) {}

    const PfSerialClass& GetSerialClass() const override { return kClass; }
    // Each member as its 1-based position in the document's list, -1 when
    // the group or the member has no document.
    void Store(PfArchiveWriter& ar) const override;
    // Keeps the positions; ResolveMembers turns them into members.
    void Load(PfArchiveReader& ar) override;

    void CollectInto(std::vector<CLumoraComponent*>& list) override;
    void AttachMembers() override;
    void DetachMembers() override;
    // Rebuilds the members from the stored positions in the document's list
    // and forgets the positions. Positions that name no component, the group
    // itself, a member of another group or one named twice are passed over.
    void ResolveMembers() override;

    void AddMember(CLumoraComponent* member);
    const std::vector<CLumoraComponent*>& GetMembers() const { return m_members; }
    const std::vector<std::int32_t>& GetStoredPositions() const { return m_positions; }

private:
    std::vector<CLumoraComponent*> m_members; // not owned
    std::vector<std::int32_t> m_positions;
};

// Makes every class of the component list known to the reader.
void LumoraAddComponentClasses(PfArchiveReader& ar);
