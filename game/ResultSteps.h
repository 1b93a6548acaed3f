#pragma once
#include <string>

// A coin or score as the result's labels show it: "1,370".
std::string withCommas(double value);
