// The command's snap mode word and lock, mirrored into the drawing, the snap
// and lock buttons, the snap keys and the command cursor.
#include <cstdint>
#include <cstring>

#include "core/app/KtCursors.h"
#include "core/commands/CAD_InputXYZ.h"
#include "core/commands/CAD_Lock.h"
#include "core/commands/CAD_SetUserSnap.h"
#include "core/commands/CAD_SnapModeIndex.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmdStack.h"
#include "core/document/KtDwg.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_SnapLetterIndex.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtStatus.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Mode numbers are bit positions in the snap word: mode 11 is 1 << 11 = 0x800, mode 12 is 0x1000
// and mode 15 is 0x8000, which together make 0x9800.
constexpr int kModeSnapOff = 10;
constexpr int kModeAbsolute = 11;
constexpr int kModeRelative = 12;
constexpr int kModeTwoPointIntersection = 15;
constexpr int kModeCount = 16;
constexpr int kLockCount = 6;
// The exclusive modes 11, 12 and 15, and the keyboard-entry modes.
constexpr uint32_t kSnapExclusive = 0x9800;
constexpr uint32_t kSnapKeyboard = 0x1800;
constexpr uint32_t kSnapOffBit = 0x400;
constexpr uint32_t kSnapIntersectionBit = 0x20;
// SetSnap takes the mode modulo 32, so -3 & 31 = 29 and the bit becomes 0x20000000, outside the
// sixteen modes that have buttons.
constexpr int kSnapOffModeBit29 = -3;
constexpr uint32_t kAppFlag3D = 0x200;
constexpr uint32_t kCmdFlagOwnCursor = 0x800000;
// ShowCursor compares its argument with this value for equality; it is not tested as a flag bit.
constexpr unsigned kForceShow = 32;
constexpr int kCursorSnapDefault = 5;
constexpr int kCmdIdSnapOffButton = 427;
constexpr int kCmdIdSnapWorkingPoint = 431;
constexpr int kCmdIdIntersectionCommand = 183;
constexpr int kCmdIdIntersectionPick = 23;
constexpr int kCmdCodeProgram = 5;
constexpr unsigned kKeyboardEntryOn = 7;
constexpr unsigned kKeyboardEntryOff = 0;
constexpr int kSeveralModesRow = 2;

// The buttons of snap modes 0 to 15 and of the locks by program kind.
constexpr int kSnapButtons[kModeCount] = {417, 418, 419, 420, 421, 422, 423, 424,
                                          425, 426, 427, 428, 429, 468, 430, 529};
constexpr int kLockButtonsPlan[kLockCount] = {432, 433, 434, 447, 435, 436};
// Differs from the plan row at locks 1, 2 and 4 (445, 446 and 448 against 433, 434 and 435). Both
// rows are indexed by lock number, so they must keep the same order and length.
constexpr int kLockButtons3D[kLockCount] = {432, 445, 446, 447, 448, 436};

// The snap keys by row of the key string (A to Z, then 0 to 9).
enum KeyKind : uint8_t { kKeyNone = 0, kKeySnap = 1, kKeyLock = 2, kKeySnapNoNavigation = 5 };
// One key's meaning. A key counts when the flag for the running kind of program is set; then kind
// says whether mode or lock applies, and the other one is -1.
struct SnapKey {
    bool plan;
    bool threeD;
    int8_t mode; // snap mode, -1 none
    int8_t lock; // lock, -1 none
    KeyKind kind;
};
constexpr int kKeyRows = 36;
constexpr int kRowW = 22;
constexpr int kRowZ = 25;
constexpr int kFirstDigitRow = 26;
// Rows must stay in key-string order, because the row number is computed from the character: E is
// row 4 and gives mode 1, and 2 is row 26 + 2 = 28 and gives mode 15. The H and X keys share lock
// 1, V and Y share lock 2. A changed mode or lock letter also has to be changed in the glyph
// letters below.
constexpr SnapKey kKeys[kKeyRows] = {
    {true, true, 11, -1, kKeySnapNoNavigation}, // A
    {true, true, 4, -1, kKeySnap},              // B
    {true, true, 7, -1, kKeySnap},              // C
    {false, false, -1, -1, kKeyNone},           // D
    {true, true, 1, -1, kKeySnap},              // E
    {false, true, 14, -1, kKeySnap},            // F
    {true, true, 0, -1, kKeySnap},              // G
    {true, false, -1, 1, kKeyLock},             // H
    {true, false, 5, -1, kKeySnap},             // I
    {true, false, 13, -1, kKeySnap},            // J
    {false, false, -1, -1, kKeyNone},           // K
    {true, true, -1, 5, kKeyLock},              // L
    {true, true, 3, -1, kKeySnap},              // M
    {true, true, 2, -1, kKeySnap},              // N
    {true, true, -1, 4, kKeyLock},              // O
    {true, false, 6, -1, kKeySnap},             // P
    {true, false, 9, -1, kKeySnap},             // Q
    {true, true, 12, -1, kKeySnapNoNavigation}, // R
    {true, true, 10, -1, kKeySnap},             // S
    {true, false, 8, -1, kKeySnap},             // T
    {true, true, -1, 0, kKeyLock},              // U
    {true, false, -1, 2, kKeyLock},             // V
    {true, true, -1, -1, kKeySnap},             // W: the snap-working-point command
    {true, true, -1, 1, kKeyLock},              // X
    {true, true, -1, 2, kKeyLock},              // Y
    {true, true, -1, 3, kKeyLock},              // Z
    {false, false, -1, -1, kKeyNone},           // 0
    {false, false, -1, -1, kKeyNone},           // 1
    {true, false, 15, -1, kKeySnap},            // 2
    {false, false, -1, -1, kKeyNone},           // 3
    {false, false, -1, -1, kKeyNone},           // 4
    {false, false, -1, -1, kKeyNone},           // 5
    {false, false, -1, -1, kKeyNone},           // 6
    {false, false, -1, -1, kKeyNone},           // 7
    {false, false, -1, -1, kKeyNone},           // 8
    {false, false, -1, -1, kKeyNone},           // 9
};

// The key letter whose glyph shows snap mode 0 to 15, and lock 0 to 5.
constexpr char kModeLetters[kModeCount + 1] = "GENMBIPCTQSARJF2";
constexpr char kLockLetters[kLockCount + 1] = "UXYZOL";

void WarningSound() { CAD_MsgDispatch(CADMSG_BEEP, kMsgIdLiteral, ""); }

bool Is3DProgram()
{
    // Without the application commands object the program counts as plan, which selects the plan
    // column of the key table and the plan lock buttons.
    KtAppCommands* app = KtGetAppCommands();
    return app && (app->AppFlags() & kAppFlag3D);
}

// The setting is looked up on every call, so a change applies from the next key, button or cursor
// update without any notification here.
bool MultiSnap() { return KtIni::GetBool(kMultiSnap); }

KtDwg* ActiveDrawing()
{
    // Null means there is no active view or the view has no drawing; callers must test for it
    // before touching the drawing's variables.
    KtCmdHost& host = KtGetCmdHost();
    KtView* view = host.ActiveView();
    return view ? host.DrawingOf(view) : nullptr;
}

// The cursor row of a word: the snap-mode table's row data at the word's
// single mode, or at row 2 for several modes; 0 without the table.
int CursorRowOf(uint32_t word)
{
    int row = CAD_SnapModeIndex(word);
    if (row == kCmdNone)
        row = kSeveralModesRow;
    KtTables* tables = KtTables::Active();
    KtTbl* table = tables ? tables->GetTablePtr(kTblIdSnap, nullptr) : nullptr;
    int32_t value = 0;
    // A short read counts as no data, so a partly filled value never becomes a cursor row.
    if (!table || table->GetRowData(row, &value, sizeof value) != sizeof value)
        return 0;
    return value;
}

// The button of the word's single mode (Snap Off for an empty word); 0 for
// a word of several modes.
int SingleModeButton(uint32_t word)
{
    const int index = CAD_SnapModeIndex(word);
    if (index == kCmdNone)
        return 0;
    // An index outside 0 to 15, such as one for bit 29, lights the Snap Off button instead of
    // reading past the table.
    return index >= 0 && index < kModeCount ? kSnapButtons[index] : kCmdIdSnapOffButton;
}

// The glyph library id of a key letter: its place in the key string plus
// base; 0 when the letter is not in it.
int GlyphId(char letter, int base)
{
    int p = -1;
    // The position starts at -1, so a letter the lookup does not find yields 0. With G at position
    // 6 of the key string, the result is base + 6.
    CAD_SnapLetterIndex(letter, &p);
    return p < 0 ? 0 : base + p;
}

} // namespace

int KtCmd::SnapCursorType(uint32_t word) { return CursorRowOf(word); }

// ---- The snap mode word ----

void KtCmd::SetSnap(int mode, int)
{
    if (!ActiveDrawing())
        return;
    uint32_t b = 1u << (static_cast<unsigned>(mode) & 31u);
    // With multi-snap off, the single bit simply replaces the word. With it on, ordinary modes
    // toggle, while Snap Off and the exclusive modes swap the current set with the one saved in
    // the stack. Without a stack nothing is saved and the swap back gives 0.
    if (MultiSnap()) {
        const uint32_t q = m_snapFlags;
        const uint32_t saved = m_stack ? m_stack->GetSavedUserSnap() : 0;
        auto save = [this](uint32_t word) {
            if (m_stack)
                m_stack->SaveUserSnap(word);
        };
        // Snap Off works as a toggle: from word 0x5 it saves 0x5 and sets 0; the next press finds
        // 0 and brings 0x5 back. Exclusive bits are stripped before saving, so leaving from 0x800
        // alone saves an empty set.
        if (mode == kModeSnapOff) {
            if (q != 0) {
                save(q & ~kSnapExclusive);
                b = 0;
            } else {
                b = saved;
            }
        } else if (mode == kModeAbsolute || mode == kModeRelative || mode == kModeTwoPointIntersection) {
            // Entering mode 11 from 0x5 saves 0x5 and gives 0x800; choosing 11 again restores 0x5.
            // Going from 11 to 12 saves nothing, so the ordinary set saved earlier survives the
            // change between exclusive modes.
            if (q & kSnapExclusive) {
                if (q == b)
                    b = saved;
            } else {
                save(q & ~kSnapExclusive);
            }
        } else {
            // Toggles one mode and drops any exclusive one: 0x5 with mode 1 gives 0x7, 0x5 with
            // mode 0 gives 0x4, and 0x800 with mode 0 gives 0x1.
            b = (q ^ b) & ~kSnapExclusive;
        }
        // In multi-snap an empty word stands for Snap Off, and a restored word may still carry the
        // bit.
        b &= ~kSnapOffBit;
    }
    SetSnapFlags(b);
}

// Applies a complete word without any toggling, so the stack can pass a carried or remembered word
// here. m_snapFlags must keep the old word until near the end, because the rubber band and
// keyboard-entry decisions compare old with new.
void KtCmd::SetSnapFlags(uint32_t word)
{
    KtDwg* dwg = ActiveDrawing();
    if (!dwg) {
        // Nothing to mirror; the command still carries the word into the
        // drawing it works in later, and the stack restores it on a pop.
        m_snapFlags = word;
        return;
    }
    KtCmdHost& host = KtGetCmdHost();
    // The rubber band is erased before the word and cursor change and drawn again once m_snapFlags
    // holds the new word. An unchanged word skips both steps but still refreshes buttons, drawing
    // and cursor.
    const bool erase = word != m_snapFlags && m_rubberbandShown;
    if (erase)
        Unrubberband(m_view, m_rubberbandFlags);
    // All buttons are cleared first, since the previous word may have lit any of them. In
    // multi-snap none is checked again here.
    for (int id : kSnapButtons)
        host.CheckCommand(id, false);
    if (!MultiSnap())
        if (const int button = SingleModeButton(word))
            host.CheckCommand(button, true);
    // Closes keyboard entry when the old word had mode 11 or 12 and the new one has neither: 0x800
    // to 0x1 closes it, while 0x800 to 0x1000 leaves it to the enabling call below.
    if ((m_snapFlags & kSnapKeyboard) && !(word & kSnapKeyboard))
        EnableKeyboardXYZ(kKeyboardEntryOff);
    KtVar& v = dwg->Variables();
    // Must be stored before SetCursor, because SetCursor and ShowCursor read the mode from the
    // drawing, not from m_snapFlags.
    v.SnapMode = static_cast<int32_t>(word);
    if (word & kSnapKeyboard) {
        v.SnapInputMethod = 1;
        host.ReleaseMouse(m_view);
        EnableKeyboardXYZ(kKeyboardEntryOn);
        // SetCursor builds the cursor handle from this type, so it has to be set first.
        m_cursorType = m_snapEnabled ? CursorRowOf(word) : 0;
        SetCursor(m_cursorId, 0);
        ShowMsg();
    } else if (host.ActiveView()) {
        v.SnapInputMethod = 0;
        m_msgSnap = 0;
        m_cursorType = m_snapEnabled ? CursorRowOf(word) : 0;
        SetCursor(m_cursorId, 0);
    }
    m_snapFlags = word;
    if (erase)
        Rubberband(m_view, m_rubberbandFlags);
}

void KtCmd::SetSnapDefault(int withCursor)
{
    if (withCursor)
        SetCursor(kCursorSnapDefault, 0);
    // Takes the word the stack remembers as the user's snap; a command without a stack gets the
    // empty word.
    SetSnapFlags(m_stack ? m_stack->GetUserSnap() : 0);
}

void KtCmd::SetSnapOff() { SetSnap(kSnapOffModeBit29, 0); }

// ---- The lock ----

void KtCmd::SetLock(int lock, int)
{
    KtDwg* dwg = ActiveDrawing();
    if (!dwg)
        return;
    // Stored in the drawing before ShowCursor, which reads the lock there. Without a drawing the
    // call has no effect, and m_lockMode keeps its value too.
    dwg->Variables().SnapLockMode = lock;
    m_lockMode = lock;
    KtCmdHost& host = KtGetCmdHost();
    const int* buttons = Is3DProgram() ? kLockButtons3D : kLockButtonsPlan;
    for (int i = 0; i < kLockCount; ++i)
        host.CheckCommand(buttons[i], false);
    // Normal has no button of its own in 3D programs.
    if (lock >= 0 && lock < kLockCount && !(Is3DProgram() && lock == kLockNormal))
        host.CheckCommand(buttons[lock], true);
    ShowCursor(0);
}

// ---- The snap keys ----

unsigned KtCmd::MapCharacter(unsigned ch)
{
    // Keys act on the host's active command, which need not be this object. The result is the
    // key's kind: 0 for a key not used, 1 or 5 for a snap key, 2 for a lock key.
    KtCmdHost& host = KtGetCmdHost();
    KtCmd* active = host.ActiveCommand();
    if (!active)
        active = this;
    KtDwg* dwg = ActiveDrawing();
    const bool navigation = (active->GetCommandFlags() & kCmdFlagViewNavigation) != 0;
    if (navigation) {
        WarningSound();
        return 0;
    }
    // While the intersection snap waits for its second entity, changing the snap is refused with a
    // beep. The exception is a pick with exactly one point entered that belongs to command 183 or
    // 23.
    if (dwg && (dwg->Variables().SnapMode & kSnapIntersectionBit) &&
        active->GetPrompt() == kIdsSnapIntersectSelect2ndEntity) {
        const KtCmd* previous = active->GetPreviousCommand();
        const bool secondPick = active->NumPointsEntered() == 1 &&
            ((previous && previous->GetCommandID() == kCmdIdIntersectionCommand) ||
             active->GetCommandID() == kCmdIdIntersectionPick);
        if (!secondPick) {
            WarningSound();
            return 0;
        }
    }
    // Keys beyond ASCII are no snap keys.
    if (ch > 0x7F)
        return 0;
    const char key = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : static_cast<char>(ch);
    int row = -1;
    if (key >= '0' && key <= '9')
        row = kFirstDigitRow + (key - '0');
    else if (key >= 'A' && key <= 'Z')
        CAD_SnapLetterIndex(key, &row);
    if (row < 0 || row >= kKeyRows)
        return 0;
    // W has neither mode nor lock in the table, so it must leave here; its -1 would otherwise
    // reach SetSnap as bit 31.
    if (row == kRowW) {
        host.CommandSend(kCmdIdSnapWorkingPoint, kCmdCodeProgram, 0, 0);
        return 1;
    }
    const SnapKey& k = kKeys[row];
    const bool threeD = Is3DProgram();
    bool usable = threeD ? k.threeD : k.plan;
    // In plan programs the Z lock applies just on the three isometric grids, overriding the
    // table's plan flag.
    if (!threeD && row == kRowZ) {
        const int grid = dwg ? dwg->Variables().GridType : -1;
        usable = grid == kGridIsoTop || grid == kGridIsoLeft || grid == kGridIsoRight;
    }
    const KeyKind kind = usable ? k.kind : kKeyNone;
    if (kind == kKeySnap || kind == kKeySnapNoNavigation) {
        active->SetSnap(k.mode, 0);
        // Reads the word back from the drawing after SetSnap, since in multi-snap the result is a
        // toggled or restored set and not simply the key's mode.
        if (dwg)
            CAD_SetUserSnap(dwg, static_cast<uint32_t>(dwg->Variables().SnapMode));
    } else if (kind == kKeyLock) {
        if (k.lock >= 0 && !(threeD && k.lock == kLockNormal)) {
            active->SetLock(k.lock, 0);
            if (k.lock == kLockOrthogonal && dwg)
                CAD_SetUserSnap(dwg, static_cast<uint32_t>(dwg->Variables().SnapMode));
        }
    }
    return kind;
}

// ---- Snap keys in the keyboard-entry fields ----

int CAD_InputXYZSnapKeyCommand(unsigned ch, bool caretAtStart, uint32_t fieldType)
{
    // The snap commands of modes 0 to 14 and the lock commands 0 to 5.
    static constexpr int kSnapCommands[15] = {417, 418, 419, 420, 421, 422, 423, 424,
                                              425, 426, 427, 428, 429, 468, 430};
    static constexpr int kLockCommands[kLockCount] = {432, 445, 446, 447, 448, 436};
    // Only the first character of a field can be a snap key; later letters and digits stay text.
    // This function looks up a command number and changes no state, with 0 meaning the character
    // is not a snap key.
    if (MultiSnap() || !caretAtStart || KtTypeKind(fieldType) == KtKind_Angle || ch > 0x7F)
        return 0;
    const char key = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : static_cast<char>(ch);
    int row = -1;
    if (key >= '0' && key <= '9')
        row = kFirstDigitRow + (key - '0');
    else if (key >= 'A' && key <= 'Z')
        CAD_SnapLetterIndex(key, &row);
    if (row < 0 || row >= kKeyRows || row == kRowW)
        return 0;
    const SnapKey& k = kKeys[row];
    const bool threeD = Is3DProgram();
    bool usable = threeD ? k.threeD : k.plan;
    if (!threeD && row == kRowZ) {
        KtDwg* dwg = ActiveDrawing();
        const int grid = dwg ? dwg->Variables().GridType : -1;
        usable = grid == kGridIsoTop || grid == kGridIsoLeft || grid == kGridIsoRight;
    }
    if (!usable)
        return 0;
    // Key 2 has mode 15, beyond this list, so it falls through to 0 and the digit is left to the
    // field. Key E, by contrast, gives mode 1 and command 418.
    if ((k.kind == kKeySnap || k.kind == kKeySnapNoNavigation) && k.mode >= 0 && k.mode < 15)
        return kSnapCommands[k.mode];
    if (k.kind == kKeyLock && k.lock >= 0 && k.lock < kLockCount)
        return kLockCommands[k.lock];
    return 0;
}

// ---- The cursor ----

void KtCmd::SetCursor(int id, unsigned)
{
    if (id < 0 || id >= kCursorTableSize)
        return;
    if (id == kCursorHourglass) {
        // A repeated hourglass must not overwrite the saved cursor, or id 0 would have nothing to
        // go back to.
        if (m_cursorId != kCursorHourglass)
            m_savedCursor = m_cursorId;
        m_cursorId = kCursorHourglass;
        PfGetUi().SetWaitCursor(true);
        return;
    }
    // Id 0 ends the wait and restores the saved cursor. With no usable saved cursor the call stops
    // here, leaving m_cursorId as it was.
    if (id == 0) {
        if (m_cursorId == kCursorHourglass)
            PfGetUi().SetWaitCursor(false);
        id = m_savedCursor;
        if (id == 0 || id == kCursorHourglass)
            return;
    }
    m_cursorId = id;
    const unsigned flags = KtCursorFlags(id);
    KtDwg* dwg = ActiveDrawing();
    // A cursor that takes no snap closes keyboard entry but leaves SnapMode in the drawing, so the
    // chosen mode is not lost.
    if (flags & kCursorFlagNoSnap) {
        m_cursorType = 0;
        if (dwg && (dwg->Variables().SnapMode & kSnapKeyboard))
            EnableKeyboardXYZ(kKeyboardEntryOff);
        if (dwg)
            dwg->Variables().SnapInputMethod = 0;
        m_msgSnap = 0;
    }
    KtCmdHost& host = KtGetCmdHost();
    if ((flags & kCursorFlagSnap) || ((flags & kCursorFlagDragSnap) && m_dragState)) {
        m_snapEnabled = 1;
    } else {
        m_snapEnabled = 0;
        host.EnableFullScreenCursor(false);
    }
    // Handle 0 makes ShowCursor pass no cursor of its own. Otherwise each snap type has its own
    // block of handles: type 2 gives id plus two steps.
    if (flags & kCursorFlagSystem)
        m_cursorHandle = 0;
    else if (m_snapEnabled && m_cursorType > 0)
        m_cursorHandle = id + kCursorSnapTypeStep * m_cursorType;
    else
        m_cursorHandle = id;
    ShowCursor(0);
}

void KtCmd::ShowCursor(unsigned force)
{
    KtCmdHost& host = KtGetCmdHost();
    KtCommandCursorCache& cache = KtGetCommandCursorCache();
    // On a snapped point the pointer is hidden. Marking the cache invalid forces the next ordinary
    // cursor to be rebuilt and shown.
    if (m_onSnap && m_cursorId == kCursorSnapDefault) {
        if (!cache.hidden)
            cache.hidden = Kt_GetHiddenCursor();
        cache.composed.reset();
        cache.valid = false;
        cache.shown = cache.hidden.get();
        host.ShowCommandCursor(cache.shown);
        return;
    }
    if (m_commandFlags & kCmdFlagOwnCursor) {
        host.ShowCommandCursor(m_cursorHandle ? cache.Base(m_cursorHandle) : nullptr);
        return;
    }
    KtDwg* dwg = ActiveDrawing();
    const int modeIndex = dwg ? CAD_SnapModeIndex(static_cast<uint32_t>(dwg->Variables().SnapMode)) : kModeSnapOff;
    const int lock = dwg ? dwg->Variables().SnapLockMode : kLockNone;
    // These four values are the cache key. Anything further that alters the picture must join them
    // or invalidate the cache, or the old cursor stays on screen.
    const bool same = cache.valid && cache.baseCursor == m_cursorHandle && cache.modeIndex == modeIndex &&
        cache.lock == lock && cache.snapEnabled == m_snapEnabled;
    if (same) {
        if (force == kForceShow)
            host.ShowCommandCursor(cache.shown);
        return;
    }
    cache.valid = true;
    cache.baseCursor = m_cursorHandle;
    cache.modeIndex = modeIndex;
    cache.lock = lock;
    cache.snapEnabled = m_snapEnabled;
    cache.composed.reset();
    const PfCursor* base = m_cursorHandle ? cache.Base(m_cursorHandle) : nullptr;
    // shown is a plain pointer that may have pointed into the composed cursor just released, so it
    // is set again at once.
    cache.shown = base;
    // Glyphs are drawn for a single mode, so multi-snap shows the base cursor, as do a system
    // cursor, disabled snapping and the switched-off setting.
    if (!KtIni::GetBool(kDisplaySnap) || !m_snapEnabled || MultiSnap() || !m_cursorHandle) {
        host.ShowCommandCursor(cache.shown);
        return;
    }
    KtCursorMasks masks;
    if (!Kt_GetCursorData(m_cursorHandle, masks)) {
        host.ShowCommandCursor(cache.shown);
        return;
    }
    // Missing glyph data leaves that part of the base cursor.
    KtCursorMasks modeGlyph, lockGlyph;
    const bool hasMode = modeIndex >= 0 && modeIndex < kModeCount &&
        Kt_GetCursorData(GlyphId(kModeLetters[modeIndex], kCursorGlyphSnap), modeGlyph);
    const bool hasLock =
        lock >= 0 && lock < kLockCount && Kt_GetCursorData(GlyphId(kLockLetters[lock], kCursorGlyphLock), lockGlyph);
    for (int row = kCursorGlyphFirstRow; row <= kCursorGlyphLastRow; ++row) {
        // The mode glyph replaces the third byte of each row and the lock glyph the fourth, so
        // neither overwrites the other. AND and XOR bytes are copied together because both decide
        // how a pixel looks.
        const int at = row * kCursorRowBytes;
        if (hasMode) {
            masks.andMask[at + 2] = modeGlyph.andMask[at + 2];
            masks.xorMask[at + 2] = modeGlyph.xorMask[at + 2];
        }
        if (hasLock) {
            masks.andMask[at + 3] = lockGlyph.andMask[at + 3];
            masks.xorMask[at + 3] = lockGlyph.xorMask[at + 3];
        }
    }
    cache.composed = KtCreateMaskCursor(masks);
    cache.lastMasks = masks;
    // If the cursor cannot be created, shown still points to the base cursor set above.
    if (cache.composed)
        cache.shown = cache.composed.get();
    host.ShowCommandCursor(cache.shown);
}
