// An invisible object that sees its container's command messages before the container
// does; answering 0 consumes a message. This base passes everything on.
#pragma once

#include "kit/QkExport.h"
#include "kit/QuelmObject.h"
#include "kit/QuelmVocabulary.h"

class QK_EXPORT QuelmMessageHandler : public QuelmObject {
public:
    QuelmMessageHandler(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    QuelmMessageHandler(QuelmObject* source, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~QuelmMessageHandler() override;

    QuelmObject* Clone(QuelmContainer* parent, QuelmObject* after) override;
    LRESULT MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void Open(int openMethod, int p2, int p3, int p4, RECT* rect) override;
    void Close() override;
    // Takes the other object's attributes only with a non-zero flag.
    void AbsorbAttributes(QuelmObject* source, int flag) override;

    virtual QuelmObject* pSetChosenObject(QuelmObject* object);
    virtual QuelmObject* pGetChosenObject();
    virtual QuelmObject* pSetChildObject(QuelmObject* object);
    virtual QuelmObject* pGetChildObject();

    // Offers the message to the first open handler among the following siblings; 1 (not
    // consumed) when there is none.
    LRESULT ContinueMessageHandlerBroadCast(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // The command ID of a WM_COMMAND or command message, or 0 for any other message.
    static UINT CommandOf(UINT message, WPARAM wParam);

private:
    QuelmObject* m_pChosenObject = nullptr;
    QuelmObject* m_pChildObject = nullptr;
};
