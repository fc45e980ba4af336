/*
 * Makes the plugin's URL class and message handlers known to the kit by handing it two constant
 * tables of factory functions.
 */
#include "plugin/PluginRegistration.h"

#include "kit/QuelmInstantiationMgr.h"
#include "plugin/QuelmCommunicationsHandler.h"
#include "plugin/QuelmMessageHandler.h"
#include "plugin/QuelmNetscapeCommunicationsHandler.h"
#include "plugin/QuelmURL.h"

namespace {

constexpr QuelmClassEntry kPluginClasses[] = {
    {"QuelmURL", QK_CLASSID_URL, 0, &QkMakeObject<QuelmURL, QK_CLASSID_URL>},
};

// Chosen by title; any other title makes a plain message handler.
constexpr QuelmHandlerEntry kHandlers[] = {
    {"QUELMCOMMUNICATIONS", &QkMakeObject<QuelmCommunicationsHandler, QK_CLASSID_MESSAGE_HANDLER>},
    {"QUELMNETSCAPECOMMUNICATIONS", &QkMakeObject<QuelmNetscapeCommunicationsHandler, QK_CLASSID_MESSAGE_HANDLER>},
    {nullptr, &QkMakeObject<QuelmMessageHandler, QK_CLASSID_MESSAGE_HANDLER>},
};

}  // namespace

void QkRegisterPlugin()
{
    // Registration passes only factory pointers and creates no object here. The tables have static
    // storage, so they stay valid after this function returns.
    QkRegisterClasses(kPluginClasses);
    QkRegisterMessageHandlers(kHandlers);
}
