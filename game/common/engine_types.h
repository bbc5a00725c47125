#pragma once

#include <memory>

#include "engine/core/handle.h"

namespace engine {
struct AudioClip;
struct Sprite;
class AnimationSet;
class AudioSource;
class Animator;
class Button;
class Image;
class Label;
class Light;
class ParticleSystem;
class Rigidbody;
class Slider;
class SpriteRenderer;
}  // namespace engine

namespace game {

// The kinds of values the scene hands the components, under short names.
using SpriteRef = std::shared_ptr<const engine::Sprite>;
using AnimationSetRef = std::shared_ptr<const engine::AnimationSet>;
using ClipRef = std::shared_ptr<const engine::AudioClip>;
using ObjectRef = engine::ObjectRef;  // a scene object or a template
using LabelRef = engine::Ref<engine::Label>;
using ButtonRef = engine::Ref<engine::Button>;
using ImageRef = engine::Ref<engine::Image>;
using SliderRef = engine::Ref<engine::Slider>;
using LightRef = engine::Ref<engine::Light>;
using AudioSourceRef = engine::Ref<engine::AudioSource>;

}  // namespace game
