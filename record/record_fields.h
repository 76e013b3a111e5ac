#pragma once
// Reading the fields of a record, for every kind of record alike: each
// field present, of its type and, for numbers, finite; a field that is not
// is thrown as the path of the field and what it must be, which the readers
// turn into one line.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace varnel::record::fields {

using nlohmann::json;

struct FieldError {
    std::string field;  // "requirements.edgesHz", "sections[0].parts[1].value"
    std::string expected;
};

inline const json& member(const json& object, const char* name, const std::string& path) {
    if (!object.is_object() || !object.contains(name)) throw FieldError{path + name, "present"};
    return object.at(name);
}

// A number, never NaN nor an infinity (a reader of JSON may take 1e999 as one).
inline double finiteOf(const json& value, const std::string& field) {
    if (!value.is_number() || !std::isfinite(value.get<double>())) throw FieldError{field, "a number"};
    return value.get<double>();
}

inline double numberAt(const json& object, const char* name, const std::string& path) {
    return finiteOf(member(object, name, path), path + name);
}

inline double positiveAt(const json& object, const char* name, const std::string& path) {
    const double value = numberAt(object, name, path);
    if (!(value > 0)) throw FieldError{path + name, "above 0"};
    return value;
}

inline const std::string& textAt(const json& object, const char* name, const std::string& path,
                                 const std::string& allowed) {
    const json& value = member(object, name, path);
    if (!value.is_string()) throw FieldError{path + name, allowed};
    return value.get_ref<const std::string&>();
}

// true or false; `absent` where the field may be left out.
inline bool flagAt(const json& object, const char* name, const std::string& path, bool absent) {
    if (!object.is_object() || !object.contains(name)) return absent;
    const json& value = object.at(name);
    if (!value.is_boolean()) throw FieldError{path + name, "true or false"};
    return value.get<bool>();
}

// A whole number within [lowest, highest]; read as int first, a larger
// number would wrap into the range.
inline std::int64_t wholeAt(const json& object, const char* name, const std::string& path, std::int64_t lowest,
                            std::int64_t highest, const std::string& range) {
    const json& value = member(object, name, path);
    if (!value.is_number_integer()) throw FieldError{path + name, range};
    if (value.is_number_unsigned() ? value.get<std::uint64_t>() > static_cast<std::uint64_t>(highest)
                                   : value.get<std::int64_t>() > highest)
        throw FieldError{path + name, range};
    if (value.get<std::int64_t>() < lowest) throw FieldError{path + name, range};
    return value.get<std::int64_t>();
}

// A choice by its record name, through the name lookup of its table.
template <typename Choice>
Choice choiceAt(const json& object, const char* name, const std::string& path,
                std::optional<Choice> (*named)(std::string_view), const std::string& allowed) {
    const json& value = member(object, name, path);
    const auto choice = value.is_string() ? named(value.get_ref<const std::string&>()) : std::nullopt;
    if (!choice) throw FieldError{path + name, allowed};
    return *choice;
}

}  // namespace varnel::record::fields
