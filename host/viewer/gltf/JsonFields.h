// Typed reads of JSON fields that fail with one line naming the file, the
// object and the field, instead of the JSON library's generic type errors.
#pragma once

#include "LoadError.h"
#include "Model.h"

#include <string>
#include <vector>

namespace gltf {

class JsonFields {
public:
    JsonFields(std::string file, std::string what, const Json& object);

    bool Has(const char* key) const;
    const Json* Find(const char* key) const;

    std::string String(const char* key, const std::string& fallback = "") const;
    std::string RequiredString(const char* key) const;
    double Number(const char* key, double fallback) const;
    double RequiredNumber(const char* key) const;
    int Integer(const char* key, int fallback) const;
    size_t Size(const char* key, size_t fallback) const;
    size_t RequiredSize(const char* key) const;
    std::vector<double> Numbers(const char* key) const;
    std::vector<std::string> Strings(const char* key) const;
    // A number read from field `key`, as an int (truncated); fails when it
    // lies outside the range of an int, which no glTF enumeration does.
    int ToInteger(const char* key, double value) const;
    // An object field, or an empty object when absent.
    const Json& Object(const char* key) const;

    [[noreturn]] void Fail(const std::string& message) const;

private:
    [[noreturn]] void Wrong(const char* key, const char* expected) const;
    // Fails unless the object has the field.
    void Require(const char* key) const;

    std::string m_file;
    std::string m_what;
    const Json& m_object;
};

} // namespace gltf
