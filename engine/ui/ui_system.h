#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/scene_system.h"
#include "engine/render/render_backend.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/font_library.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_element.h"

namespace engine {

class Button;
class Carousel;
class Input;
class Scene;
class Slider;
class SpriteCache;

enum class WidgetKind { kPanel, kImage, kLabel, kButton, kSlider, kCarousel, kWorldText };
const char* WidgetKindName(WidgetKind kind);

// The screen-space user interface: every UiElement tree of the scene, laid out on the
// 1080 x 1920 reference canvas (match-width scaling by default, which suits a portrait
// game: full width on a tall phone, the whole canvas on a wide desktop window).
//
// The app feeds the Input between frames; inside the frame, once the clock has moved
// (DeliverInput), the driver's queued presses reach their controls and then the pointer is
// hit-tested (the topmost raycast target wins: later siblings and deeper children are on
// top): a button is clicked when the pointer is pressed and released over it, sliders are
// dragged and carousels swiped. Listeners therefore run before the frame's Update hooks,
// see this frame's input, and whatever they start belongs to this frame. Draw comes after
// the frame.
class UiSystem : public SceneSystem {
  public:
    // Pointer travel (reference pixels) that turns a press into a swipe of a carousel.
    static constexpr float kDragThreshold = 20;

    explicit UiSystem(Scene& scene);
    ~UiSystem() override;

    // --- the canvas ---------------------------------------------------------------
    // Screen pixels of the renderer's output. Process follows the scene's RenderSystem
    // where there is one, and Draw its backend.
    void SetScreenSize(int width, int height);
    void SetScaleMode(CanvasScaleMode mode);
    CanvasScaleMode scaleMode() const { return mode_; }
    const CanvasLayout& canvas() const { return canvas_; }
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }

    // --- the pointer --------------------------------------------------------------
    // The frame's presses, then the frame's pointer and keys.
    void DeliverInput() override;
    // A press and release at the button's centre through the same path as the pointer, at
    // once. False (and nothing happens) when the button is hidden, not interactable, or
    // covered there by something else.
    bool Click(Button& button);
    // Whether the screen the object is on takes input now: in sight and past its quiet
    // time. A control there may still be hidden, disabled or covered.
    bool TakesInput(const GameObject& object);
    // The driver's press, made between frames: the button is clicked as the next frame
    // delivers its input. False (and nothing is queued) when it would not take a click now.
    bool QueuePress(Button& button);
    // The presses the next frame will deliver, in the order they were made.
    const std::vector<Ref<Button>>& queuedPresses() const { return queued_; }
    // Any shown image or control with raycastTarget under the point: the test the game
    // makes before it treats a touch as a jump.
    bool IsPointerOverUi(Vec2 screenPosition) const;
    // The control keys and the pad have reached, shown with a ring once they are used.
    Button* focused() const { return focused_.get(); }
    // The topmost raycast target under the point, or null.
    GameObject* RaycastAt(Vec2 screenPosition);

    // --- drawing ------------------------------------------------------------------
    // World texts first, then the canvas roots by sortOrder (then creation order), each
    // tree parent before children, siblings in order.
    void Draw(RenderBackend& backend);
    // Gives back every text and sprite texture; call before the backend goes.
    void ReleaseTextures(RenderBackend& backend);
    // Sprites are drawn through this cache; without one, through the RenderSystem's, or
    // without that through a cache of the UI's own.
    void SetSpriteCache(SpriteCache* cache) { sprites_ = cache; }
    FontLibrary& fonts() { return fonts_; }
    // What a modal panel lays over the screen behind it.
    void SetModalVeil(Color veil) { modalVeil_ = veil; }
    Color modalVeil() const { return modalVeil_; }
    // The modal panel drawn now (the topmost shown one), or null.
    GameObject* topModal();
    // Shown but hidden from view under another modal panel.
    bool CoveredByModal(const GameObject& object);

    // --- the driver ---------------------------------------------------------------
    // A button by its object's name, shown or hidden (a shown one first); null if none.
    Button* FindControl(std::string_view name) const;
    Slider* FindSlider(std::string_view name) const;
    // Every UI object, shown or hidden, in drawing order, with what it mainly is; world
    // texts last.
    void ForEachWidget(const std::function<void(GameObject&, WidgetKind)>& visit) const;
    static WidgetKind KindOf(const GameObject& object);
    // How often the tree of shown elements was built: kept while nothing it shows changes.
    int64_t treeBuilds() const { return treeBuilds_; }

    void ObjectRemoved(GameObject& object) override;

  private:
    struct Node {
        UiElement* element;
        PixelRect rect;         // screen pixels
        const UiElement* root;  // the canvas root it is drawn with
        int modal = -1;         // the node of the nearest modal element at or above it
    };
    // What the pointer went down on.
    struct Press {
        Ref<Button> button;
        Ref<Slider> slider;
        Ref<Carousel> carousel;
        Vec2 at;
        double time = 0;
        bool active = false;
        bool dragging = false;
    };
    struct Hit {
        Button* button = nullptr;
        Slider* slider = nullptr;
        Carousel* carousel = nullptr;
    };

    void Process(Input& input);
    // Whether a click at the button's centre would reach it now.
    bool Takes(Button& button);
    void CollectRoots(std::vector<UiElement*>& roots) const;
    // Notes when each canvas root came into sight, for its quiet time.
    void NoteRootsInSight();
    // Whether the screen a node is drawn with takes input now.
    bool Answers(const Node& node) const;
    bool RootAnswers(const UiElement& root) const;
    void CollectFocusable();
    void Navigate(Input& input);
    void DrawFocusRing(const UiDrawContext& context, const PixelRect& rect) const;
    // The tree is kept from frame to frame and built again only when something it was
    // built from has changed: building it looks up every shown UI object's components. The
    // build watches every object it looks at (and each root's ancestors, which show or hide
    // the root), so the scene counts every change that could make it build otherwise.
    void Refresh();
    void Rebuild();
    void Visit(GameObject& object, const UiElement::Layout& parent, int modal);
    bool Covered(const Node& node) const { return node.modal >= 0 && node.modal != topModal_; }
    int HitTest(Vec2 screen) const;
    Hit Resolve(int node) const;
    Hit HitAt(Vec2 screen) const;
    void DrawNode(const Node& node, const UiDrawContext& context);

    void PressAt(Press& press, Vec2 screen);
    void DragTo(Press& press, Vec2 screen);
    bool ReleaseAt(Press& press, Vec2 screen);
    void Cancel(Press& press);
    double now() const;
    SpriteCache& sprites();

    Scene& scene_;
    CanvasScaleMode mode_ = CanvasScaleMode::kMatchWidth;
    int screenW_ = 1080;
    int screenH_ = 1920;
    CanvasLayout canvas_;
    std::vector<UiElement*> roots_;
    std::vector<Node> nodes_;
    const UiElement* visitingRoot_ = nullptr;
    // The scene's count of changes to watched objects when the tree was built.
    uint64_t seenChanges_ = 0;
    size_t elementCount_ = 0;
    // A change the watched objects do not show: the canvas, or an element removed.
    bool treeDirty_ = true;
    int64_t treeBuilds_ = 0;
    // The build whose roots were last looked at for coming into sight.
    int64_t sightNotedAt_ = -1;
    Press pointer_;
    std::vector<Ref<Button>> queued_;
    std::vector<Ref<Button>> delivering_;
    bool deliveringInput_ = false;  // inside DeliverInput
    FontLibrary fonts_;
    std::unique_ptr<SpriteCache> ownSprites_;
    SpriteCache* sprites_ = nullptr;
    std::vector<TextureId> retired_;
    // The navigable controls of the topmost screen that has any, in drawing order.
    std::vector<Button*> focusable_;
    Ref<Button> focused_;
    bool focusVisible_ = false;
    int topModal_ = -1;
    Color modalVeil_{0.01f, 0.01f, 0.05f, 0.6f};
};

}  // namespace engine
