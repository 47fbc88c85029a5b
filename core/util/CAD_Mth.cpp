/*
 * Wraps the C library's math in calls that write through an output pointer and answer a status,
 * compares doubles within a tolerance, and handles floating-point traps. A trap takes two steps:
 * the signal handler only leaves a code in g_trapCode and repairs the interrupted state, and
 * CAD_MthReportTraps later takes the code and shows the message outside the signal.
 * CAD_MthInitTraps must run first to install the handler, which then stays until the user answers
 * Cancel.
 */
#include "core/util/CAD_Mth.h"

#include <cfenv>
#include <cmath>
#include <csignal>

#if defined(__x86_64__)
#include <fpu_control.h>
#include <ucontext.h>
#include <xmmintrin.h>
#endif

#include "core/util/CAD_Msg.h"
#include "core/util/KtAppContext.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr uint32_t kTrapMessageFlags = kMsgErrorBox | KtMsgButtons_OkCancel;
constexpr double kTinyTolerance = 1e-12;

// A null out drops the value, so a caller may ask for the status alone. It answers success;
// functions with an error case call it for the fallback value and return their own status.
KtStatus put(double* out, double value)
{
    if (out)
        *out = value;
    return KT_STATUS_OK;
}

// What the handler records; read and cleared on the main loop.
volatile sig_atomic_t g_trapCode = 0;
struct sigaction g_previousAction {};
bool g_installed = false;

void onFloatingPointSignal(int, siginfo_t* info, void* context)
{
    const int code = info ? info->si_code : 0;
    // Zero means "no trap" to the readers, so a missing or zero sub-code is stored as -1. A later
    // trap overwrites one not yet reported.
    g_trapCode = code == 0 ? -1 : code;
#if defined(__x86_64__)
    // Resetting the interrupted code's floating-point state to all-masked
    // (as a reset of the unit does) lets the faulting instruction complete
    // with its special value when the handler returns.
    auto* uc = static_cast<ucontext_t*>(context);
    // Integer faults have no special value to continue with, so they skip the repair and go to the
    // default action.
    const bool floating = code != FPE_INTDIV && code != FPE_INTOVF;
    if (floating && uc && uc->uc_mcontext.fpregs) {
        // Sets the six mask bits and clears the six sticky flags: 0x1D84, zero-divide unmasked and
        // flagged, becomes 0x1F80. Without the masks the instruction would trap again on return.
        uc->uc_mcontext.fpregs->mxcsr = (uc->uc_mcontext.fpregs->mxcsr | 0x1F80u) & ~0x3Fu;
        uc->uc_mcontext.fpregs->cwd |= 0x3F;
        uc->uc_mcontext.fpregs->swd &= ~0x80FFu;
        return;
    }
#else
    (void)context;
#endif
    // An integer division cannot be completed: the default action ends the
    // program when the instruction runs again, which the crash handler reports.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGFPE, &dfl, nullptr);
}

// Masks every floating-point exception, the denormal operand too, which the
// C library's exception calls leave as it is.
void maskAllExceptions()
{
    fedisableexcept(FE_ALL_EXCEPT);
#if defined(__x86_64__)
    fpu_control_t cw = 0;
    _FPU_GETCW(cw);
    cw |= _FPU_MASK_DM;
    _FPU_SETCW(cw);
    _mm_setcsr(_mm_getcsr() | _MM_MASK_DENORM);
#endif
}

} // namespace

KtStatus CAD_MthAbs(double x, double* out) { return put(out, std::fabs(x)); }

KtStatus CAD_MthDivide(double a, double b, double* out)
{
    if (b == 0.0) {
        put(out, a);
        return KtStatusMake(kIdsDivisionByZero, kMsgErrorBox);
    }
    return put(out, a / b);
}

// The result takes the sign of a, as fmod does: -7 by 3 gives -1, not 2.
KtStatus CAD_MthMod(double a, double b, double* out)
{
    if (b == 0.0) {
        put(out, a);
        return KtStatusMake(kIdsDivisionByZero, kMsgErrorBox);
    }
    return put(out, std::fmod(a, b));
}

KtStatus CAD_MthRemainder(double a, double b, double* out)
{
    return CAD_MthMod(a, b, out);
}

KtStatus CAD_MthPower(double base, double exponent, double* out) { return put(out, std::pow(base, exponent)); }

KtStatus CAD_MthSin(double angle, double* out) { return put(out, angle == 0.0 ? 0.0 : std::sin(angle)); }

KtStatus CAD_MthCos(double angle, double* out) { return put(out, angle == 0.0 ? 1.0 : std::cos(angle)); }

KtStatus CAD_MthSinCos(double angle, double* sine, double* cosine)
{
    CAD_MthSin(angle, sine);
    return CAD_MthCos(angle, cosine);
}

KtStatus CAD_MthTan(double angle, double* out) { return put(out, std::tan(angle)); }
KtStatus CAD_MthArcSin(double x, double* angle) { return put(angle, std::asin(x)); }
KtStatus CAD_MthArcCos(double x, double* angle) { return put(angle, std::acos(x)); }
KtStatus CAD_MthArcTan(double x, double* angle) { return put(angle, std::atan(x)); }
KtStatus CAD_MthSinh(double angle, double* out) { return put(out, std::sinh(angle)); }
KtStatus CAD_MthCosh(double angle, double* out) { return put(out, std::cosh(angle)); }
KtStatus CAD_MthTanh(double angle, double* out) { return put(out, std::tanh(angle)); }

KtStatus CAD_MthLog(double x, double* out)
{
    put(out, std::log(x));
    // Zero is not negative, so it passes as success with minus infinity.
    return x < 0.0 ? KtStatusMake(kIdsNegativeValue, kMsgErrorBox) : KT_STATUS_OK;
}

KtStatus CAD_MthLog10(double x, double* out)
{
    put(out, std::log10(x));
    return x < 0.0 ? KtStatusMake(kIdsNegativeValue, kMsgErrorBox) : KT_STATUS_OK;
}

KtStatus CAD_MthExp(double x, double* out) { return put(out, std::exp(x)); }

KtStatus CAD_MthSqrt(double x, double* out)
{
    // Tiny negatives count as rounding noise: -1e-13 gives 0 with success, -1e-11 gives 0 with the
    // error status.
    if (x < -kTinyTolerance) {
        put(out, 0.0);
        return KtStatusMake(kIdsNegativeValue, kMsgErrorBox);
    }
    return put(out, x <= kTinyTolerance ? 0.0 : std::sqrt(x));
}

KtStatus CAD_MthInt(double x, double* out)
{
    const double t = std::trunc(x);
    // NaN fails both comparisons and so takes the fallback, as 3e9 does; -2.7 gives -2.
    return put(out, (t >= -2147483648.0 && t <= 2147483647.0) ? t : -2147483648.0);
}

KtStatus CAD_MthFloor(double x, double* out) { return put(out, std::floor(x)); }
KtStatus CAD_MthCeil(double x, double* out) { return put(out, std::ceil(x)); }

int CAD_MthCompare(double x, unsigned flags, double tolerance, double y)
{
    KtAppContext* app = KtGetAppContext();
    double drawingTolerance = 0.0, scale = 1.0;
    const bool drawing = app && app->GetDrawingTolerance(drawingTolerance, scale);
    double t = tolerance;
    if (!(flags & kMthCmpGivenTol))
        t = drawing ? drawingTolerance : kTinyTolerance;
    // Applies to a given tolerance as well: 0.01 at scale 50 compares within 0.5. Without a
    // drawing the flag has no effect.
    if ((flags & kMthCmpScaled) && drawing)
        t *= scale;
    if (t == 0.0) {
        t = kTinyTolerance;
        if (drawing)
            app->SetDrawingTolerance(kTinyTolerance);
    }
    const bool exact = (flags & kMthCmpExact) != 0;
    switch (flags & 0xF) {
    case kMthCmpEq: return exact ? x == y : std::fabs(x - y) < t;
    case kMthCmpNe: return exact ? x != y : std::fabs(x - y) >= t;
    case kMthCmpLt: return x < y;
    // The limit itself counts here but not for equality: with x 5, y 4 and t 1 this holds, while
    // kMthCmpEq does not.
    case kMthCmpLe: return exact ? x <= y : x <= y + t;
    case kMthCmpGt: return x > y;
    case kMthCmpGe: return exact ? x >= y : y <= x + t;
    default: return 0;
    }
}

KtStatus CAD_MthInitTraps()
{
    maskAllExceptions();
    struct sigaction action {};
    action.sa_sigaction = onFloatingPointSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    struct sigaction previous {};
    if (sigaction(SIGFPE, &action, &previous) != 0)
        return 0x00009860;
    // On a repeated call sigaction hands back this file's own handler, so only the first answer is
    // kept for restoring.
    if (!g_installed)
        g_previousAction = previous;
    g_installed = true;
    return KT_STATUS_OK;
}

int CAD_MthPendingTrap()
{
    return g_trapCode;
}

bool CAD_MthReportTraps()
{
    const int code = g_trapCode;
    if (code == 0)
        return false;
    // Cleared before the message is shown, so a trap recorded meanwhile stays pending for the next
    // call.
    g_trapCode = 0;
    const int answer = CAD_MsgDispatch(kTrapMessageFlags, int(kIdsFloatingPointError), unsigned(code));
    if (answer == KT_IDCANCEL) {
        // Masking comes before the handler is removed, so that no unmasked exception on this
        // thread meets the previous action.
        maskAllExceptions();
        if (g_installed)
            sigaction(SIGFPE, &g_previousAction, nullptr);
        g_installed = false;
    }
    return true;
}
