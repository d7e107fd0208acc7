/*
 * Picks one of two titles by the current kernel's operation; without a kernel the title for other
 * operations is used.
 */
#include "trade/storagetitle.h"

#include "app/kernel.h"

bool StorageTitle::listing()
{
    const Kernel* kernel = Kernel::current();
    return kernel && kernel->operation() == kListOperation;
}

QString StorageTitle::pick(const QString& listTitle, const QString& otherTitle)
{
    return listing() ? listTitle : otherTitle;
}
