#include "app/dump_shop.h"

#include <string>
#include <typeinfo>

#include "engine/core/scene.h"
#include "engine/ui/carousel.h"
#include "engine/ui/ui_element.h"

namespace app {
namespace {

void VisitCarousel(engine::Carousel& carousel, DumpVisitor& v) {
    v.ReadOnlyFlag("shown", carousel.gameObject().activeInHierarchy());
    v.ReadOnlyInteger("itemCount", carousel.itemCount());
    v.ReadOnlyInteger("currentItem", carousel.currentItem());
    v.ReadOnlyFlag("isAnimating", carousel.isAnimating());
    v.ReadOnlyFlag("isDragging", carousel.isDragging());
    v.Field("swipeEnabled", carousel.swipeEnabled);
    v.Field("startItem", carousel.startItem);
    // Where the row stands (the item index at the centre, fractional between items), and
    // so where each item is: `set` moves the row, the items follow it.
    const float at = carousel.scrollPosition();
    float wanted = at;
    v.Field("scrollPosition", wanted);
    if (wanted != at) carousel.ScrollTo(wanted);
    const auto& items = carousel.transform().children();
    for (size_t i = 0; i < items.size(); ++i)
        if (const auto* element = items[i]->GetComponent<engine::UiElement>())
            v.ReadOnly("items." + std::to_string(i) + ".x", element->position.x);
}

}  // namespace

std::vector<Entry> CarouselEntries(engine::Scene& scene) {
    std::vector<Entry> entries;
    UniqueNames names;
    for (engine::Component* c : scene.ComponentsOfType(typeid(engine::Carousel))) {
        auto* carousel = static_cast<engine::Carousel*>(c);
        entries.push_back({names.Next(c->gameObject().name()),
                           [carousel](DumpVisitor& v) { VisitCarousel(*carousel, v); }});
    }
    return entries;
}

}  // namespace app
