#include "core/app/KtProductTexts.h"

namespace {

KtProductTexts& Texts()
{
    static KtProductTexts texts;
    return texts;
}

} // namespace

const KtProductTexts& KtGetProductTexts()
{
    return Texts();
}

void KtSetProductTexts(const KtProductTexts& texts)
{
    Texts() = texts;
}

std::string KtMakerNotice(const std::string& maker)
{
    return "(c) " + maker + ". All rights reserved.";
}
