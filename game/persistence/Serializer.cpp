/*
 * Does the record-independent part of XML saving and loading: it starts a document, turns it into
 * UTF-8 text, checks a parsed root and moves raw bytes through streams. For writing, BeginDocument
 * returns the root to be filled before Write is called. For reading, ReadAll supplies bytes that
 * ParseRoot can take. Failures surface as exceptions from the persistence family.
 */
#include "game/persistence/Serializer.h"

#include "game/persistence/PersistenceError.h"

namespace game {
namespace {

constexpr const char* XsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* XsdNamespace = "http://www.w3.org/2001/XMLSchema";

// pugixml may deliver the text in several pieces, so each is appended. The target string is only
// referenced and must outlive the writer.
class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : out_(out) {}
    void write(const void* data, std::size_t size) override { out_.append(static_cast<const char*>(data), size); }

private:
    std::string& out_;
};

// Whitespace-only text is kept (a string of spaces is a value), and line
// ends inside values are kept as written.
constexpr unsigned ParseOptions = (pugi::parse_default | pugi::parse_ws_pcdata) & ~pugi::parse_eol;

}  // namespace

pugi::xml_node Serializer::BeginDocument(pugi::xml_document& doc, std::string_view rootName) {
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("utf-8");
    // The name is copied because a string_view need not end in a null character, which pugixml
    // expects.
    pugi::xml_node root = doc.append_child(std::string(rootName).c_str());
    root.append_attribute("xmlns:xsi").set_value(XsiNamespace);
    root.append_attribute("xmlns:xsd").set_value(XsdNamespace);
    return root;
}

std::string Serializer::Write(const pugi::xml_document& doc) {
    std::string out;
    out.reserve(32768);  // a large save is about 22 KB
    StringWriter writer(out);
    doc.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
    return out;
}

// The returned node points into `doc`, so the caller must keep `doc` alive while using it. An
// empty node means the root was marked nil.
pugi::xml_node Serializer::ParseRoot(pugi::xml_document& doc, std::span<const std::uint8_t> text,
                                     std::string_view rootName) {
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), ParseOptions, pugi::encoding_auto);
    if (!parsed) {
        throw XmlError(std::string("There is an error in the XML document (offset ") +
                       std::to_string(parsed.offset) + "): " + parsed.description());
    }
    pugi::xml_node root = doc.document_element();
    if (!root) throw XmlError("There is an error in the XML document: no root element");
    // The name is checked before nil, so a nil document of another type is still an error.
    if (rootName != root.name()) {
        throw InvalidCastError("The document is a " + std::string(root.name()) + ", not a " + std::string(rootName));
    }
    if (xml::IsNil(root)) return {};
    return root;
}

Bytes Serializer::ReadAll(std::istream& in) {
    // The extra parentheses keep this from being parsed as a function declaration. Stream buffer
    // iterators skip no whitespace, so the bytes arrive unchanged.
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw PersistenceError("Could not read the stream");
    return bytes;
}

void Serializer::WriteAll(std::ostream& out, std::span<const std::uint8_t> bytes) {
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Nothing is flushed here, so an error that appears only on flush or close is left for the
    // caller to check.
    if (!out) throw PersistenceError("Could not write the stream");
}

}  // namespace game
