/*
 * Gives a view canned answers from public fields that a test sets, and records what the view asks
 * for in return. ViewTest resets the settings and installs its app as the view application before
 * each test, then undoes both afterwards. The window and drawing are only held here: the fixture
 * connects them to nothing.
 */
#pragma once
// Stand-ins for what a view asks of its window, drawing and application,
// recording what the view asked.
#include <string>
#include <vector>

#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/render/KtRenderFakes.h"

class FakeViewDrawing : public KtViewDrawing {
public:
    KtGeExtent extent;         // the drawing's entity extent; empty: none
    KtGeBox2d sheet{0, 0, 0, 0};
    KtGeBox2d limits{0, 0, 0, 0};
    std::vector<KtGeExtent> entities, selection;
    int resets = 0;

    // Until a test sets an extent, this makes both GetExtent calls, and GetListExtent through
    // them, answer false and leave the output untouched.
    FakeViewDrawing() { extent.SetToEmpty(); }
    bool GetExtent(KtGeExtent& out, bool) override
    {
        if (extent.IsEmpty())
            return false;
        out = extent;
        return true;
    }
    bool GetExtent(KtGeBox2d& box, bool) override
    {
        if (extent.IsEmpty())
            return false;
        // Height is dropped: an extent from (0, 0, 5) to (10, 20, 7) gives the box 0, 0, 10, 20.
        box.set(extent.Min().x, extent.Min().y, extent.Max().x, extent.Max().y);
        return true;
    }
    bool GetListExtent(KtGeExtent& out) override { return GetExtent(out, false); }
    KtGeBox2d SheetBox() const override { return sheet; }
    KtGeBox2d LimitsBox() const override { return limits; }
    bool HasSelection() override { return !selection.empty(); }
    void ForEachEntityExtent(bool sel, const std::function<void(const KtGeExtent&)>& each) override
    {
        for (const KtGeExtent& e : sel ? selection : entities)
            each(e);
    }
    const KtTransform* Transform() const override { return nullptr; }
    void ResetWorkingPlanes() override { ++resets; }
};

class FakeViewApp : public KtViewApp {
public:
    std::vector<std::string> calls;
    bool palette = false;
    void CommandSend(int command, int flags, KtView*, int) override
    {
        // Command 12 with flags 1 is kept as "send 12 1"; the view and the last argument are not
        // recorded.
        calls.push_back("send " + std::to_string(command) + " " + std::to_string(flags));
    }
    void PostCommand(int command) override { calls.push_back("post " + std::to_string(command)); }
    bool IsPaletteDisplay() override { return palette; }
};

class ViewTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtIni::ResetToDefaults();
        KtSetViewApp(&app);
    }
    void TearDown() override
    {
        // The slot must let go of app before the fixture, which owns it, is destroyed.
        KtSetViewApp(nullptr);
        KtIni::ResetToDefaults();
        KtUtilTest::TearDown();
    }
    FakeViewApp app;
    FakeViewWindow window;
    FakeViewDrawing drawing;
};
