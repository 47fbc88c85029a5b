#pragma once
// Stand-ins of the services above the curve entities: region tests with set
// answers, a polyline face list and polyline record that record their calls,
// the inquiry list as rows, and context menu entries.
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtCurveServices.h"
#include "core/stream/KtSaveContext.h"
#include "geometry/hedron/KtGeHedron.h"
#include "geometry/primitives/KtGePoly.h"

class KtFakeCurveServices : public KtCurveServices {
public:
    KtFakeCurveServices() : m_before(KtSetCurveServices(this)) {}
    ~KtFakeCurveServices() override { KtSetCurveServices(m_before); }
    KtFakeCurveServices(const KtFakeCurveServices&) = delete;
    KtFakeCurveServices& operator=(const KtFakeCurveServices&) = delete;

    int RegionTestPoly(const std::vector<KtGePoint3d>& points, int, const KtGeBox3d&, const KtGePoly&,
                       KtView*) override
    {
        regionPoints.push_back(points);
        if (regionAnswers.empty())
            return -1;
        const int a = regionAnswers.front();
        regionAnswers.pop_front();
        return a;
    }
    KtGeHedron* PolyWallHedron(const KtGePoly& poly, double thickness, const AcGeVector3d& normal) override
    {
        wallPoints = static_cast<int>(poly.m_count);
        wallClosed = poly.isClosed();
        wallThickness = thickness;
        wallNormal = normal;
        if (!buildWalls)
            return nullptr;
        KtGeVertex3dPtrList vertices;
        for (std::uint32_t i = 0; i < poly.m_count; ++i)
            vertices.AddTail(new KtGeVertex3d(poly.m_points[i]));
        return KtGeHedron::Create(vertices, 0);
    }
    bool SavePolyBody(KtSaveContext& ctx, const KtDbEntity&, const KtGePoly& poly) override
    {
        savedPolys.push_back({poly.m_flags, std::vector<KtGePoint3d>(poly.m_points, poly.m_points + poly.m_count),
                              poly.m_vertices ? std::vector<double>{poly.m_vertices[0].bulge,
                                                                    poly.m_vertices[poly.m_count - 1].bulge}
                                              : std::vector<double>{}});
        ctx.WriteInt(static_cast<std::int32_t>(poly.m_count)); // a body of the test's own
        return true;
    }
    void AppendMenu(KtCmd*, int id, unsigned flags) override
    {
        menu.push_back({id, flags});
        menuTexts.emplace_back();
    }
    void AppendMenuText(KtCmd*, int id, unsigned flags, const std::string& text) override
    {
        menu.push_back({id, flags});
        menuTexts.push_back(text);
    }

    struct SavedPoly {
        std::uint32_t flags;
        std::vector<KtGePoint3d> points;
        std::vector<double> bulges; // first and last vertex
    };
    std::deque<int> regionAnswers;
    std::vector<std::vector<KtGePoint3d>> regionPoints;
    bool buildWalls = true;
    int wallPoints = 0;
    bool wallClosed = false;
    double wallThickness = 0.0;
    AcGeVector3d wallNormal;
    std::vector<SavedPoly> savedPolys;
    std::vector<std::pair<int, unsigned>> menu;
    std::vector<std::string> menuTexts; // one per item; empty: the command's menu text

private:
    KtCurveServices* m_before;
};

// The inquiry list: one text per row, "label value".
class KtRecordingInquiry : public KtDlg_InquireProperties {
public:
    int AddPointRow(int id, const KtGePoint3d& p, std::uint32_t, int row) override
    {
        return Put(row, {double(id), p.x, p.y, p.z});
    }
    int AddNumberRow(int id, double v, std::uint32_t type, int row) override
    {
        types.push_back(type);
        return Put(row, {double(id), v});
    }
    int AddIntegerRow(int id, std::int32_t v, int row) override { return Put(row, {double(id), double(v)}); }
    int AddLabelRow(int id, const std::string&, int row) override { return Put(row, {double(id)}); }
    int AddBlankRow(int row) override { return Put(row, {0}); }
    int AddPropertyRows(KtDbEntity*, int row, std::uint32_t selection) override
    {
        propertySelection = selection;
        return row + 1;
    }
    bool ShowsZ() const override { return showsZ; }

    // Per row: the label id, then the values.
    std::vector<std::vector<double>> rows;
    std::vector<std::uint32_t> types;
    std::uint32_t propertySelection = 0;
    bool showsZ = false;

private:
    int Put(int row, std::vector<double> values)
    {
        if (static_cast<int>(rows.size()) != row)
            rows.push_back({-1}); // a row index out of order
        rows.push_back(std::move(values));
        return row + 1;
    }
};

// An edit bar that keeps what an entity adds to it: (control id, style),
// and (-command id, style) for a command button.
class KtAddedControlsBar : public KtControlBarFace {
public:
    bool AddControl(int id, unsigned style, bool) override
    {
        added.push_back({id, style});
        return true;
    }
    bool AddCommand(int id, unsigned style, bool) override
    {
        added.push_back({-id, style});
        return true;
    }
    std::vector<std::pair<int, unsigned>> added;
};
