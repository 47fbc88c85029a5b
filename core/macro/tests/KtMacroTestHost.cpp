#include "core/macro/tests/KtMacroTestHost.h"

#include <cmath>
#include <cstring>

#include "core/macro/KtMacroKeywords.h"
#include "core/settings/KtIni.h"

namespace {

KtMacroTestHost* g_host = nullptr;

// Records each argument (top first) and answers 0.
KtStatus Probe(KtMacro* macro, int nargs)
{
    const size_t at = g_host->probeClasses.size();
    for (int i = 0; i < nargs; ++i) {
        uint32_t cls = 0;
        macro->GetVariableType(&cls);
        g_host->probeClasses.insert(g_host->probeClasses.begin() + long(at), cls);
        KtDataStack e;
        macro->DSPop(kDtcAny, &e);
        g_host->probeValues.insert(g_host->probeValues.begin() + long(at), (e.dataClass & kDtcReference) ? 0.0 : e.value.number);
        if (KtDtcValueKind(e.dataClass) == KtValue_String && !(e.dataClass & kDtcReference))
            macro->FreeString(e.value.string);
    }
    if (g_host->abortFromProbe)
        g_host->RequestAbort();
    return macro->PushNumber(kDtcNumber, 0.0);
}

// Takes a number and gives it back doubled.
KtStatus Twice(KtMacro* macro, int nargs)
{
    double x = 0.0;
    for (int i = 0; i < nargs; ++i)
        macro->PopNumber(kDtcNumber, &x);
    return macro->PushNumber(kDtcNumber, 2.0 * x);
}

// Takes a text and gives its length.
KtStatus Length(KtMacro* macro, int nargs)
{
    std::string text;
    for (int i = 0; i < nargs; ++i)
        text = macro->PopString();
    return macro->PushNumber(kDtcNumber, double(text.size()));
}

// Runs the text it is given as a macro of its own, as a procedure that
// starts a macro does, and answers that run's result.
KtStatus Inner(KtMacro* macro, int nargs)
{
    std::string text;
    for (int i = 0; i < nargs; ++i)
        text = macro->PopString();
    KtMacro inner(g_host);
    int result = 0;
    inner.Run(nullptr, text.c_str(), &result);
    g_host->runningAfterInner = g_host->IsRunning();
    return macro->PushNumber(kDtcNumber, result);
}

// A point procedure: gives the point (1, 2, 3).
KtStatus Point(KtMacro* macro, int /*nargs*/)
{
    return macro->XYZReturn(1.0, 2.0, 3.0);
}

// Takes a point and gives its z.
KtStatus ZOf(KtMacro* macro, int /*nargs*/)
{
    double x = 0, y = 0, z = -1;
    macro->PopXYZ(kDtcLength, &x, &y, &z);
    g_host->probeValues.push_back(x);
    g_host->probeValues.push_back(y);
    return macro->PushNumber(kDtcNumber, z);
}

// Fill(S, N, &number, &string): the number variable gets 2 N, the string
// variable S twice; answers 0.
KtStatus Fill(KtMacro* macro, int nargs)
{
    if (nargs != 4)
        return macro->Abort(3, "Fill takes four arguments");
    KtSTB* text = nullptr;
    KtSTB* number = nullptr;
    double n = 0.0;
    macro->PopVariable(kDtcString, &text);
    macro->PopVariable(kDtcNumber, &number);
    macro->PopNumber(kDtcNumber, &n);
    const std::string s = macro->PopString();
    macro->AssignNumber(number, kDtcNumber, 2.0 * n);
    macro->AssignString(text, (s + s).c_str());
    return macro->PushNumber(kDtcNumber, 0.0);
}

// Corner(N, &point): the point variable gets (N, N + 1); answers 0.
KtStatus Corner(KtMacro* macro, int nargs)
{
    if (nargs != 2)
        return macro->Abort(3, "Corner takes two arguments");
    KtSTB* point = nullptr;
    double n = 0.0;
    macro->PopVariable(0x20508, &point);
    macro->PopNumber(kDtcNumber, &n);
    macro->AssignXY(point, n, n + 1.0);
    return macro->PushNumber(kDtcNumber, 0.0);
}

} // namespace

KtMacroTestHost::KtMacroTestHost()
{
    g_host = this;
    // The keywords and %-constants, as a program's host installs them.
    KtMacroInstallKeywords(*this);
    KtSTB* probe = Symbols().Install("Probe", 282, kDtcNumber);
    probe->proc = Probe;
    Symbols().Install("Twice", 282, kDtcNumber)->proc = Twice;
    Symbols().Install("Inner", 282, kDtcNumber)->proc = Inner;
    Symbols().Install("Point", 282, 0x20508)->proc = Point;
    Symbols().Install("ZOf", 282, kDtcNumber)->proc = ZOf;
    Symbols().Install("Length", 282, kDtcNumber)->proc = Length;
    Symbols().Install("Fill", 314, kDtcNumber)->proc = Fill;   // by reference: S, N, then variables
    Symbols().Install("Corner", 313, kDtcNumber)->proc = Corner; // N, then variables
    KtSTB* sqrtFn = Symbols().Install("sqrt", 261, kDtcNumber);
    sqrtFn->math = [](double x, double* out) -> KtStatus {
        *out = std::sqrt(x);
        return KT_STATUS_OK;
    };
}

void KtMacroTest::SetUp()
{
    KtUtilTest::SetUp();
    // Sizes a test sets stay with that test.
    KtIni::ResetToDefaults();
    m_host = std::make_unique<KtMacroTestHost>();
}

void KtMacroTest::TearDown()
{
    m_macro.reset();
    m_host.reset();
    KtUtilTest::TearDown();
}

int KtMacroTest::Run(const std::string& text)
{
    m_macro = std::make_unique<KtMacro>(m_host.get());
    int result = 0;
    EXPECT_EQ(m_macro->Run(nullptr, text.c_str(), &result), 1);
    EXPECT_FALSE(m_host->IsRunning());
    return result;
}

double KtMacroTest::Number(const char* name)
{
    KtSTB* s = m_macro ? m_macro->Symbols().Find(name, true) : nullptr;
    if (!s || s->kind != 292 || KtDtcValueKind(s->dataClass) != KtValue_Number)
        return std::nan("");
    return s->value.number;
}

std::string KtMacroTest::Text(const char* name)
{
    KtSTB* s = m_macro ? m_macro->Symbols().Find(name, true) : nullptr;
    if (!s || s->kind != 293 || !s->value.string)
        return "<none>";
    return s->value.string;
}

bool KtMacroTest::Defined(const char* name)
{
    KtSTB* s = m_macro ? m_macro->Symbols().Find(name, true) : nullptr;
    return s && (s->kind == 292 || s->kind == 293);
}

std::string KtMacroTest::Boxes() const
{
    std::string all;
    for (const auto& box : m_out.boxes)
        all += box.text + "|";
    return all;
}
