/*
 * Holds the state shared by a document's components, its pen and brush properties, and its archive
 * record. The setters go through the reference-counted property list and tolerate a missing pen or
 * brush. Store writes the fields in a fixed order that ReadBase follows, with the later groups of
 * fields read by file version. Loading runs in two steps: ReadBase fills a temporary component and
 * may throw, then TakeBase moves the result into the real one. Flags and rotation feed stored
 * transforms and the picture feeds a stored region, so each must be rebuilt when its source
 * changes.
 */
#include "photo/document/CLumoraComponent.h"

#include <cmath>
#include <utility>

#include "photo/effects/BitmapFitting.h"
#include "photo/effects/ImageSaving.h"
#include "photo/effects/PictureRegions.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"

const PfSerialClass CLumoraComponent::kClass = {
    "CLumoraComponent", 1, false, [] { return std::unique_ptr<PfSerializable>(new CLumoraComponent); }};

namespace {

// Written with a block length of 1 when there is no picture to store. ReadBase keeps undecodable
// bytes only from blocks longer than 1, so this byte is dropped on reading and is not mistaken for
// a user's picture.
constexpr std::uint8_t kPlaceholderBlock = 1;

void WriteRect(PfArchiveWriter& ar, const tagRECT& r)
{
    ar.WriteLong(r.left);
    ar.WriteLong(r.top);
    ar.WriteLong(r.right);
    ar.WriteLong(r.bottom);
}

tagRECT ReadRect(PfArchiveReader& ar)
{
    tagRECT r;
    r.left = ar.ReadLong();
    r.top = ar.ReadLong();
    r.right = ar.ReadLong();
    r.bottom = ar.ReadLong();
    return r;
}

// The PNG of the picture, or empty when there is no PNG encoder or the
// picture cannot be encoded.
std::vector<std::uint8_t> EncodePng(const PfBitmap& picture)
{
    PfClsid clsid;
    std::vector<std::uint8_t> png;
    if (GetImageEncoderClsid("image/png", &clsid) < 0 || !PfEncodePng(picture.ToImage(), png))
        png.clear();
    return png;
}

// A 24-bit picture from encoded bytes, or null when they do not decode.
std::unique_ptr<PfBitmap> DecodePicture(const std::uint8_t* data, std::size_t size, bool pngOnly)
{
    PfImage image;
    // The picture block inside a record is accepted as PNG only; a catalogue file may be in any
    // format PfDecodeImage knows.
    const PfCodecStatus status = pngOnly ? PfDecodePng(data, size, image) : PfDecodeImage(data, size, image);
    if (status != PfCodecStatus::Ok || image.IsEmpty())
        return nullptr;
    return PfBitmap::FromImage(image, PfPixelFormat::Rgb24);
}

std::unique_ptr<PfBitmap> LoadPictureFile(const std::string& path)
{
    try {
        const std::vector<std::uint8_t> bytes = PfArchiveReader::ReadFile(path, std::uint64_t(1) << 28);
        return DecodePicture(bytes.data(), bytes.size(), false);
    } catch (const PfArchiveError&) {
        return nullptr; // an unreadable catalogue file leaves the component without a picture
    }
}

// Widened before subtracting: from -2000000000 to 2000000000 is 4000000000, which does not fit 32
// bits.
std::int64_t Extent(std::int32_t from, std::int32_t to) { return std::int64_t{to} - from; }

// No picture gives an empty region and a rectangular component the full picture area, at the cost
// of no pixel scan. Otherwise the region is made from the pixels with white as the given colour,
// and a null result also ends as an empty region.
PfRegion RegionOf(const PfBitmap* picture, bool rectangular)
{
    if (!picture)
        return PfRegion();
    if (rectangular)
        return PfRegion(PfRect{0, 0, picture->Width(), picture->Height()});
    if (std::unique_ptr<PfRegion> region = CreateRegionFromBitmap(picture, PfRgb(255, 255, 255), 0))
        return *region;
    return PfRegion();
}

} // namespace

// The leading :: picks the file-local function; without it the member would call itself without
// end.
std::unique_ptr<PfBitmap> CLumoraComponent::LoadPictureFile(const std::string& path) { return ::LoadPictureFile(path); }

CLumoraComponent::CLumoraComponent()
{
    // Both properties exist from the start, but RemoveProperty can take either away, which is why
    // the accessors below test for null.
    AddProperty(new CLumoraPenProperty());
    AddProperty(new CLumoraBrushProperty());
}

CLumoraComponent::CLumoraComponent(const tagRECT& rect) : CLumoraComponent()
{
    // Delegating first means the pen and brush are already there. A picture index of -1 stands for
    // none chosen; ReadBase turns it into 1 when it has to ask the catalogue for a file.
    m_rect = rect;
    m_rectSaved = rect;
    m_nPictureIndex = -1;
}

// The properties are released, not deleted, because another holder may still have a reference to
// them.
CLumoraComponent::~CLumoraComponent() { ReleaseProperties(); }

CLumoraProperty* CLumoraComponent::GetProperty(int id) const
{
    // The first match wins, so of two properties with the same id the one added earlier is found.
    // The caller gets a borrowed pointer.
    for (CLumoraProperty* p : m_properties)
        if (p->GetId() == id)
            return p;
    return nullptr;
}

CLumoraPenProperty* CLumoraComponent::GetPenProperty() const
{
    // The cast yields null both when the property is missing and when the one under this id is of
    // another class.
    return dynamic_cast<CLumoraPenProperty*>(GetProperty(CLumoraProperty::kPenId));
}

CLumoraBrushProperty* CLumoraComponent::GetBrushProperty() const
{
    return dynamic_cast<CLumoraBrushProperty*>(GetProperty(CLumoraProperty::kBrushId));
}

void CLumoraComponent::AddProperty(CLumoraProperty* property)
{
    if (!property)
        return;
    // The list holds one reference of its own for each entry, given back by RemoveProperty or
    // ReleaseProperties. A property already in the list under the same id is not replaced.
    property->SetRefCount(property->GetRefCount() + 1);
    m_properties.push_back(property);
}

void CLumoraComponent::RemoveProperty(int id)
{
    for (auto it = m_properties.begin(); it != m_properties.end(); ++it)
        if ((*it)->GetId() == id) {
            // The pointer is saved because erase invalidates the iterator. Returning at once also
            // keeps the loop from stepping on it.
            CLumoraProperty* p = *it;
            m_properties.erase(it);
            p->Release();
            return;
        }
}

void CLumoraComponent::ReleaseProperties()
{
    // The list is emptied before the first Release, so the component no longer points at a
    // property that may be going away, and a second call finds nothing to release.
    std::vector<CLumoraProperty*> held;
    held.swap(m_properties);
    for (CLumoraProperty* p : held)
        p->Release();
}

int CLumoraComponent::IsPatternMasked() const
{
    const CLumoraBrushProperty* b = GetBrushProperty();
    return b ? b->GetPatternMode() : 0;
}

int CLumoraComponent::IsPatternStretched() const
{
    const CLumoraBrushProperty* b = GetBrushProperty();
    return b ? b->GetStretch() : 0;
}

void CLumoraComponent::SetPatternMode(int mode)
{
    if (CLumoraBrushProperty* b = GetBrushProperty())
        b->SetPatternMode(mode);
}

void CLumoraComponent::SetPatternStretched(int stretch)
{
    if (CLumoraBrushProperty* b = GetBrushProperty())
        b->SetStretch(static_cast<std::uint8_t>(stretch));
}

void CLumoraComponent::SetAlpha(std::uint8_t alpha)
{
    // The brush and the pen's inner brush get the same alpha. Unlike the colour setters this does
    // not update the views, so a caller that wants a redraw must ask for it.
    if (CLumoraBrushProperty* b = GetBrushProperty())
        b->SetAlpha(alpha);
    if (CLumoraPenProperty* p = GetPenProperty())
        p->GetInnerBrush()->SetAlpha(alpha);
}

int CLumoraComponent::GetPenWidth() const
{
    const CLumoraPenProperty* p = GetPenProperty();
    return p ? p->GetWidth() : 0;
}

int CLumoraComponent::GetBrushType() const
{
    const CLumoraBrushProperty* b = GetBrushProperty();
    return b ? b->GetBrushType() : 0;
}

void CLumoraComponent::SetPenDashStyle(int style)
{
    if (CLumoraPenProperty* p = GetPenProperty()) {
        p->SetDashStyle(style);
        UpdateViews();
    }
}

void CLumoraComponent::SetPenWidth(int width)
{
    if (CLumoraPenProperty* p = GetPenProperty()) {
        p->SetWidth(static_cast<std::uint8_t>(width)); // the record keeps the low byte
        UpdateViews();
    }
}

void CLumoraComponent::SetPenColor(PfColor colour)
{
    if (CLumoraPenProperty* p = GetPenProperty()) {
        p->SetColor(colour);
        UpdateViews();
    }
}

void CLumoraComponent::SetBrushColor(PfColor colour)
{
    if (CLumoraBrushProperty* b = GetBrushProperty()) {
        b->SetColor(colour);
        UpdateViews();
    }
}

PfColorRef CLumoraComponent::GetTextColor() const
{
    // Text is drawn in the pen's colour. The alpha is dropped, and a component without a pen
    // reports 0, which is black.
    const CLumoraPenProperty* p = GetPenProperty();
    if (!p)
        return 0;
    const PfColor c = p->GetColor();
    return PfRgb(c.R(), c.G(), c.B());
}

void CLumoraComponent::GetCharFormat(CLumoraCharFormat& format) const
{
    // Reset first so that nothing of the caller's old format remains; the mask then marks just the
    // face and the size as valid.
    format = CLumoraCharFormat();
    format.dwMask = CLumoraCharFormat::kMaskFace | CLumoraCharFormat::kMaskSize;
    format.yHeight = 240;
    format.szFaceName = "Arial";
}

int CLumoraComponent::OnPropertyChanged(int code, int value)
{
    if (code == 1)
        SetPenDashStyle(value);
    return code;
}

int CLumoraComponent::GetArrow(int actionId) const
{
    if (actionId == kStartArrowAction)
        return GetStartArrow();
    if (actionId == kEndArrowAction)
        return GetEndArrow();
    return kNoArrow;
}

void CLumoraComponent::SetArrow(int actionId, int value)
{
    if (actionId == kStartArrowAction)
        SetStartArrow(value);
    else if (actionId == kEndArrowAction)
        SetEndArrow(value);
}

PfPointF CLumoraComponent::GetCenter() const
{
    // Summed as doubles, so that two large coordinates cannot overflow and halves are kept: left 2
    // and right 5 give 3.5.
    return PfPointF{static_cast<float>((double(m_rect.left) + m_rect.right) / 2),
                    static_cast<float>((double(m_rect.top) + m_rect.bottom) / 2)};
}

bool CLumoraComponent::HasNeutralColors() const
{
    // Exact comparison works because 0 and 1 have exact float values; a factor of 1.0001 already
    // counts as an adjustment.
    return m_fContrast == 1 && m_fBrightness == 0 && m_fSaturation == 1 && m_fHue == 0 && m_fGamma == 1 &&
           m_fRedShift == 0 && m_fGreenShift == 0 && m_fBlueShift == 0;
}

void CLumoraComponent::SetFlag(std::uint8_t bit, bool on)
{
    // Other bits stay as they are: flags 5 with bit 4 switched off become 1. Going through
    // SetFlags also rebuilds the transforms.
    SetFlags(on ? std::uint8_t(m_nFlags | bit) : std::uint8_t(m_nFlags & ~bit));
}

void CLumoraComponent::SetFlags(std::uint8_t flags)
{
    m_nFlags = flags;
    RebuildTransforms();
}

void CLumoraComponent::SetRotation(std::int64_t degrees)
{
    // Brings any angle into 0..359. The remainder of a negative number is negative in C++, hence
    // the added turn: -90 stays -90, becomes 270, and stays 270; 725 becomes 5.
    m_nRotation = static_cast<std::int32_t>(((degrees % 360) + 360) % 360);
    RebuildTransforms();
}

void CLumoraComponent::CopyState(const CLumoraComponent& other)
{
    // The values are copied into this component's own properties, so the two components do not
    // share them afterwards. A property missing on either side is skipped.
    if (CLumoraPenProperty* p = GetPenProperty())
        if (const CLumoraPenProperty* q = other.GetPenProperty())
            p->CopyFrom(q);
    if (CLumoraBrushProperty* b = GetBrushProperty())
        if (const CLumoraBrushProperty* q = other.GetBrushProperty())
            b->CopyFrom(q);
    CopyFields(other);
}

void CLumoraComponent::CopyFields(const CLumoraComponent& other)
{
    // Leaves out the document, the picture with its region and undecoded bytes, the adjust region,
    // the lock and the proposal mark. A caller that needs those must take them itself, as TakeBase
    // does. A new field belongs here if clones are to carry it.
    m_nPage = other.m_nPage;
    m_rect = other.m_rect;
    m_rectSaved = other.m_rectSaved;
    m_nFlags = other.m_nFlags;
    m_nRotation = other.m_nRotation;
    // The flags and rotation above were assigned directly, past their setters, so the transforms
    // are rebuilt here once for both.
    RebuildTransforms();
    m_nPictureWidth = other.m_nPictureWidth;
    m_nPictureHeight = other.m_nPictureHeight;
    m_bAlongLine = other.m_bAlongLine;
    m_bObjectPicture = other.m_bObjectPicture;
    m_nKind = other.m_nKind;
    m_nOpacity = other.m_nOpacity;
    m_ptShadowTip = other.m_ptShadowTip;
    m_bShadow = other.m_bShadow;
    m_bDepthShadow = other.m_bDepthShadow;
    m_objectData = other.m_objectData;
    m_fContrast = other.m_fContrast;
    m_fBrightness = other.m_fBrightness;
    m_fSaturation = other.m_fSaturation;
    m_fHue = other.m_fHue;
    m_fGamma = other.m_fGamma;
    m_fRedShift = other.m_fRedShift;
    m_fGreenShift = other.m_fGreenShift;
    m_fBlueShift = other.m_fBlueShift;
    m_nPictureIndex = other.m_nPictureIndex;
}

CLumoraComponent* CLumoraComponent::Clone(CLumoraEngineDoc*) const
{
    auto* copy = new CLumoraComponent(m_rect);
    copy->CopyState(*this);
    return copy;
}

void CLumoraComponent::Store(PfArchiveWriter& ar) const
{
    // Null for any other kind of writer; the picture is then written at its own size.
    const auto* lumora = dynamic_cast<const CLumoraArchiveWriter*>(&ar);
    // Only the written copy is scaled; the picture in memory keeps its size.
    std::unique_ptr<PfBitmap> copy = m_pPicture ? m_pPicture->Clone() : nullptr;
    if (copy && lumora && lumora->GetSizeObject()) {
        const std::int64_t w = Extent(m_rect.left, m_rect.right);
        const std::int64_t h = Extent(m_rect.top, m_rect.bottom);
        // An empty or inverted rectangle, or a size the bitmap class does not allow, leaves the
        // copy unscaled.
        if (w > 0 && h > 0 && PfBitmap::SizeAllowed(w, h))
            ResizeImageInPlace(copy, static_cast<int>(w), static_cast<int>(h), false);
    }

    WriteRect(ar, m_rect);
    WriteRect(ar, m_rectSaved);
    ar.WriteByte(m_nFlags);
    ar.WriteLong(m_nRotation);
    ar.WriteLong(m_nPage);

    // A picture that did not decode goes back as it came.
    const std::vector<std::uint8_t> png = copy ? EncodePng(*copy) : m_undecodedPicture;
    // The length field is a signed 32-bit number, so a larger block could not be read back; it is
    // replaced by the placeholder, as is an empty one.
    if (!png.empty() && png.size() <= static_cast<std::size_t>(INT32_MAX)) {
        m_nPictureBytes = static_cast<std::int32_t>(png.size());
        ar.WriteLong(m_nPictureBytes);
        ar.WriteBytes(png.data(), png.size());
    } else {
        m_nPictureBytes = 1;
        ar.WriteLong(1);
        ar.WriteByte(kPlaceholderBlock);
    }
    // The stored size describes the written block: an 800 by 600 picture scaled to a 200 by 150
    // rectangle records 200 and 150. Without a picture the last known size is written.
    if (copy) {
        m_nPictureWidth = copy->Width();
        m_nPictureHeight = copy->Height();
    }

    ar.WriteLong(m_nPictureWidth);
    ar.WriteLong(m_nPictureHeight);
    ar.WriteLong(m_bAlongLine);
    ar.WriteLong(m_bObjectPicture);
    ar.WriteLong(m_nKind);
    ar.WriteLong(m_nOpacity);
    ar.WriteLong(m_ptShadowTip.x);
    ar.WriteLong(m_ptShadowTip.y);
    ar.WriteLong(m_bShadow);
    ar.WriteObject(&m_objectData);
    for (float f : {m_fContrast, m_fBrightness, m_fSaturation, m_fHue, m_fGamma, m_fRedShift, m_fGreenShift,
                    m_fBlueShift})
        ar.WriteFloat(f);
    // From the colour adjustments to the proposal mark, the fields form the groups that ReadBase
    // reads by version. Order and widths must match there, and a new field needs its own version
    // test so that older files still load.
    ar.WriteLong(m_nPictureIndex);
    ar.WriteLong(m_bDepthShadow);
    ar.WriteFloat(m_fAdjustRegion);
    ar.WriteLong(m_bLocked);
    ar.WriteLong(m_bInProposal);

    // A component without one of its properties writes a new one's record,
    // so that the record keeps its layout.
    const CLumoraBrushProperty* brush = GetBrushProperty();
    if (brush)
        brush->Store(ar);
    else
        CLumoraBrushProperty().Store(ar);
    const CLumoraPenProperty* pen = GetPenProperty();
    if (pen)
        pen->Store(ar);
    else
        CLumoraPenProperty().Store(ar);
}

void CLumoraComponent::Load(PfArchiveReader& ar)
{
    // If reading throws, r is discarded and this component keeps its former state.
    CLumoraComponent r;
    const std::int32_t rotation = ReadBase(ar, r);
    TakeBase(r, rotation);
}

std::int32_t CLumoraComponent::ReadBase(PfArchiveReader& ar, CLumoraComponent& r) const
{
    const auto* lumora = dynamic_cast<const CLumoraArchiveReader*>(&ar);
    // Without a Lumora reader the record is taken as the current version, so every group of fields
    // is expected.
    const double version = lumora ? double(lumora->GetVersion()) : double(kLumoraVersionCurrent);
    // Every comparison with a NaN is false, so the version tests below would skip fields that are
    // present and misread what follows.
    if (!std::isfinite(version))
        throw PfArchiveError(PfArchiveCause::BadValue, "component: the file version is not a number");
    CLumoraPictureSource* pictures = lumora ? lumora->GetPictures() : nullptr;

    // Everything is read into r and taken over only when the whole record was read.
    r.m_pDocument = lumora ? lumora->GetDocument() : nullptr;
    r.m_rect = ReadRect(ar);
    r.m_rectSaved = ReadRect(ar);
    r.m_nFlags = ar.ReadByte();
    const std::int32_t rotation = ar.ReadLong();
    r.m_nPage = ar.ReadLong();
    const std::int32_t blockLength = ar.ReadLong();
    if (blockLength < 0)
        throw PfArchiveError(PfArchiveCause::BadValue, "component: negative picture block length");
    // Peeking does not move the reader. The Skip below advances by the stated length, so the next
    // field is found even when the block does not decode.
    const std::span<const std::uint8_t> block = ar.PeekRemaining();
    if (static_cast<std::size_t>(blockLength) > block.size())
        throw PfArchiveError(PfArchiveCause::EndOfFile, "component: picture block beyond the data");
    std::unique_ptr<PfBitmap> decoded = DecodePicture(block.data(), static_cast<std::size_t>(blockLength), true);
    std::vector<std::uint8_t> undecoded;
    if (!decoded && blockLength > 1)
        undecoded.assign(block.begin(), block.begin() + blockLength);
    ar.Skip(static_cast<std::size_t>(blockLength));
    r.m_nPictureBytes = blockLength;

    r.m_nPictureWidth = ar.ReadLong();
    r.m_nPictureHeight = ar.ReadLong();
    r.m_bAlongLine = ar.ReadLong();
    r.m_bObjectPicture = ar.ReadLong();
    r.m_nKind = ar.ReadLong();
    r.m_nOpacity = ar.ReadLong();
    r.m_ptShadowTip.x = ar.ReadLong();
    r.m_ptShadowTip.y = ar.ReadLong();
    r.m_bShadow = ar.ReadLong();
    ar.AddClass(CObjectData::kClass);
    std::unique_ptr<CObjectData> object = ar.ReadObject<CObjectData>();
    if (!object)
        throw PfArchiveError(PfArchiveCause::BadValue, "component: no catalogue object record");
    r.m_objectData = *object;

    // The tests are strict: a file of exactly this version lacks these fields, and r keeps its
    // defaults for them.
    if (version > double(kLumoraVersionAdjustments)) {
        for (float* f : {&r.m_fContrast, &r.m_fBrightness, &r.m_fSaturation, &r.m_fHue, &r.m_fGamma,
                         &r.m_fRedShift, &r.m_fGreenShift, &r.m_fBlueShift})
            *f = ar.ReadFiniteFloat();
        r.m_nPictureIndex = ar.ReadLong();
    }
    if (version > double(kLumoraVersionDepthShadow)) {
        r.m_bDepthShadow = ar.ReadLong();
        r.m_fAdjustRegion = ar.ReadFiniteFloat();
    }
    if (version > double(kLumoraVersionLock)) {
        r.m_bLocked = ar.ReadLong();
        r.m_bInProposal = ar.ReadLong();
    }

    // The properties are read before any picture work, so that a record that
    // ends inside them costs no catalogue look-up.
    auto* brush = new CLumoraBrushProperty();
    auto* pen = new CLumoraPenProperty();
    // The new pair replaces the one made by r's constructor. It is added before loading, so that
    // r's destructor releases both if a Load throws.
    r.ReleaseProperties();
    r.AddProperty(pen);
    r.AddProperty(brush);
    // The brush comes first, as Store writes it, although the pen stands first in the list.
    brush->Load(ar);
    pen->Load(ar);

    r.m_pPicture = std::move(decoded);
    const int objectId = r.m_objectData.ObjectID;
    const bool lineKind = r.m_nKind == 13 || r.m_nKind == 15 || r.m_nKind == 16;
    // A cached catalogue picture takes precedence over the one embedded in the record. Kinds 13,
    // 15 and 16 skip the cache but can still get a catalogue file below.
    if (objectId > 0 && pictures && !lineKind) {
        if (const PfBitmap* cached = pictures->CachedPicture(objectId, r.m_nPictureIndex)) {
            if (std::unique_ptr<PfBitmap> copy = cached->Clone(); copy) {
                // The copy is needed just long enough to compute the region; the mark makes the
                // code below drop it again.
                r.m_pPicture = std::move(copy);
                r.m_bSharedPicture = 1;
            }
        }
    }
    if (!r.m_pPicture && objectId > 0) {
        if (r.m_nPictureIndex == -1)
            r.m_nPictureIndex = 1;
        const std::string file = pictures ? pictures->PictureFile(objectId, r.m_nPictureIndex) : std::string();
        if (!file.empty())
            r.m_pPicture = LoadPictureFile(file);
    }
    // Must come before the shared picture is dropped, or the region would be empty.
    // HasRectangularRegion is asked of this component, not of r, which is a plain base object.
    r.m_region = RegionOf(r.m_pPicture.get(), HasRectangularRegion());
    // A picture that did not decode and that neither the cache nor the
    // catalogue gives again is the user's still: kept as read.
    if (!r.m_pPicture)
        r.m_undecodedPicture = std::move(undecoded);
    if (r.m_bSharedPicture)
        r.m_pPicture.reset(); // drawing borrows the cached picture each time
    r.m_bSharedPicture = 0;
    // The rotation is handed back raw, since r's own rotation was not set; TakeBase normalizes it.
    return rotation;
}

void CLumoraComponent::TakeBase(CLumoraComponent& r, std::int32_t rotation)
{
    m_rect = r.m_rect;
    m_rectSaved = r.m_rectSaved;
    m_pDocument = r.m_pDocument;
    m_nPage = r.m_nPage;
    // The picture is set first, so the undecoded bytes, region, byte count and picture size
    // assigned after it are the record's own, whatever SetPicture does to them.
    SetPicture(std::move(r.m_pPicture));
    m_undecodedPicture = std::move(r.m_undecodedPicture);
    m_region = r.m_region;
    m_nPictureBytes = r.m_nPictureBytes;
    m_bSharedPicture = 0;
    CopyFields(r);
    std::swap(m_properties, r.m_properties); // r releases the properties of before
    m_nFlags = r.m_nFlags;
    m_nRotation = 0;
    // The angle from the file may be out of range; the setter brings it into 0..359 and rebuilds
    // the transforms with the loaded flags.
    SetRotation(rotation);
    m_fAdjustRegion = r.m_fAdjustRegion;
    m_bLocked = r.m_bLocked;
    m_bInProposal = r.m_bInProposal;
}

// The region is a stored result, not computed on demand, so it must be renewed after the picture
// or the rectangular setting changes.
void CLumoraComponent::RebuildRegion() { m_region = RegionOf(m_pPicture.get(), HasRectangularRegion()); }
