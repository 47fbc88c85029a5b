#pragma once
// The drawing properties an entity carries: the pen (one index standing for a
// colour, a width and a line style), the layer, the display-mode bits and
// entity flags, the fill pattern, the line-style scale, the hatch scale and
// angle and the gradient type. A plain value, copied field by field.
#include <cstdint>

#include "geometry/primitives/KtGeAngle.h"

class KtApp;
class KtTblDrawing;

class KtProperty {
public:
    // Mode bits of the highlight states.
    static constexpr std::uint32_t kModeHighlight = 0x2;
    static constexpr std::uint32_t kModeHighlightMask = 0x1E;

    // The fixed defaults: pen 0, layer 0, style scale 1, no pattern, hatch
    // scale 15, everything else 0.
    KtProperty() = default;
    // The current properties of dwg (SetToDefault).
    explicit KtProperty(KtTblDrawing* dwg);

    // ---- With the drawing whose tables resolve the values (core/tables) ----
    // With a drawing: its current layer, then GetFromCurrent; without: the
    // fixed defaults. Mode and flags 0.
    void SetToDefault(KtTblDrawing* dwg);
    // The drawing's current pen (found or made in its pen table), style
    // scale and pattern values; the pattern index by the method. The layer,
    // mode and flags stay.
    void GetFromCurrent(KtTblDrawing* dwg);
    // Makes the pen (its rows in dwg's pen table) and pattern values
    // current through the application's setters.
    void SetToCurrent(KtApp* app, KtTblDrawing* dwg);
    // The pen's colour, width and style rows, 0x80000000 without a drawing.
    std::int32_t PenColor(KtTblDrawing* dwg) const;
    std::int32_t PenWidth(KtTblDrawing* dwg) const;
    std::int32_t PenStyle(KtTblDrawing* dwg) const;
    // The pen's colour on the record's layer; 0 without a drawing.
    std::uint32_t PenRGB(KtTblDrawing* dwg) const;
    // The palette colours of the solid and gradient fills on the record's
    // layer.
    std::uint32_t SolidRGB(KtTblDrawing* dwg) const;
    std::uint32_t GradientRGB(KtTblDrawing* dwg) const;
    // The pen of the rows in the drawing's pen table. When a row is outside
    // its table the table reports it and the pen stays as it was.
    void SetPen(KtTblDrawing* dwg, std::int32_t colour, std::int32_t width, std::int32_t style);
    void SetPenColor(KtTblDrawing* dwg, std::int32_t colour);
    void SetPenWidth(KtTblDrawing* dwg, std::int32_t width);
    void SetPenStyle(KtTblDrawing* dwg, std::int32_t style);
    // Method, solid, hatch, hatch scale and gradient; the pattern index stays.
    void SetPattern(KtTblDrawing* dwg, std::int32_t method, std::int32_t solid, std::int32_t hatch,
        double hatchScale, std::int32_t gradient);
    std::int32_t Hatch() const { return m_hatch; }

    std::int32_t Pen() const { return m_pen; }
    std::int32_t Layer() const { return m_layer; }
    std::uint32_t Mode() const { return m_mode; }
    std::int32_t Flags() const { return m_flags; }
    std::int32_t PatternMethod() const { return m_patternMethod; }
    std::int32_t PatternIndex() const { return m_patternIndex; }
    double StyleScale() const { return m_styleScale; }
    std::int32_t Solid() const { return m_solid; }
    std::int32_t Gradient() const { return m_gradient; }
    double HatchScale() const { return m_hatchScale; }
    const KtGeAngle& HatchAngle() const { return m_hatchAngle; }
    std::int32_t GradientType() const { return m_gradientType; }

    void SetPen(std::int32_t pen) { m_pen = pen; }
    void SetLayer(std::int32_t layer) { m_layer = layer; }
    void SetMode(std::uint32_t mode) { m_mode = mode; }
    void SetFlags(std::int32_t flags) { m_flags = flags; }
    void SetStyleScale(double scale) { m_styleScale = scale; }
    void SetHatchScale(double scale) { m_hatchScale = scale; }
    void SetHatchAngle(const KtGeAngle& angle) { m_hatchAngle = angle; }
    void SetGradientType(std::int32_t type) { m_gradientType = type; }
    // Stores the method and its value; the solid, hatch and gradient values
    // stay as they are.
    void SetPattern(std::int32_t method, std::int32_t index)
    {
        m_patternMethod = method;
        m_patternIndex = index;
    }
    // On sets the highlight bit; off clears every highlight state.
    void SetHighlight(bool on)
    {
        if (on)
            m_mode |= kModeHighlight;
        else
            m_mode &= ~kModeHighlightMask;
    }

    bool operator==(const KtProperty& o) const
    {
        return m_pen == o.m_pen && m_layer == o.m_layer && m_mode == o.m_mode && m_flags == o.m_flags &&
               m_patternMethod == o.m_patternMethod && m_patternIndex == o.m_patternIndex &&
               m_styleScale == o.m_styleScale && m_solid == o.m_solid && m_hatch == o.m_hatch &&
               m_gradient == o.m_gradient && m_hatchScale == o.m_hatchScale &&
               static_cast<double>(m_hatchAngle) == static_cast<double>(o.m_hatchAngle) &&
               m_gradientType == o.m_gradientType;
    }

private:
    std::int32_t m_pen = 0;
    std::int32_t m_layer = 0;
    std::uint32_t m_mode = 0;
    std::int32_t m_flags = 0;
    std::int32_t m_patternMethod = 0;
    std::int32_t m_patternIndex = 0;
    double m_styleScale = 1.0;
    std::int32_t m_solid = 0;
    std::int32_t m_hatch = 0;
    std::int32_t m_gradient = 0;
    double m_hatchScale = 15.0;
    KtGeAngle m_hatchAngle;
    std::int32_t m_gradientType = 0;
};
