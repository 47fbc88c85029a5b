#include "platform/PfShellRegistration.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include "platform/PfAtomicFile.h"
#include "platform/PfProcess.h"

namespace {

// Globs of our types outweigh the defaults of the system's (50): ".d" is also
// the D language's source, and the user installed this program to open them.
constexpr const char* kGlobWeight = "60";

bool Fail(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

bool HasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string XmlEscaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

// A desktop entry's string value: backslashes doubled, tabs written as \t.
std::string EntryEscaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out;
}

// The program's path as the first word of an Exec line: always quoted, with
// the characters the quoting reserves escaped, '%' doubled; then escaped once
// more as every string value is.
std::string ExecWord(const std::string& path)
{
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    return EntryEscaped(quoted);
}

std::string Subtype(const std::string& mimeType)
{
    const std::size_t slash = mimeType.find('/');
    return slash == std::string::npos ? mimeType : mimeType.substr(slash + 1);
}

std::string GlobOf(const std::string& extension)
{
    std::string glob = "*.";
    for (char c : extension[0] == '.' ? extension.substr(1) : extension)
        glob += Lower(c);
    return glob;
}

bool MakeFolders(const std::string& folder)
{
    std::size_t at = 0;
    while (at != std::string::npos) {
        at = folder.find('/', at + 1);
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool WriteWhole(const std::string& path, const std::string& text, std::string* error)
{
    PfAtomicFile file(path, 0644);
    if (!file.Write(text) || !file.Commit())
        return Fail(error, file.ErrorText());
    return true;
}

// Runs a cache tool over folder when it is installed.
bool Refresh(const char* tool, const std::string& folder, std::string* error)
{
    if (PfFindProgram(tool).empty())
        return true;
    const std::optional<int> status = PfRunProgram({tool, folder});
    if (status == 0)
        return true;
    return Fail(error, std::string(tool) + " failed on \"" + folder + "\"");
}

} // namespace

int PfSquarePngSize(const std::string& png)
{
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    // The signature, then the header chunk: its length 13, "IHDR", width and height.
    if (png.size() < 33 || png.compare(0, 8, kSignature, 8) != 0 || png.compare(12, 4, "IHDR") != 0)
        return 0;
    const auto word = [&](size_t at) {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i)
            value = (value << 8) | static_cast<unsigned char>(png[at + i]);
        return value;
    };
    const uint32_t width = word(16);
    const uint32_t height = word(20);
    // Icon themes hold sizes up to 1024; a larger side is no icon.
    if (width == 0 || width != height || width > 1024)
        return 0;
    return int(width);
}

std::string PfMimeTypeOf(const std::string& typeId)
{
    std::string subtype = "x-";
    for (char c : typeId) {
        c = Lower(c);
        const bool kept = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-';
        subtype += kept ? c : '-';
    }
    return "application/" + subtype;
}

std::string PfXdgDataHome()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    // Without a home there is no place of the user's own to register in.
    const char* home = std::getenv("HOME");
    return home && home[0] == '/' ? std::string(home) + "/.local/share" : std::string();
}

bool PfRegisterShellTypes(const PfShellProgram& program, const std::vector<PfShellFileType>& types,
                          std::string* error)
{
    if (program.id.empty() || program.id.find('/') != std::string::npos || program.vendor.find('/') != std::string::npos)
        return Fail(error, "no usable name for the program's desktop entry");
    if (HasLineBreak(program.name) || HasLineBreak(program.program))
        return Fail(error, "a line break in the program's name or path cannot be registered");
    const std::string home = PfXdgDataHome();
    if (home.empty())
        return Fail(error, "neither XDG_DATA_HOME nor HOME names a folder to register in");
    const int iconSize = program.iconPng.empty() ? 0 : PfSquarePngSize(program.iconPng);
    if (!program.iconPng.empty() && iconSize == 0)
        return Fail(error, "the program's icon is no square PNG picture");
    const std::string packages = home + "/mime/packages";
    const std::string applications = home + "/applications";
    if (!MakeFolders(packages) || !MakeFolders(applications))
        return Fail(error, "cannot create the folders below \"" + home + "\": " + std::strerror(errno));

    std::string mimeTypes;
    for (const PfShellFileType& type : types) {
        const std::string subtype = Subtype(type.mimeType);
        if (type.mimeType.rfind("application/", 0) != 0 || subtype.empty()
            || subtype.find_first_of("/\r\n\"<>&") != std::string::npos)
            return Fail(error, "\"" + type.mimeType + "\" is not a usable type name");
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"" + type.mimeType + "\">\n"
                          "    <comment>" + XmlEscaped(type.comment) + "</comment>\n";
        if (type.text)
            xml += "    <sub-class-of type=\"text/plain\"/>\n";
        if (iconSize > 0)
            xml += "    <icon name=\"" + XmlEscaped(program.id) + "\"/>\n";
        for (const std::string& extension : type.extensions) {
            if (!extension.empty() && extension != ".")
                xml += "    <glob pattern=\"" + XmlEscaped(GlobOf(extension)) + "\" weight=\"" + kGlobWeight + "\"/>\n";
        }
        xml += "  </mime-type>\n</mime-info>\n";
        if (!WriteWhole(packages + "/" + program.vendor + "-" + subtype + ".xml", xml, error))
            return false;
        mimeTypes += type.mimeType + ";";
    }

    std::string iconLine;
    if (iconSize > 0) {
        const std::string size = std::to_string(iconSize);
        const std::string icons = home + "/icons/hicolor/" + size + "x" + size + "/apps";
        if (!MakeFolders(icons))
            return Fail(error, "cannot create the folder \"" + icons + "\": " + std::strerror(errno));
        if (!WriteWhole(icons + "/" + program.id + ".png", program.iconPng, error))
            return false;
        iconLine = "Icon=" + EntryEscaped(program.id) + "\n";
    }
    const std::string entry = "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=" + EntryEscaped(program.name) + "\n"
                              "Exec=" + ExecWord(program.program) + " %F\n" + iconLine +
                              "MimeType=" + mimeTypes + "\n"
                              "Terminal=false\n"
                              "Categories=Graphics;\n";
    if (!WriteWhole(applications + "/" + program.id + ".desktop", entry, error))
        return false;
    return Refresh("update-mime-database", home + "/mime", error) && Refresh("update-desktop-database", applications, error);
}
