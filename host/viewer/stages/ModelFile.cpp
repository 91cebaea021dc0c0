#include "ModelFile.h"

#include "ExitCodes.h"

#include "gltf/LoadError.h"
#include "gltf/Loader.h"
#include "prepare/InstancedNodes.h"
#include "tiles/DialectEdits.h"

#include <algorithm>
#include <filesystem>

namespace viewer {

namespace {

constexpr std::uintmax_t kLargeFileBytes = 64u << 20; // inputs that show progress from the start

// A variant the file lacks is refused as an unknown node of --camera is.
void RequireVariant(const std::string& variant, const gltf::Model& model)
{
    if (variant.empty() || std::find(model.variants.begin(), model.variants.end(), variant) != model.variants.end())
        return;
    std::string known;
    for (const std::string& name : model.variants)
        known += (known.empty() ? "" : ", ") + gltf::Quote(name);
    throw ViewerError(kExitUsage, "--variant: the model has no material variant " + gltf::Quote(variant) +
                                      (known.empty() ? " (it has none)" : " (it has " + known + ")"));
}

} // namespace

gltf::Model LoadModelFile(const Options& options, Notes& notes, gltf::ReadBudget& budget)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(options.input, error);
    if (!error && size >= kLargeFileBytes)
        notes.ShowProgress();
    const gltf::Progress progress = [&notes](const std::string& stage, double fraction) {
        if (notes.ProgressDue())
            notes.Say("loading: " + stage + " (" + std::to_string(int(fraction * 100)) + " %)");
    };
    gltf::Model model = gltf::LoadModel(options.input, progress, &budget, options.time, options.variant);
    RequireVariant(options.variant, model);
    // A glTF taken out of a tile speaks its producer's dialect as the tile does.
    tiles::DeclareProducerDialect(model, model.path);
    prepare::PrepareInstancedNodes(model);
    return model;
}

} // namespace viewer
