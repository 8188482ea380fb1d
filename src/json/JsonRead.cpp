// Checked reading helpers over the object model.
//
// Sections:
//   context        - what a failing read names in its message (built only on failure)
//   text parsers   - Parse*Text
//   value readers  - To* and ValueText
//   member readers - Read*/ReadOpt* by name
//   element readers - Read* by index
#include "json/JsonRead.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "json/JsonText.h"

namespace TolvyJson {
namespace {

// ---------------------------------------------------------------- context

/// The source of a value: a plain description, a member name, or an array element.
struct Ctx {
    // Selects the wording in Describe. Plain uses m_strName as a finished phrase, Member as a key,
    // and Element as the array's name together with m_iIndex.
    enum class Kind { Plain, Member, Element };
    Kind m_eKind = Kind::Plain;
    // A view, not a copy: the caller's text or the array wrapper's name must outlive the context.
    // The readers below build it as an argument of the call that uses it, so a successful read
    // allocates nothing for its message.
    std::string_view m_strName;
    int m_iIndex = 0;
};

Ctx Plain(std::string_view what) { return Ctx{Ctx::Kind::Plain, what, 0}; }
Ctx Member(std::string_view key) { return Ctx{Ctx::Kind::Member, key, 0}; }
// Stores the index without checking it, so building the context cannot fail even when the index is
// out of range. The array's name is viewed inside `arr`; for an array nested in another array that
// name is "".
Ctx Element(const JsonArrayCollection& arr, int index) { return Ctx{Ctx::Kind::Element, arr.GetName(), index}; }

// Turns the context into the subject of an error sentence: key "id" gives `member "id"`, and index
// 2 of "rows" gives `element 2 of array "rows"`.
std::string Describe(const Ctx& ctx) {
    switch (ctx.m_eKind) {
    case Ctx::Kind::Member:
        return "member \"" + std::string(ctx.m_strName) + "\"";
    case Ctx::Kind::Element:
        return "element " + std::to_string(ctx.m_iIndex) + " of array \"" + std::string(ctx.m_strName) + "\"";
    case Ctx::Kind::Plain:
        break;
    }
    // A plain description goes in unquoted, as the caller worded it.
    return std::string(ctx.m_strName);
}

std::string Quoted(std::string_view text) {
    constexpr std::size_t kMax = 64;
    // Keeps a long value, such as the JSON text of a whole subtree, from swelling the message: 64
    // bytes are quoted whole, while 65 become the first 64 followed by "...".
    if (text.size() > kMax) {
        return "\"" + std::string(text.substr(0, kMax)) + "...\"";
    }
    return "\"" + std::string(text) + "\"";
}

[[noreturn]] void Fail(const Ctx& ctx, std::string_view problem) {
    throw JsonError(Describe(ctx) + " " + std::string(problem));
}

// Callers pass the text as it was received, before trimming, so that blanks and signs show in the
// message: `level is not an integer: " x"`.
[[noreturn]] void FailText(const Ctx& ctx, std::string_view problem, std::string_view text) {
    throw JsonError(Describe(ctx) + " " + std::string(problem) + ": " + Quoted(text));
}

// ---------------------------------------------------------------- text parsers

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Narrows the view at both ends without copying; a text of blanks alone comes back empty, which
// the number parsers then refuse.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

/// Trimmed text with a single leading "+" dropped; nullopt for "+-...".
std::optional<std::string_view> NumberBody(std::string_view text) {
    // std::from_chars skips no leading blanks and takes no leading "+", so both are removed here
    // to let " +5 " read as 5.
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this test "+-5" would lose its plus and pass as -5. "++5" needs no such test:
        // the second plus remains and from_chars refuses it.
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    return text;
}

// Accepts a text only when the whole trimmed body is one decimal integer that fits T. For an
// unsigned T from_chars knows no minus sign, so "-1" read as uint32_t is "not an integer" rather
// than "out of range".
template <typename T>
T ParseIntegerText(std::string_view text, const Ctx& ctx) {
    const auto body = NumberBody(text);
    // Refuses the "+-" case as well as an empty body, which is what a blank text or a lone "+"
    // leaves.
    if (!body || body->empty()) {
        FailText(ctx, "is not an integer", text);
    }
    T value{};
    const auto res = std::from_chars(body->data(), body->data() + body->size(), value);
    // Tested before the general failure so that a well-formed but oversized number gets its own
    // message: "3000000000" is out of range for int32_t and fits uint32_t.
    if (res.ec == std::errc::result_out_of_range) {
        FailText(ctx, "is out of range", text);
    }
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // pointer must be compared too: "12a" stops after 12, and "1.0" stops after 1.
    if (res.ec != std::errc() || res.ptr != body->data() + body->size()) {
        FailText(ctx, "is not an integer", text);
    }
    return value;
}

// The counterpart of ParseIntegerText for float and double; exponents such as "1e3" are accepted.
// The range is that of T: "1e39" is too large for a float but is a valid double.
template <typename T>
T ParseFloatingText(std::string_view text, const Ctx& ctx) {
    const auto body = NumberBody(text);
    if (!body || body->empty()) {
        FailText(ctx, "is not a number", text);
    }
    T value{};
    const auto res = std::from_chars(body->data(), body->data() + body->size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        FailText(ctx, "is out of range", text);
    }
    // from_chars also reads "inf" and "nan" successfully; the finite test turns them away.
    if (res.ec != std::errc() || res.ptr != body->data() + body->size() || !std::isfinite(value)) {
        FailText(ctx, "is not a number", text);
    }
    return value;
}

// Folds ASCII capitals in `a` only, so `b` must be given in lower case. The size test comes first
// because the loop indexes `b` by the length of `a`.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != b[i]) {
            return false;
        }
    }
    return true;
}

// Takes "true" and "false" in any letter case with blanks around them; "1", "0" and an empty text
// fail. FailText does not return, hence no return after it.
bool ParseBoolImpl(std::string_view text, const Ctx& ctx) {
    const std::string_view t = Trim(text);
    if (EqualsNoCase(t, "true")) {
        return true;
    }
    if (EqualsNoCase(t, "false")) {
        return false;
    }
    FailText(ctx, "is not a boolean", text);
}

// ---------------------------------------------------------------- value readers

void RequireValue(const PlainValue& value, const Ctx& ctx) {
    if (value.IsNull()) {
        Fail(ctx, "is null");
    }
}

// Tries the cheapest form first: a stored integer is range-checked, a string is parsed in place,
// and the remaining kinds are parsed from their ValueText. A boolean thus becomes "True" and fails
// as not an integer.
template <typename T>
T IntegerImpl(const PlainValue& value, const Ctx& ctx) {
    RequireValue(value, ctx);
    if (const auto i = value.GetInteger()) {
        // The lower bound is compared as signed and the upper as unsigned, with `*i > 0` keeping
        // negatives out of the unsigned cast. For uint32_t, -1 fails the first test and 4294967296
        // the second, while 4294967295 passes.
        if (*i < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
            (*i > 0 && static_cast<uint64_t>(*i) > static_cast<uint64_t>(std::numeric_limits<T>::max()))) {
            FailText(ctx, "is out of range", ValueText(value));
        }
        return static_cast<T>(*i);
    }
    if (const std::string* s = value.GetString()) {
        return ParseIntegerText<T>(*s, ctx);
    }
    return ParseIntegerText<T>(ValueText(value), ctx);
}

// Same order of attempts as IntegerImpl. A stored integer is converted without a range check,
// since every int64_t lies within the range of a float; precision can be lost, as a float cannot
// hold 16777217 exactly.
template <typename T>
T FloatingImpl(const PlainValue& value, const Ctx& ctx) {
    RequireValue(value, ctx);
    if (const auto i = value.GetInteger()) {
        return static_cast<T>(*i);
    }
    // A stored double is returned directly only when a double is wanted. For a float it goes
    // through its text below, so that a value beyond the float range, such as 1e39, raises "is out
    // of range" instead of undergoing an undefined narrowing cast.
    if constexpr (std::is_same_v<T, double>) {
        if (const double* d = value.GetDouble()) {
            return *d;
        }
    }
    if (const std::string* s = value.GetString()) {
        return ParseFloatingText<T>(*s, ctx);
    }
    return ParseFloatingText<T>(ValueText(value), ctx);
}

// Null is refused first because ValueText would turn it into an empty string. Other kinds are
// converted, not rejected: the number 7 reads as "7", and an object as its JSON text.
std::string TextImpl(const PlainValue& value, const Ctx& ctx) {
    RequireValue(value, ctx);
    return ValueText(value);
}

// Numbers are not treated as truth values: 1 arrives at ParseBoolImpl as "1" and fails.
bool BoolImpl(const PlainValue& value, const Ctx& ctx) {
    RequireValue(value, ctx);
    if (const bool* b = value.GetBool()) {
        return *b;
    }
    if (const std::string* s = value.GetString()) {
        return ParseBoolImpl(*s, ctx);
    }
    return ParseBoolImpl(ValueText(value), ctx);
}

JsonObjectCollectionPtr ObjectImpl(const JsonObjectPtr& p, const Ctx& ctx) {
    // Null takes two forms: a null pointer, and a wrapper holding a null value, which is what a
    // named null member gets. Both are caught before the cast so the message says "is null" and
    // not "is not a JSON object".
    if (!p || p->GetValue().IsNull()) {
        Fail(ctx, "is null");
    }
    auto obj = AsObject(p);
    if (!obj) {
        Fail(ctx, "is not a JSON object");
    }
    return obj;
}

JsonArrayCollectionPtr ArrayImpl(const JsonObjectPtr& p, const Ctx& ctx) {
    if (!p || p->GetValue().IsNull()) {
        Fail(ctx, "is null");
    }
    auto arr = AsArray(p);
    if (!arr) {
        Fail(ctx, "is not a JSON array");
    }
    return arr;
}

// ---------------------------------------------------------------- member and element access

JsonObjectPtr RequireMember(const JsonObjectCollection& obj, std::string_view key) {
    // Item gives null for an absent key only; a member whose value is null still has a wrapper,
    // passes here, and fails later as "is null". The two messages therefore tell the cases apart.
    JsonObjectPtr m = obj.Item(key);
    if (!m) {
        throw JsonError("missing member \"" + std::string(key) + "\"");
    }
    return m;
}

// An index out of range already throws inside Item. What remains to be caught is a null entry,
// which is how a null array element is held.
JsonObjectPtr RequireElement(const JsonArrayCollection& arr, int index) {
    JsonObjectPtr e = arr.Item(index);
    if (!e) {
        Fail(Element(arr, index), "is null");
    }
    return e;
}

}  // namespace

// The plain text form that the readers fall back on. It differs from JSON output: strings come
// without quotes, null as an empty text, and booleans capitalised, which ParseBoolImpl accepts
// because it ignores case.
std::string ValueText(const PlainValue& value) {
    switch (value.Kind()) {
    case PlainKind::Null:
        return std::string();
    case PlainKind::Bool:
        return *value.GetBool() ? "True" : "False";
    case PlainKind::Int32:
    case PlainKind::Int64:
        return std::to_string(*value.GetInteger());
    case PlainKind::Double:
        return ShortestDoubleText(*value.GetDouble());
    case PlainKind::String:
        return *value.GetString();
    case PlainKind::NumberText:
        return value.GetNumberText()->Text();
    case PlainKind::Map:
    case PlainKind::List:
        break;
    }
    // Reached by maps and lists alone, which are written out as JSON.
    return WritePlainJson(value);
}

// In these wrappers `what` opens the error message, so it should read as a subject: "level" gives
// `level is not an integer: "x"`.
int32_t ParseIntText(std::string_view text, std::string_view what) { return ParseIntegerText<int32_t>(text, Plain(what)); }
int64_t ParseInt64Text(std::string_view text, std::string_view what) { return ParseIntegerText<int64_t>(text, Plain(what)); }
uint32_t ParseUIntText(std::string_view text, std::string_view what) { return ParseIntegerText<uint32_t>(text, Plain(what)); }
float ParseFloatText(std::string_view text, std::string_view what) { return ParseFloatingText<float>(text, Plain(what)); }
double ParseDoubleText(std::string_view text, std::string_view what) { return ParseFloatingText<double>(text, Plain(what)); }
bool ParseBoolText(std::string_view text, std::string_view what) { return ParseBoolImpl(text, Plain(what)); }

// The To* readers convert a value already in hand, with the same rules as the Read* readers; only
// the subject of the message differs.
int32_t ToInt(const PlainValue& value, std::string_view what) { return IntegerImpl<int32_t>(value, Plain(what)); }
int64_t ToInt64(const PlainValue& value, std::string_view what) { return IntegerImpl<int64_t>(value, Plain(what)); }
uint32_t ToUInt(const PlainValue& value, std::string_view what) { return IntegerImpl<uint32_t>(value, Plain(what)); }
float ToFloat(const PlainValue& value, std::string_view what) { return FloatingImpl<float>(value, Plain(what)); }
double ToDouble(const PlainValue& value, std::string_view what) { return FloatingImpl<double>(value, Plain(what)); }
std::string ToText(const PlainValue& value, std::string_view what) { return TextImpl(value, Plain(what)); }
bool ToBool(const PlainValue& value, std::string_view what) { return BoolImpl(value, Plain(what)); }

// ---------------------------------------------------------------- member readers

int32_t ReadInt(const JsonObjectCollection& obj, std::string_view key) {
    // The temporary pointer from RequireMember lives until the end of the full expression, so the
    // reference from GetValue stays valid throughout the conversion. The other readers rely on
    // this too.
    return IntegerImpl<int32_t>(RequireMember(obj, key)->GetValue(), Member(key));
}
int64_t ReadInt64(const JsonObjectCollection& obj, std::string_view key) {
    return IntegerImpl<int64_t>(RequireMember(obj, key)->GetValue(), Member(key));
}
uint32_t ReadUInt(const JsonObjectCollection& obj, std::string_view key) {
    return IntegerImpl<uint32_t>(RequireMember(obj, key)->GetValue(), Member(key));
}
float ReadFloat(const JsonObjectCollection& obj, std::string_view key) {
    return FloatingImpl<float>(RequireMember(obj, key)->GetValue(), Member(key));
}
double ReadDouble(const JsonObjectCollection& obj, std::string_view key) {
    return FloatingImpl<double>(RequireMember(obj, key)->GetValue(), Member(key));
}
std::string ReadString(const JsonObjectCollection& obj, std::string_view key) {
    return TextImpl(RequireMember(obj, key)->GetValue(), Member(key));
}
bool ReadBool(const JsonObjectCollection& obj, std::string_view key) {
    return BoolImpl(RequireMember(obj, key)->GetValue(), Member(key));
}
JsonObjectCollectionPtr ReadObject(const JsonObjectCollection& obj, std::string_view key) {
    return ObjectImpl(RequireMember(obj, key), Member(key));
}
JsonArrayCollectionPtr ReadArray(const JsonObjectCollection& obj, std::string_view key) {
    return ArrayImpl(RequireMember(obj, key), Member(key));
}

namespace {
// Only an absent member gives nullopt. A member that is present is read as strictly as by the
// Read* functions, so {"a":null} throws "is null". `m` keeps the wrapper alive while its value is
// read.
template <typename T, typename F>
std::optional<T> Optional(const JsonObjectCollection& obj, std::string_view key, F read) {
    const JsonObjectPtr m = obj.Item(key);
    if (!m) {
        return std::nullopt;
    }
    return read(m->GetValue(), Member(key));
}
}  // namespace

// An empty string is present, not absent: {"n":""} raises "is not an integer" here.
std::optional<int32_t> ReadOptInt(const JsonObjectCollection& obj, std::string_view key) {
    return Optional<int32_t>(obj, key, IntegerImpl<int32_t>);
}
std::optional<int64_t> ReadOptInt64(const JsonObjectCollection& obj, std::string_view key) {
    return Optional<int64_t>(obj, key, IntegerImpl<int64_t>);
}
std::optional<uint32_t> ReadOptUInt(const JsonObjectCollection& obj, std::string_view key) {
    return Optional<uint32_t>(obj, key, IntegerImpl<uint32_t>);
}
std::optional<float> ReadOptFloat(const JsonObjectCollection& obj, std::string_view key) {
    return Optional<float>(obj, key, FloatingImpl<float>);
}
std::optional<double> ReadOptDouble(const JsonObjectCollection& obj, std::string_view key) {
    return Optional<double>(obj, key, FloatingImpl<double>);
}
// An empty string comes back as an engaged optional holding "", distinct from nullopt.
std::optional<std::string> ReadOptString(const JsonObjectCollection& obj, std::string_view key) {
    return Optional<std::string>(obj, key, TextImpl);
}
std::optional<bool> ReadOptBool(const JsonObjectCollection& obj, std::string_view key) {
    return Optional<bool>(obj, key, BoolImpl);
}

// Unlike the scalar ReadOpt* readers, a null member counts as absent and gives a null pointer,
// which callers must test for. A member of another kind, such as a number, still throws.
JsonObjectCollectionPtr ReadOptObject(const JsonObjectCollection& obj, std::string_view key) {
    const JsonObjectPtr m = obj.Item(key);
    if (!m || m->GetValue().IsNull()) {
        return nullptr;
    }
    return ObjectImpl(m, Member(key));
}

JsonArrayCollectionPtr ReadOptArray(const JsonObjectCollection& obj, std::string_view key) {
    const JsonObjectPtr m = obj.Item(key);
    if (!m || m->GetValue().IsNull()) {
        return nullptr;
    }
    return ArrayImpl(m, Member(key));
}

// ---------------------------------------------------------------- element readers

int32_t ReadInt(const JsonArrayCollection& arr, int index) {
    // The two arguments may be evaluated in either order; that does not matter, because Element
    // merely records the name and index, and RequireElement reports a bad index or null entry
    // itself.
    return IntegerImpl<int32_t>(RequireElement(arr, index)->GetValue(), Element(arr, index));
}
int64_t ReadInt64(const JsonArrayCollection& arr, int index) {
    return IntegerImpl<int64_t>(RequireElement(arr, index)->GetValue(), Element(arr, index));
}
uint32_t ReadUInt(const JsonArrayCollection& arr, int index) {
    return IntegerImpl<uint32_t>(RequireElement(arr, index)->GetValue(), Element(arr, index));
}
float ReadFloat(const JsonArrayCollection& arr, int index) {
    return FloatingImpl<float>(RequireElement(arr, index)->GetValue(), Element(arr, index));
}
double ReadDouble(const JsonArrayCollection& arr, int index) {
    return FloatingImpl<double>(RequireElement(arr, index)->GetValue(), Element(arr, index));
}
std::string ReadString(const JsonArrayCollection& arr, int index) {
    return TextImpl(RequireElement(arr, index)->GetValue(), Element(arr, index));
}
bool ReadBool(const JsonArrayCollection& arr, int index) {
    return BoolImpl(RequireElement(arr, index)->GetValue(), Element(arr, index));
}
// RequireElement has already refused a null entry; the null test in ObjectImpl still covers a
// wrapper in the list whose own value is null.
JsonObjectCollectionPtr ReadObject(const JsonArrayCollection& arr, int index) {
    return ObjectImpl(RequireElement(arr, index), Element(arr, index));
}
JsonArrayCollectionPtr ReadArray(const JsonArrayCollection& arr, int index) {
    return ArrayImpl(RequireElement(arr, index), Element(arr, index));
}

}  // namespace TolvyJson
