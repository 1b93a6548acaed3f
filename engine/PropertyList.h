#pragma once
#include <string>
#include <utility>
#include <vector>

namespace engine {

// One value of an XML property list; dictionaries keep their keys in file order.
struct PlistValue {
    enum class Type { Dict, Array, String, Integer, Real, Bool, Other };
    Type type = Type::Other;
    std::string text;    // String (also the raw text of date and data values)
    double number = 0;   // Integer, Real; Bool as 0 or 1
    std::vector<std::pair<std::string, PlistValue>> entries;
    std::vector<PlistValue> items;

    bool isDict() const { return type == Type::Dict; }
    bool isNumber() const { return type == Type::Integer || type == Type::Real; }
    // The entry of a dictionary; null when absent or not a dictionary.
    const PlistValue* find(const std::string& key) const;
};

// Parses the text of a property list; false with a reason for malformed input
// (bad XML, unknown elements, a dictionary key without value, nesting too deep).
bool parsePropertyList(const std::string& xml, PlistValue& root, std::string& error);

}  // namespace engine
