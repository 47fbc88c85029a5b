#pragma once
// The built-in one-shot commands: the router pushes a simple command on the
// command stack for every id whose flag word marks a built-in action, runs
// the action through Command and ends it, so that the interrupted command
// goes through its suspend and resume. The small services these actions and
// the router share live here too.
#include <string>

class KtApp;

class KtCmd_Simple {
public:
    explicit KtCmd_Simple(KtApp& app) : m_app(app) {}

    // Performs the action of id; code is the origin code (some actions read
    // it as their argument). Ids without an action do nothing.
    void Command(int id, unsigned code, long value);

    // Marks the ids whose action this folder performs (idempotent).
    static void RegisterActions();

private:
    void UserCommand(int id, const char* subkey);
    void ChangeGrid(bool doubled);
    void SendId(int id);

    KtApp& m_app;
};

// A new drawing from the registered template name (empty: the default
// template); 1 when a drawing was made.
int CAD_TemplateRun(const char* name);
// Help for a command id (or a context id with isContext), as a pop-up or
// the manual.
void CAD_HelpShow(int id, int isContext, int popup);
// Whether context-help mode is on; reset clears the help state word first.
int CAD_HelpModeActive(int reset);
// 1 when Escape is held down and the user confirms the abort.
int CAD_CheckEscapeAbort();
// Makes the active command go through its suspend and resume.
void CAD_CmdRefreshActive(int id2);
// Opens entry id - 123 of the recent-drawing list; with run 0 only answers 1.
int CAD_OpenRecentFile(int id, int run);

// The text of a user macro or pop-up menu value (subkey "Macro" or "Popup")
// for the command name, empty when there is none.
std::string KtUserCommandText(const char* subkey, const char* name);
// The macro text a type-1 template queues for its file: an at sign and the
// file in double quotes and a semicolon, a file without folder ("\" or
// "/") or drive taking ".\" in front. Empty for a name that holds a double quote, a
// line break or any other control character: such a name
// would end the string and run the rest as macro text, so it is refused.
std::string KtTemplateMacroText(const std::string& file);
