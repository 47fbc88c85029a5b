#pragma once
// The macros' DDE client, over the programs' inter-process sockets: a
// conversation is the running program of a service, found by the service's
// socket in the user's private folder. Execute sends the command text as a
// "dde" request; a reply is never read, so poke fails and request answers
// no text. Every transaction ends within the "DDETimeOut" setting.
#include <memory>
#include <string>

#include "core/util/KtStatus.h"

// The longest command text a conversation sends, in bytes.
inline constexpr size_t kDdeMaxCommand = 1024;

struct KtDdeConversation {
    std::string service;
    std::string topic;
    std::string socketPath;
    int timeoutMs = 60000;
};

class KtMacroDde {
public:
    // The one client of the process; true once it can converse.
    static bool Initialise();
    // A conversation with the service's running program; message 8593 (an
    // error box) and null when it does not listen.
    static std::unique_ptr<KtDdeConversation> Connect(const std::string& service, const std::string& topic,
        KtStatus* status);
    // Sends the command text (at most kDdeMaxCommand bytes); an error
    // status when it is longer, not plain text, or not taken in time.
    static KtStatus Execute(const KtDdeConversation& conversation, const std::string& command);
    // No program here serves items: a poke fails, a request answers none.
    static KtStatus Poke(const KtDdeConversation& conversation, const std::string& item, const std::string& data);
    static bool Request(const KtDdeConversation& conversation, const std::string& item, std::string& answer);
    static KtStatus Advise(const KtDdeConversation& conversation, const std::string& item);
    static void Disconnect(std::unique_ptr<KtDdeConversation> conversation);
};
