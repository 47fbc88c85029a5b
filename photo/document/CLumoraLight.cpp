// The light component: its copy, loading its picture and laying out the
// pool the fixture lights.
#include <algorithm>

#include "photo/document/CLumoraPropertiesHost.h"
#include "photo/document/CLumoraShapes.h"

namespace {

// Keeps pool corners within 32 bits when a fixture near the edge of the range has its width added
// on both sides.
std::int32_t Saturate(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// The pool's top edge lies at this share of the height, its bottom this
// share of a height below the foot.
constexpr double kPoolTopShare = 0.8;
constexpr double kPoolFootShare = 0.5;

} // namespace

// The pool is three fixture widths wide, and its corners run clockwise from the top left. A
// fixture from (100, 100) to (200, 300) gives corners (0, 260), (300, 260), (300, 400) and (0,
// 400), with the bright spot at (150, 330).
void CLumoraLight::PoolLayout(const tagRECT& rect, tagPOINT corners[kPoolCorners], tagPOINT& brightSpot)
{
    const std::int64_t l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    const std::int64_t w = r - l, h = b - t;
    const auto top = static_cast<std::int64_t>(kPoolTopShare * double(h));
    const auto foot = static_cast<std::int64_t>(kPoolFootShare * double(h));
    corners[0] = tagPOINT{Saturate(l - w), Saturate(t + top)};
    corners[1] = tagPOINT{Saturate(r + w), Saturate(t + top)};
    corners[2] = tagPOINT{Saturate(r + w), Saturate(b + foot)};
    corners[3] = tagPOINT{Saturate(l - w), Saturate(b + foot)};
    // Halves truncated toward zero, as C++ division does.
    const std::int64_t x1 = corners[0].x, x2 = corners[1].x, y1 = corners[0].y, y3 = corners[2].y;
    // Taken from the clamped corners, not the raw sums, so the spot stays between the corners that
    // are stored.
    brightSpot = tagPOINT{Saturate(x1 + (x2 - x1) / 2), Saturate(y1 + (y3 - y1) / 2)};
}

void CLumoraLight::LayOutPool()
{
    // The list grows to hold the corners that PoolLayout writes through the raw pointer. It is not
    // shortened, so points after the corners remain.
    if (m_points.size() < kPoolCorners)
        m_points.resize(kPoolCorners);
    // The capacity must not fall below the number of points, so it is raised after the resize.
    m_nCapacity = std::max<std::uint16_t>(m_nCapacity, static_cast<std::uint16_t>(m_points.size()));
    PoolLayout(m_rect, m_points.data(), m_ptBrightSpot);
}

CLumoraComponent* CLumoraLight::Clone(CLumoraEngineDoc*) const
{
    // The pool is copied point by point and not laid out again, so corners that were moved by hand
    // carry over to the copy.
    auto* copy = new CLumoraLight(m_rect);
    copy->CopyState(*this);
    copy->CopyRectFields(*this);
    // Done after the state is copied, since CopyState would otherwise overwrite the brush settings
    // made here.
    if (CLumoraBrushProperty* brush = copy->GetBrushProperty()) {
        brush->SetBrushType(CLumoraBrushProperty::kPattern);
        brush->SetPatternMode(CLumoraBrushProperty::kPatternMask);
    }
    copy->SetOutlined(false);
    copy->SetPenWidth(kLumoraUnset); // stored as its low byte: 1
    copy->m_bObjectPicture = m_bObjectPicture;
    copy->m_points = m_points;
    copy->m_nCapacity = m_nCapacity;
    copy->m_ptBrightSpot = m_ptBrightSpot;
    copy->m_ptSecondMarker = m_ptSecondMarker;
    copy->m_bBrightSpot = m_bBrightSpot;
    copy->m_nMarkerWord = m_nMarkerWord;
    copy->m_bLedDisplay = m_bLedDisplay;
    copy->m_nBrightSpotSize = m_nBrightSpotSize;
    copy->m_crLight = m_crLight;
    copy->m_nDepth = m_nDepth;
    copy->m_nLightType = m_nLightType;
    copy->m_objectData.CopyFrom(&m_objectData);
    copy->m_displayLight.CopyFrom(&m_displayLight);
    copy->SetPicture(GetPicture() ? GetPicture()->Clone() : nullptr);
    copy->RebuildRegion();
    copy->UpdateViews();
    return copy;
}

void CLumoraLight::OnEditProperties(CDocView* view) { LumoraEditProperties(*this, view); }

bool CLumoraLight::LoadPicture(CLumoraViewBase* view, const tagPOINT* drop, bool keepPosition)
{
    const CLumoraBrushProperty* brush = GetBrushProperty();
    const std::string file = brush ? brush->GetPatternFile() : std::string();
    return PlacePicture(file.empty() ? nullptr : LoadPictureFile(file), view, drop, keepPosition);
}

bool CLumoraLight::PlacePicture(std::unique_ptr<PfBitmap> picture, CLumoraViewBase* view, const tagPOINT* drop,
                                bool keepPosition)
{
    // A light passes false for both fit and real size, so it is scaled by plant size where the
    // settings ask for it. On failure the pool is left alone.
    if (!PlaceLoadedPicture(std::move(picture), view, drop, false, false, keepPosition))
        return false;
    // The pool is derived from m_rect, so it has to be laid out after the placement has moved the
    // rectangle.
    if (HasPool())
        LayOutPool();
    return true;
}

void CLumoraLight::ResetSize(CLumoraViewBase* view) { ResetPictureSize(view); }
