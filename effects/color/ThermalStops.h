#pragma once

#include <vector>

#include "effects/color/ThermalEffect.h"

// One row of the false-colour groups: the stops and segment count of its thermal look and of its
// colour-cycling look.
struct ThermalStopRow {
    std::vector<ThermalEffect::Color> thermal;
    int thermalCount;
    std::vector<ThermalEffect::Color> rainbow;
    int rainbowCount;
};

// The 17 rows, in strip order.
const std::vector<ThermalStopRow>& thermalStopRows();
// Black, red, white over two segments.
std::vector<ThermalEffect::Color> redThermalStops();
// The seeds of the generated thermal looks of the numbered look group, in strip order.
const std::vector<int>& thermalLookSeeds();
