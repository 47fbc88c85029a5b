/*
 * Hands one text to both the base and m_reason, with null pointers taken as empty.
 */
#include "core/stream/KtFileException.h"

KtFileException::KtFileException(int cause, long osError, const char* fileName, const char* reason)
    : PfFileException(static_cast<PfFileCause>(cause), static_cast<int>(osError), fileName ? fileName : "",
                      reason ? reason : ""),
      m_reason(reason ? reason : "")
{
}
