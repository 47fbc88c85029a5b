// The isometric projections' progress is the program's progress row: a
// KtProcess, the application's current one while the projection runs, on the
// user-interface thread.
#include <memory>
#include <string>

#include "core/edit/CAD_TranIsometric.h"
#include "core/views/KtProcess.h"

namespace {

class ProcessProgress : public KtTranProgress {
public:
    explicit ProcessProgress(const std::string& title) : m_process(title.c_str(), "") {}
    void SetPercent(int percent) override { m_process.SetProgress(static_cast<double>(percent)); }

private:
    KtProcess m_process;
};

std::unique_ptr<KtTranProgress> MakeProgress(const std::string& title)
{
    return std::make_unique<ProcessProgress>(title);
}

struct Installer {
    Installer() { KtSetTranProgressMaker(&MakeProgress); }
};
const Installer kInstaller;

} // namespace
