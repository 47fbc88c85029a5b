// The text's record: byte for byte against hand-written fixtures in its flat
// and 3D forms, read back to the same values; the version rules of old
// files (the single-run body up to 402 with its vector fonts, the alignment
// in the flags of 401, no wrap height before 412, the drawing's tab width
// without tab data); and damaged or hostile records refused or made sound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "core/entities/KtDbEntityAids.h"
#include "core/entities/tests/KtCurveTestAids.h"
#include "core/entities/tests/KtDbTextTestAids.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "tests/support/entities/KtFakeDrawing.h"
#include "tests/support/platform/PfHexFixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using F = KtTextFragment;
constexpr double kPi = KtGeAngle::kPi;

class KtDbTextRecord : public ::testing::Test {
protected:
    KtDbTextRecord() { dwg.lastUid = 41; }
    ~KtDbTextRecord() override
    {
        for (KtDbText* t : added)
            t->Delete(KtDbEntity::kAddNoUndo);
    }

    KtDbText* Add(KtDbText* t)
    {
        t->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
        added.push_back(t);
        return t;
    }

    Bytes Write(KtDbEntity& e)
    {
        PfMemFile file;
        KtSaveContext ctx(&dwg, &file);
        e.WriteEntity(ctx);
        ctx.Flush();
        return file.GetData();
    }

    std::unique_ptr<KtDbText> Read(const Bytes& bytes, std::uint16_t version = 415, std::uint16_t revision = 4)
    {
        PfMemFile file(bytes);
        KtLoad load(&reader, &file);
        load.SetVersion(version);
        load.SetTableRevision(revision);
        std::unique_ptr<KtDbEntity> e = KtDbEntity::ReadEntity(load);
        EXPECT_EQ(load.BytesLeft(), 0u) << "the record is read to its end";
        if (!e || std::strcmp(e->GetRuntimeClass().name, "KtDbText") != 0)
            return nullptr;
        return std::unique_ptr<KtDbText>(static_cast<KtDbText*>(e.release()));
    }

    void ExpectRefused(const Bytes& bytes, std::uint16_t version = 415)
    {
        PfMemFile file(bytes);
        KtLoad load(&reader, &file);
        load.SetVersion(version);
        EXPECT_THROW(KtDbEntity::ReadEntity(load), KtFileException);
    }

    KtFakeTextServices services;
    KtFakeTextHost host;
    KtFakeDrawing dwg;
    KtFakeDrawing reader;
    std::vector<KtDbText*> added;
};

void PutDouble(Bytes& b, std::size_t at, double v) { std::memcpy(&b[at], &v, sizeof v); }
void PutInt(Bytes& b, std::size_t at, std::int32_t v) { std::memcpy(&b[at], &v, sizeof v); }

// Offsets into text-2d.hex (after the kind and length words).
constexpr std::size_t kFlat = 8;
constexpr std::size_t kWidthFactorAt = kFlat + 4 + 2 + 4 + 16 + 8;
constexpr std::size_t kRunCountAt = kWidthFactorAt + 8;
constexpr std::size_t kAlignmentAt = kRunCountAt + 4 + 34;
constexpr std::size_t kOptionsAt = kAlignmentAt + 4;
constexpr std::size_t kTabCountAt = kOptionsAt + 4;

TEST_F(KtDbTextRecord, AFlatTextMatchesItsFixtureAndReadsBack)
{
    KtDbText* t = Add(new KtDbText);
    SetText(*t, "Oak", 0.5);
    t->setPosition(KtGePoint3d(1.5, 2, 0));
    t->setAlignment(4);
    t->SetTabWidth(0.25);
    const Bytes fixture = PfReadHexFixture("data/text-2d.hex");
    EXPECT_EQ(Write(*t), fixture);
    auto back = Read(fixture);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->position(), KtGePoint3d(1.5, 2, 0));
    EXPECT_EQ(back->alignment(), 4);
    EXPECT_EQ(back->TabWidth(), 0.25);
    EXPECT_EQ(back->WrapWidth(), 0.0);
    ASSERT_EQ(back->fragments().GetSize(), 1);
    EXPECT_EQ(back->fragments()[0].TextString(), "Oak");
    EXPECT_EQ(back->fragments()[0].Height(), 0.5);
    EXPECT_EQ(back->fragments().Parent(), back.get()) << "the runs read belong to the text";
}

TEST_F(KtDbTextRecord, AWrappedTurnedTextMatchesItsFixtureAndReadsBack)
{
    KtDbText* t = Add(new KtDbText);
    SetText(*t, "ab\r\nc", 1.0);
    t->fragments()[1].SetFlags(F::kBold);
    t->setPosition(KtGePoint3d(1, 2, 3));
    t->setRotation(KtGeAngle(kPi / 2));
    t->setWidthFactor(0.75);
    t->SetWrapWidth(10);
    t->SetWrapHeight(6);
    t->SetTabWidth(0.5);
    const Bytes fixture = PfReadHexFixture("data/text-3d-wrapped.hex");
    EXPECT_EQ(Write(*t), fixture);
    auto back = Read(fixture);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->position(), KtGePoint3d(1, 2, 3));
    EXPECT_EQ(double(back->rotation()), kPi / 2);
    EXPECT_EQ(back->widthFactor(), 0.75);
    EXPECT_EQ(back->WrapWidth(), 10.0);
    EXPECT_EQ(back->WrapHeight(), 6.0);
    EXPECT_EQ(RunTexts(back->fragments()), "[ab]|[c]");
    EXPECT_EQ(back->fragments()[1].Flags(), F::kBold);
    // Before 412 the record holds no wrap height: the reader stops after the
    // width, and the tab data follow at once.
    Bytes old = fixture;
    const std::size_t wrapHeightAt = old.size() - 12 - 8;
    old.erase(old.begin() + static_cast<long>(wrapHeightAt), old.begin() + static_cast<long>(wrapHeightAt) + 8);
    old[4] = static_cast<std::uint8_t>(old[4] - 8);
    auto older = Read(old, 411);
    ASSERT_TRUE(older);
    EXPECT_EQ(older->WrapWidth(), 10.0);
    EXPECT_EQ(older->WrapHeight(), 0.0);
    EXPECT_EQ(older->TabWidth(), 0.5);
}

TEST_F(KtDbTextRecord, OptionBitsDecideWrapAndTabs)
{
    Bytes bytes = PfReadHexFixture("data/text-2d.hex");
    // Option bits 0: no tab data follow; the drawing's tab width is taken.
    Bytes none(bytes.begin(), bytes.begin() + static_cast<long>(kTabCountAt));
    PutInt(none, kOptionsAt, 0);
    none[4] = static_cast<std::uint8_t>(none.size() - 8);
    auto a = Read(none);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->WrapWidth(), 0.0);
    EXPECT_EQ(a->WrapHeight(), 0.0);
    EXPECT_EQ(a->TabWidth(), host.drawingTab);
    // Three tab values: all three are read, the first is kept.
    Bytes three = bytes;
    PutInt(three, kTabCountAt, 3);
    for (double extra : {7.0, 9.0}) {
        const Bytes d(reinterpret_cast<const std::uint8_t*>(&extra), reinterpret_cast<const std::uint8_t*>(&extra) + 8);
        three.insert(three.end(), d.begin(), d.end());
    }
    three[4] = static_cast<std::uint8_t>(three.size() - 8);
    auto b = Read(three);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->TabWidth(), 0.25);
}

TEST_F(KtDbTextRecord, TheAlignmentOfOld401FilesIsInTheFlags)
{
    const Bytes fixture = PfReadHexFixture("data/text-401-flag-alignment.hex");
    auto t = Read(fixture, 401, 0);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->alignment(), 1) << "data 34: centre, bottom";
    EXPECT_EQ(t->Flags() & 0x3F, 0) << "the six bits are cleared";
    EXPECT_EQ(t->position(), KtGePoint3d(2, 3, 0));
    EXPECT_EQ(t->textString(), "Elm");
    ASSERT_EQ(t->fragments().GetSize(), 1);
    EXPECT_EQ(t->fragments()[0].Height(), 0.5);
    EXPECT_DOUBLE_EQ(t->widthFactor(), 1.2) << "the font's width over its height";
    ASSERT_EQ(host.mapped.size(), 1u);
    EXPECT_EQ(host.mapped[0].name, "") << "a font by number has no name";
    EXPECT_EQ(host.mapped[0].number, 0);
    EXPECT_EQ(host.mapped[0].text, "Elm");
}

// A version-402 record: the old frame of text-401-flag-alignment.hex with a
// style index, entity flags as given, and an old body naming its font.
Bytes Old402(std::int32_t flags, const std::string& fontName, const std::string& text)
{
    Bytes body;
    auto put = [&](const void* p, std::size_t n) {
        body.insert(body.end(), static_cast<const std::uint8_t*>(p), static_cast<const std::uint8_t*>(p) + n);
    };
    auto putInt = [&](std::int32_t v) { put(&v, 4); };
    auto putDouble = [&](double v) { put(&v, 8); };
    auto putString = [&](const std::string& s) {
        if (s.size() < 255) {
            const std::uint8_t n = static_cast<std::uint8_t>(s.size());
            put(&n, 1);
        } else {
            const std::uint8_t ff = 0xFF;
            const std::uint16_t n = static_cast<std::uint16_t>(s.size());
            put(&ff, 1);
            put(&n, 2);
        }
        put(s.data(), s.size());
    };
    putInt(0);          // record flags
    putInt(0);          // nested list
    putString("0");     // layer
    putInt(0);          // colour
    putString("");      // palette name
    putInt(0);          // rgb
    putInt(0);          // width
    putString("");      // style name
    putDouble(1.0);     // style scale
    putInt(0);          // style index
    putInt(0);          // mode
    putInt(flags);      // entity flags
    putInt(0);          // pattern
    putInt(0);          // fields
    putInt(9);          // UID
    putString("");      // hyperlink
    putInt(0);          // DBFlag
    putInt(0);          // RNF
    putDouble(4); putDouble(5); putDouble(0); // insertion point (3D in old records)
    putDouble(0.5); putDouble(1.0); putDouble(0); putDouble(0); putDouble(0); // font doubles
    putString(fontName);
    putString(text);
    putInt(2);          // alignment row
    Bytes out;
    const std::string cls = "KtDbText";
    out.push_back(static_cast<std::uint8_t>(cls.size()));
    out.insert(out.end(), cls.begin(), cls.end());
    const std::uint32_t n = static_cast<std::uint32_t>(body.size());
    out.insert(out.end(), reinterpret_cast<const std::uint8_t*>(&n), reinterpret_cast<const std::uint8_t*>(&n) + 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

TEST_F(KtDbTextRecord, OldRecordsBuildOneRunAndMapVectorFonts)
{
    // Bold and underline in the old flags, the vector font ROMANS.
    auto t = Read(Old402(0x1000 | 0x8000 | 0x100, "ROMANS", "Birch"), 402);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->textString(), "Birch");
    EXPECT_EQ(t->Flags(), 0x100) << "the effect bits leave the entity flags";
    EXPECT_EQ(t->alignment(), 2);
    ASSERT_EQ(t->fragments().GetSize(), 1);
    const F& run = t->fragments()[0];
    EXPECT_EQ(run.Flags(), F::kBold | F::kUnderline);
    EXPECT_EQ(run.Font(), static_cast<std::uint32_t>(KtFakeTextHost::kOutlineFont));
    EXPECT_EQ(run.Height(), 1.0);
    EXPECT_EQ(t->widthFactor(), 0.8) << "the vector font's mapping sets the factor";
    ASSERT_FALSE(host.mapped.empty());
    EXPECT_EQ(host.mapped.back().name, "ROMANS");

    // A font name of 10,000 characters is read past and cut.
    host.mapped.clear();
    auto longName = Read(Old402(0, std::string(10000, 'N'), "Ash"), 402);
    ASSERT_TRUE(longName);
    EXPECT_EQ(longName->textString(), "Ash");
    ASSERT_EQ(host.mapped.size(), 1u);
    EXPECT_EQ(host.mapped[0].name, std::string(255, 'N'));
}

TEST_F(KtDbTextRecord, HostileCountsAndValuesAreRefusedOrMadeSound)
{
    const Bytes fixture = PfReadHexFixture("data/text-2d.hex");
    // 2^31 - 1 runs, and a negative count: more than the bytes hold.
    for (std::int32_t count : {0x7FFFFFFF, -1, 1000}) {
        Bytes b = fixture;
        PutInt(b, kRunCountAt, count);
        ExpectRefused(b);
    }
    // A tab count of 2^31 - 1: its doubles cannot be there.
    Bytes tabs = fixture;
    PutInt(tabs, kTabCountAt, 0x7FFFFFFF);
    ExpectRefused(tabs);
    // A width factor of 1e300 is limited; a row the table lacks is bottom
    // left.
    Bytes wide = fixture;
    PutDouble(wide, kWidthFactorAt, 1e300);
    PutInt(wide, kAlignmentAt, 99);
    auto t = Read(wide);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->widthFactor(), 4.0);
    EXPECT_EQ(t->alignment(), 0);
    // Not a number as width factor: the record is damaged.
    Bytes nan = fixture;
    PutDouble(nan, kWidthFactorAt, std::numeric_limits<double>::quiet_NaN());
    ExpectRefused(nan);
    // A negative or NaN wrap width.
    Bytes wrap = PfReadHexFixture("data/text-3d-wrapped.hex");
    const std::size_t wrapAt = wrap.size() - 12 - 16;
    PutDouble(wrap, wrapAt, -4.0);
    auto negative = Read(wrap);
    ASSERT_TRUE(negative);
    EXPECT_EQ(negative->WrapWidth(), 0.0);
    PutDouble(wrap, wrapAt, std::numeric_limits<double>::quiet_NaN());
    ExpectRefused(wrap);
    // Cut anywhere: refused, never more.
    for (std::size_t cut = 9; cut < fixture.size(); cut += 7)
        ExpectRefused(Bytes(fixture.begin(), fixture.begin() + static_cast<long>(cut)));
}

} // namespace
