#pragma once
// Where the application's current-property setters store what they make
// current: the active drawing's variables, which the drawing tables above
// this folder keep, and the pen rows of a drawing's pen table. The drawing
// core's services install the tables' answer; without one the setters
// store nothing.
class KtTblDrawing;

enum class KtAppCurrent { PenColor, PenWidth, PenStyle, PatternMethod, FillColor, HatchStyle, HatchScale,
    FillGradient, GradientType };

class KtAppCurrentTarget {
public:
    virtual ~KtAppCurrentTarget() = default;
    // The colour, width and style rows of pen in drawing's pen table; false
    // without such a pen.
    virtual bool PenRows(KtTblDrawing* drawing, int pen, int& colour, int& width, int& style) = 0;
    // The active drawing's variable takes the value.
    virtual void Store(KtAppCurrent which, double value) = 0;
};

// Installs the target; answers the one before.
KtAppCurrentTarget* KtAppSetCurrentTarget(KtAppCurrentTarget* target);
