#include "engine/physics/box_collider.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"

namespace engine {
namespace {

// Box2D cannot build a box without area; a degenerate one is kept this thin instead.
constexpr float kMinHalfExtent = b2_linearSlop;

bool SameBits(Vec2 a, Vec2 b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

bool Numbers(Vec2 v) {
    return !std::isnan(v.x) && !std::isnan(v.y);
}

}  // namespace

void BoxCollider::BuildShape(Vec2 scale, b2PolygonShape& shape) {
    if (!(size.x > 0 && size.y > 0) && size != builtSize_)
        LogWarning("BoxCollider on '" + gameObject().name() + "' has size " +
                   std::to_string(size.x) + " x " + std::to_string(size.y) +
                   "; it is kept as a sliver instead");
    builtSize_ = size;
    builtOffset_ = offset;
    builtScale_ = scale;
    builtNumbers_ = Numbers(size) && Numbers(offset) && Numbers(scale);
    float halfWidth = std::max(std::abs(size.x * scale.x) * 0.5f, kMinHalfExtent);
    float halfHeight = std::max(std::abs(size.y * scale.y) * 0.5f, kMinHalfExtent);
    shape.SetAsBox(halfWidth, halfHeight, b2Vec2(offset.x * scale.x, offset.y * scale.y), 0);
}

// Asked of every collider every step: the same bits as last time answer at once; the
// numbers decide otherwise (a zero is the same whatever its sign, a NaN never the same).
bool BoxCollider::ShapeStale(Vec2 scale) const {
    if (builtNumbers_ && SameBits(size, builtSize_) && SameBits(offset, builtOffset_) &&
        SameBits(scale, builtScale_))
        return false;
    return size != builtSize_ || offset != builtOffset_ || scale != builtScale_;
}

void BoxCollider::Reflect(FieldVisitor& visitor) {
    Collider::Reflect(visitor);
    visitor.Field("size.x", size.x);
    visitor.Field("size.y", size.y);
}

}  // namespace engine
