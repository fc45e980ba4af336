// VRML text through the reader and parser, from a memory stream as the read entry points do.
#include "kit/QuelmStreamMemory.h"
#include "vrml/QvAtom.h"
#include "vrml/QvGroup.h"
#include "vrml/QvNode.h"
#include "vrml/QvParser.h"
#include "vrml/QvReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuelmStreamMemory stream(data, static_cast<UINT>(size));
    QvParser::init();
    QvGroup* root = new QvGroup;
    {
        QvReader reader;
        reader.setStream(&stream);
        (void)QvParser::read(&reader, root);
    }
    delete root;
    QvAtomEntry::freeAll();
    QvNode::freeNameDictionary();
    return 0;
}
