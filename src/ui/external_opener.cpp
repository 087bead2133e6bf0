/*
 * Hands an address to the desktop's handler only after `isAllowedExternalAddress` accepts its
 * text.
 */
#include "ui/external_opener.h"

#include <QDesktopServices>
#include <QUrl>

#include "app/external_address.h"

namespace pelta {

bool openExternalAddress(const QString& address) {
  if (!isAllowedExternalAddress(address.toStdString())) return false;
  return QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}

}  // namespace pelta
