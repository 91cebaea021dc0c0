#include "ModelStems.h"

namespace tileview {

std::string ModelStems::Take(const std::string& file)
{
    // Each file keeps the last number it reached, so that its n-th drawing
    // is named at once rather than after trying the n - 1 names before it.
    unsigned& drawing = m_drawingsOf[file];
    std::string stem;
    do {
        ++drawing;
        stem = drawing == 1 ? file : file + "@" + std::to_string(drawing);
    } while (!m_taken.insert(stem).second);
    return stem;
}

void NameInScene(std::deque<viewer::SceneModel>& models, ModelStems& stems)
{
    for (viewer::SceneModel& m : models)
        m.names = viewer::Names(stems.Take(m.names.Stem()));
}

} // namespace tileview
