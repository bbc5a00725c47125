#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/carousel.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/world_text.h"

namespace engine {
namespace {

// More presses than a script or the autoplayer makes between two frames: the queue never
// reaches the heap in play.
constexpr size_t kPressRoom = 16;

template <class T>
T* Enabled(const GameObject& object) {
    T* component = object.GetComponent<T>();
    return component && component->enabled ? component : nullptr;
}

// Text is not a target: a caption over the play area must not swallow jumps.
bool IsRaycastTarget(const UiElement& element) {
    if (!element.raycastTarget) return false;
    const GameObject& o = element.gameObject();
    return Enabled<Image>(o) || Enabled<Button>(o) || Enabled<Slider>(o) || Enabled<Carousel>(o);
}

bool Shown(const Component& component) {
    return component.enabled && component.gameObject().activeInHierarchy();
}

bool RootBefore(const UiElement* a, const UiElement* b) {
    if (a->sortOrder() != b->sortOrder()) return a->sortOrder() < b->sortOrder();
    return a->gameObject().serial() < b->gameObject().serial();
}

// A plain label, not the world text that derives from it.
Label* ScreenLabel(const GameObject& object) {
    Label* label = Enabled<Label>(object);
    return label && !dynamic_cast<WorldText*>(label) ? label : nullptr;
}

// The first shown control of that name, else the first hidden one.
template <class T>
T* FindByName(const Scene& scene, std::string_view name) {
    T* hidden = nullptr;
    for (GameObject* object : scene.FindAllNamed(name)) {
        T* control = object->GetComponent<T>();
        if (!control) continue;
        if (Shown(*control)) return control;
        if (!hidden) hidden = control;
    }
    return hidden;
}

void VisitAll(GameObject& object, const std::function<void(GameObject&, WidgetKind)>& visit) {
    if (object.GetComponent<UiElement>()) visit(object, UiSystem::KindOf(object));
    for (GameObject* child : object.transform().children()) VisitAll(*child, visit);
}

}  // namespace

const char* WidgetKindName(WidgetKind kind) {
    switch (kind) {
        case WidgetKind::kPanel:
            return "panel";
        case WidgetKind::kImage:
            return "image";
        case WidgetKind::kLabel:
            return "label";
        case WidgetKind::kButton:
            return "button";
        case WidgetKind::kSlider:
            return "slider";
        case WidgetKind::kCarousel:
            return "carousel";
        case WidgetKind::kWorldText:
            return "worldText";
    }
    return "panel";
}

UiSystem::UiSystem(Scene& scene)
    : scene_(scene),
      canvas_(CanvasLayout::For(screenW_, screenH_, mode_)),
      ownSprites_(std::make_unique<SpriteCache>()) {
    queued_.reserve(kPressRoom);
    delivering_.reserve(kPressRoom);
}

UiSystem::~UiSystem() = default;

void UiSystem::SetScreenSize(int width, int height) {
    if (width == screenW_ && height == screenH_) return;
    screenW_ = width;
    screenH_ = height;
    canvas_ = CanvasLayout::For(width, height, mode_);
    treeDirty_ = true;
}

void UiSystem::SetScaleMode(CanvasScaleMode mode) {
    mode_ = mode;
    canvas_ = CanvasLayout::For(screenW_, screenH_, mode_);
    treeDirty_ = true;
}

double UiSystem::now() const {
    return scene_.time().unscaledTime;
}

SpriteCache& UiSystem::sprites() {
    if (sprites_) return *sprites_;
    if (auto* render = scene_.FindSystem<RenderSystem>()) return render->spriteCache();
    return *ownSprites_;
}

// --- layout -------------------------------------------------------------------------

void UiSystem::CollectRoots(std::vector<UiElement*>& roots) const {
    roots.clear();
    for (Component* c : scene_.ComponentsOfType(typeid(UiElement))) {
        auto* element = static_cast<UiElement*>(c);
        if (!element->parentElement()) roots.push_back(element);
    }
    std::sort(roots.begin(), roots.end(), RootBefore);
}

// An element added anywhere may be a new root or a new part of a tree: the count tells.
void UiSystem::Refresh() {
    if (treeDirty_ || scene_.watchedChanges() != seenChanges_ ||
        scene_.ComponentsOfType(typeid(UiElement)).size() != elementCount_)
        Rebuild();
}

void UiSystem::Rebuild() {
    CollectRoots(roots_);
    nodes_.clear();
    elementCount_ = scene_.ComponentsOfType(typeid(UiElement)).size();
    treeDirty_ = false;
    ++treeBuilds_;
    scene_.StartWatching();
    const UiElement::Layout canvas{{0, 0, canvas_.size.x, canvas_.size.y}, {1, 1}};
    for (UiElement* root : roots_) {
        GameObject& object = root->gameObject();
        // A root is shown or hidden with every object above it.
        for (GameObject* o = &object; o && !scene_.Watched(*o); o = o->transform().parent())
            scene_.Watch(*o);
        if (!object.activeInHierarchy()) continue;
        visitingRoot_ = root;
        Visit(object, canvas, -1);
    }
    visitingRoot_ = nullptr;
    topModal_ = -1;
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].element->modal_) topModal_ = static_cast<int>(i);
    seenChanges_ = scene_.watchedChanges();
}

// A hidden child is watched (showing it changes the tree), what lies below it is not; nor is
// what lies below a switched-off element.
void UiSystem::Visit(GameObject& object, const UiElement::Layout& parent, int modal) {
    scene_.Watch(object);
    UiElement::Layout layout = parent;
    auto* element = object.GetComponent<UiElement>();
    if (element) {
        if (!element->enabled) return;
        layout = element->LayoutIn(parent);
        if (element->modal_) modal = static_cast<int>(nodes_.size());
        nodes_.push_back({element, canvas_.ToScreen(layout.rect), visitingRoot_, modal});
    }
    for (GameObject* child : object.transform().children()) {
        if (child->activeSelf())
            Visit(*child, layout, modal);
        else
            scene_.Watch(*child);
    }
}

GameObject* UiSystem::topModal() {
    Refresh();
    return topModal_ < 0 ? nullptr : &nodes_[static_cast<size_t>(topModal_)].element->gameObject();
}

bool UiSystem::CoveredByModal(const GameObject& object) {
    Refresh();
    for (const Node& node : nodes_)
        if (&node.element->gameObject() == &object) return Covered(node);
    return false;
}

// --- hit testing --------------------------------------------------------------------

void UiSystem::NoteRootsInSight() {
    // A screen comes into sight or leaves it only by a change that builds the tree again.
    if (sightNotedAt_ == treeBuilds_) return;
    sightNotedAt_ = treeBuilds_;
    for (UiElement* root : roots_) {
        const bool inSight =
            root->enabled && !root->drawHeld_ && root->gameObject().activeInHierarchy();
        if (!inSight)
            root->inSightSince_ = -1;
        else if (root->inSightSince_ < 0)
            root->inSightSince_ = now();
    }
}

bool UiSystem::Answers(const Node& node) const {
    return !node.root || RootAnswers(*node.root);
}

bool UiSystem::RootAnswers(const UiElement& root) const {
    if (root.drawHeld_) return false;
    if (root.quietSeconds <= 0) return true;
    // Input reaches the controls inside a frame, after its clock has moved: asked between two
    // frames, the answer is the one the next frame will give a press made now.
    const double at = deliveringInput_ ? now() : now() + scene_.time().unscaledDeltaTime;
    return root.inSightSince_ >= 0 && at - root.inSightSince_ >= root.quietSeconds;
}

bool UiSystem::TakesInput(const GameObject& object) {
    Refresh();
    const UiElement* root = object.GetComponent<UiElement>();
    for (const GameObject* o = &object; o; o = o->transform().parent())
        if (const UiElement* element = o->GetComponent<UiElement>()) root = element;
    return root && root->shown() && RootAnswers(*root);
}

// A screen that does not answer yet still stands in front of what lies under it: the hit
// stops there.
int UiSystem::HitTest(Vec2 screen) const {
    for (size_t i = nodes_.size(); i-- > 0;)
        if (IsRaycastTarget(*nodes_[i].element) && !Covered(nodes_[i]) &&
            Contains(nodes_[i].rect, screen))
            return Answers(nodes_[i]) ? static_cast<int>(i) : -1;
    return -1;
}

// The control that receives a hit: the nearest button or slider at or above the target
// (an icon or caption inside a button clicks the button), and the nearest carousel, which
// may take the press over as a swipe.
UiSystem::Hit UiSystem::Resolve(int node) const {
    Hit hit;
    bool control = false;
    for (GameObject* o = &nodes_[static_cast<size_t>(node)].element->gameObject(); o;
         o = o->transform().parent()) {
        if (!control) {
            hit.button = Enabled<Button>(*o);
            if (!hit.button) hit.slider = Enabled<Slider>(*o);
            control = hit.button || hit.slider;
        }
        if (!hit.carousel) hit.carousel = Enabled<Carousel>(*o);
        if (control && hit.carousel) break;
    }
    return hit;
}

UiSystem::Hit UiSystem::HitAt(Vec2 screen) const {
    int node = HitTest(screen);
    return node < 0 ? Hit{} : Resolve(node);
}

GameObject* UiSystem::RaycastAt(Vec2 screenPosition) {
    Refresh();
    int node = HitTest(screenPosition);
    return node < 0 ? nullptr : &nodes_[static_cast<size_t>(node)].element->gameObject();
}

bool UiSystem::IsPointerOverUi(Vec2 screenPosition) const {
    for (Component* c : scene_.ComponentsOfType(typeid(UiElement))) {
        const auto& element = static_cast<const UiElement&>(*c);
        if (IsRaycastTarget(element) && element.shown() &&
            Contains(element.ScreenRect(), screenPosition))
            return true;
    }
    return false;
}

// --- the pointer --------------------------------------------------------------------

void UiSystem::DeliverInput() {
    // When a screen came into sight is noted here and nowhere else, once a frame: a look
    // from between two frames (the driver's, the autoplayer's) must not start a screen's
    // quiet time earlier than a replay, where nobody looks, would.
    Refresh();
    NoteRootsInSight();
    deliveringInput_ = true;
    // The presses were made before the frame, ahead of its pointer and keys. One a listener
    // queues waits for the next frame.
    delivering_.swap(queued_);
    for (const Ref<Button>& press : delivering_)
        if (Button* button = press.get()) Click(*button);
    delivering_.clear();
    if (Input* input = scene_.FindSystem<Input>()) Process(*input);
    deliveringInput_ = false;
}

void UiSystem::Process(Input& input) {
    if (const auto* render = scene_.FindSystem<RenderSystem>())
        SetScreenSize(render->screen().width, render->screen().height);
    Refresh();
    for (Component* c : scene_.ComponentsOfType(typeid(Carousel)))
        static_cast<Carousel*>(c)->Observe(Shown(*c));
    Navigate(input);
    Vec2 at = input.pointerPosition();
    if (input.pointerDown()) PressAt(pointer_, at);
    if (!pointer_.active) return;
    DragTo(pointer_, at);
    if (input.pointerReleased())
        ReleaseAt(pointer_, at);
    else if (!input.pointerHeld())
        Cancel(pointer_);
}

// --- keys and the controller's pad -------------------------------------------------

void UiSystem::CollectFocusable() {
    focusable_.clear();
    auto focusable = [](const UiElement& element) {
        Button* button = Enabled<Button>(element.gameObject());
        return button && button->interactable && button->navigable ? button : nullptr;
    };
    // Screens later in drawing order lie on top: the last one with a control wins. A screen
    // held back behind a presentation effect, or still in its quiet time, takes no keys: a
    // player still mashing the jump key as the run ends must not press a control unseen.
    auto reachable = [this](const Node& node) { return !Covered(node) && Answers(node); };
    const UiElement* root = nullptr;
    const UiElement* top = nullptr;
    for (const Node& node : nodes_) {
        if (!node.element->parentElement()) root = node.element;
        if (reachable(node) && focusable(*node.element)) top = root;
    }
    for (const Node& node : nodes_) {
        if (!node.element->parentElement()) root = node.element;
        if (root == top && reachable(node))
            if (Button* button = focusable(*node.element)) focusable_.push_back(button);
    }
}

void UiSystem::Navigate(Input& input) {
    if (input.pointerDown()) focusVisible_ = false;
    if (input.navigation() == 0 && !input.submitted()) return;
    CollectFocusable();
    if (focusable_.empty()) return;
    auto at = std::find(focusable_.begin(), focusable_.end(), focused_.get());
    int index = at == focusable_.end() ? -1 : static_cast<int>(at - focusable_.begin());
    if (int step = input.navigation()) {
        int count = static_cast<int>(focusable_.size());
        index = index < 0 ? (step > 0 ? 0 : count - 1) : ((index + step) % count + count) % count;
        focused_ = focusable_[static_cast<size_t>(index)];
        focusVisible_ = true;
    }
    if (input.submitted()) {
        Button* target = index >= 0 ? focused_.get() : focusable_.front();
        focused_ = target;
        if (Click(*target)) input.ConsumeTap();
    }
}

void UiSystem::DrawFocusRing(const UiDrawContext& context, const PixelRect& rect) const {
    const Color gold{1, 0.86f, 0.45f, 0.9f};
    float t = std::max(3.0f, 6 * context.scale);
    float x = rect.x - t, y = rect.y - t, w = rect.w + 2 * t, h = rect.h + 2 * t;
    RenderBackend& b = context.backend;
    b.FillRect({x, y, w, t}, gold, BlendMode::kBlend);
    b.FillRect({x, y + h - t, w, t}, gold, BlendMode::kBlend);
    b.FillRect({x, y + t, t, h - 2 * t}, gold, BlendMode::kBlend);
    b.FillRect({x + w - t, y + t, t, h - 2 * t}, gold, BlendMode::kBlend);
}

void UiSystem::PressAt(Press& press, Vec2 screen) {
    Cancel(press);
    press.active = true;
    press.at = screen;
    press.time = now();
    Hit hit = HitAt(screen);
    if (hit.button && hit.button->interactable) {
        press.button = hit.button;
        hit.button->held_ = true;
    }
    if (hit.slider && hit.slider->interactable) {
        press.slider = hit.slider;
        if (auto* element = hit.slider->GetComponent<UiElement>())
            hit.slider->SetValue(Slider::ValueAt(element->ScreenRect(), screen.x));
    }
    if (!press.slider && hit.carousel && hit.carousel->swipeEnabled) press.carousel = hit.carousel;
}

void UiSystem::DragTo(Press& press, Vec2 screen) {
    if (Slider* slider = press.slider.get()) {
        auto* element = slider->GetComponent<UiElement>();
        if (element && slider->interactable && Shown(*slider))
            slider->SetValue(Slider::ValueAt(element->ScreenRect(), screen.x));
    }
    if (Carousel* carousel = press.carousel.get()) {
        if (!carousel->swipeEnabled || !Shown(*carousel)) {
            carousel->CancelDrag();
            press.carousel = {};
            press.dragging = false;
        } else {
            float travel = (screen.x - press.at.x) / canvas_.scale;
            if (!press.dragging && std::fabs(travel) >= kDragThreshold) {
                // A swipe is no click of whatever button it started on.
                press.dragging = true;
                if (Button* button = press.button.get()) button->held_ = false;
                press.button = {};
                carousel->BeginDrag(press.at.x / canvas_.scale, press.time);
            }
            if (press.dragging) carousel->DragTo(screen.x / canvas_.scale, now());
        }
    }
    if (Button* button = press.button.get()) button->held_ = HitAt(screen).button == button;
}

bool UiSystem::ReleaseAt(Press& press, Vec2 screen) {
    bool clicked = false;
    Button* button = press.button.get();
    Carousel* carousel = press.dragging ? press.carousel.get() : nullptr;
    press = Press{};
    if (button) {
        button->held_ = false;
        if (button->interactable && Shown(*button) && HitAt(screen).button == button) {
            clicked = true;
            button->Activate();
        }
    }
    if (carousel) carousel->EndDrag(screen.x / canvas_.scale, now());
    return clicked;
}

void UiSystem::Cancel(Press& press) {
    if (Button* button = press.button.get()) button->held_ = false;
    if (Carousel* carousel = press.carousel.get()) carousel->CancelDrag();
    press = Press{};
}

bool UiSystem::Takes(Button& button) {
    Refresh();
    auto* element = button.GetComponent<UiElement>();
    if (!element || !button.interactable || !Shown(button) || !element->shown()) return false;
    return HitAt(Centre(element->ScreenRect())).button == &button;
}

bool UiSystem::QueuePress(Button& button) {
    if (!Takes(button)) return false;
    queued_.emplace_back(&button);
    return true;
}

bool UiSystem::Click(Button& button) {
    if (!Takes(button)) return false;
    Vec2 centre = Centre(button.GetComponent<UiElement>()->ScreenRect());
    Press press;
    PressAt(press, centre);
    return ReleaseAt(press, centre);
}

// --- drawing ------------------------------------------------------------------------

void UiSystem::Draw(RenderBackend& backend) {
    SetScreenSize(backend.width(), backend.height());
    for (TextureId texture : retired_) backend.DestroyTexture(texture);
    retired_.clear();
    UiDrawContext context{backend, sprites(), canvas_.scale};
    for (Component* c : scene_.ComponentsOfType(typeid(WorldText))) {
        if (!Shown(*c)) continue;
        auto* text = static_cast<WorldText*>(c);
        PixelRect rect;
        if (text->ScreenRect(screenW_, screenH_, canvas_.scale, &rect))
            text->Draw(context, fonts_, rect);
    }
    Refresh();
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Node& node = nodes_[i];
        // Held back while a presentation effect stands in front of its screen.
        if (node.root && node.root->drawHeld_) continue;
        if (static_cast<int>(i) == topModal_ && modalVeil_.a > 0 && node.element->dimsBehind)
            backend.FillRect({0, 0, static_cast<float>(screenW_), static_cast<float>(screenH_)},
                             modalVeil_, BlendMode::kBlend);
        if (!Covered(node)) DrawNode(node, context);
    }
}

void UiSystem::DrawNode(const Node& node, const UiDrawContext& context) {
    const GameObject& object = node.element->gameObject();
    // A button draws its state's look in place of its image.
    if (Button* button = Enabled<Button>(object)) {
        button->Draw(context, node.rect);
        if (focusVisible_ && button == focused_.get()) DrawFocusRing(context, node.rect);
    } else if (Image* image = Enabled<Image>(object))
        image->Draw(context, node.rect);
    if (Slider* slider = Enabled<Slider>(object)) slider->Draw(context, node.rect);
    if (Label* label = ScreenLabel(object)) label->Draw(context, fonts_, node.rect);
}

void UiSystem::ReleaseTextures(RenderBackend& backend) {
    for (TextureId texture : retired_) backend.DestroyTexture(texture);
    retired_.clear();
    for (const std::type_info* type : {&typeid(Label), &typeid(WorldText)})
        for (Component* c : scene_.ComponentsOfType(*type))
            if (TextureId texture = static_cast<Label*>(c)->TakeTexture())
                backend.DestroyTexture(texture);
    if (ownSprites_) ownSprites_->Clear();
}

void UiSystem::ObjectRemoved(GameObject& object) {
    // The kept tree may point at it, or an element may go while another comes.
    if (scene_.Watched(object) || object.GetComponent<UiElement>()) treeDirty_ = true;
    for (const auto& component : object.components())
        if (auto* label = dynamic_cast<Label*>(component.get()))
            if (TextureId texture = label->TakeTexture()) retired_.push_back(texture);
}

// --- the driver ---------------------------------------------------------------------

Button* UiSystem::FindControl(std::string_view name) const {
    return FindByName<Button>(scene_, name);
}

Slider* UiSystem::FindSlider(std::string_view name) const {
    return FindByName<Slider>(scene_, name);
}

WidgetKind UiSystem::KindOf(const GameObject& object) {
    if (object.GetComponent<Button>()) return WidgetKind::kButton;
    if (object.GetComponent<Slider>()) return WidgetKind::kSlider;
    if (object.GetComponent<Carousel>()) return WidgetKind::kCarousel;
    if (object.GetComponent<WorldText>()) return WidgetKind::kWorldText;
    if (object.GetComponent<Label>()) return WidgetKind::kLabel;
    if (object.GetComponent<Image>()) return WidgetKind::kImage;
    return WidgetKind::kPanel;
}

void UiSystem::ForEachWidget(const std::function<void(GameObject&, WidgetKind)>& visit) const {
    std::vector<UiElement*> roots;
    CollectRoots(roots);
    for (UiElement* root : roots) VisitAll(root->gameObject(), visit);
    for (Component* c : scene_.ComponentsOfType(typeid(WorldText)))
        if (!c->gameObject().GetComponent<UiElement>())
            visit(c->gameObject(), WidgetKind::kWorldText);
}

}  // namespace engine
