// The names under which the viewer files a model's resources with the
// engine and its objects in the scene. Everything starts with the model's
// file stem so that names from different files cannot meet.
#pragma once

#include <string>

namespace viewer {

class Names {
public:
    explicit Names(std::string stem) : m_stem(std::move(stem)) {}

    const std::string& Stem() const { return m_stem; }
    std::string Texture(const std::string& imageId) const { return m_stem + "/image/" + imageId; }
    std::string Material(const std::string& materialId) const { return m_stem + "/material/" + materialId; }
    std::string Mesh(const std::string& meshId) const { return m_stem + "/mesh/" + meshId; }
    // One layer per root node of the scene.
    std::string Layer(const std::string& rootId) const { return m_stem + "/" + rootId; }

private:
    std::string m_stem;
};

} // namespace viewer
