/*
 * Reads the children of a root node until the input ends, and keeps one file-wide count of open
 * reads that init raises and endRead lowers, never below zero.
 */
#include "vrml/QvParser.h"

#include "vrml/QvError.h"
#include "vrml/QvGroup.h"
#include "vrml/QvNode.h"
#include "vrml/QvReader.h"

namespace {
int g_openReads = 0;
}

void QvParser::init()
{
    ++g_openReads;
    QvNode::initNameDictionary();
}

int QvParser::openReads() { return g_openReads; }

int QvParser::endRead()
{
    if (g_openReads > 0)
        --g_openReads;
    return g_openReads;
}

bool QvParser::read(QvReader* reader, QvGroup* root)
{
    QvNode* last = nullptr;
    bool ok = root->readChildrenInto(reader, last);
    if (ok && !reader->eof()) {
        char c = 0;
        reader->get(c);
        postReadError(reader, "Extra characters ('%c') found in input", c);
        ok = false;
    }
    if (!ok)
        reader->clearReferences();
    // Done after a failure as well, so the stream stands where parsing ended.
    reader->syncStream();
    return ok;
}
