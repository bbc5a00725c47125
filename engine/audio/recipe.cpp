/*
 * Turns the text of a sound recipe into a checked Recipe that holds pitches, gains and timings but
 * no samples. ParseRecipe cuts the text into lines, splits each into Tokens and passes them to one
 * Parser, which looks up the keyword and lets its handler read the other words into the newest
 * layer or the recipe itself. A fault in a line is thrown as a LineError and returned with that
 * line's number. Checks that need the whole recipe wait for Finish, which must run last because it
 * moves the result out.
 */
#include "engine/audio/recipe.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

namespace engine {
namespace {

// Bounds keep a careless (or hostile) recipe from asking for minutes of audio or
// thousands of oscillators at start-up.
constexpr float kMaxLength = 60;
constexpr float kMinFrequency = 1;
constexpr float kMaxFrequency = 20000;
constexpr float kMaxGain = 4;
constexpr size_t kMaxLayers = 64;
constexpr size_t kMaxSourcesPerLayer = 16;
constexpr size_t kMaxNotes = 4096;
constexpr size_t kMaxChord = 8;
constexpr float kMaxRepeat = 64;
constexpr float kMaxNoteBeats = 64;
// Oscillator seconds a recipe may ask for in all (the music track needs about 500):
// beyond this, start-up would stall for seconds.
constexpr double kMaxVoiceSeconds = 6000;

// Carries only the message, as the helpers that throw it know nothing of line numbers; ParseRecipe
// catches it and adds the number.
struct LineError {
    std::string message;
};

std::string Quoted(std::string_view text) {
    std::string quoted(1, '\'');
    quoted.append(text);
    quoted.push_back('\'');
    return quoted;
}

std::string FormatNumber(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : "?";
}

// The whole word has to be a number: from_chars stops at the first character it cannot use, so 3x
// is caught by comparing end. It also reads nan, which would pass both range comparisons in
// Number, hence the isfinite test.
std::optional<float> ToNumber(std::string_view text) {
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Holds views into the recipe text, not copies, so that text must outlive the tokens. Each word is
// non-empty, which lets Notes look at the first character of Peek without a length test.
class Tokens {
  public:
    explicit Tokens(std::string_view line) {
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
            size_t start = i;
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
            if (i > start) words_.push_back(line.substr(start, i - start));
        }
    }

    bool empty() const { return words_.empty(); }
    bool AtEnd() const { return next_ >= words_.size(); }
    std::string_view Peek() const { return AtEnd() ? std::string_view() : words_[next_]; }

    std::string_view Next(std::string_view what) {
        if (AtEnd()) throw LineError{"expected " + std::string(what) + " at the end of the line"};
        return words_[next_++];
    }

    bool Accept(std::string_view word) {
        if (AtEnd() || words_[next_] != word) return false;
        ++next_;
        return true;
    }

    float Number(std::string_view what, float min, float max) {
        std::string_view word = Next("a number for " + Quoted(what));
        auto value = ToNumber(word);
        if (!value)
            throw LineError{"expected a number for " + Quoted(what) + ", got " + Quoted(word)};
        if (*value < min || *value > max)
            throw LineError{Quoted(what) + " must be between " + FormatNumber(min) + " and " +
                            FormatNumber(max) + ", got " + std::string(word)};
        return *value;
    }

    void ExpectEnd() {
        if (!AtEnd()) throw LineError{"unexpected " + Quoted(Peek())};
    }

  private:
    std::vector<std::string_view> words_;
    size_t next_ = 0;
};

Wave ParseWave(std::string_view word, bool allowNoise) {
    if (word == "sine") return Wave::kSine;
    if (word == "triangle") return Wave::kTriangle;
    if (word == "square") return Wave::kSquare;
    if (word == "saw") return Wave::kSaw;
    if (allowNoise && word == "noise") return Wave::kNoise;
    throw LineError{"unknown wave " + Quoted(word) + " (sine, triangle, square or saw)"};
}

// "C4", "F#3", "Bb5": A4 is 440 Hz.
std::optional<float> NoteFrequency(std::string_view name) {
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int semitone = kSemitones[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#' || name[i] == 'b') {
        semitone += name[i] == '#' ? 1 : -1;
        ++i;
    }
    // Exactly one octave digit must end the name. The length is compared first, so a name that
    // stops after its accidental never reads past its end.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return std::nullopt;
    // Counts semitones with A4 at 69. For Bb5 the semitone is 11 - 1 = 10, so midi is 12 * 6 + 10
    // = 82, thirteen steps above A4, or about 932 Hz. Cb4 gives -1 and so 59, the same key as B3.
    int midi = 12 * (name[i] - '0' + 1) + semitone;
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

class Parser {
  public:
    Parser() { recipe_.layers.emplace_back(); }

    void Line(Tokens& tokens) {
        using Handler = void (Parser::*)(Tokens&);
        static constexpr std::pair<std::string_view, Handler> kStatements[] = {
            {"length", &Parser::Length},     {"tempo", &Parser::Tempo},
            {"loop", &Parser::Loop},         {"normalize", &Parser::Normalize},
            {"layer", &Parser::NewLayer},    {"tone", &Parser::Tone},
            {"noise", &Parser::NoiseSource}, {"voice", &Parser::InstrumentVoice},
            {"notes", &Parser::Notes},       {"envelope", &Parser::EnvelopeLine},
            {"echo", &Parser::EchoLine},
        };
        std::string_view keyword = tokens.Next("a keyword");
        for (const auto& [name, handler] : kStatements) {
            if (name != keyword) continue;
            (this->*handler)(tokens);
            tokens.ExpectEnd();
            return;
        }
        throw LineError{"unknown keyword " + Quoted(keyword)};
    }

    ParsedRecipe Finish() {
        if (!haveLength_) return Fail(0, "the recipe has no 'length' line");
        // The beats are converted only now because the tempo line may follow the length line. With
        // 'length 16 beats' and 'tempo 72' this is 16 * 60 / 72, about 13.3 s.
        recipe_.length = lengthInBeats_ ? lengthValue_ * recipe_.SecondsPerBeat() : lengthValue_;
        if (recipe_.length <= 0 || recipe_.length > kMaxLength)
            return Fail(lengthLine_, "length must be above 0 and at most " +
                                         FormatNumber(kMaxLength) + " s, got " +
                                         FormatNumber(recipe_.length) + " s");
        for (size_t i = 0; i < recipe_.layers.size(); ++i)
            if (recipe_.layers[i].at >= recipe_.length)
                return Fail(layerLines_[i], "the layer starts after the clip ends");
        // Has to follow the checks above: VoiceSeconds uses the converted length, and the start
        // check keeps the span of a layer that runs to the clip's end above zero.
        if (VoiceSeconds() > kMaxVoiceSeconds)
            return Fail(0, "the recipe asks for too many voices at once to render quickly");
        return ParsedRecipe{std::move(recipe_), {}};
    }

    void SetLine(int line) { line_ = line; }

    // Estimates the cost as oscillators times seconds. Tone and noise lines each count for their
    // layer's whole span; a note counts per voice and per chord pitch, release included. At tempo
    // 120, a one-beat chord of three on two voices with a release of 0.1 adds 2 * 3 * (0.5 + 0.1)
    // = 3.6.
    double VoiceSeconds() const {
        double total = 0;
        for (const Layer& layer : recipe_.layers) {
            const double span = layer.duration > 0 ? layer.duration : recipe_.length - layer.at;
            total += static_cast<double>(layer.sources.size()) * span;
            const double voices = static_cast<double>(std::max<size_t>(1, layer.voices.size()));
            for (const Note& note : layer.notes)
                total += voices * static_cast<double>(note.frequencies.size()) *
                         (note.beats * recipe_.SecondsPerBeat() + layer.envelope.release);
        }
        return total;
    }

  private:
    static ParsedRecipe Fail(int line, std::string message) {
        return ParsedRecipe{std::nullopt, RecipeError{line, std::move(message)}};
    }

    // Tests and sets the flag in one go, so a second line with the same keyword fails. Loop passes
    // the recipe's own field, and so needs no other code to switch looping on.
    static void Once(bool& seen, std::string_view keyword) {
        if (seen) throw LineError{Quoted(keyword) + " is given twice"};
        seen = true;
    }

    Layer& layer() { return recipe_.layers.back(); }

    void Length(Tokens& tokens) {
        Once(haveLength_, "length");
        lengthLine_ = line_;
        // The unit is not known until the next word, so this range is only a coarse one; Finish
        // applies the limit in seconds. 100 beats at tempo 120 come to 50 s and pass.
        lengthValue_ = tokens.Number("length", 0.001f, 1000);
        lengthInBeats_ = tokens.Accept("beats");
    }

    void Tempo(Tokens& tokens) {
        Once(haveTempo_, "tempo");
        recipe_.tempo = tokens.Number("tempo", 20, 400);
    }

    void Loop(Tokens& /*tokens*/) { Once(recipe_.loop, "loop"); }

    void Normalize(Tokens& tokens) {
        Once(haveNormalize_, "normalize");
        recipe_.normalize = tokens.Number("normalize", 0.01f, 1);
    }

    // Layer statements after this line go to the new layer, since their handlers work on the last
    // one. The limit counts the implicit first layer, which leaves room for 63 of these lines.
    void NewLayer(Tokens& tokens) {
        if (recipe_.layers.size() >= kMaxLayers)
            throw LineError{"too many layers (at most " + std::to_string(kMaxLayers) + ")"};
        Layer fresh;
        while (!tokens.AtEnd()) {
            std::string_view option = tokens.Next("a layer option");
            if (option == "at")
                fresh.at = tokens.Number("at", 0, kMaxLength);
            else if (option == "for")
                fresh.duration = tokens.Number("for", 0.001f, kMaxLength);
            else if (option == "gain")
                fresh.gain = tokens.Number("gain", 0, kMaxGain);
            else
                throw LineError{"unknown layer option " + Quoted(option)};
        }
        recipe_.layers.push_back(std::move(fresh));
        // Keeps layerLines_ in step with recipe_.layers, index for index, so Finish can name the
        // line of a layer that starts too late.
        layerLines_.push_back(line_);
    }

    // A single number gives equal ends, which means steady. The arrow has to be a word of its own:
    // '660 -> 990' glides, while '660->990' is one word and not a number.
    static Glide GlideOf(Tokens& tokens, std::string_view what, float min, float max) {
        Glide glide;
        glide.from = glide.to = tokens.Number(what, min, max);
        if (tokens.Accept("->")) glide.to = tokens.Number(what, min, max);
        return glide;
    }

    // The options shared by tones, noise and voices; `allowed` names the ones this line takes.
    static void Options(Tokens& tokens, Voice& voice, std::string_view allowed) {
        while (!tokens.AtEnd()) {
            std::string_view option = tokens.Next("an option");
            // Both tests are needed: the allowed list is searched as plain text, where 'low' would
            // be found inside 'lowpass', so the word must first equal a full option name.
            bool known = option == "gain" || option == "lowpass" || option == "highpass" ||
                         option == "detune" || option == "over" || option == "ratio";
            if (!known || allowed.find(option) == std::string_view::npos)
                throw LineError{"unknown option " + Quoted(option)};
            if (option == "gain")
                voice.gain = tokens.Number("gain", 0, kMaxGain);
            else if (option == "lowpass")
                voice.lowpass = GlideOf(tokens, "lowpass", 20, kMaxFrequency);
            else if (option == "highpass")
                voice.highpass = GlideOf(tokens, "highpass", 20, kMaxFrequency);
            else if (option == "detune")
                voice.detuneCents = tokens.Number("detune", 0, 100);
            else if (option == "over")
                voice.glideTime = tokens.Number("over", 0.001f, kMaxLength);
            else
                voice.ratio = tokens.Number("ratio", 0.125f, 16);
        }
    }

    void Tone(Tokens& tokens) { Source(tokens, false); }
    void NoiseSource(Tokens& tokens) { Source(tokens, true); }

    void Source(Tokens& tokens, bool noise) {
        if (!layer().notes.empty() || !layer().voices.empty())
            throw LineError{"a layer holds either notes or tone/noise lines; start a new 'layer'"};
        if (layer().sources.size() >= kMaxSourcesPerLayer)
            throw LineError{"too many tone/noise lines in one layer"};
        Voice voice;
        if (noise) {
            voice.wave = Wave::kNoise;
            Options(tokens, voice, "gain lowpass highpass over");
        } else {
            voice.wave = ParseWave(tokens.Next("a wave"), false);
            voice.frequency = GlideOf(tokens, "frequency", kMinFrequency, kMaxFrequency);
            Options(tokens, voice, "gain lowpass highpass detune over");
        }
        layer().sources.push_back(voice);
    }

    // Reads no pitch, as the notes bring their own. Voice lines may come before or after the notes
    // lines of their layer, because neither handler checks for the other.
    void InstrumentVoice(Tokens& tokens) {
        if (!layer().sources.empty())
            throw LineError{"a layer holds either notes or tone/noise lines; start a new 'layer'"};
        if (layer().voices.size() >= kMaxSourcesPerLayer)
            throw LineError{"too many voice lines in one layer"};
        Voice voice;
        voice.wave = ParseWave(tokens.Next("a wave"), true);
        Options(tokens, voice, "gain lowpass highpass detune ratio");
        layer().voices.push_back(voice);
    }

    // Reads the line once with starts counted from its own beginning, then appends it once per
    // repeat, shifted by the layer's notesBeats. In a fresh layer 'notes x2 C5/2 E5/2 G5 r' lasts
    // 3 beats a round: starts 0, 0.5 and 1, then 3, 3.5 and 4, leaving notesBeats at 6 for the
    // next line.
    void Notes(Tokens& tokens) {
        if (!layer().sources.empty())
            throw LineError{"a layer holds either notes or tone/noise lines; start a new 'layer'"};
        int repeat = 1;
        if (!tokens.AtEnd() && tokens.Peek()[0] == 'x') {
            std::string_view word = tokens.Next("a repeat");
            auto count = ToNumber(word.substr(1));
            if (!count || *count < 1 || *count > kMaxRepeat || *count != std::floor(*count))
                throw LineError{"bad repeat " + Quoted(word) + " (x1 to x64)"};
            repeat = static_cast<int>(*count);
        }
        std::vector<Note> line;
        float beats = 0;
        while (!tokens.AtEnd()) {
            Note note = ParseNote(tokens.Next("a note"));
            note.startBeat = beats;
            beats += note.beats;
            if (!note.frequencies.empty()) line.push_back(std::move(note));
        }
        // Each parsed note or rest lasts longer than zero beats, so a zero sum means that there
        // was none; a line of rests alone passes and moves the next line on.
        if (beats == 0) throw LineError{"'notes' needs at least one note"};
        for (int r = 0; r < repeat; ++r) {
            for (const Note& note : line) {
                // Counts across all layers and after repeats, with a chord as one note, and stops
                // the copying as soon as the limit is passed.
                if (++noteCount_ > kMaxNotes) throw LineError{"too many notes in the recipe"};
                Note copy = note;
                copy.startBeat += layer().notesBeats;
                layer().notes.push_back(std::move(copy));
            }
            layer().notesBeats += beats;
        }
    }

    // Splits a word such as A4+C5+E5*2 into its pitches and a length, here 2 beats; without a * or
    // / the length stays at 1.
    static Note ParseNote(std::string_view word) {
        Note note;
        size_t split = word.find_first_of("*/");
        std::string_view pitch = word.substr(0, split);
        if (split != std::string_view::npos) {
            auto amount = ToNumber(word.substr(split + 1));
            if (!amount || *amount <= 0) throw LineError{"bad note length in " + Quoted(word)};
            note.beats = word[split] == '*' ? *amount : 1.0f / *amount;
            // Checked after the division, because a small divisor makes a long note: C5/0.01 would
            // last 100 beats.
            if (note.beats > kMaxNoteBeats) throw LineError{"note too long: " + Quoted(word)};
        }
        if (pitch == "r") return note;
        size_t start = 0;
        // The <= lets the loop see the empty piece after a trailing plus, so 'C5+' is refused as a
        // bad note rather than read as C5. An empty pitch, as in '*2', fails the same way.
        while (start <= pitch.size()) {
            size_t plus = pitch.find('+', start);
            std::string_view name = pitch.substr(start, plus - start);
            auto frequency = NoteFrequency(name);
            if (!frequency) throw LineError{"bad note " + Quoted(name) + " in " + Quoted(word)};
            note.frequencies.push_back(*frequency);
            if (note.frequencies.size() > kMaxChord) throw LineError{"chord too large"};
            if (plus == std::string_view::npos) break;
            start = plus + 1;
        }
        return note;
    }

    void EnvelopeLine(Tokens& tokens) {
        Envelope& envelope = layer().envelope;
        if (tokens.AtEnd()) throw LineError{"expected attack, decay, sustain or release"};
        while (!tokens.AtEnd()) {
            std::string_view stage = tokens.Next("a stage");
            if (stage == "attack")
                envelope.attack = tokens.Number("attack", 0, kMaxLength);
            else if (stage == "decay")
                envelope.decay = tokens.Number("decay", 0, kMaxLength);
            else if (stage == "sustain")
                envelope.sustain = tokens.Number("sustain", 0, 1);
            else if (stage == "release")
                envelope.release = tokens.Number("release", 0, kMaxLength);
            else
                throw LineError{"unknown envelope stage " + Quoted(stage)};
        }
    }

    void EchoLine(Tokens& tokens) {
        // The lower bound stays above 0 because a delay of 0 stands for no echo.
        layer().echo.delay = tokens.Number("echo delay", 0.005f, 2);
        layer().echo.feedback = tokens.Number("echo feedback", 0, 0.95f);
    }

    Recipe recipe_;
    std::vector<int> layerLines_{1};
    int line_ = 0;
    bool haveLength_ = false;
    bool haveTempo_ = false;
    bool haveNormalize_ = false;
    bool lengthInBeats_ = false;
    float lengthValue_ = 0;
    int lengthLine_ = 0;
    size_t noteCount_ = 0;
};

}  // namespace

std::string RecipeError::ToString() const {
    return line > 0 ? "line " + std::to_string(line) + ": " + message : message;
}

ParsedRecipe ParseRecipe(std::string_view text) {
    Parser parser;
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Blank and comment lines are counted before they are skipped, so the number in an error
        // matches the text.
        ++lineNumber;
        line = line.substr(0, line.find('#'));
        Tokens tokens(line);
        if (tokens.empty()) continue;
        parser.SetLine(lineNumber);
        try {
            parser.Line(tokens);
        } catch (const LineError& error) {
            return ParsedRecipe{std::nullopt, RecipeError{lineNumber, error.message}};
        }
    }
    return parser.Finish();
}

}  // namespace engine
