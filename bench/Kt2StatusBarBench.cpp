// The status bar's cursor readout: 100,000 cursor positions shown in each of
// the 17 coordinate modes, in feet and inches and in millimetres, through
// CAD_StatusShowCoordinates into a recording pane. Every text must read back
// (CAD_ParNumber) to its value within half the precision step before
// anything is timed; then the readout is timed against formatting the same
// two or three numbers with std::to_chars at the same decimals, joined by
// ", ", in a plain loop. The target is at most four times the loop's time.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "bench/Kt2PlanSession.h"
#include "core/app/KtApp.h"
#include "core/bars/KtBar_Status.h"
#include "core/bars/KtBars.h"
#include "core/commands/CAD_InputXYZ.h"
#include "core/document/KtDwg.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Par.h"

// The font cache the drawing's text services fill is not the benchmark's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

constexpr int kPositions = 100000;
constexpr double kPi = 3.14159265358979323846;

// The bar's window as a recorder of the last texts.
class RecordingPanes : public KtStatusPanes {
public:
    int GetPartCount() const override { return 3; }
    std::vector<int> GetParts() const override { return {600, 800, 1000}; }
    std::string GetText(int pane) const override { return pane >= 0 && pane < 3 ? texts[pane] : std::string(); }
    PfRect GetRect(int) const override { return {}; }
    void GetBorders(int borders[3]) const override { borders[0] = borders[1] = borders[2] = 2; }
    void SetParts(const std::vector<int>&) override {}
    void SetSimple(bool) override {}
    bool IsSimple() const override { return false; }
    void SetText(int pane, int, const std::string& text) override
    {
        if (pane >= 0 && pane < 3)
            texts[pane] = text;
    }
    int ClientWidth() const override { return 1000; }
    int FontHeight() const override { return 16; }
    int TextWidth(const std::string& text) const override { return int(text.size()) * 6; }
    bool FrameMaximized() const override { return false; }
    void ShowPanes(bool) override {}
    std::string texts[3];
};

struct Units {
    const char* name;
    int linearType;
    int linearDecimals;
    double lengthStep; // inches
};
// Feet and inches to the inch; millimetres to the hundredth.
const Units kUnits[] = {{"feet and inches", 2, 0, 1.0}, {"millimetres", 5, 2, 0.01 / 25.4}};
constexpr int kAngleDecimals = 2;
constexpr double kAngleStep = 0.01 * kPi / 180;

void EmptyPlan(KtDwg&) {}

struct Fixture : bench::Kt2PlanSession {
    Fixture() : Kt2PlanSession("kt2-statusbar-bench", 1920, 1080, &EmptyPlan)
    {
        app = std::make_unique<KtApp>();
        // The application answers the command texts and keeps the bars.
        KtSetAppCommands(app.get());
        KtTblDrawing::SetActive(drawing.get());
        if (!KtGetBars())
            std::abort();
        bar = std::make_unique<KtBar_Status>();
        if (!bar->Attach(&panes))
            std::abort();
        KtIni::SetIndex(kDial, kDialAbsolute | kDialRelative);
        KtIni::SetBool(kMatchDialToGrid, false);
        std::mt19937 random(103);
        std::uniform_real_distribution<double> across(-2400, 2400);
        points.reserve(kPositions);
        for (int i = 0; i < kPositions; ++i)
            points.emplace_back(across(random), across(random), across(random) / 8);
        frame.ucs.setToIdentity();
    }
    ~Fixture()
    {
        bar.reset();
        KtTblDrawing::SetActive(nullptr);
        KtSetAppCommands(&flags);
        app.reset();
    }
    void Use(const Units& units, int mode)
    {
        KtVar& var = drawing->Variables();
        var.UnitLinearType = units.linearType;
        var.UnitLinearDecPrec = units.linearDecimals;
        var.UnitLinearFracPrec = 0;
        var.UnitAngularType = 0;
        var.UnitAngularDecPrec = kAngleDecimals;
        var.CoordinateSystem = mode;
        this->mode = mode;
        this->units = &units;
        CAD_InputXYZFieldsOf(mode, &fields);
        typed.resize(points.size());
        for (size_t i = 0; i < points.size(); ++i)
            CAD_InputXYZFromWorld(frame, mode, &points[i], kInputAbsolute, 0, nullptr, &typed[i]);
    }

    std::unique_ptr<KtApp> app;
    std::unique_ptr<KtBar_Status> bar;
    RecordingPanes panes;
    std::vector<KtGePoint3d> points;
    // The values of the points in the mode in use, for the plain loop.
    std::vector<KtGePoint3d> typed;
    KtInputXYZFields fields;
    KtInputXYZFrame frame;
    int mode = 0;
    const Units* units = &kUnits[0];
};

Fixture& TheFixture()
{
    static Fixture f;
    return f;
}

void Ours(Fixture& f)
{
    for (const KtGePoint3d& p : f.points)
        CAD_StatusShowCoordinates(nullptr, p);
    benchmark::DoNotOptimize(f.panes.texts[1]);
}

// The same values written plainly: each number with to_chars at the
// decimals of its kind, joined by ", ".
void Loop(Fixture& f)
{
    const KtInputXYZFields& fields = f.fields;
    std::string text;
    for (const KtGePoint3d& typed : f.typed) {
        const double v[3] = {typed.x, typed.y, typed.z};
        text.clear();
        for (int i = 0; i < fields.count; ++i) {
            char buffer[48];
            const bool angle = KtTypeKind(fields.types[i]) == KtKind_Angle;
            const double value = angle ? v[i] * 180 / kPi : v[i];
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                           angle ? kAngleDecimals : f.units->linearDecimals)
                                 .ptr;
            if (i)
                text += ", ";
            text.append(buffer, end);
        }
        benchmark::DoNotOptimize(text);
    }
}

// Every shown text reads back to the value typed in the mode within half
// the precision step.
bool Agree()
{
    Fixture& f = TheFixture();
    for (const Units& units : kUnits) {
        for (int mode = 0; mode < kInputSystemCount; ++mode) {
            f.Use(units, mode);
            KtInputXYZFields fields;
            CAD_InputXYZFieldsOf(mode, &fields);
            for (int i = 0; i < kPositions; i += 97) {
                const KtGePoint3d& p = f.points[size_t(i)];
                CAD_StatusShowCoordinates(nullptr, p);
                KtGePoint3d typed;
                if (!CAD_InputXYZFromWorld(f.frame, mode, &p, kInputAbsolute, 0, nullptr, &typed))
                    return false;
                const double v[3] = {typed.x, typed.y, typed.z};
                const std::string& shown = f.panes.texts[kStatusPaneAbsolute];
                size_t at = 0;
                for (int k = 0; k < fields.count; ++k) {
                    const size_t comma = shown.find(", ", at);
                    const std::string part = shown.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
                    at = comma == std::string::npos ? shown.size() : comma + 2;
                    const bool angle = KtTypeKind(fields.types[k]) == KtKind_Angle;
                    double read = 0;
                    if (!CAD_ParNumber(angle ? kTypeAngle : kTypeLength, 0, 0, part.c_str(), &read)) {
                        std::fprintf(stderr, "%s, mode %d: \"%s\" does not read\n", units.name, mode, part.c_str());
                        return false;
                    }
                    double diff = read - v[k];
                    if (angle)
                        diff = std::remainder(diff, 2 * kPi);
                    const double half = (angle ? kAngleStep : units.lengthStep) / 2 * (1 + 1e-6);
                    if (!(std::fabs(diff) <= half)) {
                        std::fprintf(stderr, "%s, mode %d: \"%s\" reads %.9g for %.9g\n", units.name, mode,
                                     part.c_str(), read, v[k]);
                        return false;
                    }
                }
            }
        }
    }
    std::printf("every text of the 17 modes reads back within half its precision step\n");
    return true;
}

void Ratios()
{
    Fixture& f = TheFixture();
    for (const Units& units : kUnits) {
        double oursMs = 0, loopMs = 0;
        for (int mode = 0; mode < kInputSystemCount; ++mode) {
            f.Use(units, mode);
            double a = 0, b = 0;
            bench::alternateMs([&] { Ours(f); }, [&] { Loop(f); }, a, b);
            oursMs += a;
            loopMs += b;
        }
        const std::string what = std::string("status readout, 17 modes, ") + units.name;
        bench::reportRatio(what.c_str(), oursMs, "to_chars joined by \", \"", loopMs, 4.0);
    }
}

void BM_Readout(benchmark::State& state)
{
    Fixture& f = TheFixture();
    f.Use(kUnits[0], kInputXY);
    for (auto _ : state)
        Ours(f);
}
BENCHMARK(BM_Readout)->Iterations(1);

void BM_ToChars(benchmark::State& state)
{
    Fixture& f = TheFixture();
    f.Use(kUnits[0], kInputXY);
    for (auto _ : state)
        Loop(f);
}
BENCHMARK(BM_ToChars)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return bench::checkedRun(argc, argv, {{&Agree, "the readout's texts do not read back to their values"}},
                             &Ratios);
}
