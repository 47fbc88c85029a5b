// Viewport records under any bytes, read as a file of version 415 is read
// (no drawing): ReadEntity gives a viewport, skips the record or throws the
// file error, nothing else. A viewport it gives answers its extent, scene,
// fit and scales, draws into a small view (whole, rubber band, sheet box,
// nested), inquires and transforms without failing, and writes and reads
// back to the same bytes.
#include "core/draw/KtDbViewport.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/render/KtViewTypes.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "fuzz/support/FuzzEntityRecords.h"
#include "fuzz/support/FuzzInquiry.h"
#include "fuzz/support/FuzzSeeds.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "platform/PfFile.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

void Exercise(KtDbViewport& v)
{
    KtGeExtent extent;
    v.GetExtent(extent);
    v.SceneRow();
    int byWidth = 0;
    v.FitScale(KtGeBox2d(0, 0, 10, 5), &byWidth);
    v.FitScale(v.SceneBox(), &byWidth);
    double paper = 0, world = 0;
    v.SplitScale(paper, world);
    KtView view(nullptr, 0, nullptr, nullptr, nullptr);
    KtGeBox2d box(0, 0, 64, 64);
    view.SetView2d(CRect(0, 0, 64, 64), box, nullptr);
    for (unsigned flags : {0u, 0x80u, 0x40u, 0x4u, 0x800u, unsigned(KtDbViewport::kRenderInViewport)}) {
        KtDC dc;
        if (dc.BitmapStart(&view, 0xFFFFFF) == 1) {
            v.Render(&dc, flags);
            dc.BitmapEnd();
        }
        // The culling box is the view's again.
        if (view.GetClipBox2WC().Min().x != box.Min().x || view.GetClipBox2WC().Max().y != box.Max().y)
            std::abort();
    }
    FuzzNoInquiry inquiry;
    v.Inquire(&inquiry);
    std::unique_ptr<KtDbEntity> copy = v.Copy();
    auto* c = static_cast<KtDbViewport*>(copy.get());
    c->SetWorldScale(240);
    c->SetPageScale(std::nan(""));
    c->TransformBy(KtGeMatrix3d::scaling(2, 8, 1, AcGePoint3d::kOrigin));
    c->TransformBy(KtGeMatrix3d::scaling(0.0, AcGePoint3d::kOrigin));
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    std::vector<std::string> seeds;
    auto make = [](const KtGeBox2d& box, const std::string& scene, double scale, bool fixed) {
        auto v = std::make_unique<KtDbViewport>();
        // Members are set through the record itself: a viewport read from a
        // record of the values wanted.
        PfMemFile file;
        KtSaveContext ctx(nullptr, &file);
        v->WriteEntity(ctx);
        ctx.Flush();
        std::vector<std::uint8_t> bytes = file.GetData();
        PfMemFile tailFile;
        KtSaveContext tail(nullptr, &tailFile);
        tail.WriteBox2d(box);
        tail.WriteString(scene);
        tail.WriteInt(3);
        tail.WriteDouble(scale);
        tail.WriteInt(fixed ? 1 : 0);
        tail.WriteInt(0);
        tail.WriteInt(0);
        tail.Flush();
        PfMemFile plainFile;
        KtSaveContext plain(nullptr, &plainFile);
        plain.WriteBox2d(v->Box());
        plain.WriteString(v->SceneName());
        plain.WriteInt(v->ScaleType());
        plain.WriteDouble(v->StoredScale());
        plain.WriteInt(0);
        plain.WriteInt(1);
        plain.WriteInt(0);
        plain.Flush();
        const std::vector<std::uint8_t> old = plainFile.GetData(), now = tailFile.GetData();
        bytes.resize(bytes.size() - old.size());
        bytes.insert(bytes.end(), now.begin(), now.end());
        // The record's length follows its type: 32 bits, the body's bytes.
        const std::uint32_t length = std::uint32_t(bytes.size() - 8);
        for (int i = 0; i < 4; ++i)
            bytes[4 + i] = std::uint8_t(length >> (8 * i));
        return bytes;
    };
    const std::vector<std::vector<std::uint8_t>> records = {
        make(KtGeBox2d(0, 0, 120, 60), "Patio", 1.0 / 96, true),
        make(KtGeBox2d(10, 20, 30, 90), "Front yard", 1.0 / 48, false),
        make(KtGeBox2d(50, 40, 10, 20), "", 0.0, false),
        make(KtGeBox2d(-1e300, -1e300, 1e300, 1e300), std::string(10000, 'x'), -1.0, true),
        make(KtGeBox2d(0, 0, 64, 64), "\xC3\x28\xFF", std::numeric_limits<double>::quiet_NaN(), true),
        make(KtGeBox2d(0, 0, 1, 1), "Tiny", 1e-300, true),
    };
    for (const std::vector<std::uint8_t>& r : records) {
        // Every seed is a viewport's record.
        PfMemFile check(r);
        KtLoad load(nullptr, &check);
        load.SetVersion(415);
        std::unique_ptr<KtDbEntity> e;
        if (!FuzzReadNextEntity(load, r.size(), e) || !dynamic_cast<KtDbViewport*>(e.get()))
            std::abort();
        std::string s(1, '\x9f');
        s.append(r.begin(), r.end());
        seeds.push_back(s);
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    PfMemFile file(std::vector<std::uint8_t>(data + 1, data + size));
    KtLoad load(nullptr, &file);
    load.SetVersion(415);
    FuzzEntityRecords<KtDbViewport>(load, size - 1, [](auto& v) { Exercise(v); });
    return 0;
}
