#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene_system.h"
#include "engine/core/time.h"

namespace engine {

// Owns every object of the running scene and drives the frame. Tick is the whole frame,
// for the window, the headless driver and the tests alike:
//   0. each system's BeginFrame, before the clock moves (the input's feeders, the
//      accelerometer and the autoplayer, put in what they sample and the keys' axis eases;
//      the replay desk takes the frame's input down, or puts a recorded frame's back)
//   1. the clock and the frame count advance
//   2. each system's DeliverInput: the frame's clicks, touches, keys and the driver's
//      presses reach the controls, so a routine a control starts is stamped with this frame
//      and waits exactly as one an Update starts
//   3. Start hooks, in creation order, before a component's first Update
//      (creation hooks, Awake, run as objects are made; for a scene load, all before any
//      Start)
//   4. physics steps of 0.02 s from an accumulator of scaled time: FixedUpdate of every
//      component, then each system's FixedStep (the physics world steps and reports
//      triggers there)
//   5. Update of every enabled component on an active object
//   6. routines resume
//   7. removals, then a requested reload
//   8. each system's EndFrame: the frame's pulses of input end
// Input that is told (window events, the driver's script) is fed between frames and only
// acted on inside one; what is sampled is taken at step 0. Rendering is the app's business
// after Tick.
class Scene {
  public:
    using Builder = std::function<void(Scene&)>;
    // Adds the scene's systems; see AddStandardSystems.
    using SetUp = void (*)(Scene&);

    Scene();
    explicit Scene(SetUp setUp);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    // --- scenes ------------------------------------------------------------------
    // Registers the scene with the given build index.
    void Register(int index, Builder builder);
    // Builds scene `index` now (first load). Awake hooks run once everything exists.
    void Load(int index);
    // Reloads at the end of the frame; objects with keepOnReload survive.
    void RequestReload(int index);
    int currentIndex() const { return currentIndex_; }

    // --- the frame ---------------------------------------------------------------
    // Advances one frame of `frameTime` real seconds (a replay may put the recorded
    // frame's time in its place).
    void Tick(float frameTime);
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    // Scaled time owed to the physics steps: a replay starts its load with the backlog its
    // recording started with, or its steps would fall on other frames.
    double physicsBacklog() const { return accumulator_; }
    void SetPhysicsBacklog(double seconds) { accumulator_ = seconds; }
    // Physics steps run in the last Tick (for tests and the benchmarks).
    int stepsLastFrame() const { return stepsLastFrame_; }

    // --- objects -----------------------------------------------------------------
    GameObject& Create(std::string name, GameObject* parent = nullptr);
    // A template root: an inactive prototype tree owned by the scene. Children created
    // under it are part of the template.
    GameObject& CreateTemplate(std::string name);
    // Deep copy of a template (or of any object) at a world position, with an optional
    // parent. The copy's Awake hooks run before this returns.
    GameObject& Instantiate(const GameObject& original, Vec3 position,
                            GameObject* parent = nullptr);
    // Removes the object and its children at the end of the frame.
    void Remove(GameObject& object);

    GameObject* Resolve(uint32_t slot, uint32_t generation) const;
    // What references resolve against.
    const ObjectSlots& objectSlots() const { return slots_; }

    // --- look-ups (indexed) ------------------------------------------------------
    GameObject* FindWithTag(std::string_view tag) const;
    const std::vector<GameObject*>& FindAllWithTag(std::string_view tag) const;
    // Every live object of that name (templates excluded), in creation order.
    const std::vector<GameObject*>& FindAllNamed(std::string_view name) const;
    template <class T>
    T* FindObjectOfType() const {
        const auto& all = ComponentsOfType(typeid(T));
        return all.empty() ? nullptr : static_cast<T*>(all.front());
    }
    const std::vector<Component*>& ComponentsOfType(const std::type_info& type) const;
    // Every live component in creation order (templates excluded).
    const std::vector<Component*>& components() const { return components_; }
    // Every object of every template tree, for a setting that later copies must carry.
    template <class Visit>
    void ForEachTemplateObject(Visit&& visit) const {
        for (const ObjectSlot& slot : slots_)
            if (slot.object && slot.object->isTemplate()) visit(*slot.object);
    }

    // Layer names map to bits 0..31; unknown names are given the next free layer.
    int LayerFromName(std::string_view name);
    std::string_view LayerName(int layer) const;
    int LayerMaskExcept(std::initializer_list<std::string_view> names);

    // --- watched objects ---------------------------------------------------------
    // A system that keeps something built from objects' shown flags, parents, order of
    // children and scales (the UI's laid-out tree of shown elements) watches the objects it
    // built it from, and rebuilds only when watchedChanges() has moved. It moves when a
    // watched object is shown or hidden, rescaled, reordered among its siblings or given a
    // child; when anything inside a watched tree moves to another parent (a hidden part may
    // give up an element); and when a component on a watched object calls NoteChange for a
    // setting of its own. A removed object counts for nothing here: the watcher's
    // ObjectRemoved hears of it. StartWatching forgets every object watched before it; one
    // watcher a scene.
    void StartWatching() { ++watchRound_; }
    void Watch(GameObject& object) { object.watchRound_ = watchRound_; }
    bool Watched(const GameObject& object) const { return object.watchRound_ == watchRound_; }
    void NoteChange(const GameObject& object) {
        if (Watched(object)) ++watchedChanges_;
    }
    uint64_t watchedChanges() const { return watchedChanges_; }

    // --- routines ----------------------------------------------------------------
    void StartRoutine(GameObject& owner, Routine routine);
    int routineCount() const;
    // Every suspended routine in start order: its owner, what it waits for, its function's
    // name and the frame it last ran in.
    template <class Visit>
    void ForEachRoutine(Visit&& visit) const {
        for (const RunningRoutine& r : routines_)
            if (r.handle)
                visit(r.owner, r.handle.promise().wait, r.handle.promise().name, r.suspendedFrame);
    }

    // --- systems -----------------------------------------------------------------
    // Systems are set up once, before the first load, in the order the frame calls them
    // (see AddStandardSystems). Adding one twice is refused.
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        if (T* existing = FindSystem<T>()) {
            DuplicateSystem(typeid(T));
            return *existing;
        }
        auto owned = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& ref = *owned;
        systems_.push_back({&typeid(T), std::move(owned)});
        return ref;
    }
    // The system of type T; one that was never added is a set-up fault, reported by name.
    template <class T>
    T& System() const {
        if (T* system = FindSystem<T>()) return *system;
        MissingSystem(typeid(T));
    }
    template <class T>
    T* FindSystem() const {
        // By the type_info's address first: comparing type_infos compares their names, and
        // the frame asks for systems dozens of times. The names settle a type_info that
        // lives twice (one from a shared library).
        const std::type_info& wanted = typeid(T);
        for (const InstalledSystem& installed : systems_)
            if (installed.type == &wanted) return static_cast<T*>(installed.system.get());
        for (const InstalledSystem& installed : systems_)
            if (*installed.type == wanted) return static_cast<T*>(installed.system.get());
        return nullptr;
    }

    // Sends app pause/resume to every component.
    void AppPaused(bool paused);

  private:
    friend class GameObject;
    friend class Transform;
    struct TagIndex {
        std::string tag;
        std::vector<GameObject*> objects;
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };
    struct TypeIndex {
        std::type_index type;
        std::vector<Component*> components;
    };
    struct InstalledSystem {
        const std::type_info* type;
        std::unique_ptr<SceneSystem> system;
    };
    struct RunningRoutine {
        Routine::Handle handle;
        ObjectRef owner;
        int64_t suspendedFrame = 0;
    };

    GameObject& NewObject(std::string name, GameObject* parent, bool isTemplate);
    void RegisterComponent(Component& component);
    size_t TypeSlot(const std::type_info& type) const;
    size_t LookUpTypeSlot(const std::type_info& type) const;
    static size_t RecentIndex(const std::type_info& type);
    void Index(GameObject& object);
    void IndexTag(GameObject& object);
    // Takes the objects leaving in this removal out of the tag and name look-ups.
    void UnindexLeaving();
    // Takes leavingComponents_ out of one of the lists of components.
    void EraseLeaving(std::vector<Component*>& list) const;
    void Retag(GameObject& object, const std::string& oldTag);
    void Rename(GameObject& object, const std::string& oldName);
    // The copy with its references remapped; its Awake hooks wait for the caller.
    GameObject& CopyTree(const GameObject& original, Vec3 position, GameObject* parent,
                         CloneMap& map, std::vector<Component*>& fresh);
    GameObject& CloneTree(const GameObject& original, GameObject* parent, CloneMap& map,
                          std::vector<Component*>& fresh);
    void SanitizeTimeScale();
    // The object is given to another parent (null: none).
    void NoteMove(const GameObject& object, const GameObject* newParent);
    void RunStarts();
    void RunFixedSteps();
    void RunUpdates();
    void ResumeRoutines();
    bool Resume(RunningRoutine& routine);
    void FlushRemovals();
    void MarkForRemoval(GameObject& object);
    void ClearForReload();
    void AwakePending();
    void CollectTree(GameObject& root);
    [[noreturn]] void MissingSystem(const std::type_info& type) const;
    void DuplicateSystem(const std::type_info& type) const;

    Time time_;
    Random random_;
    double accumulator_ = 0;
    bool timeScaleReported_ = false;
    int stepsLastFrame_ = 0;

    ObjectSlots slots_;
    std::vector<uint32_t> freeSlots_;
    uint64_t nextSerial_ = 1;
    std::vector<Component*> components_;
    // The components with an Update or a FixedUpdate of their own, in creation order.
    std::vector<Component*> updaters_;
    std::vector<Component*> fixedUpdaters_;
    std::vector<Component*> pendingStarts_;
    // Something hidden may have become startable: a new component, an object shown or
    // moved under another parent.
    bool startsDue_ = false;
    // Where the components that woke since the last walk begin in pendingStarts_: a walk
    // for them alone need not look at the ones that waited before.
    static constexpr size_t kNoNewStarts = static_cast<size_t>(-1);
    size_t newStartsFrom_ = kNoNewStarts;
    // The waiting components that were on shown objects at the last walk, only switched
    // off: the ones a frame without a startsDue_ needs to look at.
    std::vector<Component*> switchedOff_;
    std::vector<Component*> pendingAwakes_;
    int deferAwake_ = 0;
    std::vector<GameObject*> doomed_;
    std::vector<GameObject*> removals_;
    std::vector<GameObject*> removalBatch_;
    // The components of the objects going, in the order they joined the scene.
    std::vector<Component*> leavingComponents_;
    // Where in tags_ and types_ the tags and types of what is going sit.
    std::vector<size_t> leavingTags_;
    std::vector<size_t> leavingTypes_;
    // Numbers the components in the order they join, which every list of them keeps.
    uint64_t nextComponentOrder_ = 1;
    std::vector<TagIndex> tags_;
    // A name's list keeps its room when its objects go, so copies of the same template
    // allocate nothing here once the first of them has been made.
    std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>> names_;
    std::vector<TypeIndex> types_;
    // Where each type asked for sits in types_ (kNoType: none of it yet), by the address of
    // its type_info: comparing type_infos compares their names, which is dear in a frame
    // that asks for a dozen types. Cleared when a new type comes.
    static constexpr size_t kNoType = static_cast<size_t>(-1);
    mutable std::unordered_map<const std::type_info*, size_t> typeSlots_;
    // The answers of typeSlots_ last given, one place for each few addresses: a hit costs
    // a comparison where the map costs a hash and a bucket walk.
    struct RecentType {
        const std::type_info* type = nullptr;
        size_t slot = kNoType;
    };
    static constexpr size_t kRecentTypes = 16;
    mutable std::array<RecentType, kRecentTypes> recentTypes_{};
    std::vector<std::string> layers_;
    // A new object's round is 0: nothing is watched until something is.
    uint32_t watchRound_ = 1;
    uint64_t watchedChanges_ = 0;

    std::vector<RunningRoutine> routines_;

    // Kept for the next Instantiate so that a copy allocates nothing for its bookkeeping; a
    // copy made while another is still being made gets lists of its own.
    std::unique_ptr<CloneMap> cloneMap_;
    std::vector<Component*> cloneFresh_;
    bool cloning_ = false;

    std::vector<InstalledSystem> systems_;
    std::vector<std::pair<int, Builder>> builders_;
    int currentIndex_ = -1;
    int reloadRequest_ = -1;
};

}  // namespace engine
