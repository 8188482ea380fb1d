// JSON reading and writing on reply-shaped documents of about 1 KB, 2.5 KB, 16 KB, 100 KB,
// 256 KB and 1 MB (citizens and items, as a login reply carries them), and on the stand-in's
// own login replies (argument -n: a shelter of n citizens): our object model
// (JsonTextParser::Parse), our plain reader alone, RapidJSON's DOM with full-precision numbers
// and with its default flags (a new document each time, and over a kept pool), simdjson's DOM
// and nlohmann::json on the same bytes, in bytes per second, with the ratios of ours to the
// peers printed at the end.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <simdjson.h>
#include <stdexcept>
#include <string>
#include <vector>

#include "json/Json.h"
#include "standin-server/Sandbox.h"
#include "support/RatioReport.h"

namespace {

/// Small deterministic generator, so every run parses the same documents.
class Lcg {
public:
    uint32_t Next() {
        m_iState = m_iState * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(m_iState >> 33);
    }
    int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo)); }

private:
    uint64_t m_iState = 0x5eed;
};

const char* const kNames[] = {"\xEA\xB9\x80\xEC\xB2\xA0\xEC\x88\x98", "\xEC\x9D\xB4\xEC\x98\x81\xED\x9D\xAC",
                              "Park", "\xEB\xB0\x95\xEC\xA7\x80\xEB\xAF\xBC", "Choi \\\"Ace\\\"",
                              "\xEC\x83\x9D\xEC\xA1\xB4\xEC\x9E\x90 \xEC\xA0\x95"};

void AppendCitizen(std::string& out, Lcg& rng, int serial) {
    out += "{\"characterSrl\":" + std::to_string(100000 + serial);
    out += ",\"name\":\"" + std::string(kNames[rng.Range(0, 6)]) + "\"";
    out += ",\"grade\":" + std::to_string(rng.Range(1, 3));
    out += ",\"level\":" + std::to_string(rng.Range(1, 60));
    out += ",\"exp\":" + std::to_string(rng.Range(0, 1000000));
    out += ",\"hp\":" + std::to_string(rng.Range(0, 500)) + "." + std::to_string(rng.Range(0, 100));
    out += ",\"happiness\":" + std::to_string(rng.Range(0, 100)) + ".5";
    out += ",\"isLock\":" + std::string(rng.Range(0, 2) ? "true" : "false");
    out += ",\"stat\":{\"str\":" + std::to_string(rng.Range(1, 99)) + ",\"agi\":" + std::to_string(rng.Range(1, 99)) +
           ",\"int\":" + std::to_string(rng.Range(1, 99)) + ",\"luk\":" + std::to_string(rng.Range(1, 99)) + "}";
    out += ",\"equip\":[" + std::to_string(rng.Range(1000, 2000)) + "," + std::to_string(rng.Range(2000, 3000)) + "," +
           std::to_string(rng.Range(3000, 4000)) + "]";
    out += ",\"exploreEndTs\":" + std::to_string(1570000000 + rng.Range(0, 1000000));
    out += ",\"desire\":\"\\ud55c\\uae00 desire " + std::to_string(rng.Range(0, 9)) + "\"}";
}

/// A reply envelope whose "ret" holds citizens until the text reaches about `target` bytes.
std::string MakeReply(std::size_t target) {
    Lcg rng;
    std::string out = "{\"ret\":{\"citizens\":[";
    const std::string tail =
        "],\"floors\":[{\"floor\":1,\"roomId\":3,\"level\":2}]},\"global\":{\"postCnt\":3,\"onUser\":{\"gold\":123456,"
        "\"ruby\":50,\"pay_ruby\":0,\"fuel\":12,\"lastProductTs\":1571000000,\"countryCode\":\"KR\"}}}";
    int serial = 0;
    do {
        if (serial > 0) {
            out += ',';
        }
        AppendCitizen(out, rng, serial++);
    } while (out.size() + tail.size() < target);
    // The inventory: a login reply lists every item the player holds.
    out += "],\"items\":[";
    for (int i = 0; i < serial; ++i) {
        if (i > 0) {
            out += ',';
        }
        out += "{\"itemId\":" + std::to_string(rng.Range(1000, 9000)) + ",\"cnt\":" + std::to_string(rng.Range(1, 99)) +
               ",\"isNew\":" + std::string(rng.Range(0, 2) ? "true" : "false") + "}";
    }
    out += tail;
    return out;
}

/// The stand-in's login reply envelope for a shelter of `citizens` citizens: its new shelter,
/// with its first citizen repeated under new serials and names.
std::string MakeLoginReply(int citizens) {
    standin::SandboxPlayerState player = standin::Sandbox::NewPlayer(1001, 0, "bench-guest", "Rin", 1, 1577000000);
    const standin::SandboxCitizenState first = player.citizens.front();
    for (int i = static_cast<int>(player.citizens.size()); i < citizens; ++i) {
        standin::SandboxCitizenState c = first;
        c.srl = 20000 + i;
        c.name = std::string(kNames[i % 6]) + " " + std::to_string(i);
        c.exp = i * 37;
        player.citizens.push_back(c);
    }
    return "{\"ret\":" + standin::Sandbox::LoginReplyJson(player, 1577000000000) + ",\"global\":{\"postCnt\":0}}";
}

const std::string& Reply(int64_t target) {
    static std::map<int64_t, std::string> docs;
    std::string& doc = docs[target];
    if (doc.empty()) {
        doc = target < 0 ? MakeLoginReply(static_cast<int>(-target)) : MakeReply(static_cast<std::size_t>(target));
        if (!TolvyJson::JsonTextParser::Parse(doc)) {
            throw std::runtime_error("benchmark document is not readable");
        }
    }
    return doc;
}

void BM_TolvyParse(benchmark::State& state) {
    const std::string& text = Reply(state.range(0));
    for (auto _ : state) {
        auto root = TolvyJson::JsonTextParser::Parse(text);
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_TolvyReadPlain(benchmark::State& state) {
    const std::string& text = Reply(state.range(0));
    for (auto _ : state) {
        auto value = TolvyJson::ReadPlainJson(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_NlohmannParse(benchmark::State& state) {
    const std::string& text = Reply(state.range(0));
    for (auto _ : state) {
        auto value = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_RapidJsonDom(benchmark::State& state) {
    const std::string& text = Reply(state.range(0));
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse<rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_RapidJsonDomDefault(benchmark::State& state) {
    const std::string& text = Reply(state.range(0));
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

/// RapidJSON with its default flags over a kept pool: a user buffer that holds the whole
/// tree serves every document, as our reader's kept blocks do, so no document asks the heap
/// for its tree (only the parse stack comes from the heap).
void BM_RapidJsonDomDefaultKept(benchmark::State& state) {
    const std::string& text = Reply(state.range(0));
    std::vector<char> buffer(4 * text.size() + (64 << 10));
    rapidjson::MemoryPoolAllocator<> pool(buffer.data(), buffer.size());
    for (auto _ : state) {
        {
            rapidjson::Document doc(&pool);
            doc.Parse(text.data(), text.size());
            benchmark::DoNotOptimize(doc);
        }
        pool.Clear();
    }
    if (pool.Capacity() > buffer.size()) {
        state.SkipWithError("the kept buffer did not hold the tree");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_SimdJsonDom(benchmark::State& state) {
    const std::string& text = Reply(state.range(0));
    simdjson::dom::parser parser;
    const simdjson::padded_string padded(text);
    for (auto _ : state) {
        simdjson::dom::element doc;
        if (parser.parse(padded).get(doc) != simdjson::SUCCESS) {
            state.SkipWithError("simdjson could not read the document");
            break;
        }
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_TolvyWrite(benchmark::State& state) {
    const std::string& text = Reply(state.range(0));
    const auto root = TolvyJson::JsonTextParser::Parse(text);
    for (auto _ : state) {
        std::string out = root->ToString();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_NlohmannWrite(benchmark::State& state) {
    const std::string& text = Reply(state.range(0));
    const auto value = nlohmann::json::parse(text);
    for (auto _ : state) {
        std::string out = value.dump(-1, ' ', true);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void Sizes(benchmark::internal::Benchmark* b) {
    // 2.5 KB and 100 KB besides: the sizes of a short reply and of a login reply of a
    // middling shelter.
    for (const int64_t size : {int64_t{1} << 10, int64_t{2560}, int64_t{16} << 10, int64_t{100} << 10,
                               int64_t{256} << 10, int64_t{1} << 20}) {
        b->Arg(size);
    }
    // The stand-in's login replies: a new shelter (3 citizens), 40 and 200 citizens.
    for (const int64_t citizens : {3, 40, 200}) {
        b->Arg(-citizens);
    }
}

BENCHMARK(BM_TolvyParse)->Apply(Sizes);
BENCHMARK(BM_TolvyReadPlain)->Apply(Sizes);
BENCHMARK(BM_RapidJsonDom)->Apply(Sizes);
BENCHMARK(BM_RapidJsonDomDefault)->Apply(Sizes);
BENCHMARK(BM_RapidJsonDomDefaultKept)->Apply(Sizes);
BENCHMARK(BM_SimdJsonDom)->Apply(Sizes);
BENCHMARK(BM_NlohmannParse)->Apply(Sizes);
BENCHMARK(BM_TolvyWrite)->Apply(Sizes);
BENCHMARK(BM_NlohmannWrite)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWithRatios(argc, argv,
                                       {{"BM_TolvyParse", "BM_RapidJsonDom"},
                                        {"BM_TolvyReadPlain", "BM_RapidJsonDom"},
                                        {"BM_TolvyParse", "BM_RapidJsonDomDefault"},
                                        {"BM_TolvyReadPlain", "BM_RapidJsonDomDefault"},
                                        {"BM_TolvyReadPlain", "BM_RapidJsonDomDefaultKept"},
                                        {"BM_TolvyParse", "BM_NlohmannParse"},
                                        {"BM_TolvyWrite", "BM_NlohmannWrite"}});
}
