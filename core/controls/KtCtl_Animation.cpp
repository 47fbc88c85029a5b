/*
 * Registers the two clip controls by class name and opens their clips. Each Init resolves its file
 * through KtAnimationClipPath, and an empty path or a failed CreateAnimation makes it return
 * false; the logo then also starts playing.
 */
#include "core/controls/KtCtl_Animation.h"

#include <sys/stat.h>

#include "core/app/KtCtlRegistry.h"
#include "core/settings/CAD_File.h"
#include "core/util/KtStatus.h"

namespace {

// The logo: centred, on a bar without its frame, elsewhere a plain child.
constexpr std::uint32_t kLogoStyleInBar = 0x2D00;
constexpr std::uint32_t kLogoStyle = 0x100;
constexpr std::uint32_t kLogoFlags = kCtlAnimationCenter;
constexpr std::uint32_t kWizardStyle = 1;
constexpr std::uint32_t kWizardFlags = kCtlAnimationFit;

const KtCtlClassRegistrar kLogo("KtCtl_Animation", [](int) -> KtCtl* { return new KtCtl_Animation; });
const KtCtlClassRegistrar kWizard("KtCtl_WizardAnimation", [](int) -> KtCtl* { return new KtCtl_WizardAnimation; });

} // namespace

std::string KtAnimationClipPath(const char* name)
{
    char path[kMaxPath] = {};
    if (CAD_FileProgramPath(name, path, sizeof path) != KT_STATUS_OK)
        return {};
    // Only a clip file is played: a folder or a device of that name is none.
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file passes. S_ISREG is reached only
    // when stat succeeded and filled st.
    if (::stat(path, &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return path;
}

bool KtCtl_Animation::Init()
{
    const std::string path = KtAnimationClipPath(kAnimationLogoFile);
    // Without a Body the control counts as standing outside a bar.
    const std::uint32_t style = Body() && Body()->ParentIsControlBar() ? kLogoStyleInBar : kLogoStyle;
    if (path.empty() || !CreateAnimation(style, kLogoFlags, path.c_str()))
        return false;
    // The cast turns -1 into the largest unsigned value, which stands for the clip's end.
    Play(kAnimationLogoFirstFrame, static_cast<unsigned>(-1), static_cast<unsigned>(kCtlAnimationForever));
    return true;
}

bool KtCtl_WizardAnimation::Init()
{
    const std::string path = KtAnimationClipPath(kAnimationWizardFile);
    return !path.empty() && CreateAnimation(kWizardStyle, kWizardFlags, path.c_str());
}
