// A read document's containers share one arena: whatever part of a document is kept,
// moved, swapped, copied or edited must stay sound after the rest of it is gone (the
// sanitizer build turns any use of freed storage into a failure).
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "json/JsonRead.h"
#include "json/JsonText.h"

namespace TolvyJson {
namespace {

constexpr std::string_view kReply =
    R"({"ret":{"citizens":[{"characterSrl":1,"name":"A","stat":{"str":5}},)"
    R"({"characterSrl":2,"name":"a name longer than any short text","stat":{"str":7}}],)"
    R"("items":[1,2,3]},"global":{"gold":10}})";

PlainMapPtr ReadRoot() {
    auto value = ReadPlainJson(kReply);
    return value ? value->GetMap() : nullptr;
}

PlainMapPtr Citizen(const PlainMapPtr& root, std::size_t index) {
    return root->Find("ret")->GetMap()->Find("citizens")->GetList()->At(index).GetMap();
}

TEST(DocumentArena, PartsKeptOrMovedOutliveTheirDocument) {
    PlainMapPtr kept;
    PlainMap moved;
    PlainList swapped{"hand", "built"};
    {
        PlainMapPtr root = ReadRoot();
        ASSERT_TRUE(root);
        kept = Citizen(root, 1);
        moved = std::move(*root->Find("global")->GetMap());
        std::swap(swapped, *root->Find("ret")->GetMap()->Find("items")->GetList());
    }
    EXPECT_EQ(WritePlainJson(PlainValue(kept)),
              R"({"characterSrl":2,"name":"a name longer than any short text","stat":{"str":7}})");
    EXPECT_EQ(WritePlainJson(PlainValue(PlainMap(moved))), R"({"gold":10})");
    EXPECT_EQ(WritePlainJson(PlainValue(PlainList(swapped))), "[1,2,3]");
    // Each can still grow after its document is gone.
    for (int i = 0; i < 100; ++i) {
        kept->Add("extra" + std::to_string(i), i);
        moved.Add("extra" + std::to_string(i), i);
        swapped.Add(i);
    }
    EXPECT_EQ(ToInt(*kept->Find("extra99")), 99);
    EXPECT_EQ(ToInt(*moved.Find("extra99")), 99);
    EXPECT_EQ(swapped.Size(), 103u);
}

TEST(DocumentArena, EditsAndCopiesOfReadContainersStayApart) {
    PlainMapPtr root = ReadRoot();
    ASSERT_TRUE(root);
    PlainMapPtr first = Citizen(root, 0);
    PlainMap copy = *first;
    for (int i = 0; i < 50; ++i) {
        first->Set("grown" + std::to_string(i), std::string(40, 'x'));
    }
    first->Remove("name");
    copy.Set("name", "B");
    PlainMap assigned;
    assigned = *first;
    root.reset();  // the document goes: the copies are on their own

    EXPECT_EQ(first->Size(), 52u);
    EXPECT_EQ(ToText(*copy.Find("name")), "B");
    EXPECT_EQ(copy.Size(), 3u);
    EXPECT_EQ(assigned.Size(), 52u);
    EXPECT_FALSE(assigned.Contains("name"));
    // Members shared by the copy (the stat map) are still the same container.
    EXPECT_EQ(copy.Find("stat")->GetMap(), first->Find("stat")->GetMap());
}

std::string BigText() {
    // Containers and lists bigger than one block of the arena.
    std::string text = "[";
    for (int i = 0; i < 20000; ++i) {
        text += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(i) + R"(,"tags":["a","b"]})";
    }
    return text + "]";
}

TEST(DocumentArena, BigDocumentsReadTheSameAsTheirText) {
    const std::string text = BigText();
    for (int round = 0; round < 3; ++round) {  // later rounds reuse the blocks of earlier ones
        const auto value = ReadPlainJson(text);
        ASSERT_TRUE(value);
        EXPECT_EQ(WritePlainJson(*value), text);
    }
}

TEST(DocumentArena, BlocksOfDroppedDocumentsNeverServeLiveOnes) {
    const std::string big = BigText();
    std::vector<std::pair<std::string, PlainValue>> kept;
    for (int i = 0; i < 40; ++i) {
        // Small and big documents, every other one dropped at once, so that the blocks of
        // the dropped ones are taken again while the kept ones live.
        const std::string text = i % 5 == 0 ? big : R"({"n":)" + std::to_string(i) + R"(,"s":[")" + std::string(i * 40, 'q') + R"("]})";
        auto value = ReadPlainJson(text);
        ASSERT_TRUE(value);
        if (i % 2 == 0) {
            kept.emplace_back(text, std::move(*value));
        }
    }
    for (const auto& [text, value] : kept) {
        EXPECT_EQ(WritePlainJson(value), text);
    }
}

TEST(DocumentArena, ADocumentReadOnOneThreadIsDroppedOnAnother) {
    const std::string text = BigText();
    std::optional<PlainValue> kept;
    std::thread reader([&] {
        for (int round = 0; round < 2; ++round) {
            kept = ReadPlainJson(text);  // the first round's blocks stay with this thread
        }
    });
    reader.join();  // the thread and its blocks are gone; the kept document is not
    ASSERT_TRUE(kept);
    EXPECT_EQ(WritePlainJson(*kept), text);
    kept.reset();
}

}  // namespace
}  // namespace TolvyJson
