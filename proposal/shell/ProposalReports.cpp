/*
 * Finds, recognises and installs report template files. OpenReportFile checks the file, reads only
 * its head and hands those bytes to ReadReportDefinition, which accepts or refuses them by their
 * first line. ListReportTemplates goes by file name alone and opens nothing, so a listed template
 * can still be refused when it is opened.
 */
#include "proposal/shell/ProposalReports.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/PfAtomicFile.h"
#include "proposal/shell/ProposalIds.h"
#include "resources/proposal/StockReports.h"
#include "util/sql/CSql.h"

namespace proposal {

namespace {

constexpr const char* kMagic = "VerdigoReport 1";
constexpr off_t kLargestTemplate = 16 * 1024 * 1024;

} // namespace

std::unique_ptr<CReport> ReadReportDefinition(std::string_view bytes, const std::string& name)
{
    const size_t end = bytes.find('\n');
    // Without a line break end is npos, and the whole input counts as the first line.
    std::string_view first = bytes.substr(0, end);
    if (!first.empty() && first.back() == '\r')
        first.remove_suffix(1);
    // The whole line must match: "VerdigoReport 10" is refused.
    if (first != kMagic)
        return nullptr;
    auto report = std::make_unique<CReport>();
    report->m_name = name;
    return report;
}

std::unique_ptr<CReport> OpenReportFile(const std::string& path)
{
    struct stat st {};
    // Checked before opening, because opening something like a named pipe could block.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kLargestTemplate)
        return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    // The first line says what the file is; nothing more is needed yet.
    char head[64] = {};
    // A file shorter than the buffer sets the stream's fail state, but gcount still gives the
    // bytes read. The 15 characters of kMagic and a CR LF fit easily into 64.
    in.read(head, sizeof head);
    const size_t slash = path.find_last_of('/');
    return ReadReportDefinition(std::string_view(head, static_cast<size_t>(in.gcount())),
                                slash == std::string::npos ? path : path.substr(slash + 1));
}

int ListReportTemplates(const std::string& folder, const std::string& prefix, std::vector<std::string>& names)
{
    names.clear();
    std::error_code error;
    const std::string start = prefix + "_";
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string file = it->path().filename().string();
        // The size test demands at least one character between prefix and extension: with prefix
        // "Quote", "Quote_.vdr" has 10 characters, not more than 6 + 4, and is left out.
        if (file.size() > start.size() + 4 && file.compare(0, start.size(), start) == 0 &&
            file.compare(file.size() - 4, 4, ".vdr") == 0 && it->is_regular_file(error))
            names.push_back(file.substr(0, file.size() - 4));
    }
    std::sort(names.begin(), names.end());
    return static_cast<int>(names.size());
}

const char* StockQuoteTemplate()
{
    return kStockQuoteStandard;
}

bool InstallStockTemplates(const std::string& folder)
{
    const std::string path = AppendPathEx(folder, kStandardQuoteTemplate);
    struct stat st {};
    // lstat does not follow links, so even a link with a missing target counts as present and is
    // left alone.
    if (::lstat(path.c_str(), &st) == 0)
        return true;
    PfAtomicFile file(path);
    return file.Write(std::string_view(kStockQuoteStandard)) && file.CommitNoReplace();
}

} // namespace proposal
