/*
 * Finds a drawing's size in its SVG text and rewrites the root tag so that it renders at a chosen
 * pixel size. It scans the text for the root tag's attributes instead of parsing XML. Both jobs
 * share the same attribute lookup, whose offsets refer to the whole text so that the rewrite can
 * cut attributes out. A usable viewBox takes precedence over width and height.
 */
#include "engine/render/svg_size.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace engine {
namespace {

// The cast matters: passing a negative char, such as a UTF-8 byte, to isspace is undefined.
bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Where the root element starts ("<svg" followed by a space or '>'), or npos.
size_t RootStart(std::string_view svg) {
    // Longer element names that merely begin with these letters are skipped.
    size_t open = svg.find("<svg");
    while (open != std::string_view::npos && open + 4 < svg.size() && !IsSpace(svg[open + 4]) &&
           svg[open + 4] != '>')
        open = svg.find("<svg", open + 4);
    if (open != std::string_view::npos && open + 4 >= svg.size()) return std::string_view::npos;
    return open;
}

struct Attribute {
    size_t begin = 0;  // the name's first character, in the whole text
    size_t end = 0;    // just past the closing quote
    std::string_view value;
};

// Attribute `name` of the root <svg ...> tag. Only whole names match, so `width` never
// finds `stroke-width`.
std::optional<Attribute> RootAttribute(std::string_view svg, std::string_view name) {
    size_t open = RootStart(svg);
    if (open == std::string_view::npos) return std::nullopt;
    size_t close = svg.find('>', open);
    std::string_view tag = svg.substr(open, close == std::string_view::npos ? close : close - open);
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // Index at - 1 is valid because the tag starts with '<', so a name is never found at 0.
        if (!IsSpace(tag[at - 1])) continue;
        size_t pos = at + name.size();
        while (pos < tag.size() && IsSpace(tag[pos])) ++pos;
        if (pos >= tag.size() || tag[pos] != '=') continue;
        ++pos;
        while (pos < tag.size() && IsSpace(tag[pos])) ++pos;
        if (pos >= tag.size() || (tag[pos] != '"' && tag[pos] != '\'')) continue;
        char quote = tag[pos];
        size_t end = tag.find(quote, pos + 1);
        if (end == std::string_view::npos) return std::nullopt;
        // Positions in the tag are shifted by `open`. For width="250" right after "<svg ", the
        // range is open + 5 to open + 16.
        return Attribute{open + at, open + end + 1, tag.substr(pos + 1, end - pos - 1)};
    }
    return std::nullopt;
}

// Reads the next number of a list separated by spaces and/or commas.
std::optional<float> NextNumber(std::string_view& text) {
    // Consumes what it reads, so repeated calls walk through "0 0 120 28". Empty or non-numeric
    // text gives nullopt.
    size_t pos = 0;
    while (pos < text.size() && (IsSpace(text[pos]) || text[pos] == ',')) ++pos;
    text.remove_prefix(pos);
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc()) return std::nullopt;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return value;
}

// NaN fails every comparison and infinity fails the upper bound, so both are refused along with
// zero and negative sizes.
bool Usable(Vec2 size) {
    return size.x > 0 && size.y > 0 && size.x < 1e7f && size.y < 1e7f;
}

std::optional<Vec2> ViewBoxSize(std::string_view svg) {
    auto box = RootAttribute(svg, "viewBox");
    if (!box) return std::nullopt;
    std::string_view text = box->value;
    float numbers[4];
    for (float& n : numbers) {
        auto value = NextNumber(text);
        if (!value) return std::nullopt;
        n = *value;
    }
    // The first two numbers are the origin: they must parse, but do not affect the size.
    Vec2 size{numbers[2], numbers[3]};
    if (!Usable(size)) return std::nullopt;
    return size;
}

// width="250" or width="250px"; other units (%, em) say nothing about the drawing's size.
std::optional<float> Length(std::string_view svg, std::string_view name) {
    auto attribute = RootAttribute(svg, name);
    if (!attribute) return std::nullopt;
    std::string_view rest = attribute->value;
    auto value = NextNumber(rest);
    while (!rest.empty() && IsSpace(rest.back())) rest.remove_suffix(1);
    // The number stops at the first character that cannot belong to it, so "250px" leaves "px" and
    // passes, while "100%" leaves "%" and is refused.
    if (!value || !(rest.empty() || rest == "px")) return std::nullopt;
    return value;
}

// Writes the shortest text that reads back as the same float, with a '.' whatever the locale.
std::string Number(float value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("1");
}

}  // namespace

std::optional<Vec2> SvgSize(std::string_view svg) {
    if (std::optional<Vec2> box = ViewBoxSize(svg)) return box;
    auto width = Length(svg, "width");
    auto height = Length(svg, "height");
    if (width && height && Usable({*width, *height})) return Vec2{*width, *height};
    return std::nullopt;
}

std::string SvgAtPixelSize(std::string_view svg, int width, int height) {
    std::optional<Vec2> units = SvgSize(svg);
    size_t root = RootStart(svg);
    if (!units || root == std::string_view::npos) return std::string(svg);
    // Asks for a usable viewBox, not just a present one: a malformed one is removed below and
    // replaced, so the tag never holds two.
    bool keepViewBox = ViewBoxSize(svg).has_value();
    std::vector<Attribute> drop;
    for (std::string_view name : {"width", "height", "preserveAspectRatio", "viewBox"}) {
        if (name == "viewBox" && keepViewBox) continue;
        if (auto attribute = RootAttribute(svg, name)) drop.push_back(*attribute);
    }
    // Last attribute first, so that each erase leaves the offsets of those still to be cut
    // unchanged.
    std::sort(drop.begin(), drop.end(),
              [](const Attribute& a, const Attribute& b) { return a.begin > b.begin; });
    std::string out(svg);
    for (const Attribute& a : drop) out.erase(a.begin, a.end - a.begin);
    std::string size = " width=\"" + std::to_string(width) + "\" height=\"" +
                       std::to_string(height) + "\" preserveAspectRatio=\"none\"";
    // A drawing sized only by width/height keeps that size as its own coordinate system.
    if (!keepViewBox) size += " viewBox=\"0 0 " + Number(units->x) + " " + Number(units->y) + "\"";
    // All cuts lie after this point, so `root` still holds. With width="250" height="100" and a
    // request for 500 x 200, the tag gets the new size plus viewBox="0 0 250 100", which scales
    // the drawing by two.
    out.insert(root + 4, size);
    return out;
}

}  // namespace engine
