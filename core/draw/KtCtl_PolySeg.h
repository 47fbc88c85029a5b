#pragma once
// The edit-bar controls of a polyline's current segment (the one whose
// grip is selected) and of its selected vertices: the segment's bulge, its
// two widths and whether it is hidden; the position of the segment's start
// vertex, the alignment of the selected vertices and their common X, Y or
// Z. Each change is one edit-bar transaction (one undo step, one redraw).
#include "core/entities/KtCtlData.h"
#include "core/entities/KtCtlSimple.h"

class KtCtl_PolySegBulge : public KtCtlData {
public:
    static constexpr int kId = 3016;
    KtCtl_PolySegBulge() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    // Beyond MaxBulge either way, or no number at all: refused with its
    // message, the field back to the segment's bulge.
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

class KtCtl_PolySegWidth : public KtCtlData {
public:
    static constexpr int kId = 3017;
    KtCtl_PolySegWidth() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    // The start and end width as the point's x and y.
    void ApplyXYZ(std::uint32_t dataClass, const KtGePoint3d& widths) override;
};

class KtCtl_PolySegHide : public KtCtlCheckBox {
public:
    static constexpr int kId = 3018;
    KtCtl_PolySegHide() : KtCtlCheckBox(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyState(int state) override;
};

class KtCtl_PolyVertex : public KtCtlData {
public:
    static constexpr int kId = 3011;
    KtCtl_PolyVertex() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    // Moves the current segment's start vertex.
    void ApplyXYZ(std::uint32_t dataClass, const KtGePoint3d& point) override;
};

class KtCtl_PolyVerticesAlign : public KtCtlTable {
public:
    static constexpr int kId = 3012;
    KtCtl_PolyVerticesAlign() : KtCtlTable(kId) {}
    bool Init() override;
    // Rows: smallest X, largest X, smallest Y, largest Y, smallest Z,
    // largest Z of the selected vertices, which all take it.
    void ApplyRow(int row) override;
};

// One coordinate (0 X, 1 Y, 2 Z) of the selected vertices.
class KtCtl_PolyVerticesSet : public KtCtlData {
public:
    KtCtl_PolyVerticesSet(int id, int axis) : KtCtlData(id), m_axis(axis) {}
    bool Init() override;
    // The coordinate they share; an empty field when they differ; 0 with
    // none selected.
    void UpdateOnChange() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;

private:
    int m_axis;
};

class KtCtl_PolyVerticesSetX : public KtCtl_PolyVerticesSet {
public:
    static constexpr int kId = 3013;
    KtCtl_PolyVerticesSetX() : KtCtl_PolyVerticesSet(kId, 0) {}
};
class KtCtl_PolyVerticesSetY : public KtCtl_PolyVerticesSet {
public:
    static constexpr int kId = 3014;
    KtCtl_PolyVerticesSetY() : KtCtl_PolyVerticesSet(kId, 1) {}
};
class KtCtl_PolyVerticesSetZ : public KtCtl_PolyVerticesSet {
public:
    static constexpr int kId = 3015;
    KtCtl_PolyVerticesSetZ() : KtCtl_PolyVerticesSet(kId, 2) {}
};

// The control of id, or null for another id.
KtCtl* KtPolySegControlObject(int id);
