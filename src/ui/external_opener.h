#pragma once

#include <QString>

namespace pelta {

// Opens an address in the system's default handler (browser, mail program, phone),
// after the address filter. Returns false when the address was refused or could
// not be opened.
bool openExternalAddress(const QString& address);

}  // namespace pelta
