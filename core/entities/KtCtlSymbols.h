#pragma once
// The bar controls of the symbol insert (the definition's name, the
// insertion point, the scale factors, the rotation) and of the marker (its
// type, position, size and rotation) on the entity edit bar. Each acts only
// on an entity of its kind; every change runs inside the bar's transaction,
// and a value the entity refuses (a name no definition carries, a zero
// scale or size) leaves the field showing the entity's own value again.
#include <string>

#include "core/entities/KtCtlData.h"

class KtDbInsert;
class KtDbMarker;

// The bar's entity when it is an insert or a marker, else null.
KtDbInsert* KtBarInsert(const KtControlBarFace* bar);
KtDbMarker* KtBarMarker(const KtControlBarFace* bar);

// What the name, scale and rotation controls do beside the edited insert
// while a placement command runs: the drawing's placement variables, which
// this folder cannot reach (the symbol layer installs it).
class KtSymbolControlLink {
public:
    virtual ~KtSymbolControlLink() = default;
    // The drawing's values of control id when it is made (the name in
    // text): false when there is no drawing.
    virtual bool InitialValues(int controlId, double values[3], std::string& text) = 0;
    // The user chose values (or the row, or text) on control id.
    virtual void Applied(int controlId, const double values[3], int row, const std::string& text) = 0;
    // The lock of the scale was switched: values are the control's now.
    virtual void Constrained(int controlId, const double values[3]) = 0;
    virtual void DoubleClicked(int controlId) = 0;
    virtual void AppendContextMenu(int controlId) = 0;
};
// Installs the link (null: none); answers the one before.
KtSymbolControlLink* KtSetSymbolControlLink(KtSymbolControlLink* link);
KtSymbolControlLink* KtGetSymbolControlLink();
// The link of the marker controls (2380, 2379, 2375): the drawing's current
// marker shape, size and rotation, which the marker commands place.
KtSymbolControlLink* KtSetMarkerControlLink(KtSymbolControlLink* link);
KtSymbolControlLink* KtGetMarkerControlLink();

class KtCtl_SymName : public KtCtlTable {
public:
    static constexpr int kId = 2401;
    KtCtl_SymName() : KtCtlTable(kId) {}
    // A drop-down of the symbol table (31).
    bool Init() override;
    // The insert's definition name and its row.
    void UpdateOnChange() override;
    // Rebinds the insert to the definition of the row, or of the name typed.
    void ApplyRow(int row) override { ApplyChoice(row, std::string()); }
    void ApplyString(const char* text) override { ApplyChoice(-1, text ? text : ""); }
    // The separator entry of the list is no name.
    void DropString(const std::string& text) override;
    void DoubleClick() override;
    void AppendContextMenu() override;

private:
    void ApplyChoice(int row, const std::string& text);
};

class KtCtl_SymOrigin : public KtCtlData {
public:
    static constexpr int kId = 2399;
    KtCtl_SymOrigin() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    // x and y from the point; z stays.
    void ApplyXYZ(std::uint32_t dataClass, const KtGePoint3d& point) override;
};

class KtCtl_SymScale : public KtCtlData {
public:
    static constexpr int kId = 2400;
    KtCtl_SymScale() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyXYZ(std::uint32_t dataClass, const KtGePoint3d& point) override;
    void ApplyConstrain(int state) override;
};

class KtCtl_SymAngleZ : public KtCtlData {
public:
    static constexpr int kId = 2396;
    KtCtl_SymAngleZ() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

class KtCtl_MkrType : public KtCtlTable {
public:
    static constexpr int kId = 2380;
    KtCtl_MkrType() : KtCtlTable(kId) {}
    // A drop-down of the marker table (28).
    bool Init() override;
    void UpdateOnChange() override;
    // The row is the marker type; a name typed takes the type by its name.
    void ApplyRow(int row) override { ApplyChoice(row, std::string()); }
    void ApplyString(const char* text) override { ApplyChoice(-1, text ? text : ""); }

private:
    void ApplyChoice(int row, const std::string& text);
};

class KtCtl_MkrOrigin : public KtCtlData {
public:
    static constexpr int kId = 2378;
    KtCtl_MkrOrigin() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    // x and y from the point; z stays.
    void ApplyXYZ(std::uint32_t dataClass, const KtGePoint3d& point) override;
};

class KtCtl_MkrSize : public KtCtlData {
public:
    static constexpr int kId = 2379;
    KtCtl_MkrSize() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    // x the width, y the height.
    void ApplyXYZ(std::uint32_t dataClass, const KtGePoint3d& point) override;
};

class KtCtl_MkrAngleZ : public KtCtlData {
public:
    static constexpr int kId = 2375;
    KtCtl_MkrAngleZ() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};
