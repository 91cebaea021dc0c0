/*
 * Copies the centre of a document's CESIUM_RTC extension into the model, and leaves the model
 * untouched when the extension is absent.
 */
#include "CesiumRtc.h"

#include "ValueJson.h"

#include "gltf/LoadError.h"

#include <cmath>

namespace gltf2 {

void ReadCesiumRtc(const tinygltf::Model& document, gltf::Model& model)
{
    const auto rtc = document.extensions.find("CESIUM_RTC");
    if (rtc == document.extensions.end())
        return;
    const gltf::Json json = ToJson(rtc->second);
    // A value that is not an object yields end(), so a wrong type and a missing key meet in the
    // one error below.
    const auto center = json.is_object() ? json.find("center") : json.end();
    bool threeNumbers = center != json.end() && center->is_array() && center->size() == 3;
    for (size_t i = 0; threeNumbers && i < 3; ++i)
        threeNumbers = (*center)[i].is_number() && std::isfinite((*center)[i].get<double>());
    if (!threeNumbers)
        throw gltf::LoadError(model.path, "extension CESIUM_RTC needs a \"center\" of three numbers");
    model.rtcCenter = std::array<double, 3>{(*center)[0].get<double>(), (*center)[1].get<double>(), (*center)[2].get<double>()};
}

} // namespace gltf2
