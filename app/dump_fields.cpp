/*
 * Lets one walk over an object's fields serve both to print and to change them. An entry's visit
 * callback names each field to a visitor: DumpEntries passes a JsonWriter, which files the values
 * into nested JSON, and SetInEntries passes a FieldSetter, which writes the field whose name
 * matches. SetInEntries first picks the entry by its key, gives the rest of the path to the
 * setter, then turns the setter's found, example and error into a result or a message.
 */
#include "app/dump_fields.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/game_object.h"

namespace app {
namespace {

using nlohmann::json;

// Six significant digits: enough to read a dump, and free of float-to-double noise.
double Tidy(double value) {
    // The float 0.1 widens to 0.10000000149..., prints as "0.1" and reads back as the double 0.1.
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return std::strtod(text, nullptr);
}

// The whole text must be the number: "12abc" stops early, and an empty text or a value too big for
// T sets ec, so each returns false.
template <class T>
bool ParseInteger(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// A position or a volume of "nan" would poison everything it touches: finite values only.
bool ParseFloat(const std::string& text, float& out) {
    double d = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    auto f = static_cast<float>(d);
    // Checked after narrowing, so a number that fits a double but becomes infinite as a float is
    // refused too. `out` is written only once every check has passed.
    if (!std::isfinite(f)) return false;
    out = f;
    return true;
}

}  // namespace

json Number(double value) {
    // NaN is tested first because it fails `value > 0` and would otherwise print as "-inf".
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    return Tidy(value);
}

bool Live(const engine::GameObject& object) {
    return object.activeInHierarchy() && !object.removalPending();
}

void JsonWriter::Put(std::string_view name, json value) {
    if (!nested_) {
        out_[std::string(name)] = std::move(value);
        return;
    }
    json* node = &out_;
    std::string_view rest = name;
    for (size_t dot; (dot = rest.find('.')) != std::string_view::npos;) {
        // Indexing creates a missing part as null, and the next indexing turns that null into an
        // object. "position.x" and then "position.y" so fill the same inner object.
        json& inner = (*node)[std::string(rest.substr(0, dot))];
        // A plain value already there keeps its place; the dotted name then stays whole.
        if (!inner.is_null() && !inner.is_object()) {
            out_[std::string(name)] = std::move(value);
            return;
        }
        node = &inner;
        rest.remove_prefix(dot + 1);
    }
    (*node)[std::string(rest)] = std::move(value);
}

bool FieldSetter::Mine(std::string_view name) {
    if (NameMatches(name, field_)) {
        found = true;
        return true;
    }
    // With field "position" and name "position.x" the example becomes ".x". The first such name is
    // kept.
    if (MatchPrefix(field_, name) != std::string_view::npos && example.empty())
        example = std::string(name.substr(field_.size()));
    return false;
}

bool FieldSetter::Below(std::string_view name) {
    if (MatchPrefix(name, field_) == std::string_view::npos) return false;
    found = true;
    return true;
}

void FieldSetter::Field(std::string_view name, bool& v) {
    if (!Mine(name)) return;
    if (value_ == "true" || value_ == "1")
        v = true;
    else if (value_ == "false" || value_ == "0")
        v = false;
    else
        Reject("true or false");
}

void FieldSetter::Field(std::string_view name, int& v) {
    // The name is tested first, so the text is parsed only for the field it is meant for.
    if (Mine(name) && !ParseInteger(value_, v)) Reject("a whole number");
}

void FieldSetter::Field(std::string_view name, int64_t& v) {
    if (Mine(name) && !ParseInteger(value_, v)) Reject("a whole number");
}

void FieldSetter::Field(std::string_view name, float& v) {
    if (Mine(name) && !ParseFloat(value_, v)) Reject("a finite number");
}

void FieldSetter::Field(std::string_view name, std::string& v) {
    if (Mine(name)) v = value_;
}

// "velocity.x" followed by "velocity.y" reports "velocity" once. Only the last group is
// remembered, so the parts of a group must be listed side by side.
void MissingVisitor::Missing(std::string_view name) {
    std::string_view group = name.substr(0, name.find('.'));
    if (group == last_) return;
    last_ = group;
    inner_.Absent(group);
}

void VisitShownAndActive(engine::GameObject& object, DumpVisitor& visitor) {
    visitor.ReadOnlyFlag("shown", object.activeInHierarchy());
    // The visitor works on a local copy, and SetActive is called only if the copy came back
    // different, so printing never switches an object.
    bool active = object.activeSelf();
    visitor.Field("active", active);
    if (active != object.activeSelf()) object.SetActive(active);
}

bool NameMatches(std::string_view key, std::string_view path) {
    if (key.size() != path.size()) return false;
    // The allowance goes one way: a space in the key accepts '_' in the path, but a '_' in the key
    // needs a '_'.
    for (size_t i = 0; i < key.size(); ++i)
        if (key[i] != path[i] && !(key[i] == ' ' && path[i] == '_')) return false;
    return true;
}

size_t MatchPrefix(std::string_view key, std::string_view path) {
    // The length is tested first, which keeps path[key.size()] in range.
    if (path.size() <= key.size() || path[key.size()] != '.') return std::string_view::npos;
    return NameMatches(key, path.substr(0, key.size())) ? key.size() : std::string_view::npos;
}

std::string UniqueNames::Next(const std::string& name) {
    std::string key = name;
    // Counting on until a key is free also steps over an object that is really named "Text~2".
    for (int n = 2; taken_.count(key); ++n) key = name + "~" + std::to_string(n);
    taken_.insert(key);
    return key;
}

json DumpEntries(const std::vector<Entry>& entries) {
    json out = json::object();
    for (const Entry& entry : entries) {
        json fields = json::object();
        JsonWriter writer(fields, /*nested=*/true);
        entry.visit(writer);
        out[entry.key] = std::move(fields);
    }
    return out;
}

bool SetInEntries(const std::vector<Entry>& entries, std::string_view path,
                  const std::string& value, const std::string& shown, std::string& error) {
    const Entry* best = nullptr;
    size_t taken = 0;
    for (const Entry& entry : entries) {
        size_t length = MatchPrefix(entry.key, path);
        // The longest key wins, since keys may contain dots themselves; between keys of equal
        // length the first stays.
        if (length == std::string_view::npos || (best && length <= taken)) continue;
        best = &entry;
        taken = length;
    }
    if (!best) {
        error = "unknown path '" + shown + "'";
        return false;
    }
    // MatchPrefix made sure of a dot at `taken`, so + 1 skips it: "Player.position.x" leaves
    // "position.x".
    FieldSetter setter(path.substr(taken + 1), value);
    best->visit(setter);
    // Setting "Player.position" ends here with the example ".x", and the message then suggests
    // 'Player.position.x'.
    if (!setter.found) {
        error = !setter.example.empty()
                    ? "'" + shown + "' holds several values: set one of them, e.g. '" + shown +
                          setter.example + "'"
                    : "unknown path '" + shown + "'";
        return false;
    }
    if (!setter.error.empty()) {
        // A refused text is quoted back, as in "needs a finite number, not 'abc'"; for a read-only
        // field the value does not matter and is left out.
        error = "'" + shown + "' " + setter.error +
                (setter.error == "is read-only" ? "" : ", not '" + value + "'");
        return false;
    }
    return true;
}

}  // namespace app
