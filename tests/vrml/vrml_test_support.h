// Reads VRML text from memory the way the read entry points do, and frees the tree
// and the name tables afterwards.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/QuelmStreamMemory.h"
#include "vrml/QvAtom.h"
#include "vrml/QvGroup.h"
#include "vrml/QvNode.h"
#include "vrml/QvParser.h"
#include "vrml/QvReader.h"

// Parses a text in its constructor and keeps the resulting tree, stream and reader together until
// the destructor frees them. Parsing ends before the constructor returns, while a temporary
// argument is still alive; check ok() before relying on the tree. The tables freed at the end are
// static, so two objects must not overlap in time.
class VrmlFile {
public:
    explicit VrmlFile(const std::string& text, HWND window = nullptr)
        : m_stream(std::make_unique<QuelmStreamMemory>(text.data(), static_cast<UINT>(text.size())))
    {
        QvParser::init();
        m_reader.setStream(m_stream.get());
        m_reader.setWindow(window);
        m_root = new QvGroup;
        m_ok = QvParser::read(&m_reader, m_root);
    }
    ~VrmlFile()
    {
        delete m_root;
        QvAtomEntry::freeAll();
        QvNode::freeNameDictionary();
    }

    bool ok() const { return m_ok; }
    QvGroup* root() const { return m_root; }
    QvReader& reader() { return m_reader; }
    QuelmStreamMemory& stream() { return *m_stream; }
    int count() const { return m_root->getNumChildren(); }
    QvNode* child(int i) const { return m_root->getChild(i); }
    // Gives null when the child is of another type.
    template <typename T> T* childAs(int i) const { return dynamic_cast<T*>(child(i)); }

private:
    std::unique_ptr<QuelmStreamMemory> m_stream;
    QvReader m_reader;
    QvGroup* m_root = nullptr;
    bool m_ok = false;
};

inline const char* kHeader = "#VRML V1.0 ascii\n";
