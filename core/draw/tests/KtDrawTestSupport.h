#pragma once
// What the drawing-command tests share: a real drawing behind the command
// host's view, the application's work buffers sized by MaxVertices, an edit
// bar that records the sets it is given, and clicks that carry their world
// point.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtAppResources.h"
#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbList.h"
#include "core/polys/KtDbPoly.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"

// A polyline's record as GetPOLY gives it into buffers of the test's own,
// sized for every vertex the polyline holds.
struct KtPolyRecordRead {
    bool read = false;
    uint32_t count = 0;
    uint32_t flags = 0;
    std::vector<KtGePoint3d> points;
    std::vector<KtGeVertex> vertices;
};

inline KtPolyRecordRead ReadPolyRecord(const KtDbPoly& poly)
{
    KtPolyRecordRead out;
    out.points.resize(poly.VertexCount());
    out.vertices.resize(poly.VertexCount());
    KtGePoly record;
    record.m_points = out.points.data();
    record.m_vertices = out.vertices.data();
    record.m_count = poly.VertexCount();
    out.read = poly.GetPOLY(record);
    out.count = record.m_count;
    out.flags = record.m_flags;
    return out;
}

class KtRecordingBar : public KtControlBarFace {
public:
    bool BeginControlSet(int id) override
    {
        sets.push_back(id);
        controls.clear();
        return open;
    }
    bool AddControl(int id, unsigned, bool) override
    {
        controls.push_back(id);
        return true;
    }
    bool AddMessage(int id, unsigned style, bool) override
    {
        controls.push_back(id);
        messageStyle = style;
        return true;
    }
    bool EndControlSet() override
    {
        ++ends;
        return true;
    }
    void NotifyOfChange() override { ++notices; }
    void SetMessageText(int id, const std::string& text) override
    {
        if (id == 2374)
            messages.push_back(text);
    }

    bool open = true;
    std::vector<int> sets;
    std::vector<int> controls;
    std::vector<std::string> messages;
    unsigned messageStyle = 0;
    int ends = 0;
    int notices = 0;
};

class KtBarAidsHost : public KtEntityAidsHost {
public:
    KtTestEditBarSlot bar; // installs the bar a test gives it
};

class KtDrawTest : public KtCmdTest {
protected:
    void SetUp() override
    {
        KtCmdTest::SetUp();
        m_tables = KtTablesInitTables();
        dwg = std::make_unique<KtDwg>();
        ASSERT_TRUE(FreshDrawing());
        host.drawing = dwg.get();
        SetMaxVertices(4096);
        m_beforeAids = KtSetEntityAidsHost(&aids);
        aids.bar = &bar;
    }
    void TearDown() override
    {
        KtSetEntityAidsHost(m_beforeAids);
        KtAppFreeBuffers();
        dwg.reset();
        m_tables.reset();
        KtCmdTest::TearDown();
    }
    // The drawing made anew for the next case, without undo steps; false
    // when it cannot be made.
    [[nodiscard]] bool FreshDrawing()
    {
        if (!dwg->Create())
            return false;
        dwg->UndoClear();
        return true;
    }
    // A case's grid: points align to the grid of gridType, or to none when
    // gridType is negative.
    void UseGrid(int gridType)
    {
        dwg->SetAlignToGrid(gridType >= 0);
        dwg->SetGridType(gridType >= 0 ? gridType : 0);
    }
    void SetMaxVertices(int32_t count)
    {
        KtIni::SetIndex(kMaxVertices, count);
        ASSERT_TRUE(KtAppAllocateBuffers());
    }
    // Starts command as the stack does: the view, the drawing, Init, Start.
    template <class C> std::unique_ptr<C> Begin(int id, uint32_t style = kCmdStyleRestartStarts)
    {
        auto cmd = std::make_unique<C>();
        cmd->SetCommandID(id);
        cmd->SetView(view.get());
        cmd->SetDwg(dwg.get());
        cmd->SetCommandFlags(kCmdFlagDrawing);
        cmd->SetCommandStyle(style);
        cmd->Init(0, 0);
        cmd->Start();
        return cmd;
    }
    // A plan view of the world's (0, 0) to (100, 100), one pixel a unit,
    // and a pick radius of 4 pixels: picks find what lies under the event's
    // pixel as on the screen.
    void UsePixelView()
    {
        KtGeBox2d box(0, 0, 100, 100);
        ASSERT_NE(view->SetView2d(CRect(0, 0, 100, 100), box, nullptr), 0);
        KtIni::SetIndex(kPickRadius, 4);
    }
    // The event of the world point (x, y) over its pixel of UsePixelView.
    KtEvent At(double x, double y)
    {
        KtEvent event(view.get(), kEvtWorldPoint);
        event.SetMouse(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(100 - y)), 0);
        event.SetWorldPoint(KtGePoint3d(x, y, 0));
        return event;
    }
    KtEvent Click(double x, double y, double z = 0)
    {
        KtEvent event(view.get(), kEvtWorldPoint);
        event.SetMouse(10, 10, 0);
        event.SetWorldPoint(KtGePoint3d(x, y, z));
        return event;
    }
    void LeftClick(KtCmd& cmd, double x, double y)
    {
        KtEvent event = Click(x, y);
        cmd.LBUp(&event);
    }
    void MoveTo(KtCmd& cmd, double x, double y)
    {
        KtEvent event = Click(x, y);
        cmd.Move(&event);
    }
    // The pointer moved to (x, y), then clicked there.
    void MoveAndClick(KtCmd& cmd, double x, double y)
    {
        MoveTo(cmd, x, y);
        LeftClick(cmd, x, y);
    }
    // The left button pressed at (2, 3), screen pixel (100, 100), and
    // dragged by dx, dy pixels without leaving the world point.
    void PressAndDrag(KtCmd& cmd, int dx, int dy)
    {
        KtEvent down = Click(2, 3);
        down.SetMouse(100, 100, 0);
        cmd.SendLBDown(&down);
        KtEvent drag = Click(2, 3);
        drag.SetMouse(100 + dx, 100 + dy, 0);
        cmd.SendLBDrag(&drag);
    }
    size_t Beeps() const
    {
        size_t n = 0;
        for (const std::string& s : m_out.sounds)
            n += s == "WarningBeep";
        return n;
    }
    std::vector<KtDbEntity*> Entities() const
    {
        std::vector<KtDbEntity*> out;
        if (KtDbList* list = dwg->GetListMain())
            for (KtDbEntity* e = list->Head(); e; e = list->Next(e))
                out.push_back(e);
        return out;
    }

    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<KtDwg> dwg;
    KtRecordingBar bar;
    KtBarAidsHost aids;

private:
    KtEntityAidsHost* m_beforeAids = nullptr;
};
