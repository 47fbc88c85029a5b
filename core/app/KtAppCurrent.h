#pragma once
// Where the application's current-property setters store what they make
// current, and how the property bar follows them. The drawing's variables
// and tables lie above this folder, the bars too: the drawing core's
// services install the tables' answer, the bar layer its property bar.
// Without a target the setters store nothing; without a bar nothing is
// shown.
class KtTblDrawing;

enum class KtAppCurrent { PenColor, PenWidth, PenStyle, PatternMethod, FillColor, HatchStyle, HatchScale,
    FillGradient, GradientType, FillBitmap };

class KtAppCurrentTarget {
public:
    virtual ~KtAppCurrentTarget() = default;
    // The colour, width and style rows of pen in drawing's pen table; false
    // without such a pen.
    virtual bool PenRows(KtTblDrawing* drawing, int pen, int& colour, int& width, int& style) = 0;
    // The active drawing's variable takes the value.
    virtual void Store(KtAppCurrent which, double value) = 0;

    // The application's active drawing; null for none.
    virtual KtTblDrawing* ActiveDrawing() { return nullptr; }
    // drawing's variable takes the value (a null drawing: the active one).
    virtual void StoreInto(KtTblDrawing* drawing, KtAppCurrent which, double value)
    {
        if (!drawing || drawing == ActiveDrawing())
            Store(which, value);
    }
    // drawing's variable; 0 without a drawing.
    virtual double Read(KtTblDrawing* /*drawing*/, KtAppCurrent /*which*/) { return 0; }
    // Whether row is a row of the table the variable names rows of in
    // drawing (a value of no table, the hatch scale say, always is).
    virtual bool HoldsRow(KtTblDrawing* /*drawing*/, KtAppCurrent /*which*/, int /*row*/) { return true; }
    // The first row of the colour table of drawing.
    virtual int FirstColourRow(KtTblDrawing* /*drawing*/) { return 0; }
};

// Installs the target; answers the one before.
KtAppCurrentTarget* KtAppSetCurrentTarget(KtAppCurrentTarget* target);
// The installed target; null for none.
KtAppCurrentTarget* KtAppGetCurrentTarget();

// The property bar as the setters reach it. Every call is about the
// application's active drawing: the setters call it only when the drawing
// they wrote is that one.
class KtAppPropertyBar {
public:
    virtual ~KtAppPropertyBar() = default;
    // The bar's table control of controlId shows row and repaints with
    // erase; a control not on the bar is skipped.
    virtual void ShowRow(int controlId, int row) = 0;
    // The bar's typed value control of controlId shows value and repaints.
    virtual void ShowNumber(int controlId, double value) = 0;
    // The pattern control shows method, and the bar shows the fill
    // controls of that method and hides the others.
    virtual void ShowPattern(int method) = 0;
    // The content bar brings its pages up to date (UpdateState 0).
    virtual void UpdateContentBar() = 0;
    // The bar shows layer of drawing.
    virtual void SetLayer(KtTblDrawing* drawing, int layer) = 0;
};

// Installs the bar; answers the one before.
KtAppPropertyBar* KtAppSetPropertyBar(KtAppPropertyBar* bar);
KtAppPropertyBar* KtAppGetPropertyBar();
