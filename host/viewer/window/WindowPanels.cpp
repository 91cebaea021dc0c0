/*
 * Shows lists of names and values as two tray panels over the scene. Both public calls go through
 * Fill, which creates, refills, replaces or removes the panel behind the pointer it is given. The
 * overlay system, its resource group and the trays depend on one another, so the constructor
 * builds them in a fixed order and the destructor takes them down with the trays first.
 */
#include "WindowPanels.h"

#include <OGRE/Bites/OgreTrays.h>
#include <OGRE/Overlay/OgreOverlaySystem.h>

#include <algorithm>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>

namespace viewer {

namespace {

// The trays' overlay scripts, fonts and images, as Debian's OGRE installs them.
constexpr const char* kTraysMedia = "/usr/share/OGRE/Media/packs/SdkTrays.zip";
constexpr const char* kGroup = "VexaWindowPanels";
constexpr float kLeastWidth = 200;
constexpr float kCharacterWidth = 7.5f; // about, of the trays' value font
constexpr float kPanelPadding = 36;

// Wide enough that each line's name and value stay apart, within the window.
float WidthFor(const PanelLines& lines, float windowWidth)
{
    size_t names = 0, values = 0;
    for (const auto& line : lines) {
        names = std::max(names, line.first.size());
        values = std::max(values, line.second.size());
    }
    // With a longest name of 14 characters and a longest value of 8, this is 7.5 * (14 + 8 + 2) +
    // 36 = 216. A window 150 wide would cap that at 142, but the least width then wins and gives
    // 200.
    const float wanted = kCharacterWidth * float(names + values + 2) + kPanelPadding;
    return std::max(kLeastWidth, std::min(wanted, windowWidth - 8));
}

Ogre::StringVector Names(const PanelLines& lines)
{
    Ogre::StringVector names;
    for (const auto& line : lines)
        names.push_back(line.first);
    return names;
}

Ogre::StringVector Values(const PanelLines& lines)
{
    Ogre::StringVector values;
    for (const auto& line : lines)
        values.push_back(line.second);
    return values;
}

} // namespace

WindowPanels::WindowPanels(Ogre::SceneManager* scene, Ogre::RenderWindow* window)
    : m_scene(scene), m_window(window), m_overlays(std::make_unique<Ogre::OverlaySystem>())
{
    // The overlay's script readers exist before the group is read.
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.addResourceLocation(kTraysMedia, "Zip", kGroup);
    groups.initialiseResourceGroup(kGroup);
    m_scene->addRenderQueueListener(m_overlays.get());
    m_trays = std::make_unique<OgreBites::TrayManager>("VexaWindowPanels", window);
    m_trays->hideCursor();
}

WindowPanels::~WindowPanels()
{
    // The trays' widgets live in the overlay system, so they go while it still exists. The scene
    // drops its listener before that object is deleted, and the group goes last because the
    // overlays use its resources.
    m_trays.reset();
    m_scene->removeRenderQueueListener(m_overlays.get());
    m_overlays.reset();
    Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(kGroup);
}

void WindowPanels::Fill(OgreBites::ParamsPanel*& panel, const char* name, int corner, const PanelLines& lines)
{
    const float width = WidthFor(lines, float(m_window->getWidth()));
    // A panel's names and width are fixed when it is created, so other names or a wider need call
    // for a new one. A panel that is wider than needed stays, which spares a rebuild whenever a
    // figure gets shorter.
    if (panel && (lines.empty() || panel->getAllParamNames() != Names(lines) ||
                  panel->getOverlayElement()->getWidth() < width)) {
        m_trays->destroyWidget(panel);
        // The caller's member is cleared through the reference, or the next call would use a
        // destroyed widget.
        panel = nullptr;
    }
    if (lines.empty())
        return;
    if (!panel)
        panel = m_trays->createParamsPanel(OgreBites::TrayLocation(corner), name, width, Names(lines));
    // Values are matched to names by position, and both lists come from the same lines in the same
    // order.
    panel->setAllParamValues(Values(lines));
}

void WindowPanels::ShowFigures(const PanelLines& lines)
{
    Fill(m_figures, "VexaFigures", OgreBites::TL_BOTTOMLEFT, lines);
}

void WindowPanels::ShowSelection(const PanelLines& lines)
{
    Fill(m_selection, "VexaSelection", OgreBites::TL_TOPRIGHT, lines);
}

} // namespace viewer
