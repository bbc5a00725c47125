#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A sound recipe is plain text, one statement a line; `#` starts a comment.
//
//   length 0.25              seconds (or `length 16 beats`, counted at the tempo)
//   tempo 72                 beats a minute for `notes` (default 120)
//   loop                     the clip loops: tails and echoes wrap round to the start
//   normalize 0.8            scale the mix so its peak is this (else only loud mixes shrink)
//   layer at 0.1 for 0.2 gain 0.5
//                            starts another layer, mixed in; the first one is implicit
//   tone sine 660 -> 990 over 0.12 gain 0.5 lowpass 3000 highpass 200 detune 8
//                            a sine, triangle, square or saw; `->` glides the pitch,
//                            taking `over` seconds (default: the whole layer)
//   noise gain 0.2 lowpass 2000 -> 300
//                            white noise; filter cut-offs glide like pitches
//   voice triangle gain 0.4 ratio 2 detune 6 lowpass 4000
//                            the instrument of the layer's notes, any wave or noise
//                            (several stack; without one, notes play a sine at gain 0.5)
//   notes x2 C5/2 E5/2 G5 r A4+C5+E5*2
//                            note names with octave, `*n` or `/n` beats, `r` rests,
//                            `+` chords; `x2` repeats the line; lines follow each other
//   envelope attack 0.005 decay 0.08 sustain 0.3 release 0.1
//                            per layer: over the whole layer (released so that it is
//                            silent at the layer's end), or over each note (ringing on
//                            for the release); unset stages keep these defaults:
//                            attack 0.005, decay 0, sustain 1, release 0.01
//   echo 0.12 0.3            delay in seconds and feedback, for the layer
//
// A layer holds either tone/noise lines or notes, not both.
enum class Wave { kSine, kTriangle, kSquare, kSaw, kNoise };

// A value that may move from `from` to `to` over the glide time; `to == from` is steady.
struct Glide {
    float from = 0;
    float to = 0;
};

struct Voice {
    Wave wave = Wave::kSine;
    Glide frequency;       // tones only; notes take their own pitch
    float ratio = 1;       // pitch multiple of the note (voices only)
    float glideTime = -1;  // seconds; below zero: the whole layer
    float gain = 1;
    float detuneCents = 0;  // a second oscillator this far apart thickens the sound
    Glide lowpass;          // 0: no filter
    Glide highpass;
};

struct Envelope {
    float attack = 0.005f;
    float decay = 0;
    float sustain = 1;
    float release = 0.01f;
};

struct Echo {
    float delay = 0;  // 0: none
    float feedback = 0;
};

struct Note {
    std::vector<float> frequencies;  // a chord; rests are not stored
    float startBeat = 0;
    float beats = 1;
};

struct Layer {
    float at = 0;
    float duration = -1;  // seconds; below zero: to the end of the clip
    float gain = 1;
    std::vector<Voice> sources;  // tones and noise
    std::vector<Voice> voices;   // the instrument for notes
    std::vector<Note> notes;
    float notesBeats = 0;  // where the next notes line starts
    Envelope envelope;
    Echo echo;
};

struct Recipe {
    float length = 0;  // seconds
    float tempo = 120;
    bool loop = false;
    float normalize = 0;  // 0: leave the level alone unless it would clip
    std::vector<Layer> layers;

    float SecondsPerBeat() const { return 60.0f / tempo; }
};

struct RecipeError {
    int line = 0;  // 1-based; 0 for a fault of the whole recipe (no length)
    std::string message;

    std::string ToString() const;
};

struct ParsedRecipe {
    std::optional<Recipe> recipe;
    RecipeError error;  // set when recipe is empty

    bool ok() const { return recipe.has_value(); }
};

// Reads a recipe; the first bad line stops it and is reported.
ParsedRecipe ParseRecipe(std::string_view text);

}  // namespace engine
