#include "engine/core/scene.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/core/clone_map.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Frame times are floats, so n frames of 1/fps seconds add up to a hair less than n/fps
// (50 frames of 0.02f make 0.99999998). A wait or a step that falls due within this
// fraction of the frame (or of the step) counts as due: far above that rounding, far below
// anything a player could see.
constexpr double kDueFraction = 1e-3;
constexpr size_t kRoutineRoom = 512;
constexpr double kTimeEpsilon = 1e-9;
constexpr int kMaxLayers = 32;

template <class List, class T>
void EraseValue(List& list, const T& value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

bool Runnable(const Component& c) {
    return c.enabled && c.started() && c.gameObject().activeInHierarchy();
}

bool Startable(const Component* c) {
    return c->enabled && c->gameObject().activeInHierarchy();
}

}  // namespace

Scene::Scene() : layers_{"Default"} {
    // Room for more routines than a busy climb runs at once (a breaking platform starts one
    // every physics step), so that a new high never reaches the heap in play.
    routines_.reserve(kRoutineRoom);
}

Scene::Scene(SetUp setUp) : Scene() {
    setUp(*this);
}

Scene::~Scene() {
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    for (auto& slot : slots_)
        if (slot.object)
            for (auto& c : slot.object->components_) c->removed_ = true;
    slots_.clear();
    // Last added, first gone: a system may lean on one set up before it.
    while (!systems_.empty()) systems_.pop_back();
}

void Scene::MissingSystem(const std::type_info& type) const {
    const std::string message =
        "the scene has no " + ShortTypeName(type) + "; systems are added where the scene is set up";
    LogError(message);
    throw std::logic_error(message);
}

void Scene::DuplicateSystem(const std::type_info& type) const {
    LogError("the scene already has a " + ShortTypeName(type) + "; the second is not added");
}

// --- scenes -----------------------------------------------------------------------

void Scene::Register(int index, Builder builder) {
    for (auto& [i, b] : builders_)
        if (i == index) {
            b = std::move(builder);
            return;
        }
    builders_.emplace_back(index, std::move(builder));
}

void Scene::Load(int index) {
    auto it = std::find_if(builders_.begin(), builders_.end(),
                           [index](const auto& entry) { return entry.first == index; });
    if (it == builders_.end()) {
        LogError("scene " + std::to_string(index) + " is not registered");
        return;
    }
    currentIndex_ = index;
    ++deferAwake_;
    it->second(*this);
    --deferAwake_;
    AwakePending();
}

void Scene::RequestReload(int index) {
    reloadRequest_ = index;
}

// --- the frame --------------------------------------------------------------------

void Scene::Tick(float frameTime) {
    // By index here and below: a system's hook may bring another system to life.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->BeginFrame(frameTime);
    // Written as a test that NaN fails: a broken frame time counts as no time at all.
    float real = frameTime > 0 ? std::min(frameTime, Time::kMaxDeltaTime) : 0.0f;
    SanitizeTimeScale();
    time_.unscaledDeltaTime = real;
    time_.deltaTime = real * time_.timeScale;
    time_.unscaledTime += real;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->DeliverInput();
    RunStarts();
    RunFixedSteps();
    RunUpdates();
    ResumeRoutines();
    FlushRemovals();
    if (reloadRequest_ >= 0) {
        int index = std::exchange(reloadRequest_, -1);
        ClearForReload();
        Load(index);
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->EndFrame();
}

// A time scale the clock cannot run at (NaN, infinite, negative) stops it; a huge one is
// held at the largest. Said once each time such a value is set, not every frame.
void Scene::SanitizeTimeScale() {
    const float scale = time_.timeScale;
    if (scale >= 0 && scale <= Time::kMaxTimeScale) {
        timeScaleReported_ = false;
        return;
    }
    const float sane = std::isfinite(scale) && scale > 0 ? Time::kMaxTimeScale : 0.0f;
    if (!timeScaleReported_) {
        std::ostringstream message;
        message << "time scale " << scale << " cannot be run; running at " << sane;
        LogWarning(message.str());
    }
    timeScaleReported_ = true;
    time_.timeScale = sane;
}

void Scene::RunStarts() {
    // Waiting components stay waiting until something that could start them happens; a
    // hidden menu's hundred components are not walked every frame.
    size_t from = 0;
    if (!startsDue_) {
        // `enabled` is a plain field, so a switched-off component on a shown object is
        // looked at every frame, but alone: the hidden ones wait for a SetActive or a
        // SetParent, and until one of these is startable the walk below would start
        // nobody. Nor would it among those that waited before the newcomers: only they
        // need a look then.
        if (std::any_of(switchedOff_.begin(), switchedOff_.end(), Startable))
            from = 0;
        else if (newStartsFrom_ < pendingStarts_.size())
            from = newStartsFrom_;
        else
            return;
    }
    startsDue_ = false;
    newStartsFrom_ = kNoNewStarts;
    if (from == 0) switchedOff_.clear();
    // Index loop: a Start may create objects whose components join the list and start in
    // the same pass, before anyone's next Update.
    size_t kept = from;
    for (size_t i = from; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        const bool shown = c->gameObject().activeInHierarchy();
        if (c->enabled && shown) {
            c->started_ = true;
            c->Start();
        } else {
            if (shown) switchedOff_.push_back(c);
            pendingStarts_[kept++] = c;
        }
    }
    pendingStarts_.resize(kept);
    // Components that joined during the pass were looked at in it; the next frame looks at
    // everything again, as a walk that a new one asks for always did.
    if (newStartsFrom_ != kNoNewStarts) {
        newStartsFrom_ = kNoNewStarts;
        startsDue_ = true;
    }
}

void Scene::RunFixedSteps() {
    stepsLastFrame_ = 0;
    accumulator_ += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    const double tolerance = step * kDueFraction;
    while (accumulator_ + tolerance >= step) {
        if (stepsLastFrame_ == Time::kMaxStepsPerFrame) {
            accumulator_ = 0;
            break;
        }
        // A remainder within the tolerance is rounding, not time: keeping it would let the
        // steps drift off the frames they line up with.
        accumulator_ -= step;
        if (accumulator_ < tolerance) accumulator_ = 0;
        ++stepsLastFrame_;
        size_t count = fixedUpdaters_.size();
        for (size_t i = 0; i < count; ++i)
            if (Runnable(*fixedUpdaters_[i])) fixedUpdaters_[i]->FixedUpdate();
        // By index: a system's step may bring another system to life (a trigger plays a
        // sound), which grows the list.
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i].system->FixedStep(time_.fixedDeltaTime);
    }
}

void Scene::RunUpdates() {
    size_t count = updaters_.size();
    for (size_t i = 0; i < count; ++i)
        if (Runnable(*updaters_[i])) updaters_[i]->Update();
}

// --- routines ---------------------------------------------------------------------

void Scene::StartRoutine(GameObject& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return;
    RunningRoutine running{handle, ObjectRef(&owner), time_.frameCount};
    if (!Resume(running)) return;
    routines_.push_back(running);
}

// Runs the routine to its next wait. Returns false when it has finished (and is gone).
bool Scene::Resume(RunningRoutine& routine) {
    routine.handle.resume();
    if (routine.handle.done()) {
        routine.handle.destroy();
        routine.handle = {};
        return false;
    }
    RoutineWait& wait = routine.handle.promise().wait;
    if (wait.kind == RoutineWait::Kind::kSeconds) wait.resumeAt = time_.time + wait.seconds;
    routine.suspendedFrame = time_.frameCount;
    return true;
}

void Scene::ResumeRoutines() {
    const double tolerance = std::max(kTimeEpsilon, time_.deltaTime * kDueFraction);
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        // Copy out: resuming may start routines and grow the vector.
        RunningRoutine running = routines_[i];
        if (!running.handle || running.suspendedFrame == time_.frameCount) continue;
        if (!running.owner) {
            running.handle.destroy();
            routines_[i].handle = {};
            continue;
        }
        const RoutineWait& wait = running.handle.promise().wait;
        bool ready = true;
        if (wait.kind == RoutineWait::Kind::kSeconds)
            ready = time_.time + tolerance >= wait.resumeAt;
        else if (wait.kind == RoutineWait::Kind::kUntil)
            ready = !wait.condition || wait.condition();
        if (!ready) continue;
        Resume(running);
        routines_[i] = running;
    }
    std::erase_if(routines_, [](const RunningRoutine& r) { return !r.handle; });
}

int Scene::routineCount() const {
    return static_cast<int>(routines_.size());
}

// --- objects ----------------------------------------------------------------------

GameObject& Scene::NewObject(std::string name, GameObject* parent, bool isTemplate) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
        // Room for every slot to come back at once: a large removal never grows this list.
        freeSlots_.reserve(slots_.capacity());
    }
    ObjectSlot& slot = slots_[index];
    slot.object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& object = *slot.object;
    object.slot_ = index;
    object.generation_ = slot.generation;
    object.serial_ = nextSerial_++;
    object.template_ = isTemplate;
    if (parent) object.transform_.SetParent(parent, false);
    if (!isTemplate) Index(object);
    return object;
}

GameObject& Scene::Create(std::string name, GameObject* parent) {
    return NewObject(std::move(name), parent, parent && parent->isTemplate());
}

GameObject& Scene::CreateTemplate(std::string name) {
    return NewObject(std::move(name), nullptr, true);
}

GameObject& Scene::CloneTree(const GameObject& original, GameObject* parent, CloneMap& map,
                             std::vector<Component*>& fresh) {
    GameObject& copy = NewObject(original.name_, parent, false);
    map.Add(&original, &copy);
    copy.SetTag(original.tag_);
    copy.layer_ = original.layer_;
    copy.active_ = original.active_;
    copy.RefreshShown();
    copy.keepOnReload = original.keepOnReload;
    copy.transform_.localPosition_ = original.transform_.localPosition_;
    copy.transform_.localScale_ = original.transform_.localScale_;
    copy.transform_.localRotation = original.transform_.localRotation;
    copy.components_.reserve(original.components_.size());
    // One spare place: a copied platform later carries the character as its child.
    copy.transform_.children_.reserve(original.transform_.children_.size() + 1);
    for (const auto& c : original.components_) {
        copy.Attach(c->Clone());
        fresh.push_back(copy.components_.back().get());
    }
    for (GameObject* child : original.transform_.children_) CloneTree(*child, &copy, map, fresh);
    return copy;
}

GameObject& Scene::Instantiate(const GameObject& original, Vec3 position, GameObject* parent) {
    GameObject* root;
    if (cloning_) {
        CloneMap map;
        std::vector<Component*> fresh;
        root = &CopyTree(original, position, parent, map, fresh);
    } else {
        if (!cloneMap_) cloneMap_ = std::make_unique<CloneMap>();
        cloneMap_->Clear();
        cloneFresh_.clear();
        cloning_ = true;
        root = &CopyTree(original, position, parent, *cloneMap_, cloneFresh_);
        cloning_ = false;
    }
    // The lists are done with by now: an Awake below may copy another template.
    AwakePending();
    return *root;
}

GameObject& Scene::CopyTree(const GameObject& original, Vec3 position, GameObject* parent,
                            CloneMap& map, std::vector<Component*>& fresh) {
    ++deferAwake_;
    GameObject& root = CloneTree(original, parent, map, fresh);
    root.RecordOrigin(original);
    root.transform_.SetPosition(position);
    for (Component* c : fresh) c->RemapRefs(map);
    --deferAwake_;
    return root;
}

void Scene::RegisterComponent(Component& component) {
    component.order_ = nextComponentOrder_++;
    components_.push_back(&component);
    const uint8_t phases = component.Phases();
    if (phases & Component::kUpdatePhase) updaters_.push_back(&component);
    if (phases & Component::kFixedUpdatePhase) fixedUpdaters_.push_back(&component);
    size_t slot = TypeSlot(typeid(component));
    if (slot == kNoType) {
        slot = types_.size();
        types_.push_back({typeid(component), {}});
        typeSlots_.clear();
        recentTypes_ = {};
    }
    types_[slot].components.push_back(&component);
    pendingAwakes_.push_back(&component);
    if (deferAwake_ == 0) AwakePending();
}

void Scene::AwakePending() {
    if (deferAwake_ > 0) return;
    // An Awake may create more objects; their hooks run in this same pass.
    for (size_t i = 0; i < pendingAwakes_.size(); ++i) {
        Component* c = pendingAwakes_[i];
        if (c->removed_ || c->awoken_) continue;
        c->awoken_ = true;
        c->Awake();
        if (newStartsFrom_ == kNoNewStarts) newStartsFrom_ = pendingStarts_.size();
        pendingStarts_.push_back(c);
    }
    pendingAwakes_.clear();
}

void Scene::NoteMove(const GameObject& object, const GameObject* newParent) {
    // Whatever lies inside a watched tree lies below a watched object.
    for (const GameObject* o = &object; o; o = o->transform_.parent_)
        if (Watched(*o)) {
            ++watchedChanges_;
            return;
        }
    if (newParent && Watched(*newParent)) ++watchedChanges_;
}

void Scene::Remove(GameObject& object) {
    MarkForRemoval(object);
}

void Scene::MarkForRemoval(GameObject& object) {
    if (object.removalPending_) return;
    object.removalPending_ = true;
    removals_.push_back(&object);
}

void Scene::CollectTree(GameObject& root) {
    doomed_.push_back(&root);
    root.removalPending_ = true;
    root.leaving_ = true;
    for (GameObject* child : root.transform_.children_) CollectTree(*child);
}

void Scene::EraseLeaving(std::vector<Component*>& list) const {
    // Every list of components is in the order they joined the scene, and so is
    // leavingComponents_: each leaving one is found by halving, and the rest moves down in
    // runs instead of being looked at one by one.
    size_t kept = list.size();
    size_t next = 0;
    for (Component* c : leavingComponents_) {
        auto at = std::lower_bound(
            list.begin() + static_cast<std::ptrdiff_t>(next), list.end(), c->order_,
            [](const Component* e, uint64_t order) { return e->order_ < order; });
        if (at == list.end() || *at != c) continue;
        const auto begin = list.begin();
        kept = kept == list.size()
                   ? static_cast<size_t>(at - begin)
                   : static_cast<size_t>(std::copy(begin + static_cast<std::ptrdiff_t>(next), at,
                                                   begin + static_cast<std::ptrdiff_t>(kept)) -
                                         begin);
        next = static_cast<size_t>(at - begin) + 1;
    }
    if (kept == list.size()) return;
    const auto begin = list.begin();
    kept = static_cast<size_t>(std::copy(begin + static_cast<std::ptrdiff_t>(next), list.end(),
                                         begin + static_cast<std::ptrdiff_t>(kept)) -
                               begin);
    list.resize(kept);
}

void Scene::FlushRemovals() {
    while (!removals_.empty()) {
        doomed_.clear();
        removalBatch_.swap(removals_);
        for (GameObject* root : removalBatch_) {
            // A child already swept up with its removed parent must not be visited twice.
            if (std::find(doomed_.begin(), doomed_.end(), root) != doomed_.end()) continue;
            CollectTree(*root);
        }
        // The components the scene's lists hold (a template's are in none of them).
        leavingComponents_.clear();
        bool anyWaiting = false;
        for (GameObject* object : doomed_) {
            for (auto& c : object->components_) {
                c->removed_ = true;
                if (object->template_) continue;
                leavingComponents_.push_back(c.get());
                anyWaiting = anyWaiting || !c->started_;
                c->OnRemove();
            }
            for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->ObjectRemoved(*object);
        }
        for (auto& r : routines_) {
            GameObject* owner = r.owner.get();
            if (r.handle && owner && owner->removalPending_) {
                r.handle.destroy();
                r.handle = {};
            }
        }
        std::erase_if(routines_, [](const RunningRoutine& r) { return !r.handle; });
        std::sort(leavingComponents_.begin(), leavingComponents_.end(),
                  [](const Component* a, const Component* b) { return a->order_ < b->order_; });
        EraseLeaving(components_);
        EraseLeaving(updaters_);
        EraseLeaving(fixedUpdaters_);
        leavingTypes_.clear();
        for (const Component* c : leavingComponents_) {
            const size_t slot = TypeSlot(typeid(*c));
            if (std::find(leavingTypes_.begin(), leavingTypes_.end(), slot) == leavingTypes_.end())
                leavingTypes_.push_back(slot);
        }
        for (size_t slot : leavingTypes_)
            if (slot != kNoType) EraseLeaving(types_[slot].components);
        auto gone = [](Component* c) { return c->removed_; };
        // Only a component that never started waits for its Start.
        if (anyWaiting) {
            // Kept in order by hand: the first newcomer's place moves down with the ones gone.
            size_t waiting = 0;
            size_t newFrom = kNoNewStarts;
            for (size_t i = 0; i < pendingStarts_.size(); ++i) {
                if (i == newStartsFrom_) newFrom = waiting;
                if (!gone(pendingStarts_[i])) pendingStarts_[waiting++] = pendingStarts_[i];
            }
            pendingStarts_.resize(waiting);
            newStartsFrom_ = newFrom;
        }
        std::erase_if(switchedOff_, gone);
        std::erase_if(pendingAwakes_, gone);
        UnindexLeaving();
        for (GameObject* object : doomed_) {
            GameObject* parent = object->transform_.parent_;
            if (parent && !parent->removalPending_)
                EraseValue(parent->transform_.children_, object);
        }
        for (GameObject* object : doomed_) {
            ObjectSlot& slot = slots_[object->slot_];
            ++slot.generation;
            freeSlots_.push_back(object->slot_);
            slot.object.reset();
        }
        doomed_.clear();
        removalBatch_.clear();
        leavingComponents_.clear();
    }
}

void Scene::ClearForReload() {
    for (auto& slot : slots_) {
        GameObject* object = slot.object.get();
        if (object && !object->transform_.parent_ && !object->keepOnReload) MarkForRemoval(*object);
    }
    FlushRemovals();
}

GameObject* Scene::Resolve(uint32_t slot, uint32_t generation) const {
    if (slot >= slots_.size()) return nullptr;
    const ObjectSlot& s = slots_[slot];
    return s.generation == generation ? s.object.get() : nullptr;
}

// --- look-ups ---------------------------------------------------------------------

void Scene::Index(GameObject& object) {
    IndexTag(object);
    auto named = names_.find(std::string_view(object.name_));
    if (named == names_.end()) named = names_.try_emplace(object.name_).first;
    named->second.push_back(&object);
}

void Scene::UnindexLeaving() {
    // A tag's list keeps the order objects took the tag in: each list the batch touches is
    // swept once for all of its leaving objects.
    leavingTags_.clear();
    for (GameObject* object : doomed_) {
        if (object->template_) continue;
        for (size_t t = 0; t < tags_.size(); ++t)
            if (tags_[t].tag == object->tag_) {
                if (std::find(leavingTags_.begin(), leavingTags_.end(), t) == leavingTags_.end())
                    leavingTags_.push_back(t);
                break;
            }
    }
    for (size_t t : leavingTags_)
        std::erase_if(tags_[t].objects, [](const GameObject* o) { return o->leaving_; });
    for (GameObject* object : doomed_) {
        if (object->template_) continue;
        // A name's list is in creation order.
        auto named = names_.find(std::string_view(object->name_));
        if (named == names_.end()) continue;
        auto& list = named->second;
        auto at = std::lower_bound(
            list.begin(), list.end(), object,
            [](const GameObject* a, const GameObject* b) { return a->serial_ < b->serial_; });
        if (at != list.end() && *at == object)
            list.erase(at);
        else
            EraseValue(list, object);
    }
}

void Scene::Rename(GameObject& object, const std::string& oldName) {
    auto named = names_.find(std::string_view(oldName));
    if (named != names_.end()) EraseValue(named->second, &object);
    named = names_.find(std::string_view(object.name_));
    if (named == names_.end()) named = names_.try_emplace(object.name_).first;
    // Kept in creation order, as the list of a name that never changed would be.
    auto at = std::upper_bound(
        named->second.begin(), named->second.end(), &object,
        [](const GameObject* a, const GameObject* b) { return a->serial_ < b->serial_; });
    named->second.insert(at, &object);
}

void Scene::IndexTag(GameObject& object) {
    auto it = std::find_if(tags_.begin(), tags_.end(),
                           [&](const TagIndex& t) { return t.tag == object.tag_; });
    if (it == tags_.end()) {
        tags_.push_back({object.tag_, {}});
        it = tags_.end() - 1;
    }
    it->objects.push_back(&object);
}

void Scene::Retag(GameObject& object, const std::string& oldTag) {
    for (auto& t : tags_)
        if (t.tag == oldTag) EraseValue(t.objects, &object);
    // The name stays as it was: indexing it again would list the object twice under it.
    IndexTag(object);
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (GameObject* object : FindAllWithTag(tag))
        if (object->activeInHierarchy()) return object;
    return nullptr;
}

const std::vector<GameObject*>& Scene::FindAllWithTag(std::string_view tag) const {
    static const std::vector<GameObject*> kNone;
    for (const auto& t : tags_)
        if (t.tag == tag) return t.objects;
    return kNone;
}

const std::vector<GameObject*>& Scene::FindAllNamed(std::string_view name) const {
    static const std::vector<GameObject*> kNone;
    auto named = names_.find(name);
    return named == names_.end() ? kNone : named->second;
}

size_t Scene::TypeSlot(const std::type_info& type) const {
    const RecentType& recent = recentTypes_[RecentIndex(type)];
    return recent.type == &type ? recent.slot : LookUpTypeSlot(type);
}

size_t Scene::RecentIndex(const std::type_info& type) {
    return (reinterpret_cast<uintptr_t>(&type) / alignof(std::type_info)) % kRecentTypes;
}

size_t Scene::LookUpTypeSlot(const std::type_info& type) const {
    size_t slot;
    auto cached = typeSlots_.find(&type);
    if (cached != typeSlots_.end()) {
        slot = cached->second;
    } else {
        auto it = std::find_if(types_.begin(), types_.end(),
                               [&](const TypeIndex& t) { return t.type == type; });
        slot = it == types_.end() ? kNoType : static_cast<size_t>(it - types_.begin());
        typeSlots_.emplace(&type, slot);
    }
    recentTypes_[RecentIndex(type)] = {&type, slot};
    return slot;
}

const std::vector<Component*>& Scene::ComponentsOfType(const std::type_info& type) const {
    static const std::vector<Component*> kNone;
    size_t slot = TypeSlot(type);
    return slot == kNoType ? kNone : types_[slot].components;
}

int Scene::LayerFromName(std::string_view name) {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i] == name) return static_cast<int>(i);
    if (static_cast<int>(layers_.size()) >= kMaxLayers) {
        LogError("too many layers; '" + std::string(name) + "' falls back to Default");
        return 0;
    }
    layers_.emplace_back(name);
    return static_cast<int>(layers_.size()) - 1;
}

std::string_view Scene::LayerName(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    return layers_[static_cast<size_t>(layer)];
}

int Scene::LayerMaskExcept(std::initializer_list<std::string_view> names) {
    uint32_t mask = ~0u;
    for (std::string_view name : names) mask &= ~(1u << LayerFromName(name));
    return static_cast<int>(mask);
}

void Scene::AppPaused(bool paused) {
    size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) components_[i]->OnAppPause(paused);
}

}  // namespace engine
