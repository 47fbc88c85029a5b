#pragma once
// The leader (265): the points are picked as a polyline; the text, proposed
// from the symbol under the first click, is asked for in the one-line input
// box. The leader is a group of the arrowhead marker and the polyline (with
// a horizontal landing when DimTextDirection is 1), plus a text of its own
// beside the group; all of it is one undo step. A cancelled or empty text,
// or a polyline that is not valid, adds nothing.
#include <string>

#include "core/draw/KtCmd_Poly.h"
#include "core/render/KtViewTypes.h"

class PfWindow;

class KtCmd_DimensionLeader : public KtCmd_RubberbandPoly {
public:
    KtCmd_DimensionLeader();
    ~KtCmd_DimensionLeader() override;

    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
    KtDbEntity* AddEntity(KtEvent* event, unsigned flags) override;

    // The text input of the leader: the one-line input box with these
    // arguments; its answer.
    // The text editor's window over the typed text, as the input box's
    // "Editor" asks: 1 with the edited text in text, else 0.
    int EditInTextEditor(const std::string& caption, char* text, int size);
    virtual int EditLeaderText(PfWindow* window, const char* caption, unsigned flags, const char* prompt,
        char* buffer, int bufferSize);
    // The proposed text: the name of the symbol insert under the first
    // click, else empty.
    virtual std::string InitialTextFromStartPoint(KtEvent* event);

    // The device point of the first click.
    const CPoint& StartPoint() const { return m_startPoint; }

protected:
    CPoint m_startPoint;
};
