// A window bridge for fuzz targets: boxes are answered with their default
// answer without printing, so that millions of rejected inputs do not flood
// the fuzzer's output; the number of boxes shown is kept for the targets that
// check when a reader warns. Only for targets whose library sees platform/.
#pragma once

#include "platform/PfUi.h"

class FuzzQuietUi : public PfUi {
public:
    PfMessageAnswer MessageBox(const PfMessageRequest& request) override
    {
        ++boxes;
        return PfDefaultAnswer(request.buttons);
    }
    bool DoNotShowAgain(const std::string& /*text*/, const std::string& /*caption*/) override
    {
        ++boxes;
        return false;
    }
    int boxes = 0;
};

// Installs one quiet bridge for the whole process on first use.
inline FuzzQuietUi& FuzzInstallQuietUi()
{
    static FuzzQuietUi ui;
    static const bool installed = (PfSetUi(&ui), true);
    (void)installed;
    return ui;
}
