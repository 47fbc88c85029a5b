#pragma once
// Numbers read as a fuzz target's texts are read: the application's
// services installed once, "." as the decimal point and "," between
// values, and a drawing's default units as the current ones.
#include "core/util/KtDwgUnits.h"
#include "core/util/KtNumberSettings.h"
#include "fuzz/support/FuzzKtApp.h"

inline void FuzzInstallPlainNumbers()
{
    class Separators : public KtNumberSettingSource {
    public:
        int32_t NumberSetting(int id) override
        {
            if (id == kDecimalChar)
                return '.';
            if (id == kSeparatorChar)
                return ',';
            return KtDefaultNumberSetting(id);
        }
    };
    static bool done = false;
    if (done)
        return;
    done = true;
    FuzzInstallKtApp();
    static Separators separators;
    KtSetNumberSettingSource(&separators);
    static KtDwgUnitValues drawing;
    KtSetCurrentDrawingUnits(&drawing);
}
