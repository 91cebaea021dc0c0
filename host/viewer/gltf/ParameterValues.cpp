/*
 * Turns a parameter's type number into a kind and a component count, multiplies the latter by the
 * element count, and tests the value's items against the kind one by one. The message for a value
 * that fails is built from the same table row, so what is checked and what is reported agree.
 */
#include "ParameterValues.h"

#include "SinglePrecision.h"

#include <limits>

namespace gltf {

namespace {

enum class Kind { Float, Integer, Boolean };

struct ParameterType {
    int type;
    const char* name;
    Kind kind;
    size_t components;
};

// The last column counts the flat numbers of one element, 9 for a FLOAT_MAT3. A type without a row
// here goes unchecked.
const ParameterType kTypes[] = {
    {5120, "BYTE", Kind::Integer, 1},          {5121, "UNSIGNED_BYTE", Kind::Integer, 1},
    {5122, "SHORT", Kind::Integer, 1},         {5123, "UNSIGNED_SHORT", Kind::Integer, 1},
    {5124, "INT", Kind::Integer, 1},           {5125, "UNSIGNED_INT", Kind::Integer, 1},
    {5126, "FLOAT", Kind::Float, 1},           {35664, "FLOAT_VEC2", Kind::Float, 2},
    {35665, "FLOAT_VEC3", Kind::Float, 3},     {35666, "FLOAT_VEC4", Kind::Float, 4},
    {35667, "INT_VEC2", Kind::Integer, 2},     {35668, "INT_VEC3", Kind::Integer, 3},
    {35669, "INT_VEC4", Kind::Integer, 4},     {35670, "BOOL", Kind::Boolean, 1},
    {35671, "BOOL_VEC2", Kind::Boolean, 2},    {35672, "BOOL_VEC3", Kind::Boolean, 3},
    {35673, "BOOL_VEC4", Kind::Boolean, 4},    {35674, "FLOAT_MAT2", Kind::Float, 4},
    {35675, "FLOAT_MAT3", Kind::Float, 9},     {35676, "FLOAT_MAT4", Kind::Float, 16},
};

const ParameterType* TypeOf(int type)
{
    for (const ParameterType& known : kTypes)
        if (known.type == type)
            return &known;
    return nullptr;
}

bool FitsKind(const Json& item, Kind kind)
{
    if (kind == Kind::Boolean)
        return item.is_boolean() || item.is_number();
    if (!item.is_number())
        return false;
    const double value = item.get<double>();
    if (kind == Kind::Float)
        return FitsSinglePrecision(value);
    // Compared as a double, so no conversion to int can overflow first. A fraction such as 2.5
    // passes.
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// Two elements of FLOAT_VEC3 give "must be 6 numbers within single precision (FLOAT_VEC3)".
std::string Expected(const ParameterType& type, size_t elements)
{
    const size_t count = type.components * elements;
    const bool one = count == 1;
    std::string text = "must be " + (one ? std::string("a ") : std::to_string(count) + " ");
    text += type.kind == Kind::Boolean ? (one ? "boolean or number" : "booleans or numbers") : (one ? "number" : "numbers");
    if (type.kind == Kind::Float)
        text += " within single precision";
    else if (type.kind == Kind::Integer)
        text += " within the range of an integer";
    return text + " (" + type.name + ")";
}

} // namespace

std::string ParameterValueProblem(const TechniqueParameter& parameter, const Json& value)
{
    const ParameterType* type = TypeOf(parameter.type);
    if (!type)
        return std::string();
    // A count of 0, the default, means one element; a negative one does too, which keeps the cast
    // from wrapping to a huge size.
    const size_t elements = parameter.count > 1 ? static_cast<size_t>(parameter.count) : 1;
    const size_t count = type->components * elements;
    // A single number may stand bare; in an array of one it goes on to the checks below.
    if (count == 1 && !value.is_array())
        return FitsKind(value, type->kind) ? std::string() : Expected(*type, elements);
    // The array is flat: a FLOAT_MAT4 with a count of 3 needs 48 numbers, not three arrays of 16.
    if (!value.is_array() || value.size() != count)
        return Expected(*type, elements);
    for (const Json& item : value)
        if (!FitsKind(item, type->kind))
            return Expected(*type, elements);
    return std::string();
}

} // namespace gltf
