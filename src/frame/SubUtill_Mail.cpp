// The support mail of SubUtill: a "mailto:" address with the fixed Japanese template,
// opened through the device's mail composer.
//
// Every field is escaped (the address's local part and domain too), so nothing typed by
// the player or set in the configuration can add a header or cut the body short. The mail
// names the player by the user serial; the channel id is never sent, because for a guest
// it is the login credential itself.

#include <chrono>
#include <cstdio>
#include <string>

#include "frame/SubUtill.h"
#include "net/PlayerManager.h"
#include "platform/Device.h"

namespace {

// "yyyy/MM/dd hh:mm:ss tt": 12-hour clock with the AM/PM designator.
std::string FormatMailTime(SubUtill::DateTime local) {
  const auto days = std::chrono::floor<std::chrono::days>(local);
  const std::chrono::year_month_day ymd{days};
  const std::chrono::hh_mm_ss<std::chrono::seconds> tod{std::chrono::floor<std::chrono::seconds>(local - days)};
  const int hour24 = static_cast<int>(tod.hours().count());
  const int hour12 = hour24 % 12 == 0 ? 12 : hour24 % 12;
  char buf[64];
  std::snprintf(buf, sizeof(buf), "%04d/%02u/%02u %02d:%02d:%02d %s", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), hour12,
                static_cast<int>(tod.minutes().count()), static_cast<int>(tod.seconds().count()),
                hour24 < 12 ? "AM" : "PM");
  return buf;
}

std::string DomainOf(const std::string& mail) {
  const std::size_t at = mail.rfind('@');
  return at == std::string::npos ? mail : mail.substr(at + 1);
}

// The address with its local part and domain escaped apart, joined by the '@'.
std::string EscapeAddress(const std::string& mail) {
  const std::size_t at = mail.rfind('@');
  if (at == std::string::npos) {
    return SubUtill::EscapeURL(mail);
  }
  return SubUtill::EscapeURL(std::string_view(mail).substr(0, at)) + "@" +
         SubUtill::EscapeURL(std::string_view(mail).substr(at + 1));
}

}  // namespace

std::string SubUtill::BuildInquireMailUrl() {
  const PlayerManager& player = PlayerManager::GetInst();
  const platform::Device& device = platform::Device::Instance();
  const BuildSettings& settings = GetBuildSettings();
  const std::string nick = player.GetNickName().value_or("");
  const std::string subject = "【" + settings.m_strGameTitle + "】 " + nick;

  const DateTime local = GetUtcNow() + std::chrono::seconds(device.LocalUtcOffsetSeconds());
  std::string body;
  body += "■お問い合わせ内容\n問い合わせ時間 : ";
  body += FormatMailTime(local);
  body +=
      "\n問い合わせ内容 : \n\n\n\n※決済に関するお問い合わせの場合、より迅速な対応のために、"
      "スクリーンショットなどの決済情報の添付をお願い申し上げます。\n■ユーザー情報\nユーザー名 : ";
  body += nick;
  body += "\nユーザーID : ";
  body += player.UserSrl().value_or("");
  body += "\n\n■端末情報\nDevice Model : ";
  body += device.Model();
  body += "\nDevice OS : ";
  body += device.OperatingSystem();
  body += "\nGame Version : ";
  body += GetClientVer();
  body +=
      "\n\n■注意事項\n▼お問い合わせの内容や状況などにより、返信まで時間が掛かる場合がございます。\n"
      "▼土日祝日・弊社休業期間中の返信は、基本的に翌営業日以後になります。\n"
      "▼ゲームの攻略情報については、お答えしておりません。\n"
      "▼商品アイディア、企画提案は受け付けておりません。\n"
      "▼日本語以外でのサポートは行っておりません。\n"
      "▼返信メール文面の一部や全文の転載、使用はご遠慮ください。\n\n"
      "▼24時間を過ぎてもサポートから返信が来ない場合\n"
      "サポートからの回答が迷惑メールフォルダに振り分けられていたり、\n"
      "メール受信設定が原因となり受信が出来ていないことが考えられます。\nドメイン「＠";
  body += DomainOf(settings.m_strSupportMail);
  body += "」の受信許可設定を行ってください。";

  return "mailto:" + EscapeAddress(settings.m_strSupportMail) + "?subject=" + EscapeURL(subject) +
         "&body=" + EscapeURL(body);
}

void SubUtill::InQuireOpen() { platform::Device::Instance().OpenURL(BuildInquireMailUrl()); }
