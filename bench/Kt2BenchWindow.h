/*
 * Answers a view's questions about its window with a fixed rectangle and ignores its requests to
 * redraw, scroll or split, so a view can be used with no real window behind it.
 */
#pragma once
// A view window of a fixed client size that draws nowhere, for benchmarks
// that render a view off screen.
#include "core/render/KtView.h"

namespace bench {

class Kt2BenchWindow : public KtViewWindow {
public:
    Kt2BenchWindow(int width, int height) : m_width(width), m_height(height) {}
    bool GetClientRect(CRect& rect) override
    {
        rect = CRect(0, 0, m_width, m_height);
        return true;
    }
    // The client area starts at 0, 0 and is the whole window, so client and screen points are the
    // same. Drawing needs another target, as GetKtDC and Surface return null.
    bool GetWindowRect(CRect& rect) override { return GetClientRect(rect); }
    CPoint ClientToScreen(const CPoint& p) override { return p; }
    KtDC* GetKtDC() override { return nullptr; }
    void InvalidateBitmap() override {}
    void ResetFont() override {}
    void Invalidate(const CRect*, bool) override {}
    void UpdateWindow() override {}
    void ResetScrollPos(int) override {}
    void InvalidateRuler() override {}
    void SplitPanes() override {}
    void UnsplitPanes() override {}
    void SetStandardView(int) override {}
    bool ShowsRubberBand() override { return false; }
    void Unrubberband() override {}
    void Rubberband() override {}
    cairo_t* Surface() override { return nullptr; }

private:
    int m_width, m_height;
};

} // namespace bench
