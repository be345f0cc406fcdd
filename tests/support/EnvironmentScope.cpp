/*
 * Remembers a variable's old value or its absence, and restores that on destruction.
 */
#include "tests/support/EnvironmentScope.h"

#include <cstdlib>

EnvironmentScope::EnvironmentScope(const char* name, const char* value) : name_(name) {
    // Copied at once, since setenv may invalidate what getenv returned.
    if (const char* old = std::getenv(name)) previous_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
}

EnvironmentScope::~EnvironmentScope() {
    if (previous_) ::setenv(name_.c_str(), previous_->c_str(), 1);
    else ::unsetenv(name_.c_str());
}
