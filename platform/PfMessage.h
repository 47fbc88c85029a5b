#pragma once
// Message boxes for code below the window layer. The window layer installs a
// sink that shows a real dialog; until then (and in tests) messages go to
// standard error, or to whatever sink a test installs.
#include <functional>
#include <string>

enum class PfMessageKind { Information, Warning, Error, Question };

// Answers of a message box, as the button pressed.
enum class PfMessageAnswer { Ok, Cancel, Yes, No };

struct PfMessageRequest {
    std::string text;    // UTF-8
    std::string caption; // may be empty: the program's name
    PfMessageKind kind = PfMessageKind::Information;
    bool yesNo = false;  // Yes/No buttons instead of OK
};

using PfMessageSink = std::function<PfMessageAnswer(const PfMessageRequest&)>;

// Installs sink and returns the previous one; an empty sink restores stderr.
PfMessageSink PfSetMessageSink(PfMessageSink sink);

PfMessageAnswer PfMessageBox(const PfMessageRequest& request);
PfMessageAnswer PfMessageBox(const std::string& text, PfMessageKind kind = PfMessageKind::Information);
