#include "core/landscape/LvBmp.h"

#include <cstdlib>

#include "core/render/KtBitmap.h"

LvBmp::LvBmp() = default;
LvBmp::~LvBmp() = default;

LvBmp::LvBmp(const LvBmp& other)
{
    *this = other;
}

LvBmp& LvBmp::operator=(const LvBmp& other)
{
    if (this == &other)
        return *this;
    m_bitmap.reset();
    if (other.m_bitmap) {
        auto copy = std::make_unique<KtBitmap>();
        if (copy->PutDib(other.m_bitmap->GetDib()))
            m_bitmap = std::move(copy);
    }
    return *this;
}

bool LvBmp::load(const std::string& path)
{
    auto picture = std::make_unique<KtBitmap>();
    if (!picture->Load(path))
        return false;
    m_bitmap = std::move(picture);
    return true;
}

bool LvBmp::isImage() const
{
    return m_bitmap != nullptr;
}

int LvBmp::Width() const
{
    return m_bitmap ? m_bitmap->Width() : 0;
}

int LvBmp::Height() const
{
    return m_bitmap ? std::abs(m_bitmap->Height()) : 0;
}
