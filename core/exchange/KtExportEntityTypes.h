#pragma once
// The entity types the export writers tell apart (KtDbEntity::GetType), and
// the lists of the kinds that hold entities of their own
// (KtDbEntity::GetEntList).
#include <cstdint>

namespace kt_export {

inline constexpr std::int32_t kTypeLine = 1;
inline constexpr std::int32_t kTypeArc = 2;
inline constexpr std::int32_t kTypeCircle = 3;
inline constexpr std::int32_t kTypePolyFirst = 4;
inline constexpr std::int32_t kTypePolyLast = 7;
inline constexpr std::int32_t kTypeMarker = 8;
inline constexpr std::int32_t kTypeText = 9;
inline constexpr std::int32_t kTypeDimensionFirst = 10;
inline constexpr std::int32_t kTypeDimensionLast = 13;
inline constexpr std::int32_t kTypeInsert = 14;
inline constexpr std::int32_t kTypePicture = 16;
inline constexpr std::int32_t kTypeEllipse = 18;
inline constexpr std::int32_t kTypeGroup = 19;

inline constexpr int kGroupMembers = 0;
inline constexpr int kDimensionParts = 1;

} // namespace kt_export
