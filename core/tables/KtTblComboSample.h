#pragma once
// A drawing context over one icon cell of a drop-down row, drawing with the
// tables of the active drawing: samples of line styles and marker shapes
// are drawn as the drawing draws its entities, so the list shows what the
// drawing will.
#include <memory>

#include "geometry/primitives/KtGeBox.h"
#include "platform/PfGdiTypes.h"

class KtDC;
class KtDCDrawing;
class KtView;
class PfDrawTarget;

class KtTblComboSample {
public:
    // The world box fitted into device (right and bottom included) of
    // target, keeping its proportions, centred.
    KtTblComboSample(PfDrawTarget& target, const tagRECT& device, const KtGeBox2d& box);
    ~KtTblComboSample();
    KtTblComboSample(const KtTblComboSample&) = delete;
    KtTblComboSample& operator=(const KtTblComboSample&) = delete;

    // The context, none without an active drawing that gives its tables, or
    // for a rectangle or box that maps nothing.
    KtDC* DC() const { return m_attached ? m_dc.get() : nullptr; }
    KtDCDrawing* Tables() const { return m_tables; }
    KtView* View() const { return m_attached ? m_view.get() : nullptr; }

private:
    KtDCDrawing* m_tables = nullptr;
    std::unique_ptr<KtView> m_view;
    std::unique_ptr<KtDC> m_dc;
    bool m_attached = false;
};
