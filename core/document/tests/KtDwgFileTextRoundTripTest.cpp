// Texts in a real drawing: a wrapped text and a turned, centred one with two
// paragraphs save and reopen equal, their wrap ends, runs and placement
// unchanged, and the reopened drawing saves to the same bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbText.h"
#include "core/stream/KtCFile.h"
#include "core/stream/KtNullFile.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtNumberSettings.h"
#include "platform/PfFile.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"

namespace {

using Bytes = std::vector<uint8_t>;
using F = KtTextFragment;

// The tests work on one drawing with two contrasting texts, built afresh by Labels. The fixture's
// NewDrawing, Save and Load do the rest, so nothing here touches the text classes' own stream code
// directly.
class KtDwgTextFile : public KtDwgFileFixture {
protected:
    static KtDbText* Place(KtDwg& dwg, const char* text, double height)
    {
        // The text is made with plain new and never deleted here. It is put into the drawing
        // before it gets its string, and the returned pointer is only for setting it up further.
        auto* t = new KtDbText;
        t->AddToDwg(dwg.EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        KtTextFragment run;
        run.SetHeight(height);
        t->SetTextString(text, run);
        return t;
    }
    // Two texts: one wrapped at 3 (a label of a bed), one turned and centred
    // with two paragraphs and a bold run (a call-out).
    std::unique_ptr<KtDwg> Labels()
    {
        auto dwg = NewDrawing();
        KtDbText* bed = Place(*dwg, "Roses and lavender by the path", 0.5);
        bed->setPosition(KtGePoint3d(2, 3, 0));
        bed->SetWrapWidth(3);
        bed->SetWrapHeight(2);
        bed->SetTabWidth(0.5);
        KtDbText* callout = Place(*dwg, "Old oak\r\nkeep", 1.0);
        // The line break splits the string into two runs, so index 1 is "keep". Only that run
        // becomes bold, which gives the file two runs with different flags.
        callout->fragments()[1].SetFlags(F::kBold);
        callout->setPosition(KtGePoint3d(10, 20, 0));
        callout->setRotation(KtGeAngle(0.75));
        callout->setWidthFactor(0.8);
        callout->setAlignment(4);
        return dwg;
    }
};

// The runs as "[text]" with "|" after a line end and "/" after a wrap end.
std::string Runs(const KtTextFragmentArray& runs)
{
    // "Old oak\r\nkeep" comes out as "[Old oak]|[keep]". A run that carries both flags gets "|/",
    // in that order.
    std::string out;
    for (int i = 0; i < runs.GetSize(); ++i) {
        out += "[" + runs[i].TextString() + "]";
        if (runs[i].Flags() & F::kLineEnd)
            out += "|";
        if (runs[i].Flags() & F::kWrapEnd)
            out += "/";
    }
    return out;
}

TEST_F(KtDwgTextFile, TextsSaveAndReopenEqual)
{
    auto dwg = Labels();
    std::vector<KtDbText*> before;
    for (KtDbEntity* e : dwg->GetListMain()->Entities())
        before.push_back(static_cast<KtDbText*>(e));
    // The checks below index both texts directly, so a wrong count has to stop the test here.
    ASSERT_EQ(before.size(), 2u);
    // With a single run there would be no wrap end to lose, and the comparison after loading would
    // prove nothing about wrapping.
    ASSERT_GT(before[0]->fragments().GetSize(), 1) << "the label is wrapped";
    const Bytes file = Save(*dwg);

    auto again = NewDrawing();
    ASSERT_TRUE(Load(*again, file));
    std::vector<KtDbText*> after;
    for (KtDbEntity* e : again->GetListMain()->Entities()) {
        // The class name is checked first because the static_cast after it checks nothing.
        ASSERT_STREQ(e->GetRuntimeClass().name, "KtDbText");
        after.push_back(static_cast<KtDbText*>(e));
    }
    ASSERT_EQ(after.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const KtDbText& a = *before[i];
        const KtDbText& b = *after[i];
        // One string covers the number of runs, their texts and both kinds of end, so a mismatch
        // is readable in the failure message.
        EXPECT_EQ(Runs(b.fragments()), Runs(a.fragments())) << i;
        EXPECT_EQ(b.position(), a.position()) << i;
        EXPECT_EQ(double(b.rotation()), double(a.rotation())) << i;
        EXPECT_EQ(b.widthFactor(), a.widthFactor()) << i;
        EXPECT_EQ(b.alignment(), a.alignment()) << i;
        EXPECT_EQ(b.WrapWidth(), a.WrapWidth()) << i;
        EXPECT_EQ(b.WrapHeight(), a.WrapHeight()) << i;
        EXPECT_EQ(b.TabWidth(), a.TabWidth()) << i;
        // Stopping at the shorter array keeps the index in range. A difference in the number of
        // runs has already been reported by the Runs comparison.
        for (int r = 0; r < a.fragments().GetSize() && r < b.fragments().GetSize(); ++r) {
            EXPECT_EQ(b.fragments()[r].Height(), a.fragments()[r].Height());
            EXPECT_EQ(b.fragments()[r].Flags(), a.fragments()[r].Flags());
        }
    }
    // Comparing a with b would also pass if a setter had no effect at all. These fixed values show
    // that the settings from Labels really arrived.
    EXPECT_EQ(after[0]->WrapWidth(), 3.0);
    EXPECT_EQ(after[1]->alignment(), 4);
    EXPECT_EQ(double(after[1]->rotation()), 0.75);
    EXPECT_EQ(Runs(after[1]->fragments()), "[Old oak]|[keep]");
    EXPECT_EQ(Save(*again), file) << "saved again byte for byte";
}

} // namespace
