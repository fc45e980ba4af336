// A desktop object that stands for a web address: a bookmark or a history entry. Its icon
// follows the kind of document the URL names; opening it asks the host to show the URL.
#pragma once

#include "kit/QkExport.h"
#include "shell/QuelmFileContainer.h"

// Document kinds of a URL.
constexpr int QK_MIME_HTML = 1;
constexpr int QK_MIME_WORLD = 2;
constexpr int QK_MIME_OTHER = 4;
constexpr int QK_MIME_TEXT = 5;

class QK_EXPORT QuelmURL : public QuelmFileContainer {
public:
    QuelmURL(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    QuelmURL(QuelmObject* source, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~QuelmURL() override;

    QuelmObject* Clone(QuelmContainer* parent, QuelmObject* after) override;
    void GetRecommendedImageFile(char* buffer) override;
    void Open(int method, int viewType, int showIcons, int showText, RECT* rect) override;
    int Erase() override;
    int ChangeFile(char* name) override;
    QuelmObject* CreateFromTemplate(QuelmContainer* target, QuelmObject* after) override;
    int IsExpandable() override;
    void AbsorbAttributes(QuelmObject* source, int flag) override;
    void ExpandCollapse(int flag) override;
    virtual int nGetMimeType();
};
