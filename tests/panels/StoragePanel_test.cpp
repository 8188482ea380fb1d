// The mailbox panel by taps: rows by post kind, raid reports deleted locally and sent in one
// removal at the close, and a removal the server refuses leaving the posts listed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/StorageManager.h"
#include "frame/LanguageManager.h"
#include "json/JsonText.h"
#include "panels/PanelFixture.h"

namespace {

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

/// Answers "post/removes" at once: refused while `isRefusing`, else accepted.
class MailServer : public paneltest::RecordingWebRequest {
 public:
  void StorageDelete() override {
    std::string call = "StorageDelete";
    for (const int id : StorageManager::GetInst().m_lDeleteStorageIdList) call += " " + std::to_string(id);
    m_lCalls.push_back(call);
    if (isRefusing) {
      StorageDeleteFail(1);
    } else {
      StorageManager::GetInst().ParseDeleteStorageData();
      StorageDeleteComplete();
    }
  }
  bool isRefusing = true;
};

StorageManager::StorageDataPtr Post(int id, int type, const std::string& sender, const char* refJson = nullptr) {
  auto post = std::make_shared<StorageManager::StorageData>();
  post->m_iId = id;
  post->m_iStorageType = type;
  post->m_strSendUserName = sender;
  if (refJson != nullptr) {
    post->m_jRef = std::make_shared<TolvyJson::JsonObjectCollection>("ref", TolvyJson::ReadPlainJson(refJson)->GetMap());
  }
  return post;
}

class StoragePanelTest : public paneltest::PanelFixture {
 protected:
  void TearDown() override {
    StorageManager::Destroy();
    PanelFixture::TearDown();
  }
  int Rows() const {
    int rows = 0;
    while (Shown("UI Root/StorageListPanel/Scroll View/Table/Row" + std::to_string(rows))) ++rows;
    return rows;
  }
};

TEST_F(StoragePanelTest, DeletionsGoOutTogetherAtTheCloseAndARefusalListsThePostsAgain) {
  StorageManager& mail = StorageManager::GetInst();
  mail.m_lStorageDataList = {Post(1, 3, "Kai", R"({"isWin":true})"), Post(2, 3, "Mo", R"({"isWin":false})"),
                             Post(3, 1, "Ann")};
  mail.m_iNowStorageCount = mail.m_iOldStorageCount = 3;
  LobbyScene_Controller& lobby = StartLobby();
  auto& server = lobby.GetGameObject().AddComponent<MailServer>();
  server.m_pLobbyScene = &lobby;
  lobby.m_pLobbyWebRequest = &server;

  Tap("UI Root/BasicPanel/StorageBtn");
  Tick(20);
  ASSERT_EQ(Rows(), 3);
  const std::string row = "UI Root/StorageListPanel/Scroll View/Table/Row";
  EXPECT_EQ(Label(row + "0/Title"), "[ " + Text("PVP_RESULT") + " ]");
  EXPECT_EQ(Label(row + "0/Message"), LanguageManager::GetInst().GetText("PVP_RESULT_SUCCESS", "Kai"));
  EXPECT_EQ(Label(row + "1/Message"), LanguageManager::GetInst().GetText("PVP_RESULT_FAIL", "Mo"));
  EXPECT_EQ(Label(row + "0/OkBtn/Label"), Text("PVP_RESULT_OK"));
  EXPECT_EQ(Label(row + "2/OkBtn/Label"), Text("OK"));
  EXPECT_EQ(Label(row + "2/SendUser"), Text("SEND_USER") + " : Ann");
  EXPECT_FALSE(Shown(row + "2/DeleteBtn"));

  // Both reports go from the list at once; the server hears of them at the close.
  Tap(row + "0/DeleteBtn");
  Tick(20);
  Tap(row + "0/DeleteBtn");
  Tick(20);
  EXPECT_EQ(Rows(), 1);
  EXPECT_TRUE(server.m_lCalls.empty());
  Tap("UI Root/StorageListPanel/CloseBtn");
  Tick(5);
  EXPECT_EQ(server.m_lCalls, (std::vector<std::string>{"StorageDelete 1 2"}));
  // Refused: the popup, and the posts are the server's still.
  EXPECT_TRUE(Shown("UI Root/FeedbackPanel/OkBack"));
  Tap("UI Root/FeedbackPanel/OkBack/OkBtn");
  Tick(5);
  EXPECT_EQ(mail.m_lStorageDataList.size(), 3u);
  Tap("UI Root/StorageListPanel/CloseBtn");
  Tick(20);
  EXPECT_FALSE(Shown("UI Root/StorageListPanel")) << "nothing pending: the panel closes";
  Tap("UI Root/BasicPanel/StorageBtn");
  Tick(20);
  EXPECT_EQ(Rows(), 3);

  // Accepted: the panel closes and the reports are gone.
  server.isRefusing = false;
  Tap(row + "1/DeleteBtn");
  Tick(20);
  Tap("UI Root/StorageListPanel/CloseBtn");
  Tick(20);
  EXPECT_EQ(server.m_lCalls.back(), "StorageDelete 2");
  EXPECT_FALSE(Shown("UI Root/StorageListPanel"));
  ASSERT_EQ(mail.m_lStorageDataList.size(), 2u);
  EXPECT_EQ(mail.m_lStorageDataList[1]->m_iId, 3);
  EXPECT_EQ(mail.m_iOldStorageCount, 2);
}

}  // namespace
