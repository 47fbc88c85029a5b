#pragma once
// The application context of a harness program: the drawing core's texts,
// settings in the user's own folders ($XDG_CONFIG_HOME) as the programs keep
// theirs, and the title and settings key the harness names.
#include <memory>
#include <string>

#include "core/util/KtAppContext.h"
#include "platform/PfSettings.h"

class KtHarnessContext : public KtAppContext {
public:
    KtHarnessContext(std::string title, std::string programKey);

    int LoadStringA(unsigned id, char* buffer, unsigned size, PfInstance module) override;
    std::string Title() override { return m_title; }
    std::string ProgramKey() override { return m_programKey; }
    PfSettings& Settings() override { return *m_settings; }

private:
    std::string m_title;
    std::string m_programKey;
    std::unique_ptr<PfSettings> m_settings;
};
