#include "geometry/records/KtGeDimension.h"

KtGeDMF& KtGeDMF::SetTerminatorType(int type)
{
    m_flags = (m_flags & ~kTerminatorMask) | (static_cast<uint32_t>(type) & kTerminatorMask);
    return *this;
}

int KtGeDMF::Alignment() const
{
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
