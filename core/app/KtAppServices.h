#pragma once
// Small services of the application object that need no window toolkit:
// the remote-file maps, the symbol-change notice text, symbol page ids,
// tips and file copies.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/PfStringTable.h"

// Local names of remote documents and back.
class KtRemoteFileMap {
public:
    // With a local name, records local -> remote; with a remote name,
    // records remote -> local (an absent side counts as the empty text).
    void Map(const std::string& remote, const std::string& local);
    // Removes the non-empty names from both maps.
    void Unmap(const std::string& remote, const std::string& local);
    std::optional<std::string> RemoteOf(const std::string& local) const;
    std::optional<std::string> LocalOf(const std::string& remote) const;

private:
    std::map<std::string, std::string> m_localToRemote;
    std::map<std::string, std::string> m_remoteToLocal;
};

// The text of a symbol-change notice: the character with code change + 1,
// number right-aligned in three places, a line break and text. Empty when
// change + 1 is not a character code from 1 to 255.
std::string KtSymbolNoticeText(int change, int number, const std::string& text);

// Page ids of the symbol pages: 0 for 0, 6 for 1, 7 for 2, else 0x80000000.
uint32_t KtGetPageID(int kind);

// The number in string 30251 of module; 0 when missing or not a number.
int KtGetTipCount(PfInstance module);
// String 30252 + n of module into buffer; false when it does not exist.
bool KtGetTipString(int n, char* buffer, size_t size, PfInstance module);

// Copies from over to through an atomic save (an existing target made
// writable first); false, with the target as it was, on any failure.
bool KtCopyFiles(const std::string& from, const std::string& to);
