// The part of every manager, cache and desktop object that holds the session manager
// and forwards the manager getters and setters to it.
#pragma once

#include "kit/QkExport.h"
#include "kit/QuelmForward.h"

// Base class whose only data is a borrowed pointer. The session manager has to outlive the objects
// that use it, since nothing here notices when it is deleted.
class QK_EXPORT QuelmSession {
public:
    // Null is accepted and gives an object whose getters answer null until AbsorbAttributes
    // supplies a session manager.
    explicit QuelmSession(QuelmSessionMgr* manager);
    // Copies the pointer once; if the other object later moves to a different session manager,
    // this one does not follow.
    explicit QuelmSession(QuelmObject* object);
    // Virtual, so that a derived object can be deleted through a pointer to this base.
    virtual ~QuelmSession();

    // Takes over the object's session manager; the flag is not used.
    virtual void AbsorbAttributes(QuelmObject* object, int flag);
    virtual QuelmSessionMgr* pGetSessionMgr();

    virtual QuelmContainer* pGetSessionContainer();
    virtual QuelmContainer* pGetAppContainer();
    virtual QuelmPreferenceMgr* pGetQuelmPreferenceMgr();
    virtual QuelmInstantiationMgr* pGetQuelmInstantiationMgr();
    virtual QuelmExtensionMgr* pGetQuelmExtensionMgr();
    virtual QuelmContainerMgr* pGetQuelmContainerMgr();
    virtual QuelmDragDropMgr* pGetQuelmDragDropMgr();
    virtual QuelmFontMgr* pGetQuelmFontMgr();
    virtual QuelmResourceMgr* pGetQuelmResourceMgr();
    virtual QuelmExceptionMgr* pGetQuelmExceptionMgr();
    virtual QuelmRequestMgr* pGetQuelmRequestMgr();
    virtual QuelmFileMgr* pGetQuelmFileMgr();
    virtual QuelmMultiMediaMgr* pGetQuelmMultiMediaMgr();

    // The setters answer with the stored value, not the previous one; to restore a manager later,
    // read it with the getter first.
    virtual QuelmContainer* pSetSessionContainer(QuelmContainer* container);
    virtual QuelmContainer* pSetAppContainer(QuelmContainer* container);
    virtual QuelmPreferenceMgr* pSetQuelmPreferenceMgr(QuelmPreferenceMgr* manager);
    virtual QuelmInstantiationMgr* pSetQuelmInstantiationMgr(QuelmInstantiationMgr* manager);
    virtual QuelmExtensionMgr* pSetQuelmExtensionMgr(QuelmExtensionMgr* manager);
    virtual QuelmContainerMgr* pSetQuelmContainerMgr(QuelmContainerMgr* manager);
    virtual QuelmDragDropMgr* pSetQuelmDragDropMgr(QuelmDragDropMgr* manager);
    virtual QuelmFontMgr* pSetQuelmFontMgr(QuelmFontMgr* manager);
    virtual QuelmResourceMgr* pSetQuelmResourceMgr(QuelmResourceMgr* manager);
    virtual QuelmExceptionMgr* pSetQuelmExceptionMgr(QuelmExceptionMgr* manager);
    virtual QuelmRequestMgr* pSetQuelmRequestMgr(QuelmRequestMgr* manager);
    virtual QuelmFileMgr* pSetQuelmFileMgr(QuelmFileMgr* manager);
    virtual QuelmMultiMediaMgr* pSetQuelmMultiMediaMgr(QuelmMultiMediaMgr* manager);

private:
    // The null default matters to the constructor that takes an object, which assigns nothing when
    // that object is null.
    QuelmSessionMgr* m_pSessionMgr = nullptr;
};
