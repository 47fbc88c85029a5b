#pragma once
// The embedded object's bar controls on the entity edit bar: the menu of the
// object's verbs, its position and its scale. Each acts only on an embedded
// object; every change runs inside the bar's transaction.
#include "core/entities/KtCtlData.h"

class KtDbContainer;

// The bar's entity when it is an embedded object, else null.
KtDbContainer* KtBarContainer(const KtControlBarFace* bar);

class KtCtl_OleVerbs : public KtCtlMenu {
public:
    static constexpr int kId = 2382;
    KtCtl_OleVerbs() : KtCtlMenu(kId) {}
    // A menu button for the first verb, captioned with the control's menu
    // text.
    bool Init() override;
    // Shows the verbs (459 to 462) of the bar's object; each refuses when
    // chosen, as no program here can open the object.
    void DropDown() override;
};

class KtCtl_OlePosition : public KtCtlData {
public:
    static constexpr int kId = 2383;
    KtCtl_OlePosition() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyXYZ(std::uint32_t dataClass, const KtGePoint3d& point) override;
};

class KtCtl_OleScale : public KtCtlData {
public:
    static constexpr int kId = 2384;
    KtCtl_OleScale() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyXYZ(std::uint32_t dataClass, const KtGePoint3d& point) override;
};
