#pragma once
// A small XML document model for the exchange files: open and save a file,
// the declaration and the root, elements made and appended, children walked
// and read, a node's text read and changed. Nodes are handles into their
// document and stay valid while it lives.
#include <memory>
#include <string>

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

class CXmlNode {
public:
    CXmlNode();
    bool IsValid() const;
    std::string GetName() const;
    // The text of the node: its own value for a text node, else the text of
    // its first text child (empty when it has none).
    std::string GetText() const;
    // Replaces the node's text (its first text child, made when missing).
    bool SetText(const std::string& text);
    CXmlNode GetFirstChild() const;
    CXmlNode GetNextSibling() const;
    // The first child element of that name; an invalid node when none.
    CXmlNode GetChild(const std::string& name) const;
    bool IsElement() const;

protected:
    friend class CXmlDocument;
    friend class CXmlElement;
    explicit CXmlNode(const pugi::xml_node& node);
    std::shared_ptr<pugi::xml_node> m_node;
};

class CXmlElement : public CXmlNode {
public:
    CXmlElement() = default;
    explicit CXmlElement(const CXmlNode& node) : CXmlNode(node) {}
    // Appends a new child element and returns it.
    CXmlElement AppendElement(const std::string& name);
    // Appends a new child element holding text.
    CXmlElement AppendTextElement(const std::string& name, const std::string& text);
    std::string GetAttribute(const std::string& name) const;
    bool SetAttribute(const std::string& name, const std::string& value);
};

class CXmlDocument {
public:
    CXmlDocument();
    ~CXmlDocument();
    CXmlDocument(const CXmlDocument&) = delete;
    CXmlDocument& operator=(const CXmlDocument&) = delete;

    // Reads a file or text; false, with the parser's reason in error, when it
    // is no well-formed XML (the document is then empty).
    bool Open(const std::string& path, std::string* error = nullptr);
    bool Parse(const std::string& text, std::string* error = nullptr);
    // Writes through a temporary file and a rename, so a failed save leaves
    // the old file whole.
    bool Save(const std::string& path) const;
    std::string ToText() const;

    // An empty document with the declaration <?xml version="1.0" encoding=...?>.
    void CreateDeclaration(const std::string& encoding = "UTF-8");
    // Makes (or replaces) the root element.
    CXmlElement CreateRoot(const std::string& name);
    CXmlElement GetRoot() const;

private:
    std::unique_ptr<pugi::xml_document> m_doc;
};
