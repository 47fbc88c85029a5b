// The snap mode word of a command: choosing modes with and without
// MultiSnap, its mirror in the drawing and the buttons, the snap keys, the
// single-mode index, the lock buttons, the cursor table and the composed
// command cursor.
#include <cstring>
#include <memory>

#include "core/app/KtCmdRegistry.h"
#include "core/app/KtCursors.h"
#include "core/commands/CAD_Lock.h"
#include "core/commands/CAD_SnapModeIndex.h"
#include "core/commands/KtCmd_SnapWorkingPoint.h"
#include "core/commands/tests/KtCmdLockTestSupport.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTbl.h"

namespace {

constexpr uint32_t kAppFlag3D = 0x200;

// Mode bits by name.
constexpr uint32_t G = 1u << 0, E = 1u << 1, N = 1u << 2, M = 1u << 3, I = 1u << 5, C = 1u << 7, A = 1u << 11,
                   R = 1u << 12, F = 1u << 14, P2 = 1u << 15;

class KtCmdSnapModesTest : public KtCmdModeTest {
protected:
    void SetUp() override
    {
        KtCmdModeTest::SetUp();
        stack.Create(1, 0, cmd = new KtLogCmd, 1, 0, 0);
        modeHost.activeCommand = cmd;
        KtIni::SetBool(kMultiSnap, true);
        // From no modes at all (a new stack starts from the default snaps).
        cmd->SetSnapFlags(0);
        stack.SetUserSnap(0);
        modeHost.buttons.clear();
    }
    // Presses the keys in turn; the last key's result.
    unsigned Keys(const char* keys)
    {
        unsigned result = 0;
        for (const char* k = keys; *k; ++k)
            result = cmd->MapCharacter(static_cast<unsigned char>(*k));
        return result;
    }
    KtCmdStack stack;
    KtLogCmd* cmd = nullptr;
};

TEST(KtSnapModeIndex, OneModeOrNoneOrSeveral)
{
    struct Case {
        unsigned modes;
        int want;
    } cases[] = {
        {0, 10},         {0x1, 0},          {0x2, 1},          {0x8000, 15},     {0x400, 10},
        {0x3, kCmdNone}, {0x8001, kCmdNone}, {0x10000, 10},     {0xFFFF0000u, 10}, {0x20000008, 3},
        {0xFFFF, kCmdNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAD_SnapModeIndex(c.modes), c.want) << std::hex << c.modes;
}

TEST_F(KtCmdSnapModesTest, SnapKeysCombineToggleStandAloneAndTurnOff)
{
    // Each row: the keys pressed from a word of nothing, the word after them.
    struct Case {
        const char* keys;
        uint32_t word;
    } cases[] = {
        {"E", E},
        {"EM", E | M},
        {"EMM", E},        // M again takes its mode away
        {"em", E | M},     // lower case is the same key
        {"EMA", A},        // an exclusive mode stands alone
        {"EMAA", E | M},   // and gives back the modes before it
        {"EMAR", R},       // another exclusive mode replaces it
        {"EMS", 0},        // S: every mode off...
        {"EMSS", E | M},   // ... and back on
        {"EMAE", E},       // a plain mode after an exclusive one: that mode alone
        {"GC2", P2},
        {"EDK013", E},     // keys without a snap do nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        cmd->SetSnapFlags(0);
        stack.SaveUserSnap(0);
        Keys(c.keys);
        EXPECT_EQ(cmd->GetSnapFlags(), c.word);
        EXPECT_EQ(static_cast<uint32_t>(Vars().SnapMode), c.word); // mirrored into the drawing
        EXPECT_EQ(stack.GetUserSnap(), c.word);                     // and the user's choice
    }
}

TEST_F(KtCmdSnapModesTest, WithoutMultiSnapEveryModeReplacesTheWordAndItsButtonIsChecked)
{
    KtIni::SetBool(kMultiSnap, false);
    struct Case {
        int mode;
        uint32_t word;
        int button;
    } cases[] = {{1, E, 418}, {3, M, 420}, {3, M, 420}, {10, 0x400, 427}, {11, A, 428}, {13, 1u << 13, 468},
                 {15, P2, 529}, {0, G, 417}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        cmd->SetSnap(c.mode, 0);
        EXPECT_EQ(cmd->GetSnapFlags(), c.word);
        EXPECT_EQ(modeHost.Checked(), std::vector<int>{c.button});
    }
    // An empty word checks Snap Off.
    cmd->SetSnapFlags(0);
    EXPECT_EQ(modeHost.Checked(), std::vector<int>{427});
}

TEST_F(KtCmdSnapModesTest, WithMultiSnapNoSnapButtonIsChecked)
{
    cmd->SetSnap(1, 0);
    cmd->SetSnap(3, 0);
    EXPECT_EQ(modeHost.buttons.size(), 16u);
    EXPECT_TRUE(modeHost.Checked().empty());
}

TEST_F(KtCmdSnapModesTest, NothingChangesWithoutAnActiveDrawing)
{
    modeHost.dwg = nullptr;
    cmd->SetSnap(1, 0);
    cmd->SetLock(kLockXAxis, 0);
    EXPECT_EQ(cmd->GetSnapFlags(), 0u);
    EXPECT_EQ(cmd->GetLockMode(), kCmdNone);
    EXPECT_TRUE(modeHost.buttons.empty());
    // The word itself is still the command's, to carry into a drawing.
    cmd->SetSnapFlags(0x8);
    EXPECT_EQ(cmd->GetSnapFlags(), 0x8u);
    EXPECT_TRUE(modeHost.buttons.empty());
}

TEST_F(KtCmdSnapModesTest, SnapOffSetsBit29)
{
    KtIni::SetBool(kMultiSnap, false);
    cmd->SetSnapOff();
    EXPECT_EQ(cmd->GetSnapFlags(), 1u << 29);
}

TEST_F(KtCmdSnapModesTest, KeyboardEntryModesSetTheInputMethod)
{
    cmd->SetSnap(11, 0);
    EXPECT_EQ(Vars().SnapInputMethod, 1);
    EXPECT_EQ(stack.GetKeyboardMode(), 7u);
    cmd->SetSnap(11, 0); // back to the modes before
    EXPECT_EQ(Vars().SnapInputMethod, 0);
    EXPECT_EQ(stack.GetKeyboardMode(), 0u);
}

TEST_F(KtCmdSnapModesTest, KeysByProgramKindAndGridType)
{
    // Results: 1 a snap key, 2 a lock key, 0 nothing.
    struct Case {
        bool threeD;
        int grid;
        char key;
        unsigned result;
        uint32_t word;
        int lock;
    } cases[] = {
        {false, 0, 'F', 0, 0, kCmdNone},        // Face: 3D programs only
        {true, 0, 'F', 1, F, kCmdNone},
        {false, 0, 'I', 1, I, kCmdNone},
        {true, 0, 'I', 0, 0, kCmdNone},         // Intersection: plan only
        {false, 0, 'Z', 0, 0, kCmdNone},        // Z: plan programs on an isometric grid only
        {false, 1, 'Z', 0, 0, kCmdNone},
        {false, 2, 'Z', 2, 0, kLockZAxis},
        {false, 3, 'Z', 2, 0, kLockZAxis},
        {false, 4, 'Z', 2, 0, kLockZAxis},
        {false, 5, 'Z', 0, 0, kCmdNone},
        {false, -1, 'Z', 0, 0, kCmdNone},
        {true, 0, 'Z', 2, 0, kLockZAxis},
        {false, 0, 'X', 2, 0, kLockXAxis},
        {false, 0, 'H', 2, 0, kLockXAxis},
        {true, 0, 'H', 0, 0, kCmdNone},
        {false, 0, 'V', 2, 0, kLockYAxis},
        {false, 0, 'O', 2, 0, kLockOrthogonal},
        {false, 0, 'L', 2, 0, kLockNormal},
        {true, 0, 'L', 2, 0, kCmdNone},         // Normal has no 3D lock
        {false, 0, 'U', 2, 0, kLockNone},
        {false, 0, 'A', 5, A, kCmdNone},
        {false, 0, 'N', 1, N, kCmdNone},
        {false, 0, 'D', 0, 0, kCmdNone},
        {false, 0, '7', 0, 0, kCmdNone},
        {false, 0, '#', 0, 0, kCmdNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " 3D " << c.threeD << " grid " << c.grid);
        commands.appFlags = c.threeD ? kAppFlag3D : 0;
        Vars().GridType = c.grid;
        cmd->SetSnapFlags(0);
        KtLogCmd fresh;
        modeHost.activeCommand = &fresh;
        EXPECT_EQ(fresh.MapCharacter(static_cast<unsigned char>(c.key)), c.result);
        EXPECT_EQ(fresh.GetSnapFlags(), c.word);
        EXPECT_EQ(fresh.GetLockMode(), c.lock);
    }
}

TEST_F(KtCmdSnapModesTest, KeysOutsideAsciiAndControlKeysAreNoSnapKeys)
{
    for (unsigned key : {0u, 9u, 13u, 0xC9u, 0x100u, 0x20ACu, 0xFFFFFFFFu}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(cmd->MapCharacter(key), 0u);
        EXPECT_EQ(cmd->GetSnapFlags(), 0u);
        EXPECT_TRUE(host.sent.empty());
        EXPECT_TRUE(Ui().sounds.empty());
    }
}

TEST_F(KtCmdSnapModesTest, NavigationCommandsRefuseKeysWithTheWarningSound)
{
    cmd->SetCommandFlags(kCmdFlagViewNavigation);
    EXPECT_EQ(cmd->MapCharacter('E'), 0u);
    EXPECT_EQ(cmd->GetSnapFlags(), 0u);
    EXPECT_EQ(Ui().sounds.size(), 1u);
}

TEST_F(KtCmdSnapModesTest, WStartsTheSnapWorkingPointCommand)
{
    EXPECT_EQ(cmd->MapCharacter('w'), 1u);
    EXPECT_EQ(modeHost.sent, std::vector<int>{431});
}

TEST_F(KtCmdSnapModesTest, TheSecondPickOfTheIntersectionRefusesKeys)
{
    Vars().SnapMode = static_cast<int>(I);
    cmd->SetMsgPrompt(50098);
    EXPECT_EQ(cmd->MapCharacter('E'), 0u);
    EXPECT_EQ(Ui().sounds.size(), 1u);
    // Its own pick command with one saved point takes them.
    cmd->SetCommandID(23);
    cmd->SetNumPointsEntered(1);
    EXPECT_EQ(cmd->MapCharacter('E'), 1u);
}

TEST_F(KtCmdSnapModesTest, LockButtonsByProgramKind)
{
    cmd->SetLock(kLockOrthogonal, 0);
    EXPECT_EQ(Vars().SnapLockMode, kLockOrthogonal);
    EXPECT_EQ(modeHost.Checked(), std::vector<int>{435});
    cmd->SetLock(kLockZAxis, 0);
    EXPECT_EQ(modeHost.Checked(), std::vector<int>{447});
    commands.appFlags = kAppFlag3D;
    cmd->SetLock(kLockXAxis, 0);
    EXPECT_EQ(modeHost.Checked(), std::vector<int>{445});
    cmd->SetLock(kLockNormal, 0); // no 3D button: 436 is only unchecked
    EXPECT_TRUE(modeHost.Checked().empty());
    EXPECT_FALSE(modeHost.buttons.at(436));
}

TEST(KtCursorTable, FlagsOfTheFiftyFourIds)
{
    struct Case {
        int id;
        unsigned flags;
    } cases[] = {{0, 0}, {1, 0x1}, {2, 0x9}, {3, 0x8}, {4, 0x8}, {5, 0x6}, {6, 0}, {7, 0x8}, {9, 0x8},
                 {10, 0}, {13, 0}, {14, 0x4}, {19, 0x4}, {20, 0}, {21, 0}, {22, 0x4}, {25, 0x4}, {26, 0x8},
                 {28, 0x8}, {29, 0}, {30, 0x8}, {53, 0x8}, {54, 0}, {-1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(KtCursorFlags(c.id), c.flags) << c.id;
}

TEST_F(KtCmdSnapModesTest, SetCursorIgnoresIdsOutsideTheTableAndSwitchesSnapping)
{
    cmd->SetCursor(5, 0);
    EXPECT_EQ(cmd->GetCursorId(), 5);
    EXPECT_EQ(cmd->IsSnapValid(), 1);
    for (int id : {-1, 54, 1000}) {
        cmd->SetCursor(id, 0);
        EXPECT_EQ(cmd->GetCursorId(), 5) << id;
    }
    // A drag-snap cursor outside a drag does not snap; the full-screen
    // cursor goes off.
    cmd->SetCursor(14, 0);
    EXPECT_EQ(cmd->IsSnapValid(), 0);
    EXPECT_EQ(modeHost.fullScreen, std::vector<bool>{false});
    // A no-snap cursor ends keyboard entry's input method.
    Vars().SnapInputMethod = 1;
    cmd->SetCursor(3, 0);
    EXPECT_EQ(Vars().SnapInputMethod, 0);
    EXPECT_EQ(cmd->GetCursorType(), 0);
    // The hourglass, and back to the cursor before it.
    cmd->SetCursor(1, 0);
    EXPECT_EQ(cmd->GetCursorId(), 1);
    cmd->SetCursor(0, 0);
    EXPECT_EQ(cmd->GetCursorId(), 3);
    EXPECT_EQ(Ui().waitCursor, (std::vector<bool>{true, false}));
}

// The snap cursor types come from the snap-mode table's rows.
class KtCmdCursorTest : public KtCmdSnapModesTest {
protected:
    void SetUp() override
    {
        KtCmdSnapModesTest::SetUp();
        m_tables = KtTablesInitTables();
        KtIni::SetBool(kDisplaySnap, true);
        KtGetCommandCursorCache().Clear();
    }
    void TearDown() override
    {
        KtGetCommandCursorCache().Clear();
        m_tables.reset();
        KtCmdSnapModesTest::TearDown();
    }
    // The snap-mode table with row data of our own: row r carries
    // base + step * r.
    void BuildSnapTable(int32_t base, int32_t step)
    {
        KtTbl* snapTable = m_tables->GetTablePtr(kTblIdSnap, nullptr);
        ASSERT_NE(snapTable, nullptr);
        ASSERT_EQ(snapTable->GetCount(), 16);
        for (int32_t r = 0; r < 16; ++r) {
            const int32_t data = base + step * r;
            ASSERT_TRUE(snapTable->SetRowData(r, &data, sizeof data));
        }
    }
    std::unique_ptr<KtTables> m_tables;
};

TEST_F(KtCmdCursorTest, TheCursorTypeIsTheSnapModeRowOfTheWord)
{
    BuildSnapTable(20, 1); // a type names the row it came from
    cmd->SetCursor(5, 0);
    // One mode: its row; several: row 2; none: row 10 (Snap Off).
    struct Case {
        uint32_t word;
        int type;
    } cases[] = {{G, 20}, {E, 21}, {E | M, 22}, {E | M | C, 22}, {A, 31}, {R, 32}, {P2, 35}, {0, 30}};
    for (const Case& c : cases) {
        cmd->SetSnapFlags(c.word);
        EXPECT_EQ(cmd->GetCursorType(), c.type) << std::hex << c.word;
        EXPECT_EQ(cmd->GetCursorHandle(), 5 + 100 * c.type);
    }
}

TEST_F(KtCmdCursorTest, WithoutMultiSnapTheCursorShowsTheModeAndLockGlyphsInRows21To31)
{
    BuildSnapTable(2, 0); // every mode an object snap
    KtIni::SetBool(kMultiSnap, false);
    cmd->SetCursor(5, 0);
    cmd->SetLock(kLockOrthogonal, 0);
    // Key string positions: M is 12, O is 14.
    struct Case {
        int mode;
        int modeGlyph;
        int lock;
        int lockGlyph;
    } cases[] = {{3, 400 + 12, kLockOrthogonal, 500 + 14}, {1, 400 + 4, kLockXAxis, 500 + 23},
                 {15, 400 + 28, kLockNone, 500 + 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        cmd->SetLock(c.lock, 0);
        cmd->SetSnap(c.mode, 0);
        KtCursorMasks base, mode, lock;
        ASSERT_TRUE(Kt_GetCursorData(cmd->GetCursorHandle(), base));
        ASSERT_TRUE(Kt_GetCursorData(c.modeGlyph, mode));
        ASSERT_TRUE(Kt_GetCursorData(c.lockGlyph, lock));
        const KtCursorMasks& shown = KtGetCommandCursorCache().lastMasks;
        for (int row = 0; row < 32; ++row)
            for (int b = 0; b < 4; ++b) {
                const int i = row * 4 + b;
                const bool glyphRow = row >= 21 && row <= 31;
                const KtCursorMasks& from = glyphRow && b == 2 ? mode : glyphRow && b == 3 ? lock : base;
                EXPECT_EQ(shown.andMask[i], from.andMask[i]) << "row " << row << " byte " << b;
                EXPECT_EQ(shown.xorMask[i], from.xorMask[i]) << "row " << row << " byte " << b;
            }
    }
}

TEST_F(KtCmdCursorTest, WithMultiSnapOrWithoutDisplaySnapTheBaseCursorShows)
{
    BuildSnapTable(2, 0);
    cmd->SetCursor(5, 0);
    cmd->SetSnap(1, 0);
    EXPECT_FALSE(KtGetCommandCursorCache().composed);
    KtIni::SetBool(kMultiSnap, false);
    KtIni::SetBool(kDisplaySnap, false);
    cmd->SetSnap(3, 0);
    EXPECT_FALSE(KtGetCommandCursorCache().composed);
}

TEST_F(KtCmdCursorTest, AnUnchangedStateShowsNothingNewUnlessForced)
{
    BuildSnapTable(2, 0);
    cmd->SetCursor(5, 0);
    const size_t before = modeHost.shown.size();
    cmd->ShowCursor(0);
    EXPECT_EQ(modeHost.shown.size(), before);
    cmd->ShowCursor(32);
    EXPECT_EQ(modeHost.shown.size(), before + 1);
}

// A command whose hover snap is on a point.
class KtOnSnapCmd : public KtLogCmd {
public:
    void SetOnSnap(int on) { m_onSnap = on; }
};

TEST_F(KtCmdCursorTest, OnASnapPointCursor5HidesAndComesBackAway)
{
    BuildSnapTable(2, 0);
    struct CursorUiMaker : PfTestUi {
        std::unique_ptr<PfCursor> CreateCursor(const PfImage& picture, int, int) override
        {
            pictures.push_back(picture);
            return std::make_unique<PfCursor>();
        }
        std::vector<PfImage> pictures;
    } ui;
    KtOnSnapCmd hovering;
    modeHost.activeCommand = &hovering;
    hovering.SetCursor(5, 0);
    const PfCursor* base = modeHost.shown.back();
    ASSERT_NE(base, nullptr);
    hovering.SetOnSnap(1);
    hovering.ShowCursor(0);
    const PfCursor* hidden = modeHost.shown.back();
    ASSERT_NE(hidden, nullptr);
    EXPECT_NE(hidden, base);
    // The hidden cursor's picture is transparent all over.
    for (const PfRgba& p : ui.pictures.back().Pixels())
        EXPECT_EQ(p.a, 0);
    // Away from the point the cursor is shown again.
    hovering.SetOnSnap(0);
    hovering.ShowCursor(32);
    EXPECT_EQ(modeHost.shown.back(), base);
    // Another cursor id does not hide on a snap point.
    hovering.SetCursor(14, 0);
    hovering.SetOnSnap(1);
    hovering.ShowCursor(0);
    EXPECT_NE(modeHost.shown.back(), hidden);
}

TEST(KtSnapWorkingPoint, TheCommandTableNamesItsClass)
{
    // Command 431's class in the command data table.
    const KtCmdCreator create = KtFindCommandClass("KtCmd_SnapWorkingPoint");
    ASSERT_NE(create, nullptr);
    std::unique_ptr<KtCmd> made(create());
    EXPECT_NE(dynamic_cast<KtCmd_SnapWorkingPoint*>(made.get()), nullptr);
}

TEST_F(KtCmdSnapModesTest, TheSnapWorkingPointCommandIsRefusedUnderACommandThatDoesNotSnap)
{
    KtCmd_SnapWorkingPoint* working = new KtCmd_SnapWorkingPoint;
    cmd->SetSnapEnabled(0);
    EXPECT_FALSE(stack.Create(431, 0, working, 0, 0, 0));
    EXPECT_EQ(Ui().sounds.size(), 1u);
}

TEST_F(KtCmdSnapModesTest, TheSnapWorkingPointBecomesTheInterruptedCommandsLastPoint)
{
    KtGeBox2d box(0, 0, 100, 100);
    ASSERT_NE(view->SetView2d(CRect(0, 0, 100, 100), box, nullptr), 0);
    cmd->SetSnapEnabled(1);
    KtCmd_SnapWorkingPoint* working = new KtCmd_SnapWorkingPoint;
    ASSERT_TRUE(stack.Create(431, 0, working, 0, 0, 0));
    modeHost.activeCommand = working;
    EXPECT_EQ(working->GetPrompt(), 50031u);
    KtEvent click = At(30, 40);
    working->SendLBUp(&click);
    KtGePoint3d last;
    ASSERT_TRUE(cmd->GetLastXYZ(1, &last));
    EXPECT_EQ(last, KtGePoint3d(30, 60, 0)); // one unit a pixel, y up
    EXPECT_EQ(stack.GetActiveCommand(), cmd);
}

} // namespace
