/*
 * Checks components that list their members as rows of a compile-time table. Showing fields,
 * visiting saved values and walking references all start from that one table, and recording
 * visitors note the names, order and values they are handed. The visitors also write through the
 * references they get, which shows whether a settable row gives out the member itself or a copy.
 * Later tests repeat this for arrays listed slot by slot.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>

#include "engine/core/field_table.h"
#include "engine/core/scene.h"

namespace {

using engine::GameObject;
using engine::ObjectRef;
using engine::Scene;

// Has no field table of its own; it serves as the target of a typed reference and as the source of
// a computed figure.
class Lamp : public engine::ComponentOf<Lamp> {
  public:
    float intensity = 1;
};

// One row of every kind, the way a game component lists its fields.
class Keeper : public engine::ComponentWithFields<Keeper> {
  public:
    int money = 3;
    float speed = 6;
    bool ready = true;
    std::string idioma = "English";
    ObjectRef part;
    ObjectRef outside;
    // Empty unless a test sets it, so the row computed from it has to check before reading and
    // falls back to 0.
    engine::Ref<Lamp> lamp;
    std::array<ObjectRef, 2> marks;

    // A saved row carries two names, the one shown and the key it is saved under, and these may
    // differ, as "money" and "coins" do. Plain fields are settable but not saved, shown rows and
    // figures are read-only, and reference rows are left out of Reflect. The row order is the
    // order visitors see, so moving a row changes what the tests expect.
    static constexpr auto Fields() {
        return std::tuple{
            engine::Saved("money", &Keeper::money, "coins"),
            engine::Field("speed", &Keeper::speed),
            engine::Shown("ready", &Keeper::ready),
            engine::Saved("idioma", &Keeper::idioma, "idioma"),
            engine::Shown("timer", &Keeper::timer),
            engine::Reference("part", &Keeper::part),
            engine::Reference("outside", &Keeper::outside),
            engine::Reference("lamp", &Keeper::lamp),
            engine::Reference("marks", &Keeper::marks),
            engine::Figure("lamp.intensity",
                           [](const Keeper& k) { return k.lamp ? k.lamp->intensity : 0.0f; }),
        };
    }

  private:
    float timer = 0.5f;  // private rows are listed like public ones
};

// Records what a walk shows: the value as text, and whether it could be written.
class Recorder : public engine::FieldVisitor {
  public:
    struct Seen {
        std::string value;
        bool settable;
    };
    // A name visited twice keeps only its last value here, while the order string lists both
    // visits.
    std::map<std::string, Seen, std::less<>> seen;
    // A space follows each name, so expected strings end in one too.
    std::string order;

    void Field(std::string_view n, bool& v) override { Add(n, v ? "true" : "false", true); }
    void Field(std::string_view n, int& v) override { Add(n, std::to_string(v), true); }
    void Field(std::string_view n, int64_t& v) override { Add(n, std::to_string(v), true); }
    void Field(std::string_view n, float& v) override {
        Add(n, std::to_string(v), true);
        v += 1;  // proves the member itself was handed out
    }
    void Field(std::string_view n, std::string& v) override { Add(n, v, true); }
    void ReadOnly(std::string_view n, double v) override { Add(n, std::to_string(v), false); }
    void ReadOnly(std::string_view n, std::string_view v) override {
        Add(n, std::string(v), false);
    }

  private:
    void Add(std::string_view name, std::string value, bool settable) {
        seen[std::string(name)] = {std::move(value), settable};
        order += std::string(name) + " ";
    }
};

TEST(FieldTable, ReflectShowsEveryValueRowInTableOrderAndOnlySettableOnesAsFields) {
    Scene scene;
    Keeper& keeper = scene.Create("keeper").AddComponent<Keeper>();
    Recorder recorder;
    keeper.Reflect(recorder);
    // The four reference rows are missing here because they are walked separately.
    EXPECT_EQ(recorder.order, "money speed ready idioma timer lamp.intensity ");
    EXPECT_TRUE(recorder.seen["money"].settable);
    EXPECT_TRUE(recorder.seen["speed"].settable);
    EXPECT_FALSE(recorder.seen["ready"].settable);
    EXPECT_FALSE(recorder.seen["timer"].settable);
    EXPECT_FALSE(recorder.seen["lamp.intensity"].settable);
    EXPECT_EQ(recorder.seen["lamp.intensity"].value, std::to_string(0.0));
    // The speed starts at 6 and the recorder added 1 to what it was given.
    EXPECT_FLOAT_EQ(keeper.speed, 7);  // the settable float was the member itself
}

TEST(FieldTable, SavedRowsAreVisitedUnderTheirSaveKeysOnly) {
    Scene scene;
    Keeper& keeper = scene.Create("keeper").AddComponent<Keeper>();
    Recorder recorder;
    keeper.VisitSaved(recorder);
    // The speed can be set but has no save key, so it does not appear.
    EXPECT_EQ(recorder.order, "coins idioma ");
    EXPECT_EQ(recorder.seen["coins"].value, "3");
}

TEST(FieldTable, EveryReferenceRowFollowsATemplateCopy) {
    Scene scene;
    GameObject& world = scene.Create("world");
    GameObject& prototype = scene.CreateTemplate("keeper");
    // Part and glow are children of the template, so they are copied with it; world stands outside
    // and is not.
    GameObject& part = scene.Create("part", &prototype);
    GameObject& glow = scene.Create("glow", &prototype);
    Lamp& lamp = glow.AddComponent<Lamp>();
    Keeper& keeper = prototype.AddComponent<Keeper>();
    keeper.part = &part;
    keeper.outside = &world;
    keeper.lamp = &lamp;
    // One target inside the template and one outside, so each element has to be redirected or kept
    // by itself.
    keeper.marks = {&part, &world};

    // References into the template's tree must now point at the matching object of the copy; those
    // leading outside must still point at the original target.
    GameObject& copy = scene.Instantiate(prototype, {});
    Keeper& copied = *copy.GetComponent<Keeper>();
    // Children are expected in the order they were created: part is 0 and glow is 1.
    GameObject* copiedPart = copy.transform().GetChild(0);
    GameObject* copiedGlow = copy.transform().GetChild(1);
    EXPECT_EQ(copied.part.get(), copiedPart);
    EXPECT_EQ(copied.outside.get(), &world);
    EXPECT_EQ(copied.lamp.get(), copiedGlow->GetComponent<Lamp>());
    EXPECT_EQ(copied.marks[0].get(), copiedPart);
    EXPECT_EQ(copied.marks[1].get(), &world);

    // Every reference row is walked, so a test over all tables can check them all.
    std::string names;
    // The callback takes auto& because the rows hold different types: an object reference, a
    // component reference and an array.
    engine::ForEachReferenceRow(
        copied, [&](std::string_view name, auto&) { names += std::string(name) + " "; });
    // The marks are one row although they hold two references.
    EXPECT_EQ(names, "part outside lamp marks ");
}

}  // namespace

// A per-slot array listed as one named field per slot, in an order of its own, the way the
// game lists a flag or a drawing it holds for each cape.
struct Drawing {
    // This is the text an asset row shows for its slot.
    std::string name;
};

// The starting values differ between slots and the rows are not in array order, so a row reading
// the wrong index gives a visibly wrong result.
class Wardrobe : public engine::ComponentWithFields<Wardrobe> {
  public:
    std::array<bool, 3> worn{false, true, false};
    std::array<int, 3> prices{10, 20, 30};
    // The middle slot is empty on purpose, to cover an asset row with nothing to show.
    std::array<std::shared_ptr<Drawing>, 3> looks{std::make_shared<Drawing>(Drawing{"red"}),
                                                  nullptr,
                                                  std::make_shared<Drawing>(Drawing{"blue"})};

    static constexpr auto Fields() {
        using W = Wardrobe;
        // Slot numbers count from 0, so "second" is index 1 and "lookThird" is index 2.
        return std::tuple{
            engine::SavedSlot("second", &W::worn, 1, "wornSecond"),
            engine::SavedSlot("first", &W::worn, 0, "wornFirst"),
            engine::FieldSlot("priceThird", &W::prices, 2),
            engine::AssetSlot("lookThird", &W::looks, 2),
            engine::AssetSlot("lookSecond", &W::looks, 1),
        };
    }
};

// Writes what it is handed, so a row pointing at the wrong slot shows in the member.
class Writer : public Recorder {
  public:
    // The value is recorded before it is flipped, so the recorder holds what the member was and
    // the member what was written.
    void Field(std::string_view n, bool& v) override {
        Recorder::Field(n, v);
        v = !v;
    }
    void Field(std::string_view n, int& v) override {
        Recorder::Field(n, v);
        v += 1;
    }
};

TEST(FieldTable, SlotRowsShowSetAndSaveTheirOwnSlotUnderTheirOwnNames) {
    Scene scene;
    Wardrobe& wardrobe = scene.Create("wardrobe").AddComponent<Wardrobe>();
    Writer shown;
    wardrobe.Reflect(shown);
    EXPECT_EQ(shown.order, "second first priceThird lookThird lookSecond ");
    EXPECT_EQ(shown.seen["second"].value, "true");
    EXPECT_EQ(shown.seen["first"].value, "false");
    EXPECT_EQ(shown.seen["priceThird"].value, "30");
    EXPECT_TRUE(shown.seen["priceThird"].settable);
    EXPECT_EQ(shown.seen["lookThird"].value, "blue");
    EXPECT_FALSE(shown.seen["lookThird"].settable);
    EXPECT_EQ(shown.seen["lookSecond"].value, "") << "an empty slot shows no name";
    // The walk flipped slots 1 and 0, turning {false, true, false} into {true, false, false}; slot
    // 2 has no row and stays as it was.
    EXPECT_EQ(wardrobe.worn, (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(wardrobe.prices, (std::array<int, 3>{10, 20, 31}));

    // A fresh visitor is needed because the order string keeps growing across walks.
    Writer saved;
    wardrobe.VisitSaved(saved);
    EXPECT_EQ(saved.order, "wornSecond wornFirst ") << "only the saved slots, under their keys";
    // Recorded values are those the first walk left behind, and this walk flips them again, which
    // brings the array back to its starting state.
    EXPECT_EQ(saved.seen["wornSecond"].value, "false");
    EXPECT_EQ(saved.seen["wornFirst"].value, "true");
    EXPECT_EQ(wardrobe.worn, (std::array<bool, 3>{false, true, false}));
}
