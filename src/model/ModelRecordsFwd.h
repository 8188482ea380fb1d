#pragma once
// Forward declarations of the model's records that lower layers hold without reading them
// (the lobby hand-over, the banish action, the bonus badge, the player profile), with the
// list and pointer aliases they are held through. Includes nothing of the model, so frame
// and net headers can name these records without depending on the model's headers; a file
// that reads a record includes the header of its manager.
//
// Each record is defined at namespace level in its manager's header, and each manager keeps
// the same names as aliases (CharacterManager::CharacterOwn is ::CharacterOwn).

#include <cstdint>
#include <memory>
#include <vector>

// --- CharacterManager (model/CharacterManager.h) ----------------------------------
class CharacterOwn;
using CharacterOwnPtr = std::shared_ptr<CharacterOwn>;
using CharacterOwnList = std::vector<CharacterOwnPtr>;
/// Lists are shared by reference between the profile, the hand-over into the lobby and
/// the tutorial, so they are held through a shared pointer.
using CharacterOwnListPtr = std::shared_ptr<CharacterOwnList>;

// --- RoomManager (model/RoomManager.h) ----------------------------------------------
class RoomFloorData;
using RoomFloorDataPtr = std::shared_ptr<RoomFloorData>;
using RoomFloorDataList = std::vector<RoomFloorDataPtr>;
/// Floor lists are handed around by reference (the lobby hand-over holds the very list
/// of the own shelter), so they are held through a shared pointer.
using RoomFloorDataListPtr = std::shared_ptr<RoomFloorDataList>;

// --- MissionManager (model/MissionManager.h) ----------------------------------------
class MissionData;
using MissionDataList = std::vector<std::shared_ptr<MissionData>>;

// --- BonusEventManager (model/BonusEventManager.h) ----------------------------------
enum class BonusEventType : std::int32_t;
struct EventItem;
