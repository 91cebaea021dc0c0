/*
 * Reads single fields of one JSON object as C++ types, and turns a missing or mistyped field into
 * a LoadError that names the file, the object and the field. The typed reads look the key up
 * through Find, or through Has and IntegerValue, and then check its type. An absent key gives the
 * fallback or something empty, unless a Required read tested for it first. Failures go through
 * Wrong or Fail, which do not return, so the code after such a check may rely on it. Accepted
 * non-conforming forms leave a note through Lenient.
 */
#include "JsonFields.h"

#include "Leniency.h"
#include "SinglePrecision.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace gltf {

namespace {

// One object with static storage, because Object() hands out a reference and a JsonFields built on
// it keeps that reference after the call.
const Json& EmptyObject()
{
    static const Json empty = Json::object();
    return empty;
}

} // namespace

// Only a reference to the object is kept, so the JSON tree must outlive this reader. Fail needs
// m_file and m_what, which are set before the body runs.
JsonFields::JsonFields(std::string file, std::string what, const Json& object)
    : m_file(std::move(file)), m_what(std::move(what)), m_object(object)
{
    if (!m_object.is_object())
        Fail("must be a JSON object");
}

void JsonFields::Fail(const std::string& message) const
{
    throw LoadError(m_file, m_what + " " + message);
}

void JsonFields::Wrong(const char* key, const char* expected) const
{
    Fail(std::string("field \"") + key + "\" must be " + expected);
}

// Tests presence only: a key holding null passes here and is refused by the typed read that
// follows.
void JsonFields::Require(const char* key) const
{
    if (!Has(key))
        Fail(std::string("has no \"") + key + "\"");
}

void JsonFields::Lenient(const char* key, const std::string& reading) const
{
    LenientReadings::Note(m_file + ": " + m_what + " field \"" + key + "\" read as " + reading);
}

// Takes 12 as it stands and 12.0 as 12 with a note; 12.5 is refused because trunc gives 12. Null
// means either absent or not an integer, so callers with a fallback ask Has first. `out` is
// written only on success.
const Json* JsonFields::IntegerValue(const char* key, long long& out) const
{
    const Json* value = Find(key);
    if (!value)
        return nullptr;
    if (value->is_number_integer()) {
        out = value->get<long long>();
        return value;
    }
    // Beyond 2^53 a double has no fraction anyway; such a value is no count.
    constexpr double kLargest = 9007199254740992.0;
    if (value->is_number_float()) {
        const double d = value->get<double>();
        if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) <= kLargest) {
            out = static_cast<long long>(d);
            Lenient(key, "the integer " + std::to_string(out));
            return value;
        }
    }
    return nullptr;
}

bool JsonFields::Has(const char* key) const
{
    return m_object.contains(key);
}

// The pointer leads into the JSON tree itself; null means the key is absent, while a JSON null is
// found like any other value.
const Json* JsonFields::Find(const char* key) const
{
    const auto at = m_object.find(key);
    return at == m_object.end() ? nullptr : &*at;
}

std::string JsonFields::String(const char* key, const std::string& fallback) const
{
    const Json* value = Find(key);
    if (!value)
        return fallback;
    if (!value->is_string())
        Wrong(key, "a string");
    return value->get<std::string>();
}

std::string JsonFields::RequiredString(const char* key) const
{
    Require(key);
    return String(key);
}

double JsonFields::Number(const char* key, double fallback) const
{
    const Json* value = Find(key);
    if (!value)
        return fallback;
    if (!value->is_number())
        Wrong(key, "a number");
    return value->get<double>();
}

double JsonFields::RequiredNumber(const char* key) const
{
    Require(key);
    return Number(key, 0);
}

int JsonFields::Integer(const char* key, int fallback) const
{
    if (!Has(key))
        return fallback;
    long long value = 0;
    // The range is tested while the value is still a long long: 2147483648 fits there and is
    // refused, where the cast below would change it.
    if (!IntegerValue(key, value) || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        Wrong(key, "an integer");
    return static_cast<int>(value);
}

double JsonFields::SingleNumber(const char* key, double fallback) const
{
    const double value = Number(key, fallback);
    // Only a value from the file is tested, not the fallback. ToSingle is called for its failure
    // alone; the double is returned unrounded.
    if (Has(key))
        ToSingle(key, value);
    return value;
}

float JsonFields::ToSingle(const char* key, double value) const
{
    if (!FitsSinglePrecision(value))
        Wrong(key, "a number within single precision");
    return static_cast<float>(value);
}

size_t JsonFields::Size(const char* key, size_t fallback) const
{
    if (!Has(key))
        return fallback;
    long long value = 0;
    // The sign is tested before the cast, which would turn -1 into the largest size_t.
    if (!IntegerValue(key, value) || value < 0)
        Wrong(key, "a non-negative integer");
    return static_cast<size_t>(value);
}

size_t JsonFields::RequiredSize(const char* key) const
{
    Require(key);
    return Size(key, 0);
}

std::vector<double> JsonFields::Numbers(const char* key) const
{
    std::vector<double> out;
    const Json* value = Find(key);
    // An absent field and an empty array both give an empty vector, so a caller that must tell
    // them apart needs Has.
    if (!value)
        return out;
    if (value->is_number()) {
        Lenient(key, "an array of its one number");
        return {value->get<double>()};
    }
    if (!value->is_array())
        Wrong(key, "an array of numbers");
    for (const Json& item : *value) {
        if (!item.is_number())
            Wrong(key, "an array of numbers");
        out.push_back(item.get<double>());
    }
    return out;
}

std::vector<std::string> JsonFields::Strings(const char* key) const
{
    std::vector<std::string> out;
    const Json* value = Find(key);
    if (!value)
        return out;
    if (value->is_string()) {
        Lenient(key, "an array of its one string");
        return {value->get<std::string>()};
    }
    if (!value->is_array())
        Wrong(key, "an array of strings");
    for (const Json& item : *value) {
        if (!item.is_string())
            Wrong(key, "an array of strings");
        out.push_back(item.get<std::string>());
    }
    return out;
}

bool JsonFields::Bool(const char* key, bool fallback) const
{
    const Json* value = Find(key);
    if (!value)
        return fallback;
    if (value->is_boolean())
        return value->get<bool>();
    // Just 0 and 1 (also 0.0 and 1.0) pass; 2 or 0.5 falls through to Wrong.
    if (value->is_number() && (value->get<double>() == 0 || value->get<double>() == 1)) {
        const bool b = value->get<double>() != 0;
        Lenient(key, b ? "true" : "false");
        return b;
    }
    Wrong(key, "a boolean");
}

int JsonFields::ToInteger(const char* key, double value) const
{
    // Converting a double outside the range of int is undefined behaviour.
    constexpr double kBelow = static_cast<double>(std::numeric_limits<int>::min()) - 1.0;
    constexpr double kAbove = static_cast<double>(std::numeric_limits<int>::max()) + 1.0;
    // Both bounds are exclusive: 2147483647.5 passes and truncates to 2147483647, while 2147483648
    // fails. The test is negated so that NaN, for which each comparison is false, fails too.
    if (!(value > kBelow && value < kAbove))
        Wrong(key, "a number within the range of an integer");
    return static_cast<int>(value);
}

const Json& JsonFields::Object(const char* key) const
{
    const Json* value = Find(key);
    if (!value)
        return EmptyObject();
    if (!value->is_object())
        Wrong(key, "an object");
    return *value;
}

} // namespace gltf
