/*
 * Prints words in quotes and numbers bare, so "1" and 1 differ.
 */
#include "engine/effect/AttributeValue.h"

#include <ostream>

std::ostream& operator<<(std::ostream& out, const AttributeValue& value) {
    if (value.isNumber()) return out << value.number();
    return out << '"' << value.text() << '"';
}
