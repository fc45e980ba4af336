// URLs of a plain object: nothing is opened or fetched; resolution by the kit's rules.
#include <cstring>
#include <string>

#include "kit/QuelmObject.h"
#include "kit/QuelmURLText.h"

namespace {

constexpr std::size_t kResultSize = 1024;  // the result buffer of ResolveURL

}  // namespace

void QuelmObject::OpenURL(char*) {}
void QuelmObject::RetrieveURL(char*) {}

void QuelmObject::ResolveURL(char* base, char* relative, char* result)
{
    if (!result)
        return;
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    std::string resolved;
    if (!QuelmURLText::Resolve(resources, base ? base : "", relative ? relative : "", resolved))
        return;
    // A cut URL names another document: one too long for the buffer is given as none.
    if (resolved.size() >= kResultSize)
        resolved.clear();
    std::memcpy(result, resolved.c_str(), resolved.size() + 1);
}
