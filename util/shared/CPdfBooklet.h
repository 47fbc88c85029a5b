#pragma once
// What the PDF booklet dialog does without its window: the size text of a
// file, the moves of its list, and the merge of the listed files into one
// PDF by the poppler tool pdfunite, started with an argument vector.
//
// The merge writes into a private temporary file beside the target and puts
// it in place only when pdfunite ends with 0 within the time limit; a missing
// program, its error words, a timeout or a cancel are answered as a message
// and the old file stays as it was.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CPdfBooklet {
public:
    // One row of the list.
    struct Row {
        std::string path;
        std::string size;
        bool selected = false;
    };

    // "%i Bytes" below 1024, then "%i KB", "%i MB" and "%i GB", each
    // division truncating.
    static std::string SizeText(uint64_t bytes);
    // The row the last selected row moves to, one place up or down, the
    // moved row then the only one selected; -1 and nothing moved when no row
    // is selected or it is already first (last).
    static int MoveUp(std::vector<Row>& rows);
    static int MoveDown(std::vector<Row>& rows);
    // Every selected row taken out.
    static void RemoveSelected(std::vector<Row>& rows);

    // program, the inputs in list order, then the output; a path beginning
    // with "-" gets "./" before it, so that it is never read as an option.
    static std::vector<std::string> MergeArguments(const std::string& program, const std::vector<std::string>& inputs,
                                                   const std::string& output);

    // Why a merge cannot start: an empty list, or an output that is one of
    // the inputs (the same file, by any name). Empty when it can.
    static std::string Refusal(const std::vector<std::string>& inputs, const std::string& output);

    struct Result {
        bool ok = false;
        bool cancelled = false;
        std::string message; // what went wrong, for the user
    };
    // Merges inputs into output. keepGoing is asked about ten times a second
    // while pdfunite runs (a progress window pumps its events there); false
    // cancels. program is looked for on the PATH when it holds no "/".
    static Result Merge(const std::vector<std::string>& inputs, const std::string& output,
                        std::chrono::milliseconds limit, const std::function<bool()>& keepGoing,
                        const std::string& program = "pdfunite");
};
