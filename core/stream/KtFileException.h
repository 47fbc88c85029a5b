#pragma once
// The file exception of the drawing core: a file failure whose reason is a
// complete message for the user (what failed, on which file, which record),
// so the document shows it as it stands.
#include <string>

#include "platform/PfFile.h"

class KtFileException : public PfFileException {
public:
    KtFileException(int cause, long osError, const char* fileName, const char* reason);
    KtFileException(PfFileCause cause, long osError, const char* fileName, const char* reason)
        : KtFileException(static_cast<int>(cause), osError, fileName, reason)
    {
    }

    const std::string& GetReason() const { return m_reason; }
    void SetReason(const char* reason) { m_reason = reason ? reason : ""; }
    const char* what() const noexcept override { return m_reason.c_str(); }

private:
    std::string m_reason;
};
