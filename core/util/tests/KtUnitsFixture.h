#pragma once
// A test application with a current drawing whose unit settings each test sets.
#include <cmath>
#include <string>

#include "core/settings/KtIni.h"
#include "core/util/KtDwgUnits.h"
#include "core/util/KtNumberSettings.h"
#include "platform/PfLocale.h"
#include "tests/support/kt2/KtTestApp.h"

class KtUnitsTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtSetCurrentDrawingUnits(&m_dwg);
        // The same separators whatever the locale the tests run in.
        KtIni::SetIndex(kDecimalChar, '.');
        KtIni::SetIndex(kSeparatorChar, ',');
        PfLocale::User().SetLeadingZero(true);
    }
    void TearDown() override
    {
        KtSetCurrentDrawingUnits(nullptr);
        KtSetNewDrawingFactory(nullptr);
        KtIni::ResetToDefaults();
        KtUtilTest::TearDown();
    }

    // The texts the user was shown in boxes, and in the status pane.
    bool BoxShown(const std::string& text) const
    {
        for (const auto& b : m_out.boxes)
            if (b.text == text)
                return true;
        return false;
    }
    bool StatusShown(const std::string& text) const
    {
        for (const auto& s : m_out.status)
            if (s == text)
                return true;
        return false;
    }

    KtDwgUnitValues m_dwg;
};

inline constexpr double kTestPi = 3.141592653589793;
inline double Deg(double d) { return d * kTestPi / 180.0; }
