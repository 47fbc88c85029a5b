#pragma once
// The user-button bar and the button actions live on the bars, above the
// application: the bars' folder installs them, and the application's
// command texts of the user buttons (961-992) and its user popup commands
// (1474-1537) call them. Any entry may be null.
struct KtAppUserButtonCalls {
    // The description of user button commandId into buffer; its length.
    int (*buttonString)(int commandId, char* buffer, unsigned size) = nullptr;
    // Carries out an action of kind (0 command, 1 macro, 2 popup menu).
    long (*runAction)(int kind, const char* action, const char* label) = nullptr;
};
// Installs calls; answers those installed before.
KtAppUserButtonCalls KtAppSetUserButtonCalls(KtAppUserButtonCalls calls);
const KtAppUserButtonCalls& KtAppGetUserButtonCalls();
