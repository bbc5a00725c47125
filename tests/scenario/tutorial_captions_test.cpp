#include <string>

#include "engine/ui/label.h"
#include "game/localisation/languages.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

class TutorialCaptions : public ScenarioTest,
                         public ::testing::WithParamInterface<game::Language> {};

// The captions that repeat the first panel's are in the player's language while their
// panels are still hidden, so none reads "Continue" in the first frame it shows.
TEST_P(TutorialCaptions, RepeatedContinueCaptionsAreReadyBeforeTheyShow) {
    app::Options options = Game::MakeOptions(1, dataDir());
    options.lang = GetParam().deviceCodes.front();
    app::GameApp app(options);
    app.Frame(app.frameTime());
    app.Frame(app.frameTime());
    auto find = [&](const std::string& name) -> std::string {
        for (engine::Component* c : app.scene().components())
            if (c->gameObject().name() == name)
                if (auto* label = c->gameObject().GetComponentInChildren<engine::Label>())
                    return label->text;
        return "<no " + name + ">";
    };
    const std::string first = find("FirstTutorialContinue");
    ASSERT_NE(first, "Continue") << "the first caption itself is not translated";
    for (const char* control :
         {"SixthTutorialContinue", "KennenTutorial1Continue", "KennenTutorial2Continue"}) {
        SCOPED_TRACE(control);
        EXPECT_EQ(find(control), first);
    }
}

// Every language but the first, whose caption is the scene's own "Continue".
INSTANTIATE_TEST_SUITE_P(Languages, TutorialCaptions,
                         ::testing::ValuesIn(game::kLanguages.begin() + 1, game::kLanguages.end()),
                         [](const auto& row) {
                             return std::string(row.param.deviceCodes.front());
                         });

}  // namespace
}  // namespace scenario
