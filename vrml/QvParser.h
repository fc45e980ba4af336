// Reads every top-level node of a file into a root group.
#pragma once

#include "kit/QkExport.h"

class QvGroup;
class QvReader;

class QK_EXPORT QvParser {
public:
    // Starts a file: creates the node-name dictionary and counts the file as open
    // until QvNode::freeNameDictionary ends it.
    static void init();
    static bool read(QvReader* reader, QvGroup* root);

    // Files started and not yet ended; a read started from inside another read's
    // message pump makes it 2, and the inner file then leaves the shared tables to
    // the outer one.
    static int openReads();
    // Ends one file; returns the files still open.
    static int endRead();
};
