#include "util/db/CXml.h"

#include <pugixml.hpp>

#include <sstream>

#include "platform/PfAtomicFile.h"

CXmlNode::CXmlNode() : m_node(std::make_shared<pugi::xml_node>()) {}
CXmlNode::CXmlNode(const pugi::xml_node& node) : m_node(std::make_shared<pugi::xml_node>(node)) {}

bool CXmlNode::IsValid() const { return !m_node->empty(); }
bool CXmlNode::IsElement() const { return m_node->type() == pugi::node_element; }
std::string CXmlNode::GetName() const { return m_node->name(); }

std::string CXmlNode::GetText() const
{
    if (m_node->type() == pugi::node_pcdata || m_node->type() == pugi::node_cdata)
        return m_node->value();
    return m_node->text().get();
}

bool CXmlNode::SetText(const std::string& text)
{
    if (m_node->type() == pugi::node_pcdata || m_node->type() == pugi::node_cdata)
        return m_node->set_value(text.c_str());
    return m_node->text().set(text.c_str());
}

CXmlNode CXmlNode::GetFirstChild() const { return CXmlNode(m_node->first_child()); }
CXmlNode CXmlNode::GetNextSibling() const { return CXmlNode(m_node->next_sibling()); }
CXmlNode CXmlNode::GetChild(const std::string& name) const { return CXmlNode(m_node->child(name.c_str())); }

CXmlElement CXmlElement::AppendElement(const std::string& name)
{
    return CXmlElement(CXmlNode(m_node->append_child(name.c_str())));
}

CXmlElement CXmlElement::AppendTextElement(const std::string& name, const std::string& text)
{
    CXmlElement e = AppendElement(name);
    e.SetText(text);
    return e;
}

std::string CXmlElement::GetAttribute(const std::string& name) const
{
    return m_node->attribute(name.c_str()).value();
}

bool CXmlElement::SetAttribute(const std::string& name, const std::string& value)
{
    pugi::xml_attribute a = m_node->attribute(name.c_str());
    if (!a)
        a = m_node->append_attribute(name.c_str());
    return a.set_value(value.c_str());
}

CXmlDocument::CXmlDocument() : m_doc(std::make_unique<pugi::xml_document>()) {}
CXmlDocument::~CXmlDocument() = default;

namespace {
// A document reads back as it was written. Whitespace alone inside an
// element is kept when it is the element's whole text (a value of one space
// is a value). Between elements the writer's own indenting would make it
// unreadable again, so whitespace there, also when it came as character
// references, is dropped the way the parser drops whitespace typed between
// elements. A carriage return that came as a reference would be written as
// itself and read back as a line end, so it is a line end from the start.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;

bool allWhitespace(const char* text)
{
    for (; *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r')
            return false;
    return true;
}

void endLinesAsTheParserDoes(pugi::xml_node text)
{
    const std::string value = text.value();
    if (value.find('\r') == std::string::npos)
        return;
    std::string ended;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\r')
            ended += value[i];
        else if (i + 1 == value.size() || value[i + 1] != '\n')
            ended += '\n';
    }
    text.set_value(ended.c_str());
}

void normaliseTexts(pugi::xml_node node)
{
    for (pugi::xml_node child = node.first_child(); child;) {
        pugi::xml_node next = child.next_sibling();
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            endLinesAsTheParserDoes(child);
        if (child.type() == pugi::node_pcdata && !*child.value()) {
            // Nothing left of it (a reference to character 0 ends a text):
            // the writer would write nothing, so there is nothing to keep.
            node.remove_child(child);
        } else if (child.type() == pugi::node_pcdata) {
            const bool alone = !child.previous_sibling() && !next && node.type() == pugi::node_element;
            if (!alone && allWhitespace(child.value()))
                node.remove_child(child);
        } else if (child.type() == pugi::node_element) {
            normaliseTexts(child);
        }
        child = next;
    }
}

bool report(const pugi::xml_parse_result& r, pugi::xml_document& doc, std::string* error)
{
    if (!r) {
        doc.reset();
        if (error)
            *error = std::string(r.description()) + " at offset " + std::to_string(r.offset);
        return false;
    }
    // The parser lets text and a second element stand beside the root; such
    // a file is no XML document, and written out again it would not read
    // back the same.
    int elements = 0;
    bool stray = false;
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element)
            ++elements;
        else if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            stray = true;
    }
    if (elements == 1 && !stray) {
        normaliseTexts(doc);
        return true;
    }
    doc.reset();
    if (error)
        *error = elements == 0 ? "No document element" : "Text or elements beside the document element";
    return false;
}
} // namespace

bool CXmlDocument::Open(const std::string& path, std::string* error)
{
    return report(m_doc->load_file(path.c_str(), kParseOptions), *m_doc, error);
}

bool CXmlDocument::Parse(const std::string& text, std::string* error)
{
    return report(m_doc->load_buffer(text.data(), text.size(), kParseOptions), *m_doc, error);
}

std::string CXmlDocument::ToText() const
{
    std::ostringstream out;
    m_doc->save(out, "  ", pugi::format_default);
    return out.str();
}

bool CXmlDocument::Save(const std::string& path) const
{
    PfAtomicFile file(path);
    return file.IsOpen() && file.Write(ToText()) && file.Commit();
}

void CXmlDocument::CreateDeclaration(const std::string& encoding)
{
    m_doc->reset();
    pugi::xml_node decl = m_doc->append_child(pugi::node_declaration);
    decl.append_attribute("version").set_value("1.0");
    decl.append_attribute("encoding").set_value(encoding.c_str());
}

CXmlElement CXmlDocument::CreateRoot(const std::string& name)
{
    if (pugi::xml_node old = m_doc->document_element())
        m_doc->remove_child(old);
    return CXmlElement(CXmlNode(m_doc->append_child(name.c_str())));
}

CXmlElement CXmlDocument::GetRoot() const
{
    return CXmlElement(CXmlNode(m_doc->document_element()));
}
