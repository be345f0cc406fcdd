/*
 * Prints messages under the tool's name on the error stream; only fail hands back a status.
 */
#include "Commands.h"

#include <iostream>

int fail(std::string_view message, int status) {
    std::cerr << "vantor-render: " << message << "\n";
    return status;
}

void note(std::string_view message) { std::cerr << "vantor-render: " << message << "\n"; }
