#pragma once
// Points typed instead of clicked: the 17 input coordinate systems of the
// drawing table Coordinate System (XY, polar, isometric faces, the grid's
// forms of those, page XY and the 3D forms), their entry fields, and the
// conversion from typed values to a world point and back. The keyboard-entry
// dialog and the Change Coordinate dialog both go through here.
#include <cstdint>

#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoint.h"

// Rows of the input coordinate systems (the drawing variable CoordinateSystem).
inline constexpr int kInputXY = 0;
inline constexpr int kInputPolar = 1;
inline constexpr int kInputIsoTop = 2;
inline constexpr int kInputIsoLeft = 3;
inline constexpr int kInputIsoRight = 4;
inline constexpr int kInputGridXY = 5;
inline constexpr int kInputGridPolar = 6;
inline constexpr int kInputGridIsoTop = 7;
inline constexpr int kInputGridIsoLeft = 8;
inline constexpr int kInputGridIsoRight = 9;
inline constexpr int kInputPageXY = 10;
inline constexpr int kInputXYZ = 11;
inline constexpr int kInputCylindrical = 12;
inline constexpr int kInputSpherical = 13;
inline constexpr int kInputUserXYZ = 14;
inline constexpr int kInputUserCylindrical = 15;
inline constexpr int kInputUserSpherical = 16;
inline constexpr int kInputSystemCount = 17;

// Conversion flags: absolute entry (clear: relative to the last point), and
// a polar angle counted from the direction of the last segment.
inline constexpr unsigned kInputAbsolute = 0x1;
inline constexpr unsigned kInputAngleFromLast = 0x2;

// Message ids of the field labels.
inline constexpr int kMsgLabelX = 8595;
inline constexpr int kMsgLabelY = 8596;
inline constexpr int kMsgLabelZ = 8597;
inline constexpr int kMsgLabelR = 8598;
inline constexpr int kMsgLabelAngle = 8599;
inline constexpr int kMsgLabelAngle1 = 8600;
inline constexpr int kMsgLabelAngle2 = 8601;

// What a conversion reads of the drawing besides the typed values.
struct KtInputXYZFrame {
    KtGeMatrix3d ucs;        // the drawing's current UCS (identity: world)
    KtGePoint2d gridOrigin;  // GridOrigin
    double gridAngle = 0;    // GridAngle, radians
};

// The entry fields of a system: how many the system reads (2 or 3), their
// number types (CAD_Fmt.h type words) and their label message ids.
struct KtInputXYZFields {
    int count = 0;
    uint32_t types[3] = {0, 0, 0};
    int labels[3] = {0, 0, 0};
};

// The fields of system; false (fields untouched) outside 0 to 16.
bool CAD_InputXYZFieldsOf(int system, KtInputXYZFields* fields);

class PfWindow;

// Sets the number types and the labels (items labelX, labelY, labelZ; 0:
// none) of system's fields in dialog. The check box item relativeCheck
// (0: none) is hidden and shown again only for the polar rows 1 and 6. A
// system outside 0 to 16 changes nothing after hiding it. A type pointer
// may be null; the Z type and label change only for a three-field system.
void CAD_InputXYZFields(int system, uint32_t* typeX, uint32_t* typeY, uint32_t* typeZ, PfWindow* dialog,
                        int ignored, int labelX, int labelY, int labelZ, int relativeCheck);
// Item's text becomes message textId (at most 32 characters).
void CAD_InputXYZLabel(PfWindow* dialog, int item, int textId);
// Item's text becomes message promptId (kIdsEnterAbsoluteCoordinates or
// kIdsEnterRelativeCoordinates) naming row system of the active drawing's
// coordinate-system table.
void CAD_InputXYZPrompt(PfWindow* dialog, int item, int promptId, int system);

// The frame of the active drawing; the world frame without one.
KtInputXYZFrame CAD_InputXYZActiveFrame();

// typed (a, b, c) in system to a world point. flags: kInputAbsolute,
// kInputAngleFromLast; lastPoints[0] is the last entered point and
// lastPoints[1] the one before, valid up to lastCount. Answers 1, or 0
// (world untouched) for a system outside 0 to 16, a relative entry without a
// last point, a value that is not a finite number or a point that would not
// be finite.
int CAD_InputXYZToWorld(const KtInputXYZFrame& frame, int system, const KtGePoint3d* typed, unsigned flags,
                        unsigned lastCount, const KtGePoint3d* lastPoints, KtGePoint3d* world);
// The same in the active drawing's frame.
int CAD_InputXYZToWorld(int system, const KtGePoint3d* typed, unsigned flags, unsigned lastCount,
                        const KtGePoint3d* lastPoints, KtGePoint3d* world);

// The values that, typed in system with the same flags and last points,
// give world back (the inverse of CAD_InputXYZToWorld). Isometric faces and
// 2D polar forms keep the base's Z, so only a world point at that Z comes
// back whole. Angles are in (-pi, pi]. Answers 1, or 0 (typed untouched)
// where CAD_InputXYZToWorld would refuse, or when the UCS has no inverse.
int CAD_InputXYZFromWorld(const KtInputXYZFrame& frame, int system, const KtGePoint3d* world, unsigned flags,
                          unsigned lastCount, const KtGePoint3d* lastPoints, KtGePoint3d* typed);

// typed (u, v) on an isometric face from base: face 2 top (X, Y), 3 left
// (Y, Z), 4 right (X, Z); any other face copies base. Z of base is kept.
// Answers 1.
int CAD_InputXYZIsometric(int face, const KtGePoint3d* typed, const KtGePoint3d* base, KtGePoint3d* world);

class KtCmdStack;

// What entering a typed point came to.
inline constexpr int kInputNotEntered = 0;  // refused: nothing was sent
inline constexpr int kInputEntered = 1;     // sent; keyboard entry goes on
inline constexpr int kInputEnteredEnded = 2; // sent; the command or keyboard entry ended meanwhile

// Enters typed (values read from the fields) in system for the stack's
// active command as a click at that point would: its last points as the
// base, the drawing's lock applied from the last point, the point mapped
// into the active view. world receives the point sent. After the command
// took it, the stack is asked again whether keyboard entry still runs for
// an active command, since the point may have ended it. A refusal gives
// the focus back.
int CAD_InputXYZEnter(KtCmdStack& stack, int system, const KtGePoint3d& typed, unsigned flags, KtGePoint3d* world);

// The snap or lock command a character typed into a keyboard-entry field of
// fieldType runs instead of being typed: only with MultiSnap off, at the
// start of the field and in a field that is no angle (angles take compass
// letters). Snap keys of modes 0 to 14 give 417 to 427, 428, 429, 468, 430;
// lock keys 432, 445, 446, 447, 448, 436; the snap-working-point key (W) and
// every other character 0: the character is typed.
int CAD_InputXYZSnapKeyCommand(unsigned ch, bool caretAtStart, uint32_t fieldType);

// Reads the field texts of system (count of them; the rest are 0) into
// typed with the fields' number types. A text that does not read (or reads
// as no finite number) is told as an invalid length, angle or number, as a
// dialog's field tells it; answers the index of the first such field, or -1 when
// all read. A system outside 0 to 16 answers 0 and reads nothing.
int CAD_InputXYZParse(int system, const char* const* texts, int count, KtGePoint3d* typed);
