#pragma once
// A test application with a current drawing whose unit settings each test sets.
#include <cmath>
#include <string>

#include "core/util/KtAppContext.h"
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
        m_numbers.values[kDecimalChar] = '.';
        m_numbers.values[kSeparatorChar] = ',';
        m_oldNumbers = KtSetNumberSettingSource(&m_numbers);
        PfLocale::User().SetLeadingZero(true);
    }
    void TearDown() override
    {
        KtSetCurrentDrawingUnits(nullptr);
        KtSetNewDrawingFactory(nullptr);
        KtSetNumberSettingSource(m_oldNumbers);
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
    // The program settings as the tests set them.
    KtTestNumberSettings m_numbers;
    KtNumberSettingSource* m_oldNumbers = nullptr;
};

inline constexpr double kTestPi = 3.141592653589793;
inline double Deg(double d) { return d * kTestPi / 180.0; }
