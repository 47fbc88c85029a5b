#pragma once
// The wizard stencil's text helpers that other layers share: reading the
// fields of a comma-separated line.
#include <cstddef>
#include <string>

class KtWizardStencil {
public:
    // The next field of line (length bytes) from position: blanks and tabs
    // before it are skipped (a separator never is), the field runs to the
    // separator, a carriage return, a line feed, a zero byte or the end, and
    // loses its trailing blanks and tabs. position moves past the field and
    // past the separator when one follows. 0 with an empty field (so an empty
    // field ends a line's reading), else 1.
    static int CSVGetNext(const char* line, size_t& position, size_t length, std::string& field, char separator);
};
