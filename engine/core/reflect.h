#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Components list their public fields through this visitor; the driver's dump prints
// them and its `set` command writes them, so both speak the same names.
class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;
    virtual void Field(std::string_view name, bool& value) = 0;
    virtual void Field(std::string_view name, int& value) = 0;
    virtual void Field(std::string_view name, int64_t& value) = 0;
    virtual void Field(std::string_view name, float& value) = 0;
    virtual void Field(std::string_view name, std::string& value) = 0;
    // A value that is shown but cannot be set (a text, a derived figure).
    virtual void ReadOnly(std::string_view name, double value) = 0;
    virtual void ReadOnly(std::string_view name, std::string_view value) = 0;
    // A flag or a whole number that is shown but cannot be set; by default a plain number.
    virtual void ReadOnlyFlag(std::string_view name, bool value) {
        ReadOnly(name, value ? 1.0 : 0.0);
    }
    virtual void ReadOnlyInteger(std::string_view name, int64_t value) {
        ReadOnly(name, static_cast<double>(value));
    }
    // A value that is not there (a source without a clip): by default an empty text.
    virtual void Absent(std::string_view name) { ReadOnly(name, std::string_view()); }
};

}  // namespace engine
