#pragma once

#include <initializer_list>
#include <string>
#include <utility>

// One line of key=value pairs for the headless tool's state line, numbers in the C locale with
// the shortest digits that read back to the same float.
std::string stateLine(std::initializer_list<std::pair<const char*, double>> values);
