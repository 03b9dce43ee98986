#include "files/system_error.h"

#include <cerrno>

namespace brolk::files {

std::string systemReason(int errorNumber) {
    switch (errorNumber) {
    case ENOSPC:
        return "na disku není volné místo";
    case EDQUOT:
        return "je vyčerpána disková kvóta";
    case EACCES:
    case EPERM:
        return "přístup odepřen";
    case EISDIR:
        return "je to složka";
    case EROFS:
        return "systém souborů je jen pro čtení";
    case ENOENT:
        return "soubor nebo složka neexistuje";
    case ENOTDIR:
        return "část cesty není složka";
    case ELOOP:
        return "symbolické odkazy tvoří smyčku";
    case ENAMETOOLONG:
        return "název je příliš dlouhý";
    case EFBIG:
        return "soubor by překročil největší dovolenou velikost";
    case EIO:
        return "chyba čtení nebo zápisu na zařízení";
    case EMFILE:
    case ENFILE:
        return "je otevřeno příliš mnoho souborů";
    case EBUSY:
    case ETXTBSY:
        return "soubor je právě používán";
    case EEXIST:
        return "soubor už existuje";
    case EXDEV:
        return "soubor leží na jiném systému souborů";
    case ENXIO:
    case ENODEV:
        return "zařízení není připojeno";
    case ENOMEM:
        return "nedostatek paměti";
    case EINVAL:
        return "neplatný název nebo operace";
    default:
        return "systémová chyba č. " + std::to_string(errorNumber);
    }
}

} // namespace brolk::files
