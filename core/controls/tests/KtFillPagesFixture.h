#pragma once
// What the fill page tests share: an application that records the commands
// sent and greys commands on request, and a current-properties target that
// writes the fill colour, hatch and pattern method into the drawing.
#include <set>
#include <utility>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtAppCurrent.h"
#include "core/document/KtDwg.h"
#include "core/util/KtCmdFlags.h"

struct KtFillPageSent {
    int id;
    int code;
    long value;
    bool operator==(const KtFillPageSent&) const = default;
};

// The application the pages ask: commands recorded, commands greyed on
// request, 2D or 3D.
class KtFillPagesApp : public KtApp {
public:
    long CommandSend(int id, int code, long value, unsigned int) override
    {
        sent.push_back({id, code, value});
        return 1;
    }
    int IsCommandDisabled(int id, int) override { return disabled.count(id) ? 1 : 0; }
    void Set3D(bool on) { m_appFlags = on ? (m_appFlags | CAF_3D) : (m_appFlags & ~CAF_3D); }

    std::vector<KtFillPageSent> sent;
    std::set<int> disabled;
};

// Where the current properties go: recorded, the fill colour and hatch also
// into the drawing.
class KtFillPagesTarget : public KtAppCurrentTarget {
public:
    bool PenRows(KtTblDrawing*, int, int&, int&, int&) override { return false; }
    void Store(KtAppCurrent which, double value) override
    {
        stored.push_back({which, value});
        if (which == KtAppCurrent::FillColor)
            drawing->SetFillColor(int(value));
        if (which == KtAppCurrent::HatchStyle)
            drawing->SetHatchStyle(int(value));
        if (which == KtAppCurrent::PatternMethod)
            drawing->SetPatternMethod(int(value));
    }
    KtTblDrawing* ActiveDrawing() override { return drawing; }

    KtDwg* drawing = nullptr;
    std::vector<std::pair<KtAppCurrent, double>> stored;
};

