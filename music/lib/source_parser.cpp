/*
 * Turns source text into a Module in two stages. The first goes line by line: the first word of a
 * line either starts a new statement or, when it is no keyword, continues the sample or pattern
 * that is open. Results collect in maps keyed by number, along with their source positions, since
 * samples, patterns and the order list may come in any sequence. After the last line the second
 * stage makes the checks that need the whole text, builds the samples and fills the module. The
 * first refusal throws, so a caller gets a complete result or none.
 */
#include "source_parser.h"

#include <cctype>
#include <charconv>
#include <map>
#include <optional>

#include "det_math.h"
#include "effect_rules.h"
#include "notation.h"
#include "sample_recipe.h"
#include "source_error.h"
#include "source_lexer.h"

namespace modsource {

namespace {

constexpr double kC2Hz = 261.6255653005986;  // the pitch a note C-2 names
constexpr int kMaxPatternNumber = 254;      // the player counts patterns in a byte

// A pattern as read so far. Cells lie row after row, one per channel, and cellWhere grows in step
// with cells, so the same index gives a cell's position for errors found after its line is gone.
struct PatternSpec {
  Where where;
  int rows = 0;
  std::vector<Cell> cells;
  std::vector<Where> cellWhere;
};

// Decides how a line that does not begin with a keyword is read; with None such a line is refused.
enum class Context { None, Sample, Pattern };

// Good for one run(): the members carry state from line to line and are not reset.
class Parser {
 public:
  Parser(std::string_view text, std::string file, const ParseOptions& options)
      : text_(text), file_(std::move(file)), options_(options) {}

  // closePattern() has to follow the loop as well, because the last pattern has no later statement
  // that would close it and check its row count.
  ParsedSource run() {
    std::size_t start = 0;
    // A final line feed ends the last line; it does not start another.
    while (start < text_.size()) {
      std::size_t end = text_.find('\n', start);
      if (end == std::string_view::npos) end = text_.size();
      ++line_;
      tokens_ = SplitLine(text_.substr(start, end - start), file_, line_);
      // Blank and comment lines yield no tokens. They are skipped without ending the open sample
      // or pattern, and line() can rely on tokens_[0].
      if (!tokens_.empty()) line();
      start = end + 1;
    }
    closePattern();
    return finish();
  }

 private:
  // Being noreturn lets a function such as waveValue() end in fail() without a return value, and
  // lets callers use an optional right after its check.
  [[noreturn]] void fail(Where where, const std::string& message) const {
    throw SourceError(file_, where.line, where.column, message);
  }
  [[noreturn]] void fail(const Token& token, const std::string& message) const { fail(whereOf(token), message); }
  // Pairs the token's column with the line being read, so it is right only for tokens of the
  // current line. Anything that may be reported later must store its Where now.
  Where whereOf(const Token& token) const { return {line_, token.column}; }

  // --- numbers -------------------------------------------------------------

  std::optional<long> tryInt(const Token& token) const {
    long value = 0;
    const char* begin = token.text.data();
    const char* end = begin + token.text.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // The whole token has to be consumed: '12x' stops early and is refused, as are an empty token
    // and a value too large for long. A quoted number counts as text.
    if (token.quoted || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
  }
  long integer(const Token& token, const std::string& what) const {
    auto value = tryInt(token);
    if (!value) fail(token, what + " must be a whole number, not '" + token.text + "'");
    return *value;
  }
  std::optional<double> tryNumber(const Token& token) const {
    double value = 0;
    const char* begin = token.text.data();
    const char* end = begin + token.text.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (token.quoted || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
  }
  double boundedNumber(const Token& token, const std::string& what, double low, double high) const {
    auto value = tryNumber(token);
    if (!value) fail(token, what + " must be a number, not '" + token.text + "'");
    if (*value < low || *value > high) {
      fail(token, what + " " + token.text + " is outside " + trim(low) + ".." + trim(high));
    }
    return *value;
  }
  // Shortens a limit for messages: 0.1 prints as 0.100000 and becomes 0.1, while 100.000000 loses
  // its zeros up to the point and then the point, leaving 100.
  static std::string trim(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
  }

  // A note name (any octave 0..9, C-2 = 261.63 Hz) or a frequency in Hz.
  std::optional<double> tryPitch(const Token& token) const {
    // Twelve semitones double the frequency, so 12 above C-2 gives 523.25 Hz. The note reading is
    // tried first, and only then a plain number.
    if (auto semitones = SemitonesFromC2(token.text)) return kC2Hz * DetPow2(*semitones / 12.0);
    auto hz = tryNumber(token);
    if (hz && *hz > 0) return hz;
    return std::nullopt;
  }

  // Moves i onto the argument and returns it, so afterwards tokens_[i] is the value and no longer
  // the keyword. Callers depend on this for error positions and for continuing their loop.
  const Token& arg(std::size_t& i, const std::string& what) const {
    if (i + 1 >= tokens_.size()) fail(tokens_[i], "'" + tokens_[i].text + "' needs " + what);
    return tokens_[++i];
  }

  // --- statements ----------------------------------------------------------

  void line() {
    const std::string& word = tokens_[0].text;
    bool quoted = tokens_[0].quoted;
    // This list and the chain in statement() must change together: the last branch there takes
    // whatever is left as 'order', so a word added only here would be parsed as an order list.
    if (!quoted && (word == "title" || word == "format" || word == "restart" || word == "songlength" ||
                    word == "lenient" || word == "sample" || word == "pattern" || word == "order")) {
      // Has to run before the statement is handled, because a new sample or pattern overwrites
      // current_, which closePattern() uses to find the pattern it checks.
      closePattern();
      context_ = Context::None;
      statement(word);
      return;
    }
    if (context_ == Context::Sample) return sampleProperties(0);
    if (context_ == Context::Pattern) return row();
    fail(tokens_[0], "unknown statement '" + word + "'");
  }

  // The count includes the keyword itself, so a statement with one argument expects 2.
  void expectCount(std::size_t count, const std::string& usage) const {
    if (tokens_.size() != count) fail(tokens_[0], "usage: " + usage);
  }

  void statement(const std::string& word) {
    if (word == "title") {
      expectCount(2, "title \"text\"");
      if (!tokens_[1].quoted) fail(tokens_[1], "the title goes in double quotes");
      if (tokens_[1].text.size() > kTitleSize) fail(tokens_[1], "title is longer than 20 characters");
      title_ = tokens_[1].text;
    } else if (word == "format") {
      expectCount(2, "format M.K.|FLT4|6CHN|8CHN|OCTA|15");
      // Sample limits and channel counts are taken from format_ while lines are read, so a later
      // change would leave earlier samples and rows checked against the wrong format.
      if (!samples_.empty() || !patterns_.empty()) fail(tokens_[0], "format must come before samples and patterns");
      const FormatInfo* info = FormatByName(tokens_[1].text);
      if (!info) fail(tokens_[1], "unknown format '" + tokens_[1].text + "' (M.K., FLT4, 6CHN, 8CHN, OCTA or 15)");
      format_ = info->format;
    } else if (word == "restart") {
      expectCount(2, "restart POSITION");
      restart_ = At<int>{static_cast<int>(integer(tokens_[1], "restart position")), whereOf(tokens_[1])};
    } else if (word == "songlength") {
      expectCount(2, "songlength POSITIONS");
      songLength_ = At<int>{static_cast<int>(integer(tokens_[1], "song length")), whereOf(tokens_[1])};
    } else if (word == "lenient") {
      expectCount(1, "lenient");
      // Raw periods are tested while their row is read, so this must stand above such rows. The
      // checks made after the last line see the flag wherever it was set.
      lenient_ = true;
    } else if (word == "sample") {
      sampleStatement();
    } else if (word == "pattern") {
      patternStatement();
    } else {
      orderStatement();
    }
  }

  void orderStatement() {
    if (tokens_.size() < 2) fail(tokens_[0], "usage: order PATTERN...");
    if (!orderWhere_.line) orderWhere_ = whereOf(tokens_[0]);
    for (std::size_t i = 1; i < tokens_.size(); ++i) {
      long pattern = integer(tokens_[i], "an order entry");
      if (pattern < 0 || pattern > kMaxPatternNumber) fail(tokens_[i], "pattern number " + tokens_[i].text + " is outside 0..254");
      // Several order statements join into one list, so the limit applies to their total and is
      // tested before each entry is added.
      if (order_.size() == kOrderTableSize) fail(tokens_[i], "the order list holds at most 128 positions");
      order_.push_back(static_cast<std::uint8_t>(pattern));
    }
  }

  // --- samples -------------------------------------------------------------

  void sampleStatement() {
    const int count = InfoOf(format_).sampleCount;
    if (tokens_.size() < 3 || tokens_[1].quoted || !tokens_[2].quoted) fail(tokens_[0], "usage: sample NUMBER \"name\" properties...");
    long number = integer(tokens_[1], "sample number");
    if (number < 1 || number > count) {
      fail(tokens_[1], "sample number " + tokens_[1].text + " is outside 1.." + std::to_string(count) +
                           (count == 31 ? "; a module has at most 31 samples" : "; this form has 15 samples"));
    }
    // This test must come before samples_[number] below, which creates the entry and would make
    // every sample look like a duplicate.
    if (samples_.count(number)) fail(tokens_[1], "sample " + tokens_[1].text + " is defined twice");
    if (tokens_[2].text.size() > kSampleNameSize) fail(tokens_[2], "sample name is longer than 22 characters");
    SampleRecipe& recipe = samples_[number];
    recipe.number = static_cast<int>(number);
    recipe.where = whereOf(tokens_[0]);
    recipe.name = tokens_[2].text;
    context_ = Context::Sample;
    current_ = static_cast<int>(number);
    // Properties may follow on the same line, starting after keyword, number and name. Further
    // lines come in through line() with index 0.
    sampleProperties(3);
  }

  // Layer properties apply to the latest 'synth'. The reference stays valid until another layer is
  // added, so use it within the same property.
  SynthLayer& layerFor(const Token& token) {
    SampleRecipe& recipe = samples_[current_];
    if (recipe.layers.empty()) fail(token, "'" + token.text + "' belongs to a synth layer; put 'synth WAVE' before it");
    return recipe.layers.back().value;
  }

  void sampleProperties(std::size_t i) {
    SampleRecipe& recipe = samples_[current_];
    // Each branch must leave i on the last token it used; the loop's own step then reaches the
    // next property name. A branch that stopped one further would skip a property.
    for (; i < tokens_.size(); ++i) {
      const Token& key = tokens_[i];
      const std::string& k = key.text;
      if (key.quoted) fail(key, "expected a sample property, not a text");
      if (k == "volume") {
        // Braced initialisers are evaluated left to right, so arg() has already moved i and
        // whereOf() reports the value, not the word 'volume'. With ordinary call parentheses that
        // order would not be guaranteed.
        recipe.volume = At<int>{static_cast<int>(integer(arg(i, "a volume 0..64"), "volume")), whereOf(tokens_[i])};
      } else if (k == "finetune") {
        recipe.finetune = At<int>{static_cast<int>(integer(arg(i, "a finetune -8..7"), "finetune")), whereOf(tokens_[i])};
      } else if (k == "length") {
        const Token& value = arg(i, "a length in bytes or in ms (250ms)");
        lengthValue(recipe, value);
      } else if (k == "loop") {
        const Token& start = arg(i, "a start and a length in bytes");
        const Token& length = arg(i, "a start and a length in bytes");
        recipe.loop = At<std::pair<int, int>>{{static_cast<int>(integer(start, "loop start")), static_cast<int>(integer(length, "loop length"))}, whereOf(start)};
      } else if (k == "rate") {
        const Token& value = arg(i, "a note (C-3) or a rate in Hz");
        recipe.rateHz = rateValue(value);
      } else if (k == "peak") {
        recipe.peakLevel = boundedNumber(arg(i, "a level in percent"), "peak", 1, 100) / 100.0;
      } else if (k == "wav") {
        const Token& path = arg(i, "a file name in quotes");
        if (!path.quoted) fail(path, "the WAV file name goes in double quotes");
        recipe.wavPath = At<std::string>{path.text, whereOf(path)};
      } else if (k == "data") {
        dataValues(recipe, i);
      } else if (k == "synth") {
        const Token& wave = arg(i, "a waveform: sine, square, saw, triangle or noise");
        // The layer is added before its waveform is set, and later properties such as 'pitch' and
        // 'pulse' check that waveform, so 'synth' has to come first.
        recipe.layers.push_back({SynthLayer{}, whereOf(key)});
        recipe.layers.back().value.wave = waveValue(wave);
      } else {
        layerProperty(key, i);
      }
    }
  }

  // Accepts '250ms' as a time and '250' as bytes. Each form clears the other, so the last length
  // given wins and at most one of the two is set.
  void lengthValue(SampleRecipe& recipe, const Token& value) {
    const std::string& text = value.text;
    if (text.size() > 2 && text.substr(text.size() - 2) == "ms") {
      // Works on a copy so that only the number is parsed while the column still points at the
      // original token.
      Token number = value;
      number.text = text.substr(0, text.size() - 2);
      recipe.lengthMs = At<double>{boundedNumber(number, "length", 0, 100000), whereOf(value)};
      recipe.lengthBytes.reset();
      return;
    }
    long bytes = integer(value, "length");
    if (bytes < 0) fail(value, "length cannot be negative");
    if (bytes > 1 << 24) bytes = 1 << 24;  // refused later as too long, without overflow
    recipe.lengthBytes = At<int>{static_cast<int>(bytes), whereOf(value)};
    recipe.lengthMs.reset();
  }

  double rateValue(const Token& value) const {
    // The rate is inverse to the period: 428 gives 8363 Hz, and half that period, 214, gives 16726
    // Hz. Anything that is no note is read as Hz.
    if (auto period = PeriodOfNote(value.text)) return 8363.0 * 428.0 / *period;
    return boundedNumber(value, "rate", 1000, 100000);
  }

  void dataValues(SampleRecipe& recipe, std::size_t& i) {
    // A further 'data' adds to the bytes already read, so long data can span lines. The stored
    // position stays that of the first.
    if (!recipe.data) recipe.data = At<std::vector<std::int8_t>>{{}, whereOf(tokens_[i])};
    while (i + 1 < tokens_.size()) {
      const Token& token = tokens_[i + 1];
      // Stops before the first token that is not made of whole hex pairs and leaves it for
      // sampleProperties() to read as the next property.
      if (token.quoted || token.text.size() % 2 || token.text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) break;
      for (std::size_t b = 0; b < token.text.size(); b += 2) {
        // Values from 80 up become negative: '7F80FF' gives 127, -128 and -1.
        recipe.data->value.push_back(static_cast<std::int8_t>(std::stoi(token.text.substr(b, 2), nullptr, 16)));
      }
      ++i;
      if (recipe.data->value.size() > static_cast<std::size_t>(kMaxSampleBytes) + 2) fail(token, "sample data is longer than 65534 bytes");
    }
  }

  Waveform waveValue(const Token& token) const {
    const std::string& w = token.text;
    if (w == "sine") return Waveform::Sine;
    if (w == "square") return Waveform::Square;
    if (w == "saw") return Waveform::Saw;
    if (w == "triangle") return Waveform::Triangle;
    if (w == "noise") return Waveform::Noise;
    fail(token, "unknown waveform '" + w + "' (sine, square, saw, triangle or noise)");
  }

  void layerProperty(const Token& key, std::size_t& i) {
    const std::string& k = key.text;
    if (k == "pitch") {
      SynthLayer& layer = layerFor(key);
      if (layer.wave == Waveform::Noise) fail(key, "noise has no pitch");
      std::size_t first = i;
      while (i + 1 < tokens_.size()) {
        // Takes pitches for as long as they parse, so 'pitch C-2 E-2 G-2 level 50' gives three
        // tones and leaves 'level' as the next property. Repeating 'pitch' adds tones to the same
        // layer.
        auto hz = tryPitch(tokens_[i + 1]);
        if (!hz) break;
        layer.pitchesHz.push_back(*hz);
        ++i;
      }
      if (i == first) fail(key, "'pitch' needs notes (C-2, A#1) or frequencies in Hz");
    } else if (k == "pulse") {
      SynthLayer& layer = layerFor(key);
      if (layer.wave != Waveform::Square) fail(key, "only a square has a pulse width");
      layer.pulseWidth = boundedNumber(arg(i, "a width in percent"), "pulse", 1, 99) / 100.0;
    } else if (k == "sweep") {
      SynthLayer& layer = layerFor(key);
      const Token& from = arg(i, "a start pitch and a time in ms");
      auto hz = tryPitch(from);
      if (!hz) fail(from, "sweep starts at a note or a frequency in Hz, not '" + from.text + "'");
      layer.sweepFromHz = *hz;
      layer.sweepMs = boundedNumber(arg(i, "a start pitch and a time in ms"), "sweep time", 0.1, 10000);
    } else if (k == "attack" || k == "decay" || k == "release") {
      SynthLayer& layer = layerFor(key);
      // Fetches the value once for all three words; the conditional below yields a reference to
      // the chosen field, so the assignment writes into the layer.
      double ms = boundedNumber(arg(i, "a time in ms"), k, 0, 100000);
      (k == "attack" ? layer.attackMs : k == "decay" ? layer.decayMs : layer.releaseMs) = ms;
    } else if (k == "sustain") {
      layerFor(key).sustainLevel = boundedNumber(arg(i, "a level in percent"), "sustain", 0, 100) / 100.0;
    } else if (k == "lowpass" || k == "highpass") {
      SynthLayer& layer = layerFor(key);
      double hz = boundedNumber(arg(i, "a cutoff in Hz"), k, 1, 50000);
      // Filters are appended, not replaced, and their order in the source is the order in which
      // they are applied.
      layer.filters.push_back({k == "lowpass" ? Filter::Kind::LowPass : Filter::Kind::HighPass, hz});
    } else if (k == "level") {
      layerFor(key).level = boundedNumber(arg(i, "a level in percent"), "level", 0, 100) / 100.0;
    } else if (k == "seed") {
      SynthLayer& layer = layerFor(key);
      long seed = integer(arg(i, "a number"), "seed");
      // Zero is refused because the noise generator cannot leave a zero state; NoiseSource would
      // turn it into 1.
      if (seed < 1 || seed > 0xFFFFFFFFL) fail(tokens_[i], "seed must be 1..4294967295");
      layer.seed = static_cast<std::uint32_t>(seed);
    } else {
      fail(key, "unknown sample property '" + k + "'");
    }
  }

  // --- patterns ------------------------------------------------------------

  void patternStatement() {
    expectCount(2, "pattern NUMBER");
    long number = integer(tokens_[1], "pattern number");
    if (number < 0 || number > kMaxPatternNumber) fail(tokens_[1], "pattern number " + tokens_[1].text + " is outside 0..254");
    if (patterns_.count(number)) fail(tokens_[1], "pattern " + tokens_[1].text + " is defined twice");
    patterns_[number].where = whereOf(tokens_[0]);
    context_ = Context::Pattern;
    current_ = static_cast<int>(number);
    patternOpen_ = true;
  }

  // Does nothing unless a pattern is open, so it can be called before every statement and again at
  // the end. A wrong row count is reported at the pattern's own statement, not at the line that
  // ended it.
  void closePattern() {
    if (!patternOpen_) return;
    patternOpen_ = false;
    const PatternSpec& pattern = patterns_[current_];
    if (pattern.rows != kRowsPerPattern) {
      fail(pattern.where, "pattern " + std::to_string(current_) + " has " + std::to_string(pattern.rows) +
                              " rows; a pattern has exactly 64");
    }
  }

  // Reads one row, with or without a leading number. pattern.rows is both the count so far and the
  // number the next row must carry, starting at 0, so a skipped or repeated row is caught where it
  // happens.
  void row() {
    PatternSpec& pattern = patterns_[current_];
    std::size_t i = 0;
    if (tokens_[0].text != "|") {
      auto number = tryInt(tokens_[0]);
      if (!number) fail(tokens_[0], "a row starts with its number or with '|', not '" + tokens_[0].text + "'");
      if (*number != pattern.rows) {
        fail(tokens_[0], "row " + tokens_[0].text + " where row " + std::to_string(pattern.rows) + " comes next");
      }
      i = 1;
    }
    if (pattern.rows == kRowsPerPattern) fail(tokens_[0], "pattern " + std::to_string(current_) + " has more than 64 rows");
    const int channels = InfoOf(format_).channels;
    const Where rowWhere = whereOf(tokens_[0]);
    ++pattern.rows;
    // A row number alone stands for a row of empty cells. They are still stored, one per channel,
    // so that the cell index keeps matching row and channel.
    if (i == tokens_.size()) {
      for (int c = 0; c < channels; ++c) {
        pattern.cells.push_back(Cell{});
        pattern.cellWhere.push_back(rowWhere);
      }
      return;
    }
    if (tokens_[i].text != "|") fail(tokens_[i], "cells are separated by '|'");
    // Each bar opens a cell; a bar that closes a full row opens none.
    std::vector<std::pair<std::size_t, std::size_t>> segments;
    for (std::size_t bar = i; bar < tokens_.size();) {
      std::size_t end = bar + 1;
      while (end < tokens_.size() && tokens_[end].text != "|") ++end;
      segments.push_back({bar, end});
      bar = end;
    }
    // With 4 channels, '| a | b | c | d |' makes five segments and the last, a lone bar, is
    // dropped. '| a | b | c |' makes four, so there the final bar stays and opens an empty fourth
    // cell.
    if (static_cast<int>(segments.size()) == channels + 1 && segments.back().first == tokens_.size() - 1) segments.pop_back();
    if (static_cast<int>(segments.size()) != channels) {
      fail(rowWhere, "row has " + std::to_string(segments.size()) + " cells; the module has " + std::to_string(channels) +
                         " channels");
    }
    for (auto [bar, end] : segments) {
      pattern.cells.push_back(cellOf(bar + 1, end));
      // An empty cell has no token of its own, so its bar gives the position.
      pattern.cellWhere.push_back(bar + 1 < end ? whereOf(tokens_[bar + 1]) : whereOf(tokens_[bar]));
    }
  }

  // Reads the tokens in [begin, end) into one cell. Parts may be left out, and an empty range
  // gives an empty cell.
  Cell cellOf(std::size_t begin, std::size_t end) const {
    Cell cell;
    // The last part seen: 0 note, 1 sample, 2 effect, and -1 before the first. Requiring each part
    // to be higher refuses both a wrong order and a repeated part.
    int slot = -1;
    for (std::size_t t = begin; t < end; ++t) {
      const Token& token = tokens_[t];
      CellTokenKind kind = ClassifyCellToken(token.text);
      int tokenSlot = 0;
      switch (kind) {
        case CellTokenKind::Note: {
          // A token can have the shape of a note and still have no period, so the classification
          // alone is not enough.
          auto period = PeriodOfNote(token.text);
          if (!period) fail(token, "unknown note '" + token.text + "' (notes run from C-1 to B-3)");
          cell.period = *period;
          break;
        }
        case CellTokenKind::RawPeriod: {
          if (!lenient_) fail(token, "a raw period like " + token.text + " needs 'lenient'");
          // The first character only marks a raw period; the digits after it are the value, at
          // most 4095.
          long period = std::stol(token.text.substr(1));
          if (period > 0xFFF) fail(token, "period " + token.text.substr(1) + " does not fit 12 bits");
          cell.period = static_cast<std::uint16_t>(period);
          break;
        }
        case CellTokenKind::NoNote:
          break;
        case CellTokenKind::Sample:
          tokenSlot = 1;
          // std::stoi reads base 10 by default, so '08' is eight and not a bad octal number.
          cell.sample = static_cast<std::uint8_t>(std::stoi(token.text));
          break;
        case CellTokenKind::NoSample:
          tokenSlot = 1;
          break;
        case CellTokenKind::Effect:
          tokenSlot = 2;
          // The first hex digit is the command and the rest the parameter: 'C20' gives command 12
          // and parameter 32.
          cell.command = static_cast<std::uint8_t>(std::stoi(token.text.substr(0, 1), nullptr, 16));
          cell.param = static_cast<std::uint8_t>(std::stoi(token.text.substr(1), nullptr, 16));
          break;
        case CellTokenKind::NoEffect:
          tokenSlot = slot < 0 ? 0 : 2;  // "..." first is an empty note, later an empty effect
          break;
        case CellTokenKind::Unknown:
          if (token.text.size() == 3 && std::isxdigit(static_cast<unsigned char>(token.text[1]))) {
            fail(token, "unknown effect '" + token.text + "' (command 0-F and two hex digits, like A04)");
          }
          if (token.text.size() == 3 && (token.text[1] == '-' || token.text[1] == '#')) {
            fail(token, "unknown note '" + token.text + "' (notes run from C-1 to B-3)");
          }
          fail(token, "cannot read '" + token.text + "' in a cell (note C#2, sample 00-31, effect A04)");
      }
      if (tokenSlot <= slot) fail(token, "cell parts go in the order note, sample, effect");
      slot = tokenSlot;
    }
    return cell;
  }

  // --- the whole module ----------------------------------------------------

  ParsedSource finish() {
    ParsedSource result;
    Module& module = result.module;
    module.format = format_;
    module.title = title_;
    const Where end{line_, 0};
    if (order_.empty()) fail(end, "the source has no order list ('order 0 1 2 ...')");
    std::copy(order_.begin(), order_.end(), module.order.begin());
    finishSongLength(module);
    finishPatterns(module);

    const FormatInfo& info = InfoOf(format_);
    SampleContext context{file_, format_, lenient_, options_.baseDirectory, &result.inputFiles};
    for (int number = 1; number <= info.sampleCount; ++number) {
      auto found = samples_.find(number);
      if (found != samples_.end()) {
        module.samples.push_back(BuildSample(found->second, context));
      } else {
        // Undefined numbers still get an entry, so sample n is always at index n - 1.
        module.samples.push_back(Sample{});
        module.samples.back().loopLength = NoLoopLength(format_);
      }
    }
    checkCells(module);
    return result;
  }

  // Without 'songlength' the song covers the whole order list. A shorter value leaves the later
  // entries outside the song; a longer one, or 0, needs 'lenient'.
  void finishSongLength(Module& module) {
    const int entries = static_cast<int>(order_.size());
    int songLength = songLength_ ? songLength_->value : entries;
    if (songLength_ && (songLength < (lenient_ ? 0 : 1) || songLength > kOrderTableSize)) {
      fail(songLength_->where, "song length must be 1..128");
    }
    if (songLength_ && songLength > entries && !lenient_) {
      fail(songLength_->where, "song length " + std::to_string(songLength) + " is longer than the order list's " +
                                   std::to_string(entries) + " positions");
    }
    module.songLength = static_cast<std::uint8_t>(songLength);
    int restart = restart_ ? restart_->value : 0;
    if (restart_ && (restart < 0 || restart > 255)) fail(restart_->where, "restart position must be 0..255");
    // restart_ is set whenever this is true: without it restart is 0, and a strict song length is
    // at least 1. For a length of 3, positions 0 to 2 are accepted.
    if (restart >= songLength && !lenient_) {
      fail(restart_->where, "restart position " + std::to_string(restart) + " is not one of the song's " +
                                std::to_string(songLength) + " positions");
    }
    module.restartPosition = static_cast<std::uint8_t>(restart);
  }

  // The stored patterns must be exactly 0 to count - 1. Higher ones are refused as unused and gaps
  // as missing: with a count of 4, patterns 0 and 3 alone fail at pattern 1.
  void finishPatterns(Module& module) {
    const int count = PatternCountFor(module.order);
    for (const auto& [number, pattern] : patterns_) {
      if (number >= count) {
        fail(pattern.where, "pattern " + std::to_string(number) + " is never stored: the order list uses patterns up to " +
                                std::to_string(count - 1));
      }
    }
    for (int number = 0; number < count; ++number) {
      auto found = patterns_.find(number);
      if (found == patterns_.end()) {
        fail(orderWhere_, "pattern " + std::to_string(number) + " is not defined (the file stores patterns 0 to " +
                              std::to_string(count - 1) + ")");
      }
      module.patterns.push_back(Pattern{found->second.cells});
    }
  }

  // Runs last because a cell may name a sample defined further down and an effect is judged
  // against the song length. Under 'lenient' neither test applies.
  void checkCells(const Module& module) const {
    for (const auto& [number, pattern] : patterns_) {
      for (std::size_t c = 0; c < pattern.cells.size(); ++c) {
        const Cell& cell = pattern.cells[c];
        const Where where = pattern.cellWhere[c];
        if (cell.sample != 0 && !lenient_) {
          if (cell.sample > module.samples.size()) {
            fail(where, "sample " + std::to_string(cell.sample) + " is outside 1.." + std::to_string(module.samples.size()));
          }
          if (!samples_.count(cell.sample)) fail(where, "sample " + std::to_string(cell.sample) + " is not defined");
        }
        // Command 0 with parameter 0 is an empty effect, but command 0 with a parameter is a real
        // one and is checked.
        if ((cell.command || cell.param) && !lenient_) {
          if (auto problem = EffectProblem(cell.command, cell.param, module.songLength)) fail(where, *problem);
        }
      }
    }
  }

  // Only a view: the caller's text must stay alive until run() returns.
  std::string_view text_;
  std::string file_;
  ParseOptions options_;
  int line_ = 0;
  std::vector<Token> tokens_;
  Context context_ = Context::None;
  // A sample or a pattern number, depending on context_.
  int current_ = 0;
  bool patternOpen_ = false;
  bool lenient_ = false;
  ModuleFormat format_ = ModuleFormat::MK;
  std::string title_;
  std::optional<At<int>> restart_;
  std::optional<At<int>> songLength_;
  std::vector<std::uint8_t> order_;
  Where orderWhere_;
  std::map<int, SampleRecipe> samples_;
  std::map<int, PatternSpec> patterns_;
};

}  // namespace

ParsedSource ParseSource(std::string_view text, const std::string& fileName, const ParseOptions& options) {
  return Parser(text, fileName, options).run();
}

}  // namespace modsource
