#include "core/draw/KtCmd_CloudIrregular.h"

#include <cmath>

#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtRubberband.h"
#include "core/document/KtDwg.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/primitives/KtGe.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr double kZeroBulge = 1e-6;
constexpr double kOnLine = 1e-6;
constexpr double kDefaultCloudBulge = 0.8;
constexpr double kDefaultMaxBulge = 100.0;
// Hover snapping that keeps no snap state.
constexpr unsigned long kSnapCloudHover = 0x600000;

const KtCmdClassRegistrar kRegistration(
    "KtCmd_CloudIrregular", [] { return static_cast<KtCmd*>(new KtCmd_CloudIrregular); });

// What the cloud bulge control takes: above 0, not above MaxBulge.
bool UsableBulge(double bulge, double limit)
{
    return std::isfinite(bulge) && bulge > kZeroBulge && !(bulge > limit);
}

} // namespace

double KtCloudMaxBulge()
{
    const double limit = KtIni::GetNumber(kMaxBulge);
    return std::isfinite(limit) && limit > 0.0 ? limit : kDefaultMaxBulge;
}

double KtCloudBulgeInUse(const KtDwg& dwg)
{
    const double limit = KtCloudMaxBulge();
    if (UsableBulge(dwg.CloudBulge(), limit))
        return dwg.CloudBulge();
    const double setting = KtIni::GetNumber(kCloudBulge);
    return UsableBulge(setting, limit) ? setting : kDefaultCloudBulge;
}

KtCmd_CloudIrregular::~KtCmd_CloudIrregular()
{
    // A command may outlive its drawing: closing the last drawing window
    // leaves it on the stack until the next command takes over. Only a
    // drawing that still has a window is written to; the pointer is
    // compared, never followed, before that.
    if (m_lent && m_dwg && KtGetCmdHost().DrawingViews(m_dwg).empty())
        m_lent = false;
    GiveBackBulge();
}

void KtCmd_CloudIrregular::LendBulge()
{
    if (!m_dwg)
        return;
    if (!m_lent)
        m_oldBulge = m_dwg->SegmentBulge();
    m_lent = true;
    double bulge = KtCloudBulgeInUse(*m_dwg);
    const KtGePoly& poly = m_rubber.poly;
    if (poly.m_count && poly.m_vertices && poly.m_vertices[0].bulge < -kZeroBulge)
        bulge = -bulge;
    m_dwg->SetSegmentBulge(bulge);
}

void KtCmd_CloudIrregular::GiveBackBulge()
{
    if (!m_lent)
        return;
    m_lent = false;
    if (m_dwg)
        m_dwg->SetSegmentBulge(m_oldBulge);
}

int KtCmd_CloudIrregular::Init(unsigned wParam, long lParam)
{
    const int accepted = KtCmd_PolygonIrregular::Init(wParam, lParam);
    LendBulge();
    return accepted;
}

void KtCmd_CloudIrregular::Start()
{
    m_distanceMode = false;
    KtCmd_PolygonIrregular::Start();
}

void KtCmd_CloudIrregular::End(unsigned flags, long argument)
{
    GiveBackBulge();
    // A cloud of two or more vertices is added before the command ends,
    // with the bulges its vertices already carry.
    KtCmd_PolygonIrregular::End(flags, argument);
}

void KtCmd_CloudIrregular::Destroy(unsigned wParam, long lParam)
{
    GiveBackBulge();
    KtCmd_PolygonIrregular::Destroy(wParam, lParam);
}

int KtCmd_CloudIrregular::Push()
{
    GiveBackBulge();
    return 1;
}

int KtCmd_CloudIrregular::Pop(unsigned, long)
{
    LendBulge();
    return 1;
}

void KtCmd_CloudIrregular::Switch(KtEvent* event)
{
    SwitchToShapeBuffers(event);
}

KtProperty* KtCmd_CloudIrregular::GetPolyProps(KtEvent*, KtProperty*) { return nullptr; }

void KtCmd_CloudIrregular::Move(KtEvent* event)
{
    KtGePoly& poly = m_rubber.poly;
    const unsigned n = poly.m_count;
    SetMsgPrompt(n == 0 ? kIdsEnterVertex
                        : (n == 1 ? kIdsEnterVertexSHIFTSpecifyDistance : kIdsEnterVertexDELETEDeleteLastVertex));
    if (!event || !m_dwg || !poly.m_points || !poly.m_vertices)
        return;
    if (SnapXYZ(event, kSnapCloudHover, 0) == 1) {
        const KtGePoint3d p = event->WorldPoint();
        if (n == 2) {
            Unrubberband(event->GetView(), 0);
            const KtGePoint3d& a = poly.m_points[0];
            const KtGePoint3d& b = poly.m_points[1];
            const double ux = b.x - a.x, uy = b.y - a.y;
            const double side = ux * (p.y - a.y) - uy * (p.x - a.x);
            const double chord = std::hypot(ux, uy);
            // Left of the first segment (or on its line) bulges counter-clockwise.
            const bool left = !(chord > 0.0) || side / chord > -kOnLine;
            const double bulge = left ? KtCloudBulgeInUse(*m_dwg) : -KtCloudBulgeInUse(*m_dwg);
            poly.m_vertices[0].bulge = bulge;
            poly.m_vertices[1].bulge = bulge;
            poly.m_flags |= KtGePoly::kHasVertexData;
            m_dwg->SetSegmentBulge(bulge);
        }
        if (m_distanceMode && n >= 1) {
            // Closing needs a third vertex: with two the pointer starts at
            // the spacing from the start and would close at once.
            if (n >= 3 && p.distanceTo(poly.m_points[0]) <= m_spacing) {
                LBUp(event);
                RBUp(event);
            } else if (p.distanceTo(poly.m_points[n - 1]) >= m_spacing) {
                LBUp(event);
            }
            return;
        }
    }
    KtCmd_RubberbandPoly::Move(event);
}

void KtCmd_CloudIrregular::LBUp(KtEvent* event)
{
    KtCmd_PolygonIrregular::LBUp(event);
    const KtGePoly& poly = m_rubber.poly;
    // The modifier as the event carries it.
    if (event && (event->GetMouseFlags() & kEvtKeyShift) && poly.m_count == 2 && !m_distanceMode) {
        const double spacing = event->WorldPoint().distanceTo(poly.m_points[0]);
        if (std::isfinite(spacing) && spacing > 0.0) {
            m_distanceMode = true;
            m_spacing = spacing;
        }
    }
}
