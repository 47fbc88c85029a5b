#pragma once
// The two video controls of the drawing core: the logo that plays on a bar
// and the still picture of the wizards. Each shows a clip of the program's
// folder; a clip that is missing or cannot be played fails Init, and the bar
// or dialog then leaves the control out.
#include <string>

#include "core/entities/KtCtlTable.h"

inline constexpr int kCtlIdAnimation = 2653;
inline constexpr int kCtlIdWizardAnimation = 2370;
inline constexpr const char* kAnimationLogoFile = "Logo.AVI";
inline constexpr const char* kAnimationWizardFile = "MS.AVI";
// The logo loops from this frame on.
inline constexpr unsigned kAnimationLogoFirstFrame = 4;

// The clip's path in the program's folder; empty when the path cannot be
// made (the reason already shown) or names no regular file.
std::string KtAnimationClipPath(const char* name);

class KtCtl_Animation : public KtCtlAnimation {
public:
    KtCtl_Animation() : KtCtlAnimation(kCtlIdAnimation) {}
    // Opens "Logo.AVI" and plays it from frame 4 to its end for ever.
    bool Init() override;
};

class KtCtl_WizardAnimation : public KtCtlAnimation {
public:
    KtCtl_WizardAnimation() : KtCtlAnimation(kCtlIdWizardAnimation) {}
    // Opens "MS.AVI", fitted to the clip and not started.
    bool Init() override;
};
