#pragma once
// The file rules the content pages share: which library files a folder
// holds, how two library paths compare (the path exactly, the extension
// without case), a library's shown name.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A regular file (not a folder, FIFO or device) at path, in the stored
// form of paths (a backslash parts folders) or the system's.
bool KtContentFileExists(const std::string& path);
// The extension without its dot; empty when the name has none.
std::string KtContentExtension(std::string_view path);
// The name without folder and extension.
std::string KtContentTitle(std::string_view path);
bool KtContentSameText(std::string_view a, std::string_view b);
// The same library: equal up to the extension, which compares without case.
bool KtContentSameLibrary(std::string_view a, std::string_view b);
// Cuts text to at most bytes, at a character boundary.
void KtContentCutPath(std::string& text, size_t bytes);
// The regular files of folder whose extension is extension (without case),
// in the order the file system lists them; nothing for a folder that is
// missing or not a folder.
std::vector<std::string> KtContentListFolder(const std::string& folder, std::string_view extension);
