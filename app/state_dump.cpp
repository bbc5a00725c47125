#include "app/state_dump.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/scene.h"

namespace app {
namespace {

using nlohmann::json;

// Six significant digits: enough to read a dump, and free of float-to-double noise.
double Tidy(double value) {
    if (!std::isfinite(value)) return value;
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return std::strtod(text, nullptr);
}

json Number(double value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    return Tidy(value);
}

class JsonWriter : public engine::FieldVisitor {
  public:
    explicit JsonWriter(json& out) : out_(out) {}
    void Field(std::string_view name, bool& v) override { out_[std::string(name)] = v; }
    void Field(std::string_view name, int& v) override { out_[std::string(name)] = v; }
    void Field(std::string_view name, int64_t& v) override { out_[std::string(name)] = v; }
    void Field(std::string_view name, float& v) override { out_[std::string(name)] = Number(v); }
    void Field(std::string_view name, std::string& v) override { out_[std::string(name)] = v; }
    void ReadOnly(std::string_view name, double v) override { out_[std::string(name)] = Number(v); }
    void ReadOnly(std::string_view name, std::string_view v) override {
        out_[std::string(name)] = std::string(v);
    }

  private:
    json& out_;
};

template <class T>
bool ParseInteger(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseFloat(const std::string& text, float& out) {
    double d = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = static_cast<float>(d);
    return true;
}

class FieldSetter : public engine::FieldVisitor {
  public:
    FieldSetter(std::string_view field, const std::string& value) : field_(field), value_(value) {}

    void Field(std::string_view name, bool& v) override {
        if (!Mine(name)) return;
        if (value_ == "true" || value_ == "1")
            v = true;
        else if (value_ == "false" || value_ == "0")
            v = false;
        else
            Reject("true or false");
    }
    void Field(std::string_view name, int& v) override {
        if (Mine(name) && !ParseInteger(value_, v)) Reject("a whole number");
    }
    void Field(std::string_view name, int64_t& v) override {
        if (Mine(name) && !ParseInteger(value_, v)) Reject("a whole number");
    }
    void Field(std::string_view name, float& v) override {
        if (Mine(name) && !ParseFloat(value_, v)) Reject("a number");
    }
    void Field(std::string_view name, std::string& v) override {
        if (Mine(name)) v = value_;
    }
    void ReadOnly(std::string_view name, double) override {
        if (Mine(name)) error = "is read-only";
    }
    void ReadOnly(std::string_view name, std::string_view) override {
        if (Mine(name)) error = "is read-only";
    }

    bool found = false;
    std::string error;

  private:
    bool Mine(std::string_view name) {
        if (name != field_) return false;
        found = true;
        return true;
    }
    void Reject(const char* expected) { error = std::string("needs ") + expected; }
    std::string_view field_;
    const std::string& value_;
};

// The first dumped component of each type, in creation order.
template <class Visit>
void ForEachDumped(engine::Scene& scene, Visit visit) {
    std::vector<const std::string*> seen;
    for (engine::Component* c : scene.components()) {
        if (!c->Dumped()) continue;
        const std::string& name = c->TypeName();
        bool known = false;
        for (const std::string* s : seen) known |= *s == name;
        if (known) continue;
        seen.push_back(&name);
        visit(name, *c);
    }
}

}  // namespace

json DumpState(engine::Scene& scene, const std::vector<DumpSection>& sections) {
    json out;
    out["frame"] = scene.time().frameCount;
    out["time"] = Number(scene.time().time);
    out["timeScale"] = Number(scene.time().timeScale);
    json& objects = out["objects"] = json::object();
    for (std::string_view tag : {"Player", "Terrain", "Stars", "Mountain", "Thunder"})
        objects[std::string(tag)] = scene.FindAllWithTag(tag).size();
    ForEachDumped(scene, [&](const std::string& name, engine::Component& c) {
        json fields = json::object();
        JsonWriter writer(fields);
        c.Reflect(writer);
        out[name] = std::move(fields);
    });
    for (const DumpSection& section : sections) section(scene, out);
    return out;
}

bool SelectPaths(const json& full, const std::vector<std::string>& paths, json& out,
                 std::string& error) {
    out = json::object();
    out["frame"] = full.at("frame");
    for (const std::string& path : paths) {
        // Field names may hold dots themselves ("dirLight.intensity"): a key that matches
        // the whole rest of the path wins over splitting it further.
        const json* node = &full;
        std::string rest = path;
        for (;;) {
            if (node->is_object() && node->contains(rest)) {
                node = &(*node)[rest];
                break;
            }
            size_t dot = rest.find('.');
            std::string key = rest.substr(0, dot);
            if (dot == std::string::npos || !node->is_object() || !node->contains(key)) {
                error = "unknown path '" + path + "'";
                return false;
            }
            node = &(*node)[key];
            rest = rest.substr(dot + 1);
        }
        out[path] = *node;
    }
    return true;
}

bool SetPath(engine::Scene& scene, const std::string& path, const std::string& value,
             std::string& error) {
    if (path == "timeScale") {
        // Far past the game's own 0 and 1 a frame would need more physics steps than it
        // can run; infinity and NaN would never end it.
        constexpr float kMaxTimeScale = 100;
        float scale = 0;
        if (!ParseFloat(value, scale) || !(scale >= 0 && scale <= kMaxTimeScale)) {
            error = "timeScale needs a number from 0 to 100";
            return false;
        }
        scene.time().timeScale = scale;
        return true;
    }
    auto dot = path.find('.');
    if (dot == std::string::npos) {
        error = "unknown path '" + path + "' (expected Component.field or timeScale)";
        return false;
    }
    std::string type = path.substr(0, dot);
    std::string field = path.substr(dot + 1);
    bool typeFound = false;
    FieldSetter setter(field, value);
    ForEachDumped(scene, [&](const std::string& name, engine::Component& c) {
        if (name != type) return;
        typeFound = true;
        c.Reflect(setter);
    });
    if (!typeFound || !setter.found) {
        error = "unknown path '" + path + "'";
        return false;
    }
    if (!setter.error.empty()) {
        error = "'" + path + "' " + setter.error + ", not '" + value + "'";
        return false;
    }
    return true;
}

}  // namespace app
