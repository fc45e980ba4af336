// Forward declarations of the kit's classes, for headers that only pass pointers.
#pragma once

// Names the kit's classes and layout records without defining them, which is enough to declare
// pointers and references. Code that creates one, reads its members or converts it to a base class
// must include the defining header. Keep class or struct as in the definition, because Microsoft's
// compiler encodes the keyword in linked names.
class DynArray;
class QuelmBitMap;
class QuelmClass;
class QuelmContainer;
class QuelmContainerMgr;
class QuelmDragDropMgr;
class QuelmExceptionMgr;
class QuelmExtensionMgr;
class QuelmFileMgr;
class QuelmFind;
class QuelmFontMgr;
class QuelmIcon;
class QuelmInstantiationMgr;
class QuelmLibraryInstanceMgr;
class QuelmLinkList;
class QuelmLoadContext;
class QuelmMultiMediaMgr;
class QuelmObject;
class QuelmPreferenceMgr;
class QuelmRequestMgr;
class QuelmResourceMgr;
class QuelmSession;
class QuelmSessionMgr;
class QuelmStream;
class QuelmStreamFile;
class QuelmStreamHugeMemory;
class QuelmStreamMemory;
class QuelmStringCache;
class QuelmTextMgr;
class QuelmWin31DragDropMgr;
class QuelmXImageCache;
class Quelm3DExtensionMgr;

// Layout-file records.
struct OBJECTCTR_fstrUCT;
struct CONTAINERCTR_fstrUCT;
struct VARIABLEOBJECTCTR_fstrUCT;
struct VARIABLEOBJECTCTR_fstrUCT16;
struct OBJECTCTR_fstrUCT16;
struct CONTAINERCTR_fstrUCT16;
struct VARIABLECONTAINERCTR_fstrUCT;
struct VARIABLECONTAINERCTR_fstrUCT16;
struct VARIABLESTRINGSOBJECTCTR_fstrUCT;
struct VARIABLESTRINGSCONTAINERCTR_fstrUCT;
