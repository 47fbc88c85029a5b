#include "core/text/KtTextEditorFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "core/text/KtRichText.h"
#include "core/text/KtTextFragmentArray.h"
#include "platform/PfAtomicFile.h"
#include "platform/PfFile.h"
#include "platform/PfTextCodec.h"

namespace {

// Text as the editor takes it: valid UTF-8 (else each byte a Windows-1252
// character), no NUL or other control characters but tabs and, in a plain
// file, line ends. A rich text's runs end their lines by their flags, so a
// line end inside a run (an escaped \'0a) is dropped as any other control.
std::string EditorText(const std::string& bytes, bool keepLineEnds)
{
    const std::string utf8 = PfTextCodec::IsValidUtf8(bytes) ? bytes : PfTextCodec::Windows1252ToUtf8(bytes);
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 || c == '\t' || (keepLineEnds && (c == '\r' || c == '\n')))
            out += c;
    }
    return out;
}

} // namespace

KtTextFileKind KtTextFileKindOf(const std::string& path)
{
    std::string ext = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".rtf" ? KtTextFileKind::Rich : KtTextFileKind::Plain;
}

KtTextFileError KtTextFileParse(const std::string& bytes, KtTextFileKind kind, const KtTextFragment& format,
                                double scale, KtTextFragmentArray& runs)
{
    if (bytes.size() > kTextFileMaxBytes)
        return KtTextFileError::TooLarge;
    KtTextFragmentArray read;
    if (kind == KtTextFileKind::Rich) {
        if (!KtRtfToFragments(nullptr, bytes, read, scale))
            return KtTextFileError::NotReadable;
        for (int i = 0; i < read.GetSize(); ++i)
            read[i].SetText(EditorText(read[i].TextString(), false).c_str());
    } else {
        read.SetToText(EditorText(bytes, true).c_str(), format);
    }
    if (read.GetSize() == 0) {
        // An empty file is an empty text in the editor's format.
        KtTextFragment empty(format);
        empty.SetText("");
        empty.SetFlags(empty.Flags() & ~KtTextFragment::kLineBreaks);
        read.Add(empty);
    }
    runs = read;
    return KtTextFileError::None;
}

KtTextFileError KtTextFileLoad(const std::string& path, KtTextFileKind kind, const KtTextFragment& format,
                               double scale, KtTextFragmentArray& runs)
{
    // Only a regular file: a FIFO without a writer must not hold the editor.
    const int fd = PfOpenRegularFile(path, O_RDONLY);
    if (fd < 0)
        return errno == EINVAL ? KtTextFileError::NotAFile : KtTextFileError::CannotOpen;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return KtTextFileError::CannotRead;
    }
    if (st.st_size < 0 || std::size_t(st.st_size) > kTextFileMaxBytes) {
        ::close(fd);
        return KtTextFileError::TooLarge;
    }
    std::string bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            ::close(fd);
            return KtTextFileError::CannotRead;
        }
        if (got == 0)
            break;
        bytes.append(chunk, std::size_t(got));
        // The file grew while it was read.
        if (bytes.size() > kTextFileMaxBytes) {
            ::close(fd);
            return KtTextFileError::TooLarge;
        }
    }
    ::close(fd);
    return KtTextFileParse(bytes, kind, format, scale, runs);
}

bool KtTextFileSave(const std::string& path, KtTextFileKind kind, const KtDbDrawing* dwg, int layer,
                    const KtTextFragmentArray& runs, double scale)
{
    PfAtomicFile file(path);
    if (!file.IsOpen())
        return false;
    const std::string content =
        kind == KtTextFileKind::Rich ? KtRtfFromFragments(dwg, layer, runs, scale) : runs.GetText();
    return file.Write(content) && file.Commit();
}
