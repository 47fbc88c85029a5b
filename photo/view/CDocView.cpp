#include "photo/view/CDocView.h"

#include <algorithm>
#include <cmath>

#include "photo/effects/ImageSaving.h"
#include "platform/PfGraphics.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"

namespace {

// The versions from which view fields are read; 12.2 and 15.1 as the
// stored 32-bit floats.
constexpr double kVersionTimer = 9.0;      // above
constexpr double kVersionLink = 11.5;      // from
constexpr double kVersionDepth = 12.0;     // from
constexpr double kVersionCache = double(12.2f);
constexpr double kVersionQuantities = double(15.1f);

std::vector<std::string> ReadStrings(PfArchiveReader& ar)
{
    const std::int32_t count = ar.ReadLong();
    if (count < 0 || std::uint64_t(count) > ar.GetRemaining())
        throw PfArchiveError(PfArchiveCause::BadValue, "view: list count beyond the data");
    std::vector<std::string> strings;
    strings.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
        strings.push_back(ar.ReadString());
    return strings;
}

void WriteStrings(PfArchiveWriter& ar, const std::vector<std::string>& strings)
{
    ar.WriteLong(static_cast<std::int32_t>(strings.size()));
    for (const std::string& s : strings)
        ar.WriteString(s);
}

} // namespace

CDocView::CDocView(CLumoraEngineDoc* document, const CDocViewDefaults& defaults) : m_pDocument(document)
{
    m_nDimension = defaults.projectDimension;
    m_bAutoScale = defaults.autoScale;
    m_nBrushSize = defaults.brushSize;
    m_bDepthShadowDefault = defaults.depthShadow;
    InstallDrawing();
    if (m_pDocument)
        m_pDocument->AddView(this);
}

CDocView::~CDocView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

void CDocView::Serialize(CLumoraArchiveWriter& ar) const
{
    std::vector<std::uint8_t> png;
    PfClsid clsid;
    if (m_pBackground && GetImageEncoderClsid("image/png", &clsid) >= 0 &&
        PfEncodePng(m_pBackground->ToImage(), png) && !png.empty() && png.size() <= std::size_t(INT32_MAX)) {
        ar.WriteLong(static_cast<std::int32_t>(png.size()));
        ar.WriteBytes(png.data(), png.size());
    } else {
        ar.WriteLong(1);
        ar.WriteByte(1);
    }
    for (int v : {m_nBackgroundWidth, m_nBackgroundHeight, m_bShowShadows, m_nDimension, m_nDimensionUnit,
                  m_nGrowthYears, m_bAutoScale, m_nBrushSize, m_bProjectTimer, m_nLinkMeasured, m_nLinkLength,
                  m_nLinkUnit, m_bDepthShadowDefault})
        ar.WriteLong(v);
    m_imageArray.Serialize(ar);
    WriteStrings(ar, m_quantityNames);
    ar.WriteLong(static_cast<std::int32_t>(m_quantities.size()));
    for (double q : m_quantities)
        ar.WriteDouble(q);
    WriteStrings(ar, m_quantityUnits);
}

void CDocView::Serialize(CLumoraArchiveReader& ar)
{
    const double version = double(ar.GetVersion());
    const std::int32_t length = ar.ReadLong();
    if (length < 0)
        throw PfArchiveError(PfArchiveCause::BadValue, "view: negative background length");
    const std::span<const std::uint8_t> block = ar.PeekRemaining();
    if (static_cast<std::size_t>(length) > block.size())
        throw PfArchiveError(PfArchiveCause::EndOfFile, "view: background beyond the data");
    std::unique_ptr<PfBitmap> background;
    if (length > 1) {
        PfImage image;
        if (PfDecodePng(block.data(), static_cast<std::size_t>(length), image) == PfCodecStatus::Ok &&
            !image.IsEmpty())
            background = PfBitmap::FromImage(image, PfPixelFormat::Rgb24);
    }
    ar.Skip(static_cast<std::size_t>(length));

    int fields[8];
    for (int& f : fields)
        f = ar.ReadLong(); // width, height, shadows, dimension, unit, growth, auto scaling, brush size
    int timer = 0, measured = kLumoraUnset, real = kLumoraUnset, unit = kLumoraUnset, depth = 0;
    if (version > kVersionTimer)
        timer = ar.ReadLong();
    if (version >= kVersionLink) {
        measured = ar.ReadLong();
        real = ar.ReadLong();
        unit = ar.ReadLong();
    }
    if (version >= kVersionDepth)
        depth = ar.ReadLong();
    CImageArray cache;
    std::vector<std::string> names, units;
    std::vector<double> quantities;
    if (version >= kVersionCache)
        cache.Serialize(ar);
    if (version >= kVersionQuantities) {
        names = ReadStrings(ar);
        const std::int32_t count = ar.ReadLong();
        if (count < 0 || std::uint64_t(count) * 8 > ar.GetRemaining())
            throw PfArchiveError(PfArchiveCause::BadValue, "view: quantity count beyond the data");
        for (std::int32_t i = 0; i < count; ++i)
            quantities.push_back(ar.ReadFiniteDouble());
        units = ReadStrings(ar);
    }

    // Taken over whole.
    if (background) {
        m_nBackgroundWidth = background->Width();
        m_nBackgroundHeight = background->Height();
        m_pBackground = std::move(background);
    }
    m_bShowShadows = fields[2];
    m_nDimension = fields[3];
    m_nDimensionUnit = fields[4];
    m_nGrowthYears = fields[5];
    m_bAutoScale = fields[6];
    m_nBrushSize = fields[7];
    m_bProjectTimer = timer;
    m_nLinkMeasured = measured;
    m_nLinkLength = real;
    m_nLinkUnit = unit;
    m_bDepthShadowDefault = depth;
    for (const CImageArray::Entry& e : cache.GetEntries())
        if (e.picture)
            m_imageArray.AddImage(e.objectId, e.picture.get(), e.pictureIndex);
    m_bCacheInUse = m_imageArray.HasPictures();
    m_quantityNames.insert(m_quantityNames.end(), names.begin(), names.end());
    m_quantities.insert(m_quantities.end(), quantities.begin(), quantities.end());
    m_quantityUnits.insert(m_quantityUnits.end(), units.begin(), units.end());
    if (m_pDocument)
        m_pDocument->UpdatePageSize();
    OnUpdate(0, nullptr);
}

std::unique_ptr<PfBitmap> CDocView::RenderPage(int lightingMode, tagPOINT first, tagPOINT second, bool, bool)
{
    const tagSIZE page = m_pDocument ? m_pDocument->m_sizePage : m_sizePage;
    if (page.cx <= 0 || page.cy <= 0)
        return nullptr;
    tagRECT area{0, 0, page.cx, page.cy};
    if (first.x != kLumoraUnset || first.y != kLumoraUnset || second.x != kLumoraUnset ||
        second.y != kLumoraUnset) {
        area.left = std::clamp(std::min(first.x, second.x), 0, static_cast<int>(page.cx));
        area.right = std::clamp(std::max(first.x, second.x), 0, static_cast<int>(page.cx));
        area.top = std::clamp(std::min(first.y, second.y), 0, static_cast<int>(page.cy));
        area.bottom = std::clamp(std::max(first.y, second.y), 0, static_cast<int>(page.cy));
    }
    if (area.right <= area.left || area.bottom <= area.top)
        return nullptr;
    std::unique_ptr<PfBitmap> bitmap = PfBitmap::Create(page.cx, page.cy, PfPixelFormat::Argb32);
    if (!bitmap)
        return nullptr;
    {
        PfGraphics g(*bitmap);
        if (!g.IsOk())
            return nullptr;
        g.Clear(PfColor(255, 255, 255, 255));
        if (m_pBackground)
            g.DrawImage(*m_pBackground, PfRectF{0, 0, float(m_nBackgroundWidth), float(m_nBackgroundHeight)},
                        PfRect{0, 0, m_pBackground->Width(), m_pBackground->Height()});
        if (m_pDocument)
            m_pDocument->DrawComponents(g, this, tagRECT{0, 0, page.cx, page.cy}, true, true, lightingMode != 0,
                                        false, false);
    }
    if (area.left == 0 && area.top == 0 && area.right == page.cx && area.bottom == page.cy)
        return bitmap;
    return bitmap->Clone(PfRect{area.left, area.top, area.right - area.left, area.bottom - area.top},
                         PfPixelFormat::Argb32);
}

int CDocView::IsSelected(const CLumoraComponent* component) const
{
    auto it = std::find(m_selection.begin(), m_selection.end(), component);
    if (it == m_selection.end())
        return 0;
    return m_selection.size() > 1 && it + 1 == m_selection.end() ? 2 : 1;
}

void CDocView::Select(CLumoraComponent* component, bool add)
{
    if (!add) {
        OnUpdate(2, nullptr);
        m_selection.clear();
    }
    if (!component || IsSelected(component) || component->m_pGroup)
        return;
    if (!m_selection.empty())
        OnUpdate(1, m_selection.back());
    m_selection.push_back(component);
    OnUpdate(1, component);
}

void CDocView::RemoveFromSelection(CLumoraComponent* component) { std::erase(m_selection, component); }

void CDocView::OnUpdate(int, const CLumoraComponent*) { ++m_nUpdates; }

void CDocView::SetBackgroundPicture(const PfBitmap* picture)
{
    if (!picture)
        return;
    std::unique_ptr<PfBitmap> copy = picture->Clone();
    if (!copy)
        return;
    m_pBackground = std::move(copy);
    m_nBackgroundWidth = m_pBackground->Width();
    m_nBackgroundHeight = m_pBackground->Height();
    if (m_pDocument)
        m_pDocument->SetModifiedFlag();
}

void CDocView::SetPageSize(tagSIZE size)
{
    if (size.cx <= 0)
        size.cx = m_nBackgroundWidth > 0 ? m_nBackgroundWidth : 640;
    if (size.cy <= 0)
        size.cy = m_nBackgroundHeight > 0 ? m_nBackgroundHeight : 480;
    m_sizePage = size;
    OnUpdate(0, nullptr);
}

const PfBitmap* CDocView::CachedPicture(int objectId, int pictureIndex)
{
    return m_bCacheInUse ? m_imageArray.FindImage(objectId, pictureIndex) : nullptr;
}

std::string CDocView::PictureFile(int objectId, int pictureIndex)
{
    return m_pCatalogue ? m_pCatalogue->PictureFile(objectId, pictureIndex) : std::string();
}

void CDocView::SetZoom(float zoom, tagPOINT scroll)
{
    m_fZoom = std::isfinite(zoom) && zoom > 0 ? zoom : 1.0f;
    m_ptScroll = scroll;
}

void CDocView::DocToClient(tagPOINT& point) const
{
    point.x = static_cast<std::int32_t>(std::lround((double(point.x) - m_ptScroll.x) * m_fZoom));
    point.y = static_cast<std::int32_t>(std::lround((double(point.y) - m_ptScroll.y) * m_fZoom));
}

void CDocView::ClientToDoc(tagPOINT& point) const
{
    point.x = static_cast<std::int32_t>(std::lround(double(point.x) / m_fZoom + m_ptScroll.x));
    point.y = static_cast<std::int32_t>(std::lround(double(point.y) / m_fZoom + m_ptScroll.y));
}

void CDocView::ClientToDoc(tagRECT& rect) const
{
    tagPOINT a{rect.left, rect.top}, b{rect.right, rect.bottom};
    ClientToDoc(a);
    ClientToDoc(b);
    rect = tagRECT{a.x, a.y, b.x, b.y};
}

void CDocView::InvalidateComponent(const CLumoraComponent* component)
{
    if (!component)
        return;
    tagRECT r = component->GetBounds();
    // Room for the handles and the shadow around the bounds.
    const int margin = 16;
    r.left = r.left > INT32_MIN + margin ? r.left - margin : INT32_MIN;
    r.top = r.top > INT32_MIN + margin ? r.top - margin : INT32_MIN;
    r.right = r.right < INT32_MAX - margin ? r.right + margin : INT32_MAX;
    r.bottom = r.bottom < INT32_MAX - margin ? r.bottom + margin : INT32_MAX;
    m_invalid.push_back(r);
}

bool CDocView::OnAutoSave(const std::string& folder)
{
    if (!m_pDocument || !m_pDocument->IsModified() || folder.empty())
        return false;
    // The title is a file name without folder, so the copy stays in the folder.
    const std::string path = folder + (folder.back() == '/' ? "" : "/") + m_pDocument->GetTitle() + ".vdb";
    return m_pDocument->PumpWaitingMessages(path);
}
