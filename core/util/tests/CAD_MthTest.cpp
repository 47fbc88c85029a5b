// Math functions answer by the rules of the layer (division by zero, negative roots), compare with tolerances, and a floating-point trap is recorded and reported on the main loop.
#include "core/util/CAD_Mth.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cmath>
#include <csignal>
#include <unistd.h>

#if defined(__x86_64__)
#include <fpu_control.h>
#include <xmmintrin.h>
#endif

#include "core/util/CAD_Msg.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// The two failure codes share the low half 0x9820 and differ in the upper 16 bits, so a test that
// looked at the low half alone could not tell a zero divisor from a negative argument.
constexpr KtStatus kDivisionByZero = (9081u << 16) | 0x9820;
constexpr KtStatus kNegative = (8569u << 16) | 0x9820;

using CAD_Mth = KtUtilTest;

TEST(CAD_MthValues, ResultsAndStatuses)
{
    // Functions of one argument share a signature, so a new one needs just a row. CAD_MthInt
    // answers NaN and values beyond 32 bits with -2147483648 and still returns OK, so a caller
    // cannot detect them by status. 2147483647.9 stays in range because the fraction is dropped
    // first.
    const struct {
        const char* name;
        KtStatus (*fn)(double, double*);
        double x;
        double expected;
        KtStatus status;
    } cases[] = {
        {"sqrt", CAD_MthSqrt, 4.0, 2.0, KT_STATUS_OK},
        {"sqrt of a tiny value", CAD_MthSqrt, 1e-13, 0.0, KT_STATUS_OK},
        {"sqrt of rounding noise below zero", CAD_MthSqrt, -1e-13, 0.0, KT_STATUS_OK},
        {"sqrt of a negative value", CAD_MthSqrt, -4.0, 0.0, kNegative},
        {"int toward zero", CAD_MthInt, -2.7, -2.0, KT_STATUS_OK},
        {"int beyond 32 bits", CAD_MthInt, 3e9, -2147483648.0, KT_STATUS_OK},
        {"int at the top of the range", CAD_MthInt, 2147483647.9, 2147483647.0, KT_STATUS_OK},
        {"int of NaN", CAD_MthInt, NAN, -2147483648.0, KT_STATUS_OK},
        {"floor", CAD_MthFloor, -1.5, -2.0, KT_STATUS_OK},
        {"ceil", CAD_MthCeil, -1.5, -1.0, KT_STATUS_OK},
        {"abs", CAD_MthAbs, -3.0, 3.0, KT_STATUS_OK},
        {"cos of zero is exactly one", CAD_MthCos, 0.0, 1.0, KT_STATUS_OK},
        {"sin of zero is exactly zero", CAD_MthSin, 0.0, 0.0, KT_STATUS_OK},
        {"log", CAD_MthLog, std::exp(2.0), 2.0, KT_STATUS_OK},
        {"log10", CAD_MthLog10, 1000.0, 3.0, KT_STATUS_OK},
        {"exp", CAD_MthExp, 0.0, 1.0, KT_STATUS_OK},
        {"arc cosine", CAD_MthArcCos, -1.0, M_PI, KT_STATUS_OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The start value 123.0 matches no expected result, so a function that returns without
        // writing fails here. That holds for the error row too: the root of -4 must return
        // kNegative and also store 0.
        double out = 123.0;
        EXPECT_EQ(c.fn(c.x, &out), c.status);
        // This comparison allows 4 units in the last place, enough for log(exp(2)) but next to
        // nothing around zero. The true root of 1e-13 is about 3.2e-7, so that row passes only if
        // the tiny argument is taken as zero.
        EXPECT_DOUBLE_EQ(out, c.expected);
    }

    double out = 0;
    // With a zero divisor the result is the dividend itself, here 5, along with the failure
    // status; a caller that ignores the status goes on with a finite number.
    EXPECT_EQ(CAD_MthDivide(5, 0, &out), kDivisionByZero);
    EXPECT_EQ(out, 5.0);
    EXPECT_EQ(CAD_MthMod(5, 0, &out), kDivisionByZero);
    EXPECT_EQ(out, 5.0);
    // The sign follows the dividend: -7 = -2 * 3 - 1, so the answer is -1, where a floored modulo
    // would give 2.
    EXPECT_EQ(CAD_MthMod(-7, 3, &out), KT_STATUS_OK);
    EXPECT_EQ(out, -1.0);
    // The floating remainder keeps the sign of a: -7.5 = -2 * 3 - 1.5.
    EXPECT_EQ(CAD_MthRemainder(-7.5, 3, &out), KT_STATUS_OK);
    EXPECT_EQ(out, -1.5);
    EXPECT_EQ(CAD_MthRemainder(5, 0, &out), kDivisionByZero);
    EXPECT_EQ(out, 5.0);
    EXPECT_EQ(CAD_MthPower(2, 10, &out), KT_STATUS_OK);
    EXPECT_EQ(out, 1024.0);
    // The logarithm of a negative number is no number, and says so.
    EXPECT_EQ(CAD_MthLog(-1, &out), kNegative);
    // NaN compares unequal even to itself, so an equality check could not be used here.
    EXPECT_TRUE(std::isnan(out));
    // Other domain errors give the special value with success.
    EXPECT_EQ(CAD_MthArcSin(2, &out), KT_STATUS_OK);
    EXPECT_TRUE(std::isnan(out));
    // The start values are the opposite of the expected ones, so an output left unwritten, or sine
    // and cosine stored the wrong way round, is noticed.
    double s = 1, c = 0;
    EXPECT_EQ(CAD_MthSinCos(0, &s, &c), KT_STATUS_OK);
    EXPECT_EQ(s, 0.0);
    EXPECT_EQ(c, 1.0);
}

TEST_F(CAD_Mth, CompareWithTolerance)
{
    const double t = 1e-3;
    const unsigned given = kMthCmpGivenTol;
    // Most rows compare numbers t / 2 = 0.0005 apart, inside the given tolerance of 0.001.
    // Less-than ignores that tolerance while equality uses it, so 1.0 is both equal to and less
    // than 1.0005. Operators 0 and 7 answer 0 even for identical numbers. The last row leaves out
    // the given-tolerance flag, so t is passed but has no effect.
    const struct {
        const char* name;
        double x;
        unsigned flags;
        double y;
        int expected;
    } cases[] = {
        {"equal within the tolerance", 1.0, kMthCmpEq | given, 1.0 + t / 2, 1},
        {"exact equality", 1.0, kMthCmpEq | given | kMthCmpExact, 1.0 + t / 2, 0},
        {"not equal within the tolerance", 1.0, kMthCmpNe | given, 1.0 + t / 2, 0},
        {"less ignores the tolerance", 1.0, kMthCmpLt | given, 1.0 + t / 2, 1},
        {"less or equal within the tolerance", 1.0 + t / 2, kMthCmpLe | given, 1.0, 1},
        {"exact less or equal", 1.0 + t / 2, kMthCmpLe | given | kMthCmpExact, 1.0, 0},
        {"greater or equal within the tolerance", 1.0, kMthCmpGe | given, 1.0 + t / 2, 1},
        {"greater", 2.0, kMthCmpGt | given, 1.0, 1},
        {"operator 0", 1.0, 0 | given, 1.0, 0},
        {"operator 7", 1.0, 7 | given, 1.0, 0},
        {"no drawing: 1e-12", 1.0, kMthCmpEq, 1.0 + t / 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CAD_MthCompare(c.x, c.flags, t, c.y), c.expected);
    }

    // The current drawing's tolerance, scaled on request; a zero tolerance
    // becomes 1e-12 and is written back.
    m_app->hasDrawing = true;
    // Tolerance 0.01 accepts a difference of 0.005 and refuses 0.05; scaled by 10 it becomes 0.1,
    // which accepts 0.05 as well.
    m_app->drawingTolerance = 0.01;
    m_app->drawingScale = 10.0;
    EXPECT_EQ(CAD_MthCompare(1.0, kMthCmpEq, 0.0, 1.005), 1);
    EXPECT_EQ(CAD_MthCompare(1.0, kMthCmpEq, 0.0, 1.05), 0);
    EXPECT_EQ(CAD_MthCompare(1.0, kMthCmpEq | kMthCmpScaled, 0.0, 1.05), 1);
    m_app->drawingTolerance = 0.0;
    EXPECT_EQ(CAD_MthCompare(1.0, kMthCmpEq, 0.0, 1.0 + 1e-13), 1);
    EXPECT_EQ(m_app->drawingTolerance, 1e-12);
}

// The address of the SIGFPE handler now installed.
void* currentHandler()
{
    // A null new action makes sigaction report the handler without changing it. SA_SIGINFO tells
    // which of the two handler fields is valid, as they may share storage.
    struct sigaction current {};
    sigaction(SIGFPE, nullptr, &current);
    return (current.sa_flags & SA_SIGINFO) ? reinterpret_cast<void*>(current.sa_sigaction)
                                           : reinterpret_cast<void*>(current.sa_handler);
}

#if defined(__x86_64__)
// The denormal-operand exception, which the C library's calls do not reach.
void setDenormalMasked(bool masked)
{
    // The x87 unit and SSE keep separate exception masks, so both registers are changed together.
    // A set bit means masked, that is, no trap.
    fpu_control_t cw = 0;
    _FPU_GETCW(cw);
    cw = masked ? (cw | _FPU_MASK_DM) : (cw & ~fpu_control_t(_FPU_MASK_DM));
    _FPU_SETCW(cw);
    _mm_setcsr(masked ? (_mm_getcsr() | _MM_MASK_DENORM) : (_mm_getcsr() & ~_MM_MASK_DENORM));
}

bool denormalMasked()
{
    fpu_control_t cw = 0;
    _FPU_GETCW(cw);
    return (cw & _FPU_MASK_DM) && (_mm_getcsr() & _MM_MASK_DENORM);
}
#endif

// Staying out of line and reading the zero through a volatile keep the compiler from folding the
// division or moving it ahead of the unmasking; the volatile result keeps it from being dropped.
__attribute__((noinline)) double divideTrapped(double a)
{
    volatile double zero = 0.0;
    feenableexcept(FE_DIVBYZERO);
    volatile double r = a / zero;
    return r;
}

// The steps build on each other: the second trap needs the handler that the OK answer left
// installed, and the final check needs the handler noted before installation.
TEST_F(CAD_Mth, DivideByZeroTrapIsReportedOnTheMainLoop)
{
    void* before = currentHandler();
#if defined(__x86_64__)
    // Unmasked on purpose, because fegetexcept does not cover this exception; the check after
    // CAD_MthInitTraps then proves that the call masks it itself.
    setDenormalMasked(false);
#endif
    ASSERT_EQ(CAD_MthInitTraps(), KT_STATUS_OK);
    void* ours = currentHandler();
    EXPECT_NE(ours, before);
    EXPECT_EQ(fegetexcept(), 0); // every exception masked
#if defined(__x86_64__)
    EXPECT_TRUE(denormalMasked());
    setDenormalMasked(true);
#endif
    EXPECT_FALSE(CAD_MthReportTraps());

    // The default action of SIGALRM ends the process, so an endless trap becomes a failed run. The
    // alarm is cancelled right after the division.
    alarm(20); // a handler that fails to recover would trap forever
    const double r = divideTrapped(1.0);
    alarm(0);
    // The operation completed with its special value and the traps are off again.
    EXPECT_TRUE(std::isinf(r));
    EXPECT_EQ(fegetexcept(), 0);
    // Looking at the pending trap does not use it up: CAD_MthReportTraps still finds it below.
    EXPECT_EQ(CAD_MthPendingTrap(), FPE_FLTDIV);
    EXPECT_TRUE(m_out.boxes.empty()); // nothing shown from the handler

    // OK keeps the handler.
    m_out.answer = PfMessageAnswer::Ok;
    // Reporting consumes the trap, so this call returns true and the repeated one false. The 0x3
    // in the text is FPE_FLTDIV as numbered on Linux.
    EXPECT_TRUE(CAD_MthReportTraps());
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "Floating point error 0x3 signaled.");
    EXPECT_EQ(m_out.boxes[0].buttons, PfMessageButtons::OkCancel);
    EXPECT_FALSE(CAD_MthReportTraps());
    EXPECT_EQ(currentHandler(), ours);

    // Cancel masks everything and removes the handler.
    alarm(20);
    EXPECT_TRUE(std::isinf(divideTrapped(2.0)));
    alarm(0);
    m_out.answer = PfMessageAnswer::Cancel;
#if defined(__x86_64__)
    // Unmasked again after the trap, so that the masking seen below can come only from the Cancel
    // path.
    setDenormalMasked(false);
#endif
    EXPECT_TRUE(CAD_MthReportTraps());
    EXPECT_EQ(currentHandler(), before);
    EXPECT_EQ(fegetexcept(), 0);
#if defined(__x86_64__)
    EXPECT_TRUE(denormalMasked());
    setDenormalMasked(true);
#endif
}

} // namespace
