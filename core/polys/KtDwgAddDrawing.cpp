/*
 * Adapts a drawing document to what the creation layer needs, handing each call on to the KtDwg it
 * refers to. The add context is copied field by field between the two layers' structs, and
 * CurrentProperty gathers the document's current settings into a fresh property.
 */
#include "core/polys/KtDwgAddDrawing.h"

#include "core/document/KtDwg.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtProperty.h"

KtDbDrawing* KtDwgAddDrawing::EntityHost() { return m_drawing.EntityHost(); }

KtDbList* KtDwgAddDrawing::GetListMain() { return m_drawing.GetListMain(); }

KtAddDrawing::Context KtDwgAddDrawing::GetAddContext() const
{
    // The document's word travels under the name open; SetAddContext does the reverse, so both
    // must list the same three fields or a round trip loses one.
    const KtDwg::AddContext& stored = m_drawing.CurrentAddContext();
    Context context;
    context.open = stored.word;
    context.list = stored.list;
    context.owner = stored.owner;
    return context;
}

void KtDwgAddDrawing::SetAddContext(const Context& context)
{
    KtDwg::AddContext stored;
    stored.word = context.open;
    stored.list = context.list;
    stored.owner = context.owner;
    m_drawing.SetAddContext(stored);
}

void KtDwgAddDrawing::SaveAddContext() { m_drawing.SaveAddContext(); }

void KtDwgAddDrawing::RestoreAddContext() { m_drawing.RestoreAddContext(); }

KtProperty KtDwgAddDrawing::CurrentProperty()
{
    KtProperty property;
    std::int32_t colour = 0, width = 0, style = 0;
    CurrentPen(colour, width, style);
    if (KtDbDrawing* host = EntityHost()) {
        // Merge yields a row of the host's pen table. With kNoRow, or without a host, the property
        // keeps the pen it was constructed with.
        const std::int32_t pen = host->Merge(colour, width, style);
        if (pen != KtDbDrawing::kNoRow)
            property.SetPen(pen);
    }
    property.SetLayer(m_drawing.CurrentLayer());
    property.SetStyleScale(m_drawing.LineScaleFactor());
    property.SetPattern(m_drawing.PatternMethod(), m_drawing.HatchStyle());
    return property;
}

void KtDwgAddDrawing::CurrentPen(std::int32_t& colour, std::int32_t& width, std::int32_t& style)
{
    colour = m_drawing.PenColor();
    width = m_drawing.PenWidth();
    style = m_drawing.PenStyle();
}
