#include "save/store_document.h"

#include <sstream>
#include <string_view>

#include "platform/files/files.h"

namespace Core::Management {

bool LoadStoreDocument(const std::string& path, pugi::xml_document& doc, std::string& error) {
  std::string bytes;
  if (!sw::files::ReadFile(path, bytes, &error)) return false;
  // Plain text values must read back as written: keep a value made only of white space, and
  // keep carriage returns (the writer does not escape them, so line-end folding would change
  // the text).
  constexpr unsigned kFlags =
      (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;
  pugi::xml_parse_result result =
      doc.load_buffer(bytes.data(), bytes.size(), kFlags, pugi::encoding_auto);
  if (!result) {
    error = std::string("XML error in ") + path + " at offset " + std::to_string(result.offset) +
            ": " + result.description();
    return false;
  }
  // pugixml takes several top-level elements without complaint; XML does not.
  int roots = 0;
  for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_element) ++roots;
  }
  if (roots != 1) {
    error = "XML error in " + path + ": " + std::to_string(roots) + " root elements";
    return false;
  }
  // A store holds keys, and in each key its Value and Encryption; anything nested deeper is
  // not a store. Refusing it here keeps every later walk and the indented writer linear in the
  // file's size (indentation alone grows with the square of the depth).
  pugi::xml_node root = doc.document_element();
  for (pugi::xml_node key = root.first_child(); key; key = key.next_sibling()) {
    for (pugi::xml_node part = key.first_child(); part; part = part.next_sibling()) {
      for (pugi::xml_node inner = part.first_child(); inner; inner = inner.next_sibling()) {
        if (inner.type() == pugi::node_element) {
          error = "layout error in " + path + ": element " + inner.name() + " inside " +
                  key.name() + "/" + part.name() + " nests deeper than a store's keys and values";
          return false;
        }
      }
    }
  }
  // White space alone under the root is layout, not a value; left in, it would end up in
  // front of the next key written.
  if (pugi::xml_node only = root.first_child();
      only && only.type() == pugi::node_pcdata && !only.next_sibling() &&
      std::string_view(only.value()).find_first_not_of(" \t\r\n") == std::string_view::npos) {
    root.remove_child(only);
  }
  return true;
}

bool SaveStoreDocument(const std::string& path, pugi::xml_document& doc, std::string& error) {
  // One declaration, always ours, at the top.
  for (pugi::xml_node n = doc.first_child(); n;) {
    pugi::xml_node next = n.next_sibling();
    if (n.type() == pugi::node_declaration) doc.remove_child(n);
    n = next;
  }
  pugi::xml_node decl = doc.prepend_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "utf-8";
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  return sw::files::WriteFileAtomic(path, out.str(), &error);
}

}  // namespace Core::Management
