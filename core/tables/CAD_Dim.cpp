/*
 * Copies a drawing's dimension variables into one dimension format, with the dimension type
 * deciding which of several parallel variables is read. Plain fields are stored directly, while
 * the terminator and the yes/no settings gather in a local flags word that is written to the
 * format at the end.
 */
#include "core/tables/CAD_Dim.h"

#include "core/tables/KtVar.h"
#include "geometry/records/KtGeDimension.h"

namespace {

// The flags a radius and a diameter start with: the text where the user
// places it.
constexpr uint32_t kUserTextPosition = 0x1800;
constexpr uint32_t kTextAbove = 0x20;
constexpr uint32_t kTextBelow = 0x40;
constexpr uint32_t kTextAligned = 0x80;
constexpr uint32_t kShowTolerance = 0x200;
constexpr uint32_t kStackedTolerance = 0x400;

} // namespace

int CAD_DimInitDMF(const KtVar& v, KtGeDMF& f, unsigned type)
{
    // Only the angular type reads the angle units, precision and tolerances, and only the leader
    // has its own text height; the other types share the linear and dimension-text variables.
    const bool leader = type == kDmtLeader;
    const bool angular = type == kDmtAngular;
    f.m_font = KtGeFont();
    f.m_font.SetHeight(leader ? v.LeaderTextHeight : v.DimTextHeight);
    f.m_font.SetWidthFactor(v.TextAspect);
    f.m_font.SetFaceRow(v.DimTextFont);
    f.m_units = angular ? v.DimAngularUnitType : v.DimLinearUnitType;
    f.m_precision = angular ? v.DimAngularUnitPrec : v.DimLinearUnitPrec;
    f.m_tolerancePlus = angular ? v.AngleTolerancePlus : v.TolerancePlus;
    f.m_toleranceMinus = angular ? v.AngleToleranceMinus : v.ToleranceMinus;
    f.m_breakLength = v.DimBreakLength;
    f.m_overrun = v.DimExtentOverrun;
    f.m_leaderLength = v.DimLeaderLength;
    f.m_terminatorSize = v.DimTerminatorSize;
    f.m_toleranceHeight = v.DimToleranceTextHeight;
    // The terminator shares the flags word with the bits added below, so it is masked to its own
    // field first; an oversized variable would otherwise switch on unrelated flags.
    const int32_t terminator =
        type == kDmtCenterMark ? v.DimCenterMarker : (leader ? v.LeaderMarker : v.DimLineTerminator);
    uint32_t flags = static_cast<uint32_t>(terminator) & KtGeDMF::kTerminatorMask;
    f.m_label = KtGeDMF::kMeasuredValue;
    switch (type) {
    case kDmtHorizontal:
    case kDmtVertical:
    case kDmtRotated:
    case kDmtAligned: f.m_label = v.DimFormatLinear.text; break;
    case kDmtAngular: f.m_label = v.DimFormatAngular.text; break;
    case kDmtRadius:
        f.m_label = v.DimFormatRadial.text;
        flags |= kUserTextPosition;
        break;
    case kDmtDiameter:
        f.m_label = v.DimFormatDiameter.text;
        flags |= kUserTextPosition;
        break;
    case kDmtOrdinate: f.m_label = v.DimFormatOrdinate.text; break;
    case kDmtLeader: f.m_label.clear(); break;
    default: break; // the centre mark and any other type keep the value field
    }
    // A location other than 0 or 2 sets neither bit, so above and below are never both on.
    if (v.DimTextLocation == 0)
        flags |= kTextAbove;
    else if (v.DimTextLocation == 2)
        flags |= kTextBelow;
    if (v.DimTextDirection == 0)
        flags |= kTextAligned;
    if (v.DimDisplayUnits != 0)
        flags |= KtGeDMF::kShowUnits;
    if (v.ToleranceDisplay != 0)
        flags |= kShowTolerance;
    // Set whenever the method is 0, even if tolerance display is off.
    if (v.ToleranceMethod == 0)
        flags |= kStackedTolerance;
    if (v.DimNoExt1 != 0)
        flags |= KtGeDMF::kSuppressExtension1;
    if (v.DimNoExt2 != 0)
        flags |= KtGeDMF::kSuppressExtension2;
    f.m_flags = flags;
    return 1;
}
