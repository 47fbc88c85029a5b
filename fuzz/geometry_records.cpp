// The font, dimension-format and guides readers under any bytes. The first
// byte chooses the record and, for fonts, the file version it is read as.
// Each reader either reads its record whole or throws the stream's error and
// leaves its object exactly as it was; it never reads past the end; and what
// it read whole writes out and reads back the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/support/FuzzSeeds.h"
#include "geometry/records/KtGeDimension.h"
#include "geometry/records/KtGeFont.h"
#include "geometry/records/KtGeGuides.h"
#include "platform/PfFile.h"
#include "platform/PfTextCodec.h"
#include "tests/support/geometry/GeTestStream.h"

namespace {

const GeTestFonts kFonts({"Standard", "Arial", "Times"}, 2);

bool same(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool same(const KtGeFont& a, const KtGeFont& b)
{
    return same(a.Width(), b.Width()) && same(a.Height(), b.Height()) && same(a.Rotation(), b.Rotation())
        && same(a.Oblique(), b.Oblique()) && a.Flags() == b.Flags() && a.FaceRow() == b.FaceRow();
}

bool same(const KtGeDMF& a, const KtGeDMF& b)
{
    return same(a.m_font, b.m_font) && a.m_units == b.m_units && a.m_precision == b.m_precision
        && same(a.m_tolerancePlus, b.m_tolerancePlus) && same(a.m_toleranceMinus, b.m_toleranceMinus)
        && same(a.m_toleranceHeight, b.m_toleranceHeight) && same(a.m_breakLength, b.m_breakLength)
        && same(a.m_overrun, b.m_overrun) && same(a.m_leaderLength, b.m_leaderLength)
        && same(a.m_terminatorSize, b.m_terminatorSize) && a.m_flags == b.m_flags && a.m_label == b.m_label;
}

bool same(const KtGeGuides& a, const KtGeGuides& b)
{
    if (a.LineCount() != b.LineCount() || a.CircleCount() != b.CircleCount())
        return false;
    for (int i = 0; i < a.LineCount(); ++i) {
        AcGePoint2d p, q;
        AcGeVector2d d, e;
        a.Line(i, p, d);
        b.Line(i, q, e);
        if (!same(p.x, q.x) || !same(p.y, q.y) || !same(d.x, e.x) || !same(d.y, e.y))
            return false;
    }
    for (int i = 0; i < a.CircleCount(); ++i) {
        AcGePoint2d p, q;
        double r = 0, s = 0;
        a.Circle(i, p, r);
        b.Circle(i, q, s);
        if (!same(p.x, q.x) || !same(p.y, q.y) || !same(r, s))
            return false;
    }
    return true;
}

template <class Write>
std::vector<std::uint8_t> written(Write write)
{
    PfMemFile file;
    {
        GeTestSave save(&file);
        save.SetFontNames(&kFonts);
        write(save);
    }
    return file.TakeData();
}

// Reads with read; true when whole. A stream error must leave the object
// unchanged (checked by the caller), anything else is a broken promise.
template <class Read>
bool readWith(HvLoad& load, Read read)
{
    try {
        read(load);
        return true;
    } catch (const PfArchiveError&) {
        return false;
    }
}

template <class T, class Read, class Write>
void check(HvLoad& load, T object, Read read, Write write)
{
    const T before = object;
    if (!readWith(load, [&](HvLoad& l) { read(object, l); })) {
        if (!same(object, before))
            std::abort();
        return;
    }
    // Written in the current form and read back, it is the same object.
    std::vector<std::uint8_t> bytes = written([&](HvSave& s) { write(object, s); });
    PfMemFile file(bytes);
    GeTestLoad again(&file);
    again.SetFontNames(&kFonts);
    T back{};
    if (!readWith(again, [&](HvLoad& l) { read(back, l); }) || again.BytesLeft() != 0)
        std::abort();
    if (!same(back, object))
        std::abort();
}

const uint16_t kVersions[4][2] = {{415, 0}, {402, 0}, {401, 2}, {401, 3}};

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    KtGeFont font;
    font.SetWidth(0.5).SetHeight(2).SetRotation(0.25).SetOblique(0.125).SetFaceRow(1).SetBold().SetVertical();
    KtGeDMF dmf;
    dmf.m_font = font;
    dmf.m_label = "<> mm";
    dmf.SetTerminatorType(5).SetAlignment(3);
    KtGeGuides guides;
    guides.AddLine(AcGePoint3d(0, 3, 0), AcGeVector3d(1, 0, 0));
    guides.AddLine(AcGePoint3d(2, 0, 0), AcGeVector3d(0, 1, 0));
    guides.AddCircle(AcGePoint3d(1, 1, 0), 3);
    auto seed = [](char op, const std::vector<std::uint8_t>& bytes) {
        // GCC 12's bug 105329 at -O2: it sees std::string copy over itself; a literal or another string is copied.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
        return std::string(1, op) + std::string(bytes.begin(), bytes.end());
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    };
    std::vector<std::uint8_t> f = written([&](HvSave& s) { font.Save_CAD3D(s); });
    std::vector<std::uint8_t> d = written([&](HvSave& s) { dmf.Save_CAD3D(s); });
    std::vector<std::uint8_t> g = written([&](HvSave& s) { guides.Save_CAD3D(s); });
    // The version-401 row form: width, height, two unused doubles around the
    // rotation, the row.
    std::vector<std::uint8_t> row(f.begin(), f.begin() + 16);
    row.insert(row.end(), 8, 0);
    row.insert(row.end(), f.begin() + 16, f.begin() + 24);
    row.insert(row.end(), 8, 0);
    row.insert(row.end(), {1, 0, 0, 0});
    return {seed(0, f), seed(2, row), seed(3, f), seed(4, d), seed(8, g), seed(8, {0, 0, 0, 0x80}),
        seed(4, std::vector<std::uint8_t>(d.begin(), d.begin() + d.size() / 2))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t op = data[0];
    PfMemFile file(std::vector<std::uint8_t>(data + 1, data + size));
    GeTestLoad load(&file);
    load.SetFontNames(&kFonts);
    const uint16_t* version = kVersions[op & 3];
    load.SetVersion(version[0]);
    load.SetTableRevision(version[1]);
    switch ((op >> 2) % 3) {
    case 0: {
        char name[8] = "";
        check(
            load, KtGeFont(), [&](KtGeFont& f, HvLoad& l) { f.Load_CAD3D(l, name, sizeof name); },
            [](const KtGeFont& f, HvSave& s) { f.Save_CAD3D(s); });
        if (std::strlen(name) >= sizeof name || !PfTextCodec::IsValidUtf8(name))
            std::abort();
        break;
    }
    case 1:
        check(
            load, KtGeDMF(), [](KtGeDMF& d, HvLoad& l) { d.Load_CAD3D(l); },
            [](const KtGeDMF& d, HvSave& s) { d.Save_CAD3D(s); });
        break;
    default: {
        KtGeGuides start;
        start.AddCircle(AcGePoint3d(5, 5, 0), 1);
        check(
            load, start, [](KtGeGuides& g, HvLoad& l) { g.Load_CAD3D(l); },
            [](const KtGeGuides& g, HvSave& s) { g.Save_CAD3D(s); });
        break;
    }
    }
    if (load.GetPosition() > size - 1)
        std::abort();
    return 0;
}
