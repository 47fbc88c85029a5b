// Turning a picture into a new object on the page: catalogue objects and
// picture files dropped or inserted, lights, the rectangle and scissor
// cut-outs of the page and the freeform perspective fit. Each insertion is
// one undoable "Add an object".
#include "photo/commands/InsertObjects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "photo/commands/CInsertServices.h"
#include "photo/document/LumoraGeometry.h"
#include "photo/effects/BitmapFitting.h"
#include "photo/effects/ImageSaving.h"
#include "photo/effects/PictureRegions.h"
#include "photo/view/CDocView.h"
#include "photo/view/CViewWindow.h"
#include "photo/view/tools/CDrawTool.h"
#include "platform/PfBitmap.h"
#include "platform/PfMessage.h"
#include "platform/PfRegion.h"
#include "resources/pictavo/PictavoStringIds.h"

namespace {

constexpr PfColorRef kWhite = 0xFFFFFF;
// The most edge crossings a polygon may give before it is refused: as many
// as a page of the largest picture has pixels.
constexpr std::int64_t kMostCrossings = PfBitmap::kMaxPixels;
// The picture index of a picture fitted by the freeform perspective.
constexpr int kFittedPictureIndex = 8;
// The kind code of a plain picture.
constexpr int kKindPicture = 4;

std::int32_t Saturate(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

tagRECT Normalized(tagRECT r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

std::int64_t Width(const tagRECT& r) { return std::int64_t{r.right} - r.left; }
std::int64_t Height(const tagRECT& r) { return std::int64_t{r.bottom} - r.top; }

// A white picture; null when it may not be made.
std::unique_ptr<PfBitmap> WhitePicture(std::int64_t w, std::int64_t h)
{
    if (w < 1 || h < 1 || !PfBitmap::SizeAllowed(w, h))
        return nullptr;
    std::unique_ptr<PfBitmap> b = PfBitmap::Create(static_cast<int>(w), static_cast<int>(h), PfPixelFormat::Rgb24);
    if (!b)
        return nullptr;
    const PfColor white = PfColor::Rgb(255, 255, 255);
    for (int x = 0; x < b->Width(); ++x)
        b->SetPixel(x, 0, white);
    for (int y = 1; y < b->Height(); ++y)
        std::memcpy(b->Row(y), b->Row(0), sizeof(std::uint32_t) * static_cast<size_t>(b->Width()));
    b->Flush();
    return b;
}

// Copies count pixels of row sy of source from sx into row dy of target at dx.
void CopyRun(const PfBitmap& source, int sx, int sy, PfBitmap& target, int dx, int dy, int count)
{
    if (count <= 0)
        return;
    if (source.Format() == target.Format()) {
        std::memcpy(target.Row(dy) + dx, source.Row(sy) + sx, sizeof(std::uint32_t) * static_cast<size_t>(count));
        return;
    }
    for (int i = 0; i < count; ++i)
        target.SetPixel(dx + i, dy, source.GetPixel(sx + i, sy));
}

// The page pixels of rect copied into a white picture of rect's size, only
// where mask (spans per row, relative to rect) allows when it is given.
std::unique_ptr<PfBitmap> CopyOfPage(const PfBitmap& page, tagSIZE pageSize, const tagRECT& rect,
                                     const std::vector<std::vector<std::int32_t>>* spans)
{
    const std::int64_t pageWidth = std::min<std::int64_t>(page.Width(), pageSize.cx);
    const std::int64_t pageHeight = std::min<std::int64_t>(page.Height(), pageSize.cy);
    std::unique_ptr<PfBitmap> out = WhitePicture(Width(rect), Height(rect));
    if (!out)
        return nullptr;
    for (int y = 0; y < out->Height(); ++y) {
        const std::int64_t py = std::int64_t{rect.top} + y;
        if (py < 0 || py >= pageHeight)
            continue;
        auto copy = [&](std::int64_t from, std::int64_t to) { // [from, to) relative to rect
            const std::int64_t px0 = std::max<std::int64_t>(rect.left + from, 0);
            const std::int64_t px1 = std::min<std::int64_t>(rect.left + to, pageWidth);
            if (px1 > px0)
                CopyRun(page, static_cast<int>(px0), static_cast<int>(py), *out, static_cast<int>(px0 - rect.left), y,
                        static_cast<int>(px1 - px0));
        };
        if (!spans) {
            copy(0, out->Width());
            continue;
        }
        const std::vector<std::int32_t>& row = (*spans)[static_cast<size_t>(y)];
        for (size_t i = 0; i + 1 < row.size(); i += 2)
            copy(row[i], row[i + 1]);
    }
    out->Flush();
    return out;
}

// A new picture component set up as inserted pictures are: the masked
// texture pattern of the file, no outline, pen width unset, the object flag
// and the plain picture's kind.
template <class T>
T* NewPictureComponent(const tagRECT& bounds, const std::string& patternFile)
{
    auto* c = new T(bounds);
    if (CLumoraBrushProperty* brush = c->GetBrushProperty()) {
        brush->SetPatternFile(patternFile);
        brush->SetBrushType(CLumoraBrushProperty::kPattern);
        brush->SetPatternMode(CLumoraBrushProperty::kPatternMask);
    }
    c->SetOutlined(false);
    c->SetPenWidth(kLumoraUnset);
    c->m_bObjectPicture = 1;
    c->m_nKind = kKindPicture;
    return c;
}

void ShowFileMessage(int stringId, const std::string& path)
{
    PfMessageRequest request;
    request.caption = LoadResourceString(kIdsVerdigoImageEditor);
    request.text = LoadResourceString(stringId) + path;
    request.kind = PfMessageKind::Warning;
    PfMessageBox(request);
}

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(std::filesystem::u8path(path), ec) && !ec;
}

// The outline region of a picture: every pixel that is not white.
void SetRegionFromPicture(CLumoraComponent& c)
{
    if (const PfBitmap* picture = c.GetPicture()) {
        std::unique_ptr<PfRegion> region = CreateRegionFromBitmap(picture, kWhite, 0);
        c.SetRegion(region ? *region : PfRegion());
    }
}

// The record of a catalogue object as inserted: the given size text, else
// the record's own, else the object's default plant size.
CObjectData InsertedRecord(int objectId, const std::string& sizeText)
{
    CInsertServices& services = CInsertServices::Get();
    CObjectData record;
    services.GetObjectData(objectId, record, 1);
    if (!sizeText.empty())
        record.PlantSizes = sizeText;
    else if (record.PlantSizes.empty()) {
        std::vector<std::string> sizes;
        std::string defaultSize;
        services.GetPlantSizes(objectId, sizes, defaultSize);
        record.PlantSizes = defaultSize;
    }
    return record;
}

// A pattern request: the application's pattern state and the tool.
void StorePatternRequest(const std::string& path, int insertMode, int objectId, const std::string& sizeText,
                         bool light)
{
    CLumoraPatternState& pattern = CLumoraViewApp::Get().m_pattern;
    const CPatternRequest request = PatternRequestFor(insertMode, light);
    pattern.fileName = path;
    pattern.mode = request.mode;
    CDrawTool::s_toolCode = request.tool;
    if (objectId == 0)
        return;
    CInsertServices& services = CInsertServices::Get();
    CObjectData record;
    services.GetObjectData(objectId, record, 1);
    if (!sizeText.empty())
        record.PlantSizes = sizeText;
    pattern.record.CopyFrom(&record);
    if (!sizeText.empty())
        pattern.sizeText = sizeText;
    else if (pattern.sizeText.empty()) {
        std::vector<std::string> sizes;
        std::string defaultSize;
        services.GetPlantSizes(objectId, sizes, defaultSize);
        pattern.sizeText = defaultSize;
    }
}

} // namespace

CPatternRequest PatternRequestFor(int code, bool light)
{
    struct Row {
        int code, tool;
    };
    static constexpr Row kRows[] = {
        {1003, toolPatternPolygon}, {1103, toolPatternPolygon}, {1004, toolClosedPatternCurve},
        {1104, toolClosedPatternCurve}, {1005, toolPatternCurve}, {1105, toolPatternCurve},
        {1006, toolPatternBrush}, {1106, toolPatternBrush}, {1007, toolPatternLine},
        {1107, toolPatternLine}, {2020, toolFreeformCurve}, {2021, toolFreeformLine},
        {2022, toolFreeformPolyline},
    };
    if (light)
        return CPatternRequest{code >= 1003 && code <= 1007
                                   ? std::find_if(std::begin(kRows), std::end(kRows),
                                                  [&](const Row& r) { return r.code == code; })
                                         ->tool
                                   : toolSelect,
                               kPatternStretch};
    CPatternRequest request{toolSelect, code <= 1007 ? kPatternStretch : kPatternTile};
    for (const Row& r : kRows)
        if (r.code == code)
            request.tool = r.tool;
    return request;
}

tagRECT BottomCentreRect(tagPOINT point, int width, int height)
{
    const std::int64_t left = std::int64_t{point.x} - width / 2;
    const std::int64_t top = std::int64_t{point.y} - height;
    return tagRECT{Saturate(left), Saturate(top), Saturate(left + width), point.y};
}

tagRECT TopLeftRect(tagPOINT point, int width, int height)
{
    return tagRECT{point.x, point.y, Saturate(std::int64_t{point.x} + width), Saturate(std::int64_t{point.y} + height)};
}

bool ClientContains(const tagRECT& client, tagPOINT point)
{
    return point.x >= client.left && point.x < client.right && point.y >= client.top && point.y < client.bottom;
}

tagPOINT ClampToClient(const tagRECT& client, tagPOINT point)
{
    const tagRECT n = Normalized(client);
    return tagPOINT{std::clamp(point.x, n.left, n.right), std::clamp(point.y, n.top, n.bottom)};
}

std::unique_ptr<PfBitmap> CutOutOfPage(const PfBitmap& page, tagSIZE pageSize, const tagRECT& rect)
{
    return CopyOfPage(page, pageSize, Normalized(rect), nullptr);
}

tagRECT PolygonBounds(const std::vector<tagPOINT>& points)
{
    return lumora_geometry::PointBounds(points);
}

bool PolygonSpans(const std::vector<tagPOINT>& points, const tagRECT& box,
                  std::vector<std::vector<std::int32_t>>& spans)
{
    spans.clear();
    const std::int64_t w = Width(box), h = Height(box);
    if (points.size() < 3 || w < 1 || h < 1 || !PfBitmap::SizeAllowed(w, h))
        return false;
    // Every edge crosses the rows it spans once: their sum bounds the work.
    std::int64_t crossings = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const tagPOINT& a = points[i];
        const tagPOINT& b = points[(i + 1) % points.size()];
        crossings += std::llabs(std::int64_t{b.y} - a.y);
        if (crossings > kMostCrossings)
            return false;
    }
    std::vector<std::vector<double>> xs(static_cast<size_t>(h));
    for (size_t i = 0; i < points.size(); ++i) {
        const tagPOINT& a = points[i];
        const tagPOINT& b = points[(i + 1) % points.size()];
        if (a.y == b.y)
            continue;
        const std::int64_t y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
        // Rows whose centre y + 0.5 lies in [y0, y1).
        for (std::int64_t y = y0; y < y1; ++y) {
            const double yc = static_cast<double>(y) + 0.5;
            const double x = a.x + (yc - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
            xs[static_cast<size_t>(y - box.top)].push_back(x - box.left);
        }
    }
    spans.resize(static_cast<size_t>(h));
    for (size_t y = 0; y < xs.size(); ++y) {
        std::vector<double>& row = xs[y];
        std::sort(row.begin(), row.end());
        for (size_t i = 0; i + 1 < row.size(); i += 2) {
            // The pixels whose centre x + 0.5 lies in [row[i], row[i + 1]).
            const auto begin = static_cast<std::int32_t>(std::clamp<double>(std::ceil(row[i] - 0.5), 0.0, double(w)));
            const auto end = static_cast<std::int32_t>(std::clamp<double>(std::ceil(row[i + 1] - 0.5), 0.0, double(w)));
            if (end > begin) {
                spans[y].push_back(begin);
                spans[y].push_back(end);
            }
        }
    }
    return true;
}

std::unique_ptr<PfBitmap> CutOutPolygon(const PfBitmap& page, tagSIZE pageSize, const std::vector<tagPOINT>& points)
{
    const tagRECT box = PolygonBounds(points);
    std::vector<std::vector<std::int32_t>> spans;
    if (!PolygonSpans(points, box, spans))
        return nullptr;
    return CopyOfPage(page, pageSize, box, &spans);
}

std::unique_ptr<PfBitmap> FitIntoPolygon(const PfBitmap& picture, const std::vector<tagPOINT>& points,
                                         bool horizontal)
{
    const tagRECT box = PolygonBounds(points);
    std::vector<std::vector<std::int32_t>> spans;
    if (!PolygonSpans(points, box, spans))
        return nullptr;
    const int w = static_cast<int>(Width(box)), h = static_cast<int>(Height(box));
    std::unique_ptr<PfBitmap> source = ResizeImage(&picture, w, h, true); // nearest neighbour
    std::unique_ptr<PfBitmap> out = WhitePicture(w, h);
    if (!source || !out)
        return nullptr;
    if (horizontal) {
        for (int y = 0; y < h; ++y) {
            const std::vector<std::int32_t>& row = spans[static_cast<size_t>(y)];
            if (row.empty())
                continue;
            const int x = row.front(), x2 = row.back() - 1; // the first and the last pixel inside
            const int width = x2 - x - 1;
            for (int i = 0; i < width; ++i)
                out->SetPixel(x + i, y, source->GetPixel(static_cast<int>(std::int64_t{i} * (w - 1) / width), y));
        }
    } else {
        // The first and the last row inside of each column.
        std::vector<int> first(static_cast<size_t>(w), -1), last(static_cast<size_t>(w), -1);
        for (int y = 0; y < h; ++y) {
            const std::vector<std::int32_t>& row = spans[static_cast<size_t>(y)];
            for (size_t i = 0; i + 1 < row.size(); i += 2)
                for (int x = row[i]; x < row[i + 1]; ++x) {
                    if (first[static_cast<size_t>(x)] < 0)
                        first[static_cast<size_t>(x)] = y;
                    last[static_cast<size_t>(x)] = y;
                }
        }
        for (int x = 0; x < w; ++x) {
            const int y = first[static_cast<size_t>(x)];
            if (y < 0)
                continue;
            const int height = last[static_cast<size_t>(x)] - y - 1;
            for (int i = 0; i < height; ++i)
                out->SetPixel(x, y + i, source->GetPixel(x, static_cast<int>(std::int64_t{i} * (h - 1) / height)));
        }
    }
    out->Flush();
    return out;
}

// ---- the view's insert operations ------------------------------------------

namespace {

// The decoded picture of a file for inserting; null (with the message shown)
// when there is none.
std::unique_ptr<PfBitmap> LoadInsertedPicture(const std::string& path)
{
    std::unique_ptr<PfBitmap> picture = FileExists(path) ? CLumoraComponent::LoadPictureFile(path) : nullptr;
    if (!picture || picture->Width() < 1 || picture->Height() < 1) {
        ShowFileMessage(kIdsNotAValidImageFile, path);
        return nullptr;
    }
    return picture;
}

} // namespace

CLumoraImage* CDocView::AddImageObject(const std::string& path, const tagPOINT* point, int insertMode,
                                       const std::string& name, int objectId, const std::string& sizeText,
                                       int pictureIndex, const tagRECT& size, int keepPosition)
{
    CancelTracking();
    tagRECT bounds{0, 0, 100, 100};
    if (!FileExists(path)) {
        ShowFileMessage(kIdsImageNotAvailable, path);
        return nullptr;
    }
    CDrawTool::s_toolCode = toolSelect;
    // The file is decoded once: the picture that proves it valid is the one
    // the component takes.
    std::unique_ptr<PfBitmap> picture = LoadInsertedPicture(path);
    if (!picture)
        return nullptr;
    std::int64_t w = picture->Width(), h = picture->Height();
    const bool explicitSize = size.left != 0 || size.top != 0 || size.right != 0 || size.bottom != 0;
    if (explicitSize) {
        // A rectangle given corner to corner the other way has the same size:
        // a negative one would turn the component's sides inside out.
        w = Width(Normalized(size));
        h = Height(Normalized(size));
        bounds = tagRECT{0, 0, Saturate(w), Saturate(h)};
    }
    if (IsPatternRequest(insertMode)) {
        StorePatternRequest(path, insertMode, objectId, sizeText, false);
        return nullptr;
    }

    tagPOINT page{0, 0};
    if (point) {
        page = *point;
        if (insertMode == kInsertSingle) {
            page = CInsertServices::Get().ScreenToClient(*this, page);
            const tagRECT client = GetWindow() ? GetWindow()->GetClientRect() : tagRECT{0, 0, 0, 0};
            if (!ClientContains(client, page))
                return nullptr;
            ClientToDoc(page);
            bounds = BottomCentreRect(page, Saturate(w), Saturate(h));
            m_pendingInsert = true;
        } else {
            bounds = TopLeftRect(page, Saturate(w), Saturate(h));
            m_pendingInsert = false;
        }
    }

    auto* image = NewPictureComponent<CLumoraImage>(bounds, path);
    if (objectId != 0) {
        const CObjectData record = InsertedRecord(objectId, sizeText);
        image->m_objectData.CopyFrom(&record);
        image->m_nPictureIndex = pictureIndex;
        image->m_bShadow = m_shadows;
        image->m_bDepthShadow = m_depthShadow;
    }
    auto* action = new CAddAction(this, kActionAddObject, image);
    SetLastAction(action);
    const bool fit = !point && insertMode == kInsertSingle && name.empty() && objectId == 0 && sizeText.empty();
    image->PlacePicture(std::move(picture), this, point ? &page : nullptr, fit, explicitSize, keepPosition != 0);
    if (explicitSize) {
        // The explicit size holds over the picture's own.
        const tagRECT n = Normalized(image->m_rect);
        image->MoveTo(point && !keepPosition ? BottomCentreRect(page, Saturate(w), Saturate(h))
                                             : TopLeftRect(tagPOINT{n.left, n.top}, Saturate(w), Saturate(h)),
                      this);
    }
    action->Do();
    action->Finish();
    image->UpdateViews();
    if (GetWindow())
        GetWindow()->InvalidateAll(true);
    RefreshPanes(1);

    m_lastDraw.objectId = objectId;
    m_lastDraw.pictureIndex = pictureIndex;
    m_lastDraw.toolCode = 0;
    m_lastDraw.objectKind = image->m_objectData.CategoryID;
    m_lastDraw.name = name;
    m_lastDraw.file = path;
    return image;
}

CLumoraLight* CDocView::AddLightObject(const std::string& path, const tagPOINT* point, int insertMode,
                                       const std::string& name, int objectId, const std::string& sizeText,
                                       int keepPosition)
{
    CancelTracking();
    tagRECT bounds{0, 0, 100, 100};
    if (!FileExists(path)) {
        ShowFileMessage(kIdsImageNotAvailable, path);
        return nullptr;
    }
    CDrawTool::s_toolCode = toolSelect;
    std::unique_ptr<PfBitmap> picture = LoadInsertedPicture(path);
    if (!picture)
        return nullptr;
    const std::int64_t w = picture->Width(), h = picture->Height();
    if (IsPatternRequest(insertMode)) {
        StorePatternRequest(path, insertMode, objectId, sizeText, true);
        return nullptr;
    }

    tagPOINT page{0, 0};
    if (point) {
        page = *point;
        if (insertMode == kInsertSingle) {
            // A light dropped past the window's edge lands on the edge.
            page = CInsertServices::Get().ScreenToClient(*this, page);
            const tagRECT client = GetWindow() ? GetWindow()->GetClientRect() : tagRECT{0, 0, 0, 0};
            page = ClampToClient(client, page);
            ClientToDoc(page);
            bounds = BottomCentreRect(page, Saturate(w), Saturate(h));
            m_pendingInsert = true;
        } else {
            bounds = TopLeftRect(page, Saturate(w), Saturate(h));
            m_pendingInsert = false;
        }
    }

    auto* light = NewPictureComponent<CLumoraLight>(bounds, path);
    light->m_points.assign(CLumoraLight::kPoolCorners, tagPOINT{0, 0});
    light->m_nCapacity = CLumoraLight::kPoolCorners;
    light->m_nLightType = CLumoraLight::kTypeBeam;
    if (objectId != 0) {
        CInsertServices& services = CInsertServices::Get();
        const CObjectData record = InsertedRecord(objectId, sizeText);
        light->m_objectData.CopyFrom(&record);
        light->m_bShadow = m_shadows;
        light->m_bDepthShadow = m_depthShadow;
        light->m_nLightType = services.GetLightType(record.SubcategoryID);
        if (light->m_nLightType == CLumoraLight::kTypePlain) {
            CDisplayLightData shape;
            services.ReadLightingRecord(objectId, shape);
            light->m_displayLight.CopyFrom(&shape);
        }
    }
    auto* action = new CAddAction(this, kActionAddObject, light);
    SetLastAction(action);
    light->PlacePicture(std::move(picture), this, point ? &page : nullptr, keepPosition != 0);
    action->Do();
    action->Finish();
    light->UpdateViews();
    if (GetWindow())
        GetWindow()->InvalidateAll(true);
    RefreshPanes(1);

    m_lastDraw.objectId = objectId;
    m_lastDraw.pictureIndex = -1;
    m_lastDraw.toolCode = 0;
    m_lastDraw.objectKind = light->m_objectData.CategoryID;
    m_lastDraw.name = name;
    m_lastDraw.file = path;
    return light;
}

void CDocView::CreateObjectFromRect(int left, int top, int right, int bottom)
{
    CreateObjectFromArea(tagRECT{left, top, right, bottom});
}

namespace {

// Steps shared by the cut-outs once the user chose: the component made of
// the picture and added as one undoable step. False when nothing was added.
bool AddCutOut(CDocView& view, const tagRECT& bounds, std::unique_ptr<PfBitmap> picture, int choice)
{
    const tagRECT n = Normalized(bounds);
    if (Width(n) < 1 || Height(n) < 1)
        return false;
    std::unique_ptr<CLumoraImage> image(NewPictureComponent<CLumoraImage>(n, std::string()));
    if (picture) {
        if (std::unique_ptr<PfBitmap> cropped = CropImageToContent(picture.get(), kWhite))
            picture = std::move(cropped);
        else
            picture.reset();
    }
    if (picture && choice == kCutOutObjectBuilder) {
        std::unique_ptr<PfBitmap> edited = picture->Clone();
        if (CInsertServices::Get().EditInObjectBuilder(view, edited) && edited)
            picture = std::move(edited);
    }
    if (picture) {
        image->SetPicture(std::move(picture));
        image->m_objectData.CopyFrom(nullptr);
        SetRegionFromPicture(*image);
    }
    CLumoraImage* added = image.release();
    auto* action = new CAddAction(&view, kActionAddObject, added);
    view.SetLastAction(action);
    added->ResetSize(&view);
    action->Do();
    action->Finish();
    added->UpdateViews();
    return true;
}

// The cut-out menu's choice; a dismissed menu creates the object.
int ChooseCutOut(CDocView& view)
{
    const int choice = CInsertServices::Get().ChooseCutOut(view, true);
    return choice;
}

// The cut-out menu cancelled: nothing is cut, the select tool is back.
void CancelCutOut(CDocView& view)
{
    CDrawTool::s_toolCode = toolSelect;
    view.RefreshPanes(1);
}

// The whole page as it shows, without lighting: what a cut-out is cut from.
std::unique_ptr<PfBitmap> PageToCutFrom(CDocView& view)
{
    return view.RenderPage(0, tagPOINT{kLumoraUnset, kLumoraUnset}, tagPOINT{kLumoraUnset, kLumoraUnset}, false,
                           false);
}

// A cut-out added: the view repainted, the select tool back.
void EndCutOut(CDocView& view)
{
    if (view.GetWindow())
        view.GetWindow()->InvalidateAll(true);
    CDrawTool::s_toolCode = toolSelect;
}

// The command the menu's choice goes on with once the cut-out is added;
// creating the object, or making it in the object builder, ends there.
void PostCutOutChoice(CDocView& view, int choice)
{
    if (choice != kCutOutCreate && choice != kCutOutObjectBuilder && choice != kCutOutNone)
        CLumoraViewApp::Get().PostCommand(&view, choice);
}

} // namespace

void CDocView::CreateObjectFromArea(tagRECT rect)
{
    try {
        const CCloneFlags flags = m_cloneFlags;
        CancelTracking();
        m_cloneFlags = flags;
        CInsertServices::Get().HandlePendingEvents();
        const int choice = flags.fixed ? kCutOutCreate : ChooseCutOut(*this);
        rect = Normalized(rect);
        if (GetWindow())
            GetWindow()->InvalidateAll(true);
        if (choice == kCutOutCancel) {
            CancelCutOut(*this);
            return;
        }
        if (Width(rect) < 1 || Height(rect) < 1)
            return;
        std::unique_ptr<PfBitmap> page = PageToCutFrom(*this);
        std::unique_ptr<PfBitmap> picture = page ? CutOutOfPage(*page, GetBackgroundSize(), rect) : nullptr;
        page.reset();
        if (!picture) {
            // No picture could be made of it (the page is not there, or the
            // area is larger than any picture may be): an object without one
            // would be an invisible frame, so nothing is inserted.
            CInsertServices::Get().LogError(kLogRectangleObject, nullptr);
            return;
        }
        if (!AddCutOut(*this, rect, std::move(picture), choice))
            return;
        m_cloneFlags = flags;
        EndCutOut(*this);
        if (flags.fixed)
            CLumoraViewApp::Get().PostCommand(this, kCommandBrushPatternTile);
        else
            PostCutOutChoice(*this, choice);
    } catch (...) {
        CInsertServices::Get().LogError(kLogRectangleObject, nullptr);
    }
}

void CDocView::CreateObjectFromPolygon(std::vector<tagPOINT> points)
{
    try {
        CancelTracking();
        CInsertServices::Get().HandlePendingEvents();
        const int choice = ChooseCutOut(*this);
        const tagRECT box = PolygonBounds(points);
        if (GetWindow())
            GetWindow()->InvalidateAll(true);
        if (choice == kCutOutCancel) {
            CancelCutOut(*this);
            return;
        }
        if (Width(box) < 1 || Height(box) < 1)
            return;
        std::unique_ptr<PfBitmap> picture;
        {
            std::unique_ptr<PfBitmap> page = PageToCutFrom(*this);
            if (page)
                picture = CutOutPolygon(*page, GetBackgroundSize(), points);
        }
        std::vector<tagPOINT>().swap(points);
        if (!picture) {
            // A polygon too large to fill, or no page: nothing is inserted.
            CInsertServices::Get().LogError(kLogScissorObject, nullptr);
            return;
        }
        if (!AddCutOut(*this, box, std::move(picture), choice))
            return;
        EndCutOut(*this);
        PostCutOutChoice(*this, choice);
    } catch (...) {
        CInsertServices::Get().LogError(kLogScissorObject, nullptr);
    }
}

void CDocView::FitPictureToPolygon(const PfBitmap* picture, std::vector<tagPOINT> points, CLumoraPoly* polygon,
                                   int horizontal)
{
    try {
        m_lastDraw.freeform = 0;
        if (!picture)
            return;
        CancelTracking();
        if (GetWindow())
            GetWindow()->InvalidateAll(true);
        const tagRECT box = PolygonBounds(points);
        if (Width(box) < 1 || Height(box) < 1)
            return;
        std::unique_ptr<PfBitmap> fitted = FitIntoPolygon(*picture, points, horizontal != 0);
        std::vector<tagPOINT>().swap(points);
        std::unique_ptr<CLumoraImage> image(NewPictureComponent<CLumoraImage>(
            tagRECT{0, 0, box.right - box.left, box.bottom - box.top}, std::string()));
        image->m_objectData.CopyFrom(&CLumoraViewApp::Get().m_pattern.record);
        image->m_nPictureIndex = kFittedPictureIndex;
        if (fitted) {
            if (std::unique_ptr<PfBitmap> cropped = CropImageToContent(fitted.get(), kWhite))
                fitted = std::move(cropped);
            else
                fitted.reset();
        }
        if (!fitted)
            return;
        image->SetPicture(std::move(fitted));
        SetRegionFromPicture(*image);
        // The drawn polygon goes in the same undoable step that adds the
        // picture: one undo brings the polygon back.
        CLumoraImage* added = image.release();
        auto* action = new CAddAction(this, kActionAddObject, added, polygon);
        SetLastAction(action);
        added->ResetSize(this);
        added->MoveTo(box, nullptr);
        action->Do();
        action->Finish();
        added->UpdateViews();
    } catch (...) {
    }
}
