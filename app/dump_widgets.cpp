#include "app/dump_widgets.h"

#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_system.h"

namespace app {
namespace {

using engine::GameObject;

template <class T>
void VisitWidget(GameObject& object, T& widget, DumpVisitor& v) {
    VisitShownAndActive(object, v);
    widget.Reflect(v);
}

// Labels take the keys the "labels" section gives their texts.
template <class T>
std::vector<Entry> WidgetEntries(engine::Scene& scene, bool labels) {
    std::vector<Entry> entries;
    UniqueNames names;
    scene.System<engine::UiSystem>().ForEachWidget([&](GameObject& object,
                                                       engine::WidgetKind kind) {
        bool isLabel = kind == engine::WidgetKind::kLabel || kind == engine::WidgetKind::kWorldText;
        if (labels && !isLabel) return;
        T* widget = object.GetComponent<T>();
        if (!widget) return;
        GameObject* target = &object;
        entries.push_back({names.Next(object.name()),
                           [target, widget](DumpVisitor& v) { VisitWidget(*target, *widget, v); }});
    });
    return entries;
}

}  // namespace

std::vector<Entry> ImageEntries(engine::Scene& scene) {
    return WidgetEntries<engine::Image>(scene, false);
}

std::vector<Entry> LabelEntries(engine::Scene& scene) {
    return WidgetEntries<engine::Label>(scene, true);
}

}  // namespace app
