#pragma once
// Loading and saving store files: strict enough that a damaged file is never taken for a good
// one, and saved whole through an atomic replacement.
#include <pugixml.hpp>
#include <string>

namespace Core::Management {

/// Loads an XML file (optional UTF-8 byte-order mark); false with a reason when the file cannot
/// be read, is not one well-formed document with a single root element, or nests elements
/// deeper than root, keys and their children.
bool LoadStoreDocument(const std::string& path, pugi::xml_document& doc, std::string& error);

/// Saves the document with an XML declaration (version 1.0, utf-8), two-space indentation and
/// one element a line, replacing the file atomically; false with a reason on failure.
bool SaveStoreDocument(const std::string& path, pugi::xml_document& doc, std::string& error);

}  // namespace Core::Management
