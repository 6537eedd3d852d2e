#include "services/promo/ZoneBFeed.h"

#include <expat.h>

#include <algorithm>
#include <pugixml.hpp>

namespace promo {

namespace {

/// Length of the valid UTF-8 sequence at the start of `s` and its code point; 0 when invalid.
size_t decodeOne(std::string_view s, char32_t& cp) {
  auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char c = b(0);
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  size_t n;
  char32_t min;
  if ((c & 0xE0) == 0xC0) {
    n = 2, cp = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3, cp = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    n = 4, cp = c & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (s.size() < n) return 0;
  for (size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

/// All the text below an element, concatenated in document order (walked without recursion, so deep
/// nesting costs no stack); a text, comment or processing instruction node's own text.
std::string textContent(const pugi::xml_node& node) {
  std::string out;
  switch (node.type()) {
    case pugi::node_pcdata:
    case pugi::node_cdata:
    case pugi::node_comment:
    case pugi::node_pi:
      return node.value();
    case pugi::node_element:
      break;
    default:
      return out;
  }
  pugi::xml_node n = node.first_child();
  while (n) {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) out += n.value();
    if (n.type() == pugi::node_element && n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n != node && !n.next_sibling()) n = n.parent();
    if (n == node) break;
    n = n.next_sibling();
  }
  return out;
}

/// Expat as the well-formedness check pugixml does not make. A feed has no use for a DTD's
/// entities: a declared entity or one expat cannot expand (an external one) ends the parse, so no
/// expansion can grow a short feed into a large document and nothing is ever fetched.
class StrictCheck {
 public:
  StrictCheck() : parser_(XML_ParserCreate("UTF-8")) {
    if (!parser_) return;
    XML_SetUserData(parser_, parser_);
    XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetEntityDeclHandler(parser_, &StrictCheck::onEntityDecl);
    XML_SetSkippedEntityHandler(parser_, &StrictCheck::onSkippedEntity);
    XML_SetExternalEntityRefHandler(parser_, &StrictCheck::onExternalEntity);
  }
  ~StrictCheck() {
    if (parser_) XML_ParserFree(parser_);
  }
  StrictCheck(const StrictCheck&) = delete;
  StrictCheck& operator=(const StrictCheck&) = delete;

  bool wellFormed(std::string_view text) {
    if (!parser_) return false;
    constexpr size_t kChunk = 1 << 16;  // XML_Parse takes an int length
    do {
      size_t n = std::min(text.size(), kChunk);
      bool last = n == text.size();
      if (XML_Parse(parser_, text.data(), static_cast<int>(n), last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK)
        return false;
      text.remove_prefix(n);
    } while (!text.empty());
    return true;
  }

 private:
  static void stop(void* user) { XML_StopParser(static_cast<XML_Parser>(user), XML_FALSE); }
  static void XMLCALL onEntityDecl(void* user, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                   const XML_Char*, const XML_Char*, const XML_Char*) {
    stop(user);
  }
  static void XMLCALL onSkippedEntity(void* user, const XML_Char*, int) { stop(user); }
  static int XMLCALL onExternalEntity(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
    return XML_STATUS_ERROR;
  }

  XML_Parser parser_;
};

}  // namespace

size_t utf16Length(std::string_view s, size_t stopAt) {
  size_t units = 0;
  while (!s.empty() && units < stopAt) {
    char32_t cp = 0;
    size_t n = decodeOne(s, cp);
    if (n == 0) {
      units += 1;
      n = 1;
    } else {
      units += cp >= 0x10000 ? 2 : 1;
    }
    s.remove_prefix(n);
  }
  return units;
}

bool feedWithinLimit(std::string_view body) { return utf16Length(body, kZoneBFeedLimit) < kZoneBFeedLimit; }

std::vector<std::string> splitList(std::string_view text, std::string_view separator) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t at = separator.empty() ? std::string_view::npos : text.find(separator, start);
    if (at == std::string_view::npos) {
      out.emplace_back(text.substr(start));
      return out;
    }
    out.emplace_back(text.substr(start, at - start));
    start = at + separator.size();
  }
}

ZoneBFeed readZoneBFeed(std::string_view text) {
  ZoneBFeed feed;
  if (text.empty()) return feed;

  if (!StrictCheck().wellFormed(text)) return feed;

  pugi::xml_document doc;
  constexpr unsigned flags =
      pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype | pugi::parse_comments | pugi::parse_pi;
  pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), flags, pugi::encoding_utf8);
  if (!parsed) return feed;

  pugi::xml_node top = doc.first_child().next_sibling();
  if (!top) return feed;
  pugi::xml_node ids = top.first_child();
  if (!ids) return feed;
  feed.storeIds = splitList(textContent(ids));

  pugi::xml_node picture = ids.next_sibling();
  if (!picture) return feed;
  feed.pictureLink = textContent(picture);
  return feed;
}

}  // namespace promo
