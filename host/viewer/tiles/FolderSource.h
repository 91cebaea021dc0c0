// A tileset's folder on disk: every reference is a file inside it, by the
// rules of the glTF loader's resolver (no absolute paths, no scheme, no
// ".." out of the folder, no symbolic link leading out).
#pragma once

#include "ContentSource.h"

namespace tiles {

class FolderSource : public ContentSource {
public:
    explicit FolderSource(std::string folder) : m_folder(std::move(folder)) {}

    const std::string& Folder() const override { return m_folder; }
    std::vector<std::uint8_t> ReadReference(const std::string& reference, const std::string& file,
                                            const std::string& what, std::uint64_t maxLength,
                                            gltf::ReadBudget* budget) const override;
    std::unique_ptr<gltf::ReadingBoundary> Boundary() const override;

private:
    std::string m_folder;
};

} // namespace tiles
