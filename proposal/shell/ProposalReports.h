#pragma once
// The report layer as the proposal window calls it: a report template file
// (".vdr") opened into a report with its record selection formula. The
// report engine that lays the report out comes later; until then a report
// is its template's name and formula, and the preview says it is not built.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace proposal {

class CReport {
public:
    const std::string& GetName() const { return m_name; }
    const std::string& GetRecordSelectionFormula() const { return m_formula; }
    void SetRecordSelectionFormula(const std::string& formula) { m_formula = formula; }

private:
    friend std::unique_ptr<CReport> ReadReportDefinition(std::string_view bytes, const std::string& name);
    std::string m_name;
    std::string m_formula;
};

// The report of a template's bytes: one when they begin with the line
// "VerdigoReport 1" (ended by LF or CR LF, or the end of the bytes).
std::unique_ptr<CReport> ReadReportDefinition(std::string_view bytes, const std::string& name);

// The report of a template file; none when the file is missing, is not a
// regular file, is larger than a template can be or does not begin as a
// report definition.
std::unique_ptr<CReport> OpenReportFile(const std::string& path);

// Empties names and adds the name, without folder and extension, of every
// file of folder named prefix + "_" + anything + ".vdr", sorted; their number.
int ListReportTemplates(const std::string& folder, const std::string& prefix, std::vector<std::string>& names);

// The report layer's application object: opens template files into reports.
class CReportApp {
public:
    std::unique_ptr<CReport> OpenReport(const std::string& path) const { return OpenReportFile(path); }
};

// The text of the stock templates the program ships.
const char* StockQuoteTemplate();
// Writes each stock template missing from folder ("Quote_Standard.vdr");
// an existing file is never replaced. False when one could not be written.
bool InstallStockTemplates(const std::string& folder);

} // namespace proposal
