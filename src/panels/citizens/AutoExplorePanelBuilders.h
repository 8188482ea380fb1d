#pragma once
// The layouts of the automatic-expedition panels, built in code.
//
// List panel: BackGround, Title, CloseBtn, and the clipped scroll view List holding the
//   table List/Table of theme rows "Thema<id>" (Name, BackGround, State (Lock, Explore (Lock,
//   Label), Die), InfoBtn (Label)).
// Info panel: BackGround, Title, CloseBtn, Scroll (Back, Front, Far: three strips each),
//   Citizen (the figure), Name, ItemCnt, ExploreTime, Level, Exp, Rp and Hp (each a gauge
//   with Label), ItemList/Grid of found items "Item<n>" (BackGround, Count), ButtonState
//   (Normal (ReturnBtn, GiveUpBtn), Return (RubyReturnBtn (Label), ReExploreBtn), Rivaval
//   (RevivalAdBtn, RevivalRubyBtn, GiveUpBtn)).
// Citizen picker: BackGround, Title, Empty, JobGrid (icons "Job<id>" with Label), the sort
//   controls (SortListBtn, SortTypeListPanel, SortRankBtn), CloseBtn, and the rows under
//   List/Grid ("Row<n>", citizen list cells).

namespace engine {
class GameObject;
}
class LobbyScene_AutoExploreListPanel;
class LobbyScene_AutoExploreInfoPanel;
class LobbyScene_AutoExploreCitizenListPanel;

LobbyScene_AutoExploreListPanel& BuildAutoExploreListPanel(engine::GameObject& root);
LobbyScene_AutoExploreInfoPanel& BuildAutoExploreInfoPanel(engine::GameObject& root);
LobbyScene_AutoExploreCitizenListPanel& BuildAutoExploreCitizenListPanel(engine::GameObject& root);
