#pragma once
// The edit-bar controls of symbol placement that keep the drawing's
// placement variables: the offset, the opening of a wall insert, the two
// array spacings, the array's draw method and gap method and the stagger
// of its rows. The name, scale and rotation controls of the insert
// (core/entities) reach the same variables through the link this file
// installs.
#include "core/entities/KtCtlData.h"
#include "core/entities/KtCtlSimple.h"
#include "core/entities/KtCtlTable.h"

// The table ids of the array's drop-downs.
inline constexpr int kTblIdDrawMethods = 102;
inline constexpr int kTblIdGaps = 103;

class KtCtl_SymbolOffset : public KtCtlData {
public:
    static constexpr int kId = 2397;
    KtCtl_SymbolOffset() : KtCtlData(kId) {}
    bool Init() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

class KtCtl_SymbolOpening : public KtCtlData {
public:
    static constexpr int kId = 2398;
    KtCtl_SymbolOpening() : KtCtlData(kId) {}
    bool Init() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

class KtCtl_SymbolSpacingY : public KtCtlData {
public:
    static constexpr int kId = 2407;
    KtCtl_SymbolSpacingY() : KtCtlData(kId) {}
    bool Init() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

class KtCtl_SymbolSpacingX : public KtCtlData {
public:
    static constexpr int kId = 2408;
    KtCtl_SymbolSpacingX() : KtCtlData(kId) {}
    bool Init() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

class KtCtl_DrawMethod_Array : public KtCtlTable {
public:
    static constexpr int kId = 3091;
    KtCtl_DrawMethod_Array() : KtCtlTable(kId) {}
    // Fills table 102 with the four methods and shows the drawing's.
    bool Init() override;
    // iDRAWMETHOD := the row's command; the bar's array controls follow and
    // a running array lays itself out anew.
    void ApplyRow(int row) override;
};

class KtCtl_Gap : public KtCtlTable {
public:
    static constexpr int kId = 3092;
    KtCtl_Gap() : KtCtlTable(kId) {}
    bool Init() override;
    void ApplyRow(int row) override;
};

class KtCtl_StaggerRows : public KtCtlCheckBox {
public:
    static constexpr int kId = 3679;
    KtCtl_StaggerRows() : KtCtlCheckBox(kId) {}
    bool Init() override;
    void ApplyState(int state) override;
};

// The row of the draw-method table that shows a draw method.
int KtDrawMethodRow(int drawMethod);
