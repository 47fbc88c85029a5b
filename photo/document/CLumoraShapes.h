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

// What placing a picture on the page takes from its view.
struct CLumoraPlacementSettings {
    bool autoScale = false;  // "AutoScale": plants drawn at their real size
    int projectDimension = 0; // how many feet the page is high
    int pageHeight = 0;       // page pixels
    bool sizeImport = false;  // "SizeImport": pictures larger than the screen are fitted without asking
    tagSIZE screen{0, 0};     // the desktop's client area
    tagSIZE frameClient{0, 0}; // the client area of the view's frame
};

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

    // Placing a picture on the page (images and lights). The picture is not
    // doubled past this width and height, nor fitted below it; real-size
    // factors above kMaximumFactor are cut to it.
    static constexpr int kMinimumSide = 30;
    static constexpr float kMaximumFactor = 3.0f;
    // The size a w x h picture of this component gets on the page (steps 5
    // to 7 of placing it): real size from the plant-size text, doubling of
    // small pictures, the fit size when fitting. Sides never end at 0.
    tagSIZE PlacedSize(int width, int height, const CLumoraPlacementSettings& settings, bool keepRealSize, bool fit,
                       tagSIZE fitSize) const;
    // The plant-size text in feet: a number, in inches when the text holds a
    // double quote; never below 4.
    static float PlantSizeFeet(const std::string& text);

protected:
    // The rectangle's record read aside, this component untouched: the
    // common part into base, the shape and the corner size into the part.
    // Lights and texts read their own record between reading and taking
    // over, so that a record refused anywhere leaves them as they were.
    struct RectPart {
        std::int32_t rotation = 0;
        std::int32_t shape = kRectangle;
        tagPOINT corner{16, 16};
    };
    RectPart ReadRectPart(PfArchiveReader& ar, CLumoraComponent& base) const;
    void TakeRectPart(CLumoraComponent& base, const RectPart& part);
    void CopyRectFields(const CLumoraRect& other);
    // Takes the decoded picture (null: a file that did not load) as the
    // component's own, fitted when asked, cropped, sized and placed at the
    // drop point (bottom centre) unless keepPosition. Without a picture the
    // component keeps its rectangle; false then.
    bool PlaceLoadedPicture(std::unique_ptr<PfBitmap> picture, CLumoraViewBase* view, const tagPOINT* drop, bool fit,
                            bool keepRealSize, bool keepPosition);
    // The natural pixel size of the picture at the same top-left corner;
    // nothing without a picture.
    void ResetPictureSize(CLumoraViewBase* view);
};

// A picture on the page; its record is exactly the rectangle's. Its brush
// is a masked texture pattern whose file is the picture's file.
class CLumoraImage : public CLumoraRect {
public:
    static const PfSerialClass kClass;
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
};

class CLumoraLight : public CLumoraRect {
public:
    static const PfSerialClass kClass;
    // Light strings and display figures have no pool; 505 is a path light.
    static constexpr int kTypeRound = 500, kTypePlain = 503, kTypeBeam = 505;
    // The pool's corners, handles 9 to 12.
    static constexpr int kPoolCorners = 4;

    CLumoraLight() = default;
    explicit CLumoraLight(const tagRECT& rect) : CLumoraRect(rect) {}

    const PfSerialClass& GetSerialClass() const override { return kClass; }
    void Store(PfArchiveWriter& ar) const override;
    void Load(PfArchiveReader& ar) override;

    // A copy with the picture set-up, the pool, the light settings, the
    // catalogue record, the display shape and a copy of the picture; the
    // document is not used and the caller adds the copy.
    CLumoraComponent* Clone(CLumoraEngineDoc* document) const override;
    // The properties dialog over the light, as one undo step.
    void OnEditProperties(CDocView* view) override;
    // Loads the brush's pattern file and places it as a picture is placed
    // (never fitted to the screen), then lays the pool out around the new
    // rectangle. A file that does not load leaves the light without a
    // picture, its rectangle and pool as they were; false then.
    bool LoadPicture(CLumoraViewBase* view, const tagPOINT* drop, bool keepPosition);
    bool PlacePicture(std::unique_ptr<PfBitmap> picture, CLumoraViewBase* view, const tagPOINT* drop,
                      bool keepPosition);
    // The natural pixel size of the picture, at the same top-left corner.
    void ResetSize(CLumoraViewBase* view);

    // Whether the light has a pool at all (not a light string or a display
    // figure).
    bool HasPool() const { return m_nLightType != kTypeRound && m_nLightType != kTypePlain; }
    // The four corners reaching one width beyond each side of the rectangle,
    // from 80 % of its height down to half a height below its foot, and the
    // bright spot between them; saturated at the ends of the int range.
    static void PoolLayout(const tagRECT& rect, tagPOINT corners[kPoolCorners], tagPOINT& brightSpot);
    // Lays the pool out around the rectangle: four points (the capacity at
    // least four) and the bright spot.
    void LayOutPool();

    // The pool: m_points.size() is the count, m_nCapacity the size of the
    // point array (never below the count).
    std::vector<tagPOINT> m_points;
    std::uint16_t m_nCapacity = 0;
    tagPOINT m_ptBrightSpot{kLumoraUnset, kLumoraUnset};
    tagPOINT m_ptSecondMarker{kLumoraUnset, kLumoraUnset}; // kept, never used
    std::int32_t m_bBrightSpot = 0;
    std::int32_t m_nMarkerWord = 1; // kept, never used
    std::int32_t m_bLedDisplay = 0;
    std::int32_t m_nBrightSpotSize = 1;
    PfColorRef m_crLight = PfRgb(255, 255, 220);
    std::int32_t m_nDepth = 3;
    std::int32_t m_nLightType = kTypeBeam;
    CDisplayLightData m_displayLight;

protected:
    bool HasRectangularRegion() const override { return m_nLightType == kTypePlain; }
    bool HasBeamHandles() const override { return HasPool(); }
    // Handles 9 to 12 are the pool's first four points, 13 the bright spot;
    // a light with fewer points has none of them to move.
    const tagPOINT* BeamPoints() const override { return HasFullPool() ? m_points.data() : nullptr; }
    const tagPOINT* AimPoint() const override { return HasFullPool() ? &m_ptBrightSpot : nullptr; }

private:
    bool HasFullPool() const { return HasPool() && m_points.size() >= kPoolCorners; }
};

struct CLumoraPaintContext;

class CLumoraText : public CLumoraRect {
public:
    static const PfSerialClass kClass;
    // The box style that, with near alignment, puts a filled label box
    // behind the text.
    static constexpr int kBoxStyleLabel = 8;
    // The default format flags: no font fallback (only the low byte is
    // stored, so a saved text reads 0).
    static constexpr std::uint32_t kDefaultFormatFlags = 0x400;

    // For reading: no text.
    CLumoraText() : m_strText() {}
    // A new label: "Text", centred, frame mode 0 over a plain rectangle.
    explicit CLumoraText(const tagRECT& rect) : CLumoraRect(rect) {}

    const PfSerialClass& GetSerialClass() const override { return kClass; }
    void Store(PfArchiveWriter& ar) const override;
    void Load(PfArchiveReader& ar) override;
    PfColorRef GetTextColor() const override;
    // The text's own colour, apart from the pen; a colour reference has no
    // alpha, so the text becomes opaque.
    void SetTextColor(PfColorRef colour) override;

    // The rectangle's handles without its line rules: a rounded box adds
    // its corner-size handle 9.
    int GetHandleCount() const override;
    tagPOINT GetHandle(int handle) const override;
    int GetHandleCursor(int handle) const override;
    // Handle 9 of a rounded box sets the corner size (the point taken as it
    // is); every other handle sizes the rectangle; then the rectangle grows
    // to the text.
    void MoveHandleTo(int handle, tagPOINT point, CLumoraViewBase* view, unsigned keyFlags,
                      int mirrorDelta = 0) override;
    // A copy of the rectangle values and every text field; the caller adds it.
    CLumoraComponent* Clone(CLumoraEngineDoc* document) const override;
    // The text dialog over the text; OK takes the new text and fits the
    // rectangle to it, as one undo step.
    void OnEditProperties(CDocView* view) override;
    // Face, size in twips, bold and italic declared; face "Arial" and 240
    // twips are the base's answer.
    void GetCharFormat(CLumoraCharFormat& format) const override;
    // Takes the face (whole) and the size (twips / 20, kept within 1..255)
    // the mask names, then fits the rectangle to the text.
    void SetCharFormat(CLumoraCharFormat format, CDocView* view) override;
    // The rectangle becomes the text's measured size (at least 4 by 9) plus
    // the pen on each side, at the same corner.
    void FitContent(CDocView* view) override;
    // Grows the rectangle until the text fits; never shrinks it.
    void GrowToText(CLumoraViewBase* view);
    // Grows the rectangle to at least minWidth by minHeight (with the pen);
    // the rectangle is changed directly, without moving the component.
    void EnsureMinSize(int minWidth, int minHeight);
    // The text's box laid out in the rectangle with the drawing font and
    // format: its width, and its height (1 for an empty text).
    int MeasureTextWidth() const;
    int MeasureTextHeight() const;

    // Draws the text part over what the rectangle part drew: the label box,
    // the shadow and the text, with the component's opacity and transforms.
    // Nothing when the category's layer is hidden.
    void DrawText(PfBitmap& target, const CLumoraPaintContext& context) const;
    // Whether the rectangle part is drawn under the text (frame modes 0..2).
    bool DrawsFrame() const { return m_nFrameMode >= 0 && m_nFrameMode <= 2; }
    // The shadow's offset in both directions for a font size.
    static int ShadowOffset(int points);

    std::int32_t m_nFrameMode = 0; // 0..2 draw the rectangle under the text
    std::string m_strText = "Text";
    PfColor m_crText = PfColor(255, 247, 255, 255);
    std::string m_strFace = "Arial";
    std::uint8_t m_nPointSize = 12;
    std::uint8_t m_nBoxStyle = 0;
    std::uint8_t m_nTrimming = 0;
    std::uint32_t m_nFormatFlags = kDefaultFormatFlags; // only the low byte is stored
    std::uint8_t m_nAlignment = 1;                      // 0 near, 1 centre, 2 far, both ways
};

#include "photo/document/CLumoraPoly.h"
#include "photo/document/CLumoraGroup.h"

// Makes every class of the component list known to the reader.
void LumoraAddComponentClasses(PfArchiveReader& ar);
