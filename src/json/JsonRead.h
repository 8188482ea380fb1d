#pragma once
// The house idioms for reading replies, settings and table cells through the object
// model, as checked helpers. Every reader throws JsonError with a message naming the
// member (or element) when it is missing, null, of the wrong kind, has a fraction or is
// out of range; that error ends the processing of the text it came from.
//
// Sections:
//   ValueText           - the "decimal text" of a plain value
//   Parse*Text          - a text parsed as int32, int64, uint32, float, double, bool
//   To*                 - a plain value read through its decimal text
//   Read* (object)      - a member, by name; ReadOpt* give nullopt/null when it is absent
//   Read* (array)       - an element, by index
//
// Numbers and texts: a JSON number and a JSON string of digits both read as an integer;
// a double with no fraction (12.0, whose text is "12") reads as 12, while 12.5 fails. A
// number kept as its text (1e3, one beyond 64 bits) fails as an integer and reads as a
// float from its text.
// Booleans: the text of a JSON boolean is "True"/"False"; the text is compared without
// regard to case, so the JSON string "true" reads as true and a number does not.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "json/JsonObject.h"
#include "json/PlainValue.h"

namespace TolvyJson {

/// Decimal text of a value: a text is itself, an integer its digits, a double its shortest
/// form ("12" for 12.0), a number kept as its text that text, a boolean "True"/"False",
/// null "", a container its JSON text.
std::string ValueText(const PlainValue& value);

/// Text parsed as the wanted type (surrounding blanks and a leading "+" allowed, as the
/// number parsers of the platform do). `what` names the source in the error message.
int32_t ParseIntText(std::string_view text, std::string_view what = "value");
int64_t ParseInt64Text(std::string_view text, std::string_view what = "value");
uint32_t ParseUIntText(std::string_view text, std::string_view what = "value");
float ParseFloatText(std::string_view text, std::string_view what = "value");
double ParseDoubleText(std::string_view text, std::string_view what = "value");
bool ParseBoolText(std::string_view text, std::string_view what = "value");

/// A plain value read through its decimal text; a null value is an error.
int32_t ToInt(const PlainValue& value, std::string_view what = "value");
int64_t ToInt64(const PlainValue& value, std::string_view what = "value");
uint32_t ToUInt(const PlainValue& value, std::string_view what = "value");
float ToFloat(const PlainValue& value, std::string_view what = "value");
double ToDouble(const PlainValue& value, std::string_view what = "value");
std::string ToText(const PlainValue& value, std::string_view what = "value");
bool ToBool(const PlainValue& value, std::string_view what = "value");

/// Members of an object: missing or null is an error.
int32_t ReadInt(const JsonObjectCollection& obj, std::string_view key);
int64_t ReadInt64(const JsonObjectCollection& obj, std::string_view key);
uint32_t ReadUInt(const JsonObjectCollection& obj, std::string_view key);
float ReadFloat(const JsonObjectCollection& obj, std::string_view key);
double ReadDouble(const JsonObjectCollection& obj, std::string_view key);
std::string ReadString(const JsonObjectCollection& obj, std::string_view key);
bool ReadBool(const JsonObjectCollection& obj, std::string_view key);
/// The member cast to an object / array; missing, null or another kind is an error.
JsonObjectCollectionPtr ReadObject(const JsonObjectCollection& obj, std::string_view key);
JsonArrayCollectionPtr ReadArray(const JsonObjectCollection& obj, std::string_view key);

/// Optional members: nullopt when absent; a present member is read as above (so a
/// present null value is still an error).
std::optional<int32_t> ReadOptInt(const JsonObjectCollection& obj, std::string_view key);
std::optional<int64_t> ReadOptInt64(const JsonObjectCollection& obj, std::string_view key);
std::optional<uint32_t> ReadOptUInt(const JsonObjectCollection& obj, std::string_view key);
std::optional<float> ReadOptFloat(const JsonObjectCollection& obj, std::string_view key);
std::optional<double> ReadOptDouble(const JsonObjectCollection& obj, std::string_view key);
std::optional<std::string> ReadOptString(const JsonObjectCollection& obj, std::string_view key);
std::optional<bool> ReadOptBool(const JsonObjectCollection& obj, std::string_view key);
/// Optional containers: null when absent or null; another kind is an error.
JsonObjectCollectionPtr ReadOptObject(const JsonObjectCollection& obj, std::string_view key);
JsonArrayCollectionPtr ReadOptArray(const JsonObjectCollection& obj, std::string_view key);

/// Elements of an array, by index (0..Count()-1); out of range or null is an error.
int32_t ReadInt(const JsonArrayCollection& arr, int index);
int64_t ReadInt64(const JsonArrayCollection& arr, int index);
uint32_t ReadUInt(const JsonArrayCollection& arr, int index);
float ReadFloat(const JsonArrayCollection& arr, int index);
double ReadDouble(const JsonArrayCollection& arr, int index);
std::string ReadString(const JsonArrayCollection& arr, int index);
bool ReadBool(const JsonArrayCollection& arr, int index);
JsonObjectCollectionPtr ReadObject(const JsonArrayCollection& arr, int index);
JsonArrayCollectionPtr ReadArray(const JsonArrayCollection& arr, int index);

}  // namespace TolvyJson
