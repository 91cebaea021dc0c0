#include "FolderSource.h"

namespace tiles {

std::vector<std::uint8_t> FolderSource::ReadReference(const std::string& reference, const std::string& file,
                                                      const std::string& what, std::uint64_t maxLength,
                                                      gltf::ReadBudget* budget) const
{
    // A resolver of the folder itself: a wider boundary on this thread
    // must not widen what the tileset reaches.
    const gltf::ReadingBoundary within(m_folder);
    const gltf::ResourceResolver resolver(file, m_folder, budget);
    return resolver.Fetch(reference, what, maxLength).bytes;
}

std::unique_ptr<gltf::ReadingBoundary> FolderSource::Boundary() const
{
    return std::make_unique<gltf::ReadingBoundary>(m_folder);
}

} // namespace tiles
