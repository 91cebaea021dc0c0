/*
 * Moves a draft-named body buffer to its final name in the parsed JSON, then repoints the buffer
 * views that named it. It works on the document before the model is built, so later lookups need
 * to know one name only.
 */
#include "LegacyBodyBuffer.h"

#include "Leniency.h"
#include "LoadError.h"

namespace gltf {

namespace {

constexpr const char* kEarlyName = "KHR_binary_glTF";
constexpr const char* kFinalName = "binary_glTF";

void PointViewsAtFinalName(Json& document)
{
    const auto views = document.find("bufferViews");
    if (views == document.end() || !views->is_object())
        return;
    // Views of other buffers keep their reference, and malformed views are passed over here
    // without an error.
    for (Json& view : *views) {
        if (!view.is_object())
            continue;
        const auto buffer = view.find("buffer");
        if (buffer != view.end() && buffer->is_string() && buffer->get<std::string>() == kEarlyName)
            *buffer = kFinalName;
    }
}

} // namespace

void RenameEarlyBodyBuffer(Json& document, const std::string& file)
{
    if (!document.is_object())
        return;
    const auto buffers = document.find("buffers");
    if (buffers == document.end() || !buffers->is_object() || !buffers->contains(kEarlyName) ||
        buffers->contains(kFinalName))
        return;
    (*buffers)[kFinalName] = std::move((*buffers)[kEarlyName]);
    buffers->erase(kEarlyName);
    PointViewsAtFinalName(document);
    LenientReadings::Note(file + ": buffer " + Quote(kEarlyName) + " read as the container's body " + Quote(kFinalName));
}

} // namespace gltf
