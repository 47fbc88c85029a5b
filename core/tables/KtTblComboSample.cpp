/*
 * Sets up a drawing context that shows a 2D world box inside a device rectangle of a target. The
 * constructor goes from the active drawing to its view host and render tables, builds a view, and
 * attaches a KtDC to the target. Any step that fails ends the setup with m_attached false.
 */
#include "core/tables/KtTblComboSample.h"

#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/render/KtViewHosts.h"
#include "core/tables/KtTblComboPaint.h"
#include "core/tables/KtTblDrawing.h"
#include "platform/PfDrawTarget.h"

KtTblComboSample::KtTblComboSample(PfDrawTarget& target, const tagRECT& device, const KtGeBox2d& box)
{
    KtTblDrawing* drawing = KtTblDrawing::Active();
    KtViewDrawing* host = drawing ? drawing->ViewHost() : nullptr;
    m_tables = host ? host->RenderTables() : nullptr;
    if (!m_tables || !KtTblComboRectOk(device))
        return;
    m_view = std::make_unique<KtView>(host, 0, nullptr, nullptr, nullptr);
    KtGeBox2d world = box;
    if (!m_view->SetView2d(CRect(device.left, device.top, device.right, device.bottom), world, nullptr))
        return;
    // Plain lines of the plan renderer, into the target as it stands.
    m_view->SetRenderType(8);
    m_dc = std::make_unique<KtDC>();
    m_dc->SetView(m_view.get());
    // Only a result of 1 counts as attached, and the destructor detaches in that case alone; m_dc
    // may be null otherwise.
    m_attached = m_dc->Attach(&target, 0, 0) == 1;
}

KtTblComboSample::~KtTblComboSample()
{
    if (m_attached)
        m_dc->Detach(0);
}
