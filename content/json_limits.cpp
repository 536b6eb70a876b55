#include "content/json_limits.h"

namespace json_limits {
namespace {

// The parser's messages end with the token it was reading, which for an
// unterminated string is the rest of the input; a log line keeps the start.
constexpr size_t kMaxMessage = 200;

std::string Shortened(std::string message) {
  if (message.size() > kMaxMessage) {
    message.resize(kMaxMessage);
    message.append("...");
  }
  return message;
}

using Json = engine::Json;
using DomParser = nlohmann::detail::json_sax_dom_parser<Json>;

// The DOM builder with a depth count: an array or object past the limit
// stops the parse before the parser recurses further.
class LimitedSax : public DomParser {
 public:
  LimitedSax(Json& out, int maxDepth) : DomParser(out, false), maxDepth_(maxDepth) {}
  bool start_object(std::size_t n) { return Enter() && DomParser::start_object(n); }
  bool start_array(std::size_t n) { return Enter() && DomParser::start_array(n); }
  bool end_object() {
    --depth_;
    return DomParser::end_object();
  }
  bool end_array() {
    --depth_;
    return DomParser::end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
    if (message_.empty()) message_ = Shortened(ex.what());
    return DomParser::parse_error(position, token, ex);
  }
  const std::string& message() const { return message_; }

 private:
  bool Enter() {
    if (++depth_ <= maxDepth_) return true;
    message_ = "nested deeper than " + std::to_string(maxDepth_) + " levels";
    return false;
  }
  int depth_ = 0;
  int maxDepth_;
  std::string message_;
};

template <class Input>
std::optional<Json> Parse(Input first, Input last, nlohmann::json::input_format_t format, std::string& error,
                          int maxDepth) {
  Json out;
  LimitedSax sax(out, maxDepth);
  bool ok = false;
  try {
    ok = Json::sax_parse(first, last, &sax, format, true);
  } catch (const std::exception& e) {
    error = Shortened(e.what());
    return std::nullopt;
  }
  if (!ok || sax.is_errored()) {
    error = sax.message().empty() ? "malformed input" : sax.message();
    return std::nullopt;
  }
  return out;
}

}  // namespace

std::optional<engine::Json> ParseText(std::string_view text, std::string& error, int maxDepth) {
  return Parse(text.begin(), text.end(), nlohmann::json::input_format_t::json, error, maxDepth);
}

std::optional<engine::Json> ParseCbor(std::span<const uint8_t> bytes, std::string& error, int maxDepth) {
  return Parse(bytes.begin(), bytes.end(), nlohmann::json::input_format_t::cbor, error, maxDepth);
}

}  // namespace json_limits
