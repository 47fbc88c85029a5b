#pragma once
// The integer device types of a view: a pixel point and a pixel rectangle of
// the window's client area (y downwards), 32 bits each as the records that
// files and window code exchange.
#include <cstdint>

#include "platform/PfGdiTypes.h"

struct CPoint : tagPOINT {
    constexpr CPoint() = default;
    constexpr CPoint(std::int32_t px, std::int32_t py) : tagPOINT{px, py} {}
    constexpr bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
};

struct CRect : tagRECT {
    constexpr CRect() = default;
    constexpr CRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) : tagRECT{l, t, r, b} {}
    constexpr std::int32_t Width() const { return right - left; }
    constexpr std::int32_t Height() const { return bottom - top; }
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool PtInRect(const CPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    constexpr bool operator==(const CRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};
