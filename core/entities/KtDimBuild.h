#pragma once
// The layout of a dimension into its parts: the shared build state, the
// frame every kind's layout runs in, and the shared steps (number text,
// label template, text measuring, the terminator width, adding the parts).
//
// One layout runs at a time on the user-interface thread; the state is one
// record. A layout asked for while another runs (a part that asks its
// owner for its extent, say) gets no frame and lays out nothing, so the
// running one's state stays whole.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/entities/KtProperty.h"
#include "core/util/KtStatus.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoint.h"

class AcGeLineSeg3d;
class KtDbDimension;
class KtDbDrawing;
class KtDbEntity;
class KtDbList;
class KtDwgUnits;
class KtGeCircArc2d;
class KtGeDMF;
class KtGeMarker;

// Characters of one text line, the terminating zero included.
inline constexpr int kDimTextChars = 256;
using KtDimTextLines = char[3][kDimTextChars];

// The intermediate results of one layout.
struct KtDimBuild {
    // Main value, plus line, minus line.
    KtDimTextLines lines{};
    // 1, or 3 for a stacked tolerance.
    int lineCount = 1;
    double textWidth = 0.0;
    double textHeight = 0.0;
    double plusWidth = 0.0;
    double minusWidth = 0.0;
    // The two ends of the dimension line and its direction.
    KtGePoint3d end1;
    KtGePoint3d end2;
    KtGeAngle direction;
    double sinDirection = 0.0;
    double cosDirection = 1.0;
    // The measured length (inches) or angle (radians).
    double value = 0.0;
    // The room per terminator: the larger of the terminator width times the
    // terminator size and the minimum leader length.
    double terminatorRoom = 0.0;
    // The length of dimension line the text covers.
    double textGap = 0.0;
    // The text box, two corners.
    KtGePoint3d textBox[2];
    // The terminators (and a text in the line) do not fit between the ends.
    bool outside = false;
    // Values of single kinds.
    KtGePoint3d textPosition;
    KtGeAngle textAngle;
    KtGePoint3d extra[8];
    double extraValue[4]{};

    // Back to a fresh state.
    void Reset();
};

// The state of the running layout (one record for all kinds).
KtDimBuild& KtDimBuildState();

// The frame around one kind's layout: makes the parts' property record
// (the drawing's current properties with the dimension's pen resolved to
// its colour and width in style penStyle, its layer, its flags word and
// mode 0), empties the parts list and makes it the list the parts go to;
// the destructor ends the layout on every path. ok() is false (nothing
// changed) when another layout runs or there is no drawing or parts list.
class KtDimBuildFrame {
public:
    KtDimBuildFrame(KtDbDimension& dimension, KtDbDrawing* drawing, std::int32_t penStyle = 0);
    ~KtDimBuildFrame();
    KtDimBuildFrame(const KtDimBuildFrame&) = delete;
    KtDimBuildFrame& operator=(const KtDimBuildFrame&) = delete;

    bool ok() const { return m_ok; }
    KtDimBuild& state() { return KtDimBuildState(); }
    // The parts' property record; its mode is set to a part's role before
    // the part is added.
    KtProperty& property() { return m_property; }
    KtDbDrawing* drawing() const { return m_drawing; }
    KtDbList* parts() const { return m_parts; }
    void SetRole(std::uint32_t role) { m_property.SetMode(role); }

private:
    KtDbDrawing* m_drawing = nullptr;
    KtDbList* m_parts = nullptr;
    KtProperty m_property;
    bool m_ok = false;
};

// A layout is running; the list its parts go to (null when none runs).
bool KtDimBuildRunning();
KtDbList* KtDimBuildParts();

// ---- Shared steps -------------------------------------------------------------------------

// The label lines of a value (inches for lengths, radians for angles) of the
// type in the format's units: the template applied to the number, with the
// stacked tolerance lines or the limits. The drawing's unit settings are
// overridden only for this call (they are the same after it, on every path).
// Every line is at most 255 characters of whole UTF-8 sequences. Success;
// failure when there is no unit source (no drawing and no current one).
KtStatus CAD_DimFormatText(KtDbDrawing* drawing, const KtGeDMF& format, double value, unsigned dmt,
                           KtDimTextLines& lines, int& count);
// The same over given unit settings (tests, fuzzing, the format sheet).
KtStatus CAD_DimFormatText(const KtDwgUnits& units, const KtGeDMF& format, double value, unsigned dmt,
                           KtDimTextLines& lines, int& count);

// The format's label template with "<...>" replaced by the number text;
// "\<" gives a literal "<"; a "<" without ">" leaves the rest of the template
// from there on unchanged; an empty template gives the number (" " when
// there is none); an empty output becomes " ". At most size - 1 bytes of
// whole UTF-8 sequences are written, always terminated (size > 0).
void CAD_DimApplyTemplate(const KtGeDMF& format, const char* number, char* output, std::size_t size);

// Measures the lines as they will be drawn (run height 1.5 times the font
// height, the tolerance lines heightFactor times that). Success; failure
// (all sizes 0) when no text can be measured.
KtStatus CAD_DimMeasureText(KtDbDrawing* drawing, const KtGeDMF& format, double heightFactor,
                            const KtDimTextLines& lines, int count, double& mainHeight, double& mainWidth,
                            double& plusWidth, double& minusWidth);

// The width of the terminator's marker shape (marker table row); 0 when the
// table, the row or its shape is missing.
double CAD_DimTermWidth(int terminator);

// New parts with the property record, added to the parts list of the
// running layout (the drawing's add list when none runs), without undo
// records. The added entity, or null when nothing was added.
KtDbEntity* CAD_DimAddLine(KtDbDrawing* drawing, const AcGeLineSeg3d& segment, const KtProperty& property);
KtDbEntity* CAD_DimAddArc(KtDbDrawing* drawing, const KtGeCircArc2d& arc, const KtProperty& property);
KtDbEntity* CAD_DimAddMarker(KtDbDrawing* drawing, const KtGeMarker& marker, const KtProperty& property);
// A text part: one line of the label in the format's face row at the font
// height times heightScale (without the font's flags), the font's width
// factor and alignment 4, at the position with the rotation. It is drawn
// smaller than CAD_DimMeasureText measures it, which leaves room round it.
KtDbEntity* CAD_DimAddText(KtDbDrawing* drawing, const KtGeDMF& format, const char* text,
                           const KtGePoint3d& position, const KtGeAngle& rotation, double heightScale,
                           const KtProperty& property);
// Any other part: the same with an entity made by the caller.
KtDbEntity* CAD_DimAddPart(KtDbDrawing* drawing, std::unique_ptr<KtDbEntity> part, const KtProperty& property);

// An angle within 1e-6 of a quarter turn of the program becomes exactly it.
void CAD_DimSnapQuarterAngle(double& angle);
void CAD_DimSnapQuarterAngle(KtGeAngle& angle);

// The arc of an angular dimension from extension line 1 (points 0, 1),
// extension line 2 (points 2, 3) and the arc point (4). 1 with the arc; 0
// when the lines are parallel.
int CAD_DimAngleArc(const KtGePoint3d points[5], KtGeCircArc2d& arc);
