// A garden plan dimensioned throughout: 10,000 horizontal dimensions of the
// beds, 2,000 angular dimensions of the bed corners and 2,000 radius
// dimensions of the tree circles, in a feet-and-inches drawing. A change of
// the drawing's units (CAD_DwgRegenAll) and the redraw into a 1920 x 1080
// image that lays every dimension out again is timed against drawing the
// same lines, arcs, markers and texts made as plain entities of their own.
//
// Before anything is timed: every dimension's parts have the plain
// entities' kinds, points (within 1e-9) and texts (byte for byte); the
// horizontal dimensions' extension lines, terminators and label stand where
// the layout rule puts them, worked out here from the defining points and
// the format; and the two images agree. The target is at most 1.5 times the
// plain entities' time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "bench/Kt2PlanSession.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbDimAng.h"
#include "core/entities/KtDbDimDia.h"
#include "core/entities/KtDbDimLin.h"
#include "core/entities/KtDbDimension.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtDimServices.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtVar.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/records/KtGeDimension.h"
#include "platform/PfDrawTarget.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kLinear = 10000, kAngular = 2000, kRadius = 2000;
// The beds: 100 columns by 100 rows of 8 by 5 feet, 10 and 6 feet apart.
constexpr int kColumns = 100;
constexpr double kBedW = 96, kBedH = 60, kStepX = 120, kStepY = 72;
// Where the horizontal dimension line lies below its bed.
constexpr double kBelow = 18;
// The unit types the change toggles between: feet and inches, decimal feet.
constexpr std::int32_t kFeetInches = 2, kDecimalFeet = 3;

[[noreturn]] void Die(const char* why)
{
    std::fprintf(stderr, "%s\n", why);
    std::exit(1);
}

KtGePoint3d BedCorner(int i) { return KtGePoint3d(12 + (i % kColumns) * kStepX, 12 + (i / kColumns) * kStepY, 0); }

void Fill(KtDwg& dwg)
{
    dwg.Variables().UnitLinearType = kFeetInches;
    KtDwgAddDrawing add(dwg);
    KtProperty property;
    property.SetToDefault(&dwg);
    auto dimension = [&](unsigned dmt) {
        KtProperty p = property;
        p.SetFlags(static_cast<std::int32_t>((static_cast<std::uint32_t>(p.Flags()) & ~KtDbDimension::kDmtMask) | dmt));
        return p;
    };
    for (int i = 0; i < kLinear; ++i) {
        const KtGePoint3d c = BedCorner(i);
        KtGeDML r;
        CAD_DimInitDMF(dwg.EntityHost(), r.m_format, KtDbDimension::kDmtHorizontal);
        r.m_points[0] = KtGePoint3d(c.x + kBedW, c.y, 0);
        r.m_points[1] = c;
        r.m_points[2] = KtGePoint3d(c.x + kBedW, c.y - kBelow, 0);
        r.m_points[3] = KtGePoint3d(c.x + kBedW / 2, c.y - kBelow, 0);
        const KtProperty p = dimension(KtDbDimension::kDmtHorizontal);
        KtDbEntity* made = nullptr;
        if (CAD_EntAddDimLin(&add, &r, &p, &made) != KT_STATUS_OK)
            Die("a horizontal dimension is refused");
    }
    // The angle at every fifth bed's lower-left corner, between its bottom
    // and its left side.
    for (int k = 0; k < kAngular; ++k) {
        const KtGePoint3d c = BedCorner(5 * k);
        KtGeDMA r;
        CAD_DimInitDMF(dwg.EntityHost(), r.m_format, KtDbDimension::kDmtAngular);
        r.m_points[0] = c;
        r.m_points[1] = KtGePoint3d(c.x + kBedW, c.y, 0);
        r.m_points[2] = c;
        r.m_points[3] = KtGePoint3d(c.x, c.y + kBedH, 0);
        r.m_points[4] = KtGePoint3d(c.x + 30, c.y + 30, 0);
        r.m_points[5] = r.m_points[4];
        const KtProperty p = dimension(KtDbDimension::kDmtAngular);
        KtDbEntity* made = nullptr;
        if (CAD_EntAddDimAng(&add, &r, &p, &made) != KT_STATUS_OK)
            Die("an angular dimension is refused");
    }
    // A tree of 1 to 2 feet radius in the middle of every fifth bed but one.
    for (int k = 0; k < kRadius; ++k) {
        const KtGePoint3d c = BedCorner(5 * k + 2);
        KtGeDMD r;
        CAD_DimInitDMF(dwg.EntityHost(), r.m_format, KtDbDimension::kDmtRadius);
        r.m_points[0] = KtGePoint3d(c.x + kBedW / 2, c.y + kBedH / 2, 0);
        r.m_value = 12 + (k % 13);
        r.m_points[1] = KtGePoint3d(r.m_points[0].x + r.m_value + 20, r.m_points[0].y + 10, 0);
        r.m_angle = KtGeAngle(std::atan2(10.0, r.m_value + 20));
        const KtProperty p = dimension(KtDbDimension::kDmtRadius);
        KtDbEntity* made = nullptr;
        if (CAD_EntAddDimDia(&add, &r, &p, &made) != KT_STATUS_OK)
            Die("a radius dimension is refused");
    }
    dwg.UndoClear();
}

// The drawing's dimensions, in the order they were added.
std::vector<KtDbDimension*> Dimensions(KtDwg& dwg)
{
    std::vector<KtDbDimension*> out;
    KtDbList* main = dwg.GetListMain();
    for (KtDbEntity* e = main ? main->Head() : nullptr; e; e = main->Next(e))
        if (auto* d = dynamic_cast<KtDbDimension*>(e))
            out.push_back(d);
    return out;
}

// A part as comparable values: its kind, its points and its text.
struct Piece {
    std::int32_t type = 0;
    std::vector<double> numbers;
    std::string text;
};

Piece Describe(KtDbEntity& e)
{
    Piece p;
    p.type = e.GetTYPE();
    if (auto* l = dynamic_cast<KtDbLine*>(&e)) {
        const KtGePoint3d a = l->startPoint(), b = l->endPoint();
        p.numbers = {a.x, a.y, a.z, b.x, b.y, b.z};
    } else if (auto* a = dynamic_cast<KtDbArc*>(&e)) {
        p.numbers = {a->center().x, a->center().y, a->radius(), double(a->startAngle()), double(a->endAngle())};
    } else if (auto* m = dynamic_cast<KtDbMarker*>(&e)) {
        const KtGeInstance& r = m->Placement();
        p.numbers = {r.Position().x, r.Position().y, r.ScaleFactors().sx, r.ScaleFactors().sy, double(r.Rotation()),
                     double(m->MarkerType())};
    } else if (auto* t = dynamic_cast<KtDbText*>(&e)) {
        p.numbers = {t->position().x, t->position().y, double(t->rotation()), t->widthFactor()};
        p.text = t->textString();
    }
    return p;
}

bool Same(const Piece& a, const Piece& b)
{
    if (a.type != b.type || a.text != b.text || a.numbers.size() != b.numbers.size())
        return false;
    for (std::size_t i = 0; i < a.numbers.size(); ++i)
        if (!(std::fabs(a.numbers[i] - b.numbers[i]) <= 1e-9))
            return false;
    return true;
}

// The part made again as a plain entity of the other drawing.
void Plain(KtDbEntity& part, KtDwg& into)
{
    std::unique_ptr<KtDbEntity> made = part.Copy();
    if (!made)
        Die("a part cannot be made as a plain entity");
    made->SetProperty(part.Property());
    into.GetListMain()->Add(made.release(), true);
}

struct Bench {
    bench::Kt2PlanSession session{"kt2-dimension-bench", kWidth, kHeight, [](KtDwg&) {}};
    std::unique_ptr<KtTables> tables = KtTablesInitTables();
    std::unique_ptr<KtDwg> dims = std::make_unique<KtDwg>();
    std::unique_ptr<KtDwg> plain = std::make_unique<KtDwg>();
    std::unique_ptr<PfDrawTarget> image{PfDrawTarget::Image(kWidth, kHeight, 96)};
    std::unique_ptr<KtView> view;
    std::unique_ptr<KtView> plainView;
    std::unique_ptr<KtDC> dc = std::make_unique<KtDC>();
    std::unique_ptr<KtDC> plainDc = std::make_unique<KtDC>();
    bool feetInches = true;

    Bench()
    {
        if (!dims->Create() || !plain->Create())
            Die("no drawing");
        session.host.dwg = dims.get();
        Fill(*dims);
        plain->Variables() = dims->Variables();
        // The whole plan in the view.
        const KtGeBox2d box(0, 0, 12 + kColumns * kStepX, 12 + (kLinear / kColumns) * kStepY);
        view = std::make_unique<KtView>(dims->ViewHost(), 0, nullptr, nullptr, nullptr);
        plainView = std::make_unique<KtView>(plain->ViewHost(), 0, nullptr, nullptr, nullptr);
        for (KtView* v : {view.get(), plainView.get()}) {
            KtGeBox2d b = box;
            v->SetView2d(CRect(0, 0, kWidth, kHeight), b, nullptr);
            v->SetRenderType(8);
        }
        dc->SetView(view.get());
        plainDc->SetView(plainView.get());
        // Every dimension laid out once; its parts made again as plain
        // entities in the second drawing.
        for (KtDbDimension* d : Dimensions(*dims)) {
            KtDbList* parts = d->GetEntList(1);
            if (!parts || !parts->Head())
                Die("a dimension lays out no parts");
            for (KtDbEntity* e = parts->Head(); e; e = parts->Next(e))
                Plain(*e, *plain);
        }
        plain->UndoClear();
    }
    ~Bench()
    {
        for (KtDC* d : {dc.get(), plainDc.get()})
            if (d->RefCount() > 0)
                d->Detach(0);
    }

    void DrawList(KtDC& into, KtDbList* list)
    {
        if (into.RefCount() == 0 && into.Attach(image.get(), 0, 0) != 1)
            Die("the image takes no drawing context");
        image->FillRect(PfRect{0, 0, kWidth, kHeight}, 0xFFFFFF);
        for (KtDbEntity* e = list->Head(); e; e = list->Next(e))
            e->Render(&into, 0);
        image->Finish();
        into.Detach(0);
    }
    // The unit change and the redraw that lays the dimensions out again.
    void Ours()
    {
        feetInches = !feetInches;
        dims->Variables().UnitLinearType = feetInches ? kFeetInches : kDecimalFeet;
        if (CAD_DwgRegenAll(dims->EntityHost()) != KT_STATUS_OK)
            Die("the drawing is not laid out again");
        DrawList(*dc, dims->GetListMain());
    }
    void Peer() { DrawList(*plainDc, plain->GetListMain()); }

    std::vector<std::uint32_t> Pixels() const
    {
        std::vector<std::uint32_t> out(std::size_t(kWidth) * kHeight);
        const unsigned char* a = image->Data();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                std::uint32_t u;
                std::memcpy(&u, a + std::size_t(y) * image->Stride() + std::size_t(x) * 4, 4);
                out[std::size_t(y) * kWidth + std::size_t(x)] = u & 0xFFFFFF;
            }
        return out;
    }
};

Bench& TheBench()
{
    static Bench b;
    return b;
}

// The horizontal dimension of bed i by the layout rule: the extension lines
// from the break length beside their points to the overrun beyond the
// dimension line, the terminators at the line's ends, the label in the
// middle of the line.
bool HorizontalByRule(KtDbDimension& d, int i, std::string& why)
{
    const KtGeDMF& f = d.Format();
    const KtGePoint3d c = BedCorner(i);
    const double y = c.y - kBelow;
    const double xs[2] = {c.x + kBedW, c.x};
    int extensions = 0, terminators = 0, texts = 0;
    KtDbList* parts = d.GetEntList(1);
    for (KtDbEntity* e = parts->Head(); e; e = parts->Next(e)) {
        const std::uint32_t role = e->Property().Mode();
        if (role == KtDbDimension::kRoleExtension1 || role == KtDbDimension::kRoleExtension2) {
            const double x = xs[role == KtDbDimension::kRoleExtension1 ? 0 : 1];
            auto* l = dynamic_cast<KtDbLine*>(e);
            const KtGePoint3d a = l ? l->startPoint() : KtGePoint3d(), b = l ? l->endPoint() : KtGePoint3d();
            if (!l || std::fabs(a.x - x) > 1e-9 || std::fabs(b.x - x) > 1e-9
                || std::fabs(std::max(a.y, b.y) - (c.y - f.m_breakLength)) > 1e-9
                || std::fabs(std::min(a.y, b.y) - (y - f.m_overrun)) > 1e-9) {
                why = "an extension line stands elsewhere";
                return false;
            }
            ++extensions;
        } else if (role == KtDbDimension::kRoleTerminator1 || role == KtDbDimension::kRoleTerminator2) {
            auto* m = dynamic_cast<KtDbMarker*>(e);
            const double x = xs[role == KtDbDimension::kRoleTerminator1 ? 0 : 1];
            if (!m || std::fabs(m->position().x - x) > 1e-9 || std::fabs(m->position().y - y) > 1e-9) {
                why = "a terminator stands elsewhere";
                return false;
            }
            ++terminators;
        } else if (role == KtDbDimension::kRoleText) {
            auto* t = dynamic_cast<KtDbText*>(e);
            if (!t || std::fabs(t->position().x - (c.x + kBedW / 2)) > 1e-9 || t->textString().empty()) {
                why = "the label stands elsewhere";
                return false;
            }
            ++texts;
        }
    }
    if (extensions != 2 || terminators != (f.m_flags & 0x1F ? 2 : 0) || texts != 1) {
        why = "not two extension lines, two terminators and one label";
        return false;
    }
    return true;
}

bool Agree()
{
    Bench& b = TheBench();
    const std::vector<KtDbDimension*> dims = Dimensions(*b.dims);
    if (dims.size() != std::size_t(kLinear + kAngular + kRadius)) {
        std::fprintf(stderr, "%zu dimensions, not %d\n", dims.size(), kLinear + kAngular + kRadius);
        return false;
    }
    // The parts against the plain entities, one by one.
    KtDbList* plainList = b.plain->GetListMain();
    KtDbEntity* next = plainList->Head();
    std::size_t pieces = 0;
    for (std::size_t k = 0; k < dims.size(); ++k) {
        KtDbList* parts = dims[k]->GetEntList(1);
        for (KtDbEntity* e = parts->Head(); e; e = parts->Next(e), next = plainList->Next(next), ++pieces)
            if (!next || !Same(Describe(*e), Describe(*next))) {
                std::fprintf(stderr, "dimension %zu: a part differs from its plain entity\n", k);
                return false;
            }
        std::string why;
        if (k < std::size_t(kLinear) && !HorizontalByRule(*dims[k], int(k), why)) {
            std::fprintf(stderr, "horizontal dimension %zu: %s\n", k, why.c_str());
            return false;
        }
    }
    if (next) {
        std::fprintf(stderr, "more plain entities than parts\n");
        return false;
    }
    // The two drawings draw the same picture, after a unit change and back.
    b.Ours();
    b.Ours();
    const std::vector<std::uint32_t> ours = b.Pixels();
    b.Peer();
    const std::vector<std::uint32_t> peer = b.Pixels();
    long same = 0, inked = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        same += ours[i] == peer[i];
        inked += ours[i] != 0xFFFFFF;
    }
    const double n = double(ours.size());
    std::printf("%zu dimensions, %zu parts as their plain entities; %.3f %% of pixels alike, %.1f %% inked\n",
                dims.size(), pieces, same * 100 / n, inked * 100 / n);
    return same >= 0.999 * n && inked > long(n / 100);
}

void Ratios()
{
    Bench& b = TheBench();
    double ours = 0, peer = 0;
    bench::alternateMs([&] { b.Ours(); }, [&] { b.Peer(); }, ours, peer);
    bench::reportRatio("unit change: 14,000 dimensions laid out again and drawn", ours, "their parts as entities",
                       peer, 1.5);
}

void BM_UnitChange(benchmark::State& state)
{
    for (auto _ : state)
        TheBench().Ours();
}
BENCHMARK(BM_UnitChange)->Unit(benchmark::kMillisecond);

void BM_PlainEntities(benchmark::State& state)
{
    for (auto _ : state)
        TheBench().Peer();
}
BENCHMARK(BM_PlainEntities)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::checkedRun(argc, argv, {{&Agree, "the dimensions and their plain entities disagree"}}, &Ratios);
}
