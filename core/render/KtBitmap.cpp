#include "core/render/KtBitmap.h"

bool KtBitmap::Load(const std::string& /*path*/)
{
    m_dib.clear();
    return false;
}

const uint8_t* KtBitmap::GetDib(uint32_t& size) const
{
    size = uint32_t(m_dib.size());
    return m_dib.empty() ? nullptr : m_dib.data();
}
