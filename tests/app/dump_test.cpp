/*
 * Checks the state dump, the JSON view of a running game, and the paths that `dump` reads and
 * `set` writes. Some tests run the real binary on a script and parse its output lines, and others
 * launch a game through the scenario fixture and call Dump, SelectPaths and SetPath directly.
 * NameRecorder links the dump to the engine: it collects the names a component lists in Reflect,
 * and the tests look each one up in the dump. The last tests use small scenes of their own for
 * template names, sound playback and the list of service calls.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/state_dump.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animator.h"
#include "engine/render/light.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/carousel.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/capes/cape_table.h"
#include "game/scene/scenes.h"
#include "game/services/games_service.h"
#include "tests/scenario/scenario_fixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The default exit code is overwritten by RunScript once the program has ended.
struct ScriptRun {
    int exitCode = 0;
    std::vector<json> dumps;  // one per `dump` line, in order
    std::string err;
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The real binary on a script, its dump lines parsed.
ScriptRun RunScript(const std::string& script, const std::string& args = "") {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder. Calls within one process follow one another, and each removes the folder
    // when it is done, so the next starts without saved data.
    fs::path dir = fs::temp_directory_path() / ("lumivale-dump-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The temporary stream is closed at the end of this statement, so the script is fully written
    // before the program opens it.
    std::ofstream(dir / "script.txt") << script;
    std::string command = std::string(LUMIVALE_BINARY) + " --headless --seed 3 --data-dir " +
                          (dir / "data").string() + " " + args + " --script " +
                          (dir / "script.txt").string() + " >" + (dir / "out").string() + " 2>" +
                          (dir / "err").string();
    int status = std::system(command.c_str());
    ScriptRun run;
    run.exitCode = WEXITSTATUS(status);
    run.err = ReadAll(dir / "err");
    std::istringstream out(ReadAll(dir / "out"));
    // Each output line has to be JSON of its own, since json::parse throws on anything else.
    for (std::string line; std::getline(out, line);) run.dumps.push_back(json::parse(line));
    fs::remove_all(dir);
    return run;
}

TEST(DumpBodies, ShowTheFallMovesOnSetAndNameTheirTemplates) {
    // The first dump names two paths and the second names none, which gives the whole state. The
    // bot needs its twelve seconds to climb to platforms that are copied from templates while the
    // game runs.
    ScriptRun run = RunScript(
        "frames 10\n"
        "set bodies.Player.position.y 20\n"
        "frames 6\n"
        "dump bodies.Player bodies.Terrain.0\n"
        "bot on\n"
        "seconds 12\n"
        "dump\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 2u);

    // A dump of chosen paths is flat, with the whole path as the key. The full dump further down
    // is nested, so there the same entry is reached by way of "bodies" and then "Terrain".
    const json& player = run.dumps[0]["bodies.Player"];
    // Lifted to 20 by `set`, then a tenth of a second of falling.
    EXPECT_LT(player["position"]["y"].get<double>(), 20);
    // Six frames at 60 fps are 0.1 seconds. With a gravity of 9.81 a body falls about 0.05 in that
    // time, so the bound of 19 leaves plenty of room and still shows that `set` moved the player.
    EXPECT_GT(player["position"]["y"].get<double>(), 19);
    EXPECT_LT(player["velocity"]["y"].get<double>(), 0);
    EXPECT_EQ(player["body"], "Dynamic");
    EXPECT_GT(player["gravityScale"].get<double>(), 0);
    EXPECT_TRUE(player["template"].is_null());
    EXPECT_TRUE(player["parent"].is_null());
    const json& ground = run.dumps[0]["bodies.Terrain.0"];
    EXPECT_EQ(ground["name"], "Start Platform 1");
    EXPECT_TRUE(ground["template"].is_null()) << "built with the scene, not copied";

    const json& full = run.dumps[1];
    const json& terrain = full["bodies"]["Terrain"];
    ASSERT_GT(terrain.size(), 3u) << "the bot should have climbed into generated platforms";
    // Counts the platforms that were really checked. Platforms built with the scene are skipped,
    // and if all were, the loop would pass without testing anything.
    int copies = 0;
    for (const json& platform : terrain) {
        if (platform["template"].is_null()) continue;
        ++copies;
        // A copy keeps its template's name, and the template says which one it was.
        EXPECT_EQ(platform["template"], platform["name"]);
        EXPECT_NE(platform["name"].get<std::string>().find("Platform "), std::string::npos);
        EXPECT_TRUE(platform["velocity"].is_null()) << "platforms have no body of their own";
    }
    EXPECT_GT(copies, 0);
    // The same things are counted in separate sections of the dump, and these checks make sure the
    // sections agree within one dump.
    EXPECT_EQ(full["objects"]["Terrain"].get<size_t>(), terrain.size());
    EXPECT_EQ(full["counts"]["ShootingStar"].get<size_t>(), full["bodies"]["ShootingStar"].size());
    EXPECT_EQ(full["counts"]["Star"].get<size_t>(), full["bodies"]["Star"].size());
    EXPECT_EQ(full["counts"]["starFieldBlocks"], full["objects"]["Stars"]);
    EXPECT_FALSE(full["bodies"]["Shadow"].is_null());
}

// Each path the dump shows, written by `set` and read back by `dump`.
TEST(DumpSet, WritesWhatEachSectionShows) {
    struct Case {
        const char* path;
        const char* value;
        // Compared as JSON, where a whole number equals a fraction of the same value, so 2 matches
        // a dumped 2.0.
        json expected;
    };
    // A script splits its lines at spaces, so names such as "Start Platform 2" are written with
    // underscores. The 0.3 for the light has no exact float form, so the dump must print it in its
    // short form for the comparison to hold.
    const std::vector<Case> cases = {
        {"bodies.Shadow.position.y", "-3.5", -3.5},
        {"bodies.Terrain.1.position.x", "1.25", 1.25},
        {"bodies.Player.velocity.x", "2", 2},
        {"bodies.Player.gravityScale", "0.5", 0.5},
        {"bodies.Player.angularVelocity", "1.5", 1.5},
        {"looks.Player.flipX", "true", true},
        {"looks.Player.color.a", "0.25", 0.25},
        {"looks.Player.animator.flags.WakeUp", "true", true},
        {"looks.Player.animator.numbers.yPos", "4", 4},
        {"looks.Start_Platform_2.active", "false", false},
        {"sounds.Player.volume", "0.5", 0.5},
        {"lights.Directional_Light.intensity", "0.3", 0.3},
        {"widgets.labels.Continue.text", "Again?", "Again?"},
        {"widgets.images.Emblem.active", "false", false},
        {"services.games.signedIn", "true", true},
        {"carousels.ShopCarousel.scrollPosition", "2", 2},
        {"carousels.ShopCarousel.swipeEnabled", "false", false},
    };
    // Each `dump` follows its `set` with no frame between them, so the game gets no chance to
    // change a value before it is read back.
    std::string script = "frames 2\n";
    for (const Case& c : cases)
        script += std::string("set ") + c.path + " " + c.value + "\ndump " + c.path + "\n";
    ScriptRun run = RunScript(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Stops the test if a dump is missing, because the loop below pairs dumps with rows by index.
    ASSERT_EQ(run.dumps.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(run.dumps[i][cases[i].path], cases[i].expected) << cases[i].path;
}

class DumpRefusals : public scenario::ScenarioTest {};

TEST_F(DumpRefusals, SetAndDumpNameWhatTheyCannotReach) {
    scenario::Game& game = Launch();
    game.Frame();
    // Taken before the refused writes and compared after the last one. No frame runs in between,
    // so a difference could come only from a write that took effect.
    const json before = game.app().Dump()["bodies"]["Player"];
    struct Case {
        const char* path;
        const char* value;  // null: ask `dump` for the path instead
        const char* message;
    };
    // The rows cover different reasons for a refusal: a name that does not exist, a path that
    // stops at a group such as `position`, a read-only field, a value of the wrong form, and a
    // field whose component is absent. The message has to tell them apart, because the caller gets
    // just false otherwise.
    for (Case c : {
             Case{"bodies.Nobody.position.x", "1", "unknown path 'bodies.Nobody.position.x'"},
             Case{"bodies.Terrain.99.position.x", "1", "unknown path"},
             Case{"bodies.Player.position", "3", "e.g. 'bodies.Player.position.x'"},
             Case{"bodies.Player.name", "Bob", "'bodies.Player.name' is read-only"},
             Case{"bodies.Player.position.x", "nan", "needs a finite number, not 'nan'"},
             Case{"bodies.Shadow.velocity.x", "1", "not there"},  // no body to push
             Case{"looks.Player.sprite", "x", "read-only"},
             Case{"looks.Player.flipX", "maybe", "needs true or false"},
             Case{"counts.Star", "3", "read-only"},
             Case{"screens.StartMenu", "false", "read-only"},
             Case{"bodies", "1", "name one of them"},
             Case{"bodies.Terrain.99", nullptr, "unknown path"},
             Case{"looks.Nobody.flipX", nullptr, "unknown path"},
         }) {
        std::string error;
        bool done = false;
        if (c.value) {
            done = app::SetPath(game.app().scene(), c.path, c.value, error);
        } else {
            json picked;
            // `dump` works on a finished JSON document, whereas `set` above goes to the live
            // scene, so the two need separate checks for unknown paths.
            done = app::SelectPaths(game.app().Dump(), {c.path}, picked, error);
        }
        EXPECT_FALSE(done) << c.path;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.path << ": " << error;
    }
    EXPECT_EQ(game.app().Dump()["bodies"]["Player"], before) << "a refused write changed nothing";
}

// Every name a component's field list gives, in the order given.
class NameRecorder final : public engine::FieldVisitor {
  public:
    std::vector<std::string> names;
    // A visitor receives each field by reference and could change it. This one ignores the value,
    // so recording the names leaves the component as it was.
    void Field(std::string_view name, bool&) override { Add(name); }
    void Field(std::string_view name, int&) override { Add(name); }
    void Field(std::string_view name, int64_t&) override { Add(name); }
    void Field(std::string_view name, float&) override { Add(name); }
    void Field(std::string_view name, std::string&) override { Add(name); }
    void ReadOnly(std::string_view name, double) override { Add(name); }
    void ReadOnly(std::string_view name, std::string_view) override { Add(name); }
    // A field reported as absent is recorded as well, because the dump has to show its name even
    // when there is no value.
    void Absent(std::string_view name) override { Add(name); }

  private:
    // Stores a copy of the text, so the list does not depend on how long the caller's view stays
    // valid.
    void Add(std::string_view name) { names.emplace_back(name); }
};

class DumpEngineFields : public scenario::ScenarioTest {};

// The views show an engine component by its own field list, so whatever it lists (a field
// added to it tomorrow) is in the dump under the object's entry, with nothing else to add.
TEST_F(DumpEngineFields, EachViewShowsEveryFieldItsComponentLists) {
    scenario::Game& game = Launch();
    game.Frame();
    engine::Scene& scene = game.app().scene();
    // The return type is written out because a lambda would otherwise return the object by value.
    // When several objects share the name, the first one is used.
    auto named = [&](std::string_view name) -> engine::GameObject& {
        const auto& all = scene.FindAllNamed(name);
        EXPECT_FALSE(all.empty()) << name;
        return *all.front();
    };
    engine::GameObject& player = *scene.FindWithTag("Player");
    engine::GameObject& shop = scene.FindObjectOfType<engine::Carousel>()->gameObject();
    struct Case {
        std::string entry;  // where the dump shows the component
        engine::Component* component;
    };
    // Pairs a place in the dump with the live component it should show. The animator sits one
    // level below the sprite renderer's entry, since both belong to the look of one object.
    const std::vector<Case> cases = {
        {"bodies.Player", player.GetComponent<engine::Rigidbody>()},
        {"looks.Player", player.GetComponent<engine::SpriteRenderer>()},
        {"looks.Player.animator", player.GetComponent<engine::Animator>()},
        {"sounds.Player", player.GetComponent<engine::AudioSource>()},
        {"lights.Directional_Light", named("Directional Light").GetComponent<engine::Light>()},
        {"carousels." + shop.name(), shop.GetComponent<engine::Carousel>()},
        {"widgets.labels.Continue", named("Continue").GetComponent<engine::Label>()},
        {"widgets.images.Emblem", named("Emblem").GetComponent<engine::Image>()},
    };
    const json dump = game.app().Dump();
    for (const Case& c : cases) {
        // Stops before the null pointer is used, and names the entry that has no component.
        ASSERT_NE(c.component, nullptr) << c.entry;
        NameRecorder listed;
        c.component->Reflect(listed);
        // A component that listed nothing would pass the loop below untested.
        EXPECT_GT(listed.names.size(), 1u) << c.entry;
        for (const std::string& name : listed.names) {
            json picked;
            std::string error;
            // A listed name may itself hold a dot, as velocity.x does. Joining it to the entry
            // gives the same path a script would use, so this also checks that such a path can be
            // found.
            EXPECT_TRUE(app::SelectPaths(dump, {c.entry + "." + name}, picked, error))
                << c.entry << ": " << error;
        }
    }
}

// An animator shows its set by the name of the game's field that holds it, for whichever
// cape the character wears; a set no field names shows its states, and no set is null.
TEST_F(DumpEngineFields, AnAnimatorShowsItsSetByTheFieldThatHoldsIt) {
    struct Case {
        std::optional<game::Cape> worn;  // none: no cape at all
        json character;
    };
    // The first row wears no cape and expects JSON null. The others come from the game's own
    // table, so a cape added there is tested without a change here.
    std::vector<Case> cases = {{std::nullopt, nullptr}};
    for (const game::CapeRow& cape : game::kCapes)
        cases.push_back({cape.cape, std::string(cape.animatorField)});
    for (const Case& c : cases) {
        scenario::Game& game = Launch();
        game.Frame();  // the save is loaded by now
        for (const game::CapeRow& each : game::kCapes)
            game.player().capeWorn[each.cape] = each.cape == c.worn;
        // Changing the flags alone is not relied on: LoadCape is called to apply them, and a frame
        // runs before the dump is taken.
        game.player().LoadCape();
        game.Frame();
        const json looks = game.app().Dump()["looks"];
        EXPECT_EQ(looks["Player"]["animator"]["set"], c.character) << c.character;
        EXPECT_EQ(looks["Play"]["animator"]["set"], "(Rest, Pressed)");
        EXPECT_EQ(looks["Tree"]["animator"]["set"], "(Sway)");
    }
}

// An object without a body lists the body's fields as not there, and `set` says so.
TEST_F(DumpEngineFields, AnObjectWithoutABodyShowsTheBodysFieldsAsMissing) {
    scenario::Game& game = Launch();
    game.Frame();
    const json ground = game.app().Dump()["bodies"]["Terrain"][0];
    NameRecorder listed;
    // A body created just for its list of fields. It is attached to no object, so the names come
    // from the class and not from the platform being checked.
    engine::Rigidbody().Reflect(listed);
    for (const std::string& name : listed.names) {
        // Keeps the part before the first dot: velocity.x becomes velocity. A name without a dot,
        // such as gravityScale, stays whole, because find then returns npos and substr takes
        // everything.
        const std::string group = name.substr(0, name.find('.'));
        ASSERT_TRUE(ground.contains(group)) << group;
        // The kind of body is the exception: it says "none" in words, while the other fields are
        // null.
        if (group == "body")
            EXPECT_EQ(ground[group], "none");
        else
            EXPECT_TRUE(ground[group].is_null()) << group;
    }
    std::string error;
    EXPECT_FALSE(app::SetPath(game.app().scene(), "bodies.Terrain.0.angularVelocity", "1", error));
    EXPECT_NE(error.find("not there"), std::string::npos) << error;
}

TEST(SelectPaths, WalksListsSpacesAndDottedKeys) {
    // Built to hold the awkward cases: a key with a dot beside a shorter key that matches its
    // first part, a list reached by index, and a key with a space. Taking the shorter "dirLight"
    // would end at a string and miss the 0.5.
    json full = {{"frame", 7},
                 {"PlayerController", {{"dirLight.intensity", 0.5}, {"dirLight", "not me"}}},
                 {"bodies", {{"Terrain", json::array({{{"name", "a"}}, {{"name", "b"}}})}}},
                 {"lights", {{"Directional Light", {{"intensity", 1}}}}}};
    json out;
    std::string error;
    ASSERT_TRUE(app::SelectPaths(full,
                                 {"PlayerController.dirLight.intensity", "bodies.Terrain.1.name",
                                  "lights.Directional_Light.intensity", "bodies.Terrain"},
                                 out, error))
        << error;
    // The frame number comes along although no path asked for it.
    EXPECT_EQ(out["frame"], 7);
    EXPECT_EQ(out["PlayerController.dirLight.intensity"], 0.5);
    EXPECT_EQ(out["bodies.Terrain.1.name"], "b");
    EXPECT_EQ(out["lights.Directional_Light.intensity"], 1);
    EXPECT_EQ(out["bodies.Terrain"].size(), 2u);
    // The list has entries 0 and 1, so index 2 is just past its end. The others are an index that
    // is not a number, a negative one, half of a key, and a step into a plain number.
    for (const char* bad : {"bodies.Terrain.2.name", "bodies.Terrain.x", "bodies.Terrain.-1",
                            "lights.Directional", "frame.x"}) {
        EXPECT_FALSE(app::SelectPaths(full, {bad}, out, error)) << bad;
        EXPECT_NE(error.find("unknown path"), std::string::npos) << bad;
    }
}

TEST(DumpOrigin, CopiesNameTheTemplateTheirTreeCameFrom) {
    engine::Scene scene{game::AddSystems};
    engine::GameObject& prototype = scene.CreateTemplate("Platform 1");
    // The second argument makes the star a child of the template, so copying the template copies a
    // small tree.
    scene.Create("Star", &prototype);
    engine::GameObject& plain = scene.Create("Crate");

    engine::GameObject& copy = scene.Instantiate(prototype, {0, 0, 0});
    EXPECT_EQ(copy.templateName(), "Platform 1");
    // The star inside names the whole template, not its own part of it.
    EXPECT_EQ(copy.transform().GetChild(0)->templateName(), "Platform 1");
    // Copying just the star out of the template still gives the name of the whole template.
    EXPECT_EQ(scene.Instantiate(*prototype.transform().GetChild(0), {0, 0, 0}).templateName(),
              "Platform 1");
    // A copy of a copy keeps the name of the first template, while an object that is not a
    // template lends its own name to its copy, as the crate does. The crate itself stays without a
    // template name.
    EXPECT_EQ(scene.Instantiate(copy, {1, 0, 0}).templateName(), "Platform 1");
    EXPECT_EQ(scene.Instantiate(plain, {2, 0, 0}).templateName(), "Crate");
    EXPECT_TRUE(plain.templateName().empty());
}

TEST(DumpSounds, AOneShotPlaysForItsLengthInRealTime) {
    engine::Scene scene{game::AddSystems};
    auto& source = scene.Create("speaker").AddComponent<engine::AudioSource>();
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "chime";
    clip->samples.assign(22050, 100);  // half a second
    source.clip = clip;
    // Time passes with the clip set but before Play, which shows that assigning a clip does not
    // start it.
    scene.Tick(0.1f);
    EXPECT_FALSE(source.playing());
    source.Play();
    EXPECT_TRUE(source.playing());
    scene.time().timeScale = 0;  // a pause does not stop a sound already going
    // Four ticks make 0.4 seconds, still inside the half second of the clip. The next tick of 0.2
    // brings it to 0.6, clearly past the end, so rounding of the float steps cannot decide the
    // result. With the time scale at 0, the sound must be counting the time passed to Tick.
    for (int i = 0; i < 4; ++i) scene.Tick(0.1f);
    EXPECT_TRUE(source.playing());
    scene.Tick(0.2f);
    EXPECT_FALSE(source.playing());
    source.mute = true;
    source.Play();
    EXPECT_FALSE(source.playing()) << "a muted one-shot is never heard";
}

TEST(DumpServices, ListsEachUnlockOnceWithItsCountAndEveryScoreReport) {
    engine::Scene scene{game::AddSystems};
    auto& games = scene.System<game::GamesService>();
    // Three rounds give each achievement a count of 3, and the later unlock of "orion" brings that
    // one to 4.
    for (int frame = 0; frame < 3; ++frame) {
        games.UnlockAchievement("orion");
        games.UnlockAchievement("ursa");
    }
    games.ReportScore(120, "best", nullptr);
    games.UnlockAchievement("orion");
    // Equal to the report before it on purpose: unlocks of one id are merged, but score reports
    // are not, even when they are the same.
    games.ReportScore(120, "best", nullptr);
    using Call = game::GamesService::Call;
    const std::vector<Call>& calls = games.calls();
    // Two unlock entries and two score entries. The last unlock of "orion" came after a score, yet
    // it raises the count of the first entry and adds no new one.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, Call::kUnlock);
    EXPECT_EQ(calls[0].id, "orion");
    EXPECT_EQ(calls[0].times, 4);
    EXPECT_EQ(calls[1].id, "ursa");
    EXPECT_EQ(calls[1].times, 3);
    for (size_t i : {2u, 3u}) {
        EXPECT_EQ(calls[i].kind, Call::kScore);
        EXPECT_EQ(calls[i].id, "best");
        EXPECT_EQ(calls[i].score, 120);
    }
}

}  // namespace
