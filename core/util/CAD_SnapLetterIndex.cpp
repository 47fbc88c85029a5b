/*
 * Looks a byte up in a resource text of snap letters; the comparison is by exact byte, so case
 * matters, the first hit wins when a letter occurs twice, and a zero byte never matches.
 */
#include "core/util/CAD_SnapLetterIndex.h"

#include <algorithm>
#include <string>

#include "core/util/KtGrammar.h"
#include "resources/kt2/Kt2StringIds.h"

void CAD_SnapLetterIndex(int letter, int* index)
{
    if (!index)
        return;
    // The text as a 256-byte buffer holds it: at most 255 characters.
    std::string letters = KtCoreText(kKt2IdsSnapLetters);
    if (letters.size() > 255)
        letters.resize(255);
    const char c = static_cast<char>(letter & 0xFF);
    const std::size_t n = std::min<std::size_t>(letters.size(), 36);
    for (std::size_t i = 0; i < n; ++i)
        if (letters[i] == c && c != '\0') {
            *index = static_cast<int>(i);
            return;
        }
}
