/*
 * Saves, restores, copies and counts the drawing properties, and turns them into the PfBrush and
 * PfPen objects that painting uses. Each class pairs a Store with a Load that reads the same
 * fields in the same order, and its kClass carries the factory that makes a default object. In the
 * brushes and the pen, Clone makes such an object and CopyFrom hands over the values. A pen keeps
 * its colours in a brush of its own, so its Store, Load and CopyFrom deal with that brush as well.
 * CreateBrush and CreatePen change no property; they build a new object from the current values at
 * each call.
 */
#include "photo/document/CLumoraProperty.h"

#include <algorithm>
#include <filesystem>

#include "photo/effects/LineCaps.h"
#include "platform/PfBitmap.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"

namespace {

// The address of an instance of this goes into each kClass, so T must be constructible without
// arguments. The pen meets that through its default plainBrush of 1, and its Load later swaps in
// the kind of brush the record asks for.
template <class T> std::unique_ptr<PfSerializable> Make()
{
    return std::make_unique<T>();
}

void StoreColor(PfArchiveWriter& ar, PfColor c)
{
    ar.WriteByte(c.A());
    ar.WriteByte(c.R());
    ar.WriteByte(c.G());
    ar.WriteByte(c.B());
}

PfColor LoadColor(PfArchiveReader& ar)
{
    // The bytes go through an array because C++ does not fix the order in which call arguments are
    // evaluated; four ReadByte calls inside the constructor call could mix up the channels.
    uint8_t argb[4];
    ar.ReadBytes(argb, 4);
    return PfColor(argb[0], argb[1], argb[2], argb[3]);
}

// The rectangle as (x, y, width, height) with a positive width and height.
PfRect Normalized(const tagRECT& r)
{
    // The differences are taken in 64 bits, since two edges can lie further apart than an int
    // holds: from -2000000000 to 2000000000 is 4000000000, which is cut to 2147483647. Edges the
    // wrong way round, such as left 100 and right 40, give -60 here, which is why the rectangle is
    // normalised afterwards.
    PfRect rect{r.left, r.top, static_cast<int>(std::clamp<int64_t>(int64_t{r.right} - r.left, INT32_MIN, INT32_MAX)),
                static_cast<int>(std::clamp<int64_t>(int64_t{r.bottom} - r.top, INT32_MIN, INT32_MAX))};
    NormalizeRectXYWH(rect);
    return rect;
}

// Pattern files are pictures beside the project or in the catalogue's
// folders, named by the file; a name that climbs out of its folder is not
// opened.
bool IsSafePatternFile(const std::string& file)
{
    // A zero byte would end the name early in a C file call, so the file opened would not be the
    // one checked here.
    if (file.empty() || file.find('\0') != std::string::npos)
        return false;
    // Backslashes become slashes first because std::filesystem takes them as separators only on
    // Windows. The name ..\a.png then splits into .. and a.png and is refused, while a..b.png
    // stays one part and passes, since whole parts are compared.
    std::string slashed = file;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    for (const auto& part : std::filesystem::path(slashed))
        if (part == "..")
            return false;
    return true;
}

// The picture of a pattern file, or null when it cannot be read.
std::unique_ptr<PfBitmap> LoadPatternPicture(const std::string& file)
{
    if (!IsSafePatternFile(file))
        return nullptr;
    std::string path = file;
    std::replace(path.begin(), path.end(), '\\', '/');
    // A PfArchiveError and a picture that does not decode both end as null. Other exceptions, such
    // as a failed allocation, pass on to the caller.
    try {
        const std::vector<uint8_t> bytes = PfArchiveReader::ReadFile(path, uint64_t{1} << 28);
        PfImage image;
        if (PfDecodeImage(bytes.data(), bytes.size(), image) != PfCodecStatus::Ok)
            return nullptr;
        return PfBitmap::FromImage(image, PfPixelFormat::Argb32);
    } catch (const PfArchiveError&) {
        return nullptr;
    }
}

} // namespace

// ---- CLumoraProperty ---------------------------------------------------------

const PfSerialClass CLumoraProperty::kClass = {"CLumoraProperty", 1, false, &Make<CLumoraProperty>};

void CLumoraProperty::Store(PfArchiveWriter& ar) const
{
    ar.WriteLong(m_nId);
}

void CLumoraProperty::Load(PfArchiveReader& ar)
{
    m_nId = ar.ReadLong();
}

void CLumoraProperty::Release()
{
    // A property that was never counted up has count 0, so a single Release takes it to -1 and
    // deletes it too. The object must have come from new, and no member may be touched after the
    // delete.
    if (--m_nRefCount <= 0)
        delete this;
}

CLumoraProperty* CLumoraProperty::Clone() const
{
    return new CLumoraProperty(m_nId);
}

// ---- CLumoraBasicBrushProperty -------------------------------------------------

const PfSerialClass CLumoraBasicBrushProperty::kClass = {"CLumoraBasicBrushProperty", 1, false,
                                                         &Make<CLumoraBasicBrushProperty>};

void CLumoraBasicBrushProperty::Store(PfArchiveWriter& ar) const
{
    StoreColor(ar, m_color);
}

void CLumoraBasicBrushProperty::Load(PfArchiveReader& ar)
{
    m_color = LoadColor(ar);
}

CLumoraProperty* CLumoraBasicBrushProperty::Clone() const
{
    auto* copy = new CLumoraBasicBrushProperty();
    copy->CopyFrom(this);
    return copy;
}

void CLumoraBasicBrushProperty::CopyFrom(const CLumoraProperty* source)
{
    // A null source, or one that is not a brush, fails the cast and leaves the colour as it was.
    if (const auto* brush = dynamic_cast<const CLumoraBasicBrushProperty*>(source))
        m_color = brush->GetColor();
}

std::unique_ptr<PfBrush> CLumoraBasicBrushProperty::CreateBrush(const tagRECT&, const PfPath*,
                                                                std::unique_ptr<PfBitmap>*) const
{
    return std::make_unique<PfBrush>(PfBrush::Solid(GetColor()));
}

void CLumoraBasicBrushProperty::SetColorRGB(PfColorRef colour)
{
    // A plain brush takes a colour reference as opaque, whatever m_nAlpha holds; the full brush
    // overrides this to apply m_nAlpha.
    m_color = ColorWithAlpha(PfColor::FromRef(colour), 255);
}

void CLumoraBasicBrushProperty::SetAlpha(uint8_t alpha)
{
    m_nAlpha = alpha;
    m_color = ColorWithAlpha(m_color, alpha);
}

// ---- CLumoraBrushProperty --------------------------------------------------------

const PfSerialClass CLumoraBrushProperty::kClass = {"CLumoraBrushProperty", 1, false, &Make<CLumoraBrushProperty>};

CLumoraBrushProperty::CLumoraBrushProperty() : CLumoraBasicBrushProperty(kBrushId)
{
    // The order matters: m_nAlpha is still 255 while both colours are set, so both start opaque,
    // and SetAlpha then gives 40 to the first colour only. Calling SetAlpha first would make the
    // second colour translucent as well.
    SetColorRGB(PfRgb(255, 255, 255));
    SetSecondColorRGB(PfRgb(0, 0, 0));
    SetAlpha(40);
}

void CLumoraBrushProperty::Store(PfArchiveWriter& ar) const
{
    StoreColor(ar, m_color);
    StoreColor(ar, m_color2);
    // The int fields are cut to their low byte, so 300 would come back as 44 and -1 as 255.
    ar.WriteByte(static_cast<uint8_t>(m_nBrushType));
    ar.WriteByte(static_cast<uint8_t>(m_nGradientMode));
    ar.WriteByte(static_cast<uint8_t>(m_nHatchStyle));
    ar.WriteByte(static_cast<uint8_t>(m_nPatternMode));
    ar.WriteByte(m_nAlpha);
    ar.WriteString(m_strPatternFile);
    ar.WriteByte(m_bStretch);
    ar.WriteByte(m_bTile);
}

void CLumoraBrushProperty::Load(PfArchiveReader& ar)
{
    // Read whole before anything is kept, so that a short record changes
    // nothing.
    const PfColor colour = LoadColor(ar);
    const PfColor colour2 = LoadColor(ar);
    uint8_t bytes[5];
    ar.ReadBytes(bytes, 5);
    std::string file = ar.ReadString();
    const uint8_t stretch = ar.ReadByte();
    const uint8_t tile = ar.ReadByte();
    m_color = colour;
    m_color2 = colour2;
    // Any byte is taken as it stands. An unknown brush type or a gradient mode above 3 shows only
    // later, when CreateBrush returns null.
    m_nBrushType = bytes[0];
    m_nGradientMode = bytes[1];
    m_nHatchStyle = bytes[2];
    m_nPatternMode = bytes[3];
    m_nAlpha = bytes[4];
    m_strPatternFile = std::move(file);
    m_bStretch = stretch;
    m_bTile = tile;
}

CLumoraProperty* CLumoraBrushProperty::Clone() const
{
    auto* copy = new CLumoraBrushProperty();
    copy->CopyFrom(this);
    return copy;
}

void CLumoraBrushProperty::CopyFrom(const CLumoraProperty* source)
{
    const auto* brush = dynamic_cast<const CLumoraBasicBrushProperty*>(source);
    if (!brush)
        return;
    // The values come through the virtual getters, so a plain brush is a valid source too: it
    // answers type 0 (solid), its one colour as second colour, an empty pattern file, and 1 for
    // stretch and tile.
    m_nBrushType = brush->GetBrushType();
    m_color2 = brush->GetSecondColor();
    m_color = brush->GetColor();
    m_nAlpha = brush->GetAlpha();
    m_nGradientMode = brush->GetGradientMode();
    m_nHatchStyle = brush->GetHatchStyle();
    m_nPatternMode = brush->GetPatternMode();
    m_strPatternFile = brush->GetPatternFile();
    m_bStretch = brush->GetStretch();
    m_bTile = brush->GetTile();
}

void CLumoraBrushProperty::SetColorRGB(PfColorRef colour)
{
    m_color = ColorWithAlpha(PfColor::FromRef(colour), m_nAlpha);
}

void CLumoraBrushProperty::SetSecondColorRGB(PfColorRef colour)
{
    m_color2 = ColorWithAlpha(PfColor::FromRef(colour), m_nAlpha);
}

std::unique_ptr<PfBrush> CLumoraBrushProperty::CreateBrush(const tagRECT& r, const PfPath* path,
                                                           std::unique_ptr<PfBitmap>* picture) const
{
    const PfRect rect = Normalized(r);
    const PfRectF rectF{float(rect.x), float(rect.y), float(rect.width), float(rect.height)};
    switch (GetBrushType()) {
    // m_nAlpha replaces the alpha inside the colour: on a new brush, a colour passed to SetColor
    // with alpha 10 is still painted with 40. The hatch and the gradients use the alphas the
    // colours carry.
    case kSolid: return std::make_unique<PfBrush>(PfBrush::Solid(ColorWithAlpha(GetColor(), GetAlpha())));
    case kHatch: return std::make_unique<PfBrush>(PfBrush::Hatch(GetHatchStyle(), GetColor(), GetSecondColor()));
    case kPattern: {
        if (!picture)
            return nullptr;
        // The caller's picture serves as a cache: the file is read only while it is empty. Whoever
        // changes the pattern file must empty the picture to see the new one, and a failed read is
        // tried again at the next call.
        if (!*picture)
            *picture = LoadPatternPicture(GetPatternFile());
        // A pattern file that could not be read leaves no picture, and the
        // component draws no pattern.
        const PfBitmap* texture = picture->get();
        if (!texture || texture->Width() <= 0 || texture->Height() <= 0)
            return nullptr;
        auto brush = std::make_unique<PfBrush>(PfBrush::Texture(*texture, PfWrapMode::Tile));
        if (!brush->TextureBitmap())
            return nullptr;
        if (GetStretch()) {
            // One copy of the picture is scaled to the rectangle's size: a 100 by 50 picture in a
            // 300 by 200 rectangle gets the factors 3 and 4. The size check above keeps the
            // divisors from being 0.
            brush->SetTransform(PfMatrix(float(rect.width) / float(texture->Width()), 0, 0,
                                         float(rect.height) / float(texture->Height()), 0, 0));
        } else {
            // The flipping wrap modes are drawn as plain tiles.
            brush->SetWrapMode(GetPatternMode() == kPatternMask ? PfWrapMode::Clamp : PfWrapMode::Tile);
        }
        return brush;
    }
    case kPathGradient: {
        if (!path || path->IsEmpty())
            return nullptr;
        // Tile has a second use here: any non-zero value swaps the two colours of the gradient.
        const bool swap = GetTile() != 0;
        auto brush = std::make_unique<PfBrush>(PfBrush::PathGradient(*path, swap ? GetSecondColor() : GetColor(),
                                                                     swap ? GetColor() : GetSecondColor()));
        brush->SetGammaCorrection(true);
        return brush;
    }
    case kLinearGradient: {
        // An empty rectangle gives the gradient no length to run along, so it yields null, as does
        // a mode outside 0 to 3.
        if (GetGradientMode() < 0 || GetGradientMode() > 3 || rect.width == 0 || rect.height == 0)
            return nullptr;
        auto brush = std::make_unique<PfBrush>(
            PfBrush::LinearGradient(rectF, GetColor(), GetSecondColor(), GetGradientMode()));
        brush->SetGammaCorrection(true);
        return brush;
    }
    default: return nullptr;
    }
}

// ---- CLumoraPenProperty -------------------------------------------------------------

const PfSerialClass CLumoraPenProperty::kClass = {"CLumoraPenProperty", 1, false, &Make<CLumoraPenProperty>};

CLumoraPenProperty::CLumoraPenProperty(uint8_t plainBrush)
    : CLumoraProperty(kPenId), m_bPlainBrush(plainBrush ? 1 : 0)
{
    // m_pBrush is still null from its initialiser, so ReplaceBrush finds no old brush to delete.
    // From here on the pen has a brush, which the forwarding getters rely on without a check.
    ReplaceBrush(MakeBrush(m_bPlainBrush));
}

CLumoraPenProperty::~CLumoraPenProperty()
{
    if (m_pBrush)
        m_pBrush->Release();
}

CLumoraBasicBrushProperty* CLumoraPenProperty::MakeBrush(uint8_t plainBrush)
{
    // Only exactly 1 gives the plain brush. The constructor turns any non-zero flag into 1 first,
    // but Load passes the raw byte, so a record with 0 or 2 gets the full brush.
    if (plainBrush == 1)
        return new CLumoraBasicBrushProperty();
    return new CLumoraBrushProperty();
}

void CLumoraPenProperty::ReplaceBrush(CLumoraBasicBrushProperty* brush)
{
    // Takes ownership of brush, which must be neither null nor the brush already held, since the
    // old one is deleted below. A pointer taken earlier from GetInnerBrush dangles after this.
    brush->SetRefCount(1);
    CLumoraBasicBrushProperty* old = m_pBrush;
    m_pBrush = brush;
    if (old)
        delete old;
}

void CLumoraPenProperty::Store(PfArchiveWriter& ar) const
{
    ar.WriteByte(m_bPlainBrush);
    ar.WriteByte(static_cast<uint8_t>(m_nDashStyle));
    ar.WriteByte(static_cast<uint8_t>(m_nDashCap));
    ar.WriteByte(static_cast<uint8_t>(m_nReserved));
    ar.WriteByte(m_nWidth);
    m_pBrush->Store(ar);
}

void CLumoraPenProperty::Load(PfArchiveReader& ar)
{
    uint8_t bytes[5];
    ar.ReadBytes(bytes, 5);
    // The flag has to be known before the brush can be read, because the two kinds have records of
    // different length. The unique_ptr frees the new brush if its Load throws, and the pen's
    // fields are written only after that, so a failed read leaves them untouched.
    std::unique_ptr<CLumoraBasicBrushProperty> brush(MakeBrush(bytes[0]));
    brush->Load(ar);
    m_bPlainBrush = bytes[0];
    m_nDashStyle = bytes[1];
    m_nDashCap = bytes[2];
    m_nReserved = bytes[3];
    m_nWidth = bytes[4];
    ReplaceBrush(brush.release());
}

CLumoraProperty* CLumoraPenProperty::Clone() const
{
    // The plain brush made here is short-lived: CopyFrom replaces it with a clone of the source's
    // brush, of whichever kind that is.
    auto* copy = new CLumoraPenProperty(1);
    copy->CopyFrom(this);
    return copy;
}

void CLumoraPenProperty::CopyFrom(const CLumoraProperty* source)
{
    const auto* pen = dynamic_cast<const CLumoraPenProperty*>(source);
    if (!pen || pen == this)
        return;
    m_nDashStyle = pen->m_nDashStyle;
    m_nDashCap = pen->m_nDashCap;
    m_nReserved = pen->m_nReserved;
    m_nWidth = pen->m_nWidth;
    m_bPlainBrush = pen->m_bPlainBrush;
    // Cloning keeps the two pens apart, so a colour change in one does not show in the other. The
    // clone starts with count 0 and ReplaceBrush sets it to 1, which the destructor's single
    // Release needs.
    ReplaceBrush(static_cast<CLumoraBasicBrushProperty*>(pen->m_pBrush->Clone()));
}

std::unique_ptr<PfPen> CLumoraPenProperty::CreatePen(const tagRECT& r) const
{
    const PfRect rect = Normalized(r);
    // The pen starts in the plain colour and keeps it unless a linear gradient can be made. Hatch,
    // pattern and path gradient brushes therefore draw in the first colour, and so does a gradient
    // pen on a rectangle without width or height, such as that of a horizontal line.
    auto pen = std::make_unique<PfPen>(GetColor(), static_cast<float>(m_nWidth));
    if (GetBrushType() == CLumoraBrushProperty::kLinearGradient && GetGradientMode() >= 0 &&
        GetGradientMode() <= 3 && rect.width != 0 && rect.height != 0) {
        PfBrush brush = PfBrush::LinearGradient(PfRectF{float(rect.x), float(rect.y), float(rect.width),
                                                        float(rect.height)},
                                                GetColor(), GetSecondColor(), GetGradientMode());
        brush.SetGammaCorrection(true);
        pen->SetBrush(brush);
    }
    pen->SetDashStyle(m_nDashStyle);
    pen->SetDashCap(static_cast<PfLineCap>(m_nDashCap));
    return pen;
}
