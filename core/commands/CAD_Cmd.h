#pragma once
// What the rubber band reads of the application's active select-and-move
// command (command 105), which drags the selection, also into the views of
// another drawing.
class KtDwg;

// 1 when the application's active command is select-and-move (105).
int CAD_CmdIsSelectMove();
// The drawing the active select-and-move command moves the selection of;
// null when select-and-move is not active.
KtDwg* CAD_CmdSelectMoveDwg();
// 1 while the active select-and-move command drags between views.
int CAD_CmdSelectMoveCrossView();

// What the select-and-move command (core/edit) tells the rubber band of its
// drag.
class KtSelectMoveFace {
public:
    virtual ~KtSelectMoveFace() = default;
    // The drawing whose selection is dragged.
    virtual KtDwg* SourceDwg() const = 0;
    // The drag is over a view other than the one it started in.
    virtual bool CrossView() const = 0;
};

// 1 when command is one of the in-place text editor's (155 for a drawing's
// text, 613 for a text just placed), else 0: the text and colour controls
// then change the edited text instead of the selection.
int CAD_CmdIsTextEdit(int command);

// Runs id as a non-interactive command: a command of id is pushed on the
// active command's stack and ended at once, so that the built-in action of
// id (if it has one) runs and the interrupted command is suspended and
// resumed. 1 when the command was pushed, 0 without a stack or when it was
// refused.
int CAD_CmdRunSimple(int id);
