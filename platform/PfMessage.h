#pragma once
// Message boxes for code below the window layer: what a box shows and the
// button the user pressed. Boxes go through the window bridge (PfUi.h); while
// none is installed they go to standard error with their default answer.
#include <string>

#include "platform/PfWindow.h"

// The icon of a box; None shows none.
enum class PfMessageKind { Information, Warning, Error, Question, None };

// The buttons of a box and the answers, numbered as the system numbers its
// button sets and answers.
enum class PfMessageButtons { Ok = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum class PfMessageAnswer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct PfMessageRequest {
    std::string text;    // UTF-8
    std::string caption; // may be empty: the program's name
    PfMessageKind kind = PfMessageKind::Information;
    PfMessageButtons buttons = PfMessageButtons::Ok;
    bool systemModal = false; // otherwise modal to the program only
    // The owner: parent when given; otherwise none when ownerless, else the
    // window the window layer finds (the one with the focus, or the active
    // window's top child while the main window is visible).
    PfWindow* parent = nullptr;
    bool ownerless = false;
};

// The answer of a box that nobody answers: No where it asks yes or no, else OK.
PfMessageAnswer PfDefaultAnswer(PfMessageButtons buttons);

PfMessageAnswer PfMessageBox(const PfMessageRequest& request);
PfMessageAnswer PfMessageBox(const std::string& text, PfMessageKind kind = PfMessageKind::Information);
