#include "app/dump_shop.h"

#include <string>
#include <typeinfo>

#include "engine/core/scene.h"
#include "engine/ui/carousel.h"

namespace app {
namespace {

void VisitCarousel(engine::Carousel& carousel, DumpVisitor& v) {
    v.ReadOnlyFlag("shown", carousel.gameObject().activeInHierarchy());
    carousel.Reflect(v);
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
