/*
 * Packs terminator, alignment and tolerance choices into one flag word and moves the whole
 * dimension format to and from the archive. Each setter clears its own bits before setting new
 * ones, so the choices can be changed in any order. Saving and loading walk the same sequence,
 * font first and label last, so a change to one needs the matching change in the other.
 */
#include "geometry/records/KtGeDimension.h"

#include <cmath>
#include <utility>

#include "base/hv/HvLoad.h"
#include "base/hv/HvSave.h"

KtGeDMF& KtGeDMF::SetTerminatorType(int type)
{
    // Keeps the low five bits of type, so 33 (0x21) is stored as 1 and cannot spill into the
    // alignment bits.
    m_flags = (m_flags & ~kTerminatorMask) | (static_cast<uint32_t>(type) & kTerminatorMask);
    return *this;
}

int KtGeDMF::Alignment() const
{
    // Without the on bit the other two are ignored; with it, neither bit set means 2, and 1 wins
    // if both are set.
    if (!(m_flags & kAlignmentOn))
        return 0;
    if (m_flags & kAlignment1)
        return 1;
    if (m_flags & kAlignment3)
        return 3;
    return 2;
}

KtGeDMF& KtGeDMF::SetAlignment(int alignment)
{
    // The mask also covers 0x8000, which no case sets again. Values outside 1 to 3 leave the
    // alignment off.
    m_flags &= ~kAlignmentMask;
    switch (alignment) {
    case 1:
        m_flags |= kAlignmentOn | kAlignment1;
        break;
    case 2:
        m_flags |= kAlignmentOn;
        break;
    case 3:
        m_flags |= kAlignmentOn | kAlignment3;
        break;
    default:
        break;
    }
    return *this;
}

int KtGeDMF::ToleranceMethod() const
{
    // Both bits are compared as one field, so 0x400 alone reads as 0.
    uint32_t t = m_flags & kToleranceMask;
    if (t == kToleranceMask)
        return 1;
    if (t == kToleranceMethod2)
        return 2;
    return 0;
}

KtGeDMF& KtGeDMF::SetToleranceMethod(int method)
{
    m_flags &= ~kToleranceMask;
    if (method == 1)
        m_flags |= kToleranceMask;
    else if (method == 2)
        m_flags |= kToleranceMethod2;
    return *this;
}

namespace {

double readFinite(HvLoad& load)
{
    double v = load.ReadDouble();
    if (!std::isfinite(v))
        throw PfArchiveError(PfArchiveCause::BadValue, "dimension format record: a number is not a number");
    return v;
}

} // namespace

void KtGeDMF::Save_CAD3D(HvSave& save) const
{
    m_font.Save_CAD3D(save);
    save.WriteInt(m_units);
    save.WriteInt(m_precision);
    for (double v : {m_tolerancePlus, m_toleranceMinus, m_toleranceHeight, m_breakLength, m_overrun, m_leaderLength,
             m_terminatorSize})
        save.WriteDouble(v);
    save.WriteULong(m_flags);
    save.WriteString(m_label);
}

void KtGeDMF::Load_CAD3D(HvLoad& load, char* name, int size)
{
    // Nothing is changed until the whole record has been read.
    KtGeDMF d = *this;
    // The name buffer is filled here, so a throw further down leaves this object unchanged but not
    // the buffer.
    d.m_font.Load_CAD3D(load, name, size);
    d.m_units = load.ReadInt();
    d.m_precision = load.ReadInt();
    for (double* v : {&d.m_tolerancePlus, &d.m_toleranceMinus, &d.m_toleranceHeight, &d.m_breakLength, &d.m_overrun,
             &d.m_leaderLength, &d.m_terminatorSize})
        *v = readFinite(load);
    d.m_flags = load.ReadUInt();
    load.ReadString(d.m_label);
    if (d.m_label.empty())
        d.m_label = kMeasuredValue;
    *this = std::move(d);
}
