// Text records under any bytes, read as a file of version 401 (revision 0
// or 4), 402, 411 or 415 is read (no drawing): ReadEntity gives an entity,
// skips the record or throws the file error, nothing else, and allocates no
// more than the bytes hold. A text it gives has a width factor in (0, 4],
// an alignment row of the table, wrap widths not negative; it answers its
// box, run start points, wrap, inquiry and transforms, and writes and reads
// back to the same bytes.
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbText.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "fuzz/support/FuzzEntityRecords.h"
#include "fuzz/support/FuzzSeeds.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeMatrix.h"

#include <cmath>
#include <cstdlib>

namespace {

void Exercise(KtDbText& t)
{
    if (!(t.widthFactor() > 0.0 && t.widthFactor() <= 4.0))
        std::abort();
    if (t.alignment() < 0 || t.alignment() > 8)
        std::abort();
    if (t.WrapWidth() < 0.0 || t.WrapHeight() < 0.0 || std::isnan(t.WrapWidth()))
        std::abort();
    KtGeExtent extent;
    t.GetExtent(extent);
    std::vector<KtGePoint3d> starts;
    t.fragmentPoints(starts, 0, nullptr);
    if (starts.size() != static_cast<std::size_t>(t.fragments().GetSize()))
        std::abort();
    t.MPF();
    KtMatchProperty match;
    match.which = 0xFF;
    t.GetMatchProperty(match);
    std::unique_ptr<KtDbEntity> copy = t.Copy();
    auto* c = static_cast<KtDbText*>(copy.get());
    // Wrapping at a small width ends: every split leaves a shorter run.
    c->SetWrapWidth(0.5);
    c->SetWrapWidth(0.0);
    KtGeMatrix3d m;
    m.setToScaling(2.0, AcGePoint3d::kOrigin);
    c->TransformBy(m);
}

KtDbText Make(const char* text, double height, std::int32_t row, double wrap, double tab, bool threeD)
{
    KtDbText t;
    KtTextFragment run;
    run.SetHeight(height);
    t.SetTextString(text, run);
    t.setAlignment(row);
    t.SetWrapWidth(wrap);
    t.SetWrapHeight(wrap / 2);
    t.SetTabWidth(tab);
    t.setRotation(KtGeAngle(0.5));
    t.setWidthFactor(0.8);
    if (threeD)
        t.setPosition(KtGePoint3d(1, 2, 3));
    return t;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    KtDbText plain = Make("Oak", 0.5, 4, 0, 0.25, false);
    KtDbText wrapped = Make("aaaa bbbb cccc dddd\r\nee\tff", 1.0, 0, 10, 0.5, true);
    KtDbText empty = Make("", 1.0, 8, 0, 0, false);
    KtDbText formula = Make("Plant <name> here", 1.0, 2, 0, 1.0, false);
    formula.SetFlags(formula.Flags() | KtDbText::kFlagFormula);
    std::vector<std::string> seeds;
    for (KtDbText* t : {&plain, &wrapped, &empty, &formula}) {
        seeds.push_back(FuzzVersionedSeed('\xf0', *t));
        seeds.push_back(FuzzVersionedSeed('\xc0', *t));
    }
    // An old single-run record of version 402 (class name first, every part
    // of the old frame present), and one of version 401 of revision 0 with
    // the alignment in the entity flags and the font by row number.
    const std::string frameHead = std::string("\x08KtDbText", 9);
    const std::string frameParts = std::string(8, '\0') + std::string("\x01" "0", 2) + std::string(5, '\0') +
                                   std::string(8, '\0') + std::string(1, '\0') +
                                   std::string("\x00\x00\x00\x00\x00\x00\xf0\x3f", 8);
    const std::string frameTail = std::string(4, '\0') + std::string("\x22\x00\x00\x00", 4) +
                                  std::string(8, '\0') + std::string("\x07\x00\x00\x00", 4) +
                                  std::string(1, '\0') + std::string(8, '\0');
    const std::string font = std::string(24, '\0') + std::string("\x33\x33\x33\x33\x33\x33\xe3\x3f", 8) +
                             std::string("\x00\x00\x00\x00\x00\x00\xe0\x3f", 8) + std::string(24, '\0');
    const std::string v402 = frameHead + std::string("\x90\x00\x00\x00", 4) + frameParts + std::string(4, '\0') +
                             frameTail + font + std::string("\x06ROMANS", 7) + std::string("\x03" "Elm", 4) +
                             std::string("\x02\x00\x00\x00", 4);
    const std::string v401 = frameHead + std::string("\x85\x00\x00\x00", 4) + frameParts + frameTail + font +
                             std::string(4, '\0') + std::string("\x03" "Elm", 4);
    seeds.push_back(std::string(1, '\x50') + v402);
    seeds.push_back(std::string(1, '\x10') + v401);
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the file version: 0xE0 and up 415, 0xB0 and up
    // 411, 0x40 and up 402, 0x20 and up 401 of revision 4, else 401 of
    // revision 0.
    const std::uint8_t pick = data[0];
    const std::uint16_t version = pick >= 0xE0 ? 415 : pick >= 0xB0 ? 411 : pick >= 0x40 ? 402 : 401;
    PfMemFile file(std::vector<std::uint8_t>(data + 1, data + size));
    KtLoad load(nullptr, &file);
    load.SetVersion(version);
    load.SetTableRevision(pick >= 0x20 ? 4 : 0);
    FuzzEntityRecords<KtDbText>(load, size - 1, [](auto& e) { Exercise(e); });
    return 0;
}
