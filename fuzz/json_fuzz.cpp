// Fuzz target for the JSON reader and writer: any readable text must write back to a
// text that reads again and writes the very same text; the object model over it must
// agree with the plain value it wraps.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "json/Json.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const TolvyJson::JsonObjectPtr root = TolvyJson::JsonTextParser::Parse(text);
    if (!root) {
        return 0;
    }
    const std::string written = root->ToString();
    Check(written == TolvyJson::WritePlainJson(root->GetValue()));

    const TolvyJson::JsonObjectPtr again = TolvyJson::JsonTextParser::Parse(written);
    Check(again != nullptr);
    Check(again->ToString() == written);

    // Every member of a parsed object is found by its name, and the reading helpers
    // either give a value or throw JsonError.
    if (const auto obj = TolvyJson::AsObject(again)) {
        Check(obj->Count() == static_cast<int>(obj->Map()->Size()));
        int index = 0;
        for (const auto& [name, value] : *obj->Map()) {
            const TolvyJson::JsonObjectPtr& member = obj->Item(index++);
            if (!member) {
                // Only a null value under the empty name has no wrapper.
                Check(name.empty() && value.IsNull());
                continue;
            }
            Check(member->GetName() == name && obj->Item(name) == member);
            try {
                (void)TolvyJson::ReadInt(*obj, member->GetName());
            } catch (const TolvyJson::JsonError&) {
            }
            try {
                (void)TolvyJson::ReadBool(*obj, member->GetName());
            } catch (const TolvyJson::JsonError&) {
            }
            try {
                (void)TolvyJson::ReadFloat(*obj, member->GetName());
            } catch (const TolvyJson::JsonError&) {
            }
        }
    } else if (const auto arr = TolvyJson::AsArray(again)) {
        Check(arr->Count() == static_cast<int>(arr->List()->Size()));
    }
    return 0;
}
