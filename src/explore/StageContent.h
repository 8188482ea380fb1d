#pragma once
// The stage's built-in resources: for every theme folder of the map-piece content, the
// theme's map template ("Map/<theme>": a tile-map group in the theme's layer order with a
// map generator whose filler, wall, corner and door pieces are set from the theme's lists)
// and its map pieces ("MapPiece/<theme>/MapPiece_<n>"); and the tile objects the pieces
// create (the entry tile, the exit door, the see-through tile).

#include <filesystem>
#include <memory>

#include "explore/MapPiece.h"

namespace engine::tilemap {
class MapPiece;
}

/// The generator's form of a content piece.
std::shared_ptr<const MapPiece> ToGeneratorPiece(const engine::tilemap::MapPiece& piece);

/// Registers every theme under `root` (content/mappieces) once per registry lifetime. A
/// theme whose files are bad is reported to the log hub and left out. Returns the number
/// of themes registered by this call.
int RegisterStageContent(const std::filesystem::path& root);
