#pragma once
// The application's command operations as the folders below the application
// object see them: the entity lists ask for command and menu flags, the bars
// for texts, the entity aids for the application flag words. The application
// object implements this and installs itself once; until then (and in tests
// of lower folders without one) nothing is installed and callers answer as
// for an unknown command.
#include <cstdint>

#include "platform/PfStringTable.h"

class KtAppCommands {
public:
    virtual ~KtAppCommands() = default;

    virtual uint32_t GetCommandFlags(int id) = 0;
    virtual uint32_t GetCommandStyle(int id) = 0;
    virtual uint32_t GetMenuFlags(int id) = 0;
    // Text kind 0 name, 1 menu text, 2 prompt, 3 tip into buffer (size
    // bytes, terminated when size > 0); 1 when a text was produced.
    virtual int GetCommandString(int id, int kind, char* buffer, unsigned size, PfInstance module, int context) = 0;
    // Nonzero when the command cannot run now; the reason is left in
    // DisabledReason().
    virtual int IsCommandDisabled(int id, int context) = 0;
    virtual const char* DisabledReason() const = 0;
    virtual uint32_t GetHelpContext(int id) = 0;
    // The application flag words (CAF_ bits; the second holds kAppFlags2Planner).
    virtual uint32_t AppFlags() const = 0;
    virtual uint32_t AppFlags2() const = 0;
    bool Is3D() const;
};

// Installs the application's command operations (null: none) and returns the
// ones installed before.
KtAppCommands* KtSetAppCommands(KtAppCommands* commands);
KtAppCommands* KtGetAppCommands();
