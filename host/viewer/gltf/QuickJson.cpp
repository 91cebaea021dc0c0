/*
 * Tries simdjson on a text and rebuilds its result as Json values, returning false whenever the
 * outcome might differ from the full reader's. ReadJsonQuickly scans the raw text first, because
 * simdjson's result no longer shows how a value was spelled. It then parses, and a Converter walks
 * the result recursively, counting depth, into a local value that reaches the caller only on
 * success.
 */
#include "QuickJson.h"

#include "JsonMembers.h"

#include <simdjson.h>

#include <cstring>
#include <string>

namespace gltf {

namespace {

namespace dom = simdjson::dom;

// Texts whose values could come out differently: \u escapes (lone
// surrogates are refused by the full reader) and the integer -0, which the
// full reader keeps as a signed integer.
bool HasDoubtfulSpelling(const char* text, std::size_t length)
{
    const char* end = text + length;
    for (const char* at = text; (at = static_cast<const char*>(std::memchr(at, '\\', size_t(end - at)))); at += 2) {
        if (at + 1 < end && at[1] == 'u')
            return true;
        if (at + 1 >= end)
            break;
    }
    for (const char* at = text; (at = static_cast<const char*>(std::memchr(at, '-', size_t(end - at)))); ++at) {
        // Strings are not told apart from numbers: text like 2020-01 is declined too, which costs
        // only the quicker path. -0.5 and -0e1 pass.
        if (at + 1 < end && at[1] == '0') {
            const char next = at + 2 < end ? at[2] : ' ';
            if (next != '.' && next != 'e' && next != 'E')
                return true;
        }
    }
    return false;
}

class Converter {
public:
    explicit Converter(std::size_t deepestNesting) : m_deepest(deepestNesting) {}

    // False when the value nests deeper than allowed.
    bool Convert(dom::element element, Json& out, std::size_t depth)
    {
        switch (element.type()) {
        case dom::element_type::OBJECT: {
            // Only objects and arrays count as levels: with a limit of 1, a root array of numbers
            // passes and an array inside it is refused.
            if (depth >= m_deepest)
                return false;
            out = Json::object();
            JsonMembers members(out);
            for (dom::key_value_pair field : dom::object(element)) {
                Json& member = members.Member(std::string(field.key));
                if (!Convert(field.value, member, depth + 1))
                    return false;
            }
            return true;
        }
        case dom::element_type::ARRAY: {
            if (depth >= m_deepest)
                return false;
            out = Json::array();
            Json::array_t& items = out.get_ref<Json::array_t&>();
            const dom::array array(element);
            items.reserve(array.size());
            for (dom::element item : array) {
                items.emplace_back();
                if (!Convert(item, items.back(), depth + 1))
                    return false;
            }
            return true;
        }
        case dom::element_type::INT64: {
            const std::int64_t value = std::int64_t(element);
            // simdjson reports any integer that fits in 64 signed bits as INT64, so 7 has to be
            // made unsigned here; UINT64 is left for values above the signed range.
            if (value < 0)
                out = Json::number_integer_t(value);
            else
                out = Json::number_unsigned_t(value);
            return true;
        }
        case dom::element_type::UINT64:
            out = Json::number_unsigned_t(std::uint64_t(element));
            return true;
        case dom::element_type::DOUBLE:
            out = Json::number_float_t(double(element));
            return true;
        case dom::element_type::STRING:
            out = std::string(std::string_view(element));
            return true;
        case dom::element_type::BOOL:
            out = bool(element);
            return true;
        case dom::element_type::NULL_VALUE:
            out = nullptr;
            return true;
        }
        return false;
    }

private:
    std::size_t m_deepest;
};

} // namespace

bool ReadJsonQuickly(const char* text, std::size_t length, std::size_t deepestNesting, Json& out)
{
    if (HasDoubtfulSpelling(text, length))
        return false;
    dom::parser parser;
    dom::element root;
    // The last argument lets simdjson copy the text into a padded buffer, as it may read past the
    // end of its input. The root refers to memory of the parser, which must therefore outlive the
    // conversion.
    if (parser.parse(text, length, true).get(root) != simdjson::SUCCESS)
        return false;
    Json value;
    if (!Converter(deepestNesting).Convert(root, value, 0))
        return false;
    out = std::move(value);
    return true;
}

} // namespace gltf
