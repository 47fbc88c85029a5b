/*
 * Builds, stores and checks the matrix of a user coordinate system. Row ids are turned into rows
 * of two parallel tables, one of axes and one of message ids, while the View preset computes its
 * axes from a view that an installed callback supplies. Loading accepts whatever numbers the
 * stream holds, and IsUsable is the separate test of whether they form a frame.
 */
#include "core/tables/KtUCS.h"

#include <cmath>
#include <utility>

#include "core/render/KtView.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "geometry/primitives/KtGe.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Null until a source is installed; the View preset then falls back to its table row.
KtUCS::ActiveViewSource g_activeView = nullptr;

// Each row is right-handed, z being x cross y: for Front, X cross Z gives -Y.
struct Preset {
    AcGeVector3d x, y, z;
};

// Rows 0 to 7 of the table; View's axes come from the view.
const Preset kPresets[kUCSPresets] = {
    {AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis},
    {-AcGeVector3d::kYAxis, AcGeVector3d::kZAxis, -AcGeVector3d::kXAxis},
    {AcGeVector3d::kYAxis, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis},
    {AcGeVector3d::kXAxis, AcGeVector3d::kZAxis, -AcGeVector3d::kYAxis},
    {-AcGeVector3d::kXAxis, AcGeVector3d::kZAxis, AcGeVector3d::kYAxis},
    {AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis},
    {-AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, -AcGeVector3d::kZAxis},
    {AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis},
};

// Same row order as kPresets, so a change to one table needs the same change in the other.
const unsigned kDescriptions[kUCSPresets] = {kIdsWorldUCSSameAsWorldCoordinateSystem,
    kIdsLeftUCSUserZAxisPointsIn, kIdsRightUCSUserZAxisPointsIn, kIdsFrontUCSUserZAxisPointsIn,
    kIdsBackUCSUserZAxisPointsIn, kIdsTopUCSUserZAxisPointsIn, kIdsBottomUCSUserZAxisPointsIn,
    kIdsViewUCSUserZAxisAlignedWith};

KtGeMatrix3d Frame(const AcGePoint3d& origin, const AcGeVector3d& x, const AcGeVector3d& y, const AcGeVector3d& z)
{
    return KtGeMatrix3d(AcGeMatrix3d::alignCoordSys(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis,
        AcGeVector3d::kYAxis, AcGeVector3d::kZAxis, origin, x, y, z));
}

} // namespace

KtUCS::ActiveViewSource KtUCS::SetActiveViewSource(ActiveViewSource source)
{
    return std::exchange(g_activeView, source);
}

// Replaces the matrix only; the KtTblObject part keeps its state.
KtUCS& KtUCS::operator=(const KtGeMatrix3d& matrix)
{
    m_matrix = matrix;
    return *this;
}

void KtUCS::SetPreset(int id)
{
    // For example 3373 gives row 3, Front, while 3378 lies outside and gives row 0.
    const int row = id >= kUCSIdWorld && id <= kUCSIdView ? id - kUCSIdWorld : 0;
    if (id == kUCSIdView) {
        const KtView* view = g_activeView ? g_activeView() : nullptr;
        const AcGeVector3d look = view ? AcGeVector3d(view->EyePoint() - view->TargetPoint()) : AcGeVector3d();
        // An eye that coincides with the target gives no direction to normalise, so the table row
        // is used instead.
        if (view && !look.isZeroLength()) {
            // The z axis points from the target to the eye, and the target becomes the origin.
            const AcGeVector3d z = look.normal();
            AcGeVector3d x, y;
            KtGe::ArbitraryAxes(z, x, y);
            m_matrix = Frame(view->TargetPoint(), x.normal(), y.normal(), z);
            return;
        }
    }
    const Preset& p = kPresets[row];
    m_matrix = Frame(AcGePoint3d::kOrigin, p.x, p.y, p.z);
}

int KtUCS::DescriptionID(int id)
{
    return int(kDescriptions[id >= kUCSIdWorld && id <= kUCSIdView ? id - kUCSIdWorld : 0]);
}

void KtUCS::Save_CAD3D(KtSaveContext& context) const
{
    context.WriteInt(0);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            context.WriteDouble(m_matrix(r, c));
}

void KtUCS::Load_CAD3D(KtLoad& load)
{
    load.ReadInt(); // reserved
    // Read in full before m_matrix is touched, so a stream that ends early cannot leave it half
    // replaced. The origin arrives in v[3], v[7] and v[11].
    double v[16];
    for (double& d : v)
        d = load.ReadDouble();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m_matrix(r, c) = v[r * 4 + c];
}

bool KtUCS::IsUsable() const
{
    // All sixteen values are tested, since the last-row test would not notice a NaN or infinity in
    // the upper rows.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!std::isfinite(m_matrix(r, c)))
                return false;
    // A frame carries points without a projection: its last row is 0 0 0 1.
    if (m_matrix(3, 0) != 0 || m_matrix(3, 1) != 0 || m_matrix(3, 2) != 0 || m_matrix(3, 3) != 1)
        return false;
    return !m_matrix.isSingular();
}
