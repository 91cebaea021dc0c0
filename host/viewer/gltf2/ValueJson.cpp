/*
 * Rebuilds tinygltf's generic values as JSON, descending through arrays and objects by recursion;
 * Extension does this for one named entry of an extension map.
 */
#include "ValueJson.h"

namespace gltf2 {

gltf::Json ToJson(const tinygltf::Value& value)
{
    switch (value.Type()) {
    case tinygltf::BOOL_TYPE: return value.Get<bool>();
    case tinygltf::INT_TYPE: return value.Get<int>();
    case tinygltf::REAL_TYPE: return value.Get<double>();
    case tinygltf::STRING_TYPE: return value.Get<std::string>();
    case tinygltf::ARRAY_TYPE: {
        gltf::Json out = gltf::Json::array();
        for (size_t i = 0; i < value.ArrayLen(); ++i)
            out.push_back(ToJson(value.Get(int(i))));
        return out;
    }
    case tinygltf::OBJECT_TYPE: {
        gltf::Json out = gltf::Json::object();
        for (const std::string& key : value.Keys())
            out[key] = ToJson(value.Get(key));
        return out;
    }
    // Null, and kinds without a case above such as binary data, become JSON null.
    default: return nullptr;
    }
}

gltf::Json Extension(const tinygltf::ExtensionMap& extensions, const char* name)
{
    const auto found = extensions.find(name);
    // A default Json is null, so callers can test the result with is_object() or find without
    // asking first whether the extension was there.
    return found == extensions.end() ? gltf::Json() : ToJson(found->second);
}

} // namespace gltf2
