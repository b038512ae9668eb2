#include "save/store_document.h"

#include <sstream>

#include "platform/files/files.h"

namespace Core::Management {

bool LoadStoreDocument(const std::string& path, pugi::xml_document& doc, std::string& error) {
  std::string bytes;
  if (!sw::files::ReadFile(path, bytes, &error)) return false;
  pugi::xml_parse_result result =
      doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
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
