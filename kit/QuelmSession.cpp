/*
 * Gives an object access to the session's shared managers through a single pointer to the session
 * manager. The pointer comes from the constructor or is taken from another object by
 * AbsorbAttributes, and the getters and setters pass each call on to it. Nothing is cached here,
 * so objects that share a session manager see the same managers, including one replaced a moment
 * ago. Without a session manager a getter answers null and a setter drops its value.
 */
#include "kit/QuelmSession.h"

#include "kit/QuelmObject.h"
#include "kit/QuelmSessionMgr.h"

QuelmSession::QuelmSession(QuelmSessionMgr* manager)
    : m_pSessionMgr(manager)
{
}

// The qualified call names this class's own version, which is also the one a virtual call would
// reach while the base is being constructed. A null object leaves the pointer at its null default.
QuelmSession::QuelmSession(QuelmObject* object) { QuelmSession::AbsorbAttributes(object, 0); }

// The session manager is not owned, so it survives the objects that point to it.
QuelmSession::~QuelmSession() = default;

// A null object keeps the session manager already held. An object that has none itself is
// different: its null is copied and replaces the current pointer.
void QuelmSession::AbsorbAttributes(QuelmObject* object, int)
{
    if (object)
        m_pSessionMgr = object->pGetSessionMgr();
}

QuelmSessionMgr* QuelmSession::pGetSessionMgr() { return m_pSessionMgr; }

// The getters and setters forward to the session manager: settings are session-wide.
QuelmContainer* QuelmSession::pGetSessionContainer() { return m_pSessionMgr ? m_pSessionMgr->pGetSessionContainer() : nullptr; }
// The lookup happens on each call, so code that keeps the result must allow for the manager being
// replaced or freed in the meantime.
QuelmContainer* QuelmSession::pGetAppContainer() { return m_pSessionMgr ? m_pSessionMgr->pGetAppContainer() : nullptr; }
QuelmPreferenceMgr* QuelmSession::pGetQuelmPreferenceMgr() { return m_pSessionMgr ? m_pSessionMgr->pGetQuelmPreferenceMgr() : nullptr; }
QuelmInstantiationMgr* QuelmSession::pGetQuelmInstantiationMgr() { return m_pSessionMgr ? m_pSessionMgr->pGetQuelmInstantiationMgr() : nullptr; }
// This can be null even with a session manager, because the extension manager exists only when a
// world factory made one or a setter supplied it.
QuelmExtensionMgr* QuelmSession::pGetQuelmExtensionMgr() { return m_pSessionMgr ? m_pSessionMgr->pGetQuelmExtensionMgr() : nullptr; }
QuelmContainerMgr* QuelmSession::pGetQuelmContainerMgr() { return m_pSessionMgr ? m_pSessionMgr->pGetQuelmContainerMgr() : nullptr; }
QuelmDragDropMgr* QuelmSession::pGetQuelmDragDropMgr() { return m_pSessionMgr ? m_pSessionMgr->pGetQuelmDragDropMgr() : nullptr; }
QuelmFontMgr* QuelmSession::pGetQuelmFontMgr() { return m_pSessionMgr ? m_pSessionMgr->pGetQuelmFontMgr() : nullptr; }
QuelmResourceMgr* QuelmSession::pGetQuelmResourceMgr() { return m_pSessionMgr ? m_pSessionMgr->pGetQuelmResourceMgr() : nullptr; }
QuelmExceptionMgr* QuelmSession::pGetQuelmExceptionMgr() { return m_pSessionMgr ? m_pSessionMgr->pGetQuelmExceptionMgr() : nullptr; }
QuelmRequestMgr* QuelmSession::pGetQuelmRequestMgr() { return m_pSessionMgr ? m_pSessionMgr->pGetQuelmRequestMgr() : nullptr; }
// Like the extension manager, the file manager depends on a factory, here the shell's, so callers
// need to test the result.
QuelmFileMgr* QuelmSession::pGetQuelmFileMgr() { return m_pSessionMgr ? m_pSessionMgr->pGetQuelmFileMgr() : nullptr; }
QuelmMultiMediaMgr* QuelmSession::pGetQuelmMultiMediaMgr() { return m_pSessionMgr ? m_pSessionMgr->pGetQuelmMultiMediaMgr() : nullptr; }

// Setting through any one object changes the value for the whole session. Null comes back both
// when null was passed and when there is no session manager, so after passing a non-null value a
// null result means it was not stored.
QuelmContainer* QuelmSession::pSetSessionContainer(QuelmContainer* value) { return m_pSessionMgr ? m_pSessionMgr->pSetSessionContainer(value) : nullptr; }
QuelmContainer* QuelmSession::pSetAppContainer(QuelmContainer* value) { return m_pSessionMgr ? m_pSessionMgr->pSetAppContainer(value) : nullptr; }
QuelmPreferenceMgr* QuelmSession::pSetQuelmPreferenceMgr(QuelmPreferenceMgr* value) { return m_pSessionMgr ? m_pSessionMgr->pSetQuelmPreferenceMgr(value) : nullptr; }
QuelmInstantiationMgr* QuelmSession::pSetQuelmInstantiationMgr(QuelmInstantiationMgr* value) { return m_pSessionMgr ? m_pSessionMgr->pSetQuelmInstantiationMgr(value) : nullptr; }
QuelmExtensionMgr* QuelmSession::pSetQuelmExtensionMgr(QuelmExtensionMgr* value) { return m_pSessionMgr ? m_pSessionMgr->pSetQuelmExtensionMgr(value) : nullptr; }
QuelmContainerMgr* QuelmSession::pSetQuelmContainerMgr(QuelmContainerMgr* value) { return m_pSessionMgr ? m_pSessionMgr->pSetQuelmContainerMgr(value) : nullptr; }
QuelmDragDropMgr* QuelmSession::pSetQuelmDragDropMgr(QuelmDragDropMgr* value) { return m_pSessionMgr ? m_pSessionMgr->pSetQuelmDragDropMgr(value) : nullptr; }
QuelmFontMgr* QuelmSession::pSetQuelmFontMgr(QuelmFontMgr* value) { return m_pSessionMgr ? m_pSessionMgr->pSetQuelmFontMgr(value) : nullptr; }
QuelmResourceMgr* QuelmSession::pSetQuelmResourceMgr(QuelmResourceMgr* value) { return m_pSessionMgr ? m_pSessionMgr->pSetQuelmResourceMgr(value) : nullptr; }
QuelmExceptionMgr* QuelmSession::pSetQuelmExceptionMgr(QuelmExceptionMgr* value) { return m_pSessionMgr ? m_pSessionMgr->pSetQuelmExceptionMgr(value) : nullptr; }
QuelmRequestMgr* QuelmSession::pSetQuelmRequestMgr(QuelmRequestMgr* value) { return m_pSessionMgr ? m_pSessionMgr->pSetQuelmRequestMgr(value) : nullptr; }
QuelmFileMgr* QuelmSession::pSetQuelmFileMgr(QuelmFileMgr* value) { return m_pSessionMgr ? m_pSessionMgr->pSetQuelmFileMgr(value) : nullptr; }
// If null comes back for a non-null value, no session took the manager and the caller still has to
// dispose of it.
QuelmMultiMediaMgr* QuelmSession::pSetQuelmMultiMediaMgr(QuelmMultiMediaMgr* value) { return m_pSessionMgr ? m_pSessionMgr->pSetQuelmMultiMediaMgr(value) : nullptr; }
