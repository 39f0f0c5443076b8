/*
 * Fixed vendor details. mailCommand joins the email address, a fixed subject and a fixed body into
 * a single mailto text.
 */
#include "shell/Vendor.h"

namespace Vendor {
QString name() { return QStringLiteral("Veltaro Software"); }
QString webAddress() { return QStringLiteral("https://www.veltaro.it"); }
QString email() { return QStringLiteral("assistenza@veltaro.it"); }
QString mailCommand()
{
    return QStringLiteral("mailto:") + email() + QStringLiteral("?subject=") + QStringLiteral("Software Veltaro")
           + QStringLiteral("&body=")
           + QStringLiteral("Salve, desidererei avere le seguenti informazioni sul software in oggetto:");
}
}
