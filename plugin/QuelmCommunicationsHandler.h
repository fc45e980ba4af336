// A message handler that turns the URL commands of its container into the container's
// URL operations: fetch an inline world's data, show a URL or a viewpoint of the view.
#pragma once

#include <string>

#include "kit/QkExport.h"
#include "plugin/QuelmMessageHandler.h"

class QK_EXPORT QuelmCommunicationsHandler : public QuelmMessageHandler {
public:
    QuelmCommunicationsHandler(unsigned int classID, QuelmContainer* parent, QuelmObject* after,
                               QuelmSessionMgr* manager);
    QuelmCommunicationsHandler(QuelmObject* source, QuelmContainer* parent, QuelmObject* after,
                               QuelmSessionMgr* manager);
    ~QuelmCommunicationsHandler() override;

    QuelmObject* Clone(QuelmContainer* parent, QuelmObject* after) override;
    LRESULT MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Asks for the handler's own URL.
    void Open(int openMethod, int p2, int p3, int p4, RECT* rect) override;
    void AbsorbAttributes(QuelmObject* source, int flag) override;

    // Nothing to ask in this class.
    virtual void Comm_GetURL(char* url);

    // A viewpoint title names the fragment when the two are equal without regard to case.
    static bool ViewPointTitleMatches(const std::string& title, const std::string& name);

protected:
    // 60061 and 60062, which every communications handler serves alike; the result is 0.
    LRESULT HandleURLCommand(UINT command, LPARAM lParam);
    std::string OwnURL();
};
