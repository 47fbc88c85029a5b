/*
 * Keeps temporary feedback such as bands, grips, cursor lines and markers as a list of figures
 * laid over the window, so that it can go without a full redraw. Drawing done inside a rubberband
 * level or a part lands in a recording, and closing the recording turns its ink into a figure,
 * which is shown and appended to m_figures. List order is stacking order: when a figure goes,
 * those it touches are shown again over the restored pixels. Those pixels come from the back
 * buffer while it matches the window, otherwise from copies kept under the figure or from a fresh
 * render. The buffer code at the end fills, copies and exports that image.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "core/render/KtDC.h"
#include "core/render/KtSnapMarkers.h"
#include "core/render/KtView.h"
#include "platform/PfDrawTarget.h"

namespace {

constexpr int kRopXor = 7;
constexpr int kRopCopy = 13;
// Nesting limit. Code that saves state in m_rbandStates[m_rbandDepth] first checks the depth
// against it, so slots 0 to 3 are used.
constexpr int kLevels = 4;

constexpr unsigned kPartCursor = 0x01;
constexpr unsigned kPartSpots = 0x02;
constexpr unsigned kPartBand = 0x04;
constexpr unsigned kPartGrips = 0x08;
constexpr unsigned kPartMarquee = 0x10;
// The five part bits or-ed together. Requests are masked with it, so a new part bit has no effect
// until it is added here.
constexpr unsigned kAllParts = 0x1F;
// The part bit of each of the eight positions, in drawing order.
constexpr unsigned kPositionPart[8] = {kPartMarquee, kPartSpots, kPartBand, kPartCursor, kPartCursor, kPartCursor,
    kPartGrips, kPartCursor};
// This position has no figure under kKeyPart + 7: its marker is kept under kKeySnapMarker, so
// erasing has to branch on it.
constexpr int kSnapMarkerPosition = 7;
// Figure keys: a part's position, the snap and the lock marker.
constexpr unsigned kKeyPart = 0x100;
// Part keys run from 0x100 to 0x107, so the marker keys cannot collide with them. Key 0 is left
// for the figures of rubberband levels.
constexpr unsigned kKeySnapMarker = 0x200;
constexpr unsigned kKeyLockMarker = 0x201;
// The flag with which the command stack draws its band for the pane.
constexpr unsigned long kStackBandFlags = 0x10000000ul;
// View flag of a 3D view; view flag with the grips hidden.
constexpr uint32_t kView3D = 0x4;
constexpr int32_t kNoSnapKind = static_cast<int32_t>(0x80000000u);
constexpr PfColorRef kMagenta = 0xFF00FF;

PfRect ToPf(const CRect& r) { return {r.left, r.top, r.Width(), r.Height()}; }

// Right and bottom edges are exclusive: spans 0 to 10 and 10 to 20 touch but do not meet.
bool Meets(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Rectangles that do not overlap give an inverted result: 0 to 10 cut with 20 to 30 has left 20
// and right 10. Test it with IsRectEmpty before using it as an area.
CRect Cut(const CRect& a, const CRect& b)
{
    return CRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
        std::min(a.bottom, b.bottom));
}

// Taken from the steady clock, so differences between two values mean something but a single value
// is no time of day.
uint64_t NowMs()
{
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

// A device line in the one-pixel white pen.
void WhiteLine(PfDrawTarget* t, int x0, int y0, int x1, int y1)
{
    t->MoveTo(x0, y0);
    t->LineTo(x1, y1);
}

// Sizes other than 0 and 1, negative ones included, take the large span.
int HandleSpan(int handleSize, int small, int medium, int large)
{
    return handleSize == 0 ? small : handleSize == 1 ? medium : large;
}

} // namespace

// ---- Levels -------------------------------------------------------------------

void KtDC::SwapCanvas(HDC canvas)
{
    // Canvas, renderer and pen state have to move together: a renderer left on the old target
    // would go on drawing there.
    m_canvasDC = canvas;
    if (m_pRenderer)
        m_pRenderer->UpdateDC(canvas);
    // The pen was realised on the old canvas, so it counts as unrealised on the new one.
    m_penRealised = false;
    StoreIntoView();
}

// Redirects drawing into a fresh recording. False means that nothing was redirected, because a
// figure is open already, the target is no plain screen or the recording could not be made;
// drawing then goes on to the current canvas, and the caller must not close a figure it did not
// open.
bool KtDC::OpenFigure()
{
    if (m_openFigure || !m_deviceDC || !m_canvasDC || m_deviceDC->Kind() != PfTargetKind::Screen ||
        m_deviceDC->IsRecording() || IsPrinting() || IsMetafile())
        return false;
    // The recording has the size of the device, so ink coordinates are window coordinates and a
    // figure is later painted without an offset.
    auto rec = PfDrawTarget::Recording(m_deviceDC->Width(), m_deviceDC->Height(), m_deviceDC->LogPixelsX());
    if (!rec)
        return false;
    // Must be remembered before the swap, since CloseFigure returns to this canvas.
    m_figureCanvas = m_canvasDC;
    m_openFigure = std::move(rec);
    SwapCanvas(m_openFigure.get());
    return true;
}

// Ends the open recording and makes up to two figures from it, one for the combined ink and one
// for the opaque part, both under the same key. A recording without ink leaves no figure.
void KtDC::CloseFigure(unsigned key)
{
    if (!m_openFigure)
        return;
    // The locals take ownership, so both recordings outlive the swap below, which takes m_canvasDC
    // off them.
    std::unique_ptr<PfDrawTarget> ink = std::move(m_openFigure);
    std::unique_ptr<PfDrawTarget> opaque = std::move(m_opaqueFigure);
    m_openDepth = 0;
    SwapCanvas(m_figureCanvas);
    m_figureCanvas = nullptr;
    if (!m_deviceDC)
        return;
    PfRect b;
    if (ink->InkBounds(b))
        CloseFigure(key, std::move(ink), b, false);
    // Shown after the figure's own ink, so over it.
    if (opaque && opaque->InkBounds(b))
        CloseFigure(key, std::move(opaque), b, true);
}

// With key 0 a figure works as a toggle: the same band closed once is shown, closed twice is gone,
// closed three times is shown again. A match needs the same opaque flag, the same bounds and the
// same ink. Figures with other keys are not compared and are removed by their key.
void KtDC::CloseFigure(unsigned key, std::unique_ptr<PfDrawTarget> ink, const PfRect& b, bool opaque)
{
    const CRect bounds(b.x, b.y, b.x + b.width, b.y + b.height);
    if (key == 0) {
        // Drawn again: the figure wipes the one it repeats, as a second
        // exclusive-or would.
        for (std::size_t i = 0; i < m_figures.size(); ++i) {
            const Figure& f = m_figures[i];
            if (f.key == 0 && f.ink && f.opaque == opaque && f.bounds == bounds && ink->SameInk(*f.ink, b)) {
                RemoveFigure(i);
                return;
            }
        }
    }
    Figure f;
    f.key = key;
    f.ink = std::move(ink);
    f.bounds = bounds;
    f.opaque = opaque;
    m_figures.push_back(std::move(f));
    // The pixels below are saved before the figure is shown; in the other order the copy would
    // hold the figure itself.
    KeepUnder(m_figures.back());
    ShowFigure(m_figures.back(), nullptr);
    Changed(bounds);
}

// True when the buffer can stand in for the window's contents: it exists, is not dirty and has the
// size of the front target. The figures themselves are not in it.
bool KtDC::BufferShows() const
{
    const PfDrawTarget* front = Front();
    return front && m_bitmap && !m_bitmapDirty && m_bitmap->Width() == front->Width() &&
           m_bitmap->Height() == front->Height();
}

// Saves what the front shows below a figure, so that it can be removed without a buffer. A
// recording is saved tile by tile where it has ink, which spares the inside of a large band.
// Markers are skipped, as their ink already holds the pixels below them.
void KtDC::KeepUnder(Figure& f)
{
    f.under.clear();
    PfDrawTarget* front = Front();
    if (!front || f.marker || !f.ink)
        return;
    std::vector<PfRect> boxes;
    if (f.ink->IsRecording())
        boxes = f.ink->InkTiles();
    else
        boxes.push_back(ToPf(f.bounds));
    const CRect client(0, 0, front->Width(), front->Height());
    for (const PfRect& b : boxes) {
        const CRect box = Cut(Cut(CRect(b.x, b.y, b.Right(), b.Bottom()), f.bounds), client);
        if (box.IsRectEmpty())
            continue;
        Figure::Under u;
        u.box = box;
        u.pixels = PfDrawTarget::Image(box.Width(), box.Height());
        if (!u.pixels) {
            // All or nothing: with a partial set RemoveFigure would restore some boxes and leave
            // ink in the others. An empty list sends it to WipeArea instead.
            f.under.clear();
            return;
        }
        // The rectangle is in source coordinates and the offset is added to reach the destination:
        // a box at (30, 40) lands at (0, 0) of its image.
        u.pixels->CopyArea(*front, ToPf(box), -box.left, -box.top);
        f.under.push_back(std::move(u));
    }
}

// Takes the kept pixels again within an area whose background has changed. Call it while the
// figure is not on the front there, after the area is restored and before ShowFigure.
void KtDC::KeepUnderIn(Figure& f, const CRect& area)
{
    PfDrawTarget* front = Front();
    if (!front)
        return;
    if (f.marker) {
        const CRect part = Cut(area, f.bounds);
        if (f.ink && !part.IsRectEmpty())
            f.ink->CopyArea(*front, ToPf(part), -f.at.x, -f.at.y);
        return;
    }
    for (Figure::Under& u : f.under) {
        const CRect part = Cut(area, u.box);
        if (!part.IsRectEmpty())
            u.pixels->CopyArea(*front, ToPf(part), -u.box.left, -u.box.top);
    }
}

// Restores the pixels below a figure that has already left the list. The argument from is the
// index of the first figure shown after it; earlier figures are part of the saved pixels and need
// no work.
void KtDC::PutBackUnder(const Figure& gone, std::size_t from)
{
    PfDrawTarget* front = Front();
    if (!front)
        return;
    for (const Figure::Under& u : gone.under) {
        front->CopyArea(*u.pixels, {0, 0, u.box.Width(), u.box.Height()}, u.box.left, u.box.top);
        // The figures shown after it lie over what came back.
        for (std::size_t j = from; j < m_figures.size(); ++j)
            if (Meets(m_figures[j].bounds, u.box)) {
                // Save first, then show, in list order. With A, B and C overlapping and A gone, B
                // takes the bare background and is drawn, then C takes a background that has B in
                // it.
                KeepUnderIn(m_figures[j], u.box);
                ShowFigure(m_figures[j], &u.box);
            }
        Changed(u.box);
    }
}

// Paints one figure on the front, limited to clip if given; a marker ignores clip and is painted
// whole. Ink that is not opaque combines with the pixels already there, so before a figure is
// shown again its area has to be restored.
void KtDC::ShowFigure(Figure& f, const CRect* clip)
{
    PfDrawTarget* front = Front();
    if (!front)
        return;
    if (f.marker) {
        front->PaintKeyed(*f.marker, f.at.x, f.at.y, kMagenta);
        return;
    }
    const CRect area = clip ? Cut(f.bounds, *clip) : f.bounds;
    if (area.IsRectEmpty())
        return;
    if (f.opaque)
        front->PaintOver(*f.ink, ToPf(area));
    else
        front->PaintDifference(*f.ink, ToPf(area));
}

// Makes an area of the window again without saved pixels: from the buffer if it matches, otherwise
// by filling the background and rendering that area. Figures from index from onwards are then
// shown over it, so a figure that is to vanish must have left the list before the call.
void KtDC::WipeArea(const CRect& area, std::size_t from)
{
    PfDrawTarget* front = Front();
    if (!front || area.IsRectEmpty())
        return;
    if (m_bitmap && !m_bitmapDirty && m_bitmap->Width() == front->Width() && m_bitmap->Height() == front->Height()) {
        front->CopyArea(*m_bitmap, ToPf(area));
    } else {
        front->FillRect(ToPf(area), m_background);
        if (m_pViewWindow)
            m_pViewWindow->RenderArea(front, area);
    }
    for (std::size_t i = from; i < m_figures.size(); ++i)
        if (Meets(m_figures[i].bounds, area))
            ShowFigure(m_figures[i], &area);
    Changed(area);
}

// Takes a figure off the list and off the window. Without a matching buffer the kept pixels come
// back; in the other cases the inked boxes are wiped. An index past the end is ignored.
void KtDC::RemoveFigure(std::size_t i)
{
    if (i >= m_figures.size())
        return;
    const CRect area = m_figures[i].bounds;
    if (!BufferShows() && !m_figures[i].under.empty()) {
        // No buffer to take the window again from: what the figure lay
        // over comes back as it was.
        Figure gone = std::move(m_figures[i]);
        m_figures.erase(m_figures.begin() + static_cast<std::ptrdiff_t>(i));
        // After the erase, i is the index of the first figure that was shown after the removed
        // one.
        PutBackUnder(gone, i);
        return;
    }
    // A drawn figure changed the pixels of its ink only: the boxes that hold
    // it are put back, a band's box its four sides rather than all of it.
    std::vector<PfRect> inked;
    if (m_figures[i].ink && !m_figures[i].marker && m_figures[i].ink->IsRecording())
        inked = m_figures[i].ink->InkTiles();
    else
        inked.push_back(ToPf(area));
    // The tiles are read before this line because the ink is destroyed with the entry, and the
    // entry goes before the wiping because WipeArea shows the figures still listed.
    m_figures.erase(m_figures.begin() + static_cast<std::ptrdiff_t>(i));
    for (const PfRect& r : inked)
        WipeArea(Cut(CRect(r.x, r.y, r.Right(), r.Bottom()), area), 0);
}

void KtDC::Changed(const CRect& area)
{
    if (m_pViewWindow && !area.IsRectEmpty())
        m_pViewWindow->TargetChanged(area);
}

// An index out of range gives an empty rectangle.
CRect KtDC::FigureBounds(int i) const
{
    return (i >= 0 && i < FigureCount()) ? m_figures[std::size_t(i)].bounds : CRect();
}

// Enters a level: saves the drawing state, switches to exclusive-or and sends the ink to a
// recording. Beyond four levels the call changes nothing.
void KtDC::StartRubberband(int mode)
{
    if (m_rbandDepth >= kLevels)
        return;
    // Only the outermost level takes the cursor and grips away; EndRubberband brings them back
    // when the depth returns to 0.
    if (m_rbandDepth == 0)
        Unrubberband(kPartCursor | kPartGrips);
    m_rbandStates[m_rbandDepth].rop = m_rop;
    m_rbandStates[m_rbandDepth].mode = m_rbandMode;
    m_rop = kRopXor;
    m_rbandMode = mode;
    m_penRealised = false;
    m_rubberbanding = 1;
    ++m_rbandDepth;
    // The level that opens the recording owns it, and deeper levels draw into the same one. If
    // depth 1 opened it, leaving depth 2 compares 1 with 2 and keeps it open; leaving depth 1
    // compares 1 with 1 and closes it.
    if (!m_openFigure && OpenFigure())
        m_openDepth = m_rbandDepth;
}

void KtDC::EndRubberband()
{
    if (m_rbandDepth <= 0)
        return;
    --m_rbandDepth;
    m_rop = m_rbandStates[m_rbandDepth].rop;
    m_rbandMode = m_rbandStates[m_rbandDepth].mode;
    m_penRealised = false;
    if (m_openFigure && m_openDepth == m_rbandDepth + 1)
        CloseFigure(0);
    // The band's figure is already closed here, so the cursor and grips are appended after it and
    // lie over it.
    if (m_rbandDepth == 0) {
        Rubberband(kPartCursor | kPartGrips);
        m_rubberbanding = 0;
    }
}

// Switches to plain copy drawing inside a level. The level's state goes into the slot at the
// current depth without raising the depth: at depth 1, slot 0 holds the state from before the
// level and slot 1 the band's own. A StartRubberband before RestoreRubberband would overwrite that
// slot. Call RestoreRubberband only after a return of 1.
int KtDC::DisableRubberband()
{
    if (m_rbandDepth == 0 || m_rbandDepth >= kLevels)
        return 0;
    m_rbandStates[m_rbandDepth].rop = m_rop;
    m_rbandStates[m_rbandDepth].mode = m_rbandMode;
    m_rop = kRopCopy;
    m_rbandMode = 0;
    m_rubberbanding = 0;
    m_penRealised = false;
    // Opaque feedback goes into the open figure's opaque part, which shows
    // in its own colours and goes with the figure.
    if (m_openFigure && m_canvasDC == m_openFigure.get()) {
        // Made once per figure: a second opaque stretch in the same level adds to the same
        // recording.
        if (!m_opaqueFigure)
            m_opaqueFigure = PfDrawTarget::Recording(m_openFigure->Width(), m_openFigure->Height(),
                m_openFigure->LogPixelsX());
        // Without a recording the opaque drawing goes straight to the canvas that was current
        // before the figure opened.
        SwapCanvas(m_opaqueFigure ? m_opaqueFigure.get() : m_figureCanvas);
    }
    return 1;
}

// Undoes DisableRubberband at the same depth by reading back the slot it wrote, and leads the ink
// into the figure's own recording again.
void KtDC::RestoreRubberband()
{
    if (m_rbandDepth == 0 || m_rbandDepth >= kLevels)
        return;
    m_rop = m_rbandStates[m_rbandDepth].rop;
    m_rbandMode = m_rbandStates[m_rbandDepth].mode;
    m_rubberbanding = 1;
    m_penRealised = false;
    if (m_openFigure && m_canvasDC != m_openFigure.get())
        SwapCanvas(m_openFigure.get());
}

// ---- Parts --------------------------------------------------------------------

void KtDC::Rubberband(unsigned parts)
{
    // Nothing to do when the requested parts are all shown already.
    if (!(parts & kAllParts & ~m_rbandShown))
        return;
    // The drawing's marquee is its own, as the grips are: whatever took the
    // parts away, it comes back with them (drawn only while the drawing has
    // one).
    const unsigned want = (parts | kPartCursor | kPartGrips | kPartMarquee) & kAllParts & ~m_rbandShown;
    // Only parts that really drew are marked as shown, so a part with nothing to draw now is tried
    // again on a later call. Asking for 0x04 while 0x02 is shown requests 0x1D.
    m_rbandShown |= DrawRubberband(want, 0);
}

// Takes parts away by one of three routes. With no grips shown, the figures are removed one by
// one, the cursor along with them. With grips but no current buffer, the same is done and the
// grips stay. Otherwise the whole window is copied from the buffer and the remaining parts are
// drawn again.
void KtDC::Unrubberband(unsigned parts)
{
    if (!(parts & kAllParts & m_rbandShown))
        return;
    if (!(m_rbandShown & kPartGrips)) {
        m_rbandShown &= ~DrawRubberband((parts | kPartCursor | kPartGrips) & m_rbandShown, 1);
        return;
    }
    if (!IsBitmapValid() || m_bitmapDirty) {
        // No buffer that shows the drawing as it is now: the parts other
        // than the grips go one by one, each figure's pixels put back or
        // drawn again; the grips stay for the paint that makes the buffer.
        m_rbandShown &= ~DrawRubberband(parts & kAllParts & ~kPartGrips & m_rbandShown, 1);
        return;
    }
    // Grips may be drawn opaque: the window is made again from the buffer.
    const bool taken = m_refCount == 0;
    if (taken && !GetDC(kRqRubberband))
        return;
    // Keyed figures are dropped without restoring their pixels, because the buffer copy below
    // overwrites the whole window. Figures with key 0 belong to levels; they stay listed and that
    // copy shows them again.
    m_figures.erase(std::remove_if(m_figures.begin(), m_figures.end(), [](const Figure& f) { return f.key != 0; }),
        m_figures.end());
    UpdateDeviceDC();
    if (taken)
        ReleaseDC();
    // Cleared before the redraw, so that the call below draws just the parts that are to remain.
    m_rbandShown &= ~(parts & kAllParts);
    DrawRubberband(m_rbandShown, 0);
}

// Draws or erases the given parts and returns their bits: when drawing, those that produced
// something; when erasing, all that were asked for, so the caller's record is cleared even where
// no figure existed.
unsigned KtDC::DrawRubberband(unsigned parts, int erase)
{
    parts &= kAllParts;
    if (!parts)
        return 0;
    if (erase) {
        const bool taken = GetDC(kRqRubberband) != nullptr;
        // Reverse of the drawing order, so the topmost figures go first.
        for (int pos = 7; pos >= 0; --pos) {
            if (!(parts & kPositionPart[pos]))
                continue;
            if (pos == kSnapMarkerPosition) {
                HideMarker(kKeySnapMarker);
                continue;
            }
            // Runs backwards because RemoveFigure erases the entry at i. It does not stop at the
            // first match, since a part can have both an ink figure and an opaque one under its
            // key.
            for (std::size_t i = m_figures.size(); i-- > 0;)
                if (m_figures[i].key == kKeyPart + unsigned(pos))
                    RemoveFigure(i);
        }
        if (taken)
            ReleaseDC();
        return parts;
    }
    if (!GetDC(kRqRubberband))
        return 0;
    if (m_rbandDepth >= kLevels) {
        ReleaseDC();
        return 0;
    }
    // The level is entered by hand: at depth 0 StartRubberband would call Unrubberband and
    // EndRubberband would call Rubberband, which lead back here. With the depth raised, levels
    // opened while a part draws leave the parts alone.
    m_rbandStates[m_rbandDepth].rop = m_rop;
    m_rbandStates[m_rbandDepth].mode = m_rbandMode;
    m_rop = kRopXor;
    m_penRealised = false;
    ++m_rbandDepth;

    KtDCApp& app = KtGetDCApp();
    KtDCDrawing* dwg = GetDwg();
    const KtDCCursor cursor = app.Cursor();
    // Cursor feedback belongs to the window the cursor is in; other views showing the same drawing
    // skip it.
    const bool feedback = (parts & kPartCursor) && cursor.shown && cursor.window == m_pViewWindow;
    const bool autoSnap = app.Setting("AutoSnap", 1) != 0;
    const bool command = app.HasActiveCommand();
    const int handleSize = app.Setting("HandleSize", 0);
    unsigned drew = 0;
    for (int pos = 0; pos < 8; ++pos) {
        const unsigned bit = kPositionPart[pos];
        if (!(parts & bit))
            continue;
        // False when an enclosing figure is open already or the target takes none; the part then
        // draws on the current canvas and must not close anything.
        const bool own = OpenFigure();
        bool did = false;
        switch (pos) {
        case 0:
            did = PaintMarquee() != 0;
            break;
        case 1: {
            PfDrawTarget* t = m_canvasDC;
            if (!t || !dwg)
                break;
            t->SetPen(PfDrawTarget::kSolid, 1, 0xFFFFFF);
            const int s = HandleSpan(handleSize, 2, 4, 6);
            for (const KtGePoint3d& spot : dwg->Spots()) {
                CPoint d;
                if (!MapXYZ_WCtoDC(spot, d))
                    continue;
                // A closed diamond around the spot: with s = 2 at (10, 10) it runs through (12,
                // 10), (10, 12), (8, 10) and (10, 8).
                t->MoveTo(d.x + s, d.y);
                t->LineTo(d.x, d.y + s);
                t->LineTo(d.x - s, d.y);
                t->LineTo(d.x, d.y - s);
                t->LineTo(d.x + s, d.y);
                did = true;
            }
            KtGePoint3d last;
            if (app.Setting("DisplayLastPoint", 0) && app.LastPoint(last)) {
                CPoint d;
                if (MapXYZ_WCtoDC(last, d)) {
                    const int c = HandleSpan(handleSize, 3, 5, 7);
                    WhiteLine(t, d.x - c, d.y, d.x + c + 1, d.y);
                    WhiteLine(t, d.x, d.y + c, d.x, d.y - c - 1);
                    did = true;
                }
            }
            // The pen was set on the target directly, past the pen state kept here, so that state
            // no longer counts as realised.
            m_penRealised = false;
            break;
        }
        case 2:
            did = app.CommandRubberband(m_pView, kStackBandFlags);
            break;
        case 3:
            did = feedback && app.Setting("FullScreenCursor", 0) && m_pViewWindow &&
                  m_pViewWindow->DrawFullScreenCursor(this, 0);
            break;
        case 4:
            if (feedback && m_pView && (m_pView->Flags() & kView3D)) {
                RubberbandShadowPoint(cursor.world, 0);
                did = true;
            }
            break;
        case 5:
            if (feedback && !cursor.snapOff && cursor.hasSnapped && command && autoSnap && m_canvasDC) {
                CPoint a, b;
                // Both ends have to map to the device, otherwise the line from the snapped point
                // to the cursor is left out.
                if (MapXYZ_WCtoDC(cursor.snapped, a) && MapXYZ_WCtoDC(cursor.world, b)) {
                    m_canvasDC->SetTransparent(true);
                    m_canvasDC->SetPen(PfDrawTarget::kDot, 1, 0xFFFFFF);
                    WhiteLine(m_canvasDC, a.x, a.y, b.x, b.y);
                    m_penRealised = false;
                    did = true;
                }
            }
            break;
        case 6:
            did = !(m_pViewWindow && m_pViewWindow->GripsHidden()) && dwg && dwg->DrawGrips(this, 0);
            break;
        case 7:
            if (feedback && !cursor.snapOff && command && autoSnap) {
                if (own) {
                    // The marker goes on the target, not into a figure.
                    std::unique_ptr<PfDrawTarget> empty = std::move(m_openFigure);
                    // The canvas still points at the recording, so it is swapped back before the
                    // local that owns the recording is destroyed.
                    SwapCanvas(m_figureCanvas);
                    m_figureCanvas = nullptr;
                }
                RubberbandSnapPoint(cursor.hasSnapped ? cursor.snapped : cursor.world, 0);
                did = true;
                drew |= bit;
                // Skips the CloseFigure below, as the marker has become a figure of its own.
                continue;
            }
            break;
        default:
            break;
        }
        // Closed even if nothing was drawn: that gives the canvas back, and a recording without
        // ink adds no figure.
        if (own)
            CloseFigure(kKeyPart + unsigned(pos));
        // The cursor part covers several positions, so one of them drawing is enough to set its
        // bit.
        if (did)
            drew |= bit;
    }

    --m_rbandDepth;
    m_rop = m_rbandStates[m_rbandDepth].rop;
    m_rbandMode = m_rbandStates[m_rbandDepth].mode;
    m_penRealised = false;
    ReleaseDC();
    return drew;
}

// Draws the drawing's marquee as a dotted polygon or box. The result tells whether there is a
// marquee, not whether lines were drawn: it is 1 even when the canvas is missing or the points
// cannot be mapped.
int KtDC::PaintMarquee()
{
    KtDCDrawing* dwg = GetDwg();
    KtDCMarquee m;
    if (!dwg || !dwg->Marquee(m))
        return 0;
    PfDrawTarget* t = m_canvasDC;
    if (!t)
        return 1;
    t->SetTransparent(true);
    t->SetPen(PfDrawTarget::kDot, 1, 0xFFFFFF);
    const bool in3d = KtGetDCApp().Is3D();
    auto line = [&](const CPoint& a, const CPoint& b) { WhiteLine(t, a.x, a.y, b.x, b.y); };
    if (m.polygon.size() >= 3) {
        // At most 64 corners are used; a longer polygon is closed from its 64th corner to the
        // first.
        const std::size_t n = std::min<std::size_t>(m.polygon.size(), 64);
        if (in3d) {
            // In 3D the marquee is tied to the view it was made in, so other views draw nothing.
            if (m.view == m_pView && m_pView && m.polygonNC.size() >= n) {
                std::vector<CPoint> d(n);
                for (std::size_t i = 0; i < n; ++i)
                    m_pView->MapXYZ_NCtoDC(KtGePoint2d(m.polygonNC[i].x, m.polygonNC[i].y), d[i]);
                for (std::size_t i = 0; i < n; ++i)
                    line(d[i], d[(i + 1) % n]);
            }
        } else {
            std::vector<CPoint> d(n);
            bool all = true;
            for (std::size_t i = 0; i < n && all; ++i)
                all = MapXYZ_WCtoDC(m.polygon[i], d[i]) != 0;
            // One corner that cannot be mapped drops the whole polygon, so no partial outline
            // appears.
            if (all)
                for (std::size_t i = 0; i < n; ++i)
                    line(d[i], d[(i + 1) % n]);
        }
    } else {
        KtGePoint3d lo = in3d ? m.boxMinNC : m.boxMin, hi = in3d ? m.boxMaxNC : m.boxMax;
        CPoint a, b;
        bool mapped = false;
        if (in3d) {
            if (m.view == m_pView && m_pView) {
                m_pView->MapXYZ_NCtoDC(KtGePoint2d(lo.x, lo.y), a);
                m_pView->MapXYZ_NCtoDC(KtGePoint2d(hi.x, hi.y), b);
                mapped = true;
            }
        } else {
            mapped = MapXYZ_WCtoDC(lo, a) && MapXYZ_WCtoDC(hi, b);
        }
        if (mapped) {
            // A box without width or height on the device is drawn as one line instead of sides
            // lying on each other.
            if (a.x == b.x || a.y == b.y) {
                line(a, b);
            } else {
                const CPoint c(b.x, a.y), d(a.x, b.y);
                line(a, c);
                line(c, b);
                line(b, d);
                line(d, a);
            }
        }
    }
    m_penRealised = false;
    m_layerRealised = false;
    return 1;
}

// ---- Markers ------------------------------------------------------------------

bool KtDC::ShowMarker(const PfDrawTarget* marker, CPoint at, unsigned key)
{
    // Places a marker image centred on a device point, at most one per key. The figure keeps the
    // pointer and not a copy, so the image must live as long as the marker is shown.
    if (!marker)
        return false;
    const bool taken = m_refCount == 0 && GetDC(kRqRubberband);
    PfDrawTarget* front = Front();
    if (!front)
        return false;
    // The old marker goes first; otherwise the pixels saved below would contain it wherever the
    // two overlap.
    HideMarker(key);
    Figure f;
    f.key = key;
    f.marker = marker;
    // Halves are rounded down: a marker 11 wide at x = 20 starts at 15.
    f.at = CPoint(at.x - marker->Width() / 2, at.y - marker->Height() / 2);
    f.bounds = CRect(f.at.x, f.at.y, f.at.x + marker->Width(), f.at.y + marker->Height());
    // The pixels under the marker, put back when it goes.
    f.ink = PfDrawTarget::Image(marker->Width(), marker->Height());
    if (f.ink)
        f.ink->CopyArea(*front, {f.at.x, f.at.y, marker->Width(), marker->Height()}, -f.at.x, -f.at.y);
    m_figures.push_back(std::move(f));
    ShowFigure(m_figures.back(), nullptr);
    Changed(m_figures.back().bounds);
    if (taken)
        ReleaseDC();
    return true;
}

// Removes the marker with this key and returns whether there was one.
bool KtDC::HideMarker(unsigned key)
{
    for (std::size_t i = 0; i < m_figures.size(); ++i) {
        if (m_figures[i].key != key)
            continue;
        Figure f = std::move(m_figures[i]);
        m_figures.erase(m_figures.begin() + static_cast<std::ptrdiff_t>(i));
        const bool taken = m_refCount == 0 && GetDC(kRqRubberband);
        PfDrawTarget* front = Front();
        bool covered = false;
        for (std::size_t j = i; j < m_figures.size(); ++j)
            covered = covered || Meets(m_figures[j].bounds, f.bounds);
        // The saved pixels are enough when no later figure overlaps the marker. If one does, they
        // hold the background without it, so they are used only when there is no matching buffer,
        // and the overlapping figures are then shown again. In the other cases the area is wiped
        // from the buffer.
        if (front && f.ink && (!covered || !BufferShows())) {
            front->CopyArea(*f.ink, {0, 0, f.ink->Width(), f.ink->Height()}, f.at.x, f.at.y);
            for (std::size_t j = i; covered && j < m_figures.size(); ++j)
                if (Meets(m_figures[j].bounds, f.bounds)) {
                    // As in PutBackUnder, each figure takes its new background before it is drawn
                    // again.
                    KeepUnderIn(m_figures[j], f.bounds);
                    ShowFigure(m_figures[j], &f.bounds);
                }
            Changed(f.bounds);
        } else {
            WipeArea(f.bounds, 0);
        }
        if (taken)
            ReleaseDC();
        return true;
    }
    return false;
}

// Chooses the marker for the cursor's snap kind and handle size and shows it at the point. Without
// a snap kind the default marker is used, and a kind that has no resource shows nothing.
void KtDC::RubberbandSnapPoint(const KtGePoint3d& p, int erase)
{
    const KtDCCursor cursor = KtGetDCApp().Cursor();
    const int handleSize = KtGetDCApp().Setting("HandleSize", 0);
    const PfDrawTarget* marker = nullptr;
    CPoint offset(0, 0);
    if (cursor.snapKind == kNoSnapKind) {
        marker = KtSnapMarkers::Default(handleSize);
    } else {
        if (KtSnapMarkers::ResourceId(cursor.snapKind, handleSize) == 0)
            return;
        marker = KtSnapMarkers::ForKind(cursor.snapKind, handleSize);
        offset = KtSnapMarkers::Offset(cursor.snapKind);
    }
    // The kind has a resource but no image came back, so the renderer is asked to draw the point
    // from its world coordinates.
    if (!marker) {
        KtGePoint3d w;
        MapXYZ_LCtoWC(p, w);
        if (KtRenderer* r = GetRenderer(kRqRubberband))
            r->RubberbandSnapPoint(w);
        return;
    }
    if (erase) {
        HideMarker(kKeySnapMarker);
        return;
    }
    CPoint d;
    if (!MapXYZ_LCtoDC(p, d))
        return;
    ShowMarker(marker, CPoint(d.x + offset.x, d.y + offset.y), kKeySnapMarker);
}

// The lock marker has its own key, so it can be shown and hidden independently of the snap marker.
void KtDC::RubberbandLockPoint(const KtGePoint3d& p, int erase)
{
    const PfDrawTarget* marker = KtSnapMarkers::Lock(KtGetDCApp().Setting("HandleSize", 0));
    if (!marker)
        return;
    if (erase) {
        HideMarker(kKeyLockMarker);
        return;
    }
    CPoint d;
    if (MapXYZ_LCtoDC(p, d))
        ShowMarker(marker, d, kKeyLockMarker);
}

// Draws a circle at the point in the white pen and then sets the former pen again. The second
// argument is ignored.
void KtDC::RubberbandShadowPoint(const KtGePoint3d& p, int)
{
    const int32_t pen = m_pen;
    SetPen(kPenWhite, 0, 0);
    double radius = 4;
    if (KtDCDrawing* dwg = GetDwg()) {
        const KtGePoint2d g = dwg->GridDots();
        // Half the mean of the two spacings: 10 and 10 give a radius of 5.
        radius = (g.x + g.y) / 4;
    }
    // Zero, negative, infinite and undefined radii draw nothing.
    if (std::isfinite(radius) && radius > 0)
        DrawCircle(p, radius, 0);
    SetPen(pen, 0, 0);
}

// ---- Back buffer ------------------------------------------------------------------

int KtDC::IsBitmapUsed() const
{
    if (m_flags & kBitmapOff)
        return 0;
    if (m_flags & kBitmapOn)
        return 1;
    return KtGetDCApp().Setting("PaneBitmaps", 1) ? 1 : 0;
}

// Has a side effect: a buffer whose size differs from the client area is deleted. The result says
// that a usable buffer exists, not that it is current, so callers that copy from it also check
// m_bitmapDirty. An offscreen buffer is sized by its view and skips the client test.
int KtDC::IsBitmapValid()
{
    if (m_bitmap && !(m_flags & kOffscreen)) {
        CRect client;
        GetClientRect(&client);
        if (client.Width() != m_bitmap->Width() || client.Height() != m_bitmap->Height())
            InvalidateBitmap(1);
    }
    return IsBitmapUsed() && m_bitmap ? 1 : 0;
}

// With deleteIt 0 the image stays allocated and is only marked as out of date.
void KtDC::InvalidateBitmap(int deleteIt)
{
    if (m_bitmap && deleteIt)
        m_bitmap.reset();
    m_bitmapDirty = 1;
}

// Makes the buffer if there is none and keeps an existing one as it is, whatever its size. Returns
// whether a buffer is there afterwards.
bool KtDC::CreatePaneBitmap()
{
    if (!IsBitmapUsed())
        return false;
    if (!m_bitmap) {
        CRect r;
        if ((m_flags & kOffscreen) && m_bitmapView) {
            const CRect& d = m_bitmapView->DeviceRect();
            // The view's rectangle may have its edges swapped, so they are put in order before the
            // size is taken.
            r = CRect(std::min(d.left, d.right), std::min(d.top, d.bottom), std::max(d.left, d.right),
                std::max(d.top, d.bottom));
        } else {
            GetClientRect(&r);
        }
        // Computed in 64 bits, so the subtraction cannot overflow for extreme coordinates.
        const int64_t w = int64_t(r.right) - r.left, h = int64_t(r.bottom) - r.top;
        if (w > 0 && h > 0 && w <= 32767 && h <= 32767)
            m_bitmap = PfDrawTarget::Image(int(w), int(h), m_deviceDC ? m_deviceDC->LogPixelsX() : 96);
    }
    return m_bitmap != nullptr;
}

// Points the canvas at the buffer, so that the drawing that follows fills it. Without a buffer the
// canvas stays as it was. The buffer counts as current from here on, before it has been painted.
void KtDC::BitmapPredraw()
{
    if (!IsBitmapValid() && !CreatePaneBitmap())
        return;
    if (!m_bitmap) {
        InvalidateBitmap(1);
        return;
    }
    m_canvasDC = m_bitmap.get();
    m_bitmapDirty = 0;
}

// Counterpart of BitmapPredraw: copies the finished buffer to the window and puts canvas and
// renderer back on the device. It does nothing when the canvas is not the buffer or when the
// buffer is itself the device, as in offscreen use.
void KtDC::BitmapPostdraw()
{
    if (!m_pRenderer || !m_pRenderer->CanDrawOnBitmap() || !m_bitmap || m_canvasDC != m_bitmap.get() ||
        m_canvasDC == m_deviceDC)
        return;
    UpdateDeviceDC();
    m_canvasDC = m_deviceDC;
    m_pRenderer->UpdateDC(m_deviceDC);
}

// Copies the buffer over the whole window and shows the figures again on top. The copy erases
// them, so their saved backgrounds are taken anew as well.
void KtDC::UpdateDeviceDC()
{
    PfDrawTarget* front = Front();
    if (!m_bitmap || !front || front == m_bitmap.get())
        return;
    const CRect all(0, 0, front->Width(), front->Height());
    front->CopyArea(*m_bitmap, ToPf(all));
    for (Figure& f : m_figures)
        if (!f.marker) {
            KeepUnder(f);
            ShowFigure(f, nullptr);
        }
    // Markers come in a second pass, so that they lie over the drawn figures and the pixels saved
    // for them include those figures.
    for (Figure& f : m_figures)
        if (f.marker) {
            if (f.ink)
                f.ink->CopyArea(*front, {f.at.x, f.at.y, f.ink->Width(), f.ink->Height()}, -f.at.x, -f.at.y);
            ShowFigure(f, nullptr);
        }
    m_lastBlit = NowMs();
    Changed(all);
}

// Answers a paint request from the buffer. A return of 0 means that target was not painted.
int KtDC::OnDrawBlit(HDC target)
{
    if (!target || !IsBitmapValid() || m_bitmapDirty)
        return 0;
    if (m_bitmap->Width() != target->Width() || m_bitmap->Height() != target->Height()) {
        InvalidateBitmap(1);
        return 0;
    }
    // The target stands in as the device just for this copy; pointers and reference count are put
    // back afterwards.
    HDC device = m_deviceDC, canvas = m_canvasDC;
    const int count = m_refCount;
    m_deviceDC = target;
    Reset();
    // The copy shows the buffer with every figure over it, the levels' and
    // the parts' as they were shown. Asking for the parts again would have
    // the stack draw its commands' bands a second time, which wipes them.
    UpdateDeviceDC();
    m_deviceDC = device;
    m_canvasDC = canvas;
    m_refCount = count;
    // With no reference held there is no target to return to, so both pointers are cleared.
    if (count == 0)
        m_deviceDC = m_canvasDC = nullptr;
    return 1;
}

// Begins drawing into an offscreen image with the size of the view's device rectangle; BitmapEnd
// finishes it and returns the pixels. Returns 0 if the image or the renderer cannot be had.
int KtDC::BitmapStart(KtView* view, COLORREF background)
{
    if (!view)
        return 0;
    m_pView = view;
    m_bitmapView = view;
    m_background = background;
    ForceBitmapOn();
    // Set before the buffer is made, because CreatePaneBitmap takes the view's size instead of the
    // client area only with this flag. The old buffer goes too, since an existing one would be
    // kept.
    m_flags |= kOffscreen;
    m_bitmap.reset();
    if (!CreatePaneBitmap()) {
        m_flags &= ~kOffscreen;
        return 0;
    }
    m_bitmap->FillRect({0, 0, m_bitmap->Width(), m_bitmap->Height()}, background);
    // Device and canvas are both the buffer, so BitmapPostdraw and UpdateDeviceDC have nothing to
    // copy.
    m_deviceDC = m_canvasDC = m_bitmap.get();
    m_fromWindow = false;
    m_refCount = 1;
    // The buffer made above is the canvas the renderer draws on.
    if (!GetRenderer(0)) {
        m_refCount = 0;
        m_deviceDC = m_canvasDC = nullptr;
        m_bitmap.reset();
        m_flags &= ~kOffscreen;
        return 0;
    }
    AfterTargetTaken();
    return 1;
}

// Ends offscreen drawing and returns the image as a 24-bit DIB, a 40-byte header followed by the
// rows. The result is empty when no offscreen drawing was under way, the pixels cannot be read or
// the image is too large.
std::vector<uint8_t> KtDC::BitmapEnd()
{
    std::vector<uint8_t> dib;
    if (!(m_flags & kOffscreen) || !m_bitmap) {
        m_flags &= ~kOffscreen;
        return dib;
    }
    // The renderer is shut down while the bitmap it draws on still exists.
    if (m_pRenderer)
        m_pRenderer->Terminate();
    m_pRenderer.reset();
    // Held in a local, so the pixels outlive the reset of the members below.
    std::unique_ptr<PfDrawTarget> bitmap = std::move(m_bitmap);
    m_deviceDC = m_canvasDC = nullptr;
    m_refCount = 0;
    m_flags &= ~kOffscreen;
    m_bitmapView = nullptr;
    StoreIntoView();
    const uint8_t* data = bitmap->Data();
    if (!data)
        return dib;
    const uint64_t w = uint64_t(bitmap->Width()), h = uint64_t(bitmap->Height());
    // DIB rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const uint64_t row = (w * 3 + 3) & ~uint64_t(3);
    const uint64_t image = row * h;
    constexpr uint64_t kHeader = 40;
    // Keeps header and pixels together within a signed 32-bit size.
    if (image > 0x7FFFFFFFu - kHeader)
        return dib;
    dib.assign(std::size_t(kHeader + image), 0);
    // Writes the low byte first whatever the host's byte order: 40 becomes 28 00 00 00 in hex.
    auto put32 = [&](std::size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            dib[at + std::size_t(i)] = uint8_t(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, uint32_t(w));
    // A positive height means that rows are stored bottom up, which is why the copy below starts
    // with the last source row.
    put32(8, uint32_t(h));
    dib[12] = 1;  // planes
    dib[14] = 24; // bits per pixel
    put32(20, uint32_t(image));
    put32(24, 3780); // 96 dpi in pixels per metre
    put32(28, 3780);
    // Source rows advance by the bitmap's own stride, not by a length derived from the width.
    const std::size_t stride = std::size_t(bitmap->Stride());
    for (uint64_t y = 0; y < h; ++y) {
        // With h = 3, output rows 0, 1 and 2 take source rows 2, 1 and 0.
        const uint8_t* src = data + std::size_t(h - 1 - y) * stride;
        uint8_t* out = dib.data() + kHeader + std::size_t(y * row);
        for (uint64_t x = 0; x < w; ++x) {
            // Image words hold 0x00RRGGBB: blue, green, red in memory order.
            out[x * 3 + 0] = src[x * 4 + 0];
            out[x * 3 + 1] = src[x * 4 + 1];
            out[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return dib;
}
