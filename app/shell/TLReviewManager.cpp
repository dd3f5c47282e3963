#include "app/shell/TLReviewManager.h"

TLReviewManager& TLReviewManager::sharedManager()
{
    static TLReviewManager manager;
    return manager;
}
