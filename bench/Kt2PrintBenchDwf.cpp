// The print benchmark's DWF case: a compressed binary DWF export of a
// 100,000-line plan against a loop that writes the same polyline opcodes
// (the file's header, 'p', the count and relative 32-bit points) through
// zlib into one compressed block and the end marker, with nothing else. Before
// timing: both files read back to the same polylines, and those are the
// plan's lines mapped by hand from the grown extent.
//
// Kt2PrintBench.cpp's main calls Kt2PrintBenchDwf(): false when the check
// fails (nothing is timed then), else the ratio is printed with "ok" or
// "MISSED".
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "bench/Kt2PrintBenchLines.h"
#include "core/document/KtDwg.h"
#include "core/dwf/DwfReader.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/exchange/DwfExport.h"
#include "core/settings/KtIni.h"
#include "core/stream/KtNullFile.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/util/KtAppContext.h"
#include "tests/support/kt2/KtTestApp.h"

bool Kt2PrintBenchDwf();

namespace {

constexpr int kLines = 100000;

std::vector<std::uint8_t> Export(KtDwg& dwg)
{
    KtMemFile file;
    KtSaveContext save(dwg.EntityHost(), &file);
    if (DwfWriteDrawing(&save) != 1)
        return {};
    save.Flush();
    return file.GetData();
}

// The peer: the same polylines as opcodes through zlib, in one block of
// opcode 0x0011 ('{', its size, the opcode, the zlib stream, '}').
std::vector<std::uint8_t> PeerWrite(const std::vector<DwfDrawable>& lines)
{
    std::vector<std::uint8_t> out;
    auto put = [&](const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    };
    put("(DWF V06.00)", 12);
    z_stream z{};
    deflateInit(&z, Z_DEFAULT_COMPRESSION);
    std::vector<std::uint8_t> packed;
    unsigned char chunk[16384];
    auto drain = [&](int flush) {
        int status = Z_OK;
        do {
            z.next_out = chunk;
            z.avail_out = sizeof chunk;
            status = deflate(&z, flush);
            const std::size_t made = sizeof chunk - z.avail_out, at = packed.size();
            packed.resize(at + made);
            if (made > 0)
                std::memcpy(packed.data() + at, chunk, made);
        } while (z.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    };
    std::vector<std::uint8_t> ops;
    std::int32_t cx = 0, cy = 0;
    for (const DwfDrawable& d : lines) {
        ops.push_back('p');
        ops.push_back(std::uint8_t(d.points.size()));
        for (const WT_Logical_Point& p : d.points) {
            const std::uint32_t dx = std::uint32_t(p.m_x) - std::uint32_t(cx), dy = std::uint32_t(p.m_y) - std::uint32_t(cy);
            for (int k = 0; k < 4; ++k)
                ops.push_back(std::uint8_t(dx >> (8 * k)));
            for (int k = 0; k < 4; ++k)
                ops.push_back(std::uint8_t(dy >> (8 * k)));
            cx = p.m_x;
            cy = p.m_y;
        }
        if (ops.size() >= 4096) {
            z.next_in = ops.data();
            z.avail_in = uInt(ops.size());
            drain(Z_NO_FLUSH);
            ops.clear();
        }
    }
    z.next_in = ops.data();
    z.avail_in = uInt(ops.size());
    drain(Z_FINISH);
    deflateEnd(&z);
    const auto size = std::uint32_t(packed.size() + 3);
    const std::uint8_t head[7] = {'{', std::uint8_t(size), std::uint8_t(size >> 8), std::uint8_t(size >> 16),
        std::uint8_t(size >> 24), 0x11, 0x00};
    put(head, 7);
    put(packed.data(), packed.size());
    put("}", 1);
    put("(EndOfDWF)", 10);
    return out;
}

std::vector<DwfDrawable> Polylines(const std::vector<std::uint8_t>& bytes)
{
    DwfDocument doc;
    std::string why;
    if (!DwfRead(bytes.data(), bytes.size(), doc, &why)) {
        std::fprintf(stderr, "DWF read: %s\n", why.c_str());
        return {};
    }
    std::vector<DwfDrawable> out;
    for (DwfDrawable& d : doc.drawables)
        if (d.kind == DwfDrawable::Kind::Polyline)
            out.push_back(std::move(d));
    return out;
}

} // namespace

bool Kt2PrintBenchDwf()
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kt2-print-bench-dwf-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    KtTestApp app((folder / "settings").string());
    KtAppContext* before = KtSetAppContext(&app);
    bool ok = false;
    {
        std::unique_ptr<KtTables> tables = KtTablesInitTables();
        // 250 columns of 400 lines, one unit apart.
        std::unique_ptr<KtDwg> dwg = bench::LinesPlan(kLines, 250);
        KtIni::SetBoolean(kIniDwfWriteBinary, 1);
        KtIni::SetBoolean(kIniDwfWriteCompressed, 1);
        KtIni::SetIndex(kIniEnlargePercentage, 6);
        const std::vector<std::uint8_t> ours = Export(*dwg);
        const std::vector<DwfDrawable> lines = Polylines(ours);
        const std::vector<DwfDrawable> peerLines = Polylines(PeerWrite(lines));
        // The plan by hand: extent 0..249.75 by 0..399.5, grown by 6 %.
        const double w = 249.75, h = 399.5, ox = -w * 0.03, oy = -h * 0.03, scale = 536870912.0 / (h * 1.06);
        ok = lines.size() == std::size_t(kLines) && peerLines.size() == lines.size();
        for (std::size_t i = 0; ok && i < lines.size(); ++i) {
            const double x = double(i % 250), y = double(i / 250);
            const WT_Logical_Point a{std::int32_t(std::trunc((x - ox) * scale)), std::int32_t(std::trunc((y - oy) * scale))};
            const WT_Logical_Point b{std::int32_t(std::trunc((x + 0.75 - ox) * scale)),
                std::int32_t(std::trunc((y + 0.5 - oy) * scale))};
            ok = lines[i].points == std::vector<WT_Logical_Point>{a, b} && peerLines[i].points == lines[i].points;
        }
        if (!ok) {
            std::fprintf(stderr, "the DWF export and the zlib loop read back different polylines; nothing timed\n");
        } else {
            std::printf("%d lines, %zu bytes of compressed DWF\n", kLines, ours.size());
            const double oursMs = bench::medianMs([&] { Export(*dwg); });
            const double peerMs = bench::medianMs([&] { PeerWrite(lines); });
            bench::reportRatio("compressed DWF export of 100,000 lines", oursMs, "polyline opcodes through zlib",
                peerMs, 1.5);
        }
        dwg.reset();
    }
    KtSetAppContext(before);
    std::filesystem::remove_all(folder);
    return ok;
}
