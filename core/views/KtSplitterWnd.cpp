/*
 * Runs a drawing window's splitter, from one pane to two rows by two columns, and a 3D variant
 * with a main pane and side panes. Fresh metrics go through the layout rules, and RecalcLayout
 * applies the result to the child windows. A drag moves just a tracking bar; its end changes the
 * tracks, sets the boxes of the views beside the bar and lays out again. Painting goes through a
 * buffer without ruler marks, so copying it back erases them. Marks, hot corner, pictures and the
 * list of live splitters are program-wide and unlocked, so this belongs on the GUI thread.
 */
#include "core/views/KtSplitterWnd.h"

#include <cairo.h>
#include <gdk/gdk.h>
#include <gtk/gtk.h>
#include <pango/pangocairo.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/module.h>
#include <wx/mstream.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/app/CAD_AppFocus.h"
#include "core/app/KtApp.h"
#include "core/app/KtCmd_Simple.h"
#include "core/document/KtDwg.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtDwgUnits.h"
#include "core/util/KtNumberSettings.h"
#include "core/views/CMfcView.h"
#include "core/views/KtChildFrame.h"
#include "core/views/KtDoc.h"
#include "core/views/KtDocTemplate.h"
#include "core/views/KtTipWx.h"
#include "resources/lexifile/LexifileStringIds.h"

// The pictures of the corner box and the cursor marks (resources/kt2/buttons).
extern const unsigned char g_kt2PictureWorldSpace[];
extern const unsigned long g_kt2PictureWorldSpace_size;
extern const unsigned char g_kt2PicturePaperSpace[];
extern const unsigned long g_kt2PicturePaperSpace_size;
extern const unsigned char g_kt2PictureRulerTop[];
extern const unsigned long g_kt2PictureRulerTop_size;
extern const unsigned char g_kt2PictureRulerLeft[];
extern const unsigned long g_kt2PictureRulerLeft_size;

namespace {

// The rulers' pictures, loaded on first use and freed when the program
// ends; their mid-grey pixels (0x808080) are left clear. The rulers' fonts
// with them, since the toolkit searches the size of a font of a given
// pixel height each time one is made.
struct RulerPictures {
    // Pictures() fills these four by position in an aggregate initialiser, so their order here
    // must match the order there. The fonts and surfaces that follow take their default
    // initialisers.
    wxBitmap world;
    wxBitmap paper;
    wxBitmap top;
    wxBitmap left;
    // "Small Fonts" 10 pixels high on the top ruler, "Arial" 9 pixels high
    // on the left one (turned to read upwards when drawn), both Liberation
    // Sans here.
    wxFont topFont{wxFontInfo(wxSize(0, 10)).FaceName("Liberation Sans")};
    wxFont leftFont{wxFontInfo(wxSize(0, 9)).FaceName("Liberation Sans")};
    // The marks as cairo surfaces, their clear pixels of no alpha.
    cairo_surface_t* topSurface = nullptr;
    // Both surfaces are owned here and released by the destructor. Either stays null when its
    // picture could not be decoded, and DrawMarks then falls back to the bitmaps.
    cairo_surface_t* leftSurface = nullptr;
    ~RulerPictures()
    {
        for (cairo_surface_t* s : {topSurface, leftSurface})
            if (s)
                cairo_surface_destroy(s);
    }
};
// Null until Pictures() is first called, and null again after the module's OnExit has freed it.
RulerPictures* g_rulerPictures = nullptr;

// A picture's pixels with its clear ones of no alpha, for cairo.
cairo_surface_t* SurfaceOf(const wxImage& image)
{
    // An undecoded picture gives null rather than an empty surface, so callers need a single test.
    if (!image.IsOk())
        return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.GetWidth(), image.GetHeight());
    // Cairo reports a failed creation through the surface's status, not by a null pointer, and the
    // error surface still has to be destroyed.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    // Cairo requires a flush before its pixels are written directly and a mark-dirty after, or it
    // may draw from stale cached contents.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    // The stride is in bytes and can exceed four times the width, so rows are addressed through it
    // and not by width.
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            // ARGB32 holds native-endian words with premultiplied alpha. Alpha here is just 0 or
            // 255, so the colours need no multiplying: a clear pixel is the word 0, and an opaque
            // one with r = 1, g = 2, b = 3 is 0xFF010203.
            const uint32_t r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            *reinterpret_cast<uint32_t*>(data + y * stride + 4 * x) =
                image.IsTransparent(x, y) ? 0 : 0xFF000000u | r << 16 | g << 8 | b;
        }
    cairo_surface_mark_dirty(s);
    return s;
}

// The cairo context a toolkit DC draws with; null when it has none.
cairo_t* CairoOf(wxDC& dc)
{
    // The context belongs to the DC. Callers borrow it for the current drawing, wrap their changes
    // in save and restore, and have a plain wxDC path for when it is null.
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    return gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
}

wxImage RulerPicture(const unsigned char* bytes, unsigned long size)
{
    // The PNG handler is added just once, because AddHandler would otherwise register a second
    // one. The toolkit owns the handler from then on.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxMemoryInputStream in(bytes, size);
    wxImage image(in, wxBITMAP_TYPE_PNG);
    // With the mask set, IsTransparent is true for pixels of exactly this grey. SurfaceOf turns
    // those into zero alpha, and a wxBitmap made from the image gets a mask for the masked
    // DrawBitmap calls.
    if (image.IsOk())
        image.SetMaskColour(0x80, 0x80, 0x80);
    return image;
}

// A picture that failed to load becomes an invalid bitmap instead of an assertion in the wxBitmap
// constructor. The drawing code tests IsOk before it draws one.
wxBitmap BitmapOf(const wxImage& image) { return image.IsOk() ? wxBitmap(image) : wxBitmap(); }

const RulerPictures& Pictures()
{
    // The first call decodes all four pictures, and later calls cost one test. The returned
    // reference is good until KtRulerPicturesModule::OnExit, so it must not be kept beyond the
    // drawing at hand.
    if (!g_rulerPictures) {
        // The two marks are kept as images for a moment because each is needed twice, as a bitmap
        // for the plain DC path and as a surface for the cairo path.
        const wxImage top = RulerPicture(g_kt2PictureRulerTop, g_kt2PictureRulerTop_size);
        const wxImage left = RulerPicture(g_kt2PictureRulerLeft, g_kt2PictureRulerLeft_size);
        g_rulerPictures = new RulerPictures{BitmapOf(RulerPicture(g_kt2PictureWorldSpace, g_kt2PictureWorldSpace_size)),
                                            BitmapOf(RulerPicture(g_kt2PicturePaperSpace, g_kt2PicturePaperSpace_size)),
                                            BitmapOf(top), BitmapOf(left)};
        g_rulerPictures->topSurface = SurfaceOf(top);
        g_rulerPictures->leftSurface = SurfaceOf(left);
    }
    return *g_rulerPictures;
}

const wxFont& RulerFont(bool left) { return left ? Pictures().leftFont : Pictures().topFont; }

} // namespace

// Frees the rulers' pictures while the toolkit still runs.
class KtRulerPicturesModule : public wxModule {
public:
    // Returning false would make the toolkit's start-up fail. There is nothing to prepare, since
    // the pictures load on first use.
    bool OnInit() override { return true; }
    void OnExit() override
    {
        // Bitmaps and fonts must be gone before the toolkit shuts down, which a static object's
        // destructor could not ensure. Deleting a null pointer is harmless when no ruler was ever
        // drawn.
        delete g_rulerPictures;
        g_rulerPictures = nullptr;
    }

private:
    wxDECLARE_DYNAMIC_CLASS(KtRulerPicturesModule);
};
wxIMPLEMENT_DYNAMIC_CLASS(KtRulerPicturesModule, wxModule);

namespace {

// The view commands whose change the pane scroll bars follow.
constexpr int kReasonZoomSelection = 318;
constexpr int kReasonZoomSelectionAll = 319;
constexpr int kReasonZoomIn = 321;
constexpr int kReasonZoomOut = 322;
constexpr int kReasonPrevious = 323;
constexpr int kReasonZoomExtent = 324;
constexpr int kReasonZoomSheet = 325;
constexpr int kReasonPan = 326;
constexpr int kReasonRedraw = 327;
constexpr int kReasonZoomExtentAll = 329;
constexpr int kReasonZoom331 = 331;
constexpr int kReasonZoomSheetAll = 334;
// Used in both directions: SetBoxSide and the split methods hand it to KtView::Set2d, and
// UpdateScrollBars takes it as a change that concerns every shown pane.
constexpr int kReasonSplit = 339;
// The side views of the 3D splitter by column.
constexpr uint32_t kOrthoSide = 0x80000;
constexpr uint32_t kOrthoTop = 0x20000;
constexpr uint32_t kOrthoFront = 0x40000;
// The status line, without a sound.
constexpr unsigned kFlagsStatus = 0x500;
// KtView::MapXYZ flags: x only, y only.
constexpr unsigned kMapXOnly = 8;
constexpr unsigned kMapYOnly = 16;

// The ruler marks of the whole program: at most one splitter shows them.
struct RulerMarks {
    // A borrowed pointer, null while no marks are shown. The two rectangles are in the owner's
    // client area and mean something only while it is set, so a splitter that goes away must clear
    // it first.
    KtSplitterWnd* owner = nullptr;
    CRect top;
    CRect left;
};
RulerMarks& Marks()
{
    static RulerMarks marks;
    return marks;
}
// The hit code (1024 to 1027) of the corner box under the mouse, shared by the splitters. OnMotion
// and OnLeave change it, and DrawRulers reads it to draw that box pressed.
uint32_t g_hotCorner = kNoHotCorner;

wxColour Sys(wxSystemColour c) { return wxSystemSettings::GetColour(c); }
wxRect Wx(const CRect& r) { return wxRect(r.left, r.top, r.Width(), r.Height()); }

// Copies the unit settings out of the drawing's variables, so that the ruler can use its own
// precision without touching the drawing.
KtDwgUnitValues UnitsOf(const KtVar& v)
{
    KtDwgUnitValues u;
    u.linearType = v.UnitLinearType;
    u.angularType = v.UnitAngularType;
    u.areaType = v.UnitAreaType;
    u.volumeType = v.UnitVolumeType;
    u.linearDecPrec = v.UnitLinearDecPrec;
    u.linearFracPrec = v.UnitLinearFracPrec;
    u.angularDecPrec = v.UnitAngularDecPrec;
    u.areaDecPrec = v.UnitAreaDecPrec;
    u.drawingScale = v.DrawingScale;
    u.sheetOriginX = v.SheetOrigin.x;
    u.sheetOriginY = v.SheetOrigin.y;
    u.tolerance = v.EqualityTolerance;
    return u;
}

KtScrollBox BoxOf(const KtGeBox2d& b) { return {b.Min().x, b.Min().y, b.Max().x, b.Max().y}; }
KtGeBox2d GeBox(const KtScrollBox& b) { return KtGeBox2d(b.minX, b.minY, b.maxX, b.maxY); }

// A view's box with one side moved.
void SetBoxSide(KtView* view, int side, double value)
{
    // The other three sides are read back from the view's present box, so calls can be chained.
    // The side numbers are 0 for left, 1 for bottom, 2 for right and 3 for top, in world terms
    // where y grows upwards.
    KtScrollBox b = BoxOf(view->Box2d());
    switch (side) {
    case 0: b.minX = value; break;
    case 1: b.minY = value; break;
    case 2: b.maxX = value; break;
    default: b.maxY = value; break;
    }
    const KtGeBox2d box = GeBox(b);
    view->Set2d(&box, kReasonSplit, false);
}

// The world x (flag 8) or y (flag 16) of a client point of a pane.
double WorldAt(KtView* view, int x, int y, bool wantY)
{
    // The flag restricts the mapping to one axis, and only that coordinate of the result is read.
    // The point may lie outside the pane: the split and track methods rely on this to find the
    // world place of an edge the pane has yet to reach.
    KtGePoint3d w;
    view->MapXYZ_DCtoWC(CPoint(x, y), w, wantY ? kMapYOnly : kMapXOnly);
    return wantY ? w.y : w.x;
}

// The world length of pixels along the pane's y (negative: world y grows
// upwards) or x.
double WorldLength(KtView* view, int pixels, bool alongY)
{
    // Measuring over ten times the distance and dividing divides any error of the mapping by ten
    // as well. For 7 pixels down at 0.01 inch a pixel, the points 0 and 70 lie 0.7 apart, so the
    // result is -0.07.
    const double a = WorldAt(view, 0, 0, alongY);
    const double b = alongY ? WorldAt(view, 0, 10 * pixels, true) : WorldAt(view, 10 * pixels, 0, false);
    return (b - a) / 10;
}

// A tracking bar over the panes: a halftone of black and white, the look of
// a bar inverted on every other pixel. It is a window of its own above the
// panes, so drawing it changes no pane; where it was, the panes and the
// splitter show their buffers again when it moves on or goes.
class KtSplitTrackBar : public wxWindow {
public:
    // The bar starts hidden at one pixel, so nothing flashes at the corner before the caller gives
    // it a place. The parent splitter owns it as a child window.
    explicit KtSplitTrackBar(wxWindow* parent)
        : wxWindow(parent, wxID_ANY, wxPoint(0, 0), wxSize(1, 1), wxBORDER_NONE)
    {
        // The paint handler covers the whole window itself, so the toolkit must not clear the
        // background first.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Hide();
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            const wxSize size = GetClientSize();
            if (size.x <= 0 || size.y <= 0)
                return;
            // The halftone keeps its phase to the splitter wherever the bar
            // stands.
            const wxPoint at = GetPosition();
            // The pixels are left uninitialised because the loops below write every one of them.
            wxImage image(size.x, size.y, false);
            unsigned char* rgb = image.GetData();
            for (int y = 0; y < size.y; ++y)
                for (int x = 0; x < size.x; ++x) {
                    // Adding the bar's position ties the pattern to the splitter's pixels. With
                    // the bar at (5, 10), splitter pixel (6, 10) is local x = 1 and sums to 16,
                    // black; with the bar at (6, 10) it is local x = 0 and again sums to 16.
                    const unsigned char v = ((x + at.x + y + at.y) & 1) ? 0xFF : 0x00;
                    // Three bytes per pixel, row after row. The cast widens the product before it
                    // is multiplied, so a large bar does not overflow an int.
                    unsigned char* px = rgb + 3 * (static_cast<std::size_t>(y) * size.x + x);
                    px[0] = px[1] = px[2] = v;
                }
            dc.DrawBitmap(wxBitmap(image), 0, 0);
        });
    }
    // Shows the bar, the pointer passing through it to the splitter that
    // drags it.
    void ShowOnTop()
    {
        // An empty input region lets every mouse event through to the window below. It has to be
        // an empty region and not a null one, which would remove the shape and give the bar its
        // input back. GTK keeps its own copy, so this one is destroyed at once.
        Show();
        if (GtkWidget* widget = GetHandle()) {
            cairo_region_t* none = cairo_region_create();
            gtk_widget_input_shape_combine_region(widget, none);
            cairo_region_destroy(none);
        }
    }
};

// The splitter as the application's hover tracking names it.
PfWindow* HoverWindowOf(wxWindow* window) { return reinterpret_cast<PfWindow*>(window); }

} // namespace

namespace {

// The splitters of the program's windows, for a change of the settings they
// lay out by.
std::vector<KtSplitterWnd*>& LiveSplitters()
{
    // Borrowed pointers: each splitter adds itself in its constructor and takes itself out in its
    // destructor, so an entry never outlives its window.
    static std::vector<KtSplitterWnd*> live;
    return live;
}

} // namespace

KtSplitterWnd::KtSplitterWnd() { LiveSplitters().push_back(this); }

KtSplitterWnd::~KtSplitterWnd()
{
    // Without this, the next ClearRuler from another splitter would open a DC on a destroyed
    // window.
    if (Marks().owner == this)
        Marks().owner = nullptr;
    std::vector<KtSplitterWnd*>& live = LiveSplitters();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// Applies a changed setting to each live splitter at once, where the idle handler would otherwise
// do it later. Splitters laid out with the present settings return early, so calling this
// needlessly is cheap.
void KtSplitterWnd::FollowSettings()
{
    for (KtSplitterWnd* splitter : LiveSplitters())
        splitter->FollowSettingsHere();
}

void KtSplitterWnd::FollowSettingsHere()
{
    // Compares the settings with those of the last layout. This runs on every idle event, so the
    // unchanged case must stay this short and must cause no repaint.
    const bool rulers = KtIni::GetBool(kDisplayRulers);
    const bool bars = KtIni::GetBool(kDisplayScrollBars);
    if (m_laidRulers == rulers && m_laidBars == bars)
        return;
    // The whole client is painted again, the marks' old places too.
    if (Marks().owner == this)
        Marks().owner = nullptr;
    // KtSplitterWnd::RecalcLayout records both settings itself, but KtSplitterWnd3d::RecalcLayout
    // does not. Storing them here too keeps the test above from firing again for either kind.
    RecalcLayout();
    m_laidRulers = rulers;
    m_laidBars = bars;
    Refresh(false);
}

// Builds the window, one row and one column, the first pane with its bars, the size box and the
// event bindings, in that order. False means a null parent or that the window or its first pane
// could not be made.
bool KtSplitterWnd::CreateDynamic(wxWindow* parent, int maxRows, int maxColumns, CCreateContext* context)
{
    if (!parent || !wxWindow::Create(parent, wxID_ANY, wxPoint(0, 0), parent->GetClientSize(),
                                     wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE))
        return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Two is the most the hit codes can tell apart: a corner or ruler code is its base plus column
    // + 2 * row, so a third column would share its code with the next row.
    m_maxRows = std::clamp(maxRows, 1, 2);
    m_maxColumns = std::clamp(maxColumns, 1, 2);
    // The pointers are copied because the context is the caller's, while CreateView needs them
    // again for each pane a later split makes.
    if (context) {
        m_document = context->m_pCurrentDoc;
        m_docTemplate = context->m_pNewDocTemplate;
        m_viewClass = context->m_pNewViewClass;
        m_frame = context->m_pCurrentFrame;
    }
    const KtSplitMetrics m = Metrics();
    // The bars take their room from the first layout on: a pane that
    // shrank for them at the first paint would move the drawing under a
    // pointer already aimed at it.
    m_bScrollBarsPlaced = true;
    // The fields are minimum, ideal and current size. A row may not get smaller than two
    // scroll-bar thicknesses, 32 pixels for bars of 16. The ideal may stay 0 because the last
    // track takes whatever room is left.
    m_rows = {{2 * m.hScrollHeight, 0, 0}};
    m_columns = {{2 * m.vScrollWidth, 0, 0}};
    // The tracks must exist by now, because CreateView computes a layout from them to size the
    // pane.
    if (!MakeBars(0, 0) || !CreateView(0, 0))
        return false;
    // Fills the square where the two kinds of scroll bar meet. It is disabled so that it takes
    // neither mouse nor focus.
    m_sizeBox = new wxWindow(this, wxID_ANY);
    m_sizeBox->SetBackgroundColour(Sys(wxSYS_COLOUR_BTNFACE));
    m_sizeBox->Disable();
    // The handlers are bound after the first pane exists, so none of them runs on a splitter
    // without panes.
    Bind(wxEVT_PAINT, &KtSplitterWnd::OnPaint, this);
    Bind(wxEVT_SIZE, &KtSplitterWnd::OnSize, this);
    // A change of the rulers or scroll-bar settings, wherever it was made,
    // is laid out once the program is idle.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        // Without the Skip, this handler would swallow the idle event for the processing that
        // comes after it.
        event.Skip();
        FollowSettingsHere();
    });
    Bind(wxEVT_LEFT_DOWN, &KtSplitterWnd::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &KtSplitterWnd::OnLeftDouble, this);
    Bind(wxEVT_LEFT_UP, &KtSplitterWnd::OnLeftUp, this);
    Bind(wxEVT_MOTION, &KtSplitterWnd::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &KtSplitterWnd::OnLeave, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &KtSplitterWnd::OnCaptureLost, this);
    Bind(wxEVT_CHAR_HOOK, &KtSplitterWnd::OnTrackKey, this);
    Bind(wxEVT_KEY_DOWN, &KtSplitterWnd::OnTrackKey, this);
    // Thumb tracking is not bound, so a pane moves when the thumb is let go and not while it is
    // dragged.
    Bind(wxEVT_SCROLL_LINEUP, &KtSplitterWnd::OnScroll, this);
    Bind(wxEVT_SCROLL_LINEDOWN, &KtSplitterWnd::OnScroll, this);
    Bind(wxEVT_SCROLL_PAGEUP, &KtSplitterWnd::OnScroll, this);
    Bind(wxEVT_SCROLL_PAGEDOWN, &KtSplitterWnd::OnScroll, this);
    Bind(wxEVT_SCROLL_THUMBRELEASE, &KtSplitterWnd::OnScroll, this);
    Bind(wxEVT_SCROLL_TOP, &KtSplitterWnd::OnScroll, this);
    Bind(wxEVT_SCROLL_BOTTOM, &KtSplitterWnd::OnScroll, this);
    RecalcLayout();
    return true;
}

// Reads the client size, the system bar sizes and the settings anew at each call, so a caller that
// must not see a change halfway should keep one copy. Border, split bar and gap sizes keep the
// defaults of KtSplitMetrics.
KtSplitMetrics KtSplitterWnd::Metrics() const
{
    KtSplitMetrics m;
    const wxSize size = GetClientSize();
    m.clientWidth = size.x;
    m.clientHeight = size.y;
    const int vx = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    const int hy = wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this);
    // The toolkit answers -1 for a metric it does not know. Anything up to 2 is taken as no real
    // thickness and replaced by 16, which also keeps the tracks' minimum sizes above zero.
    m.vScrollWidth = vx > 2 ? vx : 16;
    m.hScrollHeight = hy > 2 ? hy : 16;
    m.rulers = KtIni::GetBool(kDisplayRulers);
    m.scrollBars = KtIni::GetBool(kDisplayScrollBars);
    m.maxRows = m_maxRows;
    m.maxColumns = m_maxColumns;
    return m;
}

CMfcView* KtSplitterWnd::CreateView(int row, int column)
{
    // A pane is made at the size the layout gives it: a view set up over a
    // stand-in size keeps that shape for its input.
    wxRect rect(0, 0, 10, 10);
    // The layout is computed here and not taken from m_layout, which does not know a row or column
    // just added. The caller must therefore have pushed the new track already. The call also
    // updates the tracks' current sizes.
    const KtSplitLayout layout = KtSplitComputeLayout(Metrics(), m_rows, m_columns);
    if (const KtSplitPaneLayout* p = layout.Pane(row, column); p && !p->pane.IsRectEmpty())
        rect = Wx(p->pane);
    CCreateContext context;
    context.m_pCurrentDoc = m_document;
    context.m_pNewDocTemplate = m_docTemplate;
    context.m_pNewViewClass = m_viewClass;
    context.m_pCurrentFrame = m_frame;
    // Uses the factory of the view class when there is one, otherwise a plain CMfcView.
    CMfcView* view = m_viewClass && m_viewClass->create ? m_viewClass->create() : new CMfcView();
    if (!view)
        return nullptr;
    // A failed view is destroyed here and never enters the slot, so a caller that rolls back with
    // DestroySlot cannot destroy it a second time.
    if (!view->Create(this, KtSplitPaneId(row, column), rect, &context)) {
        view->Destroy();
        return nullptr;
    }
    At(row, column).pane = view;
    return view;
}

wxScrollBar* KtSplitterWnd::CreateScrollBarCtrl(bool vertical)
{
    auto* bar = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                vertical ? wxSB_VERTICAL : wxSB_HORIZONTAL);
    // The toolkit's range is a count, so positions 0 to kPaneScrollMax need one more. The thumb
    // equals the range, which means there is nothing to scroll until UpdateScrollBars sets real
    // values.
    bar->SetScrollbar(0, kPaneScrollMax + 1, kPaneScrollMax + 1, kPaneScrollMax + 1, false);
    // Stays hidden until RecalcLayout has a place for it and the setting asks for bars.
    bar->Hide();
    return bar;
}

bool KtSplitterWnd::MakeBars(int row, int column)
{
    Slot& s = At(row, column);
    s.vBar = CreateScrollBarCtrl(true);
    s.hBar = CreateScrollBarCtrl(false);
    if (!s.vBar || !s.hBar)
        return false;
    // The starting state is a full page at position 0, which stands until the first
    // UpdateScrollBars for this pane.
    s.vPos = s.hPos = 0;
    s.vPage = s.hPage = kPaneScrollMax;
    return true;
}

// Destroys the pane and both bars of a slot and empties it. Null members are skipped, so this also
// works on a slot that was only half filled when a split failed.
void KtSplitterWnd::DestroySlot(int row, int column)
{
    Slot& s = At(row, column);
    for (wxWindow* w :
         {static_cast<wxWindow*>(s.pane), static_cast<wxWindow*>(s.vBar), static_cast<wxWindow*>(s.hBar)})
        if (w)
            w->Destroy();
    // Other methods hand out or compare the stored pointers, so none may remain after the windows
    // are gone.
    s = Slot();
}

CMfcView* KtSplitterWnd::GetPane(int row, int column) const
{
    // The bounds are the rows and columns that exist now, not the most there may be. An outside
    // index gives null, which callers use as a test for whether the pane is there.
    if (row < 0 || column < 0 || row >= GetRowCount() || column >= GetColumnCount())
        return nullptr;
    return At(row, column).pane;
}

bool KtSplitterWnd::FindPane(const wxWindow* window, int& row, int& column) const
{
    // The null test matters: an empty slot holds a null pane, which would otherwise match a null
    // window. When nothing matches, row and column are left as they were.
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColumnCount(); ++c)
            if (window && At(r, c).pane == window) {
                row = r;
                column = c;
                return true;
            }
    return false;
}

CMfcView* KtSplitterWnd::PaneOfView(const KtView* view, int& row, int& column) const
{
    // Like FindPane, but by the view inside the pane. The test of view keeps a null argument from
    // matching a pane that has no KtView yet.
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColumnCount(); ++c)
            if (CMfcView* pane = At(r, c).pane; pane && view && pane->GetKtView() == view) {
                row = r;
                column = c;
                return pane;
            }
    return nullptr;
}

// Null when the view is in no pane of this splitter, or when its pane has no document;
// ScrollExtents accepts that null.
KtDwg* KtSplitterWnd::DrawingOf(KtView* view) const
{
    int r = 0, c = 0;
    CMfcView* pane = PaneOfView(view, r, c);
    KtDoc* doc = pane ? pane->GetDocument() : nullptr;
    return doc ? doc->GetDwg() : nullptr;
}

// Turns the tracks into rectangles and applies them to the panes, the bars and the size box. To be
// called after any change of the tracks, the client size or the two display settings; until then
// m_layout still describes the old arrangement, which the delete and track methods make use of.
void KtSplitterWnd::RecalcLayout()
{
    const KtSplitMetrics m = Metrics();
    m_laidRulers = m.rulers;
    m_laidBars = m.scrollBars;
    m_layout = KtSplitComputeLayout(m, m_rows, m_columns);
    auto place = [](wxWindow* w, const CRect& r, bool show) {
        if (!w)
            return;
        if (!show || r.IsRectEmpty()) {
            w->Hide();
            return;
        }
        // Setting an unchanged rectangle is skipped, to spare the pane a needless resize.
        if (w->GetRect() != Wx(r))
            w->SetSize(Wx(r));
        w->Show();
    };
    for (const KtSplitPaneLayout& p : m_layout.panes) {
        Slot& s = At(p.row, p.column);
        const bool bars = m.scrollBars && m_bScrollBarsPlaced;
        place(s.vBar, p.vScroll, bars);
        place(s.hBar, p.hScroll, bars);
        if (s.pane) {
            place(s.pane, p.pane, true);
        }
    }
    place(m_sizeBox, m_layout.sizeBox, m.scrollBars && m_bScrollBarsPlaced);
    // A second loop, so that thumbs are worked out only after every pane has its new rectangle.
    // The pan reason touches just the bars of the view it is given, so each pane is done once.
    for (const KtSplitPaneLayout& p : m_layout.panes)
        if (CMfcView* pane = At(p.row, p.column).pane)
            UpdateScrollBars(pane->GetKtView(), kReasonPan);
    Refresh(false);
}

// Adds a second row with its bar at about y of the splitter's client. Nothing has changed when it
// returns false, whether the row limit, a pane too small or a failed pane was the cause.
bool KtSplitterWnd::SplitRow(int y)
{
    if (GetRowCount() >= m_maxRows)
        return false;
    const KtSplitMetrics m = Metrics();
    const int minSize = 2 * m.hScrollHeight;
    // The new row has the same minimum as the existing one. The plan gives the two sizes and tells
    // where the upper view ends and the lower one begins.
    const KtSplitPlan plan = KtSplitPlanFor(y, m.borderY, m_rows.back(), minSize, m.hScrollHeight, m.barHeight,
                                            m.rulers);
    if (!plan.ok)
        return false;
    const int columns = GetColumnCount();
    // Kept so that a failed split can put the upper row back exactly as it was.
    const int keptIdeal = m_rows.back().idealSize;
    m_rows.back().idealSize = plan.keptIdeal;
    // The track goes in before the panes are made, because CreateView sizes them from a layout
    // that must include the new row.
    m_rows.push_back({minSize, plan.newSize, 0});
    for (int c = 0; c < columns; ++c) {
        // The rollback takes the new track away, restores the ideal size and empties the slots up
        // to and including the one that failed, whose bars may already exist. The row index is
        // always 1, since at most two rows are allowed.
        if (!MakeBars(1, c) || !CreateView(1, c)) {
            m_rows.pop_back();
            m_rows.back().idealSize = keptIdeal;
            for (int k = 0; k <= c; ++k) {
                DestroySlot(1, k);
            }
            return false;
        }
    }
    // A loop of its own, run once every pane exists, so a failure above never leaves a view with a
    // changed box.
    for (int c = 0; c < columns; ++c) {
        KtView* upper = At(0, c).pane->GetKtView();
        KtView* lower = At(1, c).pane->GetKtView();
        if (!upper || !lower)
            continue;
        // The upper pane shows what lay above the new bar, the lower one
        // what lay below it, at the same scale.
        const double end = WorldAt(upper, 0, plan.devicePoint, true);
        // The length is negative because world y falls as device y grows. If the upper view ends
        // at 3.0 and the lower begins 22 pixels further down at 0.01 inch a pixel, start is 3.0 -
        // 0.22 = 2.78.
        const double start = end + WorldLength(upper, plan.pixelsToNext, true);
        // The lower box begins as a copy of the upper one and only its top moves, so its left,
        // right and bottom are inherited. It must be copied before the upper view's bottom is
        // raised below, or the lower view would lose the part it is to show.
        KtScrollBox lowerBox = BoxOf(upper->Box2d());
        lowerBox.maxY = start;
        const KtGeBox2d lb = GeBox(lowerBox);
        lower->Set2d(&lb, kReasonSplit, false);
        SetBoxSide(upper, 1, end);
    }
    RecalcLayout();
    SetActivePane(0, 0);
    return true;
}

// The column counterpart of SplitRow, with the same order of steps and the same rollback: the
// track first, then the panes, then the boxes, then the layout.
bool KtSplitterWnd::SplitColumn(int x)
{
    if (GetColumnCount() >= m_maxColumns)
        return false;
    const KtSplitMetrics m = Metrics();
    const int minSize = 2 * m.vScrollWidth;
    const KtSplitPlan plan = KtSplitPlanFor(x, m.borderX, m_columns.back(), minSize, m.vScrollWidth, m.barWidth,
                                            m.rulers);
    if (!plan.ok)
        return false;
    const int rows = GetRowCount();
    const int keptIdeal = m_columns.back().idealSize;
    m_columns.back().idealSize = plan.keptIdeal;
    m_columns.push_back({minSize, plan.newSize, 0});
    for (int r = 0; r < rows; ++r) {
        if (!MakeBars(r, 1) || !CreateView(r, 1)) {
            m_columns.pop_back();
            m_columns.back().idealSize = keptIdeal;
            for (int k = 0; k <= r; ++k) {
                DestroySlot(k, 1);
            }
            return false;
        }
    }
    for (int r = 0; r < rows; ++r) {
        KtView* left = At(r, 0).pane->GetKtView();
        KtView* right = At(r, 1).pane->GetKtView();
        if (!left || !right)
            continue;
        const double end = WorldAt(left, plan.devicePoint, 0, false);
        // Positive here, as world x grows with device x: a left view ending at 4.0, with 22 pixels
        // to the next at 0.01 inch a pixel, gives a right view starting at 4.22.
        const double start = end + WorldLength(left, plan.pixelsToNext, false);
        // Copied from the left view before its right side is pulled in, so the right view inherits
        // the full right edge, the top and the bottom.
        KtScrollBox rightBox = BoxOf(left->Box2d());
        rightBox.minX = start;
        const KtGeBox2d rb = GeBox(rightBox);
        right->Set2d(&rb, kReasonSplit, false);
        SetBoxSide(left, 2, end);
    }
    RecalcLayout();
    SetActivePane(0, 0);
    return true;
}

// Removes one of two rows and lets the other fill the space. It works from the old m_layout and
// pane positions, so it must finish with the boxes before anything is laid out again.
void KtSplitterWnd::DeleteRow(int row)
{
    if (GetRowCount() < 2 || row < 0 || row >= GetRowCount())
        return;
    const KtSplitMetrics m = Metrics();
    // The marks are erased while their rectangles still fit the rulers on the screen; after the
    // new layout they would be in the wrong place.
    if (m.rulers)
        ClearRuler();
    const int ruler = m.rulers ? kRulerThickness : 0;
    // With two rows at most, the neighbour is simply the other one: row 0 for row 1, and row 1 for
    // row 0.
    const int neighbour = row > 0 ? row - 1 : 1;
    for (int c = 0; c < GetColumnCount(); ++c) {
        CMfcView* nb = At(neighbour, c).pane;
        // The freed edge is expressed in the neighbour's own client coordinates and mapped to the
        // world. An upper neighbour at y = 17 with the inside ending at 580 uses 563, beyond its
        // bottom. A lower one at y = 320 with the inside starting at 2 and a ruler of 15 uses
        // -303, above its top.
        if (KtView* v = nb ? nb->GetKtView() : nullptr) {
            // The neighbour grows over the freed space and keeps its scale.
            const wxPoint origin = nb->GetPosition();
            if (row > 0)
                SetBoxSide(v, 1, WorldAt(v, 0, m_layout.inside.bottom - origin.y, true));
            else
                SetBoxSide(v, 3, WorldAt(v, 0, m_layout.inside.top + ruler - origin.y, true));
        }
        DestroySlot(row, c);
    }
    // The remaining row always lives in slot row 0, so the second row's slots move up and their
    // panes take the ids of their new place. The old slots are emptied, or the same windows would
    // be held twice and destroyed twice.
    if (row == 0)
        for (int c = 0; c < GetColumnCount(); ++c) {
            At(0, c) = At(1, c);
            At(1, c) = Slot();
            if (At(0, c).pane)
                At(0, c).pane->SetPaneId(KtSplitPaneId(0, c));
        }
    m_rows.erase(m_rows.begin() + row);
    // Just one row is left, so the active row can be nothing else.
    m_activeRow = 0;
    // During a resize OnSize lays out once at its end, and the focus should not jump because the
    // window became smaller.
    if (!m_bInResize) {
        RecalcLayout();
        SetActivePane(0, std::min(m_activeColumn, GetColumnCount() - 1));
    }
}

// The column counterpart of DeleteRow, with the same order: marks, neighbours' boxes, windows,
// slots, track, layout.
void KtSplitterWnd::DeleteColumn(int column)
{
    if (GetColumnCount() < 2 || column < 0 || column >= GetColumnCount())
        return;
    const KtSplitMetrics m = Metrics();
    if (m.rulers)
        ClearRuler();
    const int ruler = m.rulers ? kRulerThickness : 0;
    const int neighbour = column > 0 ? column - 1 : 1;
    for (int r = 0; r < GetRowCount(); ++r) {
        CMfcView* nb = At(r, neighbour).pane;
        if (KtView* v = nb ? nb->GetKtView() : nullptr) {
            const wxPoint origin = nb->GetPosition();
            // When the right column goes, the left view's right side moves out to the inside's
            // right edge. When the left column goes, the right view's left side moves to the
            // inside's left edge plus the ruler, a negative x in its own client.
            if (column > 0)
                SetBoxSide(v, 2, WorldAt(v, m_layout.inside.right - origin.x, 0, false));
            else
                SetBoxSide(v, 0, WorldAt(v, m_layout.inside.left + ruler - origin.x, 0, false));
        }
        DestroySlot(r, column);
    }
    // The right column's slots become column 0, and their panes are renumbered to match.
    if (column == 0)
        for (int r = 0; r < GetRowCount(); ++r) {
            At(r, 0) = At(r, 1);
            At(r, 1) = Slot();
            if (At(r, 0).pane)
                At(r, 0).pane->SetPaneId(KtSplitPaneId(r, 0));
        }
    m_columns.erase(m_columns.begin() + column);
    m_activeColumn = 0;
    if (!m_bInResize) {
        RecalcLayout();
        SetActivePane(std::min(m_activeRow, GetRowCount() - 1), 0);
    }
}

// Moves the bar below row to y, its new top in the splitter's client, or deletes a row when one of
// the two would become too small. It needs the present layout, since the new height is measured
// from the top of the row's cell.
void KtSplitterWnd::TrackRowSize(int y, int row)
{
    if (row < 0 || row + 1 >= GetRowCount())
        return;
    const KtSplitMetrics m = Metrics();
    const int ruler = m.rulers ? kRulerThickness : 0;
    const KtSplitPaneLayout* upperCell = m_layout.Pane(row, 0);
    if (!upperCell)
        return;
    const int ideal = y - upperCell->cell.top;
    // The grow value is zero for a drag by the mouse. OnSize sets it to the change in the window's
    // height, so the rule can count the room the next row gains or loses.
    switch (KtSplitTrackResult(ideal, m_rows[row], m_rows[row + 1], m_nGrowHeight)) {
    case KtTrackResult::DeleteThis:
        m_rows[row].idealSize = 0;
        DeleteRow(row);
        return;
    case KtTrackResult::DeleteNext: DeleteRow(row + 1); return;
    case KtTrackResult::Move: break;
    }
    for (int c = 0; c < GetColumnCount(); ++c) {
        CMfcView* upper = At(row, c).pane;
        CMfcView* lower = At(row + 1, c).pane;
        if (upper && upper->GetKtView())
            SetBoxSide(upper->GetKtView(), 1,
                       WorldAt(upper->GetKtView(), 0, y - m.hScrollHeight - upper->GetPosition().y, true));
        if (lower && lower->GetKtView())
            SetBoxSide(lower->GetKtView(), 3,
                       WorldAt(lower->GetKtView(), 0, y + m.barHeight + ruler - lower->GetPosition().y, true));
    }
    // Stored after the boxes, which were worked out from where the panes still stand; the layout
    // that follows moves the panes to match.
    m_rows[row].idealSize = ideal;
    if (!m_bInResize)
        RecalcLayout();
}

// The column counterpart of TrackRowSize, with x as the bar's new left. The left view gives up its
// right side and the right view its left side, both measured from the panes' present positions.
void KtSplitterWnd::TrackColumnSize(int x, int column)
{
    if (column < 0 || column + 1 >= GetColumnCount())
        return;
    const KtSplitMetrics m = Metrics();
    const int ruler = m.rulers ? kRulerThickness : 0;
    const KtSplitPaneLayout* leftCell = m_layout.Pane(0, column);
    if (!leftCell)
        return;
    const int ideal = x - leftCell->cell.left;
    switch (KtSplitTrackResult(ideal, m_columns[column], m_columns[column + 1], m_nGrowWidth)) {
    case KtTrackResult::DeleteThis:
        m_columns[column].idealSize = 0;
        DeleteColumn(column);
        return;
    case KtTrackResult::DeleteNext: DeleteColumn(column + 1); return;
    case KtTrackResult::Move: break;
    }
    for (int r = 0; r < GetRowCount(); ++r) {
        CMfcView* left = At(r, column).pane;
        CMfcView* right = At(r, column + 1).pane;
        if (left && left->GetKtView())
            SetBoxSide(left->GetKtView(), 2,
                       WorldAt(left->GetKtView(), x - m.vScrollWidth - left->GetPosition().x, 0, false));
        if (right && right->GetKtView())
            SetBoxSide(right->GetKtView(), 0,
                       WorldAt(right->GetKtView(), x + m.barWidth + ruler - right->GetPosition().x, 0, false));
    }
    m_columns[column].idealSize = ideal;
    if (!m_bInResize)
        RecalcLayout();
}

void KtSplitterWnd::SetActivePane(int row, int column)
{
    // A pane that does not exist leaves the active pane, the frame and the focus as they were.
    CMfcView* pane = GetPane(row, column);
    if (!pane)
        return;
    m_activeRow = row;
    m_activeColumn = column;
    if (auto* frame = dynamic_cast<KtChildFrame*>(GetParent())) {
        // The frame only keeps the pointer: the pane is told it is active,
        // whether it was already or becomes it now (so that the focus given
        // back after a command or a drag comes to it). The pane it replaces
        // may be one just destroyed with its row or column, and is not told.
        frame->SetActiveView(pane);
        pane->OnActivateView(true, pane, nullptr);
    }
    // The focus is set even when the pane was active already, because a drag may have moved it to
    // the splitter.
    pane->SetFocus();
    // The button's triangle points at the active pane, so it has to be drawn again.
    if (!m_layout.nextPaneButton.IsRectEmpty())
        RefreshRect(Wx(m_layout.nextPaneButton), false);
}

bool KtSplitterWnd::CanActivateNext(bool) const
{
    // The direction makes no difference: with two or more panes there is a next one either way.
    return GetRowCount() * GetColumnCount() > 1 && GetPane(m_activeRow, m_activeColumn) != nullptr;
}

void KtSplitterWnd::ActivateNext(bool backwards)
{
    if (!CanActivateNext(backwards))
        return;
    const int n = GetRowCount() * GetColumnCount();
    // Panes are numbered row by row. With two columns, pane (1, 0) is 2; an answer of 3 is turned
    // back into row 3 / 2 = 1 and column 3 % 2 = 1.
    const int k = m_activeRow * GetColumnCount() + m_activeColumn;
    const int next = KtSplitNextPane(k, n, backwards);
    SetActivePane(next / GetColumnCount(), next % GetColumnCount());
}

wxWindow* KtSplitterWnd::GetActivePane() { return GetPane(m_activeRow, m_activeColumn); }

void KtSplitterWnd::ActivatePane(wxWindow* pane)
{
    // Returning early for the active pane avoids telling it again that it is active and setting
    // the focus once more. A window that is no pane of this splitter changes nothing.
    if (!pane || pane == GetActivePane())
        return;
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColumnCount(); ++c)
            if (GetPane(r, c) == pane) {
                SetActivePane(r, c);
                return;
            }
}

wxScrollBar* KtSplitterWnd::GetPaneScrollBar(int row, int column, bool vertical)
{
    if (row < 0 || column < 0 || row >= GetRowCount() || column >= GetColumnCount())
        return nullptr;
    return vertical ? At(row, column).vBar : At(row, column).hBar;
}

// Gives the ruler rectangles of a pane in the splitter's client coordinates. They are written only
// when the result is true.
bool KtSplitterWnd::GetRulerRects(const wxWindow* pane, CRect& top, CRect& left, CRect& corner) const
{
    int r = 0, c = 0;
    if (!FindPane(pane, r, c))
        return false;
    const KtSplitPaneLayout* p = m_layout.Pane(r, c);
    if (!p)
        return false;
    top = p->topRuler;
    left = p->leftRuler;
    corner = p->corner;
    return true;
}

// Divides the panes down and across the middle, as far as CanSplit and the track limits allow. A
// drag in progress is dropped first, since its hit code and press point belong to the old layout.
void KtSplitterWnd::SplitPanes()
{
    CancelTracking();
    if (!CanSplit())
        return;
    // The column comes first. SplitColumn lays out again, so the row step below reads a fresh
    // layout and then makes a new pane under each column. If the column split is refused, the row
    // may still be split.
    if (GetColumnCount() == 1 && m_layout.Pane(0, 0))
        SplitColumn(m_layout.Pane(0, 0)->cell.left + m_columns[0].currentSize / 2);
    if (GetRowCount() == 1 && m_layout.Pane(0, 0))
        SplitRow(m_layout.Pane(0, 0)->cell.top + m_rows[0].currentSize / 2);
}

void KtSplitterWnd::UnsplitPanes()
{
    CancelTracking();
    if (!CanUnsplit())
        return;
    // The second row and then the second column go, so pane (0, 0) is the one that stays.
    if (GetRowCount() > 1)
        DeleteRow(1);
    if (GetColumnCount() > 1)
        DeleteColumn(1);
}

int KtSplitterWnd::HitTest(CPoint point) const { return KtSplitHitTest(Metrics(), m_layout, point); }

// ---- Scroll bars ----------------------------------------------------------------

namespace {

// The scroll extents: the drawing's extents widened by its sheet, or the
// sheet alone.
KtScrollBox ScrollExtents(KtDwg* d, bool widen)
{
    KtScrollBox e;
    if (!d)
        return e;
    // Without extents of its own the drawing is represented by its sheet. Otherwise widen decides:
    // extents from 1 to 20 and a sheet from 0 to 11 give 0 to 20 when widened and 1 to 20 when
    // not. UpdateExtents compares the plain form, and the thumbs use the wide one.
    const KtGeBox3d& sheet = d->Variables().DrawingSheet;
    KtGeBox2d box;
    if (d->GetExtent(box, false)) {
        e = BoxOf(box);
        if (widen) {
            e.minX = std::min(e.minX, sheet.Min().x);
            e.minY = std::min(e.minY, sheet.Min().y);
            e.maxX = std::max(e.maxX, sheet.Max().x);
            e.maxY = std::max(e.maxY, sheet.Max().y);
        }
        return e;
    }
    return {sheet.Min().x, sheet.Min().y, sheet.Max().x, sheet.Max().y};
}

// Shows the thumb of a bar whose position was just set where the position
// is: on GTK, the bar of a pane is not laid out again after the change (its
// allocation is queued but never made, in the drawing window), so its thumb
// stayed where it was, at the old position, until the window was resized.
// The bar is laid out again in its own place and drawn at once (left to
// the toolkit's next redraw, the thumb also stayed after a key's scroll).
void ShowThumbNow(wxScrollBar* bar)
{
#ifdef __WXGTK__
    // A bar that is not mapped has no place on the screen yet, so it is left alone.
    GtkWidget* widget = bar->GetHandle();
    if (widget && gtk_widget_get_mapped(widget)) {
        GtkAllocation place;
        gtk_widget_get_allocation(widget, &place);
        gtk_widget_size_allocate(widget, &place);
        gtk_widget_queue_draw(widget);
    }
#endif
    bar->Update();
}

} // namespace

// Recomputes the page and thumb of one pane or of all, depending on the reason for the change.
// Reasons outside the switch do nothing. ScrollPane depends on that: it sets its thumb itself and
// passes kReasonRedraw, which is not among the cases.
void KtSplitterWnd::UpdateScrollBars(KtView* view, int reason)
{
    int row = 0, column = 0;
    if (!PaneOfView(view, row, column))
        return;
    // Taken once for all panes, from the drawing of the view that changed.
    const KtScrollBox e = ScrollExtents(DrawingOf(view), true);
    const double f = KtIni::GetIndex(kScrollFactor);
    auto set = [&](int r, int c, bool centre) {
        Slot& s = At(r, c);
        KtView* v = s.pane ? s.pane->GetKtView() : nullptr;
        if (!v || !s.vBar || !s.hBar)
            return;
        // The results stay in the slot because ScrollPane starts from them and OnScroll puts the
        // thumb back with them; they must not be read back from the controls.
        KtScrollPositions(BoxOf(v->Box2d()), e, f, s.hPage, s.vPage, s.hPos, s.vPos);
        if (centre) {
            s.hPos = KtScrollCentre(s.hPage);
            s.vPos = KtScrollCentre(s.vPage);
        }
        // The range is one more than the last position, as in CreateScrollBarCtrl.
        s.hBar->SetScrollbar(s.hPos, s.hPage, kPaneScrollMax + 1, s.hPage, true);
        s.vBar->SetScrollbar(s.vPos, s.vPage, kPaneScrollMax + 1, s.vPage, true);
        ShowThumbNow(s.hBar);
        ShowThumbNow(s.vBar);
    };
    switch (reason) {
    case kReasonZoomSelection:
    case kReasonZoomIn:
    case kReasonZoomOut:
    case kReasonPrevious:
    case kReasonZoomExtent:
    case kReasonZoomSheet:
    case kReasonPan:
    case kReasonZoom331: set(row, column, false); break;
    case kReasonZoomSelectionAll:
    case kReasonZoomExtentAll:
    case kReasonSplit:
    case kReasonZoomSheetAll:
        // Hidden panes are passed over. Only the sheet zoom of all panes puts the thumbs in the
        // middle instead of at the place worked out from the box.
        for (int r = 0; r < GetRowCount(); ++r)
            for (int c = 0; c < GetColumnCount(); ++c)
                if (At(r, c).pane && At(r, c).pane->IsShown())
                    set(r, c, reason == kReasonZoomSheetAll);
        break;
    default: break;
    }
}

// Tells whether the drawing's own extents differ from those seen last, and if so updates the bars
// of all shown panes. The first call always counts as a change, because nothing has been
// remembered yet.
bool KtSplitterWnd::UpdateExtents(KtView* view)
{
    const KtScrollBox e = ScrollExtents(DrawingOf(view), false);
    constexpr double tol = 1e-10;
    if (m_haveExtents && std::fabs(e.minX - m_boxExtents.minX) <= tol &&
        std::fabs(e.minY - m_boxExtents.minY) <= tol && std::fabs(e.maxX - m_boxExtents.maxX) <= tol &&
        std::fabs(e.maxY - m_boxExtents.maxY) <= tol)
        return false;
    m_boxExtents = e;
    m_haveExtents = true;
    UpdateScrollBars(view, kReasonZoomExtentAll);
    return true;
}

void KtSplitterWnd::ScrollPane(int row, int column, bool vertical, int code, int thumb)
{
    Slot& s = At(row, column);
    KtView* view = s.pane ? s.pane->GetKtView() : nullptr;
    if (!view || code == kSbThumbTrack)
        return;
    // The stored thumb positions are brought up to the drawing's present extents first, since the
    // scroll is worked out from them.
    UpdateExtents(view);
    KtScrollResult r;
    // At most one repeat: a stale answer leads to a second try only if the extents really changed
    // in between; if not, or if the second try is stale too, it beeps and leaves the view alone.
    for (int pass = 0; pass < 2; ++pass) {
        const KtScrollBox e = ScrollExtents(DrawingOf(view), true);
        r = KtScrollApply(vertical, code, vertical ? s.vPos : s.hPos, vertical ? s.vPage : s.hPage, thumb,
                          BoxOf(view->Box2d()), e);
        if (r.outcome != KtScrollOutcome::Stale)
            break;
        // A stale range reads the extents again once; unchanged, it beeps.
        if (pass == 1 || !UpdateExtents(view)) {
            wxBell();
            return;
        }
    }
    if (r.outcome != KtScrollOutcome::Moved)
        return;
    (vertical ? s.vPos : s.hPos) = r.position;
    wxScrollBar* bar = vertical ? s.vBar : s.hBar;
    const int page = vertical ? s.vPage : s.hPage;
    if (bar) {
        // The thumb is moved before the view changes, using the position the rule worked out along
        // with the new box, so the two agree without being computed back from the view.
        bar->SetScrollbar(r.position, page, kPaneScrollMax + 1, page, true);
        ShowThumbNow(bar);
    }
    const KtGeBox2d box = GeBox(r.box);
    view->Set2d(&box, kReasonRedraw, true);
}

void KtSplitterWnd::OnScroll(wxScrollEvent& event)
{
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColumnCount(); ++c) {
            const Slot& s = At(r, c);
            // The bars carry no usable id, so the sender is found by comparing it with the bars of
            // each slot.
            const bool vertical = event.GetEventObject() == s.vBar;
            if (!vertical && event.GetEventObject() != s.hBar)
                continue;
            if (CAD_HelpModeCursor()) {
                // Context help scrolls nothing: the bar goes back to its
                // place and shows what it is.
                (vertical ? s.vBar : s.hBar)->SetThumbPosition(vertical ? s.vPos : s.hPos);
                ShowHelpTopic(vertical ? kHelpVScrollBar : kHelpHScrollBar);
                // Marks the press as used up, so that OnLeftDouble ignores a double click that
                // follows.
                m_bRulerClick = true;
                return;
            }
            const wxEventType t = event.GetEventType();
            // A released thumb needs no case of its own, as this code and the event's position
            // already describe it. Top and bottom become thumb moves to 0 and to kPaneScrollMax.
            int code = kSbThumbPosition;
            int thumb = event.GetPosition();
            if (t == wxEVT_SCROLL_LINEUP)
                code = kSbLineUp;
            else if (t == wxEVT_SCROLL_LINEDOWN)
                code = kSbLineDown;
            else if (t == wxEVT_SCROLL_PAGEUP)
                code = kSbPageUp;
            else if (t == wxEVT_SCROLL_PAGEDOWN)
                code = kSbPageDown;
            else if (t == wxEVT_SCROLL_TOP)
                thumb = 0;
            else if (t == wxEVT_SCROLL_BOTTOM)
                thumb = kPaneScrollMax;
            ScrollPane(r, c, vertical, code, thumb);
            return;
        }
}

// Scrolls the given pane by a navigation key. A key that scrolls nothing gives -1 and is ignored,
// as is a window that is not a pane here.
void KtSplitterWnd::OnScrollKey(wxWindow* pane, unsigned vk)
{
    int r = 0, c = 0;
    bool vertical = false;
    const int code = KtScrollKeyCode(vk, vertical);
    if (!pane || code < 0 || !FindPane(pane, r, c))
        return;
    ScrollPane(r, c, vertical, code, 0);
}

// ---- Rulers and marks -----------------------------------------------------------

void KtSplitterWnd::InvalidateRuler(KtView* view)
{
    int r = 0, c = 0;
    if (!KtIni::GetBool(kDisplayRulers) || !PaneOfView(view, r, c))
        return;
    // Only marks the areas for painting. OnPaint later draws the whole buffer anew, which is when
    // the ticks are worked out from the view's present box.
    if (const KtSplitPaneLayout* p = m_layout.Pane(r, c))
        for (const CRect& rect : {p->topRuler, p->leftRuler, p->corner})
            RefreshRect(Wx(rect), false);
}

void KtSplitterWnd::ClearRuler()
{
    RulerMarks& marks = Marks();
    if (!KtIni::GetBool(kDisplayRulers) || !marks.owner)
        return;
    // The marks may belong to another splitter, so everything below uses the owner and not this
    // window. Ownership is given up before erasing, so the marks count as gone even if there is no
    // buffer to restore from.
    KtSplitterWnd* owner = marks.owner;
    marks.owner = nullptr;
    if (!owner->m_buffer.IsOk())
        return;
    wxClientDC dc(owner);
    EraseMarks(dc, owner->m_buffer, marks.top, marks.left);
}

void KtSplitterWnd::EraseMarks(wxDC& dc, const wxBitmap& buffer, const CRect& top, const CRect& left)
{
    // The buffer holds the rulers without the marks: putting it back erases
    // them.
    if (cairo_t* cr = CairoOf(dc)) {
        cairo_save(cr);
        // The buffer covers the whole client area, so with its origin at (0, 0) a rectangle in the
        // window reads the same rectangle of the buffer.
        buffer.SetSourceSurface(cr, 0, 0);
        for (const CRect& r : {top, left})
            cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    // Selecting a bitmap into a DC needs a non-const one, but it is only read from here.
    wxMemoryDC source(const_cast<wxBitmap&>(buffer));
    for (const CRect& r : {top, left})
        dc.Blit(r.left, r.top, r.Width(), r.Height(), &source, r.left, r.top);
}

void KtSplitterWnd::DrawMarks(wxDC& dc, CPoint topAnchor, CPoint leftAnchor, CRect& top, CRect& left)
{
    const RulerPictures& pictures = Pictures();
    // The two rectangles are handed back to the caller, who must keep them: they are the area
    // EraseMarks has to restore.
    top = KtRulerMarkRect(topAnchor, pictures.top.GetWidth(), pictures.top.GetHeight());
    left = KtRulerMarkRect(leftAnchor, pictures.left.GetWidth(), pictures.left.GetHeight());
    cairo_t* cr = CairoOf(dc);
    // Both surfaces are needed for this path; if either is missing, both marks are drawn from
    // their bitmaps, with the mask.
    if (cr && pictures.topSurface && pictures.leftSurface) {
        cairo_save(cr);
        for (const auto& [surface, r] : {std::pair{pictures.topSurface, top}, std::pair{pictures.leftSurface, left}}) {
            cairo_set_source_surface(cr, surface, r.left, r.top);
            cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
            cairo_fill(cr);
        }
        cairo_restore(cr);
        return;
    }
    if (pictures.top.IsOk())
        dc.DrawBitmap(pictures.top, top.left, top.top, true);
    if (pictures.left.IsOk())
        dc.DrawBitmap(pictures.left, left.left, left.top, true);
}

// Shows the marks for a pointer position given in the view's own client area. The old marks are
// erased first, so a view that is not in this splitter leaves no marks at all.
void KtSplitterWnd::SetRulerPoint(KtView* view, CPoint point)
{
    if (!KtIni::GetBool(kDisplayRulers))
        return;
    ClearRuler();
    int r = 0, c = 0;
    CMfcView* pane = PaneOfView(view, r, c);
    if (!pane)
        return;
    RulerMarks& marks = Marks();
    marks.owner = this;
    // From the pane's coordinates to the splitter's, where the rulers are.
    const wxPoint at = pane->GetPosition() + wxPoint(point.x, point.y);
    const KtSplitMetrics m = Metrics();
    const CPoint topAnchor = KtRulerTopMarkAnchor(at.x, r, m_rows[0].currentSize, m.barHeight);
    const CPoint leftAnchor = KtRulerLeftMarkAnchor(at.y, c, m_columns[0].currentSize, m.barWidth);
    // The buffer keeps the pixels beneath: ClearRuler puts them back.
    wxClientDC dc(this);
    // Drawn straight to the window and never into m_buffer, because ClearRuler relies on the
    // buffer showing what lies beneath.
    DrawMarks(dc, topAnchor, leftAnchor, marks.top, marks.left);
}

void KtSplitterWnd::DrawRulers(wxDC& dc, const KtSplitPaneLayout& p)
{
    CMfcView* pane = At(p.row, p.column).pane;
    KtView* view = pane ? pane->GetKtView() : nullptr;
    KtDoc* doc = pane ? pane->GetDocument() : nullptr;
    const bool hot = g_hotCorner != kNoHotCorner && KtHitCornerRow(g_hotCorner) == p.row &&
                     KtHitCornerColumn(g_hotCorner) == p.column;
    PaintRulers(dc, p, view, doc ? doc->GetDwg() : nullptr, hot, pane ? pane->GetPosition() : wxPoint());
}

// Draws one pane's corner box, ruler background and edges, then the ticks and labels. Without a
// view or a drawing, or when the scale gives no usable plan, it stops after the background, so the
// rulers are blank but complete.
void KtSplitterWnd::PaintRulers(wxDC& dc, const KtSplitPaneLayout& p, KtView* view, const KtDwg* d, bool hot,
                                wxPoint origin)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(Sys(wxSYS_COLOUR_BTNFACE)));
    for (const CRect& r : {p.corner, p.topRuler, p.leftRuler})
        dc.DrawRectangle(Wx(r));
    // The inner edges next to the pane.
    const int right = p.topRuler.right + 1;
    const int bottom = p.leftRuler.bottom;
    dc.SetPen(wxPen(Sys(wxSYS_COLOUR_3DDKSHADOW)));
    // DrawLine leaves out its end point, hence the extra pixel at the right. With the left ruler's
    // right side at 17, the dark line is at x = 16 and the lighter one beside it at x = 15.
    dc.DrawLine(p.leftRuler.right - 1, bottom, p.leftRuler.right - 1, p.topRuler.bottom - 1);
    dc.DrawLine(p.leftRuler.right - 1, p.topRuler.bottom - 1, right, p.topRuler.bottom - 1);
    dc.SetPen(wxPen(Sys(wxSYS_COLOUR_BTNSHADOW)));
    dc.DrawLine(p.leftRuler.right - 2, bottom, p.leftRuler.right - 2, p.topRuler.bottom - 2);
    dc.DrawLine(p.leftRuler.right - 2, p.topRuler.bottom - 2, right, p.topRuler.bottom - 2);

    const bool paper = d && d->Variables().PaperSpace != 0;

    // The corner box: raised, and the globe or the sheet.
    const CRect face(p.corner.left, p.corner.top, p.corner.right - 1, p.corner.bottom - 1);
    // Swapping the light and dark colours makes the hot box look pressed.
    dc.SetPen(wxPen(Sys(hot ? wxSYS_COLOUR_BTNSHADOW : wxSYS_COLOUR_BTNHIGHLIGHT)));
    dc.DrawLine(face.left, face.bottom - 1, face.left, face.top);
    dc.DrawLine(face.left, face.top, face.right, face.top);
    dc.SetPen(wxPen(Sys(hot ? wxSYS_COLOUR_BTNHIGHLIGHT : wxSYS_COLOUR_BTNSHADOW)));
    dc.DrawLine(face.right - 1, face.top, face.right - 1, face.bottom - 1);
    dc.DrawLine(face.left, face.bottom - 1, face.right, face.bottom - 1);
    // The globe or the sheet, centred in the face inset by 2 at the left and
    // top and 3 at the right and bottom.
    const wxBitmap& glyph = paper ? Pictures().paper : Pictures().world;
    if (glyph.IsOk()) {
        // The inset takes 2 + 3 = 5 pixels off each dimension. A corner of 15 leaves 10, so a
        // glyph 8 wide starts (10 - 8) / 2 = 1 pixel further in.
        const wxRect inset(p.corner.left + 2, p.corner.top + 2, p.corner.Width() - 5, p.corner.Height() - 5);
        dc.DrawBitmap(glyph, inset.x + (inset.width - glyph.GetWidth()) / 2,
                      inset.y + (inset.height - glyph.GetHeight()) / 2, true);
    }
    if (!view || !d)
        return;
    KtRulerPicture pictures[2];
    if (!RulerContent(dc, p, *view, *d, origin, pictures))
        return;
    const wxColour ink = Sys(wxSYS_COLOUR_BTNTEXT);
    if (cairo_t* cr = CairoOf(dc)) {
        // Straight onto the toolkit's cairo context: all ticks of a ruler in
        // one fill, the labels through one layout per font.
        // The screen's font options and resolution, as the toolkit's own
        // texts have them.
        PangoContext* context = gdk_pango_context_get();
        // The layout measures and renders with the context's settings, so these must be matched to
        // the cairo target before the layout is made.
        pango_cairo_update_context(cr, context);
        PangoLayout* layout = pango_layout_new(context);
        const wxFont& topFont = RulerFont(false);
        const wxFont& leftFont = RulerFont(true);
        cairo_save(cr);
        for (bool vertical : {false, true}) {
            const CRect& r = vertical ? p.leftRuler : p.topRuler;
            const KtRulerPicture& picture = pictures[vertical ? 1 : 0];
            // Each ruler has its own save, so that its clip is lifted before the next one is
            // drawn; clips in cairo can only shrink.
            cairo_save(cr);
            cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
            cairo_clip(cr);
            cairo_set_source_rgb(cr, ink.Red() / 255.0, ink.Green() / 255.0, ink.Blue() / 255.0);
            cairo_save(cr);
            // Without this, a one-pixel tick could be spread over two grey columns. The inner save
            // and restore keep the setting away from the labels.
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
            // A tick covers its first pixel to the one before its end.
            for (const KtRulerTick& t : picture.ticks)
                if (t.to > t.from) {
                    if (vertical)
                        cairo_rectangle(cr, t.from, t.at, t.to - t.from, 1);
                    else
                        cairo_rectangle(cr, t.at, t.from, 1, t.to - t.from);
                }
            cairo_fill(cr);
            cairo_restore(cr);
            // One layout serves all labels; only its font changes between the two rulers and its
            // text from label to label.
            pango_layout_set_font_description(layout, (vertical ? leftFont : topFont).GetNativeFontInfo()->description);
            for (const KtRulerLabel& l : picture.labels) {
                pango_layout_set_text(layout, l.text.c_str(), static_cast<int>(l.text.size()));
                if (vertical) {
                    // Turned to read upwards about its top left corner.
                    cairo_save(cr);
                    cairo_translate(cr, l.x, l.y);
                    // Device y points down, so a negative angle turns the text anticlockwise.
                    // After the translation, the label's own origin is the centre of the turn.
                    cairo_rotate(cr, -std::numbers::pi / 2);
                    cairo_move_to(cr, 0, 0);
                    pango_cairo_show_layout(cr, layout);
                    cairo_restore(cr);
                } else {
                    cairo_move_to(cr, l.x, l.y);
                    pango_cairo_show_layout(cr, layout);
                }
            }
            cairo_restore(cr);
        }
        cairo_restore(cr);
        // Both objects were created for this call, and this function holds the references.
        g_object_unref(layout);
        g_object_unref(context);
        return;
    }
    dc.SetTextForeground(ink);
    dc.SetPen(wxPen(ink));
    const wxFont& leftFont = RulerFont(true);
    for (bool vertical : {false, true}) {
        const KtRulerPicture& picture = pictures[vertical ? 1 : 0];
        wxDCClipper clip(dc, Wx(vertical ? p.leftRuler : p.topRuler));
        // No font is set for the top ruler, because RulerContent leaves the top font selected in
        // the DC. That is why the top ruler must be drawn first.
        if (vertical)
            dc.SetFont(leftFont);
        for (const KtRulerTick& t : picture.ticks) {
            if (vertical)
                dc.DrawLine(t.from, t.at, t.to, t.at);
            else
                dc.DrawLine(t.at, t.from, t.at, t.to);
        }
        for (const KtRulerLabel& l : picture.labels) {
            if (vertical)
                dc.DrawRotatedText(wxString::FromUTF8(l.text), l.x, l.y, 90);
            else
                dc.DrawText(wxString::FromUTF8(l.text), l.x, l.y);
        }
    }
}

// Works out the ticks and labels of both rulers, out[0] for the top and out[1] for the left. One
// plan serves both, so they share their spacing. It returns false with both pictures empty when
// there is no spacing to draw.
bool KtSplitterWnd::RulerContent(wxDC& dc, const KtSplitPaneLayout& p, KtView& view, const KtDwg& d, wxPoint origin,
                                 KtRulerPicture out[2])
{
    out[0] = KtRulerPicture();
    out[1] = KtRulerPicture();
    double kx = 0, ky = 0;
    view.GetScaleWD(kx, ky);
    // The plan wants pixels per inch as a size, whatever the sign of the mapping.
    kx = std::fabs(kx);
    const KtScrollBox box = BoxOf(view.Box2d());
    const int system = KtIni::GetIndex(kMeasurementSystem);
    const bool paper = d.Variables().PaperSpace != 0;
    const KtDwgUnitValues units = UnitsOf(d.Variables());
    const bool metric = system == 0;
    const KtRulerFormat format = KtRulerFormatOf(units, metric);
    // The labels are measured in the top ruler's font, which stays set.
    dc.SetFont(RulerFont(false));
    const KtRulerMeasure measure = [&dc](const std::string& text) {
        return dc.GetTextExtent(wxString::FromUTF8(text)).x;
    };
    const KtRulerPlan plan =
        KtRulerMakePlan(system, paper, d.Variables().DrawingScale, kx, box.minX, box.maxX, format, measure);
    // Written as a negated comparison so that a spacing that is not a number is turned away along
    // with zero.
    if (!(plan.worldSpacing > 0))
        return false;
    for (bool vertical : {false, true}) {
        KtRulerInput in;
        in.rect = vertical ? p.leftRuler : p.topRuler;
        KtGePoint2d a, b;
        const unsigned flag = vertical ? kMapYOnly : kMapXOnly;
        const double w0 = vertical ? box.minY : box.minX;
        const double w1 = vertical ? box.maxY : box.maxX;
        // Mapping both ends of the box gives the axis as a line. For x from 0 to 10 at device 0 to
        // 500, with the pane at 17, the scale is 50 and the origin 17, so world 2 falls on 117.
        // For the left ruler the scale is negative.
        view.MapXYZ_WCtoDC(vertical ? KtGePoint2d(0, w0) : KtGePoint2d(w0, 0), a, flag);
        view.MapXYZ_WCtoDC(vertical ? KtGePoint2d(0, w1) : KtGePoint2d(w1, 0), b, flag);
        const double d0 = vertical ? a.y : a.x;
        const double d1 = vertical ? b.y : b.x;
        in.vertical = vertical;
        in.worldMin = w0;
        in.worldMax = w1;
        // A box of no extent would divide by zero; scale 0 puts everything at the origin instead.
        in.scale = w1 != w0 ? (d1 - d0) / (w1 - w0) : 0;
        in.origin = d0 - in.scale * w0 + (vertical ? origin.y : origin.x);
        KtRulerTicks(plan, in, format, out[vertical ? 1 : 0]);
    }
    return true;
}

void KtSplitterWnd::DrawNextPaneButton(wxDC& dc)
{
    const CRect& r = m_layout.nextPaneButton;
    if (r.IsRectEmpty() || !IsDivided())
        return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(Sys(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(Wx(r));
    // Draws a frame in two colours. The end points lie one pixel beyond the last one drawn,
    // because DrawLine leaves its end out. The second colour is drawn last and so takes the shared
    // corners.
    auto edge = [&dc](const CRect& e, const wxColour& tl, const wxColour& br) {
        dc.SetPen(wxPen(tl));
        dc.DrawLine(e.left, e.bottom - 1, e.left, e.top);
        dc.DrawLine(e.left, e.top, e.right - 1, e.top);
        dc.SetPen(wxPen(br));
        dc.DrawLine(e.right - 1, e.top, e.right - 1, e.bottom - 1);
        dc.DrawLine(e.right - 1, e.bottom - 1, e.left - 1, e.bottom - 1);
    };
    edge(r, Sys(wxSYS_COLOUR_BTNFACE), Sys(wxSYS_COLOUR_WINDOWFRAME));
    const CRect inner(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    edge(inner, Sys(wxSYS_COLOUR_BTNHIGHLIGHT), Sys(wxSYS_COLOUR_BTNSHADOW));
    const CRect inset(r.left + 2, r.top + 2, r.right - 3, r.bottom - 3);
    CPoint t[3];
    // The triangle is chosen by the active pane's row-by-row index, which is why SetActivePane
    // repaints this button.
    KtSplitNextPaneTriangle(inset, m_activeRow * GetColumnCount() + m_activeColumn, GetColumnCount(), t);
    const wxPoint points[] = {{t[0].x, t[0].y}, {t[1].x, t[1].y}, {t[2].x, t[2].y}};
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(Sys(wxSYS_COLOUR_ACTIVECAPTION)));
    dc.DrawPolygon(3, points);
}

void KtSplitterWnd::PaintBuffer()
{
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    // Kept from one paint to the next and remade only when the client size changes. Between paints
    // it is the source for erasing marks and tracking bars, so it must always match what the
    // window shows without them.
    if (!m_buffer.IsOk() || m_buffer.GetWidth() != size.x || m_buffer.GetHeight() != size.y)
        m_buffer.Create(size.x, size.y);
    wxMemoryDC dc(m_buffer);
    const KtSplitMetrics m = Metrics();
    dc.SetBackground(wxBrush(Sys(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    // With the bars off, a light line closes the right and bottom edges.
    if (!m.scrollBars) {
        dc.SetPen(wxPen(Sys(wxSYS_COLOUR_BTNHIGHLIGHT)));
        dc.DrawLine(size.x - 1, 0, size.x - 1, size.y);
        dc.DrawLine(0, size.y - 1, size.x, size.y - 1);
    }
    DrawAllSplitBars(dc);
    DrawNextPaneButton(dc);
    if (m.rulers)
        for (const KtSplitPaneLayout& p : m_layout.panes)
            DrawRulers(dc, p);
}

// Draws just the two split boxes. The gaps between the panes keep the face colour that PaintBuffer
// cleared to.
void KtSplitterWnd::DrawAllSplitBars(wxDC& dc)
{
    // The split boxes: raised squares.
    for (const CRect& box : {m_layout.vSplitBox, m_layout.hSplitBox}) {
        if (box.IsRectEmpty())
            continue;
        dc.SetPen(wxPen(Sys(wxSYS_COLOUR_BTNHIGHLIGHT)));
        dc.DrawLine(box.left, box.bottom - 1, box.left, box.top);
        dc.DrawLine(box.left, box.top, box.right - 1, box.top);
        dc.SetPen(wxPen(Sys(wxSYS_COLOUR_BTNSHADOW)));
        dc.DrawLine(box.right - 1, box.top, box.right - 1, box.bottom - 1);
        dc.DrawLine(box.right - 1, box.bottom - 1, box.left - 1, box.bottom - 1);
    }
}

void KtSplitterWnd::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (!m_bScrollBarsPlaced) {
        m_bScrollBarsPlaced = true;
        RecalcLayout();
    }
    // While a tracking bar moves, what it uncovers is the buffer put back.
    if (m_trackHit && m_buffer.IsOk() && m_buffer.GetSize() == GetClientSize()) {
        dc.DrawBitmap(m_buffer, 0, 0);
        return;
    }
    // Ownership is set aside while the buffer is redrawn and given back after, so the next
    // ClearRuler or SetRulerPoint still restores the old rectangles before new marks are drawn.
    const bool owned = Marks().owner == this && KtIni::GetBool(kDisplayRulers);
    if (owned)
        Marks().owner = nullptr;
    PaintBuffer();
    if (m_buffer.IsOk())
        dc.DrawBitmap(m_buffer, 0, 0);
    if (owned)
        Marks().owner = this;
}

// ---- Mouse and size -------------------------------------------------------------

void KtSplitterWnd::ToggleUnits()
{
    CMfcView* pane = GetPane(0, 0);
    KtDoc* doc = pane ? pane->GetDocument() : nullptr;
    KtDwg* d = doc ? doc->GetDwg() : nullptr;
    if (!d)
        return;
    d->SetPaperSpace(d->PaperSpace() != 0 ? 0 : 1);
    d->InvalidateRulers();
}

// Decides what a press means, first match first: context help, a ruler, a corner box, the
// next-pane button, then a split box or bar. Only the last starts a drag. The m_bRulerClick flag
// tells OnLeftDouble to ignore the second half of a double click on a ruler or in help mode.
void KtSplitterWnd::OnLeftDown(wxMouseEvent& event)
{
    const CPoint at(event.GetX(), event.GetY());
    const int hit = HitTest(at);
    if (CAD_HelpModeCursor()) {
        if (const int topic = KtSplitHelpTopic(m_layout, hit, at))
            ShowHelpTopic(topic);
        m_bRulerClick = true;
        return;
    }
    m_bRulerClick = false;
    if (KtHitIsRuler(hit)) {
        m_bRulerClick = true;
        return;
    }
    if (KtHitIsCorner(hit)) {
        ToggleUnits();
        return;
    }
    if (m_layout.nextPaneButton.PtInRect(at)) {
        if (CanActivateNext(event.ShiftDown()))
            ActivateNext(event.ShiftDown());
        return;
    }
    if (hit == kSplitHitNone)
        return;
    // A nonzero m_trackHit is what marks a drag for motion, release, painting and Escape. The
    // press point is kept apart from the moving one, so a bar keeps its distance from the pointer.
    m_trackHit = hit;
    m_trackAt = at;
    m_trackPress = at;
    // The toolkit keeps captures on a stack, so one taken twice would need two releases.
    if (!HasCapture())
        CaptureMouse();
    HideTrackers();
    ShowTrackers(hit, at, at);
    // The keys come here while the bar moves (Escape ends the drag); the
    // end of the drag gives the focus back.
    SetFocus();
}

// Repeats a press's action for the second click of a pair, since the toolkit sends a double click
// in place of a second press. Fast clicking on the corner box or the button thus counts each
// click.
void KtSplitterWnd::OnLeftDouble(wxMouseEvent& event)
{
    if (m_bRulerClick)
        return;
    const CPoint at(event.GetX(), event.GetY());
    const int hit = HitTest(at);
    if (KtHitIsCorner(hit))
        ToggleUnits();
    else if (m_layout.nextPaneButton.PtInRect(at) && CanActivateNext(event.ShiftDown()))
        ActivateNext(event.ShiftDown());
}

void KtSplitterWnd::OnMotion(wxMouseEvent& event)
{
    const CPoint at(event.GetX(), event.GetY());
    if (m_trackHit) {
        m_trackAt = at;
        ShowTrackers(m_trackHit, m_trackPress, at);
        return;
    }
    // Context help shows its own cursor and nothing else.
    if (CAD_HelpModeCursor())
        return;
    const int hit = HitTest(at);
    SetResizeCursor(hit);
    const uint32_t corner = KtHitIsCorner(hit) ? static_cast<uint32_t>(hit) : kNoHotCorner;
    KtApp* app = KtGetApp();
    // The tip is placed by the corner box in screen coordinates. Away from a corner, the
    // application's hover tracking for this window is cleared on each motion.
    if (corner != kNoHotCorner) {
        if (const KtSplitPaneLayout* p = m_layout.Pane(KtHitCornerRow(corner), KtHitCornerColumn(corner))) {
            const wxPoint screen = ClientToScreen(wxPoint(p->corner.left, p->corner.top));
            const PfRect rect{screen.x, screen.y, p->corner.Width(), p->corner.Height()};
            CAD_ShowCommandTip(this, kHelpCornerBox, &rect);
        }
    } else if (app) {
        app->HoverClear(HoverWindowOf(this));
    }
    // Repaints only when the hot corner changes, and then both the box left behind and the one
    // entered, as each has to change its look.
    if (corner != g_hotCorner) {
        const uint32_t before = g_hotCorner;
        g_hotCorner = corner;
        if (corner != kNoHotCorner && app)
            app->HoverRegister(HoverWindowOf(this));
        for (uint32_t code : {before, corner})
            if (code != kNoHotCorner)
                if (const KtSplitPaneLayout* p = m_layout.Pane(KtHitCornerRow(code), KtHitCornerColumn(code)))
                    RefreshRect(wxRect(p->corner.left, p->corner.top, p->corner.Width() + 1, p->corner.Height() + 1),
                                false);
    }
}

// A pointer that leaves quickly sends no motion outside the box, so the hot look is taken back
// here.
void KtSplitterWnd::OnLeave(wxMouseEvent&)
{
    if (g_hotCorner == kNoHotCorner)
        return;
    const uint32_t code = g_hotCorner;
    g_hotCorner = kNoHotCorner;
    if (const KtSplitPaneLayout* p = m_layout.Pane(KtHitCornerRow(code), KtHitCornerColumn(code)))
        RefreshRect(wxRect(p->corner.left, p->corner.top, p->corner.Width() + 1, p->corner.Height() + 1), false);
    if (KtApp* app = KtGetApp())
        app->HoverClear(HoverWindowOf(this));
}

void KtSplitterWnd::OnLeftUp(wxMouseEvent& event)
{
    if (!m_trackHit)
        return;
    if (HasCapture())
        ReleaseMouse();
    // TrackerPlace needs m_trackHit, which StopTracking clears; as an argument it is evaluated in
    // time.
    StopTracking(true, TrackerPlace(CPoint(event.GetX(), event.GetY())));
}

void KtSplitterWnd::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // A capture taken away ends the drag as its release would.
    if (m_trackHit)
        StopTracking(true, TrackerPlace(m_trackAt));
}

// Ends a drag at the given place, or drops it when accept is false. Every way out passes through
// here: release, lost capture and cancel.
void KtSplitterWnd::StopTracking(bool accept, CPoint at)
{
    const int hit = m_trackHit;
    // Cleared before anything else, so that a call coming back during the split or focus change
    // finds no drag, and so that OnPaint draws the buffer anew instead of reusing the old one.
    m_trackHit = 0;
    HideTrackers();
    if (!hit)
        return;
    if (!accept) {
        GiveBackFocus();
        return;
    }
    ClearRuler();
    // Code ranges: 1 adds a row, 2 adds a column, 101 onwards is a row bar, 201 onwards a column
    // bar and 301 onwards an intersection. A code of 102 would mean the bar below row 1.
    if (hit == kHitVSplitBox)
        SplitRow(at.y);
    else if (hit == kHitHSplitBox)
        SplitColumn(at.x);
    else if (hit >= kHitFirstHSplitBar && hit < kHitFirstVSplitBar)
        TrackRowSize(at.y, hit - kHitFirstHSplitBar);
    else if (hit >= kHitFirstVSplitBar && hit < kHitFirstIntersection)
        TrackColumnSize(at.x, hit - kHitFirstVSplitBar);
    else if (hit >= kHitFirstIntersection && hit < kHitFirstCorner) {
        const int k = hit - kHitFirstIntersection;
        // An intersection is numbered 15 * row + column: k = 0 is row bar 0 with column bar 0, and
        // k = 16 would be row 1 with column 1. The row is done first, and its layout is current
        // again when the column step reads it.
        TrackRowSize(at.y, k / 15);
        TrackColumnSize(at.x, k % 15);
    }
    GiveBackFocus();
}

void KtSplitterWnd::GiveBackFocus()
{
    // The drag took the keys; the application gives them back, and the
    // splitter, which reads none of its own, passes them to its active pane
    // when nothing else took them.
    CAD_AppRestoreFocus();
    if (FindFocus() == this)
        if (CMfcView* pane = GetPane(m_activeRow, m_activeColumn))
            pane->SetFocus();
}

void KtSplitterWnd::OnSize(wxSizeEvent& event)
{
    const wxSize size = event.GetSize();
    // A window that has no area yet says nothing about proportions and must not become the last
    // known size.
    if (size.x <= 0 || size.y <= 0)
        return;
    // Split bars keep their fraction of the window once a size is known.
    // Each pane keeps the box it was asked to show, not what it showed: that
    // is the box grown to the pane's old shape, and grown again each resize.
    std::vector<KtGeBox2d> boxes;
    for (const Slot& s : m_slots)
        boxes.push_back(s.pane && s.pane->GetKtView() ? s.pane->GetKtView()->SceneBox() : KtGeBox2d());
    // Keeps the track and delete methods from laying out or moving the focus after each step; the
    // single layout comes at the end.
    m_bInResize = true;
    int to = 0;
    if (GetRowCount() > 1 && !m_layout.rowBars.empty() &&
        KtSplitResizeBar(size.y, m_nLastHeight, m_layout.rowBars[0].top, to)) {
        // Tells TrackRowSize how much the window grew, and is reset at once so that a later drag
        // counts no growth.
        m_nGrowHeight = size.y - m_nLastHeight;
        TrackRowSize(to, 0);
        m_nGrowHeight = 0;
    }
    if (GetColumnCount() > 1 && !m_layout.columnBars.empty() &&
        KtSplitResizeBar(size.x, m_nLastWidth, m_layout.columnBars[0].left, to)) {
        m_nGrowWidth = size.x - m_nLastWidth;
        TrackColumnSize(to, 0);
        m_nGrowWidth = 0;
    }
    m_bInResize = false;
    // The track calls above moved sides of the boxes as if a bar had been dragged. For a resize
    // the boxes saved beforehand are put back instead.
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].pane && m_slots[i].pane->GetKtView())
            m_slots[i].pane->GetKtView()->Set2d(&boxes[i], kReasonRedraw, false);
    RecalcLayout();
    // Stored last, because the steps above need the previous size. On the first call no previous
    // size is known, so the bars are left where the layout puts them.
    m_nLastWidth = size.x;
    m_nLastHeight = size.y;
}

// ---- Tracking feedback and context help ---------------------------------------------

void KtSplitterWnd::ShowTrackers(int hit, CPoint press, CPoint point)
{
    CRect bars[2];
    // For a split box or a single bar one rectangle comes back, for an intersection two. A
    // tracking window beyond the count is hidden, not destroyed, as the drag is still on.
    const int count = KtSplitTrackerRects(Metrics(), m_layout, hit, press, point, bars);
    for (int i = 0; i < 2; ++i) {
        wxWindow*& bar = m_trackBars[i];
        if (i >= count) {
            if (bar)
                bar->Hide();
            continue;
        }
        if (!bar)
            bar = new KtSplitTrackBar(this);
        // Motion within the limits of the bar often gives the same rectangle again; skipping it
        // avoids flicker. A moved bar is repainted because its pattern depends on its position.
        if (bar->GetRect() != Wx(bars[i])) {
            bar->SetSize(Wx(bars[i]));
            bar->Refresh(false);
        }
        if (!bar->IsShown())
            static_cast<KtSplitTrackBar*>(bar)->ShowOnTop();
    }
}

void KtSplitterWnd::HideTrackers()
{
    // A bar is made anew for each drag: the newest window stands above the
    // panes made since the last one.
    for (wxWindow*& bar : m_trackBars)
        if (bar) {
            bar->Destroy();
            bar = nullptr;
        }
}

// Computes the rectangles as ShowTrackers did for the same point, so the split or bar lands where
// the tracking bar was seen, limits included.
CPoint KtSplitterWnd::TrackerPlace(CPoint point) const
{
    CRect bars[2];
    const int count = KtSplitTrackerRects(Metrics(), m_layout, m_trackHit, m_trackPress, point, bars);
    return KtSplitTrackerPlace(m_trackHit, bars, count, point);
}

void KtSplitterWnd::SetResizeCursor(int hit)
{
    switch (KtSplitCursorFor(hit)) {
    case KtSplitCursor::Rows: SetCursor(wxCursor(wxCURSOR_SIZENS)); break;
    case KtSplitCursor::Columns: SetCursor(wxCursor(wxCURSOR_SIZEWE)); break;
    case KtSplitCursor::Both: SetCursor(wxCursor(wxCURSOR_SIZING)); break;
    // The null cursor gives the window its default cursor back.
    case KtSplitCursor::Arrow: SetCursor(wxNullCursor); break;
    }
}

void KtSplitterWnd::ShowHelpTopic(int topic) { CAD_HelpShow(topic, 1, 1); }

void KtSplitterWnd::OnTrackKey(wxKeyEvent& event)
{
    // Escape is used up only during a drag; any other key goes on to its usual handling.
    if (event.GetKeyCode() != WXK_ESCAPE || !m_trackHit) {
        event.Skip();
        return;
    }
    CancelTracking();
}

void KtSplitterWnd::CancelTracking()
{
    if (!m_trackHit)
        return;
    // The drag is ended before the capture is released, so a capture event arriving then finds
    // m_trackHit cleared and changes nothing.
    StopTracking(false, m_trackAt);
    if (HasCapture())
        ReleaseMouse();
}

// ---- The 3D splitter ------------------------------------------------------------

KtSplitterWnd3d::KtSplitterWnd3d()
{
    // Means that no width is known yet, so the first resize sets the side column to its default
    // share instead of scaling an old width.
    m_nLastWidth = -1;
}

// Builds the 3D splitter with one main pane and, if the setting asks for them, the side panes. It
// makes no scroll bars or size box, and binds its own mouse and size handlers.
bool KtSplitterWnd3d::Create3d(wxWindow* parent, CCreateContext* context)
{
    if (!parent || !wxWindow::Create(parent, wxID_ANY, wxPoint(0, 0), parent->GetClientSize(),
                                     wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE))
        return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // One row and one column keep the ordinary splitting out. The side panes are counted in
    // m_sides and not as tracks.
    m_maxRows = 1;
    m_maxColumns = 1;
    if (context) {
        m_document = context->m_pCurrentDoc;
        m_docTemplate = context->m_pNewDocTemplate;
        m_viewClass = context->m_pNewViewClass;
        m_frame = context->m_pCurrentFrame;
    }
    m_rows = {{0, 0, 0}};
    m_columns = {{2 * Metrics().vScrollWidth, 0, 0}};
    if (!CreateView(0, 0))
        return false;
    Bind(wxEVT_PAINT, &KtSplitterWnd3d::OnPaint, this);
    Bind(wxEVT_SIZE, &KtSplitterWnd3d::OnSize3d, this);
    Bind(wxEVT_LEFT_DOWN, &KtSplitterWnd3d::OnLeftDown3d, this);
    Bind(wxEVT_LEFT_DCLICK, &KtSplitterWnd3d::OnLeftDouble3d, this);
    Bind(wxEVT_LEFT_UP, &KtSplitterWnd3d::OnLeftUp3d, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        // The capture is gone already, so the drag is just finished at the last position seen by
        // the motion handler.
        if (m_tracking3d) {
            m_tracking3d = false;
            m_trackHit = 0;
            HideTrackers();
            TrackColumnSize(m_trackAt.x, 0);
        }
    });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
        if (m_tracking3d) {
            m_trackAt = CPoint(e.GetX(), e.GetY());
            ShowTracker3d(e.GetX());
            return;
        }
        if (CAD_HelpModeCursor())
            return;
        SetResizeCursor(Hit3d(CPoint(e.GetX(), e.GetY())));
    });
    m_bScrollBarsPlaced = true;
    // The -1 asks for the default width of the side column.
    if (KtIni::GetIndex(kOrthoViews) > 0)
        SplitColumn(-1);
    RecalcLayout();
    return true;
}

wxWindow* KtSplitterWnd3d::GetActivePane() { return GetPane(0, 0); }

// Places the main pane and the side panes. The layout's first rectangle is the main pane, so side
// pane i takes rectangle i + 1.
void KtSplitterWnd3d::RecalcLayout()
{
    const KtSplitMetrics m = Metrics();
    const wxSize size = GetClientSize();
    const CRect client(0, 0, size.x, size.y);
    const CRect inside(m.borderX, m.borderY, std::max(m.borderX, size.x - m.borderX),
                       std::max(m.borderY, size.y - m.borderY));
    m_layout3d = KtSplit3dComputeLayout(inside, client, SideCount() + 1, m_ideal0, m.gapX, m.borderX, m.borderY,
                                        m.barWidth);
    // The layout may settle on another width than the one asked for, such as for -1, and the
    // result is the starting point for the next drag or resize.
    m_ideal0 = m_layout3d.column0Ideal;
    m_columns[0].currentSize = m_layout3d.column0Size;
    if (CMfcView* main = GetPane(0, 0))
        main->SetSize(Wx(m_layout3d.panes[0]));
    for (int i = 0; i < SideCount(); ++i)
        if (i + 1 < static_cast<int>(m_layout3d.panes.size()))
            m_sides[i]->SetSize(Wx(m_layout3d.panes[i + 1]));
    Refresh(false);
}

CMfcView* KtSplitterWnd3d::CreateView(int row, int column)
{
    // The main pane is an ordinary pane in slot (0, 0). A side pane is only returned, and
    // SplitColumn has to keep it in m_sides.
    if (column == 0)
        return KtSplitterWnd::CreateView(row, column);
    CCreateContext context;
    context.m_pCurrentDoc = m_document;
    context.m_pNewDocTemplate = m_docTemplate;
    context.m_pNewViewClass = m_viewClass;
    context.m_pCurrentFrame = m_frame;
    CMfcView* view = m_viewClass && m_viewClass->create ? m_viewClass->create() : new CMfcView();
    if (!view)
        return nullptr;
    // Made at the place the layout with every side pane gives it.
    const KtSplitMetrics m = Metrics();
    const wxSize size = GetClientSize();
    const CRect inside(m.borderX, m.borderY, std::max(m.borderX, size.x - m.borderX),
                       std::max(m.borderY, size.y - m.borderY));
    // Computed for the full number of side panes, though some are not made yet, with the width
    // SplitColumn has already put in m_ideal0. Each pane therefore starts at its final size.
    const KtSplit3dLayout layout =
        KtSplit3dComputeLayout(inside, CRect(0, 0, size.x, size.y), KtSplit3dSideCount(KtIni::GetIndex(kOrthoViews)) + 1,
                               m_ideal0, m.gapX, m.borderX, m.borderY, m.barWidth);
    wxRect rect(0, 0, 1, 1);
    if (column < static_cast<int>(layout.panes.size()) && !layout.panes[column].IsRectEmpty())
        rect = Wx(layout.panes[column]);
    if (!view->Create(this, KtSplitPaneId(0, column), rect, &context)) {
        view->Destroy();
        return nullptr;
    }
    // Columns 1, 2 and 3 become the side, top and front views.
    if (KtView* v = view->GetKtView())
        v->MakeOrthoView(column == 1 ? kOrthoSide : column == 2 ? kOrthoTop : kOrthoFront);
    return view;
}

bool KtSplitterWnd3d::SplitColumn(int x)
{
    m_splitFailed = false;
    // Refuses when side panes exist already, and otherwise takes either -1 or a width above the
    // column's minimum.
    if (SideCount() > 0 || !(x == -1 || x > m_columns[0].minSize))
        return false;
    const int count = KtSplit3dSideCount(KtIni::GetIndex(kOrthoViews));
    // The side views are made, and fitted to the drawing, at the width they
    // will have.
    const int before = m_ideal0;
    // Must be set before the loop, as CreateView reads it for the size of each pane; a failure
    // puts the former value back.
    m_ideal0 = x;
    for (int i = 1; i <= count; ++i) {
        CMfcView* view = CreateView(0, i);
        if (!view) {
            // The side panes made so far go; the main pane stays.
            for (CMfcView* side : m_sides)
                side->Destroy();
            m_sides.clear();
            m_ideal0 = before;
            m_splitFailed = true;
            CAD_MsgDispatch(kFlagsStatus, int(kIdsCantCreateWindows));
            RecalcLayout();
            return false;
        }
        m_sides.push_back(view);
    }
    if (CMfcView* main = GetPane(0, 0))
        if (auto* frame = dynamic_cast<KtChildFrame*>(GetParent()))
            frame->SetActiveView(main);
    RecalcLayout();
    return true;
}

// Removes all side panes together, whatever column is named, and gives the main pane the room.
void KtSplitterWnd3d::DeleteColumn(int)
{
    if (SideCount() == 0)
        return;
    m_ideal0 = 2;
    for (CMfcView* side : m_sides)
        side->Destroy();
    m_sides.clear();
    RecalcLayout();
}

// Handles the end of a drag with x as the bar's left. The side column's ideal width is x - 2: an
// ideal of 200 has its bar at 202, and a release there changes nothing. Without side panes, a drag
// to the right opens them; with them, a drag below the minimum closes them all.
void KtSplitterWnd3d::TrackColumnSize(int x, int)
{
    if (x == m_ideal0 + 2)
        return;
    if (SideCount() == 0) {
        if (x > m_columns[0].minSize)
            SplitColumn(x - 2);
        return;
    }
    m_ideal0 = x - 2;
    if (x < m_columns[0].minSize) {
        DeleteColumn(1);
        return;
    }
    RecalcLayout();
}

void KtSplitterWnd3d::SplitPanes()
{
    if (SideCount() == 0)
        SplitColumn(-1);
}

void KtSplitterWnd3d::UnsplitPanes() { DeleteColumn(1); }

int KtSplitterWnd3d::Hit3d(CPoint at) const
{
    // Without side panes, the strip and everything left of the column's minimum width can be
    // grabbed. With them, only the gap between the side column and the main pane can.
    if (SideCount() == 0)
        return m_layout3d.strip.PtInRect(at) || at.x < m_columns[0].minSize ? kHitHSplitBox : kSplitHitNone;
    if (m_layout3d.panes.empty())
        return kSplitHitNone;
    const int left = m_layout3d.panes[1].right;
    return at.x >= left && at.x < m_layout3d.panes[0].left ? kHitFirstVSplitBar : kSplitHitNone;
}

void KtSplitterWnd3d::OnLeftDown3d(wxMouseEvent& event)
{
    const CPoint at(event.GetX(), event.GetY());
    if (CAD_HelpModeCursor()) {
        // No next-pane button here: every part is the splitter's.
        if (Hit3d(at))
            ShowHelpTopic(kHelpSplitter);
        m_bRulerClick = true;
        return;
    }
    m_bRulerClick = false;
    if (!Hit3d(at))
        return;
    // The 3D handlers go by this flag, while m_trackHit is set for the painting code.
    m_tracking3d = true;
    // The splitter's paint puts its buffer back while the bar moves.
    m_trackHit = kHitHSplitBox;
    m_trackAt = at;
    // Kept so that the release can tell a click from a drag.
    m_pressX = at.x;
    if (!HasCapture())
        CaptureMouse();
    ShowTracker3d(at.x);
}

void KtSplitterWnd3d::ShowTracker3d(int x)
{
    // The bar's left at the pointer, as the release places the column.
    const KtSplitMetrics m = Metrics();
    const wxSize size = GetClientSize();
    // Keeps the whole bar inside the border. In a window 800 wide with a border of 2 and a gap of
    // 7, the left stays between 2 and 791, so a pointer at 900 shows the bar at 791.
    const int left = std::max(m.borderX, std::min(x, size.x - m.borderX - m.gapX));
    const wxRect rect(left, m.borderY, m.gapX, std::max(1, size.y - 2 * m.borderY));
    wxWindow*& bar = m_trackBars[0];
    if (!bar)
        bar = new KtSplitTrackBar(this);
    if (bar->GetRect() != rect) {
        bar->SetSize(rect);
        bar->Refresh(false);
    }
    if (!bar->IsShown())
        static_cast<KtSplitTrackBar*>(bar)->ShowOnTop();
}

void KtSplitterWnd3d::OnLeftUp3d(wxMouseEvent& event)
{
    if (!m_tracking3d)
        return;
    // Both flags are cleared before the capture is released, so the capture handler cannot place
    // the column a second time.
    m_tracking3d = false;
    m_trackHit = 0;
    HideTrackers();
    if (HasCapture())
        ReleaseMouse();
    // A press released where it was is no drag (a double click's first
    // half).
    const int x = event.GetX();
    if (x != m_pressX)
        TrackColumnSize(x, 0);
}

void KtSplitterWnd3d::OnLeftDouble3d(wxMouseEvent& event)
{
    // A double click on the bar or strip switches the side panes on or off. One in help mode is
    // ignored through the flag set by the press.
    if (m_bRulerClick || !Hit3d(CPoint(event.GetX(), event.GetY())))
        return;
    if (SideCount() == 0)
        SplitColumn(-1);
    else
        DeleteColumn(1);
}

void KtSplitterWnd3d::OnSize3d(wxSizeEvent& event)
{
    const wxSize size = event.GetSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    // Scales the side column from the previous width, so m_nLastWidth must be updated only
    // afterwards.
    if (SideCount() > 0)
        m_ideal0 = KtSplit3dResizeIdeal(m_ideal0, size.x, m_nLastWidth);
    RecalcLayout();
    m_nLastWidth = size.x;
}

void KtSplitterWnd3d::PaintBuffer()
{
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    if (!m_buffer.IsOk() || m_buffer.GetWidth() != size.x || m_buffer.GetHeight() != size.y)
        m_buffer.Create(size.x, size.y);
    wxMemoryDC dc(m_buffer);
    dc.SetBackground(wxBrush(Sys(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    // Sunken edges round the panes.
    for (const CRect& r : m_layout3d.panes) {
        // The frame runs one pixel outside each pane, in the gaps and border, because the pane
        // windows cover everything within their own rectangles.
        const CRect e(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1);
        dc.SetPen(wxPen(Sys(wxSYS_COLOUR_BTNSHADOW)));
        dc.DrawLine(e.left, e.bottom - 1, e.left, e.top);
        dc.DrawLine(e.left, e.top, e.right, e.top);
        dc.SetPen(wxPen(Sys(wxSYS_COLOUR_BTNHIGHLIGHT)));
        dc.DrawLine(e.right - 1, e.top, e.right - 1, e.bottom);
        dc.DrawLine(e.left, e.bottom - 1, e.right, e.bottom - 1);
    }
    // The strip to grab is shown only while there are no side panes; its two edges make it look
    // raised.
    if (SideCount() == 0 && !m_layout3d.strip.IsRectEmpty()) {
        const CRect& s = m_layout3d.strip;
        dc.SetPen(wxPen(Sys(wxSYS_COLOUR_BTNHIGHLIGHT)));
        dc.DrawLine(s.left, s.bottom - 1, s.left, s.top);
        dc.SetPen(wxPen(Sys(wxSYS_COLOUR_BTNSHADOW)));
        dc.DrawLine(s.right - 2, s.top, s.right - 2, s.bottom);
    }
}
