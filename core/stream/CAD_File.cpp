/*
 * Builds the text of a file failure and throws it as a KtFileException. One function formats a
 * message loaded by id, the other passes a finished reason straight through.
 */
#include "core/stream/CAD_File.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/util/CAD_Msg.h"
#include "platform/PfTextCodec.h"

namespace {
constexpr std::size_t kReasonBytes = 256; // 255 characters and a terminator
}

void CAD_FileErrorThrow(int cause, long osError, const char* fileName, unsigned id, ...)
{
    char format[kReasonBytes] = {};
    CAD_MsgLoadString(nullptr, id, format, sizeof format);
    // Formatted with room to spare, so an overlong text is shortened by CutToBytes to 255 bytes,
    // not by vsnprintf, which could split a multi-byte character.
    char reason[1024] = {};
    va_list args;
    va_start(args, id);
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wformat-nonliteral"
#endif
    std::vsnprintf(reason, sizeof reason, format, args);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
    va_end(args);
    std::string cut(PfTextCodec::CutToBytes(reason, kReasonBytes - 1));
    throw KtFileException(cause, osError, fileName, cut.c_str());
}

void CAD_FileExceptionThrow(int cause, long osError, const char* fileName, const char* reason)
{
    throw KtFileException(cause, osError, fileName, reason);
}
