/*
 * Turns property list XML into a tree of PlistValue. parsePropertyList() lets pugixml parse the
 * text, steps inside an optional plist element and hands the first element there to readValue(),
 * which calls itself for the contents of dictionaries and arrays. The first failure sets the error
 * text and ends the whole read. Text is copied into the tree, so nothing in it refers to the XML
 * document afterwards.
 */
#include "engine/PropertyList.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// Bounds the recursion of readValue(). The top value has depth 0, so depth 64 is still read and 65
// fails.
constexpr int kMaxDepth = 64;

bool parseNumber(const char* text, bool integer, double& out) {
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
    // Without this test empty text would pass as 0, since the conversion would stop at the
    // terminating null.
    if (!*text) return false;
    char* end = nullptr;
    // The conversions set errno on overflow but do not clear it, so an older error would reject a
    // good number.
    errno = 0;
    out = integer ? double(std::strtoll(text, &end, 10)) : std::strtod(text, &end);
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    // The whole text must be used: "1.5" as an integer stops at the point and fails. Integers pass
    // through double, exact up to 2^53.
    return errno == 0 && *end == '\0' && std::isfinite(out);
}

bool readValue(const pugi::xml_node& node, int depth, PlistValue& out, std::string& error) {
    if (depth > kMaxDepth) {
        error = "nested too deep";
        return false;
    }
    const char* name = node.name();
    if (std::strcmp(name, "dict") == 0) {
        out.type = PlistValue::Type::Dict;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (std::strcmp(child.name(), "key") != 0) {
                error = std::string("expected <key> in <dict>, found <") + child.name() + ">";
                return false;
            }
            std::string key = child.text().get();
            pugi::xml_node valueNode = child.next_sibling();
            while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
            // Two keys in a row mean that the first has no value.
            if (!valueNode || std::strcmp(valueNode.name(), "key") == 0) {
                error = "key \"" + key + "\" has no value";
                return false;
            }
            PlistValue value;
            if (!readValue(valueNode, depth + 1, value, error)) return false;
            // Duplicate keys are all kept; find() returns the first.
            out.entries.emplace_back(std::move(key), std::move(value));
            // Moves on to the value, so the loop's step lands after it and the next element must
            // again be a key.
            child = valueNode;
        }
        return true;
    }
    if (std::strcmp(name, "array") == 0) {
        out.type = PlistValue::Type::Array;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            PlistValue value;
            if (!readValue(child, depth + 1, value, error)) return false;
            out.items.push_back(std::move(value));
        }
        return true;
    }
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0) {
        // Dates and data keep their text undecoded and share the type Other.
        out.type = name[0] == 's' ? PlistValue::Type::String : PlistValue::Type::Other;
        out.text = node.text().get();
        return true;
    }
    if (std::strcmp(name, "integer") == 0 || std::strcmp(name, "real") == 0) {
        bool integer = name[0] == 'i';
        out.type = integer ? PlistValue::Type::Integer : PlistValue::Type::Real;
        if (!parseNumber(node.text().get(), integer, out.number)) {
            error = std::string("bad number \"") + node.text().get() + "\"";
            return false;
        }
        return true;
    }
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        out.type = PlistValue::Type::Bool;
        out.number = name[0] == 't' ? 1 : 0;
        return true;
    }
    error = std::string("unknown element <") + name + ">";
    return false;
}

}  // namespace

const PlistValue* PlistValue::find(const std::string& key) const {
    if (type != Type::Dict) return nullptr;
    for (const auto& entry : entries)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

bool parsePropertyList(const std::string& xml, PlistValue& root, std::string& error) {
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        error = std::string("bad XML: ") + parsed.description();
        return false;
    }
    pugi::xml_node top = document.document_element();
    if (top && std::strcmp(top.name(), "plist") == 0) {
        top = top.first_child();
        while (top && top.type() != pugi::node_element) top = top.next_sibling();
    }
    if (!top) {
        error = "no value";
        return false;
    }
    // readValue() appends to entries and items, so a reused root must be emptied first. Earlier
    // failures leave root untouched; a failure below can leave it partly filled.
    root = PlistValue();
    return readValue(top, 0, root, error);
}

}  // namespace engine
