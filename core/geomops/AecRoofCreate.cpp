// The roof generator's protocol: records, slope rules, capacities, result
// iterators. The sweep itself lives in AecRoofCalc.cpp.
#include "core/geomops/AecRoofCreate.h"

#include "core/geomops/AecRoofCalc.h"

#include <cmath>
#include <new>

namespace {

// Coordinates and heights at or beyond this magnitude cannot give a result
// line (lines are kept only below it), so such input is refused up front.
constexpr double kInputLimit = 1e15;

// The bound is exclusive and applies to both signs: 9.9e14 passes, while 1e15 and -1e15 are
// refused.
bool usableNumber(double value) { return std::isfinite(value) && std::fabs(value) < kInputLimit; }

} // namespace

// Constructor and destructor are defined here because Roof is only forward-declared in the public
// header, and unique_ptr needs the complete type to delete it.
AecRoofCreate::AecRoofCreate() = default;

AecRoofCreate::~AecRoofCreate() { RoofDelete(); }

int AecRoofCreate::RoofCreate(int n) { return RoofCreate(n, kAecRoofPointTolerance, kAecRoofParallelTolerance); }

int AecRoofCreate::RoofCreate(int n, double pointTolerance, double parallelTolerance)
{
    if (m_created) {
        // One generator computes one roof; what it holds stays as it is.
        m_error = kAecRoofErrCreated;
        return 0;
    }
    // Set before any check, so a call that fails below, or one with a tiny n, also uses up the
    // generator.
    m_created = true;
    // Widening first keeps the doubling from overflowing for a large n. n = 1 gives 2 < 3 and
    // stops here with ready still 0, so a following AddPoint answers 0; n = 2 gives 4 and goes on.
    if (2 * static_cast<int64_t>(n) < 3)
        return 1;
    // The negated comparisons also catch NaN, which fails every ordering test; infinity is left to
    // the isfinite checks.
    if (n > kAecRoofMaxPoints || !(pointTolerance > 0.0) || !(parallelTolerance > 0.0) ||
        !std::isfinite(pointTolerance) || !std::isfinite(parallelTolerance)) {
        m_ready = 0;
        m_error = kAecRoofErrMemory;
        return 0;
    }
    try {
        m_roof = std::make_unique<Roof>();
        m_roof->announced = n;
        m_roof->t = pointTolerance;
        m_roof->e = parallelTolerance;
        // The input records grow with the points actually given; the
        // working blocks are sized once in CalcRoof.
        m_roof->v.reserve(static_cast<size_t>(std::min<int64_t>(2 * static_cast<int64_t>(n) + 1, 4096)));
    } catch (const std::bad_alloc&) {
        // The reserve can throw after Roof has been built, so the half-prepared state is dropped
        // here.
        m_roof.reset();
        m_ready = 0;
        m_error = kAecRoofErrMemory;
        return 0;
    }
    m_ready = 1;
    return 1;
}

int AecRoofCreate::AddPoint(const _RoofPoint& point, int number, int slopeCount)
{
    if (!m_ready || !m_roof)
        return 0;
    Roof& r = *m_roof;
    // With n = 4, nine points are accepted and the tenth clears ready. The error code stays as it
    // was, so only the return value and ready tell of it.
    if (static_cast<int64_t>(r.v.size()) >= 2 * static_cast<int64_t>(r.announced) + 1) {
        m_ready = 0;
        return 0;
    }
    if (!usableNumber(point.x) || !usableNumber(point.y) || !usableNumber(point.z)) {
        m_ready = 0;
        m_error = kAecRoofErrInput;
        return 0;
    }
    if (slopeCount > kAecRoofMaxSlopes) {
        m_ready = 0;
        m_error = kAecRoofErrMemory;
        return 0;
    }
    try {
        AecRoofVertex vertex;
        vertex.number = number;
        vertex.announced = slopeCount;
        vertex.point = {point.x, point.y, point.z};
        // A negative slopeCount counts as 0 here. The reservation is only a starting size, capped
        // at 64; longer lists grow in AddSlope.
        const int room = std::max(slopeCount, 0) + 2;
        vertex.angle.reserve(static_cast<size_t>(std::min(room, 64)));
        vertex.height.reserve(static_cast<size_t>(std::min(room, 64)));
        r.v.push_back(std::move(vertex));
    } catch (const std::bad_alloc&) {
        m_ready = 0;
        m_error = kAecRoofErrMemory;
        return 0;
    }
    return 1;
}

int AecRoofCreate::AddSlope(double angle, double height)
{
    if (!m_ready || !m_roof || m_roof->v.empty())
        return 0;
    Roof& r = *m_roof;
    // Every attempt widens the result room, accepted or not.
    r.slopesAdded += 1;
    AecRoofVertex& vertex = r.v.back();
    // slopeIndex starts at -1, so the first slope gets index 0. It advances before the checks and
    // so counts refused slopes too.
    const int index = vertex.slopeIndex + 1;
    vertex.slopeIndex = index;
    if (!std::isfinite(angle) || !usableNumber(height)) {
        m_ready = 0;
        m_error = kAecRoofErrInput;
        return 0;
    }
    const bool mirrored = AecRoofMirroredKind(angle);
    // The first slope of the first vertex fixes the kind for the whole roof. If that vertex got no
    // slope, kind is still -1 when a later vertex gets one, and the test below refuses it.
    if (r.v.size() == 1 && index == 0)
        r.kind = mirrored ? 1 : 0;
    if (r.kind < 0 || (r.kind == 1) != mirrored) {
        m_ready = 0;
        m_error = kAecRoofErrSlopeKind;
        return 0;
    }
    // With announced = 2, indices 0, 1 and 2 pass and index 3 is refused.
    if (index > vertex.announced) {
        m_ready = 0;
        m_error = kAecRoofErrSlopeCount;
        return 0;
    }
    try {
        vertex.angle.push_back(angle);
        vertex.height.push_back(height);
    } catch (const std::bad_alloc&) {
        m_ready = 0;
        m_error = kAecRoofErrMemory;
        return 0;
    }
    return 1;
}

int AecRoofCreate::CalcRoof()
{
    if (!m_ready || !m_roof)
        return 0;
    Roof& r = *m_roof;
    // Success without a roof: the cleared ready makes GetRoofLine and GetRoofPlate answer 0
    // straight away.
    if (r.v.size() < 3) {
        m_ready = 0;
        return 1;
    }
    if (r.computed)
        return 1;
    // Copied just before the run, so a SetPlainPasses call after the roof is computed no longer
    // affects it.
    r.plain = m_plain;
    const int result = r.Run();
    if (result == 0) {
        m_ready = 0;
        m_error = kAecRoofErrMemory;
        return 0;
    }
    r.computed = true;
    // Taken over before the coverage test, so a specific cause from the sweep is not replaced by
    // the general incomplete error.
    if (r.error != kAecRoofErrNone)
        m_error = r.error;
    if (!r.Covered()) {
        // Faces lost on the way make no roof: a part of one would be drawn
        // as if it were whole.
        m_ready = 0;
        if (m_error == kAecRoofErrNone)
            m_error = kAecRoofErrIncomplete;
        return 0;
    }
    return 1;
}

namespace {

// Walls never pass, whatever includeVertical says; they are reached only through GetStoredLine and
// GetStoredPlate.
bool typeWanted(int type, int includeVertical)
{
    return type == kAecRoofTypeRoof || (includeVertical != 0 && type == kAecRoofTypeGable);
}

} // namespace

int AecRoofCreate::GetRoofLine(_Line3DRoof& line, int includeVertical)
{
    if (!m_ready || !m_roof)
        return 0;
    Roof& r = *m_roof;
    while (r.lineIt < r.lines.size()) {
        // The cursor moves before the type test, so a skipped entry is not looked at again in this
        // pass.
        const AecRoofLine& stored = r.lines[r.lineIt++];
        if (!typeWanted(stored.type, includeVertical))
            continue;
        line = r.OutLine(stored);
        return 1;
    }
    r.lineIt = 0;
    return 0;
}

int AecRoofCreate::GetRoofPlate(_PlateRoof& plate, int includeVertical)
{
    if (!m_ready || !m_roof)
        return 0;
    Roof& r = *m_roof;
    while (r.faceIt < r.faces.size()) {
        AecRoofFace& stored = r.faces[r.faceIt++];
        if (!typeWanted(stored.type, includeVertical))
            continue;
        plate = r.OutPlate(stored);
        return 1;
    }
    r.faceIt = 0;
    return 0;
}

int AecRoofCreate::GetStoredLine(int index, _Line3DRoof& line) const
{
    // Ready is not consulted, so entries stay readable after CalcRoof has cleared it for missing
    // coverage. Before CalcRoof the list is empty and every index gives -1.
    if (!m_roof || index < 0 || static_cast<size_t>(index) >= m_roof->lines.size())
        return -1;
    const AecRoofLine& stored = m_roof->lines[static_cast<size_t>(index)];
    line = m_roof->OutLine(stored);
    return stored.type;
}

int AecRoofCreate::GetStoredPlate(int index, _PlateRoof& plate) const
{
    if (!m_roof || index < 0 || static_cast<size_t>(index) >= m_roof->faces.size())
        return -1;
    // OutPlate needs a non-const face; a const method can supply one because unique_ptr does not
    // pass its constness on to what it points to.
    AecRoofFace& stored = m_roof->faces[static_cast<size_t>(index)];
    plate = m_roof->OutPlate(stored);
    return stored.type;
}

int AecRoofCreate::getError() const { return m_error; }

void AecRoofCreate::SetError(int error) { m_error = error; }

int AecRoofCreate::initRoofOk() const { return m_ready; }

// Raising the flag creates no Roof: the m_roof tests in the other methods still make them answer
// 0.
void AecRoofCreate::setInitRoofOk(int ok) { m_ready = ok; }

// m_created and m_error are kept, so RoofCreate is still refused afterwards. Points of plates
// already handed out belong to the generator and must not be used after this call.
void AecRoofCreate::RoofDelete()
{
    m_roof.reset();
    m_ready = 0;
}

void AecRoofCreate::SetPlainPasses(bool plain) { m_plain = plain; }

bool AecRoofCreate::PlainPasses() const { return m_plain; }
