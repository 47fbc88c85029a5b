/*
 * Checks an open command received from another process and finds the folder for the sockets. The
 * parser tests encoding and length before the command's form, and writes the path only when every
 * test has passed. Both functions refuse by result, false or an empty string, and give no reason.
 */
#include "platform/PfIpcCommand.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/PfTextCodec.h"

bool PfParseIpcOpenCommand(const char* data, size_t size, std::string* path)
{
    if (!data || !path)
        return false;
    // wx hands the text with its terminating zero; one at the end is no part of it.
    if (size > 0 && data[size - 1] == '\0')
        --size;
    if (std::memchr(data, '\0', size))
        return false;
    const std::string_view bytes(data, size);
    if (!PfTextCodec::IsValidUtf8(bytes))
        return false;
    size_t characters = 0;
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx): the two bytes
    // C3 A9 count as one.
    for (const char c : bytes)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    if (characters > kPfMaxIpcCommandCharacters)
        return false;
    const std::string text(data, size);
    const std::string head = "[open(\"";
    const std::string tail = "\")]";
    // The length test keeps head and tail from sharing a quote: [open(")] has 9 bytes, matches
    // both ends, but is shorter than 7 + 3.
    if (text.size() < head.size() + tail.size() || text.compare(0, head.size(), head) != 0 ||
        text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    const std::string inner = text.substr(head.size(), text.size() - head.size() - tail.size());
    if (inner.empty() || inner[0] != '/' || inner.find('"') != std::string::npos)
        return false;
    // No component may climb out of where the path says.
    size_t start = 0;
    // Walks the components, the last one included: /a/../b is refused at its third, while /a/..b
    // passes.
    while (start <= inner.size()) {
        size_t slash = inner.find('/', start);
        if (slash == std::string::npos)
            slash = inner.size();
        if (inner.compare(start, slash - start, "..") == 0 && slash - start == 2)
            return false;
        start = slash + 1;
    }
    *path = inner;
    return true;
}

std::string PfIpcSocketFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string folder = runtime && runtime[0] == '/' ? std::string(runtime) + "/verdigo"
                                                      : "/tmp/verdigo-" + std::to_string(::getuid());
    // An existing folder is accepted here, so its owner and mode still have to be checked below.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::string();
    struct stat st {};
    // lstat does not follow a symbolic link, so a link fails the directory test. Mode 0755 leaves
    // 055 after the mask and is refused.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0)
        return std::string();
    return folder;
}
