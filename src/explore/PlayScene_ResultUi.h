#pragma once
// The stage's result screens, built in code on the engine's UI toolkit: the result screen
// with its two buttons, the challenge result with its star grid, the stage-clear label and
// effect, and the back panels of the stage's market and reward popups.
//
// Layout contract (names are fixed; PlayScene_Result.cpp addresses them):
//   ResultPanel: "Time", "CharacterAnimation", "GameState", "OkBtn" ("Alive", "Dead" with
//     "Ruby" and "Ad"), "CancelBtn", "GetGold", "GetRuby", "NowGoods/GoldLabel",
//     "NowGoods/RubyLabel", "Scroll View/Table", "Empty".
//   ChallengePanel: "Success" ("BestScore" with "Sprite", "GoalScore", "NowScore"), "Fail",
//     "Grid", "OkBtn"; the star template has a child "Sprite".

#include "engine/core/GameObject.h"

class PlayScene_Controller;

/// Builds the screens under `uiRoot` and hands them to `scene`.
void BuildStageResultScreens(engine::GameObject& uiRoot, engine::GameObject& hud, PlayScene_Controller& scene);
