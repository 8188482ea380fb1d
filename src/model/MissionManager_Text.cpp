// Mission texts: the description of a mission and its progress label.

#include <string>
#include <string_view>

#include "frame/LanguageManager.h"
#include "frame/SubUtill.h"
#include "model/MissionManager.h"

namespace {

using Type = MissionManager::MissionType;

/// How a description is put together.
enum class TextForm { None, OwnKey, Time, Goods, Kind, Grade, Sell, Decompose };

// One row of the table in RuleOf: the form decides which keys GetMissionText reads, and keys the
// form does not use stay empty. The keys are views that own no characters. They stay valid after
// the rule is returned because RuleOf fills them from string literals; a key built at run time
// would dangle.
struct TextRule {
  TextForm form = TextForm::None;
  /// The type's own key (own-key and time forms).
  std::string_view key;
  /// Item kind key ("MASK", "SUIT", "BOT") of the kind, grade, sell and decompose forms.
  std::string_view kind;
  /// Grade key ("NORMAL", "RARE", "UNIQ") of the grade form.
  std::string_view grade;
};

// Turns a mission type into its text form and keys, in the field order form, own key, kind, grade.
// MaskRareGetItem, for example, gives Grade with "MASK" and "RARE" and leaves the own key empty.
// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// newly added type.
TextRule RuleOf(Type type) {
  switch (type) {
    case Type::ProductionGold: return {TextForm::OwnKey, "MISSION_TYPE_0", {}, {}};
    case Type::TotalItem: return {TextForm::OwnKey, "MISSION_TYPE_1", {}, {}};
    case Type::TotalMonster: return {TextForm::OwnKey, "MISSION_TYPE_3", {}, {}};
    case Type::TotalCitizenLvUp: return {TextForm::OwnKey, "MISSION_TYPE_5", {}, {}};
    case Type::BestDistance: return {TextForm::OwnKey, "MISSION_TYPE_7", {}, {}};
    // The time form keeps its own key, but its target is a number of seconds that GetMissionText
    // formats as a time before handing it to the text.
    case Type::BestTime: return {TextForm::Time, "MISSION_TYPE_8", {}, {}};
    case Type::RescueMutant: return {TextForm::OwnKey, "MISSION_TYPE_9", {}, {}};
    case Type::AccDistance: return {TextForm::OwnKey, "MISSION_TYPE_11", {}, {}};
    case Type::AccExploreTime: return {TextForm::Time, "MISSION_TYPE_12", {}, {}};
    // No key is needed here, since the goods form uses two fixed keys in GetMissionText.
    case Type::ExploreGetGold: return {TextForm::Goods, {}, {}, {}};
    case Type::NormalGetItem: return {TextForm::OwnKey, "MISSION_TYPE_14", {}, {}};
    case Type::RareGetItem: return {TextForm::OwnKey, "MISSION_TYPE_15", {}, {}};
    case Type::UniqueGetItem: return {TextForm::OwnKey, "MISSION_TYPE_16", {}, {}};
    case Type::MaskGetItem: return {TextForm::Kind, {}, "MASK", {}};
    case Type::MaskNormalGetItem: return {TextForm::Grade, {}, "MASK", "NORMAL"};
    case Type::MaskRareGetItem: return {TextForm::Grade, {}, "MASK", "RARE"};
    case Type::MaskUniqueGetItem: return {TextForm::Grade, {}, "MASK", "UNIQ"};
    // The cloth types look up their texts under "SUIT", in the get, sell and decompose rows alike.
    case Type::ClothGetItem: return {TextForm::Kind, {}, "SUIT", {}};
    case Type::ClothNormalGetItem: return {TextForm::Grade, {}, "SUIT", "NORMAL"};
    case Type::ClothRareGetItem: return {TextForm::Grade, {}, "SUIT", "RARE"};
    case Type::ClothUniqueGetItem: return {TextForm::Grade, {}, "SUIT", "UNIQ"};
    case Type::BotGetItem: return {TextForm::Kind, {}, "BOT", {}};
    case Type::BotNormalGetItem: return {TextForm::Grade, {}, "BOT", "NORMAL"};
    case Type::BotRareGetItem: return {TextForm::Grade, {}, "BOT", "RARE"};
    case Type::BotUniqueGetItem: return {TextForm::Grade, {}, "BOT", "UNIQ"};
    case Type::AccRescueMutant: return {TextForm::OwnKey, "MISSION_TYPE_29", {}, {}};
    case Type::SellItem: return {TextForm::OwnKey, "MISSION_TYPE_30", {}, {}};
    case Type::SellMask: return {TextForm::Sell, {}, "MASK", {}};
    case Type::SellCloth: return {TextForm::Sell, {}, "SUIT", {}};
    case Type::SellBot: return {TextForm::Sell, {}, "BOT", {}};
    case Type::SellMaterial: return {TextForm::OwnKey, "MISSION_TYPE_34", {}, {}};
    case Type::DecomItem: return {TextForm::OwnKey, "MISSION_TYPE_35", {}, {}};
    case Type::DecomMask: return {TextForm::Decompose, {}, "MASK", {}};
    case Type::DecomCloth: return {TextForm::Decompose, {}, "SUIT", {}};
    case Type::DecomBot: return {TextForm::Decompose, {}, "BOT", {}};
    case Type::CureMutant: return {TextForm::OwnKey, "MISSION_TYPE_39", {}, {}};
    case Type::EquipMask: return {TextForm::OwnKey, "MISSION_TYPE_40", {}, {}};
    case Type::EquipCloth: return {TextForm::OwnKey, "MISSION_TYPE_41", {}, {}};
    case Type::EquipBot: return {TextForm::OwnKey, "MISSION_TYPE_42", {}, {}};
    case Type::MakeItem: return {TextForm::OwnKey, "MISSION_TYPE_43", {}, {}};
    case Type::MakeMask: return {TextForm::OwnKey, "MISSION_TYPE_44", {}, {}};
    case Type::MakeCloth: return {TextForm::OwnKey, "MISSION_TYPE_45", {}, {}};
    case Type::MakeBot: return {TextForm::OwnKey, "MISSION_TYPE_46", {}, {}};
    // The kinds that count one named thing or every room upgrade have no description.
    case Type::SpecificItem:
    case Type::SpecificMonster:
    case Type::SpecificStructure:
    case Type::TotalStructure:
      break;
  }
  // An empty rule has the form None, so GetMissionText answers with an empty string for these
  // types.
  return {};
}

/// "<kind> <ITEM> <count text with the target>".
std::string ItemCountText(const LanguageManager& texts, std::string_view kind, std::string_view countKey,
                          const std::string& target) {
  // The order of the parts is fixed here, so language data can change the words but not their
  // sequence. Only the count text is given the target.
  return texts.GetText(kind) + " " + texts.GetText("ITEM") + " " + texts.GetText(countKey, target);
}

}  // namespace

// Looks up the rule once and assembles the text from it. Only the type and the target are read, so
// the description stays the same while progress moves. SellBot with target 5 joins the texts of
// "BOT" and "ITEM" and the "SELL_NUM" text given "5", with single spaces between them.
std::string MissionManager::GetMissionText(const MissionData& pData) const {
  const LanguageManager& texts = LanguageManager::GetInst();
  const TextRule rule = RuleOf(pData.m_eMissionType);
  const std::string target = std::to_string(pData.m_iMissionRef);
  switch (rule.form) {
    case TextForm::None:
      return {};
    case TextForm::OwnKey:
      return texts.GetText(rule.key, target);
    case TextForm::Time:
      return texts.GetText(rule.key, SubUtill::GetStringTimeBySecond(static_cast<float>(pData.m_iMissionRef)));
    case TextForm::Goods:
      return texts.GetText("NORMAL_GOODS") + " " + texts.GetText("NORMAL_GOODS_NUM", target);
    case TextForm::Kind:
      return ItemCountText(texts, rule.kind, "COLLECT_NUM", target);
    case TextForm::Grade:
      return texts.GetText(rule.grade) + " " + ItemCountText(texts, rule.kind, "COLLECT_NUM", target);
    case TextForm::Sell:
      return ItemCountText(texts, rule.kind, "SELL_NUM", target);
    case TextForm::Decompose:
      return ItemCountText(texts, rule.kind, "DECOMPOSE_NUM", target);
  }
  // Every form returns inside the switch; this line only gives a value outside the enumerators a
  // defined result.
  return {};
}

// Progress is printed as stored, without a cap at the target, so a counter that overshoots reads
// like "7 / 5". Types without a description still get a label through the default case.
std::string MissionManager::GetMissionProgressText(const MissionData& pData) const {
  const std::string progress = std::to_string(pData.m_iProgress);
  const std::string target = std::to_string(pData.m_iMissionRef);
  switch (pData.m_eMissionType) {
    case MissionType::ProductionGold:
      return progress + "N / " + target + "N";
    case MissionType::BestDistance:
      return progress + "m / " + target + "m";
    case MissionType::BestTime:
    case MissionType::AccExploreTime:
      // The time types show only the progress, formatted from seconds, and leave the target out.
      return SubUtill::GetStringTimeBySecond(static_cast<float>(pData.m_iProgress));
    default:
      return progress + " / " + target;
  }
}
