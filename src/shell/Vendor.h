#pragma once
#include <QString>

// Who makes the program and how to reach them.
namespace Vendor {
QString name();
QString webAddress();
QString email();
// The ready-made message to the vendor, as plain text: "mailto:" + address, subject and body.
QString mailCommand();
}
