#include "photo/catalogue/CHvUIBmp_ex.h"

namespace pictavo {

bool CHvUIBmp_ex::load(const std::string& path, bool flag)
{
    if (!m_bmp.load(path.c_str(), flag)) {
        m_bmp.zap();
        return false;
    }
    return true;
}

} // namespace pictavo
