/*
 * Fills a number into a printf-style format, once or for an inclusive range.
 */
#include "ui/Numbered.h"

#include <cstdio>

std::string numbered(const char* format, int n) {
    char text[128];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

std::vector<std::string> numberedNames(const char* format, int first, int last) {
    std::vector<std::string> names;
    // Gives an empty list when first is greater than last.
    for (int n = first; n <= last; ++n) names.push_back(numbered(format, n));
    return names;
}
