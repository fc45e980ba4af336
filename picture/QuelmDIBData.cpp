/*
 * Creates counted DIB records and gives up uses of them, accepting a null record as nothing to
 * release.
 */
#include "picture/QuelmDIBData.h"

QuelmDIBData* NewDIBData() { return new QuelmDIBData; }

QuelmDIBData* ReleaseDIBData(QuelmDIBData* data)
{
    if (!data)
        return nullptr;
    if (data->wUseCount > 0)
        --data->wUseCount;
    if (data->wUseCount == 0) {
        if (data->hDIB)
            GlobalFree(data->hDIB);
        delete data;
    }
    return nullptr;
}
