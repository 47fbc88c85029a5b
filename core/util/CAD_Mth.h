#pragma once
// Math functions of the C-callable layer, all of one shape: arguments, an
// output pointer and a KtStatus. Angles are in radians (a KtGeAngle converts
// to a double and to a pointer to its double, so it can be passed either way).
//
// A domain or range error gives the runtime library's special value (not a
// number, an infinity) with success, except where a function names a status:
// division by zero, and the square root and logarithms of a negative number,
// which write their fallback value and answer an error status instead of
// reporting a wrong number as success.
#include "core/util/KtStatus.h"

KtStatus CAD_MthAbs(double x, double* out);
// b == 0: writes a and answers the status of message 9081 (error box).
KtStatus CAD_MthDivide(double a, double b, double* out);
KtStatus CAD_MthMod(double a, double b, double* out);
// The floating remainder of a by b; b == 0 as CAD_MthMod.
KtStatus CAD_MthRemainder(double a, double b, double* out);
KtStatus CAD_MthPower(double base, double exponent, double* out);
KtStatus CAD_MthSin(double angle, double* out); // exactly 0 for 0
KtStatus CAD_MthCos(double angle, double* out); // exactly 1 for 0
KtStatus CAD_MthSinCos(double angle, double* sine, double* cosine);
KtStatus CAD_MthTan(double angle, double* out);
KtStatus CAD_MthArcSin(double x, double* angle);
KtStatus CAD_MthArcCos(double x, double* angle);
KtStatus CAD_MthArcTan(double x, double* angle);
KtStatus CAD_MthSinh(double angle, double* out);
KtStatus CAD_MthCosh(double angle, double* out);
KtStatus CAD_MthTanh(double angle, double* out);
// A negative x writes NaN and answers the status of message 8569.
KtStatus CAD_MthLog(double x, double* out);
KtStatus CAD_MthLog10(double x, double* out);
KtStatus CAD_MthExp(double x, double* out);
// 0 for |x| <= 1e-12 (rounding noise around zero); a negative x below that
// writes 0 and answers the status of message 8569.
KtStatus CAD_MthSqrt(double x, double* out);
// Truncated toward zero to 32 bits; outside that range (and NaN) -2147483648.
KtStatus CAD_MthInt(double x, double* out);
KtStatus CAD_MthFloor(double x, double* out);
KtStatus CAD_MthCeil(double x, double* out);

// Operator codes (flags & 0xF) and flags of CAD_MthCompare.
inline constexpr unsigned kMthCmpEq = 1, kMthCmpNe = 2, kMthCmpLt = 3, kMthCmpLe = 4,
                          kMthCmpGt = 5, kMthCmpGe = 6;
inline constexpr unsigned kMthCmpExact = 0x1000;
inline constexpr unsigned kMthCmpGivenTol = 0x2000; // use the tolerance argument
inline constexpr unsigned kMthCmpScaled = 0x4000;    // tolerance times the drawing scale
// 1 or 0. Without kMthCmpGivenTol the current drawing's comparison
// tolerance is used (1e-12 without a drawing).
int CAD_MthCompare(double x, unsigned flags, double tolerance, double y);

// Floating-point traps. CAD_MthInitTraps masks every floating-point exception
// and installs a SIGFPE handler for code that unmasks them again. The handler
// does only what is safe in a signal handler: it records the signal's sub-code
// and resets the interrupted code's floating-point state to all-masked, so the
// faulting operation completes with its special value. The message (8811,
// OK/Cancel) is shown by CAD_MthReportTraps on the next turn of the main loop;
// Cancel masks all exceptions and removes the handler.
KtStatus CAD_MthInitTraps();
// Shows a recorded trap; true when there was one.
bool CAD_MthReportTraps();
// The sub-code of the last recorded trap not yet reported, 0 when none.
int CAD_MthPendingTrap();
