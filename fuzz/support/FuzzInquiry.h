#pragma once
// An inquiry list for the entity targets: it takes every row an entity
// gives and keeps nothing.
#include <cstdint>
#include <string>

#include "core/entities/KtCurveServices.h"

class FuzzNoInquiry : public KtDlg_InquireProperties {
public:
    int AddPointRow(int, const KtGePoint3d&, std::uint32_t, int row) override { return row + 1; }
    int AddNumberRow(int, double, std::uint32_t, int row) override { return row + 1; }
    int AddIntegerRow(int, std::int32_t, int row) override { return row + 1; }
    int AddLabelRow(int, const std::string&, int row) override { return row + 1; }
    int AddBlankRow(int row) override { return row + 1; }
    int AddPropertyRows(KtDbEntity*, int row, std::uint32_t) override { return row + 1; }
};
