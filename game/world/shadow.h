#pragma once

#include "engine/core/field_table.h"
#include "engine/core/routine.h"
#include "game/common/field_types.h"
#include "game/common/partner.h"

#include "game/world/world_tuning.h"

namespace game {

class CharacterState;

// The darkness that climbs after the character, swallows what falls behind and ends the
// run when it catches up.
class Shadow : public engine::ComponentWithFields<Shadow> {
  public:
    float shadowSpeed = 0;
    ImageRef blackFade;
    bool dead = false;

    // Tuning (scene values): the speed rule.
    float farDistance = tuning::kShadowFarDistance;
    float farSpeed = tuning::kShadowFarSpeed;
    float nearSpeed = tuning::kShadowNearSpeed;
    float nearSpeedHigh = tuning::kShadowNearSpeedHigh;
    int highScore = tuning::kShadowHighScore;
    // While the character waits in the menus the Shadow's creep stops this far below it,
    // clear of the ledge and the scenery around it: waiting there never ends a run.
    float menuGap = tuning::kShadowMenuGap;
    // Tuning (scene values): the throb of its audio source's clip while a run is live,
    // quicker and louder as it nears the character.
    float rumbleHearing = tuning::kRumbleHearing;
    float rumbleSlowest = tuning::kRumbleSlowest;
    float rumbleFastest = tuning::kRumbleFastest;
    float rumbleQuietest = tuning::kRumbleQuietest;

    // Named slot, filled by the scene builder: the Shadow's first child, the glow along its
    // top edge that the run flow shows when a run starts and hides on the final death screen.
    ObjectRef glow;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    bool Dumped() const override { return true; }
    static constexpr auto Fields();

    // The hollow cape has saved the character since the scene was loaded.
    bool HollowLimit() const { return hollowLimit; }

  private:
    engine::Routine Fade();
    // The catch: the run ends, or the hollow cape's one rescue starts.
    void Catch(CharacterState& caught);
    // The character is under the Shadow's top edge, wherever it is across: a character the
    // mouth never met (off to a side, or past it in one step) is swallowed all the same.
    bool Below(const CharacterState& character) const;
    void Rumble(float gap);

    Partner<CharacterState> player = nullptr;
    bool hollowLimit = false;
    // Scaled seconds until the next throb may sound, and how loud the last one was (a
    // share of the audio source's volume).
    float rumbleWait = 0;
    float rumbleLoudness = 0;
};

constexpr auto Shadow::Fields() {
    using S = Shadow;
    using engine::Field, engine::Reference;
    return std::tuple{
        Field("shadowSpeed", &S::shadowSpeed),
        Reference("blackFade", &S::blackFade),
        Reference("glow", &S::glow),
        Field("dead", &S::dead),
        Field("farDistance", &S::farDistance),
        Field("farSpeed", &S::farSpeed),
        Field("nearSpeed", &S::nearSpeed),
        Field("nearSpeedHigh", &S::nearSpeedHigh),
        Field("highScore", &S::highScore),
        Field("menuGap", &S::menuGap),
        Field("hollowLimit", &S::hollowLimit),
        Field("rumbleHearing", &S::rumbleHearing),
        Field("rumbleSlowest", &S::rumbleSlowest),
        Field("rumbleFastest", &S::rumbleFastest),
        Field("rumbleQuietest", &S::rumbleQuietest),
        Field("rumbleWait", &S::rumbleWait),
        Field("rumbleLoudness", &S::rumbleLoudness),
    };
}

}  // namespace game
