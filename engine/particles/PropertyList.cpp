/*
 * Turns the text of an XML property list into a flat table from key to scalar value and answers
 * typed look-ups from it. parse() fills the table: it checks the outer elements, then walks the
 * dictionary's children as key and value pairs. Whether a text is a number is decided once, there,
 * so getNumber() and isNumber() only read the stored flag.
 */
#include "engine/particles/PropertyList.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

namespace engine {

namespace {

// A whole-string number, or false; leading and trailing blanks allowed.
bool parseNumber(const char* text, double& out) {
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
        ++text;
    if (*text == '\0')
        return false;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (end == text)
        return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')
        ++end;
    // Text left after the number refuses the whole: "12px" stops at the p and fails, "12 " passes.
    // strtod also takes "inf" and "nan", which the finite test turns away. `out` is written on
    // success only.
    if (*end != '\0' || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

}  // namespace

bool PropertyList::parse(const std::string& text, std::string& error) {
    // Cleared before anything can fail, so a failed parse leaves an empty table, not the previous
    // one.
    values_.clear();
    pugi::xml_document document;
    pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
    if (!result) {
        error = std::string("not XML: ") + result.description() + " at byte " +
                std::to_string(result.offset);
        return false;
    }
    pugi::xml_node root = document.child("plist");
    if (!root) {
        error = "no <plist> element";
        return false;
    }
    pugi::xml_node dict = root.child("dict");
    if (!dict) {
        error = "the property list holds no <dict>";
        return false;
    }
    // <key> and its value alternate; a key without a value is dropped.
    for (pugi::xml_node node = dict.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element || std::strcmp(node.name(), "key") != 0)
            continue;
        pugi::xml_node valueNode = node.next_sibling();
        while (valueNode && valueNode.type() != pugi::node_element)
            valueNode = valueNode.next_sibling();
        // The loop goes on to that second key, which may still have a value: with keys a, b and
        // then a number, only b is stored.
        if (!valueNode || std::strcmp(valueNode.name(), "key") == 0)
            continue;
        // A <dict> or <array> matches no branch below and keeps these defaults: has() is true,
        // isNumber() false, and getString() gives "" rather than the fallback.
        Value value;
        const char* kind = valueNode.name();
        const char* body = valueNode.child_value();
        if (std::strcmp(kind, "real") == 0 || std::strcmp(kind, "integer") == 0) {
            value.numeric = parseNumber(body, value.number);
            value.text = body;
        } else if (std::strcmp(kind, "true") == 0 || std::strcmp(kind, "false") == 0) {
            value.numeric = true;
            value.number = kind[0] == 't' ? 1.0 : 0.0;
            value.text = kind;
        } else if (std::strcmp(kind, "string") == 0) {
            value.text = body;
            value.numeric = parseNumber(body, value.number);
        }
        // A repeated key keeps its last value.
        values_[node.child_value()] = std::move(value);
        node = valueNode;
    }
    return true;
}

double PropertyList::getNumber(const std::string& key, double fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.numeric ? it->second.number : fallback;
}

bool PropertyList::isNumber(const std::string& key) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.numeric;
}

std::string PropertyList::getString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it != values_.end() ? it->second.text : fallback;
}

}  // namespace engine
