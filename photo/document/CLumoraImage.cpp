// The picture component: its copy, and loading, sizing and placing its
// picture on the page.
#include <algorithm>
#include <cmath>

#include "base/hv/HvData.h"
#include "photo/document/CLumoraEngineDoc.h"
#include "photo/document/CLumoraPropertiesHost.h"
#include "photo/document/CLumoraShapes.h"
#include "photo/document/CLumoraViewBase.h"
#include "photo/effects/BitmapFitting.h"
#include "photo/effects/ImageSaving.h"
#include "platform/PfMessage.h"
#include "resources/pictavo/PictavoStringIds.h"

namespace {

// The share of the screen a picture may take before the user is asked to
// fit it, and the share of the frame the fit size keeps to.
constexpr double kScreenShare = 0.8;
// The screen share decides whether the stored pixels may be reduced, while this share bounds just
// the size on the page.
constexpr double kFrameShare = 0.95;
// Plant sizes below this many feet count as this.
constexpr float kSmallestPlant = 4.0f;
// The page's height in feet is this many times the project dimension's
// share of it.
constexpr float kPageHeightShare = 1.25f;

// Clamps instead of wrapping, so a rectangle pushed past the 32-bit range stops at its edge and
// does not jump to the opposite sign.
std::int32_t Saturate(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// a × b / c rounded to the nearest, halves away from zero; 0 for c = 0.
std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c)
{
    // A zero divisor gives 0, and the caller has to treat that as no usable size.
    if (c == 0)
        return 0;
    const std::int64_t p = a * b;
    // Half the divisor is added in the direction of the sign of the quotient before the truncating
    // division: 7 × 1 / 2 becomes (7 + 1) / 2 = 4, and -7 gives -4.
    const std::int64_t half = (c < 0 ? -c : c) / 2;
    return ((p < 0) != (c < 0) ? p - half : p + half) / c;
}

// The size w × h reduced with its proportions to fit within limit.
tagSIZE FitWithin(std::int64_t w, std::int64_t h, tagSIZE limit)
{
    // Cross-multiplying compares the two proportions without dividing. For 2000 × 1000 within 800
    // × 600, 800,000 is less than 1,200,000, so the width is the binding side and the result is
    // 800 × 400.
    if (limit.cx * h < w * limit.cy)
        return tagSIZE{limit.cx, Saturate(MulDiv(h, limit.cx, w))};
    // The height binds here. The other side is rounded and can reach 0 for a very thin picture,
    // which is why the resize in PlaceLoadedPicture tests both sides first.
    return tagSIZE{Saturate(MulDiv(w, limit.cy, h)), limit.cy};
}

bool Exceeds(int w, int h, tagSIZE limit) { return w > limit.cx || h > limit.cy; }

} // namespace

// Turns a size text into feet with a lower bound. If the leading number is 60, a quote mark
// anywhere in the text makes it 5 feet; 24 inches would be 2 feet and is raised to 4.
float CLumoraRect::PlantSizeFeet(const std::string& text)
{
    float size = static_cast<float>(HvData::LeadingDouble(text.c_str()));
    if (text.find('"') != std::string::npos)
        size /= 12.0f; // inches
    // The negated comparison also catches a value that is not a number, which a plain less-than
    // test would let through.
    if (!(size >= kSmallestPlant))
        size = kSmallestPlant; // a size too large for a float stays infinite and is capped later
    return size;
}

// Works in stages: scale by plant size, double up to the minimum side, then let a usable fit size
// replace the result. Groundcover and pictures that keep their real size skip the first two
// stages.
tagSIZE CLumoraRect::PlacedSize(int width, int height, const CLumoraPlacementSettings& settings, bool keepRealSize,
                                bool fit, tagSIZE fitSize) const
{
    std::int64_t w = width, h = height;
    const bool groundcover = NormalizeCategoryNames(m_objectData.Category, std::string()).category == "GROUNDCOVER";
    if (settings.autoScale && !groundcover && !keepRealSize) {
        // Without a plant size, project dimension, page height or picture height there is no
        // factor, and the pixel size goes on to the doubling below.
        if (!m_objectData.PlantSizes.empty() && settings.projectDimension > 0 && settings.pageHeight > 0 && h != 0) {
            const float s = PlantSizeFeet(m_objectData.PlantSizes);
            // For a page height of 1000, a 5-foot plant, a project dimension of 40 and a picture
            // 400 high: 800 × 5 / 40 = 100 page units, so the factor is 0.25 and the picture
            // becomes 100 high.
            float f = ((static_cast<float>(settings.pageHeight) / kPageHeightShare) * s /
                       static_cast<float>(settings.projectDimension)) *
                      100.0f / static_cast<float>(h) / 100.0f;
            if (!(f <= kMaximumFactor)) // also a factor that overflowed
                f = kMaximumFactor;
            // The sides are scaled in single precision, as the factor is.
            w = static_cast<std::int64_t>(static_cast<float>(w) * f);
            h = static_cast<std::int64_t>(static_cast<float>(h) * f);
            // A side cut to nothing would double for ever: it keeps one pixel.
            w = std::max<std::int64_t>(w, 1);
            h = std::max<std::int64_t>(h, 1);
        }
        // Both sides double together, so the proportions hold. A side of zero would stay zero and
        // the loop would not end, hence the test before it.
        if (w > 0 && h > 0)
            while (w < kMinimumSide || h < kMinimumSide) {
                w *= 2;
                h *= 2;
            }
    }
    // A fit size that is not above the minimum on both sides is ignored, and the size worked out
    // above stands.
    if (fit && fitSize.cx > kMinimumSide && fitSize.cy > kMinimumSide) {
        w = fitSize.cx;
        h = fitSize.cy;
    }
    return tagSIZE{Saturate(w), Saturate(h)};
}

CLumoraComponent* CLumoraImage::Clone(CLumoraEngineDoc*) const
{
    // The copy is returned as a raw pointer and is not put into a document here, so the caller has
    // to take charge of it.
    auto* copy = new CLumoraImage(m_rect);
    copy->CopyState(*this);
    copy->CopyRectFields(*this);
    // Set after CopyState, so the copy ends up with a masked pattern brush whatever type and mode
    // came over from the source.
    if (CLumoraBrushProperty* brush = copy->GetBrushProperty()) {
        brush->SetBrushType(CLumoraBrushProperty::kPattern);
        brush->SetPatternMode(CLumoraBrushProperty::kPatternMask);
    }
    copy->SetOutlined(false);
    copy->SetPenWidth(kLumoraUnset); // stored as its low byte: 1
    copy->m_bObjectPicture = m_bObjectPicture;
    copy->m_objectData.CopyFrom(&m_objectData);
    copy->SetPicture(GetPicture() ? GetPicture()->Clone() : nullptr);
    copy->RebuildRegion();
    copy->m_bDepthShadow = m_bDepthShadow;
    copy->m_fAdjustRegion = m_fAdjustRegion;
    copy->UpdateViews();
    return copy;
}

void CLumoraImage::OnEditProperties(CDocView* view) { LumoraEditProperties(*this, view); }

bool CLumoraImage::LoadPicture(CLumoraViewBase* view, const tagPOINT* drop, bool fit, bool keepRealSize,
                               bool keepPosition)
{
    const CLumoraBrushProperty* brush = GetBrushProperty();
    const std::string file = brush ? brush->GetPatternFile() : std::string();
    // No pattern file becomes a null picture. That still goes through PlacePicture, which drops
    // the old picture and reports false.
    return PlacePicture(file.empty() ? nullptr : LoadPictureFile(file), view, drop, fit, keepRealSize, keepPosition);
}

bool CLumoraImage::PlacePicture(std::unique_ptr<PfBitmap> picture, CLumoraViewBase* view, const tagPOINT* drop,
                                bool fit, bool keepRealSize, bool keepPosition)
{
    return PlaceLoadedPicture(std::move(picture), view, drop, fit, keepRealSize, keepPosition);
}

bool CLumoraRect::PlaceLoadedPicture(std::unique_ptr<PfBitmap> picture, CLumoraViewBase* view, const tagPOINT* drop,
                                     bool fit, bool keepRealSize, bool keepPosition)
{
    // The old picture goes first, so a failed load leaves the component without one and with its
    // region rebuilt to match.
    SetPicture(nullptr);
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0) {
        RebuildRegion();
        return false;
    }
    const CLumoraPlacementSettings settings = view ? view->GetPlacementSettings() : CLumoraPlacementSettings();

    tagSIZE fitSize{0, 0};
    if (fit) {
        // Without a known screen nothing is fitted.
        const tagSIZE limit{static_cast<std::int32_t>(kScreenShare * settings.screen.cx),
                            static_cast<std::int32_t>(kScreenShare * settings.screen.cy)};
        // One side over the limit is enough. With a screen of 1000 × 1000 the limit is 800 × 800,
        // and a picture of 1600 × 800 is offered a reduction to 800 × 400.
        if (limit.cx > 0 && limit.cy > 0 && Exceeds(picture->Width(), picture->Height(), limit)) {
            // The import setting answers the question in advance; the user is asked when it is
            // off.
            bool resize = settings.sizeImport;
            if (!resize) {
                PfMessageRequest request;
                request.caption = LoadResourceString(kIdsVerdigoImageEditor);
                request.text = LoadResourceString(kIdsImportedImageTooLarge);
                request.kind = PfMessageKind::Question;
                request.buttons = PfMessageButtons::YesNo;
                resize = PfMessageBox(request) == PfMessageAnswer::Yes;
            }
            if (resize) {
                const tagSIZE size = FitWithin(picture->Width(), picture->Height(), limit);
                if (size.cx > 0 && size.cy > 0)
                    ResizeImageInPlace(picture, size.cx, size.cy, false);
            }
        }
        // Read after the possible resize, so a reduced picture is measured by its new pixels. The
        // frame limit below changes this size but not the pixels.
        fitSize = tagSIZE{picture->Width(), picture->Height()};
        const tagSIZE frame{static_cast<std::int32_t>(kFrameShare * settings.frameClient.cx),
                            static_cast<std::int32_t>(kFrameShare * settings.frameClient.cy)};
        if (frame.cx > 0 && frame.cy > 0 && Exceeds(fitSize.cx, fitSize.cy, frame))
            fitSize = FitWithin(fitSize.cx, fitSize.cy, frame);
    }

    // A null result keeps the picture as it is.
    if (std::unique_ptr<PfBitmap> cropped = CropImageToContent(picture.get(), PfRgb(255, 255, 255)))
        picture = std::move(cropped);
    // Read before the move into SetPicture, after which the local pointer is empty.
    const int width = picture->Width(), height = picture->Height();
    SetPicture(std::move(picture));
    RebuildRegion();

    const tagSIZE size = PlacedSize(width, height, settings, keepRealSize, fit, fitSize);
    // Just the top-left corner of the normalised rectangle is used; it anchors the picture when
    // there is no drop point or the position is kept.
    const tagRECT n{std::min(m_rect.left, m_rect.right), std::min(m_rect.top, m_rect.bottom), 0, 0};
    tagRECT placed{n.left, n.top, Saturate(std::int64_t{n.left} + size.cx), Saturate(std::int64_t{n.top} + size.cy)};
    // The drop point becomes the middle of the bottom edge: a 50 × 80 picture dropped at (100,
    // 200) covers (75, 120) to (125, 200).
    if (drop && !keepPosition) {
        const std::int64_t left = std::int64_t{drop->x} - size.cx / 2, top = std::int64_t{drop->y} - size.cy;
        placed = tagRECT{Saturate(left), Saturate(top), Saturate(left + size.cx), Saturate(top + size.cy)};
    }
    MoveTo(placed, view);

    // The picture is offered after the placement is complete, because the component gives up its
    // own copy once the view accepts it.
    if (view && GetPicture() && m_objectData.ObjectID > 0 &&
        view->OfferCachedPicture(m_objectData.ObjectID, m_nPictureIndex, *GetPicture())) {
        // Drawn from the view's cache from now on.
        SetPicture(nullptr);
        if (CLumoraBrushProperty* b = GetBrushProperty())
            b->SetPatternFile(std::string());
    }
    // True means the picture was placed; GetPicture() may still be null because the view's cache
    // took it over.
    return true;
}

void CLumoraImage::ResetSize(CLumoraViewBase* view) { ResetPictureSize(view); }

// Gives the rectangle one page unit per pixel and keeps its normalised top-left corner. Without a
// picture of its own the component stays as it is, and exceptions are swallowed.
void CLumoraRect::ResetPictureSize(CLumoraViewBase* view)
{
    try {
        const PfBitmap* picture = GetPicture();
        if (!picture || picture->Width() <= 0 || picture->Height() <= 0)
            return;
        const std::int32_t left = std::min(m_rect.left, m_rect.right), top = std::min(m_rect.top, m_rect.bottom);
        MoveTo(tagRECT{left, top, Saturate(std::int64_t{left} + picture->Width()),
                       Saturate(std::int64_t{top} + picture->Height())},
               view);
    } catch (...) {
    }
}
