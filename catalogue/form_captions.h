#pragma once

#include <string_view>

// The window's groups and the inputs in them by the captions the window shows, so that a
// message names an input as the user sees it: «Оконные проемы → Количество окон».
namespace blockcalc::captions {

inline constexpr std::string_view kBuildingGroup = "Периметр ограждающих конструкций";
inline constexpr std::string_view kBuildingLength = "Длина строения";
inline constexpr std::string_view kBuildingWidth = "Ширина строения";
inline constexpr std::string_view kCornerHeight = "Высота конструкции по углам";
// The box of every group that takes a total area instead of the sizes.
inline constexpr std::string_view kTotalAreaBox = "Ввести общую площадь";
// The total-area field has no caption of its own: it is named as a screen reader names it.
inline constexpr std::string_view kTotalWallArea = "Общая площадь стен";

inline constexpr std::string_view kBlockGroup = "Блок";
inline constexpr std::string_view kSizeList = "Размеры";
inline constexpr std::string_view kBlockLength = "Длина";
inline constexpr std::string_view kBlockWidth = "Ширина";
inline constexpr std::string_view kBlockHeight = "Высота";
inline constexpr std::string_view kBlockWeight = "Вес";
inline constexpr std::string_view kBlockPrice = "Цена";
inline constexpr std::string_view kWallThickness = "Толщина стен";
inline constexpr std::string_view kMortarJoint = "Толщина раствора в кладке";
inline constexpr std::string_view kMeshInterval = "Кладочная сетка";

// One of the three groups that count gables, windows or doors.
struct CountGroup {
  std::string_view Group;
  std::string_view Count;
  std::string_view Width;
  std::string_view Height;
  std::string_view TotalArea;
};

inline constexpr CountGroup kGables{"Фронтоны", "Количество фронтонов", "Ширина фронтона",
                                    "Высота фронтона", "Общая площадь фронтонов"};
inline constexpr CountGroup kWindows{"Оконные проемы", "Количество окон", "Ширина окна",
                                     "Высота окна", "Общая площадь окон"};
inline constexpr CountGroup kDoors{"Дверные проемы", "Количество дверей", "Ширина двери",
                                   "Высота двери", "Общая площадь дверей"};

// The comparison window and its column of prices typed for the catalogue's blocks.
inline constexpr std::string_view kComparison = "Сравнение блоков";
inline constexpr std::string_view kComparisonPrices = "цены блоков";

}  // namespace blockcalc::captions
