#pragma once
// State values of the common popups. The popups themselves live in their own files; the
// states are kept here so that the server client, the crash handler and every scene can
// name them without pulling in the widget code.

/// One-button popup; its state selects what OK does.
class UI_Ok {
 public:
  enum class State : int {
    Normal = 0,
    GameExit = 1,
    ReStart = 2,
    Update = 3,
    VideoEndExplore = 4,
    LobbyRandomAdBox = 5,
    UnlockOccupation = 6,
  };
};

/// Two-button confirmation popup; its state selects what OK and cancel do.
class UI_OkCancel {
 public:
  enum class State : int {
    Revival = 0,
    CitizenKick = 1,
    WaitCitizenKick = 2,
    WaitMutationKick = 3,
    CureMutationKick = 4,
    Exit = 5,
    ProductCancel = 6,
    MissionChange = 7,
    MissionChangeFree = 8,
    GateRepair = 9,
    EquipItem = 10,
    ClearItem = 11,
    RpCureInfo = 12,
    RpCureList = 13,
    AllRpCureOccupationPanel = 14,
    AllRpCureOccupationCitizenListPanel = 15,
    GuestLoginWarning = 16,
    GoMarket = 17,
    Dead = 18,
    DesireClear = 19,
    Enjoy = 20,
    Feedback = 21,
    Review = 22,
    DropOut = 23,
    MarketProductConfirm = 24,
    Mapping = 25,
    CitizenHpAccelCure = 26,
    MutationPollutionLevelAccelCure = 27,
    AccelProductItem = 28,
    StartTutorial = 29,
    DecomposeItem = 30,
    ReWebRequest = 31,
    InventoryUp = 32,
    LevelUpClose = 33,
    CitizenAllRemove = 34,
    MutationAllRemove = 35,
    CitizenAllRemoveOk = 36,
    MutationAllRemoveOk = 37,
    ReStart = 38,
    MappingLogin = 39,
    MappingIdAllready = 40,
    AdBox = 41,
    RareSell = 42,
    RareFuel = 43,
    AutoExploreGiveup = 44,
  };
};

/// One-button popup with a picture.
class UI_ImgOk {
 public:
  enum class State : int { Normal = 0 };
};

/// Two-button popup with a picture.
class UI_ImgOkCanel {
 public:
  enum class State : int { ExploreLackHp = 0, LackInventory = 1 };
};

/// Two-button banish popup with two text lines.
class UI_BanishOkCancel {
 public:
  enum class State : int {
    CitizenKick = 0,
    WaitCitizenKick = 1,
    WaitMutationKick = 2,
    CitizenAllRemove = 3,
    MutationAllRemove = 4,
  };
};
