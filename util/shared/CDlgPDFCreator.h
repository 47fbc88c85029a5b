#pragma once
// The PDF booklet dialog (template 8208): the user lists PDF files in the
// booklet's order and merges them into one file. Its work lives here, free of
// any window toolkit (see CPdfBooklet); the window layer installs one object
// that shows it and drives its handlers. While none is installed, running it
// says it is not built yet and answers Cancel.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/PfWindow.h"
#include "util/shared/CPdfBooklet.h"

class CDlgPDFCreator;

class IPdfBookletViews {
public:
    virtual ~IPdfBookletViews() = default;
    // Shows the dialog modally: IDOK (1) or IDCANCEL (2).
    virtual int RunPdfBooklet(CDlgPDFCreator& dialog) = 0;
};

// Installs views (null: none) and returns the one installed before.
IPdfBookletViews* SetPdfBookletViews(IPdfBookletViews* views);
IPdfBookletViews* GetPdfBookletViews();

class CDlgPDFCreator {
public:
    enum : int { IDD = 8208, IDOK = 1, IDCANCEL = 2 };
    enum : int {
        kIdcList = 7431,
        kIdcAddFile = 7433,
        kIdcRemoveFile = 7436,
        kIdcMoveDown = 7438,
        kIdcMoveUp = 7440,
        kIconBooklet = 2203,
    };
    static constexpr const char* kCaption = "PDF Booklet Creator";
    static constexpr const char* kFilter = "PDF Files (*.pdf)|*.pdf";
    static constexpr std::chrono::seconds kMergeLimit{300};

    explicit CDlgPDFCreator(PfWindow* parent) : m_parent(parent) {}
    virtual ~CDlgPDFCreator() = default;

    int DoModal();
    PfWindow* Parent() const { return m_parent; }

    // The list, in booklet order.
    std::vector<CPdfBooklet::Row>& Rows() { return m_rows; }
    const std::vector<CPdfBooklet::Row>& Rows() const { return m_rows; }

    // Appends a row per file with its size text; a file that cannot be read
    // is left out, its name in the answer (empty when all were added).
    std::vector<std::string> OnBnClickedAddfile(const std::vector<std::string>& paths);
    void OnBnClickedRemovefile() { CPdfBooklet::RemoveSelected(m_rows); }
    // The row moved to, -1 when nothing moved.
    int OnBnClickedMoveup() { return CPdfBooklet::MoveUp(m_rows); }
    int OnBnClickedMovedown() { return CPdfBooklet::MoveDown(m_rows); }

    // Why OK cannot merge into output now (empty list, output among the
    // inputs); empty when it can.
    std::string RefusalFor(const std::string& output) const;
    // Merges the list into output under the time limit; keepGoing as
    // CPdfBooklet::Merge asks it.
    CPdfBooklet::Result OnOK(const std::string& output, const std::function<bool()>& keepGoing,
                             const std::string& program = "pdfunite");
    std::vector<std::string> Inputs() const;

private:
    PfWindow* m_parent = nullptr;
    std::vector<CPdfBooklet::Row> m_rows;
};
