/*
 * Reads geometry values of the drawing stream into local arrays and assigns them only when every
 * number is finite. ReadFinite carries this rule for all the readers, which differ in count and
 * order of the doubles; extents and vertices have two flag words behind them. UserCancelled, which
 * the reading code calls as it goes, ties the read to the progress display.
 */
#include "core/stream/KtLoad.h"

#include <cmath>
#include <cstring>

#include "core/util/CAD_Msg.h"
#include "geometry/ge/AcGeMatrix.h"
#include "geometry/ge/AcGeScale.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeInstance.h"
#include "geometry/primitives/KtGeSize.h"
#include "geometry/primitives/KtGeVertex.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

KtLoad::KtLoad(KtDbDrawing* drawing, PfFile* file, std::uint32_t loadFlags, const KtGeMatrix3d* transform)
    : HvLoad(file, loadFlags), m_drawing(drawing)
{
    if (transform)
        m_transform = *transform;
}

// A cancel is remembered, and the display is not asked again after it. Without now, a call 10 ms
// after the last poll returns false at once, while one after 30 ms asks.
bool KtLoad::UserCancelled(bool now)
{
    if (m_userCancelled)
        return true;
    const auto at = std::chrono::steady_clock::now();
    if (!now && at - m_lastPoll < kProgressPollInterval)
        return false;
    m_lastPoll = at;
    m_userCancelled = !PfGetUi().StepProgress(static_cast<std::int64_t>(GetPercentRead()));
    return m_userCancelled;
}

// n may be at most 16, the size of the local array and of a 3D matrix. On a bad number out is
// unchanged, but the stream has already moved past the values.
void KtLoad::ReadFinite(double* out, std::size_t n, const char* what)
{
    double v[16];
    ReadExact(v, n * sizeof(double), what);
    for (std::size_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i]))
            throw PfArchiveError(PfArchiveCause::BadValue, std::string("stream: a ") + what + " that is not a number");
    std::memcpy(out, v, n * sizeof(double));
}

void KtLoad::ReadPoint2d(AcGePoint2d& value)
{
    double v[2];
    ReadFinite(v, 2, "2D point");
    value.x = v[0];
    value.y = v[1];
}

void KtLoad::ReadPoint2d(AcGePoint3d& value)
{
    double v[2];
    ReadFinite(v, 2, "2D point");
    value.x = v[0];
    value.y = v[1];
    value.z = 0.0;
}

void KtLoad::ReadPoint3d(AcGePoint3d& value)
{
    double v[3];
    ReadFinite(v, 3, "3D point");
    value.x = v[0];
    value.y = v[1];
    value.z = v[2];
}

void KtLoad::ReadVector2d(AcGeVector2d& value)
{
    double v[2];
    ReadFinite(v, 2, "2D vector");
    value.x = v[0];
    value.y = v[1];
}

void KtLoad::ReadVector3d(AcGeVector3d& value)
{
    double v[3];
    ReadFinite(v, 3, "3D vector");
    value.x = v[0];
    value.y = v[1];
    value.z = v[2];
}

void KtLoad::ReadScale2d(AcGeScale2d& value)
{
    double v[2];
    ReadFinite(v, 2, "2D scale");
    value.sx = v[0];
    value.sy = v[1];
}

void KtLoad::ReadScale3d(AcGeScale3d& value)
{
    double v[3];
    ReadFinite(v, 3, "3D scale");
    value.sx = v[0];
    value.sy = v[1];
    value.sz = v[2];
}

void KtLoad::ReadSize2d(KtGeSize2d& value)
{
    double v[2];
    ReadFinite(v, 2, "2D size");
    value.Set(v[0], v[1]);
}

void KtLoad::ReadBox2d(KtGeBox2d& value)
{
    double v[4];
    ReadFinite(v, 4, "2D box");
    value = KtGeBox2d(AcGePoint2d(v[0], v[1]), AcGePoint2d(v[2], v[3]));
}

void KtLoad::ReadBox3d(KtGeBox3d& value)
{
    double v[6];
    ReadFinite(v, 6, "3D box");
    value = KtGeBox3d(AcGePoint3d(v[0], v[1], v[2]), AcGePoint3d(v[3], v[4], v[5]));
}

void KtLoad::ReadMatrix2d(AcGeMatrix2d& value)
{
    ReadFinite(&value.entry[0][0], 9, "2D matrix");
}

void KtLoad::ReadMatrix3d(AcGeMatrix3d& value)
{
    // Reads straight into the matrix, whose rows lie one after another; ReadFinite writes them
    // only after all 16 have passed.
    ReadFinite(&value.entry[0][0], 16, "3D matrix");
}

// The corners must be finite even when the flags call the extent empty. Both flag words are read
// to keep the stream in step, but only the first is used.
void KtLoad::ReadExtent(KtGeExtent& value)
{
    double v[6];
    ReadFinite(v, 6, "extent");
    std::uint32_t flags[2];
    ReadExact(flags, sizeof flags, "extent");
    KtGeExtent e(AcGePoint3d(v[0], v[1], v[2]), AcGePoint3d(v[3], v[4], v[5]));
    if (flags[0] & KtGeExtent::kEmpty)
        e.SetToEmpty(); // the corners of an empty extent mean nothing
    if (flags[0] & KtGeExtent::kDirty)
        e.SetDirty(true);
    value = e;
}

void KtLoad::ReadAngle(KtGeAngle& value)
{
    double v;
    ReadFinite(&v, 1, "angle");
    value = KtGeAngle(v);
}

void KtLoad::ReadInstance(KtGeInstance& value)
{
    bool is3d = Is3d();
    double v[11];
    // In 3D the order is position (0-2), scale (3-5), rotation (6), normal (7-9); in 2D it is
    // position (0-1), scale (2-4), rotation (5).
    std::size_t n = is3d ? 10 : 6;
    ReadFinite(v, n, "placement");
    // Works on a copy of the target, so whatever the setters below do not touch keeps its value.
    KtGeInstance in = value;
    std::size_t i = 0;
    if (is3d) {
        in.SetPosition(v[0], v[1], v[2]);
        i = 3;
    } else {
        in.SetPosition(v[0], v[1], 0.0);
        i = 2;
    }
    in.SetScaleFactors(v[i], v[i + 1], v[i + 2]);
    in.SetRotation(KtGeAngle(v[i + 3]));
    if (is3d)
        in.SetNormal(AcGeVector3d(v[7], v[8], v[9]));
    else
        in.SetNormal(AcGeVector3d(0.0, 0.0, 1.0));
    value = in;
}

void KtLoad::ReadVertex(KtGeVertex& value)
{
    double v[3];
    ReadFinite(v, 3, "vertex");
    std::uint32_t flags[2];
    ReadExact(flags, sizeof flags, "vertex");
    // Only the first flag word goes into the vertex; the second is read and dropped.
    value.set(v[0], v[1], v[2], flags[0]);
}

std::string KtLoad::GetFileName() const
{
    // Without an archive file the name is empty, which makes GetName fall back to the message
    // text.
    return GetArchiveFile() ? GetArchiveFile()->GetFileName() : std::string();
}

std::string KtLoad::GetName() const
{
    std::string name = GetFileName();
    if (!name.empty())
        return name;
    char untitled[64] = {};
    CAD_MsgLoadString(nullptr, kIdsUntitled, untitled, sizeof untitled);
    return untitled;
}
