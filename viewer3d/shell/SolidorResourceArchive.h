#pragma once
// Replacing one entry of the program's resource archive "resources.bin":
// the new archive is written beside the old one and put in place whole, under
// an exclusive advisory lock, so that a failure leaves the old archive byte
// for byte and two programs never rewrite it at once.
#include <string>

namespace solidor {

// Replaces (or adds) the entry entryName of archive with the file source;
// the other entries keep their order and the new one comes last. workFolder
// is a private folder for the extracted entries. False with error set.
bool ReplaceResourceEntry(const std::string& archive, const std::string& entryName, const std::string& source,
    const std::string& workFolder, std::string& error);

} // namespace solidor
