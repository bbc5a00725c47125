#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/reflect.h"

namespace engine {
class GameObject;
}

namespace app {

// A number as the dump prints it: six significant digits, "nan" and "inf" as text.
nlohmann::json Number(double value);

// Shown and not on its way out: what the dump counts and lists as being in the world.
bool Live(const engine::GameObject& object);

// What the dump's own views ask of a visitor beyond a component's field list: to show a
// value that is not there (an object without a parent) as such.
class DumpVisitor : public engine::FieldVisitor {
  public:
    void Absent(std::string_view name) override = 0;
};

// Writes every field into a JSON object. Nested, a dotted name becomes a nested object
// ("position.x" -> "position": {"x": ...}); flat, the name stays one key.
class JsonWriter final : public DumpVisitor {
  public:
    JsonWriter(nlohmann::json& out, bool nested) : out_(out), nested_(nested) {}
    void Field(std::string_view name, bool& v) override { Put(name, v); }
    void Field(std::string_view name, int& v) override { Put(name, v); }
    void Field(std::string_view name, int64_t& v) override { Put(name, v); }
    void Field(std::string_view name, float& v) override { Put(name, Number(v)); }
    void Field(std::string_view name, std::string& v) override { Put(name, v); }
    void ReadOnly(std::string_view name, double v) override { Put(name, Number(v)); }
    void ReadOnly(std::string_view name, std::string_view v) override { Put(name, std::string(v)); }
    void ReadOnlyFlag(std::string_view name, bool v) override { Put(name, v); }
    void ReadOnlyInteger(std::string_view name, int64_t v) override { Put(name, v); }
    void Absent(std::string_view name) override { Put(name, nullptr); }

  private:
    void Put(std::string_view name, nlohmann::json value);
    nlohmann::json& out_;
    bool nested_;
};

// Writes the one field of that (full, dotted) name from its text; `found` tells whether a
// field had the name. When the name is only the start of several ("position"), `example`
// holds what one of them adds to it (".x").
class FieldSetter final : public DumpVisitor {
  public:
    FieldSetter(std::string_view field, const std::string& value) : field_(field), value_(value) {}

    void Field(std::string_view name, bool& v) override;
    void Field(std::string_view name, int& v) override;
    void Field(std::string_view name, int64_t& v) override;
    void Field(std::string_view name, float& v) override;
    void Field(std::string_view name, std::string& v) override;
    void ReadOnly(std::string_view name, double) override { Fixed(name); }
    void ReadOnly(std::string_view name, std::string_view) override { Fixed(name); }
    void ReadOnlyFlag(std::string_view name, bool) override { Fixed(name); }
    void ReadOnlyInteger(std::string_view name, int64_t) override { Fixed(name); }
    void Absent(std::string_view name) override {
        if (Mine(name) || Below(name)) error = "is not there to set";
    }

    bool found = false;
    std::string example;
    std::string error;

  private:
    bool Mine(std::string_view name);
    // The path goes on inside a value that has no parts ("velocity.x" of a null velocity).
    bool Below(std::string_view name);
    void Fixed(std::string_view name) {
        if (Mine(name) || Below(name)) error = "is read-only";
    }
    void Reject(const char* expected) { error = std::string("needs ") + expected; }
    std::string_view field_;
    const std::string& value_;
};

// Hands every name on with a prefix: an animator's fields under "animator.".
class PrefixedVisitor final : public DumpVisitor {
  public:
    PrefixedVisitor(DumpVisitor& inner, std::string prefix)
        : inner_(inner), prefix_(std::move(prefix)) {}
    void Field(std::string_view name, bool& v) override { inner_.Field(Name(name), v); }
    void Field(std::string_view name, int& v) override { inner_.Field(Name(name), v); }
    void Field(std::string_view name, int64_t& v) override { inner_.Field(Name(name), v); }
    void Field(std::string_view name, float& v) override { inner_.Field(Name(name), v); }
    void Field(std::string_view name, std::string& v) override { inner_.Field(Name(name), v); }
    void ReadOnly(std::string_view name, double v) override { inner_.ReadOnly(Name(name), v); }
    void ReadOnly(std::string_view name, std::string_view v) override {
        inner_.ReadOnly(Name(name), v);
    }
    void ReadOnlyFlag(std::string_view name, bool v) override {
        inner_.ReadOnlyFlag(Name(name), v);
    }
    void ReadOnlyInteger(std::string_view name, int64_t v) override {
        inner_.ReadOnlyInteger(Name(name), v);
    }
    void Absent(std::string_view name) override { inner_.Absent(Name(name)); }

  private:
    const std::string& Name(std::string_view name) {
        name_ = prefix_;
        name_ += name;
        return name_;
    }
    DumpVisitor& inner_;
    std::string prefix_;
    std::string name_;
};

// Stands in for a component an object lacks: every field its type lists, as not there (a
// dotted group once, by its first part: "velocity", not "velocity.x"), a text as "none".
// `set` then finds the name and says there is nothing to set.
class MissingVisitor final : public DumpVisitor {
  public:
    explicit MissingVisitor(DumpVisitor& inner) : inner_(inner) {}
    void Field(std::string_view name, bool&) override { Missing(name); }
    void Field(std::string_view name, int&) override { Missing(name); }
    void Field(std::string_view name, int64_t&) override { Missing(name); }
    void Field(std::string_view name, float&) override { Missing(name); }
    void Field(std::string_view name, std::string&) override { Missing(name); }
    void ReadOnly(std::string_view name, double) override { Missing(name); }
    void ReadOnly(std::string_view name, std::string_view) override {
        inner_.ReadOnly(name, "none");
    }
    void ReadOnlyFlag(std::string_view name, bool) override { Missing(name); }
    void ReadOnlyInteger(std::string_view name, int64_t) override { Missing(name); }
    void Absent(std::string_view name) override { Missing(name); }

  private:
    void Missing(std::string_view name);
    DumpVisitor& inner_;
    std::string last_;
};

// The fields of a component of type C, shown as missing.
template <class C>
void ShowMissing(DumpVisitor& visitor) {
    C none;
    MissingVisitor missing(visitor);
    none.Reflect(missing);
}

// Whether the object is seen ("shown", with its parents) and its own switch ("active"),
// which `set` turns.
void VisitShownAndActive(engine::GameObject& object, DumpVisitor& visitor);

// Whether a path names a key: exactly, or with '_' for each space, since a script line
// splits at spaces ("Directional_Light" for "Directional Light").
bool NameMatches(std::string_view key, std::string_view path);
// How much of `path` the key takes when the path goes on past it ("Player" in
// "Player.position.x" takes 7), or npos.
size_t MatchPrefix(std::string_view key, std::string_view path);

// Keys for names that repeat: "Text", "Text~2", "Text~3", ... in the order asked.
class UniqueNames {
  public:
    std::string Next(const std::string& name);

  private:
    std::set<std::string> taken_;
};

// One thing a view lists, under its key, with the fields it shows (and `set` writes).
struct Entry {
    std::string key;
    std::function<void(DumpVisitor&)> visit;
};

// The entries as one object of nested field objects, by key.
nlohmann::json DumpEntries(const std::vector<Entry>& entries);
// Writes `value` at `path` ("Player.position.x"): the longest key the path starts with,
// then that entry's field. `shown` is the whole path as the user wrote it, for messages.
bool SetInEntries(const std::vector<Entry>& entries, std::string_view path,
                  const std::string& value, const std::string& shown, std::string& error);

}  // namespace app
