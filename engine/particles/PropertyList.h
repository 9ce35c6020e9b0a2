// The top-level dictionary of an XML property list, reduced to the scalar
// values emitter files are made of. Nested dictionaries and arrays are kept
// only as "present", since nothing here reads inside them.
#pragma once

#include <string>
#include <unordered_map>

namespace engine {

class PropertyList {
  public:
    // False, with a reason in `error`, when the text is not a property list
    // whose root is a dictionary.
    bool parse(const std::string& text, std::string& error);

    bool has(const std::string& key) const { return values_.count(key) != 0; }
    // Numbers from <real>, <integer>, <true/>/<false/> and numeric <string>s
    // (some tools write numbers as text); `fallback` for anything else.
    double getNumber(const std::string& key, double fallback) const;
    // True when the key holds a finite number.
    bool isNumber(const std::string& key) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;

  private:
    struct Value {
        bool numeric = false;
        double number = 0.0;
        std::string text;
    };
    std::unordered_map<std::string, Value> values_;
};

}  // namespace engine
