#pragma once
// What the grid's print dialog asks of its program besides the printers: the
// file a job to the PDF printer goes to (by default the kit's save dialog,
// "Print File") and word of a finished job.
#include <string>

class PfWindow;

class KtGridPrintHost {
public:
    virtual ~KtGridPrintHost() = default;
    // The file a PDF job goes to; empty: the job is not printed. By default
    // the kit's save dialog "Print File" asks.
    virtual std::string OutputFile(PfWindow* parent, const std::string& title);
    // A job went to output (empty: a printer) whole.
    virtual void Printed(const std::string& /*output*/) {}
};

// Installs host (null: the defaults).
void KtGridSetPrintHost(KtGridPrintHost* host);

// A setting switched for a job, written through, and put back as it was
// when the job ends, whichever way.
class KtGridKeepSetting {
public:
    KtGridKeepSetting(int number, bool value);
    ~KtGridKeepSetting();
    KtGridKeepSetting(const KtGridKeepSetting&) = delete;
    KtGridKeepSetting& operator=(const KtGridKeepSetting&) = delete;

private:
    int m_number;
    bool m_was;
};
