#pragma once
// ImageMagick's identify as the independent reader of the pictures tests write.
#include <optional>
#include <string>

#include "platform/PfProcess.h"

// identify's answer for the format string (-format) on the picture at path;
// empty when it fails. Run with an argument vector, so no path is read as
// shell syntax.
inline std::string PfTestIdentify(const std::string& path, const std::string& format)
{
    std::string out;
    const std::optional<int> status = PfRunProgram({"identify", "-format", format, path}, &out);
    return status && *status == 0 ? out : std::string();
}
