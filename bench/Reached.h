#pragma once
// A bench that did not reach what it measures says so in one line and ends with
// exit status 1, instead of printing figures of nothing (or of something else).
#include <cstdio>
#include <cstdlib>
#include <string>

[[noreturn]] inline void stopUnreached(const char* bench, const std::string& what) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s was not reached; nothing measured, stopping\n", bench, what.c_str());
    std::exit(1);
}

// Stops the bench unless `reached`; gives back what it was handed otherwise.
template <class T>
T requireReached(T reached, const char* bench, const std::string& what) {
    if (!reached) stopUnreached(bench, what);
    return reached;
}
