#pragma once

#include <array>
#include <string_view>

namespace blockcalc::fixtures {

// The report of the window's start values (StartValues()), line for line as the user reads it.
// Written out, never computed: the tests that compare against it check the code that writes it.
inline constexpr std::array<std::string_view, 27> kStartReport = {
    "Периметр ограждающих конструкций: 30 м",
    "Площадь стен: 90 м2",
    "",
    "Общая площадь стен: 90 м2",
    "",
    "Размер блока: 0.6х0.1х0.3 м",
    "Толщина стен: 0.5 бл.",
    "Толщина раствора в кладке: 0.01 м",
    "",
    "Общее количество блоков: 476 шт",
    "Общий вес блоков: 3189.2 кг",
    "Общий объем блоков: 8.568 м3",
    "Количество блоков в 1 м3: 56 шт",
    "Вес 1 м3 блоков: 375.2 кг",
    "Общая цена блоков: 0 р",
    "",
    "Общее количество раствора: 0.428 м3",
    "Общий вес раствора: 813.96 кг",
    "",
    "Общий вес: 4003.16 кг",
    "",
    "Толщина стены: 100 мм",
    "Количество рядов с учетом швов: 10 шт",
    "Количество кладочной сетки: 48.39 м",
    "Оптимальная высота стен: 3000 мм",
    "Нагрузка на фундамент от стен: 0.133 кг/см2",
    "",
};

}  // namespace blockcalc::fixtures
