// Typed reads of JSON fields that fail with one line naming the file, the
// object and the field, instead of the JSON library's generic type errors.
// Where a widespread producer's non-conforming form has one obvious reading
// it is read with a note (Leniency.h).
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
    // A bare number (string) where an array is meant reads as an array of
    // that one value, with a note.
    std::vector<double> Numbers(const char* key) const;
    std::vector<std::string> Strings(const char* key) const;
    // A boolean; the numbers 0 and 1 read as false and true, with a note.
    bool Bool(const char* key, bool fallback) const;
    // A number read from field `key`, as an int (truncated); fails when it
    // lies outside the range of an int, which no glTF enumeration does.
    int ToInteger(const char* key, double value) const;
    // A number the engine keeps in single precision: fails beyond a float's
    // range. SingleNumber reads field `key` so, with a fallback.
    float ToSingle(const char* key, double value) const;
    double SingleNumber(const char* key, double fallback) const;
    // An object field, or an empty object when absent.
    const Json& Object(const char* key) const;

    [[noreturn]] void Fail(const std::string& message) const;
    // Notes that field `key` was read in a non-conforming form as `reading`.
    void Lenient(const char* key, const std::string& reading) const;

private:
    [[noreturn]] void Wrong(const char* key, const char* expected) const;
    // Fails unless the object has the field.
    void Require(const char* key) const;
    // An integer, or a number with no fraction (12.0), which reads as one
    // with a note; null for anything else.
    const Json* IntegerValue(const char* key, long long& out) const;

    std::string m_file;
    std::string m_what;
    const Json& m_object;
};

} // namespace gltf
