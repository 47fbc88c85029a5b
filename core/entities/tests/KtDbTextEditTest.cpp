// The text's in-place editing: positions under points, the caret bar, caret
// movement, deleting, inserting, formats and the selected text. Characters
// are one unit wide and one high (the fake services' one em at height 1), so
// every expected position follows from the runs by counting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/entities/tests/KtDbTextTestAids.h"
#include "tests/support/entities/KtFakeDrawing.h"

namespace {

using F = KtTextFragment;
constexpr std::uint32_t kBold = F::kBold;
constexpr std::uint32_t kLE = F::kLineEnd;
constexpr unsigned kExtend = KtDbText::kMoveExtend;

// The run index goes in the high 16 bits and the character offset in the low 16, so P(1, 2) is
// 65538 and a bare 5 means offset 5 in run 0. An offset counts the characters before the caret and
// runs from 0 to the run's length.
std::uint32_t P(unsigned run, unsigned k) { return KtTextPos(run, k); }

// A run as the tests write it: its text and its flags (line end, bold).
struct Piece {
    // An empty string makes a run with no characters. Such a run stays in the list and has its own
    // index, which the cases about skipping empty runs depend on.
    const char* text;
    std::uint32_t flags;
};

// The runs exactly as given, not joined or wrapped.
void SetRuns(KtDbText& t, std::initializer_list<Piece> runs)
{
    KtTextFragmentArray& list = t.fragments();
    list.RemoveAll();
    for (const Piece& r : runs) {
        F run = TextRun(1.0, r.flags);
        run.SetText(r.text);
        list.Add(run);
    }
    // The runs were changed directly in the list, not through the text's own editing calls, so the
    // extents are marked stale by hand.
    t.SetExtentDirty();
}

// Unpacks a position so that a failed check prints "(1, 2)" and not 65538.
std::string PosText(std::uint32_t p)
{
    return "(" + std::to_string(p >> 16) + ", " + std::to_string(p & 0xFFFF) + ")";
}

// The protected steps, for their own cases.
class KtEditableText : public KtDbText {
public:
    using KtDbText::BreakFragment;
    using KtDbText::MoveCursorLine;
    using KtDbText::SetFormat;
};

// Neither member is passed to a text; constructing them is what puts them to use. As fixture
// members they exist before the test body starts and outlive every text declared in it.
class KtDbTextEditTest : public ::testing::Test {
protected:
    KtFakeTextServices services;
    KtFakeTextHost host;
};

TEST_F(KtDbTextEditTest, SelectionEndOfNoneMeansTheAnchor)
{
    KtDbText t;
    // The end is stored as the anchor itself, so reading it back gives 5 twice and callers never
    // see kNoSelection here.
    EXPECT_EQ(t.SetSelection(5, KtDbText::kNoSelection), 1);
    std::uint32_t a = 0, e = 0;
    EXPECT_EQ(t.GetSelection(a, e), 1);
    EXPECT_EQ(a, 5u);
    EXPECT_EQ(e, 5u);
    // A backward selection is kept as given: the anchor stays at (1, 2) and the end at (0, 1). The
    // two are not sorted, because caret moves start from the end.
    t.SetSelection(P(1, 2), P(0, 1));
    t.GetSelection(a, e);
    EXPECT_EQ(a, P(1, 2));
    EXPECT_EQ(e, P(0, 1));
}

// Codes 3 and 4 step by a character, 5 and 6 by a word, 7 and 8 go to the line's start and end, 9
// and 10 to the text's. A move starts from the selection's end and, without kExtend, brings the
// anchor along: with (0, 2) to (0, 3) selected, left goes from 3 to 2 and collapses there.
TEST_F(KtDbTextEditTest, CaretMovesByCode)
{
    struct Case {
        const char* name;
        std::vector<Piece> runs;
        // The boundary between two runs of one line has two names, (0, 3) and (1, 0) for "abc" and
        // "def". Moving right over the "c" lands on (1, 0), and moving left from there crosses the
        // "c" to (0, 2). With a line end after "abc" the names are two places, and going from one
        // to the other is a step of its own.
        std::uint32_t anchor, end;
        // Words are found across runs: in "ab" and "cd ef" the letters "abcd" are one word, so
        // word right from (0, 2) goes to the "e" at (1, 3). Punctuation ends a word, so "a.b"
        // stops at 1.
        unsigned code;
        // A move that has nowhere to go still returns 1. 0 is for a code outside the known ones,
        // even with kExtend added, and for a caret that names no place in the runs.
        int result;
        // Where no character lies to the left, as in the case with only empty runs before the
        // caret, the selection is not even collapsed: the anchor stays at (2, 0) and the end at
        // (1, 0).
        std::uint32_t wantAnchor, wantEnd;
    } cases[] = {
        {"shift+right extends", {{"abcd", 0}}, P(0, 2), P(0, 2), 4 | kExtend, 1, P(0, 2), P(0, 3)},
        {"left collapses", {{"abcd", 0}}, P(0, 2), P(0, 3), 3, 1, P(0, 2), P(0, 2)},
        {"left over a paragraph break", {{"abc", kLE}, {"def", 0}}, P(1, 0), P(1, 0), 3, 1, P(0, 3), P(0, 3)},
        {"left into a run that goes on", {{"abc", 0}, {"def", kBold}}, P(1, 0), P(1, 0), 3, 1, P(0, 2), P(0, 2)},
        {"left at the start", {{"abc", 0}}, 0, 0, 3, 1, 0, 0},
        {"left past empty runs only", {{"", 0}, {"", kBold}, {"ab", 0}}, P(2, 0), P(1, 0), 3, 1, P(2, 0), P(1, 0)},
        {"right into the next run", {{"abc", 0}, {"def", kBold}}, P(0, 2), P(0, 2), 4, 1, P(1, 0), P(1, 0)},
        {"right to before the break", {{"abc", kLE}, {"def", 0}}, P(0, 2), P(0, 2), 4, 1, P(0, 3), P(0, 3)},
        {"right over the break", {{"abc", kLE}, {"def", 0}}, P(0, 3), P(0, 3), 4, 1, P(1, 0), P(1, 0)},
        {"right skips empty runs", {{"ab", 0}, {"", kBold}, {"cd", 0}}, P(0, 1), P(0, 1), 4, 1, P(2, 0), P(2, 0)},
        {"right at the end", {{"abc", 0}}, P(0, 3), P(0, 3), 4, 1, P(0, 3), P(0, 3)},
        {"word right to the next word", {{"abc def", 0}}, 0, 0, 6, 1, P(0, 4), P(0, 4)},
        {"word right stops at punctuation", {{"a.b", 0}}, 0, 0, 6, 1, P(0, 1), P(0, 1)},
        {"word right to the end", {{"abc", 0}}, 0, 0, 6, 1, P(0, 3), P(0, 3)},
        {"word right to the next line", {{"abc", kLE}, {"def", 0}}, P(0, 1), P(0, 1), 6, 1, P(1, 0), P(1, 0)},
        {"word right from a run's end within the line", {{"ab", 0}, {"cd ef", kBold}}, P(0, 2), P(0, 2), 6, 1,
         P(1, 3), P(1, 3)},
        {"word right from a run's end over empty runs", {{"ab ", 0}, {"", kBold}, {"cd", 0}}, P(0, 3), P(0, 3), 6,
         1, P(2, 2), P(2, 2)},
        {"word left from the end", {{"abc def", 0}}, P(0, 7), P(0, 7), 5, 1, P(0, 4), P(0, 4)},
        {"word left to the start", {{"abc def", 0}}, P(0, 4), P(0, 4), 5, 1, 0, 0},
        {"word left stops at the paragraph", {{"ab", kLE}, {"cd", 0}}, P(1, 1), P(1, 1), 5, 1, P(1, 0), P(1, 0)},
        {"word left at the start", {{"ab", 0}}, 0, 0, 5, 1, 0, 0},
        {"word select", {{"abc def", 0}}, P(0, 5), P(0, 4), 6 | kExtend, 1, P(0, 5), P(0, 7)},
        {"home", {{"ab", kLE}, {"cd", 0}, {"ef", kBold}}, P(2, 1), P(2, 1), 7, 1, P(1, 0), P(1, 0)},
        {"shift+home", {{"ab", kLE}, {"cd", 0}}, P(1, 2), P(1, 2), 7 | kExtend, 1, P(1, 2), P(1, 0)},
        {"end", {{"ab", kLE}, {"cd", 0}, {"ef", kBold}}, P(1, 0), P(1, 0), 8, 1, P(2, 2), P(2, 2)},
        {"end before the break", {{"ab", kLE}, {"cd", 0}}, 0, 0, 8, 1, P(0, 2), P(0, 2)},
        {"text start", {{"ab", kLE}, {"cd", 0}}, P(1, 2), P(1, 2), 9, 1, 0, 0},
        {"text end", {{"ab", kLE}, {"cd", 0}}, 0, 0, 10, 1, P(1, 2), P(1, 2)},
        {"ctrl+end keeps the anchor with shift", {{"ab", kLE}, {"cd", 0}}, 0, 0, 10 | kExtend, 1, 0, P(1, 2)},
        {"code 0", {{"ab", 0}}, P(0, 1), P(0, 1), 0, 0, P(0, 1), P(0, 1)},
        {"code 11", {{"ab", 0}}, P(0, 1), P(0, 1), 11, 0, P(0, 1), P(0, 1)},
        {"code 15 extended", {{"ab", 0}}, P(0, 1), P(0, 1), 15 | kExtend, 0, P(0, 1), P(0, 1)},
        {"caret in no run", {{"ab", 0}}, P(3, 0), P(3, 0), 4, 0, P(3, 0), P(3, 0)},
        {"caret past its run", {{"ab", 0}}, P(0, 9), P(0, 9), 3, 0, P(0, 9), P(0, 9)},
    };
    for (const Case& c : cases) {
        KtDbText t;
        KtTextFragmentArray& list = t.fragments();
        list.RemoveAll();
        // The cases keep their runs in a vector, which does not convert to the initializer list
        // SetRuns takes, so the runs are built here in the same way.
        for (const Piece& r : c.runs) {
            F run = TextRun(1.0, r.flags);
            run.SetText(r.text);
            list.Add(run);
        }
        t.SetSelection(c.anchor, c.end);
        EXPECT_EQ(t.MoveCursor(c.code), c.result) << c.name;
        EXPECT_EQ(PosText(t.SelectionAnchor()), PosText(c.wantAnchor)) << c.name;
        EXPECT_EQ(PosText(t.SelectionEnd()), PosText(c.wantEnd)) << c.name;
    }
}

TEST_F(KtDbTextEditTest, CaretMovesByLines)
{
    // Lines "ab", "cde" and "f": up and down keep the caret's x where the
    // target line reaches it, else go to that line's end.
    struct Case {
        // From (1, 3) the caret's x is 3. "ab" reaches only 2, so up gives (0, 2), and "f" reaches
        // only 1, so down gives (2, 1). Up from the first line and down from the last leave the
        // caret where it is and still return 1.
        std::uint32_t from;
        unsigned code;
        std::uint32_t to;
    } cases[] = {
        {P(1, 2), 1, P(0, 2)}, {P(1, 1), 1, P(0, 1)}, {P(1, 3), 1, P(0, 2)}, {P(0, 1), 2, P(1, 1)},
        {P(1, 3), 2, P(2, 1)}, {P(0, 1), 1, P(0, 1)}, {P(2, 1), 2, P(2, 1)}, {P(2, 0), 1, P(1, 0)},
    };
    for (const Case& c : cases) {
        KtDbText t;
        SetRuns(t, {{"ab", kLE}, {"cde", kLE}, {"f", 0}});
        t.SetSelection(c.from, c.from);
        EXPECT_EQ(t.MoveCursor(c.code), 1);
        EXPECT_EQ(PosText(t.SelectionEnd()), PosText(c.to)) << PosText(c.from) << " code " << c.code;
    }
    // The same on a turned text: the foot on the target line is found by
    // the line's own run box, rounding and all.
    for (double angle : {0.3, 1.0, 2.5, -0.7}) {
        for (const Case& c : cases) {
            KtDbText t;
            SetRuns(t, {{"ab", kLE}, {"cde", kLE}, {"f", 0}});
            t.setRotation(KtGeAngle(angle));
            t.SetSelection(c.from, c.from);
            EXPECT_EQ(t.MoveCursor(c.code), 1);
            EXPECT_EQ(PosText(t.SelectionEnd()), PosText(c.to)) << angle << ": " << PosText(c.from);
        }
    }
    KtEditableText one;
    SetRuns(one, {{"abc", 0}});
    // The second argument is the direction, 1 for down and 0 for up. The step returns a position,
    // not a success flag, so having no line to go to and being given a bad position both show as
    // the same position coming back.
    EXPECT_EQ(one.MoveCursorLine(P(0, 2), 1), P(0, 2)) << "the last line down";
    EXPECT_EQ(one.MoveCursorLine(P(0, 2), 0), P(0, 2)) << "the first line up";
    EXPECT_EQ(one.MoveCursorLine(P(4, 0), 1), P(4, 0)) << "a position in no run comes back";
}

TEST_F(KtDbTextEditTest, PointsHitPositions)
{
    // Two lines of height 1 at the origin, bottom left: "ab" on the base
    // line y = 1.5, "cd" on y = 0 (1.5 line heights below).
    struct Case {
        const char* name;
        double x, y;
        // With 1 a point outside the text is taken to the closest line and then to the closest
        // place on it. With 0 it must lie within a line's box. The boxes cover y from 1.5 to 2.5
        // and from 0 to 1, so y = 1.2 is 0.3 from the upper line and 0.2 from the lower, and the
        // lower one wins.
        int nearest;
        int result;
        // Within a line the closer side of a character counts: x = 0.6 lies in "a", which spans 0
        // to 1, and is nearer to 1, giving offset 1. At x = 1.6 before a line end the answer is
        // (0, 2), not the start of the next line.
        std::uint32_t pos;
    } cases[] = {
        {"first half of a", 0.4, 1.7, 1, 1, P(0, 0)},
        {"second half of a", 0.6, 1.7, 1, 1, P(0, 1)},
        {"past the line's end", 1.6, 1.7, 1, 1, P(0, 2)},
        {"far right of the first line", 900, 2.0, 1, 1, P(0, 2)},
        {"far left of the second line", -100, 0.5, 1, 1, P(1, 0)},
        {"far below the text", 0.6, -50, 1, 1, P(1, 1)},
        {"far above the text", 1.2, 100, 1, 1, P(0, 1)},
        {"between the lines", 0.2, 1.2, 1, 1, P(1, 0)},
        {"inside without nearest", 0.6, 0.5, 0, 1, P(1, 1)},
        {"outside without nearest", 5, 5, 0, 0, 0},
        {"between the lines without nearest", 0.6, 1.25, 0, 0, 0},
    };
    KtDbText t;
    SetRuns(t, {{"ab", kLE}, {"cd", 0}});
    for (const Case& c : cases) {
        // Starts at a value no case expects, so the misses show that Hit sets the position to 0
        // and does not leave it alone.
        std::uint32_t pos = 77;
        EXPECT_EQ(t.Hit(KtGePoint3d(c.x, c.y, 0), pos, c.nearest), c.result) << c.name;
        EXPECT_EQ(PosText(pos), PosText(c.pos)) << c.name;
    }
}

TEST_F(KtDbTextEditTest, HitsFollowRunsAndRotation)
{
    KtDbText twoRuns;
    // "ab" covers x from 0 to 2 and "cd" from 2 to 4. Both 1.6 and 2.2 are closest to the boundary
    // at 2, which is named as the start of the second run. At 3.7 the closest place is 4, and with
    // no run after it the name is the run's own end, (1, 2).
    SetRuns(twoRuns, {{"ab", 0}, {"cd", kBold}});
    std::uint32_t pos = 0;
    EXPECT_EQ(twoRuns.Hit(KtGePoint3d(1.6, 0.5, 0), pos, 1), 1);
    EXPECT_EQ(PosText(pos), PosText(P(1, 0))) << "past the middle of a run's last character: the next run";
    EXPECT_EQ(twoRuns.Hit(KtGePoint3d(2.2, 0.5, 0), pos, 1), 1);
    EXPECT_EQ(PosText(pos), PosText(P(1, 0)));
    EXPECT_EQ(twoRuns.Hit(KtGePoint3d(3.7, 0.5, 0), pos, 1), 1);
    EXPECT_EQ(PosText(pos), PosText(P(1, 2)));

    // Turned a quarter: the base line runs up the Y axis and "up" is -X.
    KtDbText turned;
    SetRuns(turned, {{"abcd", 0}});
    turned.setRotation(KtGeAngle(KtGeAngle::kPi / 2));
    // After the quarter turn, y = 2.7 is the distance along the base line and x = -0.5 is half a
    // unit above it. 2.7 is closer to 3 than to 2, hence offset 3.
    EXPECT_EQ(turned.Hit(KtGePoint3d(-0.5, 2.7, 0), pos, 0), 1);
    EXPECT_EQ(PosText(pos), PosText(P(0, 3)));
    EXPECT_EQ(turned.Hit(KtGePoint3d(0.5, 2.7, 0), pos, 0), 0) << "below the base line";
    EXPECT_EQ(turned.Hit(KtGePoint3d(-0.5, -3, 0), pos, 1), 1);
    EXPECT_EQ(PosText(pos), PosText(P(0, 0))) << "before the start";

    KtDbText empty;
    EXPECT_EQ(empty.Hit(KtGePoint3d(0, 0, 0), pos, 1), 0) << "no runs";
    EXPECT_EQ(pos, 0u);
}

TEST_F(KtDbTextEditTest, CaretBarStandsOnTheBaseLine)
{
    KtDbText t;
    SetRuns(t, {{"ab", kLE}, {"cd", 0}});
    KtGePoint3d bottom, top;
    // The bar goes from the base line up by the text height, 1. The x is the width of the
    // characters before the caret, so offset 1 in "cd" stands at x = 1. The calls that must
    // succeed use ASSERT, since the points are read straight afterwards.
    ASSERT_EQ(t.GetCursor(P(1, 1), bottom, top), 1);
    EXPECT_EQ(bottom, KtGePoint3d(1, 0, 0));
    EXPECT_EQ(top, KtGePoint3d(1, 1, 0));
    // An offset equal to the run's length is valid and stands after the last character. One more
    // is refused.
    ASSERT_EQ(t.GetCursor(P(0, 2), bottom, top), 1);
    EXPECT_EQ(bottom, KtGePoint3d(2, 1.5, 0));
    EXPECT_EQ(top, KtGePoint3d(2, 2.5, 0));
    EXPECT_EQ(t.GetCursor(P(2, 0), bottom, top), 0) << "no such run";
    EXPECT_EQ(t.GetCursor(P(0, 3), bottom, top), 0) << "more characters than the run has";
}

TEST_F(KtDbTextEditTest, DeletingTheSelection)
{
    // Either end of the selection may come first. Deleting from (0, 1) to (2, 1) in "ab", "cd",
    // "ef" leaves "a" and "f" and takes both line ends with it. A line end goes only if the
    // selection reaches past it: (0, 0) to (0, 2) empties the first paragraph but keeps it.
    struct Case {
        const char* name;
        std::vector<Piece> runs;
        std::uint32_t anchor, end;
        int result;
        // Each run is written in brackets and a "|" marks a line end after a run. Runs of equal
        // format that come to meet are joined, "[af]", and unequal ones stay apart, "[a][f]".
        // Deleting everything still leaves one empty run, so the caret has a place to stand.
        const char* after;
        std::uint32_t caret;
    } cases[] = {
        {"across two breaks", {{"ab", kLE}, {"cd", kLE}, {"ef", kBold}}, P(0, 1), P(2, 1), 1, "[a][f]", P(1, 0)},
        {"across two breaks, joined", {{"ab", kLE}, {"cd", kLE}, {"ef", 0}}, P(2, 1), P(0, 1), 1, "[af]", P(0, 1)},
        {"within a run", {{"abcd", 0}}, P(0, 3), P(0, 1), 1, "[ad]", P(0, 1)},
        {"a paragraph's text keeps its break", {{"ab", kLE}, {"cd", 0}}, P(0, 0), P(0, 2), 1, "[]|[cd]", 0},
        {"a break alone", {{"ab", kLE}, {"cd", 0}}, P(0, 2), P(1, 0), 1, "[abcd]", P(0, 2)},
        {"everything", {{"ab", kLE}, {"cd", kBold}}, 0, P(1, 2), 1, "[]", 0},
        {"empty selection", {{"abc", 0}}, P(0, 1), P(0, 1), 0, "[abc]", P(0, 1)},
        {"anchor in no run", {{"abc", 0}}, P(4, 0), P(0, 1), 0, "[abc]", P(0, 1)},
        {"end past its run", {{"abc", 0}}, P(0, 0), P(0, 7), 0, "[abc]", P(0, 7)},
    };
    for (const Case& c : cases) {
        KtFakeDrawing dwg;
        KtDbText* t = new KtDbText;
        t->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
        SetRuns(*t, std::initializer_list<Piece>());
        for (const Piece& r : c.runs) {
            F run = TextRun(1.0, r.flags);
            run.SetText(r.text);
            t->fragments().Add(run);
        }
        t->SetSelection(c.anchor, c.end);
        // Setting up the text may have written entries, so the journal is emptied just before the
        // call and holds only what the call itself records.
        dwg.journal.clear();
        EXPECT_EQ(t->DeleteSelection(), c.result) << c.name;
        EXPECT_EQ(RunTexts(t->fragments()), c.after) << c.name;
        EXPECT_EQ(PosText(t->SelectionEnd()), PosText(c.caret)) << c.name;
        // A refused selection can have two different ends, such as (4, 0) and (0, 1), so only a
        // delete that worked must leave a bare caret.
        if (c.result) {
            EXPECT_EQ(t->SelectionAnchor(), t->SelectionEnd()) << c.name;
        }
        // This checks both directions: a change must be recorded for undo, and a refusal must
        // record nothing.
        EXPECT_EQ(dwg.journal.empty(), c.result == 0) << c.name << ": recorded exactly when it changed";
        // The text is taken out through the entity's own Delete while its drawing still exists.
        t->Delete(KtDbEntity::kAddNoUndo);
    }
}

TEST_F(KtDbTextEditTest, InsertingText)
{
    struct Case {
        const char* name;
        std::vector<Piece> runs;
        std::uint32_t anchor, end;
        // "\r\n" counts as one break and "\n\r" as two. The mixed case therefore has five breaks
        // and makes six paragraphs, the fifth of them empty. The caret ends in the last one after
        // the "5", at (5, 1).
        std::string text;
        // Bad UTF-8 is refused whole, with runs and caret as before, and so is a selection with
        // either end outside the runs. Empty text is valid: it deletes the selection and returns
        // 1.
        int result;
        const char* after;
        std::uint32_t caret;
    } cases[] = {
        {"at a run's end stays in it", {{"abc", 0}, {"def", kBold}}, P(0, 3), P(0, 3), "x", 1, "[abcx][def]", P(0, 4)},
        {"CRLF splits the run", {{"abc", 0}}, P(0, 1), P(0, 1), "\r\n", 1, "[a]|[bc]", P(1, 0)},
        {"CRLF at the end goes to the new line", {{"abc", 0}}, P(0, 3), P(0, 3), "\r\n", 1, "[abc]|[]", P(1, 0)},
        {"LF alone at the end", {{"abc", 0}}, P(0, 3), P(0, 3), "\n", 1, "[abc]|[]", P(1, 0)},
        {"CR alone", {{"abc", 0}}, P(0, 2), P(0, 2), "\r", 1, "[ab]|[c]", P(1, 0)},
        {"mixed breaks, each once", {{"ab", 0}}, P(0, 1), P(0, 1), "1\n2\r3\r\n4\n\r5", 1,
         "[a1]|[2]|[3]|[4]|[]|[5b]", P(5, 1)},
        {"replaces the selection", {{"abcd", 0}}, P(0, 3), P(0, 1), "XY", 1, "[aXYd]", P(0, 3)},
        {"into a paragraph run", {{"ab", kLE}, {"cd", 0}}, P(0, 2), P(0, 2), "Z", 1, "[abZ]|[cd]", P(0, 3)},
        {"a character beyond the BMP is one", {{"ab", 0}}, P(0, 1), P(0, 1), "\xF0\x9F\x8C\xB9", 1,
         "[a\xF0\x9F\x8C\xB9" "b]", P(0, 2)},
        {"empty text only deletes", {{"abcd", 0}}, P(0, 1), P(0, 3), "", 1, "[ad]", P(0, 1)},
        {"not UTF-8", {{"ab", 0}}, P(0, 1), P(0, 1), "\xFF\xFE", 0, "[ab]", P(0, 1)},
        {"a cut sequence", {{"ab", 0}}, P(0, 1), P(0, 1), "\xE2\x82", 0, "[ab]", P(0, 1)},
        {"anchor in no run", {{"ab", 0}}, P(1, 0), P(1, 0), "x", 0, "[ab]", P(1, 0)},
        {"anchor past its run", {{"ab", 0}}, P(0, 3), P(0, 3), "x", 0, "[ab]", P(0, 3)},
        {"end in no run", {{"ab", 0}}, P(0, 1), P(9, 9), "x", 0, "[ab]", P(9, 9)},
    };
    for (const Case& c : cases) {
        KtFakeDrawing dwg;
        KtDbText* t = new KtDbText;
        t->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
        for (const Piece& r : c.runs) {
            F run = TextRun(1.0, r.flags);
            run.SetText(r.text);
            t->fragments().Add(run);
        }
        t->SetSelection(c.anchor, c.end);
        dwg.journal.clear();
        EXPECT_EQ(t->InsertText(c.text.c_str()), c.result) << c.name;
        EXPECT_EQ(RunTexts(t->fragments()), c.after) << c.name;
        EXPECT_EQ(PosText(t->SelectionEnd()), PosText(c.caret)) << c.name;
        EXPECT_EQ(dwg.journal.empty(), c.result == 0) << c.name;
        t->Delete(KtDbEntity::kAddNoUndo);
    }
    KtDbText t;
    SetRuns(t, {{"ab", 0}});
    // Null is refused, unlike an empty string, which would be taken as a replacement for the
    // selection.
    EXPECT_EQ(t.InsertText(nullptr), 0);
}

TEST_F(KtDbTextEditTest, TypedRunKeepsTheFormatAtTheCaret)
{
    KtDbText t;
    SetRuns(t, {{"ab", 0}, {"cd", kBold}});
    // (0, 2) and (1, 0) are the same place on the line, but the run named decides the format of
    // what is typed: the plain run here, the bold one further down. Code that swaps one name for
    // the other would change the format of the next keystroke.
    t.SetSelection(P(0, 2), P(0, 2));
    ASSERT_EQ(t.InsertText("x"), 1);
    EXPECT_EQ(t.fragments()[0].Flags() & kBold, 0u) << "typed at the end of the plain run";
    t.SetSelection(P(1, 0), P(1, 0));
    ASSERT_EQ(t.InsertText("y"), 1);
    EXPECT_EQ(RunTexts(t.fragments()), "[abx][ycd]");
    EXPECT_EQ(t.fragments()[1].Flags() & kBold, kBold) << "typed at the start of the bold run";
}

TEST_F(KtDbTextEditTest, PastesOfManyCharacters)
{
    // 100,000 characters in lines of 98 and a break: every line its own run.
    std::string many;
    // Each round adds 98 letters and a two-character break, so 1000 rounds give exactly 100,000
    // characters. The letter changes with each line, so lines that swap places would show in the
    // comparison.
    while (many.size() < 100000) {
        many += std::string(98, 'a' + static_cast<char>((many.size() / 100) % 26));
        many += "\r\n";
    }
    many.resize(100000);
    KtDbText lines;
    SetRuns(lines, {{"", 0}});
    EXPECT_EQ(lines.InsertText(many.c_str()), 0) << "outside editing the selection names no place";
    lines.SetSelection(0, 0);
    ASSERT_EQ(lines.InsertText(many.c_str()), 1);
    // The last break starts a last, empty paragraph.
    EXPECT_EQ(lines.fragments().GetSize(), 1001);
    // The text gives each line end back as "\r\n", so what was pasted with those breaks comes back
    // byte for byte.
    EXPECT_EQ(lines.textString(), many);
    EXPECT_EQ(PosText(lines.SelectionEnd()), PosText(P(1000, 0)));

    // One paragraph longer than a position can name is refused whole.
    const std::string line(100000, 'q');
    KtDbText one;
    SetRuns(one, {{"ab", 0}});
    one.SetSelection(P(0, 1), P(0, 1));
    EXPECT_EQ(one.InsertText(line.c_str()), 0);
    EXPECT_EQ(one.textString(), "ab");
    EXPECT_EQ(one.SelectionEnd(), P(0, 1));
    // An offset has 16 bits, so 65,535 is the largest. The 2 characters present and these 65,533
    // reach it exactly. With one more, the offset after the last character would be 65,536, which
    // carries into the run index and reads as (1, 0).
    const std::string fits(65533, 'q');
    EXPECT_EQ(one.InsertText(fits.c_str()), 1) << "65,535 characters in the paragraph fit";
    EXPECT_EQ(one.InsertText("q"), 0) << "one more does not";
}

TEST_F(KtDbTextEditTest, BreakingARun)
{
    KtEditableText t;
    SetRuns(t, {{"abcd", kLE | kBold}, {"e", 0}});
    std::uint32_t pos = P(0, 0);
    EXPECT_EQ(t.BreakFragment(pos), 0) << "at a run's start";
    EXPECT_EQ(pos, P(0, 0));
    pos = P(0, 9);
    EXPECT_EQ(t.BreakFragment(pos), 0) << "past the run";
    pos = P(0, 1);
    // The position is both input and output: (0, 1) comes back as (1, 0), the same place named by
    // the new second run. A refused break leaves it unchanged.
    EXPECT_EQ(t.BreakFragment(pos), 1);
    EXPECT_EQ(pos, P(1, 0));
    EXPECT_EQ(RunTexts(t.fragments()), "[a][bcd]|[e]");
    // Both parts keep the bold flag, but the line end moves to the second part. Left on "[a]" it
    // would split the paragraph where only the run was to be split.
    EXPECT_EQ(t.fragments()[0].Flags(), kBold);
    EXPECT_EQ(t.fragments()[1].Flags(), kLE | kBold);
}

TEST_F(KtDbTextEditTest, FormatsAtTheCaretAndOnTheSelection)
{
    // Only the flags matter here: the format's own text is not inserted into the runs.
    F bold = TextRun(1.0, kBold);
    struct Case {
        const char* name;
        std::vector<Piece> runs;
        std::uint32_t anchor, end;
        // Names the properties to take from the format. A bold format used with the italic mask
        // says "not italic", which plain characters already are, so nothing changes and the result
        // is 0.
        unsigned long mask;
        int result;
        // A bare caret gets an empty run of the new format, and splits the run it stands in if
        // need be: "[ab][][cd]". Characters typed next go into that run. A selection is cut free
        // at both ends instead: offsets 1 to 3 of "abcd" give "[a][bc][d]".
        const char* after;
        std::vector<std::uint32_t> boldRuns;
        // The selection keeps its direction under its new names. From (1, 1) back to (0, 1)
        // becomes (3, 0) back to (1, 0), since each end is now named by the start of the run that
        // follows the cut.
        std::uint32_t wantAnchor, wantEnd;
    } cases[] = {
        {"caret inside a run", {{"abcd", 0}}, P(0, 2), P(0, 2), F::kBold, 1, "[ab][][cd]", {1}, P(1, 0), P(1, 0)},
        {"caret at a run's start", {{"abcd", 0}}, 0, 0, F::kBold, 1, "[][abcd]", {0}, 0, 0},
        {"caret in a run of that format", {{"abcd", kBold}}, P(0, 2), P(0, 2), F::kBold, 0, "[abcd]", {0}, P(0, 2),
         P(0, 2)},
        {"a mask the format does not change", {{"abcd", 0}}, P(0, 2), P(0, 2), F::kItalic, 0, "[abcd]", {}, P(0, 2),
         P(0, 2)},
        {"inside one run", {{"abcd", 0}}, P(0, 1), P(0, 3), F::kBold, 1, "[a][bc][d]", {1}, P(1, 0), P(2, 0)},
        {"across a break", {{"ab", kLE}, {"cd", 0}}, P(1, 1), P(0, 1), F::kBold, 1, "[a][b]|[c][d]", {1, 2},
         P(3, 0), P(1, 0)},
        {"anchor in no run", {{"ab", 0}}, P(2, 0), P(0, 1), F::kBold, 0, "[ab]", {}, P(2, 0), P(0, 1)},
    };
    for (const Case& c : cases) {
        KtDbText t;
        SetRuns(t, std::initializer_list<Piece>());
        for (const Piece& r : c.runs) {
            F run = TextRun(1.0, r.flags);
            run.SetText(r.text);
            t.fragments().Add(run);
        }
        t.SetSelection(c.anchor, c.end);
        EXPECT_EQ(t.SetSelectionFormat(bold, c.mask), c.result) << c.name;
        EXPECT_EQ(RunTexts(t.fragments()), c.after) << c.name;
        std::vector<std::uint32_t> boldRuns;
        for (int i = 0; i < t.fragments().GetSize(); ++i)
            if (t.fragments()[i].Flags() & kBold)
                boldRuns.push_back(static_cast<std::uint32_t>(i));
        EXPECT_EQ(boldRuns, c.boldRuns) << c.name;
        EXPECT_EQ(PosText(t.SelectionAnchor()), PosText(c.wantAnchor)) << c.name;
        EXPECT_EQ(PosText(t.SelectionEnd()), PosText(c.wantEnd)) << c.name;
    }
}

TEST_F(KtDbTextEditTest, AFormatTheCharactersHaveRecordsNothing)
{
    struct Case {
        const char* name;
        std::vector<Piece> runs;
        std::uint32_t anchor, end;
        // With characters selected the result is 1 even if they all have the format already; at a
        // bare caret that case gives 0. The result alone therefore does not tell whether the text
        // changed.
        int result;
        // Only a real change is recorded. An end at (1, 0) takes no character of the plain run, so
        // just the bold "ab" is selected and nothing is recorded or split. An end at (1, 1) takes
        // in the "c", which turns bold and joins "ab".
        bool recorded;
        const char* after;
    } cases[] = {
        {"caret in a bold run", {{"abcd", kBold}}, P(0, 2), P(0, 2), 0, false, "[abcd]"},
        {"a bold selection", {{"ab", kBold | kLE}, {"cd", kBold}}, P(0, 1), P(1, 1), 1, false, "[ab]|[cd]"},
        {"ends at the start of a plain run", {{"ab", kBold}, {"cd", 0}}, P(0, 0), P(1, 0), 1, false, "[ab][cd]"},
        {"one plain character", {{"ab", kBold}, {"cd", 0}}, P(0, 1), P(1, 1), 1, true, "[abc][d]"},
        {"caret in a plain run", {{"abcd", 0}}, P(0, 2), P(0, 2), 1, true, "[ab][][cd]"},
    };
    for (const Case& c : cases) {
        KtFakeDrawing dwg;
        KtDbText* t = new KtDbText;
        t->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
        for (const Piece& r : c.runs) {
            F run = TextRun(1.0, r.flags);
            run.SetText(r.text);
            t->fragments().Add(run);
        }
        t->SetSelection(c.anchor, c.end);
        dwg.journal.clear();
        EXPECT_EQ(t->SetSelectionFormat(TextRun(1.0, kBold), F::kBold), c.result) << c.name;
        EXPECT_EQ(!dwg.journal.empty(), c.recorded) << c.name;
        EXPECT_EQ(RunTexts(t->fragments()), c.after) << c.name;
        t->Delete(KtDbEntity::kAddNoUndo);
    }
}

TEST_F(KtDbTextEditTest, AFormattedSelectionIsWrappedAfresh)
{
    // "ab cd e" wrapped at 4.5: "ab cd" (5 wide) does not fit, so the
    // lines are "ab " and "cd e". At height 2 "ab" is 4 wide and "cd" still
    // goes to the second line. At height 0.5 "ab cd" is 3 wide and fits:
    // "e" alone goes on.
    struct Case {
        // A space that ends a line does not count against the width: at height 2 "ab" and the
        // space take 4 + 1 = 5, over 4.5, yet the space stays on the first line. In the expected
        // text "/" marks a break made by wrapping, "|" one that belongs to the text.
        double height;
        const char* after;
    } cases[] = {{2.0, "[ab][ ]/[cd e]"}, {0.5, "[ab][ cd ]/[e]"}};
    for (const Case& c : cases) {
        KtDbText t;
        SetText(t, "ab cd e");
        t.SetWrapWidth(4.5);
        ASSERT_EQ(RunTexts(t.fragments()), "[ab ]/[cd e]");
        t.BeginInplaceEdit();
        // Positions name runs of the wrapped list, so the selection is set after wrapping: (0, 0)
        // to (0, 2) is the "ab" of "[ab ]".
        t.SetSelection(P(0, 0), P(0, 2));
        ASSERT_EQ(t.SetSelectionFormat(TextRun(c.height), F::kFormatHeight), 1);
        EXPECT_EQ(RunTexts(t.fragments()), c.after) << c.height;
        // Formatting splits the runs and wraps the lines again, so the stored positions may name
        // other runs. Comparing the selected text tests the characters themselves, however the
        // runs were cut.
        std::string text;
        ASSERT_EQ(t.GetSelectionText(text), 1);
        EXPECT_EQ(text, "ab") << "the selection stays on its characters";
    }
}

TEST_F(KtDbTextEditTest, ATypedCharacterFillsTheFormattedRun)
{
    KtDbText t;
    SetRuns(t, {{"abcd", 0}});
    t.SetSelection(P(0, 2), P(0, 2));
    // This puts an empty bold run between "ab" and "cd" with the caret in it. The insertion must
    // fill that run and not add to "[ab]" or "[cd]", and the caret must end at (1, 1), not at (2,
    // 0), so that further typing stays bold.
    ASSERT_EQ(t.SetSelectionFormat(TextRun(1.0, kBold), F::kBold), 1);
    ASSERT_EQ(t.InsertText("X"), 1);
    EXPECT_EQ(RunTexts(t.fragments()), "[ab][X][cd]");
    EXPECT_EQ(t.fragments()[1].Flags() & kBold, kBold);
    EXPECT_EQ(PosText(t.SelectionEnd()), PosText(P(1, 1))) << "the caret stays in the bold run";
}

TEST_F(KtDbTextEditTest, AStyleToggledTwiceIsAsBefore)
{
    // Each style is tried on text without it and on text that has it throughout, so one run of the
    // loop goes on and off, the other off and on.
    for (unsigned long bit : {F::kBold, F::kItalic, F::kUnderline, F::kStrikeOut})
        for (std::uint32_t base : {0u, static_cast<std::uint32_t>(bit)}) {
        KtDbText t;
        SetRuns(t, {{"abc", base}, {"def", base | kLE}, {"gh", base}});
        t.SetSelection(P(0, 1), P(2, 1));
        for (int round = 0; round < 2; ++round) {
            F format;
            ASSERT_EQ(t.GetSelectionFormat(format, bit), 1);
            F toggled(format);
            // Flips the style in a copy of the format just read. The mask passed next is that one
            // bit, so the copy's other properties are not applied.
            toggled.SetFlags((format.Flags() & bit) ? (format.Flags() & ~bit) : (format.Flags() | bit));
            ASSERT_EQ(t.SetSelectionFormat(toggled, bit), 1);
        }
        std::string text;
        ASSERT_EQ(t.GetSelectionText(text), 1);
        EXPECT_EQ(text, "bcdefg") << "the selection stays on the same characters";
        // Bit by bit, every character has the style it had.
        std::string styled;
        // Toggling may leave the runs cut in other places, so the check goes by character: one
        // digit for each of the eight letters "abcdefgh".
        for (int i = 0; i < t.fragments().GetSize(); ++i)
            for (unsigned k = 0; k < t.fragments()[i].NumCharacters(); ++k)
                styled += (t.fragments()[i].Flags() & bit) ? '1' : '0';
        EXPECT_EQ(styled, base ? "11111111" : "00000000") << bit;
    }
}

TEST_F(KtDbTextEditTest, SelectionFormatAndText)
{
    KtDbText t;
    SetRuns(t, {{"ab", kLE | kBold}, {"cd", 0}});
    // The anchor is in the second run and the end in the first. "The first selected run" goes by
    // the order in the text, so the format comes from the bold run, not from the one holding the
    // anchor.
    t.SetSelection(P(1, 1), P(0, 1));
    F format;
    // The junk here, the "old" text and the run added to the array below show that each call
    // replaces what its output held before and does not add to it.
    format.SetText("junk");
    ASSERT_EQ(t.GetSelectionFormat(format, F::kFormatFont), 1);
    EXPECT_EQ(format.Flags() & kBold, kBold) << "the first selected run's format";
    EXPECT_EQ(format.TextString(), "");
    std::string text = "old";
    ASSERT_EQ(t.GetSelectionText(text), 1);
    EXPECT_EQ(text, "bc") << "paragraph ends add nothing";
    KtTextFragmentArray runs;
    runs.Add(TextRun(1.0));
    ASSERT_EQ(t.GetSelectionText(runs), 1);
    EXPECT_EQ(RunTexts(runs), "[b]|[c]");
    EXPECT_EQ(runs[0].Flags() & kBold, kBold);
    // The copied runs belong to the array that was passed in, not to the text's own list.
    EXPECT_EQ(runs[0].Parent(), &runs);

    // An end beyond the last run is the end of the text.
    t.SetSelection(P(0, 1), P(7, 0));
    ASSERT_EQ(t.GetSelectionText(text), 1);
    EXPECT_EQ(text, "bcd");
    EXPECT_EQ(t.SelectionEnd(), P(1, 2));

    // A bare caret is a valid, empty selection, so the call succeeds and clears the text.
    t.SetSelection(P(1, 1), P(1, 1));
    ASSERT_EQ(t.GetSelectionText(text), 1);
    EXPECT_EQ(text, "");
    t.SetSelection(P(5, 0), P(0, 1));
    EXPECT_EQ(t.GetSelectionText(text), 0);
    EXPECT_EQ(t.GetSelectionText(runs), 0);
    EXPECT_EQ(t.GetSelectionFormat(format, F::kFormatFont), 0);
    t.SetSelection(P(0, 1), P(0, 9));
    EXPECT_EQ(t.GetSelectionText(text), 0) << "an end past its run's characters";
}

TEST_F(KtDbTextEditTest, NonBmpCharactersMoveAsOne)
{
    KtDbText t;
    // The middle character takes four bytes in UTF-8, but the run has three characters and offsets
    // 0 to 3. One step right goes from 1 to 2. Counting bytes would let the selection cut the
    // sequence, and deleting would leave invalid text.
    SetRuns(t, {{"a\xF0\x9F\x8C\xB9" "b", 0}});
    t.SetSelection(P(0, 1), P(0, 1));
    ASSERT_EQ(t.MoveCursor(4 | kExtend), 1);
    EXPECT_EQ(t.SelectionEnd(), P(0, 2));
    std::string text;
    ASSERT_EQ(t.GetSelectionText(text), 1);
    EXPECT_EQ(text, "\xF0\x9F\x8C\xB9");
    ASSERT_EQ(t.DeleteSelection(), 1);
    EXPECT_EQ(t.textString(), "ab");
}

// Services that count how often characters are measured.
class KtCountingTextServices : public KtFakeTextServices {
public:
    bool Advances(std::uint32_t row, double widthFactor, std::uint32_t flags, const std::string& text,
                  std::vector<double>& advances) const override
    {
        ++measured;
        return KtFakeTextServices::Advances(row, widthFactor, flags, text, advances);
    }
    // Mutable because Advances is const in the base class.
    mutable int measured = 0;
};

TEST(KtDbTextRewrap, AKeystrokeMeasuresItsParagraphOnce)
{
    KtCountingTextServices services;
    KtFakeTextHost host;
    KtDbText t;
    SetText(t, "ab cd ef gh ij kl");
    t.SetWrapWidth(5.5);
    ASSERT_EQ(RunTexts(t.fragments()), "[ab cd ]/[ef gh ]/[ij kl]");
    t.BeginInplaceEdit();
    t.SetSelection(KtTextPos(1, 1), KtTextPos(1, 1));
    // Setting and wrapping the text measured it already, so the count starts again just before the
    // keystroke.
    services.measured = 0;
    ASSERT_EQ(t.InsertText("y"), 1);
    // The typed "y" makes "eyf gh" 6 wide, over 5.5, so "gh" moves down and pushes "kl" onto a
    // fourth line. The lines change, but no character changes its width, so one measure of the
    // paragraph can be shared out among its parts.
    EXPECT_EQ(RunTexts(t.fragments()), "[ab cd ]/[eyf ]/[gh ij ]/[kl]");
    EXPECT_EQ(services.measured, 1) << "the parts of a wrapped run keep their measure";
    // The kept measure is the measure: each part measured on its own agrees.
    for (int i = 0; i < t.fragments().GetSize(); ++i) {
        std::vector<float> kept, fresh;
        KtTextFragment& run = t.fragments()[i];
        run.CharWidths(0.0, kept);
        KtTextFragment alone(run);
        // The copy is detached from the list and measured anew, so its widths owe nothing to those
        // kept from the whole paragraph.
        alone.SetParent(nullptr);
        alone.RecalcCharWidths(0.0);
        alone.CharWidths(0.0, fresh);
        EXPECT_EQ(kept, fresh) << i;
    }
    // Tabs stand on stops: a part holding one is measured where it stands.
    // In "ab c<tab>d" the tab at 4 reaches the stop at 6; broken after "ab ",
    // it stands at 1 in "c<tab>d" and reaches the stop at 2.
    KtDbText tabs;
    tabs.SetTabWidth(2.0);
    SetText(tabs, "ab c\td");
    tabs.SetWrapWidth(3.5);
    ASSERT_EQ(RunTexts(tabs.fragments()), "[ab ]/[c\td]");
    std::vector<float> widths;
    tabs.fragments()[1].CharWidths(0.0, widths);
    // The tab goes from 1 to 2 and is 1 wide. Widths kept from the unbroken paragraph would give
    // it 2, from 4 to 6, so a part with a tab cannot reuse them.
    EXPECT_EQ(widths, (std::vector<float>{1, 1, 1}));
}

TEST(KtTextFragmentWidths, KeptWidthsMustFitTheCharacters)
{
    KtTextFragment run;
    run.SetText("abc");
    // One width for each character is required, and Width is their sum, 1 + 2 + 3 = 6.
    EXPECT_TRUE(run.SetCharWidths({1, 2, 3}));
    EXPECT_EQ(run.Width(), 6.0);
    EXPECT_FALSE(run.SetCharWidths({1, 2})) << "too few";
    // A refusal also drops the widths accepted before it, so a caller that ignores the result does
    // not go on with stale ones.
    EXPECT_FALSE(run.HasWidths()) << "a refused measure leaves none";
    KtTextFragment empty;
    // A run without characters takes a single 0 as its measure, and any other width there is
    // refused.
    EXPECT_TRUE(empty.SetCharWidths({0}));
    EXPECT_FALSE(empty.SetCharWidths({1})) << "an empty run is 0 wide";
}

} // namespace
