#pragma once
// A host for the language's tests: the keywords and %-constants a program's
// host installs, a probe procedure that records what it is given, and a run
// helper that keeps the run so that its variables can be read back.
#include <memory>
#include <string>
#include <vector>

#include "core/macro/KtMacro.h"
#include "core/macro/KtMacroHost.h"
#include "tests/support/kt2/KtTestApp.h"

class KtMacroTestHost : public KtMacroHost {
public:
    KtMacroTestHost();
    void Output(const std::string& text) override { output.push_back(text); }
    std::vector<std::string> output;
    // What Probe received: each argument's data class and number.
    std::vector<uint32_t> probeClasses;
    std::vector<double> probeValues;
    bool abortFromProbe = false;
    uint32_t trace = 0;
    bool escapeDown = false;
    bool runningAfterInner = false;
    uint32_t TraceFlags() const override { return trace; }

protected:
    bool EscapeKeyDown() override { return escapeDown; }
};

class KtMacroTest : public KtUtilTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs text in a new run; answers its result code.
    int Run(const std::string& text);
    // A number variable of the last run (NaN when it has none of that name
    // or it is no defined number variable).
    double Number(const char* name);
    std::string Text(const char* name);
    bool Defined(const char* name);
    // The texts of the boxes shown so far, joined.
    std::string Boxes() const;

    std::unique_ptr<KtMacroTestHost> m_host;
    std::unique_ptr<KtMacro> m_macro;
};
