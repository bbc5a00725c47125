#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/clone_map.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {

// A component lists each of its fields once, in a table returned by a static `Fields()`:
//
//   static constexpr auto Fields() {
//       return std::tuple{
//           engine::Field("speed", &PlayerController::speed),
//           engine::Saved("money", &PlayerController::money, "money"),
//           engine::Shown("t", &PlayerController::t),
//           engine::Reference("pointsText", &PlayerController::pointsText),
//           engine::Figure("dirLight.intensity", [](const PlayerController& p) { ... }),
//       };
//   }
//
// The driver's dump and `set`, the copy of a template (references follow the copy) and
// the save record's mapping all walk that one table, so a field added there is dumped,
// settable, copied right and saved without another line anywhere.

enum FieldUse : unsigned {
    kFieldShown = 1u << 0,     // the dump prints it
    kFieldSettable = 1u << 1,  // `set` may write it
};

template <class C, class M>
struct MemberRow {
    std::string_view name;
    M C::*member;
    unsigned use;
    std::string_view saveKey;  // the save record's key; empty when the field is not saved
};

// A reference to a scene object or component. Copying a template points it into the copy
// when its target is part of the copied tree; references outside stay as they are.
template <class C, class M>
struct ReferenceRow {
    std::string_view name;
    M C::*member;
};

// A shared asset the scene hands the component (a sprite, a clip, an animation set): shown
// by its name, never set, and shared, not copied, by a template copy.
template <class C, class M>
struct AssetRow {
    std::string_view name;
    M C::*member;
    bool asset = true;
};

// A value worked out from fields (a light's intensity, a label's text): shown, never set.
template <class Read>
struct FigureRow {
    std::string_view name;
    Read read;
};

template <class C, class M>
constexpr MemberRow<C, M> Field(std::string_view name, M C::*member) {
    return {name, member, kFieldShown | kFieldSettable, {}};
}

// Shown in the dump but only the game writes it (a timer, a derived flag).
template <class C, class M>
constexpr MemberRow<C, M> Shown(std::string_view name, M C::*member) {
    return {name, member, kFieldShown, {}};
}

// Settable like Field, and kept in the save record under `key`.
template <class C, class M>
constexpr MemberRow<C, M> Saved(std::string_view name, M C::*member, std::string_view key) {
    return {name, member, kFieldShown | kFieldSettable, key};
}

namespace field_table_detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <>
struct IsRef<ObjectRef> : std::true_type {};
template <class T, std::size_t N>
struct IsRef<std::array<T, N>> : IsRef<T> {};
template <class T>
struct IsRef<std::vector<T>> : IsRef<T> {};
}  // namespace field_table_detail

template <class C, class M>
constexpr ReferenceRow<C, M> Reference(std::string_view name, M C::*member) {
    static_assert(field_table_detail::IsRef<M>::value,
                  "a reference row holds an ObjectRef, a Ref<T> or an array of them");
    return {name, member};
}

template <class C, class M>
constexpr AssetRow<C, M> Asset(std::string_view name, M C::*member) {
    return {name, member};
}

template <class Read>
constexpr FigureRow<Read> Figure(std::string_view name, Read read) {
    return {name, read};
}

// One slot of an array member, listed as a field of its own under its own name (a flag or a
// drawing held per cape): shown, set and saved as a plain field, or shown as an asset.
template <class C, class A, bool kAsset = false>
struct SlotRow {
    static constexpr bool isAsset = kAsset;
    std::string_view name;
    A C::*member;
    std::size_t slot;
    unsigned use;
    std::string_view saveKey;  // empty when the slot is not saved
};

template <class C, class A>
constexpr SlotRow<C, A> FieldSlot(std::string_view name, A C::*member, std::size_t slot) {
    return {name, member, slot, kFieldShown | kFieldSettable, {}};
}

template <class C, class A>
constexpr SlotRow<C, A> SavedSlot(std::string_view name, A C::*member, std::size_t slot,
                                  std::string_view key) {
    return {name, member, slot, kFieldShown | kFieldSettable, key};
}

template <class C, class A>
constexpr SlotRow<C, A, true> AssetSlot(std::string_view name, A C::*member, std::size_t slot) {
    return {name, member, slot, kFieldShown, {}};
}

namespace field_table_detail {

template <class M>
void Remap(const CloneMap& map, M& ref) {
    if constexpr (requires { ref.size(); })
        for (auto& each : ref) map.Remap(each);
    else
        map.Remap(ref);
}

template <class M>
void Visit(FieldVisitor& visitor, std::string_view name, M& value, bool settable) {
    if constexpr (std::is_same_v<M, bool> || std::is_same_v<M, int> || std::is_same_v<M, int64_t> ||
                  std::is_same_v<M, float> || std::is_same_v<M, std::string>) {
        if (settable) {
            visitor.Field(name, value);
        } else if constexpr (std::is_same_v<M, std::string>) {
            visitor.ReadOnly(name, std::string_view(value));
        } else if constexpr (std::is_same_v<M, bool>) {
            visitor.ReadOnlyFlag(name, value);
        } else if constexpr (std::is_integral_v<M>) {
            visitor.ReadOnlyInteger(name, value);
        } else {
            visitor.ReadOnly(name, static_cast<double>(value));
        }
    } else {
        static_assert(sizeof(M) == 0, "a shown field must be bool, int, int64_t, float or string");
    }
}

template <class P>
std::string_view AssetName(const P& asset) {
    return asset ? std::string_view(asset->name) : std::string_view();
}

template <class M>
void ShowAsset(FieldVisitor& visitor, std::string_view name, const M& asset) {
    if constexpr (requires { asset.size(); }) {
        std::string names;  // several assets: their names, comma-separated
        for (const auto& each : asset) {
            if (!names.empty()) names += ',';
            names += AssetName(each);
        }
        visitor.ReadOnly(name, std::string_view(names));
    } else {
        visitor.ReadOnly(name, AssetName(asset));
    }
}

template <class Row>
struct IsReferenceRow : std::false_type {};
template <class C, class M>
struct IsReferenceRow<ReferenceRow<C, M>> : std::true_type {};
template <class Row>
constexpr bool kIsReferenceRow = IsReferenceRow<std::decay_t<Row>>::value;

template <class C, class Row>
void ReflectRow(C& self, const Row& row, FieldVisitor& visitor) {
    if constexpr (requires { row.slot; }) {
        auto& value = (self.*row.member)[row.slot];
        if constexpr (Row::isAsset)
            ShowAsset(visitor, row.name, value);
        else
            Visit(visitor, row.name, value, (row.use & kFieldSettable) != 0);
    } else if constexpr (requires { row.asset; }) {
        ShowAsset(visitor, row.name, self.*row.member);
    } else if constexpr (requires { row.use; }) {
        if (row.use & kFieldShown)
            Visit(visitor, row.name, self.*row.member, (row.use & kFieldSettable) != 0);
    } else if constexpr (requires { row.read; }) {
        auto value = row.read(static_cast<const C&>(self));
        if constexpr (std::is_convertible_v<decltype(value), std::string_view>)
            visitor.ReadOnly(row.name, std::string_view(value));
        else if constexpr (std::is_same_v<decltype(value), bool>)
            visitor.ReadOnlyFlag(row.name, value);
        else
            visitor.ReadOnly(row.name, static_cast<double>(value));
    }
}

}  // namespace field_table_detail

template <class C>
concept HasFieldTable = requires {
    C::Fields();
};

// The dump and `set`: every shown row and figure, in table order.
template <class C>
void ReflectFields(C& self, FieldVisitor& visitor) {
    std::apply(
        [&](const auto&... row) { (field_table_detail::ReflectRow(self, row, visitor), ...); },
        C::Fields());
}

// A fresh copy of a template: every reference row follows the copy.
template <class C>
void RemapFields(C& self, const CloneMap& map) {
    auto remapRow = [&](const auto& row) {
        if constexpr (field_table_detail::kIsReferenceRow<decltype(row)>)
            field_table_detail::Remap(map, self.*row.member);
    };
    std::apply([&](const auto&... row) { (remapRow(row), ...); }, C::Fields());
}

// The save record's view: every row with a save key, under that key.
template <class C>
void VisitSavedFields(C& self, FieldVisitor& visitor) {
    auto savedRow = [&](const auto& row) {
        using Row = std::decay_t<decltype(row)>;
        if constexpr (requires { row.slot; }) {
            if constexpr (!Row::isAsset)
                if (!row.saveKey.empty())
                    field_table_detail::Visit(visitor, row.saveKey, (self.*row.member)[row.slot],
                                              true);
        } else if constexpr (requires { row.saveKey; }) {
            if (!row.saveKey.empty())
                field_table_detail::Visit(visitor, row.saveKey, self.*row.member, true);
        }
    };
    std::apply([&](const auto&... row) { (savedRow(row), ...); }, C::Fields());
}

// For tests that walk every table: the names of the reference rows.
template <class C, class Each>
void ForEachReferenceRow(C& self, Each each) {
    auto refRow = [&](const auto& row) {
        if constexpr (field_table_detail::kIsReferenceRow<decltype(row)>)
            each(row.name, self.*row.member);
    };
    std::apply([&](const auto&... row) { (refRow(row), ...); }, C::Fields());
}

// A component whose dump, `set`, copy remapping and save mapping come from its table:
// `class Star : public engine::ComponentWithFields<Star> { static constexpr auto Fields(); }`.
template <class Derived, class Base = Component>
class ComponentWithFields : public ComponentOf<Derived, Base> {
  public:
    void Reflect(FieldVisitor& visitor) override {
        ReflectFields(static_cast<Derived&>(*this), visitor);
    }
    void RemapRefs(const CloneMap& map) override { RemapFields(static_cast<Derived&>(*this), map); }
    void VisitSaved(FieldVisitor& visitor) override {
        VisitSavedFields(static_cast<Derived&>(*this), visitor);
    }
};

}  // namespace engine
