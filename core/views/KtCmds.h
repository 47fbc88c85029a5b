#pragma once
// The table of command names, sorted for lookup by name without regard to
// case: wherever a command is given by its name (shortcut keys in the
// settings, macro and pop-up definitions, the customisation dialogs).
#include <string>
#include <vector>

// A command is named when its command flags hold this bit.
inline constexpr unsigned kCmdsNamedFlag = 0x1;
// Characters a name may have.
inline constexpr int kCmdsNameChars = 32;
// Flags of KtCmds::Update.
inline constexpr unsigned kCmdsUpdateEnter = 1;
inline constexpr unsigned kCmdsUpdateRemove = 2;

class KtCmds {
public:
    // Builds the table from the application's command operations
    // (KtGetAppCommands): the named commands among the ids 1 to 1998,
    // 16000 to 16998 and, with the application's second flag 0x2000000,
    // 15000 to 15998. Empty without an application.
    KtCmds();
    virtual ~KtCmds();
    KtCmds(const KtCmds&) = delete;
    KtCmds& operator=(const KtCmds&) = delete;

    // The id of the command with the name (case ignored) into *id; FALSE
    // (0) when there is none or id is null.
    virtual int Find(const char* name, int* id);
    virtual int GetCount();
    // The entry at index (0 .. count - 1); 0 and "" outside.
    virtual int GetID(int index);
    virtual const char* GetName(int index);
    // Flag 2 removes the command's entry; flag 1 enters it (in name order)
    // when it is a named command. Always TRUE.
    virtual int Update(int id, unsigned flags);

    // The id of the command with the name (case ignored); 0 when none.
    int Find(const char* name);

private:
    struct Entry {
        int id = 0;
        std::string name;
    };
    static bool NameOf(int id, std::string& name);
    std::vector<Entry> m_entries;
};

// The application's name table: null until start-up has made it.
KtCmds* KtTheCmds();
// Makes the application's name table anew from the commands installed now
// (start-up); its previous table, if any, is destroyed.
KtCmds& KtMakeTheCmds();
// Destroys the application's name table (shut-down, tests).
void KtDestroyTheCmds();
