#pragma once
// The base of every object on the page of an image project: its bounds, its
// embedded picture with the picture's pixel region, the catalogue object
// record, shadow and colour-adjustment settings, rotation and flip, and the
// drawing properties it holds (a pen and a brush).
//
// The component record starts every derived record. It is read through a
// CLumoraArchiveReader, which says which file version the record belongs to
// (fields added later are read only past their version), which document
// reads it and where catalogue pictures come from; a plain archive reader
// reads the current version with no document and no catalogue. A record
// that ends early or holds a bad value throws the archive's error and leaves
// the component as it was.
//
// Ownership: the component owns its picture, region and matrices and holds
// one reference on each property, which it releases, never deletes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "photo/document/CLumoraProperty.h"
#include "photo/document/CObjectData.h"
#include "platform/PfArchive.h"
#include "platform/PfBitmap.h"
#include "platform/PfGdiTypes.h"
#include "platform/PfGraphics.h"
#include "platform/PfRegion.h"

class CLumoraEngineDoc;
class CLumoraGroup;
class CDocView;
class CLumoraViewBase;

// The value of a field that is not set.
constexpr std::int32_t kLumoraUnset = -32767;

// The versions of the project file at which component fields were added.
constexpr float kLumoraVersionAdjustments = 10.0f; // colour adjustments, picture index
constexpr float kLumoraVersionDepthShadow = 11.5f; // depth shadow, adjustment band
constexpr float kLumoraVersionLock = 14.25f;       // lock and proposal flags
constexpr float kLumoraVersionCurrent = 15.1f;

// Where a component being read finds its catalogue picture: the view's picture
// cache and the catalogue's picture files.
class CLumoraPictureSource {
public:
    virtual ~CLumoraPictureSource() = default;
    // The cached picture of the object and picture index, or null when the
    // cache is not in use or holds none.
    virtual const PfBitmap* CachedPicture(int objectId, int pictureIndex) = 0;
    // The file of the object's picture, or empty when the catalogue has none.
    virtual std::string PictureFile(int objectId, int pictureIndex) = 0;
};

// A reader of component records: the file version (checked finite when
// records are read), the reading document and the picture source, both
// optional.
class CLumoraArchiveReader : public PfArchiveReader {
public:
    explicit CLumoraArchiveReader(std::span<const std::uint8_t> data, float version = kLumoraVersionCurrent,
                                  CLumoraEngineDoc* document = nullptr, CLumoraPictureSource* pictures = nullptr)
        : PfArchiveReader(data), m_fVersion(version), m_pDocument(document), m_pPictures(pictures)
    {
    }
    float GetVersion() const { return m_fVersion; }
    void SetVersion(float version) { m_fVersion = version; }
    CLumoraEngineDoc* GetDocument() const { return m_pDocument; }
    CLumoraPictureSource* GetPictures() const { return m_pPictures; }

private:
    float m_fVersion;
    CLumoraEngineDoc* m_pDocument;
    CLumoraPictureSource* m_pPictures;
};

// A writer of component records; sizeObject is the "SizeObject" preference
// (written pictures scaled to the component's rectangle).
class CLumoraArchiveWriter : public PfArchiveWriter {
public:
    explicit CLumoraArchiveWriter(bool sizeObject = false)
        : PfArchiveWriter(PfTextEncoding::Windows1252), m_bSizeObject(sizeObject)
    {
    }
    bool GetSizeObject() const { return m_bSizeObject; }

private:
    bool m_bSizeObject;
};

// The character format a text component answers for its font: the mask
// tells which fields are meant; the height is in twips.
struct CLumoraCharFormat {
    static constexpr std::uint32_t kMaskBold = 0x00000001;
    static constexpr std::uint32_t kMaskItalic = 0x00000002;
    static constexpr std::uint32_t kMaskFace = 0x20000000;
    static constexpr std::uint32_t kMaskSize = 0x80000000;
    std::uint32_t dwMask = 0;
    std::uint32_t dwEffects = 0;
    std::int32_t yHeight = 0;
    std::string szFaceName;
};

class CLumoraComponent : public PfSerializable {
public:
    static const PfSerialClass kClass;

    // Flag bits of m_nFlags.
    static constexpr std::uint8_t kFlagOutline = 0x01;
    static constexpr std::uint8_t kFlagCentred = 0x02;
    static constexpr std::uint8_t kFlagFlipX = 0x10;
    static constexpr std::uint8_t kFlagFlipY = 0x20;

    // For reading: page 1, a pen then a brush, flags 0x07, everything else
    // as an old record leaves it (0, neutral adjustments, no picture).
    CLumoraComponent();
    explicit CLumoraComponent(const tagRECT& rect);
    ~CLumoraComponent() override;
    CLumoraComponent(const CLumoraComponent&) = delete;
    CLumoraComponent& operator=(const CLumoraComponent&) = delete;

    const PfSerialClass& GetSerialClass() const override { return kClass; }
    void Store(PfArchiveWriter& ar) const override;
    void Load(PfArchiveReader& ar) override;

    // Group behaviour; the base class has no members.
    virtual void CollectInto(std::vector<CLumoraComponent*>& list) { list.push_back(this); }
    virtual void AttachMembers() {}
    virtual void DetachMembers() {}
    virtual void ResolveMembers() {}
    virtual void DeleteSelf() { delete this; }
    // A new component of the same rectangle and state, with no document.
    virtual CLumoraComponent* Clone(CLumoraEngineDoc* document) const;
    virtual bool CanArrange() const { return true; }
    virtual PfPointF GetCenter() const;
    virtual void ResetPivot() { m_pivot = GetCenter(); }
    virtual PfColorRef GetTextColor() const;
    virtual void Reserved(PfColorRef) {}
    virtual void SetTextColor(PfColorRef) {}
    // "Arial" at 240 twips, mask face and size.
    virtual void GetCharFormat(CLumoraCharFormat& format) const;
    virtual void SetCharFormat(CLumoraCharFormat, CDocView*) {}

    // Code 1 sets the pen's dash style to value; the result is the code.
    virtual int OnPropertyChanged(int code, int value);
    // Outline and drawing hooks of the shapes; nothing in the base class.
    virtual void ApplyArrows(PfPen*, int) {}
    virtual void AddToPath(PfPath&) const {}
    // Cuts the region down to the component's outline; nothing in the base.
    virtual void IntersectRegion(PfRegion&) const {}
    virtual void FitContent(CDocView*) {}
    void EditProperties(CDocView* view) { OnEditProperties(view); }
    virtual void OnEditProperties(CDocView*) {}
    // Line-end arrows: 16 is no arrow; actions 61465 and 61466 pick the start
    // and the end.
    virtual int GetArrow(int actionId) const;
    virtual void SetArrow(int actionId, int value);
    virtual int GetStartArrowSize() const { return 1; }
    virtual int GetEndArrowSize() const { return 1; }
    virtual int GetStartArrow() const { return kNoArrow; }
    virtual int GetEndArrow() const { return kNoArrow; }
    virtual void SetStartArrowSize(int) {}
    virtual void SetEndArrowSize(int) {}
    virtual void SetStartArrow(int) {}
    virtual void SetEndArrow(int) {}
    static constexpr int kNoArrow = 16;
    static constexpr int kStartArrowAction = 61465;
    static constexpr int kEndArrowAction = 61466;

    // Asks the document's views to repaint the component (hint 1); nothing
    // without a document.
    void UpdateViews() const;
    // 1-based position in the document's list, 0 when not in it, -1 without
    // a document.
    int GetIndex() const;

    // Properties: the first with the id, or null.
    CLumoraProperty* GetProperty(int id) const;
    CLumoraPenProperty* GetPenProperty() const;
    CLumoraBrushProperty* GetBrushProperty() const;
    // Counts the property up and appends it.
    void AddProperty(CLumoraProperty* property);
    // Takes the property of the id out and releases it; nothing when absent.
    void RemoveProperty(int id);
    void ReleaseProperties();
    const std::vector<CLumoraProperty*>& GetProperties() const { return m_properties; }

    void SetOutlined(bool on) { SetFlag(kFlagOutline, on); }
    bool IsOutlined() const { return (m_nFlags & kFlagOutline) != 0; }
    void SetPictureCentred(bool on) { SetFlag(kFlagCentred, on); }
    bool IsPictureCentred() const { return (m_nFlags & kFlagCentred) != 0; }
    // Forwarded to the brush; 0 without one.
    int IsPatternMasked() const;
    int IsPatternStretched() const;
    void SetPatternMode(int mode);
    void SetPatternStretched(int stretch);
    void SetAlpha(std::uint8_t alpha);
    int GetPenWidth() const;
    int GetBrushType() const;
    // Nothing when the property is missing.
    void SetPenDashStyle(int style);
    void SetPenWidth(int width);
    void SetPenColor(PfColor colour);
    void SetBrushColor(PfColor colour);

    // True when the eight adjustments are exactly (1, 0, 1, 0, 1, 0, 0, 0).
    bool HasNeutralColors() const;
    // Copies the values listed for undo: properties, page, flags, rotation,
    // rectangles, picture size, along-line and object-picture flags, kind,
    // opacity, shadow settings, object record, adjustments and picture index.
    void CopyState(const CLumoraComponent& other);

    // A picture file decoded as a 24-bit picture; null when it cannot be
    // read or decoded (missing, a folder, not a picture, too large).
    static std::unique_ptr<PfBitmap> LoadPictureFile(const std::string& path);

    // The embedded picture (owned), or while it paints the view's cached
    // picture it borrows, and its region.
    const PfBitmap* GetPicture() const { return m_pPicture ? m_pPicture.get() : m_pLentPicture; }
    void SetPicture(std::unique_ptr<PfBitmap> picture)
    {
        m_pPicture = std::move(picture);
        m_pKeyedPicture.reset();
        m_undecodedPicture.clear();
    }
    // The view's cached picture lent for one paint (null ends the loan): no
    // copy is made, and the keyed copy stays while the same picture is lent.
    void LendPicture(const PfBitmap* picture) { m_pLentPicture = picture; }
    bool HasLentPicture() const { return !m_pPicture && m_pLentPicture; }
    // Whether the component holds, in place of a picture, the stored block
    // of one that did not decode (beyond the pixel limit, or damaged): saves
    // write it back as it stands until a picture is set.
    bool HoldsUndecodedPicture() const { return !m_undecodedPicture.empty(); }
    // The picture with its white keyed out, kept by the painter between
    // paints; a new picture drops it.
    // The keyed copy counts only for the picture it was made of.
    const PfBitmap* GetKeyedPicture() const
    {
        return m_pKeyedPicture && m_keyedSource == GetPicture() && m_keyedSerial == KeyedSerialOf(GetPicture())
            ? m_pKeyedPicture.get()
            : nullptr;
    }
    void SetKeyedPicture(std::unique_ptr<PfBitmap> keyed)
    {
        m_pKeyedPicture = std::move(keyed);
        m_keyedSource = m_pKeyedPicture ? GetPicture() : nullptr;
        m_keyedSerial = KeyedSerialOf(m_keyedSource);
    }
    const PfRegion& GetRegion() const { return m_region; }
    // A copy whose picture the view's cache holds takes its source's region.
    void SetRegion(const PfRegion& region) { m_region = region; }
    // The rotation and flip about the centre, null when there is none.
    const PfMatrix* GetRotationMatrix() const { return m_pRotation.get(); }
    const PfMatrix* GetFlipMatrix() const { return m_pFlip.get(); }
    // Sets the rotation (brought into 0..359 exactly) and rebuilds both matrices.
    void SetRotation(std::int64_t degrees);
    void SetFlags(std::uint8_t flags);

    // Geometry. Rotation angles are whole degrees brought into 0..359; with
    // store the angle becomes the component's rotation.
    void RotateAbout(float angle, PfPointF centre, bool store);
    void Rotate(float angle, bool store) { RotateAbout(angle, GetCenter(), store); }
    // With toggle, negates the rotation and toggles the bits; in every case
    // rebuilds the mirror about the current centre.
    void Flip(std::uint8_t bits, bool toggle);
    // The mirror then the rotation, or null when neither exists; owned by the caller.
    std::unique_ptr<PfMatrix> CopyTransforms() const;
    std::unique_ptr<PfMatrix> CopySecondTransform() const;
    // Points through the drawing transform or its inverse, truncated; nothing
    // without a transform or for texture-filled areas painted untransformed.
    void TransformPoints(tagPOINT* points, int count) const;
    void ToLocalPoints(tagPOINT* points, int count) const;
    static void TransformRect(const PfMatrix* matrix, tagRECT& rect);
    // The box around the transformed, normalised bounds.
    virtual tagRECT GetBounds() const;

    // Handles, numbered from 1: 8 around the bounds, none for a grouped component.
    virtual int GetHandleCount() const;
    virtual tagPOINT GetHandle(int handle) const;
    // The cursor id of a handle (the platform's size cursors, or 1200).
    virtual int GetHandleCursor(int handle) const;
    // The first of handles 1..8 exactly at point, else 0.
    virtual int FindHandleAt(tagPOINT point) const;
    // Unselected hit test: the local point within the normalised bounds.
    virtual int HitTestUnselected(tagPOINT point) const;
    // Whether the component meets the rectangle; the view (may be null)
    // lets shapes test their picture's outline, which plain skips.
    virtual bool Intersects(const tagRECT& rect, CLumoraViewBase* view = nullptr, int plain = 0) const;
    virtual bool IsInside(const tagRECT& rect) const;
    virtual bool IntersectsWithMargin(const tagRECT& rect) const;
    // Whether the band around the segment, as wide as the pen on each side
    // (at least 5), meets the rectangle; HitTestSegment tests the 2 × 2
    // rectangle around a point. A segment of no length is a square band.
    bool RectHitsSegment(const tagRECT& rect, int x1, int y1, int x2, int y2) const;
    bool HitTestSegment(int x, int y, int x1, int y1, int x2, int y2) const;

    // Moves the bounds and rebuilds the transforms. With a view the view
    // repaints the old and new areas and the picture's quad, a light's beam
    // and aim point and the shadow tip move along; without one every view
    // of the document repaints and those points stay.
    virtual void MoveTo(const tagRECT& rect, CLumoraViewBase* view = nullptr);
    virtual void Offset(int dx, int dy);
    // Drags a handle to point; Ctrl (key flag 8) keeps the proportions.
    // Handles 9 to 12 of a light with a beam move its beam points, 13 its aim
    // point. The transforms stay as they were until MoveTo or Offset ends
    // the drag. mirrorDelta is for the shapes whose handles mirror each other
    // (polygons' pattern quads); the base class does not use it.
    virtual void MoveHandleTo(int handle, tagPOINT point, CLumoraViewBase* view, unsigned keyFlags,
                              int mirrorDelta = 0);
    void TransformBy(const PfMatrix& m1, const PfMatrix& m2, CLumoraViewBase* view = nullptr);
    virtual void MovePivot(PfPointF pivot);
    PfPointF GetPivot() const { return m_pivot; }

    tagRECT m_rect;
    tagRECT m_rectSaved;
    CLumoraEngineDoc* m_pDocument = nullptr;
    std::int32_t m_nPage = 1;
    CLumoraGroup* m_pGroup = nullptr;
    tagPOINT m_quad[4];
    PfPointF m_pivot;
    mutable std::int32_t m_nPictureWidth = 0; // set by Store to the written size
    mutable std::int32_t m_nPictureHeight = 0;
    std::int32_t m_bAlongLine = 0;
    std::int32_t m_bObjectPicture = 0;
    std::int32_t m_nKind = 0;
    std::int32_t m_nOpacity = 100;
    tagPOINT m_ptShadowTip{kLumoraUnset, kLumoraUnset};
    std::int32_t m_bShadow = 0;
    std::int32_t m_bDepthShadow = 0;
    std::int32_t m_bSharedPicture = 0;
    CObjectData m_objectData;
    float m_fContrast = 1;
    float m_fBrightness = 0;
    float m_fSaturation = 1;
    float m_fHue = 0;
    float m_fGamma = 1;
    float m_fRedShift = 0;
    float m_fGreenShift = 0;
    float m_fBlueShift = 0;
    std::int32_t m_nPictureIndex = -1;
    float m_fAdjustRegion = 0;
    std::int32_t m_bLocked = 0;
    std::int32_t m_bInProposal = 1;

    std::uint8_t GetFlags() const { return m_nFlags; }
    int GetRotation() const { return m_nRotation; }
    int GetPictureBytes() const { return m_nPictureBytes; }

protected:
    // A light's beam: 13 handles instead of 8; its four beam points and its
    // aim point (handles 9 to 12 and 13), null while no beam point is placed.
    virtual bool HasBeamHandles() const { return false; }
    virtual const tagPOINT* BeamPoints() const { return nullptr; }
    virtual const tagPOINT* AimPoint() const { return nullptr; }
    tagPOINT* MutableBeamPoints() { return const_cast<tagPOINT*>(BeamPoints()); }
    tagPOINT* MutableAimPoint() { return const_cast<tagPOINT*>(AimPoint()); }
    // Whether the picture's region is its whole rectangle rather than its
    // non-white pixels (lights drawn as plain rectangles).
    virtual bool HasRectangularRegion() const { return false; }
    // Whether this component is painted untransformed (texture-filled areas).
    bool PaintedUntransformed() const;
    // Rebuilds the picture's region (whole rectangle or non-white pixels);
    // empty without a picture. For records whose additions decide the form.
    void RebuildRegion();
    // The component's own record read into r, this one untouched (the
    // rotation is returned), and r taken over whole: a derived record reads
    // its own part between the two, so that a record refused anywhere leaves
    // the component as it was.
    std::int32_t ReadBase(PfArchiveReader& ar, CLumoraComponent& r) const;
    void TakeBase(CLumoraComponent& r, std::int32_t rotation);

private:
    void CopyFields(const CLumoraComponent& other);
    void SetFlag(std::uint8_t bit, bool on);
    void RebuildTransforms();

    std::unique_ptr<PfBitmap> m_pPicture;
    std::vector<std::uint8_t> m_undecodedPicture;
    std::unique_ptr<PfBitmap> m_pKeyedPicture;
    // The picture lent for the paint under way (the view's cache owns it),
    // and the picture and its serial the keyed copy was made of.
    const PfBitmap* m_pLentPicture = nullptr;
    const PfBitmap* m_keyedSource = nullptr;
    std::uint64_t m_keyedSerial = 0;
    static std::uint64_t KeyedSerialOf(const PfBitmap* picture) { return picture ? picture->Serial() : 0; }
    PfRegion m_region;
    std::uint8_t m_nFlags = 0x07;
    std::int32_t m_nRotation = 0;
    std::unique_ptr<PfMatrix> m_pRotation;
    std::unique_ptr<PfMatrix> m_pFlip;
    // The written block length, set by Store.
    mutable std::int32_t m_nPictureBytes = 0;
    std::vector<CLumoraProperty*> m_properties;
};
