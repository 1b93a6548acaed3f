/*
 * Holds the table that maps names to drawers, and reads manifest arguments by index with a
 * fallback for absent ones.
 */
#include "tools/assetgen/Drawers.h"

#include <cstdlib>

namespace assetgen {

std::map<std::string, Drawer>& drawers() {
    static std::map<std::string, Drawer> table;
    return table;
}

std::string arg(const ManifestEntry& e, size_t i, const std::string& fallback) {
    return i < e.args.size() ? e.args[i] : fallback;
}

double argNumber(const ManifestEntry& e, size_t i, double fallback) {
    // An empty argument counts as missing here, though arg returns it as it is.
    return i < e.args.size() && !e.args[i].empty() ? std::atof(e.args[i].c_str()) : fallback;
}

double frameTime(const ManifestEntry& e, size_t nIndex, size_t countIndex) {
    double n = argNumber(e, nIndex, 1), count = argNumber(e, countIndex, 1);
    return count > 0 ? (n - 1) / count : 0;
}

}  // namespace assetgen
