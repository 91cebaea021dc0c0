// A kind of tile content (batched, instanced, points, composite) behind one
// small interface: the models it adds to a scene, its part of a listing,
// the centre its positions are relative to. What the readers made of the
// bytes is told apart once, in KindOf; the engine-side steps of each kind
// are its ContentKind (TileKinds.h).
#pragma once

#include "tiles/TileContent.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace tileview {

class TileBuilder;
struct TilePlace;

class TileKind {
public:
    virtual ~TileKind() = default;
    // Reads its models into `builder` (no engine yet).
    virtual void AddTo(TileBuilder& builder, const TilePlace& place) const = 0;
    // What follows the tile's magic and name in --list; `folder` is where
    // its glTF finds its files.
    virtual void List(const std::string& folder, std::ostream& out) const = 0;
    // RTC_CENTER, when the tile has one.
    virtual std::optional<tiles::Vec3> Centre() const { return std::nullopt; }
};

// The kind of `content`, which it refers to and must outlive it.
std::unique_ptr<TileKind> KindOf(const tiles::TileContent& content);

} // namespace tileview
