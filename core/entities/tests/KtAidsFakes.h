/*
 * Supplies test doubles that answer from public fields a test sets and note the calls they receive
 * in vectors a test reads back. Drawing calls land as text lines in the context's log, with the
 * geometry kept in separate vectors, so both order and coordinates can be checked. The context
 * takes its pixel size from a fake view, which it turns into a real plan view on request. The host
 * and the snap finders replace the installed ones in their constructors and put the former ones
 * back in their destructors, so they must end in reverse order of creation. Pointers set by a test
 * are borrowed and must outlive their use.
 */
#pragma once
// Stand-ins for what the entities' common drawing and editing code calls
// above them: a drawing context that records every call, views, a host with
// settable answers, snap finders with set results, a recording bar, and an
// entity that draws through the render gate and records its grip calls.
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/entities/KtDbEntityAids.h"
#include "core/render/KtView.h"
#include "core/entities/tests/KtTestEntity.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/records/KtGeFont.h"
#include "tests/support/kt2/KtTestEditBarSlot.h"

// Writes flags in lowercase hex without padding, so 0 becomes "0x0" and 0x2802 becomes "0x2802".
// Expected log lines must use the same form. With a 32-bit unsigned the longest result is ten
// characters and the terminator, which fits the buffer.
inline std::string Hex(unsigned v)
{
    char b[16];
    std::snprintf(b, sizeof b, "0x%x", v);
    return b;
}

// Declared early because the context holds a pointer to it. GetView reads the view's pixel and so
// is defined after the full class.
class KtFakeView;

// A drawing context that records the calls of the entities' drawing code
// instead of drawing.
class KtRecordingDC : public KtDC {
public:
    struct Text {
        std::string text;
        KtGePoint3d start;
        // Copied out of the caller's array, and empty when the call passed no widths.
        std::vector<float> widths;
        int align = -1; // the alignment in force when drawn
    };

    int IsPrinting() const override { return printing; }
    // A plan view whose pixel is the fake view's.
    KtView* GetView() const override;
    // Logs the request but hands back no device handle, so code under test gets null here and
    // nothing reaches a real device.
    HDC GetDC(unsigned flags) override
    {
        log.push_back("GetDC " + Hex(flags));
        return nullptr;
    }
    void ReleaseDC() override { log.push_back("ReleaseDC"); }
    int SetGlobalColor(COLORREF rgb) override
    {
        log.push_back("SetGlobalColor " + Hex(rgb));
        return 1;
    }
    void ClearGlobalColor() override { log.push_back("ClearGlobalColor"); }
    void StartRubberband(int) override { log.push_back("StartRubberband"); }
    void EndRubberband() override { log.push_back("EndRubberband"); }
    // Compared exactly, which works because the default and Reset both store 1.0 itself.
    // MapXYZ_LCtoWC and getTransformation use the same factor about the origin, so the three
    // answers agree: with localScale 2, the point (1, 2, 0) maps to (2, 4, 0).
    int IsLCtoWCTransformIdentity() const override { return localScale == 1.0; }
    void MapXYZ_LCtoWC(const KtGePoint3d& l, KtGePoint3d& w) const override
    {
        w = KtGePoint3d(l.x * localScale, l.y * localScale, l.z * localScale);
    }
    KtGeMatrix3d getTransformation() const override
    {
        KtGeMatrix3d m;
        m.setToScaling(localScale, AcGePoint3d::kOrigin);
        return m;
    }
    // Gives the answer the test set, whatever the extent. The counter lets a test tell that
    // clipping was asked about at all, and is mutable because the query is const.
    int IsClippedWC(const KtGeExtent&) const override
    {
        ++clipTests;
        return clip;
    }
    std::int32_t GetLayer() const override { return layer; }
    // Stores the layer as well as logging it, so code that reads GetLayer, changes the layer and
    // restores it sees its own change.
    void SetLayer(std::int32_t l) override
    {
        layer = l;
        log.push_back("SetLayer " + std::to_string(l));
    }
    void SetPen(std::int32_t pen, int hl, int) override
    {
        log.push_back("SetPen " + std::to_string(pen) + " " + std::to_string(hl));
    }
    void SetPoint(const KtGePoint3d& p, int size, unsigned) override
    {
        points.push_back(p);
        log.push_back("SetPoint " + std::to_string(size));
    }
    // std::to_string prints a double with six decimals, so a factor of 0.5 is logged as
    // "SetLineScaleFactor 0.500000". The hatch scale and rotation lines have the same form.
    void SetLineScaleFactor(double f) override { log.push_back("SetLineScaleFactor " + std::to_string(f)); }
    void SetFont(const KtGeFont& f) override { font = f; }
    int GetTextAlign() const override { return align; }
    void SetTextAlign(int a) override { align = a; }
    void DrawTextA(const char* text, const KtGePoint3d& start, const HvFloatArray* widths, unsigned, int,
                   int) override
    {
        // The alignment is captured by value here, so a later SetTextAlign doesn't alter texts
        // already recorded. The text pointer must not be null, since a std::string is built from
        // it.
        Text t{text, start, {}, align};
        // The null test sits in the loop condition, so a call without widths runs no iteration.
        for (int i = 0; widths && i < widths->GetCount(); ++i)
            t.widths.push_back((*widths)[i]);
        texts.push_back(t);
    }

    // Back to a fresh recorder.
    void Reset()
    {
        printing = false;
        view = nullptr;
        localScale = 1.0;
        clip = kClipPartly;
        clipTests = 0;
        layer = 0;
        align = 5;
        font = KtGeFont();
        log.clear();
        points.clear();
        texts.clear();
    }

    void DrawLine(const KtGePoint3d& a, const KtGePoint3d& b, unsigned f) override
    {
        lines.push_back({a, b});
        log.push_back("DrawLine " + Hex(f));
    }
    void DrawArc(const KtGeCircArc2d& a, unsigned f) override
    {
        arcs2d.push_back(a);
        log.push_back("DrawArc2d " + Hex(f));
    }
    void DrawArc(const AcGeCircArc3d& a, unsigned f) override
    {
        arcs3d.push_back(a);
        log.push_back("DrawArc3d " + Hex(f));
    }
    // Shares arcs3d with the 3D DrawArc. Only the log line tells a circle from an arc, so a test
    // that mixes them has to match the log's order with the vector's.
    void DrawCircle(const AcGeCircArc3d& c, unsigned f) override
    {
        arcs3d.push_back(c);
        log.push_back("DrawCircle " + Hex(f));
    }
    void DrawEllipse(const KtGeEllipArc3d& e, unsigned f) override
    {
        ellipses.push_back(e);
        log.push_back("DrawEllipse " + Hex(f));
    }
    void DrawHedron(const KtGeHedron&, unsigned f) override { log.push_back("DrawHedron " + Hex(f)); }
    // Starts a new strip and drops the points of the one before, so strip holds just the latest.
    // The log gets one line at the end with the point count: a begin and two further points give
    // "LineStrip 3".
    void LineStripBegin(const KtGePoint3d& p, int, unsigned) override { strip = {p}; }
    void LineStripPoint(const KtGePoint3d& p, unsigned) override { strip.push_back(p); }
    void LineStripEnd(unsigned) override { log.push_back("LineStrip " + std::to_string(strip.size())); }
    // Returns the state before the call, which lets a caller put the lighting back afterwards. The
    // restoring call is logged too.
    int EnableLighting(int on) override
    {
        log.push_back("EnableLighting " + std::to_string(on));
        const int before = lighting;
        lighting = on;
        return before;
    }
    void SetPattern(std::int32_t m, std::int32_t i) override
    {
        log.push_back("SetPattern " + std::to_string(m) + " " + std::to_string(i));
    }
    void SetHatchRotation(KtGeAngle r) override { log.push_back("SetHatchRotation " + std::to_string(double(r))); }
    void SetHatchScale(double s) override { log.push_back("SetHatchScale " + std::to_string(s)); }
    void SetGradientType(int t) override { log.push_back("SetGradientType " + std::to_string(t)); }
    void SetMaterial(const KtGeMaterial*) override { log.push_back("SetMaterial"); }
    void push(const KtGeMatrix3d&) override { log.push_back("push"); }
    void pop() override { log.push_back("pop"); }

    // How many log lines begin with what.
    int Count(const std::string& what) const
    {
        // rfind with position 0 can match only at the start, which makes it a prefix test. A short
        // prefix gathers several calls: "DrawArc" counts both "DrawArc2d" and "DrawArc3d" lines,
        // and "SetPen 1" also counts "SetPen 12 0". An empty string counts the whole log.
        int n = 0;
        for (const std::string& line : log)
            n += line.rfind(what, 0) == 0 ? 1 : 0;
        return n;
    }

    std::vector<std::pair<KtGePoint3d, KtGePoint3d>> lines;
    std::vector<KtGeCircArc2d> arcs2d;
    std::vector<AcGeCircArc3d> arcs3d;
    std::vector<KtGeEllipArc3d> ellipses;
    std::vector<KtGePoint3d> strip;
    int lighting = 1;
    bool printing = false;
    // Not owned. While it is null, GetView returns null as well.
    KtFakeView* view = nullptr;
    double localScale = 1.0;
    int clip = kClipPartly;
    mutable int clipTests = 0;
    std::int32_t layer = 0;
    int align = 5;
    KtGeFont font;
    std::vector<std::string> log;
    std::vector<KtGePoint3d> points;
    std::vector<Text> texts;

private:
    // Made on the first GetView that has a fake view, then reused. It is mutable because GetView
    // is const, and the context owns it, so the returned pointer ends with the context.
    mutable std::unique_ptr<KtView> m_plan;
};

// A document view whose answers are plain fields. The drawing and the context it returns are
// borrowed, and both are null until a test sets them.
class KtFakeView : public KtDocumentView {
public:
    double onePixel() const override { return pixel; }
    KtDbDrawing* GetDrawing() const override { return drawing; }
    KtDC* DrawingContext() override { return dc; }
    bool HasViewRecord() const override { return hasRecord; }
    std::uint32_t ViewRecordFlags() const override { return recordFlags; }
    std::uint32_t WindowState() const override { return windowState; }

    double pixel = 0.01;
    KtDbDrawing* drawing = nullptr;
    KtDC* dc = nullptr;
    bool hasRecord = true;
    std::uint32_t recordFlags = 0;
    std::uint32_t windowState = kWindowDrawable;
};

// Builds the plan view once but sets its mapping on each call, so a changed view->pixel takes
// effect at the next call while the pointer stays the same. With the default pixel of 0.01 the box
// is 1 by 1 world units across 100 by 100 device pixels, which gives 0.01 units per pixel.
inline KtView* KtRecordingDC::GetView() const
{
    if (!view)
        return nullptr;
    if (!m_plan)
        m_plan = std::make_unique<KtView>(nullptr, 0, nullptr, nullptr, nullptr);
    // 100 pixels across 100 view pixels: one pixel is the fake's.
    KtGeBox2d box(0, 0, 100 * view->pixel, 100 * view->pixel);
    m_plan->SetView2d(CRect(0, 0, 100, 100), box, nullptr);
    return m_plan.get();
}

// Installs itself for its lifetime.
class KtFakeAidsHost : public KtEntityAidsHost {
public:
    // m_before is declared last, so the answer fields are already built when this object becomes
    // the installed host. The destructor's body puts the former host back before those fields are
    // destroyed.
    KtFakeAidsHost() : m_before(KtSetEntityAidsHost(this)) {}
    ~KtFakeAidsHost() override { KtSetEntityAidsHost(m_before); }
    // A copy would carry m_before and reinstall the former host at its own end, without ever
    // having been installed itself.
    KtFakeAidsHost(const KtFakeAidsHost&) = delete;
    KtFakeAidsHost& operator=(const KtFakeAidsHost&) = delete;

    KtDbDrawing* ActiveDrawing() override { return active; }
    // Returns the same views for whichever drawing is asked about. viewsAskedFor keeps the
    // arguments, null included, so a test can check which drawing was meant.
    std::vector<KtDocumentView*> DocumentViews(KtDbDrawing* d) override
    {
        viewsAskedFor.push_back(d);
        return views;
    }
    bool ProgressAborted() override { return aborted; }
    bool Is3D() override { return in3d; }
    std::uint32_t AppFlags2() override { return flags2; }
    void RenderDBA(KtDC*, unsigned, KtDbEntity* e) override { hookedDBA.push_back(e); }
    std::uint32_t SheetColor() override { return sheet; }
    bool IsLayerMasked(KtDbDrawing*, std::int32_t layer) override { return layer == maskedLayer; }
    KtDbaVariables DbaVariables(KtDbDrawing*) override { return dba; }
    KtMatchSwitches MatchSwitches(KtDbDrawing*) override { return switches; }
    // An unknown name gives -1. find is used rather than the map's index operator, which would add
    // the name with row 0.
    std::int32_t ParseFieldRow(KtDbDrawing*, const std::string& name) override
    {
        auto it = fieldRows.find(name);
        return it == fieldRows.end() ? -1 : it->second;
    }
    // Appends one item per text in autoFields and leaves the items already present alone. snprintf
    // cuts a text that is too long for the item's buffer and still terminates it.
    void CompleteEntityFields(KtDbDrawing*, KtDbEntity*, std::vector<KtDbFieldExchangeItem>& items) override
    {
        for (const std::string& text : autoFields) {
            KtDbFieldExchangeItem item;
            std::snprintf(item.text, sizeof item.text, "%s", text.c_str());
            items.push_back(item);
        }
    }
    bool MacroRunning() override { return macroRunning; }
    // Notes the type before answering, so refused types appear in macroAsked too. One type at a
    // time can be taken.
    bool IsEntityBit(std::int32_t type) override
    {
        macroAsked.push_back(type);
        return type == macroTakes;
    }
    bool HasSelection(KtDbDrawing*) override { return selection; }

    KtDbDrawing* active = nullptr;
    std::vector<KtDocumentView*> views;
    std::vector<KtDbDrawing*> viewsAskedFor;
    bool aborted = false;
    bool in3d = false;
    std::uint32_t flags2 = 0;
    std::vector<KtDbEntity*> hookedDBA;
    std::uint32_t sheet = 0xFFFFFF;
    std::int32_t maskedLayer = -100;
    KtDbaVariables dba;
    KtMatchSwitches switches;
    std::map<std::string, std::int32_t> fieldRows;
    std::vector<std::string> autoFields;
    bool macroRunning = false;
    std::int32_t macroTakes = -100;
    std::vector<std::int32_t> macroAsked;
    KtTestEditBarSlot bar; // installs the bar a test gives it
    bool selection = false;

private:
    KtEntityAidsHost* m_before;
};

// Finders with set results per kind; installs itself for its lifetime.
class KtFakeSnapFinders : public KtSnapFinders {
public:
    struct Hit {
        PfPoint device;
        KtGePoint3d world;
    };

    KtFakeSnapFinders() : m_before(KtSetSnapFinders(this)) {}
    ~KtFakeSnapFinders() override { KtSetSnapFinders(m_before); }
    KtFakeSnapFinders(const KtFakeSnapFinders&) = delete;
    KtFakeSnapFinders& operator=(const KtFakeSnapFinders&) = delete;

    // The kind is noted before the lookup, so tried shows the order of the search including the
    // misses. On a miss, device and world keep the caller's values.
    bool Find(int kind, KtView*, PfPoint& device, KtGePoint3d& world, KtDbEntity*, unsigned long) override
    {
        tried.push_back(kind);
        auto it = hits.find(kind);
        if (it == hits.end())
            return false;
        device = it->second.device, world = it->second.world;
        return true;
    }
    bool SnapToEntity(KtView*, KtSnap& snap, KtDbEntity*, unsigned long) override { return nearestInto(snap, 2); }
    bool SnapToEntity3D(KtView*, KtSnap& snap, KtDbEntity*, unsigned long) override { return nearestInto(snap, 3); }
    // Is noted as kFace whether or not a face is set. faceKind is separate from the hit, so a test
    // can have the same point reported as another kind; no face gives 0.
    int FindFace(KtView*, PfPoint& device, KtGePoint3d& world, KtDbEntity*, unsigned long, std::uint32_t) override
    {
        tried.push_back(KtSnap::kFace);
        if (!face)
            return 0;
        device = face->device, world = face->world;
        return faceKind;
    }

    std::map<int, Hit> hits;
    std::optional<Hit> nearest;
    std::optional<Hit> face;
    int faceKind = KtSnap::kFace;
    std::vector<int> tried; // kinds in the order tried; 2 and 3: nearest in 2D and 3D

private:
    // Serves the 2D and 3D searches from the one nearest result, so only the code in tried tells
    // them apart. Without a result the snap is left as it came.
    bool nearestInto(KtSnap& snap, int code)
    {
        tried.push_back(code);
        if (!nearest)
            return false;
        snap.device = nearest->device;
        snap.snapped = nearest->world;
        snap.flags = 0x40; // the finder's own flags, which a 2D result keeps
        return true;
    }
    KtSnapFinders* m_before;
};

// Turns each call into one line with its arguments, the flag as t or f: AddControl(5, 2, true)
// gives "control 5 2 t". With accepts false, BeginControlSet is still recorded but refuses the
// set; the other calls report success regardless.
class KtRecordingBar : public KtControlBarFace {
public:
    bool BeginControlSet(int id) override
    {
        calls.push_back("begin " + std::to_string(id));
        return accepts;
    }
    bool AddControl(int id, unsigned style, bool flag) override
    {
        calls.push_back("control " + std::to_string(id) + " " + std::to_string(style) + (flag ? " t" : " f"));
        return true;
    }
    bool AddCommand(int id, unsigned style, bool flag) override
    {
        calls.push_back("command " + std::to_string(id) + " " + std::to_string(style) + (flag ? " t" : " f"));
        return true;
    }
    bool AddMessage(int id, unsigned style, bool flag) override
    {
        calls.push_back("message " + std::to_string(id) + " " + std::to_string(style) + (flag ? " t" : " f"));
        return true;
    }
    bool EndControlSet() override
    {
        calls.push_back("end");
        return true;
    }
    bool DestroyControls() override
    {
        calls.push_back("destroy");
        return true;
    }
    void SetMessageText(int id, const std::string& text) override
    {
        calls.push_back("text " + std::to_string(id) + " " + text);
    }

    bool accepts = true;
    std::vector<std::string> calls;
};

// An entity that draws through the gate, logs what it draws into a
// recording context and records its single-grip calls.
class KtAidsEntity : public KtTestEntity {
public:
    KtStatus Render(KtDC* dc, unsigned flags) override
    {
        // A refusal by the gate still returns KT_STATUS_OK, so the status doesn't tell whether
        // drawing took place. The "Render" line in the context's log does.
        if (!PreRender(dc, flags))
            return KT_STATUS_OK;
        // A context of another class is accepted and simply gets no log line.
        if (auto* r = dynamic_cast<KtRecordingDC*>(dc))
            r->log.push_back("Render " + Hex(flags));
        return KT_STATUS_OK;
    }
    // Calls the KtDbEntity version by name, so the common array handling runs and its calls to the
    // single-grip form arrive in the override below. gripCommand is split in the same way.
    int gripMove(KtView* view, KtGripArray& grips, KtEvent& event) override
    {
        return KtDbEntity::gripMove(view, grips, event);
    }
    int gripMove(KtView*, KtGrip& grip, KtEvent& event) override
    {
        // Recorded before the result is decided, so a grip that fails still appears in moves. With
        // failingGrip at 2, grips 1, 2 and 3 answer 1, 0 and 1.
        moves.emplace_back(grip.id(), event.WorldPoint());
        return grip.id() == failingGrip ? 0 : 1;
    }
    void gripCommand(KtView* view, KtGripArray& grips, unsigned command) override
    {
        KtDbEntity::gripCommand(view, grips, command);
    }
    void gripCommand(KtView*, KtGrip& grip, unsigned command) override
    {
        commands.emplace_back(grip.id(), command);
    }
    std::int32_t GetTYPE() const override { return typeCode; }
    int CanExplode() override { return explodes ? 1 : 0; }
    std::uint32_t MPF() override { return mpf; }
    AcGeVector3d normal() const override { return n; }

    void AddField(std::int32_t id, const std::string& text) { m_fields.values.push_back({id, 0.0, text}); }

    // Sets the extent and hasExtent together, as a flat box at z 0.
    void SetBox(double x0, double y0, double x1, double y1)
    {
        hasExtent = true;
        extent = KtGeExtent(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0));
    }

    std::vector<std::pair<int, KtGePoint3d>> moves;
    std::vector<std::pair<int, unsigned>> commands;
    std::int32_t typeCode = 30;
    int failingGrip = -1;
    bool explodes = false;
    std::uint32_t mpf = 0x1;
    AcGeVector3d n{0.0, 0.0, 1.0};
};
