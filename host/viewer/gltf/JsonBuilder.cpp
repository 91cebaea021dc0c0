/*
 * Parses JSON text into a tree, trying the quick reader first and falling back to nlohmann's event
 * parser, which also supplies the failure details. The events drive a builder that keeps a stack
 * of open containers: each value goes into the innermost one, and a container is pushed when it
 * opens and popped when it closes. Both routes are given the same nesting limit.
 */
#include "JsonBuilder.h"

#include "JsonMembers.h"
#include "QuickJson.h"

#include <optional>
#include <utility>
#include <vector>

namespace gltf {

namespace {

// Receives the parser's events; returning false from one of them stops the parse. It writes
// straight into the caller's root and failure, which must outlive it.
class Builder {
public:
    Builder(Json& root, JsonFailure& failure) : m_root(root), m_failure(failure) {}

    bool null() { return Value(nullptr); }
    bool boolean(bool value) { return Value(value); }
    bool number_integer(Json::number_integer_t value) { return Value(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Value(value); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Value(value); }
    bool string(Json::string_t& value) { return Value(std::move(value)); }
    bool binary(Json::binary_t& value) { return Value(Json::binary(std::move(value))); }

    bool start_object(std::size_t) { return Open(Json::object(), true); }
    bool start_array(std::size_t) { return Open(Json::array(), false); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(Json::string_t& name)
    {
        // Remembers the slot for the value that comes next; Place fills it when the innermost
        // container is an object.
        m_member = &m_open.back().members->Member(std::move(name));
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error)
    {
        // Numbers beyond a double's range are reported without a position.
        const bool outOfRange = error.id >= 400 && error.id < 500;
        m_failure.byte = outOfRange ? 0 : position;
        m_failure.reason = error.what();
        return false;
    }

private:
    struct OpenContainer {
        Json* value;
        std::optional<JsonMembers> members; // objects only
    };

    // Puts a value where the text has it; returns where it now lives.
    Json* Place(Json&& value)
    {
        // Nothing is open, so this value is the document's root.
        if (m_open.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Json& container = *m_open.back().value;
        if (container.is_array()) {
            container.get_ref<Json::array_t&>().push_back(std::move(value));
            return &container.get_ref<Json::array_t&>().back();
        }
        *m_member = std::move(value);
        return m_member;
    }

    bool Value(Json&& value)
    {
        Place(std::move(value));
        return true;
    }

    bool Open(Json&& empty, bool object)
    {
        // The root container counts as the first level, so exactly kDeepestJsonNesting levels are
        // accepted and the next one is refused before it is placed.
        if (m_open.size() >= kDeepestJsonNesting) {
            m_failure.byte = 0;
            m_failure.tooDeep = true;
            m_failure.reason = "objects and arrays are nested deeper than " + std::to_string(kDeepestJsonNesting) +
                               " levels";
            return false;
        }
        // The containers below the innermost one do not grow while it is
        // open, so the pointers kept here stay valid.
        Json* placed = Place(std::move(empty));
        // The member helper is built on the placed value, not on the temporary passed in, because
        // later members must land in the tree itself.
        m_open.push_back({placed, object ? std::optional<JsonMembers>(JsonMembers(*placed)) : std::nullopt});
        return true;
    }

    bool Close()
    {
        m_open.pop_back();
        return true;
    }

    Json& m_root;
    JsonFailure& m_failure;
    std::vector<OpenContainer> m_open;
    // Set by key() and used only for a value placed directly in an object; array elements and the
    // root ignore it.
    Json* m_member = nullptr;
};

} // namespace

bool ParseOrderedJson(const char* text, std::size_t length, Json& out, JsonFailure& failure)
{
    if (ReadJsonQuickly(text, length, kDeepestJsonNesting, out))
        return true;
    // Drops whatever the quick attempt may have left, so that the builder starts from an empty
    // root.
    out = Json();
    Builder builder(out, failure);
    return Json::sax_parse(text, text + length, &builder);
}

} // namespace gltf
